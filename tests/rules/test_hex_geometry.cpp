// Hex geometry: golden neighbours and distances, and the laws that tie them together.
#include "fixture_game.h"
#include "hex_geometry.h"
#include <gtest/gtest.h>
#include <deque>
#include <vector>

namespace {

// The size is passed to the lookup by hand, so the golden and breadth-first tests run without a
// game.
constexpr int W = 9;
constexpr int H = 8;

// Yields NO_HEX when the step leaves the map, and p itself when the direction is not one of the
// six, as the cases for 6 and -1 pin down.
HexPoint Step(HexPoint p, int direction)
{
    return GetAdjacentHexIn(W, H, p.col, p.row, direction);
}

} // namespace

TEST(HexGeometry, GoldenNeighbours)
{
    // Odd rows sit half a hex to the right, so diagonal steps depend on row parity. From (4,2) the
    // lower neighbours are columns 3 and 4, from (4,3) they are 4 and 5. That is why SE from (8,1)
    // would need column 9 and falls off the map.
    struct Case { HexPoint from; int direction; HexPoint to; } cases[] = {
        {{0, 0}, DIR_W, NO_HEX},        {{0, 0}, DIR_NE, NO_HEX},      {{W - 1, 3}, DIR_E, NO_HEX},
        {{4, 2}, DIR_SW, {3, 3}},       {{4, 2}, DIR_SE, {4, 3}},      {{4, 2}, DIR_NE, {4, 1}},
        {{4, 2}, DIR_NW, {3, 1}},       {{4, 3}, DIR_SW, {4, 4}},      {{4, 3}, DIR_SE, {5, 4}},
        {{4, 3}, DIR_NE, {5, 2}},       {{4, 3}, DIR_NW, {4, 2}},      {{4, 3}, DIR_W, {3, 3}},
        {{4, 3}, DIR_E, {5, 3}},        {{4, 3}, 6, {4, 3}},           {{4, 3}, -1, {4, 3}},
        {{0, 2}, DIR_SW, NO_HEX},       {{W - 1, 1}, DIR_SE, NO_HEX},  {{3, H - 1}, DIR_SE, NO_HEX},
    };
    for (const Case& c : cases) {
        HexPoint got = Step(c.from, c.direction);
        EXPECT_EQ(got, c.to) << c.from.col << "," << c.from.row << " dir " << c.direction;
    }
}

TEST(HexGeometry, GoldenDistances)
{
    // From (0,0) the hexes below are columns -1 and 0, so (1,1) takes two steps. From (3,0) six
    // diagonal steps down also shift three columns, so (0,6) costs no more than its six rows.
    struct Case { HexPoint a, b; int distance; } cases[] = {
        {{0, 1}, {1, 0}, 1}, {{0, 0}, {1, 1}, 2}, {{2, 2}, {2, 2}, 0},
        {{0, 0}, {5, 0}, 5}, {{0, 0}, {0, 6}, 6}, {{3, 0}, {0, 6}, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexDistance(c.a, c.b), c.distance);
        EXPECT_EQ(HexDistance(c.b, c.a), c.distance);
    }
}

TEST(HexGeometry, OppositeStepReturnsAndDistanceIsTheBreadthFirstStepCount)
{
    for (int row = 0; row < H; ++row) {
        for (int col = 0; col < W; ++col) {
            HexPoint start{col, row};
            for (int d = 0; d < HEX_DIRECTIONS; ++d) {
                HexPoint next = Step(start, d);
                if (!next.IsNone()) {
                    // Holds across the parity change: SW from (4,2) gives (3,3), whose NE is (4,2)
                    // again.
                    EXPECT_EQ(Step(next, OppositeDirection(d)), start);
                    EXPECT_EQ(HexDistance(start, next), 1);
                }
            }
            // Breadth-first step counts from start over the whole map.
            std::vector<int> steps(W * H, -1);
            std::deque<HexPoint> queue{start};
            // Indexed row by row; -1 stands for a hex not reached yet.
            steps[col + row * W] = 0;
            while (!queue.empty()) {
                HexPoint p = queue.front();
                queue.pop_front();
                for (int d = 0; d < HEX_DIRECTIONS; ++d) {
                    HexPoint n = Step(p, d);
                    // The queue is first in, first out, so the first count a hex gets is its
                    // shortest and must not be overwritten.
                    if (!n.IsNone() && steps[n.col + n.row * W] < 0) {
                        steps[n.col + n.row * W] = steps[p.col + p.row * W] + 1;
                        queue.push_back(n);
                    }
                }
            }
            // A hex the search never reached would still hold -1 and fail here too.
            for (int r = 0; r < H; ++r)
                for (int c = 0; c < W; ++c)
                    ASSERT_EQ(HexDistance(start, {c, r}), steps[c + r * W])
                        << "from " << col << "," << row << " to " << c << "," << r;
        }
    }
}

TEST(HexGeometry, TheGameAwareNeighbourUsesTheMapInPlay)
{
    // Must run before the fixture is built, since constructing it puts a game in play.
    EXPECT_EQ(GetAdjacentHex(4, 2, DIR_SW), NO_HEX);   // no game
    FixtureGame fx;
    EXPECT_EQ(GetAdjacentHex(4, 2, DIR_SW), (HexPoint{3, 3}));
    EXPECT_EQ(GetAdjacentHex(FIXTURE_WIDTH - 1, 3, DIR_E), NO_HEX);
    EXPECT_EQ(GetAdjacentHex(2, FIXTURE_HEIGHT - 1, DIR_SE), NO_HEX);
}
