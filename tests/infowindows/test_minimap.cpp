// The minimap's geometry: how maps of every size fit the 128 x 128 area, the view frame and the
// origin a minimap point stands for, clamped to the map.
#include "minimap.h"
#include <gtest/gtest.h>

TEST(MinimapLayoutTest, MapsFitTheAreaByScaleAndStep)
{
    struct Case {
        int cols, rows;
        int scale, step, width, height, left, top;
    };
    const Case cases[] = {
        {64, 64, 2, 1, 128, 128, 8, 8},      // the largest map at 2 pixels a hex
        {65, 40, 1, 1, 65, 40, 39, 52},      // one column more: 1 pixel a hex
        {64, 65, 1, 1, 64, 65, 40, 39},
        {128, 128, 1, 1, 128, 128, 8, 8},    // the largest map without halving
        {129, 10, 1, 2, 64, 5, 40, 69},      // one column more: 2 x 2 blocks
        {200, 100, 1, 2, 100, 50, 22, 47},
        {1, 1, 2, 1, 2, 2, 71, 71},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
        const MinimapLayout layout = ComputeMinimapLayout(c.cols, c.rows);
        EXPECT_EQ(layout.scale, c.scale);
        EXPECT_EQ(layout.step, c.step);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.left, c.left);
        EXPECT_EQ(layout.top, c.top);
    }
    EXPECT_EQ(ComputeMinimapLayout(0, 0).width, 0);
}

TEST(MinimapFrameTest, TheFrameFollowsTheViewAndStaysInsideTheImage)
{
    const MinimapLayout small = ComputeMinimapLayout(40, 30);   // scale 2
    MinimapFrame frame;
    // The whole map in view: no frame.
    EXPECT_FALSE(ComputeMinimapFrame(small, 0, 0, 40, 30, 40, 30, frame));
    EXPECT_FALSE(ComputeMinimapFrame(small, 0, 0, 50, 40, 40, 30, frame));
    ASSERT_TRUE(ComputeMinimapFrame(small, 5, 3, 20, 10, 40, 30, frame));
    EXPECT_EQ(frame.left, 10);
    EXPECT_EQ(frame.top, 6);
    EXPECT_EQ(frame.width, 40);
    EXPECT_EQ(frame.height, 20);
    // A view reaching past the map is cut at the image's edge.
    ASSERT_TRUE(ComputeMinimapFrame(small, 30, 0, 20, 40, 40, 30, frame));
    EXPECT_EQ(frame.left + frame.width, small.width);
    EXPECT_EQ(frame.height, small.height);

    const MinimapLayout halved = ComputeMinimapLayout(200, 100);   // step 2, scale 1
    ASSERT_TRUE(ComputeMinimapFrame(halved, 11, 7, 25, 15, 200, 100, frame));
    EXPECT_EQ(frame.left, 5);
    EXPECT_EQ(frame.top, 3);
    EXPECT_EQ(frame.width, 13);    // rounded up: the frame covers every visible hex
    EXPECT_EQ(frame.height, 8);
}

TEST(MinimapDragTest, APointCentresTheViewClampedToTheMap)
{
    const MinimapLayout layout = ComputeMinimapLayout(60, 40);   // scale 2 at (12, 32)
    int col = -1;
    int row = -1;
    MinimapPointToOrigin(layout, layout.left + 60, layout.top + 40, 20, 10, 60, 40, col, row);
    EXPECT_EQ(col, 20);
    EXPECT_EQ(row, 15);
    // Points off the image, on either side, keep the origin on the map.
    MinimapPointToOrigin(layout, 0, 0, 20, 10, 60, 40, col, row);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 0);
    MinimapPointToOrigin(layout, 215, 400, 20, 10, 60, 40, col, row);
    EXPECT_EQ(col, 40);
    EXPECT_EQ(row, 30);
    // Halved: a pixel stands for two hexes.
    const MinimapLayout halved = ComputeMinimapLayout(200, 100);
    MinimapPointToOrigin(halved, halved.left + 50, halved.top + 20, 30, 20, 200, 100, col, row);
    EXPECT_EQ(col, 85);
    EXPECT_EQ(row, 30);
}
