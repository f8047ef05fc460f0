// VRHCHistoryWindow: the history list, its pages, its display items and its export.
#include "history_window.h"
#include "bitmap.h"
#include "data_path.h"
#include "dc.h"
#include "display_items_window.h"
#include "game.h"
#include "history_view.h"
#include "interface_graphics.h"
#include "info_panel_window.h"
#include "ini.h"
#include "message_box.h"
#include "names.h"
#include "text.h"
#include <commctrl.h>
#include <algorithm>
#include <cstring>

namespace {

// FONT_12 and FONT_12_BOLD are arguments for game.GetFont, not sizes to give to GDI.
constexpr int FONT_12 = 6;
constexpr int FONT_12_BOLD = 7;
// The row bitmap, the image list, WM_MEASUREITEM and the height snapping share this value. A
// 16-pixel icon drawn at y 1 ends at y 16, which leaves y 17 free for the separator line in
// DrawRow.
constexpr int ROW_HEIGHT = 18;
constexpr int BAR_HEIGHT = 20;
// Upper limit for a drawn row: DrawRow copies at most this many pixels, so anything further right
// in a wider row is not painted.
constexpr int ROW_BITMAP_WIDTH = 2048;
constexpr int ICON = 16;
constexpr int FASE_ACTION_PHASE = 5;
constexpr int BAR_ID = 1002;
constexpr int OPTION_CAPTION_ID = 1003;
constexpr COLORREF GRID_GREY = RGB(180, 180, 180);

// key names the INI entry that keeps the column's width between sessions; width is the default
// when Create reads that entry.
struct ColumnSpec {
    const char* caption;
    const char* key;
    int width;
};
// The index here is also the list's subitem number. Fill's texts, the cells in DrawRow and the
// width saving in WM_DESTROY rely on this order, so a column can't be moved here alone.
const ColumnSpec COLUMNS[4] = {{"ターン", "HistoryWinTimeWidth", 54},
                               {"座標", "HistoryWinPosWidth", 54},
                               {"出来事", "HistoryWinActionWidth", 240},
                               {"結果", "HistoryWinResultWidth", 180}};

// kinds is a mask of record kinds, so one check item can switch several kinds together.
struct OptionSpec {
    const char* label;
    uint32_t kinds;
};
// kind must be 0 to 31. The unsigned 1 matters because kind 31 is in use and sets the top bit,
// 0x80000000.
constexpr uint32_t Kind(int kind) { return 1u << kind; }
// Each kind from 0 to 31 occurs in exactly one entry; a kind left out could not be switched on
// from the options window. The first entry, for example, has the mask 0x00800001 for kinds 0 and
// 23. The position also sets the item's control id and its place in the options window.
const OptionSpec OPTIONS[28] = {
    {"生産", Kind(0) | Kind(23)}, {"増援登場", Kind(24)},         {"輸送完了", Kind(31)},
    {"燃料切れ", Kind(21) | Kind(22)}, {"戦闘", Kind(14) | Kind(28)}, {"射撃", Kind(19)},
    {"自爆", Kind(11)},         {"誤射", Kind(15) | Kind(30)},   {"地雷作動", Kind(20)},
    {"機雷作動", Kind(18)},     {"占領", Kind(3)},               {"変形", Kind(2)},
    {"破壊", Kind(12)},         {"修復", Kind(1)},               {"補強", Kind(27)},
    {"合流", Kind(7)},          {"分散", Kind(8)},               {"武装交換", Kind(6)},
    {"妨害", Kind(13)},         {"ﾄｰﾁｶ設営", Kind(9)},           {"架橋", Kind(10)},
    {"道路施設", Kind(26)},     {"補給", Kind(4)},               {"補充", Kind(5)},
    {"修理", Kind(25)},         {"解散", Kind(17)},              {"地雷除去", Kind(29)},
    {"機雷掃海", Kind(16)},
};

// For a child window the menu argument of CreateWindowExA carries the control id, which GetDlgItem
// and the command messages use later. The font must be sent separately because a new control
// starts with the system font.
HWND MakeControl(HWND parent, const char* className, const char* text, DWORD style, int x, int y, int w, int h, int id,
                 HFONT font)
{
    HWND control = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// Estimated pixel width of an element list: its right end from the cell's left.
int EstimatedWidth(const std::vector<HistoryCellElement>& elements)
{
    // Text is taken as 6 pixels per byte, so a two-byte character counts as 12. A PARTY at x 0
    // with a 10-byte name gives 17 + 60 = 77, where 17 is the icon and its gap as in DrawRow. An
    // empty list gives 0.
    int right = 0;
    for (const HistoryCellElement& element : elements) {
        int end = element.x;
        switch (element.kind) {
        case HistoryCellElement::TEXT: end += 6 * static_cast<int>(element.text.size()); break;
        case HistoryCellElement::PARTY: end += 17 + 6 * static_cast<int>(element.text.size()); break;
        // A flat width, whatever the length of the element's text.
        case HistoryCellElement::UNKNOWN_PARTY: end += 59; break;
        default: end += ICON; break;
        }
        // Takes the furthest right end, so the result doesn't depend on the order of the elements.
        right = std::max(right, end);
    }
    return right;
}

// Rounds up to whole 6-pixel blanks: 77 becomes 82 / 6 = 13 blanks, and 0 gives an empty string.
// More than 127 blanks are never made, so very wide cells are underestimated.
std::string Blanks(int width) { return std::string(static_cast<size_t>(std::min(127, (width + 5) / 6)), ' '); }

} // namespace

// The list view: it owns the row bitmap and skips erasing while rows fill its client area.
class VRHCHistoryListView : public qfCWindow {
public:
    explicit VRHCHistoryListView(qfCWindow* parent) : qfCWindow(WC_LISTVIEWA, parent, HISTORY_LIST_ID) {}
    ~VRHCHistoryListView() override
    {
        // DrawRow puts the old bitmap back into its DC before it returns, so the bitmap is not
        // selected anywhere when it is deleted here.
        if (rowBitmap)
            DeleteObject(rowBitmap);
    }
    int OnMessage(WindowMessageRecord& message) override
    {
        if (message.msg != WM_ERASEBKGND)
            return 0;
        RECT client{};
        GetClientRect(handle, &client);
        const LRESULT count = SendMessageA(handle, LVM_GETITEMCOUNT, 0, 0);
        // With more row height than client height the rows cover everything, and erasing first
        // would just flicker. In a client 358 high, 20 rows (360) skip the erase, while 19 rows
        // (342) still need it for the blank strip below them.
        if (ROW_HEIGHT * count > client.bottom) {
            message.result = 1;
            return 1;
        }
        return 0;
    }
    HBITMAP RowBitmap()
    {
        // Made on first use and then shared by all rows. The screen DC is needed because a fresh
        // memory DC holds a monochrome bitmap, and a bitmap compatible with that would lose the
        // colours.
        if (!rowBitmap) {
            HDC screen = GetDC(nullptr);
            rowBitmap = CreateCompatibleBitmap(screen, ROW_BITMAP_WIDTH, ROW_HEIGHT);
            ReleaseDC(nullptr, screen);
        }
        return rowBitmap;
    }

private:
    HBITMAP rowBitmap = nullptr;
};

// The window opens on the page of the current turn: turn 37 gives page 3. page has to be set
// before Create runs, since FillPages selects it in the combo box.
VRHCHistoryWindow::VRHCHistoryWindow(qfCWindow* parent, VRHCGame& game)
    : VRHCInfoWindow(VRHC_HISTORYWINDOW_CNAME, parent, game, UM_MAIN_CLOSE_HISTORY), page(game.turn.state.turn / 10)
{
    Create();
}

VRHCHistoryWindow::~VRHCHistoryWindow()
{
    if (rowHeightImages)
        ImageList_Destroy(rowHeightImages);
}

HWND VRHCHistoryWindow::GetList() const { return list ? list->GetHandle() : nullptr; }

// Maps a visible row to its index in the game's history, which Fill stored as the item's lParam.
// The two numbers differ as soon as a record is filtered out. A row past the end gives -1, which
// DrawRow relies on for the last row.
int VRHCHistoryWindow::GetRowRecord(int row) const
{
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!list || !SendMessageA(list->GetHandle(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)))
        return -1;
    return static_cast<int>(item.lParam);
}

bool VRHCHistoryWindow::Create()
{
    title = "履歴";
    style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPSIBLINGS;
    exStyle = WS_EX_TOOLWINDOW;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RECT frame{0, 0, 0, 0};
    // Adjusting an empty rectangle yields just the frame's thickness, so 548 and 378 below are
    // client sizes: 378 is the 20-pixel bar plus 358 for the list.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const POINT origin = DefaultInfoWindowOrigin(game, parent);
    x = origin.x;
    y = origin.y;
    width = 548 + GetSystemMetrics(SM_CXVSCROLL) + (frame.right - frame.left);
    height = 378 + (frame.bottom - frame.top);
    if (!qfCWindow::Create())
        return false;
    RestorePlacement(VRHC_HISTORYWINDOW_CNAME, true, false);
    RECT placed{};
    // The rectangle is read back from the window because RestorePlacement may have changed it from
    // the x, y, width and height set above.
    GetWindowRect(handle, &placed);
    MoveInWorkArea(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top, TRUE, WAF_WHOLE);

    RECT client{};
    // Read after the placement is final, so that the controls are created for the window's real
    // size.
    GetClientRect(handle, &client);
    HFONT font = game.GetFont(FONT_12);
    MakeControl(handle, "Static", "", 0, 0, 0, client.right, BAR_HEIGHT, BAR_ID, font);
    MakeControl(handle, "Button", ">>", BS_PUSHBUTTON, client.right - 16, 0, 16, 16, HISTORY_OPTIONS_BUTTON_ID, font);
    MakeControl(handle, "ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL, 0, 0, 106, 128, HISTORY_PAGE_LIST_ID, font);
    // Needs the combo box, which it finds by its id, so it can't run earlier.
    FillPages();
    MakeControl(handle, "Button", "ﾃｷｽﾄ出力", BS_PUSHBUTTON, client.right - 106, 0, 80, 20, HISTORY_EXPORT_BUTTON_ID,
                font);

    HWND view = MakeControl(handle, WC_LISTVIEWA, "",
                            LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_NOSORTHEADER | LVS_SHOWSELALWAYS, 0, BAR_HEIGHT,
                            client.right, client.bottom - BAR_HEIGHT, HISTORY_LIST_ID, font);
    // Fill, DrawRow and GetRowRecord return early while list is null, so messages that arrive
    // during the creation of the controls do no harm.
    list = new VRHCHistoryListView(this);
    list->Attach(view, false);
    // Rows follow the small-icon height too; an 18-pixel image list keeps them 18 high everywhere.
    rowHeightImages = ImageList_Create(1, ROW_HEIGHT, ILC_COLOR, 1, 1);
    SendMessageA(view, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(rowHeightImages));
    HWND header = reinterpret_cast<HWND>(SendMessageA(view, LVM_GETHEADER, 0, 0));
    SendMessageA(header, WM_SETFONT, reinterpret_cast<WPARAM>(game.GetFont(FONT_12_BOLD)), FALSE);
    for (int i = 0; i < 4; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<char*>(COLUMNS[i].caption);
        // A saved width below 10 is raised to 10, so a column dragged shut can still be seen and
        // grabbed the next time.
        column.cx = std::max(10, qfCIniEntry(INI_ENVIRONMENT, COLUMNS[i].key).ReadInt(COLUMNS[i].width));
        column.iSubItem = i;
        SendMessageA(view, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    RECT headerRect{};
    GetWindowRect(header, &headerRect);
    RECT outer{};
    GetWindowRect(handle, &outer);
    // The part of the window's height that is neither bar nor rows: frame and caption plus the
    // column header. A window that shows n full rows is snapBase + 20 + 18n high.
    snapBase = (outer.bottom - outer.top) - client.bottom + (headerRect.bottom - headerRect.top);

    std::vector<DisplayItem> items;
    // Two columns, filled left to right: even entries at x 4, odd ones at x 76, 16 pixels per
    // line. Entry 5, for example, lands at x 76, y 20 + 16 * 2 = 52.
    for (int i = 0; i < 28; ++i)
        items.push_back({HISTORY_FIRST_OPTION_ID + i, OPTIONS[i].label, OPTIONS[i].kinds, i % 2 == 0 ? 4 : 76,
                         20 + 16 * (i / 2)});
    // UM_CHILD_REBUILD is the message this window answers with Fill, which compares the display
    // option with the one last shown.
    options = new VRHCDisplayItemsWindow(VRHC_HISTORYOPTIONWINDOW_CNAME, parent, this, OPTION_CAPTION_ID,
                                         std::move(items), SIZE{142, 242}, game.settings.historyOption,
                                         UM_CHILD_REBUILD, font);
    options->Create();

    // Rows and button state are set before the window is shown, so it doesn't first appear empty.
    Fill();
    UpdateExportButton();
    SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(handle);
    return true;
}

void VRHCHistoryWindow::FillPages()
{
    // Remembers the turn the labels were made for; Fill compares it with the current turn to
    // notice that the pages are out of date.
    pageListTurn = game.turn.state.turn;
    HWND pages = GetDlgItem(handle, HISTORY_PAGE_LIST_ID);
    SendMessageA(pages, CB_RESETCONTENT, 0, 0);
    for (const std::string& label : HistoryPageLabels(pageListTurn))
        SendMessageA(pages, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
    // The combo box index is the page number, since the labels start at page 0 and leave none out.
    // OnCommand depends on this when it reads the selection back.
    SendMessageA(pages, CB_SETCURSEL, static_cast<WPARAM>(page), 0);
}

// Works incrementally: while turn, mask and option stay the same, just the records added since the
// last call are tested and appended. With examined 120 and a count of 125 it looks at records 120
// to 124. A change in any of the three empties the list and starts again from record 0.
void VRHCHistoryWindow::Fill()
{
    if (!list)
        return;
    const uint8_t mask = HistoryViewerMask(game.turn.state.viewpointCountry);
    const uint32_t option = static_cast<uint32_t>(game.settings.historyOption);
    const int count = game.GetHistoryCount();
    bool rebuild = false;
    if (game.turn.state.turn != pageListTurn) {
        // A new turn moves the list to that turn's page, even if the user had chosen an older one.
        page = game.turn.state.turn / 10;
        FillPages();
        rebuild = true;
    }
    HWND view = list->GetHandle();
    if (mask != shownMask || option != shownOption || rebuild) {
        shownMask = mask;
        shownOption = option;
        // Must go together with deleting the rows: without the reset old records would be missing,
        // and without the deletion they would be listed twice.
        examined = 0;
        SendMessageA(view, LVM_DELETEALLITEMS, 0, 0);
    }
    const HistoryTurnRange range = HistoryPageTurns(page, game.turn.state.turn);
    HistoryRecord record{};
    for (int i = examined; i < count; ++i) {
        if (!game.GetHistoryRecord(i, record) || !IsHistoryRowShown(record, range, mask, option))
            continue;
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = static_cast<int>(SendMessageA(view, LVM_GETITEMCOUNT, 0, 0));
        // The history index, not the row number; DrawRow and GetRowRecord fetch the record through
        // it.
        item.lParam = i;
        // The texts set here are never painted, as DrawRow draws from the record. They give the
        // list control something as wide as the drawn content to measure when it fits a column to
        // its text.
        item.pszText = const_cast<char*>("000");
        const int row = static_cast<int>(SendMessageA(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        const std::string texts[3] = {"000,000", Blanks(EstimatedWidth(LayoutHistoryEvent(record, mask, 0))),
                                      Blanks(EstimatedWidth(LayoutHistoryResult(record, mask, 0)))};
        // Inserting an item sets column 0 alone; the other columns need a call each.
        for (int sub = 1; sub <= 3; ++sub) {
            LVITEMA text{};
            text.iSubItem = sub;
            text.pszText = const_cast<char*>(texts[sub - 1].c_str());
            SendMessageA(view, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&text));
        }
    }
    // Records that were filtered out count as examined too. They are tested again only after a
    // rebuild, which is why each change of filter must cause one.
    examined = count;
}

// Both conditions can change while the window is open, so this runs again on each UM_CHILD_REDRAW.
void VRHCHistoryWindow::UpdateExportButton()
{
    const bool enabled = game.command.waitingForPhase == 1 && game.turn.state.phase == FASE_ACTION_PHASE;
    EnableWindow(GetDlgItem(handle, HISTORY_EXPORT_BUTTON_ID), enabled ? TRUE : FALSE);
}

// With an empty path the user is asked for one; a given path skips the dialog but not the
// overwrite question. The export uses the mask and option of the list as last filled, but covers
// all turns rather than the chosen page.
void VRHCHistoryWindow::ExportText(const std::string& chosenPath)
{
    std::string path = chosenPath;
    if (path.empty()) {
        char file[MAX_PATH] = {};
        // The length is bounded because the name may fill its field with no terminating zero.
        const std::string mapName(game.map.header.mapName, strnlen(game.map.header.mapName, sizeof game.map.header.mapName));
        // The buffer serves twice: the dialog shows its content as the suggested name, such as
        // mapname_12.txt on turn 12, and returns the chosen path in it.
        CopyTextField(file, sizeof file, FormatText("%s_%d.txt", mapName.c_str(), game.turn.state.turn).c_str());
        std::string folder;
        BuildDataPath(folder, "", DF_ROOT);
        folder += "data";
        OPENFILENAMEA dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = parent ? parent->GetHandle() : handle;
        dialog.lpstrFilter = "ﾃｷｽﾄﾌｧｲﾙ(*.txt)\0*.txt\0";
        dialog.lpstrFile = file;
        dialog.nMaxFile = sizeof file;
        dialog.lpstrInitialDir = folder.c_str();
        dialog.lpstrTitle = "履歴テキストの出力";
        dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        if (!GetSaveFileNameA(&dialog))
            return;
        path = file;
    }
    HWND owner = parent ? parent->GetHandle() : handle;
    // The dialog flags don't include Windows' own overwrite prompt, so this one question serves
    // both a chosen and a given path. Any answer but Yes leaves the file alone.
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES &&
        ShowMessageBox(owner, "同じ名前のファイルが存在しています。\n上書きしますか？", "確認", MB_YESNO) != IDYES)
        return;
    std::string error;
    if (!ExportHistoryText(game, path, shownMask, shownOption, error))
        ShowMessageBox(owner, error.c_str(), "警告", MB_OK | MB_ICONWARNING);
}

void VRHCHistoryWindow::ToggleOptions()
{
    SetFocus(handle);
    // The label is set for the state to come: visible options are about to be hidden, so the
    // button gets ">>". The posted message leaves the actual switch to the parent.
    SetDlgItemTextA(handle, HISTORY_OPTIONS_BUTTON_ID, AreOptionsVisible() ? ">>" : "<<");
    if (parent)
        PostMessageA(parent->GetHandle(), UM_MAIN_TOGGLE_HISTORY_OPTIONS, 0, 0);
}

bool VRHCHistoryWindow::AreOptionsVisible() const { return options && IsWindowVisible(options->GetHandle()); }

void VRHCHistoryWindow::ShowOptions(bool show)
{
    if (!options)
        return;
    // Docked while still hidden, so that it doesn't appear at an old position and then jump.
    // Showing it without activation leaves the focus where it was.
    options->Dock();
    ShowWindow(options->GetHandle(), show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void VRHCHistoryWindow::Layout(int w, int h)
{
    // The flags choose what changes: the buttons keep their size and move with the right edge,
    // while the bar and the list keep their position and are resized.
    auto place = [this](int id, int left, int top, int cx, int cy, UINT flags) {
        SetWindowPos(GetDlgItem(handle, id), nullptr, left, top, cx, cy, flags | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    place(HISTORY_OPTIONS_BUTTON_ID, w - 16, 0, 0, 0, SWP_NOSIZE);
    place(BAR_ID, 0, 0, w, BAR_HEIGHT, SWP_NOMOVE);
    place(HISTORY_EXPORT_BUTTON_ID, w - 106, 0, 0, 0, SWP_NOSIZE);
    place(HISTORY_LIST_ID, 0, 0, w, h - BAR_HEIGHT, SWP_NOMOVE);
    if (options)
        options->Dock();
}

void VRHCHistoryWindow::SnapHeight(WindowMessageRecord& message)
{
    SnapSizingToRows(message, snapBase + BAR_HEIGHT, ROW_HEIGHT);
}

// Paints the row into the shared bitmap and copies it to the screen in one step, which avoids
// flicker. Positions inside are relative to the row's left edge and to y 0.
void VRHCHistoryWindow::DrawRow(const DRAWITEMSTRUCT& item)
{
    if (!list)
        return;
    const int index = static_cast<int>(item.itemData);
    HistoryRecord record{};
    if (index < 0 || !game.GetHistoryRecord(index, record))
        return;
    HWND view = list->GetHandle();
    const int rowWidth = std::min<int>(ROW_BITMAP_WIDTH, item.rcItem.right - item.rcItem.left);
    HDC dc = CreateCompatibleDC(item.hDC);
    HGDIOBJ oldBitmap = SelectObject(dc, list->RowBitmap());
    const RECT whole{0, 0, ROW_BITMAP_WIDTH, ROW_HEIGHT};
    FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(FONT_12));
    SetBkMode(dc, TRANSPARENT);
    qfCDC target(dc);
    qfCBitmap* icons = game.GetInterfaceBitmap(IB_CATEGORY);

    auto drawText = [&](int x, const std::string& text, const RECT& cell, COLORREF colour) {
        RECT box{x, 3, cell.right, ROW_HEIGHT};
        SetTextColor(dc, colour);
        DrawTextA(dc, text.c_str(), -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    };
    auto drawIcon = [&](int x, int party) {
        // Drops the top bit, so 0x82 is treated as country 2.
        const int country = (party == 0 ? record.country0 : record.country1) & 0x7F;
        const WeaponRecord* weapon = game.GetWeapon(party == 0 ? record.weapon0 : record.weapon1);
        const int column = weapon ? weapon->GetWeaponTypeWithForm(true) : 0;
        // Row 0 of the icon sheet is for no country and country c uses row c + 1; an unknown
        // weapon falls back to column 0. Country 2 with column 5 takes the source square from (80,
        // 48) to (96, 64).
        const int row = country >= 8 ? 0 : country + 1;
        if (icons && !icons->IsEmpty())
            target.DrawBitmapTransparent(x, 1, icons->GetHandle(),
                                         RECT{column * ICON, row * ICON, (column + 1) * ICON, (row + 1) * ICON},
                                         QF_DEFAULT_KEY);
    };
    auto drawUnknown = [&](int x, const RECT& cell) {
        const RECT square{x, 1, x + ICON, 1 + ICON};
        FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // The mark is drawn four times, shifted over a 2 by 2 pixel square, to make its strokes
        // thicker.
        for (POINT offset : {POINT{2, 2}, POINT{3, 3}, POINT{2, 3}, POINT{3, 2}}) {
            RECT mark{x + offset.x, 1 + offset.y, cell.right, ROW_HEIGHT};
            SetTextColor(dc, RGB(255, 255, 255));
            DrawTextA(dc, "？", -1, &mark, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
    };
    auto drawCell = [&](const std::vector<HistoryCellElement>& elements, const RECT& cell) {
        // Text is limited by its own box, but icons and tiles are not; the clip region keeps them
        // from running into the next column. Windows copies the region on selection, so deleting
        // it afterwards is fine.
        HRGN clip = CreateRectRgn(cell.left, 0, cell.right, ROW_HEIGHT);
        SelectClipRgn(dc, clip);
        for (const HistoryCellElement& element : elements) {
            switch (element.kind) {
            case HistoryCellElement::TEXT: drawText(element.x, element.text, cell, RGB(0, 0, 0)); break;
            case HistoryCellElement::PARTY:
                drawIcon(element.x, element.party);
                drawText(element.x + 17, element.text, cell, RGB(0, 0, 0));
                break;
            case HistoryCellElement::PARTY_ICON: drawIcon(element.x, element.party); break;
            case HistoryCellElement::UNKNOWN_PARTY:
                drawUnknown(element.x, cell);
                drawText(element.x + 17, element.text, cell, RGB(0, 0, 0));
                break;
            case HistoryCellElement::UNKNOWN_ICON: drawUnknown(element.x, cell); break;
            case HistoryCellElement::TILE:
                game.DrawTerrainTile(target, element.x, 1, element.terrain, element.ownerRow, false, ICON);
                break;
            }
        }
        SelectClipRgn(dc, nullptr);
        DeleteObject(clip);
    };

    RECT cells[4];
    for (int sub = 0; sub < 4; ++sub) {
        RECT rect{};
        // LVM_GETSUBITEMRECT takes its input in the rectangle it fills: the subitem in top, the
        // wanted part in left. LVIR_LABEL is used because LVIR_BOUNDS would return the whole row
        // for subitem 0.
        rect.top = sub;
        rect.left = LVIR_LABEL;
        SendMessageA(view, LVM_GETSUBITEMRECT, item.itemID, reinterpret_cast<LPARAM>(&rect));
        // Subtracting the row's left edge turns list coordinates into bitmap coordinates, also
        // when the list is scrolled sideways.
        cells[sub] = RECT{rect.left - item.rcItem.left, 0, rect.right - item.rcItem.left, ROW_HEIGHT};
    }
    drawCell({{HistoryCellElement::TEXT, cells[0].left, FormatText("%03d", record.turn)}}, cells[0]);
    drawCell({{HistoryCellElement::TEXT, cells[1].left, FormatText("%03d,%03d", record.col, record.row)}}, cells[1]);
    // Uses the mask the rows were filtered with, so a row never shows its parties for a different
    // viewer than the one it was listed for.
    drawCell(LayoutHistoryEvent(record, shownMask, cells[2].left), cells[2]);
    drawCell(LayoutHistoryResult(record, shownMask, cells[3].left), cells[3]);

    HPEN grey = CreatePen(PS_SOLID, 1, GRID_GREY);
    HGDIOBJ oldPen = SelectObject(dc, grey);
    for (const RECT& cell : cells) {
        MoveToEx(dc, cell.right - 1, 0, nullptr);
        LineTo(dc, cell.right - 1, ROW_HEIGHT);
    }
    // A black line where the turn changes below this row.
    bool turnChanges = false;
    // Compares with the next listed row, not the next record, as filtered records have no row. The
    // last row gets -1 and keeps the grey line.
    const int nextRecord = GetRowRecord(static_cast<int>(item.itemID) + 1);
    HistoryRecord next{};
    if (nextRecord >= 0 && game.GetHistoryRecord(nextRecord, next))
        turnChanges = next.turn != record.turn;
    SelectObject(dc, turnChanges ? GetStockObject(BLACK_PEN) : grey);
    MoveToEx(dc, 0, ROW_HEIGHT - 1, nullptr);
    LineTo(dc, rowWidth, ROW_HEIGHT - 1);
    // The grey pen must be out of the DC before it can be deleted.
    SelectObject(dc, oldPen);
    DeleteObject(grey);

    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, rowWidth, ROW_HEIGHT, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldFont);
    // Releases the shared bitmap, which can be selected into just one DC at a time; the next row
    // needs it again.
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
}

// Cases that return 1 have dealt with the message and set message.result; those that return 0 let
// normal handling go on.
int VRHCHistoryWindow::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_DESTROY:
        // WM_DESTROY reaches a window before its children are destroyed, so the list can still
        // report its column widths.
        if (list) {
            for (int i = 0; i < 4; ++i) {
                const int widthNow = static_cast<int>(SendMessageA(list->GetHandle(), LVM_GETCOLUMNWIDTH, i, 0));
                qfCIniEntry(INI_ENVIRONMENT, COLUMNS[i].key).WriteInt(widthNow);
            }
        }
        if (options) {
            DestroyWindow(options->GetHandle());
            // Cleared so that later move and size messages no longer reach for the destroyed
            // window.
            options = nullptr;
        }
        return 0;
    case WM_SIZE:
        Layout(LOWORD(message.lParam), HIWORD(message.lParam));
        return 0;
    case WM_MOVE:
    case WM_WINDOWPOSCHANGED:
        if (options)
            options->FollowOwner(message);
        return 0;
    case WM_GETMINMAXINFO:
        // Just the minimum width is changed; the minimum height stays as Windows filled it in.
        reinterpret_cast<MINMAXINFO*>(message.lParam)->ptMinTrackSize.x = 220;
        message.result = 0;
        return 1;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(message.lParam)->itemHeight = ROW_HEIGHT;
        message.result = TRUE;
        return 1;
    case WM_DRAWITEM:
        if (message.wParam == HISTORY_LIST_ID) {
            DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.lParam));
            message.result = TRUE;
            return 1;
        }
        return 0;
    case WM_SIZING:
        SnapHeight(message);
        // TRUE tells Windows that the sizing rectangle was handled here, so the snapped height is
        // used.
        message.result = TRUE;
        return 1;
    case UM_CHILD_REBUILD:
        Fill();
        message.result = 0;
        return 1;
    case UM_CHILD_REDRAW:
        UpdateExportButton();
        message.result = 0;
        return 1;
    default:
        return qfCWindow::OnMessage(message);
    }
}

int VRHCHistoryWindow::OnCommand(WindowMessageRecord&, int id, int code)
{
    switch (id) {
    case HISTORY_OPTIONS_BUTTON_ID: ToggleOptions(); return 1;
    case HISTORY_PAGE_LIST_ID:
        if (code == CBN_SELCHANGE) {
            const LRESULT chosen = SendMessageA(GetDlgItem(handle, HISTORY_PAGE_LIST_ID), CB_GETCURSEL, 0, 0);
            if (chosen != CB_ERR) {
                page = static_cast<int>(chosen);
                // Forces a rebuild, as Fill doesn't compare the page itself. It works because
                // HistoryViewerMask always has at least one bit set, so 0 never equals the new
                // mask.
                shownMask = 0;
                Fill();
            }
        }
        return 1;
    case HISTORY_EXPORT_BUTTON_ID: ExportText(); return 1;
    default: return 0;
    }
}

int VRHCHistoryWindow::OnNotify(WindowMessageRecord&, WPARAM, NMHDR* header)
{
    if (header && header->code == HDN_DIVIDERDBLCLICKA && list) {
        // The cells are drawn by DrawRow and shortened to their column's width, so the whole list
        // is repainted when a header divider is double-clicked.
        InvalidateRect(list->GetHandle(), nullptr, TRUE);
        UpdateWindow(list->GetHandle());
    }
    return 0;
}
