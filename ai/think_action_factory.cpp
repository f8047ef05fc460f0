// The think action classes by code. A code whose class is not in the build creates nothing, so the
// engine offers the troop the next code of its row.
#include "think_action_factory.h"
#include "think_action.h"
#include "think_advance.h"
#include "think_approach.h"
#include "think_capture.h"
#include "think_engineering.h"
#include "think_escort.h"
#include "think_scouting.h"
#include "think_fire_actions.h"
#include "think_strike_actions.h"
#include "think_transport.h"
#include "think_supply.h"

namespace {

using ActionMaker = std::unique_ptr<VRHCThinkAction> (*)(VRHCGame&, int, int, int);

// Makes one plain function per action class, each with the signature ActionMaker expects, so that
// its address can sit in the table. It serves the classes whose constructor takes nothing beyond
// game, country, slot and stance; a class with a further argument needs a wrapper of its own, as
// below.
template <class Action>
std::unique_ptr<VRHCThinkAction> Make(VRHCGame& game, int country, int slot, int stance)
{
    // The pointer converts to the base class on return, so an Action that does not derive from
    // VRHCThinkAction fails to compile.
    return std::make_unique<Action>(game, country, slot, stance);
}

// A plain function pointer can carry no data, so the mask is fixed at compile time as a template
// argument. Codes 49, 50 and 51 thus share one class and differ in the single bit passed: 4, 8 or
// 16.
template <int RegionMask>
std::unique_ptr<VRHCThinkAction> MakeFetchTroops(VRHCGame& game, int country, int slot, int stance)
{
    return std::make_unique<VRHCThinkFetchTroopsAction>(game, country, slot, stance, RegionMask);
}

// Codes 18, 19 and 20 become the same class with Domain 0, 1 and 2. Swapping these table lines
// would change the domain behind a code without a compile error.
template <int Domain>
std::unique_ptr<VRHCThinkAction> MakeAccompany(VRHCGame& game, int country, int slot, int stance)
{
    return std::make_unique<VRHCThinkAccompanyAction>(game, country, slot, stance, Domain);
}

// The factor runs against the code order: 37 passes 2 and 38 passes 1.
template <int RangeFactor>
std::unique_ptr<VRHCThinkAction> MakeMerge(VRHCGame& game, int country, int slot, int stance)
{
    return std::make_unique<VRHCThinkMergeAction>(game, country, slot, stance, RangeFactor);
}

// Indexed by code, one line per code; null where no class is bound (0, 36, and the groups still to come).
const ActionMaker ACTION_MAKERS[THINK_ACTION_CODES] = {
    nullptr,                                   // 0
    &Make<VRHCThinkScoutAction>,               // 1
    &Make<VRHCThinkInfantryCaptureAction>,     // 2
    &Make<VRHCThinkAssignedCaptureAction>,     // 3
    &Make<VRHCThinkFerryCapturerAction>,       // 4
    &Make<VRHCThinkPairCapturerAction>,        // 5
    &Make<VRHCThinkEscortInfantryAction>,      // 6
    &Make<VRHCThinkBlockPatrolAction>,         // 7
    &Make<VRHCThinkRefuelAction>,              // 8
    &Make<VRHCThinkAutoMoveAction>,            // 9
    &Make<VRHCThinkGuardBuildingAction>,       // 10
    &Make<VRHCThinkAttackAction>,              // 11
    &Make<VRHCThinkBombBuildingAction>,        // 12
    &Make<VRHCThinkApproachBuildingAction>,    // 13
    &Make<VRHCThinkAdvanceAction>,             // 14
    &Make<VRHCThinkSeaPatrolAction>,           // 15
    &Make<VRHCThinkEscortCapitalShipAction>,   // 16
    &Make<VRHCThinkEscortAirCarrierAction>,    // 17
    &MakeAccompany<0>,                         // 18
    &MakeAccompany<1>,                         // 19
    &MakeAccompany<2>,                         // 20
    &Make<VRHCThinkRedeployAction>,            // 21
    &Make<VRHCThinkReplenishAction>,           // 22
    &Make<VRHCThinkRadarSiteAction>,           // 23
    &Make<VRHCThinkEmplaceAction>,             // 24
    &Make<VRHCThinkNearestCaptureAction>,      // 25
    &Make<VRHCThinkBridgeAction>,              // 26
    &Make<VRHCThinkLandingPlanAction>,         // 27
    &Make<VRHCThinkBoardTransportAction>,      // 28
    &Make<VRHCThinkDeliverCargoAction>,        // 29
    &Make<VRHCThinkUnloadWaitAction>,          // 30
    &Make<VRHCThinkJamAction>,                 // 31
    &Make<VRHCThinkSupplyTroopAction>,         // 32
    &Make<VRHCThinkDemolishAction>,            // 33
    &Make<VRHCThinkRepairBuildingAction>,      // 34
    &Make<VRHCThinkRoadAction>,                // 35
    nullptr,                                   // 36
    &MakeMerge<2>,                             // 37
    &MakeMerge<1>,                             // 38
    &Make<VRHCThinkMissileAction>,             // 39
    &Make<VRHCThinkClearMinesHereAction>,      // 40
    &Make<VRHCThinkClearMinesAction>,          // 41
    &Make<VRHCThinkShellMinefieldAction>,      // 42
    &Make<VRHCThinkPointFireAction>,           // 43
    &Make<VRHCThinkBreakBridgeAction>,         // 44
    &Make<VRHCThinkBombBridgeAction>,          // 45
    &Make<VRHCThinkNavalStationAction>,        // 46
    &Make<VRHCThinkHomeReserveAction>,         // 47
    &Make<VRHCThinkSortieAction>,              // 48
    &MakeFetchTroops<4>,                       // 49
    &MakeFetchTroops<8>,                       // 50
    &MakeFetchTroops<16>,                      // 51
};

} // namespace

// The caller owns the result and has to test it for null before use. Country, slot and stance go
// on to the constructor unchecked.
std::unique_ptr<VRHCThinkAction> CreateThinkAction(VRHCGame& game, int code, int country, int slot, int stance)
{
    // The range tests come first so that the table is not read outside its bounds: -1 and 52 stop
    // there, 51 is the last index. Codes 0 and 36 pass the range and fail on their null entry. A
    // table with fewer lines than THINK_ACTION_CODES would still compile, its tail filled with
    // null, and those codes would end here too.
    if (code < 0 || code >= THINK_ACTION_CODES || !ACTION_MAKERS[code])
        return nullptr;
    return ACTION_MAKERS[code](game, country, slot, stance);
}
