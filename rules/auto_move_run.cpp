// Carrying out standing move orders: each order plans as many legs as the troop's move points reach,
// walks the part of the route where it may stop, and ends, drops a waypoint or is cancelled.
#include "auto_move.h"
#include "command_availability.h"
#include "game.h"
#include "hex_geometry.h"
#include "hex_marks.h"
#include "move_range.h"
#include "rule_terms.h"
#include "searches.h"
#include "walk_steps.h"
#include <algorithm>

namespace {

constexpr int EN_AUTO_MOVE_BLOCKED = 9;   // "オート移動で移動できませんでした。"
constexpr int EN_AUTO_MOVE_LOST = 10;     // "オート追尾目標部隊を見失いました。"
constexpr int NEAR_UNREACHABLE_GOAL = 2;  // an unreachable goal this close counts as reached

void DropFirstWaypoint(AutoMoveOrder& order)
{
    std::copy(order.waypoints + 1, order.waypoints + AUTO_MOVE_WAYPOINTS, order.waypoints);
    order.waypoints[AUTO_MOVE_WAYPOINTS - 1] = HexPoint{0, 0};
    --order.waypointCount;
}

// The followed troop, or null when the order must be cancelled: its country gone, the slot outside
// its table, the troop not in play, in production or on board, or neither allied nor seen.
const TroopRecord* FindFollowedTroop(const VRHCGame& game, int country, const AutoMoveOrder& order)
{
    int followedCountry = order.targetA;
    int followedSlot = order.targetB;
    if (followedCountry < 0 || followedCountry >= COUNTRY_COUNT || !IsCountryActive(game.countryTables.countries[followedCountry]) ||
        followedSlot < 0 || followedSlot >= game.GetTroopCount(followedCountry))
        return nullptr;
    const TroopRecord* followed = game.GetTroop(followedCountry, followedSlot);
    if (!followed || followed->GetStatus() != 1 || followed->HasFlag(TF_IN_PRODUCTION) || followed->HasFlag(TF_BOARDED))
        return nullptr;
    if (!game.IsAllied(country, followedCountry) && !game.IsTroopVisibleTo(country, followedCountry, followedSlot))
        return nullptr;
    return followed;
}

} // namespace

void VRHCGame::RunAutoMoveOrders()
{
    int country = turn.state.currentCountry;
    if (country >= COUNTRY_COUNT)
        return;
    for (int slot = 0; slot < GetTroopCount(country); ++slot) {
        if (turn.state.gameOver || !IsCountryActive(countryTables.countries[country]))
            break;
        const TroopRecord* troop = GetTroop(country, slot);
        if (!troop || troop->GetStatus() != 1 || troop->HasFlag(TF_IN_PRODUCTION) || troop->autoMoveFlag != 1 ||
            !CanTroopAct(country, slot, false))
            continue;
        ResetCommandState(country, slot);
        ExecuteAutoMoveOrder();
        FinishCommandQuiet();
    }
}

void VRHCGame::ExecuteAutoMoveOrder()
{
    int country = command.actingCountry;
    int slot = command.actingSlot;
    TroopRecord* troop = GetTroop(country, slot);
    AutoMoveOrder order;
    if (!troop || !UnpackAutoMoveOrder(*troop, order))
        return;
    int budget = troop->GetMovePoints();
    route.straight.clear();

    const TroopRecord* followed = order.follow ? FindFollowedTroop(*this, country, order) : nullptr;
    bool cancelled = order.follow && !followed;
    bool endAfterMove = false;
    HexPoint position{troop->col, troop->row};
    HexPoint lastStop = NO_HEX;
    // Each leg walks to a waypoint or drops one, so at most nine legs are planned.
    while (!cancelled) {
        VRHCMoveRange range(*this, country, slot);
        range.start = position;
        range.budget = troop->fuel;
        range.Compute();
        range.MarkStopHexes(false);

        HexPoint goal;
        for (;;) {
            if (order.waypointCount > 0)
                goal = order.waypoints[0];
            else if (order.follow)
                goal = HexPoint{followed->col, followed->row};
            else
                goal = HexPoint{order.targetA, order.targetB};
            bool reached = goal == position ||
                           (range.GetReachCost(goal.col, goal.row, -1) < 0 && HexDistance(goal, position) <= NEAR_UNREACHABLE_GOAL);
            if (!reached)
                break;
            if (order.waypointCount == 0) {
                cancelled = true;
                break;
            }
            DropFirstWaypoint(order);
        }
        if (cancelled)
            break;

        HexPoint aim = goal;
        if (!range.CanStopAt(goal.col, goal.row)) {
            // Where to stop short of the goal: cheapest from the goal, then for the troop.
            VRHCMoveRange fromGoal(*this, country, goal.col, goal.row, range.moveType, range.layer);
            fromGoal.budget = troop->fuel;
            fromGoal.Compute();
            VRHCAutoMoveStopSearch search(fromGoal, range);
            search.Run(goal.col, goal.row, HexDistance(goal, position));
            aim = search.best;
        }
        std::vector<HexPoint> path;
        if (aim.col >= 0)
            range.BuildPath(aim.col, aim.row, path, -1);
        std::vector<HexPoint> pending;
        for (HexPoint hex : path) {
            int cost = range.GetReachCost(hex.col, hex.row, -1);
            if (cost < 0 || cost > budget)
                break;
            pending.push_back(hex);
            if (range.CanStopAt(hex.col, hex.row)) {
                route.straight.insert(route.straight.end(), pending.begin(), pending.end());
                pending.clear();
                lastStop = hex;
            }
        }
        if (path.empty())
            break;
        // A last leg that ends on the final target ends the order after this move, also when it used
        // the last move point (the next turn would find the goal reached and report it lost).
        if (!order.follow && order.waypointCount == 0 && lastStop == goal) {
            endAfterMove = true;
            break;
        }
        budget -= range.GetReachCost(path.back().col, path.back().row, -1);
        if (budget < 1)
            break;
        if (order.waypointCount > 0) {
            position = path.back();
            DropFirstWaypoint(order);
            continue;
        }
        endAfterMove = !order.follow;
        break;
    }

    if (cancelled) {
        troop->ResetRouteBlock();
        ShowEventNotice(*this, EN_AUTO_MOVE_LOST, country, slot);
        return;
    }
    PackAutoMoveOrder(order, *troop);
    if (route.straight.empty()) {
        if (!order.follow) {
            ShowEventNotice(*this, EN_AUTO_MOVE_BLOCKED, country, slot);
            troop->ResetRouteBlock();
        }
        return;
    }
    SetHexMark(troop->col, troop->row, HM_SELECTED);
    MoveCurrentTroopTo(lastStop.col, lastStop.row, CMD_MOVE, 0, 0, 0);
    route.straight.clear();
    troop = GetTroop(country, slot);
    if (endAfterMove && troop && troop->IsUsed())
        troop->ResetRouteBlock();
}
