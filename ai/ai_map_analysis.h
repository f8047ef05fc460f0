// The computer player's map analysis that the game object keeps: the map cut into blocks of 8 x 8
// hexes with, for one side at a time, its sight, building shares, strengths, home distance and terrain
// per block, the move and target scope grids, the land regions and the front ranking of buildings.
#pragma once
#include "front_evaluator.h"
#include "land_regions.h"
#include "references.h"
#include <array>
#include <cstdint>
#include <memory>

class VRHCGame;

// Kinds of the strength tables: the side's own troops, own and allied together, the others it sees.
enum StrengthKind { SK_OWN = 0, SK_OWN_AND_ALLIED = 1, SK_OTHERS = 2, SK_COUNT = 3 };

class VRHCAiMapAnalysis {
public:
    static constexpr int SCOPE_SIDE = 256;                       // a bit grid 256 hexes wide
    static constexpr int SCOPE_BYTES = SCOPE_SIDE * SCOPE_SIDE / 8;
    static constexpr int BLOCK_SIZE = 8;
    static constexpr int MAX_BLOCKS = 32;                        // per side of a 256 x 256 map
    static constexpr int NIBBLE_LAYER_BYTES = 512;
    static constexpr int BYTE_LAYER_BYTES = 1024;
    static constexpr int LAYERS = 6;
    static constexpr int GROUPS = 6;
    static constexpr int FAR_FROM_BUILDINGS = 100;               // added to blocks outside every building's span

    VRHCAiMapAnalysis();
    VRHCAiMapAnalysis(const VRHCAiMapAnalysis&) = delete;
    VRHCAiMapAnalysis& operator=(const VRHCAiMapAnalysis&) = delete;

    // Recomputes every layer for the side (at the start of its action and production phases).
    void Update(VRHCGame& game, int side);
    void UpdateSightDensity(const VRHCGame& game, int side);
    void UpdateBuildingShare(const VRHCGame& game, int side);
    void UpdateStrength(const VRHCGame& game, int side);
    void UpdateHomeDistance(const VRHCGame& game, int side);
    void UpdateTerrainShares(const VRHCGame& game);
    void UpdateScope(VRHCGame& game, int side);
    void RebuildLandRegions(const VRHCGame& game, int side) { landRegions.Build(game, side); }
    // Moves a troop's strength from its old block to its new one (nothing added when it is gone).
    void UpdateForMove(const VRHCGame& game, int country, int slot, int oldCol, int oldRow, int oldSteps, int layer,
                       int group);
    void RefreshFront(VRHCGame& game, int side) { front.Evaluate(game, side); }

    // Blocks of the map the last update measured.
    int GetBlocksAcross() const { return blocksAcross; }
    int GetBlocksDown() const { return blocksDown; }
    int GetBlockCount() const { return blocksAcross * blocksDown; }
    static HexPoint GetBlockOf(int col, int row) { return {col / BLOCK_SIZE, row / BLOCK_SIZE}; }
    // First and last column and row of the block, clipped by the map.
    void GetBlockBounds(int bx, int by, int& firstCol, int& firstRow, int& lastCol, int& lastRow) const;
    bool IsBlockInGrid(int bx, int by) const { return bx >= 0 && by >= 0 && bx < blocksAcross && by < blocksDown; }

    // Readings; a block outside the grid reads 0.
    int GetSightDensity(int bx, int by, int layer) const;
    int GetBuildingShare(int bx, int by) const;
    int GetLayerStrength(int kind, int bx, int by, int layer) const;
    int GetGroupStrength(int kind, int bx, int by, int group) const;
    void SetLayerStrength(int kind, int bx, int by, int layer, int value);
    void SetGroupStrength(int kind, int bx, int by, int group, int value);
    int GetHomeDistance(int bx, int by) const;
    int GetClassAShare(int bx, int by) const;
    int GetClassBShare(int bx, int by) const;
    void SetHomeDistance(int bx, int by, int value);

    // Bit col + row × 256 of the move scope; false off the grid (callers treat that as impassable).
    bool IsHexInScope(int col, int row) const { return TestScopeBit(moveScope.get(), col, row); }
    bool IsHexInTargetScope(int col, int row) const { return TestScopeBit(targetScope.get(), col, row); }
    // Sets a hex of the move scope (or of the target scope).
    void AddToScope(int col, int row, bool targetScopeOnly);

    VRHCLandRegionMap& GetLandRegions() { return landRegions; }
    const VRHCLandRegionMap& GetLandRegions() const { return landRegions; }
    VRHCFrontEvaluator& GetFront() { return front; }

    // Whether any hex of the map is the side's territory, hostile territory, a pact partner's
    // territory; set by the update.
    enum TerritoryPresence { TP_OWN = 0, TP_HOSTILE = 1, TP_PACT = 2, TP_COUNT = 3 };
    uint8_t territoryPresence[TP_COUNT] = {};

private:
    using NibbleLayer = std::array<uint8_t, NIBBLE_LAYER_BYTES>;
    using ByteLayer = std::array<uint8_t, BYTE_LAYER_BYTES>;

    static bool TestScopeBit(const uint8_t* grid, int col, int row);
    void SetGrid(const VRHCGame& game);
    int NibbleIndex(int bx, int by) const { return by * ((blocksAcross + 1) / 2) + bx / 2; }
    int ByteIndex(int bx, int by) const { return by * blocksAcross + bx; }
    int ReadNibble(const NibbleLayer& layer, int bx, int by) const;
    void WriteNibble(NibbleLayer& layer, int bx, int by, int value);
    int ReadByte(const ByteLayer& layer, int bx, int by) const;
    void AddToStrength(int kind, int bx, int by, int layer, int group, int amount);

    int32_t mapWidth = 0;
    int32_t mapHeight = 0;
    int32_t blocksAcross = 0;
    int32_t blocksDown = 0;
    std::unique_ptr<NibbleLayer[]> sight;             // per altitude layer
    std::unique_ptr<NibbleLayer> buildingShare;
    std::unique_ptr<ByteLayer[]> layerStrength;       // SK_COUNT × LAYERS
    std::unique_ptr<ByteLayer[]> groupStrength;       // SK_COUNT × GROUPS
    std::unique_ptr<ByteLayer> homeDistance;
    std::unique_ptr<ByteLayer> classAShare;
    std::unique_ptr<ByteLayer> classBShare;
    std::unique_ptr<uint8_t[]> moveScope;
    std::unique_ptr<uint8_t[]> targetScope;
    VRHCLandRegionMap landRegions;
    VRHCFrontEvaluator front;
};
