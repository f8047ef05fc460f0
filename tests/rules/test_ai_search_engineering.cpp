// The computer player's engineering, mine and missile searches, and the small searches nested in
// others, on a forest field (the fixture's plains, terrain 0, are no target ground).
#include "ai_search_engineering.h"
#include "ai_search_fixture.h"
#include "ai_search_nested.h"
#include "hex_grids.h"
#include "rule_option.h"
#include <gtest/gtest.h>

namespace {

constexpr int WEST_EAST_LINK = 2;   // link index of a bridge open to the west and the east
constexpr int SW_NE_LINK = 0;

class EngineeringSearchTest : public ::testing::Test {
protected:
    EngineeringSearchTest() : field(9, 5)
    {
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 9; ++col)
                field.fx.Cell(col, row).terrainId = FT_FOREST;
    }
    void TemporaryBridge(int col, int row, int link, int durability)
    {
        field.fx.Cell(col, row).terrainId = FT_BRIDGE;
        field.fx.Cell(col, row).variant = static_cast<uint16_t>(link);
        BridgeRecord bridge{};
        bridge.col = col;
        bridge.row = row;
        bridge.durability = static_cast<uint8_t>(durability);
        field.fx.game.map.bridges.push_back(bridge);
    }
    AiSearchFixture field;
};

TEST_F(EngineeringSearchTest, BridgeTargetsOpenEndsAndWorthyStacks)
{
    TemporaryBridge(4, 2, WEST_EAST_LINK, 5);
    TemporaryBridge(0, 2, WEST_EAST_LINK, 5);      // its west end leads off the map
    field.fx.Cell(5, 2).terrainId = FT_BRIDGE;     // a bridge hex without a record that does not link back
    field.fx.Cell(5, 2).variant = SW_NE_LINK;
    struct Case {
        int durabilityLimit;
        std::vector<HexPoint> expected;
    };
    for (const Case& c : {Case{5, {{4, 2}, {0, 2}}}, Case{4, {}}}) {
        VRHCBridgeTargetSearch search(0, c.durabilityLimit, 1);
        search.Run(4, 2, 4);
        std::vector<HexPoint> hits = HitHexes(search);
        std::sort(hits.begin(), hits.end(), [](HexPoint a, HexPoint b) { return a.col > b.col; });
        EXPECT_EQ(hits, c.expected) << c.durabilityLimit;
    }

    // Mode 0: an enemy ground stack worth more than 799 (members x price) on the bridge.
    struct Stack {
        int country;
        int weapon;
        bool hit;
    };
    const Stack stacks[] = {
        {1, FW_TANK, true},        // 4 x 500
        {1, FW_INFANTRY, false},   // 4 x 100
        {2, FW_TANK, false},       // allied
    };
    for (const Stack& s : stacks) {
        field.fx.PlaceTroop(s.country, 0, s.weapon, 4, 2);
        VRHCBridgeTargetSearch worth(0, 5, 0);
        worth.Run(4, 2, 0);
        std::vector<int> expected;
        if (s.hit)
            expected.push_back(2000);
        EXPECT_EQ(HitValues(worth), expected) << s.country << " " << s.weapon;
        field.fx.game.SetOccupant(4, 2, AL_GROUND, 0, 0);
        field.fx.game.GetTroop(s.country, 0)->SetStatus(0);
    }
}

// A known land mine at (4, 2) between sea hexes NW, NE, SW and SE: it closes the passage W-E. An own
// infantry troop at (1, 2) reaches the west neighbour (3, 2) for 4 on the second grid.
TEST_F(EngineeringSearchTest, MinesThatClosePassages)
{
    field.fx.PlaceTroop(0, 0, FW_INFANTRY, 1, 2);
    MapCellRecord& mine = field.fx.Cell(4, 2);
    struct Case {
        const char* name;
        bool chokepoint;
        uint8_t mapKnownBy;
        uint8_t knownBy;
        bool landFlag;
        int limit;
        bool hit;
    };
    const Case cases[] = {
        {"a passage the map shows closed", true, 1, 1, true, 4, true},
        {"open ground the map shows", false, 1, 1, true, 4, false},
        {"open ground, not on the map", false, 0, 1, true, 4, true},
        {"without the land flag", true, 1, 1, false, 4, false},
        {"unknown to the country", true, 1, 0, true, 4, false},
        {"approach beyond the limit", true, 1, 1, true, 3, false},
    };
    for (const Case& c : cases) {
        for (int direction : {DIR_NW, DIR_NE, DIR_SW, DIR_SE}) {
            HexPoint n = StepHex(4, 2, direction);
            field.fx.Cell(n.col, n.row).terrainId = c.chokepoint ? FT_SEA : FT_FOREST;
        }
        mine.mineKind = MINE_LAND;
        mine.mineCount = 1;
        mine.mapMineKnownBy = c.mapKnownBy;
        mine.mineKnownBy = c.knownBy;
        std::unique_ptr<VRHCMoveRange> range = field.TroopRange(0, 0, 20, true);
        VRHCMineClearingTargetSearch search(0, *range, c.limit);
        search.landFlag = c.landFlag ? 1 : 0;
        search.Run(1, 2, 6);
        std::vector<HexPoint> expected;
        if (c.hit)
            expected.push_back({4, 2});
        EXPECT_EQ(HitHexes(search), expected) << c.name;
        if (c.hit) {
            EXPECT_EQ(search.GetHits()[0].value, 4) << c.name;
        }
    }
}

// Known land mines at (4, 2), (5, 2) and (4, 3): each of the three counts three with its neighbours.
TEST_F(EngineeringSearchTest, MinefieldTargetsMostMinesFirst)
{
    for (HexPoint hex : {HexPoint{4, 2}, HexPoint{5, 2}, HexPoint{4, 3}}) {
        field.fx.Cell(hex.col, hex.row).mineKind = MINE_LAND;
        field.fx.Cell(hex.col, hex.row).mineKnownBy = 1 << 0;
    }
    int before = field.PoolCell();
    RecordingDrawLog log(field.fx.game.randomPool);
    VRHCMinefieldTargetSearch around(0, true);
    around.minimumRing = 2;
    around.Run(1, 2, 7);
    std::vector<HexPoint> hits = HitHexes(around);
    ASSERT_GE(hits.size(), 3u);
    std::vector<HexPoint> leading(hits.begin(), hits.begin() + 3);
    std::sort(leading.begin(), leading.end(), [](HexPoint a, HexPoint b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    EXPECT_EQ(leading, (std::vector<HexPoint>{{4, 2}, {5, 2}, {4, 3}}));
    EXPECT_EQ(HitValues(around)[2], 3);
    EXPECT_EQ(HitValues(around)[3], 2);
    // The three leading ties are shuffled: one draw (0..2) each.
    EXPECT_EQ(log.Callers(), std::vector<std::string>(3, "VRHCMinefieldTargetSearch"));
    EXPECT_TRUE(log.Consecutive(before));

    // Each hex alone holds one mine: fewer than two, no target.
    VRHCMinefieldTargetSearch alone(0, false);
    alone.Run(1, 2, 7);
    EXPECT_EQ(alone.GetHits().GetCount(), 0);

    // Mines on a pact partner's ground are not counted when its territory is left out.
    field.fx.game.countryTables.countries[0].pactMask = 1 << 1;
    field.fx.game.countryTables.countries[1].pactMask |= 1 << 0;
    field.fx.Cell(5, 2).territoryOwner = 2;
    VRHCMinefieldTargetSearch withoutPact(0, true);
    withoutPact.includePactTerritory = 0;
    withoutPact.Run(1, 2, 7);
    EXPECT_EQ(HitValues(withoutPact)[0], 2);
}

// Enemy tanks about (6, 2): the missile fires where four of the hex and its neighbours hold them.
TEST_F(EngineeringSearchTest, CrowdedHexesForAMissile)
{
    const HexPoint tanks[] = {{6, 2}, {5, 2}, {7, 2}, {6, 1}};
    auto place = [&](int slot) {
        TroopRecord& tank = field.fx.PlaceTroop(1, slot, FW_TANK, tanks[slot].col, tanks[slot].row);
        tank.startCol = static_cast<uint8_t>(tanks[slot].col);
        tank.startRow = static_cast<uint8_t>(tanks[slot].row);
    };
    for (int slot = 0; slot < 3; ++slot)
        place(slot);
    VRHCCrowdedHexSearch three(0, FW_MISSILE, 1, 2);
    three.Run();
    EXPECT_EQ(three.GetHits().GetCount(), 0);
    place(3);
    VRHCCrowdedHexSearch four(0, FW_MISSILE, 1, 2);
    four.Run();
    std::vector<HexPoint> hits = HitHexes(four);
    ASSERT_EQ(std::count(hits.begin(), hits.end(), HexPoint{6, 2}), 1);
    for (int i = 0; i < four.GetHits().GetCount(); ++i)
        EXPECT_EQ(four.GetHits()[i].value, HexDistance(hits[static_cast<size_t>(i)], {1, 2}));

    // With the missile phase, a tank that moved 3 hexes since it no longer counts.
    field.fx.SetRule(RO_MISSILE_PHASE, 1);
    field.fx.game.GetTroop(1, 0)->startCol = 3;
    VRHCCrowdedHexSearch moved(0, FW_MISSILE, 1, 2);
    moved.Run();
    hits = HitHexes(moved);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), HexPoint{6, 2}), 0);
}

// A temporary bridge standing on land all round: taking it leaves its neighbours joined, so it is a
// target, approached from its cheapest neighbour. On allied ground nothing is.
TEST_F(EngineeringSearchTest, BridgeApproachKeepsTheLandJoined)
{
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 9; ++col)
            field.fx.Cell(col, row).territoryOwner = 2;   // country 1's ground: hostile
    TemporaryBridge(5, 2, WEST_EAST_LINK, 5);
    field.fx.PlaceTroop(0, 0, FW_INFANTRY, 2, 2);
    std::unique_ptr<VRHCMoveRange> range = field.TroopRange(0, 0, 10);
    VRHCBridgeApproachSearch search(0, *range, 10);
    search.Run(2, 2, 4);
    ASSERT_EQ(HitHexes(search), (std::vector<HexPoint>{{4, 2}}));
    EXPECT_EQ(search.GetHits()[0].value, range->GetReachCost(4, 2, -1));
    EXPECT_EQ(search.GetHits()[0].extra, PackHexLong({5, 2}));

    VRHCBridgeApproachSearch tooDear(0, *range, range->GetReachCost(4, 2, -1) - 1);
    tooDear.Run(2, 2, 4);
    EXPECT_EQ(tooDear.GetHits().GetCount(), 0);

    field.fx.Cell(5, 2).territoryOwner = 3;   // allied
    VRHCBridgeApproachSearch allied(0, *range, 10);
    allied.Run(2, 2, 4);
    EXPECT_EQ(allied.GetHits().GetCount(), 0);
}

TEST_F(EngineeringSearchTest, BuildRouteOnDryLandFindsNothing)
{
    field.fx.PlaceTroop(0, 0, FW_ENGINEERS, 4, 2);
    std::unique_ptr<VRHCMoveRange> range = field.TroopRange(0, 0, 2);
    VRHCBuildRouteSearch search(0, 0, *range, 0, *range);
    search.Run(4, 2, 9);
    EXPECT_EQ(search.GetHits().GetCount(), 0);
    // Forest costs 2 on foot: ring 1 is reached, ring 2 is not, and the walk ends there.
    EXPECT_EQ(search.ringCounter, 2);
}

// ---- nested searches ----

TEST_F(EngineeringSearchTest, NestedSearchesFindWhatLiesNear)
{
    field.fx.PlaceTroop(0, 0, FW_TANK, 2, 2);          // own, type 22
    field.fx.PlaceTroop(2, 0, FW_INFANTRY, 6, 2);      // allied, can capture
    field.fx.PlaceTroop(1, 0, FW_INFANTRY, 4, 4);      // enemy, can capture
    field.fx.AddBuilding(FT_CITY, 2, 8, 0);            // enemy city
    struct Case {
        const char* name;
        int radius;   // the smallest that finds it
        std::function<bool(int radius)> found;
    };
    const Case cases[] = {
        {"own troop of a weapon type", 2, [](int r) {
             VRHCWeaponTypeTroopSearch s(0, 22);
             s.Run(4, 2, r);
             return s.found != 0;
         }},
        {"allied troop of a weapon type on its layer", 2, [](int r) {
             VRHCAlliedSameTypeSearch s(0, 21, AL_GROUND);
             s.Run(4, 2, r);
             return s.found != 0;
         }},
        {"enemy building", 5, [](int r) {
             VRHCEnemyBuildingNearSearch s(0);
             s.Run(4, 2, r);
             return s.found != 0;
         }},
        {"armed enemy", 2, [](int r) {
             VRHCArmedEnemySearch s(0, TC_GROUND_SOFT);
             s.Run(4, 2, r);
             return s.GetHits().GetCount() == 1 && s.GetHits()[0].extra == PackTroopId({1, 0});
         }},
        {"allied troop of a weapon id", 2, [](int r) {
             VRHCAlliedWeaponTroopSearch s(0, FW_INFANTRY, false);
             s.Run(4, 2, r);
             return s.troopFound != 0;
         }},
        {"enemy capturer", 2, [](int r) {
             VRHCCapturerNearSearch s(0);
             s.acceptEnemies = 1;
             s.Run(4, 2, r);
             return s.found != 0;
         }},
        {"allied capturer", 2, [](int r) {
             VRHCCapturerNearSearch s(0);
             s.acceptAllies = 1;
             s.Run(4, 2, r);
             return s.found != 0;
         }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.found(c.radius - 1)) << c.name;
        EXPECT_TRUE(c.found(c.radius)) << c.name;
    }
    // Only what is accepted: an own capturer is none here (the tank cannot capture).
    VRHCCapturerNearSearch own(0);
    own.acceptOwn = 1;
    own.Run(4, 2, 4);
    EXPECT_EQ(own.found, 0);
}

TEST_F(EngineeringSearchTest, InterceptionZonesAndMarks)
{
    field.fx.game.interceptGrid = std::make_unique<VRHCInterceptGrid>(field.fx.game, 9, 5);
    field.fx.game.interceptGrid->Mark(1, 6, 2, AL_HIGH, false, 0, ZO_ENEMY);
    VRHCInterceptZoneHexSearch zone(0, AL_HIGH);
    zone.Run(4, 2, 2);
    EXPECT_EQ(zone.found, 1);
    VRHCInterceptZoneHexSearch otherLayer(0, AL_LOW);
    otherLayer.Run(4, 2, 2);
    EXPECT_EQ(otherLayer.found, 0);

    std::vector<uint8_t> bits(VRHCAiMapAnalysis::SCOPE_BYTES);
    VRHCScopeMarkSearch scope(bits.data());
    scope.Run(4, 2, 1);
    int set = 0;
    for (uint8_t byte : bits)
        set += std::popcount(byte);
    EXPECT_EQ(set, 7);
    EXPECT_TRUE(bits[(4 + 2 * 256) / 8] & 1 << ((4 + 2 * 256) % 8));
}

// An enemy fighter (air missiles, range 3) endangers every hex within 3 of it; an allied one nothing.
TEST_F(EngineeringSearchTest, AirDangerMap)
{
    field.fx.PlaceTroop(1, 0, FW_FIGHTER, 2, 2);
    field.fx.PlaceTroop(2, 0, FW_FIGHTER, 8, 4);
    std::vector<uint8_t> map(9 * 5);
    BuildAirDangerMap(field.fx.game, 0, map);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 9; ++col) {
            bool inReach = HexDistance({col, row}, {2, 2}) <= 3;
            EXPECT_EQ(map[static_cast<size_t>(col + row * 9)], inReach ? 1 : 0) << col << "," << row;
        }
    }
}

} // namespace
