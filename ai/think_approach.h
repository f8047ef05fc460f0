// The think action that closes in on a building not allied to the country (order 12): a random near
// building where the troop's side is weak, held for a few turns, approached from a covered hex.
#pragma once
#include "think_action.h"

class VRHCThinkApproachBuildingAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

    // By stance (attack, defence, balanced): how many turns an order lasts, how many troops may close
    // in on one building.
    int GetOrderLifetime() const;
    int GetCrowdLimit() const;
};
