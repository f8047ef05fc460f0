// A real main window over a fixture game, laid out as after the opening, for the window's tests.
#pragma once
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "main_window.h"
#include "message_box.h"
#include "title_window.h"
#include "thread.h"
#include <gtest/gtest.h>
#include <string>

// The text of a captioned message dialog: its one static control.
inline BOOL CALLBACK TakeStaticText(HWND child, LPARAM found)
{
    char name[16] = "";
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpiA(name, "Static") == 0) {
        char content[256] = "";
        GetWindowTextA(child, content, sizeof content);
        *reinterpret_cast<std::string*>(found) = content;
    }
    return TRUE;
}
inline std::string MessageText(HWND dialog)
{
    std::string text;
    EnumChildWindows(dialog, TakeStaticText, reinterpret_cast<LPARAM>(&text));
    return text;
}

// A turn thread that ends only when the test lets it, whatever stop it is asked for.
class HeldTurnThread : public qfCThread {
public:
    HeldTurnThread() : release(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~HeldTurnThread() override { CloseHandle(release); }
    void Run() override { WaitForSingleObject(release, 30000); }
    HANDLE release;
};

// A main window made over the game and attached as its main-window service.
inline void CreateMainWindow(VRHCGame& game, VRHCMainWindow*& window, HWND& handle)
{
    window = new VRHCMainWindow(game);
    ASSERT_TRUE(window->Create());
    handle = window->GetHandle();
    GameServices services = game.GetServices();
    services.mainWindow = window;
    game.AttachServices(services);
}

class MainWindowFixture : public testing::Test {
protected:
    static constexpr DWORD LAYOUT_WAIT_MS = 5000;

    explicit MainWindowFixture(int defaultAnswer = IDOK) : defaultAnswer(defaultAnswer) {}
    void SetUp() override
    {
        MessageBoxScript::Begin(defaultAnswer);
        ASSERT_NO_FATAL_FAILURE(CreateMainWindow(fixture.game, window, handle));
        // The title is clicked away and the game screen is laid out.
        ASSERT_TRUE(PumpUntil([&] { return VRHCTitleWindow::Current() != nullptr; }, LAYOUT_WAIT_MS));
        PostMessageA(VRHCTitleWindow::Current()->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
        ASSERT_TRUE(PumpUntil([&] { return !VRHCTitleWindow::Current() && IsWindowVisible(handle); }, LAYOUT_WAIT_MS));
    }
    void TearDown() override
    {
        if (IsWindow(handle))
            DestroyWindow(handle);
        PumpMessages(50);
        MessageBoxScript::End();
    }

    // Country 0's person has the action phase: the turn thread waits for the interface.
    void EnterLocalActionPhase()
    {
        fixture.game.turn.gameRunning = 1;
        fixture.game.turn.state.currentCountry = 0;
        fixture.game.turn.state.phase = FASE_ACTION;
        fixture.game.command.waitingForPhase = 1;
    }
    void LeaveGame()
    {
        fixture.game.command.waitingForPhase = 0;
        fixture.game.turn.gameRunning = 0;
    }

    int defaultAnswer;
    FixtureGame fixture;
    VRHCMainWindow* window = nullptr;
    HWND handle = nullptr;
};
