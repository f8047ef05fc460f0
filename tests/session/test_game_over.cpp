// Games that end outside the turn loop: given up by the turn thread, by a lost peer or from the menu,
// each cleared only once the turn thread has ended; and a peer's alliance change reported.
#include "auto_move_set_window.h"
#include "game.h"
#include "main_window_fixture.h"
#include "resource.h"
#include "thread.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

constexpr DWORD WAIT_MS = 5000;

using GameOverTest = MainWindowFixture;

} // namespace

TEST_F(GameOverTest, AGameGivenUpByTheTurnThreadIsClearedOnceTheThreadHasEnded)
{
    for (UINT message : {UINT(UM_MAIN_GAME_OVER_FROM_THREAD), UINT(UM_MAIN_STOP_NETWORK_GAME)}) {
        auto* thread = new HeldTurnThread();
        HANDLE release = thread->release;
        fixture.game.turn.thread = thread;
        thread->Start();
        fixture.game.turn.gameRunning = 1;
        // While the thread runs the window keeps answering and the game stays; then the thread is let go.
        std::atomic<bool> answered{false};
        std::atomic<bool> keptWhileRunning{false};
        std::thread helper([&] {
            Sleep(300);
            DWORD_PTR result = 0;
            answered = SendMessageTimeoutA(handle, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, WAIT_MS, &result) != 0;
            keptWhileRunning = fixture.game.turn.gameRunning == 1;
            SetEvent(release);
        });
        PostMessageA(handle, message, 0, 0);
        const bool cleared = PumpUntil([&] { return fixture.game.turn.thread == nullptr; }, 4 * WAIT_MS);
        helper.join();
        EXPECT_TRUE(cleared) << message;
        EXPECT_TRUE(answered.load()) << message;
        EXPECT_TRUE(keptWhileRunning.load()) << message;
        EXPECT_EQ(fixture.game.turn.gameRunning, 0) << message;
    }
}

TEST_F(GameOverTest, QuittingFromTheMenuClosesTheGameAndItsAutoMoveWindow)
{
    EnterLocalActionPhase();
    fixture.game.refresh.unchangedSinceSave = 1;   // saved: no save prompt
    window->ToggleAutoMoveWindow();
    ASSERT_TRUE(FindWindowA(VRHC_AUTOMOVESETWINDOW_CNAME, nullptr));
    // Not while a command is under way.
    fixture.game.command.inProgress = 1;
    SendMessageA(handle, WM_COMMAND, IDM_QUIT_GAME, 0);
    PumpMessages(200);
    EXPECT_EQ(fixture.game.turn.gameRunning, 1);
    fixture.game.command.inProgress = 0;
    SendMessageA(handle, WM_COMMAND, IDM_QUIT_GAME, 0);
    EXPECT_TRUE(PumpUntil([&] { return fixture.game.turn.gameRunning == 0; }, WAIT_MS));
    EXPECT_TRUE(PumpUntil([&] { return !FindWindowA(VRHC_AUTOMOVESETWINDOW_CNAME, nullptr); }, WAIT_MS));
}

TEST_F(GameOverTest, APeersAllianceWithThisPlayerIsReported)
{
    fixture.game.turn.gameRunning = 1;
    fixture.game.countryTables.countries[0].control = CC_PERSON;
    fixture.game.countryTables.countries[0].status = 1;
    DialogDriver driver("報告", [](HWND dialog) { ClickDialogButton(dialog, IDOK); });
    PostMessageA(handle, UM_MAIN_ALLIANCE_REPORT, 1, MAKELPARAM(1, 0));
    EXPECT_TRUE(PumpUntil([&] { return driver.FoundDialog(); }, WAIT_MS));
    PumpMessages(300);
    // Countries outside 0..7 from a peer change nothing.
    PostMessageA(handle, UM_MAIN_ALLIANCE_REPORT, 1, MAKELPARAM(9, 0));
    PumpMessages(300);
    fixture.game.turn.gameRunning = 0;
}
