// Turn statistics rows, home and capital hexes, and the movement costs from a country's home hex.
#include "fixture_game.h"
#include "move_range.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <thread>

namespace {

// Gives the tests a small ready-made game and checks that per-country figures are built for a
// round, adjusted by later events and read back. Countries are indexed from 0 in the rows, while
// building owners are country + 1, so owner 2 shows up in columns[1]. Event calls change only the
// last row, so tests append a zeroed row when they want to read pure differences. The later tests
// leave the rows and check the home hex, the capital hex and the cached movement costs that start
// from the home hex.
class StatisticsTest : public testing::Test {
protected:
    // Building income is switched on here because the income expectations below depend on it.
    StatisticsTest() { game.map.header.buildingIncome = 1; }

    // Copies the newest row through the public getter. A failed read is reported and yields the
    // zeroed row, so the caller continues with zeros instead of garbage.
    TurnStatisticsRecord LastRow()
    {
        TurnStatisticsRecord row{};
        EXPECT_TRUE(game.GetTurnStatistics(game.turnStatistics.GetCount() - 1, row));
        return row;
    }

    FixtureGame fixture;
    VRHCGame& game = fixture.game;
};

TEST_F(StatisticsTest, UpdatesBeforeTheFirstRowAreIgnored)
{
    // The fixture starts with one row. It has to go first, or the calls below would find a last
    // row to change.
    game.turnStatistics.Clear();
    game.refresh.statisticsChanged = 0;
    game.RecordBuildingOwnerChange(1, FT_CITY, 2, true, -1);
    game.RecordBuildingIncomeLost(1, FT_CITY);
    game.AddTroopStatistic(0, 3);
    game.AddLossStatistic(0, FW_TANK, 2, 2);
    game.UpdateLastStatistics();
    EXPECT_EQ(game.turnStatistics.GetCount(), 0);
    EXPECT_EQ(game.refresh.statisticsChanged, 0);
    TurnStatisticsRecord row{};
    EXPECT_FALSE(game.GetTurnStatistics(0, row));
}

TEST_F(StatisticsTest, TheRoundRowCountsWhatEachCountryInPlayHolds)
{
    // With country 2 out of play, its whole line must stay zero, which the loop at the end checks
    // column by column.
    game.countryTables.countries[2].control = CC_OUT_OF_PLAY;
    TurnStatisticsRecord row{};
    row.columns[0][SC_MEMBERS_LOST] = 9;   // the builder starts from zero
    BuildRoundStatistics(game, row);
    EXPECT_EQ(row.columns[0][SC_BUILDINGS], 2);
    // A city brings 100 and an airport 50; country 1 below has a port at 80 and a city at 100.
    EXPECT_EQ(row.columns[0][SC_INCOME], 100 + 50);
    EXPECT_EQ(row.columns[0][SC_TROOPS], 8);
    EXPECT_EQ(row.columns[0][SC_TROOP_VALUE], game.SumTroopValue(0));
    EXPECT_EQ(row.columns[0][SC_MEMBERS_LOST], 0);
    EXPECT_EQ(row.columns[1][SC_BUILDINGS], 2);
    EXPECT_EQ(row.columns[1][SC_INCOME], 80 + 100);
    EXPECT_EQ(row.columns[1][SC_TROOPS], 3);
    for (int column = 0; column < SC_COLUMN_COUNT; ++column)
        EXPECT_EQ(row.columns[2][column], 0) << "out of play, column " << column;

    game.AppendTurnStatistics(row);
    // One row came with the fixture, so the appended one is the second and LastRow() returns it.
    EXPECT_EQ(game.turnStatistics.GetCount(), 2);
    EXPECT_EQ(LastRow().columns[1][SC_INCOME], 180);
}

TEST_F(StatisticsTest, OwnerChangesMoveBuildingsAndTheIncomeOfIntactOnes)
{
    struct Case {
        const char* what;
        int newOwner, terrain, oldOwner;
        bool intact;
        // -1 means the terrain did not change. Otherwise the loser gives up the income of the old
        // terrain and the winner gains that of the new one: a city turned port is -100 and +80.
        int oldTerrain;
        // Expected differences for country 0 (owner 1) and country 1 (owner 2). They may be
        // negative because the row starts from zero.
        int loserBuildings, loserIncome, winnerBuildings, winnerIncome;
    };
    const Case cases[] = {
        {"capture", 2, FT_CITY, 1, true, -1, -1, -100, 1, 100},
        {"destroyed building", 2, FT_CITY, 1, false, -1, -1, 0, 1, 0},
        {"terrain changed on the way", 2, FT_PORT, 1, true, FT_CITY, -1, -100, 1, 80},
        {"to nobody", 0, FT_AIRPORT, 1, true, -1, -1, -50, 0, 0},
        {"from nobody", 2, FT_AIRPORT, 0, true, -1, 0, 0, 1, 50},
        {"civilian code", 9, FT_AIRPORT, 1, true, -1, -1, -50, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh row for each case keeps the earlier differences out of the result.
        game.turnStatistics.Append(TurnStatisticsRecord{});
        game.refresh.statisticsChanged = 0;
        game.RecordBuildingOwnerChange(c.newOwner, c.terrain, c.oldOwner, c.intact, c.oldTerrain);
        TurnStatisticsRecord row = LastRow();
        EXPECT_EQ(row.columns[0][SC_BUILDINGS], c.loserBuildings) << c.what;
        EXPECT_EQ(row.columns[0][SC_INCOME], c.loserIncome) << c.what;
        EXPECT_EQ(row.columns[1][SC_BUILDINGS], c.winnerBuildings) << c.what;
        EXPECT_EQ(row.columns[1][SC_INCOME], c.winnerIncome) << c.what;
        EXPECT_EQ(game.refresh.statisticsChanged, 1) << c.what;
    }

    game.turnStatistics.Append(TurnStatisticsRecord{});
    game.RecordBuildingIncomeLost(2, FT_PORT);
    game.RecordBuildingIncomeRestored(2, FT_CITY);
    game.RecordBuildingIncomeLost(9, FT_CITY);   // no country
    // Restoring the city adds 100 and losing the port takes 80, leaving 20. Ownership has not
    // moved, so the building count stays at 0.
    EXPECT_EQ(LastRow().columns[1][SC_INCOME], 100 - 80);
    EXPECT_EQ(LastRow().columns[1][SC_BUILDINGS], 0);
}

TEST_F(StatisticsTest, LossesOfCountriesOnlyAndSumsStopAtTheColumnMaximum)
{
    // Index 8 lies past the last country, so both calls must leave the entire row at zero.
    game.AddTroopStatistic(8, 5);
    game.AddLossStatistic(8, FW_TANK, 4, 10);
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        for (int column = 0; column < SC_COLUMN_COUNT; ++column)
            EXPECT_EQ(LastRow().columns[country][column], 0);

    game.AddTroopStatistic(1, 4);
    game.AddLossStatistic(0, FW_TANK, 4, 10);
    EXPECT_EQ(LastRow().columns[1][SC_MEMBERS_DESTROYED], 4);
    EXPECT_EQ(LastRow().columns[0][SC_MEMBERS_LOST], 4);
    // Four members at 500 each make 2000.
    EXPECT_EQ(LastRow().columns[0][SC_LOSS_VALUE], 4 * 500 * 10 / 10);

    // A user weapon priced in the millions: 10 members of 9 000 000 lose 10 steps each time.
    WeaponRecord dear = fixture.Weapon(FW_TANK);
    dear.id = 10000;
    dear.unitSize = 10;
    dear.price = 9000000;
    fixture.AddWeapon(dear);
    game.turnStatistics.Append(TurnStatisticsRecord{});
    game.AddLossStatistic(0, 10000, 10, 10);   // 90 000 000
    EXPECT_EQ(LastRow().columns[0][SC_LOSS_VALUE], 90000000);
    // With the first call this makes 31 losses of 90 000 000, or 2 790 000 000 in total. The 24th
    // would pass INT32_MAX, and from there the column must hold its maximum rather than wrap to a
    // negative value.
    for (int i = 0; i < 30; ++i)
        game.AddLossStatistic(0, 10000, 10, 10);
    EXPECT_EQ(LastRow().columns[0][SC_LOSS_VALUE], INT32_MAX);

    // The last sum that fits beside the first that would not.
    game.turnStatistics.Append(TurnStatisticsRecord{});
    game.AddTroopStatistic(2, INT32_MAX - 1);
    game.AddTroopStatistic(2, 1);
    EXPECT_EQ(LastRow().columns[2][SC_MEMBERS_DESTROYED], INT32_MAX);
    game.AddTroopStatistic(2, 1);
    EXPECT_EQ(LastRow().columns[2][SC_MEMBERS_DESTROYED], INT32_MAX);
    // The lower end is limited in the same way.
    EXPECT_EQ(AddToStatisticsColumn(INT32_MIN, -1), INT32_MIN);

    // A troop value past 32 bits: 10 members of 300 000 000.
    fixture.Weapon(10000).price = 300000000;
    fixture.PlaceTroop(0, 20, 10000, 2, 8);
    // Ten members give 3 000 000 000. Without a sum above the limit, the two checks below would
    // not exercise the clamping in either the update or the builder.
    ASSERT_GT(game.SumTroopValue(0), INT32_MAX);
    game.UpdateLastStatistics();
    EXPECT_EQ(LastRow().columns[0][SC_TROOP_VALUE], INT32_MAX);
    TurnStatisticsRecord row{};
    BuildRoundStatistics(game, row);
    EXPECT_EQ(row.columns[0][SC_TROOP_VALUE], INT32_MAX);
}

TEST_F(StatisticsTest, ClosingFiguresZeroTheTroopsOfCountriesNoLongerInPlay)
{
    TurnStatisticsRecord row{};
    // The 7 is a marker: a column that still holds it was not rewritten by the update.
    for (int country = 0; country < 3; ++country)
        for (int column = 0; column < SC_COLUMN_COUNT; ++column)
            row.columns[country][column] = 7;
    game.AppendTurnStatistics(row);
    // Two separate routes out of the game are covered, elimination through status and absence
    // through control.
    game.countryTables.countries[1].status = CS_ELIMINATED;
    game.countryTables.countries[2].control = CC_OUT_OF_PLAY;
    game.UpdateLastStatistics();
    row = LastRow();
    EXPECT_EQ(row.columns[0][SC_TROOPS], 8);
    EXPECT_EQ(row.columns[0][SC_TROOP_VALUE], game.SumTroopValue(0));
    for (int country : {1, 2}) {
        EXPECT_EQ(row.columns[country][SC_TROOPS], 0) << country;
        EXPECT_EQ(row.columns[country][SC_TROOP_VALUE], 0) << country;
        // Only the troop figures are closing values; the columns that built up during the round
        // must survive.
        for (int column : {SC_BUILDINGS, SC_INCOME, SC_MEMBERS_DESTROYED, SC_MEMBERS_LOST, SC_LOSS_VALUE})
            EXPECT_EQ(row.columns[country][column], 7) << country << " column " << column;
    }
}

TEST_F(StatisticsTest, HomeAndCapitalHexes)
{
    TerrainRecord capital = fixture.Terrain(FT_CITY);
    capital.kind = TK_CAPITAL;
    // Guards the write below, which would otherwise land outside the fixture's terrain entries.
    ASSERT_LT(TERRAIN_ID_CAPITAL, FT_COUNT);
    fixture.Terrain(TERRAIN_ID_CAPITAL) = capital;
    fixture.AddBuilding(TERRAIN_ID_CAPITAL, 1, 1, 1);
    game.countryTables.countries[0].capitalCol = 1;
    game.countryTables.countries[0].capitalRow = 1;
    game.countryTables.countries[1].capitalCol = 8;   // its city, not a capital
    game.countryTables.countries[1].capitalRow = 2;
    game.countryTables.countries[2].capitalCol = 0xFFFF;   // none
    game.countryTables.countries[2].capitalRow = 0xFFFF;

    EXPECT_EQ(game.GetHomeHex(0), (HexPoint{1, 1}));
    EXPECT_EQ(game.GetHomeHex(2), (HexPoint{-1, -1}));
    // Codes that are no country get the middle of the map, unlike a country without a capital,
    // which gets (-1, -1).
    for (int code : {8, 9, -1})
        EXPECT_EQ(game.GetHomeHex(code), (HexPoint{FIXTURE_WIDTH / 2, FIXTURE_HEIGHT / 2})) << code;

    EXPECT_EQ(game.GetCapitalHex(0), (HexPoint{1, 1}));
    // A stored position is not enough: the building there must be of the capital kind and belong
    // to the country.
    EXPECT_EQ(game.GetCapitalHex(1), (HexPoint{-1, -1}));
    EXPECT_EQ(game.GetCapitalHex(2), (HexPoint{-1, -1}));
    EXPECT_EQ(game.GetCapitalHex(8), (HexPoint{-1, -1}));
    game.GetBuildingAt(1, 1)->owner = 2;   // taken: no longer country 0's capital
    EXPECT_EQ(game.GetCapitalHex(0), (HexPoint{-1, -1}));
    // Ownership is restored so that the terrain alone can cause the next failure.
    game.GetBuildingAt(1, 1)->owner = 1;
    game.GetBuildingAt(1, 1)->terrainId = FT_CITY;   // fallen to a city
    EXPECT_EQ(game.GetCapitalHex(0), (HexPoint{-1, -1}));
}

TEST_F(StatisticsTest, HomeMoveCostsAreFloodedOncePerCountryAndMoveType)
{
    game.countryTables.countries[0].capitalCol = 2;
    game.countryTables.countries[0].capitalRow = 2;
    // An independent flood from the same hex serves as the reference. Its budget and troop setting
    // have to match those of the cached flood for the costs to agree.
    VRHCMoveRange fresh(0, 2, 2, FM_CATERPILLAR, 0);
    fresh.budget = 10000;
    fresh.markTroops = 0;
    fresh.Compute();
    std::vector<int32_t> expected(static_cast<size_t>(FIXTURE_WIDTH * FIXTURE_HEIGHT));
    fresh.CopyCostGrid(expected.data());

    // The grid is stored row by row, so a hex sits at col + row * width.
    EXPECT_EQ(game.GetHomeMoveCost(0, FM_CATERPILLAR, 2, 2), expected[2 + 2 * FIXTURE_WIDTH]);
    EXPECT_EQ(game.GetHomeMoveCost(0, FM_CATERPILLAR, 9, 7), expected[9 + 7 * FIXTURE_WIDTH]);
    EXPECT_GT(game.GetHomeMoveCost(0, FM_CATERPILLAR, 9, 7), game.GetHomeMoveCost(0, FM_CATERPILLAR, 3, 2));
    // The address is kept to show later that the same grid is still in use.
    const int32_t* grid = game.countryTables.costCaches[0].grids[FM_CATERPILLAR].get();
    ASSERT_NE(grid, nullptr);

    // Moving the capital does not flood again: the old grid answers.
    game.countryTables.countries[0].capitalCol = 9;
    game.countryTables.countries[0].capitalRow = 7;
    // A new flood would start at (9, 7) itself; the old cost from (2, 2) proves the cache
    // answered.
    EXPECT_EQ(game.GetHomeMoveCost(0, FM_CATERPILLAR, 9, 7), expected[9 + 7 * FIXTURE_WIDTH]);
    EXPECT_EQ(game.countryTables.costCaches[0].grids[FM_CATERPILLAR].get(), grid);
    EXPECT_EQ(game.countryTables.costCaches[0].grids[FM_WHEELS].get(), nullptr);

    // Outside the countries, move types and the map there is no cost.
    EXPECT_EQ(game.GetHomeMoveCost(8, FM_CATERPILLAR, 2, 2), -1);
    EXPECT_EQ(game.GetHomeMoveCost(0, CountryCostCache::GRIDS, 2, 2), -1);
    EXPECT_EQ(game.GetHomeMoveCost(0, -1, 2, 2), -1);
    EXPECT_EQ(game.GetHomeMoveCost(0, FM_CATERPILLAR, FIXTURE_WIDTH, 0), -1);

    // A smaller map drops the grids of the larger one instead of reading them out of bounds.
    game.map.header.width = 8;
    // The returned cost is ignored, as the call is needed only to make the cache notice the new
    // hex count.
    game.GetHomeMoveCost(0, FM_CATERPILLAR, 7, 7);
    EXPECT_NE(game.countryTables.costCaches[0].grids[FM_CATERPILLAR].get(), nullptr);
    EXPECT_EQ(game.countryTables.costCaches[0].gridHexes, 8 * FIXTURE_HEIGHT);
}

} // namespace

namespace {

// Rows appended on one thread while another reads them: a reader never sees a torn or moved row.
TEST(StatisticsTableTest, ReadersSeeWholeRowsWhileRowsAreAppended)
{
    TurnStatisticsTable table;
    constexpr int ROWS = 20000;
    std::thread writer([&table] {
        for (int index = 0; index < ROWS; ++index) {
            TurnStatisticsRecord row;
            for (auto& country : row.columns)
                std::fill(std::begin(country), std::end(country), index);
            table.Append(row);
            // Writes the value the cell already holds, so the row stays uniform while in-place
            // changes also compete with the reader.
            table.ChangeLastRow([index](TurnStatisticsRecord& last) { last.columns[7][6] = index; });
        }
    });
    int torn = 0;
    int seen = 0;
    // Ends once the reader has seen the full count, so it relies on the writer appending all its
    // rows.
    while (seen < ROWS) {
        seen = table.GetCount();
        TurnStatisticsRecord row{};
        if (seen == 0 || !table.GetRow(seen - 1, row))
            continue;
        // The writer fills a row with a single number, so a value differing from the first cell
        // means a mix of two writes.
        for (const auto& country : row.columns)
            for (int32_t value : country)
                torn += value != row.columns[0][0] ? 1 : 0;
    }
    // The final ChangeLastRow may still be running when the loop ends. Joining first keeps the
    // table alive for it, and destroying a joinable thread would terminate the program.
    writer.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(table.CopyRows().size(), static_cast<size_t>(ROWS));
}

} // namespace
