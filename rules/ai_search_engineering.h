// The computer player's searches for engineering and missile work: bridges to destroy or cut, where to
// bridge water towards other land, mines to clear or to shell, and crowds of enemies to fire at.
#pragma once
#include "hex_search.h"
#include <memory>
#include <vector>

class VRHCGame;
class VRHCMoveRange;

// Bridges on hostile ground (bridge buildings that are unowned or an enemy's, and temporary bridges)
// whose loss leaves the land about them joined: the hit is the cheapest neighbour within the limit,
// value = its cost, extra = the bridge hex as col + row x 65536. Cheapest first.
class VRHCBridgeApproachSearch : public VRHCHexSearch {
public:
    VRHCBridgeApproachSearch(int country, const VRHCMoveRange& range, int costLimit);
    int32_t country;
    const VRHCMoveRange& range;
    int32_t costLimit;

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByValue(); }
    VRHCGame& game;
};

// Temporary bridges at or below the durability limit: mode 1 once per open end (a link leading off
// the map or to a hex that does not link back), mode 0 where an enemy ground stack worth more than
// 799 stands on it (value = members x price). Highest first.
class VRHCBridgeTargetSearch : public VRHCHexSearch {
public:
    VRHCBridgeTargetSearch(int country, int durabilityLimit, int mode);
    int32_t country;
    int32_t durabilityLimit;
    int32_t mode;

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByValueDesc(); }
    VRHCGame& game;
};

// Where a bridge-building troop (range A) can bridge water from a shore hex towards land that range B
// does not already reach in its own region: value = far bank (high 16 bits) and bridge hex (low 16
// bits), each row x 256 + col; extra = the number of bridges still needed beyond (1 or the depth), or
// for a one-bridge landing 1 when the far bank is impassable to wheels. Fewest first.
class VRHCBuildRouteSearch : public VRHCHexSearch {
public:
    static constexpr int MAX_DEPTH = 255;

    VRHCBuildRouteSearch(int country, int slot, const VRHCMoveRange& rangeA, int targetRegion,
                         const VRHCMoveRange& rangeB);
    int32_t country;
    int32_t slot;
    const VRHCMoveRange& rangeA;
    int32_t targetRegion;
    const VRHCMoveRange& rangeB;
    int32_t bestCostA = 1000;

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByExtra(); }
    VRHCGame& game;

private:
    struct Landing {
        bool seen = false;
        bool counted = false;
        HexPoint bank = NO_HEX;
    };
    Landing TryLanding(HexPoint bridge, HexPoint from, int limit) const;
    int Extend(HexPoint shore, HexPoint bridge, int depth, int limit);
    void Record(HexPoint shore, HexPoint bank, HexPoint bridge, int extra);
    int LinkMaskOf(int col, int row) const;
    bool CanBridge(int col, int row) const;

    std::vector<uint8_t> depthMap;
};

// Known mines to clear: with the country's map knowledge only where they close a passage (two runs of
// blocked neighbours or more); value = the cheapest second-grid cost of a neighbour, within the limit.
class VRHCMineClearingTargetSearch : public VRHCHexSearch {
public:
    VRHCMineClearingTargetSearch(int country, const VRHCMoveRange& range, int costLimit);
    int32_t country;
    const VRHCMoveRange& range;
    int32_t costLimit;
    uint8_t landFlag = 0;
    uint8_t seaFlag = 0;

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByValue(); }
    VRHCGame& game;
};

// Open ground targets where the country knows at least two land mines on the hex (and, with
// neighbours, about it); value = their number, most first, ties shuffled.
class VRHCMinefieldTargetSearch : public VRHCHexSearch {
public:
    VRHCMinefieldTargetSearch(int country, bool withNeighbours);
    int32_t country;
    uint8_t withNeighbours;
    uint8_t includePactTerritory = 1;

protected:
    void Visit(int col, int row) override;
    int End() override { return SortDescShuffleTies(); }
    VRHCGame& game;
};

// The flight range of a missile launched from (col, row) on its first pack's fuel, with that fuel as
// budget; null for an unknown weapon.
std::unique_ptr<VRHCMoveRange> ComputeMissileFlight(VRHCGame& game, int country, int missileWeaponId, int col,
                                                    int row, int32_t& budget);

// Hexes a missile reaches where at least four of the hex and its neighbours hold visible enemy ground
// troops it can hit (that have not moved far since the missile phase); value = the ring.
class VRHCCrowdedHexSearch : public VRHCHexSearch {
public:
    VRHCCrowdedHexSearch(int country, int missileWeaponId, int col, int row);
    ~VRHCCrowdedHexSearch() override;
    // Runs at the centre with the missile's fuel as radius.
    int Run();

    int32_t country;
    int32_t missileWeaponId;
    HexPoint start;
    int32_t budget = 0;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;

private:
    std::unique_ptr<VRHCMoveRange> missileRange;
};
