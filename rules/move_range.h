// The movement range of a troop (or of a country from a hex): which hexes it can reach this turn and at
// what cost, where it may stop, where enemy zones of control, interception areas and known mines lie,
// and the path back to the start. It holds only grids over the current map and changes nothing.
#pragma once
#include "hex_geometry.h"
#include <cstdint>
#include <memory>
#include <vector>

class VRHCGame;
struct TroopRecord;
struct WeaponRecord;

// A first-in first-out queue of hexes in one buffer that wraps; it grows (keeping the order) rather than
// overwrite an entry that still waits, because one hex may wait more than once.
class HexRingQueue {
public:
    static constexpr int INITIAL_CAPACITY = 16384;

    HexRingQueue();
    HexRingQueue(const HexRingQueue&) = delete;
    HexRingQueue& operator=(const HexRingQueue&) = delete;

    void Push(HexPoint hex)
    {
        entries[static_cast<size_t>(writeIndex)] = {hex.col, hex.row};
        writeIndex = writeIndex + 1 == capacity ? 0 : writeIndex + 1;
        if (writeIndex == readIndex)
            Grow();
    }
    HexPoint Front() const
    {
        const Entry& entry = entries[static_cast<size_t>(readIndex)];
        return {entry.col, entry.row};
    }
    void Pop() { readIndex = readIndex + 1 == capacity ? 0 : readIndex + 1; }
    bool IsEmpty() const { return readIndex == writeIndex; }
    int GetCapacity() const { return capacity; }
    int GetCount() const { return writeIndex >= readIndex ? writeIndex - readIndex : capacity - readIndex + writeIndex; }

private:
    // A plain pair, so that the buffer is not written before use.
    struct Entry {
        int32_t col;
        int32_t row;
    };
    void Grow();

    std::unique_ptr<Entry[]> entries;
    int capacity = INITIAL_CAPACITY;
    int readIndex = 0;
    int writeIndex = 0;
};

// State bits of a hex. With rule option 17 the per-layer bits are shifted by the layer of the troop that
// stands there; without it every troop counts as layer 0.
enum MoveRangeState : uint32_t {
    MRS_ENEMY_LAYER = 1u << 0,   // << layer
    MRS_OWN_LAYER = 1u << 6,     // << layer
    MRS_ALLY_LAYER = 1u << 12,   // << layer
    MRS_KNOWN_MINE = 1u << 23,
    MRS_START = 1u << 24,
    MRS_ENEMY = 1u << 25,
    MRS_OWN = 1u << 26,
    MRS_ALLY = 1u << 27,
    MRS_HARD_ZONE = 1u << 28,    // may be entered but not left in the same move
    MRS_SOFT_ZONE = 1u << 29,    // next to an enemy that exerts no zone of control on this troop
    MRS_INTERCEPT = 1u << 30,
    MRS_CAN_STOP = 1u << 31,     // only after MarkStopHexes
};

class VRHCMoveRange {
public:
    // From a troop: its hex, and move type, layer, target class and stealth cap from its weapon. The
    // constructors without a game work on the game in play; the game's own code passes its game.
    VRHCMoveRange(int country, int slot);
    VRHCMoveRange(VRHCGame& game, int country, int slot);
    // Without a troop: slot -1, target class = layer.
    VRHCMoveRange(int country, int col, int row, int moveType, int layer);
    VRHCMoveRange(VRHCGame& game, int country, int col, int row, int moveType, int layer);
    // A troop-less range over the budget, computed, for what travels without a troop's marks: a
    // torpedo's run by sea (simple terrain) or a missile's flight.
    static std::unique_ptr<VRHCMoveRange> ComputeTravel(int country, int col, int row, int moveType, int layer, int budget,
                                                        bool simpleTerrain);
    static std::unique_ptr<VRHCMoveRange> ComputeTravel(VRHCGame& game, int country, int col, int row, int moveType,
                                                        int layer, int budget, bool simpleTerrain);
    // The game whose map the range covers: searches built on the range walk the same game.
    VRHCGame& GetOwnerGame() const { return game; }
    ~VRHCMoveRange();
    VRHCMoveRange(const VRHCMoveRange&) = delete;
    VRHCMoveRange& operator=(const VRHCMoveRange&) = delete;

    // (Re)builds every grid from the settings below.
    void Compute();
    // Compute beside a twin computed just before over the same game and unchanged since (its stop hexes
    // aside): the terrain and marks of the same troop are taken over rather than scanned again, and a
    // cost grid whose flood cannot come out otherwise is copied instead of flooded again (the second
    // from the first, too). The computer player builds several ranges of one troop that differ only in
    // their marks and scope; Compute itself floods every grid.
    void ComputeBeside(const VRHCMoveRange& twin);

    // Queries; a hex off the map, or any hex before Compute, reads as unreached and unmarked.
    int GetReachCost(int col, int row, int limit) const;   // the second grid where it holds a cost within limit
    int GetReachCostAlt(int col, int row, int limit) const { return GetReachCost(col, row, limit); }
    int GetSecondReachCost(int col, int row) const;        // -1 without the second grid
    void CopyCostGrid(int32_t* out) const;                 // width × height costs of the first grid
    bool CanStopAt(int col, int row) const { return HasState(col, row, MRS_CAN_STOP); }
    bool HasTroopOnLayer(int col, int row, int layer) const;
    bool IsInZoneOfControl(int col, int row) const { return HasState(col, row, MRS_HARD_ZONE | MRS_SOFT_ZONE); }
    bool HasKnownMine(int col, int row) const { return HasState(col, row, MRS_KNOWN_MINE); }
    bool IsInInterceptionArea(int col, int row) const { return HasState(col, row, MRS_INTERCEPT); }
    bool IsOutsideStopZone(int col, int row) const { return !HasState(col, row, MRS_HARD_ZONE); }
    int GetEdgeMask(int col, int row) const;
    void SetEdgeMask(int col, int row, int mask);
    bool CanCrossEdge(int col, int row, int direction) const;

    // The path from the first step after the start to (col, row), or false with an empty path.
    bool BuildPath(int col, int row, std::vector<HexPoint>& path, int limit) const;
    bool GetPath(int col, int row, std::vector<HexPoint>& path, int limit) const { return BuildPath(col, row, path, limit); }

    // The display marks of the map (HexMark) and the stop hexes.
    void MarkMoveHexes(int minCost, int maxCost);
    void MarkSecondMoveHexes(int minCost, int maxCost);
    void MarkInterceptionHexes();
    void UnmarkBlockedHexes();
    void MarkStopHexes(bool ownTroopsAllowed);
    void ClearStopHex(int col, int row);

    // Settings: the constructors set them; a caller may change any before Compute.
    int32_t country;
    int32_t slot = -1;
    int32_t budget = 0;
    int32_t moveType = 0;                // column of the terrain table's movement costs
    uint8_t simpleTerrain = 0;           // cost 1 on the torpedo terrains, impassable elsewhere
    int32_t stealthCap = 0;              // caps the radius of enemy interception areas
    int32_t layer = 0;                   // AltitudeLayer
    int32_t targetClass = 0;             // the class by which enemies would attack the troop
    HexPoint start;
    uint8_t markTroops = 0;              // troops, zones of control and interception areas
    uint8_t ignoreGoalTroops = 1;
    uint8_t secondGrid = 0;              // also the costs that avoid interception areas and known mines
    uint8_t minesImpassable = 0;
    HexPoint goal;                       // reaching it shrinks the budget to its cost
    uint8_t aiScope = 0;                 // hexes outside the computer player's scope are impassable
    uint8_t floodOnDemand = 0;           // Compute leaves the cost grids to the first query that reads them
    mutable uint8_t gridsCopied = 0;     // bit g: ComputeBeside copied grid g (from the twin, or the first)

private:
    bool IsOnGrid(int col, int row) const { return col >= 0 && row >= 0 && col < width && row < height; }
    int Index(int col, int row) const { return col + row * width; }
    bool HasState(int col, int row, uint32_t bits) const;
    int StackLayer() const;               // the layer the per-layer bits use: the troop's, or 0
    void ScanCells();
    void MarkFightHexes();
    void ApplyScope();
    void ApplyBuildings();
    void MarkTroops();
    void MarkTroopList(int listCode, uint32_t kindBit, uint32_t layerBit, bool enemy);
    void MarkZoneOfControl(const TroopRecord& enemy, HexPoint hex);
    void MarkInterceptionArea(int code, int troopSlot, const WeaponRecord& weapon, HexPoint hex);
    void MarkKnownMines();
    void PrepareGrids(const VRHCMoveRange* twin);
    bool SharesTerrainWith(const VRHCMoveRange& twin) const;
    void FloodGrids(const VRHCMoveRange* twin) const;
    void EnsureFlooded() const
    {
        if (floodPending)
            FloodGrids(nullptr);
    }
    bool CanTakeTwinGrid(const VRHCMoveRange& twin, int grid) const;
    bool SecondGridIsFirst() const;
    void Flood(int grid, HexRingQueue& queue) const;
    void MarkCostBand(int minCost, int maxCost, int mark);

    VRHCGame& game;
    int32_t width = 0;
    int32_t height = 0;
    mutable int32_t workingBudget = 0;
    uint8_t stacking = 0;                // the stacking rule as the grids were prepared
    // A flood reads only the grids prepared here, so one left to the first query comes out as it would
    // have then; a range that floods on demand is read from one thread.
    mutable uint8_t floodPending = 0;
    std::vector<uint8_t> terrainCost;    // 0 = impassable
    std::vector<uint32_t> state;         // MoveRangeState bits
    std::vector<uint8_t> edgeMask;       // bit d: the hex may be left and entered through side d
    mutable std::vector<int32_t> cost[2];   // -1 = unreached; the second only with secondGrid
    std::vector<uint8_t> closedEdges;    // bit d: the game forbids crossing side d (computed once per Compute)
};
