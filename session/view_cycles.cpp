// The view's cycles: overlay masks, label pairs and view scales.
#include "view_cycles.h"

uint8_t NextOverlayMask(uint8_t mask)
{
    // Higher bits are dropped, so 8 counts as 0 and yields 4.
    mask &= 7;
    if (mask == 7)
        return 0;
    if (mask & 4)
        return 3;
    // Bit 4 is clear here, so 1 and 2 go to 7 as 3 does; 5 and 6 have already gone to 3.
    if (mask & 3)
        return 7;
    return 4;
}

LabelPair NextLabelPair(LabelPair labels)
{
    const bool terrain = labels.terrain != 0;
    const bool victory = labels.victory != 0;
    if (terrain && victory)
        return {1, 0};
    if (terrain)
        return {0, 1};
    if (victory)
        return {0, 0};
    return {1, 1};
}

LabelPair ToggledLabelPair(LabelPair labels)
{
    return labels.terrain == 0 && labels.victory == 0 ? LabelPair{1, 1} : LabelPair{0, 0};
}

int ViewScaleForHexSize(int hexSize)
{
    return hexSize == 48 ? 2 : hexSize == 32 ? 1 : 0;
}

int NextHexSize(int viewScale)
{
    // Scale 2, like a value outside 0..2, wraps round to 16.
    return viewScale == 0 ? 32 : viewScale == 1 ? 48 : 16;
}
