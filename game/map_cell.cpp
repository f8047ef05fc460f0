// MapCellRecord operations: packed edge kinds, territory and mine counters, the terrain flag tests.
#include "map_cell.h"
#include "game.h"
#include "record_owner.h"

// Stores edge kinds two to a byte and answers mine and terrain questions about one hex. The cell
// overloads admit directions 0..5 and pass them to the raw-array versions, which refuse only
// negative indexes, so a caller with its own array must keep the index inside it. Mine draws and
// terrain flags come from the owning game, and both give 0 when OwnerGame finds none.
int GetPackedNibble(const uint8_t* nibbles, int index)
{
    if (index < 0)
        return 0;
    uint8_t byte = nibbles[index / 2];
    return index % 2 == 0 ? byte & 0x0F : byte >> 4;
}

void SetPackedNibble(uint8_t* nibbles, int index, int value)
{
    if (index < 0)
        return;
    uint8_t& byte = nibbles[index / 2];
    // Index 5 is the high half of byte 2. The other half is kept, and the value loses all but its
    // low four bits, so 18 is stored as 2.
    if (index % 2 == 0)
        byte = static_cast<uint8_t>((byte & 0xF0) | (value & 0x0F));
    else
        byte = static_cast<uint8_t>((byte & 0x0F) | (value & 0x0F) << 4);
}

int GetPackedNibble(const MapCellRecord& cell, int direction)
{
    return direction >= 0 && direction < 6 ? GetPackedNibble(cell.edgeKinds, direction) : 0;
}

void SetPackedNibble(MapCellRecord& cell, int direction, int kind)
{
    if (direction >= 0 && direction < 6)
        SetPackedNibble(cell.edgeKinds, direction, kind);
}

void MapCellRecord::ClearTerritory()
{
    territoryOwner = 0;
    for (uint8_t& kinds : edgeKinds)
        kinds = 0;
}

void MapCellRecord::ClearCounters()
{
    mineKind = MINE_NONE;
    mineCount = 0;
    mineKnownBy = 0;
}

int MapCellRecord::ConsumeCounter()
{
    VRHCGame* game = OwnerGame(*this);
    if (mineCount == 0 || !game)
        return 0;
    int amount = game->GetRandom(1, mineCount);
    // Taking the whole count also clears the kind and mineKnownBy, so a cell left without mines
    // keeps no trace of them.
    if (amount >= mineCount)
        ClearCounters();
    else
        mineCount = static_cast<uint8_t>(mineCount - amount);
    return amount;
}

namespace {

int ExtraFlagsOf(const MapCellRecord& cell)
{
    const VRHCGame* game = OwnerGame(cell);
    const TerrainRecord* terrain = game ? game->GetTerrain(cell.terrainId) : nullptr;
    return terrain ? terrain->extraFlags : 0;
}

} // namespace

bool MapCellRecord::TestTerrainFlag0() const
{
    // A road is enough by itself; the overlay matters only for the terrain bit.
    return HasRoad() || ((ExtraFlagsOf(*this) & TERRAIN_LAND_MINES) && overlay == 0);
}

bool MapCellRecord::TestTerrainFlag1() const
{
    return (ExtraFlagsOf(*this) & TERRAIN_SEA_MINES) && !HasRoad() && overlay == 0;
}
