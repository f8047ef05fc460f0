// The start-up mode question: template texts, no way out without a choice, the key each button writes,
// and a screenshot of the dialog (written beside the test executable) for a person to look at.
#include "gui_support.h"
#include "ini.h"
#include "mode_choice_dialog.h"
#include "resource.h"
#include <gtest/gtest.h>

namespace {

const char* const CAPTION = "設定確認";

// The fallback -5 matches neither stored value the tests expect, 1 for simple and 0 for normal, so
// it cannot pass for a choice.
int StoredMode()
{
    return qfCIniEntry(INI_ENVIRONMENT, "SimpleMode").ReadInt(-5);
}

std::string ItemText(HWND dialog, int id)
{
    // Zeroed first, so a control that gives no text leaves an empty string instead of stack bytes.
    char text[256] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Pixels of the question text that differ from the dialog's background.
int InkedPixels(HWND dialog)
{
    // The question is a static label with the shared id -1; GetDlgItem takes the first child with
    // that id.
    HWND label = GetDlgItem(dialog, -1);
    RECT rect{};
    GetClientRect(label, &rect);
    HDC dc = GetDC(label);
    const COLORREF background = GetSysColor(COLOR_3DFACE);
    int inked = 0;
    // Each comparison adds 1 for a pixel unlike the background and 0 otherwise.
    for (int py = rect.top; py < rect.bottom; ++py)
        for (int px = rect.left; px < rect.right; ++px)
            inked += GetPixel(dc, px, py) != background;
    ReleaseDC(label, dc);
    return inked;
}

} // namespace

TEST(ModeChoiceDialog, ShowsItsTextsAndCannotBeClosedWithoutAChoice)
{
    DeleteIniFile();
    VRHCModeChoiceDialog dialog;
    std::string caption, question, simple, normal;
    LONG normalStyle = 0;
    bool stillOpenAfterClose = false, stillOpenAfterEscape = false;
    int inked = 0;
    RECT placed{};
    // The answer is set up before ShowModal, which does not return until the dialog has ended.
    // Everything read from the dialog goes into locals captured by reference and is checked
    // afterwards.
    DialogDriver driver(CAPTION, [&](HWND d) {
        char text[256] = {};
        GetWindowTextA(d, text, sizeof text);
        caption = text;
        question = ItemText(d, -1);
        simple = ItemText(d, IDC_MODE_SIMPLE);
        normal = ItemText(d, IDC_MODE_NORMAL);
        normalStyle = GetWindowLongA(GetDlgItem(d, IDC_MODE_NORMAL), GWL_STYLE);
        GetWindowRect(d, &placed);
        // Sent, not posted, so the close request has been handled by the time visibility is read.
        SendMessageA(d, WM_CLOSE, 0, 0);
        stillOpenAfterClose = IsWindowVisible(d) != FALSE;
        // Esc in a dialog arrives as this IDCANCEL command, so no key press is needed.
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        stillOpenAfterEscape = IsWindowVisible(d) != FALSE;
        // RDW_UPDATENOW paints before the call returns; the pixels counted and saved below must
        // already be drawn.
        RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Sleep(100);
        inked = InkedPixels(d);
        SaveWindowPicture(d, ExecutableFolder() + "mode_choice_dialog.bmp");
        // The click comes last, because it ends the dialog and the steps above need its window.
        ClickDialogButton(d, IDC_MODE_SIMPLE);
    });
    EXPECT_TRUE(dialog.ShowModal());
    ASSERT_TRUE(driver.FoundDialog());
    EXPECT_EQ(caption, "設定確認");
    EXPECT_EQ(question, "シンプルモード、通常モードどちらの設定で起動しますか？");
    EXPECT_EQ(simple, "シンプルモード");
    EXPECT_EQ(normal, "通常モード");
    // The low four bits of a button's style hold its type; the mask drops the other style bits.
    EXPECT_EQ(normalStyle & 0x0F, BS_DEFPUSHBUTTON);
    EXPECT_TRUE(stillOpenAfterClose);
    EXPECT_TRUE(stillOpenAfterEscape);
    EXPECT_GT(inked, 100) << "the question text was not drawn";

    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // Centred with integer halves: a dialog 301 wide in an area 1000 wide starts at 699 / 2 = 349.
    EXPECT_EQ(placed.left, ((area.right - area.left) - (placed.right - placed.left)) / 2);
    EXPECT_EQ(placed.top, ((area.bottom - area.top) - (placed.bottom - placed.top)) / 2);
    DeleteIniFile();
}

TEST(ModeChoiceDialog, EachChoiceWritesTheKeyAndEndsTheDialog)
{
    struct Case {
        const char* what;
        std::function<void(HWND)> answer;
        int stored;
    };
    // Enter is posted so that the modal loop fetches it and turns it into a press of the default
    // button, the normal mode one, hence 0.
    const Case cases[] = {
        {"simple", [](HWND d) { ClickDialogButton(d, IDC_MODE_SIMPLE); }, 1},
        {"normal", [](HWND d) { ClickDialogButton(d, IDC_MODE_NORMAL); }, 0},
        {"Enter takes the default", [](HWND d) { PostMessageA(d, WM_KEYDOWN, VK_RETURN, 0); }, 0},
    };
    for (const Case& c : cases) {
        // Without the old file, the value read below can only come from this case's choice.
        DeleteIniFile();
        VRHCModeChoiceDialog dialog;
        DialogDriver driver(CAPTION, c.answer);
        EXPECT_TRUE(dialog.ShowModal()) << c.what;
        EXPECT_TRUE(dialog.IsAccepted()) << c.what;
        EXPECT_EQ(StoredMode(), c.stored) << c.what;
    }
    DeleteIniFile();
}
