// VRHCNetConnectDialog: the steps, their OK and Cancel, the one-second refresh and the session's notices.
#include "net_connect_dialog.h"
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
#include <cstring>

namespace {

// Leads the player from protocol to role, names or host list, and gathering, with SetStep the
// single place that moves the step on and adjusts the controls to it. OnOk runs the current step
// and OnCancel goes back one, or ends the dialog from the first steps. A one-second timer drives
// the background session search, the participant rows and a client's wait for game data.
// Connection objects belong to the session, so a running search has to be waited for before they
// are closed or stopped. Finish records the result in the participant table and closes the dialog.
constexpr UINT_PTR REFRESH_TIMER = 1;
constexpr UINT REFRESH_MS = 1000;
constexpr DWORD OK_PAUSE_MS = 500;
constexpr int HOST_NAME_LIMIT = 16;
constexpr int PLAYER_NAME_LIMIT = 12;
constexpr DWORD MAX_PLAYERS = 8;

const char* const DESCRIPTIONS[] = {
    "",
    "通信プロトコルを選択してください。",
    "ホスト側になるかクライアント側になるかを選択してください。",
    "ホスト名、プレイヤー名を入力してください。",
    "ホストを選択し、プレイヤー名を入力してください。",
    "参加者が揃うまでしばらくお待ちください。",
};

// The controls enabled in each step 1..5; the refuse and OK buttons of step 5 only on the host.
struct ControlSteps {
    int id;
    // Bit n stands for step n, so one byte covers steps 0 to 5.
    uint8_t steps;   // bit per step
};
// The player name has bits 3 and 4 set, 0x18: in step 4, 0x18 >> 4 & 1 gives 1 and enables it, in
// step 5 it gives 0. Cancel has bits 0 to 5 set and so stays enabled throughout.
const ControlSteps CONTROL_STEPS[] = {
    {IDC_NET_ROLE_HOST, 1 << CS_ROLE},
    {IDC_NET_ROLE_CLIENT, 1 << CS_ROLE},
    {IDC_NET_CHAT, 1 << CS_GATHER},
    {IDC_NET_PROTOCOLS, 1 << CS_PROTOCOL},
    {IDC_NET_HOSTS, 1 << CS_JOIN},
    {IDC_NET_HOST_NAME, 1 << CS_HOST_NAMES},
    {IDC_NET_PLAYER_NAME, 1 << CS_HOST_NAMES | 1 << CS_JOIN},
    {IDC_NET_PARTICIPANTS, 1 << CS_GATHER},
    {IDC_NET_CANCEL, 0x3F},
};

// An entry that is absent or stored empty both give the fallback, since value starts empty.
std::string EnvironmentText(const char* key, const std::string& fallback)
{
    std::string value;
    qfCIniEntry(INI_ENVIRONMENT, key).ReadString(value);
    return value.empty() ? fallback : value;
}

std::string ComputerName()
{
    char name[MAX_COMPUTERNAME_LENGTH + 1] = "";
    DWORD size = sizeof name;
    return GetComputerNameA(name, &size) ? name : "";
}

// The user name, at most 11 bytes cut on a character boundary.
std::string ShortUserName()
{
    char name[256] = "";
    DWORD size = sizeof name;
    if (!GetUserNameA(name, &size))
        return "";
    char field[PLAYER_NAME_LIMIT] = {};
    CopyTextField(field, sizeof field, name);
    return field;
}

void ShowError(HWND dialog, const char* text)
{
    ShowMessageBox(dialog, text, "Error", MB_OK);
}

} // namespace

void NetSessionSearch::Start(qfCDirectPlay& directPlay)
{
    // A search that has finished but was not collected still counts as running, so its sessions
    // are not cleared by a new start.
    if (running)
        return;
    found.clear();
    if (!directPlay.IsUsingWinsock()) {
        // DirectPlay's own enumeration runs in the background by itself.
        directPlay.EnumSessions(&found, DPENUMSESSIONS_ASYNC | DPENUMSESSIONS_AVAILABLE);
        finished = true;
        running = true;
        return;
    }
    // Both flags are set before the thread exists; setting finished to false afterwards could
    // overwrite the worker's own true and leave Wait looping forever.
    finished = false;
    running = true;
    // The worker uses this object and directPlay by reference, so both must outlive it. It alone
    // touches found until it sets finished, which is why the flag is stored last.
    worker = std::thread([this, &directPlay] {
        directPlay.EnumSessions(&found, DPENUMSESSIONS_ASYNC | DPENUMSESSIONS_AVAILABLE);
        finished = true;
    });
}

bool NetSessionSearch::Collect(SessionList& out)
{
    if (!running || !finished)
        return false;
    // The list is moved only after the join. The search without Winsock has no thread, hence the
    // joinable test.
    if (worker.joinable())
        worker.join();
    running = false;
    out = std::move(found);
    found.clear();
    return true;
}

// Ends a search whose result is no longer wanted: whatever it found is thrown away. Without a
// running search it returns at once, so callers need not check first.
void NetSessionSearch::Wait()
{
    // Pausing in short steps keeps the interface thread answering, which a plain join of an
    // unfinished worker would not.
    while (running && !finished)
        NetPumpingPause(20);
    if (worker.joinable())
        worker.join();
    running = false;
    found.clear();
}

VRHCNetConnectDialog::VRHCNetConnectDialog(qfCWindow* parent, VRHCNetSession& session, NetChatHooks hooks)
    : qfCModalDialog(MAKEINTRESOURCEA(IDD_NET_CONNECT), parent, nullptr), session(session), hooks(std::move(hooks))
{
}

qfCDirectPlay* VRHCNetConnectDialog::DirectPlay()
{
    return session.GetDirectPlay();
}

int VRHCNetConnectDialog::OnInitDialog()
{
    if (VRHCGame* game = session.GetOwner()) {
        game->remotePlay.participants.Reset();
        game->remotePlay.participants.sessionActive = 0;
    }
    RegisterNetDialog(handle, session, 1, IDC_NET_CHAT);
    ListProtocols();
    SendDlgItemMessageA(handle, IDC_NET_HOST_NAME, EM_LIMITTEXT, HOST_NAME_LIMIT, 0);
    SendDlgItemMessageA(handle, IDC_NET_PLAYER_NAME, EM_LIMITTEXT, PLAYER_NAME_LIMIT, 0);
    info.Tick(handle);
    SetTimer(handle, REFRESH_TIMER, REFRESH_MS, nullptr);
    return 1;
}

// The step is stored first because everything below reads it. Callers set clientMode beforehand,
// since the refuse and OK buttons and the radio buttons depend on it.
void VRHCNetConnectDialog::SetStep(NetConnectStep next)
{
    step = next;
    const bool host = !clientMode;
    for (const ControlSteps& control : CONTROL_STEPS)
        EnableWindow(GetDlgItem(handle, control.id), (control.steps >> step & 1) != 0);
    // These two depend on the role as well as the step, so they are not in the table. A client in
    // the gathering has no OK: it waits for the host to start.
    EnableWindow(GetDlgItem(handle, IDC_NET_REFUSE), step == CS_GATHER && host);
    EnableWindow(GetDlgItem(handle, IDC_NET_OK), step != CS_START && (step != CS_GATHER || host));
    SetDlgItemTextA(handle, IDC_NET_DESCRIPTION, DESCRIPTIONS[step]);
    // Shows the role chosen last when the player comes back to this step.
    if (step == CS_ROLE)
        CheckRadioButton(handle, IDC_NET_ROLE_HOST, IDC_NET_ROLE_CLIENT, clientMode ? IDC_NET_ROLE_CLIENT : IDC_NET_ROLE_HOST);
}

// Fills the list by trying each enumerated connection in turn, so only those that can be opened
// are offered. A failure of the whole enumeration is reported, but the dialog still goes to the
// protocol step, then with an empty or partial list.
void VRHCNetConnectDialog::ListProtocols()
{
    session.Start();
    qfCDirectPlay* directPlay = DirectPlay();
    connections.clear();
    SendDlgItemMessageA(handle, IDC_NET_PROTOCOLS, LB_RESETCONTENT, 0, 0);
    try {
        session.CreateDirectPlay(nullptr);
        if (directPlay)
            directPlay->EnumConnections(&connections);
        for (size_t index = 0; index < connections.size(); ++index) {
            const ConnectionRecord& connection = connections[index];
            bool usable = false;
            // The inner handler keeps one unusable protocol from ending the loop. Errors are
            // thrown as pointers, so the handler that catches one deletes it.
            try {
                usable = session.CreateDirectPlay(connection.connection.empty() ? nullptr : connection.connection.data()) ||
                         (directPlay && directPlay->IsUsingWinsock());
            } catch (qfCError* error) {
                delete error;
            }
            if (!usable)
                continue;
            LRESULT row = SendDlgItemMessageA(handle, IDC_NET_PROTOCOLS, LB_ADDSTRING, 0,
                                              reinterpret_cast<LPARAM>(connection.shortName.c_str()));
            // Rows and connections do not match once an entry is skipped: if connection 1 is
            // unusable, connection 2 may stand in row 1. The item data keeps the real index for
            // ChooseProtocol.
            SendDlgItemMessageA(handle, IDC_NET_PROTOCOLS, LB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(index));
        }
        // The trials leave the last connection set up; this returns the session to none chosen
        // until ChooseProtocol picks one.
        session.CreateDirectPlay(nullptr);
    } catch (qfCError* error) {
        delete error;
        ShowError(handle, "OnCreateDirectPlay Error");
    }
    SendDlgItemMessageA(handle, IDC_NET_PROTOCOLS, LB_SETCURSEL, 0, 0);
    SetStep(CS_PROTOCOL);
}

int VRHCNetConnectDialog::OnCommand(WindowMessageRecord&, int id, int code)
{
    switch (id) {
    case IDC_NET_OK:
        OnOk();
        break;
    case IDC_NET_CANCEL:
    case IDCANCEL:
        OnCancel();
        break;
    case IDC_NET_PROTOCOLS:
        // A double click acts as OK, but only in the list's own step.
        if (code == LBN_DBLCLK && step == CS_PROTOCOL)
            OnOk();
        break;
    case IDC_NET_HOSTS:
        if (code == LBN_DBLCLK && step == CS_JOIN)
            OnOk();
        break;
    case IDC_NET_REFUSE:
        if (step == CS_GATHER && !clientMode)
            RefuseSelectedParticipant(handle, session, rows.SelectedPlayer(GetDlgItem(handle, IDC_NET_PARTICIPANTS)));
        break;
    case IDC_NET_CHAT:
        if (code == BN_CLICKED)
            ShowChat(IsDlgButtonChecked(handle, IDC_NET_CHAT) == BST_CHECKED);
        break;
    default:
        break;
    }
    return 1;   // Enter does not run a step by itself: only the OK button does
}

void VRHCNetConnectDialog::OnOk()
{
    HWND ok = GetDlgItem(handle, IDC_NET_OK);
    // Double clicks reach this method without the button, so the button's state serves as the lock
    // for both: while a step runs or may not be run, nothing happens.
    if (!IsWindowEnabled(ok))
        return;
    // Disabled before the step runs, because steps can show message boxes or wait while messages
    // are handled.
    EnableWindow(ok, FALSE);
    const NetConnectStep before = step;
    bool ended = false;
    switch (step) {
    case CS_PROTOCOL:
        if (ChooseProtocol())
            SetStep(CS_ROLE);
        break;
    case CS_ROLE:
        ChooseRole();
        break;
    case CS_HOST_NAMES:
        CreateHostSession();
        break;
    case CS_JOIN:
        JoinChosenHost();
        break;
    case CS_GATHER:
        ended = StartSetup();
        break;
    default:
        break;
    }
    // Finish has already ended the dialog, so its controls are left alone.
    if (ended)
        return;
    // Clicks queued meanwhile are dropped, so the second click of a double click does not press OK
    // in the step that has just opened.
    PauseAndDropQueuedInput(OK_PAUSE_MS);
    // After a change of step SetStep has already set the button. Only a step that stayed, such as
    // after a failed join, needs it enabled again.
    if (step == before)
        EnableWindow(ok, step != CS_GATHER || !clientMode);
}

bool VRHCNetConnectDialog::ChooseProtocol()
{
    LRESULT row = SendDlgItemMessageA(handle, IDC_NET_PROTOCOLS, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR)
        return false;
    LRESULT index = SendDlgItemMessageA(handle, IDC_NET_PROTOCOLS, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
    // LB_GETITEMDATA gives LB_ERR, which is -1, on failure, so the sign is tested before the cast
    // to size_t.
    if (index < 0 || static_cast<size_t>(index) >= connections.size())
        return false;
    const ConnectionRecord& connection = connections[static_cast<size_t>(index)];
    try {
        session.CreateDirectPlay(connection.connection.empty() ? nullptr : connection.connection.data());
    } catch (qfCError* error) {
        delete error;
        ShowError(handle, "OnCreateDirectPlay Error");
        return false;
    }
    return true;
}

void VRHCNetConnectDialog::ChooseRole()
{
    clientMode = IsDlgButtonChecked(handle, IDC_NET_ROLE_CLIENT) == BST_CHECKED;
    SetDlgItemTextA(handle, IDC_NET_PLAYER_NAME, EnvironmentText("PlayerName", ShortUserName()).c_str());
    if (VRHCGame* game = session.GetOwner())
        game->remotePlay.participants.ResetRecords();
    if (clientMode) {
        // Set before RefreshHostList, which starts a search only while this flag is on.
        hostListRefresh = true;
        participantListRefresh = true;
        SetStep(CS_JOIN);
        RefreshHostList();
    } else {
        SetDlgItemTextA(handle, IDC_NET_HOST_NAME, EnvironmentText("HostName", ComputerName()).c_str());
        hostListRefresh = false;
        SetStep(CS_HOST_NAMES);
    }
}

// Opens the session, creates the player in it and then enters the host in the participant table.
// The order matters: the player id written to the table exists only once CreateOwnPlayer has
// succeeded. On failure the step stays and OK can be tried again.
bool VRHCNetConnectDialog::CreateHostSession()
{
    qfCDirectPlay* directPlay = DirectPlay();
    VRHCGame* game = session.GetOwner();
    if (!directPlay || !game)
        return false;
    std::string hostName = DialogText(handle, IDC_NET_HOST_NAME);
    // Drops the session of an earlier try that failed at the player name, so a repeated OK starts
    // afresh.
    directPlay->CloseSession();
    try {
        directPlay->CreateSession(hostName.c_str(), MAX_PLAYERS);
        // Stored only after the session was created, so a name that failed does not become the
        // next proposal.
        qfCIniEntry(INI_ENVIRONMENT, "HostName").WriteString(hostName.c_str());
    } catch (qfCError* error) {
        delete error;
        ShowError(handle, "OnCreateSession Error");
        return false;
    }
    if (!CreateOwnPlayer()) {
        SetFocus(GetDlgItem(handle, IDC_NET_PLAYER_NAME));
        return false;
    }
    NetParticipantTable& table = game->remotePlay.participants;
    ParticipantRecord own;
    own.playerId = static_cast<int32_t>(directPlay->GetLocalPlayer());
    own.state = PS_WAITING;
    own.side = NO_PARTICIPANT_SIDE;
    // The host adds its own record here, so it counts as one participant in StartSetup.
    table.AddParticipant(own, TrimTrailingSpaces(DialogText(handle, IDC_NET_PLAYER_NAME).c_str()), own.playerId);
    table.SetHostId(own.playerId);
    table.isHost = 1;
    EnterGathering();
    return true;
}

bool VRHCNetConnectDialog::JoinChosenHost()
{
    qfCDirectPlay* directPlay = DirectPlay();
    VRHCGame* game = session.GetOwner();
    if (!directPlay || !game)
        return false;
    LRESULT row = SendDlgItemMessageA(handle, IDC_NET_HOSTS, LB_GETCURSEL, 0, 0);
    // The row is used directly as an index into sessions, which works because RefreshHostList
    // fills both in the same order.
    if (row == LB_ERR || row < 0 || static_cast<size_t>(row) >= sessions.size()) {
        ShowMessageBox(handle, "接続するホスト名を選択してください。", "注意", MB_OK);
        return false;
    }
    // The search works on the same DirectPlay object, so it must end before the session is closed
    // and another joined.
    search.Wait();
    const SessionRecord chosen = sessions[static_cast<size_t>(row)];
    directPlay->CloseSession();
    if (!directPlay->JoinListedSession(chosen)) {
        ShowInfo("ホスト<" + chosen.name + ">には、接続する事が出来ませんでした。");
        return false;
    }
    if (!CreateOwnPlayer()) {
        SetFocus(GetDlgItem(handle, IDC_NET_PLAYER_NAME));
        return false;
    }
    game->remotePlay.participants.isHost = 0;
    // From here the timer must not start another enumeration on the joined connection.
    hostListRefresh = false;
    // Lets OnTimer watch for the game data and end the dialog when it has arrived; a host leaves
    // this off and ends through StartSetup.
    waitingForData = true;
    EnterGathering();
    return true;
}

void VRHCNetConnectDialog::EnterGathering()
{
    participantListRefresh = true;
    SetStep(CS_GATHER);
    CheckDlgButton(handle, IDC_NET_CHAT, BST_CHECKED);
    // CheckDlgButton sends no click notice, so OnCommand would not open the chat by itself.
    ShowChat(true);
}

bool VRHCNetConnectDialog::CreateOwnPlayer()
{
    qfCDirectPlay* directPlay = DirectPlay();
    VRHCGame* game = session.GetOwner();
    if (!directPlay || !game)
        return false;
    // Done before the name is checked, so a repeated try cannot leave two own players.
    DestroyOwnPlayer(*directPlay);
    std::string name = TrimTrailingSpaces(DialogText(handle, IDC_NET_PLAYER_NAME).c_str());
    // Tested after trimming, so a name made only of trailing spaces is refused too.
    if (name.empty()) {
        ShowMessageBox(handle, "プレイヤー名がありません", "注意", MB_OK);
        return false;
    }
    try {
        directPlay->CreatePlayer(name.c_str());
    } catch (qfCError* error) {
        delete error;
        ShowError(handle, "OnCreatePlayer Error");
        return false;
    }
    NetPlayerDataRecord data = MakeOwnPlayerData(*game);
    // The data is attached to the player, so it can be set only once CreatePlayer has succeeded.
    directPlay->SetPlayerData(&data, sizeof data, DPSET_GUARANTEED);
    qfCIniEntry(INI_ENVIRONMENT, "PlayerName").WriteString(name.c_str());
    return true;
}

bool VRHCNetConnectDialog::StartSetup()
{
    VRHCGame* game = session.GetOwner();
    qfCDirectPlay* directPlay = DirectPlay();
    if (!game || !directPlay || clientMode)
        return false;
    // The host is in the table itself, so 1 means nobody else has joined and 2 is the smallest
    // game.
    if (game->remotePlay.participants.CountParticipants() < 2) {
        ShowMessageBox(handle, "参加者がいません。", "注意", MB_OK);
        return false;
    }
    StartNetSetup(session);
    Finish(1);
    return true;
}

void VRHCNetConnectDialog::OnCancel()
{
    qfCDirectPlay* directPlay = DirectPlay();
    switch (step) {
    case CS_START:
    case CS_PROTOCOL:
        // The worker may still be using the DirectPlay object when the session stops.
        search.Wait();
        session.Stop();
        Finish(0);
        return;
    case CS_ROLE:
        SetStep(CS_PROTOCOL);
        return;
    case CS_HOST_NAMES:
        // A session can be open here although the step is still the names: CreateHostSession
        // leaves it open when the player could not be created.
        if (directPlay)
            directPlay->CloseSession();
        SetStep(CS_ROLE);
        return;
    case CS_JOIN:
        // Cleared before the wait, so no refresh starts a new search behind it.
        hostListRefresh = false;
        search.Wait();
        sessions.clear();
        SendDlgItemMessageA(handle, IDC_NET_HOSTS, LB_RESETCONTENT, 0, 0);
        SetStep(CS_ROLE);
        return;
    case CS_GATHER:
        LeaveGathering();
        return;
    }
}

void VRHCNetConnectDialog::LeaveGathering()
{
    qfCDirectPlay* directPlay = DirectPlay();
    if (directPlay) {
        DestroyOwnPlayer(*directPlay);
        directPlay->CloseSession();
    }
    sessions.clear();
    SendDlgItemMessageA(handle, IDC_NET_HOSTS, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(handle, IDC_NET_PARTICIPANTS, LB_RESETCONTENT, 0, 0);
    // The rows remember what they last showed. Without this reset, the same participants in a
    // later gathering would compare equal and the emptied list would stay blank.
    rows = NetParticipantRows();
    CheckDlgButton(handle, IDC_NET_CHAT, BST_UNCHECKED);
    ShowChat(false);
    if (VRHCGame* game = session.GetOwner())
        game->remotePlay.participants.Reset();
    participantListRefresh = false;
    waitingForData = false;
    // The client goes back to a live host list, which needs the flag set before the refresh; the
    // host goes back to the names.
    if (clientMode) {
        hostListRefresh = true;
        SetStep(CS_JOIN);
        RefreshHostList();
    } else {
        SetStep(CS_HOST_NAMES);
    }
}

int VRHCNetConnectDialog::OnMessage(WindowMessageRecord& message)
{
    switch (message.msg) {
    case WM_TIMER:
        if (message.wParam != REFRESH_TIMER)
            return 0;
        OnTimer();
        message.result = 0;
        return 1;
    case UM_NET_NOTIFY: {
        GatheringOutcome outcome = HandleGatheringNotice(handle, session, hooks, message.wParam, message.lParam,
                                                         [this](const std::string& text) { ShowInfo(text); });
        // OnCancel acts on the current step, and only in the gathering does it mean leaving the
        // session; in the protocol step it would close the dialog.
        if (outcome == GO_GIVE_UP && step == CS_GATHER)
            OnCancel();
        message.result = 0;
        return 1;
    }
    case WM_CLOSE:
        Finish(0);
        message.result = 0;
        return 1;
    case WM_DESTROY:
        KillTimer(handle, REFRESH_TIMER);
        // The search must end while its members still exist. Returning 0 afterwards leaves the
        // message to the further handling.
        search.Wait();
        ForgetNetDialog(handle, session);
        return 0;
    default:
        return 0;
    }
}

void VRHCNetConnectDialog::OnTimer()
{
    info.Tick(handle);
    if (hostListRefresh)
        RefreshHostList();
    VRHCGame* game = session.GetOwner();
    if (!game)
        return;
    NetParticipantTable& table = game->remotePlay.participants;
    if (participantListRefresh)
        rows.Refresh(GetDlgItem(handle, IDC_NET_PARTICIPANTS), table, false);
    if (!waitingForData)
        return;
    // Checked before the description, so the dialog closes on the first tick after the data is
    // ready.
    if (table.dataReady == 1) {
        Finish(1);
        return;
    }
    // A phase without a text of its own leaves the description as it is.
    if (const char* waiting = NetWaitingDescription(table.phase))
        SetDialogText(handle, IDC_NET_DESCRIPTION, waiting);
}

// Takes over a finished search and starts the next one, so calls made while a search is running
// change nothing. The list is thus as fresh as the last completed search.
void VRHCNetConnectDialog::RefreshHostList()
{
    qfCDirectPlay* directPlay = DirectPlay();
    if (!directPlay)
        return;
    SessionList found;
    if (search.Collect(found)) {
        HWND list = GetDlgItem(handle, IDC_NET_HOSTS);
        LRESULT row = SendMessageA(list, LB_GETCURSEL, 0, 0);
        GUID selected{};
        // Has to be read while sessions still holds the old list that the row refers to.
        bool hadSelection = row != LB_ERR && row >= 0 && static_cast<size_t>(row) < sessions.size();
        if (hadSelection)
            selected = sessions[static_cast<size_t>(row)].description.guidInstance;
        sessions = std::move(found);
        SendMessageA(list, WM_SETREDRAW, FALSE, 0);
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        for (size_t index = 0; index < sessions.size(); ++index) {
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sessions[index].name.c_str()));
            // The selection follows the session's GUID, not its row: a host chosen in row 2 that
            // comes back in row 0 is selected in row 0. If it is gone, nothing is selected.
            if (hadSelection && IsEqualGUID(sessions[index].description.guidInstance, selected))
                SendMessageA(list, LB_SETCURSEL, index, 0);
        }
        SendMessageA(list, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list, nullptr, TRUE);
    }
    if (hostListRefresh)
        search.Start(*directPlay);
}

void VRHCNetConnectDialog::ShowInfo(const std::string& text)
{
    info.Show(handle, text);
}

void VRHCNetConnectDialog::ShowChat(bool shown)
{
    // The hook is optional, and calling an empty std::function would throw.
    if (hooks.showChat)
        hooks.showChat(shown);
}

void VRHCNetConnectDialog::Finish(int value)
{
    if (VRHCGame* game = session.GetOwner())
        game->remotePlay.participants.sessionActive = static_cast<uint8_t>(value);
    End(value);
}
