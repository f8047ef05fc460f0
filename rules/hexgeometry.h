// The hex layout: offset rows (odd rows shifted right), six numbered directions, neighbours, distance.
#pragma once
#include <cstdint>

struct HexPoint {
    int32_t col = -1;
    int32_t row = -1;

    bool IsNone() const { return col == -1 && row == -1; }
    friend bool operator==(const HexPoint&, const HexPoint&) = default;
};

inline constexpr HexPoint NO_HEX{-1, -1};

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

// The same on the map of the game in play (NO_HEX when there is no game).
HexPoint GetAdjacentHex(int col, int row, int direction);

// Number of single neighbour steps between two hexes.
int HexDistance(HexPoint a, HexPoint b);
