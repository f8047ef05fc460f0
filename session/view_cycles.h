// The view's cycles through the function keys and the label toggles, as plain arithmetic.
#pragma once
#include <cstdint>

// The next area or interception overlay mask (F10, F11): 0 → 4 → 3 → 7 → 0.
uint8_t NextOverlayMask(uint8_t mask);

// Terrain and victory-condition labels (MapOnLabel, MapOnWinLabel): (1, 1) → (1, 0) → (0, 1) → (0, 0) → (1, 1).
struct LabelPair {
    uint8_t terrain;
    uint8_t victory;
};
LabelPair NextLabelPair(LabelPair labels);
// Both on when both are off, else both off.
LabelPair ToggledLabelPair(LabelPair labels);

// The view scale index of a hex size: 2 for 48, 1 for 32, 0 otherwise; and the next hex size (F9).
int ViewScaleForHexSize(int hexSize);
int NextHexSize(int viewScale);
