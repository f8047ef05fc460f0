// VRHCMainWindow: the program's one top-level frame window. It carries the menu bar, receives the
// private messages through which the turn thread and the child windows ask for work on the UI thread,
// and runs the close sequence.
#pragma once
#include "child_window_table.h"
#include "main_sound.h"
#include "main_window_services.h"
#include "window.h"
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class RemotePlayDialogs;
class VRHCGame;
class NetworkLink;
class ProgramNetworkLink;
struct MenuSnapshot;

// The Help menu opens only an http or https address without blanks or quotes.
bool IsOpenableWebAddress(const std::string& address);

// Window class name, also the name of the single-instance mutex.
inline constexpr const char* MAIN_WINDOW_CLASS = "VRH2DX_MAINWINDOW_CNAME";

// Main-window messages beside those the model posts.
enum MainWindowOwnMessage : UINT {
    UM_FIGHT_DONE = 1027,
    UM_MAIN_PLAY_MUSIC = 1130,
    UM_MAIN_NO_OPERATION = 1166,
    UM_MAIN_OPENING_DONE = 1173,
    UM_MAIN_REAPPLY_MUSIC_VOLUME = 1183,
    UM_MAIN_START_KEEPALIVE = 1196,
    UM_MAIN_STOP_KEEPALIVE = 1197,
    // From the auto-move settings window.
    UM_MAIN_BEGIN_GROUP = 1201,
    UM_MAIN_CONFIRM_GROUP = 1202,
    UM_MAIN_TOGGLE_AUTO_MOVE_WINDOW = 1214,
    UM_MAIN_RUN_AUTO_MOVE = 1216,
};

// Timers of the main window.
enum MainWindowTimer : UINT_PTR {
    MAIN_TIMER_GAME_END = 1,
    MAIN_TIMER_MUSIC_VOLUME = 2,
    MAIN_TIMER_KEEPALIVE = 3,
};

// Registers the event the next notice handler sets (income, game end, replay and defeat notices).
void SetPendingUiEvent(qfCEvent* event);
// The registered event, taken out of the slot (null when none); and setting an event when there is one.
qfCEvent* TakePendingUiEvent();
void SetEventRecord(qfCEvent* event);

// Only the whole command line "restart" (the one a mode switch starts the program with) counts.
bool IsRestartCommandLine(const char* commandLine);

// Minimum size the window can be dragged to.
inline constexpr int MAIN_WINDOW_MIN_WIDTH = 400;
inline constexpr int MAIN_WINDOW_MIN_HEIGHT = 300;

class VRHCMainWindow : public qfCFrameWindow, public MainWindowServices {
public:
    explicit VRHCMainWindow(VRHCGame& game);
    // Restores the screen saver setting; the frame base then ends the message loop.
    ~VRHCMainWindow() override;

    // Creates the window in the middle of the work area at 0 x 0, then the opening or, after a
    // restart, the game screen at once.
    bool Create() override;

    void StartOpening();
    // The game screen on the whole work area.
    void BuildMainLayout();
    void OnSize(int width, int height);
    // The close request: destroys the window once no turn thread runs, re-posting itself meanwhile.
    void CloseGameWindow();
    // True to go on with ending the running game (the save prompt unless saved since the last change).
    bool ConfirmEndGame();
    // Menu command 40111: after a Yes the program starts again in the other mode once the window closed.
    void SwitchMode();
    // Timer 3: a ping to the host while a network game runs.
    void SendNetKeepAlive();

    // MainWindowServices.
    bool PostRequest(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetPendingUiEvent(qfCEvent* event) override;
    void SetFightDoneFlag(volatile LONG* flag) override;
    void SetCombatHost(qfCWindow* host) override { fightHostWindow = host; }
    void ForgetCombatHost(qfCWindow* host) override
    {
        if (fightHostWindow == host)
            fightHostWindow = nullptr;
    }
    MapWindowServices* GetMapWindow() override;
    HWND GetOwnerWindow() override { return handle; }
    void NotifyAiProgressFight() override;
    void NotifyCountryTurn(int country) override;
    void NotifyPhaseChanged() override;
    void NotifyProductionPhase() override;
    void NotifyToolWindowAiWait() override;
    void OnAiProgress(int percent, int flag) override;   // main_window_ai_progress.cpp
    void RefreshAutoMoveWindow() override;
    void RefreshBattleResults() override;
    void RefreshConditionInfo() override;
    void NotifyDeploymentWindow(int result) override;
    void RefreshCountryViews() override;
    void RefreshHistory() override;
    void RefreshInfoPanel() override;
    void RefreshTroopLists(int flag) override;
    void ResetViewsFromTurnThread() override;
    void ReshowHexInPanel() override;
    void ReshowUnitInPanel() override;
    void ShowHexInPanel(int col, int row) override;
    void ShowUnitInPanel(int country, int slot) override;
    void UpdatePanelDefence(int flag) override;
    void ShowInfoPanel() override;
    void HideInfoPanel() override;
    void EnableTroopList(bool enable) override;   // main_window_children.cpp
    // main_window_map_relays.cpp
    void PostMapCommand(int code) override;
    void SetMapPlacementMode(int mode) override;
    void ShowAndCentreUnit(int country, int slot) override;
    // The country and slot of the unit the panel shows; -1 and -1 without a panel.
    void GetPanelUnit(int& country, int& slot) const;
    // The weapon detail windows (main_window_detail_windows.cpp): the weapon the window of the key shows.
    void SetDetailWindowValue(int key, int weaponId);
    void UpdateTitle() override;   // main_window_game_end.cpp
    void PlaySoundEffect(int effect) override;
    bool IsSoundEffectPlaying(int effect) override;
    void PlayTurnStartSound() override;
    void PostPlayMusic(int track, int loop) override;
    void SaveNetworkGame() override;   // game_file_commands.cpp
    void RunEventNotice(int kind, int country, int value) override;
    void RunSupplyConfirm(SupplyRequestRecord& request) override;
    void RunBriefing(int mode) override;   // briefing_dialog.cpp
    void ShowCaptionedMessage(const char* text, const char* caption, int flag) override;

    // Menu command 40015: the environment settings dialog, then its changes applied to the map, the
    // panels and the music (main_window_environment.cpp).
    void RunEnvironmentDialog();

    // Sound and music (main_window_sound.cpp); the players exist from CreateSoundPlayers on.
    void CreateSoundPlayers();
    void PlayMusic(int track, bool loop);
    void StopMusicPlayers();
    bool IsMusicBusy();
    void StartFanfare();
    void EndFanfare();
    void ReapplyMusicVolume();
    // Null until the window exists.
    MainWindowSound* GetSound() { return sound.get(); }

    // The game actions of the Game menu, the function keys and the tool window (main_window_game_actions.cpp).
    void EndActionPhase();
    void EndProductionPhase();
    void EndPhaseByKey();
    void Surrender();
    void SupplyAll();
    void RunAutoMove();
    void StopComputer();
    void ResumeAfterStop(int flag);
    void ChangePlayer();   // main_window_change_player.cpp
    void DelegateTurn();
    void CancelDelegation();
    void ProposeAlliance(int command);
    void BreakAlliance(int command);
    // A network peer's alliance change as this player sees it (main_window_alliances.cpp).
    void ReportAllianceChange(bool conclude, int a, int b);
    // A network game's alliance proposal and cancellation, and the answer to a peer's proposal
    // (main_window_alliances.cpp).
    void ProposeNetworkAlliance(int country);
    void BreakNetworkAlliance(int country);
    void AnswerAllianceProposal(int32_t proposer);
    // The rules' link over the game's network session; null when the game has none.
    NetworkLink* GetNetworkLink();
    // The rule information window, opened or closed from the menu and the tool window.
    void ShowRuleInfo();
    // Ends the running game from the menu when it may be left now and the person agrees.
    void QuitGame();
    void SelectNext(bool building);
    // The auto-move settings window and the troop group selection (main_window_auto_move.cpp).
    void ToggleAutoMoveWindow();
    void BeginGroupSelection();
    void ConfirmGroupSelection();
    void PostGroupMoveTarget(int flag, int col, int row);
    void CancelGroupSelection();
    void NotifyCommandModeEntered() override;
    void NotifyCommandModeLeft() override;
    // The View menu and the function keys (main_window_view_actions.cpp).
    void ToggleViewMask(uint8_t& mask, int bit, UINT panelSync);
    void SetViewScale(int hexSize);
    // Menu commands 41000..41026: the analysis overlay the map draws.
    void SetAnalysisMap(int command);
    void CycleMapLabels();
    void ToggleMapLabels();
    void OpenHelp();
    void OpenWebPage();
    // The menu state (main_window_menus.cpp).
    MenuSnapshot TakeMenuSnapshot() const;
    void OnInitMenuPopup(HMENU menu, int position);
    // Posts to the tool window when it is open.
    void PostToToolWindow(UINT message, WPARAM wParam = 0);

    VRHCGame& game;
    // The managed child windows (main_window_children.cpp): opening raises an open window; closing
    // writes the window's Show key 0 and forgets it before destroying it.
    void OpenChildWindow(ChildWindowKind kind);
    void CloseChildWindow(ChildWindowKind kind);
    void ToggleChildWindow(ChildWindowKind kind);
    bool IsChildWindowOpen(ChildWindowKind kind) const { return children.IsOpen(kind); }
    void OpenInfoWindowsFromSettings();
    // The terrain list and the weapon detail windows rebuild or redraw their contents.
    void RebuildInfoChildren();
    void RedrawInfoChildren();
    // Any thread: posts to the child window of the kind when it is open.
    bool PostToChild(ChildWindowKind kind, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void PostChatLine(int kind, const char* text, int value);
    // A notice line for the chat window, from any thread: posted, so that it is added on the UI
    // thread; 0 when there is no chat window.
    int AddChatText(int32_t player, const char* text);
    // The chat window: shown (made when there is none), hidden, destroyed, or toggled by the menu.
    void ShowChatWindow();
    void HideChatWindow();
    void DestroyChatWindow();
    void ToggleChatWindow();

    // The mail-match commands (main_window_mail.cpp). InterruptMailGame answers 1 when the match was
    // parked and the game cleared.
    int InterruptMailGame();
    void ResumeInterruptedMailGame();
    void DeleteMailGame();
    void EditMailAddresses();
    void EndMailTurnAndClose();
    void OfferMailAutoSend();
    // A mail game's end: the final turn file, then the send offer while a side still plays by mail.
    void EndMailMatch();
    // The remote play the window's commands use: the program's, or a stand-in a test sets at the
    // dialogs' seam (null: the program's again).
    RemotePlayDialogs& RemoteDialogs();
    void SetRemotePlayDialogs(RemotePlayDialogs* dialogs) { remoteStandIn = dialogs; }

    // The AI progress window while it is open, else null.
    class VRHCThinkProgressWindow* GetAiProgressWindow() const { return aiProgressWindow; }
    // Closes the windows of a game that was cleared and resets the map and the panel for the next one.
    void CloseEndedGameViews() { CloseGameViews(true, false); }

private:
    // Each source file fills the handler tables for its own messages.
    void AddWindowHandlers();    // main_window.cpp
    void AddRequestHandlers();   // main_window_requests.cpp
    void AddFightHandlers();     // main_window_fight.cpp
    void AddSoundHandlers();     // main_window_sound.cpp
    void AddInfoPanelHandlers(); // main_window_panel.cpp
    void AddChildWindowHandlers(); // main_window_children.cpp
    void AddChatHandlers();        // main_window_chat.cpp
    void AddEnvironmentCommand();  // main_window_environment.cpp
    HWND CreateChildWindow(ChildWindowKind kind);
    // Tells the tool window whether the window its button mirrors is open.
    void SyncToolButton(ChildWindowKind kind);
    void PostToInfoChildren(UINT message);
    void AddGameEndHandlers();   // main_window_game_end.cpp
    void AddGameActionCommands();   // main_window_game_actions.cpp
    void AddViewActionCommands();   // main_window_view_actions.cpp
    void AddMenuHandlers();         // main_window_menus.cpp
    void AddAutoMoveHandlers();     // main_window_auto_move.cpp
    void AddGameOverHandlers();     // main_window_game_over.cpp
    void AddAllianceHandlers();     // main_window_alliances.cpp
    void AddDetailWindowHandlers(); // main_window_detail_windows.cpp
    void AddMailCommands();         // main_window_mail.cpp
    // Asks the turn thread to stop; false, with the message posted again, while it still runs.
    bool StopGameOrRepost(UINT message);
    void PostToAutoMoveWindow(UINT message);
    void EndActionPhaseFromMenu();
    void EndPhaseFromButton(bool production);
    void EndProductionPhaseFromMenu();
    void RedrawWholeMap();
    // Makes the country the viewpoint and redraws the map and the views that show one country.
    void ShowCountryViews(int country);
    void FlipSwitch(uint8_t& value);
    void SetMapLabels(uint8_t terrain, uint8_t victory);
    void NextOverlay(uint8_t& mask, UINT panelSync);
    void DestroyRunTimePopups();
    void CreateInfoPanel();
    void ResizeInfoPanel(int height);
    void StartInfoPanel();
    // Timer 2: a countdown of volume re-applications.
    void OnMusicVolumeTimer();

    // Windows messages (main_window.cpp).
    int OnDestroyMessage(WindowMessageRecord& message);
    int OnSizeMessage(WindowMessageRecord& message);
    int OnCloseMessage(WindowMessageRecord& message);
    int OnMoveMessage(WindowMessageRecord& message);
    int OnDisplayChange(WindowMessageRecord& message);
    int OnMinMaxInfo(WindowMessageRecord& message);
    int OnSysCommand(WindowMessageRecord& message);
    int OnTimer(WindowMessageRecord& message);
    int OnOpeningDone(WindowMessageRecord& message);
    int OnCloseRequest(WindowMessageRecord& message);
    int OnStartKeepAlive(WindowMessageRecord& message);
    int OnStopKeepAlive(WindowMessageRecord& message);
    int OnNoOperation(WindowMessageRecord& message);

    // Requests of the turn thread that carry an event (main_window_requests.cpp).
    int OnIncomeDialog(WindowMessageRecord& message);
    int OnHideAiProgress(WindowMessageRecord& message);
    // The AI progress window (main_window_ai_progress.cpp): opened, fed and closed for the turn thread.
    int OnShowAiProgress(WindowMessageRecord& message);
    int OnAiProgressReport(WindowMessageRecord& message);
    void CloseAiProgress();
    int OnFillDialog(WindowMessageRecord& message);
    int OnSupplyDialog(WindowMessageRecord& message);
    int OnReplayNotice(WindowMessageRecord& message);
    int OnDefeatNotice(WindowMessageRecord& message);
    int OnBeginDeployment(WindowMessageRecord& message);
    int OnEndDeployment(WindowMessageRecord& message);
    int OnAskProduction(WindowMessageRecord& message);
    int OnPhaseNotice(WindowMessageRecord& message);

    // The end of a game (main_window_game_end.cpp).
    int OnGameEnd(WindowMessageRecord& message);
    int OnGameOver(WindowMessageRecord& message);
    // Closes the views of the game that ended; the pending event is set, the title updated.
    void CloseGameViews(bool restartMusic, bool skipWeaponListRefresh);
    void RefreshProductionList();

    // Fight hand-off (main_window_fight.cpp).
    int OnPlayFight(WindowMessageRecord& message);
    int OnFightDone(WindowMessageRecord& message);
    void FinishRequestedFight();
    void EnableCloseItem(bool enable);

    BOOL savedScreenSaver = FALSE;
    std::atomic<volatile LONG*> fightDoneFlag{nullptr};
    qfCWindow* fightHostWindow = nullptr;
    bool keepAliveTimerOn = false;
    DWORD phaseButtonTakenAt = 0;   // tick of the last phase-end button click that was acted on
    bool closeConfirmed = false;   // the person agreed to close: the repeated close only waits for the thread
    bool closeStopsAfterFight = false;   // a close during the computer's fight stopped it when the fight ended
    std::unique_ptr<MainWindowSound> sound;
    int musicVolumeCountdown = 0;
    bool layoutBuilt = false;
    class VRHCThinkProgressWindow* aiProgressWindow = nullptr;   // the only pointer; it deletes itself
    ChildWindowTable children;
    // The popups the View and Game menus are rebuilt with, kept until the menu loop ends.
    HMENU sightLayerPopup = nullptr;
    HMENU troopLayerPopup = nullptr;
    HMENU allianceProposalPopup = nullptr;
    HMENU allianceBreakPopup = nullptr;
    // The developer's analysis-map popup; its submenus go with it.
    struct AnalysisMapMenu {
        HMENU handle = nullptr;
        HMENU submenus[4] = {};   // sight ratio, own, allied and enemy strength
    } analysisMapMenu;
    WeaponDetailSlots weaponDetails;   // interface thread only
    std::unique_ptr<ProgramNetworkLink> networkLink;
    std::unique_ptr<RemotePlayDialogs> remotePlay;
    RemotePlayDialogs* remoteStandIn = nullptr;
};
