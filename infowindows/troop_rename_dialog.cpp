// VRHCTroopRenameDialog: the name edit, its check and the copy into the troop record.
#include "troop_rename_dialog.h"
#include "dialog_helpers.h"
#include "game.h"
#include "message_box.h"
#include "resource.h"
#include "text.h"
#include <cstring>

namespace {

// Edits one troop's name in a modal box: OnInitDialog builds the controls and loads the name
// through UpdateData(false), and OK writes it back through UpdateData(true). The box ends with 1
// only after such a write, and with 0 on cancel, WM_CLOSE or a right click. The troop is looked up
// by country and slot at each transfer, so no record pointer is held while the box is open.
constexpr int FONT_14 = 4;
constexpr int CAPTION_ID = 1003;

} // namespace

VRHCTroopRenameDialog::VRHCTroopRenameDialog(qfCWindow* parent, VRHCGame& game, int country, int slot)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_TROOP_RENAME), parent, nullptr), game(game), country(country), slot(slot)
{
}

int VRHCTroopRenameDialog::OnInitDialog()
{
    PlaceOnOwner(*this, 246, 74);
    HFONT font = game.GetFont(FONT_14);
    MakeControl(handle, "Static", "部隊名の変更", 0, 4, 4, 84, 14, CAPTION_ID, font);
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 4,
                                20, 238, 22, handle, reinterpret_cast<HMENU>(static_cast<INT_PTR>(TROOP_RENAME_EDIT_ID)),
                                GetModuleHandleA(nullptr), nullptr);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageA(edit, EM_LIMITTEXT, TROOP_NAME_LIMIT, 0);
    MakeControl(handle, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 19, 46, 96, 24, TROOP_RENAME_OK_ID, font);
    MakeControl(handle, "Button", "ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 127, 46, 96, 24, TROOP_RENAME_CANCEL_ID, font);
    // UpdateData finds the edit by its id, so the edit must exist by now; the select-all below
    // needs the text already in it.
    UpdateData(false);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    return 0;   // the focus is set
}

int VRHCTroopRenameDialog::UpdateData(bool save)
{
    TroopRecord* troop = game.GetTroop(country, slot);
    HWND edit = GetDlgItem(handle, TROOP_RENAME_EDIT_ID);
    if (!save) {
        if (troop)
            SetWindowTextA(edit, std::string(troop->name, strnlen(troop->name, TROOP_NAME_LIMIT)).c_str());
        return 1;
    }
    // GetWindowTextA counts the closing NUL in the size, so the extra byte lets all 32 bytes of a
    // name through.
    char text[TROOP_NAME_LIMIT + 1] = {};
    GetWindowTextA(edit, text, sizeof text);
    const std::string name = TrimTrailingSpaces(text);
    // Refused before the record is touched, so the old name stays whole.
    if (name.empty() || !troop)
        return 0;
    // Cleared first so that a shorter name leaves no tail of the old one; the strnlen above reads
    // a name of the full 32 bytes without needing a NUL.
    std::memset(troop->name, 0, sizeof troop->name);
    std::memcpy(troop->name, name.data(), std::min(name.size(), static_cast<size_t>(TROOP_NAME_LIMIT)));
    return 1;
}

int VRHCTroopRenameDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    switch (id) {
    case IDOK:
    case TROOP_RENAME_OK_ID:
        if (UpdateData(true))
            End(1);
        else
            ShowMessageBox(handle, "部隊名が空白です。\n部隊名を入力してください。", "注意", MB_OK);
        return 1;
    case IDCANCEL:
    case TROOP_RENAME_CANCEL_ID: End(0); return 1;
    default: return 0;
    }
}

int VRHCTroopRenameDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_CLOSE:
    case WM_RBUTTONUP:
        End(0);
        message.result = 0;
        return 1;
    case WM_MOVING: return ClampMoving(message) ? 1 : 0;
    default: return qfCModalDialog::OnMessage(message);
    }
}
