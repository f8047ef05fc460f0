// The troop record's own operations: ranks and experience, strength, ammunition and ranges,
// bombing values, places, the acted mark, and member losses with their cascade into the cargo.
#include "fixture_game.h"
#include "rule_option.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

// GoogleTest builds a new object of this class for each test, so changes to troops, weapons,
// armaments and rules carry over between the steps of one test but not into the next.
class TroopRecordTest : public testing::Test {
protected:
    TroopRecord& Troop(FixtureTroop troop) { return fixture.Troop(troop); }

    FixtureGame fixture;
    VRHCGame& game = fixture.game;
};

} // namespace

TEST(TroopRankTest, ThresholdsLettersFloorsAndValues)
{
    // The rows take the first and last experience of each rank: 199 is still rank 0 and 200 is
    // already rank 1. The value percentage is 100 plus 10 for each rank.
    struct Case {
        int experience;
        int rank;
        const char* letter;
        int floor;
        int percent;
    } cases[] = {
        {0, 0, "Ｅ", 0, 100},       {199, 0, "Ｅ", 0, 100},     {200, 1, "Ｄ", 200, 110},
        {499, 1, "Ｄ", 200, 110},   {500, 2, "Ｃ", 500, 120},   {999, 2, "Ｃ", 500, 120},
        {1000, 3, "Ｂ", 1000, 130}, {1699, 3, "Ｂ", 1000, 130}, {1700, 4, "Ａ", 1700, 140},
        {2499, 4, "Ａ", 1700, 140}, {2500, 5, "★", 2500, 150},  {2550, 5, "★", 2500, 150},
    };
    for (const Case& c : cases) {
        int rank = GetExperienceRank(c.experience);
        EXPECT_EQ(rank, c.rank) << c.experience;
        EXPECT_STREQ(GetRankLetter(rank), c.letter) << c.experience;
        EXPECT_EQ(GetRankFloor(rank), c.floor) << c.experience;
        EXPECT_EQ(GetRankValuePercent(rank), c.percent) << c.experience;
    }
    // A rank past the highest, 5, gives an empty string, so a caller can print the result without
    // checking the rank.
    EXPECT_STREQ(GetRankLetter(6), "");
}

TEST(TroopRankTest, ProgressWithinTheRank)
{
    // Both figures are in tenths of experience above the rank's floor: 350 gives (350 - 200) / 10
    // = 15 of (500 - 200) / 10 = 30. The top rank has no next threshold and reports 100 of 100.
    // For 2499 the percentage is 99, whereas 79 x 100 / 80 cut to an integer would be 98, so it
    // can't be derived that way from the two rounded figures.
    struct Case {
        int experience;
        int within;
        int span;
        int percent;
    } cases[] = {{100, 10, 20, 50}, {0, 0, 20, 0}, {350, 15, 30, 50}, {1000, 0, 70, 0}, {2499, 79, 80, 99},
                 {2500, 100, 100, 100}, {2550, 100, 100, 100}};
    for (const Case& c : cases) {
        // Neither start value is an expected result, so an output the function failed to write
        // would show up.
        int within = -1;
        int span = -1;
        GetRankProgress(c.experience, within, span);
        EXPECT_EQ(within, c.within) << c.experience;
        EXPECT_EQ(span, c.span) << c.experience;
        EXPECT_EQ(GetRankProgressPercent(c.experience), c.percent) << c.experience;
    }
}

TEST_F(TroopRecordTest, ExperienceIsClampedAndRosterTroopsKeepTheirRank)
{
    // Results stay within 0 to 2550. A non-zero myUnitId adds a lower bound, the floor of the
    // current rank: 1200 - 600 gives 600 for an ordinary troop, but 1000 for a roster troop of
    // rank 3.
    struct Case {
        int start;
        uint64_t myUnitId;
        int delta;
        int expected;
    } cases[] = {
        {100, 0, -500, 0},    {2500, 0, 200, 2550}, {1200, 0, -600, 600},   {1200, 7, -600, 1000},
        {210, 7, -100, 200},  {100, 7, -50, 50},    {2549, 7, 10, 2550},    {1800, 7, -1800, 1700},
    };
    TroopRecord& troop = Troop(FX_INFANTRY);
    for (const Case& c : cases) {
        troop.myUnitId = c.myUnitId;
        troop.SetExperience(c.start, true);
        troop.AddExperience(c.delta);
        EXPECT_EQ(troop.experience, c.expected) << c.start << " " << c.delta << " roster " << c.myUnitId;
    }
    troop.myUnitId = 7;
    troop.SetExperience(1200, true);
    // Passing true sets the value even below the rank's floor, which is why a roster troop can
    // drop from 1200 to 300 here, and why the loop above can reset its start values.
    troop.SetExperience(300, true);
    EXPECT_EQ(troop.experience, 300);
    EXPECT_EQ(GetTroopRank(FX_INFANTRY.country, FX_INFANTRY.slot), 1);
    // Country 8 does not exist; the lookup answers with rank 0 instead of reading a troop.
    EXPECT_EQ(GetTroopRank(8, 0), 0);
}

TEST_F(TroopRecordTest, ExperienceGainsNeedRuleTwelveAndPassTheCampaignDivisor)
{
    enum Gain { SMALL, BY_MEMBERS, LARGE };
    // With the rule off nothing is gained. In a campaign the gain is divided and rounded up: 10 /
    // 3 gives 4, 50 / 3 gives 17, and 10 / 100 still gives 1. A divisor of zero or below leaves
    // the gain as it is, and outside a campaign the divisor is ignored.
    struct Case {
        int rule;
        bool campaign;
        int divisor;
        Gain gain;
        int expected;
    } cases[] = {
        {0, false, 0, LARGE, 0},     {1, false, 0, SMALL, 10},   {1, false, 0, BY_MEMBERS, 20},
        {1, false, 0, LARGE, 50},    {1, true, 3, SMALL, 4},     {1, true, 3, LARGE, 17},
        {1, true, 100, SMALL, 1},    {1, true, 0, SMALL, 10},    {1, true, -2, LARGE, 50},
        {1, false, 3, SMALL, 10},
    };
    TroopRecord& troop = Troop(FX_INFANTRY);   // four members: (4 + 1) / 2 x 10 = 20
    for (const Case& c : cases) {
        fixture.SetRule(RO_EXPERIENCE, c.rule);
        game.campaign.state.inCampaign = c.campaign ? 1 : 0;
        // The divisor is kept in a byte, so -2 is stored as 254. The expected 50 shows that it is
        // read back as signed; as 254 it would reduce the gain to 1.
        game.campaign.state.record[VRHCGame::CAMPAIGN_EXPERIENCE_DIVISOR] = static_cast<uint8_t>(c.divisor);
        troop.SetExperience(0, true);
        if (c.gain == SMALL)
            troop.GainExperienceSmall();
        else if (c.gain == BY_MEMBERS)
            troop.GainExperienceByMembers();
        else
            troop.GainExperienceLarge();
        EXPECT_EQ(troop.experience, c.expected) << "divisor " << c.divisor << " gain " << c.gain;
    }
    EXPECT_EQ(ScaleExperienceGain(0), 0);
    EXPECT_EQ(ScaleExperienceGain(-5), -5);
}

TEST_F(TroopRecordTest, UnitSizeAndStrengthSteps)
{
    TroopRecord& infantry = Troop(FX_INFANTRY);
    EXPECT_EQ(infantry.GetStrengthSteps(), 10);
    infantry.members[3] = 0;
    // A unit of several members counts members and cuts the fraction: 3 x 10 / 4 = 7. The
    // one-member transport below counts strength and rounds up: 26 x 10 / 50 = 5.2 gives 6.
    EXPECT_EQ(infantry.GetStrengthSteps(), 7);
    EXPECT_EQ(infantry.GetMemberCount(), 3);
    EXPECT_EQ(infantry.GetTotalStrength(), 30);
    EXPECT_EQ(infantry.GetMissingMembers(), 1);
    infantry.memberLimit = 0;   // 0 stands for 10
    EXPECT_EQ(infantry.GetMissingMembers(), 7);

    TroopRecord& transport = Troop(FX_TRANSPORT);   // one member of durability 50
    transport.members[0] = 26;
    EXPECT_EQ(transport.GetStrengthSteps(), 6);
    EXPECT_TRUE(transport.HasDamagedMembers());
    transport.members[0] = 0;
    // Rounding up does not apply to a dead unit: strength 0 gives no step, so steps above 0 mean
    // that something is left.
    EXPECT_EQ(transport.GetStrengthSteps(), 0);

    TroopRecord& missile = Troop(FX_MISSILE);   // a warhead counts its members when they exceed its size
    missile.members[1] = missile.members[2] = 10;
    EXPECT_EQ(missile.GetUnitSize(fixture.Weapon(FW_MISSILE)), 3);
    // The headquarters is at full strength, so nothing is missing.
    EXPECT_EQ(Troop(FX_HEADQUARTERS).GetMissingMembers(), 0);
}

// A slot of 0 or more asks for the value of the armament in that slot, and -1 for the troop's own
// value. The changes to the missile build on each other, so its strength stays at 5 of 10 after
// the first step.
TEST_F(TroopRecordTest, BombingValuesByType)
{
    struct Case {
        const char* what;
        FixtureTroop troop;
        int slot;
        int expected;
    };
    // The warhead: attack count 2 x bombing power 8, scaled by strength for a one-member unit.
    EXPECT_EQ(Troop(FX_MISSILE).GetBombingValue(0), 16);
    Troop(FX_MISSILE).members[0] = 5;
    // For a warhead, -1 gives the armament's value too: 16 x 5 steps / 10 = 8.
    EXPECT_EQ(Troop(FX_MISSILE).GetBombingValue(-1), 8);
    fixture.Weapon(FW_MISSILE).slots[0].attackCount = 0;
    // Without attacks the product would be 0, yet the result is 1 as long as the armament has
    // bombing power. Only a power of 0, set next, brings it down to 0.
    EXPECT_EQ(Troop(FX_MISSILE).GetBombingValue(0), 1);
    fixture.Armament(FA_WARHEAD).bombingPower = 0;
    EXPECT_EQ(Troop(FX_MISSILE).GetBombingValue(0), 0);

    // Must stand before the loop, since the first case looks this troop up by country 0 and slot
    // 20.
    TroopRecord& engineers = fixture.PlaceTroop(0, 20, FW_ENGINEERS, 1, 1);
    const Case cases[] = {
        {"engineers' own value: members x 5", {0, 20}, -1, 20},
        {"other troops' own value: steps", FX_TANK, -1, 10},
        {"cannon: attacks x power x members", FX_TANK, 0, 12},
        {"rifle without bombing power", FX_INFANTRY, 0, 0},
        {"slot outside the weapon", FX_TANK, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixture.Troop(c.troop).GetBombingValue(c.slot), c.expected) << c.what;
    // Engineers count living members: three of them x 5 = 15, although the gap is at the front.
    engineers.members[0] = 0;
    EXPECT_EQ(engineers.GetBombingValue(-1), 15);
}

// The range queries return the longest reach of the slots that can fire at the target class, and
// the find queries the slot that reaches a given distance, or -1. Both must agree on ammunition,
// moving and fatigue, or a troop would be offered a target it has no slot for.
TEST_F(TroopRecordTest, RangesFollowAmmunitionFlagsAndFatigue)
{
    TroopRecord& tank = Troop(FX_TANK);
    EXPECT_EQ(tank.GetMaxRange(TC_GROUND_HARD, false, 0, 0), 2);
    EXPECT_EQ(tank.GetMaxRangeMoveAttack(TC_GROUND_HARD), 1);      // only the rifle fires after a move
    EXPECT_EQ(tank.GetMaxRangeNoMoveAttack(TC_GROUND_HARD), 2);
    EXPECT_EQ(tank.GetMaxRange(TC_UNDERWATER, false, 0, 0), 0);
    EXPECT_EQ(tank.FindSlotInRange(TC_GROUND_HARD, 2, false, 0, 0), 0);
    // At distance 1 after a move the cannon in slot 0 drops out and the rifle in slot 1 is chosen,
    // which matches the move-attack range of 1 above.
    EXPECT_EQ(tank.FindSlotInRange(TC_GROUND_HARD, 1, true, 0, 0), 1);
    EXPECT_EQ(tank.FindSlotInRange(TC_GROUND_HARD, 3, false, 0, 0), -1);
    // An empty slot no longer counts, so the range falls back from the cannon's 2 to the rifle's
    // 1.
    tank.ammunition[0] = 0;
    EXPECT_EQ(tank.GetMaxRange(TC_GROUND_HARD, false, 0, 0), 1);

    TroopRecord& fighter = Troop(FX_FIGHTER);
    EXPECT_EQ(fighter.GetMaxRangeWithFlag4(TC_HIGH, false), 3);
    EXPECT_EQ(fighter.GetMaxRangeWithoutFlag4(TC_HIGH, false), 0);
    EXPECT_EQ(fighter.FindSlotInRangeWithFlag4(TC_HIGH, 3, true), 0);
    EXPECT_EQ(fighter.FindSlotInRangeWithoutFlag4(TC_HIGH, 1, false), -1);
    EXPECT_EQ(fighter.GetMaxRange(TC_GROUND_HARD, false, 0, 0), 0);   // the cruise missile is no gun
    // The cruise missile's reach of 10 is only found by asking for its armament type, and it drops
    // to 0 after a move.
    EXPECT_EQ(fighter.GetMaxRangeOfArmamentType(AT_CRUISE_MISSILE, false), 10);
    EXPECT_EQ(fighter.GetMaxRangeOfArmamentType(AT_CRUISE_MISSILE, true), 0);
    EXPECT_TRUE(fighter.CanAttackClass(TC_VERY_HIGH));
    EXPECT_FALSE(fighter.CanAttackClass(TC_UNDERWATER));

    tank.fatigue = MAX_FATIGUE;
    EXPECT_TRUE(tank.CanFight());
    // Full fatigue has an effect on fighting only under this rule. The rifle still has ammunition
    // and reaches distance 1, so the zero ranges and the -1 below come from fatigue alone.
    fixture.SetRule(RO_FATIGUE, 1);
    EXPECT_FALSE(tank.CanFight());
    EXPECT_EQ(tank.GetMaxRange(TC_GROUND_HARD, false, 0, 0), 0);
    EXPECT_EQ(tank.GetMaxRangeOfArmamentType(AT_NORMAL, false), 0);
    EXPECT_EQ(tank.FindSlotInRange(TC_GROUND_HARD, 1, false, 0, 0), -1);
}

TEST_F(TroopRecordTest, SearchRangeAndHitRateAtNightAndUnderJamming)
{
    TroopRecord& fighter = Troop(FX_FIGHTER);   // search 3,4,4,2,2,0; night ability 50
    EXPECT_EQ(fighter.GetSearchRange(AL_GROUND), 4);
    fixture.SetRule(RO_LAYERED_SEARCH, 1);
    // With the layered rule the range depends on the layer asked for, so ground falls from the
    // general 4 to its own 2 and underwater to 0.
    EXPECT_EQ(fighter.GetSearchRange(AL_GROUND), 2);
    EXPECT_EQ(fighter.GetSearchRange(AL_UNDERWATER), 0);

    fixture.SetRule(RO_DAY_NIGHT, 1);
    game.map.header.dayNightCycleLow = 1;
    game.turn.state.turn = 2;   // the second turn of a one-turn cycle is a night
    // Stops the test if the turn is not a night, because the figures below would then mean
    // nothing.
    ASSERT_TRUE(game.IsNightTurn());
    EXPECT_EQ(fighter.GetSearchRange(AL_HIGH), 2);
    EXPECT_EQ(fighter.GetSearchRange(AL_UNDERWATER), 1);   // never below 1 at night
    // Night ability is a percentage. A hit rate above 0 never falls below 1, as the ability of 1
    // shows further down, but a class the slot can't hit stays at 0. This differs from the search
    // range, which night lifts from 0 to 1.
    EXPECT_EQ(fighter.GetHitRate(0, TC_VERY_HIGH), 35);
    EXPECT_EQ(fighter.GetHitRate(0, TC_UNDERWATER), 0);
    fixture.Weapon(FW_FIGHTER).nightAbility = 1;
    EXPECT_EQ(fighter.GetHitRate(0, TC_VERY_HIGH), 1);

    // One bit stands for one country, here country 1. A single jamming country is enough to lower
    // the night range from 2 to 1.
    fighter.jammedByMask = 1 << 1;
    EXPECT_EQ(fighter.GetSearchRange(AL_HIGH), 1);
}

TEST_F(TroopRecordTest, AmmunitionAgainstThePackAndTheTransformationForm)
{
    TroopRecord& tank = Troop(FX_TANK);
    EXPECT_FALSE(tank.NeedsAmmunition());
    // Changing the pack also loads it: slot 0 is emptied and slot 1 filled to 20, with no supply
    // step between.
    tank.SelectArmamentPack(1);
    EXPECT_EQ(tank.armamentPack, 1);
    EXPECT_EQ(tank.ammunition[0], 0);
    EXPECT_EQ(tank.ammunition[1], 20);
    EXPECT_EQ(tank.fuel, 40);
    tank.SelectArmamentPack(4);   // no such pack: nothing changes
    EXPECT_EQ(tank.armamentPack, 1);
    tank.fuel = 39;
    EXPECT_TRUE(tank.NeedsFuel());
    // Move points are the smaller of the weapon's own and the fuel left: 39 fuel still allows 4,
    // but 3 fuel only 3. The same 3 fuel gives a single point of fast movement.
    EXPECT_EQ(tank.GetMovePoints(), 4);
    tank.fuel = 3;
    EXPECT_EQ(tank.GetMovePoints(), 3);
    EXPECT_EQ(tank.GetFastMovePoints(), 1);

    // The towed gun takes the larger ammunition of itself and its form, and the form's armed slot.
    TroopRecord& gun = fixture.PlaceTroop(0, 21, FW_TRANSFORMER, 1, 1);
    EXPECT_EQ(gun.ammunition[0], 6);
    EXPECT_EQ(gun.ammunition[1], 5);
    EXPECT_EQ(gun.fuel, 20);
    EXPECT_EQ(gun.GetMaxAmmunition(1), 5);
    EXPECT_EQ(gun.GetSupplyPrice(1), 2);
    gun.ammunition[1] = 4;
    // One round below the form's 5 counts as a need for supply. The combat check looks at the
    // weapon's own slots only, so the same gap does not count there.
    EXPECT_TRUE(gun.NeedsAmmunition());
    EXPECT_FALSE(gun.NeedsCombatAmmunition());   // the weapon's own slot 1 is unarmed

    TroopRecord& engineers = fixture.PlaceTroop(0, 20, FW_ENGINEERS, 1, 1);
    EXPECT_FALSE(engineers.HasEmptySupplySlot());
    EXPECT_EQ(engineers.GetEngineeringAmmo(), 4);
    // Asking for more than the 4 in stock ends at 0, not below, and does not take the rest from
    // slot 0, which keeps its 8.
    engineers.ConsumeEngineeringAmmo(6);
    EXPECT_EQ(engineers.GetEngineeringAmmo(), 0);
    EXPECT_EQ(engineers.ammunition[0], 8);
    EXPECT_TRUE(engineers.HasEmptySupplySlot());
    // The engineering stock is supply and not combat ammunition, so running out of it leaves this
    // check false.
    EXPECT_FALSE(engineers.NeedsCombatAmmunition());

    TroopRecord& carrier = Troop(FX_CARRIER);
    carrier.ConsumeSupplyAmmo(12);
    EXPECT_EQ(carrier.GetSupplyAmmo(), 18);
}

TEST_F(TroopRecordTest, MissileSelfDestructAndEcmSlots)
{
    TroopRecord& fighter = Troop(FX_FIGHTER);
    std::vector<int> slots;
    // True as the first argument leaves out slots that still wait for their launch delay, false
    // takes them in. The last argument asks for slots that may fire after a move. The result tells
    // whether a slot was found.
    EXPECT_TRUE(fighter.CollectMissileSlots(true, slots, false));
    EXPECT_EQ(slots, std::vector<int>{1});
    fighter.launchDelays[1] = 2;
    slots.clear();
    EXPECT_FALSE(fighter.CollectMissileSlots(true, slots, false));
    EXPECT_TRUE(fighter.CollectMissileSlots(false, slots, false));
    EXPECT_EQ(fighter.GetMinLaunchDelay(), 2);
    slots.clear();
    EXPECT_FALSE(fighter.CollectMissileSlots(false, slots, true));   // the launcher does not fire after a move
    // A troop without missile slots reports a delay of 0, the same as one that is ready, so 0
    // alone does not prove that it has a missile.
    EXPECT_EQ(Troop(FX_TANK).GetMinLaunchDelay(), 0);

    EXPECT_EQ(fighter.FindEcmSlot(), -1);
    EXPECT_FALSE(fighter.CanSelfDestruct());
    fixture.Weapon(FW_FIGHTER).slots[0].armamentId = FA_ECM;
    EXPECT_EQ(fighter.FindEcmSlot(), 0);
    // The slot keeps its armament and only the armament's type changes, which shows that
    // self-destruction depends on the type.
    fixture.Armament(FA_ECM).type = AT_SELF_DESTRUCT;
    EXPECT_TRUE(fighter.CanSelfDestruct());
    // No fatigue rule is set in this test, yet full fatigue rules out self-destruction. CanFight,
    // in contrast, ignores fatigue until the rule is on.
    fighter.fatigue = MAX_FATIGUE;
    EXPECT_FALSE(fighter.CanSelfDestruct());
}

// An entry holds the slot plus 1, so that 0 can mean empty: civilian slot 41 becomes 42 with bit
// 15 set, and slot 7 becomes 8. Reading gives back the number still one higher than the slot, with
// the bit removed and turned into the country.
TEST_F(TroopRecordTest, CarriedEntriesMarkCiviliansWithBitFifteen)
{
    TroopRecord& transport = Troop(FX_TRANSPORT);
    transport.SetCarriedCivilianTroop(3, 41);
    transport.SetCarriedTroop(4, 7);
    EXPECT_EQ(transport.carried[3], 0x8000 | 42);
    EXPECT_EQ(transport.carried[4], 8);
    int country = 0;
    EXPECT_EQ(transport.GetCarriedTroop(3, country), 42);
    EXPECT_EQ(country, CIVILIAN_COUNTRY);
    // The lookup before left the civilian country in this variable, so it is reset before an
    // ordinary entry is read.
    country = 0;
    EXPECT_EQ(transport.GetCarriedTroop(4, country), 8);
    EXPECT_EQ(country, 0);
    // An index behind the last entry reads as empty.
    EXPECT_EQ(transport.GetCarriedTroop(8, country), 0);
    transport.ClearCarriedTroop(3);
    EXPECT_EQ(transport.carried[3], 0);
}

TEST_F(TroopRecordTest, LastPlacesAndLeaving)
{
    TroopRecord& fighter = Troop(FX_CARRIED_FIGHTER);
    EXPECT_EQ(fighter.GetLastCarrier(), -1);
    // Leaving moves the carrier's slot into the last-place memory before the carrier fields are
    // set to 0. The last place is either a carrier or a building, and the query for the other kind
    // answers -1.
    fighter.LeaveCarrier();
    EXPECT_FALSE(fighter.HasFlag(TF_BOARDED));
    EXPECT_EQ(fighter.GetLastCarrier(), FX_CARRIER.slot);
    EXPECT_EQ(fighter.GetLastBuilding(), -1);
    EXPECT_EQ(fighter.carrierCountry, 0);
    EXPECT_EQ(fighter.carrierSlot, 0);

    TroopRecord& infantry = Troop(FX_INFANTRY);
    infantry.flags |= TF_HOUSED;
    // The argument is the building's index plus 1, so 0 means no building: the housed flag is
    // cleared but no last place is recorded. FB_AIRPORT + 1 below is read back as FB_AIRPORT.
    infantry.LeaveBuilding(0);
    EXPECT_FALSE(infantry.HasFlag(TF_HOUSED));
    EXPECT_EQ(infantry.GetLastBuilding(), -1);
    infantry.LeaveBuilding(FB_AIRPORT + 1);
    EXPECT_EQ(infantry.GetLastBuilding(), FB_AIRPORT);
    EXPECT_EQ(infantry.GetLastCarrier(), -1);
}

TEST_F(TroopRecordTest, OrderTargetResetAndStateBlocks)
{
    TroopRecord& troop = Troop(FX_TANK);
    troop.order.kind = 3;
    troop.order.spare = 9;
    troop.order.values[2] = 77;
    // The order is wiped only if orderTarget equals values[2]: 76 against 77 keeps it, 77 clears
    // all its fields. The target itself is used up even when the two differ.
    troop.orderTarget = 76;
    troop.ResetOrderForTarget();   // another target: the order stays
    EXPECT_EQ(troop.order.kind, 3);
    EXPECT_EQ(troop.orderTarget, 0);
    troop.orderTarget = 77;
    troop.ResetOrderForTarget();
    EXPECT_EQ(troop.order.kind, 0);
    EXPECT_EQ(troop.order.spare, 0);
    EXPECT_EQ(troop.order.values[2], 0);

    troop.autoMoveFlag = 1;
    troop.autoMoveBlock[23] = 5;
    troop.ResetRouteBlock();
    EXPECT_EQ(troop.autoMoveFlag, 0);
    EXPECT_EQ(troop.autoMoveBlock[23], 0);
}

// The query has a side effect: it stores the carrier's strength, here 80, and later calls compare
// with that. A loss is therefore only reported if an earlier call has seen the higher value.
TEST_F(TroopRecordTest, CarrierStrengthIsRememberedUntilItFalls)
{
    TroopRecord& fighter = Troop(FX_CARRIED_FIGHTER);
    TroopRecord& carrier = Troop(FX_CARRIER);
    EXPECT_FALSE(fighter.HasCarrierLostStrength());
    EXPECT_EQ(fighter.carrierStrength, 80);
    EXPECT_FALSE(fighter.HasCarrierLostStrength());
    carrier.members[0] = 60;
    EXPECT_TRUE(fighter.HasCarrierLostStrength());
    EXPECT_FALSE(Troop(FX_TANK).HasCarrierLostStrength());   // no carrier
    // A slot outside the list counts as no carrier, so the answer is false and no record is read.
    fighter.carrierSlot = 999;                               // beyond the carrier country's troops
    EXPECT_FALSE(fighter.HasCarrierLostStrength());
}

TEST_F(TroopRecordTest, MarkActedMakesAdjacentMinesOfItsLayerKnown)
{
    // The tank at (3,4): neighbours W (2,4) and E (4,4); a sea mine and a far mine stay unknown.
    fixture.Cell(2, 4).mineKind = MINE_LAND;
    fixture.Cell(4, 4).mineKind = MINE_SEA;
    fixture.Cell(6, 4).mineKind = MINE_LAND;
    // The tank belongs to country 0, but the mine becomes known to the country whose turn it is,
    // as bit 2 in the cell's mask.
    game.turn.state.currentCountry = 2;
    TroopRecord& tank = Troop(FX_TANK);
    tank.MarkActed();
    EXPECT_TRUE(tank.HasFlag(TF_ACTED));
    EXPECT_EQ(fixture.Cell(2, 4).mineKnownBy, 1 << 2);
    EXPECT_EQ(fixture.Cell(4, 4).mineKnownBy, 0);
    EXPECT_EQ(fixture.Cell(6, 4).mineKnownBy, 0);

    fixture.Cell(2, 4).mineKnownBy = 0;
    // Assigning instead of adding also removes the acted flag, so the call starts from a troop
    // that has not acted and the housed flag is the only difference.
    tank.flags = TF_HOUSED;
    tank.MarkActed();
    EXPECT_EQ(fixture.Cell(2, 4).mineKnownBy, 0);   // not standing on the map
    tank.flags = 0;
    // The tank is back on the map, but 8 is not a country and has no bit in the mask, so nothing
    // is marked.
    game.turn.state.currentCountry = 8;
    tank.MarkActed();
    EXPECT_EQ(fixture.Cell(2, 4).mineKnownBy, 0);
}

TEST_F(TroopRecordTest, SetMembersKeepsThePositiveValuesInOrder)
{
    TroopRecord& infantry = Troop(FX_INFANTRY);
    // Zero and negative values are dropped and the rest moves to the front; 300 passes as positive
    // and is then cut to a byte, 44. Three of four members remain, so one loss is counted. The
    // attacker -1 gives nobody credit.
    const int16_t values[TROOP_MEMBERS] = {0, 5, -3, 7, 0, 300, 0, 0, 0, 0};
    infantry.SetMembers(0, values, -1);
    const uint8_t expected[TROOP_MEMBERS] = {5, 7, 300 & 0xFF};
    EXPECT_EQ(memcmp(infantry.members, expected, sizeof expected), 0);
    EXPECT_EQ(+game.countryTables.countries[0].membersLost, 1);
    EXPECT_EQ(game.refresh.statisticsChanged, 1);
}

// A null list removes every member. The last argument names the country that gets the credit, and
// the owner's losses are counted separately from it.
TEST_F(TroopRecordTest, SetMembersWithoutValuesDestroysAndCounts)
{
    TroopRecord& tank = Troop(FX_TANK);
    // This flag makes the loss count as a production loss too, on top of the ordinary troop loss.
    tank.flags |= TF_IN_PRODUCTION;
    tank.conditionFlags = TCF_TRANSPORT_TARGET;
    tank.SetMembers(0, nullptr, 1);
    EXPECT_EQ(tank.GetMemberCount(), 0);
    EXPECT_EQ(+game.countryTables.countries[1].troopsDestroyed, 1);
    EXPECT_EQ(+game.countryTables.countries[0].troopsLost, 1);
    EXPECT_EQ(+game.countryTables.countries[0].productionLosses, 1);
    EXPECT_EQ(+game.countryTables.countries[0].membersLost, 4);
    EXPECT_EQ(game.victory.recheckFlags & VRF_TROOP_REMOVED, VRF_TROOP_REMOVED);
    TurnStatisticsRecord row{};
    // The newest statistics row, the last one, takes the figures. The first index of its columns
    // is the country, the second the kind of figure.
    ASSERT_TRUE(game.GetTurnStatistics(game.turnStatistics.GetCount() - 1, row));
    EXPECT_EQ(row.columns[1][2], 4);                // enemy members destroyed by country 1
    EXPECT_EQ(row.columns[0][3], 4);                // own members lost
    EXPECT_EQ(row.columns[0][6], 4 * 500 * 10 / 10);   // unit size x price x steps / 10

    // A missile and an attacker outside the countries change no country's figures.
    TroopRecord& missile = Troop(FX_MISSILE);
    missile.SetMembers(FX_MISSILE.country, nullptr, 8);
    EXPECT_EQ(missile.GetMemberCount(), 0);
    EXPECT_EQ(+game.countryTables.countries[1].troopsLost, 0);
    EXPECT_EQ(+game.countryTables.countries[1].membersLost, 0);
}

TEST_F(TroopRecordTest, SetMembersCascadesIntoTheCargo)
{
    // The transport (one member of 50) carries an infantry troop (4 members) and a tank (4 members).
    ASSERT_TRUE(fixture.Board(0, FX_TRANSPORT.slot, FX_INFANTRY.slot));
    ASSERT_TRUE(fixture.Board(0, FX_TRANSPORT.slot, FX_TANK.slot));
    // From 50 to 25 the transport drops from 10 steps to 5, so four members become 4 x 5 / 10 = 2.
    // At 3 one step is left, and 0.4 of a member is rounded up to 1. Under the rule only the
    // excess is cut: two of four infantry are 5 steps and stay, while the proportional share would
    // leave one.
    struct Case {
        int rule27;
        int transportAfter;     // member strength, of 50
        int infantryBefore;     // members
        int infantryAfter;
        int tankAfter;
    } cases[] = {
        {0, 25, 4, 2, 2},    // half the steps: half the members, rounded up
        {0, 3, 4, 1, 1},     // one step left: the cargo keeps one member
        {0, 0, 4, 0, 0},
        {1, 25, 4, 2, 2},    // steps above the carrier's are cut to them
        {1, 25, 2, 2, 2},    // five steps fit: unchanged
        {0, 50, 4, 4, 4},    // no loss: nothing happens
    };
    for (const Case& c : cases) {
        fixture.SetRule(RO_CARGO_STRENGTH_LIMIT, c.rule27);
        TroopRecord& transport = Troop(FX_TRANSPORT);
        TroopRecord& infantry = Troop(FX_INFANTRY);
        TroopRecord& tank = Troop(FX_TANK);
        // Strength is written straight into the records, because SetMembers would count losses and
        // pass them on to the cargo before the case begins.
        transport.members[0] = 50;
        for (int member = 0; member < 4; ++member) {
            infantry.members[member] = member < c.infantryBefore ? 10 : 0;
            tank.members[member] = 20;
        }
        int16_t values[TROOP_MEMBERS] = {static_cast<int16_t>(c.transportAfter)};
        transport.SetMembers(0, values, 1);
        EXPECT_EQ(infantry.GetMemberCount(), c.infantryAfter) << "rule " << c.rule27 << " to " << c.transportAfter;
        EXPECT_EQ(tank.GetMemberCount(), c.tankAfter) << "rule " << c.rule27 << " to " << c.transportAfter;
    }
}

TEST_F(TroopRecordTest, CascadeGivesAOneMemberCargoItsShareOfDurability)
{
    TroopRecord& helicopterCarrier = fixture.PlaceTroop(0, 9, FW_CARRIER, 13, 8);
    TroopRecord& tanker = fixture.PlaceTroop(0, 10, FW_TANKER, 13, 8);
    // Has to come before Board, which decides by this class whether the carrier takes the tanker.
    fixture.Weapon(FW_TANKER).boardingClass = BOARD_CARRIER_PLANE;
    ASSERT_TRUE(fixture.Board(0, 9, 10));
    int16_t values[TROOP_MEMBERS] = {24};   // 80 -> 24: 10 steps -> 3
    helicopterCarrier.SetMembers(0, values, 1);
    // A single member can't be reduced in number, so its strength takes the cut: 20 x 3 / 10 = 6.
    // The tanker survives, which is why no lost troop is counted.
    EXPECT_EQ(tanker.members[0], 20 * 3 / 10);
    EXPECT_EQ(+game.countryTables.countries[0].troopsLost, 0);
}

TEST_F(TroopRecordTest, RosterEntriesBecomeTroops)
{
    MyUnitRecord unit{};
    // The value needs more than 32 bits, so a narrower copy on the way into the troop would be
    // noticed.
    unit.uniqueId = 20260101120000ULL;
    unit.state = 1;
    memset(unit.name, 'X', sizeof unit.name);   // a damaged name without its terminator
    unit.weaponId = FW_TANK;
    unit.armamentPack = 1;
    unit.ammunition[1] = 20;
    unit.fuel = 33;
    unit.experience = 1200;
    unit.members[0] = unit.members[1] = 20;
    // Member 2 is left empty on purpose. Counting goes by living members and not by position, and
    // ToTroop keeps the gap, whereas SetMembers would close it.
    unit.members[3] = 15;
    unit.memberLimit = 4;
    EXPECT_EQ(unit.GetMemberCount(), 3);
    // Experience 1200 is rank 3, which is worth 130 percent: 130 x 3 members x price 500 / 100 =
    // 1950.
    EXPECT_EQ(unit.GetValue(), 130 * 3 * 500 / 100);

    TroopRecord troop;
    // The record is filled with rubbish first, so the zero flags and the empty cargo entry below
    // prove that ToTroop clears what the roster does not supply.
    memset(&troop, 0xCC, sizeof troop);
    unit.ToTroop(troop);
    EXPECT_EQ(troop.GetStatus(), 1);
    // The name is one character shorter than the field, because the last byte is given up for the
    // terminator.
    EXPECT_EQ(strnlen(troop.name, sizeof troop.name), sizeof troop.name - 1);
    EXPECT_EQ(+troop.weaponId, FW_TANK);
    EXPECT_EQ(troop.GetMemberCount(), 3);
    EXPECT_EQ(troop.members[3], 15);
    EXPECT_EQ(troop.memberLimit, 4);
    EXPECT_EQ(troop.armamentPack, 1);
    EXPECT_EQ(troop.ammunition[1], 20);
    EXPECT_EQ(+troop.fuel, 33);
    EXPECT_EQ(+troop.experience, 1200);
    EXPECT_EQ(+troop.myUnitId, 20260101120000ULL);
    EXPECT_EQ(+troop.flags, 0);
    EXPECT_EQ(+troop.carried[7], 0);

    // With false the entry keeps its rank and stops at the floor of 1000; with true it really
    // falls to 600, the same meaning the flag has for troops.
    unit.SetExperience(600, false);
    EXPECT_EQ(+unit.experience, 1000);
    unit.SetExperience(600, true);
    EXPECT_EQ(+unit.experience, 600);
    // An id without a weapon has no price, so the value is 0.
    unit.weaponId = 4999;
    EXPECT_EQ(unit.GetValue(), 0);
}
