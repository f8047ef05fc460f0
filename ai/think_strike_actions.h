// The think actions that strike places rather than troops: bombing an enemy building, jamming the
// widest-seeing enemy aircraft, shelling a minefield, point fire beside an enemy troop, and bombing a
// bridge or an enemy stack.
#pragma once
#include "think_action.h"

// Code 12: bomb an enemy building within reach (order TOK_BOMB_BUILDING).
class VRHCThinkBombBuildingAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

    int32_t rangeFactor = 2;   // move points times this bound the search; -1: the fuel instead
};

// Code 31: jam the enemy aircraft that sees farthest (order TOK_JAM).
class VRHCThinkJamAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

private:
    bool FindTarget(int radius, int& targetCountry, int& targetSlot);
};

// Code 42: shell the known minefield with the most mines in range (rule option 46).
class VRHCThinkShellMinefieldAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanB() override;
    int Execute() override;

    HexPoint target{-1, -1};
    int32_t armament = -1;
};

// Code 43: fire at an open hex beside an enemy troop (rule option 46).
class VRHCThinkPointFireAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanB() override;
    int Execute() override;

    HexPoint firing{-1, -1};
    HexPoint target{-1, -1};
    int32_t armament = -1;
};

// Code 45: bomb a weak bridge or an enemy stack on one (rule option 15).
class VRHCThinkBombBridgeAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanB() override;
    int Execute() override;

    HexPoint firing{-1, -1};
    HexPoint target{-1, -1};
};
