// Where the map's quick-info popup stands beside the hovered hex, in client pixels.
#pragma once

inline constexpr int QUICK_INFO_WIDTH = 226;
inline constexpr int QUICK_INFO_HEIGHT = 118;
// The troops-and-terrain popup is taller: its terrain rows start at y 112, under the six troop rows.
inline constexpr int QUICK_INFO_BOTH_HEIGHT = 150;

struct QuickInfoPlace {
    bool armed = false;   // false: no popup for this hex
    int x = 0;
    int y = 0;
};

// Right of the hex; left of it when the right side is too narrow; below (or above) it when neither
// side has room. A popup that fits nowhere is not armed.
QuickInfoPlace PlaceQuickInfo(int hexLeft, int hexTop, int hexSize, int clientWidth, int clientHeight,
                              int popupHeight = QUICK_INFO_HEIGHT);
// The height of the popup of a quick-info mode (1 troops, 2 terrain, 3 both).
int QuickInfoHeight(int mode);
