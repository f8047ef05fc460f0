// Planning a standing move order on the map: the route built leg by leg on the acting troop's
// movement range, its marks, and the order written into every troop of the group.
#include "auto_move.h"
#include "game.h"
#include "hex_marks.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "move_range.h"
#include <algorithm>

namespace {

// Builds the route of a move order leg by leg and turns it into orders stored in the troops. Each
// leg carries the running cost and the length of the hex list before it, which lets the last leg
// be taken off again. AddRouteLegTo and RemoveLastRouteLeg also move the start of the active
// movement range to the route's end, so that later costs and paths count from there.
// StoreAutoMoveOrders packs the legs for the group, and MarkAutoMoveRoute unpacks a stored order
// to draw it.
void RedrawMap(VRHCGame& game)
{
    game.services.mainWindow->GetMapWindow()->PostRefresh(nullptr);
}

HexPoint ActingTroopHex(const VRHCGame& game)
{
    const TroopRecord* troop = game.GetTroop(game.command.actingCountry, game.command.actingSlot);
    return troop ? HexPoint{troop->col, troop->row} : NO_HEX;
}

// The cost must fit 16 bits: 40000 is held at 32767, where a plain cast would wrap to -25536.
int16_t LegCost(int cost)
{
    return static_cast<int16_t>(std::clamp(cost, -1, 0x7FFF));
}

} // namespace

int VRHCGame::GetMoveCostTo(int col, int row) const
{
    if (!command.activeMoveRange)
        return 0;
    int cost = command.activeMoveRange->GetReachCost(col, row, -1);
    // The range covers the new leg alone, and the last leg holds the total so far: a hex at cost 5
    // after legs costing 12 gives 17.
    return route.legs.empty() ? cost : cost + route.legs.back().cost;
}

void VRHCGame::AppendPathTo(std::vector<HexPoint>& out, int col, int row) const
{
    // Built apart and added on success only, so a failed path leaves out unchanged.
    std::vector<HexPoint> path;
    if (command.activeMoveRange && command.activeMoveRange->BuildPath(col, row, path, -1))
        out.insert(out.end(), path.begin(), path.end());
}

bool VRHCGame::AddRouteLegTo(int col, int row)
{
    VRHCMoveRange* range = command.activeMoveRange;
    // The order's block holds eight waypoints and the final hex: a tenth leg could not be stored.
    if (!range || route.legs.size() >= static_cast<size_t>(AUTO_MOVE_LEGS))
        return false;
    int reach = range->GetReachCost(col, row, -1);
    if (reach < 0)
        return false;
    // Taken before the path is added, since RemoveLastRouteLeg cuts the list back to this length:
    // with 4 hexes before and 3 added, the leg stores 4, and its removal shortens the list from 7
    // to 4.
    int before = static_cast<int>(route.hexes.size());
    AppendPathTo(route.hexes, col, row);
    int cost = reach + (route.legs.empty() ? 0 : route.legs.back().cost);
    route.legs.push_back({col, row, LegCost(cost), static_cast<int16_t>(std::min(before, 0x7FFF))});
    range->start = {col, row};
    if (range->IsOutsideStopZone(col, row)) {
        MarkMoveRange(cost);
        return true;
    }
    // Entering the zone ends a move: only the leg's end stays marked.
    ClearHexMarks(HM_MOVE_MARKS);
    range->budget = 0;
    range->Compute();
    SetHexMark(col, row, cost > command.normalBudget ? HM_FAST_MOVE : HM_MOVE);
    range->MarkInterceptionHexes();
    range->UnmarkBlockedHexes();
    RedrawMap(*this);
    return true;
}

// Adds a hex without a leg, so it has no cost, and StoreAutoMoveOrders, which reads the legs
// alone, does not see it.
void VRHCGame::AddRouteWaypoint(int col, int row)
{
    route.hexes.push_back({col, row});
    ClearHexMarks(HM_MOVE_MARKS);
    RedrawMap(*this);
}

void VRHCGame::RemoveLastRouteLeg(int& outCol, int& outRow)
{
    HexPoint troopHex = ActingTroopHex(*this);
    outCol = troopHex.col;
    outRow = troopHex.row;
    if (route.legs.empty()) {
        SetHexMark(troopHex.col, troopHex.row, HM_TROOP);
        RefreshMoveRange();
        RedrawMap(*this);
        return;
    }
    const RouteLegRecord last = route.legs.back();
    ClearHexMark(last.col, last.row, HM_TROOP);
    // Held between 0 and the list's size, so the resize below can only shorten the list.
    size_t first = std::min(static_cast<size_t>(std::max<int>(last.hexesBefore, 0)), route.hexes.size());
    for (size_t i = first; i < route.hexes.size(); ++i)
        ClearHexMark(route.hexes[i].col, route.hexes[i].row, HM_ROUTE);
    route.hexes.resize(first);
    if (route.legs.size() == 1)
        ClearHexMark(troopHex.col, troopHex.row, HM_ROUTE);
    else
        SetHexMark(troopHex.col, troopHex.row, HM_ROUTE);
    // A route may cross itself: clearing the removed leg can take marks from hexes that earlier
    // legs still use, so the rest is marked again.
    for (HexPoint hex : route.hexes)
        SetHexMark(hex.col, hex.row, HM_ROUTE);
    route.legs.pop_back();

    HexPoint end = route.legs.empty() ? troopHex : HexPoint{route.legs.back().col, route.legs.back().row};
    int cost = route.legs.empty() ? 0 : route.legs.back().cost;
    if (!route.legs.empty())
        SetHexMark(end.col, end.row, HM_ROUTE);
    SetHexMark(end.col, end.row, HM_TROOP);
    if (command.activeMoveRange)
        command.activeMoveRange->start = end;
    MarkMoveRange(cost);
    outCol = end.col;
    outRow = end.row;
}

void VRHCGame::ClearRouteWaypoints()
{
    HexPoint troopHex = ActingTroopHex(*this);
    ClearHexMark(troopHex.col, troopHex.row, HM_ROUTE);
    SetHexMark(troopHex.col, troopHex.row, HM_TROOP);
    if (!route.hexes.empty())
        ClearHexMark(route.hexes.front().col, route.hexes.front().row, HM_ROUTE | HM_TROOP);
    SetHexMark(troopHex.col, troopHex.row, HM_MOVE);
    route.hexes.clear();
    RedrawMap(*this);
}

void VRHCGame::StoreAutoMoveOrders(int follow, int x, int y)
{
    if (troopGroup.slots.empty())
        return;
    const TroopRecord* leader = GetTroop(command.actingCountry, troopGroup.slots.front());
    AutoMoveOrder order;
    // Legs beyond the block's room were refused when planned; a longer list is cut here.
    int legs = std::min(static_cast<int>(route.legs.size()), AUTO_MOVE_LEGS);
    // The last leg is the target, not a waypoint: 3 legs give 2 waypoints and a target at legs[2].
    // An empty route has no waypoints and aims at the leader's own hex.
    order.waypointCount = std::max(legs - 1, 0);
    for (int i = 0; i < order.waypointCount; ++i)
        order.waypoints[i] = {route.legs[static_cast<size_t>(i)].col, route.legs[static_cast<size_t>(i)].row};
    order.follow = follow == 1;
    // A follow order names a troop, not a hex: x is its country and y its slot, as
    // MarkAutoMoveRoute reads them back.
    if (order.follow) {
        order.targetA = x;
        order.targetB = y;
    } else if (legs > 0) {
        order.targetA = route.legs[static_cast<size_t>(legs - 1)].col;
        order.targetB = route.legs[static_cast<size_t>(legs - 1)].row;
    } else if (leader) {
        order.targetA = leader->col;
        order.targetB = leader->row;
    }
    // One order serves the whole group and only the leader link differs: 0 for the first slot, the
    // first slot's number plus the offset for the others.
    for (size_t i = 0; i < troopGroup.slots.size(); ++i) {
        TroopRecord* troop = GetTroop(command.actingCountry, troopGroup.slots[i]);
        if (!troop)
            continue;
        order.leaderLink = i == 0 ? 0 : troopGroup.slots.front() + AUTO_MOVE_LEADER_LINK;
        PackAutoMoveOrder(order, *troop);
    }
}

void VRHCGame::MarkAutoMoveRoute()
{
    const TroopRecord* troop = GetTroop(command.actingCountry, command.actingSlot);
    AutoMoveOrder order;
    if (!troop || !UnpackAutoMoveOrder(*troop, order))
        return;
    // The route as the troop would fly or drive it on an empty map, as far as its fuel reaches.
    VRHCMoveRange range(*this, command.actingCountry, command.actingSlot);
    range.budget = troop->fuel;
    range.markTroops = 0;
    std::vector<HexPoint> points(order.waypoints, order.waypoints + order.waypointCount);
    if (!order.follow)
        points.push_back({order.targetA, order.targetB});
    HexPoint start{troop->col, troop->row};
    for (HexPoint point : points) {
        range.start = start;
        range.Compute();
        std::vector<HexPoint> path;
        // An unreachable point is left out and start stays put, so the next point is sought from
        // the last one reached.
        if (!range.BuildPath(point.col, point.row, path, -1) || path.empty())
            continue;
        for (HexPoint hex : path)
            SetHexMark(hex.col, hex.row, HM_AUTO_ROUTE);
        SetHexMark(path.back().col, path.back().row, HM_AUTO_LEG_END);
        start = path.back();
    }
    if (!order.follow)
        return;
    int country = order.targetA;
    int slot = order.targetB;
    const TroopRecord* followed = country < COUNTRY_COUNT && slot < GetTroopCount(country) ? GetTroop(country, slot) : nullptr;
    const CountryRecord* record = country < COUNTRY_COUNT ? &countryTables.countries[country] : nullptr;
    // followed is set only for a country below COUNTRY_COUNT, the same test that fills record, so
    // record needs no check of its own. The last condition keeps the mark from giving away a troop
    // the acting country cannot see.
    if (followed && record->control != CC_OUT_OF_PLAY && record->status == CS_ALIVE && followed->GetStatus() == 1 &&
        !followed->HasFlag(TF_IN_PRODUCTION) && !followed->HasFlag(TF_BOARDED) &&
        (IsAllied(command.actingCountry, country) || IsTroopVisibleTo(command.actingCountry, country, slot)))
        SetHexMark(followed->col, followed->row, HM_AUTO_LEG_END);
}

void VRHCGame::ClearAutoMoveRouteMarks()
{
    ClearHexMarks(HM_AUTO_ROUTE | HM_AUTO_LEG_END);
}
