// Recording fakes of the main window and the map window. The fake main window answers each request
// on a thread of its own, as the real window answers the turn thread from the UI thread.
#pragma once
#include "fight_record.h"
#include "fill_request.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include <array>
#include "null_services.h"
#include <condition_variable>
#include <deque>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class VRHCGame;

struct PostedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class FakeMapWindow : public MapWindowServices {
public:
    bool PostRequest(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool IsWatched() override { return watched; }
    void AnimateExplosionAtHex(int col, int row, int sound, int large) override;
    void AnimateLevelIcon(const LevelChangeRecord& record, qfCEvent* event) override;
    void AnimateShotAtHex(int col, int row, int a, int b) override;
    void AnimateTwoHexEffect(int col, int row, int col2, int row2) override;
    void AnimateAreaEffect(int col, int row) override;
    void CenterAndBlinkHex(int col, int row) override;
    void GetView(POINT& origin, SIZE& size) override;
    void PostRefresh(qfCEvent* event) override;
    void RedrawHex(int col, int row) override;
    void RedrawNow() override;
    void SetResetDoneEvent(qfCEvent* event) override;
    void UpdateNightSheets() override;
    int RunAttackConfirm(CombatPairRecord& pair, int movedFirst, int mode) override;
    void RunBuildingNotice(int kind, const BuildingRecord& after, const BuildingRecord& before) override;
    void RunBuildingNoticeByIndex(int kind, int terrainKind, int valueAfter, int valueBefore) override;
    void RunGameOverNotice(int country, int kind) override;
    void RunOccupationNotice(const BuildingRecord& captured, const BuildingRecord& before) override;

    std::vector<std::string> Calls() const;
    int PostedCount(UINT message) const;

    int attackConfirmAnswer = 1;   // what RunAttackConfirm answers
    bool watched = false;          // true: the walk's steps are paced as on a real map window
    // Centre and blink requests are acknowledged to answerGame (null: the program's game), unless
    // answerMapRequests is false.
    bool answerMapRequests = true;
    VRHCGame* answerGame = nullptr;
    POINT viewOrigin{0, 0};
    SIZE viewSize{20, 15};
    std::vector<PostedMessage> posted;

private:
    void Record(std::string call);
    mutable std::mutex lock;
    std::vector<std::string> calls;
};

class FakeMainWindow : public MainWindowServices {
public:
    FakeMainWindow();
    ~FakeMainWindow() override;

    bool PostRequest(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetPendingUiEvent(qfCEvent* event) override;
    void SetFightDoneFlag(volatile LONG* flag) override;
    MapWindowServices* GetMapWindow() override { return hasMapWindow ? &mapWindow : &NoMapWindow(); }
    // Counted: bringing the main window to the front asks for it.
    HWND GetOwnerWindow() override
    {
        InterlockedIncrement(&ownerWindowAsked);
        return nullptr;
    }
    bool IsShownNormally() override { return shownNormally; }

    void NotifyAiProgressFight() override;
    void NotifyCountryTurn(int country) override;
    void NotifyPhaseChanged() override;
    void NotifyProductionPhase() override;
    void NotifyToolWindowAiWait() override;
    void OnAiProgress(int percent, int flag) override;
    void RefreshAutoMoveWindow() override;
    void RefreshBattleResults() override;
    void RefreshConditionInfo() override;
    void RefreshCountryViews() override;
    void RefreshHistory() override;
    void RefreshInfoPanel() override;
    void RefreshTroopLists(int flag) override;
    void ResetViewsFromTurnThread() override;
    void ReshowHexInPanel() override;
    void ReshowUnitInPanel() override;
    void ShowHexInPanel(int col, int row) override;
    // The floating panel's last state asked for: -1 never, 0 hidden, 1 shown (asked at every move).
    void ShowInfoPanel() override { infoPanelShown = 1; }
    void HideInfoPanel() override { infoPanelShown = 0; }
    std::atomic<int> infoPanelShown{-1};
    void NotifyDeploymentWindow(int value) override;
    void NotifyCommandModeEntered() override;
    void NotifyCommandModeLeft() override;
    void ShowUnitInPanel(int country, int slot) override;
    void PostMapCommand(int code) override;
    void SetMapPlacementMode(int mode) override;
    void ShowAndCentreUnit(int country, int slot) override;
    void UpdatePanelDefence(int flag) override;
    void UpdateTitle() override;
    void PlaySoundEffect(int effect) override;
    bool IsSoundEffectPlaying(int effect) override;
    void PlayTurnStartSound() override;
    void PostPlayMusic(int track, int loop) override;
    void SaveNetworkGame() override;
    void RunEventNotice(int kind, int country, int value) override;
    void RunSupplyConfirm(SupplyRequestRecord& request) override;
    void RunBriefing(int mode) override;
    void ShowCaptionedMessage(const char* text, const char* caption, int flag) override;

    // The messages handled so far, in order, and the calls made directly.
    std::vector<PostedMessage> Handled() const;
    std::vector<std::string> Calls() const;
    // Blocks until n messages were handled (false after the time-out).
    bool WaitUntilHandled(size_t count, DWORD milliseconds);

    // The fights handed over with UM_MAIN_PLAY_FIGHT, as their records read when they were shown.
    std::vector<std::array<FightSideRecord, 2>> Fights() const;
    // The fill questions asked with UM_MAIN_FILL_DIALOG, as they were asked.
    std::vector<FillRequestRecord> FillRequests() const;

    bool answerFights = true;         // false: a handed-over fight is never reported shown
    bool windowExists = true;         // false: posting fails, as without a window
    bool hasMapWindow = true;
    bool shownNormally = true;        // visible and not minimised
    int askProductionAnswer = IDYES;  // the answer written into UM_MAIN_ASK_PRODUCTION's event
    uint8_t fillAcceptReplenish = 0;  // what the fill dialog accepts
    uint8_t fillAcceptRepair = 0;
    std::vector<UINT> unanswered;     // requests handled without ever setting their event (set before use)
    volatile LONG ownerWindowAsked = 0;
    FakeMapWindow mapWindow;

private:
    void Record(std::string call);
    void AnswerLoop();
    void Answer(const PostedMessage& message);

    mutable std::mutex lock;
    std::condition_variable changed;
    std::deque<PostedMessage> queue;
    std::vector<PostedMessage> handled;
    std::vector<std::string> calls;
    qfCEvent* pendingEvent = nullptr;
    volatile LONG* fightDoneFlag = nullptr;
    std::vector<std::array<FightSideRecord, 2>> fights;
    std::vector<FillRequestRecord> fillRequests;
    bool stopping = false;
    std::thread answerer;
};
