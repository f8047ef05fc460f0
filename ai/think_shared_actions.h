// The helpers the think action classes share: staying put, and a move-only action for the troop
// itself or for another (a carrier, a partner).
#pragma once
#include "think_action.h"
#include <vector>

// The troop stays where it is: off the map only marked acted, else a move to its own hex ends its action.
void HoldPosition(VRHCThinkAction& action);

// A site for a troop that sets up near an own building: of the listed building indices one drawn at
// random, then a random stop within 4 of it that lies no farther from the home than it (at least 4); a
// draw for each. False when the list is empty or the building has no such stop.
bool DrawSiteNearBuilding(VRHCThinkAction& action, const std::vector<int>& buildings, int& building, HexPoint& site);

// A move-only action: always planned, moves to the target hex when one is set.
class VRHCThinkMoveAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override { return true; }
    int Execute() override;

    HexPoint target{-1, -1};
};
