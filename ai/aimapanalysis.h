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

    // Whether any hex of the map is the side's territory, hostile territory, a pact partner's
    // territory; set by the update. The own-territory byte lets the bridge approach search look at
    // hexes that are not hostile territory.
    enum TerritoryPresence { TP_OWN = 0, TP_HOSTILE = 1, TP_PACT = 2, TP_COUNT = 3 };
    uint8_t territoryPresence[TP_COUNT] = {};

private:
    static bool TestScopeBit(const uint8_t* grid, int col, int row);

    std::unique_ptr<uint8_t[]> moveScope;
    std::unique_ptr<uint8_t[]> targetScope;
    VRHCLandRegionMap landRegions;
};
