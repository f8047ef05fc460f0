// Road prints of the map tool.
#include "road_print.h"
#include "game.h"
#include "hex_grid_text.h"
#include "road_search.h"
#include "supply_line.h"
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Each hex is drawn as two characters: GroundCharacter gives the first, and the second is the mark
// chosen by the print that uses this legend.
const char LEGEND[] =
    "Grid: H building of the country or an ally on its supply line, h another building, = road,\n"
    "  . ground that takes a road; then S start, G goal, * route step, g goal found, n goal's network,\n"
    "  + on the country's supply line\n";

// The searches and both prints read the supply state left here, so this runs before any search.
// The country stays the current one afterwards.
void RebuildSupplyLines(VRHCGame& game, int country)
{
    game.turn.state.currentCountry = static_cast<uint16_t>(country);
    game.RefreshSupplyLines();
}

// Tests run from the most specific to the least: a building hides a road, and a road hides the
// terrain beneath it.
char GroundCharacter(const VRHCGame& game, int country, int col, int row)
{
    if (const BuildingRecord* building = game.GetBuildingAt(col, row)) {
        // Owners are stored as country + 1, so a stored 3 is country 2. A stored 0 gives -1, which
        // the test for 0 below keeps away from IsAllied.
        int owner = building->owner - 1;
        bool friendly = building->owner != 0 && (owner == country || game.IsAllied(country, owner));
        return friendly && (building->supplyFlags & BSF_OWNER_LINE) ? 'H' : 'h';
    }
    if (VRHCSupplyLineMap::GetHexConnections(col, row))
        return '=';
    const TerrainRecord* terrain = game.GetEffectiveTerrain(col, row);
    return terrain && (terrain->flags & TERRAIN_ROAD_SITE) ? '.' : ' ';
}

bool Contains(const std::vector<HexPoint>& hexes, HexPoint hex)
{
    return std::find(hexes.begin(), hexes.end(), hex) != hexes.end();
}

void PrintHexes(const char* label, const std::vector<HexPoint>& hexes)
{
    printf("%s", label);
    for (HexPoint hex : hexes)
        printf(" %d,%d", hex.col, hex.row);
    printf("\n");
}

} // namespace

void PrintRoadGoals(VRHCGame& game, int country, HexPoint from)
{
    RebuildSupplyLines(game, country);
    VRHCRoadSearch search(country);
    search.CollectGoalsFrom(from.col, from.row);
    const std::vector<HexPoint>& goals = search.GetResults();
    printf("road goals of country %d from %d,%d:\n%s", country, from.col, from.row, LEGEND);
    printf("%s", DrawHexGrid(game.GetMapWidth(), game.GetMapHeight(), [&](int col, int row) {
                     HexPoint hex{col, row};
                     // The first match wins: a goal that is also on the supply line shows 'g', and
                     // the start shows 'S' whatever else it is.
                     char mark = hex == from                                         ? 'S'
                                 : Contains(goals, hex)                              ? 'g'
                                 : game.GetOccupancyCell(col, row)->supplyReached ? '+'
                                                                                    : ' ';
                     // The braces build a string of exactly these two characters; parentheses
                     // would read the first one as a repeat count.
                     return std::string{GroundCharacter(game, country, col, row), mark};
                 }).c_str());
    PrintHexes("goals, nearest first:", goals);
}

// Walks the route by asking a new search for one step at a time, starting each from the hex the
// last one returned. The hexes are gathered first and drawn afterwards.
void PrintRoadRoute(VRHCGame& game, int country, HexPoint from, HexPoint goal)
{
    RebuildSupplyLines(game, country);
    std::vector<HexPoint> steps;
    std::vector<HexPoint> network;
    HexPoint at = from;
    bool reached = false;
    // Every step leads one hex nearer the network, so a route never needs more steps than the map has hexes.
    for (int call = 0; call < game.GetMapWidth() * game.GetMapHeight() && !reached; ++call) {
        VRHCRoadSearch search(country);
        HexPoint next{0, 0};
        search.FindRouteStep(at.col, at.row, goal.col, goal.row, next);
        // The network is copied from the first search that marks any of it, because each search
        // and its flags are gone at the end of its pass.
        if (network.empty()) {
            for (int row = 0; row < game.GetMapHeight(); ++row)
                for (int col = 0; col < game.GetMapWidth(); ++col)
                    if (search.GetFlags(col, row) & VRHCRoadSearch::RF_GOAL_NETWORK)
                        network.push_back({col, row});
        }
        // A column of -1 means the search found no step. Here 'at' keeps the last hex reached,
        // which the closing message names.
        if (next.col == -1)
            break;
        steps.push_back(next);
        at = next;
        // This reads the flags of the same search that chose the step, so it must come before the
        // next pass makes a new one.
        reached = (search.GetFlags(at.col, at.row) & VRHCRoadSearch::RF_GOAL_NETWORK) != 0;
    }
    printf("road route of country %d from %d,%d to the network of %d,%d:\n%s", country, from.col, from.row, goal.col,
           goal.row, LEGEND);
    printf("%s", DrawHexGrid(game.GetMapWidth(), game.GetMapHeight(), [&](int col, int row) {
                     HexPoint hex{col, row};
                     // Steps are tested before the network, so the last step of a finished route
                     // shows '*' although it is also a network hex.
                     char mark = hex == from                ? 'S'
                                 : hex == goal              ? 'G'
                                 : Contains(steps, hex)     ? '*'
                                 : Contains(network, hex)   ? 'n'
                                                            : ' ';
                     return std::string{GroundCharacter(game, country, col, row), mark};
                 }).c_str());
    PrintHexes("steps:", steps);
    if (reached)
        printf("reached the goal's road network in %zu steps\n", steps.size());
    else
        printf("no road route from %d,%d\n", at.col, at.row);
}
