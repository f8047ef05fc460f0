// Think actions that move troops between land regions and between bases: a transport picks a landing
// region, ground troops board it, it carries and unloads them and waits while they leave, fetches own
// troops stranded where there is nothing to take, and aircraft and ships move to another allied base.
#pragma once
#include "think_action.h"

class VRHCLandRegionMap;

// The computer's land regions, or null before the map analysis exists.
const VRHCLandRegionMap* GetThinkRegions(const VRHCGame& game);
// The land region of the hex (0 = not land, or no analysis).
int GetThinkRegionId(const VRHCGame& game, int col, int row);
// The region holds buildings not on the side's side, unowned buildings or troops not on its side.
bool RegionHasTargets(const VRHCGame& game, int regionId);
// Store where rule option 6 is on and a building at the hex can house the troop's weapon; else move.
int ChooseHousingPurpose(VRHCGame& game, int country, const WeaponRecord& weapon, int col, int row);

// Code 21: air units and ships move to a random other allied base in reach that houses and refuels
// them (order 17), and go in when they can this turn.
class VRHCThinkRedeployAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;
};

// Code 30: a transport that holds the unloading order stays on its landing hex while its cargo leaves;
// without that order it does nothing and the row goes on; a stale order falls back on redeploying.
class VRHCThinkUnloadWaitAction : public VRHCThinkRedeployAction {
public:
    using VRHCThinkRedeployAction::VRHCThinkRedeployAction;
    bool PlanA() override;
    int Execute() override;

    uint8_t skip = 0;
};

// Code 48: a housed transport leaves its building for a random hex it reaches.
class VRHCThinkSortieAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    int Execute() override;
};

// Code 27: transport aircraft and ships choose where to land (order 22) or drop (order 26): a hex of a
// region with targets, not too near within the region they stand in, no farther from the main enemy.
class VRHCThinkLandingPlanAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

    uint8_t arrived = 0;

private:
    bool PlanNearLanding();
    bool PlanRegionLanding();
    void GiveLandingOrder(HexPoint hex);
};

// Code 28: ground troops board a suitable transport (order 23) unless they already stand where the
// fighting is, and stay aboard until it reaches its target.
class VRHCThinkBoardTransportAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

    uint8_t handled = 0;

private:
    bool MayBoard(int candidate, int range);
};

// Code 29: a transport waits for its boarders (and for more cargo at a base), carries them to its
// landing or drop hex and takes the unloading order there; it always ends the troop's row.
class VRHCThinkDeliverCargoAction : public VRHCThinkAction {
public:
    using VRHCThinkAction::VRHCThinkAction;
    bool PlanA() override;
    int Execute() override;

private:
    bool PlanDropOrder();
    bool IsWaitingForBoarders();
    bool WaitsForMoreCargo();
};

// Codes 49, 50, 51: a transport fetches own troops from a region without targets that it can reach
// (order 35 at the pick-up hex), the region's features meeting its mask (4, 8 or 16).
class VRHCThinkFetchTroopsAction : public VRHCThinkAction {
public:
    VRHCThinkFetchTroopsAction(VRHCGame& game, int country, int slot, int stance, int regionMask)
        : VRHCThinkAction(game, country, slot, stance), regionMask(regionMask)
    {
    }
    bool PlanA() override;
    bool PlanB() override;
    int Execute() override;

    int32_t regionMask;

private:
    bool TestRegion(int regionId, int& found);
    void PlanMeeting(int troopSlot);
};
