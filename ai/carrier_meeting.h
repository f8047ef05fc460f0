// Where a carrier and the capture troop it serves meet and where it sets the troop down near the
// building, and how long both legs take together.
#pragma once
#include "references.h"
#include <cstdint>
#include <memory>

class VRHCGame;
class VRHCMoveRange;

// A troop's range for the capture and carrier plans: its fuel as budget, troops, zones and interception
// areas marked, known mines impassable, the AI scope only, the second cost grid, stop hexes marked.
std::unique_ptr<VRHCMoveRange> MakePlanRange(int country, int slot);

class VRHCCarrierMeetingPlan {
public:
    VRHCCarrierMeetingPlan(VRHCGame& game, int country, int carrierSlot, int passengerSlot, int building,
                           const VRHCMoveRange& carrierRange);
    // False when no drop hex, or for a passenger not aboard no meeting hex, is found.
    bool Run();

    int32_t turns = -1;
    int32_t cost = 0;
    HexPoint drop{-1, -1};      // where the carrier sets the passenger down, near the building
    HexPoint meeting{-1, -1};   // where the passenger boards; none while it is aboard

private:
    VRHCGame& game;
    int32_t country;
    int32_t carrierSlot;
    int32_t passengerSlot;
    int32_t building;
    const VRHCMoveRange& carrierRange;
};
