// The briefing, debriefing and version dialogs: line breaking and paging, fitted pictures, the
// navigation of the page sets, the scrolling window, and the dialogs driven like a user.
#include "briefing_dialog.h"
#include "briefing_navigation.h"
#include "briefing_text.h"
#include "briefing_text_window.h"
#include "catalogue_columns.h"
#include "debriefing_dialog.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "message_box.h"
#include "names.h"
#include "scenario_reader.h"
#include "version_dialog.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text, int width, bool keepReturn = false)
{
    std::vector<std::string> lines;
    std::string line;
    for (int offset = 0; offset >= 0;) {
        offset = BreakBriefingLine(line, text, offset, width, keepReturn);
        if (offset >= 0 || !line.empty())
            lines.push_back(line);
    }
    return lines;
}

TEST(BriefingText, LineBreaking)
{
    const std::string fifty(50, 'a');
    const struct {
        const char* name;
        std::string text;
        int width;
        bool keepReturn;
        std::vector<std::string> lines;
    } cases[] = {
        {"a double-byte character that fits", "abあ", 4, false, {"abあ"}},
        {"one that does not fit starts the next line", "abあ", 3, false, {"ab", "あ"}},
        {"a line start \\n makes no empty line", "\n\nabc\n\ndef", 10, false, {"abc", "def"}},
        {"exactly 50 bytes before \\n", fifty + "\nb", 50, false, {fifty, "b"}},
        {"51 bytes", fifty + "c\nb", 50, false, {fifty, "c", "b"}},
        {"\\r dropped in the briefing", "a\r\nb\rc", 10, false, {"a", "bc"}},
        {"\\r kept in the debriefing", "a\r\nb\rc", 10, true, {"a\r", "b\rc"}},
        {"an empty text", "", 10, false, {}},
        {"only newlines", "\n\n\n", 10, false, {}},
    };
    for (const auto& row : cases)
        EXPECT_EQ(Lines(row.text, row.width, row.keepReturn), row.lines) << row.name;

    std::string line = "stale";
    EXPECT_EQ(BreakBriefingLine(line, "abc", -1, 10), -1);
    EXPECT_EQ(line, "");
    EXPECT_EQ(BreakBriefingLine(line, "abc", 0, 10), 3);   // the line ends at the zero ...
    EXPECT_EQ(BreakBriefingLine(line, "abc", 3, 10), -1);  // ... and the next call has none
}

std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line" + std::to_string(i) + "\n";
    return text;
}

TEST(BriefingText, Paging)
{
    EXPECT_EQ(LayOutNewsPages(NumberedLines(15)).size(), 1u);
    EXPECT_EQ(LayOutNewsPages(NumberedLines(16)).size(), 2u);
    EXPECT_EQ(LayOutMissionPages(NumberedLines(14)).size(), 1u);
    EXPECT_EQ(LayOutMissionPages(NumberedLines(15)).size(), 2u);
    EXPECT_TRUE(LayOutNewsPages("").empty());
    // The second column of the news holds 48 bytes, the first 50.
    const std::string long100(100, 'x');
    const auto pages = LayOutNewsPages(std::string(8 * 50, 'y') + long100);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0][7].text.size(), 50u);
    EXPECT_EQ(pages[0][8].text.size(), 48u);
    // Text beyond 600 pages is not shown.
    EXPECT_EQ(LayOutNewsPages(NumberedLines(15 * 601)).size(), static_cast<size_t>(BRIEFING_PAGE_LIMIT));

    // The final set: with 13 lines of A the heading and B follow on its page, with 14 B starts a page.
    auto finalA13 = LayOutFinalPages(NumberedLines(13), "青国\n赤国");
    ASSERT_EQ(finalA13.size(), 1u);
    EXPECT_TRUE(finalA13[0][13].heading);
    EXPECT_EQ(finalA13[0][13].text, "参戦陣営");
    EXPECT_EQ(finalA13[0][14].text, "青国");
    auto finalA14 = LayOutFinalPages(NumberedLines(14), "青国\n赤国");
    ASSERT_EQ(finalA14.size(), 2u);
    EXPECT_EQ(finalA14[0].size(), 14u);
    EXPECT_TRUE(finalA14[1][0].heading);
    EXPECT_EQ(finalA14[1][2].text, "赤国");
    // No text at all still gives one page, with the heading.
    EXPECT_EQ(LayOutFinalPages("", "").size(), 1u);

    const ScrollingText scrolling = LayOutScrollingText(NumberedLines(20), NewsLineWidths());
    EXPECT_EQ(scrolling.firstPage.size(), 15u);
    EXPECT_EQ(scrolling.extraLines.size(), 5u);
}

TEST(BriefingText, FittedPictures)
{
    const struct {
        int width, height, fittedWidth, fittedHeight;
    } cases[] = {
        {100, 100, 100, 100}, {216, 160, 216, 160}, {216, 320, 108, 160}, {100, 320, 50, 160},
        {217, 100, 216, 99},  {432, 320, 216, 160}, {432, 400, 172, 160}, {0, 50, 0, 0},
    };
    for (const auto& row : cases) {
        const FittedSize fitted = FitPicture(row.width, row.height);
        EXPECT_EQ(fitted.width, row.fittedWidth) << row.width << "x" << row.height;
        EXPECT_EQ(fitted.height, row.fittedHeight) << row.width << "x" << row.height;
    }
}

TEST(BriefingNavigation, FirstSetAndButtons)
{
    BriefingSetup setup;
    setup.news = true;
    setup.mission = true;
    setup.pages[BRS_NEWS] = 2;
    setup.pages[BRS_MISSION] = 1;
    setup.pages[BRS_FINAL] = 2;
    BriefingNavigator nav(setup);
    EXPECT_EQ(nav.Set(), BRS_NEWS);
    EXPECT_TRUE(nav.BackShown());
    EXPECT_EQ(nav.Next(), BRO_STAY);
    EXPECT_EQ(nav.Page(), 1);
    nav.Next();
    EXPECT_EQ(nav.Set(), BRS_MISSION);
    nav.Next();
    EXPECT_EQ(nav.Set(), BRS_FINAL);
    EXPECT_TRUE(nav.NextShown());
    EXPECT_FALSE(nav.StartShown());
    nav.Next();
    EXPECT_FALSE(nav.NextShown());
    EXPECT_TRUE(nav.StartShown());
    EXPECT_TRUE(nav.SettingsShown());
    // Back through the sets: each opens at its last page, and page 0 of the news backs out.
    nav.Back();
    EXPECT_FALSE(nav.StartShown());
    nav.Back();
    EXPECT_EQ(nav.Set(), BRS_MISSION);
    nav.Back();
    EXPECT_EQ(nav.Set(), BRS_NEWS);
    EXPECT_EQ(nav.Page(), 1);
    nav.Back();
    EXPECT_EQ(nav.Back(), BRO_BACK_OUT);

    // Without news the mission opens first; its page 0 backs out.
    setup.news = false;
    BriefingNavigator noNews(setup);
    EXPECT_EQ(noNews.Set(), BRS_MISSION);
    EXPECT_EQ(noNews.Back(), BRO_BACK_OUT);
    // Viewing never shows the news, even when it exists, and offers no settings.
    setup.news = true;
    setup.viewing = true;
    BriefingNavigator viewing(setup);
    EXPECT_EQ(viewing.Set(), BRS_MISSION);
    EXPECT_EQ(viewing.Back(), BRO_BACK_OUT);
    viewing.Next();
    viewing.Next();
    EXPECT_TRUE(viewing.StartShown());
    EXPECT_FALSE(viewing.SettingsShown());
    // Neither news nor mission: the final set, whose page 0 backs out.
    BriefingSetup bare;
    BriefingNavigator finalOnly(bare);
    EXPECT_EQ(finalOnly.Set(), BRS_FINAL);
    EXPECT_TRUE(finalOnly.StartShown());
    EXPECT_EQ(finalOnly.Back(), BRO_BACK_OUT);
}

TEST(BriefingNavigation, ScrollingSetsAndLaterCampaignMaps)
{
    BriefingSetup setup;
    setup.news = true;
    setup.mission = true;
    setup.pages[BRS_NEWS] = 0;      // scrolling
    setup.pages[BRS_MISSION] = 0;
    BriefingNavigator nav(setup);
    nav.Next();                     // leaves the set at once
    EXPECT_EQ(nav.Set(), BRS_MISSION);
    nav.Back();                     // as on page 0: the news again
    EXPECT_EQ(nav.Set(), BRS_NEWS);
    EXPECT_EQ(nav.Page(), 0);

    setup.laterCampaignMap = true;
    BriefingNavigator campaign(setup);
    EXPECT_FALSE(campaign.BackShown());
    campaign.Next();
    EXPECT_TRUE(campaign.BackShown());
    campaign.Back();
    EXPECT_FALSE(campaign.BackShown());
}

TEST(BriefingDrawing, BlinkMarkersAndScrolling)
{
    EXPECT_EQ(BlinkGrey(0), 255);
    EXPECT_EQ(BlinkGrey(12), 75);
    EXPECT_EQ(BlinkGrey(13), 90);
    EXPECT_EQ(BlinkGrey(24), 255);
    EXPECT_EQ(BlinkGrey(25), 255);
    const BriefingMapScale small = GetBriefingMapScale(96, 96);
    EXPECT_EQ(small.pixels, 2);
    EXPECT_EQ(small.step, 1);
    const BriefingMapScale large = GetBriefingMapScale(129, 20);
    EXPECT_EQ(large.pixels, 1);
    EXPECT_EQ(large.step, 2);
    EXPECT_EQ(GetBriefingMapScale(97, 20).pixels, 1);
    const SIZE image{40, 40};
    EXPECT_EQ(BriefingMarker(small, 0, 0, image).x, 0);       // below 0 becomes 0
    EXPECT_EQ(BriefingMarker(small, 5, 3, image).x, 8);
    EXPECT_EQ(BriefingMarker(small, 5, 3, image).y, 4);
    EXPECT_EQ(BriefingMarker(small, 21, 0, image).x, 37);     // past the image: its size - 3

    const int height = 20 * 100 + 350;   // content 2350: maximum 2349, last position 2020
    EXPECT_EQ(VRHCBriefingTextWindow::ScrollTarget(SB_LINEDOWN, 0, 0, height), 12);
    EXPECT_EQ(VRHCBriefingTextWindow::ScrollTarget(SB_LINEUP, 5, 0, height), 0);
    EXPECT_EQ(VRHCBriefingTextWindow::ScrollTarget(SB_PAGEUP, 1000, 0, height), 1000 - 247);
    EXPECT_EQ(VRHCBriefingTextWindow::ScrollTarget(SB_PAGEDOWN, 0, 0, height), 2349 * 3 / 4);
    EXPECT_EQ(VRHCBriefingTextWindow::ScrollTarget(SB_PAGEDOWN, 1000, 0, height), 2020);
    EXPECT_EQ(VRHCBriefingTextWindow::ScrollTarget(SB_THUMBTRACK, 0, 700, height), 700);
    EXPECT_EQ(VRHCBriefingTextWindow::ScrollTarget(SB_ENDSCROLL, 300, 0, height), 300);
}

// The data set's scenario as its briefing shows it: each page set reads its own field, the banner and
// headline fit their strips in the booklet's fonts, and the participants page names every side.
TEST(BriefingData, EachPageOfTheScenarioBriefingHasItsText)
{
    ScenarioTextRecord texts{};
    CountrySetupRecord countries[SCENARIO_SETUP_COUNT]{};
    ScenarioReadRequest request;
    request.texts = &texts;
    request.countries = countries;
    ScenarioFileReader reader(request);
    const std::string path = ExecutableFolder() + "map\\scenario.dxs";
    ASSERT_TRUE(reader.Read(path.c_str())) << path << ": " << reader.GetError();
    const BriefingContent content(texts, false, false);
    ASSERT_TRUE(content.setup.news);
    ASSERT_TRUE(content.setup.mission);

    HDC dc = CreateCompatibleDC(nullptr);
    const auto width = [&](const std::string& text, int height, int weight) {
        HFONT font = CreateGothicFont(height, weight);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        DeleteObject(font);
        return static_cast<int>(size.cx);
    };
    // News: the banner (text 0) in the 528-pixel strip, the headline (text 1) in its 380 pixels.
    EXPECT_FALSE(content.Field(0).empty()) << "banner";
    EXPECT_LE(width(content.Field(0), 48, FW_NORMAL), 528) << content.Field(0);
    EXPECT_FALSE(content.Field(1).empty()) << "headline";
    EXPECT_LE(width(content.Field(1), 18, FW_BOLD), 380) << content.Field(1);
    EXPECT_FALSE(content.newsScroll.firstPage.empty()) << "news text";
    // Mission: its own title and orders, not the debriefing's.
    EXPECT_FALSE(content.Field(3).empty()) << "mission title";
    EXPECT_LE(width(content.Field(3), 18, FW_BOLD), 620) << content.Field(3);
    EXPECT_NE(content.Field(3), content.Field(7));
    EXPECT_FALSE(content.missionScroll.firstPage.empty()) << "mission text";
    EXPECT_NE(content.Field(4), content.Field(8));
    // Final: text A, then the heading and one line at least per playing side, naming it.
    ASSERT_FALSE(content.finalPages.empty());
    std::vector<std::string> before;
    std::vector<std::string> after;
    bool heading = false;
    for (const BriefingPage& page : content.finalPages)
        for (const BriefingLine& line : page) {
            if (line.heading)
                heading = true;
            else
                (heading ? after : before).push_back(line.text);
        }
    EXPECT_TRUE(heading);
    EXPECT_FALSE(before.empty()) << "closing text";
    for (const CountrySetupRecord& country : countries) {
        if (country.control == 0)
            continue;
        const std::string name = FieldText(country.name, sizeof country.name);
        EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                                [&](const std::string& line) { return line.find(name) != std::string::npos; }))
            << "participants name " << name;
    }
    // The debriefing the person's victory shows.
    EXPECT_EQ(+texts.bytes[ScenarioTextRecord::DEBRIEFING_FLAG], 1);
    EXPECT_FALSE(content.Field(7).empty());
    EXPECT_FALSE(content.Field(8).empty());
    DeleteDC(dc);
}

// ---- the dialogs ----

class BookletTest : public testing::Test {
protected:
    void SetUp() override { MessageBoxScript::Begin(IDOK); }
    void TearDown() override { MessageBoxScript::End(); }
    void SetField(int index, const char* text)
    {
        std::strncpy(fixture.game.scenario.text.Field(index), text,
                     static_cast<size_t>(ScenarioTextRecord::FIELD_SIZES[index]) - 1);
    }
    FixtureGame fixture;
};

TEST_F(BookletTest, ARightClickBacksOutAndAMissingPictureLeavesABlankCanvas)
{
    SetField(2, "ニュース本文");
    fixture.game.scenario.text.bytes[ScenarioTextRecord::BRIEFING_LAYOUT] = 1;
    VRHCBriefingDialog dialog(nullptr, fixture.game, 0);
    bool nextShown = false;
    DialogDriver driver("ブリーフィング", [&](HWND window) {
        nextShown = IsWindowVisible(GetDlgItem(window, BRC_NEXT)) != 0;
        PostMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(100, 100));
    });
    dialog.ShowModal();
    EXPECT_TRUE(driver.FoundDialog());
    EXPECT_TRUE(nextShown);
    EXPECT_EQ(dialog.GetResult(), 0);
    EXPECT_EQ(dialog.Navigator().Set(), BRS_NEWS);
}

TEST_F(BookletTest, TheBriefingStartsFromTheLastFinalPage)
{
    SetField(5, "最後の頁");
    VRHCBriefingDialog dialog(nullptr, fixture.game, 0);
    bool startShown = false;
    bool settingsShown = false;
    DialogDriver driver("ブリーフィング", [&](HWND window) {
        startShown = IsWindowVisible(GetDlgItem(window, BRC_START)) != 0;
        settingsShown = IsWindowVisible(GetDlgItem(window, BRC_SETTINGS)) != 0;
        ClickDialogButton(window, BRC_START);
    });
    dialog.ShowModal();
    EXPECT_TRUE(startShown);
    EXPECT_TRUE(settingsShown);
    EXPECT_EQ(dialog.GetResult(), 1);
}

namespace {

// Whether the picture of the bmp folder has a dark (ink) pixel in the rectangle.
bool PictureHasInk(const char* file, const RECT& area)
{
    std::string path;
    HBITMAP picture = static_cast<HBITMAP>(LoadImageA(nullptr, VRHCGame::BuildDataPath(path, file, DF_BMP).c_str(),
                                                      IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    EXPECT_NE(picture, nullptr) << file;
    if (!picture)
        return false;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    bool ink = false;
    for (int y = area.top; y < area.bottom && !ink; ++y)
        for (int x = area.left; x < area.right && !ink; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            ink = c != CLR_INVALID && std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) < 150;
        }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(picture);
    return ink;
}

RECT ChildRectIn(HWND dialog, HWND child, bool clientOnly)
{
    RECT rect{};
    if (clientOnly) {
        GetClientRect(child, &rect);
        MapWindowPoints(child, dialog, reinterpret_cast<POINT*>(&rect), 2);
    } else {
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
}

} // namespace

// Nothing of the pages hides under the controls over them: the news page's caption under the map box
// lies left of the scrolling window's scroll bar, and the difficulty with five stars and its box end
// before the settings button.
TEST_F(BookletTest, TheBookletsLabelsStayClearOfTheScrollBarAndTheButtons)
{
    SetField(2, "ニュース本文");
    SetField(5, "最後の頁");
    fixture.game.scenario.text.bytes[ScenarioTextRecord::BRIEFING_LAYOUT] = 2;
    VRHCBriefingDialog dialog(nullptr, fixture.game, 0);
    RECT text{};
    RECT settings{};
    DialogDriver driver("ブリーフィング", [&](HWND window) {
        if (HWND scroller = FindWindowExA(window, nullptr, "VRHC_BRIEFINTBITMAPWINDOW_CNAME", nullptr))
            text = ChildRectIn(window, scroller, true);
        SendMessageA(window, WM_COMMAND, BRC_NEXT, 0);   // the final set: its last page shows the settings button
        settings = ChildRectIn(window, GetDlgItem(window, BRC_SETTINGS), false);
        PostMessageA(window, WM_CLOSE, 0, 0);
    });
    dialog.ShowModal();
    ASSERT_TRUE(driver.FoundDialog());
    ASSERT_GT(text.right, text.left);
    // The page's rows below the map box that the window shows (608 columns from x 18), right of its
    // client area: under the scroll bar.
    EXPECT_FALSE(PictureHasInk("news.bmp", RECT{text.right, 279, 18 + BRIEFING_TEXT_WIDTH, text.bottom}))
        << "the news page draws under the scroll bar from x " << text.right;

    ASSERT_GT(settings.right, settings.left);
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT body = CreateGothicFont(16, FW_NORMAL);
    HGDIOBJ old = SelectObject(dc, body);
    const std::string difficulty = std::string("難易度 ") + GetDifficultyStars(5);
    SIZE size{};
    GetTextExtentPoint32A(dc, difficulty.c_str(), static_cast<int>(difficulty.size()), &size);
    SelectObject(dc, old);
    DeleteObject(body);
    DeleteDC(dc);
    EXPECT_LE(33 + size.cx, settings.left) << difficulty;
    EXPECT_FALSE(PictureHasInk("mission2.bmp", RECT{settings.left, 448, settings.right, 474}))
        << "the difficulty's box runs under the settings button";
}

TEST_F(BookletTest, DebriefingPagesAndTitleFont)
{
    // An empty text still shows one page, with the close button.
    {
        VRHCDebriefingDialog dialog(nullptr, fixture.game);
        bool closeShown = false;
        bool nextShown = true;
        DialogDriver driver("デブリーフィング", [&](HWND window) {
            closeShown = IsWindowVisible(GetDlgItem(window, DBC_CLOSE)) != 0;
            nextShown = IsWindowVisible(GetDlgItem(window, DBC_NEXT)) != 0;
            ClickDialogButton(window, DBC_CLOSE);
        });
        dialog.ShowModal();
        EXPECT_EQ(dialog.Pager().Count(), 1);
        EXPECT_TRUE(closeShown);
        EXPECT_FALSE(nextShown);
        EXPECT_EQ(dialog.GetResult(), 1);
        EXPECT_FALSE(dialog.UsesSmallTitle());
    }
    // 16 lines give two pages; a title too wide for 48 pixels is drawn in 24.
    SetField(8, NumberedLines(16).c_str());
    SetField(7, "とても長い題名がここに入りますとても長い題名");
    VRHCDebriefingDialog dialog(nullptr, fixture.game);
    bool backFirst = true;
    bool backSecond = false;
    DialogDriver driver("デブリーフィング", [&](HWND window) {
        backFirst = IsWindowVisible(GetDlgItem(window, DBC_BACK)) != 0;
        SendMessageA(window, WM_COMMAND, DBC_NEXT, 0);
        backSecond = IsWindowVisible(GetDlgItem(window, DBC_BACK)) != 0;
        SendMessageA(window, WM_COMMAND, DBC_NEXT, 0);   // past the last page: closes with 1
    });
    dialog.ShowModal();
    EXPECT_EQ(dialog.Pager().Count(), 2);
    EXPECT_FALSE(backFirst);
    EXPECT_TRUE(backSecond);
    EXPECT_EQ(dialog.GetResult(), 1);
    EXPECT_TRUE(dialog.UsesSmallTitle());
}

TEST_F(BookletTest, TheVersionBoxClosesWithZeroByItsButtonAndItsCloseBox)
{
    for (int way : {0, 1}) {
        VRHCVersionDialog dialog(nullptr, fixture.game);
        bool stayed = false;
        DialogDriver driver("バージョン情報", [&](HWND window) {
            SendMessageA(window, WM_COMMAND, IDCANCEL, 0);   // not handled: the box stays
            stayed = IsWindow(window) && IsWindowVisible(window);
            if (way == 0)
                ClickDialogButton(window, 1003);
            else
                PostMessageA(window, WM_CLOSE, 0, 0);
        });
        dialog.ShowModal();
        EXPECT_TRUE(stayed);
        EXPECT_EQ(dialog.GetResult(), 0);
    }
}

} // namespace
