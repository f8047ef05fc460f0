// The campaign deployment window under Xvfb over the fixture's pool: rows sorted by the header buttons,
// the counter, which buttons may be used, placing by hand and automatically, recalls and the start.
#include "campaign_deploy_window.h"
#include "campaign_deployment.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "info_panel_window.h"
#include "main_window_services.h"
#include "map_window.h"
#include "message_box.h"
#include "troop.h"
#include "troop_list_model.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The fixture's survivors in the order the pool takes them.
enum PoolEntry { P_INFANTRY, P_TANK, P_FIGHTER, P_TRANSPORT, P_CARRIER, P_CARRIED_FIGHTER, P_TRUCK, P_COUNT };

// SetUp leaves a filled pool and a begun deployment but opens no window, so a test can still
// change pool entries before the window reads them. The fake main window records each request, and
// the tests read its record instead of watching a real map.
class CampaignDeployWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameServices services = game.GetServices();
        services.mainWindow = &mainWindow;
        // The fake must be attached before the deployment begins, because the opening request goes
        // to it and is waited for below.
        game.AttachServices(services);
        game.InitCampaignPool();
        // The survivors go into the pool before the country's troops are cleared; the other way
        // round there would be none left to store.
        game.StoreCampaignSurvivors();
        ClearOwnTroopsButHeadquarters(game);
        game.BeginCampaignDeployment();
        // The count covers all messages handled so far. Taking the opening request here makes it
        // number 1, so a later test can wait for number 2 and know it is its own.
        mainWindow.WaitUntilHandled(1, 2000);   // the opening request
    }
    void TearDown() override
    {
        // The pointer stays null in a test that never calls Open(), such as the one on the pool
        // rows.
        if (window)
            DestroyWindow(window->GetHandle());
    }
    void Open()
    {
        window = new VRHCCampaignDeployWindow(nullptr, game);
        ASSERT_NE(window->GetHandle(), nullptr);
    }
    HWND Item(int id) const { return GetDlgItem(window->GetHandle(), id); }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    std::string Counter() const
    {
        char text[80] = "";
        GetWindowTextA(Item(CD_COUNTER), text, sizeof text);
        return text;
    }
    // The command goes straight to the window, so it arrives even when the button is disabled.
    // Tests use this to show that the handler refuses by itself. SendMessage returns only after
    // the command is handled, so results can be read at once.
    void Click(int id) { SendMessageA(window->GetHandle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id))); }
    // Turns a pool index into the list row that shows it at the moment, since sorting moves the
    // rows. LB_SETCURSEL does not notify the parent, so LBN_SELCHANGE is sent by hand; without it
    // the buttons would not follow.
    void SelectEntry(int entry)
    {
        const std::vector<int32_t>& order = window->GetOrder();
        const auto row = std::find(order.begin(), order.end(), entry) - order.begin();
        SendMessageA(Item(CD_LIST), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        SendMessageA(window->GetHandle(), WM_COMMAND, MAKEWPARAM(CD_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(CD_LIST)));
    }
    // The placements handed to the map through the main window's relay.
    int Placements() const
    {
        const std::vector<std::string> calls = mainWindow.Calls();
        // rfind with position 0 matches only at the start, so this counts placements whatever
        // entry they name.
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind("SetMapPlacementMode(", 0) == 0;
        }));
    }
    bool PlacementHandedOver(int entry) const
    {
        const std::vector<std::string> calls = mainWindow.Calls();
        // The record holds the argument too: for P_TANK, which is 1, the text looked for is
        // "SetMapPlacementMode(1)".
        return std::find(calls.begin(), calls.end(), "SetMapPlacementMode(" + std::to_string(entry) + ")") != calls.end();
    }
    // Counts from the troops' own status, so the counter text is checked against something the
    // window did not compute.
    int Placed() const
    {
        int placed = 0;
        for (int i = 0; i < game.GetCampaignPoolCount(); ++i)
            placed += game.GetCampaignPoolTroop(i)->GetStatus() == POOL_PLACED;
        return placed;
    }

    FixtureGame fx;
    // Refers into fx, which therefore has to be declared first.
    VRHCGame& game = fx.game;
    FakeMainWindow mainWindow;
    VRHCCampaignDeployWindow* window = nullptr;
};

} // namespace

TEST(CampaignDeployCounter, PadsTheCountsToFourPlaces)
{
    // 12 becomes "  12" and 3 becomes "   3", while the limit after the slash is not padded.
    EXPECT_EQ(DeployCounterText(12, 3, 10), "保有部隊数  12  配置部隊数   3/10");
    // A count of 1000 fills its four places, so no blank separates it from the label.
    EXPECT_EQ(DeployCounterText(1000, 0, 0), "保有部隊数1000  配置部隊数   0/0");
}

TEST_F(CampaignDeployWindowTest, ButtonsFollowTheSelectionAndThePlacements)
{
    Open();
    const int limit = game.deployment.allowed;
    ASSERT_GT(limit, 0);
    EXPECT_EQ(Counter(), DeployCounterText(P_COUNT, 0, limit));
    // Nothing is selected and nothing is placed yet, so neither placing nor recalling has a
    // target.
    EXPECT_FALSE(Enabled(CD_MANUAL));
    EXPECT_FALSE(Enabled(CD_RECALL));
    EXPECT_FALSE(Enabled(CD_RECALL_ALL));

    SelectEntry(P_TANK);
    EXPECT_TRUE(Enabled(CD_MANUAL));
    EXPECT_FALSE(Enabled(CD_RECALL));

    Click(CD_AUTO);
    // How many troops automatic placing finds room for depends on the map and the limit, so the
    // number is read here and used below. The first count of the text stays P_COUNT, as placed
    // troops remain in the pool.
    const int placed = Placed();
    ASSERT_GT(placed, 0);
    EXPECT_EQ(Counter(), DeployCounterText(P_COUNT, placed, limit));
    EXPECT_TRUE(Enabled(CD_RECALL_ALL));
    const std::vector<std::string> mapCalls = mainWindow.mapWindow.Calls();
    EXPECT_NE(std::find(mapCalls.begin(), mapCalls.end(), "PostRefresh()"), mapCalls.end());
    const std::vector<std::string> calls = mainWindow.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "RefreshTroopLists(0)"), calls.end());

    // The recall steps need the tank among the troops placed automatically.
    ASSERT_EQ(game.GetCampaignPoolTroop(P_TANK)->GetStatus(), POOL_PLACED);
    SelectEntry(P_TANK);
    EXPECT_FALSE(Enabled(CD_MANUAL));
    EXPECT_TRUE(Enabled(CD_RECALL));
    Click(CD_RECALL);
    EXPECT_EQ(game.GetCampaignPoolTroop(P_TANK)->GetStatus(), POOL_RESERVE);
    EXPECT_EQ(Counter(), DeployCounterText(P_COUNT, placed - 1, limit));
    // The selection has not been touched since the recall: the window itself must update the
    // buttons for the row still selected.
    EXPECT_TRUE(Enabled(CD_MANUAL));

    Click(CD_RECALL_ALL);
    EXPECT_EQ(Placed(), 0);
    // Recalling gives the places back, so the full limit is available again.
    EXPECT_EQ(game.deployment.remaining, limit);
    EXPECT_FALSE(Enabled(CD_RECALL_ALL));
}

TEST_F(CampaignDeployWindowTest, PlacingByHandHandsTheTroopToTheMapAndHides)
{
    Open();
    SelectEntry(P_TANK);
    Click(CD_MANUAL);
    ASSERT_EQ(Placements(), 1);
    EXPECT_TRUE(PlacementHandedOver(P_TANK));
    EXPECT_FALSE(IsWindowVisible(window->GetHandle()));
    // The map placed it and asks for the window again.
    game.DeployPoolTroop(game.campaign.state.country, P_TANK, game.GetHomeHex(0).col, game.GetHomeHex(0).row, false);
    // Placing through the game does not tell the window. This message brings it back and updates
    // its buttons, so recalling all becomes possible with the one troop placed.
    SendMessageA(window->GetHandle(), UM_CHILD_REBUILD, 1, 0);
    EXPECT_TRUE(IsWindowVisible(window->GetHandle()));
    EXPECT_TRUE(Enabled(CD_RECALL_ALL));
}

TEST_F(CampaignDeployWindowTest, ABoardedReserveTroopIsNotPlacedAlone)
{
    Open();
    // Both conditions matter: the troop is waiting like the tank, so only its boarded flag can be
    // the reason for the refusal.
    ASSERT_TRUE(game.GetCampaignPoolTroop(P_CARRIED_FIGHTER)->HasFlag(TF_BOARDED));
    ASSERT_EQ(game.GetCampaignPoolTroop(P_CARRIED_FIGHTER)->GetStatus(), POOL_RESERVE);
    SelectEntry(P_CARRIED_FIGHTER);
    EXPECT_FALSE(Enabled(CD_MANUAL));
    // The disabled button is bypassed and the list is double-clicked as well, because both ways
    // lead to placing and each has to refuse.
    Click(CD_MANUAL);
    SendMessageA(window->GetHandle(), WM_COMMAND, MAKEWPARAM(CD_LIST, LBN_DBLCLK), 0);
    EXPECT_EQ(Placements(), 0);
    EXPECT_TRUE(IsWindowVisible(window->GetHandle()));
}

TEST_F(CampaignDeployWindowTest, NothingLeftToPlaceIsSaidAndNothingIsHandedOver)
{
    Open();
    game.deployment.remaining = 0;
    SelectEntry(P_TANK);
    // The answer must be set up before the click, which returns only after the message box has
    // been dealt with.
    MessageBoxScript::Begin(IDOK);
    Click(CD_MANUAL);
    const std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "これ以上部隊を配置することはできません。");
    EXPECT_EQ(boxes[0].caption, "注意");
    EXPECT_EQ(Placements(), 0);
}

TEST_F(CampaignDeployWindowTest, HeadersSortAndAGivenColumnTwiceSortsDescendingWithEmptiesLast)
{
    // An emptied entry inside the pool: it sorts after the troops.
    game.campaign.pool[P_TRANSPORT].SetStatus(0);
    Open();
    // The window opens sorted by its first column, ascending.
    const std::vector<int32_t> ascending = window->GetOrder();
    ASSERT_EQ(ascending.size(), static_cast<size_t>(P_COUNT));
    EXPECT_EQ(ascending.back(), P_TRANSPORT);
    EXPECT_FALSE(window->IsDescending());

    Click(CD_SORT_FIRST);   // the troop number again: the whole list turns round
    EXPECT_TRUE(window->IsDescending());
    // A plain reversal, so on this column the emptied entry moves from the end to the front.
    std::vector<int32_t> reversed(ascending.rbegin(), ascending.rend());
    EXPECT_EQ(window->GetOrder(), reversed);

    Click(CD_SORT_FIRST + 5);   // weapon name: ascending first
    EXPECT_EQ(window->GetSortColumn(), 5);
    EXPECT_FALSE(window->IsDescending());
    const std::vector<int32_t> byName = window->GetOrder();
    EXPECT_EQ(byName.back(), P_TRANSPORT);
    Click(CD_SORT_FIRST + 5);
    EXPECT_TRUE(window->IsDescending());
    // On the name column the emptied entry stays last in both directions. Skipping it at rbegin()
    // and adding it again turns {a, b, empty} into {b, a, empty}.
    std::vector<int32_t> expected(byName.rbegin() + 1, byName.rend());
    expected.push_back(P_TRANSPORT);
    EXPECT_EQ(window->GetOrder(), expected);
}

TEST_F(CampaignDeployWindowTest, ThePlayerCannotCloseItAndARightPressOnAChildIsIgnored)
{
    Open();
    HWND handle = window->GetHandle();
    SendMessageA(handle, WM_CLOSE, 0, 0);
    SendMessageA(handle, WM_PARENTNOTIFY, MAKEWPARAM(WM_RBUTTONDOWN, 0), MAKELPARAM(10, 30));
    EXPECT_TRUE(IsWindow(handle));
    EXPECT_TRUE(mainWindow.WaitUntilHandled(1, 100));
    EXPECT_EQ(mainWindow.Handled().size(), 1u);   // only the opening request: nothing asks to close

    Click(CD_START);
    // Two in total: the opening request and the one the start button posts.
    ASSERT_TRUE(mainWindow.WaitUntilHandled(2, 2000));
    const PostedMessage end = mainWindow.Handled().back();
    EXPECT_EQ(end.message, static_cast<UINT>(UM_MAIN_END_DEPLOYMENT));
    EXPECT_EQ(end.wParam, 1u);
}

TEST_F(CampaignDeployWindowTest, ResizingKeepsTheWidthAndWholeRows)
{
    Open();
    RECT rect{};
    GetWindowRect(window->GetHandle(), &rect);
    const int width = rect.right - rect.left;
    // A drag to a height of 207, chosen without regard to whole rows.
    RECT dragged{rect.left, rect.top, rect.right, rect.top + 200 + 7};
    SendMessageA(window->GetHandle(), WM_SIZING, WMSZ_BOTTOM, reinterpret_cast<LPARAM>(&dragged));
    RECT client{};
    GetClientRect(window->GetHandle(), &client);
    const int frameHeight = (rect.bottom - rect.top) - client.bottom;
    // What is left after the frame, the list's two borders and the 88 fixed pixels must be a
    // multiple of the 18-pixel row. With a frame of 25 and borders of 1, 207 leaves 92, so a
    // height of 205 with five rows would pass.
    EXPECT_EQ((dragged.bottom - dragged.top - frameHeight - 2 * GetSystemMetrics(SM_CYBORDER) - 88) % 18, 0);
    EXPECT_LE(dragged.bottom - dragged.top, 207);
    MINMAXINFO info{};
    SendMessageA(window->GetHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Equal smallest and largest widths stop the user from changing the width. The height may vary
    // by one row for each pool entry, 7 * 18 = 126 pixels.
    EXPECT_EQ(info.ptMinTrackSize.x, width);
    EXPECT_EQ(info.ptMaxTrackSize.x, width);
    EXPECT_EQ(info.ptMaxTrackSize.y - info.ptMinTrackSize.y, 18 * P_COUNT);
}

// The rows the deployment window's list draws: a waiting entry's colour tells whether it can be placed
// on this map, now, or not at all; a placed entry reads as a troop in play with its hex.
TEST_F(CampaignDeployWindowTest, PoolRowsShowWhetherAnEntryCanBePlaced)
{
    const TroopRecord& tank = *game.GetCampaignPoolTroop(P_TANK);
    const int tankLayer = game.GetWeapon(tank.weaponId)->GetLayer();
    game.campaign.pool[P_TRANSPORT].SetStatus(0);
    // One bit for each layer, bits 0 to 5.
    game.deployment.layerMask = 0x3F;   // every layer may be placed on this map

    TroopListRow row = ComposePoolRow(game, P_TANK);
    EXPECT_EQ(row.kind, TLR_RESERVE);
    EXPECT_EQ(row.cells[2].text, "未登場");
    EXPECT_EQ(row.cells[4].colour, TLC_BLACK);
    // The icon strip has a 16-pixel row for each country after a first one: country 0 reads at 16,
    // country 1 at 32.
    EXPECT_EQ(row.iconY, 16 * (game.campaign.state.country + 1));

    row = ComposePoolRow(game, P_CARRIED_FIGHTER);   // boarded: only with its carrier
    EXPECT_EQ(row.kind, TLR_RESERVE);
    EXPECT_EQ(row.cells[4].colour, TLC_GREY);

    // Clears only the tank's bit; for layer 1 the mask would become 0x3D. Light grey tells this
    // case from the grey of a boarded troop.
    game.deployment.layerMask = 0x3F & ~(1 << tankLayer);   // this map takes no troop of that layer
    EXPECT_EQ(ComposePoolRow(game, P_TANK).cells[4].colour, TLC_LIGHT_GREY);
    game.deployment.layerMask = 0x3F;

    const HexPoint home = game.GetHomeHex(0);
    game.DeployPoolTroop(game.campaign.state.country, P_TANK, home.col, home.row, false);
    ASSERT_EQ(game.GetCampaignPoolTroop(P_TANK)->GetStatus(), POOL_PLACED);
    row = ComposePoolRow(game, P_TANK);
    EXPECT_EQ(row.kind, TLR_IN_PLAY);
    char column[8];
    // The column is padded to three places, so 5 reads "  5".
    std::snprintf(column, sizeof column, "%3d", home.col);
    EXPECT_EQ(row.cells[3].text, column);

    // An emptied entry, the index just past the end and a negative one all have to give the
    // placeholder row rather than read outside the pool.
    for (int empty : {static_cast<int>(P_TRANSPORT), game.GetCampaignPoolCount(), -1}) {
        row = ComposePoolRow(game, empty);
        EXPECT_EQ(row.kind, TLR_OTHER) << empty;
        EXPECT_EQ(row.cells[0].text, "---") << empty;
    }
}
