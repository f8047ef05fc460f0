// The computer player's planning over several troops at once: the home reserve kept near home, and the
// capture group stage that gives the front's buildings to the capture troops best placed to take them.
#pragma once
#include "think_action.h"
#include <cstdint>
#include <memory>
#include <vector>

class VRHCGame;
class VRHCMoveRange;

inline constexpr int CAPTURE_PLAN_PLACES = 12;
inline constexpr int CAPTURE_TURNS_LIMIT = 1000;   // an estimate beyond this never wins a building

// Before the script: one troop of each reserve group (tanks, artillery, air defence), the one nearest
// home, is held back near home unless the group already has one.
class VRHCHomeReservePass {
public:
    void Run(VRHCGame& game, int country);
};

// One capture troop's estimates for the buildings of the stage.
struct CapturePlanEntry {
    uint16_t slot = 0;
    struct Place {
        uint16_t building = 0;   // index + 1, 0 = empty
        uint16_t turns = 0;
        uint16_t cost = 0;
    } places[CAPTURE_PLAN_PLACES];
};

// How many front buildings the stage hands out: half the capture troops (rounded up), at most the
// ranked buildings and the plan's twelve places.
int CaptureGroupSize(int captureTroops, int rankedBuildings);

// Gives each of the buildings, in rank order, to the unassigned troop of the table that holds an
// estimate for it with the fewest turns, then the lowest cost (the first on full ties); an estimate
// above 1000 turns never wins. assigned[i] receives the building index + 1 of entry i, 0 for none.
void AssignCaptureBuildings(const std::vector<CapturePlanEntry>& table, const std::vector<int>& buildings,
                            std::vector<int>& assigned);

// A capture troop's estimate of the turns and the cost to reach a building.
class VRHCCapturePlan {
public:
    VRHCCapturePlan(VRHCGame& game, int country, int slot);
    ~VRHCCapturePlan();
    bool Estimate(int building, int& turns, int& cost);

private:
    VRHCGame& game;
    int country;
    int slot;
    int carrier = -1;   // the planned carrier's slot, -1 for none
    std::unique_ptr<VRHCMoveRange> range;
    std::unique_ptr<VRHCMoveRange> carrierRange;
};

class VRHCCaptureGroupStage {
public:
    VRHCCaptureGroupStage(VRHCGame& game, int country, int stance);
    void Run();

    // The building each capture troop was given, for the tests: (slot, index + 1).
    const std::vector<std::pair<int, int>>& GetAssignments() const { return assignments; }

private:
    VRHCGame& game;
    int country;
    int stance;
    std::vector<std::pair<int, int>> assignments;
};
