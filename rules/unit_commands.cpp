// The unit commands carried out on the acting troop: transforming, storing, loading, rearming, merging,
// building a pillbox, clearing mines and disbanding.
#include "game.h"
#include "foreground.h"
#include "command_availability.h"
#include "hex_grids.h"
#include "history.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "rule_option.h"
#include "rule_terms.h"
#include "troop_slots.h"
#include "unit_commands.h"
#include <algorithm>
#include <cstring>

namespace {

// The values go straight to RunEventNotice as its notice number, so the explicit numbering and its
// gaps must stay. The number after the country differs by kind: the mine notices pass the troop's
// slot, while EN_PACT_TERRITORY passes the code of the pact partner.
enum EventNoticeKind {
    EN_LAND_MINES_CLEARED = 11,
    EN_SEA_MINES_CLEARED = 12,
    EN_PACT_TERRITORY = 13,
    EN_LAND_MINES = 15,
    EN_SEA_MINES = 16,
};

// An argument for GetSpecialTerrainIndex, which returns the terrain id to use; it is not a terrain
// id itself.
constexpr int SPECIAL_PILLBOX = 3;
constexpr int MINE_CLEARING_FATIGUE = 5;
constexpr int BUILDING_SOURCE_FLOOR = 7;   // a rearm source whose low word is above it is a building

// The layer follows from the weapon the troop holds at the moment of the call, so the answer can
// change once weaponId is changed. A troop whose weapon has no record counts as layer 0.
int LayerOf(const VRHCGame& game, const TroopRecord& troop)
{
    const WeaponRecord* weapon = game.GetWeapon(troop.weaponId);
    return weapon ? weapon->layer : 0;
}

// Writes the entry without looking at who holds it, so a caller that may meet another troop on the
// layer has to test first, as ExecuteMineClearing does. The troop must exist, because the pointer
// is dereferenced unchecked. The entry names both country and slot, which is what GiveUpOccupant
// compares later.
void BecomeOccupant(VRHCGame& game, int country, int slot, int layer)
{
    const TroopRecord& troop = *game.GetTroop(country, slot);
    game.SetOccupant(troop.col, troop.row, layer, PackOccupantCode(country), slot);
}

// Clears the entry only when it names this very troop. A housed or boarded troop shares its hex
// with others, and an unconditional clear would wipe the entry of whoever stands there.
void GiveUpOccupant(VRHCGame& game, int country, int slot)
{
    const TroopRecord& troop = *game.GetTroop(country, slot);
    int layer = LayerOf(game, troop);
    if (game.IsOccupantOnLayer(troop.col, troop.row, layer, country, slot))
        game.SetOccupant(troop.col, troop.row, layer, 0, 0);
}

// A housed troop leaves its building's garrison and looks around from its hex.
void LeaveBuildingAndLook(VRHCGame& game, int country, int slot)
{
    TroopRecord& troop = *game.GetTroop(country, slot);
    if (!troop.HasFlag(TF_HOUSED))
        return;
    int index = game.GetBuildingIndexAt(troop.col, troop.row);
    if (index >= 0)
        game.map.buildings[static_cast<size_t>(index)].RemoveFromGarrison(country, slot);
    // The building is passed one-based here, so building index 4 goes in as 5 and an index of -1,
    // for a hex without a building, goes in as 0.
    troop.LeaveBuilding(index + 1);
    game.MarkTroopSight(troop.col, troop.row, country, slot);
    if (game.hexBitGrid)
        game.hexBitGrid->SetAll();
}

// The mine under a troop that just arrived on a hex hits up to hits of its members.
void MeetMine(VRHCGame& game, int country, int slot, int hits)
{
    const TroopRecord& troop = *game.GetTroop(country, slot);
    if (!game.IsMineHexFor(troop.col, troop.row, country, slot))
        return;
    // The kind is read before the damage is applied, and the notice runs before it too, so both
    // describe the mine as the troop met it.
    int kind = game.GetCell(troop.col, troop.row)->mineKind;
    game.services.mainWindow->GetMapWindow()->RedrawHex(troop.col, troop.row);
    if (game.IsPlayerCountry(country))
        game.services.mainWindow->RunEventNotice(kind == MINE_LAND ? EN_LAND_MINES : EN_SEA_MINES, country, slot);
    game.ApplyMineDamage(troop.col, troop.row, country, slot, hits);
}

// Stepping from one hex onto the other across a pact partner's border breaks the pact.
void CrossPactBorder(VRHCGame& game, int country, HexPoint from, HexPoint to)
{
    // IsPactBorderCrossing takes the entered hex first and the hex left behind second, the reverse
    // of this helper's own parameters.
    if (!game.IsPactBorderCrossing(to.col, to.row, from.col, from.row, country))
        return;
    // territoryOwner is stored as country + 1, so a cell value of 3 means country 2.
    int owner = game.GetCell(to.col, to.row)->territoryOwner - 1;
    game.BreakNonAggressionPact(country, owner);
    game.services.mainWindow->RunEventNotice(EN_PACT_TERRITORY, country, owner);
    BringMainWindowToFront(game);
}

} // namespace

void RemoveTroopFromHex(VRHCGame& game, int country, int slot)
{
    // The occupant entry has to go first: GiveUpOccupant finds it through the position and weapon
    // in the record, which must still be there. An unused record has no entry to give up, but
    // RemoveTroop is called for it all the same.
    if (const TroopRecord* troop = game.GetTroop(country, slot); troop && troop->IsUsed())
        GiveUpOccupant(game, country, slot);
    game.RemoveTroop(country, slot, false);
}

// The division drops the fraction: 50 for 3 moved members and 40 for 4 kept ones give 310 / 7 =
// 44. When neither side has members the partner's value is returned, which also avoids dividing by
// zero.
int WeightedAverage(int mine, int movedMembers, int theirs, int keptMembers)
{
    int total = movedMembers + keptMembers;
    return total > 0 ? (mine * movedMembers + theirs * keptMembers) / total : theirs;
}

// With a walk of 4 and a step of 2, normal move points of 6 give 2, while 5 give 2 * 2 + 4 = 8.
// Added to a walk already charged at 4, that makes 12, twice the full path of 6: crossing the
// limit doubles the whole move and not just the last step.
int StepFuel(int stepCost, bool fast, int cost, int normalMove)
{
    if (fast)
        return 2 * stepCost;
    return cost + stepCost <= normalMove ? stepCost : 2 * stepCost + cost;
}

// Swaps the weapon for its transform form and brings a housed or boarded troop out onto the hex. A
// blocked hex or missing weapon ends the command before anything changes, so the troop is neither
// marked as acted nor written to the history.
void VRHCGame::ExecuteTransform()
{
    TroopRecord* troop = GetTroop(command.actingCountry, command.actingSlot);
    const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
    if (!weapon || IsHexBlockedFor(command.actingCountry, command.actingSlot, troop->col, troop->row))
        return;
    // Kept for the history entry at the end, since weaponId is about to be overwritten. The weapon
    // pointer goes on referring to the old form's record.
    int oldWeaponId = troop->weaponId;
    int oldLayer = weapon->layer;
    if (const WeaponRecord* form = weapon->GetTransformForm())
        troop->weaponId = form->id;
    MarkTroopSight(troop->col, troop->row, command.actingCountry, command.actingSlot);
    // Must be read before the branches below clear these flags; it decides whether the troop needs
    // a new occupant entry.
    bool wasOffMap = troop->HasFlag(TF_HOUSED) || troop->HasFlag(TF_BOARDED);
    if (troop->HasFlag(TF_HOUSED)) {
        int index = GetBuildingIndexAt(troop->col, troop->row);
        // Housing is kept in two places, the garrison list and the troop's flag, and both have to
        // be undone together.
        if (index >= 0)
            map.buildings[static_cast<size_t>(index)].RemoveFromGarrison(command.actingCountry, command.actingSlot);
        troop->flags &= static_cast<uint16_t>(~TF_HOUSED);
    } else if (troop->HasFlag(TF_BOARDED)) {
        // The carrier is stored one-based: carrierCountry 2 with carrierSlot 5 means country 1,
        // slot 4. The carrier's cargo list and the troop's own fields are cleared as a pair, or
        // one would go on naming the other.
        if (TroopRecord* carrier = GetTroop(troop->carrierCountry - 1, troop->carrierSlot - 1))
            carrier->UnloadTroop(command.actingCountry, command.actingSlot);
        troop->flags &= static_cast<uint16_t>(~TF_BOARDED);
        troop->carrierCountry = 0;
        troop->carrierSlot = 0;
    }
    // A troop that already stood on the map keeps the entry it has; only one that came out of a
    // building or carrier needs one.
    if (wasOffMap)
        BecomeOccupant(*this, command.actingCountry, command.actingSlot, oldLayer);
    // Reached even when the weapon has no transform form, in which case the weapon stays as it was
    // but the action is used up.
    troop->flags |= TF_ACTED;
    if (hexBitGrid)
        hexBitGrid->SetAll();
    if (history)
        history->AddTransform(*this, command.actingCountry, command.actingSlot, oldWeaponId);
}

// Ends with the troop either in the garrison and off the map, or, when AddToGarrison refuses it,
// standing on the hex with an occupant entry. RearmActingTroop relies on this: after calling here
// it reports the troop as stored, and ExecuteRearm then writes no entry of its own.
void VRHCGame::ExecuteStore()
{
    TroopRecord* troop = GetTroop(command.actingCountry, command.actingSlot);
    BuildingRecord* building = troop ? GetBuildingAt(troop->col, troop->row) : nullptr;
    if (!building || troop->HasFlag(TF_HOUSED))
        return;
    if (building->AddToGarrison(command.actingCountry, command.actingSlot)) {
        troop->flags |= TF_HOUSED;
        GiveUpOccupant(*this, command.actingCountry, command.actingSlot);
    } else {
        BecomeOccupant(*this, command.actingCountry, command.actingSlot, LayerOf(*this, *troop));
    }
}

// Puts the acting troop aboard the carrier. Nothing on the troop changes until LoadTroop has
// accepted it, so a refusal leaves its flags and map entry as they were.
void VRHCGame::ExecuteLoad(int carrierCountry, int carrierSlot)
{
    TroopRecord* troop = GetTroop(command.actingCountry, command.actingSlot);
    TroopRecord* carrier = GetTroop(carrierCountry, carrierSlot);
    if (!troop || !carrier || carrier == troop)
        return;
    // A troop already aboard this same carrier must not be entered in its cargo a second time.
    if (troop->HasFlag(TF_BOARDED) && troop->carrierCountry == carrierCountry + 1 && troop->carrierSlot == carrierSlot + 1)
        return;
    if (!carrier->LoadTroop(command.actingCountry, command.actingSlot, carrierCountry))
        return;
    troop->flags |= TF_BOARDED;
    // Stored as country + 1 and slot + 1, which leaves 0 free for no carrier; ExecuteTransform
    // resets both fields to 0 on unloading.
    troop->carrierCountry = static_cast<uint8_t>(carrierCountry + 1);
    troop->carrierSlot = static_cast<uint16_t>(carrierSlot + 1);
    GiveUpOccupant(*this, command.actingCountry, command.actingSlot);
}

// Prices a full load of the pack for the current members, without deducting ammunition the troop
// still has. An invalid pack, a missing weapon or the paid supply rule being off gives 0, which
// RearmActingTroop can always pay unless the funds are negative.
int VRHCGame::ComputeRearmCost(int country, int slot, int pack) const
{
    const TroopRecord* troop = GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
    if (!GetRuleOption(RO_PAID_SUPPLY) || !weapon || pack < 0 || pack >= ARMAMENT_PACKS)
        return 0;
    // At least 1, because the price is divided by it below.
    int64_t unitSize = std::max<int>(weapon->unitSize, 1);
    int64_t members = troop->GetMemberCount();
    int64_t total = 0;
    for (int weaponSlot = 0; weaponSlot < WEAPON_SLOTS; ++weaponSlot) {
        const ArmamentRecord* armament = weapon->HasArmament(weaponSlot) ? GetArmament(weapon->slots[weaponSlot].armamentId) : nullptr;
        int rounds = weapon->packs[pack].ammunition[weaponSlot];
        if (!armament || rounds <= 0)
            continue;
        // Rounds up for each weapon slot separately. At price 10, 7 members, 1 round and a unit
        // size of 4 the slot costs (70 + 3) / 4 = 18 for an exact 17.5, so two such slots cost 36
        // and not 35. The 64-bit operands keep the product from overflowing an int.
        total += (armament->supplyPrice * members * rounds + unitSize - 1) / unitSize;
    }
    // Capped before narrowing, so that a huge sum does not wrap into a small or negative price.
    return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
}

namespace {

// Both rearm commands; inPlace marks the troop acted after a building's rearm and stores it only when it
// stands on the map. True when the troop was stored.
bool RearmActingTroop(VRHCGame& game, int pack, int32_t source, bool inPlace)
{
    TroopRecord* troop = game.GetTroop(game.command.actingCountry, game.command.actingSlot);
    if (!troop || !game.GetWeapon(troop->weaponId))
        return false;
    // Saved because SelectArmamentPack replaces it and the history entry needs both packs.
    int oldPack = troop->armamentPack;
    // The source packs two numbers. A low word above the floor means a building pays out of the
    // country's funds; otherwise the low word is the supplier's country and the high word its
    // slot, so 327682 (5 * 65536 + 2) is slot 5 of country 2.
    if (LowWord(source) > BUILDING_SOURCE_FLOOR) {
        int cost = game.ComputeRearmCost(game.command.actingCountry, game.command.actingSlot, pack);
        if (static_cast<int64_t>(game.countryTables.countries[game.command.actingCountry].funds) >= cost) {
            game.SpendFunds(game.command.actingCountry, cost);
            troop->SelectArmamentPack(pack);
            if (game.history)
                game.history->AddPackExchange(game, game.command.actingCountry, game.command.actingSlot, pack, oldPack);
            if (inPlace)
                troop->flags |= TF_ACTED;
        } else {
            // Outside command mode the refusal is silent. In both cases the troop keeps its old
            // pack and its funds, and no history entry is made.
            if (game.command.commandMode)
                game.services.mainWindow->ShowCaptionedMessage("軍資金が不足しています。", "警告", 0);
            return false;
        }
        // Storing comes after payment and the pack change, and a refused purchase has already
        // returned. A rearm after a walk always tries to store here, while one in place does so
        // only for a troop on the map.
        if (game.GetRuleOption(RO_HOUSING) && (!inPlace || troop->IsOnMap())) {
            game.ExecuteStore();
            return true;
        }
        return false;
    }
    int supplierCountry = source & 0xFFFF;
    int supplierSlot = source >> 16;
    troop->SelectArmamentPack(pack);
    troop->flags |= TF_ACTED;
    TroopRecord* supplier = game.GetTroop(supplierCountry, supplierSlot);
    // Boarding is an extra to the supply: it needs the supplier on the same hex with CanLoadTroop
    // agreeing. If it fails, the new pack stays.
    if (supplier && supplier->col == troop->col && supplier->row == troop->row &&
        supplier->CanLoadTroop(game.command.actingCountry, game.command.actingSlot, supplierCountry, supplierSlot, troop->col, troop->row, false))
        game.ExecuteLoad(supplierCountry, supplierSlot);
    if (game.history)
        game.history->AddPackExchange(game, game.command.actingCountry, game.command.actingSlot, pack, oldPack);
    // One unit is charged per rearm, whatever the pack and whether or not the troop boarded.
    if (supplier)
        supplier->ConsumeSupplyAmmo(1);
    return false;
}

} // namespace

// Rearms and then settles where the troop stands. When nothing was stored, including after a
// purchase refused for lack of funds, the troop takes the occupant entry of its hex. The IsOnMap
// test is needed because the troop may just have boarded its supplier.
void VRHCGame::ExecuteRearm(int pack, int32_t source)
{
    bool stored = RearmActingTroop(*this, pack, source, false);
    TroopRecord* troop = GetTroop(command.actingCountry, command.actingSlot);
    if (!stored && troop && troop->IsOnMap())
        BecomeOccupant(*this, command.actingCountry, command.actingSlot, LayerOf(*this, *troop));
}

// Ignores the result and writes no entry, since the troop has not moved and its place on the map
// is unchanged unless the shared code stores or loads it.
void VRHCGame::ExecuteRearmInPlace(int pack, int32_t source)
{
    RearmActingTroop(*this, pack, source, true);
}

// membersAfter is the size the partner should reach, not the number to move. The members change
// over first, then the averages are formed from the counts before the merge, and only then come
// history, mine and border. The acting troop is neither marked nor removed here, even when no
// members are left in it.
void VRHCGame::ExecuteMerge(int partnerCountry, int partnerSlot, int membersAfter, bool fast, int cost)
{
    TroopRecord* troop = GetTroop(command.actingCountry, command.actingSlot);
    TroopRecord* partner = GetTroop(partnerCountry, partnerSlot);
    const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
    if (!weapon || !partner || partner == troop || !partner->IsUsed() || troop->armamentPack >= ARMAMENT_PACKS)
        return;
    int kept = partner->GetMemberCount();
    // With 4 kept, a target of 7 and 5 members in the acting troop, 3 move and 2 stay. The clamp
    // stops at the partner's free places and at the members available, and a target below the
    // partner's size moves nobody.
    int moved = std::clamp(membersAfter - kept, 0, std::min(TROOP_MEMBERS - kept, troop->GetMemberCount()));

    uint8_t taken[TROOP_MEMBERS];
    memcpy(taken, troop->members, sizeof taken);
    memset(troop->members, 0, sizeof troop->members);
    // Appending at index kept relies on the members filling the array from the front without gaps.
    for (int i = 0; i < moved; ++i)
        partner->members[kept + i] = taken[i];
    // The rest slides down to index 0, which preserves that gapless order for the next merge or
    // split.
    for (int i = moved; i < TROOP_MEMBERS; ++i)
        troop->members[i - moved] = taken[i];

    int normalMove = weapon->packs[troop->armamentPack].normalMove;
    int step = StepFuel(GetMoveCost(partner->col, partner->row, weapon->moveType), fast, cost, normalMove);
    int oldExperience = partner->experience;
    // Only the arriving members pay for the step, and never below zero. Fuel 20 less a step of 4
    // for 3 arrivals, against 30 for 2 kept members, gives (48 + 60) / 5 = 21.
    partner->fuel = static_cast<uint16_t>(WeightedAverage(std::max(0, troop->fuel - step), moved, partner->fuel, kept));
    partner->SetExperience(WeightedAverage(troop->experience, moved, partner->experience, kept), false);
    partner->fatigue = static_cast<uint16_t>(WeightedAverage(troop->fatigue, moved, partner->fatigue, kept));
    // Slots the acting troop's pack leaves empty are skipped, otherwise their zeros would drag
    // down the partner's ammunition.
    for (int weaponSlot = 0; weaponSlot < WEAPON_SLOTS; ++weaponSlot)
        if (weapon->packs[troop->armamentPack].ammunition[weaponSlot] > 0)
            partner->ammunition[weaponSlot] = static_cast<uint8_t>(
                WeightedAverage(troop->ammunition[weaponSlot], moved, partner->ammunition[weaponSlot], kept));

    int partnerCount = partner->GetMemberCount();
    // A limit of 0 is left alone, and a set limit is only ever raised, just far enough to cover
    // the new count.
    if (partner->memberLimit != 0 && partner->memberLimit < partnerCount)
        partner->memberLimit = static_cast<uint8_t>(partnerCount);
    troop->memberLimit = static_cast<uint8_t>(troop->GetMemberCount());

    ShowLevelChange(partnerCountry, partnerSlot, partner->col, partner->row, oldExperience, partner->experience, true);
    if (history)
        history->AddMerge(*this, partnerCountry, partnerSlot, troop->GetMemberCount());
    // At most as many hits as members arrived, so a step by 3 members risks no more than 3.
    MeetMine(*this, partnerCountry, partnerSlot, moved);
    CrossPactBorder(*this, command.actingCountry, {troop->col, troop->row}, {partner->col, partner->row});
    // The mine may have taken the last members, so the count is read again before the partner is
    // marked or removed.
    if (partner->GetMemberCount() > 0)
        partner->MarkActed();
    else
        RemoveTroopFromHex(*this, partnerCountry, partnerSlot);
}

// Creates a new troop from some of the acting troop's members on the given hex. Returns its slot,
// or -1 when it could not be formed or did not survive the mine and the fights that follow its
// arrival.
int VRHCGame::ExecuteSplit(int col, int row, int membersToMove, bool fast, int cost)
{
    const int country = command.actingCountry;
    TroopRecord* troop = GetTroop(country, command.actingSlot);
    const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
    if (!weapon || country < 0 || country >= COUNTRY_COUNT || troop->armamentPack >= ARMAMENT_PACKS)
        return -1;
    TroopTable& table = troopTables.troops[country];
    int slot = FindSlotForNewTroop(*this, country);
    if (slot < 0)
        return -1;   // a full table: the command is refused before it starts
    int number = std::max(FindFreeTroopNumber(country), 0);
    // A slot at the end of the table extends it: slot 12 with a count of 12 makes 13. A reused
    // slot further down leaves the count alone.
    if (table.count < slot + 1)
        table.count = slot + 1;
    TroopRecord& split = table.records[static_cast<size_t>(slot)];
    // The whole record is copied, so ammunition, experience and fatigue pass over unchanged;
    // whatever must differ is overwritten in the lines that follow.
    split = *troop;
    split.troopNumber = static_cast<uint16_t>(number);
    // The new troop carries nothing: the cargo stays with the troop it belongs to.
    memset(split.carried, 0, sizeof split.carried);
    split.flags &= static_cast<uint16_t>(~TF_CARRYING);

    int moved = std::clamp(membersToMove, 0, troop->GetMemberCount());
    uint8_t taken[TROOP_MEMBERS];
    memcpy(taken, troop->members, sizeof taken);
    memset(split.members, 0, sizeof split.members);
    memset(troop->members, 0, sizeof troop->members);
    // With 8 members and 3 to move, indices 0 to 2 go to the new troop and 3 to 7 become 0 to 4 of
    // the old one, leaving both arrays without gaps.
    for (int i = 0; i < TROOP_MEMBERS; ++i) {
        if (i < moved)
            split.members[i] = taken[i];
        else
            troop->members[i - moved] = taken[i];
    }
    split.col = static_cast<uint8_t>(col);
    split.row = static_cast<uint8_t>(row);
    int step = StepFuel(GetMoveCost(col, row, weapon->moveType), fast, cost,
                        weapon->packs[troop->armamentPack].normalMove);
    // Only the new troop pays for the step; the old one has not moved and keeps its fuel.
    split.fuel = static_cast<uint16_t>(std::max(0, troop->fuel - step));
    split.memberLimit = static_cast<uint8_t>(split.GetMemberCount());
    troop->memberLimit = static_cast<uint8_t>(troop->GetMemberCount());

    // The entry is taken before the mine and the fights; if they destroy the troop,
    // RemoveTroopFromHex at the end gives it up again.
    BecomeOccupant(*this, country, slot, weapon->layer);
    if (history)
        history->AddTroopSplit(*this, country, slot, troop->GetMemberCount());
    // Every member of the new troop has just arrived, so the hit limit is the full troop size,
    // unlike in a merge.
    MeetMine(*this, country, slot, TROOP_MEMBERS);
    // Each stage can wipe the troop out, so the member count is tested again before every further
    // fight.
    if (GetRuleOption(RO_INTERCEPTION) && split.GetMemberCount() > 0 && IsInterceptedAt(col, row, country, slot)) {
        std::vector<int32_t> interceptors;
        if (FindInterceptors(slot, interceptors))
            FightInterceptors(country, slot, CMD_SPLIT, interceptors);
    }
    if (walk.splitAmbush && split.GetMemberCount() > 0)
        FightAmbush(*this, walk.ambushCountry, walk.ambushSlot, country, slot);
    CrossPactBorder(*this, country, {troop->col, troop->row}, {col, row});
    if (split.GetMemberCount() > 0) {
        split.MarkActed();
        return slot;
    }
    RemoveTroopFromHex(*this, country, slot);
    return -1;
}

// Changes the terrain, adds the camp and then charges the ammunition. All refusals come first, so
// a hex without the pillbox site flag costs the troop nothing.
void VRHCGame::ExecuteBuildPillbox()
{
    TroopRecord* troop = GetTroop(command.actingCountry, command.actingSlot);
    const TerrainRecord* terrain = troop ? GetEffectiveTerrain(troop->col, troop->row) : nullptr;
    int pillboxId = GetSpecialTerrainIndex(SPECIAL_PILLBOX);
    const TerrainRecord* pillbox = GetTerrain(pillboxId);
    if (!terrain || !pillbox || !(terrain->flags & TERRAIN_PILLBOX_SITE))
        return;
    MapCellRecord& cell = *GetCell(troop->col, troop->row);
    cell.terrainId = static_cast<uint8_t>(pillboxId);
    cell.variant = pillbox->picture;
    // Read before the gain, as ShowLevelChange needs the value on both sides of it.
    int oldExperience = troop->experience;
    troop->GainExperienceByMembers();
    ShowLevelChange(command.actingCountry, command.actingSlot, troop->col, troop->row, oldExperience, troop->experience, true);
    CampRecord camp{};
    camp.col = troop->col;
    camp.row = troop->row;
    camp.durability = pillbox->durability;
    map.camps.push_back(camp);
    troop->ConsumeEngineeringAmmo(PILLBOX_AMMUNITION);
    if (history)
        history->AddCampBuilt(*this, command.actingCountry, command.actingSlot);
}

// An attempt on a hex holding no mine of the given kind still uses the action, adds fatigue under
// that rule and gains experience; the history records it with 0 instead of 1.
void VRHCGame::ExecuteMineClearing(int col, int row, int kind)
{
    TroopRecord* troop = GetTroop(command.actingCountry, command.actingSlot);
    MapCellRecord* cell = GetCell(col, row);
    if (!troop || !cell)
        return;
    bool cleared = cell->mineKind == kind;
    if (cleared) {
        cell->mineKind = 0;
        cell->mineCount = 0;
        // What the countries know about the mine goes with it, so a mine laid here later does not
        // start out as known.
        cell->mineKnownBy = 0;
    }
    // A troop 2 below MAX_FATIGUE gains only 2 of the 5.
    if (GetRuleOption(RO_FATIGUE))
        troop->fatigue = static_cast<uint16_t>(std::min(troop->fatigue + MINE_CLEARING_FATIGUE, MAX_FATIGUE));
    if (hexBitGrid)
        hexBitGrid->Set(col, row);
    if (cleared && IsPlayerCountry(command.actingCountry)) {
        BringMainWindowToFront(*this);
        services.mainWindow->RunEventNotice(kind == MINE_LAND ? EN_LAND_MINES_CLEARED : EN_SEA_MINES_CLEARED,
                                            command.actingCountry, command.actingSlot);
        BringMainWindowToFront(*this);
    }
    if (history) {
        if (kind == MINE_LAND)
            history->AddMineRemoval(*this, command.actingCountry, command.actingSlot, col, row, cleared ? 1 : 0);
        else
            history->AddMineSweep(*this, command.actingCountry, command.actingSlot, col, row, cleared ? 1 : 0);
    }
    troop->GainExperienceSmall();
    // A housed troop leaves its building before the layer is examined, since it has to stand on
    // the hex to take the entry.
    LeaveBuildingAndLook(*this, command.actingCountry, command.actingSlot);
    int layer = LayerOf(*this, *troop);
    // BecomeOccupant would overwrite another troop's entry, so the hex is claimed only when nobody
    // else holds the layer.
    if (!IsOtherOccupantOnLayer(troop->col, troop->row, layer, command.actingCountry, command.actingSlot))
        BecomeOccupant(*this, command.actingCountry, command.actingSlot, layer);
    troop->MarkActed();
}

void VRHCGame::DisbandCurrentTroop()
{
    command.code = CMD_DISBAND;
    command.secondWord = 0;
    // Recorded before the removal, while the troop's record can still be read.
    if (history)
        history->AddDisband(*this, command.actingCountry, command.actingSlot);
    DisbandTroop(command.actingCountry, command.actingSlot);
}

// Detaches the troop from its garrison or carrier before the record goes; a slot left in either
// list could later point at a different troop that reuses it.
void VRHCGame::DisbandTroop(int country, int slot)
{
    TroopRecord* troop = GetTroop(country, slot);
    if (!troop || !troop->IsUsed())
        return;
    if (troop->HasFlag(TF_HOUSED)) {
        if (BuildingRecord* building = GetBuildingAt(troop->col, troop->row))
            building->RemoveFromGarrison(country, slot);
    } else if (troop->HasFlag(TF_BOARDED)) {
        if (TroopRecord* carrier = GetTroop(troop->carrierCountry - 1, troop->carrierSlot - 1))
            carrier->UnloadTroop(country, slot);
    }
    // A disbanded troop is given up, not lost in production: the country loses that exemption of the
    // annihilation check.
    if (country >= 0 && country < COUNTRY_COUNT)
        countryTables.countries[country].productionLosses = 0;
    RemoveTroopFromHex(*this, country, slot);
}
