// VRHCLandListWindow: the terrain list, its header composed for the chosen columns, and its
// display-items window.
#include "land_list_window.h"
#include "data_path.h"
#include "dc.h"
#include "display_items_window.h"
#include "game.h"
#include "info_panel_window.h"
#include "land_list_items.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int HEADER_HEIGHT = 20;
constexpr int ROW_HEIGHT = 18;
// The sheet's full width: 95 for the name, 724 for the sixteen columns and one closing pixel. It
// must change together with the column widths in ITEMS.
constexpr int STRIP_WIDTH = 820;
// The client height on first use: the 20-pixel header and exactly 20 rows of 18.
constexpr int DEFAULT_LIST_HEIGHT = 380;
constexpr int OPTION_CAPTION_ID = 1020;
constexpr int FONT_12 = 6;

// Returns null when the file cannot be loaded, which every user of the bitmaps checks for. The
// caller owns the bitmap and must delete it.
HBITMAP LoadSheet()
{
    std::string path;
    BuildDataPath(path, "list_land.bmp", DF_BMP);
    return static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

// The two bitmaps must be different, because GDI allows a bitmap to be selected into only one
// device context at a time. For the same reason both are deselected before the contexts are
// deleted, leaving them free for the next drawing.
void Blit(HBITMAP target, int x, int y, int w, int h, HBITMAP from, int fromX, int fromY)
{
    HDC to = CreateCompatibleDC(nullptr);
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ oldTo = SelectObject(to, target);
    HGDIOBJ oldSrc = SelectObject(src, from);
    BitBlt(to, x, y, w, h, src, fromX, fromY, SRCCOPY);
    SelectObject(src, oldSrc);
    SelectObject(to, oldTo);
    DeleteDC(src);
    DeleteDC(to);
}

} // namespace

VRHCLandListWindow::VRHCLandListWindow(qfCWindow* parent, VRHCGame& game)
    : VRHCInfoWindow(VRHC_LANDLISTWINDOW_CNAME, parent, game, UM_MAIN_CLOSE_LAND_LIST)
{
    // A missing sheet leaves the header and the row strip unpainted.
    source = LoadSheet();
    // The same sheet is loaded twice. source stays untouched as the place to copy headings from,
    // while composed has its top 20 pixels rewritten for the chosen columns and keeps the row
    // background below them.
    composed = LoadSheet();
    Create();
}

VRHCLandListWindow::~VRHCLandListWindow()
{
    if (source)
        DeleteObject(source);
    if (composed)
        DeleteObject(composed);
}

int VRHCLandListWindow::GetListWidth() const { return GetLandListWidth(shownMask); }

HWND VRHCLandListWindow::GetOptions() const { return options ? options->GetHandle() : nullptr; }

bool VRHCLandListWindow::AreOptionsVisible() const { return options && IsWindowVisible(options->GetHandle()); }

// The window is docked before its visibility changes, so it appears in the right place. It is
// shown without being activated, which leaves the keyboard focus where it was.
void VRHCLandListWindow::ShowOptions(bool show)
{
    if (!options)
        return;
    options->Dock();
    ShowWindow(options->GetHandle(), show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// Makes the window at a provisional size, measures its frame, then works out the real size and
// adds the button and the list. It is shown only at the end, once the header is composed and the
// rows are in.
bool VRHCLandListWindow::Create()
{
    title = "地形情報";
    style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    exStyle = WS_EX_TOOLWINDOW;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    // Any size large enough to have a client area will do, since only the difference between the
    // outer and client sizes is taken from it.
    width = height = 100;
    if (!qfCWindow::Create())
        return false;
    RECT outer{}, client{};
    GetWindowRect(handle, &outer);
    GetClientRect(handle, &client);
    frame = {outer.right - outer.left - client.right, outer.bottom - outer.top - client.bottom};

    // Must come before the first GetListWidth, which adds up the columns of this mask.
    shownMask = GetLandListMask(game);
    const int scrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    const POINT origin = DefaultInfoWindowOrigin(game, parent);
    const int left = ReadWindowInfoValue(VRHC_LANDLISTWINDOW_CNAME, "WindowPosLeft", origin.x);
    const int top = ReadWindowInfoValue(VRHC_LANDLISTWINDOW_CNAME, "WindowPosTop", origin.y);
    // The width follows the columns alone (the user cannot change it), so a saved right edge from other
    // columns is not taken.
    const int fixedWidth = GetListWidth() + scrollWidth + frame.cx;
    const int bottom =
        ReadWindowInfoValue(VRHC_LANDLISTWINDOW_CNAME, "WindowPosBottom", top + frame.cy + DEFAULT_LIST_HEIGHT);
    // The height is the saved bottom less the saved top, so both edges have to be read even if the
    // window is then shifted into the work area.
    MoveInWorkArea(left, top, fixedWidth, bottom - top, TRUE, WAF_WHOLE);

    HFONT font = game.GetFont(FONT_12);
    HWND button = CreateWindowExA(0, "Button", ">>", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                  GetListWidth() + scrollWidth - 16, 0, 16, 16, handle,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(LAND_LIST_OPTIONS_BUTTON_ID)),
                                  GetModuleHandleA(nullptr), nullptr);
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    GetClientRect(handle, &client);
    // The list box has no LBS_HASSTRINGS, so the number passed to LB_ADDSTRING becomes the item's
    // data and no text is stored. LBS_DISABLENOSCROLL keeps the scroll bar in place even when all
    // rows fit, as the width calculation expects, and LBS_NOINTEGRALHEIGHT stops the list from
    // shrinking to whole rows by itself.
    HWND list = CreateWindowExA(
        0, "ListBox", "",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
            LBS_DISABLENOSCROLL,
        0, HEADER_HEIGHT, GetListWidth() + scrollWidth, std::max(0, static_cast<int>(client.bottom) - HEADER_HEIGHT),
        handle, reinterpret_cast<HMENU>(static_cast<INT_PTR>(LAND_LIST_BOX_ID)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(list, LB_SETITEMHEIGHT, 0, ROW_HEIGHT);

    const std::vector<TerrainRecord>& terrains = game.catalogue.terrains;
    // Indices are sorted rather than records, because DrawRow needs the catalogue index both for
    // the record and for its tile.
    std::vector<size_t> order(terrains.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A stable sort keeps terrains with the same listOrder in catalogue order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return terrains[a].listOrder < terrains[b].listOrder; });
    for (size_t index : order)
        SendMessageA(list, LB_ADDSTRING, 0, static_cast<LPARAM>(index));

    ComposeHeader();
    BuildOptions(false);
    SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(handle);
    return true;
}

// Rebuilds the header in composed from the headings of the shown columns, packed to the left. It
// must run after each change of shownMask, or the headings would no longer stand over the values
// DrawRow places.
void VRHCLandListWindow::ComposeHeader()
{
    if (!source || !composed)
        return;
    Blit(composed, 0, 0, LAND_LIST_NAME_WIDTH, HEADER_HEIGHT, source, 0, 0);
    // fixed walks over every column of the sheet, next only over the shown ones. With item 0
    // hidden and item 1 shown, the heading of item 1 is read from 95 + 44 = 139 and written at 95.
    int fixed = LAND_LIST_NAME_WIDTH;
    int next = LAND_LIST_NAME_WIDTH;
    for (int item = 0; item < LAND_LIST_ITEM_COUNT; ++item) {
        const int columnWidth = GetLandListItem(item).columnWidth;
        if (shownMask >> item & 1) {
            Blit(composed, next, 0, columnWidth, HEADER_HEIGHT, source, fixed, 0);
            next += columnWidth;
        }
        fixed += columnWidth;
    }
    // Closes the header with the sheet's last pixel column. Anything left further right from a
    // wider selection stays in the bitmap but is not painted, as WM_PAINT stops at GetListWidth.
    Blit(composed, next, 0, 1, HEADER_HEIGHT, source, STRIP_WIDTH - 1, 0);
}

// Replaces the display-items window with one that lists the items offered now. The old window is
// destroyed first; a caller that wants to keep its visibility must read it before calling.
void VRHCLandListWindow::BuildOptions(bool show)
{
    if (options)
        DestroyWindow(options->GetHandle());
    std::vector<DisplayItem> items;
    // Each entry's row follows the number already added, so items that are not offered leave no
    // gap. The id and the bit still come from the item number, so a choice keeps its meaning when
    // other items vanish.
    for (int item = 0; item < LAND_LIST_ITEM_COUNT; ++item)
        if (IsLandListItemOffered(game, item))
            items.push_back({LAND_LIST_FIRST_OPTION_ID + item, GetLandListItem(item).label, 1u << item, 4,
                             20 + 16 * static_cast<int>(items.size())});
    // Computed before the items are moved into the new window. Sixteen items give a height of 20 +
    // 16 * 16 = 276.
    const SIZE client{86, 20 + 16 * static_cast<LONG>(items.size())};
    options = new VRHCDisplayItemsWindow(VRHC_LANDLISTOPTIONWINDOW_CNAME, parent, this, OPTION_CAPTION_ID,
                                         std::move(items), client, game.settings.landListOption,
                                         UM_LANDLIST_OPTIONS_CHANGED, game.GetFont(FONT_12));
    options->Create();
    if (show)
        ShowOptions(true);
}

// Sizes the list without moving it and moves the button without sizing it, as the flags tell
// SetWindowPos to ignore the zeros. A client area shorter than the header gives a list of height 0
// instead of a negative one.
void VRHCLandListWindow::Layout(int clientWidth, int clientHeight)
{
    const int scrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    SetWindowPos(GetList(), nullptr, 0, 0, GetListWidth() + scrollWidth, std::max(0, clientHeight - HEADER_HEIGHT),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(GetDlgItem(handle, LAND_LIST_OPTIONS_BUTTON_ID), nullptr, clientWidth - 16, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (options)
        options->Dock();
}

// Brings the window into line with the current setting and rules. shownMask has to change first:
// the header, the width and the limits given in WM_GETMINMAXINFO all depend on it, and limits from
// the old columns would hold the window at its old width.
void VRHCLandListWindow::ApplyOptions()
{
    shownMask = GetLandListMask(game);
    ComposeHeader();
    RECT outer{};
    GetWindowRect(handle, &outer);
    const int newWidth = GetListWidth() + GetSystemMetrics(SM_CXVSCROLL) + frame.cx;
    // The right edge stays put and the left one moves: removing a 44-pixel column shifts the left
    // edge 44 pixels to the right.
    SetWindowPos(handle, nullptr, outer.right - newWidth, outer.top, newWidth, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // A different choice can have the same total width, and then resizing alone would repaint
    // nothing.
    InvalidateRect(handle, nullptr, TRUE);
    InvalidateRect(GetList(), nullptr, TRUE);
}

// Rounds the height down to whole rows below the frame and header. With a frame of 30 and a
// dragged height of 200, (200 - 30 - 20) / 18 gives 8 rows and a height of 194. The edge being
// dragged moves, so the opposite one stays where it is.
void VRHCLandListWindow::SnapHeight(RECT& rect, WPARAM edge) const
{
    const int rows = std::max(0, static_cast<int>(rect.bottom - rect.top - frame.cy) - HEADER_HEIGHT) / ROW_HEIGHT;
    const int snapped = static_cast<int>(frame.cy) + HEADER_HEIGHT + ROW_HEIGHT * rows;
    if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
        rect.top = rect.bottom - snapped;
    else
        rect.bottom = rect.top + snapped;
}

// Draws a row in layers: the background strip, the tile, then the texts. The item's state is not
// consulted, so a selected row looks like the others.
void VRHCLandListWindow::DrawRow(const DRAWITEMSTRUCT& item)
{
    const std::vector<TerrainRecord>& terrains = game.catalogue.terrains;
    // A list box without items can ask for item -1 to draw its focus. The second test keeps an
    // index beyond the catalogue from being used.
    if (item.itemID == static_cast<UINT>(-1) || item.itemData >= terrains.size())
        return;
    const TerrainRecord& terrain = terrains[item.itemData];
    HDC dc = item.hDC;
    const int x = item.rcItem.left;
    const int y = item.rcItem.top;
    if (composed) {
        HDC sheet = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(sheet, composed);
        // Row backgrounds start directly below the header in the sheet, the part ComposeHeader
        // leaves alone.
        BitBlt(dc, x, y, STRIP_WIDTH, ROW_HEIGHT, sheet, 0, HEADER_HEIGHT, SRCCOPY);
        SelectObject(sheet, old);
        DeleteDC(sheet);
    }
    {
        qfCDC target(dc);
        game.DrawTerrainTile(target, x + 2, y + 1, static_cast<int>(item.itemData), 0, false, 16);
    }
    // The context belongs to the list box, so the font, background mode and colour are all put
    // back at the end.
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(FONT_12));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
    // DT_NOPREFIX shows an ampersand as it is, and DT_NOCLIP lets a text wider than its box run
    // over the edges instead of being cut.
    auto centred = [dc](const std::string& text, int left, int top, int right, int bottom) {
        RECT box{left, top, right, bottom};
        DrawTextA(dc, text.c_str(), -1, &box, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    };
    // The name may fill its array without a terminating zero, so its length is limited to the
    // array's size.
    centred(std::string(terrain.name, strnlen(terrain.name, sizeof terrain.name)), x + 20, y + 3, x + 92, y + 15);
    // Advances only past shown columns, the same walk as in ComposeHeader, which keeps each value
    // under its heading.
    int column = x + LAND_LIST_NAME_WIDTH;
    for (int index = 0; index < LAND_LIST_ITEM_COUNT; ++index) {
        if (!(shownMask >> index & 1))
            continue;
        const LandListItemSpec& spec = GetLandListItem(index);
        const int left = column + spec.boxOffset;
        centred(FormatLandListValue(game, terrain, index), left, y + 3, left + spec.boxWidth, y + 15);
        column += spec.columnWidth;
    }
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

// Messages answered here set message.result and return 1. Those that are only observed, such as a
// move or a resize, return 0.
int VRHCLandListWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_DESTROY:
        // Clearing the pointer makes later calls such as ShowOptions and GetOptions see that there
        // is no window left to use.
        if (options) {
            DestroyWindow(options->GetHandle());
            options = nullptr;
        }
        return 0;   // the shared handler saved the placement
    case WM_SIZE:
        Layout(LOWORD(message.lParam), HIWORD(message.lParam));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(handle, &paint);
        RECT header{0, 0, GetListWidth(), HEADER_HEIGHT};
        RECT area{};
        // Only the part of the header that needs repainting is copied. The list is a child window
        // and draws its rows through WM_DRAWITEM.
        if (composed && IntersectRect(&area, &paint.rcPaint, &header)) {
            HDC sheet = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(sheet, composed);
            BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, sheet, area.left,
                   area.top, SRCCOPY);
            SelectObject(sheet, old);
            DeleteDC(sheet);
        }
        EndPaint(handle, &paint);
        message.result = 0;
        return 1;
    }
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(message.lParam);
        const int fixedWidth = GetListWidth() + GetSystemMetrics(SM_CXVSCROLL) + frame.cx;
        const int tallest = frame.cy + ROW_HEIGHT * static_cast<int>(game.catalogue.terrains.size()) + HEADER_HEIGHT;
        // Equal minimum and maximum widths stop the user from dragging the sides, since the width
        // belongs to the columns.
        info->ptMinTrackSize.x = info->ptMaxSize.x = info->ptMaxTrackSize.x = fixedWidth;
        // At this height every terrain has a row in view, so dragging cannot open empty space
        // below the last one.
        info->ptMaxSize.y = info->ptMaxTrackSize.y = tallest;
        message.result = 0;
        return 1;
    }
    case WM_MOVE:
        if (options)
            options->Dock();
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(message.lParam);
        // Handles changes in stacking order only; moves and resizes dock the options through
        // WM_MOVE and WM_SIZE.
        if (options && position && !(position->flags & SWP_NOZORDER))
            options->Dock();
        return 0;
    }
    case WM_SIZING:
        SnapHeight(*reinterpret_cast<RECT*>(message.lParam), message.wParam);
        message.result = TRUE;
        return 1;
    case WM_MEASUREITEM:
        // The list box asks for this while it is being created, before Create can send
        // LB_SETITEMHEIGHT.
        reinterpret_cast<MEASUREITEMSTRUCT*>(message.lParam)->itemHeight = ROW_HEIGHT;
        message.result = TRUE;
        return 1;
    case WM_DRAWITEM:
        if (message.wParam != LAND_LIST_BOX_ID)
            return 0;
        DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.lParam));
        message.result = TRUE;
        return 1;
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
        // The hollow brush keeps the list from erasing its background; each row is covered by its
        // own strip, so erasing first would only flicker.
        message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return 1;
    case UM_CHILD_REBUILD:
    case UM_CHILD_REDRAW: {
        // The offered columns follow the rules of the game now in play.
        const bool visible = AreOptionsVisible();
        // The visibility is read beforehand because BuildOptions replaces the window. ApplyOptions
        // follows so that the list's columns match the new offer.
        BuildOptions(visible);
        ApplyOptions();
        message.result = 0;
        return 1;
    }
    case UM_LANDLIST_OPTIONS_CHANGED:
        ApplyOptions();
        message.result = 0;
        return 1;
    default:
        return qfCWindow::OnMessage(message);
    }
}

int VRHCLandListWindow::OnCommand(WindowMessageRecord&, int id, int)
{
    // Enter and Escape can arrive as these ids; they are swallowed so that neither key does
    // anything to the list.
    if (id == IDOK || id == IDCANCEL)
        return 1;
    if (id != LAND_LIST_OPTIONS_BUTTON_ID)
        return 0;
    // Gives the focus back to the list after the click, so the keyboard goes on scrolling it.
    SetFocus(GetList());
    // The caption is switched ahead of the posted request, so AreOptionsVisible still reports the
    // state before the click: visible options now get ">>", hidden ones "<<".
    SetDlgItemTextA(handle, LAND_LIST_OPTIONS_BUTTON_ID, AreOptionsVisible() ? ">>" : "<<");
    if (parent)
        PostMessageA(parent->GetHandle(), UM_MAIN_TOGGLE_LAND_LIST_OPTION, 0, 0);
    return 1;
}
