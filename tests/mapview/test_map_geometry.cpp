// The map view's geometry: hit testing, view size, origin clamp, scroll bars and popup placement.
#include "map_geometry.h"
#include <gtest/gtest.h>

namespace {

MapViewGeometry View(int d, int c0, int r0, int width = 640, int height = 480)
{
    return {d, c0, r0, width, height};
}

} // namespace

TEST(MapGeometryTest, HexSizesOfTheThreeZooms)
{
    EXPECT_EQ(HexSizeForZoom(0), 16);
    EXPECT_EQ(HexSizeForZoom(1), 32);
    EXPECT_EQ(HexSizeForZoom(2), 48);
    // A damaged setting never gives a zero or huge cell.
    EXPECT_EQ(HexSizeForZoom(-1), 32);
    EXPECT_EQ(HexSizeForZoom(3), 32);
}

TEST(MapGeometryTest, HexToPointShiftsOddAbsoluteRows)
{
    struct Case { int d, c0, r0, col, row, x, y; };
    const Case cases[] = {
        {32, 0, 0, 0, 0, 0, 0},
        {32, 0, 0, 1, 1, 48, 24},
        {32, 0, 0, 2, 2, 64, 48},
        {16, 0, 0, 3, 1, 56, 12},
        {48, 0, 0, 1, 3, 72, 108},
        {32, 2, 1, 2, 1, 16, 0},      // the shift follows the absolute row, not the view row
        {32, 2, 1, 2, 2, 0, 24},
        {32, -3, -3, -3, -3, 16, 0},  // a negative odd row is odd too
        {32, -3, -2, 0, -2, 96, 0},
    };
    for (const Case& c : cases) {
        ViewPixel p = View(c.d, c.c0, c.r0).HexToPoint(c.col, c.row);
        EXPECT_EQ(p, (ViewPixel{c.x, c.y})) << c.d << " " << c.col << "," << c.row;
    }
}

TEST(MapGeometryTest, HitTestTable)
{
    struct Case { int d, c0, r0, x, y, col, row; };
    const Case cases[] = {
        {32, 0, 0, 0, 0, -1, -1},   // top band, a = 0: the row above, which is odd
        {32, 0, 0, 16, 0, 0, 0},    // the top vertex
        {32, 0, 0, 16, 8, 0, 0},
        {32, 0, 0, 31, 0, 0, -1},   // right corner of the band: the row above, no shift from an even row
        {32, 0, 0, 1, 7, 0, 0},     // last pixel inside the left edge
        {32, 0, 0, 1, 6, -1, -1},   // one row up it lies outside: a < 2(e - b) - 2
        {32, 0, 0, 10, 30, -1, 1},  // the half hex at the left of an odd row
        {32, 0, 0, 20, 24, 0, 0},   // right half of an odd row's band: the even row above
        {32, 0, 0, 47, 24, 1, 0},   // a = d - 1 in an odd row: the row above, one column on
        {32, 0, 0, 16, 24, 0, 0},   // a = 0 at an odd row's band top: the even row above
        {32, 0, 0, 40, 26, 1, 0},   // outside the upper right edge of (0, 1)
        {32, 0, 0, 40, 30, 0, 1},
        {32, 0, 1, 0, 0, -1, 1},    // odd origin row: the top vertex of the half hex at the left
        {32, 0, 1, 31, 0, 0, 1},    // just left of the top vertex of (0, 1)
        {32, 0, 1, 17, 0, 0, 0},    // further left: the even row above, not shifted back
        {16, 0, 0, 8, 0, 0, 0},
        {16, 0, 0, 0, 3, -1, -1},
        {48, 0, 0, 24, 0, 0, 0},
        {48, 0, 0, 47, 0, 0, -1},
        {48, 5, 4, 100, 100, 7, 6},
    };
    for (const Case& c : cases) {
        HexPoint hex = View(c.d, c.c0, c.r0).HexFromPoint(c.x, c.y);
        EXPECT_EQ(hex, (HexPoint{c.col, c.row})) << "d " << c.d << " origin " << c.c0 << "," << c.r0
                                                 << " point " << c.x << "," << c.y;
    }
}

// Every hex centre maps back to its own hex, and every pixel maps to a hex whose cell holds it,
// at all three zooms for even, odd and negative origins.
TEST(MapGeometryTest, CentresMapBackAndPixelsFallInTheirHexCell)
{
    const int origins[][2] = {{0, 0}, {1, 1}, {4, 7}, {3, 2}, {-3, -3}, {-2, -4}};
    for (int zoom = 0; zoom < 3; ++zoom) {
        const int d = HexSizeForZoom(zoom);
        for (const auto& origin : origins) {
            MapViewGeometry view = View(d, origin[0], origin[1], 5 * d, 4 * d);
            ViewExtent extent = view.GetViewSize();
            ASSERT_GT(extent.cols, 0);
            ASSERT_GT(extent.rows, 0);
            for (int row = view.r0; row < view.r0 + extent.rows; ++row)
                for (int col = view.c0; col < view.c0 + extent.cols; ++col) {
                    ViewPixel corner = view.HexToPoint(col, row);
                    EXPECT_EQ(view.HexFromPoint(corner.x + d / 2, corner.y + d / 2), (HexPoint{col, row}))
                        << "d " << d << " origin " << origin[0] << "," << origin[1];
                }
            for (int y = 0; y < view.height; ++y)
                for (int x = 0; x < view.width; ++x) {
                    HexPoint hex = view.HexFromPoint(x, y);
                    ViewPixel corner = view.HexToPoint(hex.col, hex.row);
                    ASSERT_TRUE(x >= corner.x && x < corner.x + d && y >= corner.y && y < corner.y + d)
                        << "d " << d << " origin " << origin[0] << "," << origin[1] << " point " << x << ","
                        << y << " hex " << hex.col << "," << hex.row;
                }
        }
    }
}

TEST(MapGeometryTest, ViewSizeCountsWholeHexes)
{
    struct Case { int d, width, height, cols, rows; };
    const Case cases[] = {
        {48, 800, 600, 16, 16},
        {32, 16 + 32 * 5 - 1, 8 + 24 * 3 - 1, 4, 2},   // one pixel short of the next whole hex
        {32, 16 + 32 * 5, 8 + 24 * 3, 5, 3},           // the first size that holds it
        {16, 8 + 16 * 2, 4 + 12 * 2, 2, 2},
        {16, 0, 0, 0, 0},
        {48, 10, 5, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(View(c.d, 0, 0, c.width, c.height).GetViewSize(), (ViewExtent{c.cols, c.rows}))
            << c.d << " " << c.width << "x" << c.height;
}

TEST(MapGeometryTest, HexInViewIsHalfOpen)
{
    MapViewGeometry view = View(32, 2, 3, 16 + 32 * 5, 8 + 24 * 3);   // 5 x 3 hexes
    EXPECT_TRUE(view.IsHexInView(2, 3));
    EXPECT_TRUE(view.IsHexInView(6, 5));
    EXPECT_FALSE(view.IsHexInView(7, 5));
    EXPECT_FALSE(view.IsHexInView(6, 6));
    EXPECT_FALSE(view.IsHexInView(1, 3));
    EXPECT_FALSE(view.IsHexInView(2, 2));
}

TEST(MapGeometryTest, ClampOriginCentresSmallMapsAndKeepsLargeOnes)
{
    struct Case { int c0, r0, viewCols, viewRows, mapCols, mapRows, col, row; };
    const Case cases[] = {
        {0, 0, 16, 16, 10, 10, -3, -3},     // 48-pixel hexes, 10 x 10 map in 800 x 600
        {5, 5, 16, 16, 16, 16, 0, 0},       // as large as the view: origin 0, no centring
        {5, 5, 16, 16, 15, 17, 0, 1},       // one smaller: centred by (16 - 15) / 2 = 0
        {5, 5, 16, 16, 13, 40, -1, 5},
        {-4, -1, 10, 8, 50, 40, 0, 0},
        {40, 32, 10, 8, 50, 40, 40, 32},    // the last origin that fills the view
        {41, 33, 10, 8, 50, 40, 40, 32},    // one further is pulled back
        {7, 9, 0, 0, 50, 40, 7, 9},         // a view too small for a whole hex
    };
    for (const Case& c : cases) {
        HexPoint clamped = ClampViewOrigin({c.c0, c.r0}, {c.viewCols, c.viewRows}, c.mapCols, c.mapRows);
        EXPECT_EQ(clamped, (HexPoint{c.col, c.row})) << c.c0 << "," << c.r0 << " map " << c.mapCols << "x"
                                                     << c.mapRows;
    }
    EXPECT_EQ(CenteredViewOrigin(20, 15, {10, 7}), (HexPoint{15, 12}));
}

TEST(MapGeometryTest, ScrollBarParametersAndTheDisabledForm)
{
    struct Case { int mapCount, viewCount, origin; ScrollBarParameters expected; };
    const Case cases[] = {
        {50, 10, 7, {0, 49, 10, 7}},
        {50, 10, 40, {0, 49, 10, 40}},
        {50, 10, 41, {0, 49, 10, 40}},
        {50, 10, -2, {0, 49, 10, 0}},
        {16, 16, 0, {0, 15, 16, 0}},   // as large as the view: a full page, not the disabled form
        {15, 16, -0, {0, 1, 2, 0}},    // smaller: disabled
        {10, 16, -3, {0, 1, 2, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollBarFor(c.mapCount, c.viewCount, c.origin), c.expected)
            << c.mapCount << " " << c.viewCount << " " << c.origin;
}

TEST(MapGeometryTest, PopupsOpenRightOfTheHexUnlessTheyPassTheWorkArea)
{
    struct Case { int hexX, screenX, d, width, workArea, x; };
    const Case cases[] = {
        {100, 300, 32, COMMAND_WINDOW_WIDTH, 1024, 132},
        {100, 1024 - 32 - 152, 32, COMMAND_WINDOW_WIDTH, 1024, 132},       // ends on the edge: right
        {100, 1024 - 32 - 152 + 1, 32, COMMAND_WINDOW_WIDTH, 1024, -52},   // one past: left
        {900, 900, 48, SIDE_POPUP_WIDTH, 1024, 804},
        {800, 800, 48, SIDE_POPUP_WIDTH, 1024, 848},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PopupXBesideHex(c.hexX, c.screenX, c.d, c.width, c.workArea), c.x)
            << c.hexX << " " << c.screenX;
}
