// Game object: where a country may produce, producing a troop, free troop slots and numbers, and the
// computer player's orders and the troop tests of the rule editor.
#include "game.h"
#include "troop_visit.h"
#include "history.h"
#include "rule_option.h"
#include "rule_terms.h"
#include "searches.h"
#include "troop_slots.h"
#include <algorithm>
#include <cstring>

namespace {

// GetProductionLayers passes this to the command post search, which runs while
// RO_PRODUCTION_DISTANCE is 0.
constexpr int COMMAND_POST_RADIUS = 8;
constexpr int TERRAIN_ID_AIR_BASE_LIMITED = 35;   // its layer mask limits the air layers
constexpr int TERRAIN_ID_PORT_LIMITED = 39;       // its layer mask limits the sea layers
// Serves as both the cap on the pool records examined and the highest number
// FindFreePoolTroopNumber can hand out.
constexpr int POOL_NUMBERS = 1000;
constexpr int MAIN_ENEMY_NONE = 8;

// Production flags of a terrain by base class.
enum ProductionFlag {
    // LayersOfFlags tests these bits against the productionMask of a terrain and turns them into
    // layer bits; the two numberings differ, so a mask of one kind cannot stand in for the other.
    PF_FIXED_WING = 0x01,
    PF_VTOL = 0x02,
    PF_HELICOPTER = 0x04,
    PF_GROUND = 0x08,
    PF_SHIP = 0x10,
};

bool IsCountryIndex(int country)
{
    return country >= 0 && country < COUNTRY_COUNT;
}

// Both tests are needed because CreateTroop places through SetOccupantOrPending: a troop may hold
// a layer as pending without being its occupant yet.
bool IsLayerFree(const VRHCGame& game, int col, int row, int layer)
{
    return !game.HasOccupant(col, row, layer) && !game.IsPendingLayerOccupied(col, row, layer);
}

// The layers the production flags grant: all of them in a building that houses its troops, else the
// free ones only.
int LayersOfFlags(const VRHCGame& game, int col, int row, int flags, bool housing)
{
    // A housed troop goes into the garrison and takes no layer of the hex, so occupancy is not
    // asked here. For example, PF_GROUND | PF_SHIP (0x18) gives 0x08 | 0x30 = 0x38.
    if (housing) {
        int layers = 0;
        if (flags & (PF_FIXED_WING | PF_VTOL))
            layers |= 0x03;
        if (flags & PF_HELICOPTER)
            layers |= 0x04;
        if (flags & PF_GROUND)
            layers |= 0x08;
        if (flags & PF_SHIP)
            layers |= 0x30;
        return layers;
    }
    // Flags that cover two layers are split into two entries so that each layer is tested by
    // itself: with PF_SHIP and the sea layer taken, the underwater layer is still granted.
    struct Grant {
        int flag;
        int layer;
    } grants[] = {
        {PF_FIXED_WING | PF_VTOL, AL_VERY_HIGH}, {PF_FIXED_WING | PF_VTOL, AL_HIGH}, {PF_HELICOPTER, AL_LOW},
        {PF_GROUND, AL_GROUND}, {PF_SHIP, AL_SEA}, {PF_SHIP, AL_UNDERWATER},
    };
    int layers = 0;
    for (const Grant& grant : grants) {
        if ((flags & grant.flag) && IsLayerFree(game, col, row, grant.layer))
            layers |= 1 << grant.layer;
    }
    return layers;
}

bool IsOwnCapitalOrHeadquarters(const VRHCGame& game, int col, int row, int country)
{
    // Building owners are stored as country + 1, with 0 for no owner, so country 2 matches owner
    // 3. A headquarters is accepted on a hex without any building too.
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    const TerrainRecord* terrain = building ? game.GetTerrain(building->terrainId) : nullptr;
    if (terrain && terrain->kind == TK_CAPITAL && building->owner == country + 1)
        return true;
    return game.HasHeadquartersAt(col, row, country);
}

// Bit n - 1 set for every troop number n in use among the records; numbers beyond the bits are ignored.
std::vector<bool> UsedNumbers(const TroopRecord* records, int count, int bits)
{
    // Null records give a list with nothing in use, and a negative size becomes an empty list.
    // Number 0, which a troop gets when no number was free, sets no bit.
    std::vector<bool> used(static_cast<size_t>(std::max(bits, 0)), false);
    for (int slot = 0; records && slot < count; ++slot) {
        int number = records[slot].troopNumber;
        if (records[slot].IsUsed() && number >= 1 && number <= bits)
            used[static_cast<size_t>(number - 1)] = true;
    }
    return used;
}

} // namespace

// Returns a mask with bit 1 << layer for each layer open to production, or 0. Two sources are
// joined: the producing building on the hex itself and, when neighbourFlag is 1, a capital or
// headquarters beside it.
int VRHCGame::GetProductionLayers(int col, int row, int country, int neighbourFlag) const
{
    const MapCellRecord* cell = GetCell(col, row);
    if (!cell || !IsCountryIndex(country))
        return 0;
    // This test comes before both sources, so without a command post in range neither a building
    // nor a neighbouring capital grants anything. The const_cast is there because the search takes
    // a game that is not const.
    if (GetRuleOption(RO_PRODUCTION_DISTANCE) == 0) {
        VRHCCommandPostNearSearch search(const_cast<VRHCGame&>(*this), country);
        search.Run(col, row, COMMAND_POST_RADIUS);
        if (!search.found)
            return 0;
    }
    bool housing = GetRuleOption(RO_HOUSING) != 0;
    int layers = 0;
    const TerrainRecord* base = GetTerrain(cell->terrainId);
    const BuildingRecord* building = GetBuildingAt(col, row);
    if (base && base->productionMask != 0 && building && (building->supplyFlags & BSF_OWNER_LINE) &&
        building->IsIntact()) {
        // The test for owner 0 must stay ahead of IsAllied, since an unowned building would
        // otherwise be looked up as country -1.
        bool owned = building->owner == country + 1 ||
                     (building->owner != 0 && GetRuleOption(RO_ALLIED_PRODUCTION) && IsAllied(country, building->owner - 1));
        if (owned) {
            layers = LayersOfFlags(*this, col, row, base->productionMask, housing);
            // The mask limits these two terrains when it names at least one layer of their own
            // kind; otherwise it is ignored. When it applies it cuts the other layers as well:
            // layers 0x0B with mask 0x01 on the limited air base leave 0x01, so ground production
            // goes too.
            int mask = building->serviceLayerMask;
            if (mask != 0 && ((building->terrainId == TERRAIN_ID_AIR_BASE_LIMITED && (mask & 0x07)) ||
                              (building->terrainId == TERRAIN_ID_PORT_LIMITED && (mask & 0x30))))
                layers &= mask;
        }
    }
    bool ruinedGate = building && !building->IsIntact() && building->terrainId == TERRAIN_ID_BRIDGE_BUILDING;
    if (neighbourFlag == 1 && !housing && GetRuleOption(RO_PRODUCTION_NEXT_TO_CAPITAL) && !ruinedGate) {
        // The first capital or headquarters found settles the matter. The layer test concerns the
        // hex itself and not the neighbour, so looking at further sides could not change the
        // result.
        for (int direction = 0; direction < 6; ++direction) {
            HexPoint next = GetNeighbourHex(col, row, direction);
            if (!IsOnMap(next.col, next.row) || !IsOwnCapitalOrHeadquarters(*this, next.col, next.row, country))
                continue;
            if (IsLayerFree(*this, col, row, AL_GROUND))
                layers |= 1 << AL_GROUND;
            break;
        }
    }
    return layers;
}

// Returns the slot used, or -1. Every refusal comes before the first write, so a failed call
// leaves funds, counters and table as they were. With slot -1 a slot is chosen here; inBuilding 0
// puts the troop on the map and 1 puts it into the garrison of the building on the hex.
int VRHCGame::CreateTroop(int col, int row, int country, int weaponId, int members, int inBuilding, int slot)
{
    const WeaponRecord* weapon = GetWeapon(weaponId);
    TroopTable* table = IsCountryIndex(country) ? &troopTables.troops[country] : nullptr;
    if (!weapon || !table || !table->records || !IsOnMap(col, row) || members < 1 || members > TROOP_MEMBERS)
        return -1;
    CountryRecord& record = countryTables.countries[country];
    if (CountActiveTroops(country) >= record.troopLimit)
        return -1;
    bool limited = GetRuleOption(RO_PRODUCTION_LIMIT) != 0;
    if (limited && record.troopsProduced >= record.productionLimit)
        return -1;
    // The cost is kept and compared in 64 bits, so a large price cannot wrap round and appear
    // affordable. Funds equal to the cost are enough.
    int64_t cost = ComputeProductionCost(*weapon, record, members, weapon->unitSize);
    if (cost > static_cast<int64_t>(record.funds))
        return -1;
    // A move cost of 0 means the weapon cannot enter the terrain. A troop produced into a building
    // is exempt, as it does not stand on the hex.
    if (inBuilding == 0 && GetMoveCost(col, row, weapon->moveType) == 0)
        return -1;
    // The table never grows past its records: a full table refuses like any other refusal.
    if (slot == -1) {
        slot = FindSlotForNewTroop(*this, country);
        if (slot < 0)
            return -1;
    } else if (slot < 0 || slot >= TROOP_SLOTS) {
        return -1;
    }

    bool counting = GetRuleOption(RO_PRODUCTION_COUNT) != 0;
    TroopRecord troop;
    // Clearing the whole record first leaves zero durability in the member places beyond the
    // number ordered.
    memset(&troop, 0, sizeof troop);
    troop.SetStatus(1);
    CopyTextField(troop.name, sizeof troop.name, weapon->name);
    troop.weaponId = static_cast<uint16_t>(weaponId);
    troop.col = static_cast<uint8_t>(col);
    troop.row = static_cast<uint8_t>(row);
    for (int member = 0; member < members; ++member)
        troop.members[member] = weapon->memberDurability;
    troop.SelectArmamentPack(weapon->initialPack);
    troop.SetExperience(0, true);
    troop.flags = inBuilding == 1 ? TF_ACTED | TF_HOUSED : TF_ACTED;
    // While production is counted in turns the troop already takes a slot and has been paid for,
    // but it stays flagged as in production, and the history entry and sight marking further down
    // are left out.
    if (counting) {
        troop.flags |= TF_IN_PRODUCTION;
        troop.productionTurns = weapon->productionTurns;
        if (GetRuleOption(RO_INITIAL_PRODUCTION) && turn.state.turn == 1)
            troop.productionTurns = 1;
    }
    // Must run before the record is written: if the given slot still holds a used troop, its
    // number counts as taken here. When no number is free the -1 becomes 0, which does not count
    // as a number in use.
    troop.troopNumber = static_cast<uint16_t>(std::max(FindFreeTroopNumber(country), 0));

    {
        const TroopRecord& old = table->records[slot];
        const WeaponRecord* oldWeapon = GetWeapon(old.weaponId);
        if (slot < std::clamp(table->count, 0, TROOP_SLOTS) && old.GetStatus() == 1 && old.IsOnMap() && oldWeapon)
            SetOccupant(col, row, oldWeapon->layer, 0, 0);
        // The count has to cover the slot, or loops over the table would miss the troop. With a
        // count of 5 and slot 9 it becomes 10, and slots 5 to 8 fall inside the scanned part.
        if (table->count < slot + 1)
            table->count = slot + 1;
    }
    table->records[slot] = troop;

    if (!counting && history)
        history->AddProductionDone(*this, country, slot);
    record.membersAdded += members;
    SpendFunds(country, cost);
    record.productionSpending += static_cast<uint32_t>(cost);
    if (limited)
        ++record.troopsProduced;

    if (inBuilding == 0) {
        SetOccupantOrPending(col, row, weapon->layer, PackOccupantCode(country), slot);
        if (!counting)
            MarkTroopSight(col, row, country, slot);
    } else if (inBuilding == 1) {
        if (BuildingRecord* building = GetBuildingAt(col, row))
            building->AddToGarrison(country, slot);
    }
    return slot;
}

// Unlike CreateTroop this charges no funds, ignores the production limit and leaves the troop free
// to act. The troop limit and passable terrain are still required.
bool VRHCGame::PlaceNewTroop(int col, int row, int country, int weaponId)
{
    const WeaponRecord* weapon = GetWeapon(weaponId);
    TroopTable* table = IsCountryIndex(country) ? &troopTables.troops[country] : nullptr;
    if (!weapon || !table || !table->records || !IsOnMap(col, row))
        return false;
    if (CountActiveTroops(country) >= countryTables.countries[country].troopLimit || GetMoveCost(col, row, weapon->moveType) == 0)
        return false;
    // The troop is appended after the last record; gaps left by unused slots are not filled.
    const int slot = std::max(table->count, 0);
    if (slot >= TROOP_SLOTS)
        return false;
    TroopRecord troop;
    memset(&troop, 0, sizeof troop);
    troop.SetStatus(1);
    CopyTextField(troop.name, sizeof troop.name, weapon->name);
    troop.weaponId = static_cast<uint16_t>(weaponId);
    // The member array holds TROOP_MEMBERS places, so a larger unit size is cut to that to keep
    // the writes inside it.
    for (int member = 0; member < std::min<int>(weapon->unitSize, TROOP_MEMBERS); ++member)
        troop.members[member] = weapon->memberDurability;
    troop.col = static_cast<uint8_t>(col);
    troop.row = static_cast<uint8_t>(row);
    troop.SelectArmamentPack(weapon->initialPack);
    troop.SetExperience(0, true);
    troop.memberLimit = weapon->unitSize;
    troop.troopNumber = static_cast<uint16_t>(std::max(FindFreeTroopNumber(country), 0));
    table->records[slot] = troop;
    table->count = slot + 1;
    SetOccupant(col, row, weapon->layer, country + 1, slot);
    return true;
}

// Looks for a gap below the table's count, so -1 does not mean that the table is full;
// FindSlotForNewTroop handles that difference.
int VRHCGame::FindFreeTroopSlot(int country) const
{
    if (!IsCountryIndex(country) || !troopTables.troops[country].records)
        return -1;
    const TroopTable& table = troopTables.troops[country];
    int count = std::clamp(table.count, 0, TROOP_SLOTS);
    for (int slot = 0; slot < count; ++slot) {
        if (!table.records[slot].IsUsed())
            return slot;
    }
    return -1;
}

// Prefers a gap and otherwise answers the count itself: with 12 records all in use it returns 12.
// That slot lies outside the table until the caller raises the count, as CreateTroop does.
int FindSlotForNewTroop(const VRHCGame& game, int country)
{
    int slot = game.FindFreeTroopSlot(country);
    if (slot >= 0 || !IsCountryIndex(country) || !game.troopTables.troops[country].records)
        return slot;
    int count = std::clamp(game.troopTables.troops[country].count, 0, TROOP_SLOTS);
    return count < TROOP_SLOTS ? count : -1;
}

// Appends to the list without clearing it, in rising order; FindFreeTroopNumber relies on that
// order to get the smallest number.
void VRHCGame::ListFreeTroopNumbers(int country, std::vector<int>& out) const
{
    if (!IsCountryIndex(country) || !troopTables.troops[country].records)
        return;
    const TroopTable& table = troopTables.troops[country];
    int limit = countryTables.countries[country].troopLimit;
    int count = std::clamp(table.count, 0, TROOP_SLOTS);
    // The list must be at least limit long, because the loop below reads it up to index limit - 1.
    // With limit 3 and numbers 1 and 3 in use, 2 is appended.
    std::vector<bool> used = UsedNumbers(table.records.get(), count, std::max(limit, count));
    for (int number = 1; number <= limit; ++number) {
        if (!used[static_cast<size_t>(number - 1)])
            out.push_back(number);
    }
}

int VRHCGame::FindFreeTroopNumber(int country) const
{
    std::vector<int> numbers;
    ListFreeTroopNumbers(country, numbers);
    return numbers.empty() ? -1 : numbers.front();
}

int VRHCGame::FindFreePoolTroopNumber() const
{
    int count = std::clamp(campaign.poolCount, 0, POOL_NUMBERS);
    std::vector<bool> used = UsedNumbers(campaign.pool.get(), count, POOL_NUMBERS);
    // Index 0 stands for number 1, hence the + 1: with 1, 2 and 4 in use the first false is at
    // index 2, giving 3.
    auto free = std::find(used.begin(), used.end(), false);
    return free == used.end() ? -1 : static_cast<int>(free - used.begin()) + 1;
}

void VRHCGame::ResetComputerOrders(int country)
{
    if (!IsCountryIndex(country))
        return;
    countryTables.countries[country].mainEnemy = MAIN_ENEMY_NONE;
    // Unused records inside the count are skipped, so their order blocks stay as they are.
    for (int slot = 0; slot < GetTroopCount(country); ++slot) {
        TroopRecord* troop = GetTroop(country, slot);
        if (troop && troop->IsUsed())
            troop->ResetOrderBlock();
    }
}


bool VRHCGame::NoTroopsOnMap() const
{
    return !AnyUsedTroop(*this, [](const TroopRecord& troop) { return troop.IsOnMap(); });
}

// Decided by the troops' TF_HOUSED flag; the garrison lists of the buildings are not read.
bool VRHCGame::NoTroopsStored() const
{
    return !AnyUsedTroop(*this, [](const TroopRecord& troop) { return troop.HasFlag(TF_HOUSED); });
}
