// The environment settings dialog under Xvfb, driven like a person: the sliders play the volumes and
// Cancel takes them back, OK stores the clicked controls, the display-method notice, the right click.
#include "environment_dialog.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "info_panel_window.h"
#include "main_sound.h"
#include "main_window.h"
#include "resource.h"
#include "title_window.h"
#include "message_box.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Holds a game, a parent window and a sound object for one run of the dialog. Each test creates
// its driver first and then calls Run, which returns only when the dialog has closed, so
// everything done to the open dialog happens in the driver's callback.
class EnvironmentDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Recording of message boxes starts here and ends in TearDown; Notices reads what was
        // taken in between.
        MessageBoxScript::Begin(IDOK);
        // Both volumes lie well inside the slider's range, at positions 1800 and 2200 of 3000, so
        // the sliders have room to move either way.
        fixture.game.settings.waveVolume = -1200;
        fixture.game.settings.seVolume = -800;
        fixture.game.settings.showFight = 1;
        fixture.game.settings.fightOnReal = 0;
        fixture.game.settings.emulationOnlyDirectDraw = 0;
        // Starts at 1 so that a test can see the dialog switch map input off and back on.
        fixture.game.view.inputEnabled = 1;
        sound.CreateFallbackSoundPlayer();
    }
    void TearDown() override { MessageBoxScript::End(); }

    EnvironmentDialogOutcome Run() { return RunEnvironmentSettingsDialog(&window, fixture.game, &sound); }

    FixtureGame fixture;
    RecordingWindow window{800, 700};
    // Must stay below the other two members: it is built from the game and the window handle, and
    // members are created in declaration order and destroyed in reverse.
    MainWindowSound sound{fixture.game, window.GetHandle()};
};

// The boxes the dialog showed beside those of pictures the test folder lacks.
std::vector<MessageBoxRecord> Notices()
{
    std::vector<MessageBoxRecord> notices;
    for (const MessageBoxRecord& box : MessageBoxScript::Taken())
        if (box.caption.find(".bmp") == std::string::npos)
            notices.push_back(box);
    return notices;
}

// A person's click on a check box or radio button.
void Click(HWND dialog, int id)
{
    // Sent, not posted, so the click and the dialog's reaction to it are finished before the next
    // step reads or changes anything.
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// Page keys on a focused slider, as a person moves it.
void PageSlider(HWND dialog, int id, UINT key, int times)
{
    HWND slider = GetDlgItem(dialog, id);
    for (int i = 0; i < times; ++i) {
        // Posted keys pass through the dialog's message loop like typed ones.
        PostMessageA(slider, WM_KEYDOWN, key, 0);
        // The two top bits of lParam are set in a real key release: the key was down before and is
        // now going up.
        PostMessageA(slider, WM_KEYUP, key, 0xC0000000);
    }
    // Posting returns at once, so this leaves the dialog time to work through the keys before the
    // caller reads the volumes.
    Sleep(300);
}

} // namespace

TEST_F(EnvironmentDialogTest, CancelAfterMovingTheSlidersRestoresTheVolumes)
{
    // Atomic because the callback fills them in while Run is still busy with the dialog, and the
    // test reads them afterwards.
    std::atomic<LONG> musicWhileOpen{0}, effectWhileOpen{0};
    std::atomic<bool> mapInputOffWhileOpen{false};
    DialogDriver driver(ENV_DIALOG_TITLE, [&](HWND dialog) {
        mapInputOffWhileOpen = fixture.game.view.inputEnabled == 0;
        // Page Down moves the slider towards the right, which is louder, and Page Up towards the
        // left, which is quieter. The two sliders go opposite ways, so a mix-up between them would
        // be noticed.
        PageSlider(dialog, IDC_ENV_MUSIC_VOLUME, VK_NEXT, 2);
        PageSlider(dialog, IDC_ENV_EFFECT_VOLUME, VK_PRIOR, 3);
        // The applied volumes have to be read before Cancel, which puts the old ones back.
        musicWhileOpen = sound.AppliedMusicVolume();
        effectWhileOpen = sound.AppliedEffectVolume();
        ClickDialogButton(dialog, IDC_ENV_CANCEL);
    });
    const EnvironmentDialogOutcome outcome = Run();
    ASSERT_TRUE(driver.FoundDialog());
    EXPECT_FALSE(outcome.accepted);
    EXPECT_TRUE(mapInputOffWhileOpen);
    EXPECT_EQ(fixture.game.view.inputEnabled, 1);
    // The previews played louder music and quieter effects than stored.
    EXPECT_GT(musicWhileOpen.load(), -1200);
    // Only the direction is checked, so the test doesn't depend on how far one page key moves the
    // slider.
    EXPECT_LT(effectWhileOpen.load(), -800);
    // What is playing and what is stored are checked separately, because a preview changes the
    // first without the second.
    EXPECT_EQ(sound.AppliedMusicVolume(), -1200);
    EXPECT_EQ(sound.AppliedEffectVolume(), -800);
    EXPECT_EQ(fixture.game.settings.waveVolume, -1200);
    EXPECT_EQ(fixture.game.settings.seVolume, -800);
}

namespace {
// Passing no rectangle and FALSE only asks whether an update region exists; it neither erases nor
// validates anything, so the check doesn't disturb the painting it watches.
bool HasPendingPaint(HWND dialog)
{
    if (GetUpdateRect(dialog, nullptr, FALSE))
        return true;
    // Each control has its own update region, so the dialog's being empty says nothing about its
    // children. Only direct children are visited.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetUpdateRect(child, nullptr, FALSE))
            return true;
    return false;
}
}  // namespace

// The whole dialog is drawn as soon as it shows: a sample of its face and controls taken shortly after
// it opened matches one taken seconds later (the money edit, with its caret, aside); its shadow is
// dithered by the window's region.
TEST_F(EnvironmentDialogTest, TheDialogIsDrawnWholeAtOnce)
{
    std::vector<COLORREF> early;
    std::vector<COLORREF> late;
    RECT edit{};
    bool shadowDithered = false;
    // Samples every sixth pixel from (2, 2), row by row. The failure report below turns an index
    // back into a point, so it depends on this order and spacing.
    const auto sample = [&](HWND dialog, std::vector<COLORREF>& out) {
        HDC dc = GetDC(dialog);
        for (int y = 2; y < ENV_BODY_HEIGHT; y += 6)
            for (int x = 2; x < ENV_BODY_WIDTH; x += 6) {
                const POINT at{x, y};
                // A point in the edit is recorded as 0 and not skipped, which keeps both lists
                // equally long and the index arithmetic valid.
                out.push_back(PtInRect(&edit, at) ? 0 : GetPixel(dc, x, y));
            }
        ReleaseDC(dialog, dc);
    };
    DialogDriver driver(ENV_DIALOG_TITLE, [&](HWND dialog) {
        GetWindowRect(GetDlgItem(dialog, IDC_ENV_MONEY_ALARM), &edit);
        // The edit's screen rectangle is converted to the dialog's client coordinates, the ones
        // the sampling loop uses; the 2 stands for its two corner points.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&edit), 2);
        // A busy machine may not have handled the first paints yet: wait until nothing waits to be painted
        // (a part drawn only by a later timer still differs in the second sample).
        Sleep(500);
        // Waits at most 50 rounds of 100 ms, then samples anyway, so a window that never stops
        // repainting can't hang the test.
        for (int waited = 0; waited < 5000 && HasPendingPaint(dialog); waited += 100)
            Sleep(100);
        sample(dialog, early);
        Sleep(3000);
        sample(dialog, late);
        // GetWindowRgn copies into an existing region, so an empty one has to be created first and
        // deleted afterwards.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        // A window without a region returns ERROR and leaves the flag false. Otherwise a point of
        // the face must be inside, and of three neighbouring shadow pixels (449, 17) must be
        // inside while those to its right and below are outside, as in a checkerboard.
        if (GetWindowRgn(dialog, region) != ERROR)
            shadowDithered = PtInRegion(region, 10, 10) && PtInRegion(region, 449, 17) && !PtInRegion(region, 450, 17) &&
                             !PtInRegion(region, 449, 18);
        DeleteObject(region);
        PostMessageA(dialog, WM_COMMAND, IDC_ENV_CANCEL, 0);
    });
    Run();
    ASSERT_TRUE(driver.FoundDialog());
    ASSERT_EQ(early.size(), late.size());
    size_t differing = 0;
    // Starts inside out, so the first differing point sets all four sides through min and max.
    RECT where{ENV_BODY_WIDTH, ENV_BODY_HEIGHT, 0, 0};
    // The number of x steps in one row, rounded up. A width of 20 would give x = 2, 8 and 14, and
    // (20 - 2 + 5) / 6 is 3.
    const int columns = (ENV_BODY_WIDTH - 2 + 5) / 6;
    for (size_t i = 0; i < early.size(); ++i) {
        if (early[i] == late[i])
            continue;
        ++differing;
        // Undoes the sampling order: with 3 columns, index 4 is column 1 of row 1, which is the
        // point (8, 8).
        const int x = 2 + 6 * (static_cast<int>(i) % columns);
        const int y = 2 + 6 * (static_cast<int>(i) / columns);
        where = {std::min<LONG>(where.left, x), std::min<LONG>(where.top, y), std::max<LONG>(where.right, x),
                 std::max<LONG>(where.bottom, y)};
    }
    EXPECT_TRUE(shadowDithered) << "the window keeps its dithered shadow";
    EXPECT_EQ(differing, 0u) << "of " << early.size() << " sampled pixels, drawn only later, within (" << where.left
                             << ", " << where.top << ") to (" << where.right << ", " << where.bottom << ")";
}

TEST_F(EnvironmentDialogTest, OkStoresTheClickedControlsAndTheDisplayMethodAsksForARestartOnce)
{
    // Starts at -1 so that a callback that never ran can't pass for the expected count of 0.
    std::atomic<int> followersEnabled{-1};
    DialogDriver driver(ENV_DIALOG_TITLE, [&](HWND dialog) {
        Sleep(1000);   // let it paint
        SaveWindowPicture(dialog, ExecutableFolder() + "environment_dialog.bmp");
        Click(dialog, IDC_ENV_SHOW_FIGHT);   // off: the combat choices grey out but keep their states
        int enabled = 0;
        // Counts the combat choices that still take input, relying on their ids being consecutive.
        for (int id = IDC_ENV_FIGHT_REAL; id <= IDC_ENV_FIGHT_ALL; ++id)
            enabled += IsWindowEnabled(GetDlgItem(dialog, id)) ? 1 : 0;
        followersEnabled = enabled;
        // Turns emulationOnlyDirectDraw from 0 to 1, the change that brings up the one notice
        // expected below.
        Click(dialog, IDC_ENV_HEL);
        Click(dialog, IDC_ENV_PANEL_RIGHT);
        PageSlider(dialog, IDC_ENV_MUSIC_VOLUME, VK_HOME, 1);   // leftmost: silence
        ClickDialogButton(dialog, IDC_ENV_OK);
    });
    const EnvironmentDialogOutcome outcome = Run();
    ASSERT_TRUE(driver.FoundDialog());
    EXPECT_TRUE(outcome.accepted);
    EXPECT_EQ(followersEnabled, 0);
    EXPECT_EQ(fixture.game.settings.showFight, 0);
    EXPECT_EQ(fixture.game.settings.fightOnReal, 0);
    EXPECT_EQ(fixture.game.settings.emulationOnlyDirectDraw, 1);
    EXPECT_EQ(fixture.game.settings.leftInfoPanel, 0);
    // The leftmost position must store -10000 and not the -3000 that the linear mapping would
    // give.
    EXPECT_EQ(fixture.game.settings.waveVolume, -10000);
    const auto boxes = Notices();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "注意");
    // The style also carries bits for the buttons, so it is masked down to the icon before
    // comparing.
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_NE(boxes[0].text.find("【ファイル】＞【終了】"), std::string::npos);
}

TEST_F(EnvironmentDialogTest, CancelOrARightClickOnTheFaceKeepsEverySettingAndShowsNoNotice)
{
    // Lives outside the loop because only the second pass sets it and the check comes after both.
    std::atomic<bool> closedByRightClick{false};
    // Both passes share one game, so the second starts from whatever the first cancel left behind.
    for (bool rightClick : {false, true}) {
        DialogDriver driver(ENV_DIALOG_TITLE, [&](HWND dialog) {
            Click(dialog, IDC_ENV_HEL);
            Click(dialog, IDC_ENV_SHOW_FIGHT);
            if (!rightClick) {
                ClickDialogButton(dialog, IDC_ENV_CANCEL);
                return;
            }
            // A point of the face with no control on it.
            POINT at{440, 8};
            ClientToScreen(dialog, &at);
            // Injected mouse input goes to the window under the pointer, not to a chosen handle,
            // so the dialog is brought to the front and the pointer placed on it first.
            SetForegroundWindow(dialog);
            SetCursorPos(at.x, at.y);
            mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
            mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
            // Closing happens some time after the injected click, so this polls for up to 300
            // times 10 ms, about three seconds.
            for (int i = 0; i < 300 && IsWindow(dialog); ++i)
                Sleep(10);
            closedByRightClick = !IsWindow(dialog);
            // If the right click didn't close the dialog, Cancel does, since Run would otherwise
            // never return. The flag stays false and the check after the loop reports it.
            if (!closedByRightClick)
                ClickDialogButton(dialog, IDC_ENV_CANCEL);
        });
        const EnvironmentDialogOutcome outcome = Run();
        ASSERT_TRUE(driver.FoundDialog()) << rightClick;
        EXPECT_FALSE(outcome.accepted) << rightClick;
        EXPECT_EQ(fixture.game.settings.emulationOnlyDirectDraw, 0) << rightClick;
        EXPECT_EQ(fixture.game.settings.showFight, 1) << rightClick;
    }
    EXPECT_TRUE(closedByRightClick);
    EXPECT_TRUE(Notices().empty());
}

TEST(EnvironmentCommand, TheMenuCommandRunsTheDialogOverTheMainWindowAndMovesThePanelToTheChosenSide)
{
    MessageBoxScript::Begin(IDOK);
    FixtureGame fixture;
    // The panel starts docked on the left, so choosing the right side has a visible effect.
    fixture.game.settings.fixedInfoPanel = 1;
    fixture.game.settings.leftInfoPanel = 1;
    auto* window = new VRHCMainWindow(fixture.game);
    ASSERT_TRUE(window->Create());
    HWND handle = window->GetHandle();
    ASSERT_TRUE(PumpUntil([&] { return VRHCTitleWindow::Current() != nullptr; }, 5000));
    PostMessageA(VRHCTitleWindow::Current()->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    // Both conditions are needed: the title must be gone, and the panel must exist before
    // panelLeft uses its handle.
    ASSERT_TRUE(PumpUntil([&] { return !VRHCTitleWindow::Current() && VRHCInfoPanelWindow::Current(); }, 5000));
    // Measures the panel's left edge in the main window's client coordinates, so 0 means docked
    // left wherever the main window stands on the screen.
    auto panelLeft = [&] {
        RECT rect{};
        GetWindowRect(VRHCInfoPanelWindow::Current()->GetHandle(), &rect);
        MapWindowPoints(nullptr, handle, reinterpret_cast<POINT*>(&rect), 2);
        return rect.left;
    };
    ASSERT_EQ(panelLeft(), 0);

    std::atomic<bool> ownedByMainWindow{false};
    DialogDriver driver(ENV_DIALOG_TITLE, [&](HWND dialog) {
        ownedByMainWindow = GetWindow(dialog, GW_OWNER) == handle;
        Click(dialog, IDC_ENV_PANEL_RIGHT);
        ClickDialogButton(dialog, IDC_ENV_OK);
    });
    // Posted, because sending would hold the test inside the command until the dialog closed.
    // PumpUntil below delivers it, and the driver already exists by then.
    PostMessageA(handle, WM_COMMAND, IDM_ENVIRONMENT, 0);
    RECT client{};
    GetClientRect(handle, &client);
    // Docked right, the left edge equals the client width less the panel width: a client of 1000
    // and a panel of 200 would give 800.
    EXPECT_TRUE(PumpUntil([&] { return panelLeft() == client.right - VRHCGame::GetInfoPanelWidth(); }, 5000));
    EXPECT_TRUE(driver.FoundDialog());
    EXPECT_TRUE(ownedByMainWindow);
    EXPECT_EQ(fixture.game.settings.leftInfoPanel, 0);
    // The keyboard is the game's again.
    EXPECT_EQ(GetActiveWindow(), handle);
    EXPECT_EQ(GetForegroundWindow(), handle);
    DestroyWindow(handle);
    // Handles messages left over from the destruction while the fixture's game still exists.
    PumpMessages(50);
    MessageBoxScript::End();
}
