// One entry of the player's own unit roster ("マイ部隊"), kept between games in the my-unit file.
#pragma once
#include <cstddef>
#include <cstdint>

struct TroopRecord;

inline constexpr int MY_UNIT_SLOTS = 50;          // 30 of them in simple mode
inline constexpr int MY_UNIT_SLOTS_SIMPLE = 30;

#pragma pack(push, 1)
struct MyUnitRecord {
    uint64_t uniqueId;        // local date and time as YYYYMMDDhhmmss
    uint8_t state;            // 0 free, 1 stored
    char name[35];
    uint16_t weaponId;
    uint8_t carried46;
    uint8_t armamentPack;
    uint8_t ammunition[5];
    uint8_t carried53;
    uint16_t fuel;
    uint8_t carried56[2];
    uint16_t experience;
    uint8_t carried60[20];
    uint8_t members[10];
    uint8_t memberLimit;
    uint8_t carried91;
    uint16_t lastField;

    // The roster entry's operations (troop.cpp): they follow the troop record's.
    int GetMemberCount() const;
    void ToTroop(TroopRecord& troop) const;
    int64_t GetValue() const;   // rank value percent x members x weapon price / 100
    void SetExperience(int value, bool force);
};
#pragma pack(pop)

static_assert(sizeof(MyUnitRecord) == 94);
static_assert(offsetof(MyUnitRecord, state) == 8);
static_assert(offsetof(MyUnitRecord, name) == 9);
static_assert(offsetof(MyUnitRecord, weaponId) == 44);
static_assert(offsetof(MyUnitRecord, armamentPack) == 47);
static_assert(offsetof(MyUnitRecord, ammunition) == 48);
static_assert(offsetof(MyUnitRecord, fuel) == 54);
static_assert(offsetof(MyUnitRecord, experience) == 58);
static_assert(offsetof(MyUnitRecord, members) == 80);
static_assert(offsetof(MyUnitRecord, memberLimit) == 90);
static_assert(offsetof(MyUnitRecord, lastField) == 92);
