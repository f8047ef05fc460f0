// Ring searches of the rules and the map.
#include "searches.h"
#include "game.h"
#include "hex_marks.h"
#include "move_range.h"
#include "rule_terms.h"
#include <vector>

namespace {

// Judges single hexes for the ring searches. The base class leads the walk and calls Visit, which
// tests the hex through the game and leaves the outcome in fields such as found, in the hit list,
// or as marks on the map. Setting stop asks for the walk to end, and several searches also begin
// with a check that turns away hexes once an answer is known.
constexpr uint8_t DEPLOYMENT_MARK = 0x01;

const WeaponRecord* WeaponOfRef(const VRHCGame& game, const TroopRef& ref)
{
    const TroopRecord* troop = game.GetTroop(ref.code, ref.slot);
    return troop ? game.GetWeapon(troop->weaponId) : nullptr;
}

} // namespace

void VRHCCommandPostNearSearch::Visit(int col, int row)
{
    if (found)
        return;
    const VRHCGame* game = GetSearchGame();
    const BuildingRecord* building = game->GetBuildingAt(col, row);
    const TerrainRecord* terrain = building ? game->GetTerrain(building->terrainId) : nullptr;
    if (terrain && building->owner == country + 1 && terrain->kind == TK_CAPITAL) {
        found = 1;
        return;
    }
    std::vector<TroopRef> troops;
    game->GetHexTroops(col, row, troops);
    for (const TroopRef& ref : troops) {
        // The code is compared, not ref.country, so a missile in flight, coded 100 + country, does
        // not count.
        const WeaponRecord* weapon = ref.code == country ? WeaponOfRef(*game, ref) : nullptr;
        if (weapon && weapon->weaponType == WT_HEADQUARTERS) {
            found = 1;
            return;
        }
    }
}

void VRHCDeploymentMarkSearch::Visit(int col, int row)
{
    if (MapCellRecord* cell = GetSearchGame()->GetCell(col, row))
        cell->flags |= DEPLOYMENT_MARK;
}

void VRHCHexMarkSearch::Visit(int col, int row)
{
    if (set)
        GetSearchGame()->SetHexMark(col, row, markBits);
    else
        GetSearchGame()->ClearHexMark(col, row, markBits);
}

void VRHCOpenTargetHexSearch::Visit(int col, int row)
{
    if (!GetSearchGame()->IsOpenTargetHex(country, col, row, true))
        return;
    if (markMode) {
        GetSearchGame()->SetHexMark(col, row, HM_TARGET);
        return;
    }
    // Reached outside mark mode only: marking leaves found at 0 and goes on over the whole area.
    found = 1;
    stop = 1;
}

void VRHCNearestFreeHexSearch::Visit(int col, int row)
{
    // firstHitRing starts at maxCost + 1, so with a maximum of 5, ring 7 is not examined. After a
    // hit in ring 2 the rest of ring 2 is still judged, while ring 3 returns at once.
    if (ringCounter > firstHitRing)
        return;
    int cost = range.GetReachCost(col, row, 1 << 30);
    if (cost < 0 || cost > maxCost || GetSearchGame()->HasOccupant(col, row, range.layer))
        return;
    AppendHit(col, row, cost, 0);
    firstHitRing = ringCounter;
}

void VRHCAutoMoveStopSearch::Visit(int col, int row)
{
    // Once a ring has given a stopping place, the first hex of a later ring ends the search,
    // however cheap it might be.
    if (bestRing < ringCounter) {
        stop = 1;
        return;
    }
    if (!rangeB.CanStopAt(col, row))
        return;
    int costA = rangeA.GetReachCost(col, row, 1 << 30);
    int costB = rangeB.GetReachCost(col, row, 1 << 30);
    if (costA < bestCostA) {
        best = {col, row};
        bestRing = ringCounter;
        bestCostA = costA;
        bestCostB = costB;
    } else if (costA == bestCostA && costB < bestCostB) {
        // Range B breaks a tie: after A 4 and B 7, a hex with A 4 and B 5 wins. bestRing needs no
        // update, since a tie can only arise in the ring that set it.
        best = {col, row};
        bestCostB = costB;
    }
}

VRHCPlacementHexSearch::VRHCPlacementHexSearch(int country, int slot)
    : VRHCPlacementHexSearch(*GetGame(), country, slot)
{
}

VRHCPlacementHexSearch::VRHCPlacementHexSearch(VRHCGame& game, int country, int slot)
    : VRHCHexSearch(&game), country(country)
{
    const TroopRecord* troop = game.GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    if (!weapon)
        return;
    moveType = weapon->moveType;
    layer = weapon->layer;
    baseClass = GetWeaponDomainClass(*weapon);
    if (const MapCellRecord* cell = game.GetCell(troop->col, troop->row))
        territoryOwner = cell->territoryOwner;
}

void VRHCPlacementHexSearch::Visit(int col, int row)
{
    if (GetHits().GetCount() > 0)
        return;
    const VRHCGame* game = GetSearchGame();
    const BuildingRecord* building = game->GetBuildingAt(col, row);
    if (game->GetMoveCost(col, row, moveType) > 0) {
        const TerrainRecord* terrain = game->GetEffectiveTerrain(col, row);
        bool shipOnBridge = (layer == AL_SEA || layer == AL_UNDERWATER) && terrain && terrain->kind == TK_BRIDGE;
        bool closedGate = layer == AL_GROUND && building && building->terrainId == TERRAIN_ID_BRIDGE_BUILDING &&
                          (!building->IsIntact() || (building->owner != 0 && !game->IsAllied(country, building->owner - 1)));
        // Stored as country + 1, with 0 for nobody. The owner of the planned hex also passes, so a
        // troop planned into foreign land may be placed on other hexes of that land.
        int territory = game->GetCell(col, row)->territoryOwner;
        if (!shipOnBridge && !closedGate && (territory == 0 || territory == territoryOwner || territory == country + 1) &&
            !game->HasOccupant(col, row, layer)) {
            AppendHit(col, row, 0, 0);
            stop = 1;
            return;
        }
    }
    // Tried after open ground on the same hex. The extra value is the index + 1, so that 0 keeps
    // meaning the hex itself: building 6 is stored as 7.
    if (allowHousing && building && building->owner == country + 1 && building->CanHouseTroop(country, baseClass)) {
        AppendHit(col, row, 0, game->GetBuildingIndexAt(col, row) + 1);
        stop = 1;
    }
}

void VRHCEnemyTroopNearSearch::Visit(int col, int row)
{
    if (found && !collectAll)
        return;
    const VRHCGame* game = GetSearchGame();
    std::vector<TroopRef> troops;
    game->GetHexTroops(col, row, troops);
    for (const TroopRef& ref : troops) {
        if (game->IsAllied(country, ref.country))
            continue;
        if (!includePactPartners && !game->IsEnemy(country, ref.country))
            continue;
        if (visibleOnly && !game->IsTroopVisibleTo(country, ref.code, ref.slot))
            continue;
        const WeaponRecord* weapon = WeaponOfRef(*game, ref);
        // The bound of 8 comes before the shift because the mask has eight bits; its default 0x3F
        // lets layers 0 to 5 through.
        if (!weapon || weapon->layer >= 8 || !(layerMask & (1 << weapon->layer)))
            continue;
        found = 1;
        if (!collectAll) {
            stop = 1;
            return;
        }
        // Code 3 in slot 2 becomes 3 + 131072 = 131075.
        AppendHit(col, row, 0, ref.code + ref.slot * 65536);
    }
}
