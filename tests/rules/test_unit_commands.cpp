// Unit commands carried out through the one command entry: merging, rearming and its cost, pillboxes,
// transforming, storing, loading, clearing mines and disbanding.
#include "combat_draws.h"
#include "command_availability.h"
#include "command_field.h"
#include "history.h"
#include "rule_option.h"

namespace {

// Checks what unit commands leave behind in troop records, map occupancy, garrisons, funds and
// history. A test lays out troops on an open field, then either sends the command through Order or
// picks the command troop with SetCommandTroopOnUiThread and calls the game's Execute method
// itself. Order answers null for an accepted command and a text for a refused one. Tests that run
// several cases rebuild the field for each, because a command changes the records that the next
// case starts from.
class UnitCommandTest : public CommandFieldTest {
protected:
    bool Occupies(int col, int row, int layer, int country, int slot) const
    {
        return game.IsOccupantOnLayer(col, row, layer, country, slot);
    }
};

} // namespace

TEST_F(UnitCommandTest, AMergeMovesMembersAndAveragesByMemberCount)
{
    // A unit size of 10 leaves the partner room for more than its 4 members.
    fx.Weapon(FW_INFANTRY).unitSize = 10;
    TroopRecord& troop = fx.PlaceTroop(0, 0, FW_INFANTRY, 2, ROW);
    TroopRecord& partner = fx.PlaceTroop(0, 1, FW_INFANTRY, 3, ROW);
    const uint8_t mine[TROOP_MEMBERS] = {7, 8, 9};
    const uint8_t theirs[TROOP_MEMBERS] = {10, 10, 10, 10};
    memcpy(troop.members, mine, sizeof mine);
    memcpy(partner.members, theirs, sizeof theirs);
    troop.fuel = 10;
    partner.fuel = 50;
    troop.SetExperience(600, true);
    partner.SetExperience(0, true);
    troop.ammunition[0] = 12;
    partner.ammunition[0] = 0;
    // The merge takes its giver from the command troop, so this must come first. The 6 passed
    // below is the partner's member count after the merge: its own 4 and 2 from the giver.
    game.SetCommandTroopOnUiThread(0, 0);
    // A fast step onto the partner's plains costs twice its cost of 1: g = 2.
    game.ExecuteMerge(0, 1, 6, true, 0);

    // The giver's first two members are appended behind the partner's four with their strengths
    // unchanged, and its remaining member moves up to the front of its array.
    const uint8_t joined[TROOP_MEMBERS] = {10, 10, 10, 10, 7, 8};
    const uint8_t kept[TROOP_MEMBERS] = {9};
    EXPECT_EQ(memcmp(partner.members, joined, sizeof joined), 0);
    EXPECT_EQ(memcmp(troop.members, kept, sizeof kept), 0);
    EXPECT_EQ(partner.fuel, 36);              // (8 × 2 + 50 × 4) / 6
    EXPECT_EQ(partner.experience, 200);       // (600 × 2 + 0 × 4) / 6
    EXPECT_EQ(partner.ammunition[0], 4);      // (12 × 2 + 0 × 4) / 6
    // The giver's member limit falls to the one member it kept.
    EXPECT_EQ(troop.memberLimit, 1);
    EXPECT_TRUE(partner.HasFlag(TF_ACTED));
    EXPECT_EQ(CountHistory(HK_MERGE), 1);
}

// The step onto the partner's or the new troop's hex (plains, cost 1) after a walk of the given cost: within
// the infantry's normal move of 3 it costs its own cost, past it twice that plus the walk.
TEST_F(UnitCommandTest, AStepThatEndsAtTheNormalMovePaysTheNormalRate)
{
    struct Case {
        int walked;
        // Fuel the step costs. A walk of 2 plus 1 ends exactly at the normal move of 3 and costs
        // 1; a walk of 3 plus 1 goes past it and costs 2 × 1 + 3 = 5.
        int step;
    } cases[] = {{2, 1}, {3, 2 * 1 + 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walked);
        MakeOpenField(fx, WIDTH, HEIGHT);
        TroopRecord& troop = fx.PlaceTroop(0, 0, FW_INFANTRY, 2, ROW);
        troop.fuel = 30;
        game.SetCommandTroopOnUiThread(0, 0);
        // Sends one member to the next hex and returns the slot of the new troop, which carries
        // the fuel left after the step: 29 in the first case, 25 in the second.
        int slot = game.ExecuteSplit(3, ROW, 1, false, c.walked);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(game.GetTroop(0, slot)->fuel, 30 - c.step);

        // The field is rebuilt because the split has just put a troop on the hex where the partner
        // is to stand.
        MakeOpenField(fx, WIDTH, HEIGHT);
        TroopRecord& giver = fx.PlaceTroop(0, 0, FW_INFANTRY, 2, ROW);
        TroopRecord& partner = fx.PlaceTroop(0, 1, FW_INFANTRY, 3, ROW);
        giver.fuel = 30;
        partner.fuel = 30 - c.step;   // the average then shows the step alone
        // Leaves the partner 3 members, so the target count of 4 moves exactly one. In the first
        // case the average is (29 × 1 + 29 × 3) / 4 = 29.
        partner.members[3] = 0;
        game.SetCommandTroopOnUiThread(0, 0);
        game.ExecuteMerge(0, 1, 4, false, c.walked);
        EXPECT_EQ(partner.fuel, 30 - c.step);
    }
}

TEST_F(UnitCommandTest, AMergeCommandEmptiesATroopThatGaveAllItsMembers)
{
    fx.Weapon(FW_INFANTRY).unitSize = 10;
    for (int slot : {0, 1}) {
        TroopRecord& troop = fx.PlaceTroop(0, slot, FW_INFANTRY, 2 + slot, ROW);
        memset(troop.members + 4, 0, TROOP_MEMBERS - 4);   // 4 members each
    }
    // The partner is packed with its country in the low word and its slot in the high word, here
    // country 0 and slot 1. The 8 is the partner's final count, which takes all 4 members of the
    // giver.
    ASSERT_EQ(Order(CMD_MERGE, 0, 0, {2, ROW}, 0 | 1 << 16, 8), nullptr);
    EXPECT_EQ(game.GetTroop(0, 1)->GetMemberCount(), 8);
    // A giver left without members loses its record and its place on the map, so no empty troop
    // keeps the hex occupied.
    EXPECT_FALSE(game.GetTroop(0, 0)->IsUsed());
    EXPECT_FALSE(Occupies(2, ROW, AL_GROUND, 0, 0));
}

TEST_F(UnitCommandTest, TheRearmCostRoundsUpPerSlot)
{
    WeaponRecord& tank = fx.Weapon(FW_TANK);   // unit size 4: cannon in slot 0, rifle in slot 1
    // The cost is that of changing to pack 1, with price × members × rounds / unit size taken for
    // each weapon slot. The rounds are chosen so that both slots leave a fraction with 2 of 4
    // members.
    tank.packs[1].ammunition[0] = 5;
    tank.packs[1].ammunition[1] = 1;
    fx.Armament(FA_CANNON).supplyPrice = 3;
    fx.Armament(FA_RIFLE).supplyPrice = 1;
    TroopRecord& troop = fx.PlaceTroop(0, 0, FW_TANK, 2, ROW);
    troop.members[2] = troop.members[3] = 0;   // 2 members
    // With paid supply switched off the same change of pack costs nothing.
    fx.SetRule(RO_PAID_SUPPLY, 0);
    EXPECT_EQ(game.ComputeRearmCost(0, 0, 1), 0);
    fx.SetRule(RO_PAID_SUPPLY, 1);
    // ceil(3 × 2 × 5 / 4) = 8 and ceil(1 × 2 × 1 / 4) = 1, where one ceiling over both would give 8.
    EXPECT_EQ(game.ComputeRearmCost(0, 0, 1), 9);
}

TEST_F(UnitCommandTest, RearmingAtABuildingIsPaidOrRefusedWhole)
{
    fx.Weapon(FW_TANK).packs[1].ammunition[0] = 5;
    fx.Weapon(FW_TANK).packs[1].ammunition[1] = 0;
    fx.Armament(FA_CANNON).supplyPrice = 4;
    fx.SetRule(RO_PAID_SUPPLY, 1);
    fx.SetRule(RO_HOUSING, 0);
    // Funds of exactly 20 pay for the pack and fall to 0. With 19 nothing is done in part: the
    // pack and the funds stay, the troop has not acted, and a message appears.
    struct Case {
        uint32_t funds;
        int packAfter;
        uint32_t fundsAfter;
        bool warned;
    } cases[] = {{20, 1, 0, false}, {19, 0, 19, true}};   // 4 × 4 × 5 / 4 = 20
    for (const Case& c : cases) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        // The owner byte counts countries from 1, so 1 makes this country 0's city, under the
        // troop that is about to rearm.
        fx.AddBuilding(FT_CITY, 1, 2, ROW);
        fx.PlaceTroop(0, 0, FW_TANK, 2, ROW);
        game.countryTables.countries[0].funds = c.funds;
        game.SetCommandTroopOnUiThread(0, 0);
        game.command.commandMode = 1;
        // The fake window's call list runs on across the cases, so a warning counts only if the
        // list grew after this point. The size test also keeps back() from being called on an
        // empty list.
        size_t seen = mainWindow.Calls().size();
        game.ExecuteRearmInPlace(1, 8);
        EXPECT_EQ(game.GetTroop(0, 0)->armamentPack, c.packAfter) << c.funds;
        uint32_t funds = game.countryTables.countries[0].funds;   // packed: read into a local first
        EXPECT_EQ(funds, c.fundsAfter) << c.funds;
        EXPECT_EQ(game.GetTroop(0, 0)->HasFlag(TF_ACTED), !c.warned) << c.funds;
        bool warned = mainWindow.Calls().size() > seen &&
                      mainWindow.Calls().back().find("ShowCaptionedMessage") != std::string::npos;
        EXPECT_EQ(warned, c.warned) << c.funds;
    }
}

TEST_F(UnitCommandTest, APillboxTakesTwoEngineeringRoundsAndReplacesTheTerrain)
{
    // The flag belongs to the terrain record, which all plains hexes share. Clearing it further
    // down therefore makes the second troop's hex unsuitable too.
    fx.Terrain(FT_PLAINS).flags |= TERRAIN_PILLBOX_SITE;
    TroopRecord& engineers = fx.PlaceTroop(0, 0, FW_ENGINEERS, 3, ROW);
    ASSERT_EQ(engineers.ammunition[1], 4);
    ASSERT_EQ(Order(CMD_PILLBOX, 0, 0, {3, ROW}), nullptr);
    EXPECT_EQ(engineers.ammunition[1], 2);
    EXPECT_EQ(fx.Cell(3, ROW).terrainId, FT_CAMP);
    // The pillbox exists twice, as the cell's terrain and as an entry in the map's camp list, and
    // both have to agree.
    ASSERT_EQ(game.map.camps.size(), 1u);
    EXPECT_EQ(game.map.camps[0].col, 3);
    EXPECT_EQ(CountHistory(HK_CAMP_BUILT), 1);
    // A hex that is no pillbox site gets none.
    fx.Terrain(FT_PLAINS).flags &= static_cast<uint8_t>(~TERRAIN_PILLBOX_SITE);
    fx.PlaceTroop(0, 1, FW_ENGINEERS, 5, ROW);
    // The order is still accepted here and returns null; that nothing was built shows in the
    // unspent ammunition and the unchanged camp list.
    ASSERT_EQ(Order(CMD_PILLBOX, 0, 1, {5, ROW}), nullptr);
    EXPECT_EQ(game.GetTroop(0, 1)->ammunition[1], 4);
    EXPECT_EQ(game.map.camps.size(), 1u);
}

TEST_F(UnitCommandTest, TransformingInsideABuildingPutsTheTroopBackOnTheMap)
{
    // The troop starts in the city's garrison. The transformation rewrites its record in place, so
    // this reference still names the same troop afterwards.
    TroopRecord& gun = HouseTroop(0, 0, FW_TRANSFORMER, fx.AddBuilding(FT_CITY, 1, 3, ROW));
    ASSERT_EQ(Order(CMD_TRANSFORM, 0, 0, {3, ROW}), nullptr);
    EXPECT_EQ(gun.weaponId, FW_TRANSFORMER_FORM);
    EXPECT_FALSE(gun.HasFlag(TF_HOUSED));
    // Leaving the building has three parts that must agree: the housed flag is cleared, the
    // garrison entry goes, and the troop becomes the ground occupant of the hex.
    EXPECT_EQ(game.GetBuildingAt(3, ROW)->CountGarrison(), 0);
    EXPECT_TRUE(Occupies(3, ROW, AL_GROUND, 0, 0));
    EXPECT_TRUE(gun.HasFlag(TF_ACTED));
    EXPECT_EQ(CountHistory(HK_TRANSFORM), 1);
}

TEST_F(UnitCommandTest, StoringTakesAGarrisonPlaceOrKeepsTheHex)
{
    for (bool full : {false, true}) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        BuildingRecord& city = fx.AddBuilding(FT_CITY, 1, 3, ROW);   // housing 3
        // Slots 5 to 7 take the three places. They are bare garrison entries, with no troops
        // placed for them.
        if (full)
            for (int slot = 5; slot < 8; ++slot)
                city.AddToGarrison(0, slot);
        fx.PlaceTroop(0, 0, FW_INFANTRY, 2, ROW);
        ASSERT_EQ(Order(CMD_STORE, 0, 0, {3, ROW}, 0, 0, {{3, ROW}}), nullptr) << full;
        const TroopRecord& troop = *game.GetTroop(0, 0);
        // The troop walks to the city in both cases. With a free place it is housed and does not
        // occupy the hex; with a full garrison it stands on the hex as an ordinary occupant.
        EXPECT_EQ(troop.col, 3) << full;
        EXPECT_EQ(troop.HasFlag(TF_HOUSED), !full) << full;
        EXPECT_EQ(Occupies(3, ROW, AL_GROUND, 0, 0), full) << full;
        EXPECT_FALSE(Occupies(2, ROW, AL_GROUND, 0, 0)) << full;
    }
}

TEST_F(UnitCommandTest, LoadingBoardsTheCarrierOnItsHex)
{
    fx.PlaceTroop(0, 0, FW_TRANSPORT, 3, ROW);
    TroopRecord& tank = fx.PlaceTroop(0, 1, FW_TANK, 2, ROW);
    ASSERT_EQ(Order(CMD_LOAD, 0, 1, {3, ROW}, 0, 0, {{3, ROW}}), nullptr);
    EXPECT_TRUE(tank.HasFlag(TF_BOARDED));
    // Carrier country and slot are both stored one higher than their index, so 1 and 1 mean
    // country 0, slot 0.
    EXPECT_EQ(tank.carrierCountry, 1);
    EXPECT_EQ(tank.carrierSlot, 1);
    EXPECT_TRUE(game.GetTroop(0, 0)->CarriesTroop(0, 1, true));
    // A troop on board is an occupant neither of the carrier's hex nor of the one it came from.
    EXPECT_FALSE(Occupies(3, ROW, AL_GROUND, 0, 1));
    EXPECT_FALSE(Occupies(2, ROW, AL_GROUND, 0, 1));
}

TEST_F(UnitCommandTest, ClearingMinesRecordsEveryAttemptAndTiresTheTroop)
{
    fx.SetRule(RO_FATIGUE, 1);
    int frontCalls[2] = {};   // the main window asked for while clearing: without and with a field
    for (bool mined : {true, false}) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        game.ClearHistory();
        // The counter keeps running over both rounds, so each round measures its own calls as a
        // difference.
        const int asked = mainWindow.ownerWindowAsked;
        TroopRecord& engineers = fx.PlaceTroop(0, 0, FW_ENGINEERS, 3, ROW);
        engineers.fatigue = 48;
        if (mined) {
            fx.Cell(4, ROW).mineKind = MINE_LAND;
            fx.Cell(4, ROW).mineCount = 2;
        }
        ASSERT_EQ(Order(CMD_CLEAR_MINES, 0, 0, {3, ROW}, PackHexLong({4, ROW})), nullptr);
        EXPECT_EQ(fx.Cell(4, ROW).mineKind, 0) << mined;
        EXPECT_EQ(engineers.fatigue, MAX_FATIGUE) << mined;   // 48 + 5, held at 50
        HistoryRecord record{};
        // The newest record has the highest index. An attempt on a hex without mines is recorded
        // as a removal as well.
        ASSERT_TRUE(game.GetHistoryRecord(game.GetHistoryCount() - 1, record)) << mined;
        EXPECT_EQ(record.kind, HK_MINE_REMOVED) << mined;
        EXPECT_TRUE(engineers.HasFlag(TF_ACTED)) << mined;
        frontCalls[mined ? 1 : 0] = mainWindow.ownerWindowAsked - asked;
    }
    // The person's notice of a cleared field has the main window brought to the front before and after.
    EXPECT_EQ(frontCalls[1] - frontCalls[0], 2);
}

TEST_F(UnitCommandTest, DisbandingRemovesTheTroopFromItsPlace)
{
    HouseTroop(0, 0, FW_INFANTRY, fx.AddBuilding(FT_CITY, 1, 3, ROW));
    fx.PlaceTroop(0, 1, FW_TANK, 5, ROW);
    // Troops lost only in production spare a country from annihilation; a disbanded troop ends that.
    game.countryTables.countries[0].troopsLost = game.countryTables.countries[0].productionLosses = 2;
    ASSERT_EQ(Order(CMD_DISBAND, 0, 0, {3, ROW}), nullptr);
    // Disbanding clears the production losses but leaves the troops lost at 2, so the two counts
    // no longer match.
    EXPECT_EQ(+game.countryTables.countries[0].productionLosses, 0);
    EXPECT_EQ(+game.countryTables.countries[0].troopsLost, 2);
    ASSERT_EQ(Order(CMD_DISBAND, 0, 1, {5, ROW}), nullptr);
    EXPECT_FALSE(game.GetTroop(0, 0)->IsUsed());
    EXPECT_FALSE(game.GetTroop(0, 1)->IsUsed());
    EXPECT_EQ(game.GetBuildingAt(3, ROW)->CountGarrison(), 0);
    TroopRef occupant{};
    EXPECT_FALSE(game.GetOccupant(5, ROW, AL_GROUND, occupant));
    EXPECT_EQ(CountHistory(HK_DISBAND), 2);
}

TEST_F(UnitCommandTest, ASplitOntoAMineHitsOnlyTheNewTroop)
{
    TroopRecord& troop = fx.PlaceTroop(0, 0, FW_INFANTRY, 2, ROW);   // 4 members of 10
    fx.Cell(3, ROW).mineKind = MINE_LAND;
    fx.Cell(3, ROW).mineCount = 3;
    ScriptPool(game.randomPool, {});   // the mine's draws take nothing: the new troop lives to be checked
    // The last argument is the number of members that leave, here 1, so the old troop keeps 3 with
    // a strength of 3 × 10 = 30. The new troop gets the first free slot, 1.
    ASSERT_EQ(Order(CMD_SPLIT, 0, 0, {2, ROW}, PackHexLong({3, ROW}), 1), nullptr);
    const TroopRecord& split = *game.GetTroop(0, 1);
    ASSERT_TRUE(split.IsUsed());
    EXPECT_EQ(split.col, 3);
    EXPECT_EQ(CountHistory(HK_LAND_MINE), 1);   // the mine hit the new troop
    EXPECT_EQ(troop.GetMemberCount(), 3);
    EXPECT_EQ(troop.GetTotalStrength(), 30);
    EXPECT_EQ(troop.memberLimit, 3);
    EXPECT_NE(split.troopNumber, troop.troopNumber);
    EXPECT_EQ(CountHistory(HK_SPLIT), 1);
}

TEST_F(UnitCommandTest, ASplitNeedsARecordOfTheTroopTable)
{
    struct Case {
        const char* name;
        int count;          // records in use from slot 0
        int freeSlot;       // a record left empty below the count, -1 none
        int newSlot;        // -1: refused
    } cases[] = {
        {"the last record appended", TROOP_SLOTS - 1, -1, TROOP_SLOTS - 1},
        {"a full table", TROOP_SLOTS, -1, -1},
        {"a full table with a gap", TROOP_SLOTS, 500, 500},
    };
    for (const Case& c : cases) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        TroopTable& table = game.troopTables.troops[0];
        // Fills the table with troops that share one corner hex, leaving out the slot that is to
        // be the gap. Slot 0 is placed afterwards, since it is the troop that splits.
        for (int slot = 1; slot < c.count; ++slot)
            if (slot != c.freeSlot)
                fx.PlaceTroop(0, slot, FW_INFANTRY, 0, 0);
        // Empties the corner hex on the map again; the records stay in use, which is what the
        // split looks at.
        game.SetOccupant(0, 0, AL_GROUND, 0, 0);
        fx.PlaceTroop(0, 0, FW_INFANTRY, 2, ROW);
        table.count = c.count;
        // Raises the country's own troop limit to the table size, so that a refusal can come from
        // the full table alone.
        game.countryTables.countries[0].troopLimit = TROOP_SLOTS;
        const char* refusal = Order(CMD_SPLIT, 0, 0, {2, ROW}, PackHexLong({3, ROW}), 2);
        const TroopRecord& troop = *game.GetTroop(0, 0);
        if (c.newSlot < 0) {
            ASSERT_NE(refusal, nullptr) << c.name;
            EXPECT_STREQ(refusal, "the troop table is full") << c.name;
            // A refused split must leave the troop whole: its 4 members stay and the count does
            // not run past the table. An accepted one divides them 2 and 2.
            EXPECT_EQ(troop.GetMemberCount(), 4) << c.name;
            EXPECT_EQ(table.count, TROOP_SLOTS) << c.name;
        } else {
            ASSERT_EQ(refusal, nullptr) << c.name;
            EXPECT_EQ(troop.GetMemberCount(), 2) << c.name;
            EXPECT_EQ(game.GetTroop(0, c.newSlot)->GetMemberCount(), 2) << c.name;
            EXPECT_EQ(game.GetTroop(0, c.newSlot)->col, 3) << c.name;
        }
    }
}
