// The opening: the fade counter on an injected clock, the fade step's limits, and under Xvfb the title
// after a normal start, its cross-fade on the screen, a click to the game screen and the end by itself.
#include "bmp_fixture.h"
#include "data_path.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "ini.h"
#include "map_window.h"
#include "main_window.h"
#include "main_window_fixture.h"
#include "message_box.h"
#include "riff_fixture.h"
#include "temp_dir.h"
#include "title_fade.h"
#include "title_window.h"
#include <gtest/gtest.h>
#include <climits>
#include <cstdlib>

TEST(TitleFadeStep, ASixteenthOfTheTimeNeverZeroAndNeverEndless)
{
    const struct {
        int transition;
        UINT step;
    } cases[] = {{INT_MIN, 1}, {-1, 1},         {0, 1},         {15, 1},         {16, 1},
                 {31, 1},      {32, 2},         {1600, 100},    {3500, 218},     {30000, 1875},
                 {30001, 1875}, {INT_MAX, 1875}};
    for (const auto& c : cases)
        EXPECT_EQ(TitleFadeStep(c.transition), c.step) << c.transition;
}

TEST(TitleFade, TheCounterFollowsTheClockNotTheTicks)
{
    // Ticks on time, late ticks, and a clock that wraps: the fade ends 16 steps after its first tick.
    const struct {
        DWORD start;
        std::vector<DWORD> ticks;   // after the start
        std::vector<int> counters;
    } cases[] = {
        {5000, {0, 99, 100, 750, 1599, 1600}, {0, 0, 1, 7, 15, 16}},
        {5000, {0, 1700}, {0, 17}},
        {0, {0, 250}, {0, 2}},                        // a fade starting at clock 0 is still started
        {0xFFFFFFA0u, {0, 0xC0}, {0, 1}},             // across the wrap of the clock
        {100, {0, 0xFFFFFFF0u}, {0, TITLE_HOLD_END}}, // a clock that jumps far ends the fade and the hold
    };
    for (const auto& c : cases) {
        TitleFade fade(100);
        for (size_t i = 0; i < c.ticks.size(); ++i) {
            const TitleTickAction action = fade.Tick(c.start + c.ticks[i]);
            EXPECT_EQ(fade.Counter(), c.counters[i]) << c.start << " tick " << i;
            EXPECT_EQ(action, c.counters[i] < TITLE_FADE_STEPS ? TTA_BLEND : TTA_FINAL) << c.start << " tick " << i;
        }
    }
}

TEST(TitleFade, AfterTheFadeTheHoldCountsTicksUpToItsEndThenAsksTheMusic)
{
    TitleFade fade(100);
    fade.Tick(1000);
    ASSERT_EQ(fade.Tick(1000 + 1600), TTA_FINAL);
    int holds = 0;
    TitleTickAction action = TTA_HOLD;
    // The clock no longer matters: a tick at any time is one step of the hold.
    while ((action = fade.Tick(0)) == TTA_HOLD)
        ++holds;
    EXPECT_EQ(holds, TITLE_HOLD_END - TITLE_FADE_STEPS);
    EXPECT_EQ(action, TTA_ASK_MUSIC);
    EXPECT_EQ(fade.Tick(0), TTA_ASK_MUSIC);
    EXPECT_EQ(fade.Counter(), TITLE_HOLD_END);
}

namespace {

constexpr unsigned FIRST_COLOUR = 0xC02020;    // 0xRRGGBB
constexpr unsigned SECOND_COLOUR = 0x2040E0;

COLORREF AsColorRef(unsigned rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

class TitleTest : public testing::Test {
protected:
    void SetUp() override
    {
        MessageBoxScript::Begin(IDOK);
        CreateDirectoryA(dir.File("bmp").c_str(), nullptr);
        for (auto [name, colour] : {std::pair{"title_0.bmp", FIRST_COLOUR}, std::pair{"title_1.bmp", SECOND_COLOUR}}) {
            BmpFixture picture;
            picture.width = TITLE_WIDTH;
            picture.height = TITLE_HEIGHT;
            picture.pixel = [colour = colour](int, int) { return colour; };
            dir.Write((std::string("bmp\\") + name).c_str(), picture.Build());
        }
        OverrideProgramFolder(dir.Path());
    }
    void TearDown() override
    {
        if (IsWindow(handle))
            DestroyWindow(handle);
        PumpMessages(50);
        qfCIniEntry(INI_ENVIRONMENT, "OpeningTransitionTime").WriteInt(DEFAULT_OPENING_TRANSITION_MS);
        OverrideProgramFolder("");
        MessageBoxScript::End();
    }
    void Start(int transition)
    {
        qfCIniEntry(INI_ENVIRONMENT, "OpeningTransitionTime").WriteInt(transition);
        ASSERT_NO_FATAL_FAILURE(CreateMainWindow(fixture.game, window, handle));
    }
    bool TitleShown()
    {
        VRHCTitleWindow* title = VRHCTitleWindow::Current();
        return title && IsWindowVisible(title->GetHandle());
    }
    bool GameScreenShown() { return !VRHCTitleWindow::Current() && VRHCMapWindow::Current(); }

    TempDir dir;
    FixtureGame fixture;
    VRHCMainWindow* window = nullptr;
    HWND handle = nullptr;
};

} // namespace

TEST_F(TitleTest, ANormalStartShowsTheTitleAndAClickGoesToTheGameScreen)
{
    Start(DEFAULT_OPENING_TRANSITION_MS);
    ASSERT_TRUE(PumpUntil([&] { return TitleShown(); }, 5000));
    HWND title = VRHCTitleWindow::Current()->GetHandle();
    RECT client{};
    GetClientRect(title, &client);
    EXPECT_EQ(client.right, TITLE_WIDTH);
    EXPECT_EQ(client.bottom, TITLE_HEIGHT);
    PumpMessages(300);
    EXPECT_EQ(ScreenPixel(title, 400, 300), AsColorRef(FIRST_COLOUR));
    EXPECT_FALSE(VRHCMapWindow::Current());
    SaveWindowPicture(title, ExecutableFolder() + "title.bmp");

    POINT centre{TITLE_WIDTH / 2, TITLE_HEIGHT / 2};
    ClientToScreen(title, &centre);
    SetCursorPos(centre.x, centre.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return GameScreenShown(); }, 5000));
    RECT area{}, rect{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(handle, &rect);
    EXPECT_EQ(rect.right - rect.left, area.right - area.left);
    EXPECT_FALSE(IsWindow(title));
    // Without Opening.mpg the movie is skipped silently.
    for (const MessageBoxRecord& box : MessageBoxScript::Taken())
        EXPECT_NE(box.caption, "Error") << box.text;
}

TEST_F(TitleTest, AMidFadePixelDiffersFromBothPicturesAndTheFadeEndsOnTheSecond)
{
    Start(1600);
    ASSERT_TRUE(PumpUntil([&] { return TitleShown(); }, 5000));
    VRHCTitleWindow* titleWindow = VRHCTitleWindow::Current();
    HWND title = titleWindow->GetHandle();
    ASSERT_EQ(titleWindow->FadeStep(), 100u);
    // Nothing is dispatched between the tick that drew the frame and the read.
    ASSERT_TRUE(PumpUntil([&] { return titleWindow->FadeCounter() >= 5 && titleWindow->FadeCounter() <= 11; }, 8000));
    const int counter = titleWindow->FadeCounter();
    const COLORREF middle = ScreenPixel(title, 400, 300);
    SaveWindowPicture(title, ExecutableFolder() + "title_fade.bmp");
    const COLORREF first = AsColorRef(FIRST_COLOUR), second = AsColorRef(SECOND_COLOUR);
    EXPECT_NE(middle, first);
    EXPECT_NE(middle, second);
    for (int shift : {0, 8, 16}) {
        const int a = (first >> shift) & 0xFF, b = (second >> shift) & 0xFF, m = (middle >> shift) & 0xFF;
        EXPECT_LE(std::abs(m - ((16 - counter) * a + counter * b) / 16), 2) << counter << " channel " << shift;
    }
    ASSERT_TRUE(PumpUntil([&] { return titleWindow->FadeCounter() >= TITLE_FADE_STEPS; }, 5000));
    EXPECT_EQ(ScreenPixel(title, 400, 300), second);
    EXPECT_FALSE(VRHCMapWindow::Current());
}

TEST_F(TitleTest, WithATransitionTooShortOrNegativeTheOpeningStillEndsByItself)
{
    for (int transition : {0, -1}) {
        Start(transition);
        ASSERT_TRUE(PumpUntil([&] { return TitleShown(); }, 5000)) << transition;
        EXPECT_EQ(VRHCTitleWindow::Current()->FadeStep(), 1u);
        // Two seconds of the first picture, an instant fade, the hold, and no music to wait for.
        EXPECT_TRUE(PumpUntil([&] { return GameScreenShown(); }, 8000)) << transition;
        DestroyWindow(handle);
        PumpMessages(50);
    }
}

TEST_F(TitleTest, AMovieThatCannotPlayIsReportedAndTheTitleFollows)
{
    // Not a movie at all: the device refuses it, the error is shown and the title comes next.
    dir.Write(OPENING_MOVIE_FILE, std::string(4096, 'Z'));
    Start(DEFAULT_OPENING_TRANSITION_MS);
    ASSERT_TRUE(PumpUntil([&] { return TitleShown(); }, 15000));
    int errors = 0;
    for (const MessageBoxRecord& box : MessageBoxScript::Taken())
        if (box.caption == "Error" && (box.style & MB_ICONMASK) == MB_ICONERROR && !box.text.empty())
            ++errors;
    EXPECT_EQ(errors, 1);
}

TEST_F(TitleTest, AfterTheHoldTheOpeningWaitsForTheStartJingleEvenWithTheMusicOffAndAClickDoesNot)
{
    // A minute of silence at 8000 samples a second, far longer than the first picture and the hold.
    CreateDirectoryA(dir.File("wave").c_str(), nullptr);
    dir.Write("wave\\start.wav", Riff(Chunk("fmt ", PcmFormat()) + Chunk("data", std::string(480000, '\x80'))));
    fixture.game.settings.playBgm = 0;
    Start(0);
    ASSERT_TRUE(PumpUntil(
        [&] {
            VRHCTitleWindow* title = VRHCTitleWindow::Current();
            return title && title->FadeCounter() >= TITLE_HOLD_END;
        },
        10000));
    PumpMessages(500);
    EXPECT_TRUE(window->IsMusicBusy());
    EXPECT_EQ(window->GetSound()->MusicTrack(), START_JINGLE_TRACK);
    ASSERT_FALSE(GameScreenShown());
    PostMessageA(VRHCTitleWindow::Current()->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_TRUE(PumpUntil([&] { return GameScreenShown(); }, 3000));
}
