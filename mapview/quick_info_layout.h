// Where the map's quick-info popup stands beside the hovered hex, in client pixels.
#pragma once

inline constexpr int QUICK_INFO_WIDTH = 226;
inline constexpr int QUICK_INFO_HEIGHT = 118;

struct QuickInfoPlace {
    bool armed = false;   // false: no popup for this hex
    int x = 0;
    int y = 0;
};

// Right of the hex; left of it when the right side is too narrow; below (or above) it when neither
// side has room. A popup that fits nowhere is not armed.
QuickInfoPlace PlaceQuickInfo(int hexLeft, int hexTop, int hexSize, int clientWidth, int clientHeight);
