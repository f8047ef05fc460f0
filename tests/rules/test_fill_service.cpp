// The fill-phase service: grades and production-count draws, repair before replenishment, funds,
// the person's fill dialog, service from a carrier; the start phase's produced troops and cargo, the
// launch delays of the fill phase.
#include "combat_draws.h"
#include "command_field.h"
#include "rule_option.h"
#include "turn_services.h"
#include "turn_thread.h"

namespace {

// Every test starts with replenishment and repair on and with housing, experience and production
// count off, so a test that switches one of these rules on sees the effect of that rule alone.
class FillServiceTest : public CommandFieldTest {
protected:
    FillServiceTest()
    {
        fx.SetRule(RO_REPLENISH, 1);
        fx.SetRule(RO_REPAIR, 1);
        fx.SetRule(RO_HOUSING, 0);
        fx.SetRule(RO_EXPERIENCE, 0);
        fx.SetRule(RO_PRODUCTION_COUNT, 0);
    }

    // A tank (unit size 4, strength 20) of the country in its own city at (3, 3), with the members given.
    TroopRecord& DamagedTankInCity(int country, std::initializer_list<int> members)
    {
        // Buildings store their owner as country + 1, with 0 for nobody, while PlaceTroop takes
        // the plain country number.
        fx.AddBuilding(FT_CITY, country + 1, 3, 3);
        TroopRecord& tank = fx.PlaceTroop(country, 0, FW_TANK, 3, 3);
        int i = 0;
        // All slots are cleared first, so every slot past the given list counts as a missing
        // member. The list must not be longer than the array, since the copy below has no bounds
        // check.
        std::fill(std::begin(tank.members), std::end(tank.members), 0);
        for (int strength : members)
            tank.members[i++] = static_cast<uint8_t>(strength);
        return tank;
    }

    // Returns the kinds in the order they were booked, so a comparison with a list checks the
    // sequence of services as well as their presence. The loop ends at the first index for which
    // no record can be read.
    std::vector<int> HistoryKinds() const
    {
        std::vector<int> kinds;
        HistoryRecord record{};
        for (int i = 0; game.GetHistoryRecord(i, record); ++i)
            kinds.push_back(record.kind);
        return kinds;
    }

    // The thread is bound to the fixture's game and is built before the constructor body sets the
    // rules, so it has to see rule changes made after its construction.
    VRHCTurnThread thread{game};
};

} // namespace

TEST_F(FillServiceTest, TheServiceGradeFollowsTheGradeTableAndTheHousingRule)
{
    // Each group of rows sits on both sides of a threshold. With housing on and experience off,
    // draw 29 gives grade 1, 30 gives 2 and 90 gives 3. Without housing the same draws give two
    // grades more: 29 gives 3 and 90 gives 5. With the experience rule, rank 0 changes grade at 10
    // and 40, rank 4 at 60 and 70.
    struct Case {
        int experienceRule;
        int housingRule;
        int experience;   // rank 0 below 200, rank 4 from 1700
        int draw;
        int grade;
    } cases[] = {
        {0, 1, 0, 29, 1},    {0, 1, 0, 30, 2},    {0, 1, 0, 89, 2},    {0, 1, 0, 90, 3},
        {0, 0, 0, 29, 3},    {0, 0, 0, 90, 5},    // without housing 3..5
        {1, 1, 0, 9, 1},     {1, 1, 0, 10, 2},    {1, 1, 0, 39, 2},    {1, 1, 0, 40, 3},
        {1, 1, 1700, 59, 1}, {1, 1, 1700, 60, 2}, {1, 1, 1700, 69, 2}, {1, 1, 1700, 70, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.experienceRule << c.housingRule << " " << c.experience << " " << c.draw);
        fx.SetRule(RO_EXPERIENCE, c.experienceRule);
        fx.SetRule(RO_HOUSING, c.housingRule);
        TroopRecord& tank = fx.PlaceTroop(1, 0, FW_TANK, 3, 3);
        tank.experience = static_cast<uint16_t>(c.experience);
        // The scripted value is what the next draw yields. The log is attached afterwards, so it
        // counts just the draws made by the call under test.
        ScriptPool(game.randomPool, {c.draw});
        RecordingDrawLog log(game.randomPool);
        EXPECT_EQ(game.DrawServiceGrade(1, 0), c.grade);
        EXPECT_EQ(log.Draws().size(), 1u);
    }
}

TEST_F(FillServiceTest, UnderTheProductionCountRuleTheReplenishmentIsAShareOfAFullTroop)
{
    fx.SetRule(RO_PRODUCTION_COUNT, 1);
    // The share is the unit size over the production turns: 10 / 4 = 2.5 lies between 2 and 3, so
    // one draw decides between them. When both ends agree nothing is drawn, and a share below one,
    // such as 1 / 4, still yields one member.
    struct Case {
        int unitSize;
        int productionTurns;
        int draw;          // offset from the low end
        int count;
        size_t draws;
    } cases[] = {
        {10, 4, 0, 2, 1},   // c = 2, r = 3: one draw from 2..3
        {10, 4, 1, 3, 1},
        {1, 4, 0, 1, 0},    // c = r = 1: no draw
        {10, 0, 0, 10, 0},  // 0 turns count as 1: c = 10, r = 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unitSize << "/" << c.productionTurns << " draw " << c.draw);
        fx.Weapon(FW_INFANTRY).unitSize = static_cast<uint8_t>(c.unitSize);
        fx.Weapon(FW_INFANTRY).productionTurns = static_cast<uint8_t>(c.productionTurns);
        fx.PlaceTroop(1, 0, FW_INFANTRY, 3, 3);
        ScriptPool(game.randomPool, {c.draw});
        RecordingDrawLog log(game.randomPool);
        EXPECT_EQ(game.DrawReplenishCount(1, 0), c.count);
        // This must stop the test on a mismatch, because the next check indexes the first recorded
        // draw.
        ASSERT_EQ(log.Draws().size(), c.draws);
        // Both bounds are folded into one number: low 2 and high 3 give 2 x 100 + 3 = 203.
        if (c.draws)
            EXPECT_EQ(log.Draws()[0].low * 100 + log.Draws()[0].high, 203);
    }
}

TEST_F(FillServiceTest, AComputerTroopIsRepairedBeforeItIsReplenishedAndPaysForBoth)
{
    TroopRecord& tank = DamagedTankInCity(1, {20, 10});
    // The experience is spread over the refilled troop: 400 x 2 old members / 4 members = 200.
    tank.experience = 400;
    // Grade draws 0: grade 1, 3 without the housing rule. Replenish: 3 drawn, 2 missing, 500 each.
    // Repair: 3 x 20 x 4 / 10 = 24 drawn, 10 damaged, 10 x 200 / 20 = 100.
    ScriptPool(game.randomPool, {0, 0});
    RecordingDrawLog log(game.randomPool);
    thread.RefillTroop(1, 0);
    EXPECT_EQ(log.Draws().size(), 2u);
    // The fifth slot stays 0 because a tank has four members; a refill must not run past the unit
    // size.
    EXPECT_EQ(std::vector<int>(tank.members, tank.members + 5), (std::vector<int>{20, 20, 20, 20, 0}));
    // The country starts with 5000. The repair costs 100 and two new members at 500 cost 1000,
    // leaving 3900.
    EXPECT_EQ(+game.countryTables.countries[1].funds, 5000u - 100u - 1000u);
    // The order of the two entries is what proves that the repair ran first.
    EXPECT_EQ(HistoryKinds(), (std::vector<int>{HK_REPAIR, HK_REFILL}));
    EXPECT_EQ(+tank.experience, 200);   // two members of four kept their experience
    EXPECT_TRUE(mainWindow.FillRequests().empty());
}

TEST_F(FillServiceTest, WithoutFundsNothingIsServicedButTheDrawsAreMade)
{
    TroopRecord& tank = DamagedTankInCity(0, {20, 10});
    game.countryTables.countries[0].funds = 0;
    ScriptPool(game.randomPool, {0, 0});
    RecordingDrawLog log(game.randomPool);
    thread.RefillTroop(0, 0);
    // The two draws match those of a paid service, so an empty treasury does not shift the random
    // sequence for whatever draws next.
    EXPECT_EQ(log.Draws().size(), 2u);
    EXPECT_EQ(tank.GetMemberCount(), 2);
    // The unary plus promotes the byte to int, so a failed check prints a number and not a
    // character.
    EXPECT_EQ(+tank.members[1], 10);
    EXPECT_TRUE(mainWindow.FillRequests().empty());   // nothing offered, nothing asked
    EXPECT_TRUE(HistoryKinds().empty());
}

TEST_F(FillServiceTest, ThePersonIsAskedAndOnlyWhatIsAcceptedIsApplied)
{
    TroopRecord& tank = DamagedTankInCity(0, {20, 10});
    // Just the repair is accepted here. The replenishment is offered too, but counts as declined,
    // which the member count of 2 below confirms.
    mainWindow.fillAcceptRepair = 1;
    ScriptPool(game.randomPool, {0, 0});
    thread.RefillTroop(0, 0);
    std::vector<FillRequestRecord> asked = mainWindow.FillRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].country, 0);
    // The offer is already cut to the need: two of four members are missing although three were
    // drawn, and 10 strength is damaged although 24 could be repaired.
    EXPECT_EQ(asked[0].replenishCount, 2);
    EXPECT_EQ(asked[0].repairAmount, 10);
    EXPECT_EQ(asked[0].fromCarrier, 0);
    EXPECT_EQ(tank.GetMemberCount(), 2);
    EXPECT_EQ(+tank.members[1], 20);
    // The declined members cost nothing; just the 100 for the repair is taken.
    EXPECT_EQ(+game.countryTables.countries[0].funds, 5000u - 100u);
    EXPECT_EQ(HistoryKinds(), (std::vector<int>{HK_REPAIR}));
}

TEST_F(FillServiceTest, RepairAtABuildingThatCannotReplenishTheWeaponIsHalvedRoundingUp)
{
    TroopRecord& tank = DamagedTankInCity(1, {20, 1, 1, 1});   // 57 damaged
    // The mask names the high layer alone, so the city repairs the tank but cannot add members to
    // it. That is the condition for the halved repair.
    game.GetBuildingAt(3, 3)->serviceLayerMask = 1 << AL_HIGH;   // no replenishment for ground troops
    // All sixteen bits are set so that the terrain does not stand in the way of the repair.
    fx.Terrain(FT_CITY).repairMask = 0xFFFF;
    // Grade 5 (draw 90, no housing rule): 5 x 20 x 4 / 10 = 40, halved to 20.
    ScriptPool(game.randomPool, {90});
    thread.RefillTroop(1, 0);
    // The strength before is 20 + 1 + 1 + 1 = 23. The damage of 57 is larger than the 20 on offer,
    // so the amount limits the repair and the sum ends at 43.
    EXPECT_EQ(tank.GetTotalStrength(), 23 + 20);
}

TEST_F(FillServiceTest, ACarrierRepairsItsAircraftWithoutFundsAndPaysOneSupplyRound)
{
    fx.PlaceTroop(1, 1, FW_CARRIER, 8, ROW);
    TroopRecord& fighter = fx.PlaceTroop(1, 2, FW_FIGHTER, 8, ROW);
    ASSERT_TRUE(fx.Board(1, 1, 2));
    fighter.members[0] = 5;   // strength 15
    game.countryTables.countries[1].funds = 0;
    int roundsBefore = game.GetTroop(1, 1)->GetSupplyAmmo();
    // Without a round to begin with, the check for one round less would have no meaning.
    ASSERT_GT(roundsBefore, 0);
    ScriptPool(game.randomPool, {0});
    thread.RefillCarriedTroop(1, 2);
    EXPECT_GT(+fighter.members[0], 5);
    EXPECT_EQ(game.GetTroop(1, 1)->GetSupplyAmmo(), roundsBefore - 1);
    // The funds were 0 beforehand and must still be 0: the supply round is the whole price of this
    // repair.
    EXPECT_EQ(+game.countryTables.countries[1].funds, 0u);
}

TEST_F(FillServiceTest, ABoardedTroopIsReplenishedOnlyUpToItsCarriersStrength)
{
    fx.SetRule(RO_CARGO_STRENGTH_LIMIT, 1);
    fx.AddBuilding(FT_CITY, 2, 3, 3);
    TroopRecord& carrier = fx.PlaceTroop(1, 1, FW_TRANSPORT, 3, 3);
    TroopRecord& infantry = fx.PlaceTroop(1, 2, FW_INFANTRY, 3, 3);
    ASSERT_TRUE(fx.Board(1, 1, 2));
    // One infantry member is left, so three are missing and grade 5 would allow more than the
    // carrier does.
    infantry.members[1] = infantry.members[2] = infantry.members[3] = 0;
    carrier.members[0] = 25;   // one member of strength 50 at half: room for 5 x 4 / 10 = 2
    ScriptPool(game.randomPool, {90});   // grade 5
    // The carrier's strength leaves room for two members and one is already aboard, so one may be
    // added.
    EXPECT_EQ(game.ComputeReplenishCount(1, 2), 1);
}

TEST_F(FillServiceTest, ProducedTroopsCountDownAndArriveWhereTheirLayerIsFree)
{
    fx.SetRule(RO_PRODUCTION_COUNT, 1);
    fx.Weapon(FW_TANK).productionTurns = 2;
    // The last argument asks for slot 5, and the call returns the slot it used. The troop has two
    // turns of production ahead of it.
    ASSERT_EQ(game.CreateTroop(4, ROW, 1, FW_TANK, 4, 0, 5), 5);
    TroopRecord& produced = *game.GetTroop(1, 5);
    // While in production the troop has a position but does not occupy the layer, so others can
    // still take the hex.
    EXPECT_FALSE(game.IsOccupantOnLayer(4, ROW, AL_GROUND, 1, 5));

    ArriveProducedTroops(game, 1);
    EXPECT_EQ(+produced.productionTurns, 1);
    EXPECT_TRUE(produced.HasFlag(TF_IN_PRODUCTION));

    // Another troop stands there: it waits, flagged, in production.
    fx.PlaceTroop(2, 0, FW_TANK, 4, ROW);
    ArriveProducedTroops(game, 1);
    EXPECT_TRUE(produced.HasFlag(TF_IN_PRODUCTION));
    EXPECT_TRUE(produced.HasFlag(TF_WAITING));

    // The layer is freed; it arrives at the start of another country's turn.
    game.SetOccupant(4, ROW, AL_GROUND, 0, 0);
    ArriveProducedTroops(game, 0);
    EXPECT_FALSE(produced.HasFlag(TF_IN_PRODUCTION | TF_WAITING | TF_ACTED));
    EXPECT_EQ(+produced.productionTurns, 0);
    EXPECT_TRUE(game.IsOccupantOnLayer(4, ROW, AL_GROUND, 1, 5));
    EXPECT_EQ(HistoryKinds().back(), HK_PRODUCED);
}

TEST_F(FillServiceTest, StaleCargoEntriesAreDroppedAndLaunchDelaysCountDown)
{
    fx.PlaceTroop(1, 1, FW_TRANSPORT, 3, ROW);
    fx.PlaceTroop(1, 2, FW_INFANTRY, 3, ROW);
    fx.PlaceTroop(1, 3, FW_INFANTRY, 3, ROW);
    ASSERT_TRUE(fx.Board(1, 1, 2));
    ASSERT_TRUE(fx.Board(1, 1, 3));
    // Clearing the status leaves the carrier with an entry for a troop that no longer exists.
    // ClearStaleCargo must drop that entry and keep the one for slot 3.
    game.GetTroop(1, 2)->SetStatus(0);
    ClearStaleCargo(game, 1);
    TroopRecord& carrier = *game.GetTroop(1, 1);
    EXPECT_TRUE(carrier.CarriesTroop(1, 3, true));
    EXPECT_FALSE(carrier.CarriesTroop(1, 2, true));
    EXPECT_TRUE(carrier.HasFlag(TF_CARRYING));
    // A troop that exists but is not flagged as boarded is stale cargo too. With this last entry
    // gone the carrier must also lose its carrying flag.
    game.GetTroop(1, 3)->flags &= static_cast<uint16_t>(~TF_BOARDED);
    ClearStaleCargo(game, 1);
    EXPECT_FALSE(carrier.HasFlag(TF_CARRYING));

    TroopRecord& launcher = fx.PlaceTroop(1, 4, FW_TANK, 5, ROW);
    launcher.launchDelays[0] = 2;
    launcher.launchDelays[1] = 0;
    // Owner 2 is country 1, whose delays are counted down; owner 1 is country 0, whose site must
    // keep its 3.
    for (int owner : {2, 1}) {
        BuildingRecord& site = fx.AddBuilding(FT_CITY, owner, owner == 2 ? 6 : 8, 1);
        site.missileWeaponId = 4000;   // launch sites store their missile's id + 1, from 4000
        site.launchDelay = 3;
    }
    CountDownLaunchDelays(game, 1);
    EXPECT_EQ(+launcher.launchDelays[0], 1);
    // A delay that has already run out stays at 0 and does not wrap round.
    EXPECT_EQ(+launcher.launchDelays[1], 0);
    EXPECT_EQ(+game.GetBuildingAt(6, 1)->launchDelay, 2);
    EXPECT_EQ(+game.GetBuildingAt(8, 1)->launchDelay, 3);
}
