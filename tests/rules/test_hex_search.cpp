// The ring-by-ring search: visit order, stop and ring modes, hit growth, sorts and the draws of the shuffles.
#include "fixture_game.h"
#include "hex_search.h"
#include "move_range.h"
#include <climits>
#include <gtest/gtest.h>
#include <cstdlib>
#include <map>
#include <set>
#include <memory>
#include <vector>

namespace {

struct Visited {
    HexPoint hex;
    int ring;
};

// Records every visit; stops at the visit numbered stopAt; visits of rings up to hitUpToRing set ring hit.
class RecordingSearch : public VRHCHexSearch {
public:
    std::vector<Visited> visits;
    int stopAt = -1;
    int hitUpToRing = 0;
    int ends = 0;

protected:
    void Visit(int col, int row) override
    {
        visits.push_back({{col, row}, ringCounter});
        if (ringCounter <= hitUpToRing)
            ringHit = 1;
        if (static_cast<int>(visits.size()) == stopAt)
            stop = 1;
    }
    int End() override { return ++ends; }
};

std::vector<HexPoint> Hexes(const std::vector<Visited>& visits)
{
    std::vector<HexPoint> hexes;
    for (const Visited& visit : visits)
        hexes.push_back(visit.hex);
    return hexes;
}

// A search whose hits the test fills directly.
class HitSearch : public VRHCHexSearch {
public:
    void Add(int value, int extra = 0, int col = 0) { AppendHit(col, 0, value, extra); }
    std::vector<int> Values() const
    {
        std::vector<int> values;
        for (int i = 0; i < GetHits().GetCount(); ++i)
            values.push_back(GetHits()[i].value);
        return values;
    }
    std::vector<int> Cols() const
    {
        std::vector<int> cols;
        for (int i = 0; i < GetHits().GetCount(); ++i)
            cols.push_back(GetHits()[i].col);
        return cols;
    }
};

class HexSearchTest : public ::testing::Test {
protected:
    FixtureGame fx;
};

} // namespace

TEST_F(HexSearchTest, RingsFromTheInteriorStartAtTheSouthWestCorner)
{
    fx.game.map.header.width = 20;
    fx.game.map.header.height = 20;
    RecordingSearch search;
    search.Run(10, 10, 2);
    std::vector<HexPoint> hexes = Hexes(search.visits);
    ASSERT_EQ(hexes.size(), 19u);
    EXPECT_EQ(hexes[0], (HexPoint{10, 10}));
    std::vector<HexPoint> ring1(hexes.begin() + 1, hexes.begin() + 7);
    EXPECT_EQ(ring1, (std::vector<HexPoint>{{9, 10}, {9, 9}, {10, 9}, {11, 10}, {10, 11}, {9, 11}}));
    EXPECT_EQ(hexes[7], (HexPoint{8, 11}));
    EXPECT_EQ(hexes[8], (HexPoint{8, 10}));
    EXPECT_EQ(hexes[9], (HexPoint{8, 9}));
    EXPECT_EQ(hexes[17], (HexPoint{10, 12}));
    EXPECT_EQ(hexes[18], (HexPoint{9, 12}));
    EXPECT_EQ(search.ends, 1);
}

TEST_F(HexSearchTest, ACornerCentreVisitsOnlyOnMapHexesInRingOrder)
{
    RecordingSearch search;
    search.Run(0, 0, 2);
    EXPECT_EQ(Hexes(search.visits),
              (std::vector<HexPoint>{{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {1, 2}, {0, 2}}));
    std::vector<int> rings;
    for (const Visited& visit : search.visits)
        rings.push_back(visit.ring);
    EXPECT_EQ(rings, (std::vector<int>{0, 1, 1, 2, 2, 2, 2}));
}

TEST_F(HexSearchTest, RingKVisitsEachHexAtDistanceKOnce)
{
    for (HexPoint centre : {HexPoint{0, 0}, HexPoint{15, 11}, HexPoint{7, 5}, HexPoint{3, 10}, HexPoint{14, 1}}) {
        RecordingSearch search;
        search.Run(centre.col, centre.row, 6);
        std::map<std::pair<int, int>, int> seen;
        for (const Visited& visit : search.visits) {
            EXPECT_EQ(HexDistance(centre, visit.hex), visit.ring);
            ++seen[{visit.hex.col, visit.hex.row}];
        }
        int expected = 0;
        for (int row = 0; row < FIXTURE_HEIGHT; ++row) {
            for (int col = 0; col < FIXTURE_WIDTH; ++col) {
                if (HexDistance(centre, {col, row}) > 6)
                    continue;
                ++expected;
                EXPECT_EQ((seen[{col, row}]), 1) << col << "," << row << " from " << centre.col << "," << centre.row;
            }
        }
        EXPECT_EQ(static_cast<int>(search.visits.size()), expected);
    }
}

TEST_F(HexSearchTest, AHugeRadiusVisitsTheWholeMapOnceAndEnds)
{
    for (HexPoint centre : {HexPoint{0, 0}, HexPoint{15, 11}, HexPoint{7, 5}, HexPoint{-3, 20}}) {
        RecordingSearch search;
        search.Run(centre.col, centre.row, 1 << 20);
        std::map<std::pair<int, int>, int> seen;
        for (const Visited& visit : search.visits)
            EXPECT_EQ((++seen[{visit.hex.col, visit.hex.row}]), 1);
        EXPECT_EQ(static_cast<int>(search.visits.size()), FIXTURE_WIDTH * FIXTURE_HEIGHT) << centre.col << "," << centre.row;
    }
}

TEST_F(HexSearchTest, RadiusZeroMinimumRingStopAndRingModes)
{
    RecordingSearch centreOnly;
    centreOnly.Run(5, 5, 0);
    EXPECT_EQ(Hexes(centreOnly.visits), (std::vector<HexPoint>{{5, 5}}));

    RecordingSearch nothing;
    nothing.minimumRing = 1;
    nothing.Run(5, 5, 0);
    EXPECT_TRUE(nothing.visits.empty());
    EXPECT_EQ(nothing.ends, 1);

    RecordingSearch stopped;
    stopped.stopAt = 1;
    stopped.Run(5, 5, 3);
    EXPECT_EQ(stopped.visits.size(), 1u);
    EXPECT_EQ(stopped.ends, 1);

    RecordingSearch outer;
    outer.minimumRing = 2;
    outer.Run(5, 5, 2);
    EXPECT_EQ(outer.visits.size(), 12u);
    EXPECT_EQ(outer.visits.front().ring, 2);

    // Ring-contiguous: the walk ends after the first ring without a hit.
    RecordingSearch contiguous;
    contiguous.ringContiguous = 1;
    contiguous.hitUpToRing = 2;
    contiguous.Run(5, 5, 5);
    EXPECT_EQ(contiguous.visits.back().ring, 3);
    EXPECT_EQ(contiguous.visits.size(), 1u + 6 + 12 + 18);

    RecordingSearch innerSkipped;
    innerSkipped.ringContiguous = 1;
    innerSkipped.minimumRing = 2;
    innerSkipped.Run(5, 5, 4);
    EXPECT_TRUE(innerSkipped.visits.empty());
}

TEST_F(HexSearchTest, TheRingCounterKeepsCountingAcrossRuns)
{
    RecordingSearch search;
    search.Run(5, 5, 2);
    search.visits.clear();
    search.Run(5, 5, 1);
    EXPECT_EQ(search.ringCounter, 3);
    EXPECT_EQ(search.visits.back().ring, 3);

    // Rings beyond the map's far corner hold no hex but still count: a radius of 1000 on the
    // 16 x 12 map is 1000 rings.
    RecordingSearch wide;
    wide.Run(5, 5, 1000);
    EXPECT_EQ(wide.ringCounter, 1000);
    wide.visits.clear();
    wide.Run(5, 5, 1);
    EXPECT_EQ(wide.visits.back().ring, 1001);
    // A radius that the counter cannot add any more stops counting at the largest int.
    wide.Run(5, 5, INT_MAX);
    EXPECT_EQ(wide.ringCounter, INT_MAX);
    // A walk that a visit stops counts only the rings it started.
    RecordingSearch stopped;
    stopped.stopAt = 2;
    stopped.Run(5, 5, 1000);
    EXPECT_EQ(stopped.ringCounter, 1);
}

TEST_F(HexSearchTest, TheHitArrayGrowsByTenEntries)
{
    HitSearch search;
    EXPECT_EQ(search.GetHits().GetCapacity(), 10);
    for (int i = 0; i < 10; ++i)
        search.Add(i);
    EXPECT_EQ(search.GetHits().GetCapacity(), 10);
    search.Add(10);
    EXPECT_EQ(search.GetHits().GetCapacity(), 20);
    for (int i = 11; i < 21; ++i)
        search.Add(i);
    EXPECT_EQ(search.GetHits().GetCapacity(), 30);
    EXPECT_EQ(search.GetHits().GetCount(), 21);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(search.GetHits()[i].value, i);

    int col = 0;
    int row = 0;
    search.AppendHit(-3, 7, 0, 0);
    EXPECT_TRUE(search.GetHitPos(21, col, row));
    EXPECT_EQ(col, -3);
    EXPECT_EQ(row, 7);
    EXPECT_FALSE(search.GetHitPos(22, col, row));
    EXPECT_FALSE(search.GetHitPos(-1, col, row));
}

TEST_F(HexSearchTest, SortsTakeTheLaterOfEqualValuesFirst)
{
    struct Case {
        const char* name;
        std::vector<int> values;
        int (VRHCHexSearch::*sort)();
        std::vector<int> order;   // the hits' original positions after the sort
    } cases[] = {
        {"ascending", {5, 3, 3, 7}, &VRHCHexSearch::SortHitsByValue, {2, 1, 0, 3}},
        {"minus one last", {-1, 4, 0}, &VRHCHexSearch::SortHitsByValue, {2, 1, 0}},
        {"descending", {3, 8, 3, 8}, &VRHCHexSearch::SortHitsByValueDesc, {3, 1, 0, 2}},
        {"empty", {}, &VRHCHexSearch::SortHitsByValue, {}},
    };
    for (const Case& c : cases) {
        HitSearch search;
        for (size_t i = 0; i < c.values.size(); ++i)
            search.Add(c.values[i], 0, static_cast<int>(i));
        EXPECT_EQ((search.*c.sort)(), static_cast<int>(c.values.size())) << c.name;
        EXPECT_EQ(search.Cols(), c.order) << c.name;
    }

    HitSearch byExtra;
    byExtra.Add(0, 5, 0);
    byExtra.Add(0, -2, 1);
    byExtra.Add(0, 5, 2);
    byExtra.SortHitsByExtra();
    EXPECT_EQ(byExtra.Cols(), (std::vector<int>{1, 2, 0}));
}

// The shuffles' draws, in the order peers replay them: each expectation is written from the rule
// with a second pool set to the same position.
TEST_F(HexSearchTest, ShufflesDrawFromThePoolInTheirFixedOrder)
{
    RandomPool expected = fx.game.randomPool;
    auto draw = [&](int low, int high) { return expected.Draw(0, low, high); };

    HitSearch shuffled;
    for (int i = 0; i < 6; ++i)
        shuffled.Add(i, 0, i);
    shuffled.ShuffleHits();
    std::vector<int> order{0, 1, 2, 3, 4, 5};
    for (int i = 0; i < 6; ++i)
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(draw(0, 5))]);
    EXPECT_EQ(shuffled.Cols(), order);

    HitSearch ties;
    for (int value : {4, 9, 4, 4, 1})
        ties.Add(value, 0, static_cast<int>(ties.GetHits().GetCount()));
    // The leading run is the single 1: nothing is drawn. (The selection sort's swaps move the 4s.)
    ties.SortAscShuffleTies();
    EXPECT_EQ(ties.Cols(), (std::vector<int>{4, 0, 3, 2, 1}));

    HitSearch leading;
    for (int value : {2, 2, 2, 5})
        leading.Add(value, 0, static_cast<int>(leading.GetHits().GetCount()));
    leading.SortAscShuffleTies();   // sorted: the 2s of positions 2, 0, 1, then 5; the 2s are shuffled
    std::vector<int> leadOrder{2, 0, 1, 3};
    for (int j = 0; j < 3; ++j)
        std::swap(leadOrder[static_cast<size_t>(j)], leadOrder[static_cast<size_t>(draw(0, 2))]);
    EXPECT_EQ(leading.Cols(), leadOrder);

    HitSearch swaps;
    for (int value : {3, 1, 2})
        swaps.Add(value, 0, value);
    swaps.SortWithRandomSwaps();
    std::vector<int> swapOrder{1, 2, 3};
    for (int k = 0; k < 3; ++k) {
        if (draw(0, 3) == 0)
            std::swap(swapOrder[static_cast<size_t>(k)], swapOrder[static_cast<size_t>(draw(0, 2))]);
    }
    EXPECT_EQ(swaps.Cols(), swapOrder);

    // Every draw the searches made was one the rules above made: both pools stand at one position.
    EXPECT_EQ(fx.game.randomPool.GetCell(), expected.GetCell());
    EXPECT_EQ(fx.game.randomPool.GetOrderRow(), expected.GetOrderRow());

    HitSearch empty;
    empty.ShuffleHits();
    EXPECT_EQ(empty.SortDescShuffleTies(), 0);
    EXPECT_EQ(fx.game.randomPool.GetCell(), expected.GetCell());
}

// Whatever the pool holds, the shuffle of the tied best hits moves only the tied ones, and every one of
// them can come first.
TEST_F(HexSearchTest, TheTieShuffleDrawsOnlyAmongTheTiedHits)
{
    std::set<int> firsts;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        srand(seed);
        fx.game.randomPool.Fill();
        for (int run = 0; run < 20; ++run) {
            for (bool ascending : {true, false}) {
                HitSearch search;
                // Columns 0..2 tie at the best value, 3..5 do not.
                const int values[] = {2, 5, 2, 7, 2, 5};
                const int best = ascending ? 2 : 7;
                for (int col = 0; col < 6; ++col)
                    search.Add(ascending ? values[col] : (values[col] == 2 ? 7 : values[col] == 7 ? 2 : 5), 0, col);
                ascending ? search.SortAscShuffleTies() : search.SortDescShuffleTies();
                std::vector<int> cols = search.Cols();
                std::set<int> leading(cols.begin(), cols.begin() + 3);
                EXPECT_EQ(leading, (std::set<int>{0, 2, 4})) << seed << " " << run;
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(search.GetHits()[i].value, best);
                firsts.insert(cols[0]);
            }
        }
    }
    EXPECT_EQ(firsts, (std::set<int>{0, 2, 4}));
}

// The troop-centred base: its radius, main enemy and home-cost move type, and the range it builds and
// owns or borrows.
TEST_F(HexSearchTest, TroopSearchesTakeTheTroopsRadiusAndRange)
{
    fx.game.countryTables.countries[0].mainEnemy = 1;
    const TroopRecord& tank = fx.Troop(FX_TANK);   // (3,4)
    VRHCTroopHexSearch own(FX_TANK.country, FX_TANK.slot, nullptr);
    EXPECT_EQ(own.troopRadius, tank.GetMovePoints());
    EXPECT_EQ(own.mainEnemy, 1);
    EXPECT_EQ(own.homeCostMoveType, FM_CATERPILLAR);
    ASSERT_NE(own.moveRange, nullptr);
    EXPECT_EQ(own.ownsMoveRange, 1);
    EXPECT_EQ(own.moveRange->budget, tank.GetMovePoints());
    EXPECT_EQ(own.moveRange->GetReachCost(3, 4, 1 << 30), 0);
    EXPECT_TRUE(own.moveRange->CanStopAt(3, 5));   // stop hexes are marked

    // Given move points and a start of its own; ships count home costs as wheels.
    VRHCTroopHexSearch moved(FX_TANK.country, FX_TANK.slot, 5, 6, 2);
    EXPECT_EQ(moved.troopRadius, 2);
    EXPECT_EQ(moved.moveRange->budget, 2);
    EXPECT_EQ(moved.moveRange->GetReachCost(5, 6, 1 << 30), 0);
    EXPECT_EQ(moved.moveRange->GetReachCost(3, 4, 1 << 30), -1);
    VRHCTroopHexSearch ship(FX_TRANSPORT.country, FX_TRANSPORT.slot, 3, nullptr);
    EXPECT_EQ(ship.troopRadius, 3);
    EXPECT_EQ(ship.homeCostMoveType, FM_WHEELS);

    // A borrowed range stays the caller's.
    auto borrowed = std::make_unique<VRHCMoveRange>(FX_TANK.country, FX_TANK.slot);
    {
        VRHCTroopHexSearch search(FX_TANK.country, FX_TANK.slot, borrowed.get());
        EXPECT_EQ(search.moveRange, borrowed.get());
        EXPECT_EQ(search.ownsMoveRange, 0);
    }
    borrowed->budget = 1;
    borrowed->Compute();   // still alive after the search is gone
    EXPECT_EQ(borrowed->GetReachCost(3, 4, 1 << 30), 0);

    // Run from the troop: its hex and its radius.
    own.RunFromTroop();
    EXPECT_EQ(own.centre, (HexPoint{3, 4}));
    EXPECT_EQ(own.radius, tank.GetMovePoints());
    own.RunAt(7, 7, 1);
    EXPECT_EQ(own.centre, (HexPoint{7, 7}));
    EXPECT_EQ(own.radius, 1);
}

