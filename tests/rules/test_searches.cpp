// Rule searches: command posts in reach, open ground targets beyond the neighbours, the nearest free
// hexes of a movement range, and enemy troops nearby.
#include "fixture_game.h"
#include "hex_marks.h"
#include "move_range.h"
#include "open_field.h"
#include "searches.h"
#include <gtest/gtest.h>

namespace {

constexpr int WIDTH = 11;
constexpr int HEIGHT = 9;
constexpr int ROW = 4;
constexpr int COL = 5;

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override { MakeOpenField(fx, WIDTH, HEIGHT); }
    FixtureGame fx;
};

TEST_F(SearchTest, CommandPostWithinTheRadius)
{
    fx.PlaceTroop(1, 0, FW_HEADQUARTERS, COL + 2, ROW);   // another country's does not count
    fx.PlaceTroop(0, 0, FW_HEADQUARTERS, COL + 3, ROW);
    for (int radius : {2, 3}) {
        VRHCCommandPostNearSearch search(0);
        search.Run(COL, ROW, radius);
        EXPECT_EQ(search.found, radius == 3) << radius;
    }
}

TEST_F(SearchTest, OpenTargetsLieBeyondTheNeighbours)
{
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint n = StepHex(COL, ROW, direction);
        fx.Cell(n.col, n.row).terrainId = FT_FOREST;
    }
    fx.Cell(COL, ROW).terrainId = FT_FOREST;
    VRHCOpenTargetHexSearch inner(0, false);
    inner.Run(COL, ROW, 3);
    EXPECT_EQ(inner.found, 0);   // plains (terrain 0) is never a target, and ring 1 is not looked at

    fx.Cell(COL + 2, ROW).terrainId = FT_FOREST;
    VRHCOpenTargetHexSearch outer(0, false);
    outer.Run(COL, ROW, 3);
    EXPECT_EQ(outer.found, 1);
    VRHCOpenTargetHexSearch marks(0, true);
    marks.Run(COL, ROW, 3);
    EXPECT_TRUE(fx.game.GetHexMark(COL + 2, ROW) & HM_TARGET);
    EXPECT_FALSE(fx.game.GetHexMark(COL + 1, ROW) & HM_TARGET);
}

TEST_F(SearchTest, NearestFreeHexesComeFromTheFirstRingWithAny)
{
    fx.PlaceTroop(0, 0, FW_INFANTRY, COL, ROW);
    for (int direction = 0; direction < HEX_DIRECTIONS - 1; ++direction) {
        HexPoint n = StepHex(COL, ROW, direction);
        fx.PlaceTroop(0, 1 + direction, FW_INFANTRY, n.col, n.row);
    }
    VRHCMoveRange range(0, 0);
    range.budget = 30;
    range.markTroops = 0;
    range.Compute();
    VRHCNearestFreeHexSearch search(range, 30);
    search.Run(COL, ROW, 4);
    ASSERT_EQ(search.GetHits().GetCount(), 1);
    HexPoint free = StepHex(COL, ROW, HEX_DIRECTIONS - 1);
    EXPECT_EQ(search.GetHits()[0].col, free.col);
    EXPECT_EQ(search.GetHits()[0].row, free.row);
}

// The troop is 4 hexes west of a waypoint it cannot reach with a budget of 2: it stops 2 hexes on.
TEST_F(SearchTest, AutomaticMoveStopsAsNearTheWaypointAsItCan)
{
    TroopRecord& infantry = fx.PlaceTroop(0, 0, FW_INFANTRY, COL - 4, ROW);
    VRHCMoveRange own(0, 0);
    own.budget = 2 * fx.game.GetMoveCost(COL, ROW, fx.Weapon(FW_INFANTRY).moveType);
    own.Compute();
    own.MarkStopHexes(false);
    VRHCMoveRange fromWaypoint(0, COL, ROW, fx.Weapon(FW_INFANTRY).moveType, AL_GROUND);
    fromWaypoint.budget = 1000;
    fromWaypoint.Compute();
    VRHCAutoMoveStopSearch search(fromWaypoint, own);
    search.Run(COL, ROW, 4);
    EXPECT_EQ(search.best, (HexPoint{COL - 2, ROW}));
    EXPECT_EQ(HexDistance(search.best, HexPoint{infantry.col, infantry.row}), 2);
}

TEST_F(SearchTest, PlacementTakesTheFirstFreeHexOfOwnOrOpenGround)
{
    fx.PlaceTroop(0, 0, FW_INFANTRY, COL, ROW);
    fx.PlaceTroop(0, 1, FW_TANK, COL, ROW + 2);   // the reinforcement, planned for the occupied hex
    fx.game.GetTroop(0, 1)->col = COL;
    fx.game.GetTroop(0, 1)->row = ROW;
    VRHCPlacementHexSearch first(0, 1);
    first.Run(COL, ROW, 10);
    ASSERT_EQ(first.GetHits().GetCount(), 1);
    EXPECT_EQ(HexDistance(HexPoint{first.GetHits()[0].col, first.GetHits()[0].row}, HexPoint{COL, ROW}), 1);

    // Every hex within reach foreign but the occupied one: the reinforcement finds no place.
    for (int row = 0; row < HEIGHT; ++row)
        for (int col = 0; col < WIDTH; ++col)
            fx.Cell(col, row).territoryOwner = 2;
    fx.Cell(COL, ROW).territoryOwner = 0;
    VRHCPlacementHexSearch none(0, 1);
    none.Run(COL, ROW, 10);
    EXPECT_EQ(none.GetHits().GetCount(), 0);
}

// A ground troop passes a bridge building unless it is destroyed or held by a country not allied with it.
TEST_F(SearchTest, PlacementOnABridgeBuilding)
{
    fx.PlaceTroop(0, 0, FW_INFANTRY, COL, ROW + 3);
    fx.game.GetTroop(0, 0)->col = COL;   // planned for the bridge hex
    fx.game.GetTroop(0, 0)->row = ROW;
    BuildingRecord& bridge = fx.AddBuilding(FT_BRIDGE_BUILDING, 0, COL, ROW);
    struct Case {
        int owner;   // country + 1
        uint8_t destroyed;
        bool onTheBridge;
    } cases[] = {{0, 0, true}, {1, 0, true}, {3, 0, true}, {2, 0, false}, {0, 1, false}};
    for (const Case& c : cases) {
        bridge.owner = static_cast<uint8_t>(c.owner);
        bridge.destroyed = c.destroyed;
        VRHCPlacementHexSearch search(0, 0);
        search.Run(COL, ROW, 10);
        ASSERT_EQ(search.GetHits().GetCount(), 1);
        HexPoint hit{search.GetHits()[0].col, search.GetHits()[0].row};
        EXPECT_EQ(hit == (HexPoint{COL, ROW}), c.onTheBridge) << c.owner << " " << int{c.destroyed};
    }
}

TEST_F(SearchTest, EnemyTroopsNearby)
{
    fx.PlaceTroop(2, 0, FW_TANK, COL + 1, ROW);        // an ally
    fx.PlaceTroop(1, 0, FW_TANK, COL + 2, ROW);
    fx.PlaceTroop(1, 1, FW_FIGHTER, COL - 2, ROW);
    VRHCEnemyTroopNearSearch first(0);
    first.Run(COL, ROW, 1);
    EXPECT_EQ(first.found, 0);

    VRHCEnemyTroopNearSearch all(0);
    all.collectAll = 1;
    all.Run(COL, ROW, 3);
    EXPECT_EQ(all.GetHits().GetCount(), 2);

    VRHCEnemyTroopNearSearch ground(0);
    ground.layerMask = 1 << AL_HIGH;
    ground.collectAll = 1;
    ground.Run(COL, ROW, 3);
    ASSERT_EQ(ground.GetHits().GetCount(), 1);
    EXPECT_EQ(ground.GetHits()[0].extra, 1 + 1 * 65536);
}

} // namespace
