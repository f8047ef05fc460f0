// The map window over the data set under Xvfb: the idle background, the medium map at the three sizes
// checked by pixel probes at hex centres (screenshots kept beside the executable), the resets' events,
// a rebuild that cannot read its pictures, animations from a worker while the interface scrolls, and
// the batched renders drawing what one DirectDraw call a blit draws.
#include "ai_map_analysis.h"
#include "data_path.h"
#include "directdraw.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "hex_grids.h"
#include "map_analysis_overlay.h"
#include "map_sheets.h"
#include "map_surface_blitter.h"
#include "map_window.h"
#include "master_data_load.h"
#include "medium_map_screen.h"
#include "picture_file.h"
#include "thread.h"
#include "weapon_menu.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

bool Near(COLORREF shown, PictureColour expected)
{
    return std::abs(GetRValue(shown) - expected.r) <= 8 && std::abs(GetGValue(shown) - expected.g) <= 8 &&
           std::abs(GetBValue(shown) - expected.b) <= 8;
}

bool NearColour(COLORREF shown, COLORREF expected)
{
    return Near(shown, PictureColour{GetRValue(expected), GetGValue(expected), GetBValue(expected)});
}

std::string BmpFile(const std::string& name)
{
    std::string path;
    return BuildDataPath(path, name.c_str(), DF_BMP);
}

class MapScreenTest : public MapWindowDataTest {
protected:
    void LoadMedium()
    {
        std::string path;
        ASSERT_TRUE(game.LoadMapFile(VRHCGame::BuildDataPath(path, "medium.dxm", DF_MAP).c_str()));
        game.PrepareForPlay();
        game.turn.state.viewpointCountry = 0;
        // Land of both sides with the sea between them in view at every size.
        game.view.col = 24;
        game.view.row = 8;
    }

    // The reset a new game asks for, answered through the registered event.
    void Reset()
    {
        qfCEvent done(0, TRUE);
        map->SetResetDoneEvent(&done);
        PostMessageA(map->GetHandle(), UM_MAP_RESET, 0, 0);
        EXPECT_TRUE(PumpUntil([&] { return WaitForSingleObject(done.handle, 0) == WAIT_OBJECT_0; }, 10000));
        PumpMessages(100);
    }

    // Switches the window to a zoom and redraws the map at it; the hex size.
    int ShowAtZoom(int zoom)
    {
        PostMessageA(map->GetHandle(), UM_MAP_SET_ZOOM, zoom, 0);
        PumpMessages(50);
        EXPECT_EQ(game.view.options.zoomSize, zoom);
        Reset();
        return HexSizeForZoom(zoom);
    }

    // Every hex marked and the map drawn again, as the menu's commands have it.
    void Redraw()
    {
        game.hexBitGrid->SetAll();
        qfCEvent done(0, TRUE);
        map->PostRefresh(&done);
        EXPECT_TRUE(PumpUntil([&] { return WaitForSingleObject(done.handle, 0) == WAIT_OBJECT_0; }, 10000));
        PumpMessages(50);
    }
};

// The blitter with one DirectDraw call a blit: it leaves the batch its base opens.
class CallPerBlitBlitter : public SurfaceBlitter {
public:
    CallPerBlitBlitter(qfCDirectDraw& surfaces, const VRHCGame& game) : SurfaceBlitter(surfaces, game), device(surfaces)
    {
        device.EndBlitBatch();
    }
    ~CallPerBlitBlitter() override { device.BeginBlitBatch(); }

private:
    qfCDirectDraw& device;
};

// The back buffer's pixels, row by row; empty when it cannot be read as 32-bit pixels.
std::vector<uint32_t> BackPixels(qfCDirectDraw& device)
{
    std::vector<uint32_t> pixels;
    qfCDDScreen* screen = device.GetScreens()[0];
    DDSURFACEDESC2 description{};
    if (FAILED(screen->Lock(nullptr, &description)))
        return pixels;
    if (description.ddpfPixelFormat.dwRGBBitCount == 32)
        for (DWORD y = 0; y < description.dwHeight; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(description.lpSurface) +
                                                                y * description.lPitch);
            pixels.insert(pixels.end(), row, row + description.dwWidth);
        }
    screen->Unlock(nullptr);
    return pixels;
}

// A full render of the view, one with the view moved a hex right and down (the kept pixels copied
// through the scroll sheet) and a one-hex repaint, each blitter made as the window makes them; the back
// buffer afterwards.
template <typename Blitter>
std::vector<uint32_t> RenderFullScrollAndHex(VRHCMapWindow& map, VRHCGame& game)
{
    EnterCriticalSection(&map.DrawingLock());
    const MapViewGeometry start = map.Geometry();
    LastRender last;
    game.hexBitGrid->SetAll();
    {
        Blitter blitter(*map.GetSurfaces(), game);
        MapRenderer(game, blitter, map.Geometry(), false).RenderView(last);
    }
    map.SetOrigin(start.c0 + 1, start.r0 + 1);
    {
        Blitter blitter(*map.GetSurfaces(), game);
        MapRenderer(game, blitter, map.Geometry(), false).RenderView(last);
    }
    const int col = start.c0 + 3, row = start.r0 + 3;
    game.hexBitGrid->Set(col, row);
    {
        Blitter blitter(*map.GetSurfaces(), game);
        MapRenderer(game, blitter, map.Geometry(), false).RenderHex(col, row);
    }
    std::vector<uint32_t> pixels = BackPixels(*map.GetSurfaces());
    map.SetOrigin(start.c0, start.r0);
    LeaveCriticalSection(&map.DrawingLock());
    return pixels;
}

} // namespace

TEST_F(MapScreenTest, TheIdleWindowShowsTheTiledBackground)
{
    map = new VRHCMapWindow(&parent);
    PumpMessages(200);
    EXPECT_EQ(map->GetSheetFailureReports(), 0);
    EXPECT_FALSE(map->IsMapActive());
    InvalidateRect(map->GetHandle(), nullptr, FALSE);
    PumpMessages(200);
    SaveWindowPicture(map->GetHandle(), ExecutableFolder() + "map_idle.bmp");
    const PictureFile background(BmpFile("bg.bmp"));
    ASSERT_EQ(background.Error(), "");
    for (POINT probe : {POINT{5, 5}, POINT{300, 200}, POINT{700, 500}}) {
        const COLORREF shown = ScreenPixel(map->GetHandle(), probe.x, probe.y);
        EXPECT_TRUE(Near(shown, background.At(probe.x % background.Width(), probe.y % background.Height())))
            << probe.x << "," << probe.y << " shows " << std::hex << shown;
    }
}

// At each size the centre of every plain hex in view shows its terrain picture's centre.
TEST_F(MapScreenTest, TheMediumMapIsDrawnAtTheThreeSizes)
{
    LoadMedium();
    map = new VRHCMapWindow(&parent);
    for (int zoom : {0, 1, 2}) {
        const int d = ShowAtZoom(zoom);
        SCOPED_TRACE("d " + std::to_string(d));
        EXPECT_TRUE(map->IsMapActive());
        EXPECT_EQ(map->GetSheetFailureReports(), 0);
        SaveWindowPicture(map->GetHandle(), ExecutableFolder() + "map_medium_" + std::to_string(d) + ".bmp");
        const PictureFile terrain(BmpFile("land" + std::to_string(d) + "_base.bmp"));
        ASSERT_EQ(terrain.Error(), "");
        const MapViewGeometry view = map->Geometry();
        const ViewExtent size = view.GetViewSize();
        int probed = 0;
        for (int row = view.r0; row < view.r0 + size.rows; ++row) {
            for (int col = view.c0; col < view.c0 + size.cols; ++col) {
                const MapCellRecord* cell = game.GetCell(col, row);
                const OccupancyCell* occupancy = game.GetOccupancyCell(col, row);
                std::vector<TroopRef> troops;
                if (!cell || cell->territoryOwner != 0 || cell->HasOverlay() || occupancy->building != 0 ||
                    occupancy->coastMask != 0 || game.GetHexTroops(col, row, troops) != 0 || game.GetHexMark(col, row))
                    continue;
                const ViewPixel at = view.HexToPoint(col, row);
                const PictureColour expected = terrain.At(cell->variant * d + d / 2, d / 2);
                const COLORREF shown = ScreenPixel(map->GetHandle(), at.x + d / 2, at.y + d / 2);
                EXPECT_TRUE(Near(shown, expected)) << "hex " << col << "," << row << " shows " << std::hex << shown;
                ++probed;
            }
        }
        EXPECT_GT(probed, 5);
        // A hex with a building shows its building, never the background or the key.
        for (const BuildingRecord& building : game.map.buildings) {
            if (!map->IsHexInView(building.col, building.row))
                continue;
            const ViewPixel at = view.HexToPoint(building.col, building.row);
            const COLORREF shown = ScreenPixel(map->GetHandle(), at.x + d / 2, at.y + d / 2);
            EXPECT_NE(shown, RGB(255, 0, 255));
        }
    }
    EXPECT_EQ(game.view.col, map->Geometry().c0);
}

// Requests that carry an event set it also before the surfaces hold a map and when the window closes.
TEST_F(MapScreenTest, ResetAndRefreshEventsAreSetOnEveryPath)
{
    map = new VRHCMapWindow(&parent);
    // No game loaded: the reset finds no map but still answers.
    Reset();
    qfCEvent refreshed(0, TRUE);
    map->PostRefresh(&refreshed);
    EXPECT_TRUE(PumpUntil([&] { return WaitForSingleObject(refreshed.handle, 0) == WAIT_OBJECT_0; }, 5000));
    // Queued when the window closes: released by the closing window.
    qfCEvent queued(0, TRUE);
    qfCEvent reset(0, TRUE);
    map->SetResetDoneEvent(&reset);
    map->PostRefresh(&queued);
    PostMessageA(map->GetHandle(), UM_MAP_RESET, 0, 0);
    DestroyWindow(map->GetHandle());
    map = nullptr;
    EXPECT_EQ(WaitForSingleObject(queued.handle, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(reset.handle, 0), WAIT_OBJECT_0);
}

// The turn thread's centre and blink requests are acknowledged through the game's map-request slot
// on every path: before a map is shown, with the map shown, and when the window closes with one queued.
TEST_F(MapScreenTest, CentreAndBlinkRequestsAreAcknowledgedOnEveryPath)
{
    map = new VRHCMapWindow(&parent);
    auto answered = [this](UINT message, WPARAM w, LPARAM l) {
        qfCEvent done(0, TRUE);
        game.turnEvents.mapRequest = &done;
        PostMessageA(map->GetHandle(), message, w, l);
        bool set = PumpUntil([&] { return WaitForSingleObject(done.handle, 0) == WAIT_OBJECT_0; }, 10000);
        game.turnEvents.mapRequest = nullptr;
        return set;
    };
    EXPECT_TRUE(answered(UM_MAP_CENTER_HEX, 10, 10));   // no map yet: nothing to scroll
    EXPECT_TRUE(answered(UM_MAP_BLINK_HEX, PackHexLong({10, 10}), 0));
    LoadMedium();
    Reset();
    EXPECT_TRUE(answered(UM_MAP_CENTER_HEX, 30, 20));
    EXPECT_TRUE(answered(UM_MAP_BLINK_HEX, PackHexLong({31, 21}), 0));
    EXPECT_TRUE(answered(UM_MAP_CENTER_HEX, 5000, 5000));   // off the map
    qfCEvent queued(0, TRUE);
    game.turnEvents.mapRequest = &queued;
    PostMessageA(map->GetHandle(), UM_MAP_CENTER_HEX, 30, 20);
    DestroyWindow(map->GetHandle());
    map = nullptr;
    EXPECT_EQ(WaitForSingleObject(queued.handle, 0), WAIT_OBJECT_0);
    EXPECT_EQ(game.turnEvents.mapRequest, nullptr);
}

// A size whose pictures cannot be read keeps the view at its size with its sheets, and is reported once.
TEST_F(MapScreenTest, AFailedRebuildIsReportedOnceAndKeepsTheSheets)
{
    LoadMedium();
    map = new VRHCMapWindow(&parent);
    Reset();
    const qfCDDSurface* before = map->GetSurfaces()->GetSurface(0);
    ASSERT_NE(before, nullptr);
    const int width = before->width;
    const std::string moved = BmpFile("land48_base.bmp");
    ASSERT_TRUE(MoveFileA(moved.c_str(), (moved + ".away").c_str()));
    for (int attempt = 0; attempt < 2; ++attempt) {
        PostMessageA(map->GetHandle(), UM_MAP_SET_ZOOM, 2, 0);
        PumpMessages(100);
    }
    MoveFileA((moved + ".away").c_str(), moved.c_str());
    EXPECT_EQ(game.view.options.zoomSize, 1);
    EXPECT_EQ(map->GetSheetFailureReports(), 2);
    EXPECT_EQ(MessageBoxScript::Taken().size(), 1u);
    MessageBoxScript::ClearTaken();
    ASSERT_NE(map->GetSurfaces()->GetSurface(0), nullptr);
    EXPECT_EQ(map->GetSurfaces()->GetSurface(0)->width, width);
    // With the picture back the size is taken.
    PostMessageA(map->GetHandle(), UM_MAP_SET_ZOOM, 2, 0);
    PumpMessages(100);
    EXPECT_EQ(game.view.options.zoomSize, 2);
}

// Effects played from a worker while the interface scrolls: both finish within the time-out.
TEST_F(MapScreenTest, AnimationsFromAWorkerWhileTheViewScrolls)
{
    LoadMedium();
    game.settings.movingFight = 1;
    game.settings.mapOnBombAnim = 1;
    map = new VRHCMapWindow(&parent);
    Reset();
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            map->AnimateExplosionAtHex(20 + i, 20, 0, i % 2);
            map->AnimateShotAtHex(30, 30 + i, 0, 0);
            map->AnimateAreaEffect(12, 12 + i);
            map->AnimateTwoHexEffect(15, 15, 16, 16);
            map->RedrawHex(20, 20);
        }
        finished = true;
    });
    int scrolls = 0;
    const bool done = PumpUntil([&] {
        const int key = scrolls++ % 2 ? VK_RIGHT : VK_DOWN;
        PostMessageA(map->GetHandle(), UM_MAP_KEY_SCROLL, key, 0);
        PostMessageA(map->GetHandle(), WM_HSCROLL, SB_LINEUP, 0);
        return finished.load();
    }, 60000);
    worker.join();
    // The interface waits for each animation's lock and answers in between: no deadlock.
    EXPECT_TRUE(done);
    EXPECT_GE(scrolls, 1);
    PumpMessages(200);
    EXPECT_TRUE(map->IsMapActive());
}

namespace {

int BarPosition(HWND window, int bar)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    GetScrollInfo(window, bar, &info);
    return info.nPos;
}

} // namespace

// Page down moves by three quarters of the page; arrows move one hex, but not while a fight is resolved;
// the wheel never scrolls; a right drag pans by whole hexes.
TEST_F(MapScreenTest, BarsKeysWheelAndRightDragScrollTheView)
{
    LoadMedium();
    game.view.col = 0;
    game.view.row = 0;
    map = new VRHCMapWindow(&parent);
    Reset();
    HWND window = map->GetHandle();
    const ViewExtent size = map->GetViewSize();
    ASSERT_EQ(map->Geometry().r0, 0);
    PostMessageA(window, WM_VSCROLL, SB_PAGEDOWN, 0);
    PumpMessages(100);
    EXPECT_EQ(map->Geometry().r0, size.rows * 3 / 4);
    EXPECT_EQ(BarPosition(window, SB_VERT), size.rows * 3 / 4);
    EXPECT_EQ(game.view.row, size.rows * 3 / 4);
    PostMessageA(window, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5), 0);
    PumpMessages(100);
    EXPECT_EQ(map->Geometry().c0, 5);

    game.view.inputEnabled = 1;
    PostMessageA(window, UM_MAP_KEY_SCROLL, VK_RIGHT, 0);
    PumpMessages(100);
    EXPECT_EQ(map->Geometry().c0, 6);
    game.combat.running = 1;
    PostMessageA(window, UM_MAP_KEY_SCROLL, VK_RIGHT, 0);
    PumpMessages(100);
    game.combat.running = 0;
    EXPECT_EQ(map->Geometry().c0, 6);

    PostMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(100, 100));
    PumpMessages(100);
    EXPECT_EQ(map->Geometry().r0, size.rows * 3 / 4);

    const int d = map->Geometry().d;
    PostMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(300, 300));
    PostMessageA(window, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(300 - 2 * d - 3, 300 + 3 * d / 4));
    PostMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(300, 300));
    PumpMessages(100);
    EXPECT_EQ(map->Geometry().c0, 8);
    EXPECT_EQ(map->Geometry().r0, size.rows * 3 / 4 - 1);
}

// Weapon menus: a title line, then the acting troop's armament slots with their ammunition; items are
// measured 238 x 18 while a weapon popup is open and drawn white, inverted when selected.
TEST_F(MapScreenTest, WeaponMenusAreOwnerDrawn)
{
    LoadMedium();
    map = new VRHCMapWindow(&parent);
    int country = -1;
    int slot = -1;
    for (int c = 0; c < COUNTRY_COUNT && country < 0; ++c)
        for (int s = 0; s < game.GetTroopCount(c) && country < 0; ++s)
            if (const TroopRecord* troop = game.GetTroop(c, s); troop && troop->IsUsed())
                country = c, slot = s;
    ASSERT_GE(country, 0);
    game.command.actingCountry = country;
    game.command.actingSlot = slot;
    game.ClearPopupPairs();
    HMENU menu = PopupMenu::CreateWeaponMenu(game, {0, 1}, 0);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_EQ(GetMenuItemID(menu, 0), POPUP_PAIR_FIRST_ID);
    EXPECT_EQ(GetMenuItemID(menu, 2), POPUP_PAIR_FIRST_ID + 1);
    int a = -1;
    int b = -1;
    ASSERT_TRUE(game.GetPopupPair(1, a, b));
    EXPECT_EQ(b, 1);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_STATE;
    GetMenuItemInfoA(menu, 0, TRUE, &info);
    EXPECT_EQ(info.dwItemData, WEAPON_MENU_TITLE_ITEM);
    EXPECT_TRUE(info.fState & MFS_DISABLED);

    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    EXPECT_EQ(SendMessageA(map->GetHandle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)), FALSE);
    EXPECT_TRUE(map->AddWeaponPopup(menu));
    SendMessageA(map->GetHandle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    EXPECT_EQ(measure.itemWidth, 238u);
    EXPECT_EQ(measure.itemHeight, 18u);

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 240, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.hDC = dc;
    draw.itemData = 0;
    draw.rcItem = {0, 0, 238, 18};
    SendMessageA(map->GetHandle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    draw.itemState = ODS_SELECTED;
    draw.rcItem = {0, 20, 238, 38};
    SendMessageA(map->GetHandle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(GetPixel(dc, 237, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 237, 21), RGB(0, 0, 0));
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    // The menu loop's end destroys the popups.
    SendMessageA(map->GetHandle(), WM_EXITMENULOOP, 0, 0);
    EXPECT_FALSE(IsMenu(menu));
}

// Around the first country's capital, at each size: its buildings carry its colour on their rim and its
// troops show in its colour (screenshots map_capital_<d>.bmp kept beside the executable).
TEST_F(MapScreenTest, TheFirstCountrysBuildingsAndTroopsShowInItsColourAtEverySize)
{
    LoadMedium();
    game.view.options.layerMasks[MVL_TROOPS] = 0x3F;  // troops of every layer shown
    game.view.options.layerMasks[MVL_SIGHT] = 0x3F;
    game.view.col = 8;
    game.view.row = 9;
    const int capitalCol = 16, capitalRow = 16, troopCol = 15, troopRow = 16;  // the capital, an infantry troop
    map = new VRHCMapWindow(&parent);
    for (int zoom : {0, 1, 2}) {
        const int d = ShowAtZoom(zoom);
        SCOPED_TRACE("d " + std::to_string(d));
        ASSERT_TRUE(map->IsMapActive());
        SaveWindowPicture(map->GetHandle(), ExecutableFolder() + "map_capital_" + std::to_string(d) + ".bmp");
        ASSERT_TRUE(map->IsHexInView(capitalCol, capitalRow));
        ASSERT_TRUE(map->IsHexInView(troopCol, troopRow));
        // The rim: the first owner-layer pixel below the top corner of the capital's cell, in the first
        // country's colour (its hue turn is 0).
        const PictureFile marks(BmpFile("land" + std::to_string(d) + "_build.bmp"));
        ASSERT_EQ(marks.Error(), "");
        int rimY = 0;
        while (rimY < d && (marks.At(d / 2, d + rimY) == kKeyColour || marks.At(d / 2, d + rimY).r == marks.At(d / 2, d + rimY).b))
            ++rimY;
        ASSERT_LT(rimY, d);
        const ViewPixel capital = map->HexToPoint(capitalCol, capitalRow);
        EXPECT_TRUE(Near(ScreenPixel(map->GetHandle(), capital.x + d / 2, capital.y + rimY), marks.At(d / 2, d + rimY)));
        // The troop's cell holds pixels of its country's blue.
        const ViewPixel troop = map->HexToPoint(troopCol, troopRow);
        int blue = 0;
        for (int y = d / 4; y < 3 * d / 4; ++y)
            for (int x = d / 4; x < 3 * d / 4; ++x) {
                const COLORREF c = ScreenPixel(map->GetHandle(), troop.x + x, troop.y + y);
                blue += GetBValue(c) > GetRValue(c) + 60 && GetBValue(c) > GetGValue(c) + 40;
            }
        EXPECT_GT(blue, d / 4);
    }
}

// The developer's analysis overlay on the medium map, measured for the first country, at each size: in
// each family's mode a hex whose block has a reading shows the reading's shade in its middle pixel and
// the picture beneath in the pixel beside it, a hex without one is drawn as before; back at mode 0 the
// map is drawn as it was (screenshots map_analysis_<mode>_<d>.bmp beside the executable).
TEST_F(MapScreenTest, TheAnalysisOverlayShadesEachFamilyAtEverySize)
{
    LoadMedium();
    if (!game.aiMapAnalysis)
        game.aiMapAnalysis = std::make_unique<VRHCAiMapAnalysis>();
    VRHCAiMapAnalysis& analysis = *game.aiMapAnalysis;
    for (int row = 8; row < 16; ++row)
        for (int col = 0; col < game.GetMapWidth(); ++col)
            game.visibilityGrid->SetVisible(0, col, row, 3);
    analysis.Update(game, 0);
    // Known strengths: own troops on the ground of every block, allied ones at sea, others high up
    // in the blocks of even columns only.
    for (int by = 0; by < analysis.GetBlocksDown(); ++by)
        for (int bx = 0; bx < analysis.GetBlocksAcross(); ++bx) {
            analysis.SetLayerStrength(SK_OWN, bx, by, 3, 20);
            analysis.SetLayerStrength(SK_OWN_AND_ALLIED, bx, by, 4, 40);
            analysis.SetLayerStrength(SK_OTHERS, bx, by, 1, bx % 2 == 0 ? 60 : 0);
        }
    const int modes[] = {AMM_SIGHT + 3,           AMM_OCCUPATION,         AMM_OWN_STRENGTH + 3,
                         AMM_ALLIED_STRENGTH + 4, AMM_ENEMY_STRENGTH + 1, AMM_CONTINENT};
    map = new VRHCMapWindow(&parent);
    for (int zoom : {0, 1, 2}) {
        const int d = ShowAtZoom(zoom);
        SCOPED_TRACE("d " + std::to_string(d));
        ASSERT_TRUE(map->IsMapActive());
        const MapViewGeometry view = map->Geometry();
        const ViewExtent size = view.GetViewSize();
        struct Probe {
            int col, row;
            POINT middle;
            COLORREF plainMiddle, plainBeside;
        };
        std::vector<Probe> probes;
        for (int row = view.r0; row < view.r0 + size.rows; ++row)
            for (int col = view.c0; col < view.c0 + size.cols; ++col) {
                std::vector<TroopRef> troops;
                if (!game.IsOnMap(col, row) || game.GetHexTroops(col, row, troops) != 0 || game.GetHexMark(col, row))
                    continue;
                const ViewPixel at = view.HexToPoint(col, row);
                const POINT middle{at.x + d / 2, at.y + d / 2};
                probes.push_back({col, row, middle, ScreenPixel(map->GetHandle(), middle.x, middle.y),
                                  ScreenPixel(map->GetHandle(), middle.x + 1, middle.y)});
            }
        ASSERT_GT(probes.size(), 10u);
        for (int mode : modes) {
            SCOPED_TRACE("mode " + std::to_string(mode));
            game.view.analysisMapMode = mode;
            Redraw();
            SaveWindowPicture(map->GetHandle(), ExecutableFolder() + "map_analysis_" + std::to_string(mode) + "_" +
                                                    std::to_string(d) + ".bmp");
            int shaded = 0;
            for (const Probe& probe : probes) {
                const AnalysisShade shade = GetAnalysisShade(analysis, mode, probe.col, probe.row);
                const COLORREF middle = ScreenPixel(map->GetHandle(), probe.middle.x, probe.middle.y);
                if (!shade.Drawn()) {
                    EXPECT_EQ(middle, probe.plainMiddle) << "hex " << probe.col << "," << probe.row;
                    continue;
                }
                ++shaded;
                EXPECT_TRUE(NearColour(middle, AnalysisShadeColour(shade.family, shade.level)))
                    << "hex " << probe.col << "," << probe.row << " shows " << std::hex << middle;
                EXPECT_EQ(ScreenPixel(map->GetHandle(), probe.middle.x + 1, probe.middle.y), probe.plainBeside)
                    << "hex " << probe.col << "," << probe.row;
            }
            EXPECT_GT(shaded, 0);
            if (mode == AMM_ENEMY_STRENGTH + 1)
                EXPECT_LT(shaded, static_cast<int>(probes.size()));   // the odd block columns stay plain
        }
        game.view.analysisMapMode = AMM_NONE;
        Redraw();
        for (const Probe& probe : probes) {
            EXPECT_EQ(ScreenPixel(map->GetHandle(), probe.middle.x, probe.middle.y), probe.plainMiddle)
                << "hex " << probe.col << "," << probe.row;
        }
    }
}

// At every size the batched renders (a full one, a scroll, a one-hex repaint, with labels between the
// blits) leave the back buffer as one DirectDraw call a blit does, pixel for pixel.
TEST_F(MapScreenTest, BatchedRendersDrawWhatOneCallABlitDraws)
{
    LoadMedium();
    game.view.options.layerMasks[MVL_TROOPS] = 0x3F;
    game.view.options.layerMasks[MVL_SIGHT] = 0x3F;
    game.view.options.switches[MVS_BORDERS] = 1;
    game.view.col = 8;
    game.view.row = 9;
    map = new VRHCMapWindow(&parent);
    for (int zoom : {0, 1, 2}) {
        const int d = ShowAtZoom(zoom);
        SCOPED_TRACE("d " + std::to_string(d));
        ASSERT_TRUE(map->IsMapActive());
        const std::vector<uint32_t> calls = RenderFullScrollAndHex<CallPerBlitBlitter>(*map, game);
        const std::vector<uint32_t> batched = RenderFullScrollAndHex<SurfaceBlitter>(*map, game);
        ASSERT_FALSE(calls.empty());
        ASSERT_EQ(batched.size(), calls.size());
        int differing = 0;
        for (size_t i = 0; i < calls.size(); ++i)
            if (batched[i] != calls[i] && differing++ < 5)
                ADD_FAILURE() << "pixel " << i << ": " << std::hex << batched[i] << " instead of " << calls[i];
        EXPECT_EQ(differing, 0);
        // The map was drawn: many colours, not a cleared buffer.
        std::vector<uint32_t> colours(calls.begin(), calls.begin() + std::min<size_t>(calls.size(), 20000));
        std::sort(colours.begin(), colours.end());
        EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 50);
    }
}
