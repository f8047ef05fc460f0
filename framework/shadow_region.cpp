// The dithered drop-shadow region (shadow_region.h).
#include "shadow_region.h"

// Builds a region from the solid body rectangle plus a checkerboard along its right and bottom
// sides, adding only pixels whose x + y is even. Both bands share that test, so the pattern
// continues across the corner. The caller owns the returned region.
HRGN CreateDitheredShadowRegion(int bodyWidth, int bodyHeight, int width, int height, int rightBandTop,
                                int bottomBandLeft)
{
    HRGN region = CreateRectRgn(0, 0, bodyWidth, bodyHeight);
    auto addPixel = [&](int x, int y) {
        HRGN pixel = CreateRectRgn(x, y, x + 1, y + 1);
        CombineRgn(region, region, pixel, RGN_OR);
        DeleteObject(pixel);
    };
    for (int y = rightBandTop; y < bodyHeight; ++y)
        for (int x = bodyWidth; x < width; ++x)
            if ((x + y) % 2 == 0)
                addPixel(x, y);
    for (int y = bodyHeight; y < height; ++y)
        for (int x = bottomBandLeft; x < width; ++x)
            if ((x + y) % 2 == 0)
                addPixel(x, y);
    return region;
}
