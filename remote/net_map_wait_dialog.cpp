// VRHCNetMapWaitDialog: the lobby's connection or the reset for another game, the one-second refresh,
// the host's start and the session's notices.
#include "directplay.h"
#include "net_map_wait_dialog.h"
#include "error.h"
#include "game.h"
#include "ini.h"
#include "message_box.h"
#include "net_protocol.h"
#include "net_receive.h"
#include "net_session.h"
#include "remote_play.h"
#include "resource.h"
#include "text.h"

namespace {

constexpr UINT_PTR REFRESH_TIMER = 1;
constexpr UINT REFRESH_MS = 1000;
// Counted without the NUL: the buffer cut to this length is one byte longer, 13 in all.
constexpr int LOBBY_NAME_BYTES = 12;

} // namespace

VRHCNetMapWaitDialog::VRHCNetMapWaitDialog(qfCWindow* parent, VRHCNetSession& session, int mode, NetChatHooks hooks)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_NET_MAP_WAIT), parent, nullptr), session(session), mode(mode),
      hooks(std::move(hooks))
{
}

// Two ways meet at RegisterNetDialog: "again" resets the records of the session that is still up,
// the lobby mode builds a new session through JoinThroughLobby. Either way the participant table
// is filled before the controls are set from it.
int VRHCNetMapWaitDialog::OnInitDialog()
{
    // Set before the join, so that this window is already the session's notify window while the
    // connection is being made.
    session.notifyWindow = handle;
    VRHCGame* game = session.GetOwner();
    if (!game) {
        End(0);
        return 1;
    }
    NetParticipantTable& table = game->remotePlay.participants;
    if (mode == NMW_AGAIN) {
        for (ParticipantRecord& record : table.records) {
            if (record.slotIndex < 0)
                continue;
            // Whoever still holds a slot goes back to waiting without a side, so nothing chosen
            // for the last game carries over. Records with a negative slot are free and stay
            // untouched.
            record.state = PS_WAITING;
            record.side = NO_PARTICIPANT_SIDE;
        }
        // The own entry is not echoed back: without its bit the host's count never reaches everyone.
        table.SetReadyBit(table.ownPlayerId, true);
        if (session.GetReceiveThread())
            session.GetReceiveThread()->NetSendPlayerEntry();
        // OnTimer ends the dialog with 1 as soon as dataReady is 1, and it runs once at the end of
        // this method: a value left from the last game would close the gathering at once.
        table.dataReady = 0;
    } else if (!JoinThroughLobby()) {
        End(0);
        return 1;
    }
    RegisterNetDialog(handle, session, 2, IDC_MAP_WAIT_CHAT);
    const bool host = table.isHost == 1;
    // The two radio buttons only display the role, so they are disabled for host and client alike.
    // OK and the refuse button are enabled for the host alone.
    EnableWindow(GetDlgItem(handle, IDC_MAP_WAIT_HOST), FALSE);
    EnableWindow(GetDlgItem(handle, IDC_MAP_WAIT_CLIENT), FALSE);
    CheckRadioButton(handle, IDC_MAP_WAIT_HOST, IDC_MAP_WAIT_CLIENT, host ? IDC_MAP_WAIT_HOST : IDC_MAP_WAIT_CLIENT);
    EnableWindow(GetDlgItem(handle, IDOK), host);
    EnableWindow(GetDlgItem(handle, IDC_MAP_WAIT_REFUSE), host);
    CheckDlgButton(handle, IDC_MAP_WAIT_CHAT, BST_CHECKED);
    info.Tick(handle);
    SetTimer(handle, REFRESH_TIMER, REFRESH_MS, nullptr);
    // Fills the list and the description now instead of a second later.
    OnTimer();
    return 1;
}

// Starts a session on an empty table, connects, creates the own player and then publishes its
// data; each step needs the one before it. On false the caller ends the dialog: a DirectPlay error
// has been shown by then, while a null DirectPlay object gives no message.
bool VRHCNetMapWaitDialog::JoinThroughLobby()
{
    VRHCGame* game = session.GetOwner();
    NetParticipantTable& table = game->remotePlay.participants;
    table.Reset();
    table.sessionActive = 1;
    // Sets the ready bit of every slot. OnTimer lists ready slots only, and in this mode a player
    // is to appear without sending a ready entry first.
    table.readyMask = 0xFFFF;
    session.Start();
    qfCDirectPlay* directPlay = session.GetDirectPlay();
    if (!directPlay)
        return false;
    try {
        directPlay->ConnectFromLobby();
        char cut[LOBBY_NAME_BYTES + 1] = {};
        CopyTextField(cut, sizeof cut, directPlay->GetLobbyPlayerName().c_str());
        std::string name = cut;
        // Without a lobby name the Windows user name fills the string and the PlayerName entry is
        // read into it. The result passes through the same 12-byte cut as a lobby name.
        if (name.empty()) {
            char user[256] = "";
            DWORD size = sizeof user;
            name = GetUserNameA(user, &size) ? user : "";
            qfCIniEntry(INI_ENVIRONMENT, "PlayerName").ReadString(name);
            CopyTextField(cut, sizeof cut, name.c_str());
            name = cut;
        }
        directPlay->CreatePlayer(name.c_str());
        NetPlayerDataRecord data = MakeOwnPlayerData(*game);
        directPlay->SetPlayerData(&data, sizeof data, DPSET_GUARANTEED);
        if (hooks.showChat)
            hooks.showChat(true);
        // The host enters itself in the table and records its own id as the host's. A client adds
        // nothing here.
        if (directPlay->IsHost()) {
            ParticipantRecord own;
            own.playerId = static_cast<int32_t>(directPlay->GetLocalPlayer());
            table.AddParticipant(own, name, own.playerId);
            table.SetHostId(own.playerId);
            table.isHost = 1;
        }
    } catch (qfCError* error) {
        error->Show(handle, nullptr);
        delete error;
        return false;
    }
    return true;
}

int VRHCNetMapWaitDialog::OnCommand(WindowMessageRecord&, int id, int code)
{
    switch (id) {
    case IDOK:
        OnOk();
        break;
    case IDCANCEL:
        OnCancel();
        break;
    case IDC_MAP_WAIT_REFUSE: {
        VRHCGame* game = session.GetOwner();
        if (game && game->remotePlay.participants.isHost == 1)
            RefuseSelectedParticipant(handle, session, rows.SelectedPlayer(GetDlgItem(handle, IDC_MAP_WAIT_PARTICIPANTS)));
        break;
    }
    case IDC_MAP_WAIT_CHAT:
        if (code == BN_CLICKED && hooks.showChat)
            hooks.showChat(IsDlgButtonChecked(handle, IDC_MAP_WAIT_CHAT) == BST_CHECKED);
        break;
    default:
        break;
    }
    return 1;
}

void VRHCNetMapWaitDialog::OnOk()
{
    VRHCGame* game = session.GetOwner();
    if (!game || game->remotePlay.participants.isHost != 1)
        return;
    NetParticipantTable& table = game->remotePlay.participants;
    // For another game the participants come back one by one: with 3 participants and 2 ready bits
    // the host has to wait. The lobby mode skips this test because its ready mask is full from the
    // start.
    if (mode == NMW_AGAIN && table.CountReady() < table.CountParticipants()) {
        ShowMessageBox(handle, "まだ参加者が揃っていません。", "注意", MB_OK);
        return;
    }
    // The host counts as a participant itself, so 2 means at least one other player.
    if (table.CountParticipants() < 2) {
        ShowMessageBox(handle, "参加者がいません。", "注意", MB_OK);
        return;
    }
    StartNetSetup(session);
    End(1);
}

void VRHCNetMapWaitDialog::OnCancel()
{
    // The own player leaves before the lobby is released. A DirectPlay error from the release is
    // dropped, so that the dialog still ends with 0.
    if (qfCDirectPlay* directPlay = session.GetDirectPlay()) {
        DestroyOwnPlayer(*directPlay);
        try {
            directPlay->ReleaseLobby();
        } catch (qfCError* error) {
            delete error;
        }
    }
    End(0);
}

int VRHCNetMapWaitDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_TIMER:
        if (message.wParam != REFRESH_TIMER)
            return 0;
        OnTimer();
        message.result = 0;
        return 1;
    case UM_NET_NOTIFY:
        if (HandleGatheringNotice(handle, session, hooks, message.wParam, message.lParam,
                                  [this](const std::string& text) { ShowInfo(text); }) == GO_GIVE_UP)
            End(0);
        message.result = 0;
        return 1;
    case WM_CLOSE:
        End(0);
        message.result = 0;
        return 1;
    case WM_DESTROY:
        KillTimer(handle, REFRESH_TIMER);
        // Takes back the ready bits of this gathering, the full mask of the lobby mode included,
        // so that they do not count as answers in a later "again" gathering.
        if (VRHCGame* game = session.GetOwner())
            game->remotePlay.participants.readyMask = 0;
        ForgetNetDialog(handle, session);
        return 0;
    default:
        return 0;
    }
}

void VRHCNetMapWaitDialog::OnTimer()
{
    info.Tick(handle);
    VRHCGame* game = session.GetOwner();
    if (!game)
        return;
    NetParticipantTable& table = game->remotePlay.participants;
    rows.Refresh(GetDlgItem(handle, IDC_MAP_WAIT_PARTICIPANTS), table, true);
    // This is how a client leaves the dialog: the flag is polled, so up to a second can pass
    // between the data's arrival and the end.
    if (table.dataReady == 1) {
        End(1);
        return;
    }
    // A text for the current phase comes first; the text of the mode shows only while the phase
    // has none.
    const char* description = NetWaitingDescription(table.phase);
    if (!description)
        description = mode == NMW_AGAIN ? "再度ゲームを開始する場合は「OK」、切断する場合は「CANCEL」を押してください。\n"
                                          "※「OK」はホストのみ選択が可能です。"
                                        : "参加者が揃うまでしばらくお待ちください。";
    SetDialogText(handle, IDC_MAP_WAIT_DESCRIPTION, description);
}

void VRHCNetMapWaitDialog::ShowInfo(const std::string& text)
{
    info.Show(handle, text);
}
