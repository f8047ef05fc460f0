// The helpers the think action classes share: staying put, and a move-only action for the troop
// itself or for another (a carrier, a partner).
#pragma once
#include "think_action.h"

// The troop stays where it is: off the map only marked acted, else a move to its own hex ends its action.
void HoldPosition(VRHCThinkAction& action);

// A site for a troop that sets up near an own building: a random stop within 4 of the building that lies
// no farther from the home than the building (at least 4); one draw when there are stops. False: none.
bool DrawSiteNearBuilding(VRHCThinkAction& action, const struct BuildingRecord& building, HexPoint& site);

// A move-only action: always planned, moves to the target hex when one is set.
class VRHCThinkMoveAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override { return true; }
    int Execute() override;

    HexPoint target{-1, -1};
};
