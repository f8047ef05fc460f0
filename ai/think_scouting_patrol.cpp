// Patrols: ground and air troops in contested blocks, warships toward enemy ports and shallows, and
// ships keeping station near enemy buildings.
#include "think_scouting.h"
#include "think_orders.h"
#include "think_terms.h"
#include "ai_map_analysis.h"
#include "ai_search_stops.h"
#include "block_visitors.h"
#include "game.h"
#include "move_range.h"
#include <vector>

namespace {

// Gives patrolling troops their goals and moves them there. All three actions share one scheme:
// PlanA decides whether the order on the troop still holds, PlanB chooses a goal and writes it as
// a new order, and Execute attacks if that is worth it and otherwise moves by the order. The words
// a, b and c of the order mean something different in each action: a packed block for the block
// patrol, the target hex for the sea patrol, and for the naval station a building plus one, a
// packed hex and a call counter.
constexpr int LAST_BLOCK_RING = 100;
constexpr int SEA_HOME_MOVE_TYPE = 9;
constexpr int NEAR_HOME_MOVE_TYPE = 1;
constexpr int NEAR_HOME_RADIUS = 10;
constexpr int MINE_FREE_RADIUS = 3;
constexpr int STATION_REACH_RADIUS = 6;
constexpr int STATION_FAR_RING = 3;
constexpr int STATION_FAR_RADIUS = 6;
constexpr int STATION_NEAR_RING = 1;
constexpr int STATION_NEAR_RADIUS = 2;

HexPoint StationHex(const ThinkOrder& order)
{
    // The column is in the low byte and the row in the high one: 0x0A05 is column 5, row 10.
    // Coordinates from 256 up do not fit this form.
    return {order.b & 0xFF, order.b >> 8};
}

} // namespace

// ---- 7: block patrol ----

bool VRHCThinkBlockPatrolAction::PlanA()
{
    const WeaponRecord* weapon = Weapon();
    const ThinkOrder order = ReadThinkOrder(*Troop());
    if (order.kind != TOK_PATROL_BLOCK || !weapon || !game.aiMapAnalysis)
        return false;
    const int group = weapon->GetTypeGroup();
    const int bx = order.a & 0xFF;
    const int by = order.a >> 8;
    const int others = game.aiMapAnalysis->GetLayerStrength(SK_OTHERS, bx, by, group);
    // The block stays worth a patrol while others are present with at least half the own and
    // allied strength. Others 6 against 12 holds, as 12 >= 12; 6 against 13 does not.
    return others > 0 && 2 * others >= game.aiMapAnalysis->GetGroupStrength(SK_OWN_AND_ALLIED, bx, by, group);
}

// Walks the blocks in the order the ring visitors list them, starting from the troop's own block,
// and settles on the first that offers a stop inside its bounds.
bool VRHCThinkBlockPatrolAction::PlanB()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !game.aiMapAnalysis || !reach.scoped || !MayLeaveCarrier())
        return false;
    const VRHCAiMapAnalysis& analysis = *game.aiMapAnalysis;
    const HexPoint home = VRHCAiMapAnalysis::GetBlockOf(troop->col, troop->row);
    VRHCContestedBlockRingVisitor contested(game, analysis, weapon->GetTypeGroup());
    contested.Run(home.col, home.row, 0, LAST_BLOCK_RING);
    VRHCBuildingShareRingVisitor withBuildings(game, analysis, 1, 14);
    const std::vector<BlockVisitHit>* blocks = &contested.hits;
    // The building blocks are a substitute only for an empty contested list. When contested blocks
    // exist but none has a fitting stop, the plan fails without trying them.
    if (blocks->empty()) {
        withBuildings.Run(home.col, home.row, 0, LAST_BLOCK_RING);
        blocks = &withBuildings.hits;
    }
    for (const BlockVisitHit& hit : *blocks) {
        const HexPoint block = UnpackBlockHit(hit.packed);
        int firstCol, firstRow, lastCol, lastRow;
        analysis.GetBlockBounds(block.col, block.row, firstCol, firstRow, lastCol, lastRow);
        VRHCSafeStopHexSearch stop(*reach.scoped);
        stop.zonesAllowed = 1;
        // The search starts at the middle of the block but may spread as far as the troop's fuel,
        // so the stop it finds can lie outside the block; the bounds test below rejects such a
        // hex.
        stop.Run((firstCol + lastCol) / 2, (firstRow + lastRow) / 2, troop->fuel);
        const HexPoint hex = stop.best;
        if (hex.col < firstCol || hex.col > lastCol || hex.row < firstRow || hex.row > lastRow)
            continue;
        // The block goes into a, packed as PlanA reads it, so that the strength of this same block
        // is tested again later. Block column 5, row 3 gives 5 | 3 << 8 = 773.
        WriteThinkOrder(*troop, {TOK_PATROL_BLOCK, static_cast<uint16_t>(hex.col), static_cast<uint16_t>(hex.row),
                                 static_cast<uint16_t>(block.col | block.row << 8), 0, 0});
        return true;
    }
    return false;
}

// The order of steps matters: an attack comes first, then the guarding of an own building, and the
// patrol move only if neither used the troop.
int VRHCThinkBlockPatrolAction::Execute()
{
    if (!Troop() || AttackIfWorthIt())
        return 0;
    VRHCBuildingGuard guard(game, country, slot, reach);
    if (guard.Run())
        return 0;
    // Looked up again because the guard step may have moved the troop or ended it.
    const TroopRecord* troop = Troop();
    if (!troop)
        return 0;
    const ThinkOrder order = ReadThinkOrder(*troop);
    return MoveAndAct(order.col, order.row, AP_MOVE, 0, 0);
}

// ---- 15: sea patrol ----

bool VRHCThinkSeaPatrolAction::PlanA()
{
    const TroopRecord* troop = Troop();
    const ThinkOrder order = ReadThinkOrder(*troop);
    // The order lasts until the troop stands on its target hex; after that a new target has to be
    // planned.
    return order.kind == TOK_SEA_PATROL && !(troop->col == order.a && troop->row == order.b);
}

// Target countries are tried in list order, and the first for which FindTarget gives a hex is
// taken.
bool VRHCThinkSeaPatrolAction::PlanB()
{
    TroopRecord* troop = Troop();
    if (!troop || !reach.scoped)
        return false;
    std::vector<int> targets;
    ListTargetCountries(targets);
    for (int target : targets) {
        const HexPoint hex = FindTarget(target);
        if (hex.col < 0)
            continue;
        const uint16_t col = static_cast<uint16_t>(hex.col);
        const uint16_t row = static_cast<uint16_t>(hex.row);
        // The hex is written twice. PlanA and Execute of this action read a and b, not col and
        // row.
        WriteThinkOrder(*troop, {TOK_SEA_PATROL, col, row, col, row, 0});
        return true;
    }
    return false;
}

// A step toward a random port of the target country or of the own, or toward shallows the own home
// reaches by sea; else a mine-free hex near the hexes nearest the target's home.
HexPoint VRHCThinkSeaPatrolAction::FindTarget(int targetCountry)
{
    const TroopRecord* troop = Troop();
    std::vector<HexPoint> candidates;
    for (int row = 0; row < game.GetMapHeight(); ++row)
        for (int col = 0; col < game.GetMapWidth(); ++col) {
            if (const BuildingRecord* building = game.GetBuildingAt(col, row)) {
                const TerrainRecord* terrain = game.GetTerrain(building->terrainId);
                if (terrain && terrain->kind == TK_PORT &&
                    (building->owner == targetCountry + 1 || building->owner == country + 1))
                    candidates.push_back({col, row});
                // A building hex counts as a port or not at all; its terrain is never tested for
                // shallows.
                continue;
            }
            const TerrainRecord* terrain = game.GetEffectiveTerrain(col, row);
            if (terrain && terrain->kind == TK_SHALLOWS && game.GetHomeMoveCost(country, SEA_HOME_MOVE_TYPE, col, row) >= 0)
                candidates.push_back({col, row});
        }
    if (!candidates.empty()) {
        // Only one candidate is drawn. If no step leads toward it, the search near the target's
        // home takes over rather than a second draw.
        const HexPoint pick = candidates[static_cast<size_t>(game.GetRandom(0, static_cast<int>(candidates.size()) - 1))];
        // What comes back is the step, not the port or shallows itself. The order therefore ends
        // on reaching that step, and the next plan may draw another goal.
        const HexPoint step = StepToward(*reach.scoped, slot, pick.col, pick.row, -1);
        if (step.col >= 0)
            return step;
    }
    VRHCTiedNearHomeHexSearch nearHome(targetCountry, NEAR_HOME_MOVE_TYPE, *reach.scoped);
    nearHome.Run(troop->col, troop->row, NEAR_HOME_RADIUS);
    // Failing here or in the mine-free search gives NO_HEX, which makes PlanB go on to the next
    // target country.
    if (nearHome.result.col < 0)
        return NO_HEX;
    VRHCMineFreeHexSearch mineFree(*reach.scoped);
    mineFree.Run(nearHome.result.col, nearHome.result.row, MINE_FREE_RADIUS);
    return mineFree.result.col < 0 ? NO_HEX : mineFree.result;
}

int VRHCThinkSeaPatrolAction::Execute()
{
    if (!Troop() || AttackIfWorthIt())
        return 0;
    const ThinkOrder order = ReadThinkOrder(*Troop());
    return MoveAndAct(order.a, order.b, AP_MOVE_OUT_OF_ZONES, 0, 0);
}

// ---- 46: naval station ----

bool VRHCThinkNavalStationAction::IsStationTarget(int building)
{
    // Takes a plain index, so callers holding an order's a word subtract one first. Owner 0 means
    // nobody's building, which is no target.
    const BuildingRecord* record = game.GetBuilding(building);
    if (!record || record->owner == 0)
        return false;
    const int owner = record->owner - 1;
    if (game.IsEnemy(country, owner))
        return true;
    // A pact partner's building counts only where it stands outside the territory the pact covers.
    return game.HasNonAggressionPact(country, owner) && !game.IsTerritoryOfPactPartner(country, record->col, record->row);
}

// On the way the order holds without being counted. On station each call adds one to c, and once c
// has reached STATION_CALLS the order is given up. It also ends at once when the building is no
// longer a station target.
bool VRHCThinkNavalStationAction::PlanA()
{
    TroopRecord* troop = Troop();
    ThinkOrder order = ReadThinkOrder(*troop);
    if (order.kind != TOK_NAVAL_STATION || !IsStationTarget(order.a - 1))
        return false;
    const HexPoint station = StationHex(order);
    if (troop->col != station.col || troop->row != station.row)
        return true;
    if (order.c >= STATION_CALLS)
        return false;
    ++order.c;
    WriteThinkOrder(*troop, order);
    return true;
}

// Works in two draws: first a building, then a station hex around a reachable hex near that
// building.
bool VRHCThinkNavalStationAction::PlanB()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !reach.fuel)
        return false;
    // Carriers of both types take station only while they carry something.
    if ((weapon->weaponType == AWT_CARRIER || weapon->weaponType == AWT_HELICOPTER_CARRIER) &&
        !troop->HasFlag(TF_CARRYING))
        return false;
    std::vector<int> listed;
    for (int index = 0; index < static_cast<int>(game.map.buildings.size()); ++index) {
        if (!IsStationTarget(index))
            continue;
        const BuildingRecord& building = game.map.buildings[static_cast<size_t>(index)];
        // A building is listed only if some hex within 6 of it can be reached on the fuel map.
        VRHCAnyReachableHexSearch closeBy(*reach.fuel);
        closeBy.Run(building.col, building.row, STATION_REACH_RADIUS);
        if (closeBy.result.col >= 0)
            listed.push_back(index);
    }
    // With nothing close enough, the capital of the main enemy is the only choice. It skips the
    // closeness test, so the wider search below, as far as the troop's fuel, has to confirm it can
    // be approached.
    if (listed.empty()) {
        const CountryRecord* record = game.GetCountry(country);
        const int enemy = record ? record->mainEnemy : -1;
        const HexPoint capital = enemy >= 0 && enemy < COUNTRY_COUNT ? game.GetCapitalHex(enemy) : NO_HEX;
        const int index = capital.col >= 0 ? game.GetBuildingIndexAt(capital.col, capital.row) : -1;
        if (index >= 0)
            listed.push_back(index);
    }
    if (listed.empty())
        return false;
    const int pick = listed[static_cast<size_t>(game.GetRandom(0, static_cast<int>(listed.size()) - 1))];
    const BuildingRecord& building = game.map.buildings[static_cast<size_t>(pick)];
    VRHCAnyReachableHexSearch reachable(*reach.fuel);
    reachable.Run(building.col, building.row, troop->fuel);
    if (reachable.result.col < 0)
        return false;
    const HexPoint h = reachable.result;
    // The station is drawn from rings 3 to 6 around the reachable hex, or from rings 1 to 2 if
    // those are empty. The minimum ring keeps the reachable hex itself out of the draw.
    VRHCReachableHexSearch distant(*reach.fuel);
    distant.minimumRing = STATION_FAR_RING;
    distant.Run(h.col, h.row, STATION_FAR_RADIUS);
    VRHCReachableHexSearch closeBy(*reach.fuel);
    // The pointer refers to hits owned by one of the two searches, so both must live until the
    // draw; moving closeBy into the if block would leave it dangling.
    const HexHitArray* hits = &distant.GetHits();
    if (hits->GetCount() == 0) {
        closeBy.minimumRing = STATION_NEAR_RING;
        closeBy.Run(h.col, h.row, STATION_NEAR_RADIUS);
        hits = &closeBy.GetHits();
    }
    if (hits->GetCount() == 0)
        return false;
    const HexSearchHit& hit = (*hits)[game.GetRandom(0, hits->GetCount() - 1)];
    // The station is packed into b, where StationHex reads it, and c starts the call count at 0.
    // Column 20, row 7 gives 20 | 7 << 8 = 1812.
    WriteThinkOrder(*troop, {TOK_NAVAL_STATION, 0, 0, static_cast<uint16_t>(pick + 1),
                             static_cast<uint16_t>((hit.col & 0xFF) | (hit.row & 0xFF) << 8), 0});
    return true;
}

int VRHCThinkNavalStationAction::Execute()
{
    if (!Troop() || AttackIfWorthIt())
        return 0;
    const HexPoint station = StationHex(ReadThinkOrder(*Troop()));
    return MoveAndAct(station.col, station.row, AP_MOVE_OUT_OF_ZONES, 0, 0);
}
