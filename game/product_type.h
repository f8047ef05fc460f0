// A production type: a name and the set of weapon ids a country may produce.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int PRODUCTION_TYPE_SIZE = 2534;
inline constexpr int PRODUCTION_TYPE_IDS = 20000;        // ids 0..19999 have a bit
inline constexpr int USER_PRODUCTION_TYPE_FIRST = 150;   // numbers 150.. address the user vector
inline constexpr int USER_PRODUCTION_TYPE_SLOTS = 100;

#pragma pack(push, 1)
struct ProductionTypeRecord {
    char name[34];             // empty = unused slot
    uint8_t weaponIds[PRODUCTION_TYPE_IDS / 8];   // id i is bit (i mod 8) of byte i / 8

    bool HasWeapon(int id) const
    {
        return id >= 0 && id < PRODUCTION_TYPE_IDS && (weaponIds[id / 8] >> (id % 8) & 1) != 0;
    }
    void SetWeapon(int id, bool on)
    {
        if (id < 0 || id >= PRODUCTION_TYPE_IDS)
            return;
        uint8_t bit = static_cast<uint8_t>(1 << (id % 8));
        weaponIds[id / 8] = static_cast<uint8_t>(on ? weaponIds[id / 8] | bit : weaponIds[id / 8] & ~bit);
    }
};
#pragma pack(pop)

static_assert(sizeof(ProductionTypeRecord) == PRODUCTION_TYPE_SIZE);
static_assert(offsetof(ProductionTypeRecord, weaponIds) == 34);
