// Typed references of the model: a hex point with its steps, a troop id, and the packed forms the two
// travel in. The lowest header of the model: it needs nothing but <cstdint>.
#pragma once
#include <cstdint>

// ---- hex points ----
struct HexPoint {
    int32_t col = -1;
    int32_t row = -1;

    bool IsNone() const { return col == -1 && row == -1; }
    friend bool operator==(const HexPoint&, const HexPoint&) = default;
};

inline constexpr HexPoint NO_HEX{-1, -1};

// The hex layout: offset rows (odd rows shifted right), six numbered directions.
enum HexDirection {
    DIR_W = 0,
    DIR_SW = 1,
    DIR_SE = 2,
    DIR_E = 3,
    DIR_NE = 4,
    DIR_NW = 5,
};

inline constexpr int HEX_DIRECTIONS = 6;

// The order in which breadth-first floods (movement ranges, supply lines, road searches, land
// regions) expand a hex; ties between equal paths follow from it.
inline constexpr int FLOOD_ORDER[HEX_DIRECTIONS] = {DIR_W, DIR_E, DIR_NW, DIR_SW, DIR_NE, DIR_SE};

inline int OppositeDirection(int direction)
{
    return (direction + 3) % 6;
}

// One step from (col, row) in a direction, with no map test: the ring walk may leave the map and
// come back. A direction outside 0..5 gives the hex itself.
inline HexPoint StepHex(int col, int row, int direction)
{
    int shifted = col + (row & 1);
    switch (direction) {
    case DIR_W: return {col - 1, row};
    case DIR_SW: return {shifted - 1, row + 1};
    case DIR_SE: return {shifted, row + 1};
    case DIR_E: return {col + 1, row};
    case DIR_NE: return {shifted, row - 1};
    case DIR_NW: return {shifted - 1, row - 1};
    default: return {col, row};
    }
}

// Neighbour of (col, row) in a map of width × height; NO_HEX when it falls off the map.
// A direction outside 0..5 gives the hex itself (tested against the map like any result).
inline HexPoint GetAdjacentHexIn(int width, int height, int col, int row, int direction)
{
    HexPoint result = StepHex(col, row, direction);
    if (result.col < 0 || result.row < 0 || result.col >= width || result.row >= height)
        return NO_HEX;
    return result;
}

// ---- troop ids ----
inline constexpr int COUNTRY_COUNT = 8;         // country 8 (civilians) has no record
inline constexpr int TROOP_SLOTS = 1000;        // slots per troop table and per missile table
inline constexpr int MISSILE_CODE_BASE = 100;   // code 100 + country addresses the missile table

// The country of a troop code: a country, or 100 + country for a missile in flight.
inline int OwnerOfCode(int code)
{
    return code >= MISSILE_CODE_BASE ? code - MISSILE_CODE_BASE : code;
}

// A troop: code 0..7 a country's troop table, 100..107 its missiles in flight; slot 0..999.
struct TroopId {
    int32_t code = -1;
    int32_t slot = -1;

    bool IsCountryTroop() const { return code >= 0 && code < COUNTRY_COUNT; }
    bool IsMissile() const { return code >= MISSILE_CODE_BASE && code < MISSILE_CODE_BASE + COUNTRY_COUNT; }
    // The country of the code: the code itself, or code - 100 for a missile (any code at or above 100).
    int Country() const { return OwnerOfCode(code); }
    friend bool operator==(const TroopId&, const TroopId&) = default;
};

// ---- packed forms ----
// Two 16-bit values in one 32-bit word: low | high << 16. Each half keeps its low 16 bits; the
// halves read back unsigned (0..65535).
inline int32_t PackWordPair(int low, int high)
{
    return static_cast<int32_t>(static_cast<uint32_t>(high & 0xFFFF) << 16 | static_cast<uint32_t>(low & 0xFFFF));
}
inline int LowWord(int32_t packed)
{
    return static_cast<int>(static_cast<uint32_t>(packed) & 0xFFFF);
}
inline int HighWord(int32_t packed)
{
    return static_cast<int>(static_cast<uint32_t>(packed) >> 16);
}

// Two 8-bit values in one 16-bit word: low | high << 8, each keeping its low 8 bits.
inline uint16_t PackBytePair(int low, int high)
{
    return static_cast<uint16_t>((low & 0xFF) | (high & 0xFF) << 8);
}
inline int LowByte(int packed)
{
    return packed & 0xFF;
}
inline int HighByte(int packed)
{
    return packed >> 8 & 0xFF;
}

// A troop id as the troop, target, carrier and interceptor lists keep it: code | slot << 16. The
// halves read back as signed 16-bit values, so the id {-1, -1} packs to -1 and back.
inline int32_t PackTroopId(TroopId id)
{
    return PackWordPair(id.code, id.slot);
}
inline TroopId UnpackTroopId(int32_t packed)
{
    return {static_cast<int16_t>(LowWord(packed)), static_cast<int16_t>(HighWord(packed))};
}

// A troop code as the occupancy cells keep it: country + 1, or 100 + country for a missile; 0 is
// an empty layer (unpacked as -1).
inline uint16_t PackOccupantCode(int code)
{
    return static_cast<uint16_t>(code >= MISSILE_CODE_BASE ? code : code + 1);
}
inline int UnpackOccupantCode(int stored)
{
    return stored >= MISSILE_CODE_BASE ? stored : stored - 1;
}

// A hex in a message word: col | row << 16 (the halves read back unsigned).
inline int32_t PackHexLong(HexPoint hex)
{
    return PackWordPair(hex.col, hex.row);
}
inline HexPoint UnpackHexLong(int32_t packed)
{
    return {LowWord(packed), HighWord(packed)};
}

// A hex of a map at most 256 wide in one 16-bit word: col | row << 8, the same value as
// col + row × 256. Rows from 128 make the word negative when it is kept in a signed 16-bit field;
// unpacking reads the low 16 bits, so it gives the hex back either way.
inline uint16_t PackHexWord(HexPoint hex)
{
    return PackBytePair(hex.col, hex.row);
}
inline HexPoint UnpackHexWord(int packed)
{
    return {LowByte(packed), HighByte(packed)};
}
