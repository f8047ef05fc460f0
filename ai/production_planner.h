// The computer's production: which troops a country produces in its production phase, planned by
// composition shares and by the main enemy's forces, then produced level by level within the budget.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

class VRHCGame;
struct CountryRecord;
struct WeaponRecord;

inline constexpr int PLANNER_WEAPON_TYPES = 57;   // weapon types 0..56
inline constexpr int PLANNER_LEVELS = 4;          // priority levels, 0 first

// The three layer quotas the ordering keeps to.
struct CompositionQuotas {
    int air = 0;
    int ground = 0;
    int sea = 0;
};

// The country's troop limit split by its composition shares. A domain that is not possible hands its
// quota to the other; with neither possible the ground takes the whole limit.
CompositionQuotas ComputeCompositionQuotas(const CountryRecord& country, bool airPossible, bool seaPossible);

// The slots of the needs planner: none on the first turn, else six tenths of the total, at least one.
int NeedsPlannerSlots(int totalSlots, int turn);

// Weighted round robin over the six layer buckets: each pass adds every bucket's weight to its
// accumulator, and a bucket that reaches the weight sum takes one slot.
void DistributeSlots(const int (&weights)[6], int slots, int (&out)[6]);

// One hex where the country may place a new troop.
struct PlacementEntry {
    int32_t col;
    int32_t row;
    int32_t homeDistance;
    int32_t enemyDistance;
    int32_t capacity;       // troops that may still be placed there in this run
    uint16_t layerMask;
};

class VRHCProductionPlanner {
public:
    VRHCProductionPlanner(VRHCGame& game, int country);

    // Plans and produces; always 0. Every troop is created, charged and published by the rules.
    int Run();

    // The two passes of Run, apart so that a test can look at the plan before the ordering.
    // Plan returns false when the country may produce nothing this phase. Survey is Plan's first
    // half: the counts, the placement hexes and the quotas, without a candidate.
    bool Plan();
    bool Survey();
    void Order();

    // What the run decided, for the tests and the debugger.
    bool IsThreatened() const { return threatened != 0; }
    bool IsOutOfMoney() const { return outOfMoney != 0; }
    int GetBudget() const { return budget; }
    int GetSpent() const { return spent; }
    int GetTotalSlots() const { return totalSlots; }
    const CompositionQuotas& GetQuotas() const { return quotas; }
    const std::vector<int>& GetCandidates(int level) const { return candidates[level]; }
    const std::vector<PlacementEntry>& GetPlacements() const { return placements; }
    int GetBucketSlots(int bucket) const { return bucketSlots[bucket]; }
    int ProducedOfType(int type) const { return produced[type]; }

    // The planner's own choices, open for the tests.
    int ChooseWeapon(int layer, int type);
    bool IsUsefulWeapon(const WeaponRecord& weapon) const;
    bool IsWithinTypeLimits(const WeaponRecord& weapon) const;

private:
    void CollectPlacementHexes();
    void CountEnemyTroops();
    void CountOwnTroops();
    void CountBuildings();
    void CollectProducible();
    void PlanByComposition();
    void PlanByNeeds();
    void PlanAirForce();
    void PlanHelicopters();
    void PlanGroundForces();
    void PlanSupportVehicles();
    void PlanNavalForces();
    void PlanWarships();
    void OrderLevel(int level, int percent);
    bool ProduceCandidate(int weaponId, bool byEnemyDistance);
    void ChooseArmamentPack(const WeaponRecord& weapon, int slot);

    // Adds ChooseWeapon(layer, type) at the level; the id added or -1.
    int AddChosen(int level, int type, int layer = -1);
    void AddCandidate(int level, int weaponId);
    int FullTroopPrice(const WeaponRecord& weapon) const;
    int Current(std::initializer_list<int> types, bool withPlanned = true) const;
    int TypeOf(const WeaponRecord& weapon) const;
    // The land regions of the map analysis, and the coast flags of those holding hostile or
    // unowned buildings.
    enum RegionCoastFlag { REGION_LANDING = 0x04, REGION_PORT = 0x08 };
    int CountLandRegions() const;
    int TargetRegionCoastFlags() const;
    bool HasMainEnemy() const;
    bool IsProducibleType(int type) const;
    int Cap3() const;
    int TroopLimit() const;
    int CountCountriesInPlay(bool othersOnly, bool hostileOnly) const;
    uint32_t Funds() const;

    VRHCGame& game;
    int country;
    uint8_t threatened = 0;
    std::vector<PlacementEntry> placements;
    int enemyByLayer[6] = {};
    int ownByLayer[6] = {};
    int ownByType[PLANNER_WEAPON_TYPES] = {};
    int produced[PLANNER_WEAPON_TYPES] = {};
    int planned[PLANNER_WEAPON_TYPES] = {};
    int airborneCapturers = 0;
    int troopCount = 0;
    int budget = 0;
    int spent = 0;
    uint8_t outOfMoney = 0;
    std::vector<int> candidates[PLANNER_LEVELS];
    int64_t plannedCost = 0;
    int slots = 0;         // S: the slots of the running sub-planner
    int totalSlots = 0;    // T
    int needsSlots = 0;    // the needs planner's share of T
    int ownAirports = 0;
    int nonAlliedAirports = 0;
    int ownProductionPorts = 0;
    int ownSideBuildings = 0;
    int otherBuildings = 0;
    int fixedWingBases = 0;
    int shipBases = 0;
    int destroyedBuildings = 0;
    int producibleByLayer[6] = {};
    int needTanker = 0;
    int needSupplyTruck = 0;
    int needSupplyShip = 0;
    CompositionQuotas quotas;
    uint8_t seaMinePresent = 0;
    int bucketSlots[6] = {};
    std::vector<int> producibleIds;   // producible weapon ids in id order, gathered once per run
};

// The production phase's entry for a country the computer produces for.
int RunComputerProduction(VRHCGame& game, int country);
