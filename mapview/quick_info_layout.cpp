// The quick-info popup's place beside a hex.
#include "quick_info_layout.h"
#include <algorithm>

// Tries the right of the hex, then the left, then client x 0 below or above the hex; armed stays
// false when that last choice would start above the client area.
QuickInfoPlace PlaceQuickInfo(int hexLeft, int hexTop, int hexSize, int clientWidth, int clientHeight,
                              int popupHeight)
{
    const int left = std::max(hexLeft, 0);
    const int top = std::max(hexTop, 0);
    QuickInfoPlace place;
    bool below = false;
    place.x = left + hexSize + 4;
    if (place.x + QUICK_INFO_WIDTH > clientWidth) {
        // With left 100, hexSize 32 and clientWidth 300, x = 136 would end at 362, and 100 - 226 -
        // 4 is negative, so x becomes 0.
        place.x = left - QUICK_INFO_WIDTH - 4;
        if (place.x < 0) {
            place.x = 0;
            below = true;
        }
    }
    place.y = below ? top + hexSize : top;
    if (place.y + popupHeight > clientHeight) {
        if (below) {
            place.y = top - popupHeight;
            if (place.y < 0)
                return place;
        } else {
            place.y = clientHeight - popupHeight;
        }
    }
    place.armed = true;
    return place;
}

int QuickInfoHeight(int mode)
{
    return mode == 3 ? QUICK_INFO_BOTH_HEIGHT : QUICK_INFO_HEIGHT;
}
