// The searches that mark sight, interception zones and jamming cover into the game's grids.
#pragma once
#include "hex_search.h"

// Marks the country's sight on one layer over every visited hex, the centre included.
class VRHCSightMarkSearch : public VRHCHexSearch {
public:
    VRHCSightMarkSearch(int country, int layer) : country(country), layer(layer) {}
    VRHCSightMarkSearch(VRHCGame& game, int country, int layer)
        : VRHCHexSearch(&game), country(country), layer(layer) {}

    int32_t country;
    int32_t layer;

protected:
    void Visit(int col, int row) override;
};

// Marks a country's interception zone for one target layer (or missile class grid 6, 7); the outline
// bits drawn on the map come from the side and corner of the ring walk.
class VRHCInterceptZoneMarkSearch : public VRHCHexSearch {
public:
    VRHCInterceptZoneMarkSearch(int country, int targetLayer, bool withDisplay, bool adjacentAllowed, int outline)
        : country(country), targetLayer(targetLayer), withDisplay(withDisplay ? 1 : 0),
          adjacentAllowed(adjacentAllowed ? 1 : 0), outline(outline)
    {
    }
    VRHCInterceptZoneMarkSearch(VRHCGame& game, int country, int targetLayer, bool withDisplay, bool adjacentAllowed,
                                int outline)
        : VRHCHexSearch(&game), country(country), targetLayer(targetLayer), withDisplay(withDisplay ? 1 : 0),
          adjacentAllowed(adjacentAllowed ? 1 : 0), outline(outline)
    {
    }

    int32_t country;
    int32_t targetLayer;
    uint8_t withDisplay;
    uint8_t adjacentAllowed;
    int32_t outline;

protected:
    void Visit(int col, int row) override;
};

// Marks a country's jamming cover.
class VRHCEcmZoneMarkSearch : public VRHCHexSearch {
public:
    VRHCEcmZoneMarkSearch(int country, bool withDisplay, int outline)
        : country(country), withDisplay(withDisplay ? 1 : 0), outline(outline)
    {
    }
    VRHCEcmZoneMarkSearch(VRHCGame& game, int country, bool withDisplay, int outline)
        : VRHCHexSearch(&game), country(country), withDisplay(withDisplay ? 1 : 0), outline(outline) {
    }

    int32_t country;
    uint8_t withDisplay;
    int32_t outline;

protected:
    void Visit(int col, int row) override;
};
