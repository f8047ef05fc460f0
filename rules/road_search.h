// Road routes for the computer player: the supply-connected places reachable from a hex along roads
// and the ground where roads may be built, and the first step from a hex towards a goal's road network.
#pragma once
#include "hex_geometry.h"
#include <cstdint>
#include <deque>
#include <vector>

class VRHCGame;

// One object serves one call: its grids are not cleared between calls.
class VRHCRoadSearch {
public:
    static constexpr int MAX_GOALS = 10;

    // Flag bits of a hex.
    enum : uint8_t {
        RF_GOAL = 0x01,
        RF_GOAL_REACHED = 0x02,
        RF_GOAL_NETWORK = 0x04,   // part of the goal's road network (route search)
        RF_SEEN = 0x08,           // taken by a road flood
    };

    // The form without a game searches the game in play; the game's own code passes its game.
    explicit VRHCRoadSearch(int country);
    VRHCRoadSearch(const VRHCGame& game, int country);
    VRHCRoadSearch(const VRHCRoadSearch&) = delete;
    VRHCRoadSearch& operator=(const VRHCRoadSearch&) = delete;

    // Results: at most 10 goal hexes (buildings of the country or its allies on their owner's supply
    // line, and supply-line hexes), nearest to the start's road network first.
    void CollectGoalsFrom(int col, int row);
    // out = the first step from the start towards the goal's road network; out.col = -1 (the row
    // untouched) when there is none. Results hold the walk back from where the network was met.
    void FindRouteStep(int startCol, int startRow, int goalCol, int goalRow, HexPoint& out);

    const std::vector<HexPoint>& GetResults() const { return results; }
    int GetStep(int col, int row) const;   // -1 when unreached or off the map
    uint8_t GetFlags(int col, int row) const;

private:
    bool OnGrid(int col, int row) const { return col >= 0 && row >= 0 && col < width && row < height; }
    size_t Index(int col, int row) const { return static_cast<size_t>(col + row * width); }
    bool IsFriendlyIntactBuilding(int col, int row) const;
    void MarkGoals();
    void RoadFlood(HexPoint start);
    void Expand();
    void WalkBack(HexPoint& out);

    const VRHCGame& game;
    int32_t country;
    int32_t width;
    int32_t height;
    std::vector<int32_t> steps;
    std::vector<uint8_t> flags;
    std::deque<HexPoint> queue;
    std::vector<HexPoint> results;
    uint8_t goalMode = 0;
    uint8_t met = 0;
    HexPoint meetingPoint{0, 0};
};
