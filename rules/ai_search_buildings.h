// The computer player's searches for buildings and partners within a troop's reach: which building
// to take, approach, capture, repair, rearm or be served at, and which troop to merge with.
// Home cost is the cost from the main enemy's home for the troop's home-cost move type.
#pragma once
#include "hex_search.h"
#include <vector>

class VRHCGame;

// Reachable unowned or enemy buildings by worth (income, housing, sight, production, and a mission
// target within five moves), highest first; extra = building index + 1.
class VRHCBuildingScoreSearch : public VRHCTroopHexSearch {
public:
    VRHCBuildingScoreSearch(int country, int slot, int movePoints, VRHCMoveRange* range);
    int32_t moveMeasure = 0;   // 1 for a troop that may air-drop, else its move points

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByValueDesc(); }
    VRHCGame& game;
};

// Reachable buildings of the selected owner classes that the main enemy's home reaches, farthest
// from it first; extra = building index + 1.
class VRHCBuildingByOwnerSearch : public VRHCTroopHexSearch {
public:
    VRHCBuildingByOwnerSearch(int country, int slot, int movePoints, VRHCMoveRange* range);
    void SelectUnownedAndOther()
    {
        unowned = 1;
        other = 1;
    }
    uint8_t unowned = 0;
    uint8_t allied = 0;
    uint8_t own = 0;
    uint8_t other = 0;

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByValueDesc(); }
    VRHCGame& game;
};

// Stops about a target building from which to take it: free, out of zones and air danger, away from
// the excluded hexes; nearer the main enemy's home is worth more, and for a ground troop the cover of
// the ground counts first where the hex is nearer it than the building is. Highest first.
class VRHCApproachHexSearch : public VRHCTroopHexSearch {
public:
    VRHCApproachHexSearch(int country, int slot, int movePoints, int targetBuilding, int excludedCol, int excludedRow,
                          VRHCMoveRange* range);
    // Radius 5 about an owned target building, 3 about an unowned one.
    int RunAtTargetBuilding();

    int32_t targetBuilding;
    HexPoint excluded;
    HexPoint excludedHome{-1, -1};
    std::vector<uint8_t> dangerMap;   // air troops only
    uint8_t enemyBuildingNear = 0;

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByValueDesc(); }
    VRHCGame& game;
};

// Reachable enemy (enemy flag) or unowned buildings that the main enemy's home reaches; cheapest first
// with random swaps.
class VRHCReachableBuildingSearch : public VRHCTroopHexSearch {
public:
    VRHCReachableBuildingSearch(int country, int slot, VRHCMoveRange* range);
    uint8_t enemyFlag = 0;

protected:
    void Visit(int col, int row) override;
    int End() override;
    VRHCGame& game;
};

// Buildings (or, for a ground troop, bridges, dams and tunnels beside) of the owners in the mask to
// capture or destroy: below the ring limit the cost plus a random part of the limit, beyond it ten
// limits more; extra = the target hex as col + row x 65536. Cheapest first.
class VRHCCaptureTargetSearch : public VRHCTroopHexSearch {
public:
    VRHCCaptureTargetSearch(int country, int slot, int movePoints, int ownerMask, int ringLimit, VRHCMoveRange* range);
    int32_t ownerMask;   // bit n: owner byte n (country + 1, 0 = none)
    int32_t ringLimit;
    int32_t movePoints;

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByValue(); }
    VRHCGame& game;
};

// Damaged buildings the troop may repair, with the neighbour to work from where one is needed;
// extra = approach row x 256 + approach col + 1, or 0. Cheapest first.
class VRHCRepairTargetSearch : public VRHCTroopHexSearch {
public:
    VRHCRepairTargetSearch(int country, int slot, int movePoints, VRHCMoveRange* range);
    int32_t movePoints;
    uint8_t ownTerritory = 0;

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByValue(); }
    VRHCGame& game;

private:
    // The cheapest reachable neighbour (cost below 10000) that accept takes; NO_HEX when none.
    template <typename Accept>
    HexPoint CheapestNeighbour(int col, int row, Accept accept) const;
};

// Reachable buildings that replenish the troop (with the storage flag: that can take it in); cheapest
// first, or in single-best mode only the cheapest, as hit 0. Extra = building index + 1.
class VRHCServiceBuildingSearch : public VRHCTroopHexSearch {
public:
    VRHCServiceBuildingSearch(int country, int slot, int movePoints, VRHCMoveRange* range);
    int32_t baseClass = 0;
    uint8_t storage = 0;
    uint32_t best = 0xFFFFFFFFu;

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByValue(); }
    VRHCGame& game;
};

// Reachable partners the troop may merge into that have acted already; value = the members of both,
// extra = the partner packed. Largest first.
class VRHCMergePartnerSearch : public VRHCTroopHexSearch {
public:
    VRHCMergePartnerSearch(int country, int slot, VRHCMoveRange* range);

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByValueDesc(); }
    VRHCGame& game;
};

// Reachable buildings that rearm the troop (or army bases, terrain 41); extra = building index + 1.
class VRHCRearmBuildingSearch : public VRHCTroopHexSearch {
public:
    VRHCRearmBuildingSearch(int country, int slot, int movePoints, VRHCMoveRange* range);
    int32_t baseClass = 0;

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByValue(); }
    VRHCGame& game;
};
