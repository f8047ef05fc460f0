// Whether a country sees a troop: the spotter search and the visibility tests of the game object.
#pragma once
#include "hex_search.h"

// Looks for a spotter of the viewer's side that sees a troop of the owner on the layer from the ring it
// stands on: a troop whose search range, or an intact building whose terrain sight, reaches that far.
class VRHCSpotterSearch : public VRHCHexSearch {
public:
    VRHCSpotterSearch(int viewer, int owner, int layer) : viewer(viewer), owner(owner), layer(layer) {}
    VRHCSpotterSearch(VRHCGame& game, int viewer, int owner, int layer)
        : VRHCHexSearch(&game), viewer(viewer), owner(owner), layer(layer) {}

    int32_t viewer;
    int32_t owner;
    int32_t layer;
    uint8_t found = 0;

protected:
    void Visit(int col, int row) override;
};
