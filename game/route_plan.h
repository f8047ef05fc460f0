// The route planned for the acting troop: the legs the person has marked, the path's hexes, and a
// route walked as it stands (automatic moves). Cleared when a troop command begins.
#pragma once
#include "references.h"
#include <cstdint>
#include <vector>

// One leg of the route being planned: its end, the cost from the troop's hex to it, and the number of
// route hexes before it.
struct RouteLegRecord {
    int32_t col;
    int32_t row;
    int16_t cost;
    int16_t hexesBefore;
};

struct RoutePlan {
    std::vector<RouteLegRecord> legs;
    std::vector<HexPoint> hexes;      // the planned path's hexes in walking order
    std::vector<HexPoint> straight;   // a planned route walked as it stands
};
