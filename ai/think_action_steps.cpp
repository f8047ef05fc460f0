// VRHCThinkAction: the steps move-and-act is made of: advancing along the path, the fast-move choice, the
// aircraft's fuel safety, the mined harbour, the road edge, and clearing an own troop off the path.
#include "think_action.h"
#include "think_orders.h"
#include "think_run_state.h"
#include "think_terms.h"
#include "ai_map_analysis.h"
#include "ai_search_nested.h"
#include "ai_search_stops.h"
#include "command_availability.h"
#include "game.h"
#include "hex_grids.h"
#include "move_range.h"
#include "rule_option.h"
#include <memory>

namespace {

constexpr int CARRIER_THREAT_RADIUS = 8;

// Without a map analysis no hex is in scope, and AdvanceAlongPath then gives up its goal.
bool InScope(const VRHCGame& game, int col, int row)
{
    return game.aiMapAnalysis && game.aiMapAnalysis->IsHexInScope(col, row);
}

// Demands sight on all layers set in the mask, not on one of them: mask 5 needs layers 0 and 2. A
// mask of 0 passes; a missing visibility grid fails as soon as one layer is asked for.
bool SeesOnLayers(const VRHCGame& game, int country, HexPoint hex, int layerMask)
{
    for (int layer = 0; layer < VRHCVisibilityGrid::LAYERS; ++layer)
        if ((layerMask >> layer & 1) &&
            !(game.visibilityGrid && game.visibilityGrid->IsVisibleToSide(country, hex.col, hex.row, layer)))
            return false;
    return true;
}

// Tests one bit of the terrain's mask: with refuelMask 6, domain classes 1 and 2 refuel and class
// 0 does not.
bool TerrainRefuels(const VRHCGame& game, int col, int row, int domainClass)
{
    const TerrainRecord* terrain = game.GetEffectiveTerrain(col, row);
    return terrain && (terrain->refuelMask >> domainClass & 1);
}

// The troop's range from the hex over terrain costs alone, with what fuel is left.
std::unique_ptr<VRHCMoveRange> FuelLeftRange(int country, const WeaponRecord& weapon, int col, int row, int fuelLeft)
{
    auto range = std::make_unique<VRHCMoveRange>(country, col, row, weapon.moveType, weapon.layer);
    range->budget = fuelLeft;
    range->Compute();
    return range;
}

// Another troop that could take this one on board (or supply it) and is in reach with fuel to spare
// for half its own move.
bool MeetsInReach(const VRHCMoveRange& range, const TroopRecord& other, int fuelLeft)
{
    // A negative cost means the range does not reach the other troop. Otherwise half of that
    // troop's move is kept as a margin: at cost 6 and a move of 5, the fuel left must be at least
    // 6 + 2 = 8.
    int cost = range.GetReachCost(other.col, other.row, -1);
    return cost >= 0 && fuelLeft >= cost + other.GetMovePoints() / 2;
}

} // namespace

// Shortens the goal in col and row to the last path hex the troop can enter now. With no path they
// stay as they came in; if the first step already fails they become the troop's own hex.
void VRHCThinkAction::AdvanceAlongPath(const VRHCMoveRange& range, int budget, int fastBudget, int& col, int& row)
{
    const TroopRecord* troop = Troop();
    std::vector<HexPoint> path;
    if (!troop || !range.BuildPath(col, row, path, -1) || path.empty())
        return;
    // A troop standing out of scope gets (-1, -1), which callers have to tell apart from a hex.
    if (!InScope(game, troop->col, troop->row)) {
        col = row = -1;
        return;
    }
    HexPoint reached{troop->col, troop->row};
    // Lets a troop whose normal budget is too small for the next hex still take one step on the
    // fast budget. With budget 3 and fastBudget 6, a first hex at cost 5 is accepted, but a second
    // at cost 6 is not, since from there on the limit is 3.
    bool firstFastStep = game.GetRuleOption(RO_FAST_MOVE) && budget < fastBudget;
    for (size_t i = 0; i < path.size(); ++i) {
        HexPoint hex = path[i];
        // The tests stop the walk instead of skipping a hex, because what lies behind a refused
        // hex can be reached on this path only through it.
        if (!InScope(game, hex.col, hex.row))
            break;
        if (layerMask && !SeesOnLayers(game, country, hex, layerMask))
            break;
        int cost = range.GetReachCost(hex.col, hex.row, -1);
        bool affordable = cost >= 0 && (cost <= budget || (i == 0 && firstFastStep && cost <= fastBudget));
        if (!affordable)
            break;
        reached = hex;
    }
    col = reached.col;
    row = reached.row;
}

// A fast move is charged at twice the path cost and must leave a third of the pack's fuel. With
// capacity 60 and fuel 50, cost 15 leaves 20 and passes, cost 16 leaves 18 and fails. The goal
// must also be terrain that refuels the weapon's domain.
bool VRHCThinkAction::PreferFastMove(int col, int row)
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !game.GetRuleOption(RO_FAST_MOVE) || !reach.scoped)
        return false;
    int cost = reach.scoped->GetReachCost(col, row, -1);
    if (cost < 0)
        return false;
    // A pack number past the table counts as capacity 0, so the reserve asked for is then 0 as
    // well.
    int capacity = troop->armamentPack < ARMAMENT_PACKS ? weapon->packs[troop->armamentPack].fuel : 0;
    return troop->fuel - 2 * cost >= capacity / 3 && TerrainRefuels(game, col, row, GetWeaponDomainClass(*weapon)) &&
           troop->GetMovePoints() < troop->GetFastMovePoints();
}

bool VRHCThinkAction::CanReachThisTurn(int col, int row)
{
    const TroopRecord* troop = Troop();
    const int cost = troop && reach.scoped ? reach.scoped->GetReachCost(col, row, -1) : -1;
    if (cost < 0)
        return false;
    // The normal move is tried first; the fast one counts only where PreferFastMove would choose
    // it, so being in fast range is not enough.
    return cost <= troop->GetMovePoints() || (cost <= troop->GetFastMovePoints() && PreferFastMove(col, row));
}

int VRHCThinkAction::GetFuelReturnState() const
{
    return runState ? runState->fuelReturnState : FRS_NONE;
}

// Follows two orders: this troop's ferry order names the passenger, and the passenger's boarding
// order names the building to capture. It holds only while that building is unowned and intact and
// stands on terrain that refuels this weapon.
bool VRHCThinkAction::WillRefuelAtFerryTarget()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon)
        return false;
    ThinkOrder order = ReadThinkOrder(*troop);
    const TroopRecord* passenger = order.kind == TOK_FERRY ? game.GetTroop(country, order.a) : nullptr;
    if (!passenger || ReadThinkOrder(*passenger).kind != TOK_BOARD_FOR_CAPTURE)
        return false;
    // The building number in the order counts from 1, the lookup from 0.
    const BuildingRecord* building = game.GetBuilding(ReadThinkOrder(*passenger).c - 1);
    return building && building->owner == 0 && building->IsIntact() &&
           TerrainRefuels(game, building->col, building->row, GetWeaponDomainClass(*weapon));
}

// Asks whether a troop standing on the hex with fuelLeft could still get to a refuelling place.
// Sources are tried from the most specific to the general: ferry target, last carrier, last
// building, then whatever the fuel return state names. With FRS_NONE there is nothing to plan for
// and the answer is true.
bool VRHCThinkAction::CanRefuelAfter(int col, int row, int fuelLeft)
{
    const int state = GetFuelReturnState();
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (state == FRS_NONE || !troop || !weapon)
        return true;
    const int domain = GetWeaponDomainClass(*weapon);
    if (troop->HasFlag(TF_CARRYING) && WillRefuelAtFerryTarget())
        return true;

    auto range = FuelLeftRange(country, *weapon, col, row, fuelLeft);
    // A last carrier that is active, can take the troop and still has supply decides alone: if it
    // is out of reach the answer is false, with no look at buildings. One that fails those tests
    // is passed over.
    if (int carrierSlot = troop->GetLastCarrier(); carrierSlot >= 0) {
        const TroopRecord* carrier = game.GetTroop(country, carrierSlot);
        if (carrier && IsTroopActive(*carrier) && carrier->CanCarryTroopClass(country, slot) &&
            carrier->GetSupplyAmmo() > 0)
            return MeetsInReach(*range, *carrier, fuelLeft);
    }
    // Unlike the carrier, a last building that is too far or cannot refuel does not end the
    // search.
    if (const BuildingRecord* base = game.GetBuilding(troop->GetLastBuilding())) {
        int cost = range->GetReachCost(base->col, base->row, -1);
        if (cost >= 0 && cost <= fuelLeft && base->CanRefuel(country, domain))
            return true;
    }
    if (state == FRS_BUILDING) {
        for (const BuildingRecord& building : game.map.buildings) {
            int cost = range->GetReachCost(building.col, building.row, -1);
            if (cost >= 0 && cost <= fuelLeft && building.CanRefuel(country, domain))
                return true;
        }
        return false;
    }
    for (int other = 0; other < game.GetTroopCount(country); ++other) {
        const TroopRecord* partner = game.GetTroop(country, other);
        if (other == slot || !partner || !IsTroopActive(*partner) || !MeetsInReach(*range, *partner, fuelLeft))
            continue;
        if (state == FRS_CARRIER && partner->CanCarryTroopClass(country, slot) && partner->GetSupplyAmmo() > 0)
            return true;
        // The supplier is asked about the hex the troop would stand on, not its present one.
        if (state == FRS_SUPPLIER && partner->CanSupplyTroop(country, slot, col, row))
            return true;
    }
    return false;
}

// True when no neighbouring hex where the ship could stop is free of mines its country knows of.
// One such hex is enough for false. Minesweepers are exempt.
bool VRHCThinkAction::IsStuckInMinedHarbour()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !reach.scoped || !troop->HasFlag(TF_HOUSED) || weapon->layer != 4 ||
        (weapon->capabilityFlags & WCF_MINESWEEPING))
        return false;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint next = game.GetNeighbourHex(troop->col, troop->row, direction);
        // A hex where the ship cannot stop is no way out, so it is left out of the count.
        if (next.IsNone() || !reach.scoped->CanStopAt(next.col, next.row))
            continue;
        // A mine the country does not know of cannot hold it back.
        if (!game.IsMineHexFor(next.col, next.row, country, slot) || !reach.scoped->HasKnownMine(next.col, next.row))
            return false;
    }
    return true;
}

bool VRHCThinkAction::FindRoadEdgeOnPath(int col, int row)
{
    // Stance 1 accepts a goal only in the country's own territory, stance 2 refuses hostile
    // territory, and other stances go unrestricted. Only the goal is tested, not the hexes on the
    // way.
    if (stance == 1 && !game.IsTerritoryOf(country, col, row))
        return false;
    if (stance == 2 && game.IsTerritoryHostile(country, col, row))
        return false;
    const TroopRecord* troop = Troop();
    std::vector<HexPoint> path;
    if (!troop || !reach.scoped || !reach.scoped->BuildPath(col, row, path, -1))
        return false;
    // The troop's own hex goes in front so that the edge from it to the first step is tested too.
    path.insert(path.begin(), HexPoint{troop->col, troop->row});
    for (size_t i = 1; i < path.size(); ++i)
        if (game.IsRoadMissingBetween(path[i - 1], path[i]))
            return true;
    return false;
}

// The result tells whether the thinking troop, not the blocker, is used up afterwards. False
// therefore covers both a blocker that could not be moved and one that made way.
bool VRHCThinkAction::ClearBlockingTroop(int blockerSlot)
{
    TroopRecord* blocker = game.GetTroop(country, blockerSlot);
    const WeaponRecord* weapon = blocker ? game.GetWeapon(blocker->weaponId) : nullptr;
    if (!weapon || blocker->HasFlag(TF_ACTED))
        return false;
    const BuildingRecord* building = game.GetBuildingAt(blocker->col, blocker->row);
    bool onFriendlyBuilding = building && building->owner != 0 && game.IsAllied(country, building->owner - 1);
    // A troop able to capture stays on a building that is unowned or not allied, as moving it
    // would give up the capture.
    bool holdsCapture = (weapon->capabilityFlags & WCF_CAPTURE) && building && !onFriendlyBuilding;
    if (holdsCapture)
        return false;

    // The settings must be in place before Compute, and stop hexes can be marked only on the
    // computed range.
    VRHCMoveRange range(country, blockerSlot);
    range.budget = blocker->GetMovePoints();
    range.markTroops = 1;
    range.secondGrid = 1;
    range.minesImpassable = 1;
    range.aiScope = 1;
    range.Compute();
    range.MarkStopHexes(false);

    HexPoint to{blocker->col, blocker->row};
    int command = CMD_STORE;
    // Storing the blocker where it stands is preferred. If it is housed or cannot be stored there,
    // it goes to a safe stop hex, ending with a move where allowed and with storing otherwise.
    if (blocker->HasFlag(TF_HOUSED) || !game.CanStoreAt(country, blockerSlot, to.col, to.row)) {
        VRHCBestSafeStopHexSearch search(country, range);
        search.Run(blocker->col, blocker->row, blocker->fuel);
        int hitCol = -1;
        int hitRow = -1;
        if (!search.GetHitPos(0, hitCol, hitRow))
            return false;
        to = {hitCol, hitRow};
        if (game.CanEndActionAt(country, blockerSlot, to.col, to.row))
            command = CMD_MOVE;
        else if (!game.CanStoreAt(country, blockerSlot, to.col, to.row))
            return false;
    }
    // The blocker acts without planning: an order it would have dropped must not outlive the move.
    ClearOrderOfGonePartner(game, country, blockerSlot);
    // The range is a local passed by address, so the command is begun and finished before this
    // method returns.
    game.BeginAiCommand(country, blockerSlot, &range);
    game.MoveAndActForAI(to.col, to.row, command, 0, 0, 0);
    game.FinishAiCommand();
    game.StepThinkProgress();
    const TroopRecord* acting = Troop();
    return acting && acting->IsUsed();
}

// Ground and sea troops, and air troops not aboard, may leave for a target. Air troops aboard a carrier
// stay with it unless it is threatened.
bool VRHCThinkAction::MayLeaveCarrier()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon)
        return false;
    if (weapon->layer > AL_LOW || !troop->HasFlag(TF_BOARDED))
        return true;
    // A plane stays aboard to defend its carrier unless the carrier has been hit and an enemy that can
    // strike it is near.
    if (!troop->HasCarrierLostStrength())
        return false;
    // Carrier country and slot are stored counting from 1, hence the two subtractions.
    const TroopRecord* carrier = game.GetTroop(troop->carrierCountry - 1, troop->carrierSlot - 1);
    const WeaponRecord* carrierWeapon = carrier ? game.GetWeapon(carrier->weaponId) : nullptr;
    if (!carrierWeapon)
        return false;
    VRHCArmedEnemySearch threat(country, carrierWeapon->GetTargetClassForIcon());
    threat.Run(carrier->col, carrier->row, CARRIER_THREAT_RADIUS);
    return threat.GetHits().GetCount() > 0;
}
