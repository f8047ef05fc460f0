// The two per-hex records of the map: terrain (MapCellRecord) and who stands there (OccupancyCell).
#pragma once
#include <cstddef>
#include <cstdint>

// Fixes the byte layout of a hex's terrain record, its occupancy record and the small troop
// reference. Packing rules out padding, and the asserts at the end stop the build when a checked
// field moves or a size changes. Fields stored with 1 added keep 0 free for none, so a reader
// tests for 0 and takes 1 off before using them as an index.
inline constexpr int MAP_MAX_HEXES = 65536;
inline constexpr int MAP_MAX_SIDE = 256;
inline constexpr int ALTITUDE_LAYERS = 6;

// Numbered from the top down: a smaller value is a higher layer.
enum AltitudeLayer {
    AL_VERY_HIGH = 0,
    AL_HIGH = 1,
    AL_LOW = 2,
    AL_GROUND = 3,
    AL_SEA = 4,
    AL_UNDERWATER = 5,
};

#pragma pack(push, 1)
struct MapCellRecord {
    uint8_t terrainId;
    uint8_t roadMask;
    uint16_t variant;
    uint16_t overlay;
    uint8_t territoryOwner;    // country + 1, 0 = none
    // Direction 3 is odd and 3 / 2 is 1, so its kind is the high nibble of byte 1.
    uint8_t edgeKinds[3];      // six 4-bit kinds, low nibble for even directions
    uint8_t mineKind;
    uint8_t mineCount;
    uint8_t mineKnownBy;
    uint8_t flags;
    uint8_t mapMineKnownBy;
    uint8_t fightMarks;
};

struct OccupancyCell {
    uint16_t building;               // building index + 1
    // Country 3 is written as 4 in the first form and as 103 in the second, so the form must be
    // known before the country is taken out.
    uint16_t occupantCode[6];        // country + 1, or 100 + country, 0 = empty
    uint16_t occupantSlot[6];
    uint16_t pendingCode[6];
    uint16_t pendingSlot[6];
    uint16_t placeName;              // place-name index + 1
    uint8_t coastMask;
    uint8_t supplyLive;
    uint16_t buildingMissileId;
    uint8_t buildingInterval;
    uint8_t buildingLaunches;
    uint8_t buildingServiceLayers;
    uint8_t supplyReached;
    uint16_t transportTargetMark;
    uint8_t borderMask;
    uint8_t reserved;
};

struct TroopRef {
    int16_t code;
    int16_t slot;
    int16_t country;
};
#pragma pack(pop)

static_assert(sizeof(MapCellRecord) == 16);
static_assert(offsetof(MapCellRecord, overlay) == 4);
static_assert(offsetof(MapCellRecord, edgeKinds) == 7);
static_assert(offsetof(MapCellRecord, flags) == 13);
static_assert(offsetof(MapCellRecord, fightMarks) == 15);
static_assert(sizeof(OccupancyCell) == 64);
// 2 bytes of building and 6 x 2 of occupantCode come first.
static_assert(offsetof(OccupancyCell, occupantSlot) == 14);
static_assert(offsetof(OccupancyCell, pendingCode) == 26);
static_assert(offsetof(OccupancyCell, placeName) == 50);
static_assert(offsetof(OccupancyCell, buildingMissileId) == 54);
static_assert(offsetof(OccupancyCell, supplyReached) == 59);
static_assert(offsetof(OccupancyCell, borderMask) == 62);
static_assert(sizeof(TroopRef) == 6);
