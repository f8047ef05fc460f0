// The composition ratio dialog: controls at fixed client coordinates, a live total, shares that total 100.
#include "composition_ratio_dialog.h"
#include "dialog_helpers.h"
#include "game.h"
#include "message_box.h"
#include "resource.h"
#include <cstdio>
#include <cstdlib>

namespace {

// Builds its controls in code, fills them from the preset and writes them back on confirmation.
// OnInitDialog creates and loads the fields, after which each edit of a share refreshes the total
// through OnCommand. OK goes through UpdateData, and the dialog ends with 1 only if that accepts
// and stores the values. Cancel, closing the window and a right click end it with 0 and leave the
// preset untouched.
enum RatioControl {
    RC_OK = 1022,
    RC_CANCEL = 1023,
    RC_LABEL = 1024,
    RC_NAME = 1025,
    RC_AIR_LABEL = 1026,
    // The three share fields must stay consecutive in the order air, land, sea, because
    // OnInitDialog numbers them as RC_AIR + i. The labels likewise take 1026 to 1028, counted from
    // RC_AIR_LABEL.
    RC_AIR = 1029,
    RC_LAND = 1030,
    RC_SEA = 1031,
    RC_TOTAL = 1032,
};

constexpr int NAME_LIMIT = 12;
constexpr int SHARE_LIMIT = 3;

int ReadNumber(HWND dialog, int id)
{
    // Zeroed so that a failed read leaves an empty string, which atoi turns into 0.
    char text[16] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return atoi(text);
}

} // namespace

VRHCCompositionRatioDialog::VRHCCompositionRatioDialog(qfCWindow* parent, VRHCGame& game, int presetNumber)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_COMPOSITION_RATIO), parent, nullptr), game(game),
      presetNumber(presetNumber)
{
}

int VRHCCompositionRatioDialog::OnInitDialog()
{
    SetClientSize(handle, 168, 154);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(handle, WM_GETFONT, 0, 0));
    MakeControl(handle, "STATIC", "構成比率", 0, 8, 12, 48, 12, RC_LABEL, font);
    HWND name = MakeControl(handle, "EDIT", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 64, 8, 96, 24, RC_NAME, font);
    SendMessageA(name, EM_LIMITTEXT, NAME_LIMIT, 0);
    const char* labels[3] = {"空", "陸", "海"};
    for (int i = 0; i < 3; ++i) {
        MakeControl(handle, "STATIC", labels[i], 0, 20, 38 + 28 * i, 12, 12, RC_AIR_LABEL + i, font);
        HWND share = MakeControl(handle, "EDIT", "", WS_TABSTOP | ES_RIGHT | ES_NUMBER, 40, 34 + 28 * i, 40, 20,
                                 RC_AIR + i, font);
        SetWindowLongA(share, GWL_EXSTYLE, GetWindowLongA(share, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
        // Windows caches a window's frame, so the new edge style takes effect only after a call
        // with SWP_FRAMECHANGED.
        SetWindowPos(share, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        SendMessageA(share, EM_LIMITTEXT, SHARE_LIMIT, 0);
    }
    MakeControl(handle, "STATIC", "", 0, 112, 94, 48, 12, RC_TOTAL, font);
    MakeControl(handle, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 8, 122, 64, 24, RC_OK, font);
    MakeControl(handle, "BUTTON", "ｷｬﾝｾﾙ", WS_TABSTOP, 96, 122, 64, 24, RC_CANCEL, font);

    // SetDlgItemInt triggers EN_UPDATE while it runs; without the flag the total would be redrawn
    // from half-filled fields.
    filling = 1;
    if (const CompositionPresetRecord* preset = game.FindCompositionPreset(presetNumber)) {
        SetDlgItemTextA(handle, RC_NAME, preset->name.c_str());
        SetDlgItemInt(handle, RC_AIR, preset->airShare, FALSE);
        SetDlgItemInt(handle, RC_LAND, preset->landShare, FALSE);
        SetDlgItemInt(handle, RC_SEA, preset->seaShare, FALSE);
    }
    filling = 0;
    ShowTotal();
    CenterOnOwner(handle, OwnerHandle(parent));
    return 0;
}

int VRHCCompositionRatioDialog::ReadTotal() const
{
    return ReadNumber(handle, RC_AIR) + ReadNumber(handle, RC_LAND) + ReadNumber(handle, RC_SEA);
}

void VRHCCompositionRatioDialog::ShowTotal()
{
    char text[16];
    // Three typed digits per field give at most 2997, which fits the width of four and keeps the
    // text aligned.
    snprintf(text, sizeof text, "合計%4d", ReadTotal());
    SetDlgItemTextA(handle, RC_TOTAL, text);
}

int VRHCCompositionRatioDialog::UpdateData(bool save)
{
    if (!save)
        return 1;
    // 40, 35 and 25 pass; 40, 35 and 20 make 95, so the message appears and the dialog stays open
    // with its entries.
    if (ReadTotal() != 100) {
        ShowMessageBox(handle, "生産割合の設定で空陸海の合計が100になるよう設定してください。", "注意", MB_OK);
        return 0;
    }
    CompositionPresetRecord* preset = game.FindCompositionPreset(presetNumber);
    if (!preset)
        return 0;
    // Room for twelve characters of two bytes each, plus the terminator.
    char name[NAME_LIMIT * 2 + 2] = {};
    GetDlgItemTextA(handle, RC_NAME, name, sizeof name);
    preset->name = name;
    preset->airShare = static_cast<uint8_t>(ReadNumber(handle, RC_AIR));
    preset->landShare = static_cast<uint8_t>(ReadNumber(handle, RC_LAND));
    preset->seaShare = static_cast<uint8_t>(ReadNumber(handle, RC_SEA));
    return 1;
}

int VRHCCompositionRatioDialog::OnCommand(WindowMessageRecord&, int id, int code)
{
    switch (id) {
    case IDOK:
    case RC_OK:
        if (UpdateData(true))
            End(1);
        return 1;
    // The Escape key arrives as IDCANCEL, an id that none of the controls created here has.
    case IDCANCEL:
    case RC_CANCEL:
        End(0);
        return 1;
    case RC_AIR:
    case RC_LAND:
    case RC_SEA:
        if (code == EN_UPDATE && !filling)
            ShowTotal();
        return 1;
    default:
        return 0;
    }
}

int VRHCCompositionRatioDialog::OnMessage(WindowMessageRecord& message)
{
    if (message.msg == WM_CLOSE || message.msg == WM_RBUTTONDOWN) {
        End(0);
        return 1;
    }
    return qfCModalDialog::OnMessage(message);
}
