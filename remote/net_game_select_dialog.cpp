// VRHCNetGameSelectDialog: three buttons, and the lost line of a participant.
#include "net_game_select_dialog.h"
#include "game.h"
#include "net_protocol.h"
#include "net_session.h"
#include "resource.h"

// Takes over the session's notices while the host picks a game, and turns each button into a
// stored choice followed by an end with 1. Cancel ends with 0 and leaves the choice at none, so
// the choice means something only after a result of 1. A lost participant line also ends it with
// 0.
VRHCNetGameSelectDialog::VRHCNetGameSelectDialog(qfCWindow* parent, VRHCNetSession& session)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_NET_GAME_SELECT), parent, nullptr), session(session)
{
}

int VRHCNetGameSelectDialog::OnInitDialog()
{
    session.notifyWindow = handle;
    ShowWindow(handle, SW_SHOW);
    return 0;
}

int VRHCNetGameSelectDialog::OnCommand(WindowMessageRecord&, int id, int)
{
    switch (id) {
    case IDC_GAME_SELECT_NEW:
        choice = NGC_NEW;
        break;
    case IDC_GAME_SELECT_RESUME:
        choice = NGC_RESUME;
        break;
    case IDC_GAME_SELECT_MAIL:
        choice = NGC_MAIL;
        break;
    case IDCANCEL:
        End(0);
        return 1;
    default:
        return 1;
    }
    End(1);
    return 1;
}

int VRHCNetGameSelectDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case UM_NET_NOTIFY: {
        VRHCGame* game = session.GetOwner();
        int32_t player = static_cast<int32_t>(message.lParam);
        // Lost lines of players not in the table are ignored, so only a real participant ends the
        // choice.
        if (message.wParam == NN_LINE_LOST && game && game->remotePlay.participants.FindByPlayer(player)) {
            session.ReportLineLost(player, "対戦を終了します。");
            End(0);
        }
        message.result = 0;
        return 1;
    }
    case WM_DESTROY:
        // Cleared only if it is still this window, so a window registered since keeps its notices.
        if (session.notifyWindow == handle)
            session.notifyWindow = nullptr;
        return 0;
    default:
        return 0;
    }
}
