// Two games side by side in one process: what is asked of a game other than the application's comes
// from that game (its records, its movement ranges and the searches built on them, its random pool).
#include "fixture_game.h"
#include "hex_search.h"
#include "move_range.h"
#include "road_search.h"
#include <gtest/gtest.h>

namespace {

constexpr HexPoint BLOCKED{3, 2};   // next to the infantry at (2,2)

class TwoGamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(GetGame(), &inPlay.game);
        // The other game differs from the one in play: its infantry moves one hex, and sea lies
        // east of it.
        for (ArmamentPackRecord& pack : other.Weapon(FW_INFANTRY).packs)
            pack.normalMove = 1;
        other.Cell(BLOCKED.col, BLOCKED.row).terrainId = FT_SEA;
    }

    FixtureGame other;
    FixtureGame inPlay;   // built last: the application's game
};

} // namespace

TEST_F(TwoGamesTest, RecordsAnswerFromTheGameThatHoldsThem)
{
    EXPECT_EQ(other.Troop(FX_INFANTRY).GetMovePoints(), 1);
    EXPECT_GT(inPlay.Troop(FX_INFANTRY).GetMovePoints(), 1);

    // A copy held by neither game belongs to the game in play.
    TroopRecord copy = other.Troop(FX_INFANTRY);
    EXPECT_EQ(copy.GetMovePoints(), inPlay.Troop(FX_INFANTRY).GetMovePoints());
}

TEST_F(TwoGamesTest, AMapCellDrawsFromItsOwnGamesPool)
{
    MapCellRecord& cell = other.Cell(BLOCKED.col, BLOCKED.row);
    cell.mineCount = 5;
    int otherCell = other.game.randomPool.GetCell();
    int inPlayCell = inPlay.game.randomPool.GetCell();
    int taken = cell.ConsumeCounter();
    EXPECT_GE(taken, 1);
    EXPECT_LE(taken, 5);
    EXPECT_NE(other.game.randomPool.GetCell(), otherCell);
    EXPECT_EQ(inPlay.game.randomPool.GetCell(), inPlayCell);
}

TEST_F(TwoGamesTest, ARangeAndTheSearchesBuiltOnItWalkTheirGame)
{
    for (FixtureGame* fx : {&other, &inPlay}) {
        SCOPED_TRACE(fx == &other ? "other" : "in play");
        VRHCMoveRange range(fx->game, FX_INFANTRY.country, FX_INFANTRY.slot);
        range.budget = 3;
        range.Compute();
        int cost = range.GetReachCost(BLOCKED.col, BLOCKED.row, range.budget);
        if (fx == &other)
            EXPECT_EQ(cost, -1);
        else
            EXPECT_EQ(cost, 1);

        VRHCTroopHexSearch search(FX_INFANTRY.country, FX_INFANTRY.slot, &range);
        EXPECT_EQ(search.GetSearchGame(), &fx->game);
        EXPECT_EQ(search.troop, &fx->Troop(FX_INFANTRY));
        EXPECT_EQ(search.troopRadius, fx->Troop(FX_INFANTRY).GetMovePoints());
    }
}

// A road search of the other game follows that game's roads and supply lines, not those of the game in play.
TEST_F(TwoGamesTest, ARoadSearchFollowsTheRoadsOfItsGame)
{
    for (int col = 0; col <= 4; ++col) {
        MapCellRecord& cell = other.Cell(col, 0);
        cell.terrainId = FT_PLAINS;
        cell.roadMask = static_cast<uint8_t>((col > 0 ? 1 << DIR_W : 0) | (col < 4 ? 1 << DIR_E : 0));
    }
    other.game.GetOccupancyCell(4, 1)->supplyReached = 1 << DIR_W | 1 << DIR_E;
    VRHCRoadSearch search(other.game, 0);
    search.CollectGoalsFrom(0, 0);
    ASSERT_FALSE(search.GetResults().empty());
    EXPECT_EQ(search.GetResults()[0], (HexPoint{4, 1}));
    // Along the road the flood reaches the far end at once.
    EXPECT_TRUE(search.GetFlags(4, 0) & VRHCRoadSearch::RF_SEEN);
    EXPECT_EQ(inPlay.Cell(2, 0).roadMask, 0);
}
