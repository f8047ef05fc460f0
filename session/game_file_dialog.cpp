// The save dialog with its preview hook, and the conversion's open dialog.
#include "game_file_dialog.h"
#include "dialog_helpers.h"
#include "game.h"
#include "map_preview_controls.h"
#include "message_box.h"
#include "main_window_services.h"
#include "map_preview.h"
#include "names.h"
#include "text.h"
#include "resource.h"
#include "save_game.h"
#include <commdlg.h>
#include <cstdio>
#include <cstring>

namespace {

// Shows the save dialog with a preview panel built by a hook procedure, and a plain open dialog
// that picks a file for conversion. The dialog object publishes itself in activeDialog, and the
// hook works through that pointer. A selection change either refills the object's preview from the
// chosen save and redraws the panel, or blanks the panel. An accepted dialog hands its result to
// TakeChoice, which keeps the path and folder for the getters. The panel pointers are valid only
// between the hook's WM_INITDIALOG and WM_DESTROY, so code outside the set-up tests them first.
enum PanelControl {
    PANEL_NAME = 1000,
    PANEL_THUMBNAIL = 1001,
    PANEL_IMAGE = 1002,
    PANEL_BUILDINGS = 1003,
    PANEL_TURN_LIMIT = 1005,
    PANEL_DIFFICULTY = 1007,
    PANEL_SIZE = 1008,
    PANEL_SUMMARY = 1009,
    PANEL_INFO = 1013,
};

// The hook reaches the one dialog object and its panel through these while the object exists.
VRHCGameFileDialog* activeDialog = nullptr;
// Wraps the hook's own window so that it can be the parent of the thumbnail and summary;
// WM_DESTROY deletes the wrapper.
qfCForeignWindow* panelWindow = nullptr;
VRHCMapThumbnail* panelThumbnail = nullptr;
VRHCMapBuildingSummary* panelSummary = nullptr;

// Returning 0 leaves a message to the common dialog's default handling. The hook window is a child
// of the file dialog, so messages meant for the dialog itself go to GetParent(hook).
UINT_PTR CALLBACK GameFileDialogHookProc(HWND hook, UINT msg, WPARAM wParam, LPARAM lParam)
{
    VRHCGameFileDialog* owner = activeDialog;
    if (!owner)
        return 0;
    VRHCGame& game = owner->game;
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowPos(hook, nullptr, 0, 0, 510, 170, SWP_NOMOVE | SWP_NOZORDER);
        HWND fileDialog = GetParent(hook);
        RECT outer{};
        GetWindowRect(fileDialog, &outer);
        // The file dialog must be at least as wide as the 510-pixel panel. A width of 480 grows to
        // 510 with the height kept, and a width of 600 is left alone.
        if (outer.right - outer.left < 510)
            SetWindowPos(fileDialog, nullptr, 0, 0, 510, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
        HFONT font = game.GetFont(6);
        MakeControl(hook, "Static", "マップ名：", SS_LEFT, 8, 0, 300, 12, PANEL_NAME, font);
        panelWindow = new qfCForeignWindow(hook);
        panelThumbnail = new VRHCMapThumbnail(panelWindow, PANEL_THUMBNAIL, 8, 16, game);
        // The source is set once here. Later selections refill the same header and cells and only
        // ask for a refresh, so both must stay at these addresses while the panel exists.
        panelThumbnail->SetPreviewSource(&owner->preview.header, owner->preview.cells.get());
        MakeControl(hook, "Static", "表示切替：", SS_RIGHT, 157, 16, 60, 12, 1010, font);
        MakeControl(hook, "Button", "ｲﾒｰｼﾞ", BS_AUTORADIOBUTTON | WS_GROUP, 217, 16, 48, 12, PANEL_IMAGE, font);
        MakeControl(hook, "Button", "建物", BS_AUTORADIOBUTTON, 217, 31, 48, 12, PANEL_BUILDINGS, font);
        CheckDlgButton(hook, PANEL_IMAGE, BST_CHECKED);
        MakeControl(hook, "Static", "難易度：", SS_LEFT, 157, 46, 60, 12, 1006, font);
        MakeControl(hook, "Static", "", SS_LEFT, 217, 46, 60, 12, PANEL_DIFFICULTY, font);
        MakeControl(hook, "Static", "ﾀｰﾝ制限：", SS_LEFT, 157, 60, 60, 12, 1004, font);
        MakeControl(hook, "Static", "", SS_LEFT, 217, 60, 60, 12, PANEL_TURN_LIMIT, font);
        MakeControl(hook, "Static", "ファイル情報：", SS_LEFT, 157, 94, 84, 12, 1011, font);
        MakeControl(hook, "Edit", "", ES_READONLY | ES_MULTILINE | WS_BORDER, 157, 108, 103, 52, PANEL_INFO, font);
        MakeControl(hook, "Static", "サイズ：", SS_LEFT, 293, 16, 96, 12, PANEL_SIZE, font);
        MakeControl(hook, "Static", "建物数：", SS_LEFT, 293, 40, 48, 12, 1012, font);
        panelSummary = new VRHCMapBuildingSummary(panelWindow, PANEL_SUMMARY, 293, 54, game);
        panelSummary->SetPreviewSource(&owner->preview.header, owner->preview.cells.get());
        // The dialog runs its own modal loop, so a timer looks for a lost connection every 100 ms.
        SetTimer(hook, 1, 100, nullptr);
        return 0;
    }
    case WM_TIMER:
        // The posted cancel closes the file dialog as if the user had cancelled it, so
        // ShowSaveDialog returns false and nothing is chosen.
        if (wParam == 1 && game.remotePlay.disconnectNoticeShowing)
            PostMessageA(GetParent(hook), WM_COMMAND, IDCANCEL, 0);
        return 0;
    case WM_DESTROY:
        KillTimer(hook, 1);
        // These are cleared before the wrapper is deleted, so ClearFileInfoPanel and
        // ShowFileInfoPanel skip both pictures from here on.
        panelThumbnail = nullptr;
        panelSummary = nullptr;
        if (panelWindow) {
            delete panelWindow;
            panelWindow = nullptr;
        }
        return 0;
    case WM_DRAWITEM:
        return ForwardDrawItem(hook, lParam) ? TRUE : FALSE;
    case WM_COMMAND:
        // The two radio buttons choose the thumbnail's mode: 1 draws for the buildings button, 0
        // for the image button.
        if ((LOWORD(wParam) == PANEL_IMAGE || LOWORD(wParam) == PANEL_BUILDINGS) && panelThumbnail) {
            panelThumbnail->SetMode(LOWORD(wParam) == PANEL_BUILDINGS ? 1 : 0);
            panelThumbnail->Refresh();
        }
        return 0;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code != CDN_SELCHANGE)
            return 0;
        char selected[MAX_PATH + 1] = "";
        SendMessageA(GetParent(hook), CDM_GETFILEPATH, MAX_PATH, reinterpret_cast<LPARAM>(selected));
        selected[MAX_PATH] = '\0';
        const DWORD attributes = GetFileAttributesA(selected);
        // A missing path, a folder or a file of another extension blanks the panel, so the details
        // of the previously selected save do not stay beside a new selection.
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
            !VRHCGameFileDialog::IsPreviewExtension(selected, game.program.simpleMode != 0))
            ClearFileInfoPanel(hook);
        else
            ShowFileInfoPanel(hook, selected);
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace

// The name and size controls hold label and value in one text, so they go back to the bare label;
// the other fields become empty.
void ClearFileInfoPanel(HWND hook)
{
    SetDlgItemTextA(hook, PANEL_NAME, "マップ名：");
    SetDlgItemTextA(hook, PANEL_TURN_LIMIT, "");
    SetDlgItemTextA(hook, PANEL_DIFFICULTY, "");
    SetDlgItemTextA(hook, PANEL_SIZE, "サイズ：");
    SetDlgItemTextA(hook, PANEL_INFO, "");
    if (panelThumbnail) {
        panelThumbnail->SetHasData(false);
        panelThumbnail->Refresh();
    }
    if (panelSummary) {
        panelSummary->Clear();
        InvalidateRect(panelSummary->GetHandle(), nullptr, FALSE);
    }
}

void ShowFileInfoPanel(HWND hook, const char* path)
{
    VRHCGameFileDialog* owner = activeDialog;
    if (!owner)
        return;
    NewGamePreview& preview = owner->preview;
    // Emptied first, so that values of the previously selected save cannot mix with those of this
    // one.
    preview.Clear();
    SaveSummaryRecord summary;
    // The record only points into the dialog's preview, so the reader fills the buffers that the
    // thumbnail and summary draw from.
    summary.mapHeader = &preview.header;
    summary.turnState = &preview.turn;
    summary.cells = reinterpret_cast<SavePreviewCell*>(preview.cells.get());
    // A damaged save shows as unreadable: the panel is cleared, never drawn from its values.
    const bool network = std::strlen(path) > 4 && std::strcmp(path + std::strlen(path) - 4, ".xns") == 0;
    // The soundness check runs only after a successful read, because it examines the values just
    // read.
    if (!owner->game.ReadSaveSummaryFile(path, summary, network) ||
        !IsPreviewSound(owner->game, preview.header, preview.cells.get())) {
        ClearFileInfoPanel(hook);
        return;
    }
    const std::string name = "マップ名：" + FieldText(preview.header.mapName, sizeof preview.header.mapName);
    SetDlgItemTextA(hook, PANEL_NAME, name.c_str());
    SetDlgItemTextA(hook, PANEL_INFO, SaveFileInfoText(path, preview.turn).c_str());
    SetDlgItemTextA(hook, PANEL_DIFFICULTY, GetDifficultyStars(preview.header.difficulty));
    char text[16];
    std::snprintf(text, sizeof text, "%d", preview.header.turnLimit);
    SetDlgItemTextA(hook, PANEL_TURN_LIMIT, text);
    SetDlgItemTextA(hook, PANEL_SIZE, "サイズ：");
    if (panelThumbnail) {
        // Undoes the SetHasData(false) of an earlier ClearFileInfoPanel.
        panelThumbnail->SetHasData(true);
        panelThumbnail->Refresh();
    }
    if (panelSummary)
        panelSummary->Refresh();
}

VRHCGameFileDialog::VRHCGameFileDialog(VRHCGame& game) : game(game)
{
    game.view.inputEnabled = 0;
    activeDialog = this;
}

VRHCGameFileDialog::~VRHCGameFileDialog()
{
    activeDialog = nullptr;
    game.view.inputEnabled = 1;
}

// Gives only the visible half of the filter. The extension comes without its dot: "dxs" outside
// simple mode gives "Varnhold2.0DX(*.dxs)".
std::string VRHCGameFileDialog::SaveFilterText(const VRHCGame& game, bool network)
{
    if (network)
        return "Varnhold2.0DXﾈｯﾄﾜｰｸ(*.xns)";
    const std::string extension = game.GetSaveExtension(game.turn.state.gameKind);
    return std::string("Varnhold2.0DX") + (game.program.simpleMode ? "ｼﾝﾌﾟﾙﾓｰﾄﾞ" : "") + "(*." + extension + ")";
}

bool VRHCGameFileDialog::IsPreviewExtension(const char* path, bool simpleMode)
{
    const size_t length = path ? std::strlen(path) : 0;
    // The dot must stand exactly four characters from the end. For "a.dxs" the length is 5,
    // path[1] is the dot and "dxs" is compared, case included. A null path counts as length 0 and
    // is refused.
    if (length < 4 || path[length - 4] != '.')
        return false;
    const char* extension = path + length - 3;
    static const char* const simple[] = {"xsm", "xst"};
    static const char* const normal[] = {"dxt", "dxm", "dxs", "gxm", "gxs", "gxc", "xns"};
    if (simpleMode) {
        for (const char* accepted : simple)
            if (std::strcmp(extension, accepted) == 0)
                return true;
        return false;
    }
    for (const char* accepted : normal)
        if (std::strcmp(extension, accepted) == 0)
            return true;
    return false;
}

// fileOffset is the index where the file name begins. "C:\save\a.dxs" with offset 8 gives the
// folder "C:\save\", its last backslash kept. An offset of 0 or below gives an empty folder, and
// one past the end gives the whole path.
void VRHCGameFileDialog::TakeChoice(const char* chosen, int fileOffset)
{
    path = chosen;
    const size_t offset = fileOffset > 0 ? static_cast<size_t>(fileOffset) : 0;
    folder = path.substr(0, offset <= path.size() ? offset : path.size());
}

bool VRHCGameFileDialog::ShowSaveDialog(const char* initialFolder, bool network, const char* initialName)
{
    char file[MAX_PATH] = "";
    if (initialName)
        CopyTextField(file, sizeof file, initialName);
    const std::string extension = network ? "xns" : game.GetSaveExtension(game.turn.state.gameKind);
    std::string filter = SaveFilterText(game, network);
    // The dialog expects pairs of null-terminated strings closed by an extra null. The two pushed
    // nulls end the text and the pattern, and the terminator of c_str() closes the list.
    filter.push_back('\0');
    filter += "*." + extension;
    filter.push_back('\0');
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    HWND owner = game.services.mainWindow->GetOwnerWindow();
    dialog.hwndOwner = owner;
    dialog.hInstance = GetModuleHandleA(nullptr);
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrInitialDir = initialFolder;
    dialog.lpstrTitle = network ? "ﾈｯﾄﾜｰｸｹﾞｰﾑを保存" : "名前を付けてｹﾞｰﾑを保存";
    dialog.lpstrDefExt = extension.c_str();
    dialog.lpTemplateName = MAKEINTRESOURCEA(IDD_SAVE_PREVIEW);
    dialog.lpfnHook = GameFileDialogHookProc;
    dialog.Flags = 0x90864;
    if (!GetSaveFileNameA(&dialog))
        return false;
    // Asked after the file dialog has closed. Any answer but Yes returns false with the stored
    // path and folder unchanged, so the caller has to open the dialog again for another name.
    if (GetFileAttributesA(file) != INVALID_FILE_ATTRIBUTES &&
        ShowMessageBox(owner, "同じ名前のファイルが存在しています。\n上書きしますか？", "確認", MB_YESNO) != IDYES)
        return false;
    TakeChoice(file, dialog.nFileOffset);
    return true;
}

bool VRHCGameFileDialog::ShowConvertDialog(const char* initialFolder)
{
    char file[MAX_PATH] = "";
    // The literal's own terminator follows the last written null and closes the filter list. This
    // dialog sets no hook or template, so the preview panel plays no part.
    static const char filter[] = "Varnhold2.0ﾒｰﾙ対戦ﾃﾞｰﾀ 変換用ﾃﾞｰﾀ(*.mx_)\0*.mx_\0";
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = game.services.mainWindow->GetOwnerWindow();
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrInitialDir = initialFolder;
    dialog.lpstrTitle = "ﾒｰﾙ対戦 履歴なしﾃﾞｰﾀへの変換";
    dialog.Flags = 0x91804;
    if (!GetOpenFileNameA(&dialog))
        return false;
    TakeChoice(file, dialog.nFileOffset);
    return true;
}
