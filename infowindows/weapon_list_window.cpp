// The weapon list window.
#include "weapon_list_window.h"
#include "detail_picture.h"
#include "game.h"
#include "info_panel_window.h"
#include "ini.h"
#include "interface_graphics.h"
#include "names.h"
#include "product_type.h"
#include "skin_button.h"
#include "weapon_info_dialog.h"
#include "work_area.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Shows the game's production list in an owner-drawn list box, with a combo box that filters by
// type and four sort buttons. The list itself lives in game.lists; the box holds only positions in
// it, which OnDrawItem turns back into weapons while painting. Each rebuild or sort must therefore
// be followed by Refill. A double click posts the weapon's id to the parent, and closing is
// likewise left to the parent.
constexpr int LIST_WIDTH = 408;   // beside the scroll bar
constexpr int HEADER_HEIGHT = 48;
constexpr int ROW_HEIGHT = 18;
constexpr int SORT_KEYS = 4;
constexpr int USER_TYPES = 100;

int ScrollBarWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

void RowText(HDC dc, const std::string& text, int left, int right, const RECT& item)
{
    // Left and right count from the row's own edge; 3 pixels above and below the 12-pixel text
    // make up the 18-pixel row.
    RECT box{item.left + left, item.top + 3, item.left + right, item.top + 15};
    DrawTextA(dc, text.c_str(), -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace

// Owner drawing without LBS_HASSTRINGS makes LB_ADDSTRING keep its argument as item data, which
// Refill relies on. LBS_DISABLENOSCROLL keeps the scroll bar visible on a short list, so the
// columns keep their width, and LBS_NOINTEGRALHEIGHT keeps the box at the height it is given.
VRHCWeaponListBox::VRHCWeaponListBox(qfCWindow* parent, VRHCGame& game, const qfCBitmap& rows)
    : qfCControl("ListBox", parent, WL_LIST,
                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT |
                     LBS_OWNERDRAWFIXED | LBS_DISABLENOSCROLL),
      game(game), rows(rows)
{
}

void VRHCWeaponListBox::OnDrawItem(DRAWITEMSTRUCT* item)
{
    const std::vector<int32_t>& entries = game.lists.production;
    const int position = static_cast<int>(item->itemData);
    // Windows passes item -1 when the box is empty. The range check covers a list that has shrunk
    // since the last Refill.
    if (item->itemID == static_cast<UINT>(-1) || position < 0 || position >= static_cast<int>(entries.size()))
        return;
    const WeaponRecord* weapon = game.GetWeapon(entries[static_cast<size_t>(position)]);
    HDC dc = item->hDC;
    const RECT& box = item->rcItem;
    qfCDC target(dc);
    // The row strip starts at y = 48 of the sheet, below the header, and is one row high.
    if (!rows.IsEmpty())
        target.DrawBitmap(box.left, box.top, rows.GetHandle(), {0, 48, 472, 66});
    if (weapon) {
        if (const qfCBitmap* category = game.GetInterfaceBitmap(IB_CATEGORY); category && !category->IsEmpty()) {
            // The icons lie side by side, 16 pixels each: type 3 is taken from x = 48 to 64.
            const int t = weapon->GetWeaponTypeWithForm(true);
            target.DrawBitmap(box.left + 2, box.top + 1, category->GetHandle(), {16 * t, 0, 16 * t + 16, 16});
        }
        HGDIOBJ oldFont = SelectObject(dc, game.GetFont(6));
        // Transparent text lets the row picture show between the letters.
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
        char text[16];
        RowText(dc, GetWeaponTypeName(weapon->weaponType), 20, 116, box);
        RowText(dc, std::string(weapon->name, strnlen(weapon->name, sizeof weapon->name)), 124, 316, box);
        std::snprintf(text, sizeof text, "%2d", weapon->unitSize);
        RowText(dc, text, 334, 346, box);
        // The price of a whole unit: price 120 and size 10 show 1200. This is also the value
        // behind sort key 3.
        std::snprintf(text, sizeof text, "%6d", weapon->price * weapon->unitSize);
        RowText(dc, text, 366, 402, box);
        // The DC belongs to the list box, so its colour, mode and font are put back before
        // returning.
        SetTextColor(dc, oldColour);
        SetBkMode(dc, oldMode);
        SelectObject(dc, oldFont);
    }
    // Must come last, since it inverts whatever the row already shows, text included.
    if (item->itemState & ODS_SELECTED)
        InvertRect(dc, &box);
}

VRHCWeaponListWindow::VRHCWeaponListWindow(qfCWindow* owner, VRHCGame& game)
    : qfCWindow(VRHC_WEAPONLISTWINDOW_CNAME, owner, 0), game(game)
{
    // Loaded before Create, which takes the list's brush colour from it and hands it to the list
    // box.
    LoadBmpFolderPicture(sheet, "list_weap.bmp");
    Create();
}

VRHCWeaponListWindow::~VRHCWeaponListWindow()
{
    // The brush was made with CreateSolidBrush, so this window has to delete it.
    if (listBrush)
        DeleteObject(listBrush);
}

bool VRHCWeaponListWindow::Create()
{
    title = "兵器一覧";
    style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    exStyle = WS_EX_TOOLWINDOW;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    RECT frame{0, 0, 0, 0};
    // Adjusting an empty rectangle leaves just the borders and caption, whose sums turn client
    // sizes into window sizes.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    frameWidth = frame.right - frame.left;
    frameHeight = frame.bottom - frame.top;
    // The default corner lies in the parent's client area, further right when the left info panel
    // is on, and is converted to screen coordinates.
    POINT corner{game.settings.leftInfoPanel == 1 ? 216 : ScrollBarWidth(), 0};
    if (parent)
        ClientToScreen(parent->GetHandle(), &corner);
    RECT place{corner.x, corner.y, corner.x + frameWidth + ScrollBarWidth() + LIST_WIDTH,
               corner.y + frameHeight + LIST_WIDTH};
    const std::string name = VRHC_WEAPONLISTWINDOW_CNAME;
    // The default is passed to each read as the fallback for an entry that is not stored.
    place.left = qfCIniEntry(INI_WINDOW_INFO, (name + "WindowPosLeft").c_str()).ReadInt(place.left);
    place.top = qfCIniEntry(INI_WINDOW_INFO, (name + "WindowPosTop").c_str()).ReadInt(place.top);
    place.right = qfCIniEntry(INI_WINDOW_INFO, (name + "WindowPosRight").c_str()).ReadInt(place.right);
    place.bottom = qfCIniEntry(INI_WINDOW_INFO, (name + "WindowPosBottom").c_str()).ReadInt(place.bottom);
    x = place.left;
    y = place.top;
    // The stored width is ignored, because the columns have fixed places; the height is kept but
    // never falls below the frame and the header.
    width = frameWidth + ScrollBarWidth() + LIST_WIDTH;
    height = std::max<int>(place.bottom - place.top, frameHeight + HEADER_HEIGHT);
    if (!qfCWindow::Create())
        return false;
    MoveInWorkArea(x, y, width, height, TRUE, WAF_WHOLE);
    if (!sheet.IsEmpty()) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, sheet.GetHandle());
        // Pixel (2, 50) lies in the row strip, so the empty space below the last row takes a
        // colour of the rows.
        listBrush = CreateSolidBrush(GetPixel(dc, 2, 50));
        // The bitmap must leave the DC before the DC is deleted, as the sheet is still used for
        // drawing.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    filter = CreateWindowExA(WS_EX_CLIENTEDGE, "ComboBox", "",
                             WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 0, 0, 112,
                             128, handle, reinterpret_cast<HMENU>(static_cast<INT_PTR>(WL_FILTER)), theApp.instance,
                             nullptr);
    SendMessageA(filter, WM_SETFONT, reinterpret_cast<WPARAM>(game.GetFont(6)), FALSE);
    // Fills the combo from the stored type and builds no list; ChosenType below needs this
    // selection.
    FillFilter(true);
    RECT client{};
    GetClientRect(handle, &client);
    list = new VRHCWeaponListBox(this, game, sheet);
    list->CreateAt({0, HEADER_HEIGHT, ScrollBarWidth() + LIST_WIDTH, std::max<int>(0, client.bottom - HEADER_HEIGHT)});
    SendMessageA(list->GetHandle(), LB_SETITEMHEIGHT, 0, ROW_HEIGHT);
    // The second argument runs with the sort keys 0 to 3, and each button's id is WL_SORT_TYPE
    // plus that key.
    new VRHCWeaponListButton(this, 0, WL_SORT_TYPE, 0, 24);
    new VRHCWeaponListButton(this, 1, WL_SORT_NAME, 120, 24);
    new VRHCWeaponListButton(this, 2, WL_SORT_SIZE, 320, 24);
    new VRHCWeaponListButton(this, 3, WL_SORT_PRICE, 360, 24);
    // A list already built elsewhere is shown as it stands, in its present order.
    if (game.lists.production.empty() && ChosenType() >= 0) {
        game.BuildProductionList(ChosenType());
        game.SortProductionList(game.lists.productionSortKey, false);
    }
    // Only marks the button of the stored key; it does not sort.
    HoldKey(game.lists.productionSortKey);
    Refill();
    ShowWindow(handle, SW_SHOW);
    return true;
}

void VRHCWeaponListWindow::FillFilter(bool atCreation)
{
    // Read before CB_RESETCONTENT, which drops the selection along with the items.
    const int kept = atCreation ? game.lists.productionType : ChosenType();
    SendMessageA(filter, CB_RESETCONTENT, 0, 0);
    auto add = [&](const char* text, int data) {
        const LRESULT index = SendMessageA(filter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        // The type number is kept as item data, because unnamed types are left out and the combo
        // index therefore does not match it.
        SendMessageA(filter, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
    };
    // Number 0 stands for all weapons, so the catalogue entries below are numbered from 1: index 4
    // becomes type 5.
    add("全兵器", 0);
    for (size_t i = 0; i < game.catalogue.productionTypes.size(); ++i) {
        const ProductionTypeRecord& type = game.catalogue.productionTypes[i];
        if (type.name[0])
            add(std::string(type.name, strnlen(type.name, sizeof type.name)).c_str(), static_cast<int>(i) + 1);
    }
    for (int number = USER_PRODUCTION_TYPE_FIRST; number < USER_PRODUCTION_TYPE_FIRST + USER_TYPES; ++number) {
        const ProductionTypeRecord* type = game.GetProductionType(number);
        if (type && type->name[0])
            add(std::string(type->name, strnlen(type->name, sizeof type->name)).c_str(), number);
    }
    const LRESULT count = SendMessageA(filter, CB_GETCOUNT, 0, 0);
    // If the kept type is no longer listed, the choice falls back to the first entry, all weapons.
    int chosen = 0;
    for (LRESULT i = 0; i < count; ++i)
        if (static_cast<int>(SendMessageA(filter, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == kept)
            chosen = static_cast<int>(i);
    SendMessageA(filter, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the list has to be built here. The caller still
    // sorts and refills.
    if (!atCreation)
        game.BuildProductionList(ChosenType());
}

int VRHCWeaponListWindow::ChosenType() const
{
    const LRESULT index = SendMessageA(filter, CB_GETCURSEL, 0, 0);
    // Without a selection -1 is returned, which callers treat as a reason to leave the list alone.
    if (index == CB_ERR)
        return -1;
    return static_cast<int>(SendMessageA(filter, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void VRHCWeaponListWindow::Rebuild()
{
    const int type = ChosenType();
    if (type < 0)
        return;
    game.BuildProductionList(type);
    game.SortProductionList(game.lists.productionSortKey, false);
    Refill();
}

void VRHCWeaponListWindow::Refill()
{
    // The list box is created late in Create, so a call may come before it exists.
    if (!list)
        return;
    HWND box = list->GetHandle();
    SendMessageA(box, LB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < game.lists.production.size(); ++i)
        SendMessageA(box, LB_ADDSTRING, 0, static_cast<LPARAM>(i));
    InvalidateRect(box, nullptr, FALSE);
    // Puts the keyboard back on the list after a sort button or the filter has had it.
    SetFocus(box);
}

void VRHCWeaponListWindow::HoldKey(int key)
{
    // A key without a button, such as 4, which keeps the order, leaves no button pressed.
    heldKey = key >= 0 && key < SORT_KEYS ? key : -1;
    for (int k = 0; k < SORT_KEYS; ++k)
        if (HWND button = GetDlgItem(handle, WL_SORT_TYPE + k)) {
            SendMessageA(button, BM_SETSTATE, k == heldKey, 0);
            InvalidateRect(button, nullptr, FALSE);
        }
}

void VRHCWeaponListWindow::Sort(int key)
{
    // A click on the button already held passes true to the sort; another button first takes over
    // the hold and passes false.
    if (key == heldKey) {
        game.SortProductionList(key, true);
    } else {
        HoldKey(key);
        game.SortProductionList(key, false);
    }
    Refill();
}

void VRHCWeaponListWindow::Snap(RECT& rect, WPARAM edge) const
{
    // Rounds the height down to whole rows: with a frame of 30, a height of 200 leaves 122 for
    // rows, so 6 fit and the window becomes 186 high. A height too small for the header gives 0
    // rows.
    const int rows = std::max<int>(0, (rect.bottom - rect.top - frameHeight - HEADER_HEIGHT) / ROW_HEIGHT);
    const int height = frameHeight + HEADER_HEIGHT + ROW_HEIGHT * rows;
    // The dragged edge is the one that moves: pulling the top keeps the bottom in place, and
    // otherwise the top stays.
    if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
        rect.top = rect.bottom - height;
    else
        rect.bottom = rect.top + height;
}

int VRHCWeaponListWindow::OnCommand(WindowMessageRecord& message, int id, int code)
{
    message.result = 0;
    if (id == WL_LIST && code == LBN_DBLCLK) {
        const LRESULT row = SendMessageA(list->GetHandle(), LB_GETCURSEL, 0, 0);
        const std::vector<int32_t>& entries = game.lists.production;
        // The row is checked against the list as it is now, since it is used as an index into it.
        if (row != LB_ERR && row >= 0 && static_cast<size_t>(row) < entries.size() && parent)
            PostMessageA(parent->GetHandle(), UM_MAIN_OPEN_WEAPON_INFO, static_cast<WPARAM>(entries[static_cast<size_t>(row)]), 0);
        return 1;
    }
    if (id >= WL_SORT_TYPE && id <= WL_SORT_PRICE) {
        // Relies on the four button ids being consecutive and in the order of the sort keys.
        Sort(id - WL_SORT_TYPE);
        return 1;
    }
    if (id == WL_FILTER && code == CBN_SELCHANGE) {
        Rebuild();
        return 1;
    }
    // Enter and Escape count as handled and do nothing, so neither closes the window.
    return id == IDOK || id == IDCANCEL;
}

int VRHCWeaponListWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_DESTROY:
        // Uses the same name under which Create looks up the stored place.
        SavePlacement(VRHC_WEAPONLISTWINDOW_CNAME);
        return 0;
    case WM_SIZE:
        // WM_SIZE already arrives while the window is being created, before there is a list box.
        // Afterwards the box takes all the height below the header.
        if (list)
            MoveWindow(list->GetHandle(), 0, HEADER_HEIGHT, ScrollBarWidth() + LIST_WIDTH,
                       std::max<int>(0, HIWORD(message.lParam) - HEADER_HEIGHT), TRUE);
        return 0;
    case WM_CLOSE:
    case WM_RBUTTONDOWN:
        if (parent)
            PostMessageA(parent->GetHandle(), UM_MAIN_CLOSE_WEAPON_LIST, 0, 0);
        message.result = 0;
        return 1;
    // A press on a child goes to the child, and this notice is how the window learns of it: a
    // right click closes from there too, and a left click brings the window to the front.
    case WM_PARENTNOTIFY:
        if (LOWORD(message.wParam) == WM_RBUTTONDOWN && parent)
            PostMessageA(parent->GetHandle(), UM_MAIN_CLOSE_WEAPON_LIST, 0, 0);
        else if (LOWORD(message.wParam) == WM_LBUTTONDOWN)
            BringWindowToTop(handle);
        return 0;
    case WM_LBUTTONDOWN:
        BringWindowToTop(handle);
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(message.lParam);
        const int fixed = frameWidth + ScrollBarWidth() + LIST_WIDTH;
        // Equal minimum and maximum widths fix the width, while the height can shrink only to the
        // frame and header.
        info->ptMinTrackSize.x = info->ptMaxTrackSize.x = fixed;
        info->ptMinTrackSize.y = frameHeight + HEADER_HEIGHT;
        message.result = 0;
        return 1;
    }
    case WM_SIZING:
        Snap(*reinterpret_cast<RECT*>(message.lParam), message.wParam);
        // TRUE tells Windows that the sizing rectangle has been dealt with, so the snapped one is
        // used.
        message.result = TRUE;
        return 1;
    case WM_CTLCOLORLISTBOX:
        // Compared by handle because the filter's drop-down list sends this message as well and
        // keeps its default colours.
        if (list && reinterpret_cast<HWND>(message.lParam) == list->GetHandle() && listBrush) {
            message.result = reinterpret_cast<LRESULT>(listBrush);
            return 1;
        }
        return 0;
    case WM_CTLCOLORBTN:
        // A null brush leaves the header picture under the buttons unfilled.
        message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return 1;
    case WM_MOVING:
        return ClampMoving(message) ? 1 : 0;
    case UM_CHILD_REBUILD:   // the production types may have changed
        // Refilling the filter also builds the list for the kept type, so only the sort and the
        // refill remain.
        FillFilter(false);
        game.SortProductionList(game.lists.productionSortKey, false);
        Refill();
        return 1;
    case UM_CHILD_REDRAW:
    case 1131:
    case 1132:
        Rebuild();
        return 1;
    default:
        return 0;
    }
}
