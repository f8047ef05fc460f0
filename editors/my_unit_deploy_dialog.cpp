// The my-unit deployment dialog: its list, header buttons, counters and commands.
#include "my_unit_deploy_dialog.h"
#include "dialog_helpers.h"
#include "app.h"
#include "game.h"
#include "interface_graphics.h"
#include "message_box.h"
#include "resource.h"
#include "skin_button.h"
#include "troop.h"
#include "troop_info_dialog.h"
#include "work_area.h"
#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The dialog lets the player pick a stored unit from a list and place it at the map position given
// on opening. All rules and the line order live in the deployment object, which the list box reads
// while drawing; the dialog only forwards commands and refreshes what they change. List items
// carry no text, so a new order needs just a repaint. Every way of closing goes through Finish,
// which closes the deployment before it ends the dialog.
constexpr int FONT_14 = 4;
// The row width is the sum of the eight header buttons, 24 + 24 + 228 + 228 + 32 + 28 + 32 + 68,
// so columns and buttons line up only while both are changed together.
constexpr int ROW_WIDTH = 664;
constexpr int ROW_HEIGHT = 18;
// Ten rows of 18 pixels fit exactly.
constexpr int LIST_HEIGHT = 180;
// The header takes 20 pixels, the list 180 and the button row 24.
constexpr int CLIENT_HEIGHT = 224;
// Right edges are exclusive, and each one is also the left edge of the next column; the last
// equals ROW_WIDTH.
constexpr int COLUMN_RIGHT[MY_UNIT_DEPLOY_COLUMNS] = {24, 48, 276, 504, 536, 564, 596, 664};

std::string Format(const char* format, long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Stops at the first zero byte or after size bytes, so a name that fills its field without a
// terminator is not read past its end.
std::string Bounded(const char* text, size_t size)
{
    return std::string(text, std::find(text, text + size, '\0'));
}

// Text that is too wide is cut off at the cell's edge, because DrawText clips to the rectangle
// unless told otherwise.
void Cell(HDC dc, int left, int right, const std::string& text, UINT align)
{
    RECT band{left, 2, right, 16};
    DrawTextA(dc, text.c_str(), -1, &band, align | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

int ColumnLeft(int column) { return column == 0 ? 0 : COLUMN_RIGHT[column - 1]; }

} // namespace

// An owner-drawn list without LBS_HASSTRINGS stores the value passed to LB_ADDSTRING as item data
// and does not read it as a string. LBS_DISABLENOSCROLL keeps the scroll bar visible, so the width
// left for the rows does not change.
VRHCMyUnitDeployListBox::VRHCMyUnitDeployListBox(qfCWindow* parent, VRHCGame& game, const MyUnitDeployment& deployment)
    : qfCControl("ListBox", parent, MUD_LIST,
                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS |
                     LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_DISABLENOSCROLL),
      game(game), deployment(deployment)
{
}

// The bitmap can be deleted here because OnDrawItem deselects it at the end of each call.
VRHCMyUnitDeployListBox::~VRHCMyUnitDeployListBox()
{
    if (rowBitmap)
        DeleteObject(rowBitmap);
}

// The row is composed in a memory bitmap and copied to the screen in one step, which avoids
// flicker. The line is found from the item's position, not from its item data.
void VRHCMyUnitDeployListBox::OnDrawItem(DRAWITEMSTRUCT* item)
{
    // Windows sends item -1 when an empty list only has to show its focus.
    if (!item || item->itemID == static_cast<UINT>(-1))
        return;
    // One bitmap is made on first use and serves all rows. It is based on the screen's DC, since a
    // bitmap made from a fresh memory DC would be monochrome.
    if (!rowBitmap) {
        HDC screen = GetDC(nullptr);
        rowBitmap = CreateCompatibleBitmap(screen, ROW_WIDTH, ROW_HEIGHT);
        ReleaseDC(nullptr, screen);
    }
    HDC dc = CreateCompatibleDC(item->hDC);
    HGDIOBJ oldBitmap = SelectObject(dc, rowBitmap);
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(FONT_14));
    const RECT whole{0, 0, ROW_WIDTH, ROW_HEIGHT};
    FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);

    const int position = static_cast<int>(item->itemID);
    const MyUnitRecord* unit = nullptr;
    uint32_t line = 0;
    // Positions without a stored line, and entries the game does not return, keep unit null and
    // are drawn as dashes.
    if (deployment.IsStored(position)) {
        line = deployment.Lines()[static_cast<size_t>(position)];
        unit = game.GetMyUnit(MyUnitDeployment::EntryOf(line));
    }
    if (unit) {
        const int entry = MyUnitDeployment::EntryOf(line);
        const WeaponRecord* weapon = game.GetWeapon(unit->weaponId);
        // Being unfit takes precedence over price: such a unit is grey even when the country could
        // not pay for it. Affordable units are black and the others red.
        SetTextColor(dc, (line & MY_UNIT_LINE_UNFIT) ? RGB(200, 200, 200)
                         : !game.CanAffordMyUnit(deployment.Country(), entry) ? RGB(255, 0, 0) : RGB(0, 0, 0));
        Cell(dc, 0, 24, Format("%3d", unit->lastField), DT_CENTER);
        const qfCBitmap* icons = game.GetInterfaceBitmap(IB_CATEGORY);
        if (weapon && icons && !icons->IsEmpty()) {
            HDC sheet = CreateCompatibleDC(dc);
            HGDIOBJ oldSheet = SelectObject(sheet, icons->GetHandle());
            // The icon sheet is a strip of 16-pixel squares, so type 3 starts at x = 48.
            BitBlt(dc, 28, 1, 16, 16, sheet, 16 * weapon->GetWeaponTypeWithForm(true), 0, SRCCOPY);
            SelectObject(sheet, oldSheet);
            DeleteDC(sheet);
        }
        Cell(dc, 50, 276, Bounded(unit->name, sizeof unit->name), DT_LEFT);
        Cell(dc, 278, 504, weapon ? Bounded(weapon->name, sizeof weapon->name) : std::string(), DT_LEFT);
        Cell(dc, 504, 536, Format("%2d", unit->GetMemberCount()), DT_CENTER);
        Cell(dc, 536, 564, GetRankLetter(GetExperienceRank(unit->experience)), DT_CENTER);
        Cell(dc, 564, 596, Format("%3d", unit->fuel), DT_CENTER);
        Cell(dc, 596, 664, Format("%6lld", static_cast<long long>(deployment.PriceOf(entry))), DT_CENTER);
        // Inverting comes after all cells are drawn, so it covers text and icon alike. Dashed rows
        // have no such step and look the same when selected.
        if (item->itemState & ODS_SELECTED)
            PatBlt(dc, 0, 0, ROW_WIDTH, ROW_HEIGHT, DSTINVERT);
    } else {
        SetTextColor(dc, RGB(0, 0, 0));
        static const char* const dashes[MY_UNIT_DEPLOY_COLUMNS] = {
            "---", "", "--------------------------------", "--------------------------------", "--", "--", "---", "------"};
        for (int column = 0; column < MY_UNIT_DEPLOY_COLUMNS; ++column)
            Cell(dc, ColumnLeft(column) + (column == 2 || column == 3 ? 2 : 0), COLUMN_RIGHT[column], dashes[column],
                 column == 2 || column == 3 ? DT_LEFT : DT_CENTER);
    }
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    // The last column gets no line. Each line lies on the column's final pixel, at x = 23 for the
    // first, and LineTo leaves out its end point, so ROW_HEIGHT reaches exactly the bottom pixel
    // row.
    for (int column = 0; column + 1 < MY_UNIT_DEPLOY_COLUMNS; ++column) {
        MoveToEx(dc, COLUMN_RIGHT[column] - 1, 0, nullptr);
        LineTo(dc, COLUMN_RIGHT[column] - 1, ROW_HEIGHT);
    }
    SelectObject(dc, oldPen);
    BitBlt(item->hDC, item->rcItem.left, item->rcItem.top, ROW_WIDTH, ROW_HEIGHT, dc, 0, 0, SRCCOPY);
    // The old objects go back before the DC is deleted; a bitmap still selected into one DC could
    // not be selected into the next or deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
}

VRHCMyUnitDeployDialog::VRHCMyUnitDeployDialog(qfCWindow* mapWindow, VRHCGame& game, int col, int row)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_MY_UNIT), mapWindow, nullptr), game(game), deployment(game, col, row)
{
}

// The window is sized before it is centred, because centring uses its outer size. The list must
// exist before ShowOrder and UpdateButtons, which repaint it and read its selection.
int VRHCMyUnitDeployDialog::OnInitDialog()
{
    SetWindowTextA(handle, "マイ部隊配置");
    const int scroll = GetSystemMetrics(SM_CXVSCROLL);
    const int width = ROW_WIDTH + scroll;
    SetClientSize(handle, width, CLIENT_HEIGHT);
    // Centred over the map's client area, kept inside the work area.
    RECT outer{};
    GetWindowRect(handle, &outer);
    RECT map{};
    HWND mapHandle = parent ? parent->GetHandle() : nullptr;
    if (mapHandle) {
        GetClientRect(mapHandle, &map);
        // Two points are converted, so both corners of the client rectangle become screen
        // coordinates.
        MapWindowPoints(mapHandle, nullptr, reinterpret_cast<POINT*>(&map), 2);
    } else {
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &map, 0);
    }
    const int w = outer.right - outer.left;
    const int h = outer.bottom - outer.top;
    MoveInWorkArea((map.left + map.right - w) / 2, (map.top + map.bottom - h) / 2, w, h, TRUE, WAF_WHOLE);

    // Header ids run in column order, because OnCommand subtracts MUD_SORT_FIRST to get the column
    // and ShowOrder adds it to find the button.
    new VRHCButton24x20(this, 0, MUD_SORT_FIRST, 0, 0);
    new VRHCButton24x20(this, 1, MUD_SORT_FIRST + 1, 24, 0);
    new VRHCButton228x20(this, 1, MUD_SORT_FIRST + 2, 48, 0);
    new VRHCButton228x20(this, 0, MUD_SORT_FIRST + 3, 276, 0);
    new VRHCButton32x20(this, 0, MUD_SORT_FIRST + 4, 504, 0);
    new VRHCButton28x20(this, 0, MUD_SORT_FIRST + 5, 536, 0);
    new VRHCButton32x20(this, 2, MUD_SORT_FIRST + 6, 564, 0);
    new VRHCButton68x20(this, 0, MUD_SORT_FIRST + 7, 596, 0);
    list = new VRHCMyUnitDeployListBox(this, game, deployment);
    list->CreateAt({0, 20, width, LIST_HEIGHT});
    SendMessageA(list->GetHandle(), LB_SETITEMHEIGHT, 0, ROW_HEIGHT);
    HFONT font = game.GetFont(FONT_14);
    for (int id : {MUD_COUNT, MUD_FUNDS}) {
        HWND label = CreateWindowExA(WS_EX_STATICEDGE, "Static", "", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX,
                                     id == MUD_COUNT ? 0 : 118, 200, 118, 20, handle,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), theApp.instance, nullptr);
        SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    // The buttons are placed from the right edge: with a 17-pixel scroll bar the width is 681 and
    // they start at 455, 527 and 599, with gaps of 8.
    MakeControl(handle, "Button", "詳細", BS_PUSHBUTTON | WS_TABSTOP, width - 226, 200, 64, 24, MUD_DETAILS, font);
    MakeControl(handle, "Button", "配置", BS_PUSHBUTTON | WS_TABSTOP, width - 154, 200, 64, 24, MUD_PLACE, font);
    MakeControl(handle, "Button", "閉じる", BS_PUSHBUTTON | WS_TABSTOP, width - 82, 200, 64, 24, MUD_CLOSE, font);

    HWND box = list->GetHandle();
    // A short list is filled up with empty lines, which are drawn as dashes.
    const size_t lines = std::max<size_t>(deployment.Lines().size(), MY_UNIT_DEPLOY_MIN_LINES);
    for (size_t i = 0; i < lines; ++i)
        SendMessageA(box, LB_ADDSTRING, 0, static_cast<LPARAM>(i));
    ShowCounts();
    ShowOrder();   // the deployment starts ordered by entry number
    SetFocus(box);
    // The focus gives the list a current line; nothing is chosen until the player picks a line.
    SendMessageA(box, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // The buttons are updated again after the selection is cleared; ShowOrder updated them while
    // the list could still have a current line.
    UpdateButtons();
    BringWindowToTop(handle);
    ShowWindow(handle, SW_SHOW);
    UpdateWindow(handle);
    return 0;
}

// Returns -1 when no line is selected or the list does not exist yet.
int VRHCMyUnitDeployDialog::SelectedLine() const
{
    const LRESULT line = list ? SendMessageA(list->GetHandle(), LB_GETCURSEL, 0, 0) : LB_ERR;
    return line == LB_ERR ? -1 : static_cast<int>(line);
}

// The funds show 0 when the game has no record for the country.
void VRHCMyUnitDeployDialog::ShowCounts()
{
    char text[64];
    std::snprintf(text, sizeof text, "部隊数 %2d/%2d", deployment.StoredCount(), game.GetMyUnitCapacity());
    SetDlgItemTextA(handle, MUD_COUNT, text);
    const CountryRecord* record = game.GetCountry(deployment.Country());
    std::snprintf(text, sizeof text, "軍資金 %9u", record ? static_cast<unsigned>(record->funds) : 0u);
    SetDlgItemTextA(handle, MUD_FUNDS, text);
}

// The line can be -1 here, so CanPlace and IsStored must accept it.
void VRHCMyUnitDeployDialog::UpdateButtons()
{
    const int line = SelectedLine();
    EnableWindow(GetDlgItem(handle, MUD_PLACE), deployment.CanPlace(line));
    EnableWindow(GetDlgItem(handle, MUD_DETAILS), deployment.IsStored(line));
}

void VRHCMyUnitDeployDialog::OrderBy(int column)
{
    deployment.OrderBy(column);
    ShowOrder();
}

void VRHCMyUnitDeployDialog::ShowOrder()
{
    for (int k = 0; k < MY_UNIT_DEPLOY_COLUMNS; ++k)
        if (HWND button = GetDlgItem(handle, MUD_SORT_FIRST + k)) {
            // BM_SETSTATE holds the button of the ordering column down and releases the others.
            SendMessageA(button, BM_SETSTATE, k == deployment.PushedColumn(), 0);
            InvalidateRect(button, nullptr, FALSE);
        }
    if (list) {
        InvalidateRect(list->GetHandle(), nullptr, FALSE);
        SetFocus(list->GetHandle());
    }
    // The selected position stays the same while another unit may have moved into it, so the
    // buttons are checked again.
    UpdateButtons();
}

// Both the button and a double click on a line end here. Only FINISHED closes the dialog; after
// PLACED it stays open with new counts and a repainted list, so the player can place another unit.
void VRHCMyUnitDeployDialog::PlaceSelected()
{
    switch (deployment.Place(SelectedLine())) {
    case MyUnitPlaceResult::NO_FUNDS:
        ShowMessageBox(handle, "軍資金が足りません。", "確認", MB_OK);
        return;
    case MyUnitPlaceResult::NOTHING: return;
    case MyUnitPlaceResult::FINISHED: Finish(); return;
    case MyUnitPlaceResult::PLACED:
        ShowCounts();
        UpdateButtons();
        InvalidateRect(list->GetHandle(), nullptr, FALSE);
        return;
    }
}

void VRHCMyUnitDeployDialog::ShowDetails()
{
    const int line = SelectedLine();
    // This test also catches -1 and keeps the index below within the stored lines.
    if (!deployment.IsStored(line))
        return;
    VRHCTroopInfoDialog details(this, game, 8, MyUnitDeployment::EntryOf(deployment.Lines()[static_cast<size_t>(line)]),
                                true);
    details.SetList(deployment.ShownEntries());
    details.ShowModal();
}

// SaveFailed is asked after Close. A failed save is reported, but the dialog still ends with the
// result Close gave.
void VRHCMyUnitDeployDialog::Finish()
{
    const int result = deployment.Close();
    if (deployment.SaveFailed())
        ShowMessageBox(handle, "マイ部隊を保存できませんでした。", "エラー", MB_OK);
    End(result);
}

int VRHCMyUnitDeployDialog::OnCommand(WindowMessageRecord& message, int id, int code)
{
    // The header range is tested before the switch, which has no case for those ids.
    if (id >= MUD_SORT_FIRST && id <= MUD_SORT_LAST) {
        OrderBy(id - MUD_SORT_FIRST);
        return 1;
    }
    switch (id) {
    case MUD_LIST:
        if (code == LBN_SELCHANGE)
            UpdateButtons();
        else if (code == LBN_DBLCLK)
            PlaceSelected();
        return 1;
    case MUD_PLACE: PlaceSelected(); return 1;
    case MUD_DETAILS: ShowDetails(); return 1;
    case MUD_CLOSE:
    case IDCANCEL: Finish(); return 1;
    default: return qfCModalDialog::OnCommand(message, id, code);
    }
}

int VRHCMyUnitDeployDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_CLOSE:
    case WM_RBUTTONDOWN:
        Finish();
        return 1;
    // A right click on a child control does not reach the dialog as WM_RBUTTONDOWN; the parent
    // gets this notification instead, with the button message in the low word. Without it a right
    // click would close the dialog only on bare background.
    case WM_PARENTNOTIFY:
        if (LOWORD(message.wParam) == WM_RBUTTONDOWN) {
            Finish();
            return 1;
        }
        // A left click on a child raises the dialog, and 0 is returned so the notification does
        // not count as handled.
        if (LOWORD(message.wParam) == WM_LBUTTONDOWN)
            BringWindowToTop(handle);
        return 0;
    default: return qfCModalDialog::OnMessage(message);
    }
}

// The returned value is the one Finish passed to End, so it comes from the deployment.
int RunMyUnitDeployDialog(qfCWindow* mapWindow, VRHCGame& game, int col, int row)
{
    VRHCMyUnitDeployDialog dialog(mapWindow, game, col, row);
    dialog.ShowModal();
    return dialog.GetResult();
}
