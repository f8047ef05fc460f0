// One of the eight countries of a game, and the list entries of its destroyed troops.
#pragma once
#include <cstddef>
#include <cstdint>
#include "references.h"

struct WeaponRecord;

inline constexpr int LOST_TROOP_ENTRIES = 100;  // per country

enum CountryControl {
    CC_OUT_OF_PLAY = 0,
    CC_PERSON = 1,
    CC_COMPUTER = 2,
};

enum CountryStatus {
    CS_ALIVE = 1,
    CS_ELIMINATED = 2,
};

#pragma pack(push, 1)

// A country's victory conditions: what it must do to win, and its outcome at the turn limit.
struct VictoryConditionEntry {
    uint8_t building;           // building condition
    uint8_t troop;              // troop condition
    uint8_t transportPercent;
    uint8_t modeBits;
    uint8_t turnLimitOutcome;
};

struct CountryRecord {
    char name[42];
    uint8_t aiStance;           // 0 offence, 1 defence, 2 balanced
    uint8_t control;            // CountryControl
    uint8_t allianceMask;       // bit c = allied with country c, its own bit set
    uint8_t productionType;     // 150 and above: user types
    uint8_t anthem;             // 50 and above: bgm entry - 50
    uint8_t reserved47;
    uint16_t troopLimit;
    uint32_t funds;
    uint16_t status;            // CountryStatus
    uint16_t endState;          // 0 open, 1..99 won, 100 and above lost
    uint8_t marketRate;         // percent
    uint8_t rulesState59[17];
    uint16_t mainEnemy;         // 8 = none
    uint16_t capitalCol;
    uint16_t capitalRow;
    uint8_t rulesState82[12];
    int32_t troopsDestroyed;
    int32_t troopsLost;
    uint32_t productionSpending;   // since the last income phase
    int32_t neutralBuildingsTaken;   // buildings without an owner this country captured
    uint16_t troopsProduced;       // counted against the production limit under rule option 50
    uint16_t productionLimit;   // used while rule option 50 is on
    int32_t withdrawn;          // 1 = dropped from the players of a resumed game, played by the computer
    VictoryConditionEntry victory;
    uint8_t reserved123;
    uint64_t incomeTotal;
    uint64_t fundsSpent;
    int32_t membersAdded;
    int32_t membersLost;
    uint32_t startingFunds;
    uint8_t pactMask;           // bit c = non-aggression pact with country c
    uint8_t reserved153;
    int32_t fundsCap;
    uint8_t compositionPreset;
    uint8_t compositionShares[3];   // percent: aircraft, ground, naval
    int32_t productionLosses;

    // Troops of a base class the computer player aims at: ceil(share x troop limit / 100).
    int GetCompositionQuota(int baseClass) const;
};

struct LostTroopRecord {
    uint8_t turn;               // 0 = unused entry
    uint8_t troopNumber;        // low byte
    char name[34];
    uint16_t weaponId;
    uint8_t col;
    uint8_t row;
    uint8_t seenByMask;         // countries that could see the troop when it was lost
    uint8_t reserved41;
};

#pragma pack(pop)

static_assert(sizeof(VictoryConditionEntry) == 5);
static_assert(sizeof(CountryRecord) == 166);
static_assert(offsetof(CountryRecord, aiStance) == 42);
static_assert(offsetof(CountryRecord, control) == 43);
static_assert(offsetof(CountryRecord, allianceMask) == 44);
static_assert(offsetof(CountryRecord, productionType) == 45);
static_assert(offsetof(CountryRecord, anthem) == 46);
static_assert(offsetof(CountryRecord, troopLimit) == 48);
static_assert(offsetof(CountryRecord, funds) == 50);
static_assert(offsetof(CountryRecord, status) == 54);
static_assert(offsetof(CountryRecord, endState) == 56);
static_assert(offsetof(CountryRecord, marketRate) == 58);
static_assert(offsetof(CountryRecord, rulesState59) == 59);
static_assert(offsetof(CountryRecord, mainEnemy) == 76);
static_assert(offsetof(CountryRecord, capitalCol) == 78);
static_assert(offsetof(CountryRecord, rulesState82) == 82);
static_assert(offsetof(CountryRecord, troopsDestroyed) == 94);
static_assert(offsetof(CountryRecord, troopsLost) == 98);
static_assert(offsetof(CountryRecord, productionSpending) == 102);
static_assert(offsetof(CountryRecord, neutralBuildingsTaken) == 106);
static_assert(offsetof(CountryRecord, troopsProduced) == 110);
static_assert(offsetof(CountryRecord, productionLimit) == 112);
static_assert(offsetof(CountryRecord, withdrawn) == 114);
static_assert(offsetof(CountryRecord, victory) == 118);
static_assert(offsetof(CountryRecord, incomeTotal) == 124);
static_assert(offsetof(CountryRecord, fundsSpent) == 132);
static_assert(offsetof(CountryRecord, membersAdded) == 140);
static_assert(offsetof(CountryRecord, membersLost) == 144);
static_assert(offsetof(CountryRecord, startingFunds) == 148);
static_assert(offsetof(CountryRecord, pactMask) == 152);
static_assert(offsetof(CountryRecord, fundsCap) == 154);
static_assert(offsetof(CountryRecord, compositionPreset) == 158);
static_assert(offsetof(CountryRecord, compositionShares) == 159);
static_assert(offsetof(CountryRecord, productionLosses) == 162);

static_assert(sizeof(LostTroopRecord) == 42);
static_assert(offsetof(LostTroopRecord, name) == 2);
static_assert(offsetof(LostTroopRecord, weaponId) == 36);
static_assert(offsetof(LostTroopRecord, col) == 38);
static_assert(offsetof(LostTroopRecord, seenByMask) == 40);

// Price of members of fullMembers (a full troop when equal) at the country's market rate; at least 1.
int ComputeProductionCost(const WeaponRecord& weapon, const CountryRecord& country, int members, int fullMembers);
