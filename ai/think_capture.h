// Think actions that take buildings: a capture troop takes the cheapest building it reaches this turn,
// and a carrier pairs with the capture infantry it will ferry.
#pragma once
#include "references.h"
#include "think_action.h"

// Capture troops: the assigned building when reachable this turn, else the cheapest acceptable building
// reachable this turn; an own troop standing on it is moved away first.
class VRHCThinkNearestCaptureAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanB() override;
    int Execute() override;

    HexPoint target{-1, -1};

private:
    bool IsReachableThisTurn(int col, int row) const;
};

// Carriers without the capture ability pair with capture infantry (order 5): the first they carry,
// else the nearest that has no planned carrier.
class VRHCThinkPairCapturerAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;

protected:
    bool IsCaptureTroop(int partnerSlot);
};
