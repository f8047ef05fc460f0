// The main window's production-type commands: each runs the list in its mode while holding the editing
// mutex, and none runs while another program holds it.
#include "main_window_fixture.h"
#include "resource.h"
#include "setup_dialogs.h"
#include <vector>

namespace {

// Stands in for the real dialogs, so no modal list opens and each SendMessageA below returns at
// once with the mode and the mutex state recorded.
class RecordingProductDialogs : public SetupDialogs {
public:
    void RunMapSettingList() override {}
    void RunProductList(qfCWindow*, int mode) override
    {
        // Opening by name succeeds if some handle to the mutex exists, so non-null means the
        // command held it during this call. The handle is closed again, or it would keep the mutex
        // alive past the command.
        HANDLE held = OpenMutexA(SYNCHRONIZE, FALSE, PRODUCT_EDIT_MUTEX);
        heldWhileOpen.push_back(held != nullptr);
        if (held)
            CloseHandle(held);
        modes.push_back(mode);
    }
    std::vector<int> modes;
    std::vector<bool> heldWhileOpen;
};

using ProductMenuTest = MainWindowFixture;

TEST_F(ProductMenuTest, EachCommandRunsItsModeUnderTheMutexAndNoneWhileAnotherProgramHoldsIt)
{
    RecordingProductDialogs dialogs;
    GameServices services = fixture.game.GetServices();
    SetupDialogs* const original = services.setupDialogs;
    services.setupDialogs = &dialogs;
    fixture.game.AttachServices(services);
    MessageBoxScript::ClearTaken();

    // Created without ownership: the existence of the name is enough to make the command refuse.
    HANDLE other = CreateMutexA(nullptr, FALSE, PRODUCT_EDIT_MUTEX);   // the map editor's hold
    ASSERT_NE(other, nullptr);
    SendMessageA(handle, WM_COMMAND, IDM_PRODUCTION_TYPE_EDIT, 0);
    EXPECT_TRUE(dialogs.modes.empty());
    auto boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "生産タイプ編集は、ゲーム、マップエディタで同時に行うことは出来ません。");
    EXPECT_EQ(boxes[0].caption, "注意");
    // Closing the last handle destroys the named mutex, which frees the three commands below to
    // run.
    CloseHandle(other);

    for (int command : {IDM_PRODUCTION_TYPE_EDIT, IDM_PRODUCTION_TYPE_READ, IDM_PRODUCTION_TYPE_WRITE})
        SendMessageA(handle, WM_COMMAND, static_cast<WPARAM>(command), 0);
    EXPECT_EQ(dialogs.modes, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(dialogs.heldWhileOpen, (std::vector<bool>{true, true, true}));
    HANDLE after = OpenMutexA(SYNCHRONIZE, FALSE, PRODUCT_EDIT_MUTEX);
    EXPECT_EQ(after, nullptr);   // released once the list closed
    if (after)
        CloseHandle(after);
    // Still the one box from the refused command; the three accepted ones added none.
    EXPECT_EQ(MessageBoxScript::Taken().size(), 1u);
    // dialogs is a local, so the game must get its former pointer back before the test returns.
    services.setupDialogs = original;
    fixture.game.AttachServices(services);
}

}  // namespace
