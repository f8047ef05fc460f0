// The floating information windows' shared frame handling.
#include "info_window_frame.h"
#include "game.h"
#include "ini.h"
#include "window.h"
#include "work_area.h"
#include <string>
#include <algorithm>

// The point is built in the main window's client coordinates and converted as the last step, so
// callers can use it directly as a window position on the screen.
POINT DefaultInfoWindowOrigin(const VRHCGame& game, const qfCWindow* mainWindow)
{
    // 216 is the width of the information panel, so a panel docked on the left is not covered by
    // the window.
    POINT origin{game.settings.leftInfoPanel == 1 ? 216 : GetSystemMetrics(SM_CXVSCROLL), 0};
    // Without a main window handle there is nothing to convert from, and the client numbers are
    // returned unchanged.
    if (mainWindow && mainWindow->GetHandle())
        ClientToScreen(mainWindow->GetHandle(), &origin);
    return origin;
}

// The name and suffix are joined with no separator, so a caller must spell both exactly as the
// saved key has them. The joined string is kept in a local because the entry is given only a
// pointer to its characters.
int ReadWindowInfoValue(const char* name, const char* suffix, int fallback)
{
    const std::string key = std::string(name) + suffix;
    return qfCIniEntry(INI_WINDOW_INFO, key.c_str()).ReadInt(fallback);
}

// The lambdas hold the window by reference and the name as a bare pointer, so both must live as
// long as the handlers can run. Closing is a request to the owner: nothing here destroys the
// window, and without an owner the request is dropped.
void AddInfoWindowHandlers(qfCWindow& window, UINT closeMessage, const char* placementName)
{
    // Posting rather than sending lets the current handler return before the owner acts on the
    // request.
    auto requestClose = [&window, closeMessage]() {
        if (qfCWindow* owner = window.GetParentWindow())
            PostMessageA(owner->GetHandle(), closeMessage, 0, 0);
    };
    auto raise = [&window]() { BringWindowToTop(window.GetHandle()); };
    // The placement is saved here because the window still has its handle and rectangle during
    // WM_DESTROY. The 0 lets a derived class do its own clean-up on the same message.
    window.SetMessageHandler(WM_DESTROY, [&window, placementName](WindowMessageRecord&) {
        window.SavePlacement(placementName);
        return 0;
    });
    // Returning 1 marks the message as answered. The default handling of WM_CLOSE would destroy
    // the window at once, without the owner knowing.
    window.SetMessageHandler(WM_CLOSE, [requestClose](WindowMessageRecord& message) {
        requestClose();
        message.result = 0;
        return 1;
    });
    window.SetMessageHandler(WM_RBUTTONDOWN, [requestClose](WindowMessageRecord& message) {
        requestClose();
        message.result = 0;
        return 1;
    });
    window.SetMessageHandler(WM_LBUTTONDOWN, [raise](WindowMessageRecord&) {
        raise();
        return 0;
    });
    // A click on a child control goes to that child, not to this window. The low word of wParam
    // names the child's event, which is treated like a click on the window itself.
    window.SetMessageHandler(WM_PARENTNOTIFY, [requestClose, raise](WindowMessageRecord& message) {
        const UINT event = LOWORD(message.wParam);
        if (event == WM_RBUTTONDOWN)
            requestClose();
        else if (event == WM_LBUTTONDOWN)
            raise();
        return 0;
    });
    window.SetMessageHandler(WM_MOVING, [](WindowMessageRecord& message) { return ClampMoving(message) ? 1 : 0; });
}

VRHCInfoWindow::VRHCInfoWindow(const char* className, qfCWindow* parent, VRHCGame& game, UINT closeMessage)
    : qfCWindow(className, parent, 0), game(game), placementName(className)
{
    AddInfoWindowHandlers(*this, closeMessage, className);
}

// The title, styles and size are fields that must be filled in before qfCWindow::Create makes the
// window from them.
bool VRHCInfoWindow::CreateFixedFrame(const char* caption, int clientWidth, int clientHeight)
{
    title = caption;
    style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;
    exStyle = WS_EX_TOOLWINDOW;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const POINT origin = DefaultInfoWindowOrigin(game, parent);
    x = origin.x;
    y = origin.y;
    // AdjustWindowRectEx moves the left and top edges below zero, so the outer size is the
    // difference of the edges, not right and bottom alone.
    width = frame.right - frame.left;
    height = frame.bottom - frame.top;
    if (!qfCWindow::Create())
        return false;
    // Only the restored corner is used below. The size stays the one computed from the client
    // area, whatever was remembered.
    RestorePlacement(placementName, false, false);
    RECT placed{};
    GetWindowRect(handle, &placed);
    MoveInWorkArea(placed.left, placed.top, width, height, TRUE, WAF_WHOLE);
    return true;
}

// Works like CreateFixedFrame, except that the size after RestorePlacement is kept, since the user
// may have changed it.
bool VRHCInfoWindow::CreateSizableFrame(const char* caption, SIZE client, SIZE& frame)
{
    title = caption;
    style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    exStyle = WS_EX_TOOLWINDOW;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    // Adjusting an empty rectangle leaves just the borders and caption. A result of {-8, -31, 8,
    // 8}, for instance, makes frame 16 by 39.
    RECT outer{0, 0, 0, 0};
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    frame = SIZE{outer.right - outer.left, outer.bottom - outer.top};
    const POINT origin = DefaultInfoWindowOrigin(game, parent);
    x = origin.x;
    y = origin.y;
    width = frame.cx + client.cx;
    height = frame.cy + client.cy;
    if (!qfCWindow::Create())
        return false;
    RestorePlacement(placementName, true, false);
    RECT placed{};
    GetWindowRect(handle, &placed);
    MoveInWorkArea(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top, TRUE, WAF_WHOLE);
    return true;
}

// Changes the rectangle in place through lParam and leaves message.result to the caller; rowHeight
// must not be zero. With base 50, rows of 18 and a dragged height of 200, 150 / 18 gives 8 rows
// and a height of 194.
void SnapSizingToRows(WindowMessageRecord& message, int base, int rowHeight)
{
    auto* rect = reinterpret_cast<RECT*>(message.lParam);
    const int rows = std::max(0, static_cast<int>(rect->bottom - rect->top - base) / rowHeight);
    const int snapped = base + rowHeight * rows;
    switch (message.wParam) {
    case WMSZ_TOP:
    case WMSZ_TOPLEFT:
    case WMSZ_TOPRIGHT: rect->top = rect->bottom - snapped; break;
    default: rect->bottom = rect->top + snapped; break;
    }
}
