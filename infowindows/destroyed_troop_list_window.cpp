// VRHCDestroyedTroopListWindow: the list box of a country's 100 loss slots and its sort buttons.
#include "destroyed_troop_list_window.h"
#include "game.h"
#include "info_panel_window.h"
#include "skin_button.h"
#include "troop_list_model.h"
#include <algorithm>

namespace {

// Shows one country's losses in an owner-drawn list whose rows store nothing but their own index.
// Painting looks that index up in the game's sorted order, so a new sort or country needs a
// repaint and no refilling. Header clicks change the sort settings kept in game.lists and then
// call RefreshOrder, which sorts and repaints. ShowCountry writes the country to both the window
// and the list box, and the two must stay equal. Create has to build the list before it calls
// either of them.
constexpr int FONT_14 = 4;
// The list's item height, the WM_MEASUREITEM answer, the sizing step and the height limit share
// this value; if they differed, a snapped window would end in a cut row.
constexpr int ROW_HEIGHT = 18;
constexpr int HEADER_HEIGHT = 20;
constexpr int LIST_WIDTH = 342;

} // namespace

// Without LBS_HASSTRINGS an owner-drawn list keeps the value given to LB_ADDSTRING as item data,
// which OnDrawItem relies on. LBS_DISABLENOSCROLL keeps the scroll bar in place, so the usable row
// width does not change with the height.
VRHCDestroyedTroopListBox::VRHCDestroyedTroopListBox(qfCWindow* parent, VRHCGame& game)
    : qfCControl("ListBox", parent, DESTROYED_LIST_ID,
                 WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS |
                     LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_DISABLENOSCROLL),
      game(game)
{
}

void VRHCDestroyedTroopListBox::OnDrawItem(DRAWITEMSTRUCT* item)
{
    // Windows sends item -1 when an empty list box has to show its focus; there is no row to draw
    // then.
    if (!item || item->itemID == static_cast<UINT>(-1))
        return;
    HDC dc = item->hDC;
    const RECT& box = item->rcItem;
    // Filled before the country test, so that with no country chosen the rows turn blank and old
    // text does not remain.
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (country < 0 || country >= COUNTRY_COUNT)
        return;
    const int index = static_cast<int>(item->itemData);
    const std::vector<int32_t>& order = game.lists.destroyed[country];
    const LostTroopRecord* entry = nullptr;
    // The order may hold fewer entries than the list has rows; rows past its end keep a null
    // entry. Each order value packs two numbers: 0x00020005 is looked up as 5 and 2.
    if (index >= 0 && index < static_cast<int>(order.size()))
        entry = game.GetLostTroop(order[static_cast<size_t>(index)] & 0xFFFF, order[static_cast<size_t>(index)] >> 16);
    const DestroyedRowTexts texts = ComposeDestroyedRow(entry, country, game.turn.state.viewpointCountry);

    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(FONT_14));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const int top = box.top + 2;
    // Left and right count from the row's edge; the text band is 14 pixels high.
    auto cell = [&](int left, int right, const std::string& text, UINT align) {
        RECT band{box.left + left, top, box.left + right, top + 14};
        DrawTextA(dc, text.c_str(), -1, &band, align | DT_SINGLELINE | DT_NOPREFIX | DT_TOP);
    };
    cell(0, 24, texts.turn, DT_CENTER);
    cell(24, 48, texts.number, DT_CENTER);
    cell(48, 69, texts.col, DT_CENTER);
    // The dot between the two coordinates, in the gap from 69 to 74 and on the last line of the
    // text band.
    SetPixel(dc, box.left + 72, top + 13, RGB(0, 0, 0));
    cell(74, 95, texts.row, DT_CENTER);
    cell(98, 324, texts.name, DT_LEFT);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    // Each line stands on the last pixel of a header button, whose right edges are at 24, 48 and
    // 96.
    for (int x : {23, 47, 95}) {
        MoveToEx(dc, box.left + x, box.top, nullptr);
        LineTo(dc, box.left + x, box.bottom);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldFont);
}

VRHCDestroyedTroopListWindow::VRHCDestroyedTroopListWindow(qfCWindow* parent, VRHCGame& game)
    : VRHCInfoWindow(VRHC_DESTROYTROOPLISTWINDOW_CNAME, parent, game, UM_MAIN_CLOSE_DESTROYED_LIST)
{
    // Called here because the in-class initial values of list and the frame sizes are set only
    // after the base constructor; a creation started from there would have them overwritten.
    Create();
}

HWND VRHCDestroyedTroopListWindow::GetList() const { return list ? list->GetHandle() : nullptr; }

bool VRHCDestroyedTroopListWindow::Create()
{
    const int border = GetSystemMetrics(SM_CYBORDER);
    SIZE frame{};
    // The 400 pixels are the 20 of the header and the 380 of the list, to which the list adds its
    // two borders.
    if (!CreateSizableFrame("全滅部隊表", SIZE{LIST_WIDTH, 2 * border + 400}, frame))
        return false;
    frameWidth = frame.cx;
    frameHeight = frame.cy;
    RECT placed{};
    GetWindowRect(handle, &placed);
    SetWindowPos(handle, nullptr, 0, 0, frameWidth + LIST_WIDTH, placed.bottom - placed.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    list = new VRHCDestroyedTroopListBox(this, game);
    list->CreateAt({0, HEADER_HEIGHT, LIST_WIDTH, 380 + 2 * border});
    SendMessageA(list->GetHandle(), LB_SETITEMHEIGHT, 0, ROW_HEIGHT);
    // The number passed as the string becomes the row's item data.
    for (int i = 0; i < DESTROYED_ROWS; ++i)
        SendMessageA(list->GetHandle(), LB_ADDSTRING, 0, static_cast<LPARAM>(i));
    // The ids run in the order of the sort columns, since OnCommand and RefreshOrder turn an id
    // into a column by subtraction.
    new VRHCButton24x20(this, 2, DESTROYED_FIRST_HEADER_ID, 0, 0);
    new VRHCButton24x20(this, 0, DESTROYED_FIRST_HEADER_ID + 1, 24, 0);
    new VRHCButton48x20(this, 5, DESTROYED_FIRST_HEADER_ID + 2, 48, 0);
    new VRHCButton228x20(this, 1, DESTROYED_FIRST_HEADER_ID + 3, 96, 0);

    RECT client{};
    GetClientRect(handle, &client);
    SetWindowPos(list->GetHandle(), nullptr, 0, 0, client.right, std::max<LONG>(0, client.bottom - HEADER_HEIGHT),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    country = -1;
    // The list exists by now and receives the country; RefreshOrder then marks the sort header.
    // The window is shown only after both, with its rows ready.
    ShowCountry(ChooseListCountry(game, true));
    RefreshOrder();
    SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(handle);
    return true;
}

// A number outside the countries becomes -1, which skips the sort and leaves the rows blank.
void VRHCDestroyedTroopListWindow::ShowCountry(int shown)
{
    country = shown >= 0 && shown < COUNTRY_COUNT ? shown : -1;
    if (list)
        list->country = country;
    if (country != -1)
        game.SortDestroyedUnits(country);
    if (list)
        InvalidateRect(list->GetHandle(), nullptr, TRUE);
}

// Keeps the header of the current sort column pressed, sorts again and hands the focus back to the
// list, which a click on a header had taken away.
void VRHCDestroyedTroopListWindow::RefreshOrder()
{
    if (country != -1) {
        for (int i = 0; i < 4; ++i) {
            HWND button = GetDlgItem(handle, DESTROYED_FIRST_HEADER_ID + i);
            if (auto* skin = dynamic_cast<qfCBitmapButton*>(qfCWindow::FromHandle(button))) {
                skin->alwaysPushed = i == game.lists.destroyedSortColumn ? 1 : 0;
                InvalidateRect(button, nullptr, FALSE);
            }
        }
        game.SortDestroyedUnits(country);
    }
    if (list) {
        InvalidateRect(list->GetHandle(), nullptr, TRUE);
        SetFocus(list->GetHandle());
    }
}

int VRHCDestroyedTroopListWindow::RowLimit() const { return game.GetTroopSlotCount(country); }

// Equal minimum and maximum widths stop sideways sizing. The smallest height leaves room for the
// header and no row; with a limit of 10 rows the largest is 180 pixels more.
void VRHCDestroyedTroopListWindow::LimitSize(MINMAXINFO& info) const
{
    const int border = GetSystemMetrics(SM_CYBORDER);
    const int fixedWidth = frameWidth + LIST_WIDTH;
    const int base = frameHeight + 2 * border + HEADER_HEIGHT;
    info.ptMaxSize.x = info.ptMinTrackSize.x = info.ptMaxTrackSize.x = fixedWidth;
    info.ptMinTrackSize.y = base;
    info.ptMaxTrackSize.y = base + ROW_HEIGHT * RowLimit();
}

void VRHCDestroyedTroopListWindow::SnapHeight(WindowMessageRecord& message) const
{
    // The base height must be the one in LimitSize, or snapped heights would not line up with the
    // limits.
    SnapSizingToRows(message, frameHeight + 2 * GetSystemMetrics(SM_CYBORDER) + HEADER_HEIGHT, ROW_HEIGHT);
    auto* rect = reinterpret_cast<RECT*>(message.lParam);
    // The fixed width is restored at the dragged side: a left edge moves back against the right
    // one, otherwise the window would creep across the screen.
    switch (message.wParam) {
    case WMSZ_LEFT:
    case WMSZ_TOPLEFT:
    case WMSZ_BOTTOMLEFT: rect->left = rect->right - (frameWidth + LIST_WIDTH); break;
    default: rect->right = rect->left + frameWidth + LIST_WIDTH; break;
    }
}

int VRHCDestroyedTroopListWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_SIZE:
        // WM_SIZE also arrives while the frame is being created, before there is a list.
        if (list)
            SetWindowPos(list->GetHandle(), nullptr, 0, 0, LOWORD(message.lParam),
                         std::max(0, HIWORD(message.lParam) - HEADER_HEIGHT), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(message.lParam)->itemHeight = ROW_HEIGHT;
        message.result = TRUE;
        return 1;
    case WM_GETMINMAXINFO:
        LimitSize(*reinterpret_cast<MINMAXINFO*>(message.lParam));
        message.result = 0;
        return 1;
    case WM_SIZING:
        SnapHeight(message);
        message.result = TRUE;
        return 1;
    case UM_CHILD_REBUILD:
        if (list) {
            InvalidateRect(list->GetHandle(), nullptr, TRUE);
            SetFocus(list->GetHandle());
        }
        message.result = 0;
        return 1;
    case UM_CHILD_REDRAW:
        // The country is chosen anew here, with false where Create passes true.
        ShowCountry(ChooseListCountry(game, false));
        message.result = 0;
        return 1;
    case UM_DESTROYED_SHOW_COUNTRY:
        ShowCountry(static_cast<int>(message.wParam));
        message.result = 0;
        return 1;
    default: return qfCWindow::OnMessage(message);
    }
}

int VRHCDestroyedTroopListWindow::OnCommand(WindowMessageRecord&, int id, int)
{
    if (id >= DESTROYED_FIRST_HEADER_ID && id < DESTROYED_FIRST_HEADER_ID + 4) {
        const int column = id - DESTROYED_FIRST_HEADER_ID;
        // A second click on the same header reverses the direction, and another header starts
        // ascending: from column 0 ascending, id 1001 gives column 0 descending, then id 1003
        // gives column 2 ascending.
        if (game.lists.destroyedSortColumn == column) {
            game.lists.destroyedSortDescending = game.lists.destroyedSortDescending ? 0 : 1;
        } else {
            game.lists.destroyedSortColumn = column;
            game.lists.destroyedSortDescending = 0;
        }
        RefreshOrder();
        return 1;
    }
    return id == IDOK || id == IDCANCEL ? 1 : 0;
}
