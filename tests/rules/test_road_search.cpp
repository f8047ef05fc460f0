// Road searches: the nearest supply-connected goals from a hex's road network, which buildings carry
// a road network on, and the first step of a route towards a goal's road network.
#include "fixture_game.h"
#include "open_field.h"
#include "road_search.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int EW = 1 << DIR_W | 1 << DIR_E;

class RoadSearchTest : public ::testing::Test {
protected:
    void Field(int width, int height)
    {
        MakeOpenField(fx, width, height);
        fx.Terrain(FT_PLAINS).flags |= TERRAIN_ROAD_SITE;   // ground where a road may be built
    }
    // A road along the row from `from` to `to`, each end open only towards the other.
    void Road(int row, int from, int to)
    {
        for (int col = from; col <= to; ++col)
            fx.Cell(col, row).roadMask = static_cast<uint8_t>((col > from ? 1 << DIR_W : 0) | (col < to ? 1 << DIR_E : 0));
    }
    void SupplyLineHex(int col, int row) { fx.game.GetOccupancyCell(col, row)->supplyReached = EW; }

    FixtureGame fx;
};

// Row 0 is open ground, row 1 holds supply-line hexes: from (0, 0) the expansion meets them one per
// step, (k, 1) at step k + 1, and stops at the tenth.
TEST_F(RoadSearchTest, AtMostTenGoalsNearestFirst)
{
    for (int width : {9, 10, 11, 14}) {
        Field(width, 2);
        for (int col = 0; col < width; ++col)
            SupplyLineHex(col, 1);
        VRHCRoadSearch search(0);
        search.CollectGoalsFrom(0, 0);
        std::vector<HexPoint> expected;
        for (int col = 0; col < std::min(width, 10); ++col)
            expected.push_back({col, 1});
        EXPECT_EQ(search.GetResults(), expected) << width;
        for (const HexPoint& goal : search.GetResults()) {
            EXPECT_EQ(search.GetStep(goal.col, goal.row), goal.col + 1);
            EXPECT_TRUE(search.GetFlags(goal.col, goal.row) & VRHCRoadSearch::RF_GOAL_REACHED);
        }
    }
}

// The goals are the buildings of the country and its allies that are on their owner's supply line,
// and the hexes without a building that the supply line reached.
TEST_F(RoadSearchTest, WhichPlacesAreGoals)
{
    struct Case {
        const char* name;
        int owner;   // country + 1; -1: no building, the hex is on a supply line
        bool onLine;
        bool goal;
    };
    const Case cases[] = {
        {"own building on the line", 1, true, true},
        {"allied building on the line", 3, true, true},
        {"enemy building on the line", 2, true, false},
        {"own building off the line", 1, false, false},
        {"unowned building", 0, true, false},
        {"supply-line hex", -1, true, true},
    };
    for (const Case& c : cases) {
        Field(6, 1);
        if (c.owner >= 0) {
            BuildingRecord& building = fx.AddBuilding(FT_CITY, c.owner, 3, 0);
            building.supplyFlags = c.onLine ? BSF_OWNER_LINE : 0;
        } else {
            SupplyLineHex(3, 0);
        }
        VRHCRoadSearch search(0);
        search.CollectGoalsFrom(0, 0);
        std::vector<HexPoint> expected;
        if (c.goal)
            expected.push_back({3, 0});
        EXPECT_EQ(search.GetResults(), expected) << c.name;
    }
}

// A road through a city: the start's network goes on beyond a city of the country or an ally (step
// 0) and stops at an enemy's, an unowned or a destroyed one; the expansion then reaches the road past
// it by the row below, in three steps.
TEST_F(RoadSearchTest, TheRoadNetworkPassesFriendlyIntactBuildings)
{
    struct Case {
        const char* name;
        int owner;
        bool destroyed;
        int stepBeyond;   // of the road hex past the city
    };
    const Case cases[] = {
        {"own", 1, false, 0},
        {"allied", 3, false, 0},
        {"enemy", 2, false, 3},
        {"own, destroyed", 1, true, 3},
        {"unowned", 0, false, 3},
    };
    for (const Case& c : cases) {
        Field(8, 2);
        Road(0, 0, 6);
        fx.AddBuilding(FT_CITY, c.owner, 3, 0).destroyed = c.destroyed ? 1 : 0;
        VRHCRoadSearch search(0);
        search.CollectGoalsFrom(0, 0);
        EXPECT_EQ(search.GetStep(2, 0), 0) << c.name;
        EXPECT_EQ(search.GetStep(4, 0), c.stepBeyond) << c.name;
    }
}

TEST_F(RoadSearchTest, RouteStepTowardsTheGoalNetwork)
{
    Field(12, 5);
    Road(2, 7, 10);   // the goal's network: (7..10, 2)
    fx.AddBuilding(FT_CITY, 1, 10, 2);

    // Next to the network: the step is the network's hex itself.
    VRHCRoadSearch beside(0);
    HexPoint step{5, 5};
    beside.FindRouteStep(6, 2, 10, 2, step);
    EXPECT_EQ(step, (HexPoint{7, 2}));

    // From farther away every step is a neighbour one step nearer, until the network is reached.
    HexPoint at{1, 2};
    std::vector<HexPoint> walked;
    for (int call = 0; call < 12; ++call) {
        VRHCRoadSearch search(0);
        HexPoint next{0, 0};
        search.FindRouteStep(at.col, at.row, 10, 2, next);
        ASSERT_NE(next.col, -1) << call;
        EXPECT_EQ(HexDistance(at, next), 1);
        walked.push_back(next);
        at = next;
        if (search.GetFlags(at.col, at.row) & VRHCRoadSearch::RF_GOAL_NETWORK)
            break;
    }
    EXPECT_EQ(walked.size(), 6u);   // the network's nearest hex, (7, 2), lies 6 hexes away
}

// Ground where no road may be built (here forest, across the whole map) or a foreign city cuts the
// route: the column becomes -1 and the row stays as it was.
TEST_F(RoadSearchTest, NoRouteAcrossGroundWithoutRoadSites)
{
    struct Case {
        const char* name;
        int barrierTerrain;
        int barrierOwner;   // -1: no building
        bool route;
    };
    const Case cases[] = {
        {"open ground", FT_PLAINS, -1, true},
        {"forest", FT_FOREST, -1, false},
        {"own city", FT_CITY, 1, true},
        {"enemy city", FT_CITY, 2, false},
    };
    for (const Case& c : cases) {
        Field(10, 4);
        Road(1, 7, 9);
        for (int row = 0; row < 4; ++row) {
            if (c.barrierOwner >= 0)
                fx.AddBuilding(c.barrierTerrain, c.barrierOwner, 4, row);
            else
                fx.Cell(4, row).terrainId = static_cast<uint8_t>(c.barrierTerrain);
        }
        VRHCRoadSearch search(0);
        HexPoint step{7, 7};
        search.FindRouteStep(1, 1, 9, 1, step);
        if (c.route) {
            EXPECT_EQ(HexDistance(step, HexPoint{1, 1}), 1) << c.name;
        } else {
            EXPECT_EQ(step, (HexPoint{-1, 7})) << c.name;
            EXPECT_TRUE(search.GetResults().empty()) << c.name;
        }
    }
}

// A road hex beside the start city whose road does not lead into it is refused from the city, yet
// joins the network when the road reaches it the long way round: (3, 1) -> (4, 2) -> (5, 2) -> (4, 1).
TEST_F(RoadSearchTest, ARoadRefusedOnceStillJoinsByItsOwnRoad)
{
    Field(7, 4);
    fx.AddBuilding(FT_CITY, 1, 3, 1);
    fx.Cell(4, 2).roadMask = 1 << DIR_NW | 1 << DIR_E;
    fx.Cell(5, 2).roadMask = 1 << DIR_W | 1 << DIR_NW;
    fx.Cell(4, 1).roadMask = 1 << DIR_SE;   // no road towards the city on its west
    VRHCRoadSearch search(0);
    search.CollectGoalsFrom(3, 1);
    EXPECT_EQ(search.GetStep(5, 2), 0);
    EXPECT_EQ(search.GetStep(4, 1), 0);
    EXPECT_EQ(search.GetStep(2, 1), 1);   // open ground beside the city: reached by the expansion
}

} // namespace
