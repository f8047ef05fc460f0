// The end of a move: fuel for normal, fast and air moves, aircraft running dry at the end of a move and of
// their turn, an ambush that cancels the command, an attack whose target died before the fight, and the
// person's confirmation of an attack in a turn handed to the computer.
#include "command_availability.h"
#include "command_field.h"
#include "history.h"
#include "rule_option.h"

namespace {

// Walk sends a whole command through the game, while PrepareTankAttack sets up the state that lets
// a test call FinishMoveAndExecute directly.
class FinishMoveTest : public CommandFieldTest {
protected:
    // The troop walks east along its row to toCol through the one command entry.
    const char* Walk(int country, int slot, int toCol, int code = CMD_MOVE)
    {
        const TroopRecord& troop = *game.GetTroop(country, slot);
        std::vector<HexPoint> path;
        // The path leaves out the hex the troop stands on and includes the destination. A toCol at
        // or west of the troop gives an empty path.
        for (int col = troop.col + 1; col <= toCol; ++col)
            path.push_back({col, troop.row});
        // The callers treat nullptr as an accepted command. It says nothing about the outcome: a
        // move that ends in a crash or an ambush returns nullptr as well.
        return game.RunCommand(
            MakeCommandRequest(CommandSource::MapWindow, country, slot, code, {toCol, troop.row}, 0, 0, path));
    }

    // On a fresh field, country 0's tank at (3, ROW) prepared to attack country 1's infantry beside it.
    void PrepareTankAttack()
    {
        // The field and the history are renewed so that the tests can call this once per loop
        // round without carrying over troops or combat entries.
        MakeOpenField(fx, WIDTH, HEIGHT);
        game.ClearHistory();
        fx.PlaceTroop(0, 0, FW_TANK, 3, ROW);
        fx.PlaceTroop(1, 0, FW_INFANTRY, 4, ROW);
        CombatPairRecord pair{};
        // The order matters: both sides must be known before weapons are chosen for them, and the
        // hit rates are computed for the weapons chosen.
        pair.SetAttacker(game, 0, 0, 3, ROW, 0);
        pair.SetDefender(game, 1, 0);
        pair.ChooseWeapons(game);
        pair.ComputeHitRates(game);
        pair.sides[1].isTarget = 1;
        // The attack takes its opponents from the game's own pair, so the finished local copy has
        // to be stored there.
        game.combatPair = pair;
    }

    // Compares whole strings, arguments included, over all calls the main window has recorded so
    // far.
    int CountCalls(const std::string& call) const
    {
        int count = 0;
        for (const std::string& text : mainWindow.Calls())
            count += text == call ? 1 : 0;
        return count;
    }
};

} // namespace

TEST_F(FinishMoveTest, MovesBurnFuelByCostFastMoveAndAirMinimum)
{
    // The tank pays 1 per hex up to 4 hexes, and 5 hexes cost 5 x 2 = 10, leaving 30 of 40. The
    // fighter pays at least 4, or 2 under the rule, but a flight of 6 hexes costs 6. Fuel 5 less
    // the minimum of 4 leaves 1, while fuel 4 leaves nothing and the aircraft is lost.
    struct Case {
        const char* name;
        int weapon;
        int fuel;
        int hexes;
        int minimumFuelRule;   // rule option 0: 0 a half, 1 a quarter of the pack's normal move points
        int fuelAfter;         // -1: crashed and removed
    } cases[] = {
        {"a tank within its move points", FW_TANK, 40, 3, 0, 37},
        {"a tank at exactly its move points pays the normal rate", FW_TANK, 40, 4, 0, 36},
        {"a tank beyond them pays twice", FW_TANK, 40, 5, 0, 30},
        {"an aircraft burns half its move points", FW_FIGHTER, 60, 1, 0, 56},
        {"or a quarter under the rule", FW_FIGHTER, 60, 1, 1, 58},
        {"a long flight pays its cost", FW_FIGHTER, 60, 6, 0, 54},
        {"fuel one above the need survives", FW_FIGHTER, 5, 1, 0, 1},
        {"fuel exactly the need crashes", FW_FIGHTER, 4, 1, 0, -1},
    };
    for (const Case& c : cases) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        game.ClearHistory();
        fx.SetRule(RO_MINIMUM_FUEL, c.minimumFuelRule);
        // The fuel is overwritten after placing the troop, so each row starts from its own amount.
        fx.PlaceTroop(0, 0, c.weapon, 1, ROW).fuel = static_cast<uint16_t>(c.fuel);
        ASSERT_EQ(Walk(0, 0, 1 + c.hexes), nullptr) << c.name;
        const TroopRecord& troop = *game.GetTroop(0, 0);
        if (c.fuelAfter < 0) {
            EXPECT_FALSE(troop.IsUsed()) << c.name;
            EXPECT_EQ(CountHistory(HK_CRASH), 1) << c.name;
            TroopRef occupant{};
            // A crash has to clear the map as well as the record: the layer of the hex it reached
            // must be empty.
            EXPECT_FALSE(game.GetOccupant(1 + c.hexes, ROW, AL_HIGH, occupant)) << c.name;
        } else {
            EXPECT_EQ(troop.fuel, c.fuelAfter) << c.name;
            EXPECT_TRUE(troop.HasFlag(TF_ACTED)) << c.name;
            EXPECT_EQ(CountHistory(HK_CRASH), 0) << c.name;
        }
    }
}

TEST_F(FinishMoveTest, AGroundTroopRunningDryIsBookedOnce)
{
    // The walk costs 2. With 3 the tank keeps 1 and nothing is booked; with 2 it reaches 0, which
    // is booked once. Unlike an aircraft, it stays in play.
    for (int fuel : {3, 2}) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        game.ClearHistory();
        fx.PlaceTroop(0, 0, FW_TANK, 1, ROW).fuel = static_cast<uint16_t>(fuel);
        ASSERT_EQ(Walk(0, 0, 3), nullptr);
        EXPECT_EQ(game.GetTroop(0, 0)->fuel, fuel - 2 > 0 ? fuel - 2 : 0);
        EXPECT_EQ(CountHistory(HK_FUEL_EMPTY), fuel == 2 ? 1 : 0) << fuel;
        EXPECT_TRUE(game.GetTroop(0, 0)->IsUsed());
    }
}

TEST_F(FinishMoveTest, AircraftBurnFuelAtTheEndOfTheirTurn)
{
    // The burn is 4, so fuel 5 leaves 1 and fuel 4 is a crash. The third row has the same 4 but
    // survives, because a troop that has acted is not charged a second time.
    struct Case {
        const char* name;
        int fuel;
        bool acted;
        int fuelAfter;   // -1: crashed
    } cases[] = {
        {"one above the burn", 5, false, 1},
        {"exactly the burn", 4, false, -1},
        {"a troop that acted burnt its fuel moving", 4, true, 4},
    };
    // The notice about a crash is expected because a person controls the country.
    game.countryTables.countries[0].control = CC_PERSON;
    for (const Case& c : cases) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        game.ClearHistory();
        TroopRecord& fighter = fx.PlaceTroop(0, 0, FW_FIGHTER, 4, ROW);
        fighter.fuel = static_cast<uint16_t>(c.fuel);
        fighter.flags = c.acted ? TF_ACTED : 0;
        game.ConsumeAirFuelAtTurnEnd(0);
        if (c.fuelAfter < 0) {
            EXPECT_FALSE(fighter.IsUsed()) << c.name;
            EXPECT_EQ(CountHistory(HK_CRASH), 1) << c.name;
            // The loop does not clear the recorded calls. The count of 1 holds because a single
            // row crashes; another crashing row would need a count taken beforehand.
            EXPECT_EQ(CountCalls("RunEventNotice(0,0,0)"), 1) << c.name;   // a person plays country 0 here
        } else {
            EXPECT_EQ(fighter.fuel, c.fuelAfter) << c.name;
            // The end of the turn also clears the acted flag of the surviving aircraft.
            EXPECT_FALSE(fighter.HasFlag(TF_ACTED)) << c.name;
        }
    }
}

TEST_F(FinishMoveTest, AHelicopterBesideANeutralBuildingBurnsUnlessAnyOwnerBases)
{
    fx.SetRule(RO_HOUSING, 1);   // the building's own refuelling is not asked
    for (int anyOwner : {0, 1}) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        fx.AddBuilding(FT_CITY, 0, 4, ROW);   // helicopter landing ground, nobody's
        fx.SetRule(RO_ANY_OWNER_BASING, anyOwner);
        TroopRecord& helicopter = fx.PlaceTroop(0, 0, FW_HELICOPTER, 4, ROW);
        helicopter.fuel = 20;
        game.ConsumeAirFuelAtTurnEnd(0);
        // A helicopter that may base here keeps its 20; otherwise it burns 3 and is left with 17.
        EXPECT_EQ(helicopter.fuel, anyOwner ? 20 : 17) << anyOwner;
    }
}

TEST_F(FinishMoveTest, AnAmbushCancelsTheCommand)
{
    fx.SetRule(RO_SEARCH, 1);
    fx.SetRule(RO_CAPTURE_DURABILITY, 0);
    for (bool hidden : {false, true}) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        // The index is taken before the building is added, so it names the new entry at the end of
        // the list.
        int building = static_cast<int>(game.map.buildings.size());
        fx.AddBuilding(FT_CITY, 0, 4, ROW);
        fx.PlaceTroop(0, 0, FW_INFANTRY, 2, ROW);
        fx.PlaceTroop(1, 0, FW_INFANTRY, 5, ROW);
        // The grid starts with nothing seen. In the open case the enemy at column 5 is then
        // revealed to country 0, and in the hidden case the walk to column 4 ends right beside an
        // enemy it does not know of.
        game.ResetVisibilityGrid();
        if (!hidden)
            game.visibilityGrid->SetVisible(0, 5, ROW, AL_GROUND);
        ASSERT_EQ(Walk(0, 0, 4, CMD_CAPTURE), nullptr) << hidden;
        EXPECT_EQ(game.walk.ambush, hidden ? 1 : 0);
        // An owner of 1 means country 0 has captured the building; 0 means it still belongs to
        // nobody because the ambush stopped the capture.
        EXPECT_EQ(game.map.buildings[static_cast<size_t>(building)].owner, hidden ? 0 : 1) << hidden;
    }
}

TEST_F(FinishMoveTest, AnAttackOnATargetThatDiedMeanwhileIsNotFought)
{
    for (bool died : {false, true}) {
        PrepareTankAttack();
        // The record is wiped while the prepared pair still names this troop as the defender,
        // which is the state a target that died in between leaves behind.
        if (died)
            memset(game.GetTroop(1, 0), 0, sizeof(TroopRecord));
        // The pool's position shows whether anything was drawn. An attack that is not fought must
        // leave it unmoved, so that later draws are unaffected.
        int poolBefore = game.randomPool.GetCell();
        game.SetCommandTroopOnUiThread(0, 0);
        // Start and destination are the same hex, so this is an attack without a move.
        game.FinishMoveAndExecute({3, ROW}, {3, ROW}, CMD_ATTACK, 0, 0, 0);
        EXPECT_EQ(CountHistory(HK_COMBAT) > 0, !died) << died;
        EXPECT_EQ(game.randomPool.GetCell() != poolBefore, !died) << died;
    }
}

TEST_F(FinishMoveTest, ADelegatedTurnAsksBeforeEachAttackOfThePersonsTroops)
{
    // The question needs all four conditions: a delegated turn, SelArms on, a country played by a
    // person, and no mail game. Each of the last four rows breaks one of them and answers 0, yet
    // the fight takes place, since an answer to a question not asked has no effect.
    struct Case {
        const char* name;
        bool delegated;
        bool selArms;
        bool mailGame;
        int control;
        int answer;        // the person's answer: 1 attack, 0 cancel
        bool asked;
        bool fought;
    } cases[] = {
        {"accepted", true, true, false, CC_PERSON, 1, true, true},
        {"cancelled", true, true, false, CC_PERSON, 0, true, false},
        {"not delegated", false, true, false, CC_PERSON, 0, false, true},
        {"SelArms off", true, false, false, CC_PERSON, 0, false, true},
        {"computer's country", true, true, false, CC_COMPUTER, 0, false, true},
        {"mail game", true, true, true, CC_PERSON, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareTankAttack();
        game.turnPlay.delegated = c.delegated ? 1 : 0;
        game.settings.selArms = c.selArms ? 1 : 0;
        game.turn.gameRunning = c.mailGame ? 1 : 0;
        game.remotePlay.mailGame = c.mailGame ? 1 : 0;
        game.countryTables.countries[0].control = static_cast<uint8_t>(c.control);
        game.countryTables.countries[1].control = CC_COMPUTER;
        mainWindow.mapWindow.attackConfirmAnswer = c.answer;
        // The map window keeps its calls over all rows, so the number so far is noted and the
        // older ones are cut off after the attack.
        size_t callsBefore = mainWindow.mapWindow.Calls().size();
        // Both values are put back by hand, because the previous row may have left a confirmation
        // or a weapon slot behind.
        game.walk.attackConfirmed = 0;
        game.walk.chosenWeaponSlot = -1;
        game.SetCommandTroopOnUiThread(0, 0);
        game.FinishMoveAndExecute({3, ROW}, {3, ROW}, CMD_ATTACK, 0, 0, 0);

        std::vector<std::string> calls = mainWindow.mapWindow.Calls();
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(callsBefore));
        int asked = 0;
        for (const std::string& call : calls)
            asked += call == "RunAttackConfirm(0," + std::to_string(ACM_DELEGATED_ATTACK) + ")" ? 1 : 0;
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        // This records that the question was put and not that it was accepted: it is 1 in the
        // cancelled row too.
        EXPECT_EQ(game.walk.attackConfirmed, c.asked ? 1 : 0);
        // Accepting stores the attacker's weapon slot from the prepared pair; a cancelled or
        // skipped question leaves the -1 set above.
        EXPECT_EQ(game.walk.chosenWeaponSlot, c.asked && c.answer == 1 ? game.combatPair.sides[0].armamentSlot : -1);
        EXPECT_EQ(CountHistory(HK_COMBAT) > 0, c.fought);
    }
}

TEST_F(FinishMoveTest, AircraftStopWhereTheyCanLandOrRefuel)
{
    fx.AddBuilding(FT_AIRPORT, 1, 6, ROW);
    fx.Cell(8, ROW).terrainId = FT_ROAD;   // helicopter and VTOL landing ground
    struct Case {
        const char* name;
        int weapon;
        int col;
        int housingRule;
        bool unsuitable;
    } cases[] = {
        {"a ground troop anywhere", FW_TANK, 4, 0, false},
        {"a fighter over plains", FW_FIGHTER, 4, 0, true},
        {"a fighter at its own airport", FW_FIGHTER, 6, 0, false},
        {"the airport under the housing rule", FW_FIGHTER, 6, 1, true},
        {"a helicopter on landing ground", FW_HELICOPTER, 8, 0, false},
        {"a fighter on landing ground", FW_FIGHTER, 8, 0, true},
    };
    for (const Case& c : cases) {
        fx.SetRule(RO_HOUSING, c.housingRule);
        fx.PlaceTroop(0, 0, c.weapon, 2, ROW);
        // The troop stays at column 2. The question is about a hex it might stop at, so nothing
        // has to be moved there first.
        EXPECT_EQ(game.IsUnsuitableStopHex(0, 0, c.col, ROW), c.unsuitable) << c.name;
    }
}
