// The combat pair's armament choice and values: what each side fires and with which capped values.
#include "combat_values.h"
#include "fight_fixture.h"
#include <gtest/gtest.h>

namespace {

enum ChoiceWeapon {
    CW_MISSILE = 50,   // a missile in flight: a gun first, then its warhead
};

// Tests here fill the game's combat pair and read its sides without resolving a fight, so no pool
// bytes are scripted. Side 0 is the attacker and side 1 the defender; a slot of -1 means the side
// does not fire.
class CombatChoiceTest : public FightTest {
protected:
    CombatPairRecord& Pair() { return fx.game.combatPair; }
    // The attacker is troop slot 0 of its code, and its hex is read from the troop record, so
    // Place must have run before. Both sides are set before the weapons are chosen, and the hit
    // rates come last because they depend on the chosen slots. Refilling the same pair must
    // replace the earlier choice.
    void Fill(int attackerCode, int defenderCode, int defenderSlot, int movedFirst = 0)
    {
        const TroopRecord& shooter = fx.Troop({attackerCode, 0});
        Pair().SetAttacker(fx.game, attackerCode, 0, shooter.col, shooter.row, movedFirst);
        Pair().SetDefender(fx.game, defenderCode, defenderSlot);
        Pair().ChooseWeapons(fx.game);
        Pair().ComputeHitRates(fx.game);
    }
};

TEST_F(CombatChoiceTest, AMissileStrikesWithItsFirstMissileSlotAndNothingAnswersIt)
{
    AddWeapon(CW_MISSILE, AL_LOW, FM_AIR, 1, 10);
    Arm(CW_MISSILE, 0, {.power = 9, .flags = ATTACK_AND_DEFENCE, .hitRate = 90});
    Arm(CW_MISSILE, 1, {.type = AT_ECM, .flags = ATTACK_AND_DEFENCE, .hitRate = 90});
    // Slot 2 must win although the gun in slot 0 has more power (9 against 8) and a better rate
    // (90 against 80). Slot 3 has the same rate of 80, so position decides between the two.
    Arm(CW_MISSILE, 2, {.type = AT_WARHEAD, .power = 8, .flags = ATTACK_AND_DEFENCE, .hitRate = 80});
    Arm(CW_MISSILE, 3, {.type = AT_CRUISE_MISSILE, .flags = ATTACK_AND_DEFENCE, .hitRate = 80});
    // The target can hit the low class, so its slot of -1 below comes from facing a missile and
    // not from lacking a usable armament.
    Arm(FW_TARGET, 0, {.flags = ATTACK_AND_DEFENCE, .hitClass = TC_LOW, .hitRate = 50});
    Place(100, 0, CW_MISSILE, here);
    Place(1, 0, FW_TARGET, here);
    Fill(100, 1, 0);
    EXPECT_EQ(+Pair().sides[0].armamentSlot, 2);
    EXPECT_EQ(+Pair().sides[0].attackValue, 80);
    EXPECT_EQ(+Pair().sides[1].armamentSlot, -1);
    EXPECT_EQ(+Pair().sides[1].hitRate, 0);
}

TEST_F(CombatChoiceTest, ADefenderThatCannotSeeTheAttackerDoesNotAnswerButStillDefends)
{
    Arm(FW_GUNNER, 0, {.flags = ATTACK_AND_DEFENCE, .hitRate = 60});
    Arm(FW_TARGET, 0, {.flags = ATTACK_AND_DEFENCE, .hitRate = 50});
    fx.Weapon(FW_TARGET).avoidance[TC_GROUND_SOFT] = 30;
    Place(0, 0, FW_GUNNER, here);
    Place(1, 0, FW_TARGET, Neighbour(here, DIR_E));
    Fill(0, 1, 0);
    EXPECT_EQ(+Pair().sides[1].armamentSlot, 0);   // without search everyone sees everyone

    // The troops and armaments stay as they were; the rule alone turns the defender's slot from 0
    // to -1. Its avoidance of 30 must still count, since being unable to answer does not make it
    // easier to hit.
    fx.SetRule(RO_SEARCH, 1);                      // and now nobody has looked
    Fill(0, 1, 0);
    EXPECT_EQ(+Pair().sides[0].armamentSlot, 0);
    EXPECT_EQ(+Pair().sides[1].armamentSlot, -1);
    EXPECT_EQ(+Pair().sides[1].hitRate, 0);
    EXPECT_EQ(+Pair().sides[1].attackCount, 0);
    EXPECT_EQ(+Pair().sides[1].defenceValue, 30);
}

TEST_F(CombatChoiceTest, AnAttackAfterAMoveTakesOnlyArmamentsUsableAfterAMove)
{
    // Slot 2 has the best rate, 95, but lacks the flags for attacking, so slot 0 wins without a
    // move. After a move slot 0 drops out as well, and the weak slot 1 is what remains.
    Arm(FW_GUNNER, 0, {.power = 9, .flags = ATTACK_AND_DEFENCE, .hitRate = 90});
    Arm(FW_GUNNER, 1, {.power = 2, .flags = ATTACK_AND_DEFENCE | AF_AFTER_MOVE, .hitRate = 20});
    Arm(FW_GUNNER, 2, {.power = 9, .flags = AF_DIRECT | AF_INDIRECT | AF_ON_DEFENCE, .hitRate = 95});
    Place(0, 0, FW_GUNNER, here);
    Place(1, 0, FW_TARGET, Neighbour(here, DIR_E));
    Fill(0, 1, 0, 0);
    EXPECT_EQ(+Pair().sides[0].armamentSlot, 0);
    Fill(0, 1, 0, 1);
    EXPECT_EQ(+Pair().sides[0].armamentSlot, 1);
}

TEST_F(CombatChoiceTest, ValuesAboveNinetyNineAreCappedAndTheRestKept)
{
    Arm(FW_GUNNER, 0, {.power = 7, .flags = ATTACK_AND_DEFENCE, .hitRate = 50, .attacks = 3});
    Place(0, 0, FW_GUNNER, here).experience = 500;   // rank 2
    Place(1, 0, FW_TARGET, Neighbour(here, DIR_E));
    struct Case {
        // The raw values keep what was set while the rates stop at 99: an attack of 140 gives
        // attackValue 140 and hitRate 99, and 98 stays 98 in both.
        int attack, defence, hitRate, defenceRate;
    } cases[] = {{140, 140, 99, 99}, {100, 100, 99, 99}, {99, 99, 99, 99}, {98, 0, 98, 0}, {0, 1, 0, 1}};
    for (const Case& c : cases) {
        // This is the record behind the gunner's slot 0, so changing it here changes the attack
        // value of the next Fill.
        fx.Armament(30).hitRate[TC_GROUND_SOFT] = static_cast<uint8_t>(c.attack);
        fx.Weapon(FW_TARGET).avoidance[TC_GROUND_SOFT] = static_cast<uint16_t>(c.defence);
        Fill(0, 1, 0);
        Pair().sides[0].armamentSlot = 0;   // a slot that cannot hit is not chosen: keep it for the 0 row
        // The rates are computed again because Fill worked them out for the slot it chose itself,
        // before slot 0 was forced.
        Pair().ComputeHitRates(fx.game);
        const CombatSideRecord& attacker = Pair().sides[0];
        EXPECT_EQ(+attacker.attackValue, c.attack) << c.attack;
        EXPECT_EQ(+attacker.hitRate, c.hitRate) << c.attack;
        EXPECT_EQ(+Pair().sides[1].defenceValue, c.defence) << c.defence;
        EXPECT_EQ(+Pair().sides[1].defenceRate, c.defenceRate) << c.defence;
        EXPECT_EQ(+attacker.levelBonus, 10);
        EXPECT_EQ(+attacker.power, 7);
        EXPECT_EQ(+attacker.attackCount, 3);
    }
}

TEST_F(CombatChoiceTest, AGroundPointNeverFiresAndOnlyTheAttackerHasValues)
{
    Arm(FW_GUNNER, 0, {.power = 5, .flags = ATTACK_AND_DEFENCE, .hitClass = TC_GROUND_HARD, .hitRate = 45});
    fx.Weapon(FW_GUNNER).avoidance[TC_GROUND_HARD] = 12;
    Place(0, 0, FW_GUNNER, here);
    HexPoint target = Neighbour(here, DIR_E);
    // A ground point has no troop slot, so the argument carries the hex instead: column in the low
    // byte, row above it. Column 6, row 4 gives 6 + 4 × 256 = 1030.
    Fill(0, GROUND_POINT_TARGET, target.col | target.row << 8);
    const CombatSideRecord& attacker = Pair().sides[0];
    const CombatSideRecord& point = Pair().sides[1];
    EXPECT_EQ(+attacker.armamentSlot, 0);
    EXPECT_EQ(+attacker.attackValue, 45);
    // The attacker's own defence value is computed even though nothing can fire back.
    EXPECT_EQ(+attacker.defenceValue, 12);
    EXPECT_EQ(+point.armamentSlot, -1);
    for (int value : {+point.hitRate, +point.attackValue, +point.levelBonus, +point.power, +point.attackCount,
                      +point.defenceRate, +point.defenceValue})
        EXPECT_EQ(value, 0);
}

TEST_F(CombatChoiceTest, FireValuesOfAnAreaAttackHaveHalfThePowerRoundedUp)
{
    Place(0, 0, FW_GUNNER, here);
    Place(1, 0, FW_TARGET, Neighbour(here, DIR_E));
    fx.Weapon(FW_GUNNER).avoidance[TC_GROUND_SOFT] = 20;
    struct Case {
        int power;
        int half;
    };
    // Halving rounds up, as (power + 1) / 2: 5 gives 3, 4 gives 2, and 1 stays 1 instead of
    // vanishing.
    for (auto [power, half] : {Case{5, 3}, Case{4, 2}, Case{1, 1}}) {
        fx.Weapon(FW_GUNNER).slots[0] = {};
        Arm(FW_GUNNER, 0, {.power = power, .flags = ATTACK_AND_DEFENCE | AF_MEGA, .hitRate = 70});
        CombatPairRecord scratch{};
        scratch.SetAttacker(fx.game, 0, 0, here.col, here.row, 0);
        // No weapon choice runs on this scratch pair, so the slot must be set by hand before
        // ComputeFireValues, which takes power and rate from it.
        scratch.sides[0].armamentSlot = 0;
        scratch.SetDefender(fx.game, 1, 0);
        scratch.sides[0].ComputeFireValues(fx.game, scratch.sides[1]);
        EXPECT_EQ(+scratch.sides[0].power, half) << power;
        EXPECT_EQ(+scratch.sides[0].hitRate, 70);
        EXPECT_EQ(+scratch.sides[0].defenceValue, 20);   // its own, against the victim's class
        EXPECT_EQ(+scratch.sides[1].defenceValue, 0);    // the victim's is not computed
    }
}

} // namespace
