// The map view's pixel <-> hex geometry.
#include "map_geometry.h"

int HexSizeForZoom(int zoom)
{
    switch (zoom) {
    case 0: return 16;
    case 2: return 48;
    default: return 32;
    }
}

ViewPixel MapViewGeometry::HexToPoint(int col, int row) const
{
    // With d 32 and origin (0, 0), hex (2, 1) lies at x 64 + 16 = 80 and y 24.
    return {d * (col - c0) + (d / 2) * (row & 1), (row - r0) * (3 * d / 4)};
}

HexPoint MapViewGeometry::HexFromPoint(int x, int y) const
{
    const int e = d / 4;
    const int h = 3 * d / 4;
    int g = y / h;
    const int b = y % h;
    const bool odd = ((r0 + g) & 1) != 0;
    const int shiftedX = odd ? x - d / 2 : x;
    int m;
    int a;
    // Truncating division would put the left half hex into column c0. With d 32 and x 5, shiftedX
    // is -11, so m becomes -1 and a becomes 21.
    if (odd && shiftedX < 0) {
        m = -1;
        a = shiftedX % d + d;
    } else {
        m = shiftedX / d;
        a = shiftedX % d;
    }
    if (b < e) {
        // The band where the hex's two upper edges rise to its top vertex: outside them lies the row above.
        if (a < d / 2) {
            // Left edge: with d 32 and b 2, a below 10 is outside. The row above is shifted half a
            // hex, so its column is one less only when that row is odd.
            if (a == 0 || a < 2 * (e - b) - 2) {
                --g;
                if ((r0 + g) & 1)
                    --m;
            }
        } else if (a == d - 1 || a - d / 2 > 2 * b) {
            // Right edge: above an odd row, the upper right neighbour is one column further.
            if (odd)
                ++m;
            --g;
        }
    }
    return {c0 + m, r0 + g};
}

ViewExtent MapViewGeometry::GetViewSize() const
{
    // The half hex taken off leaves room for the odd rows' shift, the quarter for the last row's
    // lower part: 656 x 488 pixels at d 32 give 20 x 20.
    return {(width - d / 2) / d, (height - d / 4) / (3 * d / 4)};
}

bool MapViewGeometry::IsHexInView(int col, int row) const
{
    ViewExtent view = GetViewSize();
    return col >= c0 && col < c0 + view.cols && row >= r0 && row < r0 + view.rows;
}

namespace {

int ClampOneAxis(int origin, int viewCount, int mapCount)
{
    if (mapCount < viewCount)
        return -((viewCount - mapCount) / 2);
    if (origin < 0)
        return 0;
    if (origin > mapCount - viewCount)
        return mapCount - viewCount;
    return origin;
}

} // namespace

HexPoint ClampViewOrigin(HexPoint origin, ViewExtent view, int mapCols, int mapRows)
{
    return {ClampOneAxis(origin.col, view.cols, mapCols), ClampOneAxis(origin.row, view.rows, mapRows)};
}

HexPoint CenteredViewOrigin(int col, int row, ViewExtent view)
{
    return {col - view.cols / 2, row - view.rows / 2};
}

ScrollBarParameters ScrollBarFor(int mapCount, int viewCount, int origin)
{
    if (mapCount < viewCount)
        return {0, 1, 2, 0};
    int position = origin < 0 ? 0 : origin;
    if (position > mapCount - viewCount)
        position = mapCount - viewCount;
    // Windows stops the thumb at maximum - page + 1, which here equals mapCount - viewCount, the
    // same limit as above.
    return {0, mapCount - 1, viewCount, position};
}

int PopupXBesideHex(int hexX, int hexScreenX, int d, int popupWidth, int workAreaWidth)
{
    return hexScreenX + d + popupWidth > workAreaWidth ? hexX - popupWidth : hexX + d;
}
