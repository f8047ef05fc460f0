// The battle results sheet and the condition chart: their figures and ranges as tables, their pictures
// probed by pixel, and both windows driven through their own messages under Xvfb over the data set.
#include "condition_chart.h"
#include "condition_info_window.h"
#include "data_path.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "names.h"
#include "rule_option.h"
#include "senka_figures.h"
#include "senka_info_window.h"
#include <gtest/gtest.h>

namespace {

using Pixels = BitmapPixels;

COLORREF SideColour(int country)
{
    const SideColor* colour = GetSideColor(country + 1);
    return RGB(colour->red, colour->green, colour->blue);
}

TurnStatisticsRecord Row(int column, int country, int32_t value)
{
    TurnStatisticsRecord row{};
    row.columns[country][column] = value;
    return row;
}

class ResultsWindowsTest : public testing::Test {
protected:
    void SetUp() override { OverrideProgramFolder(ExecutableFolder()); }
    void TearDown() override { OverrideProgramFolder(""); }
    VRHCGame& game() { return fixture.game; }
    FixtureGame fixture;
};

// A 582 x 438 chart bitmap drawn from the rows.
class Chart {
public:
    Chart(const std::vector<TurnStatisticsRecord>& rows, int tab, uint8_t visible, int turn)
    {
        HDC screen = GetDC(nullptr);
        bitmap = CreateCompatibleBitmap(screen, CONDITION_CHART_WIDTH, CONDITION_CHART_HEIGHT);
        ReleaseDC(nullptr, screen);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        DrawConditionChart(dc, rows, tab, visible, turn, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    ~Chart() { DeleteObject(bitmap); }
    HBITMAP bitmap = nullptr;
};

} // namespace

TEST(SenkaFigures, NumbersAreCappedAndNegativesHyphened)
{
    const struct {
        int64_t value;
        const char* text;
    } cases[] = {
        {0, "        0"},          {999999999, "999999999"}, {1000000000, "999999999"},
        {INT64_MAX, "999999999"}, {-1, "--------"},           {INT64_MIN, "--------"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSenkaFigure(c.value), c.text) << c.value;
}

TEST_F(ResultsWindowsTest, FiguresFollowTheViewingCountry)
{
    game().map.header.turnLimit = 20;
    game().turn.state.turn = 21;   // past the limit: no turns left
    CountryRecord& country = game().countryTables.countries[0];
    country.incomeTotal = 500;
    country.fundsSpent = 700;
    country.membersAdded = 12;
    country.membersLost = 5;
    const auto figures = ComputeSenkaFigures(game(), 0);
    const int64_t expected[SENKA_FIGURE_COUNT] = {20, 21, -1, 500, 700, -200, 12, 5, 7, 5, 3, 2};
    for (int i = 0; i < SENKA_FIGURE_COUNT; ++i)
        EXPECT_EQ(figures[static_cast<size_t>(i)], expected[i]) << i;
    EXPECT_EQ(FormatSenkaFigure(figures[2]), "--------");
    EXPECT_EQ(FormatSenkaFigure(figures[5]), "--------");
    // Country 2 is allied with 0: the buildings of both count as its own, the unowned one as other.
    EXPECT_EQ(CountOtherBuildings(game(), 2), 3);
    EXPECT_EQ(CountOtherBuildings(game(), 1), 3);
    game().map.buildings.clear();
    const auto none = ComputeSenkaFigures(game(), 0);
    EXPECT_EQ(none[9], 0);
    EXPECT_EQ(none[10], 0);
    EXPECT_EQ(none[11], 0);
}

TEST_F(ResultsWindowsTest, TheSheetPrintsFiguresOnlyForAViewingCountry)
{
    RecordingWindow owner;
    game().turn.state.viewpointCountry = 0;
    game().countryTables.countries[0].incomeTotal = 123456;
    auto* sheet = new VRHCSenkaInfoWindow(&owner, game());
    ASSERT_TRUE(sheet->GetHandle());
    ASSERT_TRUE(sheet->GetSheet()) << "senka.bmp did not load";
    RECT client{};
    GetClientRect(sheet->GetHandle(), &client);
    EXPECT_EQ(client.right, SENKA_WIDTH);
    EXPECT_EQ(client.bottom, SENKA_HEIGHT);
    const COLORREF black = RGB(0, 0, 0);
    {
        Pixels pixels(sheet->GetSheet());
        for (int i = 0; i < SENKA_FIGURE_COUNT; ++i)
            EXPECT_GT(pixels.Count(SenkaFigureRect(i), black), 0) << "figure " << i;
    }
    SaveWindowPicture(sheet->GetHandle(), ExecutableFolder() + "senka_window.bmp");

    game().turn.state.viewpointCountry = 8;
    SendMessageA(sheet->GetHandle(), 1130, 0, 0);
    {
        Pixels pixels(sheet->GetSheet());
        for (int i = 0; i < SENKA_FIGURE_COUNT; ++i)
            EXPECT_EQ(pixels.Count(SenkaFigureRect(i), black), 0) << "figure " << i;
    }

    // Its close requests go to the owner.
    SendMessageA(sheet->GetHandle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return owner.Count(UM_MAIN_CLOSE_SENKA_INFO) > 0; }, 2000));
    DestroyWindow(sheet->GetHandle());
}

TEST_F(ResultsWindowsTest, AllowedCountriesFollowAlliancesOrOpenInformation)
{
    // The fixture plays three countries: 0 and 2 are allied.
    EXPECT_EQ(ConditionAllowedMask(game(), 0), 0b101);
    EXPECT_EQ(ConditionAllowedMask(game(), 1), 0b010);
    EXPECT_EQ(ConditionAllowedMask(game(), 8), 0);
    fixture.SetRule(RO_OPEN_INFORMATION, 1);
    EXPECT_EQ(ConditionAllowedMask(game(), 1), 0b111);
}

TEST_F(ResultsWindowsTest, TabsMapToTheirStatisticsColumns)
{
    const int columns[CONDITION_TAB_COUNT] = {SC_BUILDINGS, SC_INCOME,           SC_TROOPS,    SC_TROOP_VALUE,
                                              SC_MEMBERS_DESTROYED, SC_MEMBERS_LOST, SC_LOSS_VALUE};
    for (int tab = 0; tab < CONDITION_TAB_COUNT; ++tab)
        EXPECT_EQ(ConditionTabColumn(tab), columns[tab]) << tab;
    EXPECT_EQ(ConditionTabColumn(7), -1);
    EXPECT_STREQ(ConditionTabCaption(2), "戦力部隊数");
}

TEST(ConditionChart, LinesRiseToTheirValueAndStopAtTheTop)
{
    const COLORREF colour = SideColour(0);
    // Range 50 (maximum 0): two zero rows draw nothing.
    {
        Chart chart({Row(SC_BUILDINGS, 0, 0), Row(SC_BUILDINGS, 0, 0)}, 0, 0xFF, 10);
        Pixels pixels(chart.bitmap);
        EXPECT_EQ(pixels.Count(RECT{62, 0, 582, 406}, colour), 0);
    }
    // Range 50: 25 buildings stand halfway up (y = 406 - 200) at the first row.
    {
        Chart chart({Row(SC_BUILDINGS, 0, 25), Row(SC_BUILDINGS, 0, 25)}, 0, 0xFF, 10);
        Pixels pixels(chart.bitmap);
        EXPECT_EQ(pixels.At(62, 206), colour);
        // Hidden country: no line.
        Chart hidden({Row(SC_BUILDINGS, 0, 25), Row(SC_BUILDINGS, 0, 25)}, 0, 0xFE, 10);
        EXPECT_EQ(Pixels(hidden.bitmap).Count(RECT{62, 0, 582, 406}, colour), 0);
    }
    // Above the last range the line stays at the top of the plot.
    {
        Chart chart({Row(SC_INCOME, 0, 2000000000), Row(SC_INCOME, 0, 2000000000)}, 1, 0xFF, 10);
        Pixels pixels(chart.bitmap);
        EXPECT_EQ(pixels.At(62, 6), colour);
        EXPECT_EQ(pixels.Count(RECT{62, 0, 582, 6}, colour), 0);
    }
}

TEST(ConditionChart, TroopCountsUseTheirOwnRange)
{
    // 1000 troops: the top of the troop-count tab's 1000 range, halfway on the 2000 range of the others.
    Chart troops({Row(SC_TROOPS, 0, 1000), Row(SC_TROOPS, 0, 1000)}, 2, 0xFF, 10);
    EXPECT_EQ(Pixels(troops.bitmap).At(62, 6), SideColour(0));
    Chart value({Row(SC_TROOP_VALUE, 0, 1000), Row(SC_TROOP_VALUE, 0, 1000)}, 3, 0xFF, 10);
    EXPECT_EQ(Pixels(value.bitmap).At(62, 206), SideColour(0));
}

TEST(ConditionChart, TurnsSharingAPixelAreAveraged)
{
    // At turn 600 the range is 1000 turns: rows 1 and 2 share pixel 1 and average to 25 of range 50.
    std::vector<TurnStatisticsRecord> rows = {Row(SC_BUILDINGS, 0, 50), Row(SC_BUILDINGS, 0, 50),
                                              Row(SC_BUILDINGS, 0, 0), Row(SC_BUILDINGS, 0, 50)};
    Chart chart(rows, 0, 0xFF, 600);
    Pixels pixels(chart.bitmap);
    EXPECT_EQ(pixels.At(62, 6), SideColour(0));   // row 0 at the top
    // Row 3 lands on x 1 with row 2 (0 and 50 average to 25, halfway).
    EXPECT_GT(pixels.Count(RECT{62, 200, 66, 212}, SideColour(0)), 0);
}

TEST_F(ResultsWindowsTest, TheChartWindowTogglesCountriesAndKeepsItsTab)
{
    RecordingWindow owner;
    game().turn.state.viewpointCountry = 0;
    game().turn.state.turn = 3;
    for (int i = 0; i < 3; ++i) {
        TurnStatisticsRecord row{};
        for (int country = 0; country < 3; ++country)
            row.columns[country][SC_BUILDINGS] = 10 + 10 * country + i;
        game().turnStatistics.Append(row);
    }
    auto* window = new VRHCConditionInfoWindow(&owner, game());
    ASSERT_TRUE(window->GetHandle());
    SaveWindowPicture(window->GetHandle(), ExecutableFolder() + "condition_window.bmp");
    // Country 1 is neither the viewer nor its ally: its button is hidden and its line not drawn.
    EXPECT_EQ(window->GetAllowedMask(), 0b101);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window->GetPage(), CONDITION_FIRST_COUNTRY_ID + 1)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window->GetPage(), CONDITION_FIRST_COUNTRY_ID + 2)));
    EXPECT_GT(Pixels(window->GetChart()).Count(RECT{62, 0, 582, 406}, SideColour(2)), 0);
    EXPECT_EQ(Pixels(window->GetChart()).Count(RECT{62, 0, 582, 406}, SideColour(1)), 0);

    // Switching country 2 off through its button removes its line; on again brings it back.
    HWND button = GetDlgItem(window->GetPage(), CONDITION_FIRST_COUNTRY_ID + 2);
    SendMessageA(window->GetPage(), WM_COMMAND, MAKEWPARAM(CONDITION_FIRST_COUNTRY_ID + 2, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    ASSERT_TRUE(PumpUntil([&] { return (window->GetShownMask() & 0b100) == 0; }, 2000));
    EXPECT_EQ(Pixels(window->GetChart()).Count(RECT{62, 0, 582, 406}, SideColour(2)), 0);
    SendMessageA(window->GetPage(), WM_COMMAND, MAKEWPARAM(CONDITION_FIRST_COUNTRY_ID + 2, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    ASSERT_TRUE(PumpUntil([&] { return (window->GetShownMask() & 0b100) != 0; }, 2000));
    EXPECT_GT(Pixels(window->GetChart()).Count(RECT{62, 0, 582, 406}, SideColour(2)), 0);

    // The tab chosen last opens again.
    HWND tabs = GetDlgItem(window->GetHandle(), CONDITION_TAB_CONTROL_ID);
    SendMessageA(tabs, TCM_SETCURSEL, 4, 0);
    NMHDR change{tabs, CONDITION_TAB_CONTROL_ID, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(window->GetHandle(), WM_NOTIFY, CONDITION_TAB_CONTROL_ID, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(VRHCConditionInfoWindow::SelectedTab(), 4);
    DestroyWindow(window->GetHandle());
    auto* again = new VRHCConditionInfoWindow(&owner, game());
    EXPECT_EQ(SendMessageA(GetDlgItem(again->GetHandle(), CONDITION_TAB_CONTROL_ID), TCM_GETCURSEL, 0, 0), 4);
    DestroyWindow(again->GetHandle());
}
