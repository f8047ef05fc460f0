// The two per-hex records of the map: terrain (MapCellRecord) and who stands there (OccupancyCell).
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int MAP_MAX_HEXES = 65536;
inline constexpr int MAP_MAX_SIDE = 256;

// A map's sides as every reader takes them: packed hexes hold a column and a row of one byte each.
inline constexpr bool IsMapSizeValid(int width, int height)
{
    return width >= 1 && height >= 1 && width <= MAP_MAX_SIDE && height <= MAP_MAX_SIDE &&
           width * height <= MAP_MAX_HEXES;
}
inline constexpr int ALTITUDE_LAYERS = 6;

enum AltitudeLayer {
    AL_VERY_HIGH = 0,
    AL_HIGH = 1,
    AL_LOW = 2,
    AL_GROUND = 3,
    AL_SEA = 4,
    AL_UNDERWATER = 5,
};

inline constexpr int NO_LAYER_FOLD = ALTITUDE_LAYERS;   // "every layer" in the friendly-occupant test

enum MineKind : uint8_t {
    MINE_NONE = 0,
    MINE_LAND = 1,
    MINE_SEA = 2,
};

// Edge kinds of a hex side (four bits per direction).
enum EdgeKind {
    EDGE_PACT_BORDER = 2,
    EDGE_CLOSED = 3,
};

// Terrain flag byte (TerrainRecord +96).
enum TerrainFlag : uint8_t {
    TERRAIN_CONCEALING = 0x01,
    TERRAIN_FIXED_WING_BASE = 0x02,
    TERRAIN_VTOL_LANDING = 0x04,
    TERRAIN_HELICOPTER_LANDING = 0x08,
    TERRAIN_AIR_DROP = 0x10,
    TERRAIN_BRIDGE_SITE = 0x20,
    TERRAIN_PILLBOX_SITE = 0x40,
    TERRAIN_ROAD_SITE = 0x80,
};

// Terrain extra-flag bits (TerrainRecord +97): where land mines and sea mines may lie.
enum TerrainExtraFlag : uint8_t {
    TERRAIN_LAND_MINES = 0x01,
    TERRAIN_SEA_MINES = 0x02,
};

// Terrain ids with a fixed role in the map rules.
enum FixedTerrainId {
    TERRAIN_ID_CAPITAL = 31,
    TERRAIN_ID_BRIDGE_BUILDING = 49,
    TERRAIN_ID_BRIDGE = 53,
};

// Terrain kinds (TerrainRecord +15) with a fixed role.
enum TerrainKind {
    TK_BASIC = 0,
    TK_RIVER = 1,
    TK_SHALLOWS = 5,
    TK_SEA = 6,
    TK_FIELD_CAMP = 7,
    TK_ROAD = 9,
    TK_TEMPORARY_BRIDGE = 10,
    TK_ROAD_LIMIT = 11,   // kinds below it take a road's cost when it is better
    TK_CAPITAL = 12,
    TK_AIRPORT = 16,
    TK_PORT = 17,
    TK_BRIDGE = 20,
    TK_DAM = 25,
    TK_TUNNEL = 26,
};

// The links of bridge hexes and bridge buildings: bit d = passage toward direction d.
inline constexpr int LINK_KINDS = 9;
inline constexpr uint8_t LINK_MASKS[LINK_KINDS] = {18, 36, 9, 34, 17, 40, 20, 10, 5};

#pragma pack(push, 1)
struct MapCellRecord {
    uint8_t terrainId;
    uint8_t roadMask;
    uint16_t variant;
    uint16_t overlay;
    uint8_t territoryOwner;    // country + 1, 0 = none
    uint8_t edgeKinds[3];      // six 4-bit kinds, low nibble for even directions
    uint8_t mineKind;
    uint8_t mineCount;
    uint8_t mineKnownBy;
    uint8_t flags;
    uint8_t mapMineKnownBy;
    uint8_t fightMarks;

    bool HasRoad() const { return roadMask != 0; }
    bool HasOverlay() const { return (overlay & 0x3F) != 0; }
    void ClearTerritory();
    void ClearCounters();
    // Takes a random part (1..count) of the mines; the mine data goes when all are taken. 0 when none.
    int ConsumeCounter();
    bool TestTerrainFlag0() const;
    bool TestTerrainFlag1() const;
};

struct OccupancyCell {
    uint16_t building;               // building index + 1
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
static_assert(offsetof(OccupancyCell, occupantSlot) == 14);
static_assert(offsetof(OccupancyCell, pendingCode) == 26);
static_assert(offsetof(OccupancyCell, placeName) == 50);
static_assert(offsetof(OccupancyCell, buildingMissileId) == 54);
static_assert(offsetof(OccupancyCell, supplyReached) == 59);
static_assert(offsetof(OccupancyCell, borderMask) == 62);
static_assert(sizeof(TroopRef) == 6);

// Four-bit values packed two to a byte, low nibble first (edge kinds of a cell, and the scenario
// file's own cell layout).
int GetPackedNibble(const uint8_t* nibbles, int index);
void SetPackedNibble(uint8_t* nibbles, int index, int value);
int GetPackedNibble(const MapCellRecord& cell, int direction);
void SetPackedNibble(MapCellRecord& cell, int direction, int kind);
