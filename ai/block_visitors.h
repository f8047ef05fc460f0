// Walks over the blocks of the map analysis: the hexes of one 8 x 8 block from its centre outwards, and
// the block grid in square rings around a block. Subclasses collect hits into their own list.
#pragma once
#include "references.h"
#include <cstdint>
#include <vector>

class VRHCAiMapAnalysis;
class VRHCGame;
class VRHCMoveRange;

// The hex distance of each position of a block from its centre position (3, 3), row by row.
extern const uint8_t BlockRingDistanceTable[8][8];

struct BlockVisitHit {
    int32_t packed;   // row << 16 | column (of a hex, or of a block)
    int32_t value;
    int32_t extra;
    int32_t spare;
};
static_assert(sizeof(BlockVisitHit) == 16);

inline int32_t PackBlockHit(int col, int row)
{
    return row << 16 | (col & 0xFFFF);
}
inline HexPoint UnpackBlockHit(int32_t packed)
{
    return {packed & 0xFFFF, packed >> 16};
}

// Hit list helpers: the selection sort in which, of equal keys, the later entry comes first; the shuffle
// of each run of equal keys, one draw per entry of every run longer than one.
void SortBlockHits(std::vector<BlockVisitHit>& hits, bool byExtra);
void ShuffleEqualRuns(VRHCGame& game, std::vector<BlockVisitHit>& hits, bool byExtra);

class VRHCBlockHexVisitor {
public:
    VRHCBlockHexVisitor(VRHCGame& game, const VRHCAiMapAnalysis& analysis) : game(game), analysis(analysis) {}
    virtual ~VRHCBlockHexVisitor() = default;
    int Run(int bx, int by);

    std::vector<BlockVisitHit> hits;

protected:
    virtual void Visit(int col, int row) = 0;
    virtual void Begin() {}
    virtual int End() { return static_cast<int>(hits.size()); }

    VRHCGame& game;
    const VRHCAiMapAnalysis& analysis;
    HexPoint block;
    int32_t ring = 0;
    uint8_t stop = 0;
};

// The buildings of the block whose owner class is accepted; nearest the centre first.
class VRHCBuildingsByOwnerVisitor : public VRHCBlockHexVisitor {
public:
    VRHCBuildingsByOwnerVisitor(VRHCGame& game, const VRHCAiMapAnalysis& analysis, int side)
        : VRHCBlockHexVisitor(game, analysis), side(side)
    {
    }
    int32_t side;
    uint8_t acceptUnowned = 0;
    uint8_t acceptOther = 0;
    uint8_t acceptOwn = 0;
    uint8_t acceptAllied = 0;

protected:
    void Visit(int col, int row) override;
    int End() override;
};

// Reachable hexes of the block, with no troop of the weapon type within the radius; cheapest (by ring,
// then cost) first; the walk ends past the ring of the last hit.
class VRHCReachableBlockHexVisitor : public VRHCBlockHexVisitor {
public:
    VRHCReachableBlockHexVisitor(VRHCGame& game, const VRHCAiMapAnalysis& analysis, const VRHCMoveRange& range,
                                 int country)
        : VRHCBlockHexVisitor(game, analysis), range(range), country(country)
    {
    }
    const VRHCMoveRange& range;
    int32_t country;
    int32_t weaponType = 57;   // 57: no troop test
    int32_t radius = 0;
    int32_t minimumRing = 0;
    uint8_t needClassA = 0;
    uint8_t needClassB = 0;

protected:
    void Visit(int col, int row) override;
    int End() override;

private:
    int32_t lastHitRing = -1;
};

class VRHCBlockRingVisitor {
public:
    VRHCBlockRingVisitor(VRHCGame& game, const VRHCAiMapAnalysis& analysis) : game(game), analysis(analysis) {}
    virtual ~VRHCBlockRingVisitor() = default;
    int Run(int bx, int by, int firstRing, int lastRing);

    std::vector<BlockVisitHit> hits;
    uint8_t stopAfterFirstRing = 0;   // stop after the first ring that gave a hit

protected:
    virtual void Visit(int bx, int by) = 0;
    virtual void Begin() {}
    virtual int End() { return static_cast<int>(hits.size()); }
    void AddHit(int bx, int by, int value, int extra) { hits.push_back({PackBlockHit(bx, by), value, extra, 0}); }

    VRHCGame& game;
    const VRHCAiMapAnalysis& analysis;
    HexPoint centre;
    int32_t ring = 0;
};

// Blocks whose sight density on the layer lies in lo..hi (optionally land or water); by ring (far from
// every building last), equal rings shuffled.
class VRHCSightDensityRingVisitor : public VRHCBlockRingVisitor {
public:
    VRHCSightDensityRingVisitor(VRHCGame& game, const VRHCAiMapAnalysis& analysis, int low, int high, int layer)
        : VRHCBlockRingVisitor(game, analysis), low(low), high(high), layer(layer)
    {
    }
    int32_t low;
    int32_t high;
    int32_t layer;
    uint8_t needLand = 0;
    uint8_t needWater = 0;

protected:
    void Visit(int bx, int by) override;
    int End() override;
};

// Blocks whose building share lies in lo..hi; equal rings shuffled.
class VRHCBuildingShareRingVisitor : public VRHCBlockRingVisitor {
public:
    VRHCBuildingShareRingVisitor(VRHCGame& game, const VRHCAiMapAnalysis& analysis, int low, int high)
        : VRHCBlockRingVisitor(game, analysis), low(low), high(high)
    {
    }
    int32_t low;
    int32_t high;

protected:
    void Visit(int bx, int by) override;
    int End() override;
};

// Blocks where others are present on the layer and the own-and-allied strength is at most twice
// theirs; equal rings shuffled.
class VRHCContestedBlockRingVisitor : public VRHCBlockRingVisitor {
public:
    VRHCContestedBlockRingVisitor(VRHCGame& game, const VRHCAiMapAnalysis& analysis, int index)
        : VRHCBlockRingVisitor(game, analysis), index(index)
    {
    }
    int32_t index;

protected:
    void Visit(int bx, int by) override;
    int End() override;
};
