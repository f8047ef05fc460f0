// The AI progress window under Xvfb: a reported percent is on the screen before the turn thread goes on,
// and destroying the window while a report waits releases the turn thread.
#include "bmp_fixture.h"
#include "data_path.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "gui_support.h"
#include "main_window_services.h"
#include "temp_dir.h"
#include "think_engine.h"
#include "think_progress_window.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

constexpr unsigned BACKGROUND = 0x303030;
constexpr unsigned EMPTY_BAR = 0x000080;
constexpr unsigned COUNTRY_ONE_BAR = 0x00C000;

// think.bmp: the background with its empty bar, and the bar row of country 1 in green.
std::string ThinkPicture()
{
    BmpFixture bmp;
    bmp.width = 680;
    bmp.height = 248;
    bmp.pixel = [](int x, int y) {
        if (x < 296 && y < 88)
            return x >= 80 && x < 280 && y >= 42 && y < 58 ? EMPTY_BAR : BACKGROUND;
        if (x < 200 && y >= 104 && y < 120)
            return COUNTRY_ONE_BAR;
        return 0x808080u;
    };
    return bmp.Build();
}

COLORREF Colour(unsigned rgb)
{
    return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

// Hands a progress report to the window, as the main window's handler does, or keeps it back.
class ForwardingMainWindow : public FakeMainWindow {
public:
    bool PostRequest(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        VRHCThinkProgressWindow* shown = window;
        if (message == UM_MAIN_AI_PROGRESS && shown && forward)
            shown->SetProgressEvent(static_cast<int>(wParam), static_cast<int>(lParam));
        return message == UM_MAIN_AI_PROGRESS || FakeMainWindow::PostRequest(message, wParam, lParam);
    }
    std::atomic<VRHCThinkProgressWindow*> window{nullptr};
    std::atomic<bool> forward{true};
};

class ProgressWindowTest : public ::testing::Test {
protected:
    ProgressWindowTest()
    {
        CreateDirectoryA((folder.Path() + "bmp").c_str(), nullptr);
        folder.Write("bmp\\think.bmp", ThinkPicture());
        OverrideProgramFolder(folder.Path());
        GameServices services;
        services.mainWindow = &mainWindow;
        fx.game.AttachServices(services);
        fx.game.turn.gameRunning = 1;
        fx.game.turn.state.currentCountry = 1;
    }
    ~ProgressWindowTest() override
    {
        fx.game.turn.gameRunning = 0;
        OverrideProgramFolder("");
    }

    TempDir folder;
    FixtureGame fx;
    ForwardingMainWindow mainWindow;
    RecordingWindow parent{600, 200};
};

} // namespace

TEST_F(ProgressWindowTest, PercentIsDrawnBeforeTheTurnThreadGoesOn)
{
    auto* window = new VRHCThinkProgressWindow(&parent, 1);
    ASSERT_NE(window->GetHandle(), nullptr);
    mainWindow.window = window;
    HWND handle = window->GetHandle();
    std::atomic<bool> released{false};
    COLORREF filled = 0, beyond = 0;
    std::thread turn([&] {
        fx.game.ShowAiProgressAndWait(37);   // 74 of the bar's 200 pixels
        filled = ScreenPixel(handle, 80 + 60, 50);
        beyond = ScreenPixel(handle, 80 + 140, 50);
        released = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return released.load(); }, 5000));
    turn.join();
    EXPECT_EQ(filled, Colour(COUNTRY_ONE_BAR));
    EXPECT_EQ(beyond, Colour(EMPTY_BAR));
    DestroyWindow(handle);
}

TEST_F(ProgressWindowTest, DestroyingTheWindowReleasesAWaitingReport)
{
    auto* window = new VRHCThinkProgressWindow(&parent, 1);
    mainWindow.forward = false;   // the report never reaches the window
    std::atomic<bool> released{false};
    std::thread turn([&] {
        fx.game.ShowAiProgressAndWait(50);
        released = true;
    });
    PumpMessages(300);
    EXPECT_FALSE(released);
    DestroyWindow(window->GetHandle());
    EXPECT_TRUE(PumpUntil([&] { return released.load(); }, 5000));
    turn.join();
}

// A press on the stop button, as the think engine hands it on: it asks for the stop; with a stop asked
// for, the resume; during a fight only the stop after the fight; in a delegated turn the end of the
// delegation.
TEST_F(ProgressWindowTest, StopButtonPressByState)
{
    struct Case {
        const char* name;
        bool abortBefore;
        bool fight;
        bool delegated;
        int abortAfter;
        int deferredAbort;
        UINT mainRequest;   // 0: none
    } cases[] = {
        {"stop", false, false, false, 1, 0, 0},
        {"resume", true, false, false, 1, 0, UM_MAIN_RESUME},
        {"during a fight", false, true, false, 0, 1, 0},
        {"delegated", false, false, true, 0, 0, UM_MAIN_CANCEL_DELEGATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VRHCGame& game = fx.game;
        game.turn.abortRequested = c.abortBefore ? 1 : 0;
        game.combat.running = c.fight ? 1 : 0;
        game.combat.deferredAbort = 0;
        game.turnPlay.delegated = c.delegated ? 1 : 0;
        auto* window = new VRHCThinkProgressWindow(&parent, 1);
        PumpMessages(200);
        RECT placed{};
        GetWindowRect(window->GetHandle(), &placed);
        SetCursorPos(placed.left + think_layout::BUTTON_X + 10, placed.top + think_layout::BUTTON_Y + 10);
        size_t handledBefore = mainWindow.Handled().size();
        thinkClickSeen = 1;
        bool acted = PumpUntil([&] { return thinkClickSeen == 0; }, 2000);
        PumpMessages(c.delegated ? 700 : 300);
        EXPECT_TRUE(acted);
        EXPECT_EQ(game.turn.abortRequested, c.abortAfter);
        EXPECT_EQ(game.combat.deferredAbort, c.deferredAbort);
        std::vector<UINT> requests;
        mainWindow.WaitUntilHandled(handledBefore + (c.mainRequest ? 1 : 0), 2000);
        for (size_t i = handledBefore; i < mainWindow.Handled().size(); ++i)
            requests.push_back(mainWindow.Handled()[i].message);
        EXPECT_EQ(requests, c.mainRequest ? std::vector<UINT>{c.mainRequest} : std::vector<UINT>{});
        DestroyWindow(window->GetHandle());
        game.combat.running = 0;
        game.turnPlay.delegated = 0;
    }
}
