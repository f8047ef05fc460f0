// The application's message loop: accelerators on the main window, dialog keys for modeless dialogs.
#include "app.h"
#include "dialog.h"
#include "gui_support.h"
#include "test_resource.h"
#include <gtest/gtest.h>

namespace {

bool gameDeleted = false;

class FakeGame : public VRHCGameBase {
public:
    ~FakeGame() override { gameDeleted = true; }
};

const WORD ACCELERATED_COMMAND = 4242;

} // namespace

TEST(MessageLoop, AcceleratorsThenModelessDialogsThenDispatch)
{
    RecordingWindow main;
    theApp.mainWindow = &main;
    ACCEL key{FVIRTKEY, 'K', ACCELERATED_COMMAND};
    theApp.accelerators = CreateAcceleratorTableA(&key, 1);
    gameDeleted = false;
    theApp.game = new FakeGame;

    // Added first, so asked last; a key for it is still taken after the other one declined it.
    auto* first = new qfCModalOrModelessDialog(MAKEINTRESOURCEA(IDD_TEST_BINDING), nullptr, 1, nullptr);
    auto* second = new qfCModalOrModelessDialog(MAKEINTRESOURCEA(IDD_TEST_BINDING), nullptr, 1, nullptr);
    // Registered without a window: skipped by the loop.
    qfCModalOrModelessDialog windowless(MAKEINTRESOURCEA(IDD_TEST_BINDING), nullptr, 1, nullptr);
    ASSERT_TRUE(first->Show());
    ASSERT_TRUE(second->Show());
    HWND firstWindow = first->GetHandle();
    HWND secondWindow = second->GetHandle();

    PostMessageA(main.GetHandle(), WM_KEYDOWN, 'K', 0);
    // Esc as a dialog key makes IDCANCEL, which closes the modeless dialog.
    PostMessageA(GetDlgItem(firstWindow, IDC_TEST_EDIT1), WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(main.GetHandle(), WM_USER + 7, 1, 2);
    PostQuitMessage(7);
    theApp.MessageLoop();

    EXPECT_EQ(main.Count(WM_COMMAND), 1);
    ASSERT_NE(main.Last(WM_COMMAND), nullptr);
    EXPECT_EQ(LOWORD(main.Last(WM_COMMAND)->wParam), ACCELERATED_COMMAND);
    EXPECT_EQ(main.Count(WM_USER + 7), 1);
    EXPECT_FALSE(IsWindow(firstWindow));
    EXPECT_TRUE(IsWindow(secondWindow));
    EXPECT_EQ(theApp.exitCode, 7);
    EXPECT_TRUE(gameDeleted);
    EXPECT_EQ(theApp.game, nullptr);

    DestroyWindow(secondWindow);
    DestroyAcceleratorTable(theApp.accelerators);
    theApp.accelerators = nullptr;
    theApp.mainWindow = nullptr;
}

TEST(MessageLoop, WithoutAcceleratorsEveryMessageIsDispatched)
{
    RecordingWindow main;
    theApp.mainWindow = &main;
    theApp.accelerators = nullptr;
    PostMessageA(main.GetHandle(), WM_KEYDOWN, 'K', 0);
    PostMessageA(main.GetHandle(), WM_USER + 8, 0, 0);
    PostQuitMessage(3);
    theApp.MessageLoop();
    EXPECT_EQ(main.Count(WM_COMMAND), 0);
    EXPECT_EQ(main.Count(WM_USER + 8), 1);
    EXPECT_EQ(theApp.exitCode, 3);
    theApp.mainWindow = nullptr;
}
