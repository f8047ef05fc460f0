// VRHCAiMapAnalysis: the scope grids.
#include "aimapanalysis.h"

// Allocates both hex bit grids zeroed, so no hex is in scope until AddToScope marks it, and tests
// or sets single bits; off the 256 x 256 square a test gives false and a mark is ignored.
VRHCAiMapAnalysis::VRHCAiMapAnalysis()
    : moveScope(new uint8_t[SCOPE_BYTES]()), targetScope(new uint8_t[SCOPE_BYTES]())
{
}

bool VRHCAiMapAnalysis::TestScopeBit(const uint8_t* grid, int col, int row)
{
    if (col < 0 || row < 0 || col >= SCOPE_SIDE || row >= SCOPE_SIDE)
        return false;
    int bit = col + row * SCOPE_SIDE;
    return (grid[bit >> 3] >> (bit & 7) & 1) != 0;
}

void VRHCAiMapAnalysis::AddToScope(int col, int row, bool targetScopeOnly)
{
    if (col < 0 || row < 0 || col >= SCOPE_SIDE || row >= SCOPE_SIDE)
        return;
    int bit = col + row * SCOPE_SIDE;
    uint8_t* grid = targetScopeOnly ? targetScope.get() : moveScope.get();
    grid[bit >> 3] |= static_cast<uint8_t>(1u << (bit & 7));
}
