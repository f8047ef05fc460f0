// The think action of last resort for most troops (code 14): advance on the enemy, to a mission target
// it holds, an enemy building it reaches, toward the nearest enemy home, or at least out of a carrier
// that runs dry or a building it is housed in.
#pragma once
#include "think_action.h"

class VRHCThinkAdvanceAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanB() override;
    int Execute() override;

    uint8_t found = 0;
    HexPoint target{-1, -1};
    int32_t purpose = AP_MOVE_OUT_OF_ZONES;

private:
    void Take(HexPoint hex);
    bool HoldsMissionTarget();
    bool FindEnemyBuilding();
    bool StepTowardEnemyHome();
    bool StepTowardSafeAirStop();
    bool LeaveEmptyingCarrier();
    bool LeaveHousingBuilding();
    int ChooseHomeCountry(const class VRHCMoveRange& range);
};
