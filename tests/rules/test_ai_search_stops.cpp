// The computer player's stop-hex searches: which hex each picks, and which hexes in which order, in
// fixed situations; the draws of the searches that draw, in their order.
#include "ai_search_fixture.h"
#include "ai_search_nested.h"
#include "ai_search_buildings.h"
#include "ai_search_engineering.h"
#include "ai_search_stops.h"
#include "road_search.h"
#include "hex_grids.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

// A corridor one row high: own infantry (move points 3) at column 5 with a budget of 4, forest (cost 2
// on foot) at columns 3 and 4. Costs: 4: 2, 3: 4, 6: 1, 7: 2, 8: 3, 9: 4; columns 0..2 and 10
// unreached. Every ring holds its west hex, then its east hex.
class CorridorTest : public ::testing::Test {
protected:
    CorridorTest() : field(11, 1)
    {
        field.fx.PlaceTroop(0, 0, FW_INFANTRY, 5, 0);
        field.fx.Cell(3, 0).terrainId = FT_FOREST;
        field.fx.Cell(4, 0).terrainId = FT_FOREST;
        field.ScopeEverywhere();
    }
    AiSearchFixture field;
};

TEST_F(CorridorTest, SingleBestSearches)
{
    struct Case {
        const char* name;
        std::function<HexPoint(const VRHCMoveRange&)> run;
        HexPoint expected;
    };
    const Case cases[] = {
        {"highest cost, first of equal", [](const VRHCMoveRange& r) {
             VRHCExtremeCostHexSearch s(r, true);
             s.Run(5, 0, 6);
             return s.best;
         }, {3, 0}},
        {"lowest cost beyond the centre", [](const VRHCMoveRange& r) {
             VRHCExtremeCostHexSearch s(r, false);
             s.minimumRing = 1;
             s.Run(5, 0, 6);
             return s.best;
         }, {6, 0}},
        {"first reachable", [](const VRHCMoveRange& r) {
             VRHCAnyReachableHexSearch s(r);
             s.minimumRing = 1;
             s.Run(5, 0, 6);
             return s.result;
         }, {4, 0}},
        {"cheapest stop over all rings", [](const VRHCMoveRange& r) {
             VRHCCheapestStopHexSearch s(r, 0);
             s.minimumRing = 2;
             s.Run(5, 0, 6);
             return s.best;
         }, {7, 0}},
        {"cheapest stop within a limit below every cost", [](const VRHCMoveRange& r) {
             VRHCCheapestStopHexSearch s(r, 0);
             s.minimumRing = 2;
             s.costLimit = 1;
             s.Run(5, 0, 6);
             return s.best;
         }, {-1, -1}},
        {"safe stop: nearest ring, then cheapest", [](const VRHCMoveRange& r) {
             VRHCSafeStopHexSearch s(r);
             s.minimumRing = 2;
             s.Run(5, 0, 6);
             return s.best;
         }, {7, 0}},
        {"uncontested: nearest ring, then cheapest", [](const VRHCMoveRange& r) {
             VRHCUncontestedHexSearch s(0, r);
             s.minimumRing = 1;
             s.Run(5, 0, 6);
             return s.best;
         }, {6, 0}},
        {"nearest free stop beyond the centre, cheaper of equal distance", [](const VRHCMoveRange& r) {
             VRHCNearestFreeStopHexSearch s(0, 0, r);
             s.minimumRing = 1;
             s.Run(5, 0, 6);
             return s.best;
         }, {6, 0}},
        {"nearest free stop: the troop's own hex", [](const VRHCMoveRange& r) {
             VRHCNearestFreeStopHexSearch s(0, 0, r);
             s.Run(5, 0, 6);
             return s.best;
         }, {5, 0}},
    };
    std::unique_ptr<VRHCMoveRange> range = field.TroopRange(0, 0, 4);
    for (const Case& c : cases)
        EXPECT_EQ(c.run(*range), c.expected) << c.name;
}

// What the single-best searches leave out: known mines, another troop's weapon type near, scope.
TEST_F(CorridorTest, SingleBestSearchesAvoid)
{
    field.fx.Cell(6, 0).mineKind = MINE_LAND;
    field.fx.Cell(6, 0).mineKnownBy = 1 << 0;
    std::unique_ptr<VRHCMoveRange> range = field.TroopRange(0, 0, 4, true);
    ASSERT_TRUE(range->HasKnownMine(6, 0));

    VRHCSafeStopHexSearch safe(*range);
    safe.minimumRing = 1;
    safe.Run(5, 0, 6);
    EXPECT_EQ(safe.best, (HexPoint{4, 0}));

    field.fx.Cell(6, 0).mineKind = MINE_NONE;
    field.fx.PlaceTroop(0, 1, FW_TANK, 8, 0);
    range = field.TroopRange(0, 0, 4);
    struct Case {
        int avoidedType;
        int checkRadius;
        HexPoint expected;
    };
    const Case cases[] = {
        {VRHCUncontestedHexSearch::NO_WEAPON_TYPE, 9, {6, 0}},
        {22, 1, {6, 0}},   // the tank (type 22) lies 2 from (6, 0)
        {22, 2, {4, 0}},   // now within reach of (6, 0), not of (4, 0)
        {21, 2, {8, 0}},   // the moving infantry itself (type 21) keeps rings 1 and 2 off
    };
    for (const Case& c : cases) {
        VRHCUncontestedHexSearch uncontested(0, *range);
        uncontested.minimumRing = 1;
        uncontested.avoidWeaponType = c.avoidedType;
        uncontested.checkRadius = c.checkRadius;
        uncontested.Run(5, 0, 6);
        EXPECT_EQ(uncontested.best, c.expected) << c.avoidedType << " within " << c.checkRadius;
    }

    // Outside the scope nothing is a safe stop.
    field.fx.game.aiMapAnalysis = std::make_unique<VRHCAiMapAnalysis>();
    VRHCSafeStopHexSearch unscoped(*range);
    unscoped.Run(5, 0, 6);
    EXPECT_EQ(unscoped.best, (HexPoint{-1, -1}));
}

TEST_F(CorridorTest, HitListSearches)
{
    field.fx.AddBuilding(FT_CITY, 1, 7, 0);   // own city
    std::unique_ptr<VRHCMoveRange> range = field.TroopRange(0, 0, 4);

    VRHCStopHexWithinCostSearch within(0, 2, *range);
    within.Run(5, 0, 6);
    // Appended 5 (0), 4 (2), 6 (1), 7 (2): ascending, the later of equal costs first.
    EXPECT_EQ(HitHexes(within), (std::vector<HexPoint>{{5, 0}, {6, 0}, {7, 0}, {4, 0}}));

    VRHCReachableHexSearch reachable(*range);
    reachable.maxCost = 3;
    reachable.Run(5, 0, 6);
    EXPECT_EQ(HitHexes(reachable), (std::vector<HexPoint>{{5, 0}, {4, 0}, {6, 0}, {7, 0}, {8, 0}}));
    EXPECT_EQ(reachable.GetHits()[4].extra, 3);

    VRHCOwnBuildingStopHexSearch own(0, 4, *range);
    own.Run(5, 0, 6);
    ASSERT_EQ(HitHexes(own), (std::vector<HexPoint>{{7, 0}}));
    EXPECT_EQ(own.GetHits()[0].extra, 1);
    VRHCOwnBuildingStopHexSearch tooFar(0, 1, *range);
    tooFar.Run(5, 0, 6);
    EXPECT_EQ(tooFar.GetHits().GetCount(), 0);

    VRHCStopHexNearPointSearch nearPoint;
    nearPoint.point = {9, 0};
    nearPoint.distanceLimit = 1;
    nearPoint.range = range.get();
    nearPoint.Run(9, 0, 3);
    EXPECT_EQ(HitHexes(nearPoint), (std::vector<HexPoint>{{9, 0}, {8, 0}}));   // (10, 0) is not reached
}

// Troop B (infantry, 3 moves) at column 9 meets troop A at column 5: every hex from 5 to 8 takes one
// turn; of those the cheapest for B, column 8, wins.
TEST_F(CorridorTest, MeetingHexes)
{
    field.fx.PlaceTroop(0, 1, FW_INFANTRY, 9, 0);
    std::unique_ptr<VRHCMoveRange> rangeA = field.TroopRange(0, 0, 4);
    std::unique_ptr<VRHCMoveRange> rangeB = field.TroopRange(0, 1, 4);
    VRHCMeetingHexSearch meeting(0, 0, 0, 1, *rangeA, *rangeB);
    meeting.Run(5, 0, 6);
    EXPECT_EQ(meeting.best, (HexPoint{8, 0}));
    EXPECT_EQ(meeting.bestTurns, 1);
    EXPECT_EQ(meeting.bestCostB, 1);

    // Both must stop there: a turn each for A and B from columns 6 to 8, one more when A has acted.
    for (bool acted : {false, true}) {
        field.fx.game.GetTroop(0, 0)->flags = acted ? TF_ACTED : 0;
        VRHCMeetingHexSearch2 second(0, 0, 0, 1, *rangeA, *rangeB, 0);
        second.Run(5, 0, 6);
        EXPECT_EQ(second.best, (HexPoint{8, 0})) << acted;
        EXPECT_EQ(second.bestTurns, acted ? 3 : 2) << acted;
    }
}

// On an open field, the searches measured by home costs: country 1's home (its main enemy's) lies to
// the east; own infantry (3 moves) at (5, 4).
class HomeCostTest : public ::testing::Test {
protected:
    HomeCostTest() : field(11, 9)
    {
        field.fx.PlaceTroop(0, 0, FW_INFANTRY, 5, 4);
        field.fx.game.countryTables.countries[0].mainEnemy = 1;
        field.SetHome(1, {10, 4});
        field.SetHome(0, {0, 4});
        field.ScopeEverywhere();
    }
    AiSearchFixture field;
};

TEST_F(HomeCostTest, NearestToTheEnemyHomeFirst)
{
    std::unique_ptr<VRHCMoveRange> range = field.TroopRange(0, 0, 3);
    VRHCSpacedHexSearch spaced(*range, 0, 0);
    spaced.Run(5, 4, 3);
    ASSERT_GT(spaced.GetHits().GetCount(), 0);
    // (8, 4) is the only reachable hex 2 from the enemy home; no other hex is nearer.
    EXPECT_EQ(HitHexes(spaced)[0], (HexPoint{8, 4}));
    EXPECT_EQ(spaced.GetHits()[0].value, 2);
    std::vector<int> values = HitValues(spaced);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));

    // An allied infantry troop (type 21) at (9, 4): hexes within the infantry's search range of it
    // are not spaced; infantry sees 0 hexes far in the fixture, so give it 1.
    field.fx.Weapon(FW_INFANTRY).search[AL_GROUND] = 1;
    field.fx.PlaceTroop(2, 0, FW_INFANTRY, 9, 4);
    range = field.TroopRange(0, 0, 3);
    VRHCSpacedHexSearch apart(*range, 0, 0);
    apart.Run(5, 4, 3);
    for (HexPoint hex : HitHexes(apart)) {
        EXPECT_GT(HexDistance(hex, {9, 4}), 1) << hex.col << "," << hex.row;
        EXPECT_GT(HexDistance(hex, {5, 4}), 1) << "the troop itself is of that type";
    }
    EXPECT_FALSE(apart.GetHits().GetCount() == 0);
}

TEST_F(HomeCostTest, BuildingAndSecondRangeMeasures)
{
    std::unique_ptr<VRHCMoveRange> range = field.TroopRange(0, 0, 3, true);
    VRHCBestSafeStopHexSearch best(0, *range);
    best.Run(5, 4, 3);
    ASSERT_GT(best.GetHits().GetCount(), 0);
    // Hit 0 is the first ring-1 hex, W (4, 4); of the cost-1 hexes after it only those nearer the own
    // home (west) than it beat it, and none does: W is the nearest ring-1 hex to (0, 4).
    EXPECT_EQ(HitHexes(best), (std::vector<HexPoint>{{4, 4}}));
    EXPECT_EQ(best.GetHits()[0].extra, 4);

    // Range B can stop where A reaches: of the equal A costs, the hex nearer the main enemy's home.
    VRHCSecondRangeStopHexSearch second(0, *range, *range);
    second.minimumRing = 1;
    second.Run(5, 4, 1);
    EXPECT_EQ(second.best, (HexPoint{6, 4}));
}

TEST_F(HomeCostTest, TiedNearHomeDrawsOnceAmongTheTies)
{
    std::unique_ptr<VRHCMoveRange> range = field.TroopRange(0, 0, 3);
    struct Case {
        HexPoint home;
        std::vector<HexPoint> ties;   // the reachable hexes nearest the home, in ring order
        int draw;                     // the scripted draw: the index of the tie taken
    };
    const Case cases[] = {
        {{10, 4}, {{8, 4}}, 0},
        {{5, 0}, {{4, 1}, {5, 1}}, 1},
        {{5, 0}, {{4, 1}, {5, 1}}, 0},
    };
    for (const Case& c : cases) {
        field.SetHome(1, c.home);
        ScriptPool(field.fx.game.randomPool, {c.draw});
        int last = static_cast<int>(c.ties.size()) - 1;
        int expectedIndex = c.draw;
        int before = field.PoolCell();
        RecordingDrawLog log(field.fx.game.randomPool);
        VRHCTiedNearHomeHexSearch tied(1, FM_INFANTRY, *range);
        tied.Run(5, 4, 3);
        EXPECT_EQ(log.Draws(), (std::vector<LoggedDraw>{{"VRHCTiedNearHomeHexSearch", 0, last, expectedIndex}}));
        EXPECT_TRUE(log.Consecutive(before));
        std::vector<HexPoint> hits = HitHexes(tied);
        std::sort(hits.begin(), hits.end(), [](HexPoint a, HexPoint b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
        std::vector<HexPoint> ties = c.ties;
        std::sort(ties.begin(), ties.end(), [](HexPoint a, HexPoint b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
        EXPECT_EQ(hits, ties);
        EXPECT_EQ(tied.result, c.ties[static_cast<size_t>(expectedIndex)]);
        EXPECT_EQ(field.PoolCell(), before + 1);
    }
    // Nothing visited: no hit, no draw, the result stays (-1, 0).
    int before = field.PoolCell();
    VRHCTiedNearHomeHexSearch none(1, FM_INFANTRY, *range);
    none.minimumRing = 1;
    none.Run(5, 4, 0);
    EXPECT_EQ(none.result, (HexPoint{-1, 0}));
    EXPECT_EQ(field.PoolCell(), before);
}

// One draw (0..10) per reachable hex without a building, in ring order; the lowest home cost plus
// draw wins, the first of equal sums.
TEST_F(HomeCostTest, RandomNearHomeDrawsPerHex)
{
    field.fx.AddBuilding(FT_CITY, 1, 4, 4);
    std::unique_ptr<VRHCMoveRange> range = field.TroopRange(0, 0, 2);
    VRHCReachableHexSearch order(*range);
    order.Run(5, 4, 2);

    // Every hex draws 10 but the last, which draws 0 and so wins although it is not the nearest home.
    std::vector<HexPoint> candidates;
    for (HexPoint hex : HitHexes(order))
        if (!field.fx.game.GetBuildingAt(hex.col, hex.row))
            candidates.push_back(hex);
    ASSERT_GE(candidates.size(), 2u);
    std::vector<int> scripted(candidates.size(), 10);
    scripted.back() = 0;
    ScriptPool(field.fx.game.randomPool, scripted);
    std::vector<LoggedDraw> expectedDraws;
    for (int draw : scripted)
        expectedDraws.push_back({"VRHCRandomNearHomeHexSearch", 0, 10, draw});
    HexPoint expected = candidates.back();
    int best = field.fx.game.GetHomeMoveCost(0, FM_INFANTRY, expected.col, expected.row);
    int nearest = best;
    for (HexPoint hex : candidates)
        nearest = std::min(nearest, field.fx.game.GetHomeMoveCost(0, FM_INFANTRY, hex.col, hex.row));
    EXPECT_GT(best, nearest);
    int draws = static_cast<int>(candidates.size());
    int before = field.PoolCell();
    RecordingDrawLog log(field.fx.game.randomPool);
    VRHCRandomNearHomeHexSearch search(0, FM_INFANTRY, 0, *range);
    search.Run(5, 4, 2);
    EXPECT_EQ(log.Draws(), expectedDraws);
    EXPECT_TRUE(log.Consecutive(before));
    EXPECT_EQ(search.result, expected);
    EXPECT_EQ(search.best, best);
    EXPECT_EQ(field.PoolCell() - before, draws);
    EXPECT_EQ(draws, HitHexes(order).size() - 1);

    // Civilians have no home: no hex is near it, yet every hex still draws, as on every peer.
    before = field.PoolCell();
    VRHCRandomNearHomeHexSearch homeless(CIVILIAN_COUNTRY, FM_INFANTRY, 0, *range);
    homeless.Run(5, 4, 2);
    EXPECT_EQ(homeless.result, (HexPoint{-1, 0}));
    EXPECT_EQ(field.PoolCell() - before, draws);
}

TEST_F(HomeCostTest, MineFreeAndAirDropPicksDrawFromTheirHits)
{
    field.fx.Cell(6, 4).mineKind = MINE_LAND;
    field.fx.Cell(6, 4).mineKnownBy = 1 << 0;
    std::unique_ptr<VRHCMoveRange> range = field.TroopRange(0, 0, 1, true);
    ScriptPool(field.fx.game.randomPool, {3});
    RecordingDrawLog log(field.fx.game.randomPool);
    VRHCMineFreeHexSearch mineFree(*range);
    mineFree.Run(5, 4, 1);
    std::vector<HexPoint> hits = HitHexes(mineFree);
    EXPECT_EQ(hits.size(), 6u);   // the centre and five neighbours: not the mined east hex
    EXPECT_EQ(std::count(hits.begin(), hits.end(), HexPoint{6, 4}), 0);
    int pick = 3;
    EXPECT_EQ(mineFree.result, hits[static_cast<size_t>(pick)]);
    EXPECT_EQ(log.Draws(), (std::vector<LoggedDraw>{{"VRHCMineFreeHexSearch", 0, 5, pick}}));

    // Air-drop hexes below the cost limit: the fixture's plains allow drops; no region map is built,
    // so only region 0 matches. The shuffle draws once per hit.
    int before = field.PoolCell();
    VRHCAirDropHexSearch drops(0, *range, 1, 0);
    drops.Run(5, 4, 1);
    EXPECT_EQ(HitHexes(drops), (std::vector<HexPoint>{{5, 4}}));
    EXPECT_EQ(field.PoolCell() - before, 1);
    ASSERT_EQ(log.Callers().size(), 2u);
    EXPECT_EQ(log.Callers()[1], "VRHCAirDropHexSearch");
    VRHCAirDropHexSearch otherRegion(0, *range, 2, 1);
    otherRegion.Run(5, 4, 1);
    EXPECT_EQ(otherRegion.GetHits().GetCount(), 0);
}

TEST_F(HomeCostTest, StandableAndBasingHexes)
{
    field.fx.Cell(7, 4).terrainId = FT_SEA;   // infantry cannot stand at sea
    std::unique_ptr<VRHCMoveRange> range = field.TroopRange(0, 0, 3);
    VRHCStandableHexSearch standable(0, field.fx.Weapon(FW_INFANTRY), *range);
    standable.Run(5, 4, 6);
    std::vector<HexPoint> hits = HitHexes(standable);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), HexPoint{7, 4}), 0);
    // The walk ends after ring 4, the first ring without a reachable hex.
    EXPECT_EQ(standable.ringCounter, 4);
    for (HexPoint hex : hits)
        EXPECT_LE(HexDistance(hex, {5, 4}), 3);

    // From another start, over its own range.
    VRHCBasingHexSearch basing(0, 0, 2, 4, 1, field.fx.Weapon(FW_INFANTRY));
    basing.RunAt(2, 4, 1);
    EXPECT_EQ(HitHexes(basing)[0], (HexPoint{2, 4}));
    EXPECT_EQ(basing.GetHits().GetCount(), 7);
}

// A fighter at (5, 4) that intercepts 2 hexes far on the high layer hides out of 2 of the interception
// zones hostile to the main enemy (here its own country's, at (7, 4)); nearest the enemy home first.
TEST_F(HomeCostTest, HiddenFreeHexesKeepAwayFromZones)
{
    field.fx.game.GetTroop(0, 0)->SetStatus(0);
    field.fx.game.SetOccupant(5, 4, AL_GROUND, 0, 0);
    field.fx.Weapon(FW_FIGHTER).intercept[AL_HIGH] = 2;
    field.fx.PlaceTroop(0, 1, FW_FIGHTER, 5, 4);
    field.fx.game.interceptGrid = std::make_unique<VRHCInterceptGrid>(field.fx.game, 11, 9);
    field.fx.game.interceptGrid->Mark(0, 7, 4, AL_HIGH, false, 0, ZO_OWN);
    std::unique_ptr<VRHCMoveRange> range = field.TroopRange(0, 1, 3);
    VRHCHiddenFreeHexSearch search(*range, 0, 1);
    search.Run(5, 4, 3);
    std::vector<HexPoint> hits = HitHexes(search);
    ASSERT_FALSE(hits.empty());
    for (HexPoint hex : hits)
        EXPECT_GT(HexDistance(hex, {7, 4}), 2) << hex.col << "," << hex.row;
    EXPECT_EQ(std::count(hits.begin(), hits.end(), HexPoint{5, 4}), 0);   // its own layer is taken there
    std::vector<int> values = HitValues(search);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values[0], field.fx.game.GetHomeMoveCost(1, FM_AIR, hits[0].col, hits[0].row));
}

// An air troop's safe stops: never nearer the enemy home than the best so far is skipped, so the hits
// end at the lowest home cost; its ties lead and are shuffled, one draw each. A reconnaissance plane
// also keeps out of an enemy fighter's reach.
TEST_F(HomeCostTest, SafeAirStopsNearestTheEnemyHome)
{
    field.fx.game.GetTroop(0, 0)->SetStatus(0);
    field.fx.game.SetOccupant(5, 4, AL_GROUND, 0, 0);
    field.fx.PlaceTroop(0, 1, FW_FIGHTER, 5, 4);
    field.SetHome(1, {5, 0});
    std::unique_ptr<VRHCMoveRange> range = field.TroopRange(0, 1, 3);
    int lowest = 10000;
    int ties = 0;
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 11; ++col) {
            if (range->GetReachCost(col, row, -1) < 0 || HexPoint{col, row} == HexPoint{5, 4})
                continue;
            int home = field.fx.game.GetHomeMoveCost(1, FM_AIR, col, row);
            ties = home < lowest ? 1 : home == lowest ? ties + 1 : ties;
            lowest = std::min(lowest, home);
        }
    int before = field.PoolCell();
    RecordingDrawLog log(field.fx.game.randomPool);
    VRHCSafeAirStopHexSearch search(0, 1, range.get());
    search.RunAt(5, 4, 3);
    std::vector<int> values = HitValues(search);
    ASSERT_GE(values.size(), static_cast<size_t>(ties));
    EXPECT_EQ(ties, 2);   // (4, 1) and (5, 1) lie 1 from the home
    EXPECT_EQ(std::count(values.begin(), values.end(), lowest), ties);
    EXPECT_EQ(values[0], lowest);
    EXPECT_EQ(log.Callers(), std::vector<std::string>(ties > 1 ? static_cast<size_t>(ties) : 0, "VRHCSafeAirStopHexSearch"));
    EXPECT_TRUE(log.Consecutive(before));

    field.fx.Weapon(FW_FIGHTER).weaponType = 8;   // 偵察機
    field.fx.PlaceTroop(1, 0, FW_FIGHTER, 9, 4);
    field.SetHome(1, {10, 4});
    range = field.TroopRange(0, 1, 3);
    VRHCSafeAirStopHexSearch wary(0, 1, range.get());
    wary.RunAt(5, 4, 3);
    ASSERT_FALSE(HitHexes(wary).empty());
    for (HexPoint hex : HitHexes(wary))
        EXPECT_GT(HexDistance(hex, {9, 4}), 3) << hex.col << "," << hex.row;
}

// Only the searches whose rules draw move the shared pool: every other one, run where it has hits,
// leaves the pool where it was, so peers that run it at different moments still draw alike.
TEST_F(HomeCostTest, SearchesWithoutDrawsLeaveThePoolAlone)
{
    field.fx.AddBuilding(FT_CITY, 0, 7, 4);
    field.fx.AddBuilding(FT_CITY, 1, 4, 5).durability = 5;
    std::unique_ptr<VRHCMoveRange> range = field.TroopRange(0, 0, 3, true);
    RecordingDrawLog log(field.fx.game.randomPool);
    int hits = 0;
    auto run = [&](VRHCHexSearch& search) {
        search.Run(5, 4, 3);
        hits += search.GetHits().GetCount();
    };
    VRHCHiddenFreeHexSearch hidden(*range, 0, 0);
    run(hidden);
    VRHCSpacedHexSearch spaced(*range, 0, 0);
    run(spaced);
    VRHCBestSafeStopHexSearch bestSafe(0, *range);
    run(bestSafe);
    VRHCStopHexWithinCostSearch within(0, 3, *range);
    run(within);
    VRHCReachableHexSearch reachable(*range);
    run(reachable);
    VRHCStandableHexSearch standable(0, field.fx.Weapon(FW_INFANTRY), *range);
    run(standable);
    VRHCBuildingScoreSearch score(0, 0, -1, range.get());
    run(score);
    VRHCBuildingByOwnerSearch byOwner(0, 0, -1, range.get());
    byOwner.SelectUnownedAndOther();
    run(byOwner);
    VRHCServiceBuildingSearch service(0, 0, -1, range.get());
    run(service);
    VRHCRearmBuildingSearch rearm(0, 0, -1, range.get());
    run(rearm);
    VRHCCaptureTargetSearch beyondLimit(0, 0, -1, 1 << 0 | 1 << 1, 0, range.get());
    run(beyondLimit);
    VRHCRepairTargetSearch nearRepair(0, 0, -1, range.get());
    run(nearRepair);
    VRHCExtremeCostHexSearch extreme(*range, true);
    run(extreme);
    VRHCUncontestedHexSearch uncontested(0, *range);
    run(uncontested);
    VRHCSafeStopHexSearch safe(*range);
    run(safe);
    VRHCCheapestStopHexSearch cheapest(*range, 0);
    run(cheapest);
    VRHCSecondRangeStopHexSearch second(0, *range, *range);
    run(second);
    VRHCRoadSearch roads(0);
    roads.CollectGoalsFrom(5, 4);
    EXPECT_GT(hits, 20);
    EXPECT_TRUE(log.draws.empty()) << log.Callers().front();
}

} // namespace
