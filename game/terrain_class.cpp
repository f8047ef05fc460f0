// Game object: the terrain classes the computer player reads, by effective terrain id.
#include "game.h"

namespace {

// Puts terrain ids into two overlapping classes by fixed lists and answers for a hex, or for its
// neighbours, whether it belongs. The hex queries test the map bounds before they ask for a
// terrain id.
constexpr int CLASSIFIED_TERRAINS = 56;

bool IsClassA(int id)
{
    switch (id) {
    case 28: case 29: case 30: case 39: case 40: return true;
    default: return false;
    }
}

bool IsClassB(int id)
{
    switch (id) {
    case 0: case 5: case 11: case 12: case 14: case 15: case 16: case 23: case 24: case 26: case 27: case 29: case 30:
    case 54: case 55: return false;
    // Class B is defined by exclusion, so this range keeps negative ids and ids from 56 up out.
    default: return id >= 0 && id < CLASSIFIED_TERRAINS;
    }
}

} // namespace

bool VRHCGame::HexHasTerrainClassA(int col, int row) const
{
    return IsOnMap(col, row) && IsClassA(GetEffectiveTerrainId(col, row));
}

bool VRHCGame::HexHasTerrainClassB(int col, int row) const
{
    return IsOnMap(col, row) && IsClassB(GetEffectiveTerrainId(col, row));
}

bool VRHCGame::HasNeighbourTerrainClassB(int col, int row) const
{
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint n = GetNeighbourHex(col, row, direction);
        if (!n.IsNone() && HexHasTerrainClassB(n.col, n.row))
            return true;
    }
    return false;
}
