// The engineers' think actions: bridging water towards other land, destroying enemy buildings and
// bridges, breaking weak bridges nearby, repairing and road building, and clearing or sweeping mines.
#pragma once
#include "references.h"
#include "think_action.h"

class VRHCHexSearch;

// Code 26: bridge water towards land the troop cannot already walk to (order TOK_BRIDGE).
class VRHCThinkBridgeAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

    // With the stance: the far bank may be bridged to from the working hex.
    bool PassesTerritoryTest(HexPoint working, HexPoint farBank) const;

private:
    // The far bank costs more than the walk that counts as "already joined" from the working hex.
    bool IsFarBankCutOff(HexPoint working, HexPoint farBank) const;
};

// Code 33: destroy an enemy building within reach, or when defending a bridge into hostile ground
// (order TOK_DEMOLISH).
class VRHCThinkDemolishAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

private:
    bool PlanBridgeApproach(TroopRecord& troop);
    // The demolition target of the order; (-1, -1) when it is gone.
    HexPoint OrderTarget(const TroopRecord& troop) const;
};

// Code 44: destroy a weak temporary bridge with an enemy stack on it, or one with an open end, from a
// safe hex beside it.
class VRHCThinkBreakBridgeAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanB() override;
    int Execute() override;

    int32_t standCol = -1;
    int32_t standRow = -1;
    int32_t targetCol = -1;
    int32_t targetRow = -1;

private:
    // The first hit with a safe stop beside it becomes the target.
    bool ChooseStand(const VRHCHexSearch& search);
};

// Code 34: repair a damaged allied building (order TOK_REPAIR_BUILDING).
class VRHCThinkRepairBuildingAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;
};

// Code 35: build a road from the supply network to an own building without road service (order TOK_ROAD).
class VRHCThinkRoadAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;
};

// Code 40: clear the known land mines, else sweep the known sea mines, next to the troop.
class VRHCThinkClearMinesHereAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanB() override;
    int Execute() override;
};

// Code 41: go and clear a known mine that closes a passage (order TOK_CLEAR_MINES).
class VRHCThinkClearMinesAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

    // The neighbour of the mine to work from; (-1, -1) when none.
    HexPoint FindStandHex(HexPoint mine, bool needEndOfAction) const;
};
