// The map window in a parent window under Xvfb: docking beside the panel, view size, clamp and scroll bars.
#include "bmp_fixture.h"
#include "custom_colors.h"
#include "data_path.h"
#include "directdraw.h"
#include "error.h"
#include "fixture_game.h"
#include "gui_support.h"
#include "map_window.h"
#include "map_window_services.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

struct BarState {
    int minimum;
    int maximum;
    int page;
    int position;
    friend bool operator==(const BarState&, const BarState&) = default;
};

// The size field has to be filled in before GetScrollInfo accepts the structure. Its result is not
// checked: a failed read leaves the zeros of the initialiser, which match none of the expected
// states.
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
    // A fixed panel takes 216 of the parent's 800 pixels, so the map keeps 584 and starts at 216
    // or 0 depending on the panel's side. Without a fixed panel the map has the full width, yet
    // leftPanel still decides the side of the scroll bar.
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
        fixture.game.view.options.zoomSize = 1;
        RecordingWindow parent(800, 600);
        RECT parentClient{};
        GetClientRect(parent.GetHandle(), &parentClient);
        // The expected widths are worked out from 800, so a parent with another client width would
        // make every later check meaningless.
        ASSERT_EQ(parentClient.right, 800);
        VRHCMapWindow* map = new VRHCMapWindow(&parent);
        ASSERT_NE(map->GetHandle(), nullptr);
        EXPECT_EQ(VRHCMapWindow::Current(), map);
        RECT placed{};
        GetWindowRect(map->GetHandle(), &placed);
        // GetWindowRect answers in screen coordinates; the corner is converted because the table
        // counts from the parent's client area.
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
    fixture.game.view.options.zoomSize = 2;
    RecordingWindow parent(800, 600);
    VRHCMapWindow* map = new VRHCMapWindow(&parent);
    // 48-pixel hexes in about 784 x 584 pixels: 15 columns of the 16, more rows than the map's 12.
    ASSERT_EQ(map->GetViewSize(), (ViewExtent{15, 15}));
    // The origin is put beyond the allowed range on purpose. With 15 of 16 columns in view, x can
    // be 1 at most; the 12 rows do not fill 15, and y settles at -1, one row above the map.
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
    // Read again after the wait, so a wait that ran out fails here with the values. With range 0
    // to 15 and page 15 the last position is 15 - 15 + 1 = 1, the clamped origin.
    EXPECT_EQ(ReadBar(map->GetHandle(), SB_HORZ), (BarState{0, 15, 15, 1}));
    // A page of 2 covers the whole range 0 to 1, so there is nothing to scroll, and the position
    // stays 0 although the origin is -1.
    EXPECT_EQ(ReadBar(map->GetHandle(), SB_VERT), (BarState{0, 1, 2, 0}));
    DestroyWindow(map->GetHandle());
}

namespace {

// An overlay row picture: blue pieces with a magenta (key) first column, as an 8-bit palette image.
std::string OverlayPicture(int d)
{
    BmpFixture bmp;
    bmp.width = 28 * d;
    bmp.height = d;
    bmp.bits = 8;
    // RGBQUAD lists blue, green, red, so the entries are blue and magenta; the pixel function
    // returns an index into them, not a colour.
    bmp.palette = {RGBQUAD{255, 0, 0, 0}, RGBQUAD{255, 0, 255, 0}};
    bmp.pixel = [](int x, int) { return x == 0 ? 1u : 0u; };
    return bmp.Build();
}

// Without a device context the result is CLR_INVALID, which equals no RGB value, so the caller's
// comparison fails. The context is released before returning, so each call leaves the surface free
// for the next load.
COLORREF SheetPixel(qfCDirectDraw& surfaces, int sheet, int x, int y)
{
    HDC dc = surfaces.GetSurfaceDC(sheet);
    if (!dc)
        return CLR_INVALID;
    COLORREF colour = GetPixel(dc, x, y);
    surfaces.ReleaseSurfaceDC(sheet, dc);
    return colour;
}

} // namespace

// Row k of the overlay sheet is the blue picture turned by custom colour entry k at every zoom; a
// picture that cannot be read leaves the sheet as it was.
TEST(MapWindowTest, OverlaySheetRowsTakeTheirCustomColours)
{
    TempDir dir;
    CreateDirectoryA(dir.File("bmp").c_str(), nullptr);
    for (int d : {16, 32, 48})
        for (int k = 1; k <= 4; ++k)
            dir.Write(("bmp\\ecmint" + std::to_string(d) + "_" + std::to_string(k) + ".bmp").c_str(),
                      OverlayPicture(d));
    OverrideProgramFolder(dir.Path());
    FixtureGame fixture;
    fixture.game.customColors = std::make_unique<CustomColorTable>();
    const int16_t angles[4] = {0, 120, 240, 130};
    for (int entry = 0; entry < 4; ++entry)
        fixture.game.customColors->SetEntry(entry, CustomColorRecord{angles[entry], 0, 0});
    // Blue has hue 240. Turned by 120 it reaches 360, red; by 240 it reaches 480, which is 120,
    // green; by 130 it reaches 10, red with 255 * 10 / 60 = 42 of green.
    const COLORREF expected[4] = {RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 42, 0)};
    RecordingWindow parent(800, 600);
    VRHCMapWindow* map = new VRHCMapWindow(&parent);
    ASSERT_NE(map->GetSurfaces(), nullptr);
    qfCDirectDraw& surfaces = *map->GetSurfaces();
    for (int zoom = 0; zoom < 3; ++zoom) {
        fixture.game.view.options.zoomSize = zoom;
        const int d = HexSizeForZoom(zoom);
        map->LoadOverlaySheet();
        for (int k = 0; k < 4; ++k) {
            // Samples the middle of the last of the 28 pieces in row k. For d = 32 and k = 1 that
            // is x = 27 * 32 + 16 = 880, y = 48.
            EXPECT_EQ(SheetPixel(surfaces, VRHCMapWindow::OVERLAY_SHEET, 27 * d + d / 2, k * d + d / 2), expected[k])
                << "d " << d << " row " << k;
            // The key colour must stay magenta in every row, even where the other pixels are
            // turned.
            EXPECT_EQ(SheetPixel(surfaces, VRHCMapWindow::OVERLAY_SHEET, 0, k * d), RGB(255, 0, 255));
        }
        // The bottom right pixel proves that the sheet is filled to its full 28 by 4 hexes.
        EXPECT_EQ(SheetPixel(surfaces, VRHCMapWindow::OVERLAY_SHEET, 28 * d - 1, 4 * d - 1), expected[3]);
    }

    // The loop leaves zoom 2 set, so the next load wants the 48-pixel pictures. Row 0 can still be
    // read and would now turn red; finding it blue afterwards shows that no row is replaced when a
    // later one fails.
    DeleteFileA(dir.File("bmp\\ecmint48_3.bmp").c_str());
    fixture.game.customColors->SetEntry(0, CustomColorRecord{120, 0, 0});
    bool threw = false;
    try {
        map->LoadOverlaySheet();
    } catch (qfCError* error) {
        threw = true;
        delete error;
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(SheetPixel(surfaces, VRHCMapWindow::OVERLAY_SHEET, 24, 24), expected[0]);
    DestroyWindow(map->GetHandle());
    OverrideProgramFolder("");
}
