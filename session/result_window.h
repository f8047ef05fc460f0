// VRHCGameResultDialog: the game result window run when a game is over. A fixed sequence of pages on
// a 640 × 520 DirectDraw screen: the summary of the sides, seven graphs of the round statistics, the
// victory evaluation, the roll of the campaign's troops and the ending with the staff roll.
#pragma once
#include "dialog.h"
#include "result_directdraw.h"
#include "result_evaluation.h"
#include "result_pages.h"
#include "result_roll.h"
#include <functional>
#include <memory>
#include <windows.h>

class VRHCGame;
class qfCBitmapButton;

enum ResultControl {
    RC_NEXT = 1001,
    RC_BACK = 1002,
    RC_CLOSE = 1003,
    RC_FIRST_COUNTRY = 1004,   // + country, 0..7
};

enum ResultTimer {
    RT_WIPE = 1,
    RT_ENDING = 2,
    RT_ROLL = 3,
    RT_EVALUATION = 4,
    RT_COUNT = 5,
};

// The music the window starts and stops: the jingles through the main window's post, and the two
// operations only the main window has (none by default).
struct ResultMusic {
    std::function<void()> stopPlayers;
    std::function<void()> fadeOut;
};

class VRHCGameResultDialog : public qfCModalDialog {
public:
    VRHCGameResultDialog(qfCWindow* parent, VRHCGame& game, ResultMusic music = {});
    ~VRHCGameResultDialog() override;

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    int Page() const { return pager.Page(); }
    int Outcome() const { return outcome; }
    int PlayerCountry() const { return playerCountry; }
    uint8_t Selection() const { return selection; }
    int WipePosition() const { return wipePosition; }
    int EndingPhase() const { return endingPhase; }
    int EndingCounter() const { return endingCounter; }
    int EvaluationStage() const { return evaluationStage; }
    int RollPosition() const { return rollPosition; }
    const TroopRoll& Roll() const { return roll; }
    const EvaluationRecord& Evaluation() const { return evaluation; }
    bool IsTimerRunning(int id) const { return id >= 0 && id < RT_COUNT && timerRunning[id]; }
    // Null when no DirectDraw device could be made (nothing is then painted).
    VRHCResultDirectDraw* Device() const { return device.get(); }

private:
    // Navigation and messages (result_window.cpp).
    void NextPage();
    void PreviousPage();
    void ShowPage();
    void UpdateButtons();
    void ShowCountryToggles(bool show);
    void ToggleCountry(int country);
    void OnTimer(int id);
    void SetTimerChecked(int id, UINT milliseconds);
    void KillTimerChecked(int id);
    void KillAllTimers();
    void Present();
    void Refresh(const RECT* area);
    // Runs a drawing step; a framework error of the device is dropped, the step left unfinished.
    void Guarded(const std::function<void()>& step);

    // Pages 0..7 (result_window_graph.cpp).
    void DrawSummaryPage();
    void DrawGraphPage();
    void DrawTurnAxis(HDC dc, int turnScale);
    void DrawValueAxis(HDC dc, int page, uint32_t maximum, int& top);
    void PlotGraph(HBITMAP background, int column, int top, int turnScale);
    void WipeStep();
    void CopyPlot(int width);

    // Page 8 (result_window_evaluation.cpp).
    void DrawEvaluationPage();
    void DrawEvaluationAtOnce();
    void DrawEvaluationItem(int block, int item);
    void EvaluationStep();
    void SetEvaluationStage(int stage);
    void ReleaseEvaluationImages();

    // Pages 9 and 10 (result_window_ending.cpp).
    void DrawRollBlock(bool first);
    void RollStep();
    void DrawRollLine(HDC dc, int32_t entry, int y);
    void StartEnding();
    void EndingStep();

    VRHCGame& game;
    ResultMusic music;
    int outcome;
    int playerCountry;
    bool campaignEndsHere;
    TroopRoll roll;
    ResultPager pager;
    std::unique_ptr<VRHCResultDirectDraw> device;
    HBITMAP pageBitmap = nullptr;
    bool wipeRunning = false;
    int wipePosition = 0;
    uint8_t selection = 0;
    qfCBitmapButton* toggles[8] = {};
    int endingPhase = 0;
    int endingCounter = 0;
    int evaluationStage = 0;
    int evaluationCounter = 0;
    bool evaluationImages = false;
    HBITMAP rankIcons = nullptr;
    EvaluationRecord evaluation;
    int score = -1;
    int rollPosition = 0;
    int rollBlock = -1;
    HBITMAP rollHeaders = nullptr;   // end_campt.bmp, loaded with a roll that is not empty
    bool timerRunning[RT_COUNT] = {};
};

// What the end of a game runs: 1 when Next left the last page, 0 when the window was closed.
int RunGameResultDialog(qfCWindow* owner, VRHCGame& game, ResultMusic music = {});
