// The computer player's searches for a hex to move to and stop at, over a movement range: hidden,
// spaced, safe, cheapest, nearest, near home, where two troops meet, where an air troop lands.
// Cost means the range's cost to the hex (-1 unreachable); home cost the cost from a country's home.
#pragma once
#include "hex_search.h"
#include <vector>

class VRHCGame;
class VRHCMoveRange;

// Hexes the troop reaches within its move points, its layer free, out of every interception zone
// hostile to its country's main enemy within its interception reach; value = the main enemy's home
// cost, lowest first.
class VRHCHiddenFreeHexSearch : public VRHCHexSearch {
public:
    VRHCHiddenFreeHexSearch(const VRHCMoveRange& range, int country, int slot);
    const VRHCMoveRange& range;
    int32_t movePoints = 0;
    int32_t moveType = 0;
    int32_t layer = 0;
    int32_t interceptLayer = 0;
    int32_t interceptValue = 0;
    int32_t mainEnemy = CIVILIAN_MAIN_ENEMY;

    static constexpr int CIVILIAN_MAIN_ENEMY = 8;

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByValue(); }
    VRHCGame& game;
    int32_t country;
};

// Hexes the troop reaches within its move points, its layer free, with no allied troop of its weapon
// type on that layer within its longest sight; value = the main enemy's home cost, lowest first.
class VRHCSpacedHexSearch : public VRHCHexSearch {
public:
    VRHCSpacedHexSearch(const VRHCMoveRange& range, int country, int slot);
    const VRHCMoveRange& range;
    int32_t weaponType = 0;
    int32_t layer = 0;
    int32_t moveType = 0;
    int32_t searchValue = 0;
    int32_t movePoints = 0;
    int32_t mainEnemy = VRHCHiddenFreeHexSearch::CIVILIAN_MAIN_ENEMY;

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByValue(); }
    VRHCGame& game;
    int32_t country;
};

// An air troop's stops no nearer the main enemy than the best so far, out of zones and (for
// electronic, early-warning, reconnaissance and patrol planes on the high layer) out of reach of
// enemy air defence; lowest home cost first, ties shuffled.
class VRHCSafeAirStopHexSearch : public VRHCTroopHexSearch {
public:
    VRHCSafeAirStopHexSearch(int country, int slot, VRHCMoveRange* range);
    uint32_t bestHomeCost = 0xFFFFFFFFu;
    std::vector<uint8_t> dangerMap;   // empty: no danger map

protected:
    void Visit(int col, int row) override;
    int End() override { return SortAscShuffleTies(); }
    VRHCGame& game;
};

// From ring 1: stops out of zones, known mines and interception areas that the second grid reaches;
// a hex is appended while it beats hit 0 (lower cost, then lower home cost for move type 1).
class VRHCBestSafeStopHexSearch : public VRHCHexSearch {
public:
    VRHCBestSafeStopHexSearch(int country, const VRHCMoveRange& range);
    int32_t country;
    const VRHCMoveRange& range;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// The reachable hexes at the lowest home cost for the move type; End picks one at random.
class VRHCTiedNearHomeHexSearch : public VRHCHexSearch {
public:
    VRHCTiedNearHomeHexSearch(int country, int moveType, const VRHCMoveRange& range);
    int32_t country;
    int32_t moveType;
    const VRHCMoveRange& range;
    uint32_t best = 0xFFFFFFFFu;
    HexPoint result{-1, 0};

protected:
    void Visit(int col, int row) override;
    int End() override;
    VRHCGame& game;
};

// The reachable hexes without a known mine; End picks one at random.
class VRHCMineFreeHexSearch : public VRHCHexSearch {
public:
    explicit VRHCMineFreeHexSearch(const VRHCMoveRange& range) : VRHCHexSearch(GameOfRange(&range)), range(range)
    {
        drawCaller = "VRHCMineFreeHexSearch";
    }
    const VRHCMoveRange& range;
    HexPoint result{-1, 0};

protected:
    void Visit(int col, int row) override;
    int End() override;
};

// Ring by ring while some hex of the ring is reachable: hexes of the scope where the weapon may stand.
class VRHCStandableHexSearch : public VRHCHexSearch {
public:
    VRHCStandableHexSearch(int country, const WeaponRecord& weapon, const VRHCMoveRange& range);
    int32_t country;
    const WeaponRecord& weapon;
    const VRHCMoveRange& range;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// Air-drop hexes below the cost limit in one land region; shuffled.
class VRHCAirDropHexSearch : public VRHCHexSearch {
public:
    VRHCAirDropHexSearch(int country, const VRHCMoveRange& range, int costLimit, int regionId);
    int32_t country;
    const VRHCMoveRange& range;
    int32_t costLimit;
    int32_t regionId;

protected:
    void Visit(int col, int row) override;
    int End() override;
    VRHCGame& game;
};

// Stops within the cost limit, cheapest first.
class VRHCStopHexWithinCostSearch : public VRHCHexSearch {
public:
    VRHCStopHexWithinCostSearch(int country, int costLimit, const VRHCMoveRange& range)
        : country(country), costLimit(costLimit), range(range)
    {
    }
    int32_t country;
    int32_t costLimit;
    const VRHCMoveRange& range;

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByValue(); }
};

// Every hex reached within max cost; extra = the cost.
class VRHCReachableHexSearch : public VRHCHexSearch {
public:
    explicit VRHCReachableHexSearch(const VRHCMoveRange& range) : VRHCHexSearch(GameOfRange(&range)), range(range) {}
    const VRHCMoveRange& range;
    int32_t maxCost = 0xFFFF;

protected:
    void Visit(int col, int row) override;
};

// Stops within the cost limit on the country's buildings; extra = building index + 1.
class VRHCOwnBuildingStopHexSearch : public VRHCHexSearch {
public:
    VRHCOwnBuildingStopHexSearch(int country, int costLimit, const VRHCMoveRange& range);
    int32_t country;
    int32_t costLimit;
    const VRHCMoveRange& range;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// Hexes within the distance limit of the point; with a range only where it can stop.
class VRHCStopHexNearPointSearch : public VRHCHexSearch {
public:
    HexPoint point;
    int32_t distanceLimit = 0;
    const VRHCMoveRange* range = nullptr;

protected:
    void Visit(int col, int row) override;
};

// The reachable hex of the highest (want max) or lowest cost; the first of equal costs.
class VRHCExtremeCostHexSearch : public VRHCHexSearch {
public:
    VRHCExtremeCostHexSearch(const VRHCMoveRange& range, bool wantMax)
        : range(range), wantMax(wantMax ? 1 : 0), bestCost(wantMax ? -1 : 10000)
    {
    }
    const VRHCMoveRange& range;
    uint8_t wantMax;
    int32_t bestCost;
    HexPoint best{-1, -1};

protected:
    void Visit(int col, int row) override;
};

// The best hex of the nearest ring that has one, the cheapest there (the first of equal costs).
class VRHCRingFirstCheapestSearch : public VRHCHexSearch {
public:
    VRHCRingFirstCheapestSearch() = default;
    explicit VRHCRingFirstCheapestSearch(VRHCGame* game) : VRHCHexSearch(game) {}
    HexPoint best{-1, -1};
    int32_t bestCost = 10000;
    int32_t bestRing = -1;

protected:
    // Once the walk has left the best hex's ring nothing later can win: stops the walk.
    bool PastBestRing();
    bool Beats(int cost) const { return cost >= 0 && cost < bestCost; }
    void Take(int col, int row, int cost);
};

// Ring first, then the lowest cost: a reachable hex without a known mine, of the terrain class asked
// for, with no troop of the country of the avoided weapon type (57: none) within the check radius.
class VRHCUncontestedHexSearch : public VRHCRingFirstCheapestSearch {
public:
    static constexpr int NO_WEAPON_TYPE = 57;

    VRHCUncontestedHexSearch(int country, const VRHCMoveRange& range);
    int32_t country;
    const VRHCMoveRange& range;
    int32_t avoidWeaponType = NO_WEAPON_TYPE;
    int32_t checkRadius = 0;
    uint8_t needClassA = 0;
    uint8_t needClassB = 0;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// Ring first, then the lowest cost: a stop of the scope, out of zones unless allowed, without a known
// mine, within the cost limit; in second-grid mode also out of interception areas and reached there.
class VRHCSafeStopHexSearch : public VRHCRingFirstCheapestSearch {
public:
    explicit VRHCSafeStopHexSearch(const VRHCMoveRange& range);
    const VRHCMoveRange& range;
    uint8_t zonesAllowed = 0;
    uint8_t secondGridMode = 0;
    int32_t costLimit = 10000;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// The cheapest stop over every ring (the first of equal costs), measured on the second grid in
// second-grid mode; optionally away from land (no class-B neighbour).
class VRHCCheapestStopHexSearch : public VRHCHexSearch {
public:
    VRHCCheapestStopHexSearch(const VRHCMoveRange& range, int costChoice);
    const VRHCMoveRange& range;
    int32_t costChoice;   // 0: GetReachCost, else GetReachCostAlt
    uint8_t zonesAllowed = 0;
    uint8_t secondGridMode = 0;
    uint8_t avoidTerrain = 0;
    int32_t costLimit = 10000;
    HexPoint best{-1, -1};
    int32_t bestCost = 10000;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// The stop nearest the centre (then cheapest) without a known mine where no other troop holds the
// troop's layer.
class VRHCNearestFreeStopHexSearch : public VRHCHexSearch {
public:
    VRHCNearestFreeStopHexSearch(int country, int slot, const VRHCMoveRange& range);
    int32_t country;
    int32_t slot;
    const VRHCMoveRange& range;
    int32_t layer = 0;
    HexPoint best{-1, -1};
    int32_t bestDistance = 10000;
    int32_t bestCost = 10000;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// Where an air troop lands within the cost limit: on an own carrier with room (kind 2), beside an own
// supplier (kind 0), or at a building that refuels (rearm mode: rearms) it (kind 1). Stops at the first.
class VRHCLandingPlaceSearch : public VRHCHexSearch {
public:
    enum Kind { KIND_SUPPLIER = 0, KIND_BUILDING = 1, KIND_CARRIER = 2 };

    VRHCLandingPlaceSearch(int country, int slot, const VRHCMoveRange& range, int costLimit, int baseClass);
    int32_t country;
    int32_t slot;
    const VRHCMoveRange& range;
    int32_t costLimit;
    int32_t baseClass;
    int32_t layer = 0;
    uint8_t rearmMode = 0;
    uint8_t supplierAllowed = 1;
    HexPoint place{-1, -1};
    int32_t kind = -1;
    int32_t carrierSlot = -1;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// Where troops A and B meet soonest: both reach the hex and A's weapon may stand there; fewest turns,
// then the lowest cost for B (times 1000 where A cannot stop).
class VRHCMeetingHexSearch : public VRHCHexSearch {
public:
    VRHCMeetingHexSearch(int country, int slot, int otherCountry, int otherSlot, const VRHCMoveRange& rangeA,
                         const VRHCMoveRange& rangeB);
    int32_t country;
    int32_t slot;
    int32_t otherCountry;
    int32_t otherSlot;
    const VRHCMoveRange& rangeA;
    const VRHCMoveRange& rangeB;
    HexPoint best{-1, -1};
    int32_t bestTurns = 10000;
    int32_t bestCostB = 10000;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// The same where both can stop, counting a turn more when A has acted and must move, one less when it
// has not and need not.
class VRHCMeetingHexSearch2 : public VRHCMeetingHexSearch {
public:
    VRHCMeetingHexSearch2(int country, int slot, int otherCountry, int otherSlot, const VRHCMoveRange& rangeA,
                          const VRHCMoveRange& rangeB, int spare)
        : VRHCMeetingHexSearch(country, slot, otherCountry, otherSlot, rangeA, rangeB), spare(spare)
    {
    }
    int32_t spare;

protected:
    void Visit(int col, int row) override;
};

// A reachable hex without a building near the country's home, with one draw (0..10) added per hex
// as noise; the lowest sum wins.
class VRHCRandomNearHomeHexSearch : public VRHCHexSearch {
public:
    VRHCRandomNearHomeHexSearch(int country, int moveType, int minimumRing, const VRHCMoveRange& range);
    int32_t country;
    int32_t moveType;   // -1: none (move type 1 is measured)
    const VRHCMoveRange& range;
    int32_t best = 10000;
    HexPoint result{-1, 0};

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// Where B can stop and A reaches: the lowest A cost, then the lowest home cost of the main enemy for
// move type 14, then the lowest B cost.
class VRHCSecondRangeStopHexSearch : public VRHCHexSearch {
public:
    VRHCSecondRangeStopHexSearch(int country, const VRHCMoveRange& rangeA, const VRHCMoveRange& rangeB);
    int32_t country;
    const VRHCMoveRange& rangeA;
    const VRHCMoveRange& rangeB;
    HexPoint best{-1, -1};
    int32_t bestCostA = 10000;
    int32_t bestHomeCost = 10000;
    int32_t bestCostB = 10000;

protected:
    void Visit(int col, int row) override;
    VRHCGame& game;
};

// The first reachable hex in ring order.
class VRHCAnyReachableHexSearch : public VRHCHexSearch {
public:
    explicit VRHCAnyReachableHexSearch(const VRHCMoveRange& range) : VRHCHexSearch(GameOfRange(&range)), range(range) {}
    const VRHCMoveRange& range;
    HexPoint result{-1, -1};

protected:
    void Visit(int col, int row) override;
};

// Over its own range from the start hex: where the weapon may stand, cheapest first.
class VRHCBasingHexSearch : public VRHCTroopHexSearch {
public:
    VRHCBasingHexSearch(int country, int slot, int startCol, int startRow, int movePoints, const WeaponRecord& testedWeapon)
        : VRHCTroopHexSearch(country, slot, startCol, startRow, movePoints), testedWeapon(testedWeapon)
    {
    }
    const WeaponRecord& testedWeapon;

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByValue(); }
};
