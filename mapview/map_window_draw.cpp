// VRHCMapWindow: rendering into the back buffer, presenting it, and the resets of a game's view.
#include "bitmap.h"
#include "data_path.h"
#include "directdraw.h"
#include "error.h"
#include "game.h"
#include "hex_grids.h"
#include "map_surface_blitter.h"
#include "map_command_ui.h"
#include "map_window.h"
#include "main_window_services.h"

namespace {

// Painting goes in two steps: a MapRenderer made for the one call draws into the back buffer, then
// PresentArea copies a clipped part of it to the window and lays the quick-info popup on top.
// RenderView, RenderHex and PresentArea hold drawingLock meanwhile, or rely on the caller's hold
// where lockHeld is true; DrawHex and DrawTroop take no lock themselves. Refresh, ScrollTo and
// ResetForGame settle the origin before they render and present. Without surfaces or a loaded map,
// rendering does nothing.
bool HasMap(const VRHCGame* game)
{
    return game && game->map.cells && game->GetMapWidth() > 0 && game->GetMapHeight() > 0;
}

// Holds the drawing lock unless the caller already does.
class DrawingLockScope {
public:
    DrawingLockScope(CRITICAL_SECTION& lock, bool held) : lock(held ? nullptr : &lock)
    {
        // The parameter hides the member here; only the member is null when the caller already
        // holds the lock.
        if (this->lock)
            EnterCriticalSection(this->lock);
    }
    ~DrawingLockScope()
    {
        if (lock)
            LeaveCriticalSection(lock);
    }
    // A copy would leave the critical section a second time.
    DrawingLockScope(const DrawingLockScope&) = delete;
    DrawingLockScope& operator=(const DrawingLockScope&) = delete;

private:
    CRITICAL_SECTION* lock;
};

} // namespace

void VRHCMapWindow::RenderView(bool lockHeld)
{
    VRHCGame* game = GetGame();
    if (!surfaces || !HasMap(game))
        return;
    bool moved = false;
    {
        DrawingLockScope scope(drawingLock, lockHeld);
        drawingEnabled = 0;
        SurfaceBlitter blitter(*surfaces, *game);
        MapRenderer renderer(*game, blitter, Geometry(), loadedSheetVariant == 1);
        moved = renderer.RenderView(lastRender);
        drawingEnabled = 1;
    }
    // Runs after the scope above has ended, so the panel is refreshed outside the lock unless the
    // caller holds it.
    if (moved)
        game->services.mainWindow->RefreshInfoPanel();
}

void VRHCMapWindow::RenderHex(int col, int row)
{
    VRHCGame* game = GetGame();
    if (!surfaces || !HasMap(game))
        return;
    DrawingLockScope scope(drawingLock, false);
    // The earlier value is put back afterwards, so a one-hex repaint inside a stretch with drawing
    // switched off leaves it off.
    const BYTE enabled = drawingEnabled;
    drawingEnabled = 0;
    SurfaceBlitter blitter(*surfaces, *game);
    MapRenderer(*game, blitter, Geometry(), loadedSheetVariant == 1).RenderHex(col, row);
    drawingEnabled = enabled;
}

void VRHCMapWindow::DrawHex(int x, int y, int col, int row)
{
    VRHCGame* game = GetGame();
    if (!surfaces || !HasMap(game))
        return;
    SurfaceBlitter blitter(*surfaces, *game);
    MapRenderer(*game, blitter, Geometry(), loadedSheetVariant == 1).DrawHex(x, y, col, row);
}

void VRHCMapWindow::DrawTroop(int x, int y, int code, int slot, bool fromUnitsPainter)
{
    VRHCGame* game = GetGame();
    if (!surfaces || !HasMap(game))
        return;
    SurfaceBlitter blitter(*surfaces, *game);
    MapRenderer(*game, blitter, Geometry(), loadedSheetVariant == 1).DrawTroop(x, y, code, slot, fromUnitsPainter);
}

void VRHCMapWindow::Present(bool lockHeld)
{
    PresentArea(client, lockHeld);
}

void VRHCMapWindow::PresentArea(const RECT& area, bool lockHeld)
{
    if (!surfaces)
        return;
    HWND top = GetParent(handle);
    if (top && (!IsWindowVisible(top) || IsIconic(top)))
        return;
    RECT part{};
    // Clips the area to the client and stops if nothing is left: columns 790 to 850 of an 800 wide
    // client become 790 to 800.
    if (!IntersectRect(&part, &area, &client))
        return;
    DrawingLockScope scope(drawingLock, lockHeld);
    try {
        surfaces->PresentPart(0, part);
    } catch (qfCError* error) {
        // A lost surface comes back on the next blit.
        delete error;
    }
    // Drawn after the copy, which would cover it, and still under the lock that guards its
    // picture.
    DrawQuickInfoPopup();
}

RECT VRHCMapWindow::HexRowBand(int col, int row) const
{
    // A hex's repaint also redraws the labels of its row, which may reach half a hex above and below.
    const MapViewGeometry view = Geometry();
    const ViewPixel at = view.HexToPoint(col, row);
    // With d = 32 and the hex at y = 100 the band runs from 84 to 148. It may pass the client's
    // edge, since PresentArea clips it.
    return {client.left, at.y - view.d / 2, client.right, at.y + view.d + view.d / 2};
}

void VRHCMapWindow::Refresh()
{
    {
        DrawingLockScope scope(drawingLock, false);
        ClampOrigin();
    }
    drawingEnabled = 0;
    RenderView(false);
    Present();
    drawingEnabled = 1;
}

void VRHCMapWindow::ScrollTo(int col, int row)
{
    HideQuickInfo(true);
    // One hold covers the new origin, the rendering and the presenting, so no other holder of the
    // lock sees them half done.
    DrawingLockScope scope(drawingLock, false);
    c0 = col;
    r0 = row;
    ClampOrigin();
    drawingEnabled = 0;
    RenderView(true);
    Present(true);
    drawingEnabled = 1;
}

void VRHCMapWindow::ResetForGame()
{
    VRHCGame* game = GetGame();
    EndDrag();
    // The first click of the new game goes to no command of the old one.
    commands->Reset();
    DropQuickInfo();
    if (surfaces && game) {
        DrawingLockScope scope(drawingLock, false);
        RebuildSheets([this] {
            ReloadTerrainSheets(false);
            LoadUnitSheets();
        });
        c0 = game->view.col;
        r0 = game->view.row;
        lastRender = {};
        ClampOrigin();
        if (game->hexBitGrid)
            game->hexBitGrid->SetAll();
        RenderView(true);
        Present(true);
        mapActive = 1;
    }
    // Signalled even when there was nothing to draw, so that a waiting thread is released in
    // either case.
    SignalRequestEvent(TakeResetDoneEvent());
}

void VRHCMapWindow::EndGameView()
{
    EndDrag();
    commands->Reset();
    DropQuickInfo();
    {
        DrawingLockScope scope(drawingLock, false);
        FillBackground();
        ClampOrigin();
        lastRender = {};
    }
    Present();
    // From here OnHoverMove and OpenDeveloperPopup return at once.
    mapActive = 0;
}

void VRHCMapWindow::FillBackground()
{
    if (!surfaces)
        return;
    // The idle map: the background picture tiled over the whole back buffer.
    try {
        std::string path;
        qfCBitmap picture;
        picture.LoadFromFile(BuildDataPath(path, "bg.bmp", DF_BMP).c_str(), 0);
        const SIZE tile = picture.GetSize();
        const SIZE back = surfaces->GetScreenSize(0);
        // A zero tile size would keep the loops below from advancing.
        if (tile.cx <= 0 || tile.cy <= 0)
            return;
        HDC dc = surfaces->GetScreenDC(0);
        if (!dc)
            return;
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(source, picture.GetHandle());
        // A 256 pixel tile on an 800 wide buffer lands at 0, 256, 512 and 768; the device context
        // cuts off the overhang.
        for (int y = 0; y < back.cy; y += tile.cy)
            for (int x = 0; x < back.cx; x += tile.cx)
                BitBlt(dc, x, y, tile.cx, tile.cy, source, 0, 0, SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
        surfaces->ReleaseScreenDC(0, dc);
    } catch (qfCError* error) {
        delete error;
    }
}

bool VRHCMapWindow::HasQuickInfoAt(int col, int row) const
{
    const VRHCGame* game = GetGame();
    // The leading :: picks the free function; the plain name would find this member.
    return game && ::HasQuickInfoAt(*game, col, row);
}
