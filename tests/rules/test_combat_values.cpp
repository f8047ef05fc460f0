// Combat values: hit rates, attack and defence values with ECM and encirclement, expected damage, the
// combat pair's factors and hit rates, and the armament a troop chooses against a target.
#include "combat_values.h"
#include "combat_fixture.h"
#include "hex_grids.h"
#include "move_range.h"
#include "rule_option.h"
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Weapons and armaments of these tests, beside the fixture catalogue.
enum TestWeapon {
    TW_GUNNER = 30,      // ground, soft, 4 members of 10
    TW_TARGET = 31,      // ground, soft, 4 members of 10
    TW_JAMMER = 32,      // ground, ECM range 2, unarmed
    TW_BOAT = 33,        // sea, 1 member of 40
};
enum TestArmament {
    TA_FIRST = 30,       // each test arms its weapons from here on
};

class CombatValuesTest : public CombatFieldTest {
protected:
    void SetUp() override
    {
        AddWeapon(TW_GUNNER, AL_GROUND, FM_INFANTRY, 4, 10);
        AddWeapon(TW_TARGET, AL_GROUND, FM_INFANTRY, 4, 10);
        fx.Weapon(AddWeapon(TW_JAMMER, AL_GROUND, FM_WHEELS, 1, 10)).ecmRank = 2;
        AddWeapon(TW_BOAT, AL_SEA, FM_SHIP, 1, 40);
    }

    void Sea() { FillTerrain(FT_SEA); }
    VRHCEcmGrid& EcmGrid()
    {
        if (!fx.game.ecmGrid)
            fx.game.ecmGrid = std::make_unique<VRHCEcmGrid>(CombatFieldTest::WIDTH, CombatFieldTest::HEIGHT);
        return *fx.game.ecmGrid;
    }
    // A distance of its own, against the target troop at its hex.
    int Select(int slot, int distance, int targetCode, int targetSlot, int required = 0, int forbidden = 0,
               bool missileMode = false, int* kills = nullptr)
    {
        return SelectBestArmament(fx.game, 0, slot, -1, distance, targetCode, targetSlot, -1, -1, required, forbidden,
                                  missileMode, kills, nullptr);
    }

    static std::array<int, 8> Factors(const CombatSideRecord& side)
    {
        return {side.baseHitRate, side.levelFactor, side.baseEvasion, side.rankDefence,
                side.ecmValue,    side.terrainBonus, side.ecmCover,   side.encirclement};
    }

    const HexPoint here{5, 4};
    const HexPoint there{6, 4};
};

TEST_F(CombatValuesTest, CombineHitRateCapsAndNeverLetsAHitFallToZero)
{
    struct Case {
        int attack, defence, bonus, rate;
    } cases[] = {
        {50, 100, 0, 1}, {0, 50, 0, 0}, {100, 0, 5, 99}, {60, 50, 10, 40},
        {99, 1, 1, 99}, {10, 150, 0, -5}, {-20, 0, 0, -20}, {1, 99, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombineHitRate(c.attack, c.defence, c.bonus), c.rate) << c.attack << " " << c.defence << " " << c.bonus;

    Place(0, 0, TW_GUNNER, here).experience = 1000;   // rank 3
    EXPECT_EQ(GetTroopLevelBonus(fx.game, 0, 0), 15);
    EXPECT_EQ(GetTroopLevelBonus(fx.game, 0, 9), 0);
}

TEST_F(CombatValuesTest, AttackValueAgainstTroopsAndBuildings)
{
    Arm(TW_GUNNER, 0, {.hitRate = 70});
    Arm(TW_GUNNER, 1, {.hitClass = TC_GROUND_HARD, .hitRate = 35});   // nothing against soft targets
    TroopRecord& gunner = Place(0, 0, TW_GUNNER, here);
    Place(1, 0, TW_TARGET, there);
    int building = there.col + there.row * 256;

    EXPECT_EQ(ComputeAttackValue(fx.game, 0, 0, 1, 0, there.col, there.row, 0), 70);
    EXPECT_EQ(ComputeAttackValue(fx.game, 0, 0, 1, 0, there.col, there.row, 1), 0);   // no hit is no hit, not 1
    EXPECT_EQ(ComputeAttackValue(fx.game, 0, 0, BUILDING_TARGET_CODE, building, -1, -1, 1), 35);
    EXPECT_EQ(ComputeAttackValue(fx.game, 0, 0, BUILDING_TARGET_CODE, building, -1, -1, 0), 0);
    EXPECT_EQ(ComputeAttackValue(fx.game, 0, 0, 1, 0, -1, -1, 2), 0);   // empty slot
    EXPECT_EQ(ComputeAttackValue(fx.game, 0, 0, 1, 0, -1, -1, 7), 0);   // no such slot
    EXPECT_EQ(ComputeAttackValue(fx.game, 0, 0, 1, 5, -1, -1, 0), 0);   // no such target

    fx.SetRule(RO_FATIGUE, 1);
    gunner.fatigue = MAX_FATIGUE;
    EXPECT_EQ(ComputeAttackValue(fx.game, 0, 0, 1, 0, -1, -1, 0), 0);
    gunner.fatigue = MAX_FATIGUE - 1;
    EXPECT_EQ(ComputeAttackValue(fx.game, 0, 0, 1, 0, -1, -1, 0), 70);
}

TEST_F(CombatValuesTest, GuidedArmamentsAreLoweredByTheTargetsEcmButNeverBelowOne)
{
    Arm(TW_GUNNER, 0, {.flags = AF_DIRECT | AF_ECM_AFFECTED, .hitRate = 70});
    Arm(TW_GUNNER, 1, {.hitRate = 70});   // not guided
    Place(0, 0, TW_GUNNER, here);
    Place(1, 0, TW_TARGET, there);
    Place(1, 1, TW_JAMMER, Neighbour(there, DIR_E));   // one hex from the target: 20 percent
    EcmGrid().Mark(1, there.col, there.row, false, 0, 0);

    fx.Weapon(TW_TARGET).packs[0].ecmAvoidance = 25;
    EXPECT_EQ(ComputeEcmSupport(fx.game, 1, 0, there.col, there.row, AL_GROUND), 20);
    EXPECT_EQ(ComputeAttackValue(fx.game, 0, 0, 1, 0, there.col, there.row, 0), 80 * (75 * 70 / 100) / 100);
    EXPECT_EQ(ComputeAttackValue(fx.game, 0, 0, 1, 0, -1, -1, 0), 70);   // no hex: no jamming
    EXPECT_EQ(ComputeAttackValue(fx.game, 0, 0, 1, 0, there.col, there.row, 1), 70);

    fx.Weapon(TW_TARGET).packs[0].ecmAvoidance = 100;
    EXPECT_EQ(ComputeAttackValue(fx.game, 0, 0, 1, 0, there.col, there.row, 0), 1);
}

TEST_F(CombatValuesTest, EcmSupportComesFromTheBestJammerOnTheLayer)
{
    HexPoint target{3, 4};
    Place(1, 0, TW_TARGET, target);
    Place(1, 1, TW_JAMMER, {5, 4});                    // range 2 at distance 2: 10
    Place(1, 2, TW_JAMMER, {7, 4});                    // out of reach
    Place(1, 3, TW_JAMMER, {3, 5}).flags |= TF_IN_PRODUCTION;
    Place(2, 0, TW_JAMMER, {2, 4});                    // another country's
    EXPECT_EQ(ComputeEcmSupport(fx.game, 1, 0, target.col, target.row, AL_GROUND), 0);   // not covered, no own ECM

    EcmGrid().Mark(1, target.col, target.row, false, 0, 0);
    EXPECT_EQ(ComputeEcmSupport(fx.game, 1, 0, target.col, target.row, AL_GROUND), 10);
    EXPECT_EQ(ComputeEcmSupport(fx.game, 1, 0, target.col, target.row, AL_HIGH), 0);      // none on that layer
    EXPECT_EQ(ComputeEcmSupport(fx.game, 101, 0, target.col, target.row, AL_GROUND), 0);  // missiles get none
    fx.Troop({1, 3}).flags = 0;                        // out of production, one hex away: 20
    EXPECT_EQ(ComputeEcmSupport(fx.game, 1, 0, target.col, target.row, AL_GROUND), 20);

    // Outside the zone a troop with its own ECM range still draws on the jammers, itself included.
    EcmGrid().Clear();
    fx.Weapon(TW_TARGET).ecmRank = 3;
    EXPECT_EQ(ComputeEcmSupport(fx.game, 1, 0, target.col, target.row, AL_GROUND), 40);
}

TEST_F(CombatValuesTest, EncirclementSumsTheAttackersOtherTroopsAroundTheDefender)
{
    Arm(TW_GUNNER, 0, {.hitRate = 60});
    Place(1, 0, TW_TARGET, here);
    Place(0, 0, TW_GUNNER, Neighbour(here, DIR_W));                  // the attacker itself
    Place(0, 1, TW_GUNNER, Neighbour(here, DIR_E));                  // 60 × 10 / 10
    TroopRecord& half = Place(0, 2, TW_GUNNER, Neighbour(here, DIR_NE));
    half.members[2] = half.members[3] = 0;                           // 60 × 5 / 10
    Place(2, 0, TW_GUNNER, Neighbour(here, DIR_SE));                 // an ally does not count
    Place(0, 3, TW_GUNNER, {here.col + 3, here.row});                // too far
    TroopRecord& empty = Place(0, 4, TW_GUNNER, Neighbour(here, DIR_SW));
    empty.ammunition[0] = 0;

    EXPECT_EQ(ComputeEncirclement(fx.game, 0, 0, 1, 0, here.col, here.row), 0);   // rule off
    fx.SetRule(RO_ENCIRCLEMENT, 1);
    EXPECT_EQ(ComputeEncirclement(fx.game, 0, 0, 1, 0, here.col, here.row), (60 + 30) / 5);
    EXPECT_EQ(ComputeEncirclement(fx.game, 0, 1, 1, 0, here.col, here.row), (60 + 30) / 5);   // the other one is excluded
    EXPECT_EQ(ComputeEncirclement(fx.game, 0, 0, 1, 0, 1, 1), 0);

    // Support that sums to 1..4 still counts as 1.
    fx.Troop({0, 2}).ammunition[0] = 0;
    TroopRecord& weak = fx.Troop({0, 1});
    weak.members[1] = weak.members[2] = weak.members[3] = 0;          // 60 × 2 / 10 = 12
    EXPECT_EQ(ComputeEncirclement(fx.game, 0, 0, 1, 0, here.col, here.row), 2);
    for (int rate : {4, 20}) {
        fx.Armament(TA_FIRST).hitRate[TC_GROUND_SOFT] = static_cast<uint8_t>(rate);   // 4 × 2 / 10 = 0, 20 × 2 / 10 = 4
        EXPECT_EQ(ComputeEncirclement(fx.game, 0, 0, 1, 0, here.col, here.row), rate == 4 ? 0 : 1) << rate;
    }
}

TEST_F(CombatValuesTest, DefenceValueWithTerrainEncirclementAndRank)
{
    Arm(TW_GUNNER, 0, {.hitRate = 60});
    fx.Weapon(TW_TARGET).avoidance[TC_GROUND_SOFT] = 20;
    fx.Terrain(FT_FOREST).avoidance[FM_INFANTRY] = 50;
    fx.Cell(here.col, here.row).terrainId = FT_FOREST;
    Place(0, 0, TW_GUNNER, {1, 1});
    TroopRecord& target = Place(1, 0, TW_TARGET, here);
    EXPECT_EQ(ComputeDefenceValue(fx.game, 1, 0, -1, -1, 0, 0, TC_GROUND_SOFT), 20);
    EXPECT_EQ(ComputeDefenceValue(fx.game, 1, 0, here.col, here.row, 0, 0, TC_GROUND_SOFT), 30);

    fx.SetRule(RO_ENCIRCLEMENT, 1);
    Place(0, 1, TW_GUNNER, Neighbour(here, DIR_E));   // 60 / 5 = 12 percent off
    EXPECT_EQ(ComputeDefenceValue(fx.game, 1, 0, here.col, here.row, 0, 0, TC_GROUND_SOFT), 88 * 30 / 100);
    target.experience = 200;
    EXPECT_EQ(ComputeDefenceValue(fx.game, 1, 0, here.col, here.row, 0, 0, TC_GROUND_SOFT), 88 * 30 / 100 + 3);
    EXPECT_EQ(ComputeDefenceValue(fx.game, 1, 0, -1, -1, 0, 0, TC_CRUISE_MISSILE), 3);   // no defence value for the class
    EXPECT_EQ(ComputeDefenceValue(fx.game, 1, 7, -1, -1, 0, 0, TC_GROUND_SOFT), 0);

    // Surrounded by troops that always hit, the defence falls to its floor: 1 with a defence value, else 0.
    target.experience = 0;
    fx.Armament(TA_FIRST).hitRate[TC_GROUND_SOFT] = 99;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction)
        if (direction != DIR_E)
            Place(0, 2 + direction, TW_GUNNER, Neighbour(here, direction));
    EXPECT_EQ(ComputeEncirclement(fx.game, 0, 0, 1, 0, here.col, here.row), 6 * 99 / 5);
    EXPECT_EQ(ComputeDefenceValue(fx.game, 1, 0, here.col, here.row, 0, 0, TC_GROUND_SOFT), 1);
    fx.Weapon(TW_TARGET).avoidance[TC_GROUND_SOFT] = 0;
    EXPECT_EQ(ComputeDefenceValue(fx.game, 1, 0, here.col, here.row, 0, 0, TC_GROUND_SOFT), 0);
    target.experience = 500;
    EXPECT_EQ(ComputeDefenceValue(fx.game, 1, 0, -1, -1, 0, 0, TC_GROUND_SOFT), 6);
}

TEST_F(CombatValuesTest, ExpectedHitsAndDamageOfOneRound)
{
    Arm(TW_GUNNER, 0, {.power = 8, .hitRate = 60, .attacks = 3});
    Arm(TW_GUNNER, 1, {.power = 1, .hitRate = 60});
    Arm(TW_GUNNER, 2, {.power = 40, .hitRate = 60});
    Arm(TW_GUNNER, 3, {.power = 8, .hitClass = TC_SEA, .hitRate = 60, .attacks = 3});   // cannot hit the target
    Place(0, 0, TW_GUNNER, here).experience = 500;                       // rank 2: +10
    Place(1, 0, TW_TARGET, there);
    fx.Weapon(TW_TARGET).avoidance[TC_GROUND_SOFT] = 50;

    // Hit rate 10 + 50 × 60 / 100 = 40: 3 attacks × 4 members × 40 / 100 = 4 hits of 8 × 3 / 4.
    EXPECT_EQ(ComputeExpectedHits(fx.game, 0, 0, 1, 0, there.col, there.row, 0), 4);
    EXPECT_EQ(EstimateExpectedDamage(fx.game, 0, 0, 1, 0, there.col, there.row, 0), 4 * 6);
    EXPECT_EQ(EstimateExpectedDamage(fx.game, 0, 0, 1, 0, there.col, there.row, 1), 1 * 1);    // a weak hit still does 1
    EXPECT_EQ(EstimateExpectedDamage(fx.game, 0, 0, 1, 0, there.col, there.row, 2), 1 * 10);   // no more than a member holds
    EXPECT_EQ(ComputeExpectedHits(fx.game, 0, 0, 1, 0, there.col, there.row, 3), 0);           // the rank bonus alone hits nothing
    EXPECT_EQ(EstimateExpectedDamage(fx.game, 0, 0, 1, 0, there.col, there.row, 3), 0);
    EXPECT_EQ(EstimateArmamentDamage(fx.game, 0, 0, 0), (8 * 3 + 1) / 4);
    EXPECT_EQ(EstimateArmamentDamage(fx.game, 0, 0, 2), (40 * 3 + 1) / 4);
    EXPECT_EQ(ScoreArmament(fx.game, 0, 0, 1, 0, 0), 3 * 8 * 60);
    EXPECT_EQ(ScoreArmament(fx.game, 0, 0, 1, 0, 3), 0);

    fx.Weapon(TW_TARGET).avoidance[TC_GROUND_SOFT] = 150;   // taken as 99: 10 + 1 × 60 / 100
    EXPECT_EQ(ComputeExpectedHits(fx.game, 0, 0, 1, 0, there.col, there.row, 0), 3 * 4 * 10 / 100);
}

TEST_F(CombatValuesTest, CombatFactorsOfBothSidesAndAgainstABuilding)
{
    Arm(TW_GUNNER, 0, {.flags = AF_DIRECT | AF_ECM_AFFECTED, .hitRate = 70});
    fx.Armament(TA_FIRST).hitRate[TC_GROUND_HARD] = 35;
    Arm(TW_TARGET, 0, {.flags = AF_DIRECT | AF_ECM_AFFECTED, .hitRate = 50});
    WeaponRecord& gunnerWeapon = fx.Weapon(TW_GUNNER);
    gunnerWeapon.avoidance[TC_GROUND_SOFT] = 30;
    gunnerWeapon.avoidance[TC_GROUND_HARD] = 12;
    gunnerWeapon.packs[0].ecmAvoidance = 15;
    WeaponRecord& targetWeapon = fx.Weapon(TW_TARGET);
    targetWeapon.avoidance[TC_GROUND_SOFT] = 20;
    targetWeapon.packs[0].ecmAvoidance = 25;
    fx.Terrain(FT_FOREST).avoidance[FM_INFANTRY] = 40;
    fx.Cell(there.col, there.row).terrainId = FT_FOREST;
    fx.SetRule(RO_ENCIRCLEMENT, 1);
    Place(0, 0, TW_GUNNER, here).experience = 1000;        // rank 3
    Place(0, 1, TW_GUNNER, Neighbour(there, DIR_NE));      // its guided shot is jammed: 41 / 5 = 8
    Place(1, 0, TW_TARGET, there).experience = 200;        // rank 1
    Place(1, 1, TW_JAMMER, Neighbour(there, DIR_E));       // 20 percent cover at the target
    EcmGrid().Mark(1, there.col, there.row, false, 0, 0);

    CombatPairRecord pair{};
    pair.SetAttacker(fx.game, 0, 0, here.col, here.row, 0);
    pair.SetDefender(fx.game, 1, 0);
    pair.sides[0].armamentSlot = 0;
    pair.sides[1].armamentSlot = 0;
    FillCombatFactors(fx.game, pair);
    EXPECT_EQ(Factors(pair.sides[0]), (std::array<int, 8>{70, 15, 30, 9, 15, 0, 0, 8}));
    EXPECT_EQ(Factors(pair.sides[1]), (std::array<int, 8>{50, 5, 20, 3, 25, 40, 20, 0}));

    // An attacker that does not fire has no attack factors, and no jamming works against it.
    pair.sides[0].armamentSlot = -1;
    FillCombatFactors(fx.game, pair);
    EXPECT_EQ(Factors(pair.sides[0]), (std::array<int, 8>{0, 0, 30, 9, 15, 0, 0, 8}));
    EXPECT_EQ(Factors(pair.sides[1]), (std::array<int, 8>{50, 5, 20, 3, 0, 40, 0, 0}));

    pair.SetDefender(fx.game, BUILDING_TARGET_CODE, there.col | there.row << 8);
    pair.sides[0].armamentSlot = 0;
    FillCombatFactors(fx.game, pair);
    EXPECT_EQ(Factors(pair.sides[0]), (std::array<int, 8>{35, 15, 12, 9, 0, 0, 0, 0}));
    EXPECT_EQ(Factors(pair.sides[1]), (std::array<int, 8>{}));
}

TEST_F(CombatValuesTest, SideHitRateAndExpectedDamage)
{
    Place(0, 0, TW_GUNNER, here);
    Place(1, 0, TW_TARGET, there);   // members of 10
    CombatPairRecord pair{};
    pair.SetAttacker(fx.game, 0, 0, here.col, here.row, 0);
    pair.SetDefender(fx.game, 1, 0);
    CombatSideRecord& attacker = pair.sides[0];
    // The pair holds each value beside its cap at 99, as the pair's own computation fills them.
    auto setValues = [&](int attack, int defence) {
        attacker.attackValue = static_cast<int16_t>(attack);
        attacker.hitRate = static_cast<int16_t>(std::min(attack, 99));
        pair.sides[1].defenceValue = static_cast<int16_t>(defence);
        pair.sides[1].defenceRate = static_cast<int16_t>(std::min(defence, 99));
    };
    setValues(60, 50);
    attacker.levelBonus = 10;
    attacker.attackCount = 2;
    attacker.power = 9;

    EXPECT_EQ(CombatHitRate(fx.game, 0, pair, false), 40);
    int hits = -1;
    EXPECT_EQ(EstimateSideDamage(fx.game, 0, pair, &hits), 3 * 7);   // 2 × 4 × 40 / 100 hits of (9 × 3 + 1) / 4
    EXPECT_EQ(hits, 3);
    attacker.power = 20;                                     // 15 a hit, but a member holds 10
    EXPECT_EQ(EstimateSideDamage(fx.game, 0, pair, nullptr), 3 * 10);

    // The rate merges the capped values: an evasion of 250 still leaves the level bonus and 1 %
    // of the attack, an attack of 150 counts as 99.
    struct Case {
        int attack, defence, rate;
    } cases[] = {{60, 250, 10}, {60, 99, 10}, {150, 50, 59}, {99, 50, 59}, {200, 0, 99}, {0, 0, 0}};
    for (const Case& c : cases) {
        setValues(c.attack, c.defence);
        EXPECT_EQ(CombatHitRate(fx.game, 0, pair, false), c.rate) << c.attack << " " << c.defence;
    }
    attacker.levelBonus = 0;
    setValues(60, 250);   // 1 % of 60 rounds to 0, and a shot that can hit keeps 1
    EXPECT_EQ(CombatHitRate(fx.game, 0, pair, false), 1);
    setValues(0, 0);
    EXPECT_EQ(EstimateSideDamage(fx.game, 0, pair, &hits), 0);
    EXPECT_EQ(hits, 0);

    // The roll spreads the attack value by one draw of the shared pool, and only when there is one. It
    // draws from the game it is given, also while another game is the application's.
    FixtureGame other;
    const int otherCell = other.game.randomPool.GetCell();
    RandomPool before = fx.game.randomPool;
    EXPECT_EQ(CombatHitRate(fx.game, 0, pair, true), 0);
    EXPECT_EQ(fx.game.randomPool.GetCell(), before.GetCell());
    attacker.levelBonus = 10;
    setValues(60, 50);
    RandomPool expected = fx.game.randomPool;
    int spread = expected.Draw(0, 0, 10) + 95;
    EXPECT_EQ(CombatHitRate(fx.game, 0, pair, true), 10 + 50 * (60 * spread / 100) / 100);
    EXPECT_EQ(fx.game.randomPool.GetCell(), expected.GetCell());
    EXPECT_EQ(fx.game.randomPool.GetOrderRow(), expected.GetOrderRow());
    EXPECT_EQ(other.game.randomPool.GetCell(), otherCell);
}

TEST_F(CombatValuesTest, BestArmamentWhenEverySlotDestroysTheTargetIsTheCheapest)
{
    Arm(TW_GUNNER, 0, {.power = 40, .hitRate = 99, .price = 30, .attacks = 5});
    Arm(TW_GUNNER, 1, {.power = 40, .hitRate = 99, .price = 10, .attacks = 4});
    Arm(TW_GUNNER, 2, {.power = 40, .hitRate = 99, .price = 20, .attacks = 6});   // most damage, highest score
    Place(0, 0, TW_GUNNER, here);
    Place(1, 0, TW_TARGET, there);
    int kills = -1;
    EXPECT_EQ(Select(0, 1, 1, 0, 0, 0, false, &kills), 1);
    EXPECT_EQ(kills, 4);
}

TEST_F(CombatValuesTest, BestArmamentByKillsThenDamageThenHitRate)
{
    fx.Weapon(TW_TARGET).memberDurability = 40;
    Arm(TW_GUNNER, 0, {.power = 20, .hitRate = 50, .attacks = 4});   // 8 hits of 15: 120, 3 members
    Arm(TW_GUNNER, 1, {.power = 14, .hitRate = 60, .attacks = 5});   // 12 hits of 10: 120, a better hit rate
    Arm(TW_GUNNER, 2, {.power = 24, .hitRate = 50, .attacks = 4});   // 8 hits of 18: 144
    Arm(TW_GUNNER, 3, {.power = 40, .hitRate = 50, .attacks = 5});   // 10 hits of 30: all 4 members
    TroopRecord& gunner = Place(0, 0, TW_GUNNER, here);
    Place(1, 0, TW_TARGET, there);
    int kills = -1;
    struct Case {
        int loadedSlots, best, kills;
    } cases[] = {{1, 0, 3}, {2, 1, 3}, {3, 2, 3}, {4, 3, 4}};
    for (const Case& c : cases) {
        for (int slot = 0; slot < 4; ++slot)
            gunner.ammunition[slot] = slot < c.loadedSlots ? 5 : 0;
        EXPECT_EQ(Select(0, 1, 1, 0, 0, 0, false, &kills), c.best) << c.loadedSlots;
        EXPECT_EQ(kills, c.kills) << c.loadedSlots;
    }
}

TEST_F(CombatValuesTest, BestArmamentByScoreWhenNoSlotIsExpectedToDoDamage)
{
    Arm(TW_GUNNER, 0, {.power = 4, .hitRate = 20});                       // score 80
    Arm(TW_GUNNER, 1, {.power = 6, .hitRate = 20});                       // 120
    Arm(TW_GUNNER, 2, {.power = 12, .hitRate = 10});                      // 120, later
    Arm(TW_GUNNER, 3, {.power = 90, .hitClass = TC_SEA, .hitRate = 90});  // cannot hit the target
    TroopRecord& gunner = Place(0, 0, TW_GUNNER, here);
    gunner.members[1] = gunner.members[2] = gunner.members[3] = 0;      // one shot at 20 percent: no hit expected
    Place(1, 0, TW_TARGET, there);
    int kills = -1;
    EXPECT_EQ(EstimateExpectedDamage(fx.game, 0, 0, 1, 0, there.col, there.row, 1), 0);
    EXPECT_EQ(Select(0, 1, 1, 0, 0, 0, false, &kills), 1);
    EXPECT_EQ(kills, 0);

    // A target none of the slots can hit gets none of them.
    Place(1, 1, TW_TARGET, Neighbour(here, DIR_W));
    fx.Weapon(TW_TARGET).capabilityFlags = WCF_HARD_ARMOUR;
    EXPECT_EQ(Select(0, 1, 1, 1, 0, 0, false, &kills), -1);
    // A building is hit as class 3.
    fx.Armament(TA_FIRST).hitRate[TC_GROUND_HARD] = 5;
    EXPECT_EQ(Select(0, 1, BUILDING_TARGET_CODE, there.col + there.row * 256), 0);
    EXPECT_EQ(Select(0, 1, 1, 9), -1);   // no such troop
}

TEST_F(CombatValuesTest, BestArmamentByDistanceFlagsAndRequiredFlags)
{
    Arm(TW_GUNNER, 0, {.range = 1, .flags = AF_DIRECT | AF_ON_ATTACK});
    Arm(TW_GUNNER, 1, {.range = 3, .flags = AF_INDIRECT | AF_ON_DEFENCE});
    TroopRecord& gunner = Place(0, 0, TW_GUNNER, here);
    Place(1, 0, TW_TARGET, {here.col + 2, here.row});
    struct Case {
        int distance, required, forbidden, best;
    } cases[] = {
        {0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 1}, {3, 0, 0, 1}, {4, 0, 0, -1},
        {1, AF_ON_ATTACK, 0, 0}, {1, AF_ON_DEFENCE, 0, -1}, {1, 0, AF_ON_ATTACK, -1}, {3, AF_ON_DEFENCE, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Select(0, c.distance, 1, 0, c.required, c.forbidden), c.best) << c.distance << " " << c.required;

    // From a firing hex the distance is measured to the target, or to the hex the caller names.
    EXPECT_EQ(SelectBestArmament(fx.game, 0, 0, here.col, here.row, 1, 0, -1, -1, 0, 0, false, nullptr, nullptr), 1);
    EXPECT_EQ(SelectBestArmament(fx.game, 0, 0, here.col, here.row, 1, 0, there.col, there.row, 0, 0, false, nullptr, nullptr), 0);

    fx.SetRule(RO_FATIGUE, 1);
    gunner.fatigue = MAX_FATIGUE;
    EXPECT_EQ(Select(0, 1, 1, 0), -1);
}

TEST_F(CombatValuesTest, MissileModeChoosesOnlyCruiseAndBallisticMissiles)
{
    Arm(TW_GUNNER, 0, {.type = AT_CRUISE_MISSILE, .range = 5, .power = 30});
    Arm(TW_GUNNER, 1, {.type = AT_MISSILE, .range = 5, .power = 2});
    Arm(TW_GUNNER, 2, {.type = AT_BALLISTIC_MISSILE, .range = 5, .power = 40, .attacks = 2});
    TroopRecord& gunner = Place(0, 0, TW_GUNNER, here);
    Place(1, 0, TW_TARGET, there);
    EXPECT_EQ(Select(0, 3, 1, 0), 1);
    EXPECT_EQ(Select(0, 3, 1, 0, 0, 0, true), 2);
    gunner.ammunition[2] = 0;
    EXPECT_EQ(Select(0, 3, 1, 0, 0, 0, true), 0);
    gunner.ammunition[0] = 0;
    EXPECT_EQ(Select(0, 3, 1, 0, 0, 0, true), -1);
}

TEST_F(CombatValuesTest, ATorpedoNeedsASeaPathWithinItsRange)
{
    Sea();
    Arm(TW_BOAT, 0, {.type = AT_TORPEDO, .range = 3, .power = 8, .hitClass = TC_SEA, .hitRate = 60});
    HexPoint from{2, 4};
    HexPoint target{4, 4};
    Place(0, 0, TW_BOAT, from);
    Place(1, 0, TW_BOAT, target);
    auto select = [&](int targetCol, const VRHCMoveRange* range) {
        return SelectBestArmament(fx.game, 0, 0, from.col, from.row, 1, 0, targetCol, target.row, 0, 0, false, nullptr, range);
    };
    EXPECT_EQ(select(target.col, nullptr), 0);

    for (int row = 1; row < CombatFieldTest::HEIGHT; ++row)   // land between them, open only at the top row
        fx.Cell(3, row).terrainId = FT_PLAINS;
    EXPECT_EQ(select(target.col, nullptr), -1);
    EXPECT_EQ(select(-1, nullptr), 0);   // no hex named: no path asked for
    fx.Armament(TA_FIRST).range = 12;
    EXPECT_EQ(select(target.col, nullptr), 0);   // round the top within the longer range
    fx.Cell(3, 0).terrainId = FT_PLAINS;
    EXPECT_EQ(select(target.col, nullptr), -1);

    // The caller's movement range answers instead.
    VRHCMoveRange air(0, from.col, from.row, FM_AIR, AL_HIGH);
    air.budget = 12;
    air.Compute();
    EXPECT_EQ(select(target.col, &air), 0);
}

} // namespace
