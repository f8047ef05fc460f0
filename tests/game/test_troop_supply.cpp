// Supply of the troop record: what a request offers and costs, carrying it out against the funds,
// and which troops may supply which.
#include "fake_windows.h"
#include "fixture_game.h"
#include "history.h"
#include "rule_option.h"
#include <gtest/gtest.h>

namespace {

// Drives the supply code through a small game built afresh for each test, so changed funds, rules
// and stocks do not leak from one test into the next. A typical test lowers the stocks of a troop,
// has the troop fill in a request, then checks what the request offers or executes it and reads
// the troop and the funds back. Cases looping inside one test share the same game, so each pass
// must reset what an earlier one changed. Further tests cover spending, the choice of supplier and
// supply on board a carrier.
class TroopSupplyTest : public testing::Test {
protected:
    TroopRecord& Troop(FixtureTroop troop) { return fixture.Troop(troop); }

    // The tank short of 30 fuel, all 8 shells (price 10) and 5 of 10 cartridges (price 2).
    TroopRecord& EmptiedTank()
    {
        TroopRecord& tank = Troop(FX_TANK);
        tank.fuel = 10;
        tank.ammunition[0] = 0;
        tank.ammunition[1] = 5;
        return tank;
    }

    // Country and slot go in before the call, because the request carries them as the identity of
    // its troop. The result is a snapshot: funds changed afterwards do not alter what it offers,
    // which the execution tests rely on.
    SupplyRequestRecord Prepare(FixtureTroop troop)
    {
        SupplyRequestRecord request;
        request.country = troop.country;
        request.slot = troop.slot;
        Troop(troop).PrepareSupplyRequest(request);
        return request;
    }

    FixtureGame fixture;
    // Must stay declared after fixture: members are initialised in declaration order, and this
    // reference binds to a member of it.
    VRHCGame& game = fixture.game;
};

} // namespace

TEST_F(TroopSupplyTest, OffersUnderRuleEightDependOnTheFunds)
{
    // Each cost is held against the whole funds, not against what the other part leaves. With 90,
    // fuel (30) and ammunition (90) are both offered although together they cost 120; with 50 the
    // ammunition alone is too dear.
    struct Case {
        int rule8;
        uint32_t funds;
        bool fuelOffered;
        bool combatOffered;
        // Both costs cover only what is offered and chosen, so a part that cannot be afforded
        // counts as 0.
        int fuelCost;
        int ammunitionCost;
    } cases[] = {
        {1, 5000, true, true, 30, 90},   // fuel ceil(4 x 30 / 4); shells 10 x 4 x 8 / 4 + cartridges 2 x 4 x 5 / 4
        {1, 90, true, true, 30, 90},
        {1, 50, true, false, 30, 0},     // funds for the fuel but not for the ammunition
        {1, 29, false, false, 0, 0},
        {0, 0, true, true, 0, 0},        // supplies cost nothing without rule 8
    };
    for (const Case& c : cases) {
        // Rule and funds have to be in place before the request is prepared, since the offer is
        // worked out from them at that moment.
        fixture.SetRule(RO_PAID_SUPPLY, c.rule8);
        game.countryTables.countries[0].funds = c.funds;
        EmptiedTank();
        SupplyRequestRecord request = Prepare(FX_TANK);
        // Need is independent of money: it stays true in the case with 29, where nothing is
        // offered.
        EXPECT_TRUE(request.fuelNeeded);
        EXPECT_TRUE(request.parts[SP_COMBAT].needed);
        EXPECT_FALSE(request.parts[SP_ENGINEERING].needed);
        EXPECT_FALSE(request.parts[SP_SUPPLIES].needed);
        EXPECT_EQ(request.fuelOffered != 0, c.fuelOffered) << c.funds;
        // The choice starts out equal to the offer; a later confirmation can clear it.
        EXPECT_EQ(request.fuelChosen, request.fuelOffered) << c.funds;
        EXPECT_EQ(request.parts[SP_COMBAT].offered != 0, c.combatOffered) << c.funds;
        EXPECT_EQ(request.parts[SP_COMBAT].chosen, request.parts[SP_COMBAT].offered) << c.funds;
        EXPECT_EQ(request.GetFuelCost(), c.fuelCost) << c.funds;
        EXPECT_EQ(request.GetAmmunitionCost(), c.ammunitionCost) << c.funds;
    }
}

TEST_F(TroopSupplyTest, PartsFollowTheArmamentType)
{
    TroopRecord& engineers = fixture.PlaceTroop(0, 20, FW_ENGINEERS, 1, 1);
    // Just the second slot is emptied, so the shortage shows up as engineering and the combat part
    // stays unneeded.
    engineers.ammunition[1] = 0;
    SupplyRequestRecord request = Prepare({0, 20});
    EXPECT_FALSE(request.fuelNeeded);
    EXPECT_FALSE(request.parts[SP_COMBAT].needed);
    EXPECT_TRUE(request.parts[SP_ENGINEERING].needed);

    Troop(FX_SUPPLY_TRUCK).ammunition[0] = 3;
    request = Prepare(FX_SUPPLY_TRUCK);
    EXPECT_TRUE(request.parts[SP_SUPPLIES].needed);
    EXPECT_FALSE(request.IsEmpty());

    // A headquarters is never supplied.
    TroopRecord& headquarters = Troop(FX_HEADQUARTERS);
    // The empty tank proves the point: the request stays empty because of the kind of troop, not
    // because it is full.
    headquarters.fuel = 0;
    request = Prepare(FX_HEADQUARTERS);
    EXPECT_TRUE(request.IsEmpty());
    EXPECT_EQ(request.country, FX_HEADQUARTERS.country);
    EXPECT_EQ(request.slot, FX_HEADQUARTERS.slot);
    EXPECT_TRUE(Prepare(FX_INFANTRY).IsEmpty());
}

TEST_F(TroopSupplyTest, ExecutionWithoutRuleEightFillsEverythingFree)
{
    TroopRecord& tank = EmptiedTank();
    SupplyRequestRecord request = Prepare(FX_TANK);
    EXPECT_TRUE(request.Execute());
    EXPECT_EQ(tank.fuel, 40);
    EXPECT_EQ(tank.ammunition[0], 8);
    EXPECT_EQ(tank.ammunition[1], 10);
    // The unary plus hands EXPECT_EQ a temporary value instead of a reference to the record's
    // member.
    EXPECT_EQ(+game.countryTables.countries[0].funds, 5000u);
    EXPECT_FALSE(request.Execute());   // nothing left to supply
    // Only the supply that gave something is in the history.
    HistoryRecord record{};
    ASSERT_EQ(game.GetHistoryCount(), 1);
    ASSERT_TRUE(game.GetHistoryRecord(0, record));
    EXPECT_EQ(record.kind, HK_SUPPLY);
    EXPECT_EQ(+record.value, 1u);
    EXPECT_EQ(+record.weapon0, FW_TANK);
}

TEST_F(TroopSupplyTest, ExecutionUnderRuleEightBuysWhatTheFundsAllow)
{
    fixture.SetRule(RO_PAID_SUPPLY, 1);
    // Fuel is bought first, then ammunition slot by slot. With 70, 30 goes on fuel and the
    // remaining 40 buys four shells at 10, leaving nothing for cartridges; with 25, fuel rises
    // from 10 to 35.
    struct Case {
        uint32_t funds;        // at execution, after the request was prepared with plenty
        int fuel;
        int shells;
        int cartridges;
        uint32_t fundsAfter;
    } cases[] = {
        {5000, 40, 8, 10, 5000 - 30 - 80 - 10},
        {25, 35, 0, 5, 0},             // the fuel takes everything
        {70, 40, 4, 5, 0},             // 30 for the fuel, 40 buys four shells
        {0, 10, 0, 5, 0},
    };
    for (const Case& c : cases) {
        game.countryTables.countries[0].funds = 5000;
        // The spent total accumulates, so it is cleared for the comparison at the end of each
        // pass.
        game.countryTables.countries[0].fundsSpent = 0;
        TroopRecord& tank = EmptiedTank();
        SupplyRequestRecord request = Prepare(FX_TANK);
        // Lowering the funds after preparation shows that execution buys by the funds of the
        // moment, in part if need be, whereas the offer was all or nothing.
        game.countryTables.countries[0].funds = c.funds;
        request.Execute();
        EXPECT_EQ(tank.fuel, c.fuel) << c.funds;
        EXPECT_EQ(tank.ammunition[0], c.shells) << c.funds;
        EXPECT_EQ(tank.ammunition[1], c.cartridges) << c.funds;
        EXPECT_EQ(+game.countryTables.countries[0].funds, c.fundsAfter) << c.funds;
        EXPECT_EQ(+game.countryTables.countries[0].fundsSpent, c.funds - c.fundsAfter) << c.funds;
    }
}

TEST_F(TroopSupplyTest, ChosenPartsOnlyAreCarriedOut)
{
    TroopRecord& tank = EmptiedTank();
    SupplyRequestRecord request = Prepare(FX_TANK);
    request.fuelChosen = 0;   // a confirmation cleared the fuel
    EXPECT_TRUE(request.Execute());
    EXPECT_EQ(tank.fuel, 10);
    EXPECT_EQ(tank.ammunition[0], 8);
}

TEST_F(TroopSupplyTest, SpendingSoundsTheAlarmForThePersonPlayingHere)
{
    FakeMainWindow mainWindow;
    GameServices services;
    services.mainWindow = &mainWindow;
    game.AttachServices(services);
    game.settings.playMoneyAlarm = 1;
    game.settings.moneyAlarm = 1000;
    // The alarm needs a crossing of the threshold of 1000: 1500 to 900 sounds it, 900 to 800 does
    // not.
    struct Case {
        int country;
        uint32_t funds;
        int amount;
        uint32_t after;
        bool alarm;
    } cases[] = {
        {0, 1500, 600, 900, true},
        {0, 900, 100, 800, false},    // already below the threshold
        {0, 1500, 400, 1100, false},
        {1, 1500, 600, 900, false},   // not the current country
        {0, 300, 500, 0, false},      // only what there is is taken
    };
    // The fake window keeps its calls across the cases, so the expected count is a running total.
    size_t alarms = 0;
    for (const Case& c : cases) {
        game.countryTables.countries[c.country].funds = c.funds;
        game.countryTables.countries[c.country].fundsSpent = 0;
        EXPECT_EQ(game.SpendFunds(c.country, c.amount), c.after);
        // The amount really taken is booked: asked for 500 with 300 there, it records 300.
        EXPECT_EQ(+game.countryTables.countries[c.country].fundsSpent, c.funds - c.after);
        alarms += c.alarm ? 1 : 0;
        size_t heard = 0;
        for (const std::string& call : mainWindow.Calls())
            heard += call == "PlaySoundEffect(18)" ? 1 : 0;
        EXPECT_EQ(heard, alarms) << c.country << " " << c.funds;
    }
    game.countryTables.countries[2].control = CC_COMPUTER;
    // Country 2 is made current and its spending crosses the threshold, so computer control is the
    // one reason left for silence.
    game.turn.state.currentCountry = 2;
    game.countryTables.countries[2].funds = 1500;
    game.SpendFunds(2, 600);   // a computer's country: no alarm
    size_t heard = 0;
    for (const std::string& call : mainWindow.Calls())
        heard += call == "PlaySoundEffect(18)" ? 1 : 0;
    EXPECT_EQ(heard, alarms);
    EXPECT_EQ(game.SpendFunds(9, 5), 0u);
    // The window is a local that dies before the fixture's game does, so the game must let go of
    // the pointer here.
    game.AttachServices(GameServices());
}

TEST_F(TroopSupplyTest, WhoMaySupplyWhom)
{
    // A column and row of -1 mean no hex is given, and the terrain check then does not apply.
    struct Case {
        const char* what;
        FixtureTroop supplier;
        FixtureTroop target;
        int col;
        int row;
        bool supplies;
    } cases[] = {
        {"a supply vehicle supplies infantry", FX_SUPPLY_TRUCK, FX_INFANTRY, -1, -1, true},
        {"a carrier is no supplier", FX_CARRIER, FX_CARRIED_FIGHTER, -1, -1, false},
        {"a tanker's flag is missing on infantry", {0, 30}, FX_INFANTRY, -1, -1, false},
        {"a tanker supplies a fighter", {0, 30}, FX_FIGHTER, -1, -1, true},
        {"a supply vehicle and a helicopter over open land", FX_SUPPLY_TRUCK, {0, 31}, 0, 0, false},
        {"a supply vehicle and a helicopter on a road", FX_SUPPLY_TRUCK, {0, 31}, 0, 5, true},
        {"a supply vehicle and a helicopter without a hex", FX_SUPPLY_TRUCK, {0, 31}, -1, -1, true},
        {"no troop to supply", FX_SUPPLY_TRUCK, {0, 99}, -1, -1, false},
    };
    // Slots 30 and 31 must be filled before the loop looks them up; slot 99 stays empty on
    // purpose.
    fixture.PlaceTroop(0, 30, FW_TANKER, 1, 1);
    fixture.PlaceTroop(0, 31, FW_HELICOPTER, 1, 1);
    for (const Case& c : cases)
        EXPECT_EQ(fixture.Troop(c.supplier).CanSupplyTroop(c.target.country, c.target.slot, c.col, c.row), c.supplies)
            << c.what;
    // Uses up the truck's stock, so it now refuses the same infantry it could supply in the first
    // case.
    Troop(FX_SUPPLY_TRUCK).ConsumeSupplyAmmo(10);
    EXPECT_FALSE(Troop(FX_SUPPLY_TRUCK).CanSupplyTroop(0, FX_INFANTRY.slot, -1, -1));
}

TEST_F(TroopSupplyTest, AdjacentSuppliersAreFoundAroundTheTroop)
{
    TroopRecord& infantry = Troop(FX_INFANTRY);   // (2,2); the supply truck at (2,3) is its SE neighbour
    EXPECT_EQ(infantry.FindAdjacentSupplier(0, FX_INFANTRY.slot, 2, 2), FX_SUPPLY_TRUCK.slot);
    EXPECT_TRUE(game.HasServingNeighbour(2, 2, 0, FX_INFANTRY.slot));
    // The opposite direction: here the troop asked about is the supplier, and the neighbour is the
    // one to be served.
    EXPECT_TRUE(game.HasServiceableNeighbour(2, 3, 0, FX_SUPPLY_TRUCK.slot));
    EXPECT_FALSE(game.HasServiceableNeighbour(2, 2, 0, FX_INFANTRY.slot));

    // An enemy's supply vehicle next to it does not count.
    fixture.PlaceTroop(1, 5, FW_SUPPLY_TRUCK, 3, 2);
    // Takes the player's own truck off its hex, leaving the enemy's as the sole candidate. The
    // search goes by hex occupants, so the truck's untouched record no longer matters.
    game.SetOccupant(2, 3, AL_GROUND, 0, 0);
    EXPECT_EQ(infantry.FindAdjacentSupplier(0, FX_INFANTRY.slot, 2, 2), -1);
    EXPECT_FALSE(game.HasServingNeighbour(2, 2, 0, FX_INFANTRY.slot));

    // Under stacking the troop's own hex counts too, after the neighbours.
    fixture.PlaceTroop(0, 32, FW_TANKER, 2, 2);
    EXPECT_EQ(Troop(FX_FIGHTER).FindAdjacentSupplier(0, FX_FIGHTER.slot, 3, 4), -1);
    // Moves the fighter by its record alone, onto the hex where the tanker was placed.
    Troop(FX_FIGHTER).col = 2;
    Troop(FX_FIGHTER).row = 2;
    EXPECT_EQ(Troop(FX_FIGHTER).FindAdjacentSupplier(0, FX_FIGHTER.slot, 2, 2), 32);
    fixture.SetRule(RO_STACK, 0);
    EXPECT_EQ(Troop(FX_FIGHTER).FindAdjacentSupplier(0, FX_FIGHTER.slot, 2, 2), -1);
}

TEST_F(TroopSupplyTest, SupplyFromTheCarrierOnBoard)
{
    TroopRecord& fighter = Troop(FX_CARRIED_FIGHTER);
    EXPECT_TRUE(fighter.CarrierHasSupplyAmmo());
    EXPECT_TRUE(fighter.CanDrawSupplyFromCarrier());
    EXPECT_FALSE(Troop(FX_TANK).CarrierHasSupplyAmmo());
    EXPECT_FALSE(Troop(FX_TANK).CanDrawSupplyFromCarrier());

    ASSERT_TRUE(fixture.Board(0, FX_TRANSPORT.slot, FX_INFANTRY.slot));
    // The infantry is on board by now, so the refusal comes from the kind of vehicle, not from a
    // missing one.
    EXPECT_FALSE(Troop(FX_INFANTRY).CanDrawSupplyFromCarrier());   // a transport is no carrier

    // Drains the carrier, after which being on board no longer helps the fighter.
    Troop(FX_CARRIER).ConsumeSupplyAmmo(30);
    EXPECT_FALSE(fighter.CarrierHasSupplyAmmo());
    EXPECT_FALSE(fighter.CanDrawSupplyFromCarrier());
}
