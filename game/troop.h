// One troop, or one missile in flight: the 162-byte record kept in the troop tables, saves and maps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "references.h"

class VRHCGame;
struct WeaponRecord;
struct SupplyRequestRecord;

inline constexpr int CIVILIAN_COUNTRY = 8;     // relations know it; it has no troop table
inline constexpr int TROOP_MEMBERS = 10;
inline constexpr int CARRIED_ENTRIES = 8;
inline constexpr int MAX_NESTED_CARGO = 35;    // troops below one troop, all levels
inline constexpr int MAX_EXPERIENCE = 2550;
inline constexpr int MAX_FATIGUE = 50;
inline constexpr int RANK_COUNT = 6;

// Victory-condition marks of a troop (its condition flags).
enum TroopConditionFlag : uint8_t {
    TCF_CONDITION_A = 0x01,        // a destroy target of the victory conditions
    TCF_TRANSPORT_TARGET = 0x02,   // a civilian transport target
    TCF_CONDITION_B = 0x04,        // a destroy target of the victory conditions
};

// The game object's victory-recheck flags: what the end of a command must check again.
enum VictoryRecheckFlag : uint8_t {
    VRF_CAPITAL = 0x01,        // a capital changed hands or a country surrendered
    VRF_TARGET = 0x02,         // a target place or condition troop changed
    VRF_TROOP_REMOVED = 0x04,  // a troop was removed
    VRF_DELIVERED = 0x08,      // a troop was delivered
};

// Weapon types with a fixed role in the troop rules.
enum TroopWeaponType {
    WT_TANKER = 11,
    WT_WARHEAD = 34,
    WT_SUPPLY_VEHICLE = 36,
    WT_ENGINEERS = 38,
    WT_HEADQUARTERS = 39,
    WT_CARRIER = 48,
    WT_HELICOPTER_CARRIER = 49,
    WT_SUPPLY_SHIP = 53,
};

// Boarding classes (one bit of a weapon) and hangar masks.
enum BoardingClass : uint8_t {
    BOARD_HOVERCRAFT = 0x01,
    BOARD_INFANTRY = 0x02,
    BOARD_LIGHT_VEHICLE = 0x04,
    BOARD_VEHICLE = 0x08,
    BOARD_HEAVY_VEHICLE = 0x10,
    BOARD_HELICOPTER = 0x20,
    BOARD_VTOL = 0x40,
    BOARD_CARRIER_PLANE = 0x80,
    BOARD_ANYWHERE = 0xE1,   // carrier planes, VTOL, helicopters and hovercraft board at any hex
};

enum TroopFlag : uint16_t {
    TF_ACTED = 0x0001,
    TF_BOARDED = 0x0002,
    TF_CARRYING = 0x0004,
    TF_HOUSED = 0x0008,
    TF_FOUGHT = 0x0020,
    TF_IN_PRODUCTION = 0x0040,
    TF_WAITING = 0x0080,
    TF_BIT8 = 0x0100,
    TF_DEFERRED = 0x2000,   // the computer put it off to the deferred pass of this turn
    TF_BIT14 = 0x4000,
    TF_OFF_MAP = 0x400A,   // boarded, housed or off-map: not standing on the map
};

#pragma pack(push, 1)
struct TroopOrderBlock {
    uint8_t kind;
    uint8_t spare;
    uint16_t values[5];
};

struct TroopRecord {
    uint8_t statusLow;
    char name[35];
    uint16_t weaponId;
    uint8_t productionTurns;
    uint8_t col;
    uint8_t row;
    uint8_t armamentPack;
    uint8_t ammunition[5];
    uint8_t unused47;
    uint16_t fuel;
    uint16_t flags;
    uint16_t experience;
    uint16_t fatigue;
    uint16_t carried[8];
    uint16_t carrierSlot;        // slot + 1, 0 = none
    uint8_t startCol;
    uint8_t startRow;
    uint16_t orderTarget;
    uint16_t carrierStrength;
    uint16_t target[2];
    uint16_t lastPlace;
    uint16_t lastPlaceKind;
    uint8_t combatCounter;
    uint8_t jammedByMask;
    uint8_t conditionFlags;
    uint8_t transportTarget[2];
    uint8_t carrierCountry;      // country + 1, 0 = none
    uint8_t statusHigh;
    uint8_t members[10];
    uint8_t unused105;
    TroopOrderBlock order;
    uint16_t autoMoveFlag;
    uint8_t autoMoveBlock[24];
    uint8_t memberLimit;         // 0 means 10
    uint8_t launchDelays[5];
    uint8_t unused150[2];
    uint16_t troopNumber;
    uint64_t myUnitId;

    int GetStatus() const { return statusLow | statusHigh << 8; }
    void SetStatus(int status)
    {
        statusLow = static_cast<uint8_t>(status);
        statusHigh = static_cast<uint8_t>(status >> 8);
    }
    bool IsUsed() const { return statusLow != 0 || statusHigh != 0; }
    void ResetOrderBlock()
    {
        order.kind = 0;
        for (uint16_t& value : order.values)
            value = 0;
    }
    bool HasFlag(uint16_t flag) const { return (flags & flag) != 0; }
    bool IsOnMap() const { return (flags & TF_OFF_MAP) == 0; }

    // Carried entries: slot + 1 in the low 15 bits; bit 15 marks a civilian (country 8).
    int GetCarriedTroop(int index, int& country) const;   // slot + 1, or 0 for an empty entry
    void SetCarriedTroop(int index, int slot);
    void SetCarriedCivilianTroop(int index, int slot);
    void ClearCarriedTroop(int index);
    void ResetStateWords();   // the whole 12-byte order block
    void ResetRouteBlock();

    // Members, strength and rank.
    int GetTotalStrength() const;
    int GetMemberCount() const;
    int GetUnitSize(const WeaponRecord& weapon) const;
    int GetStrengthSteps() const;   // 0..10
    int GetRank() const;

    // Ammunition, fuel and supplies, judged against the current armament pack.
    bool NeedsFuel() const;
    int GetMaxAmmunition(int slot) const;
    int GetSupplyPrice(int slot) const;
    bool NeedsAmmunition() const;
    bool NeedsCombatAmmunition() const;
    bool HasEmptySupplySlot() const;
    int GetMissingMembers() const;
    bool HasDamagedMembers() const;
    int GetMovePoints() const;
    int GetFastMovePoints() const;
    int GetSupplyAmmo() const;
    int GetEngineeringAmmo() const;
    void ConsumeSupplyAmmo(int amount);
    void ConsumeEngineeringAmmo(int amount);
    int FindEcmSlot() const;
    bool CanSelfDestruct() const;
    bool CollectSelfDestructSlots(std::vector<int>& slots) const;
    bool CollectMissileSlots(bool readyOnly, std::vector<int>& slots, bool moveAttackOnly) const;
    int GetMinLaunchDelay() const;

    // Places: the last carrier or building, and leaving them.
    int FindCarriedByWeaponType(int country, int weaponType) const;   // slot + 1, or 0
    void MoveCarriedTroops(int country);
    void SetLastCarrier(int slot);
    void SetLastBuilding(int index);
    int GetLastCarrier() const;
    int GetLastBuilding() const;
    void LeaveBuilding(int buildingNumber);   // building index + 1, or 0
    void LeaveCarrier();
    void ResetOrderForTarget();
    bool HasCarrierLostStrength();

    // Combat abilities.
    bool CanFight() const;
    bool CanAttackClass(int targetClass) const;
    int GetSearchRange(int layer) const;
    int GetHitRate(int slot, int targetClass) const;
    int GetBombingValue(int slot) const;   // slot -1: the troop's own engineering value
    int GetMaxRange(int targetClass, bool moveAttackOnly, int requiredFlags, int excludedFlags) const;
    int GetMaxRangeNoMoveAttack(int targetClass) const;
    int GetMaxRangeMoveAttack(int targetClass) const;
    int GetMaxRangeWithFlag4(int targetClass, bool moveAttackOnly) const;
    int GetMaxRangeWithoutFlag4(int targetClass, bool moveAttackOnly) const;
    int FindSlotInRange(int targetClass, int distance, bool moveAttackOnly, int requiredFlags, int excludedFlags) const;
    int FindSlotInRangeWithFlag4(int targetClass, int distance, bool moveAttackOnly) const;
    int FindSlotInRangeWithoutFlag4(int targetClass, int distance, bool moveAttackOnly) const;
    int GetMaxRangeOfArmamentType(int armamentType, bool moveAttackOnly) const;

    // Cargo. Country arguments name the carrier's country; carried troops share it unless civilian.
    bool HasFreeHangar(int boardingMask, int memberCount, int country) const;
    int CountFreeHangars(int boardingMask, int country) const;
    bool CanLoad(int country, int weaponId) const;
    bool CanCarryTroopClass(int country, int slot) const;
    bool LoadTroop(int country, int slot, int carrierCountry);
    void UnloadTroop(int country, int slot);
    bool CarriesTroop(int country, int slot, bool directOnly) const;
    int CountNestedCargo(int country) const;
    bool FitsNestingLimit(int passengerCountry, int passengerSlot, int carrierCountry) const;
    bool CanLoadTroop(int passengerCountry, int passengerSlot, int carrierCountry, int carrierSlot, int col, int row,
                      bool baseTest) const;
    bool CanLoadTroopAnyHangar(int passengerCountry, int passengerSlot, int carrierCountry, int carrierSlot) const;
    bool CanLoadTroopNested(int passengerCountry, int passengerSlot, int carrierCountry, int carrierSlot,
                            int excludedCountry, int excludedSlot) const;
    // Appends (carrier slot << 16) | carrier country for this troop and every carrier below it.
    void CollectLoadTargets(std::vector<int32_t>& targets, int passengerCountry, int passengerSlot,
                            int carrierCountry, int carrierSlot) const;
    bool CanStayAt(int col, int row, int country) const;

    // Supply.
    void PrepareSupplyRequest(SupplyRequestRecord& request) const;
    // Supplies the troop (country, slot) from its carrier, its building and a supplier beside it; or from a
    // supplier alone, fuel and combat ammunition only (rules/supply.cpp).
    void RequestSupply(int country, int slot);
    void RequestSupplyFromSupplier(int country, int slot);
    bool CarrierHasSupplyAmmo() const;
    bool CanDrawSupplyFromCarrier() const;
    int FindAdjacentSupplier(int country, int slot, int col, int row) const;   // supplier slot, or -1
    bool CanSupplyTroop(int country, int slot, int col, int row) const;        // on the supplier

    // Experience, members and the acted mark.
    void SetExperience(int value, bool force);
    void AddExperience(int delta);
    void GainExperienceSmall();
    void GainExperienceByMembers();
    void GainExperienceLarge();
    // values: 10 member strengths, or null for none left. Losses cascade into the cargo and the
    // statistics of both countries.
    void SetMembers(int country, const int16_t* values, int attackingCountry);
    void SelectArmamentPack(int pack);
    void MarkActed();
};
#pragma pack(pop)

static_assert(sizeof(TroopOrderBlock) == 12);
static_assert(sizeof(TroopRecord) == 162);
static_assert(offsetof(TroopRecord, weaponId) == 36);
static_assert(offsetof(TroopRecord, fuel) == 48);
static_assert(offsetof(TroopRecord, carried) == 56);
static_assert(offsetof(TroopRecord, carrierSlot) == 72);
static_assert(offsetof(TroopRecord, target) == 80);
static_assert(offsetof(TroopRecord, combatCounter) == 88);
static_assert(offsetof(TroopRecord, transportTarget) == 91);
static_assert(offsetof(TroopRecord, statusHigh) == 94);
static_assert(offsetof(TroopRecord, members) == 95);
static_assert(offsetof(TroopRecord, order) == 106);
static_assert(offsetof(TroopRecord, autoMoveFlag) == 118);
static_assert(offsetof(TroopRecord, memberLimit) == 144);
static_assert(offsetof(TroopRecord, launchDelays) == 145);
static_assert(offsetof(TroopRecord, troopNumber) == 152);
static_assert(offsetof(TroopRecord, myUnitId) == 154);

// A supply of fuel and the three ammunition parts (1: combat, 2: engineering type 11, 3: supplies
// type 6). Offered = needed and affordable; chosen = to be carried out (a confirmation may clear it).
struct SupplyPart {
    uint8_t needed = 0;
    int32_t cost = 0;
    uint8_t offered = 0;
    uint8_t chosen = 0;
};

struct SupplyRequestRecord {
    int32_t country = 0;
    int32_t slot = 0;
    uint8_t fuelNeeded = 0;
    int32_t fuelCost = 0;
    uint8_t fuelOffered = 0;
    uint8_t fuelChosen = 0;
    SupplyPart parts[3];

    int GetFuelCost() const;
    int GetAmmunitionCost() const;
    bool IsEmpty() const;   // nothing needed
    // Carries out the chosen parts on the troop and charges its country; true when anything was supplied.
    bool Execute();   // on the game in play
    bool Execute(VRHCGame& game);
};

enum SupplyPartIndex {
    SP_COMBAT = 0,
    SP_ENGINEERING = 1,
    SP_SUPPLIES = 2,
};

// Experience ranks 0..5 (thresholds 200, 500, 1000, 1700, 2500).
int GetExperienceRank(int experience);
const char* GetRankLetter(int rank);
int GetRankFloor(int rank);
int GetRankValuePercent(int rank);
int GetRankProgressPercent(int experience);
void GetRankProgress(int experience, int& within, int& span);
// Of the game in play; the game's own code passes its game.
int GetTroopRank(int code, int slot);
int GetTroopRank(const VRHCGame& game, int code, int slot);
// A campaign's gains pass through its experience divisor; a divisor of 0 or less counts as 1.
int ScaleExperienceGain(int gain);
int ScaleExperienceGain(const VRHCGame& game, int gain);
// Whether the carrier (carrier country, slot) may take the passenger on board at (col, row);
// (-1, -1) is the carrier group's own hex.
bool CanBoardAtLocation(int carrierCountry, int carrierSlot, int passengerCountry, int passengerSlot, int col,
                        int row, bool baseTest);
bool CanBoardAtLocation(VRHCGame& game, int carrierCountry, int carrierSlot, int passengerCountry, int passengerSlot,
                        int col, int row, bool baseTest);
