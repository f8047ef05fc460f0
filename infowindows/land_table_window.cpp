// The terrain tables' windows: the row labels composed once, one list column per terrain.
#include "land_table_window.h"
#include "data_path.h"
#include "dc.h"
#include "game.h"
#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The layout in pixels: a label column at the left, then one column per terrain, each with a head
// above its rows. HEAD_HEIGHT and ROW_HEIGHT must agree with the 96 and 20 written out in
// GetRowsHeight.
constexpr int LABEL_WIDTH = 64;
constexpr int COLUMN_WIDTH = 20;
constexpr int HEAD_HEIGHT = 96;
constexpr int ROW_HEIGHT = 20;
// Includes the label column: 764 - 64 leaves 700 pixels, or 35 terrain columns of 20.
constexpr int DEFAULT_LIST_WIDTH = 764;
constexpr int FONT_12 = 6;

void CopyCell(HDC to, int x, int y, HDC from, int fromX, int fromY, int w, int h)
{
    BitBlt(to, x, y, w, h, from, fromX, fromY, SRCCOPY);
}

} // namespace

// The rows are chosen here, from the simple mode in force at construction, and stay fixed
// afterwards. Every height in the window follows from their count. No window exists yet; the
// derived constructors call Create.
VRHCLandTableWindow::VRHCLandTableWindow(LandTableKind kind, const char* className, const char* caption,
                                         const char* sheetName, UINT closeMessage, qfCWindow* parent,
                                         VRHCGame& game)
    : VRHCInfoWindow(className, parent, game, closeMessage), kind(kind), className(className), caption(caption),
      rows(GetLandTableRows(kind, game.program.simpleMode != 0))
{
    // A missing sheet leaves the cells unpainted.
    std::string path;
    BuildDataPath(path, sheetName, DF_BMP);
    sheet = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

// Frees the two bitmaps this object owns. Each drawing routine selects them out of its DC before
// it ends, which matters because GDI does not delete a bitmap that is still selected.
VRHCLandTableWindow::~VRHCLandTableWindow()
{
    if (sheet)
        DeleteObject(sheet);
    if (labels)
        DeleteObject(labels);
}

// Builds the window in stages: a provisional window to measure the frame, then the list and its
// items, then the labels, and only then the final size and showing.
bool VRHCLandTableWindow::Create()
{
    title = caption;
    style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    exStyle = WS_EX_TOOLWINDOW;
    // No class brush, because WM_ERASEBKGND paints the labels itself.
    windowClass.hbrBackground = nullptr;
    // A provisional size, used only to measure the frame; MoveInWorkArea sets the real one below.
    width = height = 100;
    if (!qfCWindow::Create())
        return false;
    RECT outer{}, client{};
    GetWindowRect(handle, &outer);
    GetClientRect(handle, &client);
    const int scrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    // The frame is the outer size less the client size, with the scroll bar's height added because
    // the bar takes client space below the rows. Adding GetRowsHeight to frame.cy therefore gives
    // the full window height.
    frame = {outer.right - outer.left - client.right, outer.bottom - outer.top - client.bottom + scrollHeight};

    const POINT origin = DefaultInfoWindowOrigin(game, parent);
    const int left = ReadWindowInfoValue(className, "WindowPosLeft", origin.x);
    const int top = ReadWindowInfoValue(className, "WindowPosTop", origin.y);
    // Only left, top and right are read back, as the height always follows from the rows. Without
    // a stored right edge the window opens 35 columns wide.
    const int right = ReadWindowInfoValue(className, "WindowPosRight", left + frame.cx + DEFAULT_LIST_WIDTH);
    // Never narrower than the label column, even if the stored edges lie too close together or are
    // reversed.
    const int windowWidth = std::max(static_cast<int>(frame.cx) + LABEL_WIDTH, right - left);

    // Each item is as tall as the whole table, so the multi-column list holds one terrain per
    // column and scrolls sideways. LBS_DISABLENOSCROLL keeps the scroll bar present when all
    // columns fit, so the height reserved in frame.cy stays right. LBS_NOINTEGRALHEIGHT stops the
    // list from adjusting its own height.
    HWND list = CreateWindowExA(
        0, "ListBox", "",
        WS_CHILD | WS_VISIBLE | WS_HSCROLL | LBS_OWNERDRAWFIXED | LBS_MULTICOLUMN | LBS_NOTIFY |
            LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL,
        LABEL_WIDTH, 0, std::max(0, windowWidth - static_cast<int>(frame.cx) - LABEL_WIDTH),
        scrollHeight + GetRowsHeight(), handle, reinterpret_cast<HMENU>(static_cast<INT_PTR>(LAND_TABLE_LIST_ID)),
        GetModuleHandleA(nullptr), nullptr);
    SendMessageA(list, LB_SETCOLUMNWIDTH, COLUMN_WIDTH, 0);
    SendMessageA(list, LB_SETITEMHEIGHT, 0, GetRowsHeight());
    // Fills the corner below the labels and left of the scroll bar, which neither the label bitmap
    // nor the list covers.
    CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, GetRowsHeight(), LABEL_WIDTH, scrollHeight, handle,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(LAND_TABLE_CORNER_ID)), GetModuleHandleA(nullptr),
                    nullptr);
    // The list is owner-drawn without LBS_HASSTRINGS, so the value passed as the string is stored
    // as item data. DrawColumn reads it back as the terrain index.
    for (size_t terrain = 0; terrain < game.catalogue.terrains.size(); ++terrain)
        SendMessageA(list, LB_ADDSTRING, 0, static_cast<LPARAM>(terrain));

    // Done before the window is shown, since painting copies nothing while labels is null.
    ComposeLabels();
    MoveInWorkArea(left, top, windowWidth, frame.cy + GetRowsHeight(), TRUE, WAF_WHOLE);
    SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(handle);
    return true;
}

// Paints the fixed left column once into a bitmap that WM_PAINT and WM_ERASEBKGND then copy from.
// The labels cannot change later because the rows do not.
void VRHCLandTableWindow::ComposeLabels()
{
    HDC screen = GetDC(handle);
    // Made from the window's DC, since a fresh memory DC holds a monochrome bitmap and would yield
    // a monochrome one.
    labels = CreateCompatibleBitmap(screen, LABEL_WIDTH, GetRowsHeight());
    ReleaseDC(handle, screen);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, labels);
    // A new bitmap's contents are undefined, so it starts white; without a sheet this is the
    // background of the text.
    PatBlt(dc, 0, 0, LABEL_WIDTH, GetRowsHeight(), WHITENESS);
    if (sheet) {
        HDC from = CreateCompatibleDC(nullptr);
        HGDIOBJ oldFrom = SelectObject(from, sheet);
        CopyCell(dc, 0, 0, from, 0, 0, LABEL_WIDTH, HEAD_HEIGHT);
        // The sheet holds a single row strip below the head, and the same strip is repeated for
        // each row.
        for (size_t k = 0; k < rows.size(); ++k)
            CopyCell(dc, 0, HEAD_HEIGHT + ROW_HEIGHT * static_cast<int>(k), from, 0, HEAD_HEIGHT, LABEL_WIDTH,
                     ROW_HEIGHT);
        SelectObject(from, oldFrom);
        DeleteDC(from);
    }
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(FONT_12));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (size_t k = 0; k < rows.size(); ++k) {
        // 100 is HEAD_HEIGHT plus 4, which centres a 12-pixel line in a 20-pixel row: row 0 spans
        // 100 to 112, row 3 spans 160 to 172.
        const int top = 100 + ROW_HEIGHT * static_cast<int>(k);
        RECT box{4, top, 76, top + 12};
        DrawTextA(dc, GetLandTableRowLabel(kind, rows[k]), -1, &box, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
    SelectObject(dc, oldFont);
    // The bitmap must leave this DC before the painting code can select it into another, as a
    // bitmap can be in only one DC at a time.
    SelectObject(dc, old);
    DeleteDC(dc);
}

// Paints one terrain's whole column: background from the sheet, the tile and vertical name in the
// head, then one cell per row. Row k sits at the same height as label k in ComposeLabels, so the
// two offsets must change together.
void VRHCLandTableWindow::DrawColumn(const DRAWITEMSTRUCT& item)
{
    const std::vector<TerrainRecord>& terrains = game.catalogue.terrains;
    // Windows sends item -1 when an empty list needs its focus drawn. The second test keeps the
    // index inside the catalogue.
    if (item.itemID == static_cast<UINT>(-1) || item.itemData >= terrains.size())
        return;
    const int terrain = static_cast<int>(item.itemData);
    HDC dc = item.hDC;
    const int x = item.rcItem.left;
    const int y = item.rcItem.top;
    if (sheet) {
        HDC from = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(from, sheet);
        CopyCell(dc, x, y, from, LABEL_WIDTH, 0, COLUMN_WIDTH, HEAD_HEIGHT);
        for (size_t k = 0; k < rows.size(); ++k)
            CopyCell(dc, x, y + HEAD_HEIGHT + ROW_HEIGHT * static_cast<int>(k), from, LABEL_WIDTH, HEAD_HEIGHT,
                     COLUMN_WIDTH, ROW_HEIGHT);
        SelectObject(from, old);
        DeleteDC(from);
    }
    {
        // The block ends the wrapper's life before the raw DC handle is used again below.
        qfCDC target(dc);
        game.DrawTerrainTile(target, x + 2, y + 76, terrain, 0, false, 16);
    }
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(FONT_12));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
    const TerrainRecord& record = terrains[item.itemData];
    // The copy stops at the field's size, so a name that fills the field without a terminator is
    // not read past its end. From y + 2 at 12 pixels a character, six characters end at 74, just
    // above the tile at 76.
    DrawVerticalText(dc, std::string(record.name, strnlen(record.name, sizeof record.name)).c_str(), x + 4, y + 2);
    for (size_t k = 0; k < rows.size(); ++k) {
        const int top = y + 100 + ROW_HEIGHT * static_cast<int>(k);
        const std::string text = FormatLandTableValue(game, kind, terrain, rows[k]);
        // Transport cells hold double-byte signs, set from the left and slightly higher; the other
        // tables hold numbers, centred in their box.
        if (kind == LTK_TRANSPORT) {
            RECT box{x + 2, top - 2, x + 14, top + 10};
            DrawTextA(dc, text.c_str(), -1, &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        } else {
            RECT box{x + 3, top, x + 15, top + 12};
            DrawTextA(dc, text.c_str(), -1, &box, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        }
    }
    // The DC belongs to the list box, so its colour, mode and font are put back as they were.
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

// Rounds a dragged width down to whole terrain columns. With a frame of 10, a width of 204 leaves
// 130 for the list, so 6 columns fit and the width becomes 10 + 64 + 120 = 194. The edge opposite
// the dragged one stays put.
void VRHCLandTableWindow::SnapWidth(RECT& rect, WPARAM edge) const
{
    const int columns = std::max(0, static_cast<int>(rect.right - rect.left - frame.cx) - LABEL_WIDTH) / COLUMN_WIDTH;
    const int snapped = static_cast<int>(frame.cx) + LABEL_WIDTH + COLUMN_WIDTH * columns;
    if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
        rect.left = rect.right - snapped;
    else
        rect.right = rect.left + snapped;
}

// In the cases handled here, 1 is returned together with a value in message.result, while 0 leaves
// that value unset.
int VRHCLandTableWindow::OnMessage(WindowMessageRecord& message)
{
    // The labels start at the client origin, so window and bitmap coordinates are the same and one
    // rectangle serves both.
    auto copyLabels = [this](HDC dc, const RECT& area) {
        if (!labels)
            return;
        HDC from = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(from, labels);
        BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, from, area.left, area.top,
               SRCCOPY);
        SelectObject(from, old);
        DeleteDC(from);
    };
    switch (message.msg) {
    case WM_SIZE:
        // The list takes whatever width the labels leave; its height stays fixed.
        SetWindowPos(GetList(), nullptr, 0, 0, std::max(0, LOWORD(message.lParam) - LABEL_WIDTH),
                     GetSystemMetrics(SM_CYHSCROLL) + GetRowsHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(handle, &paint);
        copyLabels(dc, RECT{0, 0, LABEL_WIDTH, GetRowsHeight()});
        EndPaint(handle, &paint);
        message.result = 0;
        return 1;
    }
    case WM_ERASEBKGND: {
        RECT update{};
        // Only the pending update rectangle is copied; FALSE keeps the query from triggering
        // another erase.
        if (GetUpdateRect(handle, &update, FALSE))
            copyLabels(reinterpret_cast<HDC>(message.wParam), update);
        message.result = 1;
        return 1;
    }
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(message.lParam);
        const int fixedHeight = frame.cy + GetRowsHeight();
        const int widest = frame.cx + LABEL_WIDTH + COLUMN_WIDTH * static_cast<int>(game.catalogue.terrains.size());
        // Equal minimum and maximum heights make the window resizable in width only. The widest
        // size shows every terrain, the narrowest just the labels.
        info->ptMaxSize.y = info->ptMinTrackSize.y = info->ptMaxTrackSize.y = fixedHeight;
        info->ptMaxSize.x = info->ptMaxTrackSize.x = widest;
        info->ptMinTrackSize.x = frame.cx + LABEL_WIDTH;
        message.result = 0;
        return 1;
    }
    // Windows sends this while the list box is still being created, so the answer may depend only
    // on rows, which the constructor has already filled.
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(message.lParam);
        measure->itemWidth = COLUMN_WIDTH;
        measure->itemHeight = GetRowsHeight();
        message.result = TRUE;
        return 1;
    }
    case WM_DRAWITEM:
        if (message.wParam != LAND_TABLE_LIST_ID)
            return 0;
        DrawColumn(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.lParam));
        message.result = TRUE;
        return 1;
    case WM_CTLCOLORLISTBOX:
        // With a hollow brush the list does not fill its background; DrawColumn paints the
        // columns.
        message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return 1;
    case WM_SIZING:
        // The rectangle in lParam is edited in place, and TRUE tells Windows to use it.
        SnapWidth(*reinterpret_cast<RECT*>(message.lParam), message.wParam);
        message.result = TRUE;
        return 1;
    default:
        return qfCWindow::OnMessage(message);
    }
}

int VRHCLandTableWindow::OnCommand(WindowMessageRecord&, int id, int)
{
    // Enter and Escape arrive as these ids and are reported as handled without any action.
    return id == IDOK || id == IDCANCEL ? 1 : 0;
}

VRHCLandMoveListWindow::VRHCLandMoveListWindow(qfCWindow* parent, VRHCGame& game)
    : VRHCLandTableWindow(LTK_MOVE, VRHC_LANDMOVELISTWINDOW_CNAME, "地形移動表", "list_move.bmp",
                          UM_MAIN_CLOSE_LAND_MOVE_LIST, parent, game)
{
    // Called from here because Create reads the rows and names that the base constructor has just
    // set up.
    Create();
}

VRHCLandAvoidListWindow::VRHCLandAvoidListWindow(qfCWindow* parent, VRHCGame& game)
    : VRHCLandTableWindow(LTK_AVOID, VRHC_LANDAVOIDLISTWINDOW_CNAME, "地形回避表", "list_avoid.bmp",
                          UM_MAIN_CLOSE_LAND_AVOID_LIST, parent, game)
{
    Create();
}

VRHCLandTransportListWindow::VRHCLandTransportListWindow(qfCWindow* parent, VRHCGame& game)
    : VRHCLandTableWindow(LTK_TRANSPORT, VRHC_LANDTRANSPORTLISTWINDOW_CNAME,
                          "輸送可能地形（搭載及び発進が可能となる地形）", "list_carry.bmp",
                          UM_MAIN_CLOSE_LAND_TRANSPORT_LIST, parent, game)
{
    Create();
}
