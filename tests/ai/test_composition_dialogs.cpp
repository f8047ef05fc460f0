// The composition preset list and its ratio dialog, driven the way a user would under Xvfb.
#include "composition_ratio_dialog.h"
#include "data_path.h"
#include "fixture_game.h"
#include "gui_support.h"
#include "message_box.h"
#include "temp_dir.h"
#include "think_rule_list_dialog.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <fstream>
#include <sstream>

namespace {

// Control ids of the ratio dialog. The tests read, fill and click the controls through them, so
// they must match the ids the dialog creates.
constexpr int RC_OK = 1022;
constexpr int RC_CANCEL = 1023;
constexpr int RC_NAME = 1025;
constexpr int RC_AIR = 1029;
constexpr int RC_LAND = 1030;
constexpr int RC_SEA = 1031;
constexpr int RC_TOTAL = 1032;

// Reads at most 63 characters. The buffer starts zeroed, so a control that is not found gives an
// empty string.
std::string ItemText(HWND dialog, int id)
{
    char text[64] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Fills the four input fields without pressing a button. The first test reads the total right
// after this returns, so the dialog has to refresh it while the fields are being set.
void Type(HWND dialog, const char* name, int air, int land, int sea)
{
    SetDlgItemTextA(dialog, RC_NAME, name);
    SetDlgItemInt(dialog, RC_AIR, air, FALSE);
    SetDlgItemInt(dialog, RC_LAND, land, FALSE);
    SetDlgItemInt(dialog, RC_SEA, sea, FALSE);
}

// Polls up to 500 times with 10 ms between tries, so it gives up after roughly five seconds and
// returns false instead of hanging the test.
bool WaitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        Sleep(10);
    }
    return false;
}

// "#32770" is the system's window class for dialogs. A dialog that exists but is hidden counts as
// absent, so waiting for nullptr also ends when the dialog is merely hidden.
HWND FindDialog(const char* caption)
{
    HWND dialog = FindWindowA("#32770", caption);
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}

// Gives each test a fresh game whose presets are blank except number 101, which carries a name, a
// stamp and the shares 10/80/10. Message boxes are scripted from SetUp to TearDown, so a test can
// read what was shown.
class CompositionDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MessageBoxScript::Begin();
        for (int i = 0; i < COMPOSITION_PRESET_COUNT; ++i) {
            CompositionPresetRecord& preset = fx.game.catalogue.compositionPresets[static_cast<size_t>(i)];
            preset = CompositionPresetRecord{};
            // The first four entries get the numbers 0 to 3; entry 4 gets USER_COMPOSITION_FIRST
            // and the rest count up from there.
            preset.number = static_cast<uint8_t>(i < 4 ? i : USER_COMPOSITION_FIRST + i - 4);
        }
        // The result is dereferenced unchecked, so the numbering loop above has to run first.
        CompositionPresetRecord& named = *fx.game.FindCompositionPreset(101);
        named.name = "陸軍中心";
        named.date = "2026/01/02";
        named.time = "03:04:05";
        named.airShare = 10;
        named.landShare = 80;
        named.seaShare = 10;
    }
    void TearDown() override { MessageBoxScript::End(); }

    FixtureGame fx;
};

} // namespace

TEST_F(CompositionDialogTest, SharesMustTotalAHundredAndTheDialogStaysOpenUntilTheyDo)
{
    std::string totalShown;
    std::string seaAfterRefusal;
    bool openAfterRefusal = false;
    // The driver must exist before ShowModal, which blocks until the callback has closed the
    // dialog. The callback writes to the locals above by reference, so they are read only after
    // ShowModal returns.
    DialogDriver driver("構成比率設定", [&](HWND dialog) {
        Type(dialog, "混成", 50, 30, 30);
        totalShown = ItemText(dialog, RC_TOTAL);
        // SendMessageA returns only when the handler is done, so the next two lines see the dialog
        // after the refusal of 50 + 30 + 30 = 110.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(RC_OK, BN_CLICKED), 0);
        openAfterRefusal = IsWindowVisible(dialog) != FALSE;
        seaAfterRefusal = ItemText(dialog, RC_SEA);
        // 50 + 30 + 20 = 100, so the second OK is accepted.
        SetDlgItemInt(dialog, RC_SEA, 20, FALSE);
        ClickDialogButton(dialog, RC_OK);
    });
    VRHCCompositionRatioDialog dialog(nullptr, fx.game, 100);
    dialog.ShowModal();
    ASSERT_TRUE(driver.FoundDialog());
    EXPECT_EQ(totalShown, "合計 110");
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(seaAfterRefusal, "30");
    std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    // Exactly one box: the refused OK warns, the accepted one stays silent.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "生産割合の設定で空陸海の合計が100になるよう設定してください。");
    EXPECT_EQ(boxes[0].caption, "注意");
    EXPECT_EQ(dialog.GetResult(), 1);
    const CompositionPresetRecord& preset = *fx.game.FindCompositionPreset(100);
    EXPECT_EQ(preset.name, "混成");
    EXPECT_EQ(preset.airShare, 50);
    EXPECT_EQ(preset.landShare, 30);
    EXPECT_EQ(preset.seaShare, 20);
}

TEST_F(CompositionDialogTest, CancelLeavesThePresetAsItWas)
{
    std::string nameShown;
    DialogDriver driver("構成比率設定", [&](HWND dialog) {
        nameShown = ItemText(dialog, RC_NAME);
        // These shares total 100 and would pass the check, so only Cancel can be the reason that
        // the preset stays unchanged.
        Type(dialog, "変更", 0, 0, 100);
        ClickDialogButton(dialog, RC_CANCEL);
    });
    VRHCCompositionRatioDialog dialog(nullptr, fx.game, 101);
    dialog.ShowModal();
    ASSERT_TRUE(driver.FoundDialog());
    EXPECT_EQ(nameShown, "陸軍中心");
    EXPECT_EQ(dialog.GetResult(), 0);
    const CompositionPresetRecord& preset = *fx.game.FindCompositionPreset(101);
    EXPECT_EQ(preset.name, "陸軍中心");
    EXPECT_EQ(preset.landShare, 80);
}

TEST_F(CompositionDialogTest, TheListEditsASlotStampsItAndSavesItsFileOrSaysItCouldNot)
{
    TempDir folder;
    OverrideProgramFolder(folder.Path());
    // The list's pictures, from the built data set beside the tests, so that the picture shows them.
    CreateDirectoryA(folder.File("bmp").c_str(), nullptr);
    for (const char* name : {"slot_think.bmp", "edit_btn.bmp"})
        CopyFileA((ExecutableFolder() + "bmp\\" + name).c_str(), (folder.Path() + "bmp\\" + name).c_str(), FALSE);

    // The pass without the product folder must come first, since the folder stays once created. It
    // shows the failed save, the second pass the successful one.
    for (bool folderExists : {false, true}) {
        if (folderExists)
            CreateDirectoryA(folder.File("product").c_str(), nullptr);
        // Drops the failure box of the first pass, so that the second can expect none.
        MessageBoxScript::ClearTaken();
        int selectedAfterClick = -1;
        // Set up before the list opens, because the ratio dialog appears while the list's own
        // driver is still inside its callback.
        DialogDriver ratio("構成比率設定", [&](HWND dialog) {
            Type(dialog, "海軍", 20, 30, 50);
            ClickDialogButton(dialog, RC_OK);
        });
        VRHCThinkRuleListDialog list(nullptr, fx.game);
        DialogDriver driver("構成比率", [&](HWND dialog) {
            RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            Sleep(100);
            if (folderExists)
                SaveWindowPicture(dialog, ExecutableFolder() + "composition_slot_list.bmp");
            // Slot buttons start at 1002, so this picks slot 3, which is preset 103 and file
            // prousr03.dat.
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1002 + 3, BN_CLICKED), 0);
            selectedAfterClick = list.GetSelected();
            // Posted rather than sent: the handler opens a modal dialog, and a sent message would
            // not return until that dialog had closed.
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0);
            // Waits for the ratio dialog to appear and then to go. Without the first wait the
            // second would succeed at once, and the list would be closed before the edit.
            WaitUntil([] { return FindDialog("構成比率設定") != nullptr; });
            WaitUntil([] { return FindDialog("構成比率設定") == nullptr; });
            ClickDialogButton(dialog, 1000);
        });
        list.ShowModal();
        ASSERT_TRUE(driver.FoundDialog());
        ASSERT_TRUE(ratio.FoundDialog());
        EXPECT_EQ(selectedAfterClick, 3);
        EXPECT_EQ(list.GetResult(), 1);
        // The edit is kept in memory even in the pass where its file could not be written.
        const CompositionPresetRecord& preset = *fx.game.FindCompositionPreset(103);
        EXPECT_EQ(preset.name, "海軍");
        EXPECT_EQ(preset.date.size(), 10u);   // yyyy/mm/dd
        EXPECT_EQ(preset.time.size(), 8u);    // hh:mm:ss
        std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
        if (!folderExists) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "構成比率のファイルを保存できませんでした。");
            EXPECT_EQ(GetFileAttributesA(folder.File("product\\prousr03.dat").c_str()), INVALID_FILE_ATTRIBUTES);
            continue;
        }
        EXPECT_TRUE(boxes.empty());
        std::string expected = "Name=海軍\r\nDate=" + preset.date + "\r\nTime=" + preset.time +
                               "\r\n航空部隊=20\r\n陸上部隊=30\r\n海上部隊=50\r\n";
        EXPECT_EQ(folder.Read("product\\prousr03.dat"), expected);
        // What was written loads back into the same preset.
        CompositionPresetRecord before = preset;
        // preset refers to the game's own record, which loading may overwrite, hence the
        // comparison with the copy taken before.
        fx.game.LoadCompositionPresets();
        const CompositionPresetRecord& loaded = *fx.game.FindCompositionPreset(103);
        EXPECT_EQ(loaded.name, before.name);
        EXPECT_EQ(loaded.date, before.date);
        EXPECT_EQ(loaded.seaShare, 50);
    }
    OverrideProgramFolder("");
}
