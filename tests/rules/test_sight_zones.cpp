// Sight marks and the visibility of troops under rule options 3, 4 and 10; interception and jamming
// zones; transport-target marks, jamming bits and the per-turn cell flags.
#include "combat_values.h"
#include "fixture_game.h"
#include "hex_grids.h"
#include "open_field.h"
#include "rule_option.h"
#include "sight_zones.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Viewers and targets mostly share one row, where the distance between two hexes is simply the
// difference of their columns.
constexpr int WIDTH = 12;
constexpr int HEIGHT = 7;
constexpr int ROW = 3;
constexpr int VIEWER_COL = 1;

class SightTest : public ::testing::Test {
protected:
    // Also called by hand inside the loops below, to give each case a new field and new grids. The
    // grids take the map's size, and both search rules start switched on.
    void SetUp() override
    {
        MakeOpenField(fx, WIDTH, HEIGHT);
        VRHCGame& game = fx.game;
        game.visibilityGrid.reset(new VRHCVisibilityGrid(game, WIDTH, HEIGHT));
        game.interceptGrid.reset(new VRHCInterceptGrid(game, WIDTH, HEIGHT));
        game.ecmGrid.reset(new VRHCEcmGrid(WIDTH, HEIGHT));
        fx.SetRule(RO_SEARCH, 1);
        fx.SetRule(RO_LAYERED_SEARCH, 1);
    }
    // Country 0's infantry (search range 2) on the row, and country 1's tank `distance` hexes east of it.
    TroopRecord& PlaceViewerAndEnemy(int distance)
    {
        fx.PlaceTroop(0, 0, FW_INFANTRY, VIEWER_COL, ROW);
        return fx.PlaceTroop(1, 0, FW_TANK, VIEWER_COL + distance, ROW);
    }
    // Rebuilds the sight marks first, so changes made directly to troops, weapons or buildings
    // take effect, then asks whether country 0 sees troop 0 of country 1.
    bool EnemyVisible()
    {
        fx.game.ResetVisibilityGrid();
        return fx.game.IsTroopVisibleTo(0, 1, 0);
    }

    FixtureGame fx;
};

// The enemy, with a concealment distance of 1, stands on a concealing hex; rule option 10 as given.
void Conceal(FixtureGame& fx, TroopRecord& enemy, int concealmentRule)
{
    fx.SetRule(RO_CONCEALMENT, concealmentRule);
    fx.Weapon(FW_TANK).concealmentRank = 1;
    // Changes the hex the enemy already stands on, so the troop must be placed before this is
    // called.
    fx.Cell(enemy.col, enemy.row).terrainId = FT_MOUNTAIN;
}

TEST_F(SightTest, EnemyTroopVisibility)
{
    struct Case {
        const char* name;
        int distance;
        // Runs after both troops are placed and before sight is computed, so it may change the
        // enemy's record, its hex, weapon values or rules.
        void (*prepare)(FixtureGame&, TroopRecord& enemy);
        bool visible;
    } cases[] = {
        {"within search range", 2, [](FixtureGame&, TroopRecord&) {}, true},
        {"beyond search range", 3, [](FixtureGame&, TroopRecord&) {}, false},
        {"rule 3 off", 8, [](FixtureGame& fx, TroopRecord&) { fx.SetRule(RO_SEARCH, 0); }, true},
        {"boarded, next to the viewer", 1, [](FixtureGame&, TroopRecord& enemy) { enemy.flags |= TF_BOARDED; }, false},
        {"stealth 2, spotter 2 away", 2, [](FixtureGame& fx, TroopRecord&) { fx.Weapon(FW_TANK).stealthRank = 2; }, true},
        {"stealth 2, spotter 3 away on a seen hex", 3,
         [](FixtureGame& fx, TroopRecord&) {
             // The search range is raised to 3 as well, so the hex itself is seen and the stealth
             // distance of 2 alone hides the tank.
             fx.Weapon(FW_TANK).stealthRank = 2;
             fx.Weapon(FW_INFANTRY).search[AL_GROUND] = 3;
         },
         false},
        {"second stealth distance", 3,
         [](FixtureGame& fx, TroopRecord&) {
             // Again the hex is within sight at 3; the tank stays hidden because the spotter is
             // farther away than this second distance of 1.
             fx.Weapon(FW_TANK).underwaterConcealmentRank = 1;
             fx.Weapon(FW_INFANTRY).search[AL_GROUND] = 3;
         },
         false},
        {"concealing hex, rule 10 off", 2,
         [](FixtureGame& fx, TroopRecord& enemy) { Conceal(fx, enemy, 0); },
         true},
        {"concealing hex, rule 10 on", 2,
         [](FixtureGame& fx, TroopRecord& enemy) { Conceal(fx, enemy, 1); },
         false},
        {"concealment spotted from next door", 1,
         [](FixtureGame& fx, TroopRecord& enemy) { Conceal(fx, enemy, 1); },
         true},
    };
    for (const Case& c : cases) {
        SetUp();
        TroopRecord& enemy = PlaceViewerAndEnemy(c.distance);
        c.prepare(fx, enemy);
        EXPECT_EQ(EnemyVisible(), c.visible) << c.name;
        // Weapon values and the concealment rule are put back by hand, so that one case's stealth
        // or longer search range does not leak into the next.
        fx.Weapon(FW_TANK).stealthRank = 0;
        fx.Weapon(FW_TANK).underwaterConcealmentRank = 0;
        fx.Weapon(FW_TANK).concealmentRank = 0;
        fx.Weapon(FW_INFANTRY).search[AL_GROUND] = 2;
        fx.SetRule(RO_CONCEALMENT, 0);
    }
}

TEST_F(SightTest, AlliedTroopsAreAlwaysVisible)
{
    // The ally stands at the far edge and this test places no troop of country 0, so the
    // visibility comes from the alliance and not from sight.
    fx.PlaceTroop(2, 0, FW_TANK, WIDTH - 1, ROW);
    fx.game.ResetVisibilityGrid();
    EXPECT_TRUE(fx.game.IsTroopVisibleTo(0, 2, 0));
    // Country 1 has nothing nearby, so the ally's hex stays dark for it.
    EXPECT_FALSE(fx.game.visibilityGrid->IsVisibleToSide(1, WIDTH - 1, ROW, AL_GROUND));
}

// A building of country 0 whose terrain sees 1 hex on the ground and 3 high up; country 1's tank 3 hexes away.
TEST_F(SightTest, BuildingSightPerLayerOnlyWithRuleFour)
{
    for (int layered : {1, 0}) {
        SetUp();
        fx.SetRule(RO_LAYERED_SEARCH, layered);
        // Clearing the other layers leaves 3 as the largest value, the one that counts when sight
        // is not split by layer.
        std::fill(std::begin(fx.Terrain(FT_CITY).sight), std::end(fx.Terrain(FT_CITY).sight), 0);
        fx.Terrain(FT_CITY).sight[AL_GROUND] = 1;
        fx.Terrain(FT_CITY).sight[AL_HIGH] = 3;
        BuildingRecord building{};
        building.terrainId = FT_CITY;
        building.owner = 1;
        building.col = VIEWER_COL;
        building.row = ROW;
        fx.game.map.buildings.push_back(building);
        // The cell refers to buildings by index plus one, so 1 means buildings[0]. The owner above
        // is likewise country plus one.
        fx.game.GetOccupancyCell(VIEWER_COL, ROW)->building = 1;
        fx.PlaceTroop(1, 0, FW_TANK, VIEWER_COL + 3, ROW);
        fx.PlaceTroop(1, 1, FW_INFANTRY, VIEWER_COL + 1, ROW);
        // The tank is 3 hexes away on the ground. With rule 4 the ground value of 1 falls short;
        // without it the largest value, 3, reaches it.
        EXPECT_EQ(EnemyVisible(), !layered) << layered;
        // One hex away is within the ground value under either rule. This relies on the marks
        // rebuilt by the check just before.
        EXPECT_TRUE(fx.game.IsTroopVisibleTo(0, 1, 1)) << layered;

        fx.game.map.buildings[0].destroyed = 1;   // a destroyed building sees nothing
        EXPECT_FALSE(EnemyVisible()) << layered;
        fx.game.map.buildings[0].destroyed = 0;
        fx.Weapon(FW_TANK).stealthRank = 3;   // without rule 4 the building spots with its largest value
        // A stealth distance of 3 still allows spotting from 3 hexes, so the outcome is the same
        // as for the plain tank.
        EXPECT_EQ(EnemyVisible(), !layered) << layered;
        fx.Weapon(FW_TANK).stealthRank = 0;
    }
}

TEST_F(SightTest, RebuildKeepsTheCurrentCountrysMarks)
{
    // The viewer is at column 1 and the enemy at column 7. With a search range of 2, country 0
    // sees up to column 3 and country 1 back to column 5.
    PlaceViewerAndEnemy(6);
    fx.game.ResetVisibilityGrid();
    VRHCVisibilityGrid& grid = *fx.game.visibilityGrid;
    EXPECT_TRUE(grid.IsVisibleToSide(0, VIEWER_COL + 2, ROW, AL_GROUND));
    EXPECT_FALSE(grid.IsVisibleToSide(0, VIEWER_COL + 3, ROW, AL_GROUND));
    EXPECT_TRUE(grid.IsVisibleToSide(1, VIEWER_COL + 4, ROW, AL_GROUND));

    // The viewer moves on: its old marks stay until the turn ends, the enemy's follow its troops.
    fx.game.GetTroop(0, 0)->col = VIEWER_COL + 5;
    fx.game.GetTroop(1, 0)->col = WIDTH - 1;
    // Unlike a reset, a rebuild keeps what country 0 has already seen. Column 1 stays visible to
    // it although its troop is now at column 6, while country 1 loses column 5 and gains column 9.
    fx.game.RebuildSightMaps();
    EXPECT_TRUE(grid.IsVisibleToSide(0, VIEWER_COL, ROW, AL_GROUND));
    EXPECT_FALSE(grid.IsVisibleToSide(1, VIEWER_COL + 4, ROW, AL_GROUND));
    EXPECT_TRUE(grid.IsVisibleToSide(1, WIDTH - 3, ROW, AL_GROUND));

    // The mask holds one bit per jamming country, so 2 stands for country 1. From column 6 the
    // jammed viewer sees column 7 but no longer column 8.
    fx.game.GetTroop(0, 0)->jammedByMask = 2;   // a jammed troop sees 1 hex
    fx.game.ResetVisibilityGrid();
    EXPECT_TRUE(grid.IsVisibleToSide(0, VIEWER_COL + 6, ROW, AL_GROUND));
    EXPECT_FALSE(grid.IsVisibleToSide(0, VIEWER_COL + 7, ROW, AL_GROUND));
}

class ZoneTest : public SightTest {};

TEST_F(ZoneTest, InterceptionZoneIsTheShorterOfReachAndArmamentRange)
{
    // Zone queries name a troop and a hex separately. This infantry stays at (0, 0) and only says
    // whose enemies count.
    fx.PlaceTroop(0, 0, FW_INFANTRY, 0, 0);
    fx.PlaceTroop(1, 0, FW_TANK, 5, ROW);
    bool adjacent = false;
    int range = GetArmamentRangeAgainst(fx.game, 1, 0, AL_GROUND, adjacent);
    ASSERT_GT(range, 0);
    // A reach beyond the armament's range leaves the range as the limit; a reach of 1 becomes the
    // limit itself.
    for (int reach : {range + 3, 1}) {
        fx.Weapon(FW_TANK).intercept[AL_GROUND] = static_cast<uint8_t>(reach);
        fx.game.RecomputeZones();
        int radius = std::min(range, reach);
        for (int d = 0; d <= 5; ++d) {
            // When the armament cannot fire at adjacent hexes, distances 0 and 1 drop out of the
            // zone. With a reach of 1 nothing would then be left.
            bool expected = d <= radius && (adjacent || d >= 2);
            EXPECT_EQ(fx.game.IsInEnemyInterceptZone(0, 0, 5 - d, ROW), expected) << reach << " " << d;
            EXPECT_FALSE(fx.game.IsInEnemyInterceptZone(1, 0, 5 - d, ROW));   // never one's own
        }
    }
    // Without an interception reach there is no zone, not even on the troop's own hex.
    fx.Weapon(FW_TANK).intercept[AL_GROUND] = 0;
    fx.game.RecomputeZones();
    EXPECT_FALSE(fx.game.IsInEnemyInterceptZone(0, 0, 5, ROW));
}

// Whether the zone takes in the hexes next to the troop depends on any loaded armament that hits the
// layer and may fire at adjacent hexes, a missile included, though a missile adds nothing to the reach.
TEST_F(ZoneTest, AdjacentHexesFollowAnyDirectArmamentMissilesIncluded)
{
    struct Case {
        const char* name;
        bool directGuns;
        bool directMissile;
        bool adjacent;
    } cases[] = {
        {"direct guns", true, false, true},
        {"indirect guns", false, false, false},
        {"indirect guns and a direct missile", false, true, true},
    };
    for (const Case& c : cases) {
        SetUp();
        fx.PlaceTroop(0, 0, FW_INFANTRY, 0, 0);
        // Both guns are switched together, since a single direct one would be enough to open the
        // adjacent hexes.
        for (int armament : {FA_CANNON, FA_RIFLE}) {
            uint16_t& flags = fx.Armament(armament).flags;
            flags = static_cast<uint16_t>(c.directGuns ? flags | AF_DIRECT : flags & ~AF_DIRECT);
        }
        fx.Armament(FA_CRUISE).flags = AF_INDIRECT | AF_DIRECT;
        fx.Weapon(FW_TANK).slots[2].armamentId = c.directMissile ? FA_CRUISE : 0;
        // A reach of 5 is longer than the guns' range, so the armaments decide where the zone
        // ends.
        fx.Weapon(FW_TANK).intercept[AL_GROUND] = 5;
        TroopRecord& tank = fx.PlaceTroop(1, 0, FW_TANK, 5, ROW);
        // The missile counts only when loaded, so its slot gets one round. In the cases without a
        // missile that slot is empty and the round has no effect.
        tank.ammunition[2] = 1;
        fx.game.RecomputeZones();
        // The tank is at column 5, so columns 4, 3 and 2 test distances 1, 2 and 3.
        EXPECT_EQ(fx.game.IsInEnemyInterceptZone(0, 0, 4, ROW), c.adjacent) << c.name;
        EXPECT_TRUE(fx.game.IsInEnemyInterceptZone(0, 0, 3, ROW)) << c.name;    // the guns' range of 2
        EXPECT_FALSE(fx.game.IsInEnemyInterceptZone(0, 0, 2, ROW)) << c.name;   // the missile's range adds nothing
    }
}

TEST_F(ZoneTest, AlliedZonesDoNotCount)
{
    fx.PlaceTroop(0, 0, FW_INFANTRY, 0, 0);
    fx.PlaceTroop(1, 0, FW_INFANTRY, 0, HEIGHT - 1);
    fx.PlaceTroop(2, 0, FW_TANK, 5, ROW);
    fx.Weapon(FW_TANK).intercept[AL_GROUND] = 5;
    fx.game.RecomputeZones();
    // Both queries ask about the same hex, 2 away from the tank. Country 2 is allied with country
    // 0 but not with country 1, so the answers differ.
    EXPECT_FALSE(fx.game.IsInEnemyInterceptZone(0, 0, 3, ROW));
    EXPECT_TRUE(fx.game.IsInEnemyInterceptZone(1, 0, 3, ROW));
}

TEST_F(ZoneTest, JammingCoverAndTransportMarks)
{
    TroopRecord& tank = fx.PlaceTroop(1, 0, FW_TANK, 5, ROW);
    // A rank of 2 covers two hexes around column 5: column 7 is inside and column 8 is not. The
    // cover is kept per country, so country 0 has none even on the tank's hex.
    fx.Weapon(FW_TANK).ecmRank = 2;
    tank.conditionFlags |= TCF_TRANSPORT_TARGET;
    tank.transportTarget[0] = 9;
    tank.transportTarget[1] = 1;
    // A destroy target of the victory conditions has no transport order: its target bytes mark nothing.
    TroopRecord& target = fx.PlaceTroop(0, 0, FW_INFANTRY, 1, 1);
    target.conditionFlags = TCF_CONDITION_A | TCF_CONDITION_B;
    target.transportTarget[0] = 3;
    target.transportTarget[1] = 5;
    // A leftover mark with no order behind it, which recomputing must wipe before it sets the new
    // ones.
    fx.game.GetOccupancyCell(2, 2)->transportTargetMark = 4;
    fx.game.RecomputeZones();
    EXPECT_TRUE(fx.game.ecmGrid->IsCovered(1, 7, ROW));
    EXPECT_FALSE(fx.game.ecmGrid->IsCovered(1, 8, ROW));
    EXPECT_FALSE(fx.game.ecmGrid->IsCovered(0, 5, ROW));
    // The mark has one bit per country with a transport heading there; for country 1 that is 1 <<
    // 1, or 2.
    EXPECT_EQ(fx.game.GetOccupancyCell(9, 1)->transportTargetMark, 1 << 1);
    EXPECT_EQ(fx.game.GetOccupancyCell(2, 2)->transportTargetMark, 0);
    EXPECT_EQ(fx.game.GetOccupancyCell(3, 5)->transportTargetMark, 0);
}

TEST_F(ZoneTest, JammingBitsAndCellFlagsAreCleared)
{
    TroopRecord& tank = fx.PlaceTroop(1, 0, FW_TANK, 5, ROW);
    // Jammed by countries 0 and 2, a mask of 5. Clearing country 0's part must leave 4.
    tank.jammedByMask = 1 << 0 | 1 << 2;
    fx.game.ClearJammingBy(0);
    EXPECT_EQ(tank.jammedByMask, 1 << 2);
    // The two kinds of marks are put on different hexes, so clearing has to cover both fields
    // across the map.
    fx.Cell(3, 3).flags = 1;
    fx.Cell(4, 4).fightMarks = 8;
    fx.game.ClearCellFlags();
    EXPECT_EQ(fx.Cell(3, 3).flags, 0);
    EXPECT_EQ(fx.Cell(4, 4).fightMarks, 0);
}

} // namespace
