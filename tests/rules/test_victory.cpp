// The victory check: surrender, annihilation and transport failure, the victory conditions with the
// share of the winner's allies, the fall of capitals, elimination and the delivery of transports.
#include "fake_windows.h"
#include "fixture_game.h"
#include "history.h"
#include "rule_option.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// Checks how a game finds its losers and winners and what becomes of a beaten country's buildings
// and troops. Most tests write country and turn records, let Check set the recheck flags and run
// the victory check, then read end states, status, gameOver and the notices kept by the fake map
// window. Others call the steps themselves, such as DisposeCapitals, EliminateCountry or
// RemoveTroop. Country indices start at 0 while owner bytes start at 1, with 0 for no owner, so
// owner 2 is country 1.
constexpr int LARGE_CITY = 32;
constexpr int CAPITAL_COL = 3;   // country 0's capital replaces the fixture's city at (3,3)
constexpr int CAPITAL_ROW = 3;

// The fixture game with a capital for country 0, a large-city terrain and the window fakes; the
// tables of cases build one for each case.
class VictoryWorld {
public:
    VictoryWorld()
    {
        // Starts as a copy of the city record, so whatever is not set here, such as the income,
        // stays that of a city.
        TerrainRecord capital = fx.Terrain(FT_CITY);
        capital.kind = TK_CAPITAL;
        capital.durability = 60;
        capital.occupationPoints = 30;
        fx.Terrain(TERRAIN_ID_CAPITAL) = capital;
        // Picture 77 and income 70 differ from the capital's values, which lets the test of fallen
        // capitals tell which terrain a result was taken from.
        TerrainRecord largeCity = fx.Terrain(FT_CITY);
        largeCity.kind = 13;
        largeCity.durability = 40;
        largeCity.occupationPoints = 20;
        largeCity.picture = 77;
        largeCity.income = 70;
        fx.Terrain(LARGE_CITY) = largeCity;
        // Enters the large city among the special terrains; it is the terrain that a fallen
        // capital is expected to turn into.
        game.catalogue.specialTerrainIndices[1] = LARGE_CITY;
        // The terrain id is held by the building and by its map cell, so both are changed.
        // Durability and occupation points are copies in the building record and must be set along
        // with it.
        BuildingRecord& city = *game.GetBuildingAt(CAPITAL_COL, CAPITAL_ROW);
        city.terrainId = TERRAIN_ID_CAPITAL;
        city.durability = 60;
        city.occupationPoints = 30;
        game.GetCell(CAPITAL_COL, CAPITAL_ROW)->terrainId = TERRAIN_ID_CAPITAL;
        // A country that never had members is not counted as annihilated, so without this the
        // tests that remove all troops would find no loser.
        for (int country = 0; country < 3; ++country)
            game.countryTables.countries[country].membersAdded = 10;
        game.countryTables.countries[0].capitalCol = CAPITAL_COL;
        game.countryTables.countries[0].capitalRow = CAPITAL_ROW;
        game.turn.state.phase = FASE_ACTION;

        services.mainWindow = &mainWindow;
        game.AttachServices(services);
    }
    // The window fake is declared after the game and so is destroyed before it. Detaching the
    // services first keeps the game from holding a pointer to a dead window.
    ~VictoryWorld() { game.AttachServices(GameServices()); }
    // The game reference and the service pointers lead into this very object, so a copy would go
    // on working with the original's members.
    VictoryWorld(const VictoryWorld&) = delete;
    VictoryWorld& operator=(const VictoryWorld&) = delete;

    void Check(uint8_t flags, bool notices = true)
    {
        // Sets the flags outright instead of adding to them, so the check sees just the reasons
        // the test names and none left by the setup.
        game.victory.recheckFlags = flags;
        game.CheckVictory(notices);
    }
    std::vector<std::string> Notices() { return mainWindow.mapWindow.Calls(); }
    void RemoveAllTroops(int country)
    {
        // The count is read again in each round, since removing troops can change it. Passing
        // false to RemoveTroop frees the record; with true it would stay in use without members.
        for (int slot = 0; slot < game.GetTroopCount(country); ++slot)
            if (game.GetTroop(country, slot)->IsUsed())
                game.RemoveTroop(country, slot, false);
    }
    int EndState(int country) { return game.countryTables.countries[country].endState; }
    MapCellRecord& Cell(int col, int row) { return *game.GetCell(col, row); }
    int Status(int country) { return game.countryTables.countries[country].status; }

    FixtureGame fx;
    // Bound to the fixture above it, which must therefore be declared first.
    VRHCGame& game = fx.game;
    FakeMainWindow mainWindow;
    GameServices services;
};

// Deriving from the world lets a test with a single scene use its members directly. Tests with a
// table of cases build a separate world per case, so that one result cannot colour the next.
class VictoryTest : public testing::Test, public VictoryWorld {};

TEST_F(VictoryTest, TheWaysOfLosingAndWhatTheSurvivorsGet)
{
    struct Case {
        const char* what;
        // A lambda without captures converts to this plain function pointer, so a case reaches its
        // world through the parameter.
        void (*setUp)(VictoryWorld&);
        uint8_t flags;
        int loser;
        int loserEndState;
        int gameOver;
        std::vector<std::string> notices;
    };
    // A loser's end state goes with the way the game ended: 111 and gameOver 1 for surrender, 112
    // and 2 for annihilation, 113 and 3 for a failed transport. An expected end state of 0 means
    // that the country stays in play.
    const Case cases[] = {
        {"surrendered, capital still standing",
         [](VictoryWorld& t) { t.game.turn.state.surrenderMask = 1 << 0; }, VRF_CAPITAL, 0, 0, 0, {}},
        {"surrendered, capital destroyed",
         [](VictoryWorld& t) {
             // The mask holds one bit per country. Surrender alone does not finish country 1; it
             // needs the destroyed capital with owner byte 2 as well.
             t.game.turn.state.surrenderMask = 1 << 1;
             t.fx.AddBuilding(TERRAIN_ID_CAPITAL, 2, 9, 4).destroyed = 1;
         },
         VRF_CAPITAL, 1, 111, 1, {"RunGameOverNotice(1,0)"}},
        {"annihilated", [](VictoryWorld& t) { t.RemoveAllTroops(1); }, VRF_TROOP_REMOVED, 1, 112, 2,
         {"RunGameOverNotice(1,1)"}},
        {"every troop still to arrive",
         [](VictoryWorld& t) {
             // Troops that have yet to arrive still count as troops, so the country is not
             // annihilated.
             for (int slot = 0; slot < t.game.GetTroopCount(1); ++slot)
                 t.game.GetTroop(1, slot)->SetStatus(2);
         },
         VRF_TROOP_REMOVED, 1, 0, 0, {}},
        {"lost only in production",
         [](VictoryWorld& t) {
             t.RemoveAllTroops(1);
             // Equal counts mean that no troop was lost outside production, which spares the
             // country although it has none left.
             t.game.countryTables.countries[1].troopsLost = t.game.countryTables.countries[1].productionLosses = 3;
         },
         VRF_TROOP_REMOVED, 1, 0, 0, {}},
        {"never had members", [](VictoryWorld& t) {
             t.RemoveAllTroops(1);
             t.game.countryTables.countries[1].membersAdded = 0;
         },
         VRF_TROOP_REMOVED, 1, 0, 0, {}},
        {"transport can no longer be met",
         [](VictoryWorld& t) {
             // Half of 8 members would have to arrive, which is 4. This failure gives two notices,
             // the loser's first and then the winner's.
             t.game.countryTables.countries[1].victory.transportPercent = 50;
             t.game.turn.state.transportMembers[1] = 8;
         },
         VRF_TROOP_REMOVED, 1, 113, 3, {"RunGameOverNotice(1,5)", "RunGameOverNotice(0,2)"}},
    };
    for (const Case& c : cases) {
        VictoryWorld t;
        c.setUp(t);
        t.Check(c.flags);
        EXPECT_EQ(t.EndState(c.loser), c.loserEndState) << c.what;
        // Status follows the end state: a country with one is out of play, a country without one
        // is still alive.
        EXPECT_EQ(t.Status(c.loser), c.loserEndState ? CS_ELIMINATED : CS_ALIVE) << c.what;
        EXPECT_EQ(+t.game.turn.state.gameOver, c.gameOver) << c.what;
        EXPECT_EQ(t.Notices(), c.notices) << c.what;
        // The surrender of country 0 is not completed, so the winners are looked at only where
        // country 1 has lost.
        if (c.loserEndState && c.loser == 1) {
            // Countries 0 and 2 are allied: the alliance is alone and wins.
            EXPECT_EQ(t.EndState(0), 1) << c.what;
            EXPECT_EQ(t.EndState(2), 1) << c.what;
            EXPECT_EQ(t.game.GetTroopCount(1), 0) << c.what;
        }
    }
}

TEST_F(VictoryTest, AConditionWinnerSharesWithAlliesAndDefeatsTheRest)
{
    game.countryTables.countries[0].victory.building = 1;   // every target place held by 0 or an ally: (3,3) is
    // The winner's number W is 3 here. The winner and its ally both get 3, and the enemy gets 3 +
    // 100 = 103.
    Check(VRF_TARGET);
    EXPECT_EQ(+game.turn.state.gameOver, 3);
    EXPECT_EQ(EndState(0), 3);
    EXPECT_EQ(EndState(2), 3);     // W for the ally
    EXPECT_EQ(EndState(1), 103);   // W + 100 for the others
    EXPECT_EQ(Notices(), std::vector<std::string>{"RunGameOverNotice(0,2)"});
}

TEST_F(VictoryTest, ConditionsAloneOrAllRequired)
{
    struct Case {
        const char* what;
        uint8_t building, transportPercent, modeBits;
        int delivered;
        bool wins;
    };
    // Building condition 2 (a place taken that was not the country's own) is not met by country 1.
    const Case cases[] = {
        {"transport alone", 2, 50, 0, 4, true},
        {"transport met, building not, all required", 2, 50, 0x02, 4, false},
        {"transport short by one", 0, 50, 0, 3, false},
        {"both met, all required", 1, 50, 0x02, 4, true},
    };
    for (const Case& c : cases) {
        VictoryWorld t;
        // The initial owner is changed together with the owner. Country 1 then holds the target
        // place, which meets condition 1, but did not take it from anyone, which leaves condition
        // 2 unmet.
        t.game.GetBuildingAt(CAPITAL_COL, CAPITAL_ROW)->owner = 2;   // country 1 holds the target place
        t.game.GetBuildingAt(CAPITAL_COL, CAPITAL_ROW)->initialOwner = 2;
        CountryRecord& country = t.game.countryTables.countries[1];
        country.victory.building = c.building;
        country.victory.transportPercent = c.transportPercent;
        // Bit 0x02 asks for all the conditions that are set. Without it a single one is enough, so
        // the delivery wins in the first case even though the building condition fails.
        country.victory.modeBits = c.modeBits;
        // The share is rounded up: 50 % of 7 is 3.5 and asks for 4, so 3 delivered members fall
        // one short.
        t.game.turn.state.transportMembers[1] = 7;   // 50 % of 7 is 4
        t.game.turn.state.deliveredMembers[1] = static_cast<uint16_t>(c.delivered);
        t.Check(VRF_DELIVERED);
        EXPECT_EQ(t.EndState(1), c.wins ? 3 : 0) << c.what;
        EXPECT_EQ(t.game.turn.state.gameOver, c.wins ? 3 : 0) << c.what;
    }
    // With nothing set for country 0 the requirement is 0. With 7 members it is 4 at 50 % and the
    // full 7 at 100 %.
    EXPECT_EQ(game.GetRequiredTransportMembers(0), 0);
    game.turn.state.transportMembers[0] = 7;
    game.countryTables.countries[0].victory.transportPercent = 50;
    EXPECT_EQ(game.GetRequiredTransportMembers(0), 4);
    game.countryTables.countries[0].victory.transportPercent = 100;
    EXPECT_EQ(game.GetRequiredTransportMembers(0), 7);
}

// Troop condition 2 asks for a condition troop of an enemy lost: with all of them left it is not met.
TEST_F(VictoryTest, TroopConditionTwoNeedsAnEnemyConditionTroopLost)
{
    for (bool lost : {false, true}) {
        VictoryWorld t;
        t.game.countryTables.countries[1].victory.troop = 2;
        // One condition troop of country 0 is on record as a target. The loss is found by
        // comparing this number with the troops still marked, so clearing the tank's mark is
        // enough to count as a loss without removing the tank.
        t.game.turn.state.destroyTargets[0] = 1;
        t.fx.Troop(FX_TANK).conditionFlags = TCF_CONDITION_A;
        if (lost)
            t.fx.Troop(FX_TANK).conditionFlags = 0;
        t.Check(VRF_TARGET);
        EXPECT_EQ(t.EndState(1), lost ? 3 : 0) << lost;
        EXPECT_EQ(t.game.turn.state.gameOver, lost ? 3 : 0) << lost;
    }
}

// The winners are looked for from the current country on; country 0 takes the current one's place.
TEST_F(VictoryTest, ACountryBeforeTheCurrentOneStillWinsByItsConditions)
{
    game.countryTables.countries[0].victory.building = 1;
    game.turn.state.currentCountry = 2;
    Check(VRF_TARGET);
    EXPECT_EQ(+game.turn.state.gameOver, 3);
    EXPECT_EQ(EndState(0), 3);
    EXPECT_EQ(Notices(), std::vector<std::string>{"RunGameOverNotice(0,2)"});
}

TEST_F(VictoryTest, TwoWinnersInOneCheckOnlyTheFirstIsAnnounced)
{
    game.countryTables.countries[1].allianceMask = 1 << 1 | 1 << 2;   // 1 and 2 allied too, so building condition 1 holds for both
    game.countryTables.countries[2].allianceMask = 1 << 0 | 1 << 1 | 1 << 2;
    game.countryTables.countries[2].victory.building = 1;
    game.countryTables.countries[1].victory.troop = 2;                // country 0 lost a condition troop
    // Two targets are on record and one marked tank is left, so one counts as lost and country 1
    // meets its troop condition.
    game.turn.state.destroyTargets[0] = 2;
    fx.Troop(FX_TANK).conditionFlags = TCF_CONDITION_A;
    // The search starts with the current country, so country 2 is found first and gets the one
    // notice. Country 1 still receives the winner's end state.
    game.turn.state.currentCountry = 2;
    Check(VRF_TARGET);
    EXPECT_EQ(EndState(2), 3);
    EXPECT_EQ(EndState(1), 3);
    EXPECT_EQ(Notices(), std::vector<std::string>{"RunGameOverNotice(2,2)"});
}

TEST_F(VictoryTest, NoWinnerOutOfPlayAndNoChangeWhenAlreadyDecided)
{
    // An eliminated country whose transports were delivered before never wins.
    game.countryTables.countries[1].status = CS_ELIMINATED;
    // 10 % of 10 members is 1 and all 10 are delivered, so the condition itself is met; it is the
    // eliminated status that keeps country 1 from winning.
    game.countryTables.countries[1].victory.transportPercent = 10;
    game.turn.state.transportMembers[1] = 10;
    game.turn.state.deliveredMembers[1] = 10;
    Check(VRF_DELIVERED);
    EXPECT_EQ(+game.turn.state.gameOver, 0);
    EXPECT_EQ(EndState(1), 0);

    // Decided before this check, with no winner in play: the end states stay as they are.
    game.turn.state.gameOver = 4;
    game.countryTables.countries[0].endState = 100;
    Check(VRF_TARGET);
    EXPECT_EQ(EndState(0), 100);
    EXPECT_EQ(EndState(2), 0);
    EXPECT_EQ(+game.turn.state.gameOver, 4);
}

TEST_F(VictoryTest, NoticesOnlyWhenAskedAndTheWindowIsShown)
{
    RemoveAllTroops(1);
    // A hidden window suppresses the notice but not the outcome: the loser's end state is booked
    // all the same.
    mainWindow.shownNormally = false;
    Check(VRF_TROOP_REMOVED);
    EXPECT_EQ(EndState(1), 112);
    EXPECT_TRUE(Notices().empty());

    // A second world is needed because the first game is already decided. Here the window is left
    // as it was built and the caller turns the notices off.
    VictoryWorld quiet;
    quiet.RemoveAllTroops(1);
    quiet.Check(VRF_TROOP_REMOVED, false);
    EXPECT_EQ(quiet.EndState(1), 112);
    EXPECT_TRUE(quiet.Notices().empty());
}

TEST_F(VictoryTest, AllPersonsGoneWhileComputerEnemiesRemain)
{
    // With the alliances dissolved, the loss of country 0 leaves two enemies facing each other.
    // The game ends even so, but neither of them is given a winner's end state.
    game.countryTables.countries[2].allianceMask = 1 << 2;   // 1 and 2 stay enemies
    game.countryTables.countries[0].allianceMask = 1 << 0;
    RemoveAllTroops(0);
    Check(VRF_TROOP_REMOVED);
    EXPECT_EQ(EndState(0), 112);
    EXPECT_EQ(+game.turn.state.gameOver, 2);
    EXPECT_EQ(EndState(1), 0);
    EXPECT_EQ(EndState(2), 0);
}

TEST_F(VictoryTest, AFallenCapitalGoesToWhoeverTookItAndNeverToANonCountry)
{
    struct Case {
        const char* what;
        uint16_t phase;
        int current;
        // A launching country is given as its index plus 100, so 101 is country 1; the building's
        // 200 leads to no country.
        int acting;
        // The country that destroyed the capital, counted from 0. It decides when the owner falls
        // in its own turn: destroyer 1 gives owner byte 2, and no destroyer leaves the place
        // without an owner.
        uint8_t destroyer;
        int ruleCapture;
        int owner;
    };
    // In an action phase the current country takes the capital unless it is the loser itself. The
    // index 9 names no country and must not end up as an owner, and the rule option leaves the
    // place unowned even with a taker at hand.
    const Case cases[] = {
        {"missile of country 1", FASE_MISSILE, 1, 101, NO_DESTROYER, 0, 2},
        {"missile launched by a building", FASE_MISSILE, 1, 200, NO_DESTROYER, 0, 0},
        {"its own turn, destroyed by 1", FASE_ACTION, 0, 0, 1, 0, 2},
        {"its own turn, no destroyer", FASE_PRODUCT, 0, 0, NO_DESTROYER, 0, 0},
        {"country 1's turn", FASE_ACTION, 1, 1, NO_DESTROYER, 0, 2},
        {"no current country yet", FASE_ACTION, 9, 0, NO_DESTROYER, 0, 0},
        {"another phase", FASE_SUPPLY, 1, 1, 1, 0, 0},
        {"rule option 25", FASE_ACTION, 1, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        VictoryWorld t;
        t.game.turn.state.phase = c.phase;
        t.game.turn.state.currentCountry = static_cast<uint16_t>(c.current);
        t.game.command.actingCountry = c.acting;
        t.game.victory.destroyer = c.destroyer;
        t.fx.SetRule(RO_CAPITAL_CAPTURE_BUILDINGS, c.ruleCapture);
        BuildingRecord& capital = *t.game.GetBuildingAt(CAPITAL_COL, CAPITAL_ROW);
        // Puts the infantry into the garrison, with country byte 1 for country 0. When the capital
        // falls, both the troop record and this entry have to go.
        capital.garrison[0] = {1, static_cast<uint16_t>(FX_INFANTRY.slot)};
        t.game.DisposeCapitals(0);
        EXPECT_EQ(+capital.owner, c.owner) << c.what;
        // The building becomes a large city with that terrain's durability and occupation points.
        // The cell changes with it and takes the terrain's picture, 77, as its variant.
        EXPECT_EQ(+capital.terrainId, LARGE_CITY) << c.what;
        EXPECT_EQ(+capital.durability, 40) << c.what;
        EXPECT_EQ(+capital.occupationPoints, 20) << c.what;
        EXPECT_EQ(+t.Cell(CAPITAL_COL, CAPITAL_ROW).terrainId, LARGE_CITY) << c.what;
        EXPECT_EQ(+t.Cell(CAPITAL_COL, CAPITAL_ROW).variant, 77) << c.what;
        EXPECT_FALSE(t.game.GetTroop(0, FX_INFANTRY.slot)->IsUsed()) << c.what;
        EXPECT_EQ(capital.garrison[0].country, 0) << c.what;
        TurnStatisticsRecord row{};
        ASSERT_TRUE(t.game.GetTurnStatistics(0, row));
        // The statistics have one column set per country. The loser is booked one building and the
        // capital's old income of 100 less.
        EXPECT_EQ(row.columns[0][SC_BUILDINGS], -1) << c.what;
        EXPECT_EQ(row.columns[0][SC_INCOME], -100) << c.what;   // the old terrain's income
        // The new owner gains the income of the new terrain, 70, not the 100 that the loser gave
        // up. Without an owner there is no column to book it in.
        if (c.owner)
            EXPECT_EQ(row.columns[c.owner - 1][SC_INCOME], 70) << c.what;
    }
}

TEST_F(VictoryTest, EliminationHandsTheBuildingsToTheHeirAndEmptiesTheTables)
{
    struct Case {
        const char* what;
        int homeOwner;   // owner byte of the building at country 1's home hex
        int current;
        int ruleCapture;
        int heirOwner;
    };
    // The heir is whoever holds the home building: owner byte 3 passes the rest to country 2.
    // Without a home building the current country 0 inherits as byte 1, and index 9 gives no heir.
    // A country that still holds its own home cannot inherit from itself, so its buildings end
    // with owner 0.
    const Case cases[] = {
        {"the taker of its home", 3, 0, 0, 3},
        {"no building at home: the current country", -1, 0, 0, 1},
        {"no building at home and no current country", -1, 9, 0, 0},
        {"its own home", 2, 0, 0, 0},
        {"rule option 25", 3, 0, 1, 0},
    };
    for (const Case& c : cases) {
        VictoryWorld t;
        if (c.homeOwner >= 0) {
            t.game.countryTables.countries[1].capitalCol = 8;   // its city
            t.game.countryTables.countries[1].capitalRow = 2;
            t.game.GetBuildingAt(8, 2)->owner = static_cast<uint8_t>(c.homeOwner);
        } else {
            // Hex (0,0) has no building, which stands for a country without a home.
            t.game.countryTables.countries[1].capitalCol = 0;
            t.game.countryTables.countries[1].capitalRow = 0;
        }
        t.game.turn.state.currentCountry = static_cast<uint16_t>(c.current);
        t.fx.SetRule(RO_CAPITAL_CAPTURE_BUILDINGS, c.ruleCapture);
        t.game.EliminateCountry(1);
        // Another building of country 1, away from its home, shows who inherited.
        EXPECT_EQ(+t.game.GetBuildingAt(11, 6)->owner, c.heirOwner) << c.what;
        EXPECT_EQ(t.Status(1), CS_ELIMINATED) << c.what;
        EXPECT_EQ(t.game.GetTroopCount(1), 0) << c.what;
        // Table 101 holds the missiles of country 1, its index plus 100. It is emptied together
        // with the troops, and the map occupants of both kinds go too.
        EXPECT_EQ(t.game.GetTroopCount(101), 0) << c.what;
        EXPECT_FALSE(t.game.GetTroop(101, 0)->IsUsed()) << c.what;
        EXPECT_FALSE(t.game.HasOccupant(8, 3, AL_GROUND)) << c.what;
        EXPECT_FALSE(t.game.HasOccupant(6, 4, AL_HIGH)) << c.what;   // its missile
        // The troops of the other countries stay where they are.
        EXPECT_TRUE(t.game.HasOccupant(2, 2, AL_GROUND)) << c.what;
    }
}

TEST_F(VictoryTest, ADeliveredTransportLeavesTheMapAndCounts)
{
    TroopRecord& infantry = fx.Troop(FX_INFANTRY);
    infantry.conditionFlags = TCF_TRANSPORT_TARGET;
    infantry.transportTarget[0] = 5;
    infantry.transportTarget[1] = 5;
    game.countryTables.countries[0].victory.transportPercent = 50;
    game.turn.state.transportMembers[0] = 8;
    // The infantry stands at (2,2) and its target is (5,5), so nothing is delivered. Its 4 members
    // are just the 50 % of 8 that the condition asks for, so it can still be met.
    EXPECT_FALSE(game.CheckTransportDelivery(0, FX_INFANTRY.slot));   // not there yet
    EXPECT_TRUE(game.IsTransportConditionAchievable(0));              // its 4 members can still make it

    // Housed in the airport at its target.
    game.SetOccupant(2, 2, AL_GROUND, 0, 0);
    infantry.col = infantry.row = 5;
    infantry.flags |= TF_HOUSED;
    game.GetBuildingAt(5, 5)->owner = 1;
    ASSERT_TRUE(game.GetBuildingAt(5, 5)->AddToGarrison(0, FX_INFANTRY.slot));
    EXPECT_TRUE(game.CheckTransportDelivery(0, FX_INFANTRY.slot));
    // A delivery adds the troop's members to the total and marks this move, sets the recheck flag
    // for the next victory check, then frees the record and its garrison place.
    EXPECT_EQ(game.turn.state.deliveredMembers[0], 4);
    EXPECT_EQ(game.victory.deliveredThisMove[0], 1);
    EXPECT_TRUE(game.victory.recheckFlags & VRF_DELIVERED);
    EXPECT_FALSE(game.GetTroop(0, FX_INFANTRY.slot)->IsUsed());
    EXPECT_EQ(game.GetBuildingAt(5, 5)->CountGarrison(), 0);
    EXPECT_TRUE(game.IsTransportConditionMet(0));
    EXPECT_EQ(mainWindow.Calls(), std::vector<std::string>{"RunEventNotice(8,0,0)"});
    ASSERT_EQ(game.history->GetCount(), 1);
    HistoryRecord done{};
    ASSERT_TRUE(game.history->GetRecord(0, done));
    // The history entry keeps the number of delivered members and the hex where they arrived.
    EXPECT_EQ(done.value, 4u);
    EXPECT_EQ(done.col, 5);
    EXPECT_EQ(done.row, 5);

    // The last troop was the delivery: the check waits for the conditions, and the win keeps it.
    RemoveAllTroops(0);
    game.victory.deliveredThisMove[0] = 1;
    Check(VRF_TROOP_REMOVED | VRF_DELIVERED);
    EXPECT_EQ(EndState(0), 3);
    EXPECT_EQ(Status(0), CS_ALIVE);
}

TEST_F(VictoryTest, CargoDeliveryAndMarkedCargo)
{
    // The transport ship carries a marked infantry troop that carries nothing.
    TroopRecord& passenger = fx.PlaceTroop(0, 30, FW_INFANTRY, 12, 6);
    // Takes the infantry off the map, so that it exists only as cargo once it has boarded.
    game.SetOccupant(12, 6, AL_GROUND, 0, 0);
    ASSERT_TRUE(fx.Board(0, FX_TRANSPORT.slot, 30));
    EXPECT_FALSE(game.CargoHasMarkedTroop(0, FX_TRANSPORT.slot));
    passenger.conditionFlags = TCF_TRANSPORT_TARGET;
    // A passenger is compared by the position in its own record, which is set here to match its
    // target.
    passenger.col = 12;
    passenger.row = 6;
    passenger.transportTarget[0] = 12;
    passenger.transportTarget[1] = 6;
    EXPECT_TRUE(game.CargoHasMarkedTroop(0, FX_TRANSPORT.slot));
    game.CheckCargoDelivery(0, FX_TRANSPORT.slot);
    EXPECT_FALSE(game.GetTroop(0, 30)->IsUsed());
    // The delivered troop was the ship's only passenger, so the carrying flag has to go with it.
    EXPECT_FALSE(fx.Troop(FX_TRANSPORT).HasFlag(TF_CARRYING));
    EXPECT_EQ(game.turn.state.deliveredMembers[0], 4);
}

TEST_F(VictoryTest, RemovingATroopBooksItOnceWithItsCargo)
{
    TroopRecord& carrier = fx.Troop(FX_CARRIER);
    EXPECT_TRUE(fx.Troop(FX_CARRIED_FIGHTER).IsUsed());
    carrier.conditionFlags = TCF_TRANSPORT_TARGET;
    // Read before the removal, which empties the record that the count comes from.
    int members = carrier.GetMemberCount();
    // With true the carrier keeps its slot but loses its members, while the fighter on board is
    // removed completely. The marked members are counted as lost for the transport condition.
    game.RemoveTroop(0, FX_CARRIER.slot, true);
    EXPECT_TRUE(carrier.IsUsed());   // kept in its slot, emptied
    EXPECT_EQ(carrier.GetMemberCount(), 0);
    EXPECT_FALSE(fx.Troop(FX_CARRIED_FIGHTER).IsUsed());
    EXPECT_EQ(game.turn.state.lostTransportMembers[0], members);
    // Cargo is booked before its carrier, so the fighter is entry 0 and the carrier entry 1.
    EXPECT_EQ(game.GetLostTroop(0, 0)->weaponId, FW_FIGHTER);
    EXPECT_EQ(game.GetLostTroop(0, 1)->weaponId, FW_CARRIER);
    game.RemoveTroop(0, FX_CARRIER.slot, false);   // booked already
    // A turn of 0 shows an entry still unused: the second removal frees the slot without booking
    // the carrier again.
    EXPECT_EQ(game.GetLostTroop(0, 2)->turn, 0);
    EXPECT_FALSE(carrier.IsUsed());

    // The 101st loss drops the oldest.
    for (int i = 0; i < LOST_TROOP_ENTRIES - 1; ++i) {
        // The same slot serves for all of these losses, because removal with false frees it each
        // time.
        fx.PlaceTroop(0, 40, i % 2 ? FW_TANK : FW_INFANTRY, 1, 1);
        game.RemoveTroop(0, 40, false);
    }
    // Two losses and 99 more make 101 for 100 entries, so the fighter drops out and the carrier
    // moves to entry 0. The last round has i = 98, which is even and books infantry; the one
    // before it books a tank.
    EXPECT_EQ(game.GetLostTroop(0, 0)->weaponId, FW_CARRIER);
    EXPECT_EQ(game.GetLostTroop(0, LOST_TROOP_ENTRIES - 1)->weaponId, FW_INFANTRY);
    EXPECT_EQ(game.GetLostTroop(0, LOST_TROOP_ENTRIES - 2)->weaponId, FW_TANK);
}

} // namespace
