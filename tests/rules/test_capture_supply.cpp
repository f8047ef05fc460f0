// Buildings taken by capture over turns, capitals falling to large cities, the two-step surrender, and
// supply from suppliers, carriers and buildings with its confirmation.
#include "command_availability.h"
#include "command_field.h"
#include "rule_option.h"

namespace {

// Terrain ids of the two extra building kinds, which the fixture's constructor fills in.
constexpr int T_LARGE_CITY = 20;
constexpr int T_CAPITAL = 21;

// Adds a large city and a capital whose durability and occupation points differ (10 and 4 against
// 30 and 6), so a building's numbers show which terrain it was loaded from.
class CaptureTest : public CommandFieldTest {
protected:
    CaptureTest()
    {
        // The chained assignment copies the city record into the new entry and then binds the
        // reference to that entry, so the lines below change the copy and leave FT_CITY as it was.
        TerrainRecord& largeCity = fx.Terrain(T_LARGE_CITY) = fx.Terrain(FT_CITY);
        largeCity.durability = 10;
        largeCity.occupationPoints = 4;
        TerrainRecord& capital = fx.Terrain(T_CAPITAL) = fx.Terrain(FT_CITY);
        capital.kind = TK_CAPITAL;
        capital.durability = 30;
        capital.occupationPoints = 6;
        // The capital tests expect a fallen capital to turn into this terrain, so the catalogue
        // has to name it.
        game.catalogue.specialTerrainIndices[1] = T_LARGE_CITY;
    }

    // Country 1's capital at (col, ROW), its home hex.
    BuildingRecord& PlaceCapital(int col)
    {
        // The country record and the building must give the same hex. A building's owner is the
        // country number plus one, with 0 for nobody, so country 1 is written as owner 2 below.
        game.countryTables.countries[1].capitalCol = static_cast<uint16_t>(col);
        game.countryTables.countries[1].capitalRow = ROW;
        return fx.AddBuilding(T_CAPITAL, 2, col, ROW);
    }

    // Orders country 0's troop to capture the hex it stands on. Clearing the acted flag lets a
    // test call this repeatedly as successive turns without playing them; nullptr means the order
    // was accepted.
    const char* Capture(int slot)
    {
        TroopRecord& troop = *game.GetTroop(0, slot);
        troop.flags &= static_cast<uint16_t>(~TF_ACTED);   // a new turn
        return Order(CMD_CAPTURE, 0, slot, {troop.col, troop.row});
    }
};

} // namespace

// Each order takes one point per member: 8 - 3 = 5, then 5 - 3 = 2. The third order has more than
// the 2 points left, which completes the capture instead of going below zero.
TEST_F(CaptureTest, ThreeMembersTakeEightPointsOverThreeTurns)
{
    // With this rule on, occupation points are worn down over several orders; the tests that set
    // it to 0 take the building with one.
    fx.SetRule(RO_CAPTURE_DURABILITY, 1);
    fx.Terrain(FT_CITY).occupationPoints = 8;
    BuildingRecord& city = fx.AddBuilding(FT_CITY, 0, 4, ROW);
    TroopRecord& infantry = fx.PlaceTroop(0, 0, FW_INFANTRY, 4, ROW);
    infantry.members[3] = 0;   // 3 members
    for (int points : {5, 2}) {
        ASSERT_EQ(Capture(0), nullptr);
        EXPECT_EQ(city.occupationPoints, points);
        EXPECT_EQ(city.owner, 0);
        // The unary plus makes a temporary int, because the macro takes its arguments by reference
        // and a packed field cannot be bound to one.
        EXPECT_EQ(+game.countryTables.countries[0].neutralBuildingsTaken, 0);
    }
    ASSERT_EQ(Capture(0), nullptr);
    EXPECT_EQ(city.owner, 1);
    EXPECT_EQ(city.occupationPoints, 8);   // the new owner holds it at the terrain's points
    // The history gets an entry for each capture order, not only for the one that changes the
    // owner.
    EXPECT_EQ(CountHistory(HK_OCCUPY), 3);
    EXPECT_EQ(+game.countryTables.countries[0].neutralBuildingsTaken, 1);   // counted when the capture completes
}

// Four members bring eight points to exactly nothing on the second turn: that completes the capture.
TEST_F(CaptureTest, FourMembersTakeEightPointsOnTheSecondTurn)
{
    fx.SetRule(RO_CAPTURE_DURABILITY, 1);
    fx.Terrain(FT_CITY).occupationPoints = 8;
    BuildingRecord& city = fx.AddBuilding(FT_CITY, 0, 4, ROW);
    fx.PlaceTroop(0, 0, FW_INFANTRY, 4, ROW);
    ASSERT_EQ(Capture(0), nullptr);
    EXPECT_EQ(city.occupationPoints, 4);
    EXPECT_EQ(city.owner, 0);
    ASSERT_EQ(Capture(0), nullptr);
    EXPECT_EQ(city.owner, 1);
    EXPECT_EQ(city.occupationPoints, 8);
    EXPECT_EQ(+game.countryTables.countries[0].neutralBuildingsTaken, 1);
}

// One order is enough here although the capital's 6 points exceed the infantry's 4 members. The
// building record and the map cell each hold a terrain id, and both must change.
TEST_F(CaptureTest, ACapturedCapitalBecomesALargeCityAndLosesItsGarrison)
{
    fx.SetRule(RO_CAPTURE_DURABILITY, 0);
    BuildingRecord& capital = PlaceCapital(4);
    HouseTroop(1, 0, FW_INFANTRY, capital);
    fx.PlaceTroop(0, 0, FW_INFANTRY, 4, ROW);
    ASSERT_EQ(Capture(0), nullptr);
    EXPECT_EQ(capital.owner, 1);
    EXPECT_EQ(capital.terrainId, T_LARGE_CITY);
    EXPECT_EQ(fx.Cell(4, ROW).terrainId, T_LARGE_CITY);
    // Durability and points come from the new terrain; the capital's 30 and 6 must not survive the
    // change.
    EXPECT_EQ(capital.durability, 10);
    EXPECT_EQ(capital.occupationPoints, 4);
    EXPECT_EQ(capital.CountGarrison(), 0);
    EXPECT_FALSE(game.GetTroop(1, 0)->IsUsed());
}

TEST_F(CaptureTest, TakingAnAllysBuildingEndsEveryAllianceOfTheTaker)
{
    fx.SetRule(RO_CAPTURE_DURABILITY, 0);
    BuildingRecord& allied = fx.AddBuilding(FT_CITY, 3, 4, ROW);   // country 2, allied with 0
    fx.PlaceTroop(0, 0, FW_INFANTRY, 4, ROW);
    ASSERT_EQ(Capture(0), nullptr);
    EXPECT_EQ(allied.owner, 1);
    int takerAllies = game.countryTables.countries[0].allianceMask;
    int formerAllyAllies = game.countryTables.countries[2].allianceMask;
    // Bit n stands for country n and a country keeps its own bit, so a mask of 1 leaves country 0
    // allied with itself alone.
    EXPECT_EQ(takerAllies, 1);
    EXPECT_EQ(formerAllyAllies & 1, 0);
    EXPECT_EQ(+game.countryTables.countries[0].neutralBuildingsTaken, 0);   // it had an owner
}

TEST_F(CaptureTest, SurrenderFirstMarksThenGivesUpTheCapital)
{
    BuildingRecord& capital = PlaceCapital(6);
    HouseTroop(1, 0, FW_INFANTRY, capital);
    // The first call only sets bit 1 of the mask for country 1; owner, terrain and garrison stay
    // until the same call is made again.
    game.ApplySurrender(1);
    int surrendered = game.turn.state.surrenderMask;
    EXPECT_EQ(surrendered, 1 << 1);
    EXPECT_EQ(capital.owner, 2);
    EXPECT_EQ(capital.terrainId, T_CAPITAL);
    EXPECT_TRUE(game.GetTroop(1, 0)->IsUsed());

    game.ApplySurrender(1);
    // The given-up capital belongs to nobody (owner 0), unlike a captured one, which passes to the
    // taker.
    EXPECT_EQ(capital.owner, 0);
    EXPECT_EQ(capital.terrainId, T_LARGE_CITY);
    EXPECT_EQ(fx.Cell(6, ROW).terrainId, T_LARGE_CITY);
    EXPECT_EQ(capital.CountGarrison(), 0);
    EXPECT_FALSE(game.GetTroop(1, 0)->IsUsed());
}

TEST_F(CaptureTest, ARemovedTroopKeptInItsSlotIsBookedOnce)
{
    fx.PlaceTroop(0, 0, FW_TANK, 4, ROW);
    int lostBefore = game.countryTables.countries[0].membersLost;
    // The last argument decides the slot's fate: true keeps it in use with no strength left, false
    // frees it. The tank's 4 members are booked by the first call, so the second must add nothing.
    game.RemoveTroop(0, 0, true);
    const TroopRecord& kept = *game.GetTroop(0, 0);
    EXPECT_TRUE(kept.IsUsed());
    EXPECT_EQ(kept.GetTotalStrength(), 0);
    int lostAfterKeep = game.countryTables.countries[0].membersLost;
    game.RemoveTroop(0, 0, false);
    EXPECT_FALSE(game.GetTroop(0, 0)->IsUsed());
    EXPECT_EQ(lostAfterKeep - lostBefore, 4);
    int lostAtTheEnd = game.countryTables.countries[0].membersLost;   // packed: read into a local first
    EXPECT_EQ(lostAtTheEnd, lostAfterKeep);
    // The one entry names the tank at the turn it was lost; the next entry stays unused (turn 0).
    const LostTroopRecord* booked = game.GetLostTroop(0, 0);
    ASSERT_NE(booked, nullptr);
    EXPECT_EQ(+booked->turn, +game.turn.state.turn);
    // Turn 0 marks an unused entry, so the match above would prove nothing if the game itself
    // stood at turn 0.
    EXPECT_NE(+booked->turn, 0);
    EXPECT_EQ(+booked->weaponId, FW_TANK);
    EXPECT_EQ(+booked->col, 4);
    EXPECT_EQ(game.GetLostTroop(0, 1) ? game.GetLostTroop(0, 1)->turn : 0, 0);
}

TEST_F(CaptureTest, ATankerRefuelsButGivesNoAmmunition)
{
    struct Case {
        const char* name;
        int weapon;
        int supplier;
        bool armed;
    } cases[] = {
        {"a tanker beside a fighter", FW_FIGHTER, FW_TANKER, false},
        {"a supply truck beside a tank", FW_TANK, FW_SUPPLY_TRUCK, true},
    };
    game.settings.askSupply = 0;
    for (const Case& c : cases) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        TroopRecord& troop = fx.PlaceTroop(0, 0, c.weapon, 4, ROW);
        TroopRecord& supplier = fx.PlaceTroop(0, 1, c.supplier, 5, ROW);
        // The troop is placed with full fuel, so this reading is the level that supply has to
        // restore.
        int fullFuel = troop.fuel;
        troop.fuel = 1;
        troop.ammunition[0] = 0;
        int rounds = supplier.ammunition[0];
        ASSERT_EQ(Order(CMD_SUPPLY, 0, 0, {4, ROW}), nullptr) << c.name;
        EXPECT_EQ(troop.fuel, fullFuel) << c.name;
        EXPECT_EQ(troop.ammunition[0] > 0, c.armed) << c.name;
        // The supplier pays one round from its first slot in both cases, even when it gives fuel
        // alone.
        EXPECT_EQ(supplier.ammunition[0], rounds - 1) << c.name;
    }
}

// Two trucks beside the tank: the command's supplier serves and pays, whichever the search finds first;
// one that does not stand beside the tank serves nobody.
TEST_F(CaptureTest, ASupplyFromANamedSupplierIsGivenByThatSupplier)
{
    game.settings.askSupply = 0;
    struct Case {
        int supplier;
        bool supplied;
    } cases[] = {{1, true}, {2, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.supplier);
        MakeOpenField(fx, WIDTH, HEIGHT);
        TroopRecord& tank = fx.PlaceTroop(0, 0, FW_TANK, 4, ROW);
        // Trucks 1 and 2 touch the tank from columns 3 and 5, while truck 3 at column 8 is out of
        // reach.
        TroopRecord* trucks[3] = {&fx.PlaceTroop(0, 1, FW_SUPPLY_TRUCK, 3, ROW),
                                  &fx.PlaceTroop(0, 2, FW_SUPPLY_TRUCK, 5, ROW),
                                  &fx.PlaceTroop(0, 3, FW_SUPPLY_TRUCK, 8, ROW)};
        int rounds = trucks[0]->ammunition[0];
        tank.ammunition[0] = 0;
        // Naming truck 3 is still accepted with nullptr, but nothing is given: the order does not
        // fall back on the two trucks beside the tank.
        ASSERT_EQ(Order(CMD_SUPPLY, 0, 0, {4, ROW}, 1, PackWordPair(0, c.supplier)), nullptr);
        EXPECT_EQ(tank.ammunition[0] > 0, c.supplied);
        for (int slot = 1; slot <= 3; ++slot)
            EXPECT_EQ(trucks[slot - 1]->ammunition[0], rounds - (c.supplied && slot == c.supplier ? 1 : 0)) << slot;
    }
}

// With nothing affordable the person playing here is told, but not while the computer plays the turn.
TEST_F(CaptureTest, TheShortFundsMessageIsNotShownInADelegatedTurn)
{
    game.settings.askSupply = 0;
    fx.SetRule(RO_PAID_SUPPLY, 1);
    for (int delegated : {0, 1}) {
        SCOPED_TRACE(delegated);
        MakeOpenField(fx, WIDTH, HEIGHT);
        TroopRecord& tank = fx.PlaceTroop(0, 0, FW_TANK, 4, ROW);
        fx.PlaceTroop(0, 1, FW_SUPPLY_TRUCK, 5, ROW);
        tank.ammunition[0] = 0;
        game.countryTables.countries[0].funds = 0;
        game.turnPlay.delegated = static_cast<uint8_t>(delegated);
        // The window's call log grows across both passes, so only calls from this index on count;
        // otherwise the first pass's message would be found again in the delegated one.
        size_t seen = mainWindow.Calls().size();
        ASSERT_EQ(Order(CMD_SUPPLY, 0, 0, {4, ROW}), nullptr);
        EXPECT_EQ(tank.ammunition[0], 0);
        std::vector<std::string> calls = mainWindow.Calls();
        bool told = std::any_of(calls.begin() + static_cast<std::ptrdiff_t>(seen), calls.end(),
                                [](const std::string& call) { return call.find("ShowCaptionedMessage") != std::string::npos; });
        EXPECT_EQ(told, delegated == 0);
    }
    game.turnPlay.delegated = 0;
}

TEST_F(CaptureTest, ACarrierGivesTheRoundOfItsFirstSupplySlotThatHasOne)
{
    game.settings.askSupply = 0;
    WeaponRecord& carrierWeapon = fx.Weapon(FW_CARRIER);
    // With the first slot empty and 5 rounds in this copy, the search has to go past slot 0 to
    // find one.
    carrierWeapon.slots[1] = carrierWeapon.slots[0];   // a second supply slot
    TroopRecord& carrier = fx.PlaceTroop(0, 0, FW_CARRIER, 6, ROW);
    carrier.ammunition[0] = 0;
    carrier.ammunition[1] = 5;
    TroopRecord& fighter = fx.PlaceTroop(0, 1, FW_FIGHTER, 6, ROW);
    ASSERT_TRUE(fx.Board(0, 0, 1));
    fighter.fuel = 3;
    ASSERT_EQ(Order(CMD_SUPPLY, 0, 1, {6, ROW}), nullptr);
    EXPECT_EQ(fighter.fuel, 60);
    EXPECT_EQ(carrier.ammunition[0], 0);
    // Filling the fighter from 3 to 60 costs a single round, 5 - 1 = 4, and the empty slot is not
    // charged.
    EXPECT_EQ(carrier.ammunition[1], 4);
}

TEST_F(CaptureTest, ABuildingGivesWhatItCanAndThePersonHereConfirms)
{
    fx.Terrain(FT_CITY).rearmMask = 0;   // refuels ground troops, rearms nobody
    fx.SetRule(RO_HOUSING, 0);
    for (int askSupply : {0, 1}) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        fx.AddBuilding(FT_CITY, 1, 4, ROW);
        TroopRecord& tank = fx.PlaceTroop(0, 0, FW_TANK, 4, ROW);
        tank.fuel = 5;
        tank.ammunition[0] = 0;
        game.settings.askSupply = static_cast<uint8_t>(askSupply);
        size_t seen = mainWindow.Calls().size();
        // ExecuteSupply takes no arguments and works on the troop chosen here, so this call has to
        // come first.
        game.SetCommandTroopOnUiThread(0, 0);
        game.ExecuteSupply();
        // Fuel arrives in both passes, so the fake window's answer to the confirmation lets the
        // supply go ahead.
        EXPECT_EQ(tank.fuel, 40) << askSupply;
        EXPECT_EQ(tank.ammunition[0], 0) << askSupply;
        std::vector<std::string> calls = mainWindow.Calls();
        bool asked = std::find(calls.begin() + static_cast<long>(seen), calls.end(), "RunSupplyConfirm()") != calls.end();
        EXPECT_EQ(asked, askSupply == 1) << askSupply;
    }
}
