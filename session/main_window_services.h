// What the game object, the rules and the turn thread ask of the main window. The main window
// implements it; console tests use a recording fake that answers each request on its own thread.
#pragma once
#include <windows.h>

class qfCEvent;
class qfCWindow;
class MapWindowServices;
struct SupplyRequestRecord;

// Private messages of the main window. A request that carries an event (in wParam, lParam or the
// pending-event slot) is answered by setting that event on every path, refused and failed ones too.
enum MainWindowMessage : UINT {
    UM_MAIN_CLOSE = 1129,
    UM_MAIN_INCOME_DIALOG = 1137,         // event in the pending slot
    UM_MAIN_OPEN_INFO_WINDOWS = 1140,
    UM_MAIN_SHOW_AI_PROGRESS = 1143,
    UM_MAIN_HIDE_AI_PROGRESS = 1144,      // wParam: an event or 0
    UM_MAIN_AI_PROGRESS = 1145,           // wParam: percent, lParam: 1
    UM_MAIN_FILL_DIALOG = 1164,           // wParam: FillRequestRecord*, lParam: event
    UM_MAIN_SUPPLY_DIALOG = 1165,         // wParam: SupplyRequestRecord*, lParam: event
    UM_MAIN_GAME_END = 1171,              // event in the pending slot
    UM_MAIN_GAME_OVER = 1172,                // clears the finished game once the turn thread has ended
    UM_MAIN_REPLAY_NOTICE = 1178,         // event in the pending slot
    UM_MAIN_DEFEAT_NOTICE = 1180,         // event in the pending slot
    UM_MAIN_PLAY_FIGHT = 1189,            // wParam: the two fight records, lParam: PlaySE
    UM_MAIN_MAIL_SEND_PROMPT = 1190,      // a turn file was written: offer to send it
    UM_MAIN_DESTROY_CHAT = 1194,
    UM_MAIN_STOP_NET_KEEPALIVE = 1197,
    UM_MAIN_ALLIANCE_PROPOSAL = 1198,
    UM_MAIN_ALLIANCE_REPORT = 1199,
    UM_MAIN_STOP_NETWORK_GAME = 1200,
    UM_MAIN_GROUP_TARGET = 1203,          // wParam: 1 follow a troop, 0 a hex; lParam: the picked entry
    UM_MAIN_CANCEL_GROUP = 1204,
    UM_MAIN_BEGIN_DEPLOYMENT = 1205,
    UM_MAIN_END_DEPLOYMENT = 1206,
    UM_MAIN_FANFARE_START = 1212,         // from the end-of-country notice when it opens
    UM_MAIN_FANFARE_END = 1213,           // and when it is destroyed
    UM_MAIN_ASK_PRODUCTION = 1215,        // wParam: event; its tag receives IDYES or IDNO
    UM_MAIN_GAME_OVER_FROM_THREAD = 1217,   // the next campaign map could not be started
    UM_MAIN_NET_GAME_ENDED = 1218,
    UM_MAIN_REBUILD_CHILDREN = 1223,
    UM_MAIN_REDRAW_CHILDREN = 1224,
    UM_MAIN_PHASE_NOTICE = 1225,          // wParam: event
    UM_MAIN_STOP_MUSIC = 1226,
};

// Sound effects the rules play.
enum SoundEffect {
    SE_EXPLOSION = 12,
    SE_DESTRUCTION = 13,
    SE_FANFARE = 1,
    SE_TURN_START = 16,
    SE_FUNDS_ALARM = 18,
};

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // Posts a private message to the main window; false when it could not be posted (no window),
    // in which case the sender must not wait for an answer.
    virtual bool PostRequest(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The one event the turn thread waits on for a request that carries its event in the slot.
    virtual void SetPendingUiEvent(qfCEvent* event) = 0;
    // The done flag of the fight handed over with UM_MAIN_PLAY_FIGHT (null: none); the main window sets
    // it to 1 when the fight has been shown, then forgets it.
    virtual void SetFightDoneFlag(volatile LONG* flag) = 0;
    // The map window; the do-nothing NoMapWindow() when there is none.
    virtual MapWindowServices* GetMapWindow() = 0;
    // Owner of message boxes and dialogs (null without a window).
    virtual HWND GetOwnerWindow() = 0;
    // The main window is visible and not minimised.
    virtual bool IsShownNormally()
    {
        HWND window = GetOwnerWindow();
        return window && IsWindowVisible(window) && !IsIconic(window);
    }

    // Refresh requests: each posts one message to a child window when that window exists.
    virtual void NotifyAiProgressFight() = 0;
    virtual void NotifyCountryTurn(int country) = 0;
    virtual void NotifyPhaseChanged() = 0;
    virtual void NotifyProductionPhase() = 0;
    virtual void NotifyToolWindowAiWait() = 0;
    virtual void OnAiProgress(int percent, int flag) = 0;
    virtual void RefreshAutoMoveWindow() = 0;
    virtual void RefreshBattleResults() = 0;
    virtual void RefreshConditionInfo() = 0;
    virtual void RefreshCountryViews() = 0;
    virtual void RefreshHistory() = 0;
    virtual void RefreshInfoPanel() = 0;
    virtual void RefreshTroopLists(int flag) = 0;
    virtual void ResetViewsFromTurnThread() = 0;
    virtual void ReshowHexInPanel() = 0;
    virtual void ReshowUnitInPanel() = 0;
    virtual void ShowHexInPanel(int col, int row) = 0;
    // The campaign deployment window learns how the map's placement ended (1 placed, 0 given up).
    virtual void NotifyDeploymentWindow(int) {}
    // The map entered or left a person's command mode (the tool and auto-move windows follow it).
    virtual void NotifyCommandModeEntered() {}
    virtual void NotifyCommandModeLeft() {}
    virtual void ShowUnitInPanel(int country, int slot) = 0;
    virtual void UpdatePanelDefence(int flag) = 0;
    virtual void UpdateTitle() = 0;
    // The panel shown beside the map while the pointer nears the map's edge (without FixedInfoPanel).
    virtual void ShowInfoPanel() {}
    virtual void HideInfoPanel() {}
    // The troop list takes no input while a dialog or question about a fight or a phase is open.
    virtual void EnableTroopList(bool) {}
    // Relays to the map window, which the main window owns: a unit command code, the placement of a
    // campaign pool entry by hand, and a troop shown in the panel and found on the map.
    virtual void PostMapCommand(int /*code*/) {}
    virtual void SetMapPlacementMode(int /*mode*/) {}
    virtual void ShowAndCentreUnit(int /*country*/, int /*slot*/) {}
    // The combat host dialog waiting for the film; the main window closes it when the film is over.
    virtual void SetCombatHost(qfCWindow*) {}
    virtual void ForgetCombatHost(qfCWindow*) {}

    // Sound and music.
    virtual void PlaySoundEffect(int effect) = 0;
    virtual bool IsSoundEffectPlaying(int effect) = 0;
    virtual void PlayTurnStartSound() = 0;
    virtual void PostPlayMusic(int track, int loop) = 0;

    // Saves the running network game under NetworkSaveGamePath (the peer-loss question).
    virtual void SaveNetworkGame() = 0;

    // Modal dialogs run for the caller, who waits until they close.
    virtual void RunEventNotice(int kind, int country, int value) = 0;
    // Leaves only the request's chosen flags meaningful; cancelling clears them.
    virtual void RunSupplyConfirm(SupplyRequestRecord& request) = 0;
    virtual void RunBriefing(int mode) = 0;
    virtual void ShowCaptionedMessage(const char* text, const char* caption, int flag) = 0;
};
