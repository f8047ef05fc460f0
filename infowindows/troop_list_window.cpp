// VRHCTroopListWindow: the troop list's frame, its columns, rows, buttons and commands.
#include "troop_list_window.h"
#include "display_items_window.h"
#include "game.h"
#include "hex_grids.h"
#include "info_panel_window.h"
#include "interface_graphics.h"
#include "map_window_services.h"
#include "mail_action_log.h"
#include "main_window_services.h"
#include "message_box.h"
#include "skin_button.h"
#include "troop_info_dialog.h"
#include "troop_list_model.h"
#include "troop_rename_dialog.h"
#include <algorithm>
#include <string>

namespace {

// FONT_12 and FONT_14 are indexes handed to game.GetFont, not pixel sizes.
constexpr int FONT_12 = 6;
constexpr int FONT_14 = 4;
constexpr int ROW_HEIGHT = TROOP_LIST_ROW_HEIGHT;
constexpr int HEADER_HEIGHT = 20;
constexpr int FOOTER_HEIGHT = 16;
// At this width the client is 294 + 18 = 312 pixels wide. PlaceControls then puts the leftmost
// footer button at 312 - 192 = 120, exactly where the count label ends.
constexpr int MIN_VISIBLE_WIDTH = 294;
constexpr int SCROLL_WIDTH = 18;
// Wide enough for "部隊数 200/200" in the 14-pixel font, and clear of the buttons at the narrowest width.
constexpr int COUNT_LABEL_WIDTH = 120;
// The ten column check boxes take ids 1022 to 1031, so the caption follows at 1032 and the
// renumber drop-down at 1033.
constexpr int OPTION_CAPTION_ID = 1032;
constexpr int FASE_ACTION_PHASE = 5;
// Disband looks this window class up to learn whether the automatic move settings are open.
const char* const AUTO_MOVE_WINDOW_CLASS = "VRHC_AUTOMOVESETWINDOW_CNAME";

// Kept while the program runs: a newly opened list starts with them.
int lastSortKey = 0;
bool lastDescending = false;

// Makes a plain Windows control. A child window has no menu, so its id travels in the menu
// argument, and GetDlgItem finds it by that id later.
HWND MakeChild(HWND parent, const char* className, const char* text, DWORD style, DWORD exStyle, int x, int y, int w,
               int h, int id, HFONT font)
{
    HWND control = CreateWindowExA(exStyle, className, text, WS_CHILD | style, x, y, w, h, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    // Standard controls start with the system font. FALSE leaves out the redraw, since the
    // control's first paint is still to come.
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// Draws one line of text between two x positions of a row. DT_NOPREFIX keeps an ampersand in a
// name from turning into an underline, and DT_NOCLIP lets long text run past its band.
void DrawCellText(HDC dc, int left, int right, const std::string& text, COLORREF colour, bool leftAligned)
{
    RECT band{left, 2, right, 16};
    SetTextColor(dc, colour);
    DrawTextA(dc, text.c_str(), -1, &band,
              (leftAligned ? DT_LEFT : DT_CENTER) | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

} // namespace

// The list is owner-drawn without LBS_HASSTRINGS, so LB_ADDSTRING stores a number and not text.
// LBS_NOINTEGRALHEIGHT stops Windows from rounding the height, and LBS_DISABLENOSCROLL keeps the
// scroll bar in place so that SCROLL_WIDTH holds for short lists too.
VRHCTroopListBox::VRHCTroopListBox(qfCWindow* parent, int controlId, VRHCGame& game)
    : qfCControl("ListBox", parent, controlId,
                 WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS |
                     LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_DISABLENOSCROLL),
      game(game)
{
}

VRHCTroopListBox::VRHCTroopListBox(qfCWindow* parent, int controlId, VRHCGame& game,
                                   const std::vector<int32_t>& poolOrder)
    : VRHCTroopListBox(parent, controlId, game)
{
    // Only the address is kept. The order list must outlive this control, and a change to it shows
    // at the next repaint.
    this->poolOrder = &poolOrder;
}

VRHCTroopListBox::~VRHCTroopListBox()
{
    if (rowBitmap)
        DeleteObject(rowBitmap);
}

// The drop-down is a child of the list box, so its notifications arrive here and not at the
// window. The message is posted, so the drop-down finishes closing before FinishRenumber hides it.
int VRHCTroopListBox::OnCommand(WindowMessageRecord&, int id, int code)
{
    if (id == TROOP_LIST_RENUMBER_ID && code == CBN_CLOSEUP) {
        PostMessageA(GetParent(handle), UM_TROOPLIST_RENUMBER_DONE, 0, 0);
        return 1;
    }
    return 0;
}

// Composes the whole row in a memory bitmap and copies it to the screen in one step, which avoids
// flicker. The text comes from the game's lists at paint time, so after a new sort the rows need
// only be invalidated.
void VRHCTroopListBox::OnDrawItem(DRAWITEMSTRUCT* item)
{
    // Windows sends item -1 when an empty list gets the focus; there is no row to draw then.
    if (!item || item->itemID == static_cast<UINT>(-1))
        return;
    // The bitmap is made at the first paint and reused for every row. It is made for the screen
    // because a fresh memory context holds a one-colour bitmap, and a bitmap made for that would
    // lose the colours.
    if (!rowBitmap) {
        HDC screen = GetDC(nullptr);
        rowBitmap = CreateCompatibleBitmap(screen, TROOP_LIST_ALL_WIDTH, ROW_HEIGHT);
        ReleaseDC(nullptr, screen);
    }
    const int rowWidth = std::min<int>(TROOP_LIST_ALL_WIDTH, item->rcItem.right - item->rcItem.left);
    HDC dc = CreateCompatibleDC(item->hDC);
    HGDIOBJ oldBitmap = SelectObject(dc, rowBitmap);
    const RECT whole{0, 0, TROOP_LIST_ALL_WIDTH, ROW_HEIGHT};
    FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(FONT_14));
    SetBkMode(dc, TRANSPARENT);

    int32_t reference = -1;
    const int index = static_cast<int>(item->itemID);
    TroopListRow row;
    if (poolOrder) {
        row = ComposePoolRow(game, index < static_cast<int>(poolOrder->size()) ? (*poolOrder)[static_cast<size_t>(index)] : -1);
    } else {
        // A reference packs the country in the low word and the slot in the high word: 0x00050002
        // is slot 5 of country 2. A row past the end of the list keeps -1 and is composed with -1
        // for both.
        if (country >= 0 && country < COUNTRY_COUNT && index < static_cast<int>(game.lists.troops[country].size()))
            reference = game.lists.troops[country][static_cast<size_t>(index)];
        row = ComposeTroopListRow(game, reference < 0 ? -1 : reference & 0xFFFF, reference < 0 ? -1 : reference >> 16);
    }
    // Pool rows ignore the display option and show every column.
    const uint32_t option = poolOrder ? 0xFFFFFFFFu : this->option;
    const qfCBitmap* icons = game.GetInterfaceBitmap(IB_CATEGORY);
    int x = 0;
    std::vector<int> lines;
    for (int column = 0; column < TROOP_LIST_COLUMNS; ++column) {
        // A hidden column adds nothing to x, so the columns after it close up to the left, just as
        // LayoutColumns does with the headers.
        if (!(option & (1u << column)))
            continue;
        const int width = TroopListColumnWidth(column);
        const TroopListCell& cell = row.cells[column];
        switch (column) {
        case 1:
            if (row.hasIcon && icons && !icons->IsEmpty()) {
                HDC sheet = CreateCompatibleDC(dc);
                HGDIOBJ oldSheet = SelectObject(sheet, icons->GetHandle());
                BitBlt(dc, x + 4, 1, 16, 16, sheet, row.iconX, row.iconY, SRCCOPY);
                // A bitmap can be selected into only one context at a time, so the icon sheet is
                // released before its context goes.
                SelectObject(sheet, oldSheet);
                DeleteDC(sheet);
            }
            break;
        case 3:
            // The position takes two halves: the column number in pixels 0 to 20, a dot at 24 and
            // the row number from 26 to 46.
            DrawCellText(dc, x, x + 21, cell.text, cell.colour, false);
            SetPixel(dc, x + 24, 15, RGB(0, 0, 0));
            DrawCellText(dc, x + 26, x + 47, row.positionRow, cell.colour, false);
            break;
        case 4:
        case 5: DrawCellText(dc, x + 2, x + width, cell.text, cell.colour, true); break;
        default: DrawCellText(dc, x, x + width, cell.text, cell.colour, false); break;
        }
        x += width;
        lines.push_back(x - 1);
    }
    // The selection is inverted before the grid lines are drawn, so the lines stay black on a
    // selected row. In a country's list, a row that is not a troop in play shows no selection.
    if ((item->itemState & ODS_SELECTED) && (row.kind == TLR_IN_PLAY || poolOrder))
        PatBlt(dc, 0, 0, rowWidth, ROW_HEIGHT, DSTINVERT);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    for (int line : lines) {
        // A line within 8 pixels of the right edge is left out, next to the list's own edge.
        if (line >= rowWidth - 8)
            continue;
        MoveToEx(dc, line, 0, nullptr);
        // LineTo stops one pixel short of its end point, so this covers pixels 0 to 17.
        LineTo(dc, line, 18);
    }
    const LRESULT count = SendMessageA(handle, LB_GETCOUNT, 0, 0);
    // Only the last row draws a bottom line, which closes the grid when the rows do not fill the
    // list.
    if (index == count - 1) {
        MoveToEx(dc, 0, 17, nullptr);
        LineTo(dc, rowWidth, 17);
    }
    SelectObject(dc, oldPen);
    BitBlt(item->hDC, item->rcItem.left, item->rcItem.top, rowWidth, ROW_HEIGHT, dc, 0, 0, SRCCOPY);
    // The old objects go back before the context is deleted. The row bitmap must be free again to
    // be selected at the next row.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
}

// Create is called from the constructor, so it runs as this class's version, and a further derived
// class could not replace it here.
VRHCTroopListWindow::VRHCTroopListWindow(qfCWindow* parent, VRHCGame& game)
    : VRHCInfoWindow(VRHC_TROOPLISTWINDOW_CNAME, parent, game, UM_MAIN_CLOSE_TROOP_LIST)
{
    Create();
}

HWND VRHCTroopListWindow::GetList() const { return list ? list->GetHandle() : nullptr; }

// The one source for the window's width: LayoutColumns applies it and LimitSize enforces it, so
// they cannot disagree. With 200 pixels of visible columns the result is the frame plus 294 + 18.
// It needs frame to be filled in first.
int VRHCTroopListWindow::WindowWidth() const
{
    const uint32_t option = EffectiveTroopListOption(game, static_cast<uint32_t>(game.settings.troopListOption));
    return frame.cx + std::max(TroopListVisibleWidth(option), MIN_VISIBLE_WIDTH) + SCROLL_WIDTH;
}

// Builds the controls, then the display-items window, then fills and sorts the list. It returns
// false, with no controls made, when the frame cannot be created.
bool VRHCTroopListWindow::Create()
{
    // The frame is known before the window is made: the size limits asked while it is made and its
    // place restored follow it, or the width is cut by the frame and the right-anchored column layout
    // then moves the window left of its place.
    if (!CreateSizableFrame("部隊表", SIZE{742, 2 * GetSystemMetrics(SM_CYBORDER) + 360}, frame))
        return false;

    RECT client{};
    GetClientRect(handle, &client);
    const uint32_t option = EffectiveTroopListOption(game, static_cast<uint32_t>(game.settings.troopListOption));
    const int visible = TroopListVisibleWidth(option);
    list = new VRHCTroopListBox(this, TROOP_LIST_ID, game);
    list->option = option;
    // The 36 pixels are the header's 20 and the footer's 16. PlaceControls, LimitSize and
    // SnapHeight use the same sum, so a change must reach all of them.
    const int listHeight = std::max<int>(0, client.bottom - 36);
    list->CreateAt({0, HEADER_HEIGHT, visible + SCROLL_WIDTH, listHeight});
    SendMessageA(list->GetHandle(), LB_SETITEMHEIGHT, 0, ROW_HEIGHT);
    // These are the places with all columns shown; LayoutColumns moves the headers together
    // afterwards. The ids must stay consecutive and in column order, because OnCommand gets the
    // sort key by subtracting the first id.
    const int headerX[TROOP_LIST_COLUMNS] = {0, 24, 48, 96, 144, 372, 600, 632, 660, 692};
    const int id = TROOP_LIST_FIRST_HEADER_ID;
    new VRHCButton24x20(this, 0, id, headerX[0], 0);
    new VRHCButton24x20(this, 1, id + 1, headerX[1], 0);
    new VRHCButton48x20(this, 4, id + 2, headerX[2], 0);
    new VRHCButton48x20(this, 5, id + 3, headerX[3], 0);
    new VRHCButton228x20(this, 1, id + 4, headerX[4], 0);
    new VRHCButton228x20(this, 0, id + 5, headerX[5], 0);
    new VRHCButton32x20(this, 0, id + 6, headerX[6], 0);
    new VRHCButton28x20(this, 0, id + 7, headerX[7], 0);
    new VRHCButton32x20(this, 1, id + 8, headerX[8], 0);
    new VRHCButton32x20(this, 2, id + 9, headerX[9], 0);
    MakeChild(handle, "Button", ">>", WS_VISIBLE | BS_PUSHBUTTON, 0, visible + 2, 0, 16, 16, TROOP_LIST_OPTIONS_BUTTON_ID,
              game.GetFont(FONT_12));
    const int footer = HEADER_HEIGHT + listHeight;
    // These offsets are PlaceControls' offsets less the 18 pixels of the scroll bar: visible - 174
    // is the same place as w - 192 when w is visible + 18.
    new VRHCButton48x16(this, 3, TROOP_LIST_DISBAND_ID, visible - 174, footer);
    new VRHCButton48x16(this, 0, TROOP_LIST_DETAILS_ID, visible - 126, footer);
    new VRHCButton48x16(this, 1, TROOP_LIST_RENAME_ID, visible - 78, footer);
    new VRHCButton48x16(this, 2, TROOP_LIST_SHOW_ID, visible - 30, footer);
    EnableWindow(GetDlgItem(handle, TROOP_LIST_DISBAND_ID), FALSE);
    EnableWindow(GetDlgItem(handle, TROOP_LIST_RENAME_ID), FALSE);
    MakeChild(handle, "Static", "", WS_VISIBLE | SS_LEFTNOWORDWRAP, WS_EX_STATICEDGE, 0, footer, COUNT_LABEL_WIDTH, 16, TROOP_LIST_COUNT_ID,
              game.GetFont(FONT_14));
    // Being a child of the list box, the drop-down is placed in row coordinates and clipped to the
    // list. It starts hidden, and the height of 256 includes its opened part.
    renumber = MakeChild(list->GetHandle(), "ComboBox", "", CBS_DROPDOWNLIST | WS_BORDER | WS_VSCROLL, 0, 0, 0,
                         24 + 18, 256, TROOP_LIST_RENUMBER_ID, game.GetFont(FONT_12));

    std::vector<DisplayItem> items;
    for (int column = 0; column < TROOP_LIST_COLUMNS; ++column) {
        // A column that the rules switch off gets no check box. The others keep their own bit and
        // id but close up on screen: without column 7, column 8 keeps bit 256 and id 1030 and
        // stands at 20 + 16 * 7 = 132.
        if ((column == 7 && !game.GetRuleOption(12)) || (column == 8 && !game.GetRuleOption(11)))
            continue;
        items.push_back({TROOP_LIST_FIRST_OPTION_ID + column, TroopListColumnLabel(column), 1u << column, 4,
                         20 + 16 * static_cast<int>(items.size())});
    }
    // The size is taken here because the next statement moves items away.
    const SIZE optionClient{74, 20 + 16 * static_cast<LONG>(items.size())};
    options = new VRHCDisplayItemsWindow(VRHC_TROOPLISTOPTIONWINDOW_CNAME, parent, this, OPTION_CAPTION_ID,
                                         std::move(items), optionClient, game.settings.troopListOption,
                                         UM_TROOPLIST_LAYOUT, game.GetFont(FONT_12));
    options->Create();

    LayoutColumns();
    ShowCountry(ChooseListCountry(game, true));
    // ShowCountry has filled the rows in ascending order by now. The remembered direction is
    // restored before SortByColumn, which keeps it because of its second argument, presses the
    // header and sorts again.
    descending = lastDescending;
    SortByColumn(lastSortKey, true);
    UpdateButtons();
    SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(handle);
    return true;
}

// Places the shown headers side by side from the left, hides the others and fits the window to the
// new width. It runs at creation and on UM_TROOPLIST_LAYOUT.
void VRHCTroopListWindow::LayoutColumns()
{
    const uint32_t option = EffectiveTroopListOption(game, static_cast<uint32_t>(game.settings.troopListOption));
    if (list)
        list->option = option;
    int left = 0;
    for (int column = 0; column < TROOP_LIST_COLUMNS; ++column) {
        HWND header = GetDlgItem(handle, TROOP_LIST_FIRST_HEADER_ID + column);
        if (option & (1u << column)) {
            SetWindowPos(header, nullptr, left, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            left += TroopListColumnWidth(column);
        } else {
            ShowWindow(header, SW_HIDE);
        }
    }
    RECT outer{};
    GetWindowRect(handle, &outer);
    const int newWidth = WindowWidth();
    // The right edge stays where it is and the left edge moves: with the right edge at 900 and a
    // new width of 400, the window starts at 500. The size change brings WM_SIZE, which places the
    // footer buttons.
    SetWindowPos(handle, nullptr, outer.right - newWidth, outer.top, newWidth, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (list)
        InvalidateRect(list->GetHandle(), nullptr, TRUE);
}

// Runs on each WM_SIZE. The buttons hang on the right and bottom edges and keep their sizes, and
// only the list is resized. Its height is held at zero or more for a very low window.
void VRHCTroopListWindow::PlaceControls(int w, int h)
{
    auto place = [this](int id, int left, int top) {
        SetWindowPos(GetDlgItem(handle, id), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    if (list)
        SetWindowPos(list->GetHandle(), nullptr, 0, 0, w, std::max(0, h - 36), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    place(TROOP_LIST_OPTIONS_BUTTON_ID, w - 16, 0);
    place(TROOP_LIST_DISBAND_ID, w - 192, h - FOOTER_HEIGHT);
    place(TROOP_LIST_DETAILS_ID, w - 144, h - FOOTER_HEIGHT);
    place(TROOP_LIST_RENAME_ID, w - 96, h - FOOTER_HEIGHT);
    place(TROOP_LIST_SHOW_ID, w - 48, h - FOOTER_HEIGHT);
    place(TROOP_LIST_COUNT_ID, 0, h - FOOTER_HEIGHT);
    if (options)
        options->Dock();
}

void VRHCTroopListWindow::UpdateCountLabel()
{
    SetDlgItemTextA(handle, TROOP_LIST_COUNT_ID, TroopListCountLabel(game, country).c_str());
}

void VRHCTroopListWindow::ShowCountry(int shown)
{
    // A number outside the country range becomes -1, which leaves the list empty.
    country = shown >= 0 && shown < COUNTRY_COUNT ? shown : -1;
    if (list)
        list->country = country;
    UpdateCountLabel();
    FinishRenumber();
    if (!list)
        return;
    // Each row holds only its index, and OnDrawItem and GetRowTroop look the troop up in
    // game.lists.troops. The number of rows must therefore match the size of that list, which is
    // why it is sorted and built before the rows are added.
    SendMessageA(list->GetHandle(), LB_RESETCONTENT, 0, 0);
    if (country != -1) {
        game.BuildSortedTroopList(country, lastSortKey, descending);
        const int rows = static_cast<int>(game.lists.troops[country].size());
        for (int i = 0; i < rows; ++i)
            SendMessageA(list->GetHandle(), LB_ADDSTRING, 0, static_cast<LPARAM>(i));
    }
    RECT outer{};
    GetWindowRect(handle, &outer);
    // Asking for the same size makes Windows query the size limits again. They depend on the
    // country's slot count, so a window too tall for the new country shrinks.
    SetWindowPos(handle, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Sorts by a column and remembers it for the next window, even when no country is shown. Clicking
// the header that is already pressed turns the direction round; another header starts ascending.
void VRHCTroopListWindow::SortByColumn(int key, bool atCreation)
{
    if (key < 0 || key >= TROOP_LIST_COLUMNS)
        return;
    lastSortKey = key;
    if (country == -1)
        return;
    auto* header = dynamic_cast<qfCBitmapButton*>(
        qfCWindow::FromHandle(GetDlgItem(handle, TROOP_LIST_FIRST_HEADER_ID + key)));
    // alwaysPushed marks the header of the current sort column, so it tells a second click on the
    // same header from a first click on a new one.
    if (!atCreation && header && header->alwaysPushed) {
        descending = !descending;
    } else {
        if (!atCreation)
            descending = false;
        for (int column = 0; column < TROOP_LIST_COLUMNS; ++column) {
            HWND button = GetDlgItem(handle, TROOP_LIST_FIRST_HEADER_ID + column);
            if (auto* skin = dynamic_cast<qfCBitmapButton*>(qfCWindow::FromHandle(button))) {
                skin->alwaysPushed = column == key ? 1 : 0;
                InvalidateRect(button, nullptr, FALSE);
            }
        }
    }
    // A number still being chosen is stored first, because troop numbers are a sort key and also
    // break ties.
    FinishRenumber();
    game.BuildSortedTroopList(country, key, descending);
    if (list) {
        InvalidateRect(list->GetHandle(), nullptr, TRUE);
        SetFocus(list->GetHandle());
    }
    lastDescending = descending;
}

// LB_GETCURSEL answers -1 when nothing is selected, so its result can be passed in unchecked and
// comes back as -1.
int32_t VRHCTroopListWindow::GetRowTroop(int row) const
{
    if (country == -1 || row < 0 || row >= static_cast<int>(game.lists.troops[country].size()))
        return -1;
    return game.lists.troops[country][static_cast<size_t>(row)];
}

int VRHCTroopListWindow::GetSelectedSlot() const
{
    if (!list)
        return -1;
    const int32_t reference = GetRowTroop(static_cast<int>(SendMessageA(list->GetHandle(), LB_GETCURSEL, 0, 0)));
    // The reference must name the shown country, a slot below the troop count and a troop with
    // status 1. The reference 0x00070003 gives slot 7 while country 3 is shown.
    if (reference < 0 || (reference & 0xFFFF) != country)
        return -1;
    const int slot = reference >> 16;
    const TroopRecord* troop = slot < game.GetTroopCount(country) ? game.GetTroop(country, slot) : nullptr;
    return troop && troop->GetStatus() == 1 ? slot : -1;
}

// Renaming, renumbering and disbanding all depend on this: the game must be waiting for input and
// be in the action phase.
bool VRHCTroopListWindow::WaitsForPlayerHere() const
{
    return game.command.waitingForPhase == 1 && game.turn.state.phase == FASE_ACTION_PHASE;
}

// Details and map display need only a selected troop in play. Renaming also needs the game to be
// waiting for the player, and disbanding needs CanDisband to agree as well.
void VRHCTroopListWindow::UpdateButtons()
{
    const int slot = GetSelectedSlot();
    const bool selected = slot >= 0;
    const bool waiting = selected && WaitsForPlayerHere();
    EnableWindow(GetDlgItem(handle, TROOP_LIST_DETAILS_ID), selected ? TRUE : FALSE);
    EnableWindow(GetDlgItem(handle, TROOP_LIST_SHOW_ID), selected ? TRUE : FALSE);
    EnableWindow(GetDlgItem(handle, TROOP_LIST_RENAME_ID), waiting ? TRUE : FALSE);
    EnableWindow(GetDlgItem(handle, TROOP_LIST_DISBAND_ID),
                 waiting && game.CanDisband(country, slot, false) ? TRUE : FALSE);
}

// Fills the drop-down with the numbers on offer and lays it over the selected row; FinishRenumber
// stores the choice. Nothing happens while the number column, bit 0 of the option, is hidden.
void VRHCTroopListWindow::BeginRenumber()
{
    const int slot = GetSelectedSlot();
    if (slot < 0 || !renumber || !WaitsForPlayerHere() || !(list->option & 1u))
        return;
    // The slot is remembered because the selection may have moved on by the time FinishRenumber
    // runs.
    renumberSlot = slot;
    std::vector<int> free;
    game.ListFreeTroopNumbers(country, free);
    const RenumberChoices choices = BuildRenumberChoices(free, game.GetTroop(country, slot)->troopNumber);
    SendMessageA(renumber, CB_RESETCONTENT, 0, 0);
    for (int number : choices.numbers) {
        const std::string text = std::to_string(number);
        // Numbers are padded with spaces to three characters, so 7 becomes two spaces and a 7. The
        // real value goes into the item data, and FinishRenumber need not parse the text.
        const std::string padded = std::string(text.size() < 3 ? 3 - text.size() : 0, ' ') + text;
        const LRESULT at = SendMessageA(renumber, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(padded.c_str()));
        SendMessageA(renumber, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(number));
    }
    // The drop-down is not sorted by Windows, so the entries stand in the order of choices.numbers
    // and its selected index fits.
    SendMessageA(renumber, CB_SETCURSEL, static_cast<WPARAM>(choices.selected), 0);
    const int row = static_cast<int>(SendMessageA(list->GetHandle(), LB_GETCURSEL, 0, 0));
    const int top = static_cast<int>(SendMessageA(list->GetHandle(), LB_GETTOPINDEX, 0, 0));
    // The place is counted from the first visible row: row 12 with row 10 on top lies two row
    // heights down.
    SetWindowPos(renumber, HWND_TOP, 0, ROW_HEIGHT * (row - top), 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetFocus(renumber);
}

// Ends a pending renumbering and is harmless when there is none, so sorting, rebuilding and
// switching country can all call it first.
void VRHCTroopListWindow::FinishRenumber()
{
    if (!renumber || renumberSlot < 0)
        return;
    const int slot = renumberSlot;
    // Cleared before any window call, so a call that comes back here meanwhile finds nothing
    // pending.
    renumberSlot = -1;
    const LRESULT chosen = SendMessageA(renumber, CB_GETCURSEL, 0, 0);
    TroopRecord* troop = country != -1 ? game.GetTroop(country, slot) : nullptr;
    if (chosen != CB_ERR && troop) {
        const LRESULT number = SendMessageA(renumber, CB_GETITEMDATA, static_cast<WPARAM>(chosen), 0);
        // Zero, error values and numbers that do not fit the 16-bit field leave the old number in
        // place.
        if (number > 0 && number <= 0xFFFF)
            troop->troopNumber = static_cast<uint16_t>(number);
    }
    ShowWindow(renumber, SW_HIDE);
    if (list)
        InvalidateRect(list->GetHandle(), nullptr, TRUE);
}

void VRHCTroopListWindow::ShowDetails()
{
    const int slot = GetSelectedSlot();
    if (slot < 0)
        return;
    HWND owner = parent ? parent->GetHandle() : nullptr;
    // The parent is disabled before the dialog is created and enabled when Create returns, so it
    // takes no input in between. Rename does the same.
    if (owner)
        EnableWindow(owner, FALSE);
    VRHCTroopInfoDialog dialog(this, game, country, slot);
    dialog.Create();
    if (owner)
        EnableWindow(owner, TRUE);
}

void VRHCTroopListWindow::Rename()
{
    const int slot = GetSelectedSlot();
    // The state is checked here again and not left to the disabled button, since the method is
    // public.
    if (slot < 0 || !WaitsForPlayerHere())
        return;
    HWND owner = parent ? parent->GetHandle() : nullptr;
    if (owner)
        EnableWindow(owner, FALSE);
    VRHCTroopRenameDialog dialog(this, game, country, slot);
    dialog.Create();
    if (owner)
        EnableWindow(owner, TRUE);
    // Any result but 1 leaves the log, the list and the main window untouched.
    if (dialog.GetResult() != 1)
        return;
    if (game.turn.gameRunning && game.remotePlay.mailGame)
        game.LogTroopNameForMail(slot);
    if (list) {
        InvalidateRect(list->GetHandle(), nullptr, TRUE);
        SetFocus(list->GetHandle());
    }
    if (MainWindowServices* main = game.services.mainWindow)
        main->ReshowUnitInPanel();
}

void VRHCTroopListWindow::ShowOnMap()
{
    const int slot = GetSelectedSlot();
    if (slot < 0)
        return;
    if (MainWindowServices* main = game.services.mainWindow)
        main->ShowAndCentreUnit(country, slot);
}

void VRHCTroopListWindow::Disband()
{
    if (!WaitsForPlayerHere() || country == -1)
        return;
    // Takes the raw row and not GetSelectedSlot, so a missing or unsuitable troop reaches
    // CheckTroopListDisband, which can answer with a text for the player.
    const int reference = GetRowTroop(list ? static_cast<int>(SendMessageA(list->GetHandle(), LB_GETCURSEL, 0, 0)) : -1);
    const int slot = reference < 0 ? -1 : reference >> 16;
    DisbandSituation situation;
    HWND autoMove = FindWindowA(AUTO_MOVE_WINDOW_CLASS, nullptr);
    situation.autoMoveSetting = autoMove && IsWindowVisible(autoMove);
    situation.commandRunning = game.command.inProgress != 0;
    situation.actingCountry = game.command.actingCountry;
    situation.actingSlot = game.command.actingSlot;
    const DisbandStep step = CheckTroopListDisband(game, country, slot, situation);
    HWND owner = parent ? parent->GetHandle() : handle;
    // There are three outcomes: a refusal shows its reason, ASK goes on to the question, and
    // anything else ends silently.
    if (step.kind == DisbandStep::REFUSED) {
        ShowMessageBox(owner, step.text, "注意", MB_OK);
        return;
    }
    if (step.kind != DisbandStep::ASK)
        return;
    EnableWindow(owner, FALSE);
    const int answer = ShowMessageBox(handle, step.text, "解散確認", MB_YESNO);
    EnableWindow(owner, TRUE);
    if (answer != IDYES)
        return;
    // The order matters: DisbandCurrentTroop takes no troop and works on the one set here. The
    // command is finished next, and the action is published last.
    game.SetCommandTroopOnUiThread(country, slot);
    game.DisbandCurrentTroop();
    if (game.hexBitGrid)
        game.hexBitGrid->SetAll();
    game.FinishTroopCommandPlain();
    // Only a running mail game or a network game publishes the action.
    if ((game.turn.gameRunning && game.remotePlay.mailGame) || game.IsNetworkGame())
        game.PublishAction({}, slot, MA_DISBAND_FROM_LIST, 0, 0, 0, 0);
    UpdateButtons();
}

bool VRHCTroopListWindow::AreOptionsVisible() const { return options && IsWindowVisible(options->GetHandle()); }

// Docks the display-items window first, so that it appears in its place, and shows it without
// taking the focus. The button's arrows follow the state.
void VRHCTroopListWindow::ShowOptions(bool show)
{
    if (!options)
        return;
    options->Dock();
    ShowWindow(options->GetHandle(), show ? SW_SHOWNOACTIVATE : SW_HIDE);
    SetDlgItemTextA(handle, TROOP_LIST_OPTIONS_BUTTON_ID, show ? "<<" : ">>");
}

// Equal minimum and maximum widths leave only the height adjustable, from no rows up to one row
// for each of the country's slots. The two border widths belong to the list box.
void VRHCTroopListWindow::LimitSize(MINMAXINFO& info) const
{
    const int border = GetSystemMetrics(SM_CYBORDER);
    const int fixed = WindowWidth();
    const int base = frame.cy + 2 * border + 36;
    info.ptMaxSize.x = info.ptMinTrackSize.x = info.ptMaxTrackSize.x = fixed;
    info.ptMinTrackSize.y = base;
    info.ptMaxTrackSize.y = base + ROW_HEIGHT * game.GetTroopSlotCount(country);
}

// The base must equal LimitSize's, so that dragging stops at whole rows within the limits.
void VRHCTroopListWindow::SnapHeight(WindowMessageRecord& message) const
{
    SnapSizingToRows(message, frame.cy + 2 * GetSystemMetrics(SM_CYBORDER) + 36, ROW_HEIGHT);
}

// Cases that set message.result return 1; those that only react to a message return 0.
int VRHCTroopListWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_DESTROY:
        if (options) {
            DestroyWindow(options->GetHandle());
            // Cleared so that a later move or size message does not reach the destroyed window.
            options = nullptr;
        }
        return 0;
    case WM_SIZE:
        PlaceControls(LOWORD(message.lParam), HIWORD(message.lParam));
        return 0;
    case WM_MOVE:
    case WM_WINDOWPOSCHANGED:
        if (options)
            options->FollowOwner(message);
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
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
        // An empty brush leaves the background unpainted. The rows and skin buttons cover their
        // own areas, and erasing first would flicker.
        message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return 1;
    case UM_CHILD_REBUILD:
        // The pending number is stored before the sort, so it already counts. A zero wParam
        // redraws the rows without sorting; in both cases the number of rows stays as it is.
        // UM_CHILD_REDRAW below fills the list anew.
        FinishRenumber();
        if (message.wParam && country != -1)
            game.BuildSortedTroopList(country, lastSortKey, descending);
        UpdateCountLabel();
        if (list) {
            InvalidateRect(list->GetHandle(), nullptr, TRUE);
            SetFocus(list->GetHandle());
        }
        UpdateButtons();
        message.result = 0;
        return 1;
    case UM_CHILD_REDRAW:
        ShowCountry(ChooseListCountry(game, false));
        message.result = 0;
        return 1;
    case UM_TROOPLIST_SHOW_COUNTRY:
        ShowCountry(static_cast<int>(message.wParam));
        message.result = 0;
        return 1;
    case UM_TROOPLIST_LAYOUT:
        LayoutColumns();
        message.result = 0;
        return 1;
    case UM_TROOPLIST_RENUMBER_DONE:
        FinishRenumber();
        message.result = 0;
        return 1;
    case UM_TROOPLIST_REFRESH:
        UpdateButtons();
        message.result = 0;
        return 1;
    default: return qfCWindow::OnMessage(message);
    }
}

int VRHCTroopListWindow::OnCommand(WindowMessageRecord&, int id, int code)
{
    // The ten header ids map straight to sort keys: 1007 gives key 6.
    if (id >= TROOP_LIST_FIRST_HEADER_ID && id < TROOP_LIST_FIRST_HEADER_ID + TROOP_LIST_COLUMNS) {
        SortByColumn(id - TROOP_LIST_FIRST_HEADER_ID);
        return 1;
    }
    switch (id) {
    case TROOP_LIST_ID:
        if (code == LBN_SELCHANGE) {
            UpdateButtons();
            // The notification carries no position, so the cursor is read. An x from 0 to 23 is
            // the number column, which is leftmost when shown; BeginRenumber itself checks that it
            // is.
            POINT cursor{};
            GetCursorPos(&cursor);
            ScreenToClient(handle, &cursor);
            if (country != -1 && cursor.x >= 0 && cursor.x < 24)
                BeginRenumber();
        } else if (code == LBN_DBLCLK) {
            ShowOnMap();
        }
        return 1;
    case TROOP_LIST_DETAILS_ID: ShowDetails(); return 1;
    case TROOP_LIST_RENAME_ID: Rename(); return 1;
    case TROOP_LIST_SHOW_ID: ShowOnMap(); return 1;
    case TROOP_LIST_DISBAND_ID: Disband(); return 1;
    case TROOP_LIST_OPTIONS_BUTTON_ID:
        // Takes the focus off the button, then leaves the toggling to the parent through a posted
        // message.
        SetFocus(handle);
        if (parent)
            PostMessageA(parent->GetHandle(), UM_MAIN_TOGGLE_TROOP_LIST_OPTIONS, 0, 0);
        return 1;
    case IDOK:
    // Enter and Escape are swallowed, so neither does anything in this window.
    case IDCANCEL: return 1;
    default: return 0;
    }
}
