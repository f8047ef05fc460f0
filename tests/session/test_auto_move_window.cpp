// The auto-move settings window beside a real main window: its buttons through a group selection,
// the run button's single request, and closing it during a selection.
#include "auto_move_set_window.h"
#include "game.h"
#include "main_window_fixture.h"
#include "resource.h"
#include <gtest/gtest.h>

namespace {

// Drives the auto-move window and the main window with messages on the test's own thread. The
// fixture enters the local action phase first, and each window test then clicks a button, pumps
// the queue and checks both the button states and the game's troop group. The rules for the
// buttons are also checked without a window, through SyncAutoMoveButtons. A message hook counts
// the run requests, keeping its target window and count in globals because a hook procedure takes
// no context of its own.
constexpr DWORD WAIT_MS = 5000;

// Counts the run requests the main window takes from its queue, as they are posted to it.
HWND countedWindow = nullptr;
LONG runRequests = 0;
LRESULT CALLBACK CountRunRequests(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    // The hook is also called when a message is only peeked at and stays in the queue. Counting
    // removals alone keeps one request from being counted twice.
    if (code == HC_ACTION && wParam == PM_REMOVE && message && message->hwnd == countedWindow &&
        message->message == UM_MAIN_RUN_AUTO_MOVE)
        ++runRequests;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class AutoMoveWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so without this check
        // the phase would be entered on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        EnterLocalActionPhase();
    }
    void TearDown() override
    {
        // The group is cleared and the game left before the base fixture is torn down, since both
        // steps still use it.
        game().ClearTroopGroup();
        LeaveGame();
        MainWindowFixture::TearDown();
    }

    VRHCGame& game() { return fixture.game; }
    HWND AutoMoveWindow() { return FindWindowA(VRHC_AUTOMOVESETWINDOW_CNAME, nullptr); }
    VRHCAutoMoveSetWindow* Window()
    {
        return dynamic_cast<VRHCAutoMoveSetWindow*>(qfCWindow::FromHandle(AutoMoveWindow()));
    }
    // SendMessageA returns after the window has handled the click. Whatever the handler posts
    // onwards still needs pumping, which is why callers often follow with PumpUntil.
    void Click(int id)
    {
        HWND button = GetDlgItem(AutoMoveWindow(), id);
        SendMessageA(AutoMoveWindow(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    }
    // Finds the first slot of side 0 whose troop has status 1, passing over null entries. It gives
    // -1 when there is none, so callers assert the slot before using it.
    int FirstTroopSlot()
    {
        for (int slot = 0; slot < game().GetTroopCount(0); ++slot)
            if (const TroopRecord* troop = game().GetTroop(0, slot); troop && troop->GetStatus() == 1)
                return slot;
        return -1;
    }
};

} // namespace

TEST(AutoMoveButtons, TheStepsOfAGroupSelection)
{
    // The first flag says a selection is running, the second that it is confirmed. The third
    // decides whether begin is usable while idle, as the closed case below shows.
    const AutoMoveGroupButtons idle = SyncAutoMoveButtons(false, false, true);
    EXPECT_TRUE(idle.begin.enabled);
    EXPECT_FALSE(idle.begin.highlighted);
    EXPECT_FALSE(idle.cancel.enabled);
    EXPECT_FALSE(idle.target.enabled);
    const AutoMoveGroupButtons closed = SyncAutoMoveButtons(false, false, false);
    EXPECT_FALSE(closed.begin.enabled);
    const AutoMoveGroupButtons choosing = SyncAutoMoveButtons(true, false, false);
    EXPECT_TRUE(choosing.begin.highlighted);
    EXPECT_FALSE(choosing.begin.enabled);
    EXPECT_TRUE(choosing.cancel.enabled);
    EXPECT_FALSE(choosing.confirm.enabled);
    const AutoMoveGroupButtons confirmed = SyncAutoMoveButtons(true, true, false);
    EXPECT_FALSE(confirmed.begin.highlighted);
    EXPECT_TRUE(confirmed.confirm.highlighted);
    EXPECT_TRUE(confirmed.target.enabled);
    // The count is padded on the left to three characters: 0 gets two spaces, 12 gets one and 999
    // none.
    EXPECT_EQ(FormatGroupCount(0), "  0");
    EXPECT_EQ(FormatGroupCount(12), " 12");
    EXPECT_EQ(FormatGroupCount(999), "999");
}

TEST_F(AutoMoveWindowTest, F6OpensItAndAGroupSelectionRunsThroughItsButtons)
{
    PostMessageA(handle, WM_COMMAND, IDM_AUTO_MOVE, 0);
    ASSERT_TRUE(PumpUntil([&] { return AutoMoveWindow() != nullptr; }, WAIT_MS));
    char caption[32] = {};
    GetWindowTextA(AutoMoveWindow(), caption, sizeof caption);
    EXPECT_STREQ(caption, "オート移動");
    RECT client{};
    GetClientRect(AutoMoveWindow(), &client);
    EXPECT_EQ(client.right, AUTO_MOVE_CLIENT_WIDTH);
    EXPECT_EQ(client.bottom, AUTO_MOVE_CLIENT_HEIGHT);
    VRHCAutoMoveSetWindow* window = Window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->IsEnabled(AMB_BEGIN));
    EXPECT_FALSE(window->IsEnabled(AMB_CANCEL));

    Click(AMB_BEGIN);
    // Both the game's mode and the button's highlight are polled, because the change need not be
    // complete when the click returns.
    EXPECT_TRUE(PumpUntil([&] { return game().troopGroup.mode == 1 && window->IsHighlighted(AMB_BEGIN); }, WAIT_MS));
    EXPECT_TRUE(window->IsEnabled(AMB_CANCEL));
    EXPECT_FALSE(window->IsEnabled(AMB_CONFIRM));
    // A troop joins: confirm becomes usable.
    const int slot = FirstTroopSlot();
    ASSERT_GE(slot, 0);
    // The troop is added straight to the game, with no click on the window, so the confirm button
    // has to follow the game's state while messages are pumped.
    game().AddTroopToGroup(0, slot);
    EXPECT_TRUE(PumpUntil([&] { return window->IsEnabled(AMB_CONFIRM); }, WAIT_MS));
    Click(AMB_CONFIRM);
    EXPECT_TRUE(PumpUntil([&] { return window->IsEnabled(AMB_TARGET); }, WAIT_MS));
    EXPECT_EQ(game().troopGroup.confirmed, 1);
    EXPECT_TRUE(window->IsHighlighted(AMB_CONFIRM));
    EXPECT_FALSE(window->IsHighlighted(AMB_BEGIN));

    // The close box during the selection cancels it through the main window.
    PostMessageA(AutoMoveWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return AutoMoveWindow() == nullptr; }, WAIT_MS));
    EXPECT_EQ(game().troopGroup.mode, 0);
    EXPECT_EQ(game().GetTroopGroupCount(), 0);
}

TEST_F(AutoMoveWindowTest, RunPostsOneRequestAndWaitsForTheNextEvaluation)
{
    const int slot = FirstTroopSlot();
    ASSERT_GE(slot, 0);
    // With no ready troop the run button would have nothing to start, so the flag is set before
    // the window opens and the next line checks that it was enough.
    game().GetTroop(0, slot)->autoMoveFlag = 1;
    ASSERT_TRUE(game().HasReadyAutoMoveTroop());
    window->ToggleAutoMoveWindow();
    ASSERT_TRUE(AutoMoveWindow());
    VRHCAutoMoveSetWindow* autoMove = Window();
    ASSERT_TRUE(autoMove);
    EXPECT_TRUE(autoMove->IsEnabled(AMB_RUN));
    // The target and the count are set before the hook is installed, so no message is judged
    // against values left by an earlier run.
    countedWindow = handle;
    runRequests = 0;
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, CountRunRequests, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    Click(AMB_RUN);
    // Checked before any pumping: the button must be off as soon as the click returns, or a second
    // click could post another request.
    EXPECT_FALSE(autoMove->IsEnabled(AMB_RUN));
    // The main window runs the moves and has the window evaluate itself again.
    PumpMessages(300);
    // Removed before the later messages are pumped, so the count covers only what followed the
    // click.
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(runRequests, 1);
    // The production phase turns every button off.
    PostMessageA(AutoMoveWindow(), UM_AUTOMOVE_PRODUCTION_PHASE, 0, 0);
    PumpMessages(100);
    for (int id : {AMB_BEGIN, AMB_CONFIRM, AMB_TARGET, AMB_RUN, AMB_CANCEL})
        EXPECT_FALSE(autoMove->IsEnabled(id)) << id;
    window->ToggleAutoMoveWindow();
    EXPECT_EQ(AutoMoveWindow(), nullptr);
}
