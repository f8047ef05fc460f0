// Ring searches of the rules and the map: command posts near a hex, deployment and map marks, open
// ground targets, the nearest free hexes of a movement range, and enemy troops nearby.
#pragma once
#include "hex_search.h"

// Whether a capital of the country, or a headquarters troop of it, lies within the radius.
class VRHCCommandPostNearSearch : public VRHCHexSearch {
public:
    explicit VRHCCommandPostNearSearch(int country) : country(country) {}
    VRHCCommandPostNearSearch(VRHCGame& game, int country) : VRHCHexSearch(&game), country(country) {}
    uint8_t found = 0;
    int32_t country;

protected:
    void Visit(int col, int row) override;
};

// Sets the deployment mark (bit 0 of the map cell's flag byte) on every visited hex.
class VRHCDeploymentMarkSearch : public VRHCHexSearch {
protected:
    void Visit(int col, int row) override;
};

// Sets (set 1) or clears the mark bits on every visited hex.
class VRHCHexMarkSearch : public VRHCHexSearch {
public:
    VRHCHexMarkSearch(bool set, uint16_t markBits) : set(set ? 1 : 0), markBits(markBits) {}
    VRHCHexMarkSearch(VRHCGame& game, bool set, uint16_t markBits)
        : VRHCHexSearch(&game), set(set ? 1 : 0), markBits(markBits) {}
    uint8_t set;
    uint16_t markBits;

protected:
    void Visit(int col, int row) override;
};

// A ground point the country may fire at (never the centre or its neighbours): found and stop, or in
// mark mode the target mark on every such hex.
class VRHCOpenTargetHexSearch : public VRHCHexSearch {
public:
    VRHCOpenTargetHexSearch(int country, bool markMode)
        : country(country), markMode(markMode ? 1 : 0) { minimumRing = 2; }
    VRHCOpenTargetHexSearch(VRHCGame& game, int country, bool markMode)
        : VRHCHexSearch(&game), country(country), markMode(markMode ? 1 : 0) { minimumRing = 2; }
    uint8_t found = 0;
    int32_t country;
    uint8_t markMode;

protected:
    void Visit(int col, int row) override;
};

// The free hexes of the first ring that has any within max cost, cheapest first.
class VRHCNearestFreeHexSearch : public VRHCHexSearch {
public:
    VRHCNearestFreeHexSearch(const VRHCMoveRange& range, int maxCost)
        : VRHCHexSearch(GameOfRange(&range)), range(range), maxCost(maxCost), firstHitRing(maxCost + 1)
    {
    }
    const VRHCMoveRange& range;
    int32_t maxCost;
    int32_t firstHitRing;

protected:
    void Visit(int col, int row) override;
    int End() override { return SortHitsByValue(); }
};

// Where an automatic move towards a waypoint stops: of the hexes range B can end on, the one cheapest
// from the waypoint (range A; -1 where A cannot reach), then cheapest for the troop (range B), in the
// nearest ring that has one.
class VRHCAutoMoveStopSearch : public VRHCHexSearch {
public:
    VRHCAutoMoveStopSearch(const VRHCMoveRange& rangeA, const VRHCMoveRange& rangeB)
        : VRHCHexSearch(GameOfRange(&rangeA)), rangeA(rangeA), rangeB(rangeB)
    {
    }
    const VRHCMoveRange& rangeA;
    const VRHCMoveRange& rangeB;
    HexPoint best{-1, -1};
    int32_t bestRing = 1000;
    int32_t bestCostA = 1000;
    int32_t bestCostB = 1000;

protected:
    void Visit(int col, int row) override;
};

// Where an arriving reinforcement is placed: the first hex in ring order that its move type can enter,
// in no foreign territory and with its layer free; or, with housing allowed, a building of its country
// that houses it (extra = building index + 1). Stops at the first hit.
class VRHCPlacementHexSearch : public VRHCHexSearch {
public:
    VRHCPlacementHexSearch(int country, int slot);
    VRHCPlacementHexSearch(VRHCGame& game, int country, int slot);
    int32_t country;
    int32_t moveType = 0;
    int32_t layer = 0;
    int32_t baseClass = 0;
    uint8_t allowHousing = 0;
    int32_t territoryOwner = 0;   // the territory byte of the troop's planned hex

protected:
    void Visit(int col, int row) override;
};

// Enemy troops near a hex on the layers of the mask: found and stop, or every one collected as a hit
// (extra = packed troop, country code + slot x 65536).
class VRHCEnemyTroopNearSearch : public VRHCHexSearch {
public:
    explicit VRHCEnemyTroopNearSearch(int country) : country(country) {}
    VRHCEnemyTroopNearSearch(VRHCGame& game, int country) : VRHCHexSearch(&game), country(country) {}
    int32_t country;
    uint8_t found = 0;
    uint8_t layerMask = 0x3F;
    uint8_t collectAll = 0;
    uint8_t visibleOnly = 0;
    uint8_t includePactPartners = 0;

protected:
    void Visit(int col, int row) override;
};
