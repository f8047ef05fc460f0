// The campaign deployment's placement mode in the map window under Xvfb: the pool troop's hexes
// marked, a click placing it, a click where it fits nowhere, and a right click giving up.
#include "fake_windows.h"
#include "fixture_game.h"
#include "gui_support.h"
#include "hex_grids.h"
#include "hex_marks.h"
#include "map_window.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each test starts with a campaign deployment already begun and a real map window inside a
// recording parent. Window calls made by the game land in mainWindow as text, which Count reads
// back.
class MapPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameServices services;
        services.mainWindow = &mainWindow;
        game.AttachServices(services);
        game.visibilityGrid.reset(new VRHCVisibilityGrid(game, FIXTURE_WIDTH, FIXTURE_HEIGHT));
        game.view.options.zoomSize = 1;
        game.InitCampaignPool();
        game.StoreCampaignSurvivors();
        ClearOwnTroopsButHeadquarters(game);
        game.BeginCampaignDeployment();
        map = new VRHCMapWindow(&parent);
    }
    void TearDown() override
    {
        // A test may already have closed the window, so the handle is checked first. The close
        // happens here because the game and the parent are destroyed only after TearDown.
        if (map && IsWindow(map->GetHandle()))
            DestroyWindow(map->GetHandle());
    }
    // Returns the first pool index holding the weapon, skipping null entries, or -1, which callers
    // must rule out before using it.
    int PoolIndexOf(int weaponId) const
    {
        for (int index = 0; index < game.GetCampaignPoolCount(); ++index)
            if (const TroopRecord* troop = game.GetCampaignPoolTroop(index); troop && troop->weaponId == weaponId)
                return index;
        return -1;
    }
    // Compares the whole text, arguments included, so "NotifyDeploymentWindow(0)" is not counted
    // as "NotifyDeploymentWindow(1)".
    int Count(const std::string& call) const
    {
        const std::vector<std::string> calls = mainWindow.Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    // Members are destroyed in reverse order, so this must stand before fx, whose game is given
    // its address; likewise game can only bind after fx.
    FakeMainWindow mainWindow;
    FixtureGame fx;
    VRHCGame& game = fx.game;
    RecordingWindow parent{800, 600};
    VRHCMapWindow* map = nullptr;
};

} // namespace

TEST_F(MapPlacementTest, TheTroopsHexesAreMarkedAndAClickPlacesIt)
{
    const int tank = PoolIndexOf(FW_TANK);
    ASSERT_GE(tank, 0);
    // A posted message is handled only once the queue is pumped; the next test calls
    // BeginPlacement directly instead.
    PostMessageA(map->GetHandle(), UM_MAP_BEGIN_PLACEMENT, static_cast<WPARAM>(tank), 0);
    PumpMessages(100);
    ASSERT_TRUE(map->IsPlacementMode());
    std::vector<HexPoint> flagged;
    game.ListFlaggedHexes(flagged);
    ASSERT_FALSE(flagged.empty());
    HexPoint target{-1, -1};
    for (const HexPoint& hex : flagged) {
        // The mark must agree with the deployment check on every flagged hex, so an unfit one has
        // to stay unmarked.
        const bool marked = (game.GetHexMark(hex.col, hex.row) & HM_MOVE) != 0;
        EXPECT_EQ(marked, game.CanDeployTroopAt(tank, hex.col, hex.row)) << hex.col << "," << hex.row;
        if (marked && !game.GetBuildingAt(hex.col, hex.row) && target.col < 0)
            target = hex;
    }
    ASSERT_GE(target.col, 0);

    map->OnPlacementClick(target.col, target.row);
    EXPECT_FALSE(map->IsPlacementMode());
    TroopRef occupant{};
    ASSERT_TRUE(game.GetOccupant(target.col, target.row, AL_GROUND, occupant));
    EXPECT_EQ(game.GetTroop(occupant.code, occupant.slot)->weaponId, FW_TANK);
    EXPECT_EQ(game.GetHexMark(target.col, target.row) & HM_MOVE, 0) << "the marks are cleared";
    EXPECT_EQ(Count("NotifyDeploymentWindow(1)"), 1);
}

TEST_F(MapPlacementTest, AnUnflaggedHexIsIgnoredAFullOneEndsWithoutPlacingAndARightClickGivesUp)
{
    const int tank = PoolIndexOf(FW_TANK);
    ASSERT_GE(tank, 0);
    map->BeginPlacement(tank);
    // A hex outside the deployment area: nothing happens.
    HexPoint outside{-1, -1};
    // Both loop conditions test outside.col, so the search stops at the first unflagged hex in row
    // order.
    for (int row = 0; row < game.GetMapHeight() && outside.col < 0; ++row)
        for (int col = 0; col < game.GetMapWidth() && outside.col < 0; ++col)
            if (!(game.GetCell(col, row)->flags & 0x01))
                outside = {col, row};
    ASSERT_GE(outside.col, 0);
    map->OnPlacementClick(outside.col, outside.row);
    EXPECT_TRUE(map->IsPlacementMode());

    // A flagged hex the tank fits nowhere on: the mode ends without placing.
    std::vector<HexPoint> flagged;
    game.ListFlaggedHexes(flagged);
    HexPoint full{-1, -1};
    for (const HexPoint& hex : flagged)
        if (!game.CanDeployTroopAt(tank, hex.col, hex.row))
            full = hex;
    // When the tank fits on every flagged hex, one is made unfit by filling its ground layer.
    if (full.col < 0) {
        full = flagged.front();
        game.SetOccupant(full.col, full.row, AL_GROUND, 2, 900);
        ASSERT_FALSE(game.CanDeployTroopAt(tank, full.col, full.row));
    }
    // Counted after the hex may have been filled, so that only the click can change the number.
    const int active = game.CountActiveTroops(0);
    map->OnPlacementClick(full.col, full.row);
    EXPECT_FALSE(map->IsPlacementMode());
    EXPECT_EQ(game.CountActiveTroops(0), active);
    // Still one: the ignored click sent nothing, and the refused one reports 1 just as a
    // successful placement does.
    EXPECT_EQ(Count("NotifyDeploymentWindow(1)"), 1);

    map->BeginPlacement(tank);
    // Button down and up at the same point with no move between them make a click and not a drag.
    PostMessageA(map->GetHandle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
    PostMessageA(map->GetHandle(), WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    PumpMessages(100);
    EXPECT_FALSE(map->IsPlacementMode());
    EXPECT_EQ(Count("NotifyDeploymentWindow(0)"), 1);
}
