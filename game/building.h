// Buildings of the map, and the field camps and temporary bridges built during play.
#pragma once
#include <cstddef>
#include <cstdint>

struct WeaponRecord;

inline constexpr int GARRISON_SLOTS = 6;

enum BuildingSupplyFlag : uint16_t {
    BSF_OWNER_LINE = 0x1,     // connected to its owner's supply line: every service needs it
    BSF_VIEWER_LINE = 0x2,    // connected to the current country's or an ally's line (display)
};

#pragma pack(push, 1)

struct GarrisonSlot {
    uint16_t country;         // country + 1, 0 = empty
    uint16_t slot;
};

struct BuildingRecord {
    uint8_t terrainId;
    uint8_t owner;            // country + 1, 0 = none
    int32_t col;
    int32_t row;
    uint8_t durability;
    uint8_t occupationPoints;
    GarrisonSlot garrison[GARRISON_SLOTS];
    uint8_t destroyed;        // 1 = destroyed
    uint8_t reserved37;
    uint16_t missileWeaponId;
    uint8_t launchesLeft;
    uint8_t launchDelay;      // on a bridge building: the link kind
    uint8_t launchInterval;
    uint8_t initialOwner;     // country + 1, 0 = none
    uint8_t serviceLayerMask; // 0 = all layers
    uint8_t reserved45;
    uint16_t supplyFlags;     // BuildingSupplyFlag

    bool IsIntact() const { return destroyed != 1; }
    // Durability below the full durability of its terrain.
    bool IsBelowDurability() const;
    int CountGarrison() const;
    // One of the first (terrain housing capacity) garrison slots is empty.
    bool HasFreeGarrisonSlot() const;
    // Stores (country + 1, slot) in the first empty usable garrison slot; false when full.
    bool AddToGarrison(int country, int slot);
    void RemoveFromGarrison(int country, int slot);
    // Services for a country's troops of a base class (BaseClass), by the building's terrain masks,
    // its owner's alliances, the rules and its supply line.
    bool CanHouseTroop(int country, int baseClass) const;
    bool CanRefuel(int country, int baseClass) const;
    bool CanRearm(int country, int baseClass) const;
    bool CanReplenish(int country, const WeaponRecord& weapon) const;
    bool CanRepair(int country, int baseClass) const;
    // The launch weapon, with the ids of older data sets mapped to the current ones; 0 = none.
    int GetLaunchWeaponId() const;
};

struct CampRecord {
    int32_t col;
    int32_t row;
    uint8_t durability;
    uint8_t reserved9;
};

struct BridgeRecord {
    int32_t col;
    int32_t row;
    uint8_t durability;
    uint8_t reserved9[3];
};

#pragma pack(pop)

static_assert(sizeof(GarrisonSlot) == 4);
static_assert(sizeof(BuildingRecord) == 48);
static_assert(offsetof(BuildingRecord, owner) == 1);
static_assert(offsetof(BuildingRecord, col) == 2);
static_assert(offsetof(BuildingRecord, row) == 6);
static_assert(offsetof(BuildingRecord, durability) == 10);
static_assert(offsetof(BuildingRecord, occupationPoints) == 11);
static_assert(offsetof(BuildingRecord, garrison) == 12);
static_assert(offsetof(BuildingRecord, destroyed) == 36);
static_assert(offsetof(BuildingRecord, missileWeaponId) == 38);
static_assert(offsetof(BuildingRecord, launchesLeft) == 40);
static_assert(offsetof(BuildingRecord, launchDelay) == 41);
static_assert(offsetof(BuildingRecord, launchInterval) == 42);
static_assert(offsetof(BuildingRecord, initialOwner) == 43);
static_assert(offsetof(BuildingRecord, serviceLayerMask) == 44);
static_assert(offsetof(BuildingRecord, supplyFlags) == 46);
static_assert(sizeof(CampRecord) == 10);
static_assert(sizeof(BridgeRecord) == 12);
