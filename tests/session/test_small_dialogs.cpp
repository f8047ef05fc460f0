// The main window's small dialogs, run modally and answered the way a user would, and the drag clamp.
#include "dialog_helpers.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "ini.h"
#include "message_box.h"
#include "captioned_message_dialog.h"
#include "phase_notice_dialog.h"
#include "save_confirm_dialog.h"
#include "temp_dir.h"
#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>

namespace {

// The marker is loaded before the read, so a key that was never written comes back as "(missing)"
// and differs from a stored "0".
std::string StoredSetting(const char* key)
{
    std::string value = "(missing)";
    qfCIniEntry(INI_ENVIRONMENT, key).ReadString(value);
    return value;
}

SIZE ClientSize(HWND window)
{
    RECT rect{};
    GetClientRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// SendMessage returns only after the click has been handled, so two calls in a row are two
// complete clicks.
void Click(HWND dialog, int id)
{
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

} // namespace

TEST(CaptionedMessage, TheTextIsSixPixelsAByteWithAMinimumByButtons)
{
    // The width is six pixels a byte, raised to 184 with yesNo and to 128 without. 30 bytes make
    // 180 and become 184, while 31 make 186 and stand; without yesNo 21 bytes make 126 and become
    // 128, while 22 keep their 132.
    struct Case {
        size_t bytes;
        bool yesNo;
        int width;
    } cases[] = {{10, true, 184}, {30, true, 184}, {31, true, 186}, {40, true, 240},
                 {21, false, 128}, {22, false, 132}, {0, false, 128}};
    for (const Case& c : cases)
        EXPECT_EQ(VRHCCaptionedMessageDialog::TextWidth(c.bytes, c.yesNo), c.width) << c.bytes << " " << c.yesNo;
}

TEST(CaptionedMessage, RunsWithItsCaptionAndAnswersByButton)
{
    FixtureGame fixture;
    struct Case {
        bool yesNo;
        int button;   // 0: closed from the title bar
        int result;
    } cases[] = {{true, IDOK, 1}, {true, IDCANCEL, 0}, {false, IDOK, 1}, {true, 0, 0}};
    const char* text = "BLUEから同盟の申し込みがありました。";   // 36 bytes: 216 pixels
    for (const Case& c : cases) {
        SIZE size{};
        // ShowModal does not return until the dialog is answered, so the driver must be in place
        // first. It also measures the window while it is still open.
        DialogDriver driver("同盟", [&](HWND dialog) {
            size = ClientSize(dialog);
            if (c.button)
                Click(dialog, c.button);
            else
                PostMessageA(dialog, WM_CLOSE, 0, 0);
        });
        VRHCCaptionedMessageDialog dialog(nullptr, fixture.game, "同盟", text, c.yesNo);
        dialog.ShowModal();
        EXPECT_TRUE(driver.FoundDialog());
        EXPECT_EQ(dialog.GetResult(), c.result) << c.yesNo << " " << c.button;
        // 216 is above both minimums, so the case without yesNo is as wide as the others.
        EXPECT_EQ(size.cx, 216 + 16);
        EXPECT_EQ(size.cy, 76);
    }
}

TEST(SaveConfirm, AnswersYesNoOrCancelAndALostPeerCancelsIt)
{
    FixtureGame fixture;
    for (int button : {IDYES, IDNO, IDCANCEL}) {
        DialogDriver driver("確認", [&](HWND dialog) {
            // The title bar's close is swallowed: only a choice ends the prompt.
            SendMessageA(dialog, WM_CLOSE, 0, 0);
            // For Yes and No this click also proves that the close was ignored: had it ended the
            // prompt, the button would be gone and the result could not match.
            Click(dialog, button);
        });
        VRHCSaveConfirmDialog dialog(nullptr, fixture.game);
        dialog.ShowModal();
        EXPECT_EQ(dialog.GetResult(), button);
    }
    // A lost peer's notice: Yes is ignored and the prompt ends as cancelled.
    DialogDriver driver("確認", [&](HWND dialog) {
        // The flag goes up while the prompt is already open and before the click, so the same Yes
        // that gave IDYES above now ends in IDCANCEL.
        fixture.game.remotePlay.disconnectNoticeShowing = 1;
        Click(dialog, IDYES);
    });
    VRHCSaveConfirmDialog dialog(nullptr, fixture.game);
    dialog.ShowModal();
    EXPECT_TRUE(driver.FoundDialog());
    EXPECT_EQ(dialog.GetResult(), IDCANCEL);
}

TEST(PhaseNotice, TheCheckBoxWritesThePhaseKeyAtTheClick)
{
    FixtureGame fixture;
    struct Case {
        int phase;
        const char* caption;
        const char* key;
        // One click stores "0" and a second stores "1", so the box starts checked. No click writes
        // nothing, and leaving by the button does not write the key either.
        int clicks;
        const char* stored;
    } cases[] = {{FASE_INCOME, "収入フェイズ", "FaseIncome", 1, "0"},
                 {FASE_PRODUCT, "生産フェイズ", "FaseProduct", 2, "1"},
                 {FASE_ACTION, "行動フェイズ", "FaseAction", 0, "(missing)"}};
    for (const Case& c : cases) {
        // A key left by an earlier run would hide a missing write and break the "(missing)" case,
        // so each case starts without an ini file.
        DeleteIniFile();
        fixture.game.turn.state.phase = static_cast<uint16_t>(c.phase);
        SIZE size{};
        char text[300] = "";
        DialogDriver driver(c.caption, [&](HWND dialog) {
            size = ClientSize(dialog);
            GetDlgItemTextA(dialog, 1000, text, sizeof(text));
            for (int i = 0; i < c.clicks; ++i)
                Click(dialog, 1002);
            // This button ends the dialog with result 1. It comes last because the text and the
            // check box can be reached only while the window exists.
            Click(dialog, 1001);
        });
        VRHCPhaseNoticeDialog dialog(nullptr, fixture.game);
        dialog.ShowModal();
        EXPECT_TRUE(driver.FoundDialog()) << c.caption;
        EXPECT_EQ(dialog.GetResult(), 1);
        EXPECT_EQ(StoredSetting(c.key), c.stored) << c.caption;
        EXPECT_EQ(std::string(text), VRHCPhaseNoticeDialog::PhaseText(c.phase));
        EXPECT_EQ(size.cx, 408);
        EXPECT_EQ(size.cy, 104);
    }
    DeleteIniFile();
    // Phases without a notice have no caption or text.
    EXPECT_STREQ(VRHCPhaseNoticeDialog::PhaseCaption(FASE_START), "");
    EXPECT_STREQ(VRHCPhaseNoticeDialog::PhaseText(FASE_END), "");
    // The key is a null pointer here, not an empty string like the caption and text, so test it
    // before use.
    EXPECT_EQ(VRHCPhaseNoticeDialog::PhaseKey(7), nullptr);
    EXPECT_STREQ(VRHCPhaseNoticeDialog::PhaseKey(FASE_MISSILE), "FaseMissile");
}

TEST(ClampRectToWorkArea, KeepsADraggedWindowReachable)
{
    const RECT area{0, 0, 1024, 740};
    // The rectangle is moved, not resized. Its left and top stop 20 pixels inside the far edges:
    // 1024 - 20 = 1004 and 740 - 20 = 720. On the near side 30 pixels of width and 20 of height
    // stay inside: the fourth case is 100 by 50, so its right becomes 30 and its left -70, its
    // bottom 20 and its top -30.
    struct Case {
        RECT in;
        RECT out;
    } cases[] = {
        {{2000, 1500, 2100, 1600}, {1004, 720, 1104, 820}},   // far lower right
        {{1004, 720, 1104, 820}, {1004, 720, 1104, 820}},     // the last place kept as it is
        {{1005, 721, 1105, 821}, {1004, 720, 1104, 820}},     // one pixel further is moved back
        {{-500, -500, -400, -450}, {-70, -30, 30, 20}},       // far upper left
        {{-70, -30, 30, 20}, {-70, -30, 30, 20}},
        {{100, 100, 300, 200}, {100, 100, 300, 200}},
    };
    for (const Case& c : cases) {
        RECT rect = c.in;
        ClampRectToWorkArea(rect, area);
        EXPECT_TRUE(EqualRect(&rect, &c.out)) << rect.left << "," << rect.top << "," << rect.right << ","
                                               << rect.bottom;
    }
}

TEST(OpenFileExistsHook, AMissingFileIsRefusedWithAWarningAndTheDialogStaysOpen)
{
    TempDir folder;
    folder.Write("present.dat", "x");
    struct Case {
        const char* name;
        bool exists;
    } cases[] = {{"missing.dat", false}, {"present.dat", true}};
    for (const Case& c : cases) {
        MessageBoxScript::Begin(IDOK);
        const std::string path = folder.File(c.name);
        bool stayedOpen = false;
        DialogDriver driver("読み込み", [&](HWND dialog) {
            Sleep(200);
            // The name typed in the dialog's folder, as a user would.
            SendMessageA(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(c.name));
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            Sleep(200);
            stayedOpen = IsWindow(dialog) && IsWindowVisible(dialog);
            // A refused name leaves the dialog open, and without this cancel GetOpenFileNameA
            // would not return.
            if (stayedOpen)
                PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        char file[MAX_PATH] = "";
        OPENFILENAMEA open{};
        open.lStructSize = sizeof(open);
        open.lpstrFile = file;
        open.nMaxFile = MAX_PATH;
        open.lpstrTitle = "読み込み";
        open.lpstrInitialDir = folder.Path().c_str();
        // OFN_FILEMUSTEXIST is left out, so the refusal has to come from the hook and not from the
        // system's own check. The hook is called only with OFN_ENABLEHOOK set.
        open.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY;
        open.lpfnHook = OpenFileExistsHook;
        const BOOL chosen = GetOpenFileNameA(&open);
        EXPECT_TRUE(driver.FoundDialog());
        const std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
        MessageBoxScript::End();
        EXPECT_EQ(chosen != FALSE, c.exists) << c.name;
        EXPECT_EQ(stayedOpen, !c.exists) << c.name;
        if (c.exists) {
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text);
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        // The warning gives the full path although only the bare name was typed, and it takes its
        // caption from the dialog's title.
        EXPECT_EQ(boxes[0].text, path + "\nファイルが見つかりません。\n指定したファイル名が正しいかどうか確認してください。");
        EXPECT_EQ(boxes[0].caption, "読み込み");
        EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    }
}
