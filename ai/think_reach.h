// The three movement ranges the think engine builds for the troop it scripts, each over the troop's fuel.
#pragma once
#include "think_action.h"
#include <memory>

class VRHCGame;
class VRHCMoveRange;

class ThinkReachSet {
public:
    ThinkReachSet();
    ~ThinkReachSet();
    ThinkReachSet(const ThinkReachSet&) = delete;
    ThinkReachSet& operator=(const ThinkReachSet&) = delete;

    // Scoped: troops, zones and interception areas marked, known mines impassable with the second grid,
    // the scope grid's hexes only, stop hexes marked. Free: the same over the whole map. Fuel: terrain only.
    void Build(int country, int slot);
    ThinkReachMaps Maps() const { return {scoped.get(), free.get(), fuel.get()}; }

private:
    std::unique_ptr<VRHCMoveRange> scoped;
    std::unique_ptr<VRHCMoveRange> free;
    std::unique_ptr<VRHCMoveRange> fuel;
};
