// The gathering's shared parts: participant rows, refusal, the session's notices, the version text.
#include "directplay.h"
#include "net_gathering.h"
#include "error.h"
#include "game.h"
#include "message_box.h"
#include "net_protocol.h"
#include "net_receive.h"
#include "net_session.h"
#include "remote_play.h"
#include <cstdio>

namespace {

// Serves the dialogs that gather participants with one record of the open dialog, an information
// line that falls back to the version text, a participant list and the handling of session
// notices. Notices arrive as a code and a player id; the handler updates the participant table and
// answers whether the dialog may stay or must give up. Text and list helpers compare with what is
// already shown, so repeated timer calls leave unchanged controls alone.
constexpr int INFO_SECONDS = 5;

} // namespace

CurrentNetDialog& GetCurrentNetDialog()
{
    static CurrentNetDialog current;
    return current;
}

void RegisterNetDialog(HWND dialog, VRHCNetSession& session, int kind, int chatCheckBox)
{
    session.notifyWindow = dialog;
    GetCurrentNetDialog() = {dialog, kind, chatCheckBox};
}

void ForgetNetDialog(HWND dialog, VRHCNetSession& session)
{
    // Both tests matter when another dialog has registered before this one is destroyed: its
    // registration must survive.
    if (session.notifyWindow == dialog)
        session.notifyWindow = nullptr;
    if (GetCurrentNetDialog().dialog == dialog)
        GetCurrentNetDialog() = {};
}

void ClearCurrentNetDialogChat()
{
    const CurrentNetDialog& current = GetCurrentNetDialog();
    // The handle may outlive its window, so it is checked before use.
    if (current.dialog && IsWindow(current.dialog))
        CheckDlgButton(current.dialog, current.chatCheckBox, BST_UNCHECKED);
}

std::string NetVersionText(int version)
{
    char text[64];
    // 1234 gives 1, then 234 / 10 = 23, then 4 for the letter d: "1.23d". A last digit of 0 gives
    // a space instead of a letter, so 1230 reads "1.23 ".
    snprintf(text, sizeof text, "現在のバージョン %d.%02d%c", version / 1000, version % 1000 / 10,
             version % 10 == 0 ? ' ' : static_cast<char>('a' + version % 10 - 1));
    return text;
}

void NetInfoLine::Show(HWND dialog, const std::string& text)
{
    SetDlgItemTextA(dialog, id, text.c_str());
    // Each new text restarts the count. Five ticks lead from 5 to 0, and the fifth brings back the
    // version text.
    countdown = INFO_SECONDS;
}

void NetInfoLine::Tick(HWND dialog)
{
    if (countdown > 0)
        --countdown;
    if (countdown == 0)
        SetDialogText(dialog, id, NetVersionText(NET_PROGRAM_VERSION).c_str());
}

std::string DialogText(HWND dialog, int id)
{
    char text[512] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void SetDialogText(HWND dialog, int id, const char* text)
{
    // Setting an equal text would redraw the control on every tick. The comparison sees at most
    // 511 bytes, the limit of DialogText.
    if (DialogText(dialog, id) != text)
        SetDlgItemTextA(dialog, id, text);
}

const char* NetWaitingDescription(int phase)
{
    return phase == NSP_SETUP       ? "ホストがマップを選択していますので、しばらくお待ちください。"
           : phase == NSP_RECEIVING ? "マップデータを受信中です。"
                                    : nullptr;
}

void DestroyOwnPlayer(qfCDirectPlay& directPlay)
{
    // Also called when no player may exist yet, as before the first creation, so a failure here is
    // ignored.
    try {
        directPlay.DestroyPlayer(0);
    } catch (qfCError* error) {
        delete error;
    }
}

void StartNetSetup(VRHCNetSession& session)
{
    // New players are shut out before the start is sent, so the set of participants does not grow
    // during the setup.
    if (qfCDirectPlay* directPlay = session.GetDirectPlay())
        directPlay->DisableNewPlayers();
    if (session.GetReceiveThread())
        session.GetReceiveThread()->NetSendSetupStart();
}

void NetParticipantRows::Refresh(HWND list, const NetParticipantTable& table, bool readyOnly)
{
    std::vector<int32_t> nowPlayers;
    std::vector<std::string> nowShown;
    for (int slot = 0; slot < PARTICIPANT_SLOTS; ++slot) {
        const ParticipantRecord& record = table.records[slot];
        // A negative slot index marks an unused record.
        if (record.slotIndex < 0 || (readyOnly && !table.IsReady(slot)))
            continue;
        std::string name;
        table.FormatPlayerName(slot, name);
        nowPlayers.push_back(record.playerId);
        nowShown.push_back(name);
    }
    // Rebuilt only when a row changed, so that a selection being made is not lost each second.
    if (nowPlayers == players && nowShown == shown)
        return;
    LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : nowShown)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // With row 2 selected and two rows left, 2 < 2 fails and nothing is selected.
    if (selected != LB_ERR && selected < static_cast<LRESULT>(nowShown.size()))
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    // Kept in the same order as the list rows, so SelectedPlayer can turn a row into a player id.
    players = std::move(nowPlayers);
    shown = std::move(nowShown);
}

int32_t NetParticipantRows::SelectedPlayer(HWND list) const
{
    LRESULT row = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // No usable selection gives 0, which RefuseSelectedParticipant takes as nobody chosen.
    if (row == LB_ERR || row < 0 || row >= static_cast<LRESULT>(players.size()))
        return 0;
    return players[static_cast<size_t>(row)];
}

void RefuseSelectedParticipant(HWND dialog, VRHCNetSession& session, int32_t player)
{
    VRHCGame* game = session.GetOwner();
    if (!game)
        return;
    NetParticipantTable& table = game->remotePlay.participants;
    if (player == 0) {
        ShowMessageBox(dialog, "参加拒否するプレイヤーが選択されていません。", "注意", MB_OK);
        return;
    }
    if (player == table.hostPlayerId) {
        ShowMessageBox(dialog, "ホストを参加拒否する事はできません。", "注意", MB_OK);
        return;
    }
    std::string question = table.GetName(player) + "さんを参加拒否します。";
    // Only the request is sent here. The record stays until HandleGatheringNotice gets NN_KICKED
    // for this player.
    if (ShowMessageBox(dialog, question.c_str(), "注意", MB_YESNO) == IDYES && session.GetReceiveThread())
        session.GetReceiveThread()->NetSendKick(player);
}

// For a rejected version or a refusal, player 0 means this machine itself and leads to giving up;
// another id concerns a participant and the dialog stays.
GatheringOutcome HandleGatheringNotice(HWND dialog, VRHCNetSession& session, const NetChatHooks& hooks,
                                       WPARAM code, LPARAM lParam, const std::function<void(const std::string&)>& info)
{
    VRHCGame* game = session.GetOwner();
    if (!game)
        return GO_STAY;
    NetParticipantTable& table = game->remotePlay.participants;
    const int32_t player = static_cast<int32_t>(lParam);
    auto notice = [&](int32_t speaker, const std::string& text) {
        if (hooks.notice)
            hooks.notice(speaker, text);
    };
    auto box = [&](const std::string& text) { ShowMessageBox(dialog, text.c_str(), "注意", MB_OK); };
    switch (code) {
    case NN_JOINED:
        if (table.FindByPlayer(player))
            info(table.GetName(player) + "さんが参加しました。");
        return GO_STAY;
    case NN_LINE_LOST: {
        if (!table.FindByPlayer(player))
            return GO_STAY;
        std::string name;
        table.FormatPlayerNameById(player, name);
        info(name + "さんが切断しました。");
        // Only a client that loses its host has to leave; any other lost participant is just
        // reported.
        if (player != table.hostPlayerId || table.isHost)
            return GO_STAY;
        session.ReportLineLost(player, "対戦を終了します。");
        return GO_GIVE_UP;
    }
    case NN_VERSION_REJECTED: {
        if (player == 0) {
            box("ゲームのバージョンが異なるため参加できませんでした。");
            return GO_GIVE_UP;
        }
        ParticipantRecord* record = table.FindByPlayer(player);
        std::string text = "ゲームのバージョンが異なるため、<" + table.GetName(player) + ">さんは参加できませんでした。";
        notice(0, text);
        if (table.isHost && session.GetReceiveThread())
            session.GetReceiveThread()->NetSendVersionReject(player);
        if (record)
            table.ClearRecord(*record);
        // The message box runs its own message loop in which further notices can arrive, so it
        // comes after the record is cleared and the pointer is no longer used.
        box(text);
        return GO_STAY;
    }
    case NN_KICKED: {
        if (player == 0) {
            box("ゲームの参加を拒否されました。");
            return GO_GIVE_UP;
        }
        ParticipantRecord* record = table.FindByPlayer(player);
        if (!record)
            return GO_STAY;
        // Copied first, because the name is looked up through the record that is cleared below.
        std::string name = table.GetName(player);
        notice(player, "さんのゲーム参加を拒否しました。");
        table.ClearRecord(*record);
        box(name + "さんのゲーム参加を拒否しました。");
        return GO_STAY;
    }
    case NN_REFUSED: {
        qfCDirectPlay* directPlay = session.GetDirectPlay();
        info("ホスト<" + (directPlay ? directPlay->GetSessionName() : std::string()) + ">には、接続する事が出来ませんでした。");
        return GO_GIVE_UP;
    }
    case NN_LOAD_FAILED:
        // The others hold a game this machine could not load: it leaves rather than play another.
        box("受信したデータを読み込めなかったため、対戦から抜けます。");
        return GO_GIVE_UP;
    default:
        return GO_STAY;
    }
}

void PauseAndDropQueuedInput(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    for (;;) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
        // gives 32.
        DWORD spent = GetTickCount() - start;
        if (spent >= milliseconds)
            break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - spent, QS_SENDMESSAGE | QS_PAINT);
        MSG pending;
        // Removes nothing: PeekMessage delivers pending sent messages as a side effect, so other
        // threads waiting on this window are not held up.
        PeekMessageA(&pending, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        while (PeekMessageA(&pending, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
            DispatchMessageA(&pending);
    }
    MSG dropped;
    // Posted mouse input and commands from the pause are discarded, while keyboard and timer
    // messages stay queued.
    while (PeekMessageA(&dropped, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    while (PeekMessageA(&dropped, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
}
