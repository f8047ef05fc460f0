// The game result window driven like a user under Xvfb: the graph revealed by its wipe and a country
// toggle taking its line away (pixel probes), the page sequence with its buttons, and the ending's
// cross-fade at the display's depth (run at 16 and at 24 bits).
#include "booklet_drawing.h"
#include "campaign_branches.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "names.h"
#include "result_window.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* CAPTION = "戦果報告";

bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

COLORREF SideColour(int country)
{
    const SideColor* colour = GetSideColor(country + 1);
    return RGB(colour->red, colour->green, colour->blue);
}

// At 16 bits a colour keeps 5 or 6 bits a channel.
int Tolerance()
{
    HDC screen = GetDC(nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return bits <= 16 ? 8 : 2;
}

class ResultWindowTest : public ::testing::Test {
protected:
    ResultWindowTest()
    {
        GameServices services = game().GetServices();
        services.mainWindow = &mainWindow;
        game().AttachServices(services);
        // A won scenario on round 50 of 100: the turn scale is 50, ten pixels a round.
        game().map.header.turnLimit = 100;
        game().turn.state.turn = 50;
        game().countryTables.countries[0].endState = ES_WON_BY_CONDITIONS;
        game().settings.playBgm = 1;
        std::vector<TurnStatisticsRecord> rows(51);
        for (TurnStatisticsRecord& row : rows) {
            row.columns[0][SC_BUILDINGS] = 25;   // height 200 of 400 on the 50 scale
            row.columns[1][SC_BUILDINGS] = 40;   // height 320
        }
        game().turnStatistics.ReplaceRows(rows);
    }
    VRHCGame& game() { return fixture.game; }
    ResultMusic Music()
    {
        ResultMusic music;
        music.fadeOut = [this] { ++fadeOuts; };
        music.stopPlayers = [this] { ++stops; };
        return music;
    }
    static void Send(HWND window, UINT msg, WPARAM wParam) { SendMessageA(window, msg, wParam, 0); }
    static void Ticks(HWND window, int timer, int count)
    {
        for (int i = 0; i < count; ++i)
            Send(window, WM_TIMER, static_cast<WPARAM>(timer));
    }

    FixtureGame fixture;
    FakeMainWindow mainWindow;
    int fadeOuts = 0;
    int stops = 0;
};

TEST_F(ResultWindowTest, TheWipeRevealsTheWholeGraphAndAToggleTakesALineAway)
{
    VRHCGameResultDialog dialog(nullptr, game(), Music());
    // Window points of the two lines at plot x 100 and 400.
    const int y0 = 36 + 200, y1 = 36 + 80;
    COLORREF halfLeft = 0, halfRight = 0, fullRight = 0, otherLine = 0, toggledOff = 0, toggledOther = 0;
    bool wipeStopped = false, toggleShown = false;
    int halfPosition = 0;
    DialogDriver driver(CAPTION, [&](HWND window) {
        Send(window, WM_COMMAND, RC_NEXT);   // the first graph: buildings
        toggleShown = IsWindowVisible(GetDlgItem(window, RC_FIRST_COUNTRY)) != 0;
        Ticks(window, RT_WIPE, 50);          // half of the 500 pixels (the real timer may add a few)
        halfLeft = ScreenPixel(window, 71 + 100, y0);
        halfRight = ScreenPixel(window, 71 + 490, y0);
        halfPosition = dialog.WipePosition();
        Ticks(window, RT_WIPE, 50);
        fullRight = ScreenPixel(window, 71 + 400, y0);
        otherLine = ScreenPixel(window, 71 + 400, y1);
        wipeStopped = dialog.WipePosition() == 500 && !dialog.IsTimerRunning(RT_WIPE);
        Send(window, WM_COMMAND, RC_FIRST_COUNTRY + 0);
        toggledOff = ScreenPixel(window, 71 + 400, y0);
        toggledOther = ScreenPixel(window, 71 + 400, y1);
        SaveWindowPicture(window, ExecutableFolder() + "result_graph.bmp");
        PostMessageA(window, WM_RBUTTONDOWN, 0, 0);
    });
    dialog.ShowModal();
    ASSERT_TRUE(driver.FoundDialog());
    const int tolerance = Tolerance();
    EXPECT_TRUE(toggleShown);
    EXPECT_TRUE(Near(halfLeft, SideColour(0), tolerance)) << std::hex << halfLeft;
    ASSERT_LT(halfPosition, 490) << "the wipe ran ahead of the probe";
    EXPECT_FALSE(Near(halfRight, SideColour(0), tolerance)) << "not yet revealed";
    EXPECT_TRUE(Near(fullRight, SideColour(0), tolerance)) << std::hex << fullRight;
    EXPECT_TRUE(Near(otherLine, SideColour(1), tolerance)) << std::hex << otherLine;
    EXPECT_TRUE(wipeStopped);
    EXPECT_FALSE(Near(toggledOff, SideColour(0), tolerance)) << std::hex << toggledOff;
    EXPECT_TRUE(Near(toggledOther, SideColour(1), tolerance));
    EXPECT_EQ(dialog.Selection() & 1, 0);
    EXPECT_EQ(dialog.GetResult(), 0);   // a right click closes like WM_CLOSE
    EXPECT_EQ(stops, 1);
}

TEST_F(ResultWindowTest, NextWalksThePagesAndCloseLeavesWithOne)
{
    VRHCGameResultDialog dialog(nullptr, game(), Music());
    std::string seen;
    bool backDisabledFirst = false;
    DialogDriver driver(CAPTION, [&](HWND window) {
        backDisabledFirst = IsWindowEnabled(GetDlgItem(window, RC_BACK)) == 0;
        Send(window, WM_COMMAND, RC_BACK);   // nothing on page 0
        seen += std::to_string(dialog.Page());
        for (int i = 0; i < 9; ++i) {
            Send(window, WM_COMMAND, RC_NEXT);
            seen += " " + std::to_string(dialog.Page());
            if (IsWindowVisible(GetDlgItem(window, RC_CLOSE)))
                seen += "*";
        }
        Send(window, WM_COMMAND, RC_BACK);   // from the ending straight to the evaluation, drawn at once
        seen += " " + std::to_string(dialog.Page());
        seen += dialog.IsTimerRunning(RT_EVALUATION) ? "a" : "";
        Send(window, WM_COMMAND, RC_NEXT);
        Send(window, WM_COMMAND, RC_CLOSE);
    });
    dialog.ShowModal();
    EXPECT_TRUE(backDisabledFirst);
    EXPECT_EQ(seen, "0 1 2 3 4 5 6 7 8 10* 8");
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_EQ(dialog.Evaluation().slots[EvaluationRecord::TURNS_LEFT], 50);
    const std::vector<std::string> calls = mainWindow.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "PostPlayMusic(9,1)"), calls.end());
}

// Counts the pixels of a client rectangle in the colour, as the window shows them.
int CountScreenPixels(HWND window, RECT area, COLORREF colour)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    HDC screen = GetDC(window);
    HDC copy = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            count += GetPixel(copy, x, y) == colour;
    SelectObject(copy, old);
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(window, screen);
    return count;
}

TEST_F(ResultWindowTest, TheSummaryShowsTheCountryTableOfTheCountriesInPlay)
{
    VRHCGameResultDialog dialog(nullptr, game(), Music());
    // The summary picture stands at (16, 16); country i's column at x 107 + 124 i, its name at y 27..41.
    auto nameCell = [](int country) {
        const int x = 16 + 107 + 124 * country;
        return RECT{x, 16 + 27, x + 122, 16 + 42};
    };
    int names[4] = {};
    int captions = 0;
    DialogDriver driver(CAPTION, [&](HWND window) {
        // Back from the first graph draws the summary at once.
        Send(window, WM_COMMAND, RC_NEXT);
        Send(window, WM_COMMAND, RC_BACK);
        for (int country = 0; country < 4; ++country)
            names[country] = CountScreenPixels(window, nameCell(country), RGB(255, 255, 255));
        captions = CountScreenPixels(window, RECT{16 + 4, 16 + 29, 16 + 105, 16 + 44}, RGB(0, 0, 0));
        SaveWindowPicture(window, ExecutableFolder() + "result_summary.bmp");
        PostMessageA(window, WM_CLOSE, 0, 0);
    });
    dialog.ShowModal();
    ASSERT_TRUE(driver.FoundDialog());
    // The fixture's countries 0..2 are in play, 3 is not.
    for (int country = 0; country < 3; ++country)
        EXPECT_GT(names[country], 20) << "country " << country << " shows its name";
    EXPECT_EQ(names[3], 0) << "a country out of play keeps the background";
    EXPECT_GT(captions, 20) << "the captions are drawn";
}

TEST_F(ResultWindowTest, EndingCrossFadesFromTheEvaluationToItsBackground)
{
    HBITMAP background = LoadBookletPicture("end1_bg1.bmp");
    ASSERT_NE(background, nullptr) << "the data set's pictures beside the test";
    const POINT probe{40, 40};
    COLORREF target = 0;
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, background);
        target = GetPixel(dc, probe.x, probe.y);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(background);
    }
    VRHCGameResultDialog dialog(nullptr, game(), Music());
    COLORREF before = 0, middle = 0, after = 0;
    int phase = -1, bits = 0, beforeStep = -1, middleStep = -1;
    DialogDriver driver(CAPTION, [&](HWND window) {
        for (int i = 0; i < 8; ++i)
            Send(window, WM_COMMAND, RC_NEXT);
        Ticks(window, RT_EVALUATION, 90);    // the whole evaluation animation
        SaveWindowPicture(window, ExecutableFolder() + "result_evaluation.bmp");
        Send(window, WM_COMMAND, RC_NEXT);   // the ending
        // The real timers tick too: a pixel counts with the step read before and after it.
        auto probeAt = [&](COLORREF& pixel, int& step) {
            for (;;) {
                const int first = dialog.EndingCounter();
                pixel = ScreenPixel(window, probe.x, probe.y);
                if (dialog.EndingCounter() == first && dialog.EndingPhase() == 0) {
                    step = first;
                    return;
                }
            }
        };
        probeAt(before, beforeStep);
        Ticks(window, RT_ENDING, 7);
        probeAt(middle, middleStep);
        Ticks(window, RT_ENDING, 16);   // the fade's 16 steps are done, the staff roll follows
        after = ScreenPixel(window, probe.x, probe.y);
        phase = dialog.EndingPhase();
        HDC screen = GetDC(window);
        bits = GetDeviceCaps(screen, BITSPIXEL);
        ReleaseDC(window, screen);
        SaveWindowPicture(window, ExecutableFolder() + "result_ending.bmp");
        Send(window, WM_COMMAND, RC_CLOSE);
    });
    dialog.ShowModal();
    if (const char* expected = std::getenv("RESULT_TEST_DEPTH")) {
        EXPECT_EQ(bits, std::atoi(expected)) << "the display's depth";
    }
    const int tolerance = Tolerance();
    ASSERT_FALSE(Near(before, target, 16)) << "the probe must differ before and after";
    EXPECT_EQ(beforeStep, 0);
    ASSERT_GT(middleStep, 0);
    ASSERT_LT(middleStep, 16);
    const int w = middleStep;
    auto mix = [&](int a, int b) { return (a * (16 - w) + b * w) / 16; };
    const COLORREF expectedMiddle = RGB(mix(GetRValue(before), GetRValue(target)),
                                        mix(GetGValue(before), GetGValue(target)),
                                        mix(GetBValue(before), GetBValue(target)));
    EXPECT_TRUE(Near(middle, expectedMiddle, tolerance)) << std::hex << middle << " " << expectedMiddle;
    EXPECT_TRUE(Near(after, target, tolerance)) << std::hex << after << " " << target;
    EXPECT_EQ(phase, 1);   // the staff roll follows
    EXPECT_EQ(fadeOuts, 1);
    const std::vector<std::string> calls = mainWindow.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "PostPlayMusic(12,1)"), calls.end());
    EXPECT_EQ(dialog.GetResult(), 1);
}

TEST_F(ResultWindowTest, ADefeatShowsDashesOnlyAndTheAnimationEndsAfterTheBuildings)
{
    game().countryTables.countries[0].endState = ES_ANNIHILATED;
    game().settings.playBgm = 0;
    VRHCGameResultDialog dialog(nullptr, game(), Music());
    int stageAfterBuildings = -1;
    bool closeOnEvaluation = false, imagesKept = true;
    DialogDriver driver(CAPTION, [&](HWND window) {
        for (int i = 0; i < 8; ++i)
            Send(window, WM_COMMAND, RC_NEXT);
        closeOnEvaluation = IsWindowVisible(GetDlgItem(window, RC_CLOSE)) && !IsWindowVisible(GetDlgItem(window, RC_NEXT));
        // 17 fade steps and the change, four blocks of ten and their changes, then the emblem stage,
        // which a defeat passes at once, and the release.
        Ticks(window, RT_EVALUATION, 18 + 4 * 11 + 2);
        stageAfterBuildings = dialog.EvaluationStage();
        imagesKept = dialog.IsTimerRunning(RT_EVALUATION);
        SaveWindowPicture(window, ExecutableFolder() + "result_defeat.bmp");
        Send(window, WM_COMMAND, RC_CLOSE);
    });
    dialog.ShowModal();
    EXPECT_TRUE(closeOnEvaluation);
    EXPECT_EQ(stageAfterBuildings, 7);
    EXPECT_FALSE(imagesKept);
    for (int32_t slot : dialog.Evaluation().slots)
        EXPECT_EQ(slot, -1);
    EXPECT_EQ(dialog.GetResult(), 1);   // Close on page 8 ends the sequence
    const std::vector<std::string> calls = mainWindow.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "PostPlayMusic(10,1)"), calls.end());
}

TEST_F(ResultWindowTest, TheCampaignRollScrollsAndStartsOverAfterItsLastLine)
{
    // The campaign ends with this map when it is won: its troops are rolled before the ending.
    game().campaign.state.inCampaign = 1;
    game().campaign.state.country = 0;
    game().campaign.state.mapNumber = 1;
    game().campaign.state.record[CAMPAIGN_BRANCH_TABLE] = CB_END;
    game().settings.playBgm = 0;
    VRHCGameResultDialog dialog(nullptr, game(), Music());
    const int length = dialog.Roll().scrollLength;
    int page = -1, lastBeforeWrap = -1, afterWrap = -1;
    bool wrapped = false;
    DialogDriver driver(CAPTION, [&](HWND window) {
        for (int i = 0; i < 9; ++i)
            Send(window, WM_COMMAND, RC_NEXT);
        page = dialog.Page();
        Ticks(window, RT_ROLL, 120);
        SaveWindowPicture(window, ExecutableFolder() + "result_roll.bmp");
        // The real timer ticks too, so a step may be passed between two readings: the wrap is where
        // the position falls.
        int before = dialog.RollPosition();
        for (int i = 0; i < 2 * length && !wrapped; ++i) {
            Ticks(window, RT_ROLL, 1);
            const int now = dialog.RollPosition();
            if (now < before) {
                wrapped = true;
                lastBeforeWrap = before;
                afterWrap = now;
            }
            before = now;
        }
        Send(window, WM_COMMAND, RC_NEXT);   // the ending: its first step starts the jingle
        Ticks(window, RT_ENDING, 2);
        Send(window, WM_COMMAND, RC_CLOSE);
    });
    dialog.ShowModal();
    EXPECT_EQ(page, RP_ROLL);
    EXPECT_GT(length, 400);
    ASSERT_TRUE(wrapped);
    EXPECT_GE(lastBeforeWrap, length - 10);   // only past the last line does the roll start over
    EXPECT_GE(afterWrap, -1);
    EXPECT_LT(afterWrap, 10);
    EXPECT_EQ(fadeOuts, 0);     // with the music off there is nothing to fade
    const std::vector<std::string> calls = mainWindow.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "PostPlayMusic(12,1)"), calls.end());
    EXPECT_EQ(dialog.GetResult(), 1);
}

} // namespace
