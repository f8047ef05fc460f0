// The think actions that shoot: the general attack, emplacing a towed gun or launcher and firing from
// its site, and launching a troop's missile; and the home reserve's hold near home.
#pragma once
#include "think_action.h"

// Code 11: the attack evaluation's choice, carried out.
class VRHCThinkAttackAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanB() override;
    int Execute() override;

    uint8_t found = 0;
    AttackChoice choice;
};

// Code 24: a towed gun or missile vehicle emplaces (its transform form) at a site near an own building
// facing the main enemy, fires from there, and packs up when empty or idle for more than 8 turns.
class VRHCThinkEmplaceAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

    uint8_t transform = 0;   // 1: transform now
    int32_t mode = 24;       // 1: fire from the site this turn
    AttackChoice choice;

private:
    bool PlanSetUp(TroopRecord& troop, const WeaponRecord& weapon);
};

// Code 39: one launch decision in three; a target hex for the first ready missile that finds one.
class VRHCThinkMissileAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanB() override;
    int Execute() override;

    int32_t mode = 0;
    HexPoint target{-1, -1};
    int32_t missileSlot = -1;
    int32_t missileWeaponId = -1;

private:
    bool PickTarget(const class VRHCHexSearch& search);
};

// Code 47: a troop of the home reserve stays near home.
class VRHCThinkHomeReserveAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    int Execute() override;
};
