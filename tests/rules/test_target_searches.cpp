// Attack, missile and interceptor searches: what a troop may attack or fire at from a hex, and which
// enemy troops could intercept a moving one.
#include "command_availability.h"
#include "fixture_game.h"
#include "hex_geometry.h"
#include "open_field.h"
#include "rule_option.h"
#include "rule_terms.h"
#include "target_searches.h"
#include <gtest/gtest.h>

namespace {

constexpr int WIDTH = 15;
constexpr int HEIGHT = 9;
constexpr int ROW = 4;

class TargetSearchTest : public ::testing::Test {
protected:
    void SetUp() override { MakeOpenField(fx, WIDTH, HEIGHT); }

    void AddCity(int ownerCountry, int col, int row)   // ownerCountry -1: nobody's
    {
        fx.AddBuilding(FT_CITY, ownerCountry + 1, col, row);
    }
    std::vector<HexPoint> Hits(const VRHCHexSearch& search)
    {
        std::vector<HexPoint> hexes;
        for (int i = 0; i < search.GetHits().GetCount(); ++i) {
            HexPoint hex;
            search.GetHitPos(i, hex.col, hex.row);
            hexes.push_back(hex);
        }
        return hexes;
    }

    FixtureGame fx;
};

TEST_F(TargetSearchTest, AMissileAtGroundStopsAtTheFirstHexBeyondTheNeighbours)
{
    fx.PlaceTroop(0, 0, FW_FIGHTER, 2, ROW);
    VRHCMissileTargetSearch search(0, FW_MISSILE, 2, ROW, 0);
    search.minimumRing = 2;
    search.Run();
    ASSERT_EQ(search.GetHits().GetCount(), 1);
    EXPECT_EQ(HexDistance({2, ROW}, Hits(search)[0]), 2);
    EXPECT_TRUE(fx.game.CanExecuteCommand(0, 0, 2, ROW, CMD_FIRE, false));
    EXPECT_FALSE(fx.game.CanExecuteCommand(0, 0, 2, ROW, CMD_FIRE, true));   // the cruise missile needs a stand

    fx.game.GetTroop(0, 0)->launchDelays[1] = 2;   // not ready
    EXPECT_FALSE(fx.game.CanExecuteCommand(0, 0, 2, ROW, CMD_FIRE, false));
    fx.game.GetTroop(0, 0)->launchDelays[1] = 0;
    for (int row = 0; row < HEIGHT; ++row)   // nothing in play beyond the neighbours
        for (int col = 0; col < WIDTH; ++col)
            if (HexDistance({2, ROW}, {col, row}) >= 2)
                fx.Cell(col, row).terrainId = 30;
    EXPECT_FALSE(fx.game.CanExecuteCommand(0, 0, 2, ROW, CMD_FIRE, false));
}

TEST_F(TargetSearchTest, AMissileAtBuildingsSkipsOwnAlliedAndUnownedOnes)
{
    fx.SetRule(RO_BOMBING, 1);
    AddCity(0, 4, ROW);    // own, distance 2
    AddCity(-1, 5, ROW);   // nobody's, distance 3
    AddCity(1, 7, ROW);    // the enemy's, distance 5
    AddCity(2, 6, ROW);    // an ally's, distance 4
    auto run = [&](int mode) {
        VRHCMissileTargetSearch search(0, FW_MISSILE, 2, ROW, mode);
        search.Run();
        return Hits(search);
    };
    EXPECT_EQ(run(1), (std::vector<HexPoint>{{7, ROW}}));
    EXPECT_EQ(run(2).size(), 2u);   // the unowned city as well
    fx.SetRule(RO_ATTACK_ALLIES, 1);
    EXPECT_EQ(run(2).size(), 3u);
    EXPECT_EQ(run(1).size(), 1u);   // mode 1 never picks an ally's
    fx.SetRule(RO_ATTACK_ALLIES, 0);

    fx.Terrain(FT_CITY).kind = TK_CAPITAL;
    EXPECT_TRUE(run(1).empty());
    fx.SetRule(RO_CAPITAL_DESTRUCTION, 1);
    EXPECT_EQ(run(1).size(), 1u);
    fx.SetRule(RO_BOMBING, 0);
    EXPECT_TRUE(run(1).empty());
}

TEST_F(TargetSearchTest, InterceptorsNearestFirstAndOncePerCommand)
{
    WeaponRecord& fighter = fx.Weapon(FW_FIGHTER);
    fighter.intercept[AL_HIGH] = 3;
    fx.PlaceTroop(0, 0, FW_FIGHTER, 7, ROW);
    fx.PlaceTroop(1, 0, FW_FIGHTER, 10, ROW);   // distance 3
    fx.PlaceTroop(1, 1, FW_FIGHTER, 9, ROW);    // distance 2
    fx.PlaceTroop(1, 2, FW_FIGHTER, 7, 0);      // distance 4: beyond its reach
    fx.PlaceTroop(2, 0, FW_FIGHTER, 6, ROW);    // an ally
    auto run = [&] {
        VRHCInterceptorSearch search(0, TC_HIGH, AL_HIGH);
        search.Run(7, ROW, 99);
        std::vector<int> slots;
        for (int i = 0; i < search.GetHits().GetCount(); ++i) {
            EXPECT_EQ(search.GetHits()[i].extra & 0xFFFF, 1);
            slots.push_back(search.GetHits()[i].extra >> 16);
        }
        return slots;
    };
    EXPECT_EQ(run(), (std::vector<int>{1, 0}));
    fx.game.AddInterceptorFired(1, 1);
    EXPECT_EQ(run(), (std::vector<int>{0}));
    fighter.intercept[AL_HIGH] = 2;   // interception reach shorter than the distance
    EXPECT_TRUE(run().empty());

    // Next to the mover only an armament that may fire at adjacent hexes intercepts.
    fx.game.command.interceptorsFired.clear();
    fx.PlaceTroop(1, 3, FW_FIGHTER, 8, ROW);
    EXPECT_EQ(run(), (std::vector<int>{3, 1}));
    fx.Armament(FA_AIR_MISSILE).flags &= static_cast<uint8_t>(~AF_DIRECT);
    fx.Armament(FA_AIR_MISSILE).flags |= AF_INDIRECT;
    EXPECT_EQ(run(), (std::vector<int>{1}));
}

TEST_F(TargetSearchTest, AttackNeedsAVisibleTargetWithinAnArmamentsReach)
{
    fx.PlaceTroop(0, 0, FW_TANK, 3, ROW);
    TroopRecord& enemy = fx.PlaceTroop(1, 0, FW_INFANTRY, 4, ROW);
    struct Case {
        int enemyCol;
        bool moved;
        bool attack;
    } cases[] = {
        {4, false, true},    // adjacent: rifle or cannon
        {4, true, true},     // the rifle may fire after a move
        {5, false, false},   // two hexes away: the cannon lacks indirect fire
    };
    for (const Case& c : cases) {
        fx.game.SetOccupant(enemy.col, enemy.row, AL_GROUND, 0, 0);
        enemy.col = c.enemyCol;
        fx.game.SetOccupant(enemy.col, enemy.row, AL_GROUND, 1 + 1, 0);
        EXPECT_EQ(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_ATTACK, c.moved), c.attack) << c.enemyCol << " " << c.moved;
    }
    fx.Armament(FA_CANNON).flags |= AF_INDIRECT;
    EXPECT_TRUE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_ATTACK, false));
    EXPECT_FALSE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_ATTACK, true));   // not after a move
    VRHCAttackTargetSearch search(0, 0, 3, ROW, false);
    search.Run();
    EXPECT_EQ(search.targets, (std::vector<int32_t>{1 + 0 * 65536}));

    fx.SetRule(RO_FATIGUE, 1);
    fx.game.GetTroop(0, 0)->fatigue = MAX_FATIGUE;
    EXPECT_FALSE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_ATTACK, false));
}

TEST_F(TargetSearchTest, AlliesOnlyWithTheRuleAndGroundPointsOnlyWithTheirs)
{
    fx.PlaceTroop(0, 0, FW_TANK, 3, ROW);
    fx.PlaceTroop(2, 0, FW_INFANTRY, 4, ROW);
    EXPECT_FALSE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_ATTACK, false));
    fx.SetRule(RO_ATTACK_ALLIES, 1);
    EXPECT_TRUE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_ATTACK, false));
    fx.SetRule(RO_ATTACK_ALLIES, 0);

    // No troop to attack: a ground point two or more hexes away (terrain 0 is none), with indirect
    // fire and its rule.
    for (int row = 0; row < HEIGHT; ++row)
        for (int col = 0; col < WIDTH; ++col)
            fx.Cell(col, row).terrainId = FT_FOREST;
    fx.Armament(FA_CANNON).flags |= AF_INDIRECT;
    EXPECT_FALSE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_ATTACK, false));
    fx.SetRule(RO_INDIRECT_HEX_TARGET, 1);
    EXPECT_TRUE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_ATTACK, false));
    fx.Armament(FA_CANNON).range = 1;
    EXPECT_FALSE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_ATTACK, false));
}

TEST_F(TargetSearchTest, ATorpedoAttacksOnlyWhatItReachesBySea)
{
    constexpr int TORPEDO_WATER = 29;   // a terrain a torpedo runs through
    for (int col = 3; col <= 5; ++col)
        fx.Cell(col, ROW).terrainId = TORPEDO_WATER;
    fx.Armament(FA_TORPEDO).flags = AF_DIRECT | AF_INDIRECT | AF_ON_ATTACK;
    fx.PlaceTroop(0, 0, FW_SUBMARINE, 3, ROW);
    fx.PlaceTroop(1, 0, FW_TRANSPORT, 5, ROW);
    EXPECT_TRUE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_ATTACK, false));
    fx.Cell(4, ROW).terrainId = FT_PLAINS;   // a strip of land between them
    EXPECT_FALSE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_ATTACK, false));
}

} // namespace
