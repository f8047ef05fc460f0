// Game object: placing my units into a game, the troop-slot room of a country, a troop restored to
// full strength, and small counters (the computer player's progress, the destroyed-troop order, the
// hover-information switches).
#include "building.h"
#include "game.h"
#include "main_window_services.h"
#include "troop_ordering.h"
#include <algorithm>

namespace {

// Tests whether a stored unit may enter the map, turns it into a troop, and looks after a few
// troop counters and lists. CanDeployAnyMyUnitAt works out the layer masks of a hex and hands them
// to CanPlaceMyUnitAt for each entry. DeployMyUnit then fills a troop slot and empties the entry;
// it repeats only some of those tests, so the placement test has to come before it.
// BeginThinkProgress sets the counts that StepThinkProgress carries on from.
constexpr int GROUND_LAYER = 3;
constexpr int GROUND_LAYER_BIT = 1 << GROUND_LAYER;
constexpr int CAPITAL_KIND = 12;                 // 首都
constexpr int DESTROYED_BUILDING_TERRAIN = 49;
constexpr int RULE_HOUSING = 6;                  // 収納
constexpr int RULE_PRODUCTION_COUNT = 45;
constexpr int PROGRESS_STEP = 4;                 // percent between two reports

bool IsCountry(int country)
{
    return country >= 0 && country < COUNTRY_COUNT;
}

// A move cost of 0 marks terrain the weapon cannot enter; a move type beyond the cost table is
// refused as well.
bool IsPassable(const VRHCGame& game, int col, int row, const WeaponRecord& weapon)
{
    const TerrainRecord* terrain = game.GetEffectiveTerrain(col, row);
    return terrain && weapon.moveType < TERRAIN_MOVE_TYPES && terrain->moveCost[weapon.moveType] != 0;
}

// The country's troops, up to its table's count, that pass the test.
template <typename Test>
int CountTroops(const VRHCGame& game, int country, Test test)
{
    int count = 0;
    // An unknown country has no slots to visit, and the clamp keeps the loop inside TROOP_SLOTS
    // whatever count the table holds.
    int slots = IsCountry(country) ? std::clamp(game.GetTroopCount(country), 0, TROOP_SLOTS) : 0;
    for (int slot = 0; slot < slots; ++slot)
        count += test(*game.GetTroop(country, slot)) ? 1 : 0;
    return count;
}

bool IsInPlay(const TroopRecord& troop)
{
    return troop.GetStatus() == 1 && !troop.HasFlag(TF_IN_PRODUCTION);
}

} // namespace

bool VRHCGame::CanDeployAnyMyUnitAt(int col, int row, int country)
{
    // The flag 1 matters here: the country is the one on turn, and HasTroopRoom refuses that one
    // for any other flag.
    if (IsCampaignGame() || (turn.gameRunning && remotePlay.mailGame) || IsNetworkGame() ||
        country != turn.state.currentCountry || !HasTroopRoom(country, 1))
        return false;
    const int layerMask = GetProductionLayers(col, row, country, 1);
    // Beside the country's own capital the ground layer is open too, even where the production
    // layers leave it out.
    const int neighbourMask = IsNextToOwnCapital(country, col, row) ? GetFreeGroundLayerMask(col, row) : 0;
    for (int index = 0; index < GetMyUnitCapacity(); ++index) {
        if (CanPlaceMyUnitAt(index, col, row, layerMask, neighbourMask))
            return true;
    }
    return false;
}

bool VRHCGame::HasTroopRoom(int country, int flag) const
{
    if (!IsCountry(country) || CountActiveTroops(country) >= countryTables.countries[country].troopLimit)
        return false;
    // For countries not on turn the flag makes no difference.
    return !(country == turn.state.currentCountry && flag != 1);
}

// The result is negative when a country holds more troops than its limit, so test it with <= 0 and
// not with == 0.
int VRHCGame::GetRemainingTroopSlots(int country) const
{
    return IsCountry(country) ? countryTables.countries[country].troopLimit - CountActiveTroops(country) : 0;
}

bool VRHCGame::IsNextToOwnCapital(int country, int col, int row) const
{
    for (int direction = 0; direction < 6; ++direction) {
        HexPoint hex = GetNeighbourHex(col, row, direction);
        if (hex.IsNone())
            continue;
        const TerrainRecord* terrain = GetEffectiveTerrain(hex.col, hex.row);
        const BuildingRecord* building = GetBuildingAt(hex.col, hex.row);
        // Owners are stored as country + 1, so country 2 owns the buildings marked 3.
        if (terrain && terrain->kind == CAPITAL_KIND && building && building->owner == country + 1)
            return true;
    }
    return false;
}

// The mask is 1 << 3 = 8 when the ground layer has neither an occupant nor a pending one, and 0
// otherwise. A destroyed building on its ruin terrain blocks the hex as well.
int VRHCGame::GetFreeGroundLayerMask(int col, int row) const
{
    const OccupancyCell* cell = GetOccupancyCell(col, row);
    const BuildingRecord* building = GetBuildingAt(col, row);
    if (!cell || cell->occupantCode[GROUND_LAYER] != 0 || cell->pendingCode[GROUND_LAYER] != 0)
        return 0;
    if (building && building->destroyed && building->terrainId == DESTROYED_BUILDING_TERRAIN)
        return 0;
    return GROUND_LAYER_BIT;
}

bool VRHCGame::CanAffordMyUnit(int country, int index)
{
    const MyUnitRecord* unit = GetMyUnit(index);
    if (!IsCountry(country) || !unit)
        return false;
    // The market rate is a percentage: a unit worth 250 at a rate of 120 needs 250 * 120 / 100 =
    // 300 funds.
    return countryTables.countries[country].funds >= unit->GetValue() * countryTables.countries[country].marketRate / 100;
}

bool VRHCGame::CanPlaceMyUnitAt(int index, int col, int row, int layerMask, int neighbourMask)
{
    const MyUnitRecord* unit = GetMyUnit(index);
    const int country = turn.state.currentCountry;
    // An entry whose weapon this data set no longer has cannot become a troop.
    const WeaponRecord* weapon = unit && unit->state == 1 ? GetWeapon(unit->weaponId) : nullptr;
    if (!weapon || weapon->layer >= 6 || !IsOnMap(col, row) || GetRemainingTroopSlots(country) <= 0)
        return false;
    const int bit = 1 << weapon->layer;
    // The production mask decides alone when it has the weapon's layer: under the housing rule a
    // missing or unsuitable building means no, and the neighbour mask is not tried afterwards.
    if (layerMask & bit) {
        if (!GetRuleOption(RULE_HOUSING))
            return IsPassable(*this, col, row, *weapon);
        const BuildingRecord* building = GetBuildingAt(col, row);
        return building && building->CanHouseTroop(country, GetWeaponDomainClass(*weapon));
    }
    return (neighbourMask & bit) && IsPassable(*this, col, row, *weapon);
}

// Returns the troop's slot, or -1 while the troop table and the my-unit entry are still unchanged.
int VRHCGame::DeployMyUnit(int index, int col, int row, bool intoBuilding)
{
    const MyUnitRecord* unit = GetMyUnit(index);
    const int country = turn.state.currentCountry;
    const WeaponRecord* weapon = unit && unit->state == 1 ? GetWeapon(unit->weaponId) : nullptr;
    BuildingRecord* building = intoBuilding ? GetBuildingAt(col, row) : nullptr;
    if (!weapon || !IsCountry(country) || !IsOnMap(col, row) || (intoBuilding && !building))
        return -1;
    TroopTable& table = troopTables.troops[country];
    if (!table.records)
        return -1;
    int slot = FindFreeTroopSlot(country);
    // Without a free slot the troop is appended at table.count, unless the table is full.
    if (slot < 0) {
        if (table.count >= TROOP_SLOTS)
            return -1;
        slot = table.count;
    }
    // The garrison is asked before the count grows, so a refusal leaves no empty troop at the end
    // of the table.
    if (intoBuilding && !building->AddToGarrison(country, slot))
        return -1;
    if (slot == table.count)
        ++table.count;

    TroopRecord& troop = table.records[slot];
    unit->ToTroop(troop);
    troop.col = static_cast<uint8_t>(col);
    troop.row = static_cast<uint8_t>(row);
    // The assignment replaces any flags ToTroop set. The troop arrives as having acted, so
    // BeginThinkProgress counts it as done.
    troop.flags = static_cast<uint16_t>(TF_ACTED | (intoBuilding ? TF_HOUSED : 0));
    // A negative number would wrap round in the unsigned field, so it becomes 0.
    troop.troopNumber = static_cast<uint16_t>(std::max(FindFreeTroopNumber(country), 0));
    countryTables.countries[country].membersAdded += troop.GetMemberCount();
    const int layer = weapon->layer;
    // unit points into the store and reads as zeroes from here on, so everything taken from it has
    // to be copied before.
    ClearMyUnit(index);
    // A housed troop is entered in the garrison only, not in the hex's occupancy.
    if (!intoBuilding) {
        SetOccupant(col, row, layer, country + 1, slot);
        if (!GetRuleOption(RULE_PRODUCTION_COUNT))
            MarkTroopSight(col, row, country, slot);
    }
    return slot;
}

void VRHCGame::RestoreTroopToFull(int country, int slot)
{
    TroopRecord* troop = GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
    if (!weapon)
        return;
    const int unitSize = std::min(troop->GetUnitSize(*weapon), TROOP_MEMBERS);
    if (troop->GetMissingMembers() > 0) {
        // The old head count has to be read before the refill, as the experience is scaled by it
        // below.
        const int oldCount = troop->GetMemberCount();
        int missing = troop->GetMissingMembers();
        for (int member = 0; member < unitSize && missing > 0; ++member) {
            // A member value of 0 is a lost member; the first empty places are filled until none
            // is missing.
            if (troop->members[member] == 0) {
                troop->members[member] = weapon->memberDurability;
                --missing;
            }
        }
        const int newCount = troop->GetMemberCount();
        // New members dilute the experience: 80 with 6 members becomes 80 * 6 / 10 = 48 when the
        // troop is refilled to 10.
        if (newCount > 0)
            troop->SetExperience(troop->experience * oldCount / newCount, false);
    }
    if (troop->HasDamagedMembers()) {
        for (int member = 0; member < unitSize; ++member) {
            if (troop->members[member] > 0)
                troop->members[member] = weapon->memberDurability;
        }
    }
    troop->fatigue = 0;
    troop->SelectArmamentPack(troop->armamentPack);
}

void VRHCGame::BeginThinkProgress(int side)
{
    thinkProgress = ThinkProgressBlock{};
    if (!IsCountry(side))
        return;
    thinkProgress.total = CountActiveTroops(side);
    // Troops that have already acted count as done, so a side partly through its turn does not
    // start from nothing.
    thinkProgress.done = CountTroops(*this, side, [](const TroopRecord& troop) {
        return IsInPlay(troop) && troop.HasFlag(TF_ACTED);
    });
}

void VRHCGame::StepThinkProgress()
{
    ++thinkProgress.done;
    if (thinkProgress.total <= 0)
        return;
    // More steps than troops are possible, hence the cap at 100.
    int percent = std::min(thinkProgress.done * 100 / thinkProgress.total, 100);
    // After a report at 20 percent, 22 is passed over and 24 is reported.
    if (percent < thinkProgress.lastReported + PROGRESS_STEP)
        return;
    thinkProgress.lastReported = percent;
    // The report without a wait: only a running game shows it.
    if (turn.gameRunning == 1)
        services.mainWindow->OnAiProgress(percent, 0);
}

void VRHCGame::SortDestroyedUnits(int side)
{
    if (!IsCountry(side))
        return;
    std::vector<int32_t>& order = lists.destroyed[side];
    const int column = lists.destroyedSortColumn;
    SelectionSortIds(order, [this, column](const int32_t* a, const int32_t* b) {
        return CompareDestroyedTroopEntries(*this, column, a, b);
    });
    // Descending order is the ascending one turned round, so entries that compare equal change
    // places too.
    if (lists.destroyedSortDescending)
        std::reverse(order.begin(), order.end());
}

int VRHCGame::GetQuickInfoMode() const
{
    // Troop is bit 1 and land bit 2: both switches on give 3.
    return (settings.showQuickTroop ? 1 : 0) | (settings.showQuickLand ? 2 : 0);
}
