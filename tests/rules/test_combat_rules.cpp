// The rules of a fight one at a time: misfires, friendly fire, the damage band, experience, building
// targets, diplomacy and mines.
#include "combat_draws.h"
#include "combat_values.h"
#include "fight_fixture.h"
#include <gtest/gtest.h>

namespace {

// Each test builds a small fight on the fixture's game: it places troops, aims the attacker,
// scripts the random pool and resolves the combat, or calls one step of it directly. Because each
// random decision takes the next pool value, a script is an ordered story of the fight, and the
// recorded draws show which steps ran. The game lives through all cases of a test, so loops set
// again whatever the previous fight changed. Values forced into the combat pair go in after
// aiming, and the script before resolving.
class CombatRulesTest : public FightTest {
protected:
    void SetUp() override
    {
        FightTest::SetUp();
        Arm(FW_GUNNER, 0, {.range = 2, .power = 4, .flags = ATTACK_AND_DEFENCE, .hitRate = 60});
        Arm(FW_TARGET, 0, {.range = 2, .power = 6, .flags = ATTACK_AND_DEFENCE, .hitRate = 50});
    }
    // Tests that need a long shot aim here; those that need the two sides adjacent use a neighbour
    // of the firing hex instead.
    const HexPoint target{7, 4};
};

// A draw of 0 is a misfire, so a wider range makes one rarer: 0 to 9 at rank 0, 0 to 99 at rank 5.
// The experience values 2499 and 2500 sit on either side of the step from rank 4 to rank 5.
TEST_F(CombatRulesTest, AMisfireIsRolledOnlyAtLongRangeAfterItsCooldownAndWhereTheShotCanStray)
{
    fx.SetRule(RO_MISFIRE, 1);
    Arm(FW_GUNNER, 1, {.type = AT_TORPEDO, .range = 2, .flags = ATTACK_AND_DEFENCE, .hitRate = 60});
    struct Case {
        const char* name;
        int distance, cooldown, experience;
        bool torpedo, seaAround;
        int chance;   // the misfire draw's range is 0 .. chance - 1; 0: no draw
        int cooldownAfter;
    } cases[] = {
        {"adjacent", 1, 0, 0, false, false, 0, 0},
        {"cooling down", 2, 3, 0, false, false, 0, 2},
        {"rank 0", 2, 0, 0, false, false, 10, 0},
        {"rank 4", 2, 0, 2499, false, false, 70, 0},
        {"rank 5", 2, 0, 2500, false, false, 100, 0},
        {"torpedo, land around", 2, 0, 0, true, false, 0, 0},
        {"torpedo, sea around", 2, 0, 0, true, true, 10, 0},
    };
    for (const Case& c : cases) {
        HexPoint aimed{here.col + c.distance, here.row};
        // Refilling the map removes the sea that an earlier case may have laid around its target.
        FillTerrain(FT_FOREST);
        // The flag stands in the loop condition, so a case with land around lays no sea. A torpedo
        // then has no neighbouring hex to stray into, and no misfire is rolled for it.
        for (int direction = 0; c.seaAround && direction < HEX_DIRECTIONS; ++direction)
            fx.Cell(Neighbour(aimed, direction).col, Neighbour(aimed, direction).row).terrainId = FT_SEA;
        TroopRecord& gunner = Place(0, 0, FW_GUNNER, here);
        gunner.experience = static_cast<uint16_t>(c.experience);
        gunner.combatCounter = static_cast<uint8_t>(c.cooldown);
        Place(1, 0, FW_TARGET, aimed);
        Aim(1, 0);
        // The slot is changed after aiming, so the hit rates have to be worked out again for the
        // torpedo before the fight reads them.
        if (c.torpedo) {
            fx.game.combatPair.sides[0].armamentSlot = 1;
            fx.game.combatPair.ComputeHitRates(fx.game);
        }
        ScriptPool({1});   // 1: no misfire
        RecordingDrawLog log(fx.game.randomPool);
        fx.game.ResolveCombat();
        // The checks below index the first draw, so an empty log must end the test here.
        ASSERT_FALSE(log.draws.empty()) << c.name;
        // A case without a chance must skip the draw altogether. The first draw then belongs to a
        // later step of the fight, which a harmless misfire result alone would not show.
        if (c.chance == 0)
            EXPECT_NE(log.Callers()[0], "misfire") << c.name;
        else
            EXPECT_EQ(log.Draws()[0], (LoggedDraw{"misfire", 0, c.chance - 1, 1})) << c.name;
        // The counter drops by one in a fight that it blocks, 3 to 2, and stays at 0 once there.
        // The unary plus turns the byte into an int, so that a failure prints a number and not a
        // character.
        EXPECT_EQ(+fx.Troop({0, 0}).combatCounter, c.cooldownAfter) << c.name;
        EXPECT_EQ(+fx.game.combatPair.sides[1].slot, 0) << c.name;
    }
}

// The shot is made to stray onto an ally of the firing country. With friendly fire on it is fought
// out against that ally; with it off it ends once the direction is known.
TEST_F(CombatRulesTest, AStrayShotSparesAnAllyUnlessFriendlyFireIsOn)
{
    fx.SetRule(RO_MISFIRE, 1);
    for (int friendlyFire : {0, 1}) {
        fx.SetRule(RO_FRIENDLY_FIRE, friendlyFire);
        fx.game.combat.alliedLossMask = 0;
        Place(0, 0, FW_GUNNER, here);
        Place(1, 0, FW_TARGET, target);
        // West is the direction that a draw of 0 gives, so the scripted misfire lands on exactly
        // this hex.
        TroopRecord& ally = Place(2, 0, FW_TARGET, Neighbour(target, DIR_W));
        ally.members[0] = 2;   // one member that the first hit of 2 destroys
        ally.members[1] = ally.members[2] = ally.members[3] = 0;
        Aim(1, 0);
        // The third value spreads the attack by 95 + 5 = 100 percent, leaving it unchanged. The
        // eight zeros after it are four pairs of a hit roll and a damage roll; at power 4 a damage
        // roll of 0 takes 2.
        ScriptPool({0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0});   // misfire to the west, then every shot hits
        RecordingDrawLog log(fx.game.randomPool);
        fx.game.ResolveCombat();
        std::vector<std::string> callers = log.Callers();
        if (friendlyFire) {
            EXPECT_FALSE(fx.Troop({2, 0}).IsUsed());
            // The mask has one bit for each country, so the loss of country 2's troop sets bit 2.
            EXPECT_EQ(fx.game.combat.alliedLossMask, 1 << 2);
            fx.game.BeginTroopCommand(0, 0, 0);   // the next command starts without it
            EXPECT_EQ(fx.game.combat.alliedLossMask, 0);
            EXPECT_EQ(callers.size(), 2u + 1u + 4u * 2u);   // misfire, direction, rate, 4 hits with their damage
        } else {
            EXPECT_EQ(+fx.Troop({2, 0}).members[0], 2);
            EXPECT_EQ(fx.game.combat.alliedLossMask, 0);
            // The exact list proves that no rate, hit or damage is drawn for a spared ally.
            EXPECT_EQ(callers, (std::vector<std::string>{"misfire", "misfire direction"}));
        }
        EXPECT_EQ(+fx.Troop({1, 0}).members[0], 10) << friendlyFire;   // the first target is never hit
    }
}

// One side's shots are rolled alone, without an answer. The expected damage is hits times average
// damage, both rounded down: 4 members at 60 percent give 2 hits, and power 10 gives (10 × 3 + 1)
// / 4 = 7.
TEST_F(CombatRulesTest, DamageStaysWithinTheExpectedBandExceptThatCriticalHitsPassTheCeiling)
{
    struct Case {
        const char* name;
        int attack, power;
        bool critical;
        std::vector<int> pool;
        Members after;
        int hits;
    } cases[] = {
        // Expected 2 hits of 7 = 14; the ceiling 14 + 2 × 10 stops the fourth full hit at 4.
        {"ordinary", 60, 10, false, {5, 0, 9, 0, 9, 0, 9, 0, 9}, {0, 0, 0, 6}, 4},
        {"critical", 60, 10, true, {5, 0, 0, 0, 0}, {0, 0, 0, 0}, 4},
        // Expected 3 hits of 10 = 30: even when every shot misses, the floor 30 - 20 is taken.
        {"all missed", 99, 13, false, {5, 99, 99, 99, 99}, {0, 10, 10, 10}, 0},
    };
    for (const Case& c : cases) {
        Place(0, 0, FW_GUNNER, here);
        Place(1, 0, FW_TARGET, Neighbour(here, DIR_E));
        Aim(1, 0);
        CombatSideRecord& attacker = fx.game.combatPair.sides[0];
        // The pair keeps the attack value beside a copy capped at 99. No case goes above 99, so
        // both take the same number.
        attacker.attackValue = attacker.hitRate = static_cast<int16_t>(c.attack);
        attacker.power = static_cast<int16_t>(c.power);
        // A pool cell is four bytes. The value goes into the last of them and the other three stay
        // zero, so a scripted value has to fit in one byte.
        std::vector<uint8_t> bytes(RandomPool::POOL_BYTES, 0);
        for (size_t i = 0; i < c.pool.size(); ++i)
            bytes[4 * i + 3] = static_cast<uint8_t>(c.pool[i]);
        fx.game.randomPool.CopyFrom(bytes.data());
        fx.game.randomPool.SetPosition(0, 0, 0);
        // The result counts real hits only: when all shots miss it is 0, although the floor still
        // takes 10 from the target.
        EXPECT_EQ(fx.game.RollHits(0, c.critical), c.hits) << c.name;
        EXPECT_EQ(AfterOf(1), c.after) << c.name;
        // Reading started at cell 0, so the cell reached is the number of draws made. An ordinary
        // hit costs two, 1 + 4 × 2 = 9, while a critical hit rolls no damage, 1 + 4 = 5.
        EXPECT_EQ(fx.game.randomPool.GetCell(), static_cast<int>(c.pool.size())) << c.name;
    }
}

TEST_F(CombatRulesTest, RandomDamageGivesTheFullDamageForHalfItsDraws)
{
    Place(0, 0, FW_GUNNER, here);
    Place(1, 0, FW_TARGET, Neighbour(here, DIR_E));
    Aim(1, 0);
    // Each damage is the roll plus half the power, rounded up, and no more than the power. For 7
    // that is 4 + 2 = 6 and 4 + 3 = 7; for 4 the rolls 2 and 3 both give 4. Powers 0 and 1 leave
    // nothing to choose and take no draw.
    struct Case {
        int power, roll, damage, draws;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {2, 0, 1, 1}, {2, 1, 2, 1}, {4, 0, 2, 1},
                 {4, 1, 3, 1}, {4, 2, 4, 1}, {4, 3, 4, 1}, {7, 2, 6, 1}, {7, 3, 7, 1}};
    for (const Case& c : cases) {
        fx.game.combatPair.sides[0].power = static_cast<int16_t>(c.power);
        ScriptPool({c.roll});
        RecordingDrawLog log(fx.game.randomPool);
        EXPECT_EQ(RandomDamage(fx.game, 0, fx.game.combatPair), c.damage) << c.power << " " << c.roll;
        EXPECT_EQ(log.draws.size(), static_cast<size_t>(c.draws)) << c.power;
    }
}

TEST_F(CombatRulesTest, ExperienceGrowsWithTheMembersDestroyedAndTheRanksAndStopsAt2550)
{
    fx.SetRule(RO_EXPERIENCE, 1);
    struct Case {
        int attackerExperience, defenderExperience, attackerAfter, defenderAfter;
    } cases[] = {
        // ((5 for no members left) + (2 - 0 + 1) × 4 + 5) × 10; the defender (0 + 0 + 5) × 10.
        {0, 500, 220, 550},
        {2500, 0, 2550, 50},   // (5 + 1 × 4 + 5) × 10 = 140 would pass the cap
        {2549, 0, 2550, 50},
    };
    for (const Case& c : cases) {
        Place(0, 0, FW_GUNNER, here).experience = static_cast<uint16_t>(c.attackerExperience);
        TroopRecord& defender = Place(1, 0, FW_TARGET, Neighbour(here, DIR_E));
        defender.experience = static_cast<uint16_t>(c.defenderExperience);
        // Members of strength 1 fall to any hit, so four hits are four kills.
        for (int member = 0; member < 4; ++member)
            defender.members[member] = 1;
        Aim(1, 0);
        // The second 5 opens the defender's answer. It still fires its four shots although the
        // attacker's hits have already destroyed it, so its rolls must be scripted too.
        ScriptPool({5, 0, 0, 0, 0, 0, 0, 0, 0, 5, 99, 99, 99, 99});   // four kills, four misses back
        fx.game.ResolveCombat();
        EXPECT_EQ(fx.Troop({0, 0}).experience, c.attackerAfter) << c.attackerExperience;
        // The defender's troop is gone from its slot by now, so its experience can only be read
        // from the combat pair.
        EXPECT_EQ(+fx.game.combatPair.sides[1].experienceAfter, c.defenderAfter) << c.defenderExperience;
        EXPECT_FALSE(fx.Troop({1, 0}).IsUsed());   // destroyed: it left the map
    }
}

// A shot aimed at a hex is turned onto the troop standing there when that troop may be fought.
// Otherwise the hex itself remains the target.
TEST_F(CombatRulesTest, AnAttackOnABuildingFightsTheGroundTroopStandingThere)
{
    HexPoint site = Neighbour(here, DIR_E);
    struct Case {
        const char* name;
        int country, friendlyFire;
        int defenderCode;
    } cases[] = {
        {"enemy", 1, 0, 1},
        {"own troop", 0, 0, GROUND_POINT_TARGET},
        {"ally", 2, 0, GROUND_POINT_TARGET},
        {"own troop with friendly fire", 0, 1, 0},
    };
    for (const Case& c : cases) {
        fx.SetRule(RO_FRIENDLY_FIRE, c.friendlyFire);
        // The previous case empties its troop's slot but not the map cell, so the occupant is
        // cleared here before another country's troop moves in.
        fx.game.SetOccupant(site.col, site.row, AL_GROUND, 0, 0);
        Place(0, 0, FW_GUNNER, here);
        // Slot 1 keeps the troop apart from the gunner in slot 0 when both belong to country 0.
        Place(c.country, 1, FW_TARGET, site);
        // A hex target travels in the slot argument, column in the low byte and row in the next.
        // The shift binds tighter than the bitwise or, so no brackets are needed.
        Aim(GROUND_POINT_TARGET, site.col | site.row << 8);
        fx.game.ResolveCombat();
        EXPECT_EQ(+fx.game.combatPair.sides[1].code, c.defenderCode) << c.name;
        // With a hex as target the slot field has no troop slot to compare.
        if (c.defenderCode != GROUND_POINT_TARGET)
            EXPECT_EQ(+fx.game.combatPair.sides[1].slot, 1) << c.name;
        fx.Troop({c.country, 1}) = {};
    }
}

TEST_F(CombatRulesTest, AttackingAnAllyOrAPactPartnerEndsTheAllianceOrThePact)
{
    struct Case {
        const char* name;
        FixtureTroop attacker, defender;
        int phase;
        bool alliedAfter, pactAfter;   // between the two countries
    } cases[] = {
        {"ally", {0, 0}, {2, 0}, FASE_ACTION, false, false},
        {"pact partner", {1, 0}, {2, 0}, FASE_ACTION, false, false},
        {"ally, missile phase", {0, 0}, {2, 0}, FASE_MISSILE, true, false},
        {"pact partner, missile phase", {1, 0}, {2, 0}, FASE_MISSILE, false, true},
    };
    for (const Case& c : cases) {
        // Alliances and pacts are kept on both sides as country bits, and a fight may clear them,
        // so each case restores all four masks. Countries 0 and 2 are allied, 1 and 2 have a pact.
        fx.game.countryTables.countries[0].allianceMask = 1 << 0 | 1 << 2;
        fx.game.countryTables.countries[2].allianceMask = 1 << 0 | 1 << 2;
        fx.game.countryTables.countries[1].pactMask = 1 << 2;
        fx.game.countryTables.countries[2].pactMask = 1 << 1;
        fx.game.turn.state.phase = static_cast<uint16_t>(c.phase);
        Place(c.attacker.country, c.attacker.slot, FW_GUNNER, here);
        Place(c.defender.country, c.defender.slot, FW_TARGET, Neighbour(here, DIR_E));
        Aim(c.defender.country, c.defender.slot, c.attacker);
        fx.game.ResolveCombat();
        EXPECT_EQ(fx.game.IsAllied(c.attacker.country, c.defender.country), c.alliedAfter) << c.name;
        EXPECT_EQ(fx.game.HasNonAggressionPact(c.attacker.country, c.defender.country), c.pactAfter) << c.name;
        // Both slots are emptied because the next case may attack with another country from the
        // same hex.
        fx.Troop(c.attacker) = {};
        fx.Troop(c.defender) = {};
    }
}

TEST_F(CombatRulesTest, ALongShotAtAHexClearsMinesAroundItFirstThenThere)
{
    fx.SetRule(RO_INDIRECT_HEX_TARGET, 1);
    // The slot is wiped first, so nothing of the armament from the set-up survives in the new one.
    fx.Weapon(FW_GUNNER).slots[0] = {};
    Arm(FW_GUNNER, 0, {.range = 2, .power = 4, .flags = ATTACK_AND_DEFENCE | AF_MEGA, .hitClass = TC_GROUND_HARD,
                       .hitRate = 60});
    Place(0, 0, FW_GUNNER, here);
    HexPoint beside = Neighbour(target, DIR_SE);
    for (HexPoint hex : {target, beside}) {
        MapCellRecord& cell = fx.Cell(hex.col, hex.row);
        cell.mineKind = MINE_LAND;
        cell.mineCount = 3;
        // Bit 0 marks the mines as known to the firing country.
        cell.mineKnownBy = 1 << 0;
    }
    Aim(GROUND_POINT_TARGET, target.col | target.row << 8);
    fx.game.command.actingCountry = 0;   // the gunner's own command
    fx.game.command.actingSlot = 0;
    ScriptPool({0, 2});   // the neighbour loses 1 of 3, the target all 3; a hex draws no shots
    RecordingDrawLog log(fx.game.randomPool);
    fx.game.ResolveCombat();
    // The lowest draw removes one mine, so the raw values 0 and 2 become 1 and 3. The order of the
    // two entries shows the neighbour being cleared before the target.
    EXPECT_EQ(log.Draws(), (std::vector<LoggedDraw>{{"mine removal", 1, 3, 1}, {"mine removal", 1, 3, 3}}));
    EXPECT_EQ(+fx.Cell(beside.col, beside.row).mineCount, 2);
    EXPECT_EQ(+fx.Cell(target.col, target.row).mineKind, MINE_NONE);
    // Two hexes lost mines, yet there is a single removal record beside the attack.
    EXPECT_EQ(HistoryKinds(), (std::vector<std::pair<int, int>>{{HK_GROUND_ATTACK, 0}, {HK_MINE_REMOVED, 0}}));
}

// The clearing is booked to the troop whose command it is, which need not be the one that fired.
TEST_F(CombatRulesTest, MinesClearedByALongShotAreRecordedForTheActingTroop)
{
    fx.SetRule(RO_INDIRECT_HEX_TARGET, 1);
    fx.Weapon(FW_GUNNER).slots[0] = {};
    Arm(FW_GUNNER, 0, {.range = 2, .power = 4, .flags = ATTACK_AND_DEFENCE, .hitClass = TC_GROUND_HARD, .hitRate = 60});
    Place(0, 0, FW_GUNNER, here);
    // The acting troop carries a different weapon from the gunner, so the record can tell the two
    // apart.
    Place(0, 1, FW_INFANTRY, Neighbour(here, DIR_NW));
    MapCellRecord& cell = fx.Cell(target.col, target.row);
    cell.mineKind = MINE_LAND;
    cell.mineCount = 1;
    cell.mineKnownBy = 1 << 0;
    Aim(GROUND_POINT_TARGET, target.col | target.row << 8);
    fx.game.command.actingCountry = 0;
    fx.game.command.actingSlot = 1;
    fx.game.ResolveCombat();
    ASSERT_EQ(+cell.mineKind, MINE_NONE);
    // Without this flag the loop would pass silently on a history that holds no removal at all.
    bool recorded = false;
    for (int i = 0; i < fx.game.history->GetCount(); ++i) {
        HistoryRecord record{};
        fx.game.history->GetRecord(i, record);
        if (record.kind != HK_MINE_REMOVED)
            continue;
        recorded = true;
        EXPECT_EQ(record.country0, 0);
        EXPECT_EQ(record.weapon0, FW_INFANTRY);
    }
    EXPECT_TRUE(recorded);
}

// A destroyed troop normally gives up its slot. The acting one stays there with no members, so the
// code that issued the command can still look at it.
TEST_F(CombatRulesTest, TheTroopActingThisCommandIsLeftInItsSlotForItsCaller)
{
    // A blast under friendly fire destroys the acting troop beside the target: it keeps its slot.
    fx.SetRule(RO_FRIENDLY_FIRE, 1);
    fx.Weapon(FW_GUNNER).slots[0] = {};
    Arm(FW_GUNNER, 0, {.range = 2, .power = 10, .flags = ATTACK_AND_DEFENCE | AF_MEGA, .hitRate = 60});
    Place(0, 0, FW_GUNNER, here);
    Place(1, 0, FW_TARGET, target);
    TroopRecord& acting = Place(0, 1, FW_TARGET, Neighbour(target, DIR_E));
    acting.members[0] = 1;
    acting.members[1] = acting.members[2] = acting.members[3] = 0;
    fx.game.command.actingCountry = 0;
    fx.game.command.actingSlot = 1;
    Aim(1, 0);
    ScriptPool({5, 99, 99, 99, 99, 5, 0, 99, 99, 99, 5, 99, 99, 99, 99});
    fx.game.ResolveCombat();
    EXPECT_TRUE(fx.Troop({0, 1}).IsUsed());
    EXPECT_EQ(fx.Troop({0, 1}).GetMemberCount(), 0);

    // An attacker destroyed by the answer stays for its caller, who learns who destroyed it.
    fx.game.command.actingSlot = 0;
    fx.Weapon(FW_TARGET).slots[0] = {};
    Arm(FW_TARGET, 0, {.range = 2, .power = 10, .flags = ATTACK_AND_DEFENCE, .hitRate = 99, .attacks = 3});
    TroopRecord& attacker = Place(0, 0, FW_GUNNER, here);
    attacker.members[0] = 1;
    attacker.members[1] = attacker.members[2] = attacker.members[3] = 0;
    Place(1, 0, FW_TARGET, target);
    Aim(1, 0);
    // Reset here, so that the country found afterwards must come from this fight.
    fx.game.victory.destroyer = NO_DESTROYER;
    ScriptPool({});   // every draw gives its lowest value: all hit
    fx.game.ResolveCombat();
    EXPECT_TRUE(fx.Troop({0, 0}).IsUsed());
    EXPECT_EQ(fx.Troop({0, 0}).GetMemberCount(), 0);
    EXPECT_EQ(fx.game.victory.destroyer, 1);
}

TEST_F(CombatRulesTest, ShootingAtAHexOfAPactPartnersTerritoryEndsThePact)
{
    HexPoint site = Neighbour(here, DIR_E);
    // The cell stores its owner as the country plus one, with 0 for nobody, so country 2 is
    // written as 3.
    for (int owner : {0, 2 + 1}) {   // nobody's, then country 2's
        // The pact is renewed on each pass, so the second does not depend on how the first ended.
        fx.game.countryTables.countries[1].pactMask = 1 << 2;
        fx.game.countryTables.countries[2].pactMask = 1 << 1;
        fx.Cell(site.col, site.row).territoryOwner = static_cast<uint8_t>(owner);
        Place(1, 0, FW_GUNNER, here);
        Aim(GROUND_POINT_TARGET, site.col | site.row << 8, {1, 0});
        fx.game.ResolveCombat();
        EXPECT_EQ(fx.game.HasNonAggressionPact(1, 2), owner == 0) << owner;
    }
}

TEST_F(CombatRulesTest, ABoardedDefenderIsNotRemovedWithACarrierTheBlastDestroys)
{
    fx.Weapon(FW_GUNNER).slots[0] = {};
    Arm(FW_GUNNER, 0, {.range = 2, .power = 10, .flags = ATTACK_AND_DEFENCE | AF_MEGA, .hitRate = 60});
    for (int carrierStrength : {1, 10}) {   // destroyed by the blast's 5, then surviving it
        Place(0, 0, FW_GUNNER, here);
        TroopRecord& defender = Place(1, 0, FW_TARGET, target);
        TroopRecord& carrier = Place(1, 1, FW_TARGET, Neighbour(target, DIR_E));
        carrier.members[0] = static_cast<uint8_t>(carrierStrength);
        carrier.members[1] = carrier.members[2] = carrier.members[3] = 0;
        // Boarding is recorded on both troops: the carrier holds the passenger, and the passenger
        // names its carrier and carries the flag. All of it has to agree before the fight starts.
        carrier.SetCarriedTroop(0, 0);
        // Slot and country are both stored one higher than their index, so carrier slot 1 of
        // country 1 becomes 2 and 2.
        defender.carrierSlot = 1 + 1;
        defender.carrierCountry = 1 + 1;
        defender.flags |= TF_BOARDED;
        Aim(1, 0);
        ScriptPool({5, 99, 99, 99, 99, 5, 0, 99, 99, 99, 5, 99, 99, 99, 99});
        fx.game.ResolveCombat();
        EXPECT_TRUE(fx.Troop({1, 0}).IsUsed()) << carrierStrength;
        EXPECT_EQ(+fx.Troop({1, 0}).members[0], 10) << carrierStrength;
        bool carrierLeft = carrierStrength == 1;
        EXPECT_EQ(fx.Troop({1, 1}).IsUsed(), !carrierLeft) << carrierStrength;
        // Losing the carrier sets the defender free: it keeps its slot and strength, but the
        // boarded flag must go, or it would point to an empty slot.
        EXPECT_EQ(fx.Troop({1, 0}).HasFlag(TF_BOARDED), !carrierLeft) << carrierStrength;
        if (!carrierLeft) {
            int country = 1;
            // The carried slot also reads back one higher: the passenger in slot 0 appears as 1.
            EXPECT_EQ(fx.Troop({1, 1}).GetCarriedTroop(0, country), 1);
        }
    }
}

} // namespace
