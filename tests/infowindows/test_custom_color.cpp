// The custom colour dialog: the hue filter against an independent HSV rotation, and the dialog under
// Xvfb: typing and the trackbar, applying, resetting, cancelling and saving all twenty slots.
#include "custom_color_dialog.h"
#include "data_path.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "message_box.h"
#include "recolor.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The textbook HSV turn, in doubles.
void ReferenceTurn(int angle, int& red, int& green, int& blue)
{
    // The largest channel is picked on the integers: doubles compared in x87 registers may differ.
    const int top = std::max({red, green, blue}), bottom = std::min({red, green, blue});
    // A grey has no hue, so it comes back as it was. The early return also keeps delta, a divisor
    // below, from being zero.
    if (top == bottom)
        return;
    const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
    const double high = top / 255.0, delta = (top - bottom) / 255.0;
    // Hue is counted in sixths of the circle from the top channel. RGB(40, 60, 200) has blue on
    // top, so (40 - 60) / 160 + 4 gives 3.875, or 232.5 degrees.
    double h = top == red ? std::fmod((g - b) / delta, 6.0) : top == green ? (b - r) / delta + 2 : (r - g) / delta + 4;
    // std::fmod keeps the sign of its dividend, and the red case can yield down to -60 degrees.
    // The two added turns keep h in 0 to 360, so the sector below is never a negative index.
    h = std::fmod(h * 60 + angle + 720, 360.0);
    const double s = delta / high, v = high;
    // c is the spread between top and bottom channel, m the bottom one, x the middle channel's
    // height above m. RGB(40, 60, 200) turned by 90 stands at 322.5 degrees, sector 5: c is 160, x
    // is 100 and m is 40 on the 255 scale, giving RGB(200, 40, 140).
    const double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60, 2.0) - 1)), m = v - c;
    double rgb[3];
    const int sector = static_cast<int>(h / 60) % 6;
    const double table[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    for (int i = 0; i < 3; ++i)
        rgb[i] = (table[sector][i] + m) * 255;
    red = static_cast<int>(std::lround(rgb[0]));
    green = static_cast<int>(std::lround(rgb[1]));
    blue = static_cast<int>(std::lround(rgb[2]));
}

TEST(CustomColourHue, TheFilterTurnsEveryColourButMagentaAsHsvDoes)
{
    // The set has colours with red, green and blue on top, three greys that must not move, and
    // magenta, which the filter has to leave alone.
    const COLORREF pixels[] = {RGB(0, 0, 255),    RGB(0, 0, 128),   RGB(40, 60, 200), RGB(200, 30, 30),
                               RGB(10, 250, 120), RGB(128, 128, 128), RGB(0, 0, 0),    RGB(255, 255, 255),
                               RGB(90, 140, 255), RGB(255, 0, 255), RGB(250, 240, 10), RGB(33, 20, 70)};
    const int count = static_cast<int>(sizeof pixels / sizeof pixels[0]);
    // 0 and 360 must both give the colours back, while 359 tests the wrap just short of a full
    // turn.
    for (int angle : {0, 15, 90, 135, 180, 270, 359, 360}) {
        // BITMAPINFO declares room for one palette entry, so the block is sized by hand for the
        // header and all the colours. The vector zeroes the header fields not set below.
        std::vector<unsigned char> block(sizeof(BITMAPINFOHEADER) + count * sizeof(RGBQUAD));
        auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biWidth = count;
        info->bmiHeader.biHeight = 1;
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = 8;
        // Zero here would mean the full 256 entries of an 8-bit bitmap, which would run past the
        // block.
        info->bmiHeader.biClrUsed = count;
        // RGBQUAD stores blue first, the reverse of the RGB macro, hence the swapped order.
        for (int i = 0; i < count; ++i)
            info->bmiColors[i] = {GetBValue(pixels[i]), GetGValue(pixels[i]), GetRValue(pixels[i]), 0};
        // The filter rewrites the colour table in place, so the results are read from the same
        // info.
        VRHCRecolorFilter(angle, 0, 0, RM_ROTATE_HUE).OnColorTable(info);
        for (int i = 0; i < count; ++i) {
            int r = GetRValue(pixels[i]), g = GetGValue(pixels[i]), b = GetBValue(pixels[i]);
            if (pixels[i] != RGB(255, 0, 255))
                ReferenceTurn(angle, r, g, b);
            const RGBQUAD& got = info->bmiColors[i];
            SCOPED_TRACE(testing::Message() << "angle " << angle << " pixel " << i);
            // Each channel may be up to 4 steps off the floating-point reference. Magenta gets the
            // exact check below as well.
            EXPECT_NEAR(got.rgbRed, r, 4);
            EXPECT_NEAR(got.rgbGreen, g, 4);
            EXPECT_NEAR(got.rgbBlue, b, 4);
            if (pixels[i] == RGB(255, 0, 255))
                EXPECT_TRUE(got.rgbRed == 255 && got.rgbGreen == 0 && got.rgbBlue == 255);
        }
    }
}

// Runs the dialog against a temporary program folder, so a saved table lands there and goes away
// with the test. Members are destroyed in reverse order, so the folder outlives the game.
class CustomColourDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        OverrideProgramFolder(folder.Path());
        CreateDirectoryA(folder.File("bmp").c_str(), nullptr);
        for (const char* name : {"ecmcc.bmp", "unit48.bmp", "land48_base.bmp", "land48_build.bmp", "border48.bmp"})
            CopyFileA((ExecutableFolder() + "bmp\\" + name).c_str(), (folder.Path() + "bmp\\" + name).c_str(), FALSE);
        game().customColors = std::make_unique<CustomColorTable>();
        // Each slot gets its own three numbers, slot 6 for instance {60, 6, 106}. A write to the
        // wrong slot or field therefore shows up in the comparisons.
        for (int s = 0; s < CustomColorTable::ENTRIES; ++s)
            game().customColors->SetEntry(s, {static_cast<int16_t>(10 * s), static_cast<int16_t>(s),
                                              static_cast<int16_t>(100 + s)});
        MessageBoxScript::Begin(IDOK);
    }
    void TearDown() override
    {
        MessageBoxScript::End();
        OverrideProgramFolder("");
    }
    VRHCGame& game() { return fixture.game; }
    // Returns a copy, so later changes to the game's table do not reach it.
    CustomColorTable Snapshot() { return *game().customColors; }
    // TCM_SETCURSEL moves the tab without telling the parent, so the selection notice has to be
    // sent by hand afterwards. SendMessageA returns after handling, which lets the header live on
    // the stack.
    static void Notify(HWND dialog)
    {
        HWND tabs = GetDlgItem(dialog, CCD_TABS);
        NMHDR header{tabs, CCD_TABS, static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageA(dialog, WM_NOTIFY, CCD_TABS, reinterpret_cast<LPARAM>(&header));
    }
    static std::string EditText(HWND dialog)
    {
        char text[8] = "";
        GetDlgItemTextA(dialog, CCD_EDIT, text, sizeof text);
        return text;
    }

    TempDir folder;
    FixtureGame fixture;
};

TEST_F(CustomColourDialogTest, TypingAppliesResetsAndCancelLeavesTheTable)
{
    const CustomColorTable before = Snapshot();
    VRHCCustomColorDialog dialog(nullptr, game());
    std::string afterTyping;
    int trackbarAfterTyping = -1;
    int slotAfterClick = -1;
    int editedAfterReset = -1;
    std::string editAfterSlider;
    // The driver must exist before ShowModal, which returns only once the dialog is closed. The
    // lambda just stores what it reads, and the checks follow after the call.
    DialogDriver driver("色のカスタマイズ", [&](HWND window) {
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Sleep(100);
        SaveWindowPicture(window, ExecutableFolder() + "custom_color_dialog.bmp");
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(CCD_FIRST_SWATCH + 1, BN_CLICKED), 0);   // RED: slot 5
        slotAfterClick = dialog.GetSelectedSlot();
        // 400 is above the top of the range: the dialog must rewrite the edit to 360 and move the
        // trackbar along with it.
        SetDlgItemTextA(window, CCD_EDIT, "400");
        afterTyping = EditText(window);
        trackbarAfterTyping = static_cast<int>(SendDlgItemMessageA(window, CCD_TRACKBAR, TBM_GETPOS, 0, 0));
        ClickDialogButton(window, CCD_APPLY);
        Sleep(100);
        ClickDialogButton(window, CCD_RESET);
        Sleep(100);
        // Read before the second Apply: Reset alone must already bring back the edited angle, and
        // Apply then carries it into the working table.
        editedAfterReset = dialog.GetEdited().angle;
        ClickDialogButton(window, CCD_APPLY);
        Sleep(100);
        // The trackbar writes the edit.
        HWND trackbar = GetDlgItem(window, CCD_TRACKBAR);
        // TBM_SETPOS does not notify the parent, so the scroll message follows by hand with the
        // position in its high word.
        SendMessageA(trackbar, TBM_SETPOS, TRUE, 200);
        SendMessageA(window, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 200), reinterpret_cast<LPARAM>(trackbar));
        editAfterSlider = EditText(window);
        // The 200 from the trackbar was never applied, so the working slot must still hold the
        // default.
        ClickDialogButton(window, CCD_CANCEL);
    });
    dialog.ShowModal();
    EXPECT_EQ(slotAfterClick, 5);
    EXPECT_EQ(afterTyping, "360");
    EXPECT_EQ(trackbarAfterTyping, 360);
    EXPECT_EQ(editedAfterReset, CustomColorTable::GetDefault(5).angle);
    EXPECT_EQ(editAfterSlider, "200");
    EXPECT_EQ(dialog.GetResult(), 0);
    EXPECT_EQ(dialog.GetWorking(5).angle, CustomColorTable::GetDefault(5).angle);   // applied, then dropped
    const CustomColorTable after = Snapshot();
    EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0);
    EXPECT_EQ(GetFileAttributesA(folder.File("cstmcl.dat").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CustomColourDialogTest, OkWritesAllTwentySlotsToTheTableAndItsFile)
{
    const CustomColorTable before = Snapshot();
    VRHCCustomColorDialog dialog(nullptr, game());
    int slotOnSecondTab = -1;
    DialogDriver driver("色のカスタマイズ", [&](HWND window) {
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(CCD_FIRST_SWATCH + 2, BN_CLICKED), 0);   // GREEN: slot 6
        SetDlgItemTextA(window, CCD_EDIT, "123");
        ClickDialogButton(window, CCD_APPLY);
        Sleep(100);
        // Changing the tab must also move the selection: the second tab starts at slot 0, not at
        // slot 6 from the first.
        SendDlgItemMessageA(window, CCD_TABS, TCM_SETCURSEL, 1, 0);
        Notify(window);
        slotOnSecondTab = dialog.GetSelectedSlot();
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(CCD_FIRST_SWATCH + 3, BN_CLICKED), 0);   // ECM：敵: slot 3
        SetDlgItemTextA(window, CCD_EDIT, "45");
        ClickDialogButton(window, CCD_APPLY);
        Sleep(100);
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(CCD_FIRST_SWATCH + 1, BN_CLICKED), 0);
        SetDlgItemTextA(window, CCD_EDIT, "99");   // not applied: dropped
        ClickDialogButton(window, CCD_OK);
    });
    dialog.ShowModal();
    EXPECT_EQ(slotOnSecondTab, 0);
    EXPECT_EQ(dialog.GetResult(), 1);
    CustomColorTable expected = before;
    // Only the angle changes; the other two values stay as SetUp gave them for the slot.
    expected.SetEntry(6, {123, 6, 106});
    expected.SetEntry(3, {45, 3, 103});
    const CustomColorTable after = Snapshot();
    EXPECT_EQ(std::memcmp(&after, &expected, sizeof expected), 0);
    // The file is the bare byte image of the table, with nothing before or after it.
    EXPECT_EQ(folder.Read("cstmcl.dat"), std::string(reinterpret_cast<const char*>(&expected), sizeof expected));
    EXPECT_TRUE(MessageBoxScript::Taken().empty());
}

} // namespace
