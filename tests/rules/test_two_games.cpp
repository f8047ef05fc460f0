// Two games side by side in one process: what is asked of a game other than the application's comes
// from that game (its records, its movement ranges and the searches built on them, its random pool).
#include "fixture_game.h"
#include "hex_search.h"
#include "move_range.h"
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
