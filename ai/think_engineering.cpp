// The engineers' think actions on structures: bridging, demolition, breaking bridges, repair, roads.
#include "think_engineering.h"
#include "ai_map_analysis.h"
#include "ai_search_buildings.h"
#include "ai_search_engineering.h"
#include "ai_search_stops.h"
#include "game.h"
#include "hex_actions.h"
#include "move_range.h"
#include "road_search.h"
#include "rule_option.h"
#include "think_engine.h"
#include "think_orders.h"
#include "think_terms.h"

namespace {

// Picks and carries out engineers' work on bridges, buildings and roads. PlanA tests whether the
// order already on the troop still holds, PlanB searches for new work and writes it to the troop
// as an order, and Execute reads that order back and hands it to MoveAndAct, so an order can last
// over several turns. Breaking a bridge differs: it writes no order and keeps its stand and target
// in members between PlanB and Execute. Building numbers in orders are index + 1, leaving 0 for no
// building.
constexpr int JOINED_COST = 11;        // a far bank this close on foot needs no bridge
constexpr int BRIDGE_AMMUNITION = 3;   // what one bridge takes
// Starting value when looking for the cheapest building; a cost of 10000 or more is never chosen.
constexpr int NO_COST = 10000;
constexpr uint16_t SERVED_BY_ROAD = BSF_OWNER_LINE;
constexpr uint8_t OWN_SUPPLY_BASE = 0x02;   // the region holds an own building on terrain 31 or 32

bool HasEngineeringKind(const WeaponRecord* weapon)
{
    // Either ability is enough here, whereas road building asks for WCF_CONSTRUCTION alone.
    return weapon && (weapon->capabilityFlags & (WCF_ENGINEER | WCF_CONSTRUCTION));
}

int RegionOf(const VRHCGame& game, HexPoint hex)
{
    // Without a map analysis every hex gets region 0, which the callers treat as no known region.
    return game.aiMapAnalysis ? game.aiMapAnalysis->GetLandRegions().GetRegionId(hex.col, hex.row) : 0;
}

bool IsBridgeTerrain(const VRHCGame& game, HexPoint hex)
{
    const MapCellRecord* cell = game.GetCell(hex.col, hex.row);
    return cell && cell->terrainId == TERRAIN_ID_BRIDGE;
}

int BuildingIndex(const VRHCGame& game, const BuildingRecord* building)
{
    // The pointer must point into game.map.buildings itself; the address of a copy would give a
    // meaningless index.
    return static_cast<int>(building - game.map.buildings.data());
}

uint16_t Word(int value)
{
    // Negative values wrap, -1 becoming 65535, so a missing hex has to be ruled out before it is
    // put into an order.
    return static_cast<uint16_t>(value);
}

} // namespace

// ---- 26: bridge ----

bool VRHCThinkBridgeAction::PassesTerritoryTest(HexPoint working, HexPoint farBank) const
{
    // Stance 0 accepts any far bank, stance 1 only one in the country's own land, stance 2 any
    // that is not in hostile land.
    bool acceptable = stance == 0 || (stance == 1 && game.IsTerritoryOf(country, farBank.col, farBank.row)) ||
                      (stance == 2 && !game.IsTerritoryHostile(country, farBank.col, farBank.row));
    if (acceptable)
        return true;
    // A far bank the stance refuses still passes unless both banks lie in the same known region:
    // regions 3 and 5 pass, 3 and 3 fail, and a working hex in region 0 passes.
    int region = RegionOf(game, working);
    return !(region > 0 && region == RegionOf(game, farBank));
}

bool VRHCThinkBridgeAction::IsFarBankCutOff(HexPoint working, HexPoint farBank) const
{
    const TroopRecord* troop = Troop();
    VRHCMoveRange walk(country, slot);
    // The walk is measured from the working hex, not from where the troop stands now, and may use
    // all its fuel.
    walk.start = working;
    walk.budget = troop->fuel;
    walk.Compute();
    int cost = walk.GetReachCost(farBank.col, farBank.row, -1);
    // A negative cost means the bank is out of reach. A cost of 11 still counts as joined, 12 as
    // cut off.
    return cost < 0 || cost > JOINED_COST;
}

bool VRHCThinkBridgeAction::PlanA()
{
    const TroopRecord* troop = Troop();
    if (!troop || troop->order.kind != TOK_BRIDGE || !reach.scoped)
        return false;
    ThinkOrder order = ReadThinkOrder(*troop);
    HexPoint working{order.col, order.row};
    // The order's column and row are the hex to work from; a holds the bridge hex and b the far
    // bank, both packed into words.
    HexPoint bridge = UnpackHexWord(order.a);
    HexPoint farBank = UnpackHexWord(order.b);
    // Everything is tested again because the map may have changed since the order was written. The
    // cut-off test comes last, as it computes a whole move range.
    return PassesTerritoryTest(working, farBank) && reach.scoped->GetReachCost(working.col, working.row, -1) >= 0 &&
           VRHCBridgeAction(country, slot).CanBridgeHex(bridge.col, bridge.row) && IsFarBankCutOff(working, farBank);
}

bool VRHCThinkBridgeAction::PlanB()
{
    TroopRecord* troop = Troop();
    if (!troop || !reach.scoped || !reach.fuel || troop->GetEngineeringAmmo() < BRIDGE_AMMUNITION)
        return false;
    VRHCBuildRouteSearch search(country, slot, *reach.scoped, RegionOf(game, {troop->col, troop->row}), *reach.fuel);
    search.Run(troop->col, troop->row, troop->fuel);
    // The first acceptable hit is taken below, so shuffling makes the choice among them random.
    search.ShuffleHits();
    for (int i = 0; i < search.GetHits().GetCount(); ++i) {
        const HexSearchHit& hit = search.GetHits()[i];
        // The hit's value carries two packed hexes: the bridge in the low word, the far bank in
        // the high word.
        HexPoint farBank = UnpackHexWord(HighWord(hit.value));
        if (!PassesTerritoryTest({hit.col, hit.row}, farBank))
            continue;
        WriteThinkOrder(*troop, {TOK_BRIDGE, Word(hit.col), Word(hit.row), Word(LowWord(hit.value)),
                                 Word(HighWord(hit.value)), 0});
        return true;
    }
    return false;
}

int VRHCThinkBridgeAction::Execute()
{
    const TroopRecord* troop = Troop();
    if (!troop)
        return 0;
    ThinkOrder order = ReadThinkOrder(*troop);
    // The order stores hexes as words while MoveAndAct takes them as longs, hence the repacking.
    return MoveAndAct(order.col, order.row, AP_BRIDGE, PackHexLong(UnpackHexWord(order.a)),
                      PackHexLong(UnpackHexWord(order.b)));
}

// ---- 33: demolish ----

HexPoint VRHCThinkDemolishAction::OrderTarget(const TroopRecord& troop) const
{
    ThinkOrder order = ReadThinkOrder(troop);
    // With a at 0 the target is the bridge packed in b, and it is gone once that hex is no longer
    // bridge terrain. Otherwise a names a building and b is not read.
    if (order.a == 0) {
        HexPoint bridge = UnpackHexWord(order.b);
        return IsBridgeTerrain(game, bridge) ? bridge : NO_HEX;
    }
    const BuildingRecord* building = game.GetBuilding(order.a - 1);
    return building ? HexPoint{building->col, building->row} : NO_HEX;
}

bool VRHCThinkDemolishAction::PlanA()
{
    const TroopRecord* troop = Troop();
    if (!troop || troop->order.kind != TOK_DEMOLISH)
        return false;
    ThinkOrder order = ReadThinkOrder(*troop);
    if (order.a == 0)
        return !OrderTarget(*troop).IsNone();
    const BuildingRecord* building = game.GetBuilding(order.a - 1);
    // An order lapses when the building is no longer intact or has passed to an owner who is not
    // an enemy; unowned buildings stay valid targets.
    return building && building->IsIntact() && (building->owner == 0 || game.IsEnemy(country, building->owner - 1));
}

bool VRHCThinkDemolishAction::PlanBridgeApproach(TroopRecord& troop)
{
    // Half the fuel, rounded down, bounds both the search and its radius: 9 gives 4.
    const int limit = troop.fuel / 2;
    VRHCBridgeApproachSearch search(country, *reach.scoped, limit);
    search.Run(troop.col, troop.row, limit);
    for (int i = 0; i < search.GetHits().GetCount(); ++i) {
        const HexSearchHit& hit = search.GetHits()[i];
        HexPoint target = UnpackHexLong(hit.extra);
        // 0 stands for a hex without a building; such a target skips the building tests and is
        // later found through b.
        int buildingPlusOne = game.GetBuildingIndexAt(target.col, target.row) + 1;
        if (buildingPlusOne > 0 &&
            (IsCaptureTargetTaken(buildingPlusOne) || !IsAcceptableMissileTarget(game, buildingPlusOne, country, delegated != 0)))
            continue;
        WriteThinkOrder(troop, {TOK_DEMOLISH, Word(hit.col), Word(hit.row), Word(buildingPlusOne), PackHexWord(target), 0});
        return true;
    }
    return false;
}

bool VRHCThinkDemolishAction::PlanB()
{
    TroopRecord* troop = Troop();
    if (!troop || !reach.scoped || !game.GetRuleOption(RO_BOMBING) || !HasEngineeringKind(Weapon()))
        return false;
    // A boarded troop on its way to capture something keeps that task.
    if (troop->HasFlag(TF_BOARDED) && (troop->order.kind == TOK_CAPTURE || GetAssignedBuilding(*troop) != 0))
        return false;
    const int move = troop->GetMovePoints();
    // With 6 move points the radius is 24 for stance 0, 18 for stance 2 and 12 for stance 1.
    const int radius = 2 * move + (stance == 0 ? 2 * move : stance == 2 ? move : 0);
    VRHCCaptureTargetSearch search(country, slot, radius, EnemyOwnerMask(game, country), 0, reach.scoped);
    search.Run(troop->col, troop->row, radius);
    for (int i = 0; i < search.GetHits().GetCount(); ++i) {
        const HexSearchHit& hit = search.GetHits()[i];
        HexPoint target = UnpackHexLong(hit.extra);
        const BuildingRecord* building = game.GetBuildingAt(target.col, target.row);
        if (!building)
            continue;
        int buildingPlusOne = BuildingIndex(game, building) + 1;
        // For a delegated turn the pact check is switched on, so buildings of pact partners are
        // passed over.
        if (IsCaptureTargetTaken(buildingPlusOne) || !IsAcceptableMissileTarget(game, buildingPlusOne, country, delegated != 0))
            continue;
        WriteThinkOrder(*troop, {TOK_DEMOLISH, Word(hit.col), Word(hit.row), Word(buildingPlusOne), 0, 0});
        return true;
    }
    // Only a defender cuts the ways into its land.
    return stance == 1 && PlanBridgeApproach(*troop);
}

int VRHCThinkDemolishAction::Execute()
{
    const TroopRecord* troop = Troop();
    if (!troop)
        return 0;
    HexPoint target = OrderTarget(*troop);
    if (target.IsNone())
        return 0;
    // The first two order values are the column and row of the stand, as PlanB wrote them; the
    // target is looked up anew.
    return MoveAndAct(troop->order.values[0], troop->order.values[1], AP_DESTROY_2, PackHexLong(target), -1);
}

// ---- 44: break a bridge ----

bool VRHCThinkBreakBridgeAction::ChooseStand(const VRHCHexSearch& search)
{
    const TroopRecord* troop = Troop();
    for (int i = 0; i < search.GetHits().GetCount(); ++i) {
        const HexSearchHit& hit = search.GetHits()[i];
        // Looks for a stop on the ring next to the bridge that the troop can reach with this
        // turn's move points. Starting at ring 1 keeps it off the bridge hex itself.
        VRHCSafeStopHexSearch stop(*reach.scoped);
        stop.costLimit = troop->GetMovePoints();
        stop.minimumRing = 1;
        stop.Run(hit.col, hit.row, 1);
        if (stop.best.IsNone())
            continue;
        // The members are set only when a stop exists, so the first hit with a usable stand wins
        // and a failed search changes nothing.
        standCol = stop.best.col;
        standRow = stop.best.row;
        targetCol = hit.col;
        targetRow = hit.row;
        return true;
    }
    return false;
}

bool VRHCThinkBreakBridgeAction::PlanB()
{
    const TroopRecord* troop = Troop();
    if (!troop || !reach.scoped || !game.GetRuleOption(RO_BOMBING) || !HasEngineeringKind(Weapon()))
        return false;
    // The bridge may lie one hex beyond the last hex the troop can reach: 5 move points search 6
    // rings.
    const int radius = troop->GetMovePoints() + 1;
    VRHCBridgeTargetSearch stacks(country, troop->GetBombingValue(-1), 0);
    stacks.Run(troop->col, troop->row, radius);
    if (ChooseStand(stacks))
        return true;
    // Tried only when no hit of the first search offers a stand.
    VRHCBridgeTargetSearch openEnds(country, troop->GetMemberCount(), 1);
    openEnds.Run(troop->col, troop->row, radius);
    return ChooseStand(openEnds);
}

int VRHCThinkBreakBridgeAction::Execute()
{
    // A negative column means that no stand was chosen.
    if (standCol < 0)
        return 0;
    return MoveAndAct(standCol, standRow, AP_DESTROY_2, PackHexLong({targetCol, targetRow}), -1);
}

// ---- 34: repair a building ----

bool VRHCThinkRepairBuildingAction::PlanA()
{
    const TroopRecord* troop = Troop();
    if (!troop || troop->order.kind != TOK_REPAIR_BUILDING)
        return false;
    const BuildingRecord* building = game.GetBuilding(ReadThinkOrder(*troop).a - 1);
    if (!building || building->owner == 0)
        return false;
    int owner = building->owner - 1;
    // The order holds while the building is damaged and belongs to this country or an ally; a
    // change of owner or a finished repair ends it.
    return (owner == country || game.IsAllied(country, owner)) && building->IsBelowDurability();
}

bool VRHCThinkRepairBuildingAction::PlanB()
{
    TroopRecord* troop = Troop();
    if (!troop || !reach.scoped || !game.GetRuleOption(RO_BOMBING) || !HasEngineeringKind(Weapon()))
        return false;
    // Looks as far as three times the troop's move points, so the work may take several turns to
    // reach.
    VRHCRepairTargetSearch search(country, slot, 3 * troop->GetMovePoints(), reach.scoped);
    search.ownTerritory = stance == 1 ? 1 : 0;
    search.RunFromTroop();
    if (search.GetHits().GetCount() == 0)
        return false;
    // Only the first hit is considered; without a building on its hex the plan fails.
    const HexSearchHit& hit = search.GetHits()[0];
    int buildingPlusOne = game.GetBuildingIndexAt(hit.col, hit.row) + 1;
    if (buildingPlusOne <= 0)
        return false;
    // extra is the packed stand + 1, so that a stand packed as 0 differs from none. With 0 the
    // troop works from the building's own hex.
    HexPoint stand = hit.extra >= 1 ? UnpackHexWord(hit.extra - 1) : HexPoint{hit.col, hit.row};
    WriteThinkOrder(*troop, {TOK_REPAIR_BUILDING, Word(stand.col), Word(stand.row), Word(buildingPlusOne), 0, 0});
    return true;
}

int VRHCThinkRepairBuildingAction::Execute()
{
    const TroopRecord* troop = Troop();
    const BuildingRecord* building = troop ? game.GetBuilding(ReadThinkOrder(*troop).a - 1) : nullptr;
    if (!building)
        return 0;
    // The target goes in as a column and a row here, not as one packed value as in demolition.
    return MoveAndAct(troop->order.values[0], troop->order.values[1], AP_REPAIR, building->col, building->row);
}

// ---- 35: road ----

bool VRHCThinkRoadAction::PlanA()
{
    TroopRecord* troop = Troop();
    if (!troop || troop->order.kind != TOK_ROAD)
        return false;
    const BuildingRecord* building = game.GetBuilding(ReadThinkOrder(*troop).a - 1);
    // The road is pursued only while material is left and the building is still the country's own,
    // intact and not yet served.
    if (troop->GetEngineeringAmmo() > 0 && building && building->owner == country + 1 && building->IsIntact() &&
        !(building->supplyFlags & SERVED_BY_ROAD))
        return true;
    // A lapsed road order is wiped at once, whereas the other PlanA methods here leave theirs on
    // the troop.
    ClearThinkOrder(*troop);
    return false;
}

bool VRHCThinkRoadAction::PlanB()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !reach.scoped || !game.GetRuleOption(RO_SUPPLY_LINE) ||
        !(weapon->capabilityFlags & WCF_CONSTRUCTION) || troop->GetEngineeringAmmo() <= 0 || !game.aiMapAnalysis)
        return false;
    const VRHCLandRegionMap& regions = game.aiMapAnalysis->GetLandRegions();
    const int region = regions.GetRegionId(troop->col, troop->row);
    // Roads are planned only in a region that holds an own supply base.
    if (region <= 0 || !(regions.GetRegionStats(region).ownBaseFlags & OWN_SUPPLY_BASE))
        return false;
    int chosen = -1;
    int best = NO_COST;
    for (size_t i = 0; i < game.map.buildings.size(); ++i) {
        const BuildingRecord& building = game.map.buildings[i];
        // Buildings in another region are passed over, even when the troop could reach them.
        if (building.owner != country + 1 || (building.supplyFlags & SERVED_BY_ROAD) ||
            regions.GetRegionId(building.col, building.row) != region || IsRoadTargetTaken(static_cast<int>(i) + 1))
            continue;
        int cost = reach.scoped->GetReachCost(building.col, building.row, -1);
        // On equal costs the building earlier in the list stays chosen.
        if (cost >= 0 && cost < best) {
            best = cost;
            chosen = static_cast<int>(i);
        }
    }
    if (chosen < 0)
        return false;
    const BuildingRecord& building = game.map.buildings[static_cast<size_t>(chosen)];
    VRHCRoadSearch roads(game, country);
    roads.CollectGoalsFrom(building.col, building.row);
    // Takes the first goal the troop can reach as the start of the road, in the order the search
    // returns them.
    for (HexPoint goal : roads.GetResults()) {
        if (reach.scoped->GetReachCost(goal.col, goal.row, -1) < 0)
            continue;
        // b stays 0 while the troop is still on its way to the start; Execute sets it to 1 there.
        WriteThinkOrder(*troop, {TOK_ROAD, Word(goal.col), Word(goal.row), Word(chosen + 1), 0, 0});
        return true;
    }
    return false;
}

int VRHCThinkRoadAction::Execute()
{
    TroopRecord* troop = Troop();
    const BuildingRecord* building = troop ? game.GetBuilding(ReadThinkOrder(*troop).a - 1) : nullptr;
    if (!building)
        return 0;
    ThinkOrder order = ReadThinkOrder(*troop);
    if (order.b == 0) {
        if (troop->col != order.col || troop->row != order.row)
            return MoveAndAct(order.col, order.row, AP_MOVE_OUT_OF_ZONES, 0, 0);
        // At the start of the road: from here on the troop builds towards the building.
        order.b = 1;
        // Stored on the troop so that later turns go on building instead of heading back to the
        // start.
        WriteThinkOrder(*troop, order);
    }
    VRHCRoadSearch roads(game, country);
    HexPoint step{-1, -1};
    // The step only shows that a route exists: without one nothing is done, and with one
    // MoveAndAct is given the building's hex, not the step.
    roads.FindRouteStep(troop->col, troop->row, building->col, building->row, step);
    if (step.col < 0)
        return 0;
    return MoveAndAct(building->col, building->row, AP_ROAD, 0, 0);
}
