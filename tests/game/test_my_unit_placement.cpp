// My units placed into a game, the troop-slot room, a troop restored to full strength and the small
// counters of the game object, on the fixture game.
#include "fake_windows.h"
#include "fixture_game.h"
#include "game.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks how stored units turn into live troops of a fixture game, along with some neighbouring
// rules and counters. A test allocates the zeroed store, fills entries through StoreTank and asks
// the placement checks about a hex with layer masks; DeployMyUnit then copies an entry into a
// troop slot, marks the hex or the garrison and frees the entry. Calls within a test share one
// game, so a limit, rule or flag changed midway holds until it is set back.
constexpr int RULE_HOUSING = 6;

// Builds a new fixture game for each test. StoreTank needs the unit store, which a test has to
// allocate first.
class MyUnitPlacementTest : public testing::Test {
protected:
    VRHCGame& game() { return fixture.game; }

    // A stored entry of a veteran tank troop: three members, pack 1, some ammunition and fuel.
    MyUnitRecord& StoreTank(int index)
    {
        MyUnitRecord& unit = *game().GetMyUnit(index);
        unit = MyUnitRecord{};
        unit.uniqueId = 20240102030405ull;
        // A non-zero state marks the entry as taken; deploying it sets the state back to 0.
        unit.state = 1;
        strcpy(unit.name, "第一戦車隊");
        unit.weaponId = FW_TANK;
        unit.armamentPack = 1;
        unit.ammunition[1] = 13;
        unit.fuel = 33;
        unit.experience = 120;
        // Three members out of a limit of four: deployment has to carry this partial strength
        // over, not fill the troop up.
        unit.members[0] = unit.members[1] = unit.members[2] = 20;
        unit.memberLimit = 4;
        return unit;
    }

    FixtureGame fixture;
};

} // namespace

TEST_F(MyUnitPlacementTest, WhereAnEntryMayBePlaced)
{
    // The trailing parentheses zero the array, so entries that StoreTank has not filled, such as
    // number 5, count as free.
    game().myUnits.reset(new MyUnitRecord[MY_UNIT_SLOTS]());
    StoreTank(0);
    MyUnitRecord& gone = StoreTank(1);
    gone.weaponId = 4321;   // a weapon this data set no longer has
    struct Case {
        const char* name;
        int index;
        int col;
        int row;
        // Bit n stands for altitude layer n: 0x08 is layer 3, where the placed tank later appears.
        // The other mask applies to hexes beside the capital, so either one can permit a hex.
        int layerMask;
        int neighbourMask;
        bool expected;
    } cases[] = {
        {"production layer on plains", 0, 2, 6, 0x08, 0, true},
        {"production layer at sea", 0, 13, 2, 0x08, 0, false},
        {"another layer only", 0, 2, 6, 0x02, 0, false},
        {"beside the capital", 0, 2, 6, 0, 0x08, true},
        {"beside the capital at sea", 0, 13, 2, 0, 0x08, false},
        {"free entry", 5, 2, 6, 0x08, 0x08, false},
        {"weapon no longer there", 1, 2, 6, 0x08, 0x08, false},
        {"off the map", 0, FIXTURE_WIDTH, 6, 0x08, 0x08, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game().CanPlaceMyUnitAt(c.index, c.col, c.row, c.layerMask, c.neighbourMask), c.expected) << c.name;

    // With housing on, the production layer asks the building whether it takes the troop.
    fixture.SetRule(RULE_HOUSING, 1);
    EXPECT_TRUE(game().CanPlaceMyUnitAt(0, 3, 3, 0x08, 0));    // country 0's city
    EXPECT_FALSE(game().CanPlaceMyUnitAt(0, 2, 6, 0x08, 0));   // no building
    // Housing goes off again because the slot checks below use (2,6), which has no building and
    // would be refused anyway.
    fixture.SetRule(RULE_HOUSING, 0);

    // No slot left for the current country: the last free one decides.
    const int used = game().CountActiveTroops(0);
    // Leaves exactly one slot, the smallest number that must still pass; the limit is then lowered
    // by one to see the same hex refused.
    game().countryTables.countries[0].troopLimit = static_cast<uint16_t>(used + 1);
    EXPECT_EQ(game().GetRemainingTroopSlots(0), 1);
    EXPECT_TRUE(game().CanPlaceMyUnitAt(0, 2, 6, 0x08, 0));
    EXPECT_TRUE(game().HasTroopRoom(0, 1));
    EXPECT_FALSE(game().HasTroopRoom(0, 0));   // the current country asks with flag 1
    EXPECT_TRUE(game().HasTroopRoom(1, 0));
    game().countryTables.countries[0].troopLimit = static_cast<uint16_t>(used);
    EXPECT_EQ(game().GetRemainingTroopSlots(0), 0);
    EXPECT_FALSE(game().CanPlaceMyUnitAt(0, 2, 6, 0x08, 0));
    EXPECT_FALSE(game().HasTroopRoom(0, 1));
}

TEST_F(MyUnitPlacementTest, APlacedEntryBecomesTheSameTroopAndLeavesTheStore)
{
    game().myUnits.reset(new MyUnitRecord[MY_UNIT_SLOTS]());
    StoreTank(3);
    // Status 0 opens a gap in the middle of the table, and deployment is expected to fill it
    // before lengthening the table.
    game().GetTroop(0, FX_SUPPLY_TRUCK.slot)->SetStatus(0);   // a free slot inside the table
    const int members = game().countryTables.countries[0].membersAdded;
    EXPECT_TRUE(game().CanAffordMyUnit(0, 3));
    // One unit of money short is the nearest amount that must be refused. DeployMyUnit still
    // succeeds below with these funds, so asking whether the unit is affordable is left to its
    // caller.
    game().countryTables.countries[0].funds = static_cast<uint32_t>(game().GetMyUnit(3)->GetValue() - 1);
    EXPECT_FALSE(game().CanAffordMyUnit(0, 3));

    ASSERT_EQ(game().DeployMyUnit(3, 2, 6, false), FX_SUPPLY_TRUCK.slot);
    const TroopRecord& troop = *game().GetTroop(0, FX_SUPPLY_TRUCK.slot);
    EXPECT_STREQ(troop.name, "第一戦車隊");
    EXPECT_EQ(+(troop.weaponId), FW_TANK);
    EXPECT_EQ(+(troop.armamentPack), 1);
    EXPECT_EQ(+(troop.ammunition[1]), 13);
    EXPECT_EQ(+(troop.fuel), 33);
    EXPECT_EQ(+(troop.experience), 120);
    EXPECT_EQ(troop.GetMemberCount(), 3);
    EXPECT_EQ(+(troop.flags), TF_ACTED);
    EXPECT_EQ(+(troop.col), 2);
    EXPECT_EQ(+(troop.row), 6);
    EXPECT_NE(troop.troopNumber, 0);
    // Occupant codes are country + 1, so 1 means country 0 and 0 is left to mean an empty layer.
    EXPECT_EQ(+(game().GetOccupancyCell(2, 6)->occupantCode[3]), 1);
    EXPECT_EQ(+(game().GetOccupancyCell(2, 6)->occupantSlot[3]), FX_SUPPLY_TRUCK.slot);
    EXPECT_EQ(+(game().countryTables.countries[0].membersAdded), members + 3);
    EXPECT_EQ(+(game().GetMyUnit(3)->state), 0);
    EXPECT_EQ(game().DeployMyUnit(3, 2, 6, false), -1);   // nothing stored there any more

    // Into a building: the garrison takes it, the hex's occupant entry does not.
    StoreTank(4);
    // The gap was filled by the first deployment, so the next troop goes to the end: its slot
    // equals the count taken beforehand.
    const int count = game().GetTroopCount(0);
    const int slot = game().DeployMyUnit(4, 3, 3, true);
    ASSERT_EQ(slot, count);
    EXPECT_EQ(+(game().GetTroop(0, slot)->flags), TF_ACTED | TF_HOUSED);
    const BuildingRecord& city = *game().GetBuildingAt(3, 3);
    bool garrisoned = false;
    // The garrison stores country + 1 as well, and the test accepts the troop at any position in
    // it.
    for (const GarrisonSlot& entry : city.garrison)
        garrisoned = garrisoned || (entry.country == 1 && entry.slot == slot);
    EXPECT_TRUE(garrisoned);
}

TEST_F(MyUnitPlacementTest, TheHexesBesideACapitalAndAFreeGroundLayer)
{
    // A capital takes three settings that must agree: the building and the map cell both point to
    // terrain 20, and that terrain gets kind 12.
    game().map.buildings[FB_CITY].terrainId = 20;
    game().catalogue.terrains[20].kind = 12;   // the city at (3,3) is a capital
    game().GetCell(3, 3)->terrainId = 20;
    EXPECT_TRUE(game().IsNextToOwnCapital(0, 3, 4));
    EXPECT_FALSE(game().IsNextToOwnCapital(1, 3, 4));
    EXPECT_FALSE(game().IsNextToOwnCapital(0, 3, 3));   // the capital itself
    EXPECT_FALSE(game().IsNextToOwnCapital(0, 6, 6));

    // A production-phase click beside the capital: only for the current country in an ordinary game.
    game().myUnits.reset(new MyUnitRecord[MY_UNIT_SLOTS]());
    HexPoint beside = NO_HEX;
    // Takes the first neighbour with a free ground layer and no building, so that what follows can
    // be refused for no other reason than the one under test.
    for (int direction = 0; direction < 6 && beside.IsNone(); ++direction) {
        HexPoint hex = game().GetNeighbourHex(3, 3, direction);
        if (!hex.IsNone() && game().GetFreeGroundLayerMask(hex.col, hex.row) && !game().GetBuildingAt(hex.col, hex.row))
            beside = hex;
    }
    ASSERT_FALSE(beside.IsNone());
    EXPECT_FALSE(game().CanDeployAnyMyUnitAt(beside.col, beside.row, 0));   // nothing stored
    StoreTank(9);
    EXPECT_TRUE(game().CanDeployAnyMyUnitAt(beside.col, beside.row, 0));
    EXPECT_FALSE(game().CanDeployAnyMyUnitAt(beside.col, beside.row, 1));
    EXPECT_FALSE(game().CanDeployAnyMyUnitAt(6, 6, 0));
    game().campaign.state.inCampaign = 1;
    EXPECT_FALSE(game().CanDeployAnyMyUnitAt(beside.col, beside.row, 0));
    game().campaign.state.inCampaign = 0;
    game().turn.gameRunning = 1;
    // Clearing mailGame alone makes the hex available again, so a running game by itself is no
    // obstacle.
    game().remotePlay.mailGame = 1;
    EXPECT_FALSE(game().CanDeployAnyMyUnitAt(beside.col, beside.row, 0));
    game().remotePlay.mailGame = 0;
    EXPECT_TRUE(game().CanDeployAnyMyUnitAt(beside.col, beside.row, 0));

    EXPECT_EQ(game().GetFreeGroundLayerMask(2, 6), 0x08);
    EXPECT_EQ(game().GetFreeGroundLayerMask(3, 4), 0);    // the tank stands there
    // No occupant is set here; the pending entry by itself is enough to block the layer.
    game().GetOccupancyCell(2, 6)->pendingCode[3] = 1;
    EXPECT_EQ(game().GetFreeGroundLayerMask(2, 6), 0);    // a troop in production
}

TEST_F(MyUnitPlacementTest, ATroopIsRestoredToFullStrength)
{
    TroopRecord& tank = fixture.Troop(FX_TANK);
    const int full = fixture.Weapon(FW_TANK).memberDurability;
    // Leaves two survivors at positions 1 and 3, so that restoring has to fill gaps as well as
    // mend the damaged member.
    memset(tank.members, 0, sizeof tank.members);
    tank.members[1] = 5;       // damaged
    tank.members[3] = static_cast<uint8_t>(full);
    tank.memberLimit = 4;
    tank.experience = 100;
    tank.fatigue = 7;
    tank.ammunition[0] = 0;
    game().RestoreTroopToFull(FX_TANK.country, FX_TANK.slot);
    EXPECT_EQ(tank.GetMemberCount(), 4);
    for (int member = 0; member < 4; ++member)
        EXPECT_EQ(+(tank.members[member]), full) << member;
    EXPECT_EQ(+(tank.experience), 50);   // 100 x 2 members / 4
    EXPECT_EQ(+(tank.fatigue), 0);
    EXPECT_EQ(+(tank.ammunition[0]), +(fixture.Weapon(FW_TANK).packs[tank.armamentPack].ammunition[0]));
}

TEST_F(MyUnitPlacementTest, CountersOfTroopsProgressAndTheDestroyedList)
{
    const int inPlay = game().CountTroopsInPlay(0);
    const int notInPlay = game().CountTroopsNotInPlay(0);
    EXPECT_EQ(inPlay + notInPlay, game().CountActiveTroops(0));
    // The flag and the status each take one troop out of play, which moves both counts by two
    // while their sum stays the same.
    fixture.Troop(FX_INFANTRY).flags |= TF_IN_PRODUCTION;
    fixture.Troop(FX_HEADQUARTERS).SetStatus(5);   // a reinforcement
    EXPECT_EQ(game().CountTroopsInPlay(0), inPlay - 2);
    EXPECT_EQ(game().CountTroopsNotInPlay(0), notInPlay + 2);

    FakeMainWindow mainWindow;
    GameServices services;
    services.mainWindow = &mainWindow;
    game().AttachServices(services);
    game().turn.gameRunning = 1;
    // Four troops, one of them acted: 25 percent done at the start, reports at 50, 75, 100.
    game().countryTables.countries[1].troopLimit = 10;
    // Clears the acted flag everywhere in country 1 first, so the troop placed next is the one
    // acted troop among four.
    for (int slot = 0; slot < game().GetTroopCount(1); ++slot)
        game().GetTroop(1, slot)->flags &= static_cast<uint16_t>(~TF_ACTED);
    fixture.PlaceTroop(1, 3, FW_INFANTRY, 9, 6).flags |= TF_ACTED;
    ASSERT_EQ(game().CountActiveTroops(1), 4);
    game().BeginThinkProgress(1);
    for (int step = 0; step < 3; ++step)
        game().StepThinkProgress();
    EXPECT_EQ(mainWindow.Calls(), (std::vector<std::string>{"OnAiProgress(50,0)", "OnAiProgress(75,0)",
                                                           "OnAiProgress(100,0)"}));
    game().BeginThinkProgress(COUNTRY_COUNT);   // no side: nothing to report
    game().StepThinkProgress();
    EXPECT_EQ(mainWindow.Calls().size(), 3u);
    // mainWindow is a local object and the game outlives it, so the game must let go of it before
    // the test ends.
    game().AttachServices(GameServices{});

    game().lists.destroyed[0] = {PackWordPair(0, 2), PackWordPair(0, 0), PackWordPair(0, 1)};
    game().lists.destroyedSortColumn = 0;
    game().lists.destroyedSortDescending = 1;
    game().SortDestroyedUnits(0);
    EXPECT_EQ(game().lists.destroyed[0], (std::vector<int32_t>{PackWordPair(0, 2), PackWordPair(0, 1), PackWordPair(0, 0)}));

    // The mode is the troop setting plus twice the land setting: 1 and 1 give 3.
    struct Case { uint8_t troop; uint8_t land; int mode; } modes[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}};
    for (const Case& c : modes) {
        game().settings.showQuickTroop = c.troop;
        game().settings.showQuickLand = c.land;
        EXPECT_EQ(game().GetQuickInfoMode(), c.mode);
    }
}
