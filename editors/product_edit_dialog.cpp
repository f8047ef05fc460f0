// The production-type editor: the two weapon lists, their filters and sorts, moving weapons between
// them, the summary panel and saving the type.
#include "product_edit_dialog.h"
#include "catalogue_records.h"
#include "data_path.h"
#include "dialog_helpers.h"
#include "error.h"
#include "app.h"
#include "game.h"
#include "list_scrolling.h"
#include "message_box.h"
#include "dialog_pictures.h"
#include "names.h"
#include "resource.h"
#include "skin_button.h"
#include "text.h"
#include "weapon_info_dialog.h"
#include "work_area.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Edits a copy of one user production type and hands it to the game when the save button runs
// UpdateData(true). OnCommand turns notifications into filtering, sorting or moving: RebuildLists
// refills both lists from the copy, SortList reorders a list's item data in place, and
// MoveSelected changes copy and lists together. The item data of a line is all DrawLine needs to
// find its weapon. The background bitmap doubles as a canvas: the constructor keeps a clean piece
// of it, PaintSummary draws the totals into it, and OnMessage paints the window from it.
constexpr int CLIENT_WIDTH = 784;
constexpr int CLIENT_HEIGHT = 544;
constexpr int LINE_HEIGHT = 18;
constexpr int LIST_TOP = 140;
// Follows from the list height and LINE_HEIGHT: 360 / 18 = 20. The scroll clamp in MoveSelected
// and the empty-area painting in OnMessage depend on it.
constexpr int VISIBLE_LINES = 20;
// Size of the selection buffer in MoveSelected, and so the largest number of lines one move takes.
constexpr int MAX_MOVED = 2000;
constexpr int NAME_BYTES = 14;
// In the coordinates of the background picture: 384 pixels wide and 36 high.
constexpr RECT PANEL{388, 38, 772, 74};

// An owner-drawn weapon list: the dialog paints its lines; scrolling repaints it whole, so that the
// backgrounds cut from the dialog's picture stay in place.
class VRHCWeaponListBox : public qfCListBox {
public:
    VRHCWeaponListBox(qfCWindow* parent, int id, int x, int width, std::function<void(DRAWITEMSTRUCT*)> draw)
        : qfCListBox(parent, id,
                     WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT |
                         LBS_OWNERDRAWFIXED | LBS_EXTENDEDSEL),
          draw(std::move(draw))
    {
        // The scroll bar's width is added on top, so that the lines keep the full width DrawLine
        // paints.
        CreateAt({x, LIST_TOP, width + GetSystemMetrics(SM_CXVSCROLL), 360});
        SendMessageA(handle, LB_SETITEMHEIGHT, 0, LINE_HEIGHT);
    }
    void OnDrawItem(DRAWITEMSTRUCT* item) override { draw(item); }
    int OnMessage(WindowMessageRecord& message) override
    {
        // A line's background depends on its position in the box, so pixels shifted by a scroll
        // would show the wrong part of the picture. The message still goes on to the base class,
        // which does the scrolling.
        if (ScrollsListLines(message))
            InvalidateRect(handle, nullptr, FALSE);
        return qfCListBox::OnMessage(message);
    }

private:
    std::function<void(DRAWITEMSTRUCT*)> draw;
};

// The name edit: at most 14 bytes, and none of the characters a file name cannot hold.
WNDPROC editProc = nullptr;
LRESULT CALLBACK NameEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // strchr also finds the terminating zero of its string, so the test against 0 lets that
    // character through. Returning 0 swallows the key; the rest goes to the edit's own procedure.
    if (msg == WM_CHAR && wParam < 128 && std::strchr(".\\/:;*?\"<>|", static_cast<int>(wParam)) && wParam != 0)
        return 0;
    return CallWindowProcA(editProc, edit, msg, wParam, lParam);
}

}  // namespace

VRHCProductEditDialog::VRHCProductEditDialog(qfCWindow* parent, VRHCGame& game, int slot)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_PICTURE_POPUP), parent, nullptr), game(game), slot(slot)
{
    // When the game has no such type, the value-initialized copy stays as it is and editing starts
    // from that.
    if (const ProductionTypeRecord* type = game.GetProductionType(USER_PRODUCTION_TYPE_FIRST + slot))
        working = *type;
    LoadDialogPicture(background, "edit_bg.bmp");
    LoadDialogPicture(buttons, "edit_btn.bmp");
    LoadDialogPicture(icons, "category.bmp");
    if (!background.IsEmpty()) {
        HDC screen = GetDC(nullptr);
        // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would
        // give a monochrome panel.
        panel = CreateCompatibleBitmap(screen, PANEL.right - PANEL.left, PANEL.bottom - PANEL.top);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, panel);
        CopyPicture(background, dc, 0, 0, PANEL.left, PANEL.top, PANEL.right - PANEL.left, PANEL.bottom - PANEL.top);
        // A bitmap can be selected into one DC at a time, so the panel is released here for its
        // later use in PaintSummary.
        SelectObject(dc, old);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
}

VRHCProductEditDialog::~VRHCProductEditDialog()
{
    // Stays null when the background picture did not load.
    if (panel)
        DeleteObject(panel);
}

int VRHCProductEditDialog::OnInitDialog()
{
    SetWindowTextA(handle, "生産タイプ編集");   // no caption bar: the title names the window in the task list
    PlaceOnOwner(*this, CLIENT_WIDTH, CLIENT_HEIGHT);
    RestorePlacement("ProductEdit", false, false);
    HWND name = MakeControl(handle, "Edit", "", ES_AUTOHSCROLL | WS_TABSTOP, 113, 16, 110, 16, PEC_NAME,
                            game.GetFont(6));
    SendMessageA(name, EM_LIMITTEXT, NAME_BYTES, 0);
    // The returned previous procedure must be kept, since NameEditProc forwards to it everything
    // it does not swallow.
    editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(name, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NameEditProc)));
    HWND filter = MakeControl(handle, "ComboBox", "",
                              CBS_DROPDOWNLIST | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 112, 40, 180, 256,
                              PEC_TYPE_FILTER, game.GetFont(4));
    SetWindowLongA(filter, GWL_EXSTYLE, GetWindowLongA(filter, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    LRESULT line = SendMessageA(filter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("全兵器タイプ"));
    // The filter value travels as item data, so TypeFilter does not depend on the order of the
    // lines.
    SendMessageA(filter, CB_SETITEMDATA, static_cast<WPARAM>(line), PRODUCT_ALL_TYPES);
    for (int type : FilterWeaponTypes()) {
        line = SendMessageA(filter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetWeaponTypeName(type)));
        SendMessageA(filter, CB_SETITEMDATA, static_cast<WPARAM>(line), type);
    }
    SendMessageA(filter, CB_SETCURSEL, 0, 0);
    for (int k = 0; k < PRODUCT_LAYERS; ++k)
        new VRHCEditCommandButton(this, k, PEC_FIRST_LAYER + k, 8 + 48 * k, 68);
    new VRHCEditCommandButton(this, 13, PEC_LEFT_BY_TYPE, 8, 120);
    new VRHCEditCommandButton(this, 14, PEC_LEFT_BY_NAME, 126, 120);
    new VRHCEditCommandButton(this, 15, PEC_LEFT_BY_PRICE, 326, 120);
    new VRHCEditCommandButton(this, 11, PEC_RIGHT_BY_TYPE, 438, 120);
    new VRHCEditCommandButton(this, 12, PEC_RIGHT_BY_NAME, 556, 120);
    new VRHCWeaponListBox(this, PEC_LEFT_LIST, 8, 362, [this](DRAWITEMSTRUCT* item) { DrawLine(PEC_LEFT_LIST, item); });
    new VRHCWeaponListBox(this, PEC_RIGHT_LIST, 438, 318,
                          [this](DRAWITEMSTRUCT* item) { DrawLine(PEC_RIGHT_LIST, item); });
    new VRHCEditCommandButton(this, 7, PEC_REMOVE, 128, 506);
    new VRHCEditCommandButton(this, 6, PEC_ADD, 248, 506);
    new VRHCEditCommandButton(this, 8, PEC_DETAILS, 408, 506);
    new VRHCEditCommandButton(this, 9, PEC_SAVE, 568, 506);
    new VRHCEditCommandButton(this, 10, PEC_CLOSE, 680, 506);
    // The pushed faces must agree with layerMask, which starts as PRODUCT_ALL_LAYERS; from then on
    // OnCommand flips a bit and its face together.
    for (int k = 0; k < PRODUCT_LAYERS; ++k)
        if (auto* button = dynamic_cast<qfCBitmapButton*>(qfCWindow::FromHandle(GetDlgItem(handle, PEC_FIRST_LAYER + k))))
            button->alwaysPushed = 1;
    PressSortButton(PEC_LEFT_LIST, leftKey);
    PressSortButton(PEC_RIGHT_LIST, rightKey);
    return 0;
}

int VRHCProductEditDialog::UpdateData(bool save)
{
    if (save) {
        char text[64] = "";
        GetDlgItemTextA(handle, PEC_NAME, text, sizeof text);
        const std::string name = TrimTrailingSpaces(text);
        // An empty name stops the save before the copy, the game or the changed flag is touched,
        // so the user can type a name and try again.
        if (name.empty()) {
            ShowMessageBox(handle, "生産タイプ名を入力してください。", "注意", MB_OK);
            return 0;
        }
        // Clearing the field first removes the tail of a longer old name, and copying at most one
        // byte less than the field keeps a closing zero.
        std::memset(working.name, 0, sizeof working.name);
        std::memcpy(working.name, name.data(), std::min(name.size(), sizeof working.name - 1));
        // The copy has to reach the game first, because SaveUserProductionTypes is given no record
        // of its own.
        game.SetUserProductionType(slot, working);
        if (!game.SaveUserProductionTypes())
            ShowMessageBox(handle, "生産タイプのファイルを保存できませんでした。", "警告", MB_OK | MB_ICONWARNING);
        changed = false;
        return 1;
    }
    // Setting the text makes the edit send EN_UPDATE at once. Without this flag OnCommand would
    // take the loaded name for a change by the user.
    loading = true;
    // strnlen bounds the read in case the name fills its field without a closing zero.
    SetDlgItemTextA(handle, PEC_NAME, std::string(working.name, strnlen(working.name, sizeof working.name)).c_str());
    loading = false;
    RebuildLists();
    PaintSummary();
    return 1;
}

int VRHCProductEditDialog::TypeFilter() const
{
    HWND filter = GetDlgItem(handle, PEC_TYPE_FILTER);
    const LRESULT line = SendMessageA(filter, CB_GETCURSEL, 0, 0);
    // Without a selected line there is no item data to read, so the filter falls back to all
    // types.
    return line == CB_ERR ? PRODUCT_ALL_TYPES
                          : static_cast<int>(SendMessageA(filter, CB_GETITEMDATA, static_cast<WPARAM>(line), 0));
}

std::vector<int> VRHCProductEditDialog::ListIds(int listId) const
{
    HWND list = GetDlgItem(handle, listId);
    std::vector<int> ids;
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        ids.push_back(static_cast<int>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)) - 1);
    return ids;
}

void VRHCProductEditDialog::RebuildLists()
{
    const int filter = TypeFilter();
    const struct {
        int id;
        std::vector<int> ids;
    } lists[] = {{PEC_RIGHT_LIST, ProducibleWeaponIds(game, working, layerMask, filter)},
                 {PEC_LEFT_LIST, AvailableWeaponIds(game, working, layerMask, filter)}};
    for (const auto& entry : lists) {
        HWND list = GetDlgItem(handle, entry.id);
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        for (int id : entry.ids) {
            const LRESULT line = SendMessageA(list, LB_ADDSTRING, 0, 0);
            // Item data is the weapon id plus one: id 7 is stored as 8. Every reader (ListIds,
            // DrawLine, MoveSelected and the details command) subtracts the one again, so they
            // must change together.
            SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(line), id + 1);
        }
        SortList(entry.id);
    }
    // Emptying the lists dropped their selections, so no list is active, and the buttons that
    // depend on a selection must be updated.
    activeList = -1;
    SetButtonStates();
}

// Reads the ids, sorts them and writes them back over the same lines, so no line is added or
// removed. Setting item data does not repaint a list box, hence the InvalidateRect at the end.
void VRHCProductEditDialog::SortList(int listId)
{
    const bool right = listId == PEC_RIGHT_LIST;
    std::vector<int> ids = ListIds(listId);
    SortWeaponIds(game, ids, right ? rightKey : leftKey, right ? rightDescending : leftDescending);
    HWND list = GetDlgItem(handle, listId);
    for (size_t i = 0; i < ids.size(); ++i)
        SendMessageA(list, LB_SETITEMDATA, i, ids[i] + 1);
    PressSortButton(listId, right ? rightKey : leftKey);
    InvalidateRect(list, nullptr, FALSE);
}

// A key is the offset of its button from the list's first sort button, so those control ids must
// stay consecutive and in key order: PEC_LEFT_BY_PRICE is 1025 - 1023 = 2. The right list has no
// price button.
void VRHCProductEditDialog::PressSortButton(int listId, int key)
{
    const bool right = listId == PEC_RIGHT_LIST;
    const int first = right ? PEC_RIGHT_BY_TYPE : PEC_LEFT_BY_TYPE;
    const int keys = right ? 2 : 3;
    for (int k = 0; k < keys; ++k) {
        HWND button = GetDlgItem(handle, first + k);
        if (auto* face = dynamic_cast<qfCBitmapButton*>(qfCWindow::FromHandle(button))) {
            face->alwaysPushed = k == key ? 1 : 0;
            InvalidateRect(button, nullptr, FALSE);
        }
    }
}

// Derives the four buttons from activeList, changed and the two selections, so it has to run after
// any of them changes. LB_GETSELCOUNT answers -1 on an error, which also counts as no selection.
void VRHCProductEditDialog::SetButtonStates()
{
    auto selections = [this](int listId) { return SendDlgItemMessageA(handle, listId, LB_GETSELCOUNT, 0, 0) > 0; };
    EnableWindow(GetDlgItem(handle, PEC_DETAILS), activeList >= 0);
    EnableWindow(GetDlgItem(handle, PEC_SAVE), changed);
    EnableWindow(GetDlgItem(handle, PEC_ADD), selections(PEC_LEFT_LIST));
    EnableWindow(GetDlgItem(handle, PEC_REMOVE), selections(PEC_RIGHT_LIST));
}

// Moves the selected lines by editing the working copy and both list boxes in step, which spares a
// rebuild and lets the source list keep its scroll position.
void VRHCProductEditDialog::MoveSelected(bool add)
{
    HWND source = GetDlgItem(handle, add ? PEC_LEFT_LIST : PEC_RIGHT_LIST);
    HWND target = GetDlgItem(handle, add ? PEC_RIGHT_LIST : PEC_LEFT_LIST);
    const int top = static_cast<int>(SendMessageA(source, LB_GETTOPINDEX, 0, 0));
    int selected[MAX_MOVED];
    const int count = static_cast<int>(SendMessageA(source, LB_GETSELITEMS, MAX_MOVED, reinterpret_cast<LPARAM>(selected)));
    int moved = 0;
    for (int i = 0; i < count; ++i) {
        const int line = selected[i] - moved;   // the lines above moved out
        const LRESULT data = SendMessageA(source, LB_GETITEMDATA, static_cast<WPARAM>(line), 0);
        working.SetWeapon(static_cast<int>(data) - 1, add);
        SendMessageA(source, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
        const LRESULT added = SendMessageA(target, LB_ADDSTRING, 0, 0);
        // The value moves over unchanged, already in its id plus one form.
        SendMessageA(target, LB_SETITEMDATA, static_cast<WPARAM>(added), data);
        ++moved;
    }
    // Only the target needs sorting; taking lines out of the source leaves the others in order.
    SortList(add ? PEC_RIGHT_LIST : PEC_LEFT_LIST);
    if (moved > 0)
        changed = true;
    const int lines = static_cast<int>(SendMessageA(source, LB_GETCOUNT, 0, 0));
    // Keeps the old top line unless that would leave space below the last one: with top 10 and 25
    // lines left it becomes 5, and with 12 lines left it becomes 0.
    SendMessageA(source, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, std::min(top, lines - VISIBLE_LINES))), 0);
    activeList = -1;
    SetButtonStates();
    PaintSummary();
}

void VRHCProductEditDialog::PaintSummary()
{
    if (background.IsEmpty())
        return;
    const ProductTypeTotals totals = TotalProductType(game, working);
    HDC screen = GetDC(handle);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, background.GetHandle());
    // The clean panel goes down first, because the text is drawn transparently and the old figures
    // would otherwise show through the new ones.
    CopyPicture(panel, dc, PANEL.left, PANEL.top, 0, 0, PANEL.right - PANEL.left, PANEL.bottom - PANEL.top);
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(6));
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    char text[16];
    // Runs one past the layers, so the totals need PRODUCT_LAYERS + 1 elements. With six layers
    // the right edges go from 436 to 772, which is the panel's own right edge.
    for (int k = 0; k <= PRODUCT_LAYERS; ++k) {
        const int x = 436 + 56 * k;
        snprintf(text, sizeof text, "%4d", totals.count[k]);
        RECT box{x - 24, 38, x, 50};
        DrawTextA(dc, text, -1, &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        snprintf(text, sizeof text, "%8d", totals.value[k]);
        box = {x - 48, 62, x, 74};
        DrawTextA(dc, text, -1, &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
    // The background has to leave this DC before it can be selected into another one for painting
    // the window.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(handle, screen);
    InvalidateRect(handle, &PANEL, FALSE);
}

void VRHCProductEditDialog::DrawLine(int listId, DRAWITEMSTRUCT* item)
{
    // Windows sends -1 when an empty list box gets the focus; there is no line to draw then.
    if (item->itemID == static_cast<UINT>(-1))
        return;
    const bool left = listId == PEC_LEFT_LIST;
    const int width = left ? 362 : 318;
    const WeaponRecord* weapon = game.GetWeapon(static_cast<int>(item->itemData) - 1);
    HDC target = item->hDC;
    HDC dc = CreateCompatibleDC(target);
    // The line is composed off screen and copied in one step, so no half-drawn state appears.
    HBITMAP row = CreateCompatibleBitmap(target, width, LINE_HEIGHT);
    HGDIOBJ oldRow = SelectObject(dc, row);
    RECT whole{0, 0, width, LINE_HEIGHT};
    FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // A selected line takes its strip from the button picture. Any other shows the part of the
    // background it covers: in the left list a line at y 36 is cut from x 8, y 36 + 140 = 176.
    if (item->itemState & ODS_SELECTED)
        CopyPicture(buttons, dc, 0, 0, 0, left ? 162 : 144, width, LINE_HEIGHT);
    else
        CopyPicture(background, dc, 0, 0, left ? 8 : 438, item->rcItem.top + LIST_TOP, width, LINE_HEIGHT);
    if (weapon) {
        // The icons lie side by side, 16 pixels each, so value 5 starts at x 80.
        CopyPicture(icons, dc, 2, 1, 16 * weapon->GetWeaponTypeWithForm(true), 16, 16, 16);
        HGDIOBJ oldFont = SelectObject(dc, game.GetFont(6));
        SetTextColor(dc, weapon->id > 9999 ? RGB(255, 255, 0) : RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        auto text = [dc](const std::string& value, RECT box) {
            DrawTextA(dc, value.c_str(), -1, &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        };
        text(GetWeaponTypeName(weapon->weaponType), {20, 3, 116, 15});
        text(std::string(weapon->name, strnlen(weapon->name, sizeof weapon->name)), {122, 3, 314, 15});
        if (left) {
            char price[16];
            // The price shown is for a whole unit: unit size 4 at price 25 shows 100.
            snprintf(price, sizeof price, "%5d", weapon->unitSize * weapon->price);
            text(price, {322, 3, 358, 15});
        }
        SelectObject(dc, oldFont);
    }
    BitBlt(target, item->rcItem.left, item->rcItem.top, width, LINE_HEIGHT, dc, 0, 0, SRCCOPY);
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(dc, oldRow);
    DeleteObject(row);
    DeleteDC(dc);
}

int VRHCProductEditDialog::OnCommand(WindowMessageRecord&, int id, int code)
{
    if (id >= PEC_FIRST_LAYER && id < PEC_FIRST_LAYER + PRODUCT_LAYERS) {
        // Each layer button owns the bit of its offset: id 1013 flips bit 2. The lists are rebuilt
        // because both are filtered by this mask.
        layerMask ^= 1 << (id - PEC_FIRST_LAYER);
        HWND button = GetDlgItem(handle, id);
        if (auto* face = dynamic_cast<qfCBitmapButton*>(qfCWindow::FromHandle(button)))
            face->alwaysPushed = (layerMask >> (id - PEC_FIRST_LAYER) & 1) ? 1 : 0;
        InvalidateRect(button, nullptr, FALSE);
        RebuildLists();
        return 1;
    }
    switch (id) {
    case PEC_TYPE_FILTER:
        if (code == CBN_SELCHANGE)
            RebuildLists();
        return 1;
    case PEC_RIGHT_BY_TYPE:
    case PEC_RIGHT_BY_NAME: {
        const int key = id - PEC_RIGHT_BY_TYPE;
        // A second click on the current key reverses the order; a new key starts ascending. The
        // left list below follows the same rule with its own pair of fields.
        rightDescending = key == rightKey ? !rightDescending : false;
        rightKey = key;
        SortList(PEC_RIGHT_LIST);
        return 1;
    }
    case PEC_LEFT_BY_TYPE:
    case PEC_LEFT_BY_NAME:
    case PEC_LEFT_BY_PRICE: {
        const int key = id - PEC_LEFT_BY_TYPE;
        leftDescending = key == leftKey ? !leftDescending : false;
        leftKey = key;
        SortList(PEC_LEFT_LIST);
        return 1;
    }
    case PEC_RIGHT_LIST:
    case PEC_LEFT_LIST:
        if (code == LBN_SELCHANGE) {
            activeList = id == PEC_RIGHT_LIST ? 0 : 1;
            SetButtonStates();
        } else if (code == LBN_DBLCLK) {
            // A double click moves out of the clicked list: from the left into the type, from the
            // right out of it.
            MoveSelected(id == PEC_LEFT_LIST);
        }
        return 1;
    case PEC_ADD:
        MoveSelected(true);
        return 1;
    case PEC_REMOVE:
        MoveSelected(false);
        return 1;
    case PEC_NAME:
        if (code == EN_UPDATE && !loading) {
            changed = true;
            SetButtonStates();
        }
        return 1;
    case PEC_SAVE:
        UpdateData(true);
        // After a save this disables the save button; if the name was empty, changed is untouched
        // and the button keeps its state.
        SetButtonStates();
        return 1;
    case PEC_CLOSE:
        // Any answer other than yes keeps the dialog open with its changes.
        if (changed && ShowMessageBox(handle, "保存されていない生産タイプですが、編集を終了してよろしいですか？", "確認",
                                      MB_YESNO) != IDYES)
            return 1;
        End(1);
        return 1;
    case PEC_DETAILS: {
        if (activeList < 0)
            return 1;
        HWND list = GetDlgItem(handle, activeList == 0 ? PEC_RIGHT_LIST : PEC_LEFT_LIST);
        int first = 0;
        // Asks for one index at most, so with several lines selected the first is used; any result
        // but 1 means there is nothing to show.
        if (SendMessageA(list, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&first)) == 1) {
            const LRESULT data = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(first), 0);
            // Posting returns at once, so this handler finishes before the main window acts on the
            // request.
            if (HWND main = GetMainWindowHandle())
                PostMessageA(main, UM_MAIN_OPEN_WEAPON_INFO, static_cast<WPARAM>(data - 1), 0);
        }
        return 1;
    }
    default:
        return 0;
    }
}

int VRHCProductEditDialog::OnMessage(WindowMessageRecord& message)
{
    if (PaintFromPicture(handle, background, message))
        return 1;
    switch (message.msg) {
    case WM_CTLCOLORLISTBOX: {
        HWND list = reinterpret_cast<HWND>(message.lParam);
        const int id = GetDlgCtrlID(list);
        const int lines = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        // Only the two weapon lists are meant: a combo box's drop-down list can send this message
        // too. With 5 lines the free area starts at 90 in the list and 230 in the picture, and is
        // 500 - 230 = 270 high, down to the list's bottom.
        if ((id == PEC_LEFT_LIST || id == PEC_RIGHT_LIST) && lines < VISIBLE_LINES) {
            HDC dc = reinterpret_cast<HDC>(message.wParam);
            const int x = id == PEC_LEFT_LIST ? 8 : 438;
            const int width = id == PEC_LEFT_LIST ? 392 : 318;
            CopyPicture(background, dc, 0, lines * LINE_HEIGHT, x, lines * LINE_HEIGHT + LIST_TOP, width,
                     500 - (lines * LINE_HEIGHT + LIST_TOP));
        }
        // The null brush keeps the list from erasing the picture just copied beneath its lines.
        message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return 1;
    }
    case WM_CTLCOLORBTN:
        message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return 1;
    case WM_NCHITTEST:
        // The window has no caption bar, so its whole own surface answers as one and can be
        // dragged.
        message.result = HTCAPTION;
        return 1;
    case WM_MOVING:
        return ClampMoving(message) ? 1 : 0;
    case WM_CLOSE:
    case WM_RBUTTONDOWN:
        // Ends with 0, which RunProductEdit reports as false, unlike the close button's 1.
        End(0);
        return 1;
    case WM_DESTROY:
        // Stored under the same key that OnInitDialog restores from. The break passes the message
        // on, so the base class handles the destruction too.
        SavePlacement("ProductEdit");
        break;
    default:
        break;
    }
    return qfCModalDialog::OnMessage(message);
}

// The result tells how the dialog was closed, not whether anything was saved: closing an unchanged
// type also gives true.
bool RunProductEdit(qfCWindow* owner, VRHCGame& game, int slot)
{
    VRHCProductEditDialog dialog(owner, game, slot);
    dialog.ShowModal();
    return dialog.GetResult() == 1;
}
