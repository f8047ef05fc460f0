// The think actions that keep troops fuelled, armed and at strength: refuelling and resupply (8), the
// troop's own auto-move order (9), replenishing at a building (22), supply troops serving others (32),
// merging weak troops (37, 38), and the armament-pack choice of refuelling and replenishing.
#pragma once
#include "think_action.h"
#include "map_cell.h"
#include <vector>

struct TroopRecord;
struct WeaponRecord;

// The slot of the current pack is empty; on the sea surface, more than one armed slot is empty or
// less than four tenths of the whole load is left.
bool IsAmmunitionLow(const TroopRecord& troop, const WeaponRecord& weapon);
// Fuel below half of the current pack's capacity.
bool IsBelowHalfFuel(const TroopRecord& troop, const WeaponRecord& weapon);

// Which pack to rearm to against the main enemy's troops as they stand, layer by layer.
class VRHCRearmPackChooser {
public:
    // building: index + 1 of where the rearming happens, -1 for none (a carrier, or only asking).
    VRHCRearmPackChooser(VRHCGame& game, int country, int slot, int building);
    int Choose();   // the pack, or -1 to keep the current one
    bool IsCurrentPackUseful();

    int32_t country;
    int32_t slot;
    int32_t building;
    int32_t enemies[ALTITUDE_LAYERS] = {};

private:
    void ListCandidates(std::vector<int>& out) const;
    bool HasEnemiesOn(int layer) const;

    VRHCGame& game;
};

// Pack and source of a rearm at a building (source 8), when the chooser picks a pack there.
void ChooseRearmAtBuilding(VRHCGame& game, int country, int slot, HexPoint hex, int& purpose, int32_t& pack,
                           int32_t& source);

// Code 8: to a carrier, a supplier or a refuelling building in time, rearming on the way where it pays.
class VRHCThinkRefuelAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

private:
    bool NeedsService();
    bool PlanLastCarrier(bool need);
    bool PlanSupplier(bool need, int state);
    bool PlanBuilding(bool need);
    bool TakeLandingPlace(HexPoint& target, int& purpose, int32_t& arg1, int32_t& arg2);
    void FollowOrder(HexPoint& target, int& purpose, int32_t& arg1, int32_t& arg2);
};

// Code 9: the troop's standing auto-move order, carried out as the person gave it.
class VRHCThinkAutoMoveAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    int Execute() override;
};

// Code 22: to a building that brings members and strength back, while the country can pay for it.
class VRHCThinkReplenishAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;
    // keep: an order is kept until full strength; a new one starts only at half.
    virtual bool IsServiceWorthwhile(bool keep);
};

// Code 32: a supply vehicle, ship or tanker stays by a troop waiting for it, else goes to the own troop
// lowest on fuel that no other supplier serves.
class VRHCThinkSupplyTroopAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanB() override;
    int Execute() override;

private:
    bool HoldsForWaitingTroop();
};

// Codes 37 (two moves) and 38 (one move): a troop at half strength or less joins an own troop of its
// kind, the largest combined troop first.
class VRHCThinkMergeAction : public VRHCThinkAction {
public:
    VRHCThinkMergeAction(VRHCGame& game, int country, int slot, int stance, int rangeFactor);
    bool PlanB() override;
    int Execute() override;

    HexPoint stand{-1, -1};
    int32_t partner = -1;   // country | slot << 16
    int32_t members = 0;
    int32_t rangeFactor;
};
