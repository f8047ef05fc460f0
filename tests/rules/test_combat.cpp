// Fights: golden engagements with scripted pool bytes, with the draws each one takes in its order.
#include "combat_draws.h"
#include "fight_fixture.h"
#include "combat_values.h"
#include "rule_option.h"
#include <array>
#include <gtest/gtest.h>

namespace {

TEST_F(FightTest, CloseRangeExchangeOfFire)
{
    Arm(FW_GUNNER, 0, {.power = 4, .flags = ATTACK_AND_DEFENCE, .hitRate = 60});
    Arm(FW_TARGET, 0, {.power = 6, .flags = ATTACK_AND_DEFENCE, .hitRate = 50});
    Place(0, 0, FW_GUNNER, here);
    Place(1, 0, FW_TARGET, Neighbour(here, DIR_E));
    Aim(1, 0);
    ASSERT_EQ(+fx.game.combatPair.sides[0].armamentSlot, 0);
    ASSERT_EQ(+fx.game.combatPair.sides[1].armamentSlot, 0);
    // Shots hit below the rate: 59 is the last hit of a 60 % shot and 60 the first miss.
    ScriptPool({5, 10, 3, 70, 59, 1, 60, 10, 51, 0, 52, 0, 5, 99});
    RecordingDrawLog log(fx.game.randomPool);
    fx.game.ResolveCombat();

    const std::vector<LoggedDraw> expected = {
        {"attacker hit rate", 0, 10, 5}, {"attacker shot", 0, 99, 10}, {"attacker damage", 2, 5, 5},
        {"attacker shot", 0, 99, 70},    {"attacker shot", 0, 99, 59}, {"attacker damage", 2, 5, 3},
        {"attacker shot", 0, 99, 60},    {"defender hit rate", 0, 10, 10}, {"defender shot", 0, 99, 51},
        {"defender damage", 3, 8, 3},    {"defender shot", 0, 99, 52}, {"defender shot", 0, 99, 0},
        {"defender damage", 3, 8, 8},    {"defender shot", 0, 99, 99},
    };
    EXPECT_EQ(log.Draws(), expected);
    EXPECT_TRUE(log.Consecutive(0));
    // A damage roll at or above the damage per hit is the full damage.
    EXPECT_EQ(MembersOf({1, 0}), (Members{6, 10, 7, 10}));
    EXPECT_EQ(MembersOf({0, 0}), (Members{7, 10, 4, 10}));
    EXPECT_EQ(fx.game.combat.hits[0], 2);
    EXPECT_EQ(fx.game.combat.hits[1], 2);
    for (FixtureTroop troop : {FixtureTroop{0, 0}, FixtureTroop{1, 0}}) {
        EXPECT_EQ(+fx.Troop(troop).ammunition[0], 4);
        EXPECT_TRUE(fx.Troop(troop).HasFlag(TF_FOUGHT));
    }
    EXPECT_EQ(fx.game.combat.running, 0);
    EXPECT_EQ(HistoryKinds(), (std::vector<std::pair<int, int>>{{HK_COMBAT, 0}}));
}

TEST_F(FightTest, MisfireStraysOntoANeighbourWithACriticalHitAndExperience)
{
    fx.SetRule(RO_MISFIRE, 1);
    fx.SetRule(RO_CRITICAL_HIT, 1);
    fx.SetRule(RO_EXPERIENCE, 1);
    Arm(FW_GUNNER, 0, {.range = 2, .power = 4, .flags = ATTACK_AND_DEFENCE, .hitRate = 60});
    Arm(FW_TARGET, 0, {.range = 2, .power = 6, .flags = ATTACK_AND_DEFENCE, .hitRate = 50});
    HexPoint target{7, 4};
    Place(0, 0, FW_GUNNER, here);
    Place(1, 0, FW_TARGET, target);
    Place(1, 1, FW_TARGET, Neighbour(target, DIR_W));
    Aim(1, 0);
    // Misfire 0 of 0..9, direction west; critical 4 < 5 for rank 0, 5 is none.
    ScriptPool({0, 0, 4, 5, 5, 0, 60, 59, 99});
    RecordingDrawLog log(fx.game.randomPool);
    fx.game.ResolveCombat();

    const std::vector<LoggedDraw> expected = {
        {"misfire", 0, 9, 0},          {"misfire direction", 0, 5, 0}, {"critical 0", 0, 99, 4},
        {"critical 1", 0, 99, 5},      {"attacker hit rate", 0, 10, 5}, {"attacker shot", 0, 99, 0},
        {"attacker shot", 0, 99, 60},  {"attacker shot", 0, 99, 59},    {"attacker shot", 0, 99, 99},
    };
    EXPECT_EQ(log.Draws(), expected);
    EXPECT_TRUE(log.Consecutive(0));
    const CombatPairRecord& pair = fx.game.combatPair;
    EXPECT_EQ(+pair.sides[1].slot, 1);
    EXPECT_EQ(+pair.sides[1].armamentSlot, -1);   // no answer to a stray shot
    EXPECT_EQ(fx.game.combat.criticalHit[0], 1);
    EXPECT_EQ(fx.game.combat.criticalHit[1], 0);
    // A critical hit deals the full 4 without a damage roll.
    EXPECT_EQ(MembersOf({1, 1}), (Members{6, 10, 6, 10}));
    EXPECT_EQ(MembersOf({1, 0}), (Members{10, 10, 10, 10}));
    EXPECT_EQ(MembersOf({0, 0}), (Members{10, 10, 10, 10}));
    EXPECT_EQ(fx.Troop({0, 0}).experience, 50);   // (0 + 1 × 0 + 5) × 10
    EXPECT_EQ(fx.Troop({1, 1}).experience, 50);
    EXPECT_EQ(fx.Troop({1, 0}).experience, 0);
    EXPECT_EQ(+fx.Troop({0, 0}).combatCounter, 5);   // half the chance of 10
    EXPECT_EQ(HistoryKinds(), (std::vector<std::pair<int, int>>{{HK_MISFIRE, 0}}));
}

// Under the first-strike rule a long shot leaves only the survivors to answer; beside each other there is
// no first strike and the member the attacker killed still fires.
TEST_F(FightTest, FirstStrikeIsForLongShotsOnly)
{
    fx.SetRule(RO_FIRST_STRIKE, 1);
    struct Case {
        int distance;
        int firstStrike;
        int defenderShots;
    } cases[] = {{1, 0, 4}, {2, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        fx.Troop({1, 0}) = {};
        fx.game.history->Clear();
        Arm(FW_GUNNER, 0, {.range = 2, .power = 10, .flags = ATTACK_AND_DEFENCE, .hitRate = 60});
        Arm(FW_TARGET, 0, {.range = 2, .power = 6, .flags = ATTACK_AND_DEFENCE, .hitRate = 50});
        HexPoint target = Neighbour(here, DIR_E);
        if (c.distance == 2)
            target = Neighbour(target, DIR_E);
        Place(0, 0, FW_GUNNER, here);
        Place(1, 0, FW_TARGET, target);
        Aim(1, 0);
        // The first shot kills a member, the other three miss; every answer misses.
        ScriptPool({5, 0, 9, 99, 99, 99, 5, 99, 99, 99, 99});
        RecordingDrawLog log(fx.game.randomPool);
        fx.game.ResolveCombat();
        std::vector<LoggedDraw> draws = log.Draws();
        int shots = static_cast<int>(std::count_if(draws.begin(), draws.end(), [](const LoggedDraw& draw) {
            return draw.caller == "defender shot";
        }));
        EXPECT_EQ(MembersOf({1, 0}), (Members{10, 10, 10, 0}));
        EXPECT_EQ(+fx.game.combat.firstStrike, c.firstStrike);
        EXPECT_EQ(shots, c.defenderShots);
    }
}

TEST_F(FightTest, BlastStrikesTheTargetLayerAroundTheTargetAndFirstStrikeLeavesOnlySurvivorsToAnswer)
{
    fx.SetRule(RO_FIRST_STRIKE, 1);
    Arm(FW_GUNNER, 0, {.range = 2, .power = 10, .flags = ATTACK_AND_DEFENCE | AF_MEGA, .hitRate = 60});
    Arm(FW_TARGET, 0, {.range = 2, .power = 6, .flags = ATTACK_AND_DEFENCE, .hitRate = 50});
    HexPoint target{7, 4};
    Place(0, 0, FW_GUNNER, here);
    Place(1, 0, FW_TARGET, target);
    Place(1, 1, FW_TARGET, Neighbour(target, DIR_E));    // struck
    Place(2, 0, FW_TARGET, Neighbour(target, DIR_NE));   // an ally: spared
    Place(1, 2, FW_BOAT, Neighbour(target, DIR_SE));     // another layer: spared
    Aim(1, 0);
    ScriptPool({5, 0, 9, 0, 9, 0, 9, 0, 9, 5, 0, 99, 59, 60, 5, 10, 5});
    RecordingDrawLog log(fx.game.randomPool);
    fx.game.ResolveCombat();

    std::vector<LoggedDraw> expected = {{"attacker hit rate", 0, 10, 5}};
    for (int shot = 0; shot < 4; ++shot) {
        expected.push_back({"attacker shot", 0, 99, 0});
        expected.push_back({"attacker damage", 5, 14, 14});
    }
    expected.push_back({"blast hit rate", 0, 10, 5});
    for (int roll : {0, 99, 59, 60})
        expected.push_back({"blast shot", 0, 99, roll});
    expected.push_back({"defender hit rate", 0, 10, 5});
    expected.push_back({"defender shot", 0, 99, 10});
    expected.push_back({"defender damage", 3, 8, 8});
    EXPECT_EQ(log.Draws(), expected);
    EXPECT_TRUE(log.Consecutive(0));
    // Four full hits of 10 would take all 40; the damage stops at the expected 14 plus two members' 20.
    // The troop keeps its living members in front.
    EXPECT_EQ(AfterOf(1), (Members{0, 0, 0, 6}));
    EXPECT_EQ(MembersOf({1, 0}), (Members{6, 0, 0, 0}));
    EXPECT_EQ(MembersOf({1, 1}), (Members{5, 10, 5, 10}));   // half power, no damage roll
    EXPECT_EQ(MembersOf({2, 0}), (Members{10, 10, 10, 10}));
    EXPECT_EQ(+fx.Troop({1, 2}).members[0], 40);
    EXPECT_EQ(MembersOf({0, 0}), (Members{4, 10, 10, 10}));   // one survivor answered
    EXPECT_EQ(fx.game.combat.firstStrike, 1);
    EXPECT_EQ(fx.game.combat.hits[1], 1);
    // The victim's line (with the arrow) comes before the fight's own.
    EXPECT_EQ(HistoryKinds(), (std::vector<std::pair<int, int>>{{HK_COMBAT, 1}, {HK_COMBAT, 0}}));
}

} // namespace
