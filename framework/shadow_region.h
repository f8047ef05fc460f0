// The dithered drop shadow of the borderless windows: an opaque body and, in the bands to its right
// and below, every pixel whose x + y is even.
#pragma once
#include <windows.h>

// The region of a width x height window whose body is bodyWidth x bodyHeight; the right band starts at
// rightBandTop, the bottom band at bottomBandLeft. The caller owns the region.
HRGN CreateDitheredShadowRegion(int bodyWidth, int bodyHeight, int width, int height, int rightBandTop,
                                int bottomBandLeft);
