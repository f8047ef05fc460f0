// VRHCMapWindow: the view origin, its clamp and centring, the scroll bars and popup placement.
#include "map_window.h"
#include "game.h"
#include "map_window_services.h"

// Built afresh from the zoom, origin and client size, so a copy kept across a scroll or zoom
// change is out of date. Without a game, zoom 1 is assumed.
MapViewGeometry VRHCMapWindow::Geometry() const
{
    VRHCGame* game = GetGame();
    const int d = HexSizeForZoom(game ? game->view.options.zoomSize : 1);
    return {d, c0, r0, client.right - client.left, client.bottom - client.top};
}

void VRHCMapWindow::GetView(POINT& origin, SIZE& size)
{
    ViewExtent view = GetViewSize();
    origin = {c0, r0};
    size = {view.cols, view.rows};
}

// Only stores the values: clamping, the game's copy, the bars and the redraw are left to the
// caller.
void VRHCMapWindow::SetOrigin(int col, int row)
{
    c0 = col;
    r0 = row;
}

void VRHCMapWindow::ClampOrigin()
{
    VRHCGame* game = GetGame();
    if (!game)
        return;
    updatingScrollBars = 1;
    HexPoint clamped = ClampViewOrigin({c0, r0}, GetViewSize(), game->GetMapWidth(), game->GetMapHeight());
    c0 = clamped.col;
    r0 = clamped.row;
    // The game keeps the origin for its save file.
    if (mapActive) {
        game->view.col = c0;
        game->view.row = r0;
    }
    // Posted, not called, so the bars are set later by the window's own message handling, which
    // takes drawingLock for it.
    PostMessageA(handle, UM_MAP_UPDATE_SCROLLBARS, 0, 0);
    updatingScrollBars = 0;
}

// lockHeld tells that the caller already owns drawingLock, and then it is neither entered nor left
// here. The centred origin may lie off the map for a hex near the edge, so ClampOrigin must run
// before the render.
void VRHCMapWindow::CenterOnHex(int col, int row, bool lockHeld)
{
    HideQuickInfo(true);
    if (!lockHeld)
        EnterCriticalSection(&drawingLock);
    const HexPoint centred = CenteredViewOrigin(col, row, GetViewSize());
    c0 = centred.col;
    r0 = centred.row;
    ClampOrigin();
    drawingEnabled = 0;
    RenderView(true);
    Present(true);
    drawingEnabled = 1;
    if (!lockHeld)
        LeaveCriticalSection(&drawingLock);
}

// Raises updatingScrollBars so that CanScroll refuses scroll messages while the bars change.
// SetScrolledOrigin later reads back the range and page set here.
void VRHCMapWindow::UpdateScrollBars()
{
    VRHCGame* game = GetGame();
    if (!game)
        return;
    updatingScrollBars = 1;
    ViewExtent view = GetViewSize();
    const struct {
        int bar;
        ScrollBarParameters parameters;
    } bars[] = {
        {SB_VERT, ScrollBarFor(game->GetMapHeight(), view.rows, r0)},
        {SB_HORZ, ScrollBarFor(game->GetMapWidth(), view.cols, c0)},
    };
    for (const auto& bar : bars) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        // SIF_DISABLENOSCROLL greys out a bar that is not needed instead of removing it, so the
        // client area keeps its size.
        info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        info.nMin = bar.parameters.minimum;
        info.nMax = bar.parameters.maximum;
        info.nPage = static_cast<UINT>(bar.parameters.page);
        info.nPos = bar.parameters.position;
        SetScrollInfo(handle, bar.bar, &info, TRUE);
    }
    updatingScrollBars = 0;
}

// Width of the primary monitor's work area, without the taskbar; it is 0 if the query fails.
int VRHCMapWindow::WorkAreaWidth() const
{
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area.right - area.left;
}

// The result is in client coordinates, one hex size above the hex's point. The hex's x is passed
// in both systems: with the client area at screen x 100 and the hex at 200, that is 200 and 300.
POINT VRHCMapWindow::PlaceCommandWindow(int col, int row) const
{
    const MapViewGeometry view = Geometry();
    ViewPixel hex = view.HexToPoint(col, row);
    POINT screen = ClientScreenOrigin();
    int placedX = PopupXBesideHex(hex.x, screen.x + hex.x, view.d, COMMAND_WINDOW_WIDTH, WorkAreaWidth());
    return {placedX, hex.y - view.d};
}

// Unlike PlaceCommandWindow this returns screen coordinates, so the screen x is passed for both
// positions.
POINT VRHCMapWindow::PlacePopupBeside(int col, int row) const
{
    const MapViewGeometry view = Geometry();
    ViewPixel hex = view.HexToPoint(col, row);
    POINT screen = ClientScreenOrigin();
    screen.x += hex.x;
    screen.y += hex.y;
    return {PopupXBesideHex(screen.x, screen.x, view.d, SIDE_POPUP_WIDTH, WorkAreaWidth()), screen.y};
}

