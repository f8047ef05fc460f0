// VRHCThinkAction: the runner, the purpose table and move-and-act.
#include "think_action.h"
#include "think_orders.h"
#include "think_run_state.h"
#include "think_terms.h"
#include "plan_stages.h"
#include "ai_map_analysis.h"
#include "ai_search_stops.h"
#include "command_availability.h"
#include "game.h"
#include "hex_grids.h"
#include "move_range.h"
#include "rule_option.h"

namespace {

// Carries one troop through one think action. Run asks the derived class for a plan, executes it
// and then reads the troop's flags to tell whether the troop is finished. MoveAndAct turns a
// target hex and a purpose into a stop hex, a command and the engine call that moves the troop. It
// needs the scoped and fuel ranges set beforehand and returns 0 without them. The scoped range
// decides what can be reached now, while the fuel range is the fallback for targets beyond it. A
// first attempt that finds no stop hex is queued in the run state, and the deferred action repeats
// it without queuing again.
constexpr int NO_COMMAND = -1;

// The command at the target by purpose; AP_MINE_WORK is decided by the weapon.
constexpr int PURPOSE_COMMANDS[AP_PURPOSE_COUNT] = {
    NO_COMMAND, NO_COMMAND,  CMD_CAPTURE, CMD_LOAD,     CMD_STORE,       CMD_DESTROY,     CMD_REARM,
    CMD_TRANSFORM, CMD_BRIDGE, CMD_JAM,   CMD_DESTROY,  CMD_REPAIR,      CMD_ROAD,        CMD_MERGE,
    CMD_CLEAR_MINES, CMD_SWEEP_MINES, NO_COMMAND, NO_COMMAND, NO_COMMAND,
};

bool IsPurpose(int purpose)
{
    // Guards the table index: -1 and 19 are both rejected, so GetPurposeCommand answers NO_COMMAND
    // for them.
    return purpose >= 0 && purpose < AP_PURPOSE_COUNT;
}

bool IsHexNone(HexPoint hex)
{
    return hex.col < 0 || hex.row < 0;
}

} // namespace

int GetPurposeCommand(int purpose, int weaponFlags)
{
    // Must come before the table lookup, whose entry for this purpose is NO_COMMAND. A weapon with
    // both abilities clears rather than sweeps.
    if (purpose == AP_MINE_WORK) {
        if (weaponFlags & WCF_MINE_CLEARING)
            return CMD_CLEAR_MINES;
        return weaponFlags & WCF_MINESWEEPING ? CMD_SWEEP_MINES : NO_COMMAND;
    }
    return IsPurpose(purpose) ? PURPOSE_COMMANDS[purpose] : NO_COMMAND;
}

bool IsPathModePurpose(int purpose)
{
    return purpose == AP_CAPTURE || purpose == AP_BOARD || purpose == AP_BRIDGE || purpose == AP_MINE_WORK ||
           purpose == AP_MOVE_ALONG || purpose == AP_MOVE_ALONG_2;
}

bool IsSupplyNeighbourExempt(int purpose)
{
    return purpose == AP_MOVE || purpose == AP_CAPTURE || purpose == AP_ENTER_BUILDING || purpose == AP_MOVE_ALONG;
}

bool MayMoveFastForPurpose(int purpose)
{
    return purpose == AP_CAPTURE || purpose == AP_ENTER_BUILDING || purpose == AP_REARM;
}

bool IsTroopHexInSight(const VRHCGame& game, int country, int slot, int col, int row)
{
    const TroopRecord* troop = game.GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    // Sight is tested on the layer of the troop's own weapon, whatever stands on the hex. A
    // missing troop, weapon or visibility grid counts as not in sight.
    return weapon && game.visibilityGrid && game.visibilityGrid->IsVisibleToSide(country, col, row, weapon->layer);
}

void ClearOrderOfGonePartner(VRHCGame& game, int country, int slot)
{
    TroopRecord* troop = game.GetTroop(country, slot);
    const int partner = troop ? GetOrderPartnerSlot(ReadThinkOrder(*troop)) : -1;
    const TroopRecord* partnerTroop = partner >= 0 ? game.GetTroop(country, partner) : nullptr;
    // A partner of 0 or more implies that the troop exists, since a missing troop yields -1, so
    // the dereference below is valid.
    if (partner >= 0 && (!partnerTroop || !IsTroopInPlay(*partnerTroop)))
        ClearThinkOrder(*troop);
}

int EnemyOwnerMask(const VRHCGame& game, int country)
{
    int mask = 0;
    for (int other = 0; other < COUNTRY_COUNT; ++other) {
        const CountryRecord& record = game.countryTables.countries[other];
        // Bits are shifted by one: country 0 sets bit 1 (value 2) and country 3 sets bit 4 (value
        // 16). Bit 0 stays clear.
        if (other != country && record.control != CC_OUT_OF_PLAY && record.status == CS_ALIVE &&
            game.IsEnemy(country, other))
            mask |= 1 << (other + 1);
    }
    return mask;
}

VRHCThinkAction::VRHCThinkAction(VRHCGame& game, int country, int slot, int stance)
    : game(game), country(country), slot(slot), stance(stance)
{
    delegated = game.IsPlayerCountry(country) && game.turnPlay.delegated ? 1 : 0;
}

TroopRecord* VRHCThinkAction::Troop() const
{
    return game.GetTroop(country, slot);
}

const WeaponRecord* VRHCThinkAction::Weapon() const
{
    const TroopRecord* troop = Troop();
    return troop ? game.GetWeapon(troop->weaponId) : nullptr;
}

bool VRHCThinkAction::CanAct()
{
    return game.CanTroopAct(country, slot, false);
}

bool VRHCThinkAction::Run()
{
    // PlanB is tried only when PlanA declines, and neither runs for a troop that cannot act.
    // Execute's return value is dropped; the outcome is read from the state below.
    if (CanAct() && (PlanA() || PlanB()))
        Execute();
    if (country != CIVILIAN_COUNTRY) {
        const CountryRecord* record = game.GetCountry(country);
        if (!record || record->control == CC_OUT_OF_PLAY || record->status != CS_ALIVE)
            return true;
    }
    const TroopRecord* troop = Troop();
    // The troop is fetched after Execute because the action may have removed it. A deferred troop
    // counts as finished here, so it is not planned again before its deferred action.
    if (!troop || !IsTroopInPlay(*troop) || troop->HasFlag(TF_IN_PRODUCTION | TF_ACTED | TF_DEFERRED))
        return true;
    return done == 1;
}

void VRHCThinkAction::Defer(int col, int row, int purpose, int32_t targetCountry, int32_t targetSlot)
{
    TroopRecord* troop = Troop();
    // Without a run state the flag stays clear too, so no troop is marked deferred without a
    // queued record.
    if (!runState || !troop)
        return;
    runState->deferred.push_back({static_cast<uint16_t>(country), static_cast<uint16_t>(slot), col, row, purpose,
                                  targetCountry, targetSlot});
    troop->flags |= TF_DEFERRED;
}

void VRHCThinkAction::RemarkScopedReach()
{
    // The range was computed with the blocker still in place, so costs are computed anew before
    // the stop hexes are marked on them.
    reach.scoped->Compute();
    reach.scoped->MarkStopHexes(false);
}

HexPoint VRHCThinkAction::PickStopOnPath(HexPoint target, int purpose, SupplyRole role, int budget,
                                         int32_t targetCountry, int32_t targetSlot)
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    std::vector<HexPoint> path;
    const VRHCMoveRange* pathRange = reach.scoped;
    // A housed troop aiming at its own hex needs no path; that hex becomes the single candidate.
    if (target == HexPoint{troop->col, troop->row} && troop->HasFlag(TF_HOUSED)) {
        path.push_back(target);
    } else if (!reach.scoped->BuildPath(target.col, target.row, path, -1) || path.empty()) {
        // Costs must come from the range that built the path, so both switch together. If this
        // fails too, the empty path skips the loop and the target is returned unchanged.
        pathRange = reach.fuel;
        if (!reach.fuel->BuildPath(target.col, target.row, path, -1))
            path.clear();
    }
    // Walks from the last entry backwards, so the first hex that passes wins. With a budget of 6
    // and entries costing 2, 4 and 7, the 7 is skipped and 4 is tried before 2.
    for (size_t i = path.size(); i-- > 0;) {
        HexPoint hex = path[i];
        int cost = pathRange->GetReachCost(hex.col, hex.row, -1);
        if (cost < 0 || cost > budget)
            continue;
        if (role == SR_SUPPLIER && game.HasServiceableNeighbour(hex.col, hex.row, country, slot))
            continue;
        if (role == SR_NEEDS_SUPPLY && game.HasServingNeighbour(hex.col, hex.row, country, slot))
            continue;
        TroopRef occupant{};
        // A free hex is accepted, and so is one occupied by this very troop.
        if (!game.GetOccupant(hex.col, hex.row, weapon->layer, occupant) ||
            (occupant.country == country && occupant.code == country && occupant.slot == slot))
            return hex;
        // The carrier to board occupies the target itself, so occupation is no obstacle there.
        if (purpose == AP_BOARD && hex == target)
            return target;
        const TroopRecord* blocker = game.GetTroop(occupant.code, occupant.slot);
        // Only a troop of the same country that has not acted yet is asked to make way.
        if (occupant.code == country && blocker && !blocker->HasFlag(TF_ACTED) && ClearBlockingTroop(occupant.slot)) {
            RemarkScopedReach();
            return hex;
        }
    }
    (void)targetCountry;
    (void)targetSlot;
    return target;
}

HexPoint VRHCThinkAction::BackOffCoast(HexPoint stop, const WeaponRecord& weapon)
{
    int stopCost = reach.scoped->GetReachCost(stop.col, stop.row, -1);
    HexPoint best = stop;
    int bestCost = -1;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint next = game.GetNeighbourHex(stop.col, stop.row, direction);
        if (IsHexNone(next) || game.HasNeighbourTerrainClassB(next.col, next.row))
            continue;
        int cost = reach.scoped->GetReachCost(next.col, next.row, -1);
        // Keeps the dearest neighbour that costs no more than the stop: with a stop cost of 5 and
        // neighbours at 3, 5 and 6, the 5 wins. Ties keep the earlier direction. An unreached stop
        // costs -1, which rules out every neighbour and leaves the stop as it is.
        if (cost < 0 || cost > stopCost || cost <= bestCost)
            continue;
        best = next;
        bestCost = cost;
    }
    return best;
}

int VRHCThinkAction::MoveAndAct(int col, int row, int purpose, int32_t targetCountry, int32_t targetSlot)
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !reach.scoped || !reach.fuel)
        return 0;
    if (IsStuckInMinedHarbour())
        return 1;
    if (game.GetMoveCost(col, row, weapon->moveType) == 0)
        return 0;
    if (weapon->weaponType == AWT_BOMBER)
        layerMask = 31;

    SupplyRole role = SR_NONE;
    // The role steers both the path search and the engine's stop mode. Empty supply is tested
    // first; a troop that has supply but stands in a building gets no role.
    if (!IsSupplyNeighbourExempt(purpose)) {
        if (troop->GetSupplyAmmo() <= 0)
            role = SR_NEEDS_SUPPLY;
        else if (game.GetBuildingIndexAt(troop->col, troop->row) < 0)
            role = SR_SUPPLIER;
    }
    const int fastBudget = troop->GetFastMovePoints();
    int budget = troop->GetMovePoints();
    int fast = 0;
    // Budget and fast flag must change together, as the engine call receives only the flag while
    // the searches use the budget.
    if (game.GetRuleOption(RO_FAST_MOVE) && MayMoveFastForPurpose(purpose) && PreferFastMove(col, row)) {
        budget = fastBudget;
        fast = 1;
    }

    const HexPoint requested{col, row};
    HexPoint target = requested;
    if (IsPathModePurpose(purpose))
        target = PickStopOnPath(requested, purpose, role, budget, targetCountry, targetSlot);
    // The path search may have made another troop move away, so the pointer is fetched again.
    troop = Troop();
    if (!troop)
        return 0;

    HexPoint stop = NO_HEX;
    int targetCost = reach.scoped->GetReachCost(target.col, target.row, -1);
    // Out of scoped reach, a first attempt leaves the stop empty and is deferred. The deferred
    // attempt instead goes as far as it can along the fuel path.
    if (targetCost < 0) {
        if (!mayDefer && reach.fuel->GetReachCost(target.col, target.row, -1) >= 0) {
            stop = target;
            AdvanceAlongPath(*reach.fuel, troop->GetMovePoints(), fastBudget, stop.col, stop.row);
        }
    } else {
        // Only a first attempt waits: for a target within budget where it cannot stop now, or a
        // building that cannot take it. A target beyond the budget is approached at once.
        bool wait = mayDefer && ((targetCost <= budget && !reach.scoped->CanStopAt(target.col, target.row)) ||
                                 (purpose == AP_ENTER_BUILDING && target == requested &&
                                  !game.CanStoreAt(country, slot, target.col, target.row)));
        if (!wait) {
            stop = target;
            AdvanceAlongPath(*reach.scoped, budget, fastBudget, stop.col, stop.row);
            // The advance may use the fast points. With budgets 4 and 6 and a stop costing 5, the
            // move turns fast and the later searches use 6.
            if (!IsHexNone(stop) && reach.scoped->GetReachCost(stop.col, stop.row, -1) > budget) {
                fast = 1;
                budget = fastBudget;
            }
        }
    }
    if (IsHexNone(stop)) {
        // Queues the requested hex, not the one picked on the path, so the deferred attempt
        // searches again from the situation it finds.
        if (mayDefer)
            Defer(col, row, purpose, targetCountry, targetSlot);
        return 0;
    }

    VRHCSafeStopHexSearch safeStop(*reach.scoped);
    safeStop.costLimit = budget;
    safeStop.zonesAllowed = purpose != AP_MOVE_OUT_OF_ZONES ? 1 : 0;
    safeStop.secondGridMode = reach.scoped->GetSecondReachCost(stop.col, stop.row) >= 0 ? 1 : 0;
    safeStop.Run(stop.col, stop.row, 2 * budget);
    // An empty result keeps the earlier stop. The command is chosen after this step because the
    // stop may no longer be the target.
    if (!IsHexNone(safeStop.best))
        stop = safeStop.best;

    int command = NO_COMMAND;
    // For path-mode purposes the target is the hex picked on the path, which may lie short of the
    // requested one.
    if (stop == target) {
        command = GetPurposeCommand(purpose, weapon->capabilityFlags);
        // Carrier fields are stored plus one: country 2, slot 7 appears as 3 and 8. A troop
        // already aboard that carrier needs no load command.
        if (purpose == AP_BOARD && (troop->carrierCountry == targetCountry + 1 && troop->carrierSlot == targetSlot + 1))
            command = NO_COMMAND;
        if (purpose == AP_BOARD && targetCountry == country && targetSlot == slot)
            command = NO_COMMAND;
        if (purpose == AP_ENTER_BUILDING && !game.CanStoreAt(country, slot, stop.col, stop.row))
            command = NO_COMMAND;
    }
    // A capturer that ends short of its target still takes a building it happens to stop on.
    if (command == NO_COMMAND && purpose == AP_CAPTURE && game.CanCaptureAt(country, slot, stop.col, stop.row, true))
        command = CMD_CAPTURE;
    // Backing off changes the stop, so it is done only when no command depends on that hex.
    if (command == NO_COMMAND) {
        if ((weapon->layer == 4 || weapon->layer == 5) && game.HasNeighbourTerrainClassB(stop.col, stop.row))
            stop = BackOffCoast(stop, *weapon);
        else if (purpose != AP_BRIDGE && (weapon->capabilityFlags & WCF_CONSTRUCTION) && troop->GetEngineeringAmmo() > 0 &&
                 FindRoadEdgeOnPath(stop.col, stop.row))
            command = CMD_ROAD;
    }

    if (weapon->layer <= 2) {
        int stopCost = reach.scoped->GetReachCost(stop.col, stop.row, -1);
        // With 30 fuel and a stop costing 12, the check is made for 18 left. On failure the troop
        // neither moves nor is deferred.
        if (!CanRefuelAfter(stop.col, stop.row, troop->fuel - stopCost))
            return 0;
    }

    bool escortsFollow = (weapon->weaponType == AWT_INFANTRY && (weapon->capabilityFlags & WCF_CAPTURE)) ||
                         (weapon->layer >= 2 && troop->HasFlag(TF_CARRYING)) || IsCapitalShip(slot);
    // The escorts receive both the requested hex and the final stop, and run before this troop's
    // own command, so the troop is looked up again afterwards.
    if (!noTransport && escortsFollow)
        RunEscortFollowUp(game, country, slot, requested, stop);

    troop = Troop();
    if (!troop || !troop->IsUsed())
        return 0;
    game.BeginAiCommand(country, slot, reach.scoped);
    game.command.aiStopMode = role == SR_SUPPLIER ? AI_STOP_NOT_BY_SERVED
                              : role == SR_NEEDS_SUPPLY ? AI_STOP_NOT_BY_SERVER
                                                        : AI_STOP_ANY;
    // Position and strength are saved before the command, since the map analysis needs the old
    // values after it.
    const HexPoint oldHex{troop->col, troop->row};
    const int oldSteps = troop->GetStrengthSteps();
    // A troop already on its stop with nothing to do is just marked as acted, unless it is off the
    // map or its hex is unsuitable for stopping.
    if (!(stop == oldHex) || command != NO_COMMAND || troop->HasFlag(TF_OFF_MAP) ||
        game.IsUnsuitableStopHex(country, slot, oldHex.col, oldHex.row))
        game.MoveAndActForAI(stop.col, stop.row, command == NO_COMMAND ? CMD_MOVE : command, targetCountry, targetSlot,
                             fast);
    else
        troop->MarkActed();
    game.FinishAiCommand();
    game.StepThinkProgress();

    if (game.aiMapAnalysis) {
        if (command == CMD_BRIDGE || command == CMD_DESTROY)
            game.aiMapAnalysis->RebuildLandRegions(game, country);
        // The command may have shortened the troop list, so the slot is checked again before the
        // update.
        if (slot < game.GetTroopCount(country))
            game.aiMapAnalysis->UpdateForMove(game, country, slot, oldHex.col, oldHex.row, oldSteps, weapon->layer,
                                              weapon->GetTypeGroup());
    }
    return 0;
}

VRHCThinkDeferredAction::VRHCThinkDeferredAction(VRHCGame& game, int stance, const DeferredActionRecord& record)
    : VRHCThinkAction(game, record.country, record.slot, stance), col(record.col), row(record.row),
      purpose(record.purpose), targetCountry(record.targetCountry), targetSlot(record.targetSlot)
{
    // Clears the base's default of 1, so MoveAndAct settles for a partial advance and cannot queue
    // this record again.
    mayDefer = 0;
}

int VRHCThinkDeferredAction::Execute()
{
    return MoveAndAct(col, row, purpose, targetCountry, targetSlot);
}
