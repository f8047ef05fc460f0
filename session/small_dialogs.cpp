// The main window's small dialogs.
#include "small_dialogs.h"
#include "dialog_helpers.h"
#include "game.h"
#include "ini.h"
#include "resource.h"
#include <algorithm>

namespace {

// Runs small modal dialogs: two prompts that end by themselves once a peer's disconnect notice is
// showing, and a phase notice that can be switched off. The prompts share a base class that polls
// the notice flag by timer; the derived dialog starts the polling in OnInitDialog and finishes
// through End, which stores the answer before the window goes. What a lost peer or a close request
// answers is fixed at construction. The phase notice and the captioned message make their controls
// in code and fit the window round them.
constexpr UINT_PTR POLL_TIMER = 1;
constexpr UINT POLL_MS = 100;
constexpr int CHAR_WIDTH = 6;

// WM_MOVING keeps the window reachable.
bool ClampMoving(WindowMessageRecord& message)
{
    if (message.msg != WM_MOVING)
        return false;
    // lParam of WM_MOVING points to the drag rectangle itself; changing it in place and answering
    // TRUE moves the window there.
    ClampRectToWorkArea(*reinterpret_cast<RECT*>(message.lParam));
    message.result = TRUE;
    return true;
}

// Sizes the window so that its client area has the given size.
void SetClientSize(HWND window, int width, int height)
{
    // The adjusted rectangle begins left of and above 0, so the outer size is the difference of
    // its edges: 3-pixel side borders turn 0 to 408 into -3 to 411, which is 414 wide.
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND MakeControl(HWND dialog, const char* className, const char* text, DWORD style, int x, int y, int width,
                 int height, int id, HFONT font)
{
    HWND control = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   reinterpret_cast<HINSTANCE>(GetWindowLongA(dialog, GWL_HINSTANCE)), nullptr);
    if (control && font)
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

HWND OwnerHandle(qfCWindow* owner)
{
    return owner ? owner->GetHandle() : nullptr;
}

} // namespace

// ---- prompts a lost peer cancels ----

VRHCPeerAwarePrompt::VRHCPeerAwarePrompt(int templateId, qfCWindow* owner, VRHCGame& game, int cancelAnswer,
                                         int closeAnswer)
    : qfCModalDialog(MAKEINTRESOURCEA(templateId), owner, nullptr), game(game), cancelAnswer(cancelAnswer),
      closeAnswer(closeAnswer)
{
}

void VRHCPeerAwarePrompt::StartPolling()
{
    SetTimer(handle, POLL_TIMER, POLL_MS, nullptr);
}

void VRHCPeerAwarePrompt::End(int answer)
{
    result = answer;
    Destroy();
}

int VRHCPeerAwarePrompt::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_TIMER:
        if (message.wParam == POLL_TIMER && game.remotePlay.disconnectNoticeShowing)
            End(cancelAnswer);
        return 1;
    case WM_CLOSE:
        // 0 is a real answer, so -1 stands for none: the close request is then swallowed and the
        // prompt stays open.
        if (closeAnswer >= 0)
            End(closeAnswer);
        message.result = 0;
        return 1;
    case WM_DESTROY:
        KillTimer(handle, POLL_TIMER);
        return 0;
    default:
        return ClampMoving(message) ? 1 : 0;
    }
}

// ---- save prompt ----

VRHCSaveConfirmDialog::VRHCSaveConfirmDialog(qfCWindow* owner, VRHCGame& game)
    : VRHCPeerAwarePrompt(IDD_SAVE_CONFIRM, owner, game, IDCANCEL, -1)
{
}

int VRHCSaveConfirmDialog::OnInitDialog()
{
    CenterOnOwner(handle, OwnerHandle(parent));
    // Greying disables the title bar's button; a WM_CLOSE from elsewhere is still swallowed,
    // because closeAnswer is -1.
    if (HMENU menu = GetSystemMenu(handle, FALSE))
        EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    StartPolling();
    return 0;
}

int VRHCSaveConfirmDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    if (id == IDCANCEL) {
        End(IDCANCEL);
        return 1;
    }
    if (id == IDYES || id == IDNO) {
        // The notice can come up shortly before the next tick sees it. A yes or no in that gap is
        // dropped, and the poll then cancels the prompt.
        if (!game.remotePlay.disconnectNoticeShowing)
            End(id);
        return 1;
    }
    return 0;
}

// ---- phase notice ----

namespace {

constexpr int NOTICE_TEXT = 1000;
constexpr int NOTICE_OK = 1001;
constexpr int NOTICE_HIDE = 1002;

struct PhaseNotice {
    const char* caption;
    const char* text;
};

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
    // The table has to stay in phase order, since the distance from FASE_INCOME is the index.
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

// Indexed by the phase number itself, 0 to 6, and so not shifted like the notice table, which has
// no entries for the first two keys. Other numbers give null.
const char* VRHCPhaseNoticeDialog::PhaseKey(int phase)
{
    static const char* const keys[] = {"FaseStart", "FaseMissile", "FaseIncome", "FaseSupply",
                                       "FaseFill",  "FaseAction",  "FaseProduct"};
    return phase >= 0 && phase < static_cast<int>(std::size(keys)) ? keys[phase] : nullptr;
}

// The phase is copied here, so that caption, text and ini key stay matched even if the game's
// phase changes while the notice is open.
VRHCPhaseNoticeDialog::VRHCPhaseNoticeDialog(qfCWindow* owner, VRHCGame& game)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_PHASE_NOTICE), owner, nullptr), game(game), phase(game.turnState.phase)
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
    // The size follows from the controls: 8 + 392 + 8 across and 72 + 24 + 8 down. It is set
    // before the window is centred, so the final size counts.
    SetClientSize(handle, 408, 104);
    CenterOnOwner(handle, OwnerHandle(parent));
    SetFocus(GetDlgItem(handle, NOTICE_OK));
    return 0;
}

int VRHCPhaseNoticeDialog::OnMessage(WindowMessageRecord& message)
{
    if (message.msg == WM_CLOSE) {
        result = 1;
        Destroy();
        message.result = 0;
        return 1;
    }
    return ClampMoving(message) ? 1 : 0;
}

int VRHCPhaseNoticeDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    if (id == IDOK || id == IDCANCEL || id == NOTICE_OK) {
        result = 1;
        Destroy();
        return 1;
    }
    // An automatic check box has already toggled when its click arrives, so the new state is read;
    // clearing the box writes 1 again.
    if (id == NOTICE_HIDE) {
        // Written at the click: a checked box turns the notice off.
        if (const char* key = PhaseKey(phase))
            qfCIniEntry(INI_ENVIRONMENT, key).WriteInt(IsDlgButtonChecked(handle, NOTICE_HIDE) == BST_CHECKED ? 0 : 1);
        return 1;
    }
    return 0;
}

// ---- captioned message ----

namespace {

constexpr int MESSAGE_TEXT = 1000;
constexpr int BUTTON_WIDTH = 80;
constexpr int BUTTON_HEIGHT = 24;
constexpr int BUTTON_TOP = 40;
// This is 76: the button's bottom edge at 40 + 24, and 12 pixels below it.
constexpr int CLIENT_HEIGHT = 2 * CHAR_WIDTH + 64;

} // namespace

// Six pixels for each byte, so a two-byte character counts as 12, raised to a minimum that leaves
// room for the buttons. 10 bytes give 60, which becomes 128, or 184 with two buttons; 5000 bytes
// count as 4096 and give 24576.
int VRHCCaptionedMessageDialog::TextWidth(size_t messageBytes, bool yesNo)
{
    const size_t minimum = yesNo ? 184 : 128;
    // Bounded so that an overlong message cannot overflow the window arithmetic.
    const size_t width = std::min<size_t>(messageBytes, 4096) * CHAR_WIDTH;
    return static_cast<int>(std::max(width, minimum));
}

// Both fixed answers are 0, the same as the No button's, so neither a lost peer nor a closed
// window reads as agreement. Null strings become empty ones.
VRHCCaptionedMessageDialog::VRHCCaptionedMessageDialog(qfCWindow* owner, VRHCGame& game, const char* caption,
                                                       const char* message, bool yesNo)
    : VRHCPeerAwarePrompt(IDD_CAPTIONED_MESSAGE, owner, game, 0, 0), caption(caption ? caption : ""), text(message ? message : ""), yesNo(yesNo)
{
}

int VRHCCaptionedMessageDialog::OnInitDialog()
{
    SetWindowTextA(handle, caption.c_str());
    const int clientWidth = TextWidth(text.size(), yesNo) + 16;
    SetClientSize(handle, clientWidth, CLIENT_HEIGHT);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(handle, WM_GETFONT, 0, 0));
    if (yesNo) {
        // The two buttons lie round the middle with 16 pixels between them: in a client area 200
        // wide they cover 12 to 92 and 108 to 188.
        MakeControl(handle, "BUTTON", "はい", WS_TABSTOP | BS_DEFPUSHBUTTON, clientWidth / 2 - 88, BUTTON_TOP,
                    BUTTON_WIDTH, BUTTON_HEIGHT, IDOK, font);
        MakeControl(handle, "BUTTON", "いいえ", WS_TABSTOP, clientWidth / 2 + 8, BUTTON_TOP, BUTTON_WIDTH,
                    BUTTON_HEIGHT, IDCANCEL, font);
    } else {
        MakeControl(handle, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, (clientWidth - BUTTON_WIDTH) / 2,
                    BUTTON_TOP, BUTTON_WIDTH, BUTTON_HEIGHT, IDOK, font);
    }
    MakeControl(handle, "STATIC", text.c_str(), 0, 8, 12, static_cast<int>(text.size()) * CHAR_WIDTH, 12,
                MESSAGE_TEXT, font);
    CenterOnOwner(handle, OwnerHandle(parent));
    StartPolling();
    return 0;
}

int VRHCCaptionedMessageDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    if (id == IDOK || id == IDCANCEL) {
        End(id == IDOK ? 1 : 0);
        return 1;
    }
    return 0;
}
