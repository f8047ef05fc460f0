// The game-file and session commands of the main window.
#include "game_file_commands.h"
#include "briefing_dialog.h"
#include "game.h"
#include "game_anthems.h"
#include "game_file_dialog.h"
#include "ini.h"
#include "main_window.h"
#include "think_progress_window.h"
#include "message_box.h"
#include "new_game_dialog.h"
#include "remote_play_dialogs.h"
#include "resource.h"
#include "save_confirm_dialog.h"
#include "setup_dialogs.h"
#include "version_dialog.h"
#include "dialog_helpers.h"

namespace {

// Only stored and handed back here, never deleted, and null until UseProgramSetupDialogs is
// called. The commands below use game.services.setupDialogs instead.
SetupDialogs* programSetupDialogs = nullptr;

// choice.kind goes in as the kind the dialog opens with and comes out as the kind picked. On any
// result but 1 the choice is left as it was.
bool RunNewGameDialog(qfCWindow* owner, VRHCGame& game, RemotePlayDialogs& remote, bool network, bool resume,
                      int form, VRHCGameFileCommands::FileChoice& choice)
{
    VRHCNewGameDialog dialog(owner, game, network, resume, form, choice.kind, remote);
    dialog.ShowModal();
    if (dialog.GetResult() != 1)
        return false;
    choice.kind = dialog.GetKind();
    choice.path = dialog.GetPath();
    return true;
}

// One chooser for the whole program, shared by all command objects; SetFileChooser swaps it.
VRHCGameFileCommands::FileChooser fileChooser = RunNewGameDialog;

HWND OwnerOf(qfCWindow* owner)
{
    return owner ? owner->GetHandle() : nullptr;
}

// The default folder is put into the string first, and the ini entry is then read into that same
// string.
std::string ReadFolder(const char* key, const char* defaultFolder, int kind)
{
    std::string folder;
    BuildDataPath(folder, defaultFolder, kind);
    qfCIniEntry(INI_ENVIRONMENT, key).ReadString(folder);
    return folder;
}

// While a save or end question is open the map ignores input and the AI progress window's stop
// button is off; both come back as they were on every way out.
class StopButtonOff {
public:
    // The old input state is taken before it is cleared. Guards may nest: ConfirmEndGame holds one
    // while SaveGameAs makes another. The inner one then saves and restores "off", and only the
    // outer one brings back the real state.
    StopButtonOff(qfCWindow* owner, VRHCGame& game) : game(game), mapInput(game.view.inputEnabled)
    {
        game.view.inputEnabled = 0;
        // With an owner that is not the main window, progress stays null and only the map input is
        // guarded.
        if (auto* mainWindow = dynamic_cast<VRHCMainWindow*>(owner))
            progress = mainWindow->GetAiProgressWindow();
        if (progress) {
            stopWasEnabled = progress->IsStopEnabled();
            progress->SetStopEnabled(false);
        }
    }
    ~StopButtonOff()
    {
        game.view.inputEnabled = mapInput;
        if (progress)
            progress->SetStopEnabled(stopWasEnabled);
    }
    // A copy would restore the states a second time, possibly while the question is still open.
    StopButtonOff(const StopButtonOff&) = delete;
    StopButtonOff& operator=(const StopButtonOff&) = delete;

private:
    VRHCGame& game;
    uint8_t mapInput;
    VRHCThinkProgressWindow* progress = nullptr;
    bool stopWasEnabled = true;
};

} // namespace


void UseProgramSetupDialogs(SetupDialogs* dialogs)
{
    programSetupDialogs = dialogs;
}

SetupDialogs* GetProgramSetupDialogs()
{
    return programSetupDialogs;
}

void VRHCGameFileCommands::SetFileChooser(FileChooser chooser)
{
    // Null puts the standard new-game dialog back.
    fileChooser = chooser ? chooser : RunNewGameDialog;
}

VRHCGameFileCommands::VRHCGameFileCommands(qfCWindow* owner, VRHCGame& game, RemotePlayDialogs& remote)
    : owner(owner), game(game), remote(remote)
{
}

// The pointer is not tested, so services.setupDialogs must be set before a command that needs
// these dialogs runs.
SetupDialogs& VRHCGameFileCommands::Setup()
{
    return *game.services.setupDialogs;
}

bool VRHCGameFileCommands::ChooseFile(bool network, bool resume, int form, FileChoice& choice)
{
    return fileChooser(owner, game, remote, network, resume, form, choice);
}

int VRHCGameFileCommands::RunConditions(int kind, std::string& matchName)
{
    return Setup().RunGameConditions(kind, matchName);
}

// True means the game may be dropped. It asks nothing when nothing has changed since the last
// save, and while a deployment is active it asks a plain yes or no without offering to save.
bool VRHCGameFileCommands::ConfirmEndGame()
{
    StopButtonOff off(owner, game);
    if (game.deployment.active)
        return ShowMessageBox(OwnerOf(owner), "キャンペーンを終了します。\nよろしいですか？", "確認", MB_YESNO) ==
               IDYES;
    if (game.refresh.unchangedSinceSave)
        return true;
    VRHCSaveConfirmDialog prompt(owner, game);
    prompt.ShowModal();
    switch (prompt.GetResult()) {
    case IDYES:
        // Only a save that was written ends the game: a cancelled or failed save keeps it running.
        if (game.IsNetworkGame())
            return SaveNetworkGame();
        return game.files.savePath.empty() ? SaveGameAs() : OverwriteSave();
    case IDNO:
        return true;
    // Any answer other than yes or no, such as closing the prompt, keeps the game.
    default:
        return false;
    }
}

// The first step of every command that starts or loads a game. Once it returns true the old game
// is gone, so cancelling a later dialog leaves no game running. With skipConfirmation the
// question, ClearGame and the closing of views are all skipped, but the campaign state is still
// cleared.
bool VRHCGameFileCommands::EndRunningGame(bool skipConfirmation)
{
    if (!skipConfirmation && game.turn.gameRunning) {
        if (!ConfirmEndGame())
            return false;
        game.ClearGame();
        // The ended game's windows and views go before the next game's are made.
        if (auto* main = dynamic_cast<VRHCMainWindow*>(owner))
            main->CloseEndedGameViews();
    }
    game.ClearCampaignState();
    return true;
}

// The last step of a start. The caption is refreshed after PrepareForPlay so that it shows the
// prepared game, and callers must have settled savePath before this.
void VRHCGameFileCommands::StartPrepared()
{
    game.PrepareForPlay();
    game.services.mainWindow->UpdateTitle();
}

// Loops between the file chooser and the briefing or settings: refusing those returns to the
// chooser, while cancelling the chooser or failing to load ends with false. A network host gets
// one pass only, and StartNetworkGame then closes the session.
bool VRHCGameFileCommands::NewGame(bool networkHost)
{
    if (!EndRunningGame(false))
        return false;
    FileChoice choice;
    choice.kind = GFK_MAP;
    for (;;) {
        if (!ChooseFile(networkHost, false, NGF_NORMAL, choice))
            return false;
        // A host's scenario is played as a plain map. It therefore takes the last branch, the one
        // that sends the file to the other side and runs the network conditions.
        const int kind = networkHost && choice.kind == GFK_SCENARIO ? GFK_MAP : choice.kind;
        bool accepted = false;
        if (kind == GFK_CAMPAIGN) {
            // Starting a campaign runs its own briefing or map settings, the anthems and the start.
            game.turn.state.gameKind = GK_CAMPAIGN;
            game.files.savePath.clear();
            if (!game.StartCampaign(choice.path.c_str()))
                return false;
            // The first map shows its briefing, or its settings when it has no texts.
            if (game.HasScenarioText()) {
                accepted = RunBriefingDialog(owner, game, 0) == 1;
            } else {
                Setup().RunMapSettingList();
                accepted = true;
            }
            // A refused campaign must leave no campaign state behind when the chooser opens again.
            if (!accepted)
                game.ClearCampaignState();
        } else if (kind == GFK_SCENARIO) {
            game.turn.state.gameKind = GK_SCENARIO;
            if (!game.LoadMapFile(choice.path.c_str()))
                return false;
            game.files.savePath.clear();
            game.ClearCampaignState();
            accepted = RunBriefingDialog(owner, game, 0) == 1;
        } else {
            game.turn.state.gameKind = GK_MAP;
            if (!game.LoadMapFile(choice.path.c_str()))
                return false;
            // Sent only once the file has loaded here, and before the conditions dialog opens.
            if (networkHost)
                remote.SendMapFile(choice.path.c_str());
            game.files.savePath.clear();
            game.ClearCampaignState();
            std::string matchName;
            if (!remote.IsNetworkSession()) {
                // Offline the map settings come first. MSA_ACCEPTED starts at once,
                // MSA_CHANGE_SETTINGS goes on to the conditions dialog, which must then return 1,
                // and any other answer is a refusal.
                const int answer = Setup().RunMapSettings(true, true);
                accepted = answer == MSA_ACCEPTED ||
                           (answer == MSA_CHANGE_SETTINGS && RunConditions(GCK_NEW_GAME, matchName) == 1);
            } else {
                accepted = RunConditions(GCK_NEW_GAME, matchName) == 1;
            }
        }
        if (accepted) {
            CopyBgmAnthems(game);
            StartPrepared();
            return true;
        }
        if (networkHost)
            return false;
        // The chooser reopens on the kind that was just refused.
        choice.kind = kind;
    }
}

// Loads a saved game and goes on with it. Unlike NewGame it never loops: the first cancel or
// failure returns false. A session must also agree to the fixed conditions, which an offline game
// skips.
bool VRHCGameFileCommands::ResumeGame(bool network)
{
    if (!EndRunningGame(false))
        return false;
    FileChoice choice;
    choice.kind = GFK_MAP;
    if (!ChooseFile(network, true, NGF_NORMAL, choice))
        return false;
    // A missing file is caught before anything is sent to the other side.
    if (GetFileAttributesA(choice.path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return false;
    remote.SendSaveData(choice.path.c_str());
    game.ClearCampaignState();
    if (!game.LoadGame(choice.path.c_str(), network))
        return false;
    std::string matchName;
    if (remote.IsNetworkSession() && RunConditions(GCK_FIXED_NETWORK, matchName) != 1)
        return false;
    // From here on OverwriteSave writes to the file the game came from.
    game.files.savePath = choice.path;
    remote.SetSessionOwner(OwnerOf(owner));
    game.PrepareForPlay();
    // Set after PrepareForPlay, so that ending the game straight after loading asks no question
    // about saving.
    game.refresh.unchangedSinceSave = 1;
    game.services.mainWindow->UpdateTitle();
    return true;
}

// Falls back to SaveGameAs when the game has no file yet, so the menu command also works for a new
// game.
bool VRHCGameFileCommands::OverwriteSave()
{
    if (game.files.savePath.empty())
        return SaveGameAs();
    // A failed write has been shown by the save; the game stays marked as changed.
    if (!game.SaveGame(game.files.savePath.c_str(), false, game.IsNetworkGame()))
        return false;
    game.refresh.unchangedSinceSave = 1;
    return true;
}

// savePath, the caption and the unchanged flag are touched only after the write succeeded. A
// cancelled or failed save leaves the game tied to its earlier file and still counted as changed.
bool VRHCGameFileCommands::SaveGameAs()
{
    StopButtonOff off(owner, game);
    const bool network = game.IsNetworkGame();
    // Network saves and ordinary ones remember their folders under separate keys.
    const char* key = network ? "NetworkSaveGamePath" : "SaveGamePath";
    const std::string folder = network ? ReadFolder(key, "", DF_NETSAVE) : ReadFolder(key, "save\\", DF_ROOT);
    const size_t slash = game.files.savePath.find_last_of('\\');
    // Offers the current file's name without its folder: "D:\save\a.dat" gives "a.dat". A path
    // without a backslash is used whole, and an empty one offers no name.
    const std::string initialName =
        slash == std::string::npos ? game.files.savePath : game.files.savePath.substr(slash + 1);
    std::string path;
    {
        VRHCGameFileDialog dialog(game);
        if (!dialog.ShowSaveDialog(folder.c_str(), network, initialName.empty() ? nullptr : initialName.c_str()))
            return false;
        // The folder is remembered as soon as a file is chosen, even if the write below then
        // fails.
        qfCIniEntry(INI_ENVIRONMENT, key).WriteString(dialog.GetFolder().c_str());
        path = dialog.GetPath();
    }
    if (!game.SaveGame(path.c_str(), false, network))
        return false;
    game.files.savePath = path;
    game.services.mainWindow->UpdateTitle();
    game.refresh.unchangedSinceSave = 1;
    return true;
}

// Always asks for a file. It leaves savePath, the caption and the unchanged flag alone, so the
// game is not tied to the file it writes.
bool VRHCGameFileCommands::SaveNetworkGame()
{
    const std::string folder = ReadFolder("NetworkSaveGamePath", "", DF_NETSAVE);
    VRHCGameFileDialog dialog(game);
    if (!dialog.ShowSaveDialog(folder.c_str(), true, nullptr))
        return false;
    qfCIniEntry(INI_ENVIRONMENT, "NetworkSaveGamePath").WriteString(dialog.GetFolder().c_str());
    return game.SaveGame(dialog.GetPath().c_str(), false, true);
}

// Connects, then lets the host pick what to play while a guest only confirms the conditions. With
// again set, the running game is neither asked about nor cleared by EndRunningGame.
bool VRHCGameFileCommands::StartNetworkGame(bool again)
{
    if (!EndRunningGame(again))
        return false;
    game.remotePlay.disconnectNoticeShowing = 0;
    bool started = false;
    int first = 0;
    // A rematch or a launch from the lobby goes to the waiting dialog; otherwise the connection is
    // made first and the data-ready marks are cleared once it stands.
    if (again || game.remotePlay.lobbyLaunched) {
        first = remote.RunNetMapWaitDialog(again);
    } else {
        first = remote.RunNetConnectDialog();
        if (first)
            remote.ClearDataReady();
    }
    if (first) {
        PostMessageA(OwnerOf(owner), UM_MAIN_START_KEEPALIVE, 0, 0);
        if (remote.IsHost()) {
            // The selection opens again only when loading mail data was given up with mailAgain
            // still 1. A new or resumed game that does not start ends the attempt.
            for (bool choosing = true; choosing;) {
                choosing = false;
                switch (remote.RunNetGameSelectDialog()) {
                case 1:
                    started = NewGame(true);
                    break;
                case 2:
                    started = ResumeGame(true);
                    break;
                case 3: {
                    int mailAgain = 1;
                    started = LoadMailDataIntoNetworkGame(mailAgain);
                    choosing = !started && mailAgain == 1;
                    break;
                }
                default:
                    break;
                }
            }
        } else {
            std::string matchName;
            const bool resumed = remote.IsResumedSave();
            if (RunConditions(resumed ? GCK_FIXED_NETWORK : GCK_NEW_GAME, matchName) == 1) {
                // A guest has no path for the resumed save. The single space makes savePath
                // non-empty, so the caption does not call this a new game.
                if (resumed)
                    game.files.savePath.assign(1, ' ');
                remote.SetSessionOwner(OwnerOf(owner));
                StartPrepared();
                started = true;
            }
        }
    }
    // Every way that did not lead to a game ends here, so no connection is left open behind a
    // failed start.
    if (!started) {
        remote.SetSessionOwner(nullptr);
        remote.StopSession();
    }
    return started;
}

// The order matters: the slot comes first, the conditions dialog supplies the match name, and the
// password dialog fills in the mail record. BeginMailGame needs all three.
void VRHCGameFileCommands::NewMailGame()
{
    if (!EndRunningGame(false))
        return;
    MailSlotChoice mail = remote.RunMailSlotDialog(0, 0);
    // A negative slot means that none was chosen.
    if (mail.slot < 0)
        return;
    FileChoice choice;
    choice.kind = GFK_MAP;
    if (!ChooseFile(false, false, NGF_MAIL, choice))
        return;
    game.turn.state.gameKind = GK_MAP;
    if (!game.LoadMapFile(choice.path.c_str()))
        return;
    std::string matchName;
    if (RunConditions(GCK_MAIL, matchName) != 1)
        return;
    // If the password dialog is refused, BeginMailGame is not called.
    if (!remote.RunMailPasswordDialog(0, mail) ||
        !remote.BeginMailGame(mail.slot, matchName.c_str(), mail.password, mail.keepPassword))
        return;
    StartPrepared();
}

// The chosen slot decides the route. A slot in use continues its own match from the reply that has
// arrived; a free slot takes in a match from a file the player picks.
void VRHCGameFileCommands::LoadMailGame()
{
    if (!EndRunningGame(false))
        return;
    MailSlotChoice mail = remote.RunMailSlotDialog(1, 0);
    if (mail.slot < 0)
        return;
    HWND window = OwnerOf(owner);
    if (mail.inUse) {
        // A reply that came damaged is said to be so: it has come, it cannot be read.
        if (remote.IsMailTurnFileDamaged(mail.dataFile.c_str())) {
            ShowMessageBox(window, "セーブデータが壊れているか形式が違うため読み込めません。", "注意", MB_OK);
            return;
        }
        // The slot's side and last turn tell whether the data is waiting for this player; if it is
        // not, the reply has not come yet.
        if (!remote.IsMailMatchAwaitingSide(mail.dataFile.c_str(), mail.side, mail.lastTurn)) {
            ShowMessageBox(window, "メール対戦データは返信されてきていません。", "注意", MB_OK);
            return;
        }
        // Here the match is imported first and the password asked afterwards, so 0 is passed in
        // its place. A free slot below does it the other way round, because the password typed
        // there is handed to the import.
        if (remote.ImportMailMatch(mail.slot, mail.dataFile.c_str(), 0, false, false) &&
            remote.RunMailPasswordDialog(1, mail))
            StartPrepared();
        return;
    }
    FileChoice choice;
    if (!ChooseFile(false, true, NGF_MAIL, choice))
        return;
    game.turn.state.gameKind = GK_MAP;
    std::string name;
    if (!remote.ReadMailMatchName(choice.path.c_str(), name)) {
        ShowMessageBox(window, "全陣営が決定されているため、読み込めません。", "注意", MB_OK);
        return;
    }
    // Match names must differ between slots, so this is tested before the password is asked for
    // and before anything is imported.
    if (!remote.IsMatchNameFree(name.c_str())) {
        ShowMessageBox(window, "他のスロットの対戦データとファイル名が重複しています。", "注意", MB_OK);
        return;
    }
    if (!remote.RunMailPasswordDialog(0, mail))
        return;
    if (remote.ImportMailMatch(mail.slot, choice.path.c_str(), mail.password, mail.keepPassword, false))
        StartPrepared();
}

// Turns a saved network game into a mail match. The save is loaded into the game first, then the
// fixed conditions give the match name under which it is stored in the slot.
void VRHCGameFileCommands::ResumeMailGameFromNetworkData()
{
    if (!EndRunningGame(false))
        return;
    MailSlotChoice mail = remote.RunMailSlotDialog(3, 0);
    if (mail.slot < 0)
        return;
    FileChoice choice;
    if (!ChooseFile(true, true, NGF_MAIL_FROM_NETWORK, choice))
        return;
    if (!game.LoadGame(choice.path.c_str(), true))
        return;
    game.turn.state.gameKind = GK_MAP;
    std::string matchName;
    if (RunConditions(GCK_FIXED_MAIL, matchName) != 1)
        return;
    if (!remote.RunMailPasswordDialog(0, mail) ||
        !remote.BeginMailGame(mail.slot, matchName.c_str(), mail.password, mail.keepPassword))
        return;
    StartPrepared();
}

// again tells StartNetworkGame what to do after a failure. It stays 1 when the slot dialog is
// cancelled or the import or password fails, so the selection opens again. It becomes 0 when the
// conditions are refused, which ends the session.
bool VRHCGameFileCommands::LoadMailDataIntoNetworkGame(int& again)
{
    again = 1;
    if (!EndRunningGame(false))
        return false;
    // Only an unusable slot repeats the loop; a usable one leaves it at the return below, whether
    // the game started or not.
    for (;;) {
        MailSlotChoice mail = remote.RunMailSlotDialog(1, 1);
        if (mail.slot < 0)
            return false;
        if (!mail.inUse || !remote.IsMailMatchAwaitingSide(mail.dataFile.c_str(), mail.side, mail.lastTurn)) {
            ShowMessageBox(OwnerOf(owner),
                           "通信ゲームで使用できるメール対戦データは返信され未行動状態のデータのみです。", "注意",
                           MB_OK);
            continue;
        }
        std::string temporary;
        VRHCGame::GetNetworkTempSavePath(temporary);
        bool started = false;
        if (remote.ImportMailMatch(mail.slot, mail.dataFile.c_str(), 0, false, true) &&
            remote.RunMailPasswordDialog(1, mail)) {
            // Runs only after both the import and the password succeeded, so nothing is sent to
            // the other side for a match that could not be opened.
            remote.SendSaveData(temporary.c_str());
            remote.SendReplayStart(remote.GetMailReadSlot());
            game.remotePlay.mailHistoryReplay = 1;
            game.ClearCampaignState();
            std::string matchName;
            if (RunConditions(GCK_FIXED_NETWORK, matchName) == 1) {
                // The mail data is not this game's save file, so the first save as an ordinary
                // game would ask for a name.
                game.files.savePath.clear();
                remote.SetSessionOwner(OwnerOf(owner));
                game.PrepareForPlay();
                game.refresh.unchangedSinceSave = 1;
                game.services.mainWindow->UpdateTitle();
                started = true;
            } else {
                again = 0;
            }
        }
        // The temporary save is gone whatever the import and the dialogs gave.
        DeleteFileA(temporary.c_str());
        return started;
    }
}

void VRHCGameFileCommands::ConvertToDataWithoutHistory()
{
    std::string folder;
    BuildDataPath(folder, "", DF_MAIL);
    std::string source;
    {
        // The block ends the dialog before the file is converted; only the path is carried out of
        // it.
        VRHCGameFileDialog dialog(game);
        if (!dialog.ShowConvertDialog(folder.c_str()))
            return;
        source = dialog.GetPath();
    }
    ConvertMailDataFile(OwnerOf(owner), source);
}

// Makes the new file by copying and then deleting the source. Returns false, with a message shown,
// if the name does not fit or the copy fails.
bool ConvertMailDataFile(HWND owner, const std::string& source)
{
    // Only a *.mx_ file turns into its *.mxs: anything else would be copied onto itself and deleted.
    if (source.size() < 4 || lstrcmpiA(source.c_str() + source.size() - 4, ".mx_") != 0) {
        ShowMessageBox(owner, "変換できるのは履歴なし変換用データ(*.mx_)だけです。", "警告", MB_OK);
        return false;
    }
    std::string destination = source;
    // Only the last letter changes: "match.mx_" becomes "match.mxs". The test above ignores case,
    // and the letter written is always a small s.
    destination.back() = 's';
    // FALSE lets the copy replace an existing file of that name.
    if (!CopyFileA(source.c_str(), destination.c_str(), FALSE)) {
        ShowMessageBox(owner, "履歴なしデータへの変換に失敗しました。", "警告", MB_OK);
        return false;
    }
    // Deleted only after the copy succeeded, so a failed conversion keeps the data.
    DeleteFileA(source.c_str());
    ShowMessageBox(owner, "履歴なしデータへの変換を完了しました。", "報告", MB_OK);
    return true;
}

// Passes 1 where the start of a game passes 0, and ignores the dialog's answer since the game is
// already running.
void VRHCGameFileCommands::ViewBriefing()
{
    if (game.turn.gameRunning)
        RunBriefingDialog(owner, game, 1);
}

void VRHCGameFileCommands::ShowVersion()
{
    VRHCVersionDialog dialog(owner, game);
    dialog.ShowModal();
}

// A member of the main window that builds a command object for this one call, so a save asked for
// by the window takes the same path as one made when ending the game.
void VRHCMainWindow::SaveNetworkGame()
{
    VRHCGameFileCommands(this, game, RemoteDialogs()).SaveNetworkGame();
}

// Binds the menu ids to the commands. The lambdas capture nothing, which lets them be kept as
// plain function pointers in the table.
void AddGameFileCommands(VRHCMainWindow& window)
{
    VRHCMainWindow* target = &window;
    const struct {
        int id;
        void (*run)(VRHCGameFileCommands&);
    } commands[] = {
        {IDM_NEW_GAME, [](VRHCGameFileCommands& c) { c.NewGame(false); }},
        {IDM_RESUME_GAME, [](VRHCGameFileCommands& c) { c.ResumeGame(false); }},
        {IDM_OVERWRITE_SAVE, [](VRHCGameFileCommands& c) { c.OverwriteSave(); }},
        {IDM_SAVE_AS, [](VRHCGameFileCommands& c) { c.SaveGameAs(); }},
        {IDM_NETWORK_GAME, [](VRHCGameFileCommands& c) { c.StartNetworkGame(false); }},
        {IDM_MAIL_NEW, [](VRHCGameFileCommands& c) { c.NewMailGame(); }},
        {IDM_MAIL_LOAD, [](VRHCGameFileCommands& c) { c.LoadMailGame(); }},
        {IDM_MAIL_RESUME_NETWORK, [](VRHCGameFileCommands& c) { c.ResumeMailGameFromNetworkData(); }},
        {IDM_CONVERT_NO_HISTORY, [](VRHCGameFileCommands& c) { c.ConvertToDataWithoutHistory(); }},
        {IDM_BRIEFING, [](VRHCGameFileCommands& c) { c.ViewBriefing(); }},
        {IDM_VERSION, [](VRHCGameFileCommands& c) { c.ShowVersion(); }},
    };
    for (const auto& command : commands)
        window.SetCommandHandler(command.id, [target, run = command.run](WindowMessageRecord&, int) {
            // A fresh object for each command: whatever has to last between commands lives in the
            // game or the remote dialogs, not here.
            VRHCGameFileCommands commands(target, target->game, target->RemoteDialogs());
            run(commands);
            return 1;
        });
}
