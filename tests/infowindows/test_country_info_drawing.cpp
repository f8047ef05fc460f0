// The country table of the country information window: what each column says for the game's figures
// (a table of cases), and its compact form drawn into the summary picture of the data set.
#include "country_info_drawing.h"
#include "data_path.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "rule_option.h"
#include <gtest/gtest.h>
#include <cstdio>

namespace {

std::string Formatted(const char* pattern, int a, int b)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

HBITMAP LoadDataPicture(const char* name)
{
    std::string path;
    BuildDataPath(path, name, DF_BMP);
    return static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

using Pixels = BitmapPixels;

class CountryInfoTest : public testing::Test {
protected:
    void SetUp() override { OverrideProgramFolder(ExecutableFolder()); }
    void TearDown() override { OverrideProgramFolder(""); }
    VRHCGame& game() { return fixture.game; }
    FixtureGame fixture;
};

} // namespace

TEST_F(CountryInfoTest, TheStatusCellFollowsLifeAndTheEndState)
{
    struct Case {
        int status;
        int endState;
        const char* text;
        bool grey;
    } cases[] = {
        {CS_ALIVE, 0, "健　　在", false},   {CS_ALIVE, 100, "健　　在", false}, {CS_ALIVE, 1, "勝　　利", false},
        {CS_ALIVE, 99, "勝　　利", false},  {CS_ALIVE, 101, "敗　　北", true},  {0, 0, "滅　　亡", true},
        {0, 100, "滅　　亡", true},         {0, 101, "敗　　北", true},
    };
    for (const Case& c : cases) {
        game().countryTables.countries[1].status = static_cast<uint16_t>(c.status);
        game().countryTables.countries[1].endState = static_cast<uint16_t>(c.endState);
        CountryInfoCells cells = ComputeCountryInfoCells(game(), 1, false);
        EXPECT_EQ(cells.status, c.text) << c.status << " " << c.endState;
        EXPECT_EQ(cells.statusGrey, c.grey) << c.status << " " << c.endState;
    }
}

TEST_F(CountryInfoTest, FiguresPlayersAndMarksComeFromTheGame)
{
    CountryRecord& own = game().countryTables.countries[0];
    CountryInfoCells cells = ComputeCountryInfoCells(game(), 0, false);
    EXPECT_EQ(cells.name, "青軍");
    EXPECT_EQ(cells.player, "ＵＳＥＲ");
    EXPECT_EQ(cells.funds, Formatted("%8d/%-8d", static_cast<int>(own.funds), own.fundsCap));
    EXPECT_EQ(cells.income, Formatted("%9d", game().GetBuildingIncome(0), 0));
    EXPECT_EQ(cells.buildings, Formatted("%9d", game().CountCountryBuildings(0), 0));
    EXPECT_EQ(cells.troops, Formatted("%4d/%-4d", game().CountActiveTroops(0), own.troopLimit));
    EXPECT_GT(game().CountActiveTroops(0), 0);
    EXPECT_EQ(cells.allies, (std::vector<int>{2}));
    EXPECT_EQ(ComputeCountryInfoCells(game(), 1, false).player, "ＣＯＭＰ");

    // A pact with a country that is also an ally is shown but does not count for the centring.
    own.pactMask = 1 << 1 | 1 << 2;
    cells = ComputeCountryInfoCells(game(), 0, false);
    EXPECT_EQ(cells.pacts, (std::vector<int>{1, 2}));
    EXPECT_EQ(cells.pactsBesideAllies, 1);

    // In a network session a person's column names the player of the side.
    NetParticipantTable& table = game().remotePlay.participants;
    table.sessionActive = 1;
    table.AddParticipant({-1, 4242, PS_SETUP_DONE, 0, PL_CONNECTED}, "alice", 4242);
    EXPECT_EQ(ComputeCountryInfoCells(game(), 0, false).player, "alice");
    table.Reset();
}

TEST_F(CountryInfoTest, WithoutOpenInformationTheWindowHidesOtherCountriesFiguresButNotTheirLimits)
{
    game().turn.state.viewpointCountry = 0;
    struct Case {
        bool hideOthers;
        int openInformation;
        int country;
        bool hidden;
    } cases[] = {{true, 0, 1, true}, {true, 0, 0, false}, {true, 1, 1, false}, {false, 0, 1, false}};
    const CountryRecord& other = game().countryTables.countries[1];
    for (const Case& c : cases) {
        game().rules.options[RO_OPEN_INFORMATION] = static_cast<uint8_t>(c.openInformation);
        CountryInfoCells cells = ComputeCountryInfoCells(game(), c.country, c.hideOthers);
        const CountryRecord& record = game().countryTables.countries[c.country];
        if (c.hidden) {
            EXPECT_EQ(cells.funds, Formatted("????????/%-8d", other.fundsCap, 0));
            EXPECT_EQ(cells.income, "?????????");
            EXPECT_EQ(cells.buildings, "?????????");
            EXPECT_EQ(cells.troops, Formatted("????/%-4d", other.troopLimit, 0));
        } else {
            EXPECT_EQ(cells.funds, Formatted("%8d/%-8d", static_cast<int>(record.funds), record.fundsCap))
                << c.hideOthers << c.openInformation << c.country;
        }
    }
}

TEST_F(CountryInfoTest, TheCompactTableFillsTheColumnsOfTheCountriesInPlayOnly)
{
    HBITMAP page = LoadDataPicture("ejinei.bmp");
    HBITMAP untouched = LoadDataPicture("ejinei.bmp");
    HBITMAP marks = LoadDataPicture("cmark18_14.bmp");
    ASSERT_TRUE(page && untouched && marks);
    {
        Pixels drawn(page);
        DrawCountryInfoLabels(drawn.Dc(), game(), true);
        DrawCountryInfoColumns(drawn.Dc(), game(), nullptr, false, true);
        Pixels before(untouched);
        Pixels strip(marks);
        auto changed = [&](RECT area) {
            int count = 0;
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x)
                    count += drawn.At(x, y) != before.At(x, y);
            return count;
        };
        const RECT nameRow{0, 27, 0, 41};
        for (int country = 0; country < 4; ++country) {
            const int x = CountryInfoColumnX(country);
            RECT name = nameRow;
            name.left = x;
            name.right = x + 122;
            if (country < 3)
                EXPECT_GT(drawn.Count(name, RGB(255, 255, 255)), 20) << "country " << country << " has its name";
            else
                EXPECT_EQ(changed(RECT{x, 0, x + 122, 234}), 0) << "a country out of play keeps the background";
        }
        // Black captions in the label column, in both blocks; the compact form has no anthem row.
        EXPECT_GT(drawn.Count(RECT{4, 29, 104, 43}, RGB(0, 0, 0)), 20);
        EXPECT_GT(drawn.Count(RECT{4, 234 + 29, 104, 234 + 43}, RGB(0, 0, 0)), 20);
        // Country 0's one ally (2) is centred in its ally row (compact y 196), in the strip's colours.
        const int markLeft = CountryInfoColumnX(0) + (122 - 18) / 2;
        for (int y : {3, 7, 10})
            EXPECT_EQ(drawn.At(markLeft + 9, 196 + y), strip.At(2 * 18 + 9, y)) << y;
        EXPECT_NE(drawn.At(markLeft + 9, 196 + 7), before.At(markLeft + 9, 196 + 7));
    }
    for (HBITMAP bitmap : {page, untouched, marks})
        DeleteObject(bitmap);
}
