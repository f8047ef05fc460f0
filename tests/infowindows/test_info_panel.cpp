// The information panel beside the map window over the data set under Xvfb: both side by side
// (screenshot info_panel_beside_map.bmp kept beside the executable), the minimap drag that moves the
// view only on release, the toggles' requests and the panes.
#include "bitmap.h"
#include "data_path.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "info_panel_window.h"
#include "gdi_interface_graphics.h"
#include "thread.h"
#include "map_window.h"
#include "master_data_load.h"
#include "picture_file.h"
#include "rule_option.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <tuple>

namespace {

class InfoPanelTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        AllocateGameBuffers(game);
        ASSERT_TRUE(LoadMasterData(game, false));
        GameServices services;
        services.graphics = &graphics;
        game.AttachServices(services);
        graphics.CreateGameFont(6, 12, 400);
        for (auto [slot, name] : {std::pair{IB_TERRAIN_32, "land32_base.bmp"}, {IB_HQ1, "hq1.bmp"}, {IB_HQ2, "hq2.bmp"},
                                  {IB_HQC1, "hqc1.bmp"}, {IB_HQC2, "hqc2.bmp"}, {IB_PANEL_BUTTONS, "panel_btn.bmp"},
                                  {IB_CATEGORY, "category.bmp"}, {IB_EXNUM, "exnum.bmp"}})
            graphics.LoadInterfaceBitmap(slot, name);
        game.settings.fixedInfoPanel = 1;
        game.settings.leftInfoPanel = 1;
        game.settings.mapOnLabel = 0;
        game.settings.mapOnWinLabel = 0;
        game.view.options.zoomSize = 1;
        std::string path;
        ASSERT_TRUE(game.LoadMapFile(VRHCGame::BuildDataPath(path, "medium.dxm", DF_MAP).c_str()));
        game.PrepareForPlay();
        game.turn.state.viewpointCountry = 0;
        game.turn.gameRunning = 1;
        panel = new VRHCInfoPanelWindow(&parent);
        map = new VRHCMapWindow(&parent);
        qfCEvent done(0, TRUE);
        map->SetResetDoneEvent(&done);
        PostMessageA(map->GetHandle(), UM_MAP_RESET, 0, 0);
        ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(done.handle, 0) == WAIT_OBJECT_0; }, 10000));
        SendMessageA(panel->GetHandle(), UM_PANEL_START, 0, 0);
        PumpMessages(200);
    }
    void TearDown() override
    {
        game.turn.gameRunning = 0;
        for (qfCWindow* window : {static_cast<qfCWindow*>(map), static_cast<qfCWindow*>(panel)})
            if (window && IsWindow(window->GetHandle()))
                DestroyWindow(window->GetHandle());
        game.ClearGame();
        // The game releases its pictures through its graphics when it is destroyed, after this fixture's.
        game.AttachServices(GameServices{});
        DataFolderTest::TearDown();
    }

    void Mouse(UINT msg, int x, int y)
    {
        SendMessageA(panel->GetHandle(), msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
    POINT Origin()
    {
        POINT origin{};
        SIZE visible{};
        map->GetView(origin, visible);
        return origin;
    }

    // Country 0's first troop in play; -1 when it has none.
    int FirstTroopInPlay() const
    {
        for (int s = 0; s < game.GetTroopCount(0); ++s)
            if (const TroopRecord* troop = game.GetTroop(0, s); troop && troop->GetStatus() == 1)
                return s;
        return -1;
    }

    GdiInterfaceGraphics graphics{game};
    RecordingWindow parent{216 + 560, 700};
    VRHCInfoPanelWindow* panel = nullptr;
    VRHCMapWindow* map = nullptr;
};

bool IsWhite(COLORREF colour) { return colour == RGB(255, 255, 255); }

} // namespace

TEST_F(InfoPanelTest, ThePanelDocksBesideTheMapWithTheFramedMinimap)
{
    RECT panelRect{};
    RECT mapRect{};
    GetWindowRect(panel->GetHandle(), &panelRect);
    GetWindowRect(map->GetHandle(), &mapRect);
    EXPECT_TRUE(IsWindowVisible(panel->GetHandle()));
    EXPECT_EQ(panelRect.right - panelRect.left, 216);
    EXPECT_EQ(mapRect.left, panelRect.right);
    SaveWindowPicture(parent.GetHandle(), ExecutableFolder() + "info_panel_beside_map.bmp");

    const MinimapLayout& layout = panel->GetMinimapLayout();
    EXPECT_EQ(layout.width, game.GetMapWidth() * layout.scale / layout.step);
    // The frame's top-left corner is white on the screen; the minimap around it is drawn, not the background.
    const POINT origin = Origin();
    const int frameX = layout.left + layout.scale * origin.x / layout.step;
    const int frameY = layout.top + layout.scale * origin.y / layout.step;
    EXPECT_TRUE(IsWhite(ScreenPixel(panel->GetHandle(), frameX, frameY)));
    int terrainPixels = 0;
    for (int x = layout.left; x < layout.left + layout.width; x += 3)
        terrainPixels += !IsWhite(ScreenPixel(panel->GetHandle(), x, layout.top + layout.height - 1));
    EXPECT_GT(terrainPixels, 0);
    // Every button is enabled once the game started; the mode button of mode 0 is pushed.
    for (int id : {IPB_MODE_FIRST, IPB_ECM_FIRST, IPB_UNIT_LAYER_FIRST})
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel->GetHandle(), id))) << id;
}

TEST_F(InfoPanelTest, AMinimapDragMovesTheViewOnRelease)
{
    const MinimapLayout& layout = panel->GetMinimapLayout();
    const POINT before = Origin();
    POINT origin{};
    SIZE visible{};
    map->GetView(origin, visible);
    ASSERT_LT(visible.cx, game.GetMapWidth());
    // Down on the minimap's lower right, then past its edge: clamped, and the map stays until release.
    Mouse(WM_LBUTTONDOWN, layout.left + layout.width / 2, layout.top + layout.height / 2);
    EXPECT_TRUE(panel->IsDragging());
    Mouse(WM_MOUSEMOVE, 215, 190);
    PumpMessages(100);
    EXPECT_EQ(Origin().x, before.x);
    EXPECT_EQ(Origin().y, before.y);
    Mouse(WM_LBUTTONUP, 215, 190);
    EXPECT_FALSE(panel->IsDragging());
    ASSERT_TRUE(PumpUntil([&] { return Origin().x != before.x || Origin().y != before.y; }, 5000));
    int col = 0;
    int row = 0;
    MinimapPointToOrigin(layout, 215, 190, visible.cx, visible.cy, game.GetMapWidth(), game.GetMapHeight(), col, row);
    EXPECT_EQ(col, game.GetMapWidth() - visible.cx);
    EXPECT_EQ(Origin().x, col);
    EXPECT_EQ(Origin().y, row);
    // The frame follows to the new view.
    PumpMessages(100);
    SendMessageA(panel->GetHandle(), UM_CHILD_REDRAW, 0, 0);
    EXPECT_TRUE(IsWhite(ScreenPixel(panel->GetHandle(), layout.left + layout.scale * col / layout.step,
                                    layout.top + layout.scale * row / layout.step)));
}

TEST_F(InfoPanelTest, NoDragWithoutARunningGame)
{
    game.turn.gameRunning = 0;
    const MinimapLayout& layout = panel->GetMinimapLayout();
    Mouse(WM_LBUTTONDOWN, layout.left + 1, layout.top + 1);
    EXPECT_FALSE(panel->IsDragging());
}

TEST_F(InfoPanelTest, TogglesAskTheMainWindowAndModeButtonsRerender)
{
    struct Case {
        int id;
        UINT request;
        WPARAM bit;
    };
    for (Case c : {Case{IPB_SIGHT_FIRST + 5, UM_MAIN_TOGGLE_SIGHT_LAYER, 5}, Case{IPB_UNIT_LAYER_FIRST, UM_MAIN_TOGGLE_UNIT_LAYER, 0},
                   Case{IPB_ECM_FIRST + 2, UM_MAIN_TOGGLE_ECM_AREA, 2}, Case{IPB_INTERCEPT_FIRST + 1, UM_MAIN_TOGGLE_INTERCEPT_AREA, 1}}) {
        SendMessageA(panel->GetHandle(), WM_COMMAND, MAKEWPARAM(c.id, BN_CLICKED), 0);
        PumpMessages(20);
        const RecordedMessage* request = parent.Last(c.request);
        ASSERT_NE(request, nullptr) << c.id;
        EXPECT_EQ(request->wParam, c.bit);
    }
    const MinimapLayout& layout = panel->GetMinimapLayout();
    SendMessageA(panel->GetHandle(), WM_COMMAND, MAKEWPARAM(IPB_MODE_FIRST + 1, BN_CLICKED), 0);
    EXPECT_EQ(panel->GetMinimapMode(), 1);
    PumpMessages(50);
    SaveWindowPicture(panel->GetHandle(), ExecutableFolder() + "info_panel_mode1.bmp");
    EXPECT_FALSE(IsWhite(ScreenPixel(panel->GetHandle(), layout.left + layout.width - 1, layout.top + layout.height - 1)));
}

TEST_F(InfoPanelTest, ThePanesShowAndBlank)
{
    // A hex on the map, then none; a unit slot beyond the list leaves the pane blank.
    SendMessageA(panel->GetHandle(), UM_PANEL_SHOW_HEX, 3, 4);
    EXPECT_EQ(panel->GetShownHexColumn(), 3);
    SendMessageA(panel->GetHandle(), UM_PANEL_SHOW_UNIT, 0, 999);
    SendMessageA(panel->GetHandle(), UM_PANEL_DEFENCE_LINE, 1, 0);
    SendMessageA(panel->GetHandle(), UM_PANEL_HEADER, 0, 0);
    PumpMessages(50);
    SaveWindowPicture(panel->GetHandle(), ExecutableFolder() + "info_panel_hex.bmp");
    SendMessageA(panel->GetHandle(), UM_PANEL_SHOW_HEX, static_cast<WPARAM>(-1), -1);
    EXPECT_EQ(panel->GetShownHexColumn(), -1);
    SendMessageA(panel->GetHandle(), UM_PANEL_CLEAR, 0, 0);
    EXPECT_EQ(panel->GetMinimapLayout().width, 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel->GetHandle(), IPB_MODE_FIRST)));
}

namespace {

// A pixel of the panel's parts picture as the data set holds it.
COLORREF PartPixel(const VRHCGame& game, int x, int y)
{
    const qfCBitmap* parts = game.GetInterfaceBitmap(IB_PANEL_BUTTONS);
    if (!parts)
        return CLR_INVALID;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, parts->GetHandle());
    COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return colour;
}

} // namespace

TEST_F(InfoPanelTest, TheUnitPaneShowsTheTroopsPicturesBarsAndArmament)
{
    const int slot = FirstTroopInPlay();
    ASSERT_GE(slot, 0);
    TroopRecord& troop = *game.GetTroop(0, slot);
    game.rules.options[12] = 1;
    troop.experience = 0;
    SendMessageA(panel->GetHandle(), UM_PANEL_SHOW_UNIT, 0, slot);
    PumpMessages(50);
    SaveWindowPicture(panel->GetHandle(), ExecutableFolder() + "info_panel_unit.bmp");
    const HWND window = panel->GetHandle();
    // The country tag of country 0 (where the layer picture does not cover it) and the empty experience bar.
    EXPECT_EQ(ScreenPixel(window, 12 + 5, 306 + 3), PartPixel(game, 468 + 5, 3));
    EXPECT_EQ(ScreenPixel(window, 50 + 32, 390 + 5), PartPixel(game, 444 + 32, 52 + 5));
    // Halfway to the next rank: the first half of the bar filled.
    for (troop.experience = 1; GetRankProgressPercent(troop.experience) < 50 && troop.experience < 60000;)
        ++troop.experience;
    const int filled = GetRankProgressPercent(troop.experience) * 64 / 100;
    ASSERT_GT(filled, 4);
    SendMessageA(window, UM_PANEL_SHOW_UNIT, 0, slot);
    PumpMessages(50);
    EXPECT_EQ(ScreenPixel(window, 50 + 2, 390 + 5), PartPixel(game, 444 + 2, 42 + 5));
    EXPECT_EQ(ScreenPixel(window, 50 + 62, 390 + 5), PartPixel(game, 444 + 62, 52 + 5));
}

TEST_F(InfoPanelTest, TheTerrainPaneShowsABuildingsDurabilityAndOccupationBars)
{
    HexPoint hex{-1, -1};
    for (int row = 0; row < game.GetMapHeight() && hex.col < 0; ++row)
        for (int col = 0; col < game.GetMapWidth() && hex.col < 0; ++col)
            if (game.GetBuildingAt(col, row))
                hex = {col, row};
    ASSERT_GE(hex.col, 0);
    BuildingRecord& building = *game.GetBuildingAt(hex.col, hex.row);
    const TerrainRecord* terrain = game.GetTerrain(game.GetEffectiveTerrainId(hex.col, hex.row));
    ASSERT_NE(terrain, nullptr);
    ASSERT_GT(terrain->durability, 1);
    game.rules.options[15] = 1;
    game.rules.options[47] = 0;
    game.rules.options[5] = 0;
    building.durability = static_cast<uint8_t>(terrain->durability / 2);
    const int filled = building.durability * 64 / terrain->durability;
    SendMessageA(panel->GetHandle(), UM_PANEL_SHOW_HEX, static_cast<WPARAM>(hex.col), hex.row);
    PumpMessages(50);
    SaveWindowPicture(panel->GetHandle(), ExecutableFolder() + "info_panel_building.bmp");
    const HWND window = panel->GetHandle();
    EXPECT_EQ(ScreenPixel(window, 124 + 1, 633 + 5), PartPixel(game, 444 + 1, 42 + 5));
    EXPECT_EQ(ScreenPixel(window, 124 + filled + 2, 633 + 5), PartPixel(game, 444 + filled + 2, 52 + 5));
    // Without the occupation rule the occupation bar is full.
    EXPECT_EQ(ScreenPixel(window, 124 + 62, 613 + 5), PartPixel(game, 444 + 62, 32 + 5));
}

TEST_F(InfoPanelTest, AClickOnTheUnitPictureOpensTheTroopDetailWindow)
{
    const int slot = FirstTroopInPlay();
    ASSERT_GE(slot, 0);
    SendMessageA(panel->GetHandle(), UM_PANEL_SHOW_UNIT, 0, slot);
    PumpMessages(50);
    // The picture's square is [20, 52) x [312, 344): its edge pixels open the window, the next ones do not.
    for (auto [x, y, opens] : {std::tuple{51, 343, true}, {52, 343, false}, {20, 312, true}, {19, 320, false}}) {
        // A watcher closes the window when it comes, so a wrong opening cannot block the test.
        std::atomic<bool> found{false};
        std::thread watcher([&] {
            for (int i = 0; i < 60 && !found; ++i) {
                HWND dialog = FindWindowA("#32770", "部隊詳細情報");
                if (dialog && IsWindowVisible(dialog)) {
                    found = true;
                    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0);
                }
                Sleep(10);
            }
        });
        Mouse(WM_LBUTTONDOWN, x, y);
        Mouse(WM_LBUTTONUP, x, y);
        watcher.join();
        EXPECT_EQ(found.load(), opens) << x << "," << y;
    }
}

// The header's market rate beside the funds: the rate with the market rule, hidden from another side's
// viewpoint without open information, and "--" without the rule.
TEST_F(InfoPanelTest, TheHeaderShowsTheMarketRateByTheRules)
{
    game.turn.state.currentCountry = 0;
    game.countryTables.countries[0].marketRate = 100;
    auto whiteInRateBox = [&] {
        SendMessageA(panel->GetHandle(), UM_PANEL_HEADER, 0, 0);
        PumpMessages(50);
        int white = 0;
        for (int y = 226; y < 238; ++y)
            for (int x = 168; x < 192; ++x)
                white += IsWhite(ScreenPixel(panel->GetHandle(), x, y)) ? 1 : 0;
        return white;
    };
    struct Case { const char* shown; int market, open, viewer; };
    const Case cases[] = {
        {"--", 0, 1, 0},
        {"100%", 1, 1, 0},
        {"???%", 1, 0, 1},
    };
    int counts[3] = {};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].shown);
        game.rules.options[RO_MARKET] = static_cast<uint8_t>(cases[i].market);
        game.rules.options[32] = static_cast<uint8_t>(cases[i].open);
        game.turn.state.viewpointCountry = static_cast<int8_t>(cases[i].viewer);
        counts[i] = whiteInRateBox();
        EXPECT_GT(counts[i], 0);
    }
    SaveWindowPicture(panel->GetHandle(), ExecutableFolder() + "info_panel_market_rate.bmp");
    // The dashes are the narrowest text; the rate and its hidden form differ.
    EXPECT_LT(counts[0], counts[1]);
    EXPECT_LT(counts[0], counts[2]);
    EXPECT_NE(counts[1], counts[2]);
    game.turn.state.viewpointCountry = 0;
}

namespace {

// The panel's background picture as the data set holds it.
PictureFile PanelPicture()
{
    std::string path;
    return PictureFile(VRHCGame::BuildDataPath(path, "panel_bg.bmp", DF_BMP));
}

bool IsCaptionInk(PictureColour c) { return std::min({c.r, c.g, c.b}) > 110; }

// The picture's pixel is what the screen shows there.
bool ShownAsIs(HWND window, const PictureFile& picture, int x, int y)
{
    const PictureColour c = picture.At(x, y);
    return ScreenPixel(window, x, y) == RGB(c.r, c.g, c.b);
}

} // namespace

// The captions over the jamming and interception columns sit between the third mode button and the
// rows: every pixel of them shows on the screen, none under a button.
TEST_F(InfoPanelTest, TheJammingAndInterceptionCaptionsShowWholeAboveTheirColumns)
{
    const PictureFile picture = PanelPicture();
    ASSERT_EQ(picture.Error(), "");
    PumpMessages(50);
    SaveWindowPicture(panel->GetHandle(), ExecutableFolder() + "info_panel_area_captions.bmp");
    const struct {
        int left, right;
        const char* caption;
    } columns[] = {{144, 176, "妨害"}, {176, 208, "迎撃"}};
    for (const auto& column : columns) {
        int ink = 0;
        int covered = 0;
        for (int y = 52; y < 80; ++y)
            for (int x = column.left; x < column.right; ++x)
                if (IsCaptionInk(picture.At(x, y))) {
                    ++ink;
                    covered += !ShownAsIs(panel->GetHandle(), picture, x, y);
                }
        EXPECT_GT(ink, 10) << column.caption << " is drawn above its column";
        EXPECT_EQ(covered, 0) << column.caption << ": pixels under the buttons";
    }
}

// A taller main window gives a taller panel that shows its picture at once, the new part included.
TEST_F(InfoPanelTest, AfterAResizeThePanelShowsItsPictureAtOnce)
{
    const PictureFile picture = PanelPicture();
    ASSERT_EQ(picture.Error(), "");
    RECT before{};
    GetClientRect(panel->GetHandle(), &before);
    SetWindowPos(parent.GetHandle(), nullptr, 0, 0, 216 + 560, 760, SWP_NOMOVE | SWP_NOZORDER);
    RECT client{};
    GetClientRect(parent.GetHandle(), &client);
    panel->SetHeight(client.bottom);   // as the main window's resize does
    PumpMessages(200);
    SaveWindowPicture(panel->GetHandle(), ExecutableFolder() + "info_panel_resized.bmp");
    RECT after{};
    GetClientRect(panel->GetHandle(), &after);
    EXPECT_GT(after.bottom, before.bottom);
    // The picture's caption "部隊" beside the unit-layer row, and the tiled part below the picture.
    int shown = 0;
    for (int y = 168; y < 188; ++y)
        for (int x = 2; x < 30; ++x)
            shown += IsCaptionInk(picture.At(x, y)) && ShownAsIs(panel->GetHandle(), picture, x, y);
    EXPECT_GT(shown, 10);
    int black = 0;
    for (int x = 0; x < 216; x += 8)
        black += ScreenPixel(panel->GetHandle(), x, after.bottom - 2) == RGB(0, 0, 0);
    EXPECT_EQ(black, 0) << "the tiled part below the picture";
}
