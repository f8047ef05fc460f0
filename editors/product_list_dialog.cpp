// The production-type list: slot summaries, deleting, copying and the file exchanges of a slot.
#include "product_list_dialog.h"
#include "data_path.h"
#include "dialog_helpers.h"
#include "error.h"
#include "game.h"
#include "ini.h"
#include "message_box.h"
#include "dialog_pictures.h"
#include "product_edit_dialog.h"
#include "product_type.h"
#include "resource.h"
#include "skin_button.h"
#include "work_area.h"
#include <commdlg.h>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// The list's corner is also the source corner in slot_type.bmp from which DrawLine copies an
// unselected line's background, so list and picture have to move together.
constexpr int LIST_X = 8;
constexpr int LIST_Y = 36;
constexpr int LINE_WIDTH = 468;
constexpr int LINE_HEIGHT = 20;
constexpr int CLIENT_WIDTH = 500;
constexpr int CLIENT_HEIGHT = 480;
constexpr const char* USER_PRODUCT_PATH_KEY = "UserProductPath";
// The common file dialog reads pairs of label and pattern up to an empty string. The written \0
// ends the last pattern and the literal's own terminator supplies that empty string.
constexpr const char* UPD_FILTER = "ユーザ定義生産タイプ(*.upd)\0*.upd\0";
constexpr const char* TEXT_FILTER = "ﾃｷｽﾄﾌｧｲﾙ(*.txt)\0*.txt\0";

// The subfolder is appended without a separator, so this relies on BuildDataPath leaving a
// trailing backslash.
std::string ProgramDataFolder()
{
    std::string path;
    BuildDataPath(path, "", DF_ROOT);
    return path + "data\\";
}

std::string UserProductFolder()
{
    // The data folder is put in before the read, so it remains the answer if ReadString leaves the
    // string alone.
    std::string folder = ProgramDataFolder();
    qfCIniEntry(INI_ENVIRONMENT, USER_PRODUCT_PATH_KEY).ReadString(folder);
    return folder;
}

// A directory of that name counts as no file, and so does a path whose attributes can't be read
// for whatever reason.
bool FileExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The copy-source chooser: every named built-in type in number order, then every named user type.
class VRHCProductCopySourceDialog : public qfCModalDialog {
public:
    VRHCProductCopySourceDialog(qfCWindow* parent, VRHCGame& game)
        : qfCModalDialog(MAKEINTRESOURCEA(IDD_PRODUCT_COPY_SOURCE), parent, nullptr), game(game)
    {
    }

    int OnInitDialog() override
    {
        PlaceOnOwner(*this, 268, 246);
        HFONT font = game.GetFont(6);
        MakeControl(handle, "Static", "複製元となる生産タイプを選択してください。", 0, 8, 8, 252, 12, 1004, font);
        HWND list = MakeControl(handle, "ListBox", "",
                                WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS, 8, 24, 252, 184,
                                PLC_COPY_LIST, font);
        // Null and unnamed types are skipped, so a line's position soon differs from its type
        // number. The number therefore travels as item data, and Finish reads it back from there.
        for (int number = 0; number < USER_PRODUCTION_TYPE_FIRST + USER_PRODUCTION_TYPE_SLOTS; ++number) {
            const ProductionTypeRecord* type = game.GetProductionType(number);
            if (!type || type->name[0] == '\0')
                continue;
            // A name may fill its whole field without a terminator, so its length is bounded by
            // the field size.
            const std::string name(type->name, strnlen(type->name, sizeof type->name));
            const LRESULT line = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(line), number);
        }
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        MakeControl(handle, "Button", "OK", BS_PUSHBUTTON | WS_TABSTOP, 92, 216, 80, 22, 1018, font);
        MakeControl(handle, "Button", "CANCEL", BS_PUSHBUTTON | WS_TABSTOP, 180, 216, 80, 22, 1019, font);
        return 0;
    }

    int OnCommand(WindowMessageRecord&, int id, int code) override
    {
        // IDOK and IDCANCEL are the ids the Windows dialog manager uses for Enter and Esc. They
        // are accepted beside the two buttons' own ids, 1018 and 1019.
        if (id == 1018 || id == IDOK || (id == PLC_COPY_LIST && code == LBN_DBLCLK)) {
            Finish(1);
            return 1;
        }
        if (id == 1019 || id == IDCANCEL) {
            Finish(0);
            return 1;
        }
        return 0;
    }

    int OnMessage(WindowMessageRecord& message) override
    {
        switch (message.msg) {
        case WM_CLOSE:
        case WM_RBUTTONDOWN:
            Finish(0);
            return 1;
        case WM_MOVING:
            return ClampMoving(message) ? 1 : 0;
        default:
            return qfCModalDialog::OnMessage(message);
        }
    }

    // Stays -1 unless the chooser ends with OK on a selected line. ChooseCopySource reads it after
    // ShowModal returns.
    int chosen = -1;

private:
    // The source is read from the line selected as the chooser ends.
    void Finish(int result)
    {
        // The list is queried before End, while its window still exists. An empty list has no
        // selection, so OK then leaves chosen at -1.
        if (result == 1) {
            HWND list = GetDlgItem(handle, PLC_COPY_LIST);
            const LRESULT line = SendMessageA(list, LB_GETCURSEL, 0, 0);
            if (line != LB_ERR)
                chosen = static_cast<int>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(line), 0));
        }
        End(result);
    }

    VRHCGame& game;
};

// The owner-drawn slot list: its lines are painted by the dialog, which holds the summaries.
class VRHCProductSlotListBox : public qfCListBox {
public:
    // The draw function given by the dialog captures the dialog itself, so the dialog must outlive
    // this control's window.
    VRHCProductSlotListBox(qfCWindow* parent, std::function<void(DRAWITEMSTRUCT*)> draw)
        : qfCListBox(parent, PLC_LIST,
                     WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT |
                         LBS_OWNERDRAWFIXED | LBS_DISABLENOSCROLL),
          draw(std::move(draw))
    {
        // The window is made in the constructor body, after draw has been set, because OnDrawItem
        // calls draw without testing it. The height of 400 holds 20 lines of 20 pixels.
        CreateAt({LIST_X, LIST_Y, 484, 400});
    }
    void OnDrawItem(DRAWITEMSTRUCT* item) override { draw(item); }

private:
    std::function<void(DRAWITEMSTRUCT*)> draw;
};

}  // namespace

// The summaries are filled here, before any window exists, and act as the dialog's copy of the
// game's records: painting, button states and SlotUsed all read them and not the game. An
// operation that changes a slot must therefore call RefreshSlot first, then SetButtonStates and
// RepaintList, or the dialog goes on showing and judging the old content.
VRHCProductListDialog::VRHCProductListDialog(qfCWindow* parent, VRHCGame& game, int mode)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_PICTURE_POPUP), parent, nullptr), game(game), mode(mode)
{
    LoadDialogPicture(background, "slot_type.bmp");
    LoadDialogPicture(buttons, "edit_btn.bmp");
    for (int slot = 0; slot < USER_PRODUCTION_TYPE_SLOTS; ++slot)
        RefreshSlot(slot);
}

void VRHCProductListDialog::RefreshSlot(int slot)
{
    if (slot < 0 || slot >= USER_PRODUCTION_TYPE_SLOTS)
        return;
    const ProductionTypeRecord* type = game.GetProductionType(USER_PRODUCTION_TYPE_FIRST + slot);
    // A null record becomes an all-zero summary, whose empty name is what SlotUsed takes for a
    // free slot.
    summaries[slot] = type ? SummarizeProductType(game, *type) : ProductSlotSummaryRecord{};
}

int VRHCProductListDialog::OnInitDialog()
{
    SetWindowTextA(handle, "生産タイプ");   // no caption bar: the title names the window in the task list
    PlaceOnOwner(*this, CLIENT_WIDTH, CLIENT_HEIGHT);
    // Comes after the default placement so that a position saved under the same key at WM_DESTROY
    // can replace it.
    RestorePlacement("ProductList", false, false);
    HWND list = (new VRHCProductSlotListBox(this, [this](DRAWITEMSTRUCT* item) { DrawLine(item); }))->GetHandle();
    // In a list with fixed-height owner drawing, index 0 sets the height of all lines.
    SendMessageA(list, LB_SETITEMHEIGHT, 0, LINE_HEIGHT);
    for (int slot = 0; slot < USER_PRODUCTION_TYPE_SLOTS; ++slot) {
        // An owner-drawn list without LBS_HASSTRINGS keeps no text, so the string argument is just
        // a value, replaced by the slot number on the next line. Lines are added in slot order and
        // no sort style is given, so line and slot number agree. OnCommand depends on this when it
        // takes the line as the selected slot.
        const LRESULT line = SendMessageA(list, LB_ADDSTRING, 0, 0);
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(line), slot);
    }
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    // Only edit mode has the delete, copy and text buttons. The other modes get a single action
    // button, and PLC_ACT means something different in each mode, as OnCommand decides.
    if (mode == PLM_EDIT) {
        new VRHCEditWideButton(this, 0, PLC_TEXT_EXPORT, 8, 448);
        new VRHCEditOkButton(this, 0, PLC_COPY, 136, 448);
        new VRHCEditButton72(this, 1, PLC_DELETE, 312, 448);
        new VRHCEditButton72(this, 0, PLC_ACT, 224, 448);
    } else {
        new VRHCEditButton72(this, mode == PLM_READ ? 3 : 4, PLC_ACT, 312, 448);
    }
    new VRHCEditButton72(this, 2, PLC_CLOSE, 400, 448);
    // Needed once at the start because slot 0 is selected without any LBN_SELCHANGE arriving.
    SetButtonStates();
    return 0;
}

// Must run after each change of selection or of the selected slot's summary. Copying is offered on
// free slots alone, while deleting and exporting need a used one. Read mode has nothing to switch,
// since a file can be read into either kind of slot.
void VRHCProductListDialog::SetButtonStates()
{
    const bool used = SlotUsed(selected);
    auto enable = [this](int id, bool on) {
        // Buttons that the current mode did not create give a null handle and are passed over.
        if (HWND button = GetDlgItem(handle, id))
            EnableWindow(button, on);
    };
    if (mode == PLM_EDIT) {
        enable(PLC_DELETE, used);
        enable(PLC_TEXT_EXPORT, used);
        enable(PLC_COPY, !used);
    } else if (mode == PLM_WRITE) {
        enable(PLC_ACT, used);
    }
}

void VRHCProductListDialog::RepaintList()
{
    // No background erase is asked for, as DrawLine covers each line completely and erasing first
    // would flicker.
    if (HWND list = GetDlgItem(handle, PLC_LIST))
        InvalidateRect(list, nullptr, FALSE);
}

void VRHCProductListDialog::DrawLine(DRAWITEMSTRUCT* item)
{
    // Windows passes -1 when there is no line to draw, for example for the focus of an empty list.
    if (item->itemID == static_cast<UINT>(-1))
        return;
    const int slot = static_cast<int>(item->itemData);
    if (slot < 0 || slot >= USER_PRODUCTION_TYPE_SLOTS)
        return;
    HDC target = item->hDC;
    // The line is composed in a memory bitmap and reaches the screen in one BitBlt, so no
    // half-drawn state shows.
    HDC dc = CreateCompatibleDC(target);
    HBITMAP row = CreateCompatibleBitmap(target, LINE_WIDTH, LINE_HEIGHT);
    HGDIOBJ oldRow = SelectObject(dc, row);
    RECT whole{0, 0, LINE_WIDTH, LINE_HEIGHT};
    FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The selected line takes 464 pixels from the button picture and its last 4 from the
    // background at x 472, which is LIST_X + 464. Together they make LINE_WIDTH, 468.
    if (item->itemState & ODS_SELECTED) {
        CopyPicture(buttons, dc, 0, 0, 0, 280, 464, LINE_HEIGHT);
        CopyPicture(background, dc, 464, 0, 472, LIST_Y, 4, LINE_HEIGHT);
    } else {
        CopyPicture(background, dc, 0, 0, LIST_X, LIST_Y, LINE_WIDTH, LINE_HEIGHT);
    }
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(6));
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    // The box is taken by value because DrawTextA wants a writable RECT.
    auto text = [dc](const char* value, RECT box) {
        DrawTextA(dc, value, -1, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    };
    const ProductSlotSummaryRecord& summary = summaries[slot];
    const bool used = summary.name[0] != '\0';
    text(used ? summary.name : "--------------------------------", {8, 4, 92, 16});
    char number[16];
    for (int k = 0; k <= PRODUCT_LAYERS; ++k) {
        const int value = k == 0 ? summary.weaponCount : summary.layerCount[k - 1];
        snprintf(number, sizeof number, "%4d", value);
        // Column 0 is the weapon count and column k is layer k - 1. Layer 0 (k = 1) spans x 169 to
        // 193 and layer 5 (k = 6) spans 369 to 393.
        const RECT box = k == 0 ? RECT{125, 4, 149, 16} : RECT{129 + 40 * k, 4, 153 + 40 * k, 16};
        text(used ? number : "----", box);
    }
    snprintf(number, sizeof number, "%8d", summary.totalValue);
    text(used ? number : "--------", {408, 4, 456, 16});
    SelectObject(dc, oldFont);
    BitBlt(target, item->rcItem.left, item->rcItem.top, LINE_WIDTH, LINE_HEIGHT, dc, 0, 0, SRCCOPY);
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back in before DeleteObject. The font comes from the game and is only deselected.
    SelectObject(dc, oldRow);
    DeleteObject(row);
    DeleteDC(dc);
}

// Serves both directions: save picks the Windows dialog and whether the hook is used. The outputs
// path and folderLength are written only on success, so callers must not use them after false.
bool VRHCProductListDialog::ChooseFile(bool save, const char* title, const char* filter, const char* extension,
                                       const std::string& proposed, const std::string& folder, std::string& path,
                                       int& folderLength)
{
    // One buffer carries the proposed name in and the chosen path out. A proposal longer than the
    // buffer is cut off.
    char buffer[MAX_PATH] = {};
    snprintf(buffer, sizeof buffer, "%s", proposed.c_str());
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = handle;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer;
    dialog.nMaxFile = sizeof buffer;
    dialog.lpstrInitialDir = folder.c_str();
    dialog.lpstrTitle = title;
    dialog.lpstrDefExt = extension;
    // OFN_OVERWRITEPROMPT is left out because the saving callers ask through ConfirmOverwrite, and
    // setting it would ask twice.
    dialog.Flags = OFN_EXPLORER | OFN_NOTESTFILECREATE | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!save) {
        // Windows ignores lpfnHook unless OFN_ENABLEHOOK is set, so the two belong together.
        dialog.Flags |= OFN_ENABLEHOOK;
        dialog.lpfnHook = OpenFileExistsHook;
    }
    // Zero means that the user cancelled or that the dialog failed. Both are treated as a cancel.
    if (!(save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog)))
        return false;
    path = buffer;
    // nFileOffset is the index of the file name in the path. For C:\data\a.upd it is 8, so the
    // first 8 characters are the folder with its backslash.
    folderLength = dialog.nFileOffset;
    return true;
}

int VRHCProductListDialog::ChooseCopySource()
{
    VRHCProductCopySourceDialog chooser(this, game);
    chooser.ShowModal();
    // Also -1 when OK was pressed with no line selected, since chosen then keeps its initial
    // value.
    return chooser.GetResult() == 1 ? chooser.chosen : -1;
}

bool VRHCProductListDialog::ConfirmOverwrite(const std::string& path)
{
    // With no file at the path the message box is not reached and the answer is true at once.
    return !FileExists(path) ||
           ShowMessageBox(handle, "同じ名前のファイルが存在しています。\n上書きしますか？", "確認", MB_YESNO) == IDYES;
}

void VRHCProductListDialog::EditSelected()
{
    // On false the summary and the list are left as they are, so the editor must return true
    // whenever the slot's record has changed.
    if (!RunProductEdit(this, game, selected))
        return;
    RefreshSlot(selected);
    RepaintList();
    SetButtonStates();
}

void VRHCProductListDialog::DeleteSelected()
{
    if (!SlotUsed(selected))
        return;
    char text[128];
    // SummarizeProductType terminates the name within its 34 bytes, so it can be printed with %s.
    snprintf(text, sizeof text, "生産タイプ[ %s ]を削除しますか？", summaries[selected].name);
    if (ShowMessageBox(handle, text, "確認", MB_YESNO) != IDYES)
        return;
    game.ClearProductionType(USER_PRODUCTION_TYPE_FIRST + selected);
    RefreshSlot(selected);
    SetButtonStates();
    RepaintList();
}

void VRHCProductListDialog::CopyIntoSelected()
{
    // No check for a used slot is made here. The method counts on SetButtonStates keeping the copy
    // button disabled on one.
    const int source = ChooseCopySource();
    if (source < 0)
        return;
    game.CopyProductionType(source, USER_PRODUCTION_TYPE_FIRST + selected);
    RefreshSlot(selected);
    SetButtonStates();
    RepaintList();
}

void VRHCProductListDialog::ExportWeaponList()
{
    const ProductionTypeRecord* type = game.GetProductionType(USER_PRODUCTION_TYPE_FIRST + selected);
    if (!type || !SlotUsed(selected))
        return;
    std::string path;
    int folderLength = 0;
    // The order matters: after a cancel path is empty, and the || then skips ConfirmOverwrite.
    if (!ChooseFile(true, "兵器リストの出力", TEXT_FILTER, "txt", std::string(summaries[selected].name) + ".txt",
                    ProgramDataFolder(), path, folderLength) ||
        !ConfirmOverwrite(path))
        return;
    if (!WriteWeaponListText(game, *type, path.c_str())) {
        const std::string text = path + "\nファイルを作成できませんでした。";
        ShowMessageBox(handle, text.c_str(), "警告", MB_OK | MB_ICONWARNING);
    }
}

void VRHCProductListDialog::ExportSelected()
{
    if (!SlotUsed(selected))
        return;
    std::string path;
    int folderLength = 0;
    if (!ChooseFile(true, "ユーザ定義生産タイプ書出", UPD_FILTER, "upd", summaries[selected].name,
                    UserProductFolder(), path, folderLength) ||
        !ConfirmOverwrite(path))
        return;
    // The folder is remembered before the export runs, so it is kept even if the export fails.
    // Reading and writing share this key and so open in the same folder next time.
    qfCIniEntry(INI_ENVIRONMENT, USER_PRODUCT_PATH_KEY).WriteString(path.substr(0, folderLength).c_str());
    game.ExportProductionType(path.c_str(), USER_PRODUCTION_TYPE_FIRST + selected);   // reports its own failure
}

void VRHCProductListDialog::ImportIntoSelected()
{
    // The question about replacing a used slot comes before the file dialog, so refusing it costs
    // the user no file choice.
    if (SlotUsed(selected) && ShowMessageBox(handle, "既存の生産タイプに上書きしますか？", "確認", MB_YESNO) != IDYES)
        return;
    std::string path;
    int folderLength = 0;
    if (!ChooseFile(false, "ユーザ定義生産タイプ読込", UPD_FILTER, "upd", "", UserProductFolder(), path, folderLength))
        return;
    qfCIniEntry(INI_ENVIRONMENT, USER_PRODUCT_PATH_KEY).WriteString(path.substr(0, folderLength).c_str());
    const int result = game.ImportProductionType(path.c_str(), USER_PRODUCTION_TYPE_FIRST + selected);
    // Three results are told apart: -1 ends without a message here, 0 means the file is not of the
    // right kind, and anything else goes on to save and refresh.
    if (result == -1)
        return;
    if (result == 0) {
        ShowMessageBox(handle, "選択されたファイルはユーザ定義生産タイプデータではありません。", "警告", MB_OK);
        return;
    }
    game.SaveUserProductionTypes();
    RefreshSlot(selected);
    SetButtonStates();
    RepaintList();
}

int VRHCProductListDialog::OnCommand(WindowMessageRecord&, int id, int code)
{
    if (id == PLC_LIST) {
        if (code == LBN_SELCHANGE) {
            // The line number is taken as the slot number, which holds because OnInitDialog adds
            // the lines in slot order.
            const LRESULT line = SendDlgItemMessageA(handle, PLC_LIST, LB_GETCURSEL, 0, 0);
            if (line != LB_ERR)
                selected = static_cast<int>(line);
            SetButtonStates();
            return 1;
        }
        if (code != LBN_DBLCLK)
            return 0;
        // A double click is turned into the action button's command, so it edits, reads or writes
        // by mode. The first click of the pair has already sent LBN_SELCHANGE and set the
        // selection.
        id = PLC_ACT;
    }
    switch (id) {
    case PLC_CLOSE:
        End(1);
        return 1;
    case PLC_ACT:
        if (mode == PLM_EDIT)
            EditSelected();
        else if (mode == PLM_READ)
            ImportIntoSelected();
        else if (mode == PLM_WRITE)
            ExportSelected();
        return 1;
    case PLC_DELETE:
        // The mode is tested again here although the button exists in edit mode only, so a stray
        // command id changes nothing.
        if (mode == PLM_EDIT)
            DeleteSelected();
        return 1;
    case PLC_COPY:
        if (mode == PLM_EDIT)
            CopyIntoSelected();
        return 1;
    case PLC_TEXT_EXPORT:
        if (mode == PLM_EDIT)
            ExportWeaponList();
        return 1;
    default:
        return 0;
    }
}

int VRHCProductListDialog::OnMessage(WindowMessageRecord& message)
{
    // The picture painter sees each message first, and those it handles go no further.
    if (PaintFromPicture(handle, background, message))
        return 1;
    switch (message.msg) {
    case WM_NCHITTEST:
        // Reporting the dialog's own surface as a caption lets the user drag a window that has no
        // caption bar.
        message.result = HTCAPTION;
        return 1;
    case WM_MOVING:
        return ClampMoving(message) ? 1 : 0;
    case WM_CTLCOLORBTN:
        // A hollow brush keeps Windows from filling behind the buttons, so the picture stays
        // visible there.
        message.result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return 1;
    case WM_CLOSE:
    case WM_RBUTTONDOWN:
        End(0);
        return 1;
    case WM_PARENTNOTIFY:
        // A right click on a child control goes to that child. The parent learns of it through
        // this notification, which lets it close the dialog as well.
        if (LOWORD(message.wParam) == WM_RBUTTONDOWN) {
            End(0);
            return 1;
        }
        break;
    case WM_DESTROY:
        // Saved while the window still exists, under the key OnInitDialog restores from. The
        // message then goes on to the base class.
        SavePlacement("ProductList");
        break;
    default:
        break;
    }
    return qfCModalDialog::OnMessage(message);
}

void RunProductList(qfCWindow* owner, VRHCGame& game, int mode)
{
    VRHCProductListDialog dialog(owner, game, mode);
    // The dialog's result is not read: closing with 1 or with 0 makes no difference to the caller.
    dialog.ShowModal();
}
