// The line-lost choice and the alliance reply wait of a network game.
#include "net_game_dialogs.h"
#include "dialog_helpers.h"
#include "game.h"
#include "resource.h"
#include <string>

namespace {

// Two modal dialogs for a network game that WM_CLOSE does not end. The line-lost dialog passes the
// chosen button out as its result, while the reply wait polls shared game state through a timer
// until Settled is true. That polling depends on remotePlay changing while the modal loop runs.
constexpr UINT_PTR REPLY_TIMER = 1;
constexpr UINT REPLY_POLL_MS = 500;

void CenterOnDesktop(HWND dialog)
{
    // Only the size of box matters, so screen coordinates serve: a 300 by 100 dialog on a 1024 by
    // 768 primary screen goes to 362, 334.
    RECT box{};
    GetWindowRect(dialog, &box);
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

} // namespace

VRHCNetLineLostDialog::VRHCNetLineLostDialog(qfCWindow* parent)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_NET_LINE_LOST), parent, nullptr)
{
}

int VRHCNetLineLostDialog::OnInitDialog()
{
    CenterOnDesktop(handle);
    return 0;
}

int VRHCNetLineLostDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    if (id != IDC_LINE_LOST_COMPUTER && id != IDC_LINE_LOST_DESTROYED)
        return 1;   // Escape and Enter choose nothing: the host must decide
    End(id == IDC_LINE_LOST_DESTROYED ? 1 : 0);
    return 1;
}

int VRHCNetLineLostDialog::OnMessage(WindowMessageRecord& message)
{
    if (message.msg != WM_CLOSE)
        return 0;
    message.result = 0;
    return 1;
}

VRHCAllianceReplyWaitDialog::VRHCAllianceReplyWaitDialog(qfCWindow* parent, VRHCGame& game, int slot)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_ALLIANCE_REPLY_WAIT), parent, nullptr), game(game), slot(slot)
{
}

bool VRHCAllianceReplyWaitDialog::Settled()
{
    if (game.remotePlay.allianceAnswerArrived)
        return true;
    // A slot outside the table has nobody left to answer.
    if (slot < 0 || slot >= PARTICIPANT_SLOTS)
        return true;
    // GetEntry is reached only with a slot inside the table. A lost line counts as settled, since
    // otherwise the wait for that player could last forever.
    return game.remotePlay.participants.GetEntry(slot).lineState == PL_LOST;
}

int VRHCAllianceReplyWaitDialog::OnInitDialog()
{
    std::string name;
    // A slot out of range leaves the name empty; the first timer tick, after 500 ms, then ends the
    // dialog through Settled.
    if (slot >= 0 && slot < PARTICIPANT_SLOTS)
        game.remotePlay.participants.FormatPlayerName(slot, name);
    SetDlgItemTextA(handle, IDC_ALLIANCE_ASKED_NAME, ("<" + name + ">さん").c_str());
    CenterOnOwner(handle, OwnerHandle(parent));
    SetTimer(handle, REPLY_TIMER, REPLY_POLL_MS, nullptr);
    return 0;
}

int VRHCAllianceReplyWaitDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_TIMER:
        if (message.wParam == REPLY_TIMER && Settled())
            End(1);
        return 1;
    case WM_CLOSE:
        message.result = 0;
        return 1;
    case WM_DESTROY:
        KillTimer(handle, REPLY_TIMER);
        return 0;
    default:
        return 0;
    }
}
