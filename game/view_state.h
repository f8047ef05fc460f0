// What the map window shows and where: its display choices, its origin hex (kept in a save), whether it
// takes the person's input, the troop whose shot mark is drawn, and the pairs behind its pop-up menus.
#pragma once
#include <cstdint>
#include <vector>

// Display choices of the map window.
struct MapViewOptions {
    int32_t zoomSize = 0;
    uint8_t switches[3] = {};
    uint8_t layerMasks[2] = {};   // 8-bit masks
    uint8_t smallMasks[2] = {};   // 3-bit masks
};

struct ViewState {
    MapViewOptions options;
    int32_t col = 0;              // the hex at the map window's top left
    int32_t row = 0;
    uint8_t inputEnabled = 0;     // the map takes clicks and keys
    int32_t shotTroop[2] = {};    // (code, slot) of the troop whose shot mark is drawn
    std::vector<int32_t> popupPairs;   // PackWordPair(a, b) per pop-up menu entry handed out
    int32_t analysisMapMode = 0;  // the developer's analysis overlay: 0 none, else its menu command - 41000
};
