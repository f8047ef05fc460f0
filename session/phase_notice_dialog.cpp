// The phase notice: caption and text of the current phase, and the check box that turns it off.
#include "phase_notice_dialog.h"
#include "dialog_helpers.h"
#include "game.h"
#include "ini.h"
#include "resource.h"
#include <iterator>

namespace {

// Shows what the current phase is for and lets the player switch that notice off. The constructor
// fixes the phase, OnInitDialog builds the controls from its caption and text, and OnCommand
// closes the dialog or stores the check box under the phase's key. Texts and keys come from two
// separate tables with different ranges.
constexpr int NOTICE_TEXT = 1000;
constexpr int NOTICE_OK = 1001;
constexpr int NOTICE_HIDE = 1002;

struct PhaseNotice {
    const char* caption;
    const char* text;
};

// The rows must stay in the order of the phase codes, because the index is the distance from
// FASE_INCOME: that phase takes row 0. Codes outside the range give null, which the callers turn
// into an empty string.
const PhaseNotice* FindPhaseNotice(int phase)
{
    static const PhaseNotice notices[] = {
        {"収入フェイズ", "【収入フェイズ】\n自国の建物から収入を得るフェイズです。\n軍資金は、部隊の補給/補充/修理/生産に使用します。"},
        {"補給フェイズ", "【補給フェイズ】\n自国の部隊に補給を行うフェイズです。\n燃料や弾薬の補給量に応じて、軍資金が消費されます。"},
        {"補充フェイズ", "【補充フェイズ】\n自国の部隊を修理/補充するフェイズです。\n修理や補充の度合いに応じて、軍資金が消費されます。"},
        {"行動フェイズ", "【行動フェイズ】\n自国の部隊を行動させるフェイズです。\n部隊の移動、戦闘や占領などを行う事が出来ます。"},
        {"生産フェイズ", "【生産フェイズ】\n自国の部隊を生産するフェイズです。\n「首都」｢空軍/陸軍/海軍」の基地で生産する事が出来ます。\n生産する兵器に応じて、軍資金が消費されます。"},
    };
    if (phase < FASE_INCOME || phase > FASE_PRODUCT)
        return nullptr;
    return &notices[phase - FASE_INCOME];
}

} // namespace

const char* VRHCPhaseNoticeDialog::PhaseCaption(int phase)
{
    const PhaseNotice* notice = FindPhaseNotice(phase);
    return notice ? notice->caption : "";
}

const char* VRHCPhaseNoticeDialog::PhaseText(int phase)
{
    const PhaseNotice* notice = FindPhaseNotice(phase);
    return notice ? notice->text : "";
}

// Indexed by the phase code itself, so the order of the seven names matters. OnCommand writes
// nothing when it gets null.
const char* VRHCPhaseNoticeDialog::PhaseKey(int phase)
{
    static const char* const keys[] = {"FaseStart", "FaseMissile", "FaseIncome", "FaseSupply",
                                       "FaseFill",  "FaseAction",  "FaseProduct"};
    return phase >= 0 && phase < static_cast<int>(std::size(keys)) ? keys[phase] : nullptr;
}

// The phase is copied, so the text and the key written later belong to the same phase even if the
// game moves on.
VRHCPhaseNoticeDialog::VRHCPhaseNoticeDialog(qfCWindow* owner, VRHCGame& game)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_PHASE_NOTICE), owner, nullptr), game(game), phase(game.turn.state.phase)
{
}

int VRHCPhaseNoticeDialog::OnInitDialog()
{
    SetWindowTextA(handle, PhaseCaption(phase));
    HFONT font = game.GetFont(4);
    MakeControl(handle, "STATIC", PhaseText(phase), 0, 8, 8, 392, 56, NOTICE_TEXT, font);
    MakeControl(handle, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 304, 72, 96, 24, NOTICE_OK, font);
    MakeControl(handle, "BUTTON", "以後このメッセージを表示しない", WS_TABSTOP | BS_AUTOCHECKBOX, 8, 72, 238, 14,
                NOTICE_HIDE, font);
    // Leaves a margin of 8 at the right and bottom: the OK button ends at 304 + 96 = 400 and 72 +
    // 24 = 96. The size is set before centring, which depends on it.
    SetClientSize(handle, 408, 104);
    CenterOnOwner(handle, OwnerHandle(parent));
    SetFocus(GetDlgItem(handle, NOTICE_OK));
    return 0;
}

int VRHCPhaseNoticeDialog::OnMessage(WindowMessageRecord& message)
{
    if (message.msg == WM_CLOSE) {
        End(1);
        message.result = 0;
        return 1;
    }
    return ClampMoving(message) ? 1 : 0;
}

int VRHCPhaseNoticeDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    // Esc arrives as IDCANCEL, and it closes the notice with the same result as the button.
    if (id == IDOK || id == IDCANCEL || id == NOTICE_OK) {
        End(1);
        return 1;
    }
    if (id == NOTICE_HIDE) {
        // Written at the click: a checked box turns the notice off.
        if (const char* key = PhaseKey(phase))
            qfCIniEntry(INI_ENVIRONMENT, key).WriteInt(IsDlgButtonChecked(handle, NOTICE_HIDE) == BST_CHECKED ? 0 : 1);
        return 1;
    }
    return 0;
}

