// VRHCNewGameDialog: layout, the file list, the preview and the folder browser.
#include "new_game_dialog.h"
#include "dialog_helpers.h"
#include "game.h"
#include "ini.h"
#include "map_preview_controls.h"
#include "message_box.h"
#include "names.h"
#include "remote_play_dialogs.h"
#include "resource.h"
#include <cstdio>
#include <cstring>
#include <shlobj.h>

namespace {

// Builds a file picker from controls created in code and keeps three things in step: the folder,
// the listed files and the preview of the selected one. The constructor settles use, kind and
// start folder; OnInitDialog creates the controls and fills the list. Selecting a name runs
// LoadPreview, which ends in ShowPreview or ClearPreview, and these enable or disable the start
// button. A new kind or folder refills the list and clears the preview. Accept ends the dialog
// with 1, cancelling with 0, and the getters then give out the path, kind, folder and preview.
constexpr int CLIENT_WIDTH = 500;
constexpr int CLIENT_HEIGHT = 488;

// The shell calls this while the folder browser is open; data is the folder string BrowseFolder
// put in lParam, and TRUE tells BFFM_SETSELECTIONA that it is a path and not an item list.
int CALLBACK BrowseFolderCallback(HWND browser, UINT msg, LPARAM lParam, LPARAM data)
{
    if (msg == BFFM_INITIALIZED) {
        SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, data);
        // The status line: the first static whose text does not begin with the title's first letter.
        for (HWND child = FindWindowExA(browser, nullptr, "Static", nullptr); child;
             child = FindWindowExA(browser, child, "Static", nullptr)) {
            char text[8] = "";
            GetWindowTextA(child, text, sizeof text);
            if (std::strncmp(text, "参", 2) == 0)
                continue;
            RECT place{};
            GetWindowRect(child, &place);
            // GetWindowRect yields screen coordinates, but a child is placed in its parent's
            // client coordinates; a rectangle counts as two points.
            MapWindowPoints(nullptr, browser, reinterpret_cast<POINT*>(&place), 2);
            SetWindowPos(child, nullptr, place.left, place.top - 6, place.right - place.left, 28,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            SetWindowLongA(child, GWL_STYLE, GetWindowLongA(child, GWL_STYLE) | SS_PATHELLIPSIS);
            if (VRHCGame* game = GetGame())
                SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(game->GetFont(6)), TRUE);
            break;
        }
    } else if (msg == BFFM_SELCHANGED) {
        char folder[MAX_PATH] = "";
        // Items without a file system path, such as virtual folders, fail here and leave the old
        // status text.
        if (SHGetPathFromIDListA(reinterpret_cast<LPITEMIDLIST>(lParam), folder))
            SendMessageA(browser, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(folder));
    }
    return 0;
}

} // namespace

// In simple mode the fileKind argument is ignored and the scenario kind used. The default folder
// is set before the ini entry is read into the same string; resuming a mail game off the network
// has no key and stays with the default.
VRHCNewGameDialog::VRHCNewGameDialog(qfCWindow* owner, VRHCGame& game, bool network, bool resume, int form,
                                     int fileKind, RemotePlayDialogs& remote)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_NEW_GAME), owner, nullptr), game(game), remote(remote),
      kind(game.program.simpleMode ? GFK_SCENARIO : fileKind)
{
    use.network = network;
    use.resume = resume;
    use.form = form;
    folder = NewGameDefaultFolder(use);
    if (const char* key = NewGameFolderKey(use))
        qfCIniEntry(INI_ENVIRONMENT, key).ReadString(folder);
}

int VRHCNewGameDialog::OnInitDialog()
{
    // Centred on the main window, not at its client origin, where it would cover the information panel.
    PlaceOnOwner(*this, CLIENT_WIDTH, CLIENT_HEIGHT);
    SetWindowTextA(handle, use.resume ? "ゲーム再開" : "新規ゲーム");

    HFONT font = game.GetFont(6);
    // The cancel button is made either here at the start or, in a network game of the normal form,
    // after the start button with the caption for disconnecting. Both variants share NG_CANCEL and
    // the same place, so OnCommand treats them alike.
    const bool hostNew = use.network && use.form == NGF_NORMAL;
    if (!hostNew)
        MakeControl(handle, "Button", "ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 412, 458, 80, 22, NG_CANCEL, font);
    // These resumes use one fixed pattern in NewGamePattern whatever the kind, so another kind
    // would list the same files.
    const bool kindFixed = use.resume && (use.network || use.form == NGF_MAIL);
    const bool simple = game.program.simpleMode != 0;
    const DWORD push = BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP;
    HWND normal = MakeControl(handle, "Button", "ノーマル", push | WS_GROUP, 8, 8, 80, 22, NG_KIND_MAP, font);
    HWND scenario = MakeControl(handle, "Button", simple ? "シンプル" : "シナリオ", push, simple ? 8 : 96, 8, 80, 22,
                                NG_KIND_SCENARIO, font);
    HWND campaign =
        MakeControl(handle, "Button", "キャンペーン", push, simple ? 96 : 184, 8, 80, 22, NG_KIND_CAMPAIGN, font);
    EnableWindow(normal, !kindFixed);
    EnableWindow(scenario, !kindFixed);
    EnableWindow(campaign, !(use.network || use.form == NGF_MAIL));
    // Button ids follow the kind values from NG_KIND_MAP on: kind 1 checks id 1003, and OnCommand
    // subtracts 1002 to get 1 back. The two enumerations must keep the same order.
    CheckDlgButton(handle, NG_KIND_MAP + kind, BST_CHECKED);
    MakeControl(handle, "Static", "マップ名：", SS_LEFT, 8, 36, 324, 12, NG_NAME, font);
    thumbnail = new VRHCMapThumbnail(this, NG_THUMBNAIL, 8, 50, game);
    // The control gets these addresses once; ShowPreview later only refreshes it, so preview has
    // to stay the object that loads fill.
    thumbnail->SetPreviewSource(&preview.header, preview.cells.get());
    MakeControl(handle, "Static", "表示切替：", SS_RIGHT, 156, 50, 60, 12, 1007, font);
    MakeControl(handle, "Button", "ｲﾒｰｼﾞ", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 216, 50, 48, 12, NG_VIEW_IMAGE,
                font);
    MakeControl(handle, "Button", "建物", BS_AUTORADIOBUTTON, 216, 65, 48, 12, NG_VIEW_BUILDINGS, font);
    CheckDlgButton(handle, NG_VIEW_IMAGE, BST_CHECKED);
    MakeControl(handle, "Static", "難易度：", SS_LEFT, 156, 80, 60, 12, 1012, font);
    MakeControl(handle, "Static", "", SS_LEFT, 216, 80, 60, 12, NG_DIFFICULTY, font);
    MakeControl(handle, "Static", "ﾀｰﾝ制限：", SS_LEFT, 156, 95, 60, 12, 1010, font);
    MakeControl(handle, "Static", "", SS_LEFT, 216, 95, 60, 12, NG_TURN_LIMIT, font);
    MakeControl(handle, "Static", "サイズ：", SS_LEFT, 156, 110, 60, 12, 1014, font);
    MakeControl(handle, "Static", "", SS_LEFT, 216, 110, 60, 12, NG_SIZE, font);
    summary = new VRHCMapBuildingSummary(this, NG_SUMMARY, 8, 198, game);
    summary->SetPreviewSource(&preview.header, preview.cells.get());
    HWND description = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "",
                                       WS_CHILD | WS_VISIBLE | ES_READONLY | ES_MULTILINE | WS_VSCROLL, 8, 319, 268,
                                       160, handle, reinterpret_cast<HMENU>(NG_DESCRIPTION), nullptr, nullptr);
    SendMessageA(description, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    HWND list = MakeControl(handle, "ListBox", "",
                            LBS_NOTIFY | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | WS_TABSTOP, 292, 50, 200,
                            345, NG_LIST, font);
    SendMessageA(list, LB_SETITEMHEIGHT, 0, 15);
    RECT outer{};
    RECT inner{};
    GetWindowRect(list, &outer);
    GetClientRect(list, &inner);
    // Enlarges the list by its border so the client area is 345 pixels high, exactly 23 rows of
    // 15. If the outer height is 345 and the client height 343, the new outer height is 347.
    SetWindowPos(list, nullptr, 0, 0, 200, 345 + (outer.bottom - outer.top) - inner.bottom,
                 SWP_NOMOVE | SWP_NOZORDER);
    MakeControl(handle, "Button", "参照", BS_PUSHBUTTON | WS_TABSTOP, 412, 404, 80, 22, NG_BROWSE, font);
    HWND start = MakeControl(handle, "Button", use.resume ? "ｹﾞｰﾑ再開" : "ｹﾞｰﾑ開始", BS_PUSHBUTTON | WS_TABSTOP, 324,
                             458, 80, 22, NG_START, font);
    // Nothing is selected yet; ShowPreview enables the button after a file has loaded.
    EnableWindow(start, FALSE);
    if (hostNew)
        MakeControl(handle, "Button", "切断", BS_PUSHBUTTON | WS_TABSTOP, 412, 458, 80, 22, NG_CANCEL, font);
    if (simple) {
        ShowWindow(normal, SW_HIDE);
        ShowWindow(scenario, SW_HIDE);
        ShowWindow(campaign, SW_HIDE);
    }
    FillFileList();
    SetFocus(list);
    return 0;
}

int VRHCNewGameDialog::OnMessage(WindowMessageRecord& message)
{
    if (message.msg == WM_CLOSE) {
        End(0);
        message.result = 0;
        return 1;
    }
    return 0;
}

int VRHCNewGameDialog::OnCommand(WindowMessageRecord&, int id, int code)
{
    switch (id) {
    case IDOK:
        // Enter obeys the same condition as the button: without a loaded preview it is consumed
        // and does nothing.
        if (IsWindowEnabled(Item(NG_START)))
            Accept();
        return 1;
    case NG_START:
        Accept();
        return 1;
    case IDCANCEL:
    case NG_CANCEL:
        End(0);
        return 1;
    case NG_KIND_MAP:
    case NG_KIND_SCENARIO:
    case NG_KIND_CAMPAIGN:
        if (code == BN_CLICKED && IsDlgButtonChecked(handle, id) == BST_CHECKED) {
            kind = id - NG_KIND_MAP;
            FillFileList();
            ClearPreview();
        }
        return 1;
    case NG_VIEW_IMAGE:
    case NG_VIEW_BUILDINGS:
        if (code == BN_CLICKED && IsDlgButtonChecked(handle, id) == BST_CHECKED && thumbnail) {
            thumbnail->SetMode(id == NG_VIEW_BUILDINGS ? 1 : 0);
            thumbnail->Refresh();
        }
        return 1;
    case NG_LIST:
        if (code == LBN_SELCHANGE)
            LoadPreview();
        else if (code == LBN_DBLCLK)
            Accept();
        return 1;
    case NG_BROWSE:
        BrowseFolder();
        return 1;
    default:
        return 0;
    }
}

void VRHCNewGameDialog::FillFileList()
{
    // The list box is created without LBS_SORT, so the names keep the order ListGameFiles gives
    // them. Resetting drops the selection but not the preview, which is why a change of kind or
    // folder also runs ClearPreview.
    HWND list = Item(NG_LIST);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : ListGameFiles(folder, NewGamePattern(game, use, kind)))
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void VRHCNewGameDialog::LoadPreview()
{
    HWND list = Item(NG_LIST);
    const LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR)
        return;
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0);
    if (length == LB_ERR || length >= MAX_PATH)
        return;
    // LB_GETTEXT writes a terminating null that the reported length leaves out: a.dxm has length
    // 5, needs 6 bytes and is cut back to 5.
    std::string name(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(name.data()));
    name.resize(static_cast<size_t>(length));
    path = JoinFolder(folder, name);
    std::string message;
    if (LoadNewGamePreview(game, remote, use, kind, path, preview, message)) {
        ShowPreview();
        return;
    }
    // ClearPreview blanks the description, so the load's message has to be written after it.
    ClearPreview();
    if (!message.empty())
        SetDlgItemTextA(handle, NG_DESCRIPTION, message.c_str());
}

void VRHCNewGameDialog::ShowPreview()
{
    SetDlgItemTextA(handle, NG_NAME, PreviewNameLine(preview, use, kind).c_str());
    char text[32];
    std::snprintf(text, sizeof text, "%d", preview.header.turnLimit);
    SetDlgItemTextA(handle, NG_TURN_LIMIT, text);
    SetDlgItemTextA(handle, NG_DIFFICULTY, GetDifficultyStars(preview.header.difficulty));
    std::snprintf(text, sizeof text, "%dx%d", preview.header.width, preview.header.height);
    SetDlgItemTextA(handle, NG_SIZE, text);
    if (thumbnail) {
        thumbnail->SetHasData(true);
        thumbnail->Refresh();
    }
    if (summary)
        summary->Refresh();
    SetDlgItemTextA(handle, NG_DESCRIPTION, PreviewDescription(preview, use, kind).c_str());
    EnableWindow(Item(NG_START), TRUE);
}

void VRHCNewGameDialog::ClearPreview()
{
    SetDlgItemTextA(handle, NG_NAME, "マップ名：");
    if (thumbnail) {
        thumbnail->SetHasData(false);
        thumbnail->Refresh();
    }
    SetDlgItemTextA(handle, NG_DIFFICULTY, "");
    SetDlgItemTextA(handle, NG_TURN_LIMIT, "");
    SetDlgItemTextA(handle, NG_SIZE, "");
    SetDlgItemTextA(handle, NG_DESCRIPTION, "");
    if (summary) {
        summary->Clear();
        InvalidateRect(summary->GetHandle(), nullptr, FALSE);
    }
    EnableWindow(Item(NG_START), FALSE);
}

void VRHCNewGameDialog::Accept()
{
    // Each participant needs a side: 5 participants on a map with 4 sides bring up the box and
    // leave the dialog open, while 4 are accepted. Games by mail skip the check.
    if (use.network && use.form != NGF_MAIL && preview.sides < remote.CountParticipants()) {
        ShowMessageBox(handle, "参加人数が多すぎます。\nマップを選択しなおしてください。", "注意", MB_OK);
        return;
    }
    // The folder is saved only here, so cancelling leaves the ini entry as it was.
    if (!(use.resume && use.form == NGF_MAIL))
        if (const char* key = NewGameFolderKey(use))
            qfCIniEntry(INI_ENVIRONMENT, key).WriteString(folder.c_str());
    End(1);
}

void VRHCNewGameDialog::BrowseFolder()
{
    BROWSEINFOA info{};
    info.hwndOwner = handle;
    info.lpszTitle = "参照するフォルダーを選んでください。";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    info.lpfn = BrowseFolderCallback;
    // The pointer stays valid because folder is not changed until the browser has returned.
    info.lParam = reinterpret_cast<LPARAM>(folder.c_str());
    LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
    if (!chosen)
        return;
    char chosenPath[MAX_PATH] = "";
    folder = SHGetPathFromIDListA(chosen, chosenPath) ? chosenPath : "";
    // The item list belongs to the caller once the browser returns it and must be released with
    // the shell's task allocator.
    CoTaskMemFree(chosen);
    FillFileList();
    ClearPreview();
}
