// Rectangle shifts along one axis.
#pragma once
#include <windows.h>

inline void OffsetRectX(RECT& rect, int dx)
{
    rect.left += dx;
    rect.right += dx;
}

inline void OffsetRectY(RECT& rect, int dy)
{
    rect.top += dy;
    rect.bottom += dy;
}
