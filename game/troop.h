// One troop, or one missile in flight: the 162-byte record kept in the troop tables, saves and maps.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int TROOP_SLOTS = 1000;       // slots per troop table and per missile table
inline constexpr int MISSILE_CODE_BASE = 100;  // code 100 + country addresses the missile table
inline constexpr int CIVILIAN_COUNTRY = 8;     // relations know it; it has no troop table

enum TroopFlag : uint16_t {
    TF_ACTED = 0x0001,
    TF_BOARDED = 0x0002,
    TF_CARRYING = 0x0004,
    TF_HOUSED = 0x0008,
    TF_FOUGHT = 0x0020,
    TF_IN_PRODUCTION = 0x0040,
    TF_WAITING = 0x0080,
    TF_BIT8 = 0x0100,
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
