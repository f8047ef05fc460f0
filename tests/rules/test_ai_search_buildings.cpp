// The computer player's building and partner searches on a field with buildings of every owner class
// two hexes from own infantry, and the draws of those that draw.
#include "ai_search_buildings.h"
#include "ai_search_fixture.h"
#include "ai_search_stops.h"
#include "rule_option.h"
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr HexPoint TROOP{5, 4};
constexpr HexPoint UNOWNED{7, 4};   // building 0
constexpr HexPoint ENEMY{3, 4};     // building 1, country 1's
constexpr HexPoint OWN{5, 6};       // building 2
constexpr HexPoint ALLIED{6, 2};    // building 3, country 2's

// Own infantry (3 moves) at (5, 4); country 1, its main enemy, has its home at (10, 4).
class BuildingSearchTest : public ::testing::Test {
protected:
    BuildingSearchTest() : field(11, 9)
    {
        field.fx.PlaceTroop(0, 0, FW_INFANTRY, TROOP.col, TROOP.row);
        field.fx.game.countryTables.countries[0].mainEnemy = 1;
        field.SetHome(1, {10, 4});
        field.fx.AddBuilding(FT_CITY, 0, UNOWNED.col, UNOWNED.row);
        field.fx.AddBuilding(FT_AIRPORT, 2, ENEMY.col, ENEMY.row);
        field.fx.AddBuilding(FT_CITY, 1, OWN.col, OWN.row);
        field.fx.AddBuilding(FT_CITY, 3, ALLIED.col, ALLIED.row);
        range = field.TroopRange(0, 0, 3);
    }
    BuildingRecord& Building(int index) { return field.fx.game.map.buildings[static_cast<size_t>(index)]; }

    AiSearchFixture field;
    std::unique_ptr<VRHCMoveRange> range;
};

// City: income 100, housing 3; airport: income 50, housing 6; a mission target within five moves
// adds 1000.
TEST_F(BuildingSearchTest, WorthOfUnownedAndEnemyBuildings)
{
    PlaceNameRecord place{};
    strcpy(place.name, "target");
    place.col = UNOWNED.col;
    place.row = UNOWNED.row;
    place.targetFlag = 1;
    int slot = field.fx.game.AddPlaceName(place);
    ASSERT_GE(slot, 0);
    field.fx.game.GetOccupancyCell(UNOWNED.col, UNOWNED.row)->placeName = static_cast<uint16_t>(slot + 1);

    VRHCBuildingScoreSearch score(0, 0, -1, range.get());
    score.RunFromTroop();
    EXPECT_EQ(HitHexes(score), (std::vector<HexPoint>{UNOWNED, ENEMY}));
    EXPECT_EQ(HitValues(score), (std::vector<int>{100 + 300 + 1000, 50 + 600}));
    EXPECT_EQ(score.GetHits()[0].extra, 1);
}

TEST_F(BuildingSearchTest, OwnerClassesFarthestFromTheEnemyHomeFirst)
{
    struct Case {
        const char* name;
        bool unowned, allied, own, other;
        std::vector<HexPoint> expected;
    };
    const Case cases[] = {
        {"unowned and other", true, false, false, true, {ENEMY, UNOWNED}},
        {"own", false, false, true, false, {OWN}},
        {"allied", false, true, false, false, {ALLIED}},
        {"none", false, false, false, false, {}},
    };
    for (const Case& c : cases) {
        VRHCBuildingByOwnerSearch search(0, 0, -1, range.get());
        search.unowned = c.unowned;
        search.allied = c.allied;
        search.own = c.own;
        search.other = c.other;
        search.RunFromTroop();
        EXPECT_EQ(HitHexes(search), c.expected) << c.name;
    }
    VRHCBuildingByOwnerSearch selected(0, 0, -1, range.get());
    selected.SelectUnownedAndOther();
    selected.RunFromTroop();
    EXPECT_EQ(HitValues(selected), (std::vector<int>{7, 3}));   // home costs from (10, 4)
}

// Two unowned buildings: the sort draws (0..3) per entry and, on a 0, the entry to swap with.
TEST_F(BuildingSearchTest, ReachableBuildingsSwapAtRandom)
{
    VRHCReachableBuildingSearch enemy(0, 0, range.get());
    enemy.enemyFlag = 1;
    int before = field.PoolCell();
    enemy.RunFromTroop();
    EXPECT_EQ(HitHexes(enemy), (std::vector<HexPoint>{ENEMY}));
    EXPECT_EQ(field.PoolCell(), before);   // one hit: no draw

    Building(2).owner = 0;   // the own city becomes unowned: cost 2 like (7, 4)
    // Sorted ascending, the later of equal costs first: {OWN, UNOWNED}. The first entry rolls 0 and
    // swaps with entry 1; the second rolls 2 and stays.
    ScriptPool(field.fx.game.randomPool, {0, 1, 2});
    RecordingDrawLog log(field.fx.game.randomPool);
    VRHCReachableBuildingSearch unowned(0, 0, range.get());
    unowned.RunFromTroop();
    EXPECT_EQ(HitHexes(unowned), (std::vector<HexPoint>{UNOWNED, OWN}));
    EXPECT_EQ(log.Draws(), (std::vector<LoggedDraw>{{"VRHCReachableBuildingSearch", 0, 3, 0},
                                                    {"VRHCReachableBuildingSearch", 0, 1, 1},
                                                    {"VRHCReachableBuildingSearch", 0, 3, 2}}));
    EXPECT_TRUE(log.Consecutive(0));
}

// Below the ring limit each target draws (1..9) in ring order; from it on none is drawn.
TEST_F(BuildingSearchTest, CaptureTargetsAndTheirDraws)
{
    int mask = 1 << 0 | 1 << 2;   // unowned and country 1's
    struct Case {
        int ringLimit;
        int draws;
        std::vector<int> values;
    };
    // Ring limit 3: the draws 9 and 1 scale it to 2 and 0 (rounded down); limit 2: ten times the limit.
    for (const Case& c : {Case{3, 2, {2 + 0, 2 + 2}}, Case{2, 0, {2 + 20, 2 + 20}}}) {
        ScriptPool(field.fx.game.randomPool, {8, 0});
        int before = field.PoolCell();
        RecordingDrawLog log(field.fx.game.randomPool);
        VRHCCaptureTargetSearch search(0, 0, -1, mask, c.ringLimit, range.get());
        search.RunFromTroop();
        ASSERT_EQ(search.GetHits().GetCount(), 2) << c.ringLimit;
        EXPECT_EQ(field.PoolCell() - before, c.draws) << c.ringLimit;
        EXPECT_EQ(log.Callers(), std::vector<std::string>(static_cast<size_t>(c.draws), "VRHCCaptureTargetSearch"));
        EXPECT_TRUE(log.Consecutive(before));
        if (c.draws)
            EXPECT_EQ(log.Draws(), (std::vector<LoggedDraw>{{"VRHCCaptureTargetSearch", 1, 9, 9},
                                                            {"VRHCCaptureTargetSearch", 1, 9, 1}}));
        EXPECT_EQ(HitValues(search), c.values) << c.ringLimit;
        EXPECT_EQ(search.GetHits()[0].extra, PackHexLong({search.GetHits()[0].col, search.GetHits()[0].row}));
    }

    // An allied troop on the unowned city keeps it off; a capital is no target without rule 34.
    field.fx.PlaceTroop(2, 0, FW_INFANTRY, UNOWNED.col, UNOWNED.row);
    field.fx.Terrain(FT_AIRPORT).kind = TK_CAPITAL;
    VRHCCaptureTargetSearch none(0, 0, -1, mask, 2, range.get());
    none.RunFromTroop();
    EXPECT_EQ(none.GetHits().GetCount(), 0);
    field.fx.SetRule(RO_CAPITAL_DESTRUCTION, 1);
    VRHCCaptureTargetSearch capital(0, 0, -1, mask, 2, range.get());
    capital.RunFromTroop();
    EXPECT_EQ(HitHexes(capital), (std::vector<HexPoint>{ENEMY}));
}

// A ground troop takes a bridge from beside it: the hit is the hex next to it, the extra the bridge.
TEST_F(BuildingSearchTest, BridgesAreTakenFromBeside)
{
    field.fx.game.map.buildings.clear();
    memset(field.fx.game.map.occupancy.get(), 0, sizeof(OccupancyCell) * MAP_MAX_HEXES);
    field.fx.PlaceTroop(0, 0, FW_INFANTRY, TROOP.col, TROOP.row);
    field.fx.AddBuilding(FT_BRIDGE_BUILDING, 0, 7, 4).durability = 10;
    range = field.TroopRange(0, 0, 3);
    VRHCCaptureTargetSearch search(0, 0, -1, 1, 0, range.get());
    search.RunFromTroop();
    std::vector<HexPoint> hits = HitHexes(search);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), HexPoint{7, 4}), 0);
    ASSERT_FALSE(hits.empty());
    for (int i = 0; i < search.GetHits().GetCount(); ++i) {
        EXPECT_EQ(HexDistance(hits[static_cast<size_t>(i)], {7, 4}), 1);
        EXPECT_EQ(search.GetHits()[i].extra, PackHexLong({7, 4}));
    }
}

TEST_F(BuildingSearchTest, RepairTargetsByOwnerAndDistance)
{
    for (int index : {0, 1, 2, 3})
        Building(index).durability = 5;
    VRHCRepairTargetSearch search(0, 0, -1, range.get());
    search.RunFromTroop();
    EXPECT_EQ(HitHexes(search), (std::vector<HexPoint>{OWN, ALLIED, UNOWNED}));
    EXPECT_EQ(HitValues(search), (std::vector<int>{2, 102, 202}));

    // In the own territory only: the unowned and allied buildings need the country's territory.
    field.fx.Cell(UNOWNED.col, UNOWNED.row).territoryOwner = 1;
    VRHCRepairTargetSearch territory(0, 0, -1, range.get());
    territory.ownTerritory = 1;
    territory.RunFromTroop();
    EXPECT_EQ(HitHexes(territory), (std::vector<HexPoint>{OWN, UNOWNED}));

    // Farther than the move points: the cost is scaled by a draw (70..100) and 300 added.
    std::unique_ptr<VRHCMoveRange> wide = field.TroopRange(0, 0, 6);
    field.fx.AddBuilding(FT_CITY, 1, 9, 4).durability = 5;
    // A pool of zero bytes draws the low end, 70: the cost 4 scales to 2 (rounded down).
    ScriptPool(field.fx.game.randomPool, {});
    RecordingDrawLog log(field.fx.game.randomPool);
    VRHCRepairTargetSearch distant(0, 0, -1, wide.get());
    distant.RunAt(TROOP.col, TROOP.row, 6);
    EXPECT_EQ(log.Draws(), (std::vector<LoggedDraw>{{"VRHCRepairTargetSearch", 70, 100, 70}}));
    EXPECT_EQ(HitValues(distant).back(), 2 + 3 + 300);
    EXPECT_EQ(HitHexes(distant).back(), (HexPoint{9, 4}));
}

TEST_F(BuildingSearchTest, ServiceAndRearmBuildings)
{
    VRHCServiceBuildingSearch service(0, 0, -1, range.get());
    service.RunFromTroop();
    // Cities replenish ground troops for their owner and (by default) allies; the airport is an enemy's.
    std::vector<HexPoint> hits = HitHexes(service);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), OWN), 1);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), ENEMY), 0);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), UNOWNED), 0);

    VRHCRearmBuildingSearch rearm(0, 0, -1, range.get());
    rearm.RunFromTroop();
    hits = HitHexes(rearm);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), OWN), 1);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), UNOWNED), 0);
    Building(0).terrainId = 41;   // an army base rearms whoever owns it
    VRHCRearmBuildingSearch armyBase(0, 0, -1, range.get());
    armyBase.RunFromTroop();
    hits = HitHexes(armyBase);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), UNOWNED), 1);
}

TEST_F(BuildingSearchTest, MergePartnersThatHaveActed)
{
    TroopRecord& self = *field.fx.game.GetTroop(0, 0);
    memset(self.members + 2, 0, sizeof self.members - 2);   // 2 members
    TroopRecord& partner = field.fx.PlaceTroop(0, 1, FW_INFANTRY, 6, 4);
    memset(partner.members + 1, 0, sizeof partner.members - 1);   // 1 member
    range = field.TroopRange(0, 0, 3);
    struct Case {
        uint16_t partnerFlags;
        int selfMembers;
        bool hit;
    };
    const Case cases[] = {
        {TF_ACTED, 2, true},
        {0, 2, false},            // has not acted yet
        {TF_ACTED, 3, true},      // 3 + 1: the unit size, the last accepted
        {TF_ACTED, 4, false},     // a full troop merges with nobody
    };
    for (const Case& c : cases) {
        partner.flags = c.partnerFlags;
        for (int i = 0; i < TROOP_MEMBERS; ++i)
            self.members[i] = static_cast<uint8_t>(i < c.selfMembers ? 10 : 0);
        VRHCMergePartnerSearch search(0, 0, range.get());
        search.RunFromTroop();
        ASSERT_EQ(search.GetHits().GetCount(), c.hit ? 1 : 0) << c.selfMembers << " " << c.partnerFlags;
        if (c.hit) {
            EXPECT_EQ(search.GetHits()[0].value, c.selfMembers + 1);
            EXPECT_EQ(search.GetHits()[0].extra, PackTroopId({0, 1}));
        }
    }
}

// About the unowned city (radius 3): stoppable hexes other than the city and the excluded hex, the
// nearest to the main enemy's home first.
TEST_F(BuildingSearchTest, ApproachHexesAboutTheTarget)
{
    field.fx.SetRule(RO_HOUSING, 1);   // the home hex is not kept free
    VRHCApproachHexSearch search(0, 0, -1, 0, 8, 4, range.get());
    search.RunAtTargetBuilding();
    std::vector<HexPoint> hits = HitHexes(search);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(std::count(hits.begin(), hits.end(), UNOWNED), 0);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), HexPoint{8, 4}), 0);
    std::vector<int> values = HitValues(search);
    EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));
    EXPECT_EQ(values[0], 10000 - field.fx.game.GetHomeMoveCost(1, FM_INFANTRY, hits[0].col, hits[0].row));
    for (HexPoint hex : hits)
        EXPECT_LE(HexDistance(hex, TROOP), 3);

    // In single-best mode a hex is kept only when it is worth more than the best so far.
    VRHCApproachHexSearch single(0, 0, -1, 0, 8, 4, range.get());
    single.singleBest = 1;
    single.RunAtTargetBuilding();
    std::vector<int> rising = HitValues(single);
    EXPECT_TRUE(std::is_sorted(rising.rbegin(), rising.rend()));
    EXPECT_EQ(rising[0], values[0]);
}

// A fighter lands at an own airport in reach: a building (kind 1) that refuels fixed-wing planes.
TEST_F(BuildingSearchTest, LandingPlaces)
{
    field.fx.PlaceTroop(0, 1, FW_FIGHTER, TROOP.col, TROOP.row);
    Building(1).owner = 1;   // the airport is now the country's own
    std::unique_ptr<VRHCMoveRange> air = field.TroopRange(0, 1, 8);
    VRHCLandingPlaceSearch landing(0, 1, *air, 8, BC_FIXED_WING);
    landing.supplierAllowed = 0;
    landing.Run(TROOP.col, TROOP.row, 8);
    EXPECT_EQ(landing.place, ENEMY);
    EXPECT_EQ(landing.kind, VRHCLandingPlaceSearch::KIND_BUILDING);

    VRHCLandingPlaceSearch tooFar(0, 1, *air, 1, BC_FIXED_WING);
    tooFar.supplierAllowed = 0;
    tooFar.Run(TROOP.col, TROOP.row, 8);
    EXPECT_EQ(tooFar.place, (HexPoint{-1, -1}));
    EXPECT_EQ(tooFar.kind, -1);
}

// On the way to the airport a fighter meets, first in ring order, an own carrier with room at sea
// (kind 2) or, where its layer is free, the hex beside an own tanker (kind 0).
TEST_F(BuildingSearchTest, LandingOnCarriersAndBesideSuppliers)
{
    field.fx.PlaceTroop(0, 1, FW_FIGHTER, TROOP.col, TROOP.row);
    Building(1).owner = 1;
    field.fx.Cell(6, 4).terrainId = FT_SEA;
    field.fx.PlaceTroop(0, 2, FW_CARRIER, 6, 4);
    std::unique_ptr<VRHCMoveRange> air = field.TroopRange(0, 1, 8);
    VRHCLandingPlaceSearch carrier(0, 1, *air, 8, BC_FIXED_WING);
    carrier.minimumRing = 1;
    carrier.Run(TROOP.col, TROOP.row, 8);
    EXPECT_EQ(carrier.place, (HexPoint{6, 4}));
    EXPECT_EQ(carrier.kind, VRHCLandingPlaceSearch::KIND_CARRIER);
    EXPECT_EQ(carrier.carrierSlot, 2);

    field.fx.game.GetTroop(0, 2)->SetStatus(0);
    field.fx.game.SetOccupant(6, 4, AL_SEA, 0, 0);
    field.fx.PlaceTroop(0, 3, FW_TANKER, 7, 4);
    air = field.TroopRange(0, 1, 8);
    VRHCLandingPlaceSearch supplier(0, 1, *air, 8, BC_FIXED_WING);
    supplier.minimumRing = 1;
    supplier.Run(TROOP.col, TROOP.row, 8);
    EXPECT_EQ(supplier.place, (HexPoint{6, 4}));
    EXPECT_EQ(supplier.kind, VRHCLandingPlaceSearch::KIND_SUPPLIER);
}

} // namespace
