// Hex neighbours and distances.
#include "hexgeometry.h"
#include <cstdlib>

// Finds a hex's neighbour and the step count between two hexes by arithmetic alone, using row
// parity because odd rows sit further right.
HexPoint GetAdjacentHexIn(int width, int height, int col, int row, int direction)
{
    int shifted = col + (row & 1);
    HexPoint result{col, row};
    switch (direction) {
    case DIR_W: result = {col - 1, row}; break;
    case DIR_SW: result = {shifted - 1, row + 1}; break;
    case DIR_SE: result = {shifted, row + 1}; break;
    case DIR_E: result = {col + 1, row}; break;
    case DIR_NE: result = {shifted, row - 1}; break;
    case DIR_NW: result = {shifted - 1, row - 1}; break;
    default: break;
    }
    if (result.col < 0 || result.row < 0 || result.col >= width || result.row >= height)
        return NO_HEX;
    return result;
}

int HexDistance(HexPoint a, HexPoint b)
{
    int dx = std::abs(a.col - b.col);
    int dy = std::abs(a.row - b.row);
    bool oddRow = (a.row & 1) != 0;
    // Leaning means the first diagonal step already gains a column. From (4, 4), two columns left
    // to (2, 7) takes 2 + 3 / 2 = 3 steps, but two columns right to (6, 7) takes 2 + 4 / 2 = 4.
    bool leaning = (oddRow && b.col > a.col) || (!oddRow && b.col < a.col);
    if (leaning)
        return dx < (dy + 1) / 2 ? dy : dx + dy / 2;
    return dx < dy / 2 ? dy : dx + (dy + 1) / 2;
}
