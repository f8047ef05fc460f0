// VRHCRoadSearch: a road flood from the start (or the goal), then a breadth-first expansion over
// friendly buildings and the ground that takes roads, until goals are found or the goal's network met.
#include "road_search.h"
#include "game.h"
#include "supply_line.h"

// Counts steps outward over the hex grid to find places for roads or the start of a route. The
// grids steps and flags carry the state between the stages: MarkGoals, or a flood in goal mode,
// sets the flags, and Expand reads them while it numbers the hexes taken from the queue.
// CollectGoalsFrom gathers goals in the order they are reached. FindRouteStep floods from the
// goal, expands from the start and follows the numbers back. The flags must be in place before
// Expand runs.
VRHCRoadSearch::VRHCRoadSearch(int country) : VRHCRoadSearch(*GetGame(), country)
{
}

// Steps begin at -1, meaning not reached, because 0 is a real value held by the hexes the search
// starts from.
VRHCRoadSearch::VRHCRoadSearch(const VRHCGame& game, int country)
    : game(game), country(country), width(game.GetMapWidth()), height(game.GetMapHeight()),
      steps(static_cast<size_t>(width * height), -1), flags(steps.size())
{
}

int VRHCRoadSearch::GetStep(int col, int row) const
{
    return OnGrid(col, row) ? steps[Index(col, row)] : -1;
}

uint8_t VRHCRoadSearch::GetFlags(int col, int row) const
{
    return OnGrid(col, row) ? flags[Index(col, row)] : 0;
}

bool VRHCRoadSearch::IsFriendlyIntactBuilding(int col, int row) const
{
    // Owners are stored as country + 1 with 0 for nobody, so owner 3 is country 2, and the test
    // for 0 comes before the subtraction.
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    if (!building || building->owner == 0 || !building->IsIntact())
        return false;
    int owner = building->owner - 1;
    return owner == country || game.IsAllied(country, owner);
}

void VRHCRoadSearch::MarkGoals()
{
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            bool goal;
            if (const BuildingRecord* building = game.GetBuildingAt(col, row)) {
                int owner = building->owner - 1;
                goal = building->owner != 0 && (owner == country || game.IsAllied(country, owner)) &&
                       (building->supplyFlags & BSF_OWNER_LINE);
            } else {
                goal = game.GetOccupancyCell(col, row)->supplyReached != 0;
            }
            if (goal)
                flags[Index(col, row)] |= RF_GOAL;
        }
    }
}

// The start's road network: in normal mode every hex of it gets step 0 and joins the main queue; in
// goal mode it is marked as the goal's network. A hex holds the network open on every side when it is
// a building, and only along its roads otherwise.
void VRHCRoadSearch::RoadFlood(HexPoint start)
{
    std::deque<HexPoint> local;
    // The start is taken without a test, so a hex with no road still seeds the flood.
    if (goalMode)
        flags[Index(start.col, start.row)] |= RF_GOAL_NETWORK | RF_SEEN;
    else
        steps[Index(start.col, start.row)] = 0;
    local.push_back(start);
    while (!local.empty()) {
        HexPoint h = local.front();
        local.pop_front();
        if (!goalMode)
            queue.push_back(h);
        int roads = VRHCSupplyLineMap::GetHexConnections(game, h.col, h.row);
        bool building = game.GetBuildingAt(h.col, h.row) != nullptr;
        for (int direction : FLOOD_ORDER) {
            if (!(roads & (1 << direction)) && !building)
                continue;
            HexPoint n = game.GetNeighbourHex(h.col, h.row, direction);
            if (n.IsNone())
                continue;
            uint8_t& nFlags = flags[Index(n.col, n.row)];
            if (nFlags & RF_SEEN)
                continue;
            // A building neighbour needs no road bit but must be friendly and intact. On other
            // ground the neighbour's own road must point back to this hex, so a road open on one
            // side only does not connect.
            bool accepted = game.GetBuildingAt(n.col, n.row)
                                ? IsFriendlyIntactBuilding(n.col, n.row)
                                : (VRHCSupplyLineMap::GetHexConnections(game, n.col, n.row) & (1 << OppositeDirection(direction))) != 0;
            if (!accepted)
                continue;
            nFlags |= RF_SEEN;
            if (goalMode)
                nFlags |= RF_GOAL_NETWORK;
            else
                steps[Index(n.col, n.row)] = 0;
            local.push_back(n);
        }
    }
}

void VRHCRoadSearch::Expand()
{
    while (!queue.empty()) {
        HexPoint h = queue.front();
        queue.pop_front();
        int next = steps[Index(h.col, h.row)] + 1;
        for (int direction : FLOOD_ORDER) {
            HexPoint n = game.GetNeighbourHex(h.col, h.row, direction);
            if (n.IsNone())
                continue;
            size_t index = Index(n.col, n.row);
            int32_t& step = steps[index];
            // Set in goal mode only. The remaining directions are still tried, so if several
            // neighbours belong to the network, the last one in FLOOD_ORDER becomes the meeting
            // point.
            if (flags[index] & RF_GOAL_NETWORK) {
                step = next;
                meetingPoint = n;
                met = 1;
                continue;
            }
            bool improves = step == -1 || step > next;
            // A goal is recorded but not queued, so the search does not pass through it to the
            // hexes behind. Goals inside the start's own network already have step 0, which no
            // later step improves, and so stay out of the results.
            if (flags[index] & RF_GOAL) {
                if (improves) {
                    step = next;
                    flags[index] |= RF_GOAL_REACHED;
                    if (results.size() < MAX_GOALS)
                        results.push_back(n);
                }
                continue;
            }
            bool passable;
            if (game.GetBuildingAt(n.col, n.row)) {
                passable = IsFriendlyIntactBuilding(n.col, n.row);
            } else {
                const TerrainRecord* terrain = game.GetEffectiveTerrain(n.col, n.row);
                passable = terrain && (terrain->flags & TERRAIN_ROAD_SITE);
            }
            if (passable && improves) {
                step = next;
                queue.push_back(n);
            }
        }
        if (results.size() >= MAX_GOALS || met)
            return;
    }
}

void VRHCRoadSearch::CollectGoalsFrom(int col, int row)
{
    goalMode = 0;
    met = 0;
    results.clear();
    if (!OnGrid(col, row))
        return;
    MarkGoals();
    RoadFlood({col, row});
    Expand();
}

// From the meeting point down the steps to the start; the neighbours are tried in an order that turns
// with every step, so that a diagonal route zigzags rather than running along one side.
void VRHCRoadSearch::WalkBack(HexPoint& out)
{
    static constexpr int EVEN_ORDER[HEX_DIRECTIONS] = {DIR_SW, DIR_NE, DIR_W, DIR_E, DIR_NW, DIR_SE};
    static constexpr int ODD_ORDER[HEX_DIRECTIONS] = {DIR_SE, DIR_NW, DIR_E, DIR_W, DIR_NE, DIR_SW};
    HexPoint current = meetingPoint;
    // With the meeting point at step 3, results receive the hexes of steps 3, 2 and 1. The loop
    // ends at step 0 without adding the start, so the last entry is the hex next to it.
    for (int walkStep = 0; steps[Index(current.col, current.row)] != 0; ++walkStep) {
        results.push_back(current);
        int currentStep = steps[Index(current.col, current.row)];
        HexPoint best = NO_HEX;
        int bestStep = currentStep;
        for (int direction : (walkStep % 2 == 0 ? EVEN_ORDER : ODD_ORDER)) {
            HexPoint n = game.GetNeighbourHex(current.col, current.row, direction);
            if (n.IsNone())
                continue;
            int step = steps[Index(n.col, n.row)];
            if (step >= 0 && step < bestStep) {
                best = n;
                bestStep = step;
            }
        }
        // Without a lower neighbour the walk is given up: out.col keeps the -1 from FindRouteStep,
        // though results hold the hexes walked so far.
        if (best.IsNone())
            return;
        current = best;
    }
    if (!results.empty())
        out = results.back();
}

void VRHCRoadSearch::FindRouteStep(int startCol, int startRow, int goalCol, int goalRow, HexPoint& out)
{
    goalMode = 1;
    met = 0;
    results.clear();
    out.col = -1;
    if (!OnGrid(startCol, startRow) || !OnGrid(goalCol, goalRow))
        return;
    // In goal mode the flood writes flags alone and leaves steps and the queue untouched, so the
    // start set below is the single source of the expansion.
    RoadFlood({goalCol, goalRow});
    steps[Index(startCol, startRow)] = 0;
    queue.push_back({startCol, startRow});
    Expand();
    if (met)
        WalkBack(out);
}
