// Hex geometry on the game in play: neighbours and distance (the hex point and its steps: references.h).
#pragma once
#include "references.h"

// Neighbour of (col, row) on the map of the game in play; NO_HEX off the map or without a game.
HexPoint GetAdjacentHex(int col, int row, int direction);

// Number of single neighbour steps between two hexes.
int HexDistance(HexPoint a, HexPoint b);
