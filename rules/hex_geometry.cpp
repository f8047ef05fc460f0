// Hex neighbours on the map in play, and distances.
#include "hex_geometry.h"
#include "game.h"
#include <cstdlib>

// Finds hex neighbours through the game in play and works out distances from coordinates alone.
HexPoint GetAdjacentHex(int col, int row, int direction)
{
    const VRHCGame* game = GetGame();
    return game ? game->GetNeighbourHex(col, row, direction) : NO_HEX;
}

int HexDistance(HexPoint a, HexPoint b)
{
    int dx = std::abs(a.col - b.col);
    int dy = std::abs(a.row - b.row);
    bool oddRow = (a.row & 1) != 0;
    // Rows are staggered, so one sideways direction gains half a column per row. From (4,3), (5,4)
    // is 1 step away but (3,4) is 2.
    bool leaning = (oddRow && b.col > a.col) || (!oddRow && b.col < a.col);
    if (leaning)
        return dx < (dy + 1) / 2 ? dy : dx + dy / 2;
    return dx < dy / 2 ? dy : dx + (dy + 1) / 2;
}
