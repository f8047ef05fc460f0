// Think actions that take buildings: a capture troop takes the cheapest building it reaches this turn,
// and a carrier pairs with the capture infantry it will ferry.
#pragma once
#include "references.h"
#include "think_action.h"
#include <memory>

class ThinkReachSet;
struct BuildingRecord;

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

// Infantry that captures (code 2): keeps its capture order while no other troop is assigned the
// building or gets there sooner, boards its planned carrier when that is quicker, else picks the
// worthiest building in reach or the nearest one of a block with buildings not on its side.
class VRHCThinkInfantryCaptureAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

private:
    bool MayTake(int buildingPlusOne) const;   // unowned, or its owner is not allied
    bool IsReachableThisTurn(HexPoint hex) const;
    int TurnsTo(const VRHCMoveRange& range, int troopSlot, HexPoint hex) const;
    int FindRideCarrier();
    void RideIfQuicker();
    bool PlanBlockBuilding(int carrier, const VRHCMoveRange* carrierRange);
    void WriteOrder(HexPoint hex, int buildingPlusOne, int carrier, bool byCarrier);
};

// Capture troops with a building from the capture group stage (code 3): near buildings are captured
// at once; farther ones by riding the planned carrier (meet it, board, be set down near the building).
class VRHCThinkAssignedCaptureAction : public VRHCThinkAction {
public:
    VRHCThinkAssignedCaptureAction(VRHCGame& game, int country, int slot, int stance);
    ~VRHCThinkAssignedCaptureAction() override;
    bool PlanA() override;
    int Execute() override;

private:
    int RideCarrier(int carrier, int building);
    void MoveCarrier(int carrier, HexPoint to);
    bool CarrierStandsOn(int carrier, HexPoint hex) const;
    void RebuildReach();

    std::unique_ptr<ThinkReachSet> ownReach;   // the ranges after the carrier moved the troop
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

// Code 4: the paired carrier also serves its capture troop: it meets it on the way to its assigned
// building, or carries it to the nearest building it may take and sets it down there.
class VRHCThinkFerryCapturerAction : public VRHCThinkPairCapturerAction {
public:
    using VRHCThinkPairCapturerAction::VRHCThinkPairCapturerAction;
    int Execute() override;

private:
    int MeetForAssignedBuilding(int partner, int building);
    HexPoint ChooseDropOff(int partner);
    bool MayStayOutAt(HexPoint hex, const BuildingRecord& building);
};
