// Hex marks with their redraw queue, route marking on the map, and the pop-up pairs.
#include "fake_windows.h"
#include "fixture_game.h"
#include "hex_grids.h"
#include "hex_marks.h"
#include "move_range.h"
#include "open_field.h"
#include <gtest/gtest.h>

namespace {

// Gives each test an open 9 by 7 map with a redraw queue of the same size, and a fake main window
// whose map window records the redraw calls that route marking makes.
class HexMarkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeOpenField(fx, 9, 7);
        fx.game.hexBitGrid.reset(new HexBitGrid(9, 7));
        GameServices services;
        services.mainWindow = &mainWindow;
        fx.game.AttachServices(services);
    }
    bool Queued(int col, int row) const { return fx.game.hexBitGrid->Test(col, row); }
    // Empties the queue entry by hand, so that a later Queued() reports only a change made since.
    void Unqueue(int col, int row) { fx.game.hexBitGrid->Clear(col, row); }
    int Mark(int col, int row) const { return fx.game.GetHexMark(col, row); }

    FixtureGame fx;
    FakeMainWindow mainWindow;
};

} // namespace

TEST_F(HexMarkTest, SettingAndClearingChangeAWordOnlyWhenTheyChangeSomething)
{
    fx.game.SetHexMark(2, 2, HM_MOVE);
    EXPECT_EQ(Mark(2, 2), HM_MOVE);
    EXPECT_TRUE(Queued(2, 2));
    Unqueue(2, 2);

    fx.game.SetHexMark(2, 2, HM_MOVE | HM_TROOP);   // already has one of the bits: nothing, not even 0x20
    EXPECT_EQ(Mark(2, 2), HM_MOVE);
    EXPECT_FALSE(Queued(2, 2));

    fx.game.ClearHexMark(2, 2, HM_TARGET);
    EXPECT_FALSE(Queued(2, 2));
    // Clearing differs from setting: one matching bit is enough for it to act, and the bit that
    // was not set does no harm.
    fx.game.ClearHexMark(2, 2, HM_MOVE | HM_TARGET);
    EXPECT_EQ(Mark(2, 2), 0);
    EXPECT_TRUE(Queued(2, 2));

    // Column 9 and row 7 are one past the last valid index. Off-map calls are ignored, and reading
    // such a hex gives 0.
    fx.game.SetHexMark(-1, 2, HM_MOVE);
    fx.game.SetHexMark(9, 0, HM_MOVE);
    EXPECT_EQ(Mark(-1, 2), 0);
    EXPECT_EQ(Mark(9, 0), 0);
    fx.game.ClearHexMark(0, 7, HM_MOVE);
}

TEST_F(HexMarkTest, ClearingTargetMarksLeavesMoveMarks)
{
    fx.game.SetHexMark(1, 1, HM_MOVE);
    // The hex holds only a move bit, which the target mark does not share, so the new bit is added
    // beside it.
    fx.game.SetHexMark(1, 1, HM_TARGET_3);
    fx.game.SetHexMark(4, 5, HM_TARGET);
    fx.game.SetHexMark(8, 6, HM_FAST_MOVE);
    EXPECT_TRUE(fx.game.IsHexMarkedAsTarget(1, 1));
    EXPECT_TRUE(fx.game.IsHexMarkedForMove(1, 1));
    // Setting the mark queued this hex. Without this line the check after the clear could not tell
    // that old entry from a new one.
    Unqueue(8, 6);

    // Covers the whole map but queues no hex that has none of the given bits, such as (8,6).
    fx.game.ClearHexMarks(HM_TARGET_MARKS);
    EXPECT_EQ(Mark(1, 1), HM_MOVE);
    EXPECT_EQ(Mark(4, 5), 0);
    EXPECT_EQ(Mark(8, 6), HM_FAST_MOVE);
    EXPECT_FALSE(Queued(8, 6));
    EXPECT_FALSE(fx.game.IsHexMarkedAsTarget(1, 1));
    EXPECT_TRUE(fx.game.IsHexMarkedForMove(8, 6));

    fx.game.SetShotMark(3, 3, 17, -4);
    EXPECT_EQ(Mark(3, 3), HM_SHOT);
    EXPECT_EQ(fx.game.view.shotTroop[0], 17);
    EXPECT_EQ(fx.game.view.shotTroop[1], -4);
}

TEST_F(HexMarkTest, ARouteToTheTroopsOwnHexBeforeAnyLegMarksOnlyThatHex)
{
    fx.PlaceTroop(0, 0, FW_INFANTRY, 2, 3);
    fx.game.command.actingCountry = 0;
    fx.game.command.actingSlot = 0;
    // A mark already on the hex must survive, as the troop marker is added to it. No HM_ROUTE
    // appears, because there is no path to draw.
    fx.game.SetHexMark(2, 3, HM_SELECTED);
    fx.game.MarkRouteTo(2, 3, false);
    EXPECT_EQ(Mark(2, 3), HM_SELECTED | HM_TROOP);
    EXPECT_EQ(mainWindow.mapWindow.Calls(), (std::vector<std::string>{"RedrawHex(2,3)"}));
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 9; ++col)
            EXPECT_TRUE(Mark(col, row) == 0 || (col == 2 && row == 3));
    }
}

TEST_F(HexMarkTest, ALegMarksItsPathAndMovesTheTroopMarkerToItsEnd)
{
    fx.PlaceTroop(0, 0, FW_INFANTRY, 2, 2);
    VRHCMoveRange range(0, 0);
    // The budget has to be set before Compute(), which works out the reach that the route is then
    // read from.
    range.budget = 6;
    range.Compute();
    fx.game.command.actingCountry = 0;
    fx.game.command.actingSlot = 0;
    fx.game.command.activeMoveRange = &range;
    // Stands in for the marker an earlier call would have left, so the test can see it leave the
    // start hex.
    fx.game.SetHexMark(2, 2, HM_TROOP);

    fx.game.MarkRouteTo(5, 4, false);   // path (2,3) (3,3) (4,4) (5,4)
    EXPECT_EQ(Mark(2, 2), HM_ROUTE);
    for (HexPoint hex : {HexPoint{2, 3}, HexPoint{3, 3}, HexPoint{4, 4}})
        EXPECT_EQ(Mark(hex.col, hex.row), HM_ROUTE);
    EXPECT_EQ(Mark(5, 4), HM_ROUTE | HM_TROOP);
    // Redraws follow the path from its start, one for each hex, with the end drawn once although
    // it gains two marks.
    EXPECT_EQ(mainWindow.mapWindow.Calls(), (std::vector<std::string>{"RedrawHex(2,2)", "RedrawHex(2,3)", "RedrawHex(3,3)",
                                                                     "RedrawHex(4,4)", "RedrawHex(5,4)"}));

    // The next leg starts at the last planned leg's end; a straight leg is the one hex.
    fx.game.route.legs.push_back({5, 4, 4, 0});
    // With true the leg is straight: (6,4) lies between the ends but stays unmarked, and the old
    // end (5,4) gives up its troop marker while keeping its route mark.
    fx.game.MarkRouteTo(7, 4, true);
    EXPECT_EQ(Mark(5, 4), HM_ROUTE);
    EXPECT_EQ(Mark(6, 4), 0);
    EXPECT_EQ(Mark(7, 4), HM_ROUTE | HM_TROOP);

    // A hex the range cannot reach makes no leg and changes nothing.
    fx.game.MarkRouteTo(8, 0, false);
    EXPECT_EQ(Mark(7, 4), HM_ROUTE | HM_TROOP);
    EXPECT_EQ(Mark(8, 0), 0);
    // The range is a local that dies before the fixture does, so the game must not keep its
    // address.
    fx.game.command.activeMoveRange = nullptr;
}

TEST_F(HexMarkTest, PopupPairsPackTheLowSixteenBitsOfEachValue)
{
    // The return value is the new pair's index, counted from 0.
    EXPECT_EQ(fx.game.AddPopupPair(3, 250), 0);
    EXPECT_EQ(fx.game.AddPopupPair(0x12345, -1), 1);
    // Start values that no pair holds, so an output left unwritten would show.
    int a = -7;
    int b = -7;
    EXPECT_TRUE(fx.game.GetPopupPair(0, a, b));
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 250);
    EXPECT_TRUE(fx.game.GetPopupPair(1, a, b));
    // 0x12345 loses its top digit, and -1 comes back as 65535 because the sign is not restored.
    EXPECT_EQ(a, 0x2345);
    EXPECT_EQ(b, 0xFFFF);
    EXPECT_FALSE(fx.game.GetPopupPair(2, a, b));
    fx.game.ClearPopupPairs();
    EXPECT_FALSE(fx.game.GetPopupPair(0, a, b));
    // Numbering starts again at 0 once the pairs are cleared.
    EXPECT_EQ(fx.game.AddPopupPair(1, 2), 0);
}
