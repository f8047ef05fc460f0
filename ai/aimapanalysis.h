// The computer player's map analysis that the game object keeps. So far: the two scope grids the
// move ranges and searches read, and the land region map; the layers are filled by its update.
#pragma once
#include "landregions.h"
#include <cstdint>
#include <memory>

class VRHCAiMapAnalysis {
public:
    static constexpr int SCOPE_SIDE = 256;                       // a bit grid 256 hexes wide
    static constexpr int SCOPE_BYTES = SCOPE_SIDE * SCOPE_SIDE / 8;

    VRHCAiMapAnalysis();
    VRHCAiMapAnalysis(const VRHCAiMapAnalysis&) = delete;
    VRHCAiMapAnalysis& operator=(const VRHCAiMapAnalysis&) = delete;

    // Bit col + row × 256 of the move scope; false off the grid (callers treat that as impassable).
    bool IsHexInScope(int col, int row) const { return TestScopeBit(moveScope.get(), col, row); }
    bool IsHexInTargetScope(int col, int row) const { return TestScopeBit(targetScope.get(), col, row); }

    // Sets a hex of the move scope (or of the target scope); the update marks the scopes with it.
    void AddToScope(int col, int row, bool targetScopeOnly);

    VRHCLandRegionMap& GetLandRegions() { return landRegions; }

private:
    static bool TestScopeBit(const uint8_t* grid, int col, int row);

    std::unique_ptr<uint8_t[]> moveScope;
    std::unique_ptr<uint8_t[]> targetScope;
    VRHCLandRegionMap landRegions;
};
