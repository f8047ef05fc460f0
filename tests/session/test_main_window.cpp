// The main window against a fixture game: every request of a worker thread that carries an event is
// answered, the fight hand-off, and the close sequence beside a running turn thread.
#include "fill_request.h"
#include "fake_services.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "main_window_fixture.h"
#include "main_window.h"
#include "message_box.h"
#include "resource.h"
#include "temp_dir.h"
#include "data_path.h"
#include "think_progress_window.h"
#include "thread.h"
#include "title_window.h"
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

constexpr DWORD ANSWER_WAIT_MS = 5000;

using MainWindowTest = MainWindowFixture;

struct Request {
    UINT message;
    enum Slot { PENDING, IN_WPARAM, IN_LPARAM } slot;
    const char* name;
};

} // namespace

TEST_F(MainWindowTest, EveryRequestWithAnEventIsAnsweredFromAWorkerThread)
{
    fixture.game.turn.state.phase = FASE_ACTION;
    fixture.game.view.inputEnabled = 1;
    fixture.game.turnEvents.uiHandOff = nullptr;
    MessageBoxScript::PushAnswer(IDOK);   // replay notice
    MessageBoxScript::PushAnswer(IDOK);   // defeat notice
    MessageBoxScript::PushAnswer(IDNO);   // production question
    const Request requests[] = {
        {UM_MAIN_INCOME_DIALOG, Request::PENDING, "income"},
        {UM_MAIN_HIDE_AI_PROGRESS, Request::IN_WPARAM, "hide AI progress"},
        {UM_MAIN_FILL_DIALOG, Request::IN_LPARAM, "fill"},
        {UM_MAIN_SUPPLY_DIALOG, Request::IN_LPARAM, "supply"},
        {UM_MAIN_GAME_END, Request::PENDING, "game end"},
        {UM_MAIN_REPLAY_NOTICE, Request::PENDING, "replay notice"},
        {UM_MAIN_DEFEAT_NOTICE, Request::PENDING, "defeat notice"},
        {UM_MAIN_ASK_PRODUCTION, Request::IN_WPARAM, "production question"},
        {UM_MAIN_PHASE_NOTICE, Request::IN_WPARAM, "phase notice"},
    };
    SupplyRequestRecord supply;
    supply.fuelNeeded = supply.fuelOffered = 1;
    supply.parts[SP_COMBAT] = {1, 0, 1, 0};
    FillRequestRecord fill;
    fill.slot = 1;
    fill.replenishCount = 2;
    fill.repairAmount = 3;
    std::vector<std::string> unanswered;
    std::vector<int> tags;
    // The phase notice is a modal dialog: its OK is clicked the way a user's click arrives.
    DialogDriver driver("行動フェイズ", [](HWND dialog) { ClickDialogButton(dialog, 1001); });
    // The end of the game shows its result window (closed at once); the campaign goes on, so the
    // game is not cleared under the later requests.
    fixture.game.campaign.nextMapIndex = 0;
    fixture.game.remotePlay.mailGame = 1;   // and writes no end-of-game save
    DialogDriver result("戦果報告", [](HWND dialog) { PostMessageA(dialog, WM_CLOSE, 0, 0); });
    // The income, fill and supply dialogs have no caption; each is closed as soon as it shows.
    std::atomic<bool> finished{false};
    std::thread closer([&] {
        while (!finished) {
            HWND dialog = FindWindowA("#32770", "");
            if (dialog && IsWindowVisible(dialog))
                PostMessageA(dialog, WM_CLOSE, 0, 0);
            Sleep(50);
        }
    });
    std::thread worker([&] {
        for (const Request& request : requests) {
            qfCEvent event(-1, FALSE);
            WPARAM wParam = 0;
            LPARAM lParam = 0;
            if (request.slot == Request::PENDING)
                window->SetPendingUiEvent(&event);
            else if (request.slot == Request::IN_WPARAM)
                wParam = reinterpret_cast<WPARAM>(&event);
            else
                lParam = reinterpret_cast<LPARAM>(&event);
            if (request.message == UM_MAIN_SUPPLY_DIALOG)
                wParam = reinterpret_cast<WPARAM>(&supply);
            if (request.message == UM_MAIN_FILL_DIALOG)
                wParam = reinterpret_cast<WPARAM>(&fill);
            if (!window->PostRequest(request.message, wParam, lParam) ||
                WaitForSingleObject(event.handle, ANSWER_WAIT_MS) != WAIT_OBJECT_0)
                unanswered.push_back(request.name);
            tags.push_back(static_cast<int>(event.tag));
        }
        finished = true;
    });
    PumpUntil([&] { return finished.load(); }, 15 * ANSWER_WAIT_MS);
    worker.join();
    closer.join();
    EXPECT_TRUE(unanswered.empty()) << unanswered.front();
    EXPECT_TRUE(driver.FoundDialog());
    EXPECT_TRUE(result.FoundDialog());
    ASSERT_EQ(tags.size(), std::size(requests));
    EXPECT_EQ(tags[7], IDNO);   // the production question answered No
    EXPECT_EQ(tags[0], -1);     // the others leave the tag alone
    // The fill and supply dialogs closed from outside answer as cancelled: nothing stays chosen.
    EXPECT_EQ(supply.fuelChosen, 0);
    EXPECT_EQ(supply.parts[SP_COMBAT].chosen, 0);
    EXPECT_EQ(fill.acceptRepair, 0);
    EXPECT_EQ(fill.acceptReplenish, 0);
    const std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "履歴を再生します。");
    EXPECT_EQ(boxes[0].caption, "報告");
    EXPECT_EQ(boxes[1].text.rfind("自陣営 ", 0), 0u);
    EXPECT_EQ(boxes[2].text, "部隊の生産指示を行いますか？");
    // The map ignored input while the boxes were shown and has it back afterwards.
    EXPECT_EQ(fixture.game.view.inputEnabled, 1);
}

TEST_F(MainWindowTest, TheEndOfAGameWaitsForTheRestoredWindowThenShowsTheResultAndClearsTheGame)
{
    const std::string folder = ExecutableFolder() + "save\\autosave\\";
    CreateDirectoryA((ExecutableFolder() + "save").c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string autosave = folder + "gameend." + fixture.game.GetSaveExtension(fixture.game.turn.state.gameKind);
    DeleteFileA(autosave.c_str());
    fixture.game.turn.gameRunning = 1;
    fixture.game.countryTables.countries[0].endState = ES_WON_BY_CONDITIONS;
    window->UpdateTitle();
    char title[128] = "";
    GetWindowTextA(handle, title, sizeof title);
    EXPECT_EQ(std::string(title).rfind("Varnhold2.0DX [", 0), 0u) << title;

    ShowWindow(handle, SW_MINIMIZE);
    qfCEvent event(-1, FALSE);
    window->SetPendingUiEvent(&event);
    ASSERT_TRUE(window->PostRequest(UM_MAIN_GAME_END, 0, 0));
    auto resultShown = [] {
        HWND dialog = FindWindowA("#32770", "戦果報告");
        return dialog && IsWindowVisible(dialog);
    };
    // Minimised: no screens, no save, and the turn thread keeps waiting.
    EXPECT_FALSE(PumpUntil(resultShown, 1500));
    EXPECT_EQ(WaitForSingleObject(event.handle, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(GetFileAttributesA(autosave.c_str()), INVALID_FILE_ATTRIBUTES);

    // A won scenario with a debriefing: the debriefing first, then the result window.
    fixture.game.scenario.text.bytes[ScenarioTextRecord::DEBRIEFING_FLAG] = 1;
    std::atomic<bool> debriefingGone{false};
    DialogDriver debriefing("デブリーフィング", [](HWND dialog) { SendMessageA(dialog, WM_COMMAND, 1002, 0); });
    DialogDriver result("戦果報告", [&](HWND dialog) {
        debriefingGone = FindWindowA("#32770", "デブリーフィング") == nullptr;
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    });
    ShowWindow(handle, SW_RESTORE);
    EXPECT_TRUE(PumpUntil([&] { return WaitForSingleObject(event.handle, 0) == WAIT_OBJECT_0; }, ANSWER_WAIT_MS));
    EXPECT_TRUE(debriefing.FoundDialog());
    EXPECT_TRUE(result.FoundDialog());
    EXPECT_TRUE(debriefingGone);
    EXPECT_NE(GetFileAttributesA(autosave.c_str()), INVALID_FILE_ATTRIBUTES) << autosave;
    // No next campaign map: the game is cleared and the title is the program's name alone.
    EXPECT_TRUE(PumpUntil([&] { return fixture.game.turn.gameRunning == 0; }, ANSWER_WAIT_MS));
    GetWindowTextA(handle, title, sizeof title);
    EXPECT_STREQ(title, "Varnhold2.0DX");
    DeleteFileA(autosave.c_str());
}

TEST_F(MainWindowTest, AFightHandedOverEndsItsWaitAndLeavesCloseUsable)
{
    volatile LONG done = 0;
    window->SetFightDoneFlag(&done);
    ASSERT_TRUE(window->PostRequest(UM_MAIN_PLAY_FIGHT, 0, 0));
    EXPECT_TRUE(PumpUntil([&] { return InterlockedCompareExchange(&done, 0, 0) == 1; }, ANSWER_WAIT_MS));
    HMENU menu = GetSystemMenu(handle, FALSE);
    EXPECT_FALSE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);

    // While a fight's wait runs, the Close item is swallowed; minimising ends the wait.
    done = 0;
    window->SetFightDoneFlag(&done);
    SendMessageA(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(handle));
    EXPECT_EQ(done, 0);
    SendMessageA(handle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_EQ(done, 1);
}

TEST_F(MainWindowTest, CloseWaitsForTheTurnThreadWithoutBlockingTheWindow)
{
    auto* thread = new HeldTurnThread();
    HANDLE release = thread->release;
    fixture.game.turn.thread = thread;
    thread->Start();
    fixture.game.turn.gameRunning = 1;
    fixture.game.refresh.unchangedSinceSave = 1;   // saved: no save prompt
    std::atomic<bool> answeredWhileRunning{false};
    std::thread helper([&] {
        Sleep(300);
        DWORD_PTR result = 0;
        answeredWhileRunning =
            SendMessageTimeoutA(handle, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, ANSWER_WAIT_MS, &result) != 0 &&
            IsWindow(handle);
        SetEvent(release);
    });
    PostMessageA(handle, WM_CLOSE, 0, 0);
    const bool destroyed = PumpUntil([&] { return !IsWindow(handle); }, 4 * ANSWER_WAIT_MS);
    helper.join();
    EXPECT_TRUE(answeredWhileRunning.load());
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(fixture.game.turn.thread, nullptr);
    EXPECT_EQ(fixture.game.turn.gameRunning, 0);
}

// The close repeats itself until the turn thread has ended; the person is asked only the first time.
TEST_F(MainWindowTest, AConfirmedCloseIsNotAskedAgainWhileTheTurnThreadEnds)
{
    auto* thread = new HeldTurnThread();
    HANDLE release = thread->release;
    fixture.game.turn.thread = thread;
    thread->Start();
    fixture.game.turn.gameRunning = 1;
    fixture.game.deployment.active = 1;   // the question is a message box
    MessageBoxScript::ClearTaken();
    MessageBoxScript::PushAnswer(IDYES);
    std::thread helper([&] {
        Sleep(500);
        SetEvent(release);
    });
    PostMessageA(handle, WM_CLOSE, 0, 0);
    const bool destroyed = PumpUntil([&] { return !IsWindow(handle); }, 4 * ANSWER_WAIT_MS);
    helper.join();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(MessageBoxScript::Taken().size(), 1u);
    fixture.game.deployment.active = 0;
}

TEST_F(MainWindowTest, GameOverClearsTheGameOnlyOnceTheTurnThreadHasEnded)
{
    auto* thread = new HeldTurnThread();
    HANDLE release = thread->release;
    fixture.game.turn.thread = thread;
    thread->Start();
    fixture.game.turn.gameRunning = 1;
    // While the thread runs the game stays and the window answers; then the thread is let go.
    std::atomic<bool> keptWhileRunning{false};
    std::atomic<bool> answeredWhileRunning{false};
    std::thread helper([&] {
        Sleep(300);
        keptWhileRunning = fixture.game.turn.gameRunning == 1;
        DWORD_PTR answer = 0;
        answeredWhileRunning = SendMessageTimeoutA(handle, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, ANSWER_WAIT_MS, &answer) != 0;
        SetEvent(release);
    });
    ASSERT_TRUE(window->PostRequest(UM_MAIN_GAME_OVER_FROM_THREAD, 0, 0));
    const bool cleared = PumpUntil([&] { return fixture.game.turn.gameRunning == 0; }, 4 * ANSWER_WAIT_MS);
    helper.join();
    EXPECT_TRUE(keptWhileRunning.load());
    EXPECT_TRUE(answeredWhileRunning.load());
    EXPECT_TRUE(cleared);
    EXPECT_EQ(fixture.game.turn.thread, nullptr);
    char title[64] = "";
    GetWindowTextA(handle, title, sizeof title);
    EXPECT_STREQ(title, "Varnhold2.0DX");
}

TEST_F(MainWindowTest, TheCampaignDeploymentStepEndsWithTheFlagOrAtOnceWithoutItsWindow)
{
    MessageBoxScript::ClearTaken();
    struct Case {
        UINT message;
        WPARAM flag;
        bool accepted;
    } cases[] = {{UM_MAIN_BEGIN_DEPLOYMENT, 0, false}, {UM_MAIN_END_DEPLOYMENT, 1, true},
                 {UM_MAIN_END_DEPLOYMENT, 0, false}};
    for (const Case& c : cases) {
        fixture.game.deployment.active = 1;
        std::atomic<bool> finished{false};
        bool accepted = !c.accepted;
        std::thread turnThread([&] {
            window->PostRequest(c.message, c.flag, 0);
            accepted = fixture.game.WaitForUiHandOff();
            finished = true;
        });
        EXPECT_TRUE(PumpUntil([&] { return finished.load(); }, ANSWER_WAIT_MS)) << c.message;
        if (!finished)
            fixture.game.SignalUiWaitEvent(0);
        turnThread.join();
        EXPECT_EQ(accepted, c.accepted) << c.message << " " << c.flag;
        EXPECT_EQ(fixture.game.deployment.active, 0);
        // Without the deployment window the person is told why the campaign does not start.
        std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
        MessageBoxScript::ClearTaken();
        ASSERT_EQ(boxes.size(), c.message == UM_MAIN_BEGIN_DEPLOYMENT ? 1u : 0u) << c.message;
        if (!boxes.empty())
            EXPECT_EQ(boxes[0].text, "部隊配置ウィンドウを開けません。\nキャンペーンを開始できません。");
    }
}

namespace {

struct PingCountingLink : FakeNetworkLink {
    void SendKeepAlive() override { ++pings; }
    int pings = 0;
};

} // namespace

TEST_F(MainWindowTest, TheKeepAliveTimerPingsOnlyInANetworkGameAndStopsWhenAsked)
{
    PingCountingLink link;
    GameServices services = fixture.game.GetServices();
    services.network = &link;
    fixture.game.AttachServices(services);

    SendMessageA(handle, UM_MAIN_START_KEEPALIVE, 0, 0);
    SendMessageA(handle, WM_TIMER, MAIN_TIMER_KEEPALIVE, 0);
    EXPECT_EQ(link.pings, 0);   // no network game
    fixture.game.turn.gameRunning = 1;
    fixture.game.remotePlay.participants.sessionActive = 1;
    SendMessageA(handle, WM_TIMER, MAIN_TIMER_KEEPALIVE, 0);
    EXPECT_EQ(link.pings, 1);
    fixture.game.turn.gameRunning = 0;
    fixture.game.remotePlay.participants.sessionActive = 0;

    // Started again it runs once; stopped, there is no timer left to kill.
    SendMessageA(handle, UM_MAIN_START_KEEPALIVE, 0, 0);
    SendMessageA(handle, UM_MAIN_STOP_KEEPALIVE, 0, 0);
    EXPECT_FALSE(KillTimer(handle, MAIN_TIMER_KEEPALIVE));
    SendMessageA(handle, UM_MAIN_START_KEEPALIVE, 0, 0);
    EXPECT_TRUE(KillTimer(handle, MAIN_TIMER_KEEPALIVE));
}

TEST_F(MainWindowTest, MusicRequestsAndTheFanfareReachTheSoundOfTheWindow)
{
    MainWindowSound* sound = window->GetSound();
    ASSERT_NE(sound, nullptr);
    // The players were set up with the game screen: the sound player, as the data has no DirectMusic effect.
    EXPECT_NE(sound->GetBackEnd(), SBE_NONE);
    window->PostPlayMusic(3, 1);
    EXPECT_TRUE(sound->IsMusicBusy());   // busy before the window has handled the request
    EXPECT_TRUE(PumpUntil([&] { return sound->MusicTrack() == 3 || !sound->IsMusicBusy(); }, ANSWER_WAIT_MS));
    SendMessageA(handle, UM_MAIN_FANFARE_START, 0, 0);
    EXPECT_TRUE(sound->FanfarePlaying());
    SendMessageA(handle, UM_MAIN_FANFARE_END, 0, 0);
    EXPECT_FALSE(sound->FanfarePlaying());
}

TEST_F(MainWindowTest, ClosingWhileTheComputerPlaysPausesItAndLetsItGoOnWhenThePersonStays)
{
    SendMessageA(handle, UM_MAIN_SHOW_AI_PROGRESS, 1, 0);
    fixture.game.turn.gameRunning = 1;
    fixture.game.deployment.active = 1;   // the question is a message box, answered No
    qfCEvent aiWait(-1, FALSE);
    fixture.game.turnEvents.aiWait = &aiWait;
    fixture.game.command.aiAnswer = 5;
    MessageBoxScript::PushAnswer(IDNO);
    SendMessageA(handle, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(handle));
    EXPECT_EQ(WaitForSingleObject(aiWait.handle, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(fixture.game.command.aiAnswer, 0);
    EXPECT_EQ(fixture.game.turn.abortRequested, 0);

    // A stop the person asked for before is theirs: staying does not release it.
    ResetEvent(aiWait.handle);
    fixture.game.RequestAbort();
    MessageBoxScript::PushAnswer(IDNO);
    SendMessageA(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(aiWait.handle, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(fixture.game.turn.abortRequested, 1);

    // Restoring the window shows a hidden progress window again.
    HWND progress = FindWindowExA(handle, nullptr, VRHC_THINKPROGRESSWINDOW_CNAME, nullptr);
    ASSERT_NE(progress, nullptr);
    ShowWindow(progress, SW_HIDE);
    SendMessageA(handle, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(IsWindowVisible(progress));

    // During a fight the stop and the close wait for its end, only while the computer plays.
    fixture.game.combat.running = 1;
    SendMessageA(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(fixture.game.combat.deferredAbort, 1);
    EXPECT_EQ(fixture.game.combat.deferredClose, 1);
    fixture.game.combat.deferredAbort = fixture.game.combat.deferredClose = 0;
    qfCEvent hidden(-1, FALSE);
    SendMessageA(handle, UM_MAIN_HIDE_AI_PROGRESS, reinterpret_cast<WPARAM>(&hidden), 0);
    SendMessageA(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(fixture.game.combat.deferredClose, 0);
    EXPECT_TRUE(IsWindow(handle));

    fixture.game.combat.running = 0;
    fixture.game.turnEvents.aiWait = nullptr;
    fixture.game.deployment.active = 0;
    fixture.game.turn.gameRunning = 0;
}

// Closed during the computer's fight, the computer stops when the fight ends; the person who then
// stays lets it go on, as after a close between fights.
TEST_F(MainWindowTest, StayingAfterACloseDuringTheComputersFightLetsTheComputerGoOn)
{
    SendMessageA(handle, UM_MAIN_SHOW_AI_PROGRESS, 1, 0);
    fixture.game.turn.gameRunning = 1;
    fixture.game.deployment.active = 1;   // the question is a message box, answered No
    qfCEvent aiWait(-1, FALSE);
    fixture.game.turnEvents.aiWait = &aiWait;
    fixture.game.combat.running = 1;
    SendMessageA(handle, WM_CLOSE, 0, 0);
    ASSERT_EQ(fixture.game.combat.deferredClose, 1);
    // The fight's end: the stop, then the close again.
    fixture.game.combat.running = 0;
    fixture.game.RequestAbort();
    MessageBoxScript::PushAnswer(IDNO);
    SendMessageA(handle, UM_MAIN_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(handle));
    EXPECT_EQ(WaitForSingleObject(aiWait.handle, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(fixture.game.turn.abortRequested, 0);

    fixture.game.combat.deferredAbort = fixture.game.combat.deferredClose = 0;
    fixture.game.turnEvents.aiWait = nullptr;
    fixture.game.deployment.active = 0;
    fixture.game.turn.gameRunning = 0;
}

TEST_F(MainWindowTest, TheWindowCannotBeDraggedSmallerThan400By300)
{
    MINMAXINFO info{};
    SendMessageA(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 400);
    EXPECT_EQ(info.ptMinTrackSize.y, 300);
}

TEST(MainWindowCommandLine, OnlyTheWholeWordRestartSkipsTheOpening)
{
    struct Case {
        const char* line;
        bool restart;
    } cases[] = {{"restart", true},          {"", false},         {nullptr, false},
                 {"hexwar.exe restart", false}, {"restart ", false}, {"Restart", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsRestartCommandLine(c.line), c.restart) << (c.line ? c.line : "(null)");
}

TEST(MainWindowFrame, TheCaptionButtonsDrawWithTheirSymbolFont)
{
    // Without Marlett the close box shows the letter "r" in place of its cross.
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, "Marlett");
    HGDIOBJ previous = SelectObject(dc, font);
    char face[LF_FACESIZE] = "";
    GetTextFaceA(dc, sizeof(face), face);
    SelectObject(dc, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    EXPECT_STREQ(face, "Marlett");
}

TEST(MainWindowScreenSaver, IsOffWhileTheWindowLivesAndRestoredAfter)
{
    FixtureGame fixture;
    for (BOOL before : {TRUE, FALSE}) {
        SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, before, nullptr, 0);
        auto* window = new VRHCMainWindow(fixture.game);
        BOOL during = -1;
        SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &during, 0);
        ASSERT_TRUE(window->Create());
        DestroyWindow(window->GetHandle());   // the window deletes its object
        PumpMessages(50);
        BOOL after = -1;
        SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &after, 0);
        EXPECT_FALSE(during) << before;
        EXPECT_EQ(after, before);
    }
}

// Closing the window in a mail game asks whether to park the match before anything stops the computer:
// a No leaves the computer's wait alone.
TEST_F(MainWindowTest, ClosingAMailGameAsksTheInterruptQuestionBeforeStoppingTheComputer)
{
    SendMessageA(handle, UM_MAIN_SHOW_AI_PROGRESS, 1, 0);
    fixture.game.turn.gameRunning = 1;
    fixture.game.remotePlay.mailGame = 1;
    qfCEvent aiWait(-1, FALSE);
    fixture.game.turnEvents.aiWait = &aiWait;
    fixture.game.command.aiAnswer = 5;
    MessageBoxScript::ClearTaken();
    MessageBoxScript::PushAnswer(IDNO);
    SendMessageA(handle, WM_CLOSE, 0, 0);
    const std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "このゲームを中断しますか？");
    EXPECT_TRUE(IsWindow(handle));
    EXPECT_EQ(fixture.game.turn.abortRequested, 0);
    EXPECT_EQ(WaitForSingleObject(aiWait.handle, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the computer was stopped";
    EXPECT_EQ(fixture.game.command.aiAnswer, 5);
    fixture.game.turnEvents.aiWait = nullptr;
    fixture.game.remotePlay.mailGame = 0;
    fixture.game.turn.gameRunning = 0;
}

// The Help menu reports a help page that is not there instead of doing nothing.
TEST_F(MainWindowTest, AMissingHelpPageIsReported)
{
    TempDir folder;
    OverrideProgramFolder(folder.Path());
    MessageBoxScript::ClearTaken();
    SendMessageA(handle, WM_COMMAND, IDM_HELP, 0);
    OverrideProgramFolder("");
    const std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("index.html"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("ヘルプを開けませんでした。"), std::string::npos);
}
