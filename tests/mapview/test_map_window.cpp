// The map window in a parent window under Xvfb: docking beside the panel, view size, clamp and scroll bars.
#include "fixture_game.h"
#include "gui_support.h"
#include "map_window.h"
#include "mapwindow_services.h"
#include <gtest/gtest.h>

namespace {

struct BarState {
    int minimum;
    int maximum;
    int page;
    int position;
    friend bool operator==(const BarState&, const BarState&) = default;
};

BarState ReadBar(HWND window, int bar)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &info);
    return {info.nMin, info.nMax, static_cast<int>(info.nPage), info.nPos};
}

} // namespace

TEST(MapWindowTest, DocksBesideThePanelAndPutsTheBarAwayFromIt)
{
    struct Case { bool fixedPanel, leftPanel; int x, width; bool leftScrollBar; };
    const Case cases[] = {
        {true, true, 216, 800 - 216, false},
        {true, false, 0, 800 - 216, true},
        {false, true, 0, 800, false},
        {false, false, 0, 800, true},
    };
    for (const Case& c : cases) {
        FixtureGame fixture;
        fixture.game.settings.fixedInfoPanel = c.fixedPanel;
        fixture.game.settings.leftInfoPanel = c.leftPanel;
        fixture.game.mapView.zoomSize = 1;
        RecordingWindow parent(800, 600);
        RECT parentClient{};
        GetClientRect(parent.GetHandle(), &parentClient);
        ASSERT_EQ(parentClient.right, 800);
        VRHCMapWindow* map = new VRHCMapWindow(&parent);
        ASSERT_NE(map->GetHandle(), nullptr);
        EXPECT_EQ(VRHCMapWindow::Current(), map);
        RECT placed{};
        GetWindowRect(map->GetHandle(), &placed);
        POINT corner{placed.left, placed.top};
        ScreenToClient(parent.GetHandle(), &corner);
        EXPECT_EQ(corner.x, c.x) << c.fixedPanel << c.leftPanel;
        EXPECT_EQ(corner.y, 0);
        EXPECT_EQ(placed.right - placed.left, c.width) << c.fixedPanel << c.leftPanel;
        EXPECT_EQ(placed.bottom - placed.top, 600);
        const bool leftBar = (GetWindowLongA(map->GetHandle(), GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
        EXPECT_EQ(leftBar, c.leftScrollBar);
        // The view counts whole hexes of the client area left beside the scroll bars.
        RECT client{};
        GetClientRect(map->GetHandle(), &client);
        EXPECT_LT(client.right, c.width);
        EXPECT_EQ(map->GetViewSize(), (MapViewGeometry{32, 0, 0, client.right, client.bottom}.GetViewSize()));
        DestroyWindow(map->GetHandle());
        EXPECT_EQ(VRHCMapWindow::Current(), nullptr);
    }
}

TEST(MapWindowTest, ClampingSetsBothScrollBarsWithTheDisabledForm)
{
    FixtureGame fixture;   // a 16 x 12 map
    fixture.game.settings.fixedInfoPanel = false;
    fixture.game.mapView.zoomSize = 2;
    RecordingWindow parent(800, 600);
    VRHCMapWindow* map = new VRHCMapWindow(&parent);
    // 48-pixel hexes in about 784 x 584 pixels: 15 columns of the 16, more rows than the map's 12.
    ASSERT_EQ(map->GetViewSize(), (ViewExtent{15, 15}));
    map->SetOrigin(5, 5);
    map->ClampOrigin();
    POINT origin{};
    SIZE size{};
    map->GetView(origin, size);
    EXPECT_EQ(origin.x, 1);
    EXPECT_EQ(origin.y, -1);
    EXPECT_EQ(size.cx, 15);
    EXPECT_EQ(size.cy, 15);
    // The bars follow on the posted update.
    PumpUntil([&] { return ReadBar(map->GetHandle(), SB_HORZ) == BarState{0, 15, 15, 1}; }, 5000);
    EXPECT_EQ(ReadBar(map->GetHandle(), SB_HORZ), (BarState{0, 15, 15, 1}));
    EXPECT_EQ(ReadBar(map->GetHandle(), SB_VERT), (BarState{0, 1, 2, 0}));
    DestroyWindow(map->GetHandle());
}
