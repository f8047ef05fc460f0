// The pure arithmetic of windows and the scroll control: work-area fitting, numbers as text, thumb geometry.
#include "scroll.h"
#include "window.h"
#include <gtest/gtest.h>
#include <climits>

struct FitCase {
    RECT area;
    int x, y, width, height, mode;
    int wantX, wantY, wantMoved;
};

TEST(WindowMath, FitToWorkAreaInEveryMode)
{
    const RECT screen{0, 0, 800, 600};
    const RECT offset{100, 50, 900, 650};
    const FitCase cases[] = {
        // mode 1: the whole window inside
        {screen, -10, -5, 100, 100, 1, 0, 0, 1},
        {screen, 750, 550, 100, 100, 1, 700, 500, 1},
        {screen, 10, 10, 100, 100, 1, 10, 10, 0},
        {screen, 50, 20, 1000, 100, 1, 0, 20, 1},     // wider than the area: left edge at L
        {screen, 50, 20, 100, 900, 1, 50, 0, 1},      // taller: top edge at T
        {offset, 0, 0, 100, 100, 1, 100, 50, 1},
        // mode 2: only the top-left corner
        {screen, -10, 700, 100, 100, 2, 0, 599, 1},
        {screen, 800, 600, 100, 100, 2, 799, 599, 1},
        {screen, 799, 0, 100, 100, 2, 799, 0, 0},
        // mode 3: any corner inside keeps the window where it is
        {screen, -50, -50, 60, 60, 3, -50, -50, 0},    // only the bottom-right corner inside
        {screen, 790, 590, 60, 60, 3, 790, 590, 0},    // only the top-left corner inside
        {screen, 900, 10, 50, 50, 3, 0, 0, 1},
        {offset, -200, -200, 50, 50, 3, 100, 50, 1},
        // mode 0 and unknown modes: no change
        {screen, -500, -500, 10, 10, 0, -500, -500, 0},
        {screen, -500, -500, 10, 10, 7, -500, -500, 0},
    };
    for (const FitCase& c : cases) {
        int x = c.x, y = c.y;
        const int moved = FitToWorkArea(c.area, x, y, c.width, c.height, c.mode);
        EXPECT_EQ(x, c.wantX) << "mode " << c.mode << " from " << c.x << "," << c.y;
        EXPECT_EQ(y, c.wantY) << "mode " << c.mode << " from " << c.x << "," << c.y;
        EXPECT_EQ(moved, c.wantMoved) << "mode " << c.mode << " from " << c.x << "," << c.y;
    }
}

TEST(WindowMath, FixedNumbersAsText)
{
    struct Case {
        int value, scale;
        const char* text;
    };
    const Case cases[] = {
        {-1500, 1000, "-1.500"}, {-500, 1000, "-0.500"}, {7, 1, "7"},       {1234, 100, "12.34"},
        {5, 10, "0.5"},          {-5, 10, "-0.5"},       {-12345, 10, "-1234.5"}, {42, 7, "42"},
        {0, 1000, "0.000"},      {1001, 1000, "1.001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.scale), c.text) << c.value << "/" << c.scale;
        if (c.scale != 7) {   // other scales read the whole number times the scale
            EXPECT_EQ(ParseFixed(c.text, c.scale), c.value) << c.text;
        }
    }
}

TEST(WindowMath, ParsingFixedNumbers)
{
    struct Case {
        const char* text;
        int scale, value;
    };
    const Case cases[] = {
        {"1.5", 1000, 1500},  {"-2.25", 1000, -2250}, {"12.9", 1, 12},     {"-12.9", 1, -12},
        {"3", 100, 300},      {"3.14159", 100, 314},  {"", 10, 0},         {"-7.", 10, -70},
        {"0.05", 10, 0},      {"abc", 1000, 0},       {"99999999999", 1000, INT_MAX},
        {"-99999999999", 10, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFixed(c.text, c.scale), c.value) << c.text << " scale " << c.scale;
}

TEST(WindowMath, EveryFormattedNumberReadsBack)
{
    for (int scale : {1000, 100, 10, 1})
        for (int value = -2100; value <= 2100; value += 7)
            EXPECT_EQ(ParseFixed(FormatFixed(value, scale).c_str(), scale), value) << value << "/" << scale;
}

TEST(ScrollMath, RangeNormalisation)
{
    struct Case {
        int minimum, maximum, page, wantMaximum, wantPage;
    };
    const Case cases[] = {
        {0, -5, 3, 0, 1},      // maximum below minimum becomes the minimum
        {0, 99, 200, 99, 100}, // page cut to the range count
        {0, 99, -4, 99, 0},
        {10, 19, 5, 19, 5},
    };
    for (const Case& c : cases) {
        int maximum = c.maximum, page = c.page;
        NormalizeScrollRange(c.minimum, maximum, page);
        EXPECT_EQ(maximum, c.wantMaximum);
        EXPECT_EQ(page, c.wantPage);
    }
}

TEST(ScrollMath, ThumbGeometry)
{
    EXPECT_EQ(ScrollThumbLength(200, 0, 99, 10), 20);
    EXPECT_EQ(ScrollThumbLength(200, 0, 99, 100), 200);   // the page fills the track
    EXPECT_EQ(ScrollThumbLength(200, 0, 9999, 1), 3);     // at least 3 pixels
    EXPECT_EQ(ScrollThumbLength(200, 0, 99, 0), 200);

    struct Case {
        int position, minimum, maximum, page, clamped, offset;
    };
    // Track 200 pixels, thumb 20.
    const Case cases[] = {
        {95, 0, 99, 10, 90, 180},   // clamped so the page ends at the maximum; thumb at the end
        {-3, 0, 99, 10, 0, 0},
        {150, 0, 99, 10, 90, 180},
        {45, 0, 99, 10, 45, 90},
        {12, 10, 109, 10, 12, 4},
    };
    for (const Case& c : cases) {
        const int clamped = ClampScrollPosition(c.position, c.minimum, c.maximum, c.page);
        EXPECT_EQ(clamped, c.clamped) << c.position;
        EXPECT_EQ(ScrollThumbOffset(clamped, c.minimum, c.maximum, c.page, 200, 20), c.offset) << c.position;
    }
}

TEST(ScrollMath, DragPositions)
{
    EXPECT_EQ(ScrollDragPosition(180, 200, 20, 0, 99, 10), 90);   // thumb at the end: maximum - page + 1
    EXPECT_EQ(ScrollDragPosition(90, 200, 20, 0, 99, 10), 45);
    EXPECT_EQ(ScrollDragPosition(0, 200, 20, 0, 99, 10), 0);
    EXPECT_EQ(ScrollDragPosition(2, 200, 20, 10, 109, 10), 11);
}

TEST(ScrollMath, RepeatTimes)
{
    EXPECT_EQ(ScrollFirstRepeatDelay(0), 500);
    EXPECT_EQ(ScrollFirstRepeatDelay(3), 1000);
    EXPECT_GT(ScrollRepeatPeriod(0), ScrollRepeatPeriod(31));
    EXPECT_GT(ScrollRepeatPeriod(31), 0);
}
