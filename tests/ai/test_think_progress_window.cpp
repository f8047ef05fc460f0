// The AI progress window under Xvfb: a reported percent is on the screen before the turn thread goes on,
// and destroying the window while a report waits releases the turn thread.
#include "bmp_fixture.h"
#include "datapath.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "gui_support.h"
#include "mainwindow_services.h"
#include "tempdir.h"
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
        fx.game.gameRunning = 1;
        fx.game.turnState.currentCountry = 1;
    }
    ~ProgressWindowTest() override
    {
        fx.game.gameRunning = 0;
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
