// VRHCMapWindow: the message table, scrolling by bar, key and right-drag, and the sheet rebuilds that
// messages ask for.
#include "directdraw.h"
#include "game.h"
#include "main_window_services.h"
#include "map_window.h"
#include "references.h"
#include "weapon_menu.h"
#include <algorithm>

namespace {

// Both halves stay unsigned, so 0xFFFF arrives as 65535 and still equals NO_HEX_COORDINATE; a cast
// to short would make it -1.
HexPoint UnpackHexParameter(WPARAM value)
{
    return {static_cast<int>(LOWORD(value)), static_cast<int>(HIWORD(value))};
}

} // namespace

// updatingScrollBars is raised while this class sets the bars itself, so a scroll message arriving
// meanwhile is dropped instead of moving the origin again.
bool VRHCMapWindow::CanScroll() const
{
    return mapActive && !updatingScrollBars;
}

// Moves the origin along one bar as the scroll request says, clamped to the bar's range.
void VRHCMapWindow::SetScrolledOrigin(int bar, int request)
{
    EnterCriticalSection(&drawingLock);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(handle, bar, &info);
    const int page = static_cast<int>(info.nPage);
    int position = info.nPos;
    // The low word is the scroll code; the high word counts only for the thumb codes. A page step
    // is three quarters of the page, so part of the old view stays in sight: a page of 10 moves 7.
    // Codes not listed, such as SB_ENDSCROLL, leave the position alone.
    switch (LOWORD(request)) {
    case SB_LINEUP: position -= 1; break;
    case SB_LINEDOWN: position += 1; break;
    case SB_PAGEUP: position -= page * 3 / 4; break;
    case SB_PAGEDOWN: position += page * 3 / 4; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = static_cast<short>(HIWORD(request)); break;
    default: break;
    }
    // The last position is where the final page just fits: with nMin 0, nMax 99 and a page of 20
    // it is 80. If the page exceeds the range, the outer max gives nMin.
    position = std::max(static_cast<int>(info.nMin), std::min(position, info.nMax - page + 1));
    if (position != info.nPos) {
        // The popup belongs to the hex it was opened beside; the render below repaints its place.
        HideQuickInfo(true);
        if (bar == SB_HORZ)
            c0 = position;
        else
            r0 = position;
        // This path does not go through ClampOrigin, so it copies the new origin to the game
        // itself.
        if (VRHCGame* game = GetGame()) {
            game->view.col = c0;
            game->view.row = r0;
        }
        updatingScrollBars = 1;
        SetScrollPos(handle, bar, position, TRUE);
        updatingScrollBars = 0;
        RenderView(true);
        Present(true);
    }
    LeaveCriticalSection(&drawingLock);
}

void VRHCMapWindow::ScrollByBar(int bar, int request, int thumb)
{
    if (!CanScroll())
        return;
    SetScrolledOrigin(bar, MAKELONG(request, thumb));
}

// Turns arrow keys into one-step bar requests, so clamping, storing and redrawing stay in
// SetScrolledOrigin. SB_LINEUP serves for left too, as it has the same value as SB_LINELEFT.
void VRHCMapWindow::ScrollByKey(int key)
{
    VRHCGame* game = GetGame();
    if (!mapActive || !game || !game->view.inputEnabled || game->combat.running)
        return;
    HideQuickInfo(false);
    switch (key) {
    case VK_LEFT: SetScrolledOrigin(SB_HORZ, SB_LINEUP); break;
    case VK_RIGHT: SetScrolledOrigin(SB_HORZ, SB_LINEDOWN); break;
    case VK_UP: SetScrolledOrigin(SB_VERT, SB_LINEUP); break;
    case VK_DOWN: SetScrolledOrigin(SB_VERT, SB_LINEDOWN); break;
    default: break;
    }
}

void VRHCMapWindow::FollowPanelEdge(VRHCGame& game, int x)
{
    // The floating panel pops up while the pointer is near the map's edge on the panel's side.
    if (game.settings.fixedInfoPanel)
        return;
    // The edge zone is half a hex wide: with d 48 and client.right 800, x below 24 counts on the
    // left, x from 776 on the right.
    const int margin = Geometry().d / 2;
    const bool atEdge = game.settings.leftInfoPanel ? x < margin : x >= client.right - margin;
    if (atEdge)
        game.services.mainWindow->ShowInfoPanel();
    else
        game.services.mainWindow->HideInfoPanel();
}

// Stores the pointer and the origin at the press, from which OnMouseMove works out each new
// origin. The hover timer stops for the drag, and the capture brings moves and the button release
// here even from outside the window.
void VRHCMapWindow::BeginDrag(int x, int y)
{
    KillTimer(handle, 2);
    dragging = true;
    dragStart = {x, y};
    dragOrigin = {c0, r0};
    dragSavedCursor = SetCursor(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1000)));
    SetCapture(handle);
}

// May be called with no drag under way, as the button handlers do; it then leaves capture and
// cursor alone.
void VRHCMapWindow::EndDrag()
{
    if (!dragging)
        return;
    dragging = false;
    ReleaseCapture();
    if (dragSavedCursor)
        SetCursor(dragSavedCursor);
}

// Without a drag a move goes to the hover logic; during one it scrolls the map. The panel edge is
// checked in both cases. Coordinates are read as signed because a captured pointer can lie left of
// or above the client area.
void VRHCMapWindow::OnMouseMove(WindowMessageRecord& message)
{
    VRHCGame* game = GetGame();
    if (game)
        FollowPanelEdge(*game, static_cast<short>(LOWORD(message.lParam)));
    if (mapActive && game && !dragging)
        OnHoverMove(static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam)));
    if (!mapActive || !game || !dragging)
        return;
    // A move without the right button held means the release never got here, so the drag is closed
    // now.
    if (!(message.wParam & MK_RBUTTON)) {
        EndDrag();
        return;
    }
    if (game->command.inProgress)
        return;
    const int x = static_cast<short>(LOWORD(message.lParam));
    const int y = static_cast<short>(HIWORD(message.lParam));
    const MapViewGeometry view = Geometry();
    const ViewExtent size = view.GetViewSize();
    // With a view larger than the map the inner min goes negative, and the outer max mends it: 30
    // columns with 40 visible give -10, then 0.
    auto limit = [](int value, int mapCount, int viewCount) {
        return std::max(0, std::min(value, mapCount - viewCount));
    };
    // The offset is taken from the start of the drag, not the last move, so division remainders do
    // not add up. Columns are d pixels apart, rows three quarters of d: with d 40, a pull of 90
    // pixels right and down lowers the column by 2 and the row by 3.
    const int col = limit(dragOrigin.x - (x - dragStart.x) / view.d, game->GetMapWidth(), size.cols);
    const int row = limit(dragOrigin.y - (y - dragStart.y) / (3 * view.d / 4), game->GetMapHeight(), size.rows);
    HideQuickInfo(false);
    if (col == c0 && row == r0)
        return;
    EnterCriticalSection(&drawingLock);
    c0 = col;
    r0 = row;
    // ClampOrigin also stores the origin in the game and posts the scroll bar update.
    ClampOrigin();
    RenderView(true);
    Present(true);
    LeaveCriticalSection(&drawingLock);
}

// Records the menu in the first empty slot for DestroyWeaponPopups to destroy. On false it was not
// recorded, and that cleanup will not reach it.
bool VRHCMapWindow::AddWeaponPopup(HMENU menu)
{
    for (HMENU& slot : weaponPopups) {
        if (!slot) {
            slot = menu;
            return true;
        }
    }
    return false;
}

bool VRHCMapWindow::HasWeaponPopup() const
{
    for (HMENU menu : weaponPopups) {
        if (menu)
            return true;
    }
    return false;
}

// Emptying the slots lets this run again without destroying a menu twice, and makes HasWeaponPopup
// false.
void VRHCMapWindow::DestroyWeaponPopups()
{
    for (HMENU& menu : weaponPopups) {
        if (menu)
            DestroyMenu(menu);
        menu = nullptr;
    }
}

// Answers owner-drawn menu requests only while a popup of this window is open; others go to the
// base class. Sizing covers the list and weapon popups, the list width winning if both apply, but
// drawing here covers weapon popups only.
int VRHCMapWindow::OnMenuItemMessage(WindowMessageRecord& message)
{
    if (message.msg == WM_MEASUREITEM) {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(message.lParam);
        if (!item || item->CtlType != ODT_MENU || (!listPopupOpen && !HasWeaponPopup()))
            return qfCWindow::OnMessage(message);
        item->itemWidth = listPopupOpen ? LIST_MENU_ITEM_WIDTH : WEAPON_MENU_ITEM_WIDTH;
        item->itemHeight = MENU_ITEM_HEIGHT;
        message.result = TRUE;
        return 1;
    }
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(message.lParam);
    VRHCGame* game = GetGame();
    if (!item || item->CtlType != ODT_MENU || !HasWeaponPopup() || !game)
        return qfCWindow::OnMessage(message);
    DrawWeaponMenuItem(*game, *item);
    message.result = TRUE;
    return 1;
}

// Below version 6 the picture is shown between BeginPaint and EndPaint and the message ends here.
// From version 6 on it is shown first and the base class completes the paint.
int VRHCMapWindow::OnPaint(WindowMessageRecord& message)
{
    if (!surfaces)
        return qfCWindow::OnMessage(message);
    if (systemMajorVersion < 6) {
        PAINTSTRUCT paint{};
        BeginPaint(handle, &paint);
        // BeginPaint may itself send WM_ERASEBKGND; OnEraseBackground has then already shown the
        // picture and set skipNextPaint. The flag must therefore be read after BeginPaint.
        if (!skipNextPaint)
            Present();
        skipNextPaint = 0;
        EndPaint(handle, &paint);
        message.result = 0;
        return 1;
    }
    if (drawingEnabled)
        Present();
    return qfCWindow::OnMessage(message);
}

int VRHCMapWindow::OnEraseBackground(WindowMessageRecord& message)
{
    if (systemMajorVersion < 6 && surfaces && drawingEnabled) {
        Present();
        skipNextPaint = 1;
        message.result = 1;
        return 1;
    }
    return qfCWindow::OnMessage(message);
}

// Returns 1 for a handled request and 0 for an unknown one, which OnMessage passes to the base
// class. A request with a waiting sender must be answered even when there is nothing to draw, as
// the refresh does without surfaces.
int VRHCMapWindow::OnPrivateMessage(WindowMessageRecord& message)
{
    VRHCGame* game = GetGame();
    const WPARAM w = message.wParam;
    const LPARAM l = message.lParam;
    message.result = 0;
    switch (message.msg) {
    case UM_MAP_RESET:
        ResetForGame();
        return 1;
    case UM_MAP_REFRESH:
        if (surfaces)
            Refresh();
        SignalRequestEvent(reinterpret_cast<qfCEvent*>(w));
        return 1;
    case UM_MAP_BLINK_HEX: {
        const HexPoint hex = UnpackHexParameter(w);
        CenterAndBlinkHex(hex.col, hex.row);
        if (game)
            game->SignalMapRequestDone();
        return 1;
    }
    case UM_MAP_SCROLL_TO:
        ScrollTo(static_cast<short>(LOWORD(w)), static_cast<short>(HIWORD(w)));
        return 1;
    case UM_MAP_BLINK_TROOP:
        BlinkTroop(static_cast<int>(w), static_cast<int>(l));
        return 1;
    case UM_MAP_SHOT: {
        const HexPoint hex = UnpackHexParameter(w);
        AnimateShotAtHex(hex.col, hex.row, static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)));
        return 1;
    }
    case UM_MAP_EXPLOSION: {
        const HexPoint hex = UnpackHexParameter(w);
        AnimateExplosionAtHex(hex.col, hex.row, LOWORD(l) != 0, HIWORD(l) != 0);
        return 1;
    }
    case UM_MAP_TWO_HEX_EFFECT: {
        const HexPoint first = UnpackHexParameter(w);
        const HexPoint second = UnpackHexParameter(static_cast<WPARAM>(l));
        AnimateTwoHexEffect(first.col, first.row, second.col, second.row);
        return 1;
    }
    case UM_MAP_AREA_EFFECT: {
        const HexPoint hex = UnpackHexParameter(w);
        AnimateAreaEffect(hex.col, hex.row);
        return 1;
    }
    case UM_MAP_LEVEL_ICON: {
        qfCEvent* event = reinterpret_cast<qfCEvent*>(l);
        // The record is read through the sender's pointer, so it must stay alive until the request
        // is done. A null record draws nothing, and its event is signalled here.
        if (const LevelChangeRecord* record = reinterpret_cast<const LevelChangeRecord*>(w))
            AnimateLevelIcon(*record, event);
        else
            SignalRequestEvent(event);
        return 1;
    }
    case UM_MAP_REDRAW_HEX:
        RedrawHex(static_cast<int>(w), static_cast<int>(l));
        return 1;
    case UM_MAP_END_GAME:
        EndGameView();
        return 1;
    case UM_MAP_CENTER_HEX:
        if (surfaces && mapActive)
            CenterOnHex(static_cast<int>(w), static_cast<int>(l), false);
        // The turn thread waits for this on every path, a view that cannot scroll included.
        if (game)
            game->SignalMapRequestDone();
        return 1;
    case UM_MAP_RELOAD_SHEETS:
        EnterCriticalSection(&drawingLock);
        RebuildSheets([&] { ReloadTerrainSheets(w != 0); });
        LeaveCriticalSection(&drawingLock);
        return 1;
    case UM_MAP_RELOAD_COLOURS:
        EnterCriticalSection(&drawingLock);
        RebuildSheets([this] {
            LoadOverlaySheet();
            LoadEffectSheets();
        });
        LeaveCriticalSection(&drawingLock);
        return 1;
    case UM_MAP_RELOAD_UNITS:
        EnterCriticalSection(&drawingLock);
        RebuildSheets([this] { LoadUnitSheets(); });
        LeaveCriticalSection(&drawingLock);
        return 1;
    case UM_MAP_SET_ZOOM: {
        // w is unsigned, so a negative size arrives as a huge value and is refused along with 3
        // and above.
        if (!surfaces || !game || w > 2)
            return 1;
        EnterCriticalSection(&drawingLock);
        const int previous = game->view.options.zoomSize;
        // Set before the rebuild, because Geometry takes the hex size from zoomSize.
        game->view.options.zoomSize = static_cast<int>(w);
        auto rebuild = [this] {
            LoadOverlaySheet();
            LoadUnitSheets();
            LoadEffectSheets();
        };
        // Failure shows only as a changed count: 3 before and 4 after means the previous size is
        // put back and its sheets are built again.
        const int reports = sheetFailureReports;
        RebuildSheets(rebuild);
        // A size whose pictures cannot be read is not taken: the view stays at the size it had.
        if (sheetFailureReports != reports) {
            game->view.options.zoomSize = previous;
            RebuildSheets(rebuild);
        }
        LeaveCriticalSection(&drawingLock);
        return 1;
    }
    case UM_MAP_PANEL_SIDE:
        ApplyInfoPanelSide();
        return 1;
    case UM_MAP_KEY_SCROLL:
        ScrollByKey(static_cast<int>(w));
        return 1;
    case UM_MAP_PRESENT:
        Present();
        return 1;
    case UM_MAP_BEGIN_PLACEMENT:
        BeginPlacement(static_cast<int>(w));
        return 1;
    case UM_MAP_UPDATE_SCROLLBARS:
        EnterCriticalSection(&drawingLock);
        UpdateScrollBars();
        LeaveCriticalSection(&drawingLock);
        return 1;
    default:
        return 0;
    }
}

int VRHCMapWindow::OnMessage(WindowMessageRecord& message)
{
    // wheelMessage is a variable and cannot be a case label, so it is tested ahead of the switch.
    if (message.msg == wheelMessage || message.msg == WM_MOUSEWHEEL) {
        // The wheel does not scroll the map.
        message.result = 0;
        return 1;
    }
    switch (message.msg) {
    case WM_DESTROY:
        if (keyboardHook) {
            UnhookWindowsHookEx(keyboardHook);
            keyboardHook = nullptr;
        }
        KillTimer(handle, 2);
        ReleasePendingRequests();
        return qfCWindow::OnMessage(message);
    case WM_WINDOWPOSCHANGING:
        // Below the tool window and the other children of the main window.
        if (auto* position = reinterpret_cast<WINDOWPOS*>(message.lParam); position && !(position->flags & SWP_NOZORDER))
            position->hwndInsertAfter = HWND_BOTTOM;
        return qfCWindow::OnMessage(message);
    case WM_PAINT:
        return OnPaint(message);
    case WM_ERASEBKGND:
        return OnEraseBackground(message);
    case WM_HSCROLL:
    case WM_VSCROLL:
        ScrollByBar(message.msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(message.wParam), HIWORD(message.wParam));
        message.result = 0;
        return 1;
    case WM_RBUTTONDOWN:
        // Placement mode comes before the developer popup and the drag, so the right press that
        // gives up a placement does nothing else.
        if (placementMode) {
            EndPlacement(0);
            message.result = 0;
            return 1;
        }
        if (OpenDeveloperPopup(static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam)),
                               message.wParam)) {
            message.result = 0;
            return 1;
        }
        if (mapActive)
            BeginDrag(static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam)));
        message.result = 0;
        return 1;
    case WM_RBUTTONUP:
        EndDrag();
        message.result = 0;
        return 1;
    case WM_LBUTTONDOWN:
        EndDrag();
        return qfCWindow::OnMessage(message);
    case WM_MOUSEMOVE:
        OnMouseMove(message);
        return qfCWindow::OnMessage(message);
    case WM_TIMER:
        if (message.wParam == 2) {
            OnHoverTimer();
            message.result = 0;
            return 1;
        }
        return qfCWindow::OnMessage(message);
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        return OnMenuItemMessage(message);
    case WM_EXITMENULOOP:
        DestroyWeaponPopups();
        Present();
        return qfCWindow::OnMessage(message);
    default:
        // A private message numbered outside 1129 to 1155 never reaches OnPrivateMessage, and
        // ReleasePendingRequests searches the same range.
        if (message.msg >= UM_MAP_RESET && message.msg <= UM_MAP_UPDATE_SCROLLBARS && OnPrivateMessage(message))
            return 1;
        return qfCWindow::OnMessage(message);
    }
}

void VRHCMapWindow::ReleasePendingRequests()
{
    // Requests still queued for a window that closes: their waiting senders are let go.
    MSG pending{};
    // Refresh and level icon carry their event in wParam and lParam, a reset uses the stored
    // event, and centring and blinking signal the game. Other messages in the range are removed
    // and dropped. A new request whose sender waits needs a branch here, or closing the window
    // leaves that sender waiting.
    while (PeekMessageA(&pending, handle, UM_MAP_RESET, UM_MAP_UPDATE_SCROLLBARS, PM_REMOVE)) {
        if (pending.message == WM_QUIT) {
            // Peeking may hand out the thread's quit message: it stays for the message loop.
            PostQuitMessage(static_cast<int>(pending.wParam));
            break;
        }
        if (pending.message == UM_MAP_REFRESH)
            SignalRequestEvent(reinterpret_cast<qfCEvent*>(pending.wParam));
        else if (pending.message == UM_MAP_LEVEL_ICON)
            SignalRequestEvent(reinterpret_cast<qfCEvent*>(pending.lParam));
        else if (pending.message == UM_MAP_RESET)
            SignalRequestEvent(TakeResetDoneEvent());
        else if ((pending.message == UM_MAP_CENTER_HEX || pending.message == UM_MAP_BLINK_HEX) && GetGame())
            GetGame()->SignalMapRequestDone();
    }
}
