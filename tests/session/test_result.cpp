// The result window's figures without a window: axis tables, the plot's averaging, the evaluation's
// levels and guards, the number format, the campaign roll's order, the page sequence and the plan of
// the end of a game.
#include "campaign_branches.h"
#include "fixture_game.h"
#include "game_end_plan.h"
#include "game_end_title.h"
#include "result_evaluation.h"
#include "result_graph.h"
#include "result_pages.h"
#include "result_roll.h"
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The scale is the smallest of 50, 100, 250, 500 and 1000 that holds the round, so each pair of
// rows probes a limit and the round after it: 50 stays on 50, 51 moves to 100. From 1001 on the
// scale stays at 1000 and a longer game runs past it.
TEST(ResultAxes, TurnScaleAndTicks)
{
    const struct {
        int turn, scale;
    } scales[] = {{0, 50},    {50, 50},   {51, 100},  {100, 100},   {101, 250}, {250, 250},
                  {251, 500}, {500, 500}, {501, 1000}, {1000, 1000}, {1001, 1000}, {5000, 1000}};
    for (const auto& row : scales)
        EXPECT_EQ(SelectTurnScale(row.turn), row.scale) << row.turn;

    // The axis starts at x 70 and is 500 pixels wide, with no tick on the origin. Scale 50 has a
    // tick every round, 10 pixels apart, so the first is at 80; scale 100 has them 5 pixels apart,
    // so at 75. Scale 250 ticks every 5 rounds and scale 1000 every 10.
    const struct {
        int scale;
        size_t count;
        int firstX, lastX, firstLabel;
    } ticks[] = {{50, 50, 80, 570, 10}, {100, 100, 75, 570, 10}, {250, 50, 80, 570, 50},
                 {500, 50, 80, 570, 50}, {1000, 100, 75, 570, 50}};
    for (const auto& row : ticks) {
        const std::vector<AxisTick> list = ListTurnTicks(row.scale);
        ASSERT_EQ(list.size(), row.count) << row.scale;
        EXPECT_EQ(list.front().position, row.firstX) << row.scale;
        EXPECT_EQ(list.back().position, row.lastX) << row.scale;
        EXPECT_EQ(list.back().value, row.scale);
        // The last column of the table is the label interval as well as the first label: on the
        // 250 scale the ticks are 5, 10, 15 and so on, and every tenth one, at 50, 100 and up,
        // carries a number.
        for (const AxisTick& tick : list)
            EXPECT_EQ(tick.labelled, tick.value % row.firstLabel == 0) << row.scale << " " << tick.value;
    }
}

TEST(ResultAxes, ValueScaleRowsAndTicks)
{
    // The page matters as well as the maximum: page 3 has a row ending at 1000 where pages 2 and 4
    // have one ending at 2000. So 801 gives 2000 on page 2 but 1000 on page 3, and 1001 skips to
    // 4000 on page 3. The last row must compare unsigned: read as -1, 0xFFFFFFFF would select the
    // 50 scale.
    const struct {
        uint32_t maximum;
        int page, top, tick, label;
    } rows[] = {
        {0, 1, 50, 1, 10},           {50, 1, 50, 1, 10},         {51, 1, 100, 1, 10},
        {800, 2, 800, 10, 50},        {801, 2, 2000, 20, 100},     {801, 3, 1000, 10, 100},
        {1000, 3, 1000, 10, 100},     {1001, 3, 4000, 50, 200},    {1001, 4, 2000, 20, 100},
        {999999, 5, 1000000, 10000, 100000}, {1000000, 5, 1000000, 10000, 100000},
        {1000001, 5, 1000000, 10000, 100000}, {0xFFFFFFFFu, 7, 1000000, 10000, 100000},
    };
    for (const auto& row : rows) {
        const ValueScale scale = SelectValueScale(row.maximum, row.page);
        EXPECT_EQ(scale.top, row.top) << row.maximum << " page " << row.page;
        EXPECT_EQ(scale.tickStep, row.tick) << row.maximum;
        EXPECT_EQ(scale.labelStep, row.label) << row.maximum;
    }
    // Every row's ticks reach the top on whole pixels from the axis at 436 up to 36.
    for (uint32_t maximum : {50u, 100u, 200u, 400u, 800u, 2000u, 4000u, 5000u, 10000u, 20000u, 50000u, 100000u,
                             200000u, 500000u, 1000000u}) {
        // Page 1 and page 3 between them cover both forms of the table, with and without the row
        // ending at 1000.
        for (int page : {1, 3}) {
            const ValueScale scale = SelectValueScale(maximum, page);
            const std::vector<AxisTick> ticks = ListValueTicks(scale);
            // Fatal on purpose: the lines below call back(), which is undefined on an empty
            // vector.
            ASSERT_FALSE(ticks.empty());
            EXPECT_EQ(ticks.back().value, scale.top) << maximum;
            EXPECT_EQ(ticks.back().position, GRAPH_TOP) << maximum << " page " << page;
            EXPECT_TRUE(ticks.back().labelled);
        }
    }
    // On the 50 scale the 400 pixels give 8 per unit, so the first tick is at 436 - 8 = 428. There
    // is no tick for 0, so index 9 is the value 10, the first multiple of the label step.
    const std::vector<AxisTick> fifty = ListValueTicks(SelectValueScale(0, 1));
    EXPECT_EQ(fifty.front().position, 428);
    EXPECT_FALSE(fifty.front().labelled);
    EXPECT_TRUE(fifty[9].labelled);
}

// Every other country and column stays zero, and a line from 0 to 0 is not drawn, so a plot of
// such rows yields segments of this country only. The column is a signed field: 0xFFFFFFFF is
// stored as -1, and readers must take it back as unsigned.
TurnStatisticsRecord Row(int country, int column, uint32_t value)
{
    TurnStatisticsRecord row{};
    row.columns[country][column] = static_cast<int32_t>(value);
    return row;
}

TEST(ResultPlot, AveragesRowsOfOnePixelColumnWithWideSums)
{
    // 1,200 rounds on the 1000 scale: two rows a column. Values near 2^32 alternate with 2, so a
    // 32-bit sum would wrap to 1 and a signed read would see -1; the true mean is at the top.
    std::vector<TurnStatisticsRecord> rows;
    for (int i = 0; i < 1200; ++i)
        rows.push_back(Row(2, SC_INCOME, i % 2 ? 0xFFFFFFFFu : 2u));
    const int scale = SelectTurnScale(1200);
    ASSERT_EQ(scale, 1000);
    EXPECT_EQ(FindColumnMaximum(rows, SC_INCOME), 0xFFFFFFFFu);
    const ValueScale value = SelectValueScale(FindColumnMaximum(rows, SC_INCOME), 2);
    // Mask 0xFF selects all eight bits, yet only country 2 has values to draw. Row 0 stands alone
    // at x 0; from there each column averages two rows, so column 1 is (0xFFFFFFFF + 2) / 2, about
    // 2^31. The 1,199 rows after row 0 form 599 full pairs, and the odd last row adds no segment.
    const std::vector<PlotSegment> segments = PlotGraph(rows, SC_INCOME, 0xFF, value.top, scale);
    ASSERT_EQ(segments.size(), 599u);   // columns 1..599; those past 500 fall outside the bitmap
    for (const PlotSegment& segment : segments) {
        EXPECT_EQ(segment.country, 2);
        // y counts downwards from the top of the bitmap. A mean near 2^31 is far above the scale's
        // top of 1,000,000, so it is held at 0 instead of going negative.
        EXPECT_EQ(segment.y1, 0) << segment.x1;
    }
    EXPECT_EQ(segments.front().y0, GRAPH_HEIGHT);   // row 0 holds 2: height 0
    EXPECT_EQ(segments[1].x0, 1);
    EXPECT_EQ(segments[1].x1, 2);

    // Two rows on one column: their mean, not the last one.
    std::vector<TurnStatisticsRecord> pair = {Row(0, SC_BUILDINGS, 0), Row(0, SC_BUILDINGS, 1000000),
                                              Row(0, SC_BUILDINGS, 0)};
    // Row 0 is the start point and rows 1 and 2 share column 1: (1000000 + 0) / 2 = 500000, half
    // of the scale, 200 of the 400 pixels. Taking the last row alone would give 0 to 0 and no
    // segment at all.
    const std::vector<PlotSegment> mean = PlotGraph(pair, SC_BUILDINGS, 1, 1000000, 1000);
    ASSERT_EQ(mean.size(), 1u);
    EXPECT_EQ(mean[0].x0, 0);
    EXPECT_EQ(mean[0].x1, 1);
    EXPECT_EQ(mean[0].y1, GRAPH_HEIGHT - 200);
}

TEST(ResultPlot, LinesOnlyWhereTheyShow)
{
    std::vector<TurnStatisticsRecord> rows;
    // On the 50 scale a round is 10 pixels wide and a unit 8 high, so 10 stands at 400 - 80 and 30
    // at 400 - 240. Six rows could give five segments; the two flat ones on the axis are left out.
    for (uint32_t value : {10u, 20u, 0u, 0u, 0u, 30u})
        rows.push_back(Row(1, SC_TROOPS, value));
    const std::vector<PlotSegment> segments = PlotGraph(rows, SC_TROOPS, 0x02, 50, 50);
    // 10→20, 20→0, then 0→0 twice draws nothing, 0→30.
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].x0, 0);
    EXPECT_EQ(segments[0].y0, 400 - 80);
    EXPECT_EQ(segments[0].x1, 10);
    EXPECT_EQ(segments[0].y1, 400 - 160);
    EXPECT_EQ(segments[1].y1, 400);
    // The third segment starts at 40, not 20: segments that are not drawn still advance the x
    // position.
    EXPECT_EQ(segments[2].x0, 40);
    EXPECT_EQ(segments[2].x1, 50);
    EXPECT_EQ(segments[2].y1, 400 - 240);

    EXPECT_TRUE(PlotGraph(rows, SC_TROOPS, 0x01, 50, 50).empty());   // country 1 not selected
    EXPECT_TRUE(PlotGraph(rows, SC_TROOPS, 0x00, 50, 50).empty());
    // A segment needs two points, so one row draws nothing, just as no rows do. Without rows the
    // maximum is 0, which still selects the 50 scale, so the plot never divides by a top of zero.
    EXPECT_TRUE(PlotGraph({rows[0]}, SC_TROOPS, 0xFF, 50, 50).empty());
    EXPECT_TRUE(PlotGraph({}, SC_TROOPS, 0xFF, 50, 50).empty());
    EXPECT_EQ(FindColumnMaximum({}, SC_TROOPS), 0u);
    EXPECT_EQ(SelectValueScale(FindColumnMaximum({}, SC_TROOPS), 3).top, 50);
    // Above the last scale row a value is drawn at the top edge.
    const std::vector<PlotSegment> high = PlotGraph({Row(0, 0, 5000000), Row(0, 0, 5000000)}, 0, 1, 1000000, 50);
    ASSERT_EQ(high.size(), 1u);
    EXPECT_EQ(high[0].y0, 0);
    EXPECT_EQ(high[0].y1, 0);
}

TEST(ResultEvaluation, Levels)
{
    // Levels start at 40 % and rise by one every ten points up to 5 at 80 %, each worth 20 points.
    // The two 64-bit extremes demand that the range is checked before any subtraction, which would
    // overflow at INT64_MIN.
    const struct {
        int64_t percent;
        int level;
    } rows[] = {{INT64_MIN, 0}, {-1, 0}, {0, 0},   {39, 0},  {40, 1},  {49, 1},  {50, 2},   {79, 4},
                {80, 5},        {99, 5}, {100, 5}, {109, 5}, {110, 5}, {500, 5}, {INT64_MAX, 5}};
    for (const auto& row : rows) {
        EXPECT_EQ(GetEvaluationLevel(row.percent), row.level) << row.percent;
        EXPECT_EQ(GetEvaluationPoints(row.percent), row.level * 20) << row.percent;
    }
}

TEST(ResultEvaluation, NumberFormatCaps)
{
    // The text is always eight characters: right-aligned digits, the largest eight-digit number
    // for anything above it, or eight dashes for a negative value. The dashes are how the -1 of an
    // evaluation without a victory appears.
    const struct {
        int64_t value;
        const char* text;
    } rows[] = {{0, "       0"},          {12345, "   12345"},         {99999999, "99999999"},
                {100000000, "99999999"}, {INT64_MAX, "99999999"},       {-1, "--------"},
                {INT64_MIN, "--------"}};
    for (const auto& row : rows)
        EXPECT_EQ(FormatEvaluationNumber(row.value), row.text) << row.value;
}

class EvaluationTest : public ::testing::Test {
protected:
    // Sets round figures that the tests then change one at a time: half the rounds used, half the
    // income spent. Taking the starting strength from the fixture's own count makes it 100 %
    // whatever troops the fixture deploys.
    EvaluationTest()
    {
        game().map.header.turnLimit = 100;
        game().turn.state.turn = 50;
        player().incomeTotal = 1000;
        player().fundsSpent = 500;
        player().membersAdded = game().CountDeployedMembers(0);
    }
    VRHCGame& game() { return fixture.game; }
    CountryRecord& player() { return game().countryTables.countries[0]; }
    // Refills the shared record as well as returning the score. The record is a snapshot, so a
    // test that changes the game must call this again before reading with At.
    int Evaluate() { return ComputeEvaluation(game(), RO_VICTORY, 0, record); }
    // Reads a single slot. The funds figures can exceed 32 bits, as the 2^40 income below does,
    // and are read with Get64 instead.
    int64_t At(int slot) const { return record.slots[slot]; }

    FixtureGame fixture;
    EvaluationRecord record;
};

TEST_F(EvaluationTest, TheFourCriteriaAndTheScore)
{
    using S = EvaluationRecord;
    // Turns 50 % (level 2), funds 50 % (2), strength 100 % (5), buildings: 0 holds the city and the
    // airport, its ally nothing, of five: 40 % (1). (40 + 40 + 100 + 20) / 4 = 50.
    EXPECT_EQ(Evaluate(), 50);
    EXPECT_EQ(At(S::TURNS_LEFT), 50);
    EXPECT_EQ(At(S::TURN_PERCENT), 50);
    EXPECT_EQ(record.Get64(S::KEPT), 500);
    EXPECT_EQ(record.Get64(S::FUNDS_PERCENT), 50);
    EXPECT_EQ(At(S::STRENGTH_PERCENT), 100);
    EXPECT_EQ(At(S::BUILDINGS), 5);
    EXPECT_EQ(At(S::NOT_HELD), 3);
    EXPECT_EQ(At(S::HELD), 2);
    EXPECT_EQ(At(S::BUILDING_PERCENT), 40);
    EXPECT_EQ(At(S::SCORE), 50);
    // A building of the ally counts as held.
    game().map.buildings[FB_NEUTRAL_CITY].owner = 3;
    Evaluate();
    EXPECT_EQ(At(S::HELD), 3);
}

TEST_F(EvaluationTest, EdgesOfTheCriteria)
{
    using S = EvaluationRecord;
    // Victory on the last allowed turn (or later): nothing left, level 0.
    for (int turn : {100, 130}) {
        game().turn.state.turn = static_cast<uint16_t>(turn);
        Evaluate();
        EXPECT_EQ(At(S::TURNS_USED), 100);
        EXPECT_EQ(At(S::TURNS_LEFT), 0);
        EXPECT_EQ(At(S::TURN_PERCENT), 0);
    }
    // No turn limit, no buildings, no starting strength: no divisor gives 0.
    game().map.header.turnLimit = 0;
    game().map.buildings.clear();
    player().membersAdded = 0;
    Evaluate();
    EXPECT_EQ(At(S::TURN_PERCENT), 0);
    EXPECT_EQ(At(S::BUILDING_PERCENT), 0);
    EXPECT_EQ(At(S::STRENGTH_PERCENT), 0);

    // Spending 0 is 100 % even without income; income 0 with spending is 0 %; overspending is
    // negative and scores nothing; the totals are 64-bit.
    const struct {
        uint64_t income, spent;
        int64_t percent;
        int points;
    } funds[] = {{0, 0, 100, 100},      {1000, 0, 100, 100},    {0, 5, 0, 0},
                 {1000, 1500, -50, 0}, {1ull << 40, 1ull << 39, 50, 40}};
    for (const auto& row : funds) {
        player().incomeTotal = row.income;
        player().fundsSpent = row.spent;
        Evaluate();
        EXPECT_EQ(record.Get64(S::FUNDS_PERCENT), row.percent) << row.income << " " << row.spent;
        EXPECT_EQ(GetEvaluationPoints(record.Get64(S::FUNDS_PERCENT)), row.points);
    }
    // Still the record of the loop's last row. Cut to 32 bits, 2^40 would read as 0.
    EXPECT_EQ(record.Get64(S::INCOME), int64_t{1} << 40);

    // A grown country: 100..109 % and above stay on level 5.
    const int members = game().CountDeployedMembers(0);
    for (int percent : {100, 105, 109, 110, 200}) {
        // The division truncates, so the starting strength may come out low and the percentage
        // above the one asked for: 30 members at 109 give 3000 / 109 = 27, and 3000 / 27 = 111.
        // Hence a lower bound below rather than equality.
        player().membersAdded = members * 100 / percent;
        Evaluate();
        EXPECT_GE(At(S::STRENGTH_PERCENT), percent - 1);
        EXPECT_EQ(GetEvaluationLevel(At(S::STRENGTH_PERCENT)), 5) << percent;
    }
}

// The -1 keeps "no evaluation" apart from a victory that scored 0. It fills the slots and is
// returned as the score, and FillGameResult passes it on.
TEST_F(EvaluationTest, WithoutVictoryEverySlotIsMinusOne)
{
    for (int outcome : {RO_NEITHER, RO_DEFEAT}) {
        EXPECT_EQ(ComputeEvaluation(game(), outcome, 0, record), -1);
        for (int32_t slot : record.slots)
            EXPECT_EQ(slot, -1);
        EXPECT_EQ(FormatEvaluationNumber(record.Get64(EvaluationRecord::INCOME)), "--------");
    }
    GameResultSummary summary;
    game().countryTables.countries[0].endState = ES_ANNIHILATED;
    FillGameResult(game(), summary);
    EXPECT_EQ(summary.outcome, RO_DEFEAT);
    EXPECT_EQ(summary.score, -1);
    // The same summary is filled again, so no -1 may remain from the defeat. The score of 50 comes
    // from the figures set in the constructor.
    game().countryTables.countries[0].endState = ES_WON_BY_CONDITIONS;
    FillGameResult(game(), summary);
    EXPECT_EQ(summary.outcome, RO_VICTORY);
    EXPECT_EQ(summary.playerCountry, 0);
    EXPECT_EQ(summary.score, 50);
}

TEST(ResultRoll, LayersLeadWithHeadersAndTroopsByRankThenType)
{
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
    TroopTable& table = game.troopTables.troops[0];
    // The records are wiped before the count is reset, because the count bounds the loop. Only the
    // troops placed below can then appear in the roll.
    for (int slot = 0; slot < table.count; ++slot)
        table.records[slot] = TroopRecord{};
    table.count = 0;
    fixture.PlaceTroop(0, 0, FW_TANK, 3, 4);
    fixture.PlaceTroop(0, 1, FW_INFANTRY, 2, 2);
    fixture.PlaceTroop(0, 2, FW_INFANTRY, 2, 3).experience = 600;   // rank 2
    fixture.PlaceTroop(0, 3, FW_FIGHTER, 3, 4);
    fixture.PlaceTroop(0, 4, FW_CARRIER, 13, 4);
    // This troop and the next must be missing from the roll: one is still in production, the other
    // has status 2.
    fixture.PlaceTroop(0, 5, FW_INFANTRY, 1, 1).flags |= TF_IN_PRODUCTION;
    fixture.PlaceTroop(0, 6, FW_INFANTRY, 1, 2).SetStatus(2);
    // The array is zero-initialised, so the second pool entry has status 0 and is left out
    // although poolCount includes it.
    game.campaign.pool.reset(new TroopRecord[TROOP_SLOTS]());
    game.campaign.poolCount = 2;
    game.campaign.pool[0].statusLow = 1;
    game.campaign.pool[0].weaponId = FW_HELICOPTER;

    const TroopRoll roll = BuildTroopRoll(game, 0);
    auto header = [](int layer, int j) { return PackWordPair(ROLL_HEADER_KIND, layer * 10 + j); };
    auto troop = [](int slot) { return PackWordPair(0, slot); };
    // Each layer opens with four headers. In layer 3 the experienced infantry of slot 2 leads by
    // rank; slots 1 and 0 follow by type, infantry before tank, against their slot order. The
    // pool's helicopter has its own kind and joins layer 2 beside the table's troops.
    const std::vector<int32_t> expected = {
        header(1, 0), header(1, 1), header(1, 2), header(1, 3), troop(3),
        header(2, 0), header(2, 1), header(2, 2), header(2, 3), PackWordPair(ROLL_POOL_KIND, 0),
        header(3, 0), header(3, 1), header(3, 2), header(3, 3), troop(2), troop(1), troop(0),
        header(4, 0), header(4, 1), header(4, 2), header(4, 3), troop(4),
    };
    EXPECT_EQ(roll.entries, expected);
    // Four layers of four headers and six troops make 22 lines of 20 pixels, plus 400: 840.
    EXPECT_EQ(roll.scrollLength, 22 * 20 + 400);

    // The comparison both ways round for a header and a troop of one layer.
    EXPECT_TRUE(CompareRollEntries(game, header(3, 3), troop(1)));
    EXPECT_FALSE(CompareRollEntries(game, troop(1), header(3, 0)));
    EXPECT_TRUE(CompareRollEntries(game, troop(3), header(2, 0)));

    // Nothing in play: no roll, no headers.
    for (int slot = 0; slot < table.count; ++slot)
        table.records[slot].SetStatus(2);
    game.campaign.pool[0].statusLow = 0;
    const TroopRoll empty = BuildTroopRoll(game, 0);
    EXPECT_TRUE(empty.entries.empty());
    EXPECT_EQ(empty.scrollLength, 0);
}

// Next until the window closes: the pages shown, "*" where Close stands in for Next.
std::string Walk(ResultPager& pager)
{
    std::string pages;
    while (pager.Next())
        pages += std::to_string(pager.Page()) + (pager.CloseShown() ? "* " : " ");
    return pages + "end";
}

TEST(ResultPages, SequenceByOutcomeAndCampaign)
{
    // Page 9, the roll, needs a campaign that ends here and a roll with entries. Page 10, the
    // ending, needs a victory, and in a campaign also that it ends here. Close can show before the
    // last page: in the last row it stands on 8, and Next still leads to 9.
    const struct {
        const char* name;
        int outcome;
        bool campaign, endsHere, rollEmpty;
        const char* pages;
    } rows[] = {
        {"victory", RO_VICTORY, false, false, true, "1 2 3 4 5 6 7 8 10* end"},
        {"draw", RO_NEITHER, false, false, true, "1 2 3 4 5 6 7 8* end"},
        {"defeat", RO_DEFEAT, false, false, true, "1 2 3 4 5 6 7 8* end"},
        {"campaign goes on", RO_VICTORY, true, false, true, "1 2 3 4 5 6 7 8* end"},
        {"campaign won", RO_VICTORY, true, true, false, "1 2 3 4 5 6 7 8 9 10* end"},
        {"campaign won, no roll", RO_VICTORY, true, true, true, "1 2 3 4 5 6 7 8 10* end"},
        {"campaign lost, ends", RO_DEFEAT, true, true, false, "1 2 3 4 5 6 7 8* 9* end"},
    };
    for (const auto& row : rows) {
        ResultPager pager(row.outcome, row.campaign, row.endsHere, row.rollEmpty);
        EXPECT_FALSE(pager.BackEnabled());
        EXPECT_EQ(Walk(pager), row.pages) << row.name;
    }
}

TEST(ResultPages, BackWalksTheSequenceInReverse)
{
    ResultPager pager(RO_VICTORY, false, false, true);
    EXPECT_FALSE(pager.Back());   // nothing on page 0
    EXPECT_EQ(pager.Page(), RP_SUMMARY);
    // Eight steps reach page 8 and the ninth skips the empty roll to land on 10.
    for (int i = 0; i < 9; ++i)
        pager.Next();
    ASSERT_EQ(pager.Page(), RP_ENDING);
    ASSERT_TRUE(pager.CloseShown());
    // From the ending with no roll straight to page 8, which is then drawn at once.
    EXPECT_TRUE(pager.Back());
    EXPECT_EQ(pager.Page(), RP_EVALUATION);
    EXPECT_FALSE(pager.CloseShown());
    EXPECT_FALSE(pager.AnimateEvaluation());
    EXPECT_TRUE(pager.Back());
    EXPECT_EQ(pager.Page(), 7);
    EXPECT_TRUE(pager.AnimateEvaluation());   // coming from 7 it animates again
    while (pager.Back()) {
    }
    EXPECT_EQ(pager.Page(), RP_SUMMARY);
    EXPECT_FALSE(pager.BackEnabled());

    // A defeat's page 8 shows Close; going back shows Next again.
    ResultPager defeat(RO_DEFEAT, false, false, true);
    for (int i = 0; i < 8; ++i)
        defeat.Next();
    ASSERT_TRUE(defeat.CloseShown());
    defeat.Back();
    EXPECT_FALSE(defeat.CloseShown());
}

TEST(ResultPages, CampaignEndAndOutcome)
{
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
    EXPECT_FALSE(CampaignEndsHere(game, RO_VICTORY));
    EXPECT_FALSE(EndingApplies(game, RO_DEFEAT));
    game.countryTables.countries[0].endState = ES_WON_BY_ELIMINATION;
    EXPECT_EQ(GetResultOutcome(game), RO_VICTORY);
    EXPECT_TRUE(EndingApplies(game, RO_VICTORY));

    game.campaign.state.inCampaign = 1;
    game.campaign.state.country = 0;
    game.campaign.state.mapNumber = 2;
    // Map numbers count from 1 and each map has CO_COUNT branches, so map 2 starts one group into
    // the table. The pointer leads into the campaign record itself: writing through it changes
    // what the calls below read.
    uint8_t* branch = game.campaign.state.record + CAMPAIGN_BRANCH_TABLE + (1 * CO_COUNT + CO_LOST) * CAMPAIGN_BRANCH_SIZE;
    branch[0] = CB_END;
    EXPECT_TRUE(CampaignEndsHere(game, RO_DEFEAT));
    EXPECT_FALSE(CampaignEndsHere(game, RO_VICTORY));
    // Inside a campaign the ending follows the branch, not the victory: the won branch does not
    // end the campaign, so a victory gets no ending here while the defeat does.
    EXPECT_FALSE(EndingApplies(game, RO_VICTORY));
    EXPECT_TRUE(EndingApplies(game, RO_DEFEAT));
    // Used as an index, 0 would become -1 and point before the table, so it must be rejected
    // before the address is formed.
    game.campaign.state.mapNumber = 0;   // a damaged map number has no branch
    EXPECT_FALSE(CampaignEndsHere(game, RO_DEFEAT));
}

TEST(GameEndPlan, StepsByKindOfGame)
{
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
    game.turn.gameRunning = 1;
    game.turn.state.gameKind = GK_SCENARIO;
    game.scenario.text.bytes[ScenarioTextRecord::DEBRIEFING_FLAG] = 1;

    EXPECT_TRUE(PlanGameEnd(game, true).waitForRestore);
    EXPECT_FALSE(PlanGameEnd(game, true).resultWindow);

    // A scenario a person still lives in: autosave, no debriefing without a victory, registration.
    GameEndPlan plan = PlanGameEnd(game, false);
    EXPECT_EQ(plan.autosaveName, game.program.simpleMode ? "save\\autosave\\gameend.xss" : "save\\autosave\\gameend.gxs");
    EXPECT_FALSE(plan.debriefing);
    EXPECT_TRUE(plan.resultWindow);
    EXPECT_TRUE(plan.registerMyUnits);
    EXPECT_FALSE(plan.saveMailTurn);
    EXPECT_TRUE(plan.postGameOver);
    game.countryTables.countries[0].endState = ES_WON_BY_CONDITIONS;
    EXPECT_TRUE(PlanGameEnd(game, false).debriefing);
    game.scenario.text.bytes[ScenarioTextRecord::DEBRIEFING_FLAG] = 0;
    EXPECT_FALSE(PlanGameEnd(game, false).debriefing);

    // Registration only with a live person's country: lost (101 and above) or out of play, none.
    game.countryTables.countries[0].endState = 101;
    EXPECT_FALSE(PlanGameEnd(game, false).registerMyUnits);
    game.countryTables.countries[0].endState = ES_LOST;   // 100 is still below 101
    EXPECT_TRUE(PlanGameEnd(game, false).registerMyUnits);
    game.countryTables.countries[0].control = CC_COMPUTER;
    EXPECT_FALSE(PlanGameEnd(game, false).registerMyUnits);
    // Restored so that the mail game below is the only reason left for refusing registration; the
    // end state of 100 still allows it.
    game.countryTables.countries[0].control = CC_PERSON;

    // A mail game: no autosave, no registration, the turn file, and the send offer while roles remain.
    game.remotePlay.mailGame = 1;
    plan = PlanGameEnd(game, false);
    EXPECT_TRUE(plan.autosaveName.empty());
    EXPECT_FALSE(plan.registerMyUnits);
    EXPECT_TRUE(plan.saveMailTurn);
    EXPECT_FALSE(plan.offerMailSend);
    game.remotePlay.mailMatchState.roles[3] = MR_WAITING;
    EXPECT_TRUE(PlanGameEnd(game, false).offerMailSend);
    // Must be cleared before the campaign part, since a mail game suppresses the autosave whose
    // name is checked there.
    game.remotePlay.mailGame = 0;

    // A campaign: the branch's byte asks for the debriefing; a next map posts no game over.
    game.campaign.state.inCampaign = 1;
    game.campaign.state.country = 0;
    game.campaign.state.mapNumber = 1;
    game.turn.state.gameKind = GK_CAMPAIGN;
    // Left at 1 so that the later check proves the source: once the branch's third byte is 0 the
    // debriefing is off despite this flag.
    game.scenario.text.bytes[ScenarioTextRecord::DEBRIEFING_FLAG] = 1;
    game.countryTables.countries[0].endState = ES_WON_BY_CONDITIONS;
    // Map 1 and the first outcome have offset 0, so the branch sits at the start of the table.
    uint8_t* won = game.campaign.state.record + CAMPAIGN_BRANCH_TABLE;
    won[0] = CB_MAP;
    won[1] = 1;
    won[2] = 1;
    game.campaign.nextMapIndex = 1;
    plan = PlanGameEnd(game, false);
    EXPECT_TRUE(plan.debriefing);
    EXPECT_FALSE(plan.registerMyUnits);
    EXPECT_FALSE(plan.postGameOver);
    if (!game.program.simpleMode)
        EXPECT_EQ(plan.autosaveName, "save\\autosave\\gameend.gxc");
    won[2] = 0;
    EXPECT_FALSE(PlanGameEnd(game, false).debriefing);
    // -1 means there is no next map; the campaign is then over and the game-over message is posted
    // as for a scenario.
    game.campaign.nextMapIndex = -1;
    EXPECT_TRUE(PlanGameEnd(game, false).postGameOver);
}

TEST(GameEndTitle, NameMapAndHowTheGameIsKept)
{
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
    game.turn.gameRunning = 0;
    EXPECT_EQ(BuildMainWindowTitle(game), "Varnhold2.0DX");
    game.turn.gameRunning = 1;
    // The name is a fixed-width field padded with spaces, so the title has to trim it: "M" and its
    // padding must give [M].
    std::memset(game.map.header.mapName, ' ', sizeof game.map.header.mapName);
    std::memcpy(game.map.header.mapName, "M", 1);
    game.files.savePath.clear();
    EXPECT_EQ(BuildMainWindowTitle(game), "Varnhold2.0DX [M]-新規ゲーム");
    game.files.savePath = "C:\\save\\a.gxm";
    EXPECT_EQ(BuildMainWindowTitle(game), "Varnhold2.0DX [M]-C:\\save\\a.gxm");
    // The save path is still set here, so this also shows that a mail game takes precedence over
    // the file name.
    game.remotePlay.mailGame = 1;
    EXPECT_EQ(BuildMainWindowTitle(game), "Varnhold2.0DX [M]-メール対戦");
}

} // namespace
