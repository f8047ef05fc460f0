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

inline int OppositeDirection(int direction)
{
    return (direction + 3) % 6;
}

// Neighbour of (col, row) in a map of width × height; NO_HEX when it falls off the map.
// A direction outside 0..5 gives the hex itself (tested against the map like any result).
HexPoint GetAdjacentHexIn(int width, int height, int col, int row, int direction);

// Number of single neighbour steps between two hexes.
int HexDistance(HexPoint a, HexPoint b);
