// The data of one fight for the combat animation: two records in a row, attacker first.
#pragma once
#include <cstddef>
#include <cstdint>

struct WeaponSlotRecord;
struct ClashViewUnitRecord;

inline constexpr int HIDDEN_FIGHT_SIDE = 9;   // the country of a side the viewer is not shown

#pragma pack(push, 1)
struct FightSideRecord {
    int32_t country;                       // HIDDEN_FIGHT_SIDE when the side is not shown
    int32_t weaponType;                    // with the transformed form
    int32_t weaponId;
    int32_t layer;
    const char* weaponName;
    const char* troopName;
    const char* weaponTypeName;
    int32_t weaponSlot;                    // -1 when the side did not fire
    const WeaponSlotRecord* armament;      // only when it fired
    int32_t terrainId;
    int32_t membersBefore;
    int32_t membersAfter;
    int32_t strengthBefore;
    int32_t strengthAfter;
    uint8_t critical;
    uint8_t reserved57;
    int32_t hits;
    uint8_t firstStrike;
    uint8_t night;
    const ClashViewUnitRecord* unit;       // never null: a weapon without a record shows a zeroed one
};
#pragma pack(pop)

// The combat animation's name for the same record.
using ClashViewFightRecord = FightSideRecord;

static_assert(sizeof(void*) != 4 || sizeof(FightSideRecord) == 68);
static_assert(offsetof(FightSideRecord, weaponSlot) == 4 * sizeof(int32_t) + 3 * sizeof(void*));
static_assert(sizeof(void*) != 4 || offsetof(FightSideRecord, critical) == 56);
static_assert(sizeof(void*) != 4 || offsetof(FightSideRecord, hits) == 58);
static_assert(sizeof(void*) != 4 || offsetof(FightSideRecord, firstStrike) == 62);
static_assert(sizeof(void*) != 4 || offsetof(FightSideRecord, unit) == 64);
