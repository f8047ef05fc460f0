// The history store's adders: one record per event, its parties filled from the troops of the game.
#include "history.h"
#include "combat_pair.h"
#include "game.h"
#include <cstdio>
#include <cstring>

namespace {

// Turns game events into history records: an adder builds a zeroed record as a local, fills the
// acting troop in through FillParty, packs the event's numbers into the shared fields and passes
// the result to Append. Fields such as country1, weapon1 and value change meaning with the kind,
// so the packing here must match what history_format.cpp unpacks for that kind. FillParty also
// writes turn, col and row, so values that replace those have to be set after it. Troop data is
// read at the moment of the call.
inline constexpr int WARHEAD_WEAPON_TYPE = 34;

// The history values name their high half first.
uint32_t PackHalves(int high, int low)
{
    // The word packer takes the low half first, hence the swap: PackHalves(40, 60) puts 40 in the
    // upper 16 bits and 60 in the lower 16.
    return static_cast<uint32_t>(PackWordPair(low, high));
}

// PackBytes(10, 7) gives 10 << 8 | 7 = 2567, which the formatter splits with >> 8 and & 255. Both
// numbers must fit in eight bits to come back unchanged.
int PackBytes(int high, int low)
{
    return PackBytePair(low, high);
}

HistoryRecord NewRecord(HistoryKind kind)
{
    // The empty braces zero the record, and the adders rely on it: a field that a kind leaves
    // alone reads as no viewers, no involved country or no strength pair.
    HistoryRecord record{};
    record.kind = kind;
    return record;
}

// Works from the weapon id stored in the record, so FillParty must have run for that party first.
const WeaponRecord* PartyWeapon(const VRHCGame& game, const HistoryRecord& record, int party)
{
    return game.GetWeapon(party == 0 ? record.weapon0 : record.weapon1);
}

// A null weapon counts as neither single-member nor warhead, so a failed lookup can be passed
// straight in.
bool IsSingleMember(const WeaponRecord* weapon)
{
    return weapon && weapon->unitSize == 1;
}

bool IsWarhead(const WeaponRecord* weapon)
{
    return weapon && weapon->weaponType == WARHEAD_WEAPON_TYPE;
}

void SetInvolved(HistoryRecord& record, int country)
{
    // The range check keeps a negative or too large country out of the shift. Bits add up:
    // countries 0 and 2 leave 1 | 4 = 5.
    if (country >= 0 && country < COUNTRY_COUNT)
        record.involvedCountries = static_cast<uint8_t>(record.involvedCountries | 1 << country);
}

void WriteTargetHexText(HistoryRecord& record, int col, int row)
{
    char text[HISTORY_NAME_BYTES];
    // Column 5 and row 12 become "  5, 12". The text takes the place of party 1's name, so a kind
    // with a target hex has no second troop name.
    std::snprintf(text, sizeof(text), "%3d,%3d", col, row);
    std::memcpy(record.name1, text, sizeof(text));
}

// The target of a missile or a ground attack: the building on the hex, else the hex's terrain.
void DescribeTargetHex(const VRHCGame& game, HistoryRecord& record, int col, int row)
{
    if (const BuildingRecord* building = game.GetBuildingAt(col, row)) {
        record.country1 = HISTORY_BUILDING_PARTY;
        // The building's owner is already stored as owner + 1, with 0 for none, so it goes in
        // without adjustment.
        record.SetTarget(building->terrainId, building->owner);
    } else {
        record.country1 = 0;
        int terrain = game.GetEffectiveTerrainId(col, row);
        // A negative terrain id cannot be held in the target's byte and is stored as 0.
        record.SetTarget(terrain < 0 ? 0 : terrain, 0);
    }
    WriteTargetHexText(record, col, row);
}

// Vl or Vh of a fight: members before << 8 | after; a spent warhead keeps none.
int MemberPair(const CombatPairRecord& pair, int side, bool warhead)
{
    // Ten members falling to seven give 2567; a lone warhead gives 1 << 8 = 256 whatever survivors
    // the pair counts.
    return PackBytes(pair.CountMembersBefore(side), warhead ? 0 : pair.CountMembersAfter(side));
}

// Wl or Wh: the one member's strength before << 8 | after, for single-member weapons only. A warhead
// of a troop that may hold more members keeps 0.
int SingleMemberStrength(const VRHCGame& game, const CombatPairRecord& pair, int side, const WeaponRecord* weapon)
{
    // A result of 0 makes the formatter leave out the strength bracket.
    if (!IsSingleMember(weapon))
        return 0;
    const CombatSideRecord& record = pair.sides[side];
    if (IsWarhead(weapon)) {
        const TroopRecord* troop = game.GetTroop(record.code, record.slot);
        // A limit of 0 stands for 10, and a missing troop is treated the same, so both end in 0
        // below. With a limit of 1, a strength of 60 gives 60 << 8 = 15360, printed as 60 → 0.
        int limit = troop && troop->memberLimit ? troop->memberLimit : 10;
        return limit > 1 ? 0 : PackBytes(record.membersBefore[0], 0);
    }
    return PackBytes(record.membersBefore[0], record.membersAfter[0]);
}

// A record of one troop's event, the troop as party 0 with its viewers now.
HistoryRecord TroopEventRecord(const VRHCGame& game, HistoryKind kind, int country, int slot)
{
    HistoryRecord record = NewRecord(kind);
    // Column -1 asks for visibility at this moment. If the slot holds no troop, the record still
    // comes back, with just its kind and turn set.
    HistoryStore::FillParty(game, record, 0, country, slot, -1, -1);
    return record;
}

void FillSide(const VRHCGame& game, HistoryRecord& record, const CombatPairRecord& pair, int side)
{
    const CombatSideRecord& fighter = pair.sides[side];
    // Passes the fighter's hex from the pair, so the viewers are judged by that position and not
    // by present visibility.
    HistoryStore::FillParty(game, record, side, fighter.code, fighter.slot, fighter.col, fighter.row);
}

} // namespace

// Writes the party's own fields and also the shared turn, col and row. A second call for the other
// party therefore moves the record to that troop's hex, while the involved bits accumulate. The
// turn is set before the troop check, so a failed lookup still leaves a dated record.
void HistoryStore::FillParty(const VRHCGame& game, HistoryRecord& record, int party, int country, int slot, int col,
                             int row)
{
    const TroopRecord* troop = game.GetTroop(country, slot);
    record.turn = game.turn.state.turn;
    if (!troop)
        return;
    record.col = troop->col;
    record.row = troop->row;
    // Code 103 is country 3's missile list: the record stores 3, while the troop and visibility
    // lookups keep using 103.
    int owner = country >= 100 ? country - 100 : country;
    SetInvolved(record, owner);
    (party == 0 ? record.country0 : record.country1) = static_cast<uint8_t>(owner);
    // Copies the full field width, so a name filling all 34 bytes has no terminator in the record.
    // Readers must bound the length, as AppendBounded does.
    std::memcpy(party == 0 ? record.name0 : record.name1, troop->name, HISTORY_NAME_BYTES);
    uint8_t viewers = 0;
    for (int viewer = 0; viewer < COUNTRY_COUNT; ++viewer) {
        const CountryRecord& state = game.countryTables.countries[viewer];
        // A country that is out of play or not alive gets no viewer bit, even for its own troop.
        if (state.control == CC_OUT_OF_PLAY || state.status != CS_ALIVE)
            continue;
        bool seen = col == -1 ? game.IsTroopVisibleTo(viewer, country, slot)
                              : game.IsTroopSpottedAt(viewer, country, slot, col, row);
        // Viewers 0 and 2 give 5. The mask is frozen with the record, so what a country sees later
        // does not change what this party's text shows it.
        if (seen)
            viewers = static_cast<uint8_t>(viewers | 1 << viewer);
    }
    (party == 0 ? record.viewers0 : record.viewers1) = viewers;
    (party == 0 ? record.weapon0 : record.weapon1) = troop->weaponId;
}

void HistoryStore::AddProductionDone(const VRHCGame& game, int country, int slot)
{
    Append(TroopEventRecord(game, HK_PRODUCED, country, slot));
}

void HistoryStore::AddReinforcement(const VRHCGame& game, int country, int slot)
{
    Append(TroopEventRecord(game, HK_REINFORCEMENT, country, slot));
}

void HistoryStore::AddCampBuilt(const VRHCGame& game, int country, int slot)
{
    Append(TroopEventRecord(game, HK_CAMP_BUILT, country, slot));
}

void HistoryStore::AddBridgeBuilt(const VRHCGame& game, int country, int slot)
{
    Append(TroopEventRecord(game, HK_BRIDGE_BUILT, country, slot));
}

void HistoryStore::AddDisband(const VRHCGame& game, int country, int slot)
{
    // Must run while the slot still holds the troop, because the name, hex and viewers are read
    // from it.
    Append(TroopEventRecord(game, HK_DISBAND, country, slot));
}

void HistoryStore::AddJamming(const VRHCGame& game, int country, int slot)
{
    Append(TroopEventRecord(game, HK_JAMMING, country, slot));
}

void HistoryStore::AddCrash(const VRHCGame& game, int country, int slot)
{
    Append(TroopEventRecord(game, HK_CRASH, country, slot));
}

void HistoryStore::AddFuelEmpty(const VRHCGame& game, int country, int slot)
{
    Append(TroopEventRecord(game, HK_FUEL_EMPTY, country, slot));
}

namespace {

// The building kinds: V = old << 16 | new, the building's terrain and owner, the owner involved.
HistoryRecord BuildingRecordOf(const VRHCGame& game, HistoryKind kind, int country, int slot, int newValue,
                               int oldValue, int ownerPlusOne, int terrainId)
{
    HistoryRecord record = TroopEventRecord(game, kind, country, slot);
    // A durability going from 40 to 25 is stored as 40 high and 25 low. The formatter prints high
    // → low and takes a low half of 0 as destroyed or occupied.
    record.value = PackHalves(oldValue, newValue);
    record.SetTarget(terrainId, ownerPlusOne);
    // An ownerPlusOne of 0 is an unowned building and involves no further country; 3 sets the bit
    // of country 2.
    if (ownerPlusOne > 0)
        SetInvolved(record, ownerPlusOne - 1);
    return record;
}

} // namespace

void HistoryStore::AddBuildingDestroyed(const VRHCGame& game, int country, int slot, int newDurability,
                                        int oldDurability, int ownerPlusOne, int terrainId)
{
    Append(BuildingRecordOf(game, HK_DESTROY, country, slot, newDurability, oldDurability, ownerPlusOne, terrainId));
}

void HistoryStore::AddBuildingRestore(const VRHCGame& game, int country, int slot, int newDurability,
                                      int oldDurability, int fullDurability, int ownerPlusOne, int terrainId)
{
    HistoryRecord record =
        BuildingRecordOf(game, HK_RESTORE, country, slot, newDurability, oldDurability, ownerPlusOne, terrainId);
    // Party 1 is not filled for this kind, so its country byte carries the full durability. The
    // formatter compares it with the new value: 60 of 60 reads as completed, 50 of 60 as in
    // progress. The value must fit in a byte.
    record.country1 = static_cast<uint8_t>(fullDurability);
    Append(record);
}

void HistoryStore::AddBuildingReinforce(const VRHCGame& game, int country, int slot, int newDurability,
                                        int oldDurability, int fullDurability, int ownerPlusOne, int terrainId)
{
    HistoryRecord record =
        BuildingRecordOf(game, HK_REINFORCE, country, slot, newDurability, oldDurability, ownerPlusOne, terrainId);
    record.country1 = static_cast<uint8_t>(fullDurability);
    Append(record);
}

void HistoryStore::AddOccupation(const VRHCGame& game, int country, int slot, int newPoints, int oldPoints,
                                 int ownerPlusOne, int terrainId)
{
    Append(BuildingRecordOf(game, HK_OCCUPY, country, slot, newPoints, oldPoints, ownerPlusOne, terrainId));
}

void HistoryStore::AddPackExchange(const VRHCGame& game, int country, int slot, int newPack, int oldPack)
{
    HistoryRecord record = TroopEventRecord(game, HK_EXCHANGE, country, slot);
    // Pack numbers count from 0 and are printed plus 1. Equal halves make the formatter report
    // that no exchange was possible.
    record.value = PackHalves(oldPack, newPack);
    Append(record);
}

void HistoryStore::AddRoadBuilt(const VRHCGame& game, int country, int slot, int startCol, int startRow)
{
    HistoryRecord record = TroopEventRecord(game, HK_ROAD, country, slot);
    // The road's start goes in with the row high and the column low: (5, 12) becomes 12 << 16 | 5.
    // Its end is the troop's own hex, already in col and row.
    record.value = PackHalves(startRow, startCol);
    Append(record);
}

namespace {

// The low half is the troop's member count at this moment, so call it after the members have
// moved. Six in the troop and two left in the other give 2 << 16 | 6.
HistoryRecord MembersLeftRecord(const VRHCGame& game, HistoryKind kind, int country, int slot, int membersLeft)
{
    HistoryRecord record = TroopEventRecord(game, kind, country, slot);
    const TroopRecord* troop = game.GetTroop(country, slot);
    // A value with all bits set marks failure; a success would need 65535 in both halves to look
    // the same.
    if (membersLeft == -1)
        record.value = 0xFFFFFFFFu;
    else
        record.value = PackHalves(membersLeft, troop ? troop->GetMemberCount() : 0);
    return record;
}

} // namespace

void HistoryStore::AddMerge(const VRHCGame& game, int country, int slot, int membersLeft)
{
    Append(MembersLeftRecord(game, HK_MERGE, country, slot, membersLeft));
}

void HistoryStore::AddTroopSplit(const VRHCGame& game, int country, int slot, int membersLeft)
{
    Append(MembersLeftRecord(game, HK_SPLIT, country, slot, membersLeft));
}

void HistoryStore::AddTransform(const VRHCGame& game, int country, int slot, int newWeaponId)
{
    HistoryRecord record = TroopEventRecord(game, HK_TRANSFORM, country, slot);
    FillParty(game, record, 1, country, slot, -1, -1);
    // Has to follow FillParty, which has just put the troop's current weapon here. Party 1 is the
    // same troop again, so its name and viewers match party 0.
    record.weapon1 = static_cast<uint16_t>(newWeaponId);
    Append(record);
}

void HistoryStore::AddSupply(const VRHCGame& game, int country, int slot, int done)
{
    HistoryRecord record = TroopEventRecord(game, HK_SUPPLY, country, slot);
    record.value = done == 1 ? 1 : 0;
    Append(record);
}

void HistoryStore::AddRefill(const VRHCGame& game, int country, int slot, int membersBefore)
{
    HistoryRecord record = TroopEventRecord(game, HK_REFILL, country, slot);
    const TroopRecord* troop = game.GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    int members = troop ? troop->GetMemberCount() : 0;
    // The present count goes low and the earlier one high, so the refill must already be done when
    // this runs.
    record.value = PackHalves(membersBefore, members);
    // With party 1 unfilled, weapon1 serves as the completion flag. The weapon is non-null only
    // when the troop is, so the test also guards the call through troop.
    record.weapon1 = weapon && members == troop->GetUnitSize(*weapon) ? 1 : 0;
    Append(record);
}

void HistoryStore::AddRepair(const VRHCGame& game, int country, int slot, int strengthBefore)
{
    HistoryRecord record = TroopEventRecord(game, HK_REPAIR, country, slot);
    const TroopRecord* troop = game.GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    int strength = troop ? troop->GetTotalStrength() : 0;
    record.value = PackHalves(strengthBefore, strength);
    // Full strength is the unit size times one member's durability: for 4 members of 10, a total
    // of 40 sets the flag and 39 does not.
    record.weapon1 = weapon && strength == troop->GetUnitSize(*weapon) * weapon->memberDurability ? 1 : 0;
    Append(record);
}

namespace {

HistoryRecord MineHexRecord(const VRHCGame& game, HistoryKind kind, int country, int slot, int mineCol, int mineRow)
{
    HistoryRecord record = TroopEventRecord(game, kind, country, slot);
    // Replaces the troop's hex with the mine's, so it must come after the troop has been filled
    // in.
    record.col = static_cast<uint8_t>(mineCol);
    record.row = static_cast<uint8_t>(mineRow);
    return record;
}

HistoryRecord MineHitRecord(const VRHCGame& game, HistoryKind kind, int country, int slot, int mineCol, int mineRow,
                            int membersBefore, int membersAfter, int strengthBefore, int strengthAfter)
{
    HistoryRecord record = MineHexRecord(game, kind, country, slot, mineCol, mineRow);
    // The halves are the other way round from the building kinds: 10 members falling to 7 are
    // stored as 7 << 16 | 10, and the formatter prints low → high.
    record.value = PackHalves(membersAfter, membersBefore);
    // Strength uses just the low half of value2; for weapons with more members it stays 0 and is
    // not printed.
    if (IsSingleMember(PartyWeapon(game, record, 0)))
        record.value2 = static_cast<uint32_t>(PackBytes(strengthBefore, strengthAfter));
    return record;
}

} // namespace

void HistoryStore::AddMineRemoval(const VRHCGame& game, int country, int slot, int mineCol, int mineRow, int found)
{
    HistoryRecord record = MineHexRecord(game, HK_MINE_REMOVED, country, slot, mineCol, mineRow);
    // Here country1 is a found flag and not a country; 0 is printed as unconfirmed.
    record.country1 = found == 1 ? 1 : 0;
    Append(record);
}

void HistoryStore::AddMineSweep(const VRHCGame& game, int country, int slot, int mineCol, int mineRow, int found)
{
    HistoryRecord record = MineHexRecord(game, HK_MINE_SWEPT, country, slot, mineCol, mineRow);
    record.country1 = found == 1 ? 1 : 0;
    Append(record);
}

void HistoryStore::AddLandMineHit(const VRHCGame& game, int country, int slot, int mineCol, int mineRow,
                                  int membersBefore, int membersAfter, int strengthBefore, int strengthAfter)
{
    Append(MineHitRecord(game, HK_LAND_MINE, country, slot, mineCol, mineRow, membersBefore, membersAfter,
                         strengthBefore, strengthAfter));
}

void HistoryStore::AddSeaMineHit(const VRHCGame& game, int country, int slot, int mineCol, int mineRow,
                                 int membersBefore, int membersAfter, int strengthBefore, int strengthAfter)
{
    Append(MineHitRecord(game, HK_SEA_MINE, country, slot, mineCol, mineRow, membersBefore, membersAfter,
                         strengthBefore, strengthAfter));
}

void HistoryStore::AddTransportDone(const VRHCGame& game, int carrierCountry, int carrierSlot, int troopCountry,
                                    int troopSlot, int members, int col, int row)
{
    HistoryRecord record = NewRecord(HK_TRANSPORT);
    FillParty(game, record, 0, carrierCountry, carrierSlot, -1, -1);
    FillParty(game, record, 1, troopCountry, troopSlot, -1, -1);
    // Both FillParty calls have written col and row, so the given hex is set last.
    record.col = static_cast<uint8_t>(col);
    record.row = static_cast<uint8_t>(row);
    record.value = static_cast<uint32_t>(members);
    Append(record);
}

void HistoryStore::AddCombat(const VRHCGame& game, const CombatPairRecord& pair, int arrow, int misfire)
{
    HistoryRecord record = NewRecord(misfire == 1 ? HK_MISFIRE : HK_COMBAT);
    FillSide(game, record, pair, 0);
    const CombatSideRecord& attacker = pair.sides[0];
    const CombatSideRecord& defender = pair.sides[1];
    int attackingCountry = attacker.code >= 100 ? attacker.code - 100 : attacker.code;
    // An attack on what the attacker could not see does not make it a party to the defender's view.
    if (arrow == 1 && !game.IsTroopVisibleTo(attackingCountry, defender.code, defender.slot) &&
        attackingCountry >= 0 && attackingCountry < COUNTRY_COUNT)
        record.involvedCountries = static_cast<uint8_t>(record.involvedCountries & ~(1 << attackingCountry));
    // Runs after the attacker's bit may have been cleared, so if both sides belong to one country
    // the bit is set again. It also moves the record to the defender's hex.
    FillSide(game, record, pair, 1);
    record.formFlag = arrow == 1 ? 1 : 0;
    const WeaponRecord* weapon0 = PartyWeapon(game, record, 0);
    const WeaponRecord* weapon1 = PartyWeapon(game, record, 1);
    // The defender takes the high half and the attacker the low one: 10 to 7 for the attacker is
    // 2567 low, 8 to 3 for the defender is 2051 high. value2 below has the same layout.
    record.value = PackHalves(MemberPair(pair, 1, false), MemberPair(pair, 0, IsWarhead(weapon0)));
    record.value2 = PackHalves(SingleMemberStrength(game, pair, 1, weapon1), SingleMemberStrength(game, pair, 0, weapon0));
    Append(record);
}

void HistoryStore::AddSelfDestruct(const VRHCGame& game, const CombatPairRecord& pair)
{
    HistoryRecord record = NewRecord(HK_SELF_DESTRUCT);
    FillSide(game, record, pair, 0);
    FillSide(game, record, pair, 1);
    const WeaponRecord* weapon0 = PartyWeapon(game, record, 0);
    const WeaponRecord* weapon1 = PartyWeapon(game, record, 1);
    // Differs from SingleMemberStrength in ignoring the member limit: a single-member weapon keeps
    // its earlier strength, with 0 after.
    int strength0 = IsSingleMember(weapon0) ? PackBytes(pair.sides[0].membersBefore[0], 0) : 0;
    record.value = PackHalves(MemberPair(pair, 1, false), MemberPair(pair, 0, true));
    record.value2 = PackHalves(SingleMemberStrength(game, pair, 1, weapon1), strength0);
    Append(record);
}

void HistoryStore::AddGroundAttack(const VRHCGame& game, const CombatPairRecord& pair, int misfire)
{
    HistoryRecord record = NewRecord(misfire == 1 ? HK_MISFIRE_GROUND : HK_GROUND_ATTACK);
    // Only side 0 is handled as a troop. Side 1 supplies just the target hex, which leaves party
    // 1's fields free for DescribeTargetHex.
    FillParty(game, record, 0, pair.sides[0].code, pair.sides[0].slot, -1, -1);
    record.value = PackHalves(0, MemberPair(pair, 0, IsWarhead(PartyWeapon(game, record, 0))));
    record.formFlag = misfire == 1 ? 1 : 0;
    DescribeTargetHex(game, record, pair.sides[1].col, pair.sides[1].row);
    Append(record);
}

void HistoryStore::AddMissileLaunch(const VRHCGame& game, int country, int index, int targetCol, int targetRow,
                                    int armamentSlot)
{
    HistoryRecord record = NewRecord(HK_MISSILE);
    if (country == HISTORY_BUILDING_PARTY) {
        // A building has no troop for FillParty to read, so this branch sets the turn, hex and
        // launcher itself.
        record.turn = game.turn.state.turn;
        // Returns before Append, so a bad building index adds no record, whereas a missing troop
        // in the other branch still adds one.
        if (index < 0 || static_cast<size_t>(index) >= game.map.buildings.size())
            return;
        const BuildingRecord& building = game.map.buildings[static_cast<size_t>(index)];
        record.col = static_cast<uint8_t>(building.col);
        record.row = static_cast<uint8_t>(building.row);
        if (building.owner > 0) {
            record.country0 = HISTORY_BUILDING_PARTY;
            SetInvolved(record, building.owner - 1);
        }
        // Same layout as a target in weapon1: terrain 12 with owner value 3 gives 12 | 3 << 8 =
        // 780.
        record.weapon0 = static_cast<uint16_t>(building.terrainId | building.owner << 8);
        record.value = building.launchesLeft;
    } else {
        FillParty(game, record, 0, country, index, -1, -1);
        const TroopRecord* troop = game.GetTroop(country, index);
        // A slot outside 0 to 4 leaves the remaining missile count at 0. The count is taken as it
        // stands at the call.
        if (troop && armamentSlot >= 0 && armamentSlot < 5)
            record.value = troop->ammunition[armamentSlot];
    }
    DescribeTargetHex(game, record, targetCol, targetRow);
    Append(record);
}
