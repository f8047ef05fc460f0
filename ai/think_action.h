// The base of every think action: the runner that plans and carries out one action for one troop, and
// move-and-act, the step through which actions move their troop and issue the command of their purpose.
#pragma once
#include "references.h"
#include <cstdint>
#include <vector>

class VRHCGame;
class VRHCMoveRange;
struct TroopRecord;
struct WeaponRecord;
struct ThinkRunState;

// Why an action moves its troop; decides the command issued on arrival (MoveAndAct).
enum AiPurpose : int32_t {
    AP_MOVE = 0,
    AP_MOVE_OUT_OF_ZONES = 1,
    AP_CAPTURE = 2,
    AP_BOARD = 3,          // (target country, slot): the carrier
    AP_ENTER_BUILDING = 4,
    AP_DESTROY = 5,
    AP_REARM = 6,
    AP_TRANSFORM = 7,
    AP_BRIDGE = 8,
    AP_JAM = 9,
    AP_DESTROY_2 = 10,
    AP_REPAIR = 11,
    AP_ROAD = 12,
    AP_MERGE = 13,         // (target country, slot): the partner
    AP_CLEAR_MINES = 14,
    AP_SWEEP_MINES = 15,
    AP_MINE_WORK = 16,     // clearing or sweeping by the weapon's ability
    AP_MOVE_ALONG = 17,
    AP_MOVE_ALONG_2 = 18,
    AP_PURPOSE_COUNT = 19,
};

// The command issued when the troop ends on its target (-1: none); for AP_MINE_WORK the weapon decides.
int GetPurposeCommand(int purpose, int weaponFlags);
bool IsPathModePurpose(int purpose);             // the stop hex is searched along the path
bool IsSupplyNeighbourExempt(int purpose);       // the supply-neighbour rule does not apply
bool MayMoveFastForPurpose(int purpose);         // under the fast-move rule

// The three movement ranges of the scripted troop, owned by the engine.
struct ThinkReachMaps {
    VRHCMoveRange* scoped = nullptr;   // troops, zones, mines; the scope grid's hexes only; stop hexes marked
    VRHCMoveRange* free = nullptr;     // the same without the scope grid
    VRHCMoveRange* fuel = nullptr;     // terrain costs only
};

// What one side of an attack is expected to lose, priced by its weapon: EstimateExchange's account.
struct AttackStatsRecord {
    int32_t damageTaken = 0;
    int64_t ownPriceTaken = 0;
    int32_t damageDealt = 0;
    int64_t targetPriceDealt = 0;
};

// The attack choice: the target (country, or country + 100 for a missile), the hex to attack from and
// the armament; an armament of 100 + k is self-destruct with slot k.
struct AttackChoice {
    int32_t targetCountry = -1;
    int32_t targetSlot = -1;
    int32_t col = -1;
    int32_t row = -1;
    int32_t armament = -1;
};

// A capture candidate: a building hex, its distance from the acting troop, the building index.
struct CaptureCandidate {
    HexPoint hex;
    int32_t distance;
    int32_t building;
};

class VRHCThinkAction {
public:
    VRHCThinkAction(VRHCGame& game, int country, int slot, int stance);
    virtual ~VRHCThinkAction() = default;
    VRHCThinkAction(const VRHCThinkAction&) = delete;
    VRHCThinkAction& operator=(const VRHCThinkAction&) = delete;

    void SetReachMaps(const ThinkReachMaps& maps) { reach = maps; }
    void SetRunState(ThinkRunState* state) { runState = state; }

    virtual bool CanAct();
    virtual bool PlanA() { return false; }
    virtual bool PlanB() { return false; }
    virtual int Execute() { return 0; }

    // Plans and carries out the action; true when the troop is finished for this turn.
    bool Run();

    // Moves the troop towards (col, row) for the purpose and issues the purpose's command where it
    // arrives; a target out of reach this turn is put off once to the deferred pass. 1 when the troop
    // is stuck in a mined harbour.
    int MoveAndAct(int col, int row, int purpose, int32_t targetCountry, int32_t targetSlot);

    bool PreferFastMove(int col, int row);
    // Reachable within the move points, or the fast move points where fast movement is preferred there.
    bool CanReachThisTurn(int col, int row);
    void AdvanceAlongPath(const VRHCMoveRange& range, int budget, int fastBudget, int& col, int& row);
    bool CanRefuelAfter(int col, int row, int fuelLeft);
    // The troop ferries capture infantry to an unowned intact building, which will refuel it there.
    bool WillRefuelAtFerryTarget();
    int GetFuelReturnState() const;   // FuelReturnState of the troop being scripted
    bool IsStuckInMinedHarbour();
    bool FindRoadEdgeOnPath(int col, int row);
    bool ClearBlockingTroop(int blockerSlot);
    // The troop may go for a target of its own: not an air troop waiting aboard a carrier.
    bool MayLeaveCarrier();

    // ---- the attack choice and its execution (think_attack.cpp) ----
    // Whom to attack, from where and with what; stops at the first hostile country with any candidate.
    bool EvaluateAttack(int& targetCountry, int& targetSlot, int& col, int& row, int& armament);
    // Attacks when the evaluation finds a target worth it; true when it attacked.
    bool AttackIfWorthIt();
    // Always false: the outcome shows in the troop's flags.
    bool ExecuteAttack(int targetCountry, int targetSlot, int col, int row, int armament);
    // Expected damage dealt minus damage taken at the distance (-10 without an armament).
    int EstimateExchange(int targetCountry, int targetSlot, int distance, bool moving, int& armament,
                         AttackStatsRecord& stats);
    int IsTargetIsolated(int targetCountry, int targetSlot);
    // No hostile troop that sees the path to the hex can fire at the troop on it; draws once for each
    // weaker low or ground threat, which is braved on a draw of 0.
    bool IsSafeFromInterception(int col, int row);
    bool TryGroundPointAttack(int targetCountry, int targetSlot, int col, int row, int armament);
    int CountAreaTargets(int col, int row, int classMask);
    // No other troop of the country holding the capture order for the building would get there
    // sooner, or as soon for no more (capture_groups.cpp).
    bool IsBestCapturer(int buildingPlusOne, int turns, int cost);

    // ---- queries over the standing orders of the country's troops in play ----
    // The troop's order is of the kind and its partner (field A) is still in play; an order of the kind
    // whose partner is gone is ended here.
    bool KeepsPartnerOrder(int kind);
    int FindPlannedCarrier(int troopSlot);                 // slot + 1, 0 = none
    void ClearPartnerOrders(int troopSlot);
    void ClearEscortOrders(int troopSlot);
    int FindInfantryEscortOfType(int troopSlot, int weaponType);   // slot + 1, 0 = none
    int CountGuardsOfGroup(int buildingPlusOne, int typeGroup);
    int CountApproachers(int buildingPlusOne);
    bool HasCapitalShipEscortOfType(int troopSlot, int weaponType);
    bool HasAirCarrierEscortOfType(int troopSlot, int weaponType);
    int CountFollowers(int troopSlot);
    int CountBoardersOfType(int troopSlot, int weaponType);   // 57: any type
    bool IsJamTargetTaken(int targetCountry, int targetSlot);
    bool IsSupplyTargetTaken(int troopSlot);
    bool IsRoadTargetTaken(int buildingPlusOne);
    bool IsCaptureTargetTaken(int buildingPlusOne);
    bool IsBuildingAssigned(int buildingPlusOne);
    bool IsCapitalShip(int troopSlot);

    // ---- shared planning ----
    int FindServiceBuilding(int troopSlot, const VRHCMoveRange& range, bool rearmToo);   // building index, -1
    // The hex to move to this turn on the way to (col, row); (-1, -1) when none. With a home country,
    // a hex no nearer that home keeps the troop where it stands. Draws once when a hit is found.
    HexPoint StepToward(const VRHCMoveRange& range, int troopSlot, int col, int row, int homeCountry);
    void ListTargetCountries(std::vector<int>& out);      // shuffled with one draw per entry
    int ListCaptureCandidates(std::vector<CaptureCandidate>& out);
    void PlanAirDrop();
    // A random hex within the troop's fuel that it may stop on; none when there is none.
    HexPoint PickRandomStop();

    VRHCGame& game;
    int32_t country;
    int32_t slot;
    int32_t stance;
    uint8_t delegated = 0;   // a person here handed the turn over: pacts are respected
    uint8_t done = 0;
    uint8_t mayDefer = 1;
    ThinkReachMaps reach;
    uint8_t layerMask = 0;   // layers whose sight the path must keep (bombers)
    uint8_t noTransport = 0; // moves start no escort follow-up

protected:
    TroopRecord* Troop() const;
    const WeaponRecord* Weapon() const;

private:
    bool EvaluateSelfDestruct(AttackChoice& choice);
    bool EvaluateGeneral(AttackChoice& choice);
    int BuildingThreatBonus(int targetCode, const TroopRecord& target, const WeaponRecord& weapon);
    bool FindAttackHex(const TroopRecord& target, int range, int movePoints, HexPoint& hex, int& weight);
    VRHCMoveRange* ChooseAttackRange(int col, int row);

    enum SupplyRole { SR_NONE, SR_SUPPLIER, SR_NEEDS_SUPPLY };
    HexPoint PickStopOnPath(HexPoint target, int purpose, SupplyRole role, int budget, int32_t targetCountry,
                            int32_t targetSlot);
    HexPoint BackOffCoast(HexPoint stop, const WeaponRecord& weapon);
    void Defer(int col, int row, int purpose, int32_t targetCountry, int32_t targetSlot);
    void RemarkScopedReach();

    ThinkRunState* runState = nullptr;
};

// The deferred pass's action: the move-and-act that was put off, made as far as it goes, once.
class VRHCThinkDeferredAction : public VRHCThinkAction {
public:
    VRHCThinkDeferredAction(VRHCGame& game, int stance, const struct DeferredActionRecord& record);
    bool PlanA() override { return true; }
    int Execute() override;

private:
    int32_t col;
    int32_t row;
    int32_t purpose;
    int32_t targetCountry;
    int32_t targetSlot;
};
