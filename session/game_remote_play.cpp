// The program's remote play behind the game-file commands' seam.
#include "game_remote_play.h"
#include "directplay.h"   // winsock2.h before windows.h
#include "error.h"
#include "game.h"
#include "data_path.h"
#include "mail_dialogs.h"
#include "mail_slot_dialog.h"
#include "mail_turn_files.h"
#include "main_window.h"
#include "main_window_services.h"
#include "net_connect_dialog.h"
#include "net_game_select_dialog.h"
#include "net_map_wait_dialog.h"
#include "net_receive.h"
#include "net_session.h"
#include "new_game_preview.h"
#include "save_game.h"
#include <cstring>

namespace {

// The main window's chat window messages (show or create it, hide it).
constexpr UINT OPEN_CHAT_MESSAGE = 1193;
constexpr UINT HIDE_CHAT_MESSAGE = 1195;
// A chat line's flag for a notice of the system.
constexpr int CHAT_NOTICE_FLAG = 2;

// Without a window the hooks stay empty. Otherwise both lambdas keep the bare window pointer, so
// the window must outlive the dialog that is given them.
NetChatHooks ChatHooksOf(VRHCMainWindow* window)
{
    NetChatHooks hooks;
    if (!window)
        return hooks;
    // Posted, not sent, so the caller goes on without waiting for the chat window to appear or
    // disappear.
    hooks.showChat = [window](bool shown) {
        PostMessageA(window->GetHandle(), shown ? OPEN_CHAT_MESSAGE : HIDE_CHAT_MESSAGE, 0, 0);
    };
    hooks.notice = [window](int32_t speaker, const std::string& text) {
        window->PostChatLine(speaker, text.c_str(), CHAT_NOTICE_FLAG);
    };
    return hooks;
}

} // namespace

// The name is assigned even when the result is false, so callers must go by the result. A null
// path gives false and an empty name. The :: prefix selects the free function; without it the call
// would look to this class's own method.
bool GameRemotePlay::ReadMailMatchName(const char* path, std::string& name)
{
    // One byte more than the name size, all zero at the start, leaves room for a terminator after
    // a name of full length.
    char field[MAIL_MATCH_NAME_SIZE + 1] = {};
    const bool opensSlot = path && ::ReadMailMatchName(path, field);
    name = field;
    return opensSlot;
}

bool GameRemotePlay::IsMatchNameFree(const char* name)
{
    return game.IsMatchNameFree(name);
}

// The summary points into the caller's preview, so header, turn, campaign and cells are written in
// place, and a failed read may leave them partly filled. The number of sides is copied only after
// success.
bool GameRemotePlay::ReadMailMatchHeader(const char* path, NewGamePreview& preview)
{
    SaveSummaryRecord summary;
    summary.campaign = &preview.campaign;
    summary.mapHeader = &preview.header;
    summary.turnState = &preview.turn;
    summary.cells = reinterpret_cast<SavePreviewCell*>(preview.cells.get());
    if (!game.ReadMailMatchHeader(path, summary))
        return false;
    preview.sides = summary.countriesInPlay;
    return true;
}

// A null path counts as not awaiting the side.
bool GameRemotePlay::IsMailMatchAwaitingSide(const char* path, int side, int32_t lastTurn)
{
    return path && ::IsMailMatchAwaitingSide(path, side, lastTurn);
}

// A null path gives false, the same answer as an undamaged file, so a caller that needs the file
// to exist must check that separately.
bool GameRemotePlay::IsMailTurnFileDamaged(const char* path)
{
    return path && ::IsMailTurnFileDamaged(path);
}

bool GameRemotePlay::ImportMailMatch(int slot, const char* path, int32_t password, bool keep, bool writeTemporary)
{
    return game.ImportMailMatch(slot, path, password, keep, writeTemporary);
}

// Turns a thrown error into a result: the error arrives as a pointer, is shown over the main
// window and is deleted here, since nothing after this handler sees it. Callers need only test for
// false.
bool GameRemotePlay::BeginMailGame(int slot, const char* matchName, int32_t password, bool keep)
{
    try {
        game.BeginMailGame(slot, matchName, password, keep);
        return true;
    } catch (qfCError* error) {
        error->Show(game.services.mainWindow->GetOwnerWindow(), nullptr);
        delete error;
        return false;
    }
}

int GameRemotePlay::GetMailReadSlot()
{
    return game.GetMailReadSlot();
}

// Null when the game has no network session. The methods below fetch it anew on each call and do
// nothing, or return 0, without one.
VRHCNetSession* GameRemotePlay::Session()
{
    return game.netSession.get();
}

int GameRemotePlay::RunNetConnectDialog()
{
    VRHCNetSession* session = Session();
    if (!session)
        return 0;
    VRHCNetConnectDialog dialog(window, *session, ChatHooksOf(window));
    dialog.ShowModal();
    return dialog.GetResult();
}

// The flag chooses between gathering the same participants again and the first gathering in the
// lobby. Without a session the result is 0 and no dialog opens.
int GameRemotePlay::RunNetMapWaitDialog(bool again)
{
    VRHCNetSession* session = Session();
    if (!session)
        return 0;
    VRHCNetMapWaitDialog dialog(window, *session, again ? NMW_AGAIN : NMW_LOBBY, ChatHooksOf(window));
    // The gathering again sends every participant back to its setup: the chat window rebuilds its
    // numbered marks. Posted, it is taken in the dialog's loop, after the dialog reset the records.
    if (again && window)
        window->NotifyChatSetup();
    dialog.ShowModal();
    return dialog.GetResult();
}

int GameRemotePlay::RunNetGameSelectDialog()
{
    VRHCNetSession* session = Session();
    if (!session)
        return 0;
    VRHCNetGameSelectDialog dialog(window, *session);
    dialog.ShowModal();
    // The choice counts only when the dialog ended with 1, so 0 covers both a dialog ended
    // otherwise and a missing session.
    return dialog.GetResult() == 1 ? dialog.GetChoice() : 0;
}

int GameRemotePlay::CountParticipants()
{
    return game.remotePlay.participants.CountParticipants();
}

bool GameRemotePlay::IsNetworkSession()
{
    return game.remotePlay.participants.sessionActive == 1;
}

bool GameRemotePlay::IsHost()
{
    return game.remotePlay.participants.isHost == 1;
}

bool GameRemotePlay::IsResumedSave()
{
    return game.remotePlay.participants.resumedSave == 1;
}

void GameRemotePlay::ClearDataReady()
{
    game.remotePlay.participants.dataReady = 0;
}

void GameRemotePlay::SendMapFile(const char* path)
{
    VRHCNetSession* session = Session();
    // Three things must hold before a file goes out: a session, its receive thread and an active
    // network game. Otherwise the call does nothing and the caller is not told. SendSaveData keeps
    // the same rule.
    if (session && session->GetReceiveThread() && IsNetworkSession())
        session->GetReceiveThread()->NetSendMapFile(path);
}

void GameRemotePlay::SendSaveData(const char* path)
{
    VRHCNetSession* session = Session();
    if (session && session->GetReceiveThread() && IsNetworkSession())
        session->GetReceiveThread()->NetSendSaveData(path);
}

void GameRemotePlay::SetSessionOwner(void* owner)
{
    // The untyped pointer is taken as a window handle, so callers must pass an HWND and not a
    // window object.
    if (VRHCNetSession* session = Session())
        session->notifyWindow = static_cast<HWND>(owner);
}

void GameRemotePlay::StopSession()
{
    if (VRHCNetSession* session = Session())
        session->Stop();
}

namespace {

// The mail dialogs take a window object, while the services give a bare handle; this converts one
// into the other.
qfCWindow* DialogOwner(VRHCGame& game)
{
    return qfCWindow::FromHandle(game.services.mainWindow->GetOwnerWindow());
}

} // namespace

// Returns a default-made choice when the dialog did not end with 1 or no slot was selected, so
// callers must recognise that state before using the slot.
MailSlotChoice GameRemotePlay::RunMailSlotDialog(int mode, int flag)
{
    VRHCMailSlotDialog dialog(DialogOwner(game), game, mode, flag != 0);
    dialog.ShowModal();
    MailSlotChoice choice;
    if (dialog.GetResult() != 1 || dialog.GetSelected() < 0)
        return choice;
    // A reference into the dialog's records. The needed values are copied into the choice before
    // the dialog goes out of scope.
    const MailSlotRecord& record = dialog.GetRecord(dialog.GetSelected());
    choice.slot = dialog.GetSelected();
    choice.inUse = record.inUse != 0;
    if (choice.inUse) {
        // The length is bounded by the field size, because a name that fills the whole field has
        // no terminator. A match named "abc" leads to the data file "abc.mxs" in the mail folder.
        std::string name(record.matchName, strnlen(record.matchName, sizeof record.matchName));
        VRHCGame::BuildDataPath(choice.dataFile, (name + ".mxs").c_str(), DF_MAIL);
    }
    // Copied for an unused slot as well; only the data file path depends on the slot being in use.
    choice.side = record.sideInCharge;
    choice.lastTurn = record.lastImportSaved;
    choice.keepPassword = record.keepPassword != 0;
    return choice;
}

// Works on the slot already in the choice, so the slot dialog has to come first. Password and keep
// flag are written only when the dialog ended with 1; otherwise the choice stays as it was.
bool GameRemotePlay::RunMailPasswordDialog(int mode, MailSlotChoice& choice)
{
    VRHCMailPasswordDialog dialog(DialogOwner(game), game, mode, choice.slot);
    dialog.ShowModal();
    if (dialog.GetResult() != 1)
        return false;
    choice.password = dialog.password;
    choice.keepPassword = dialog.keepPassword;
    return true;
}

int GameRemotePlay::RunMailSendDialog(const char* path, const char* address)
{
    VRHCMailSendDialog dialog(DialogOwner(game), game, path, address);
    dialog.ShowModal();
    // Reduces the dialog's result to 1 or 0, so other end codes do not reach the caller.
    return dialog.GetResult() == 1 ? 1 : 0;
}

void GameRemotePlay::RunMailAddressDialog()
{
    VRHCMailAddressDialog dialog(DialogOwner(game), game);
    dialog.ShowModal();
}
