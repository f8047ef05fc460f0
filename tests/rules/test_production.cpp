// Production: where a country may produce, what producing a troop takes and changes, free slots and
// troop numbers, and the troop tests of the rule editor.
#include "fake_windows.h"
#include "fixture_game.h"
#include "hex_geometry.h"
#include "history.h"
#include "open_field.h"
#include "rule_option.h"
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace {

// The map is wide enough for the command post at column 20, and WIDTH itself serves as the first
// column off the map.
constexpr int WIDTH = 24;
constexpr int HEIGHT = 9;
// The default hex of Layers and Produce. Produce takes another column but stays in ROW.
constexpr int COL = 6;
constexpr int ROW = 4;
constexpr int T_AIR_BASE = 35;   // its layer mask limits the air layers
constexpr int T_PORT = 39;       // its layer mask limits the sea layers

// Public: the case tables' lambdas build their scenes through it.
class ProductionTest : public ::testing::Test {
public:
    // The framework runs this before each test, and many case loops call it again by hand, so that
    // buildings, occupants and history entries of one case don't reach the next. Settings a case
    // needs therefore have to follow the call.
    void SetUp() override
    {
        MakeOpenField(fx, WIDTH, HEIGHT);
        fx.game.ClearHistory();
        // With 1 the distance limit is lifted; with 0 a hex must lie within eight hexes of an own
        // capital or headquarters. It is lifted here so that tests without a command post can
        // still be offered layers.
        fx.SetRule(RO_PRODUCTION_DISTANCE, 1);
        for (int rule : {RO_HOUSING, RO_PRODUCTION_NEXT_TO_CAPITAL, RO_ALLIED_PRODUCTION, RO_PRODUCTION_COUNT,
                         RO_INITIAL_PRODUCTION, RO_PRODUCTION_LIMIT, RO_SEARCH})
            fx.SetRule(rule, 0);
        // 0x08 makes a city offer the ground layer, which is why 0x08 is the usual expected answer
        // for a city in these tests.
        fx.Terrain(FT_CITY).productionMask = 0x08;
        fx.Terrain(FT_CITY).kind = 14;
        // The terrain kind is what makes a building a capital, so adding a FT_CAMP building places
        // a capital in these tests.
        fx.Terrain(FT_CAMP).kind = TK_CAPITAL;
        GameServices services;
        services.mainWindow = &mainWindow;
        fx.game.AttachServices(services);
    }
    // Country 1 holds the layer at the hex.
    void Occupy(int col, int row, int layer) { fx.game.SetOccupant(col, row, layer, 2, 900 + layer); }
    // Asks for country 0 and returns a bit mask of layers, where 0 means that nothing can be
    // produced. As the cases below show, 0x02 is AL_HIGH, 0x04 AL_LOW, 0x08 the ground, 0x10
    // AL_SEA and 0x20 AL_UNDERWATER.
    int Layers(int col = COL, int row = ROW, int neighbourFlag = 0) const
    {
        return fx.game.GetProductionLayers(col, row, 0, neighbourFlag);
    }
    // Produces for country 0 and returns the slot used, or -1 on refusal. A slot argument of -1
    // lets the game choose a free slot; a value from 0 names the slot to fill.
    int Produce(int weaponId = FW_INFANTRY, int members = 4, int inBuilding = 0, int slot = -1, int col = COL)
    {
        return fx.game.CreateTroop(col, ROW, 0, weaponId, members, inBuilding, slot);
    }
    // Takes the expected cost from ComputeProductionCost, so the tests check how a cost is
    // compared and booked, not the formula. The country record is an input too, so call this
    // before a production changes that record.
    int Cost(int weaponId, int members)
    {
        const WeaponRecord& weapon = fx.Weapon(weaponId);
        return ComputeProductionCost(weapon, fx.game.countryTables.countries[0], members, weapon.unitSize);
    }
    // A used slot of country 0 off the map, numbered as given.
    void Occupant(int slot, int number)
    {
        TroopRecord& troop = *fx.game.GetTroop(0, slot);
        troop.SetStatus(1);
        troop.weaponId = FW_INFANTRY;
        // Housed, so the troop counts as stored and not as standing on the map; its col and row
        // need no values.
        troop.flags = TF_HOUSED;
        troop.troopNumber = static_cast<uint16_t>(number);
        // The count must reach past the highest used slot, but it is never lowered here. Filling
        // slots 0, 1 and 3 gives a count of 4 and leaves slot 2 as a gap inside the table.
        if (fx.game.troopTables.troops[0].count <= slot)
            fx.game.troopTables.troops[0].count = slot + 1;
    }
    int HistoryKind(int index)
    {
        // Zeroed first, so that a failed read has a defined kind to return besides reporting the
        // failure.
        HistoryRecord record{};
        EXPECT_TRUE(fx.game.GetHistoryRecord(index, record));
        return record.kind;
    }

    // SetUp hands the game a pointer to the window, so both are members of the fixture and last
    // for the whole test.
    FixtureGame fx;
    FakeMainWindow mainWindow;
};

} // namespace

// ---- where ----

TEST_F(ProductionTest, TheDistanceRuleReachesEightHexesFromACapitalOrHeadquarters)
{
    // 0 switches the limit on, against the setting from SetUp.
    fx.SetRule(RO_PRODUCTION_DISTANCE, 0);
    // Owners are stored as country index plus one: 1 is country 0, which the tests ask for, 2 is
    // country 1, and 0 is nobody.
    fx.AddBuilding(FT_CITY, 1, 10, ROW);
    fx.AddBuilding(FT_CITY, 1, 11, ROW);
    fx.PlaceTroop(0, 0, FW_HEADQUARTERS, 2, ROW);
    // Checks the scene first: if these distances were not 8 and 9, the two results below would say
    // nothing about the limit.
    ASSERT_EQ(HexDistance({2, ROW}, {10, ROW}), 8);
    ASSERT_EQ(HexDistance({2, ROW}, {11, ROW}), 9);
    EXPECT_EQ(Layers(10, ROW), 0x08);
    EXPECT_EQ(Layers(11, ROW), 0);

    // An own capital counts like the headquarters; another country's does not.
    fx.game.troopTables.troops[0].records[0].SetStatus(0);
    // A country of 0 empties the layer. Clearing the troop's status alone would leave its entry on
    // the map.
    fx.game.SetOccupant(2, ROW, AL_GROUND, 0, 0);
    fx.AddBuilding(FT_CAMP, 2, 3, ROW);
    EXPECT_EQ(Layers(10, ROW), 0);
    // The camp was added last, so back() is the capital and not one of the two cities.
    fx.game.map.buildings.back().owner = 1;
    EXPECT_EQ(Layers(10, ROW), 0x08);
    EXPECT_EQ(Layers(11, ROW), 0x08);   // from (3, ROW) it is 8 hexes

    fx.SetRule(RO_PRODUCTION_DISTANCE, 1);
    // Country 0 has no command post again, so the city at column 11 can be offered just because
    // the limit is off.
    fx.game.map.buildings.back().owner = 2;
    EXPECT_EQ(Layers(11, ROW), 0x08);
}

TEST_F(ProductionTest, LayersFollowTheTerrainFlagsAndTheFreeLayers)
{
    // The terrain flags are not the layer bits themselves. Flags 0x01 and 0x02 each offer layers
    // 0x03, 0x04 offers 0x04, 0x08 offers 0x08 and 0x10 offers 0x30; 0x20 alone offers nothing.
    // Occupied layers are then taken out unless the housing rule is on. For 0x1F that gives 0x3F,
    // and a taken AL_LOW removes 0x04, leaving 0x3B.
    struct Case {
        const char* name;
        int flags;
        int housing;
        std::vector<int> occupied;
        int layers;
    } cases[] = {
        {"ground, free", 0x08, 0, {}, 0x08},
        {"ground, occupied", 0x08, 0, {AL_GROUND}, 0},
        {"ground, occupied, housing", 0x08, 1, {AL_GROUND}, 0x08},
        {"fixed wing, both free", 0x01, 0, {}, 0x03},
        {"vtol, high layer taken", 0x02, 0, {AL_HIGH}, 0x01},
        {"helicopter", 0x04, 0, {}, 0x04},
        {"ship, housing", 0x10, 1, {AL_SEA, AL_UNDERWATER}, 0x30},
        {"ship, surface taken", 0x10, 0, {AL_SEA}, 0x20},
        {"ship, under water taken", 0x10, 0, {AL_UNDERWATER}, 0x10},
        {"ship, both free", 0x10, 0, {}, 0x30},
        {"hovercraft only", 0x20, 0, {}, 0},
        {"everything", 0x1F, 0, {AL_LOW}, 0x3B},
    };
    for (const Case& c : cases) {
        SetUp();
        // Replaces the 0x08 that SetUp has just written, so it has to come after that call.
        fx.Terrain(FT_CITY).productionMask = static_cast<uint16_t>(c.flags);
        fx.SetRule(RO_HOUSING, c.housing);
        fx.AddBuilding(FT_CITY, 1, COL, ROW);
        for (int layer : c.occupied)
            Occupy(COL, ROW, layer);
        EXPECT_EQ(Layers(), c.layers) << c.name;
    }
}

TEST_F(ProductionTest, OnlyAnIntactBuildingOnTheSupplyLineOfTheCountryOrAnAllyProduces)
{
    // Each refused case differs in one condition from an accepted one, or tests another owner.
    // Owner 3 is country 2, an ally of country 0. The allied rule opens the buildings of allies,
    // but not those of an enemy or of nobody.
    struct Case {
        const char* name;
        int owner;
        int alliedProduction;
        bool intact;
        bool onLine;
        int layers;
    } cases[] = {
        {"own", 1, 0, true, true, 0x08},
        {"enemy", 2, 1, true, true, 0},
        {"ally, rule 39 off", 3, 0, true, true, 0},
        {"ally, rule 39 on", 3, 1, true, true, 0x08},
        {"nobody's, rule 39 on", 0, 1, true, true, 0},
        {"destroyed", 1, 0, false, true, 0},
        {"cut off", 1, 0, true, false, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        fx.SetRule(RO_ALLIED_PRODUCTION, c.alliedProduction);
        BuildingRecord& building = fx.AddBuilding(FT_CITY, c.owner, COL, ROW);
        building.destroyed = c.intact ? 0 : 1;
        // Without this flag the building counts as cut off from its owner's supply line, and even
        // an own, intact one offers nothing.
        building.supplyFlags = c.onLine ? BSF_OWNER_LINE : 0;
        EXPECT_EQ(Layers(), c.layers) << c.name;
    }
    // A fresh field without a building: with the neighbour flag at 0, layers come from a building
    // alone. A column of -1 must be answered with 0 as well.
    SetUp();
    EXPECT_EQ(Layers(), 0) << "open ground";
    EXPECT_EQ(Layers(-1, ROW), 0) << "off the map";
}

TEST_F(ProductionTest, TheLayerMaskLimitsOnlyAirBasesToAirAndPortsToSea)
{
    // The mask is applied when it holds at least one bit of the terrain's own group, and then it
    // cuts the whole result. A port with flags 0x18 offers 0x08 and 0x30, together 0x38. Mask 0x20
    // leaves 0x20, so the ground layer goes too, while mask 0x01 has no sea bit and leaves 0x38.
    struct Case {
        int terrain;
        int flags;
        int mask;
        int layers;
    } cases[] = {
        {T_AIR_BASE, 0x05, 0x01, 0x01},   // air bits in the mask: limited
        {T_AIR_BASE, 0x05, 0x08, 0x07},   // no air bit: the mask is not applied
        {T_AIR_BASE, 0x05, 0x00, 0x07},
        {T_PORT, 0x18, 0x20, 0x20},
        {T_PORT, 0x18, 0x01, 0x38},
        {FT_CITY, 0x18, 0x20, 0x38},      // other terrains keep every layer
    };
    for (const Case& c : cases) {
        SetUp();
        fx.Terrain(c.terrain).productionMask = static_cast<uint16_t>(c.flags);
        fx.AddBuilding(c.terrain, 1, COL, ROW).serviceLayerMask = static_cast<uint8_t>(c.mask);
        EXPECT_EQ(Layers(), c.layers) << c.terrain << " mask " << c.mask;
    }
}

// The bonus needs several things at once: the rule on, the neighbour flag set, a capital or
// headquarters one hex away, a free ground layer and the housing rule off. The test starts from a
// hex that meets them and breaks them in turn, restoring each before the next.
TEST_F(ProductionTest, NextToTheCapitalOrHeadquartersTheGroundLayerIsOffered)
{
    fx.SetRule(RO_PRODUCTION_NEXT_TO_CAPITAL, 1);
    fx.AddBuilding(FT_CAMP, 1, COL, ROW);   // the capital, no production flags of its own
    // With no flags of its own the capital can act just as a neighbour, so an offered layer must
    // come from the bonus.
    fx.Terrain(FT_CAMP).productionMask = 0;
    HexPoint east = StepHex(COL, ROW, DIR_E);
    HexPoint twoEast = StepHex(east.col, east.row, DIR_E);
    EXPECT_EQ(Layers(east.col, east.row, 1), 0x08);
    EXPECT_EQ(Layers(east.col, east.row, 0), 0) << "without the neighbour flag";
    EXPECT_EQ(Layers(twoEast.col, twoEast.row, 1), 0) << "two hexes away";

    Occupy(east.col, east.row, AL_GROUND);
    EXPECT_EQ(Layers(east.col, east.row, 1), 0) << "ground layer taken";
    // Frees the layer again; otherwise the next zero could come from the occupant instead of the
    // housing rule.
    fx.game.SetOccupant(east.col, east.row, AL_GROUND, 0, 0);

    fx.SetRule(RO_HOUSING, 1);
    EXPECT_EQ(Layers(east.col, east.row, 1), 0) << "housing rule on";
    fx.SetRule(RO_HOUSING, 0);
    fx.SetRule(RO_PRODUCTION_NEXT_TO_CAPITAL, 0);
    EXPECT_EQ(Layers(east.col, east.row, 1), 0) << "rule 14 off";

    // A headquarters troop serves like a capital; a ruined gate building never gets the bonus.
    fx.SetRule(RO_PRODUCTION_NEXT_TO_CAPITAL, 1);
    // Removes the capital, so the headquarters placed next is the one possible source of the
    // bonus.
    fx.game.map.buildings.clear();
    fx.PlaceTroop(0, 0, FW_HEADQUARTERS, COL, ROW);
    EXPECT_EQ(Layers(east.col, east.row, 1), 0x08);
    fx.AddBuilding(FT_BRIDGE_BUILDING, 2, east.col, east.row).destroyed = 1;
    EXPECT_EQ(Layers(east.col, east.row, 1), 0);
}

// ---- producing ----

TEST_F(ProductionTest, AProducedTroopIsBuiltAndBookedOnce)
{
    // A known balance, so that the exact amount left can be checked after the production.
    fx.game.countryTables.countries[0].funds = 5000;
    int cost = Cost(FW_INFANTRY, 3);
    int slot = Produce(FW_INFANTRY, 3);
    ASSERT_EQ(slot, 0);
    const TroopRecord& troop = *fx.game.GetTroop(0, slot);
    EXPECT_EQ(troop.GetStatus(), 1);
    EXPECT_STREQ(troop.name, fx.Weapon(FW_INFANTRY).name);
    EXPECT_EQ(troop.GetMemberCount(), 3);
    // Three members fill entries 0 to 2 with the weapon's full durability, and entry 3 stays 0.
    // The member count and the filled entries have to agree.
    EXPECT_EQ(static_cast<int64_t>(troop.members[0]), fx.Weapon(FW_INFANTRY).memberDurability);
    EXPECT_EQ(static_cast<int64_t>(troop.members[3]), 0);
    // Equality, not a flag test: a troop produced on open ground has acted this turn and must
    // carry no other flag, such as TF_HOUSED.
    EXPECT_EQ(static_cast<int64_t>(troop.flags), TF_ACTED);
    EXPECT_EQ(static_cast<int64_t>(troop.troopNumber), 1);
    EXPECT_EQ(static_cast<int64_t>(troop.armamentPack), fx.Weapon(FW_INFANTRY).initialPack);
    EXPECT_TRUE(fx.game.IsOccupantOnLayer(COL, ROW, AL_GROUND, 0, slot));

    const CountryRecord& country = fx.game.countryTables.countries[0];
    // One cost is booked in three places: taken from the funds and added to both spending totals.
    // The total of members grows by the troop's members, not by one.
    EXPECT_EQ(static_cast<int64_t>(country.funds), 5000 - cost);
    EXPECT_EQ(static_cast<int64_t>(country.productionSpending), cost);
    EXPECT_EQ(static_cast<int64_t>(country.fundsSpent), cost);
    EXPECT_EQ(static_cast<int64_t>(country.membersAdded), 3);
    EXPECT_EQ(static_cast<int64_t>(country.troopsProduced), 0) << "counted only under the production limit";
    ASSERT_EQ(fx.game.GetHistoryCount(), 1);
    EXPECT_EQ(HistoryKind(0), HK_PRODUCED);
}

// Most limits are tested as a pair, the last accepted value and the first refused one. For a
// refusal the slot count, funds, member total, map and history must all be as before, so
// CreateTroop may not book anything until its checks have passed.
TEST_F(ProductionTest, RefusalsChangeNothing)
{
    struct Case {
        const char* name;
        // The change is made through the fixture passed in, so a case can be described in the
        // table and still be applied after SetUp.
        std::function<void(ProductionTest&)> build;
        int weaponId;
        int members;
        int inBuilding;
        int slot;
        bool accepted;
    } cases[] = {
        {"one member", [](ProductionTest&) {}, FW_INFANTRY, 1, 0, -1, true},
        {"ten members", [](ProductionTest&) {}, FW_INFANTRY, 10, 0, -1, true},
        {"no member", [](ProductionTest&) {}, FW_INFANTRY, 0, 0, -1, false},
        {"eleven members", [](ProductionTest&) {}, FW_INFANTRY, 11, 0, -1, false},
        {"unknown weapon", [](ProductionTest&) {}, 999, 4, 0, -1, false},
        {"funds exactly the cost", [](ProductionTest& t) { t.fx.game.countryTables.countries[0].funds = t.Cost(FW_TANK, 4); },
         FW_TANK, 4, 0, -1, true},
        {"funds one short", [](ProductionTest& t) { t.fx.game.countryTables.countries[0].funds = t.Cost(FW_TANK, 4) - 1; },
         FW_TANK, 4, 0, -1, false},
        {"last troop under the limit", [](ProductionTest& t) {
             // Two used slots under a limit of 3 leave room for one more troop. In the next case
             // the limit is 2 and the same two slots fill it.
             t.fx.game.countryTables.countries[0].troopLimit = 3;
             t.Occupant(0, 1);
             t.Occupant(1, 2);
         }, FW_INFANTRY, 4, 0, -1, true},
        {"troop limit reached", [](ProductionTest& t) {
             t.fx.game.countryTables.countries[0].troopLimit = 2;
             t.Occupant(0, 1);
             t.Occupant(1, 2);
         }, FW_INFANTRY, 4, 0, -1, false},
        {"last under the production limit", [](ProductionTest& t) {
             // The rule must be on for productionLimit to count. With 4 of 5 produced the fifth is
             // accepted; with 5 of 5 the next is refused.
             t.fx.SetRule(RO_PRODUCTION_LIMIT, 1);
             t.fx.game.countryTables.countries[0].productionLimit = 5;
             t.fx.game.countryTables.countries[0].troopsProduced = 4;
         }, FW_INFANTRY, 4, 0, -1, true},
        {"production limit reached", [](ProductionTest& t) {
             t.fx.SetRule(RO_PRODUCTION_LIMIT, 1);
             t.fx.game.countryTables.countries[0].productionLimit = 5;
             t.fx.game.countryTables.countries[0].troopsProduced = 5;
         }, FW_INFANTRY, 4, 0, -1, false},
        {"impassable ground", [](ProductionTest& t) { t.fx.Terrain(FT_PLAINS).moveCost[FM_CATERPILLAR] = 0; },
         FW_TANK, 4, 0, -1, false},
        {"impassable ground, in a building", [](ProductionTest& t) {
             // The same impassable ground as in the case before, but inBuilding is 1: a troop that
             // goes into a building does not need the terrain to be passable.
             t.fx.Terrain(FT_PLAINS).moveCost[FM_CATERPILLAR] = 0;
         }, FW_TANK, 4, 1, -1, true},
        {"last slot given", [](ProductionTest&) {}, FW_INFANTRY, 4, 0, TROOP_SLOTS - 1, true},
        {"slot past the table", [](ProductionTest&) {}, FW_INFANTRY, 4, 0, TROOP_SLOTS, false},
        {"slot below -1", [](ProductionTest&) {}, FW_INFANTRY, 4, 0, -2, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // Ample funds come first, so that a case about money can lower them in its build step and
        // the other cases don't fail for lack of it.
        fx.game.countryTables.countries[0].funds = 100000;
        c.build(*this);
        // A copy, not a reference, taken after the build step: it has to keep the old values while
        // CreateTroop works on the real record.
        CountryRecord before = fx.game.countryTables.countries[0];
        int count = fx.game.troopTables.troops[0].count;
        int slot = fx.game.CreateTroop(COL, ROW, 0, c.weaponId, c.members, c.inBuilding, c.slot);
        EXPECT_EQ(slot >= 0, c.accepted) << c.name;
        // The checks below describe a refusal; an accepted troop changes these values.
        if (c.accepted)
            continue;
        EXPECT_EQ(slot, -1) << c.name;
        EXPECT_EQ(fx.game.troopTables.troops[0].count, count) << c.name;
        EXPECT_EQ(static_cast<int64_t>(fx.game.countryTables.countries[0].funds), static_cast<int64_t>(before.funds)) << c.name;
        EXPECT_EQ(static_cast<int64_t>(fx.game.countryTables.countries[0].membersAdded), static_cast<int64_t>(before.membersAdded)) << c.name;
        EXPECT_FALSE(fx.game.HasOccupant(COL, ROW, AL_GROUND)) << c.name;
        EXPECT_EQ(fx.game.GetHistoryCount(), 0) << c.name;
    }
}

// Funds equal to the cost are enough. The case table shows that such a production is accepted;
// here the balance must come out at exactly 0.
TEST_F(ProductionTest, FundsEqualToTheCostAreSpentToZero)
{
    fx.game.countryTables.countries[0].funds = static_cast<uint32_t>(Cost(FW_TANK, 4));
    ASSERT_GE(Produce(FW_TANK, 4), 0);
    EXPECT_EQ(static_cast<int64_t>(fx.game.countryTables.countries[0].funds), 0);
}

TEST_F(ProductionTest, FreeSlotsAndNumbersAreReusedAndTheTableNeverGrowsPastItsRecords)
{
    Occupant(0, 1);
    Occupant(1, 2);
    Occupant(3, 4);   // slot 2 is free, and number 3
    int slot = Produce();
    // The gap is filled before the table grows, so the count stays at 4. The number is searched
    // separately: 1, 2 and 4 are used, so the troop becomes number 3.
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(static_cast<int64_t>(fx.game.GetTroop(0, slot)->troopNumber), 3);
    EXPECT_EQ(fx.game.troopTables.troops[0].count, 4);
    // One column further, because the first troop now holds the ground layer at COL. With slots 0
    // to 3 and numbers 1 to 4 used, both move on to the next value.
    slot = Produce(FW_INFANTRY, 4, 0, -1, COL + 1);
    EXPECT_EQ(slot, 4) << "no free slot: the table grows";
    EXPECT_EQ(static_cast<int64_t>(fx.game.GetTroop(0, slot)->troopNumber), 5);
    EXPECT_EQ(fx.game.troopTables.troops[0].count, 5);

    // Every record in use: the last free slot is taken, then production is refused.
    SetUp();
    // Troop limit and funds are raised out of the way, so that the refusal at the end comes from
    // the full table.
    fx.game.countryTables.countries[0].troopLimit = 2000;
    fx.game.countryTables.countries[0].funds = 1000000;
    for (int used = 0; used < TROOP_SLOTS - 1; ++used)
        Occupant(used, used + 1);
    EXPECT_EQ(Produce(), TROOP_SLOTS - 1);
    EXPECT_EQ(fx.game.troopTables.troops[0].count, TROOP_SLOTS);
    // No slot is free and the count already equals TROOP_SLOTS, so growing would write past the
    // records.
    EXPECT_EQ(Produce(FW_INFANTRY, 4, 0, -1, COL + 1), -1);
    EXPECT_EQ(fx.game.troopTables.troops[0].count, TROOP_SLOTS);
}

// Naming a slot skips the search for a free one, and a slot in use is overwritten. Here the tank
// takes over slot 0 and the hex of the infantry that was there.
TEST_F(ProductionTest, AGivenSlotReplacesItsTroopsEntryAtTheNewHex)
{
    fx.PlaceTroop(0, 0, FW_INFANTRY, COL, ROW);
    int slot = Produce(FW_TANK, 4, 0, 0);
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(static_cast<int64_t>(fx.game.GetTroop(0, 0)->weaponId), FW_TANK);
    EXPECT_TRUE(fx.game.IsOccupantOnLayer(COL, ROW, AL_GROUND, 0, 0));
    // Slot 7 lies past the current count of 1, so the count jumps to 8, and slots 1 to 6 stay
    // unused inside the table.
    EXPECT_EQ(Produce(FW_INFANTRY, 4, 0, 7, COL + 1), 7);
    EXPECT_EQ(fx.game.troopTables.troops[0].count, 8);
}

TEST_F(ProductionTest, ATroopProducedInABuildingJoinsTheGarrison)
{
    fx.AddBuilding(FT_CITY, 1, COL, ROW);
    int slot = Produce(FW_INFANTRY, 4, 1);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(static_cast<int64_t>(fx.game.GetTroop(0, slot)->flags), TF_ACTED | TF_HOUSED);
    // The garrison entry stores the country plus one but the slot as it is, so country 0 in slot 0
    // reads as 1 and 0. The troop is entered here instead of on the map's ground layer.
    EXPECT_EQ(static_cast<int64_t>(fx.game.map.buildings[0].garrison[0].country), 1);
    EXPECT_EQ(static_cast<int64_t>(fx.game.map.buildings[0].garrison[0].slot), slot);
    EXPECT_FALSE(fx.game.HasOccupant(COL, ROW, AL_GROUND));
}

TEST_F(ProductionTest, UnderTheProductionCountTheTroopWaitsItsTurnsOffTheHistory)
{
    fx.SetRule(RO_PRODUCTION_COUNT, 1);
    fx.Weapon(FW_TANK).productionTurns = 3;
    // The tank normally takes 3 turns. The initial production rule shortens that to 1, but just on
    // turn 1: on turn 2 the same rule gives 3 again.
    struct Case {
        int initialProduction;
        int turn;
        int turns;
    } cases[] = {{0, 1, 3}, {1, 1, 1}, {1, 2, 3}};
    for (const Case& c : cases) {
        SetUp();
        fx.SetRule(RO_PRODUCTION_COUNT, 1);
        fx.SetRule(RO_INITIAL_PRODUCTION, c.initialProduction);
        fx.game.turn.state.turn = static_cast<uint16_t>(c.turn);
        fx.game.countryTables.countries[0].funds = 100000;
        int slot = Produce(FW_TANK);
        ASSERT_GE(slot, 0);
        const TroopRecord& troop = *fx.game.GetTroop(0, slot);
        EXPECT_EQ(static_cast<int64_t>(troop.productionTurns), c.turns) << c.initialProduction << " " << c.turn;
        EXPECT_TRUE(troop.HasFlag(TF_IN_PRODUCTION));
        EXPECT_FALSE(fx.game.HasOccupant(COL, ROW, AL_GROUND)) << "only a pending entry";
        // The hex is reserved in a separate pending entry, so a check for room that looks at the
        // occupants alone would miss this troop.
        EXPECT_TRUE(fx.game.IsPendingLayerOccupied(COL, ROW, AL_GROUND));
        EXPECT_EQ(fx.game.GetHistoryCount(), 0);
    }
}

// ---- numbers ----

TEST_F(ProductionTest, FreeTroopNumbersRunFromOneToTheTroopLimit)
{
    // The limit also bounds the numbers, so 1 to 5 are possible. With 1, 2 and 4 used, 3 is the
    // first free number and 3 and 5 make up the list.
    fx.game.countryTables.countries[0].troopLimit = 5;
    Occupant(0, 1);
    Occupant(1, 2);
    Occupant(2, 4);
    Occupant(3, 900);   // beyond the limit and the bits: ignored
    EXPECT_EQ(fx.game.FindFreeTroopNumber(0), 3);
    // The 99 is there to show that the list is appended to; a caller who wants just the free
    // numbers has to pass an empty vector.
    std::vector<int> numbers{99};
    fx.game.ListFreeTroopNumbers(0, numbers);
    EXPECT_EQ(numbers, (std::vector<int>{99, 3, 5}));

    // Now 1 to 5 are all used, and -1 reports that no number is left. A country index of 8 gets
    // the same answer.
    Occupant(4, 3);
    Occupant(5, 5);
    EXPECT_EQ(fx.game.FindFreeTroopNumber(0), -1);
    EXPECT_EQ(fx.game.FindFreeTroopNumber(8), -1);
}

TEST_F(ProductionTest, FreePoolNumbersRunToOneThousand)
{
    // The parentheses zero the records, so entries not filled below have status 0 and count as
    // empty.
    fx.game.campaign.pool.reset(new TroopRecord[TROOP_SLOTS]());
    fx.game.campaign.poolCount = 3;
    for (int index = 0; index < 3; ++index) {
        fx.game.campaign.pool[index].SetStatus(1);
        // Gives the numbers 1, 3 and 3: the gap at 2 must be found although 3 occurs twice.
        fx.game.campaign.pool[index].troopNumber = static_cast<uint16_t>(index == 1 ? 3 : index + 1);
    }
    EXPECT_EQ(fx.game.FindFreePoolTroopNumber(), 2);
    fx.game.campaign.poolCount = 1000;
    for (int index = 0; index < 1000; ++index) {
        fx.game.campaign.pool[index].SetStatus(1);
        fx.game.campaign.pool[index].troopNumber = static_cast<uint16_t>(index + 1);
    }
    EXPECT_EQ(fx.game.FindFreePoolTroopNumber(), -1);
    // The record keeps its number 1000, but with status 0 it no longer counts, so the number is
    // free again.
    fx.game.campaign.pool[999].SetStatus(0);
    EXPECT_EQ(fx.game.FindFreePoolTroopNumber(), 1000);
}

// ---- orders and the rule editor's tests ----

TEST_F(ProductionTest, ResettingComputerOrdersClearsEveryUsedTroopsOrder)
{
    fx.game.countryTables.countries[0].mainEnemy = 1;
    Occupant(0, 1);
    TroopRecord& used = *fx.game.GetTroop(0, 0);
    used.order.kind = 20;
    // A value deep in the order, to show that the whole order is cleared and not just its kind.
    used.order.values[4] = 7;
    TroopRecord& empty = *fx.game.GetTroop(0, 1);
    empty.order.kind = 5;
    // Takes slot 1 into the used range, so it is passed over because of its status and not because
    // the loop ends before it.
    fx.game.troopTables.troops[0].count = 2;
    fx.game.ResetComputerOrders(0);
    EXPECT_EQ(static_cast<int64_t>(fx.game.countryTables.countries[0].mainEnemy), 8);
    EXPECT_EQ(static_cast<int64_t>(used.order.kind), 0);
    EXPECT_EQ(static_cast<int64_t>(used.order.values[4]), 0);
    EXPECT_EQ(static_cast<int64_t>(empty.order.kind), 5) << "an empty slot keeps its bytes";
}

TEST_F(ProductionTest, TheRuleEditorsTroopTests)
{
    EXPECT_TRUE(fx.game.NoTroopsOnMap());
    EXPECT_TRUE(fx.game.NoTroopsStored());
    Occupant(0, 1);   // housed
    EXPECT_TRUE(fx.game.NoTroopsOnMap());
    EXPECT_FALSE(fx.game.NoTroopsStored());
    // Replaces TF_HOUSED. A boarded troop counts neither as on the map nor as stored, so both
    // tests answer true although a troop exists.
    fx.game.GetTroop(0, 0)->flags = TF_BOARDED;
    EXPECT_TRUE(fx.game.NoTroopsOnMap());
    EXPECT_TRUE(fx.game.NoTroopsStored());
    // Country 7 instead of 0, so a test that looked at one country alone would fail here.
    fx.PlaceTroop(7, 3, FW_INFANTRY, 1, 1);
    EXPECT_FALSE(fx.game.NoTroopsOnMap());
}

// ---- campaign deployment ----

TEST_F(ProductionTest, TheCampaignCountryDeploysWithinEightHexesOfItsCommandPosts)
{
    fx.game.campaign.state.country = 0;
    fx.AddBuilding(FT_CAMP, 1, 2, ROW);    // own capital
    fx.AddBuilding(FT_CAMP, 2, 2, 0);      // another country's
    fx.PlaceTroop(0, 0, FW_HEADQUARTERS, 20, ROW);
    // A headquarters still in production is no command post yet, so it must be missing from the
    // list, as must the other country's capital.
    fx.PlaceTroop(0, 1, FW_HEADQUARTERS, 20, 0).flags |= TF_IN_PRODUCTION;
    std::vector<HexPoint> posts;
    fx.game.ListCampaignCommandPosts(posts);
    // The capital comes before the headquarters, so the order of the two entries is checked too.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].col, 2);
    EXPECT_EQ(posts[1].col, 20);

    fx.game.MarkDeploymentArea();
    std::vector<HexPoint> flagged;
    fx.game.ListFlaggedHexes(flagged);
    auto isFlagged = [&](int col, int row) {
        for (const HexPoint& hex : flagged)
            if (hex.col == col && hex.row == row)
                return true;
        return false;
    };
    // The posts are at columns 2 and 20. Column 10 is 8 hexes from the first, column 12 is 8 from
    // the second, and column 11 is 9 from both, which leaves a gap one hex wide in this row.
    EXPECT_TRUE(isFlagged(10, ROW));
    EXPECT_FALSE(isFlagged(11, ROW)) << "nine hexes from both posts";
    EXPECT_TRUE(isFlagged(12, ROW));
    EXPECT_EQ(flagged.front().row, 0) << "row by row";
}

TEST_F(ProductionTest, APoolTroopStandsOnFreePassableGroundOrInAnOwnBuildingThatHousesIt)
{
    fx.game.campaign.state.country = 0;
    fx.game.campaign.pool.reset(new TroopRecord[TROOP_SLOTS]());
    fx.game.campaign.poolCount = 2;
    fx.game.campaign.pool[0].SetStatus(1);
    fx.game.campaign.pool[0].weaponId = FW_INFANTRY;
    fx.game.campaign.pool[1].SetStatus(1);
    fx.game.campaign.pool[1].weaponId = FW_TRANSPORT;
    // Makes the bridge building passable for ships, so the refusal there has to come from the kind
    // of place and not from the move cost.
    fx.Terrain(FT_BRIDGE_BUILDING).moveCost[FM_SHIP] = 1;
    fx.Terrain(FT_SEA).moveCost[FM_SHIP] = 1;
    fx.Cell(9, ROW).terrainId = FT_SEA;
    fx.Cell(10, ROW).terrainId = FT_BRIDGE_BUILDING;
    fx.AddBuilding(FT_CITY, 1, 12, ROW);
    // Both the city and the default hex are taken, so the housing rule alone decides whether the
    // city can still receive a troop.
    Occupy(12, ROW, AL_GROUND);
    Occupy(COL, ROW, AL_GROUND);
    // With a poolCount of 2 the valid indexes are 0 and 1, so 2 and -1 are the first wrong ones on
    // either side.
    struct Case {
        const char* name;
        int poolIndex;
        int col;
        int housing;
        bool allowed;
    } cases[] = {
        {"free plains", 0, COL + 1, 0, true},
        {"occupied plains", 0, COL, 0, false},
        {"occupied own city", 0, 12, 0, false},
        {"occupied own city, housing", 0, 12, 1, true},
        {"ship at sea", 1, 9, 0, true},
        {"ship under a bridge building", 1, 10, 0, false},
        {"ship on land", 1, COL + 1, 0, false},
        {"pool index past the pool", 2, COL + 1, 0, false},
        {"negative pool index", -1, COL + 1, 0, false},
        {"off the map", 0, WIDTH, 0, false},
    };
    // The scene is built once, because asking places no troop. Just the housing rule changes, and
    // it is set for every case so that none inherits it.
    for (const Case& c : cases) {
        fx.SetRule(RO_HOUSING, c.housing);
        EXPECT_EQ(fx.game.CanDeployTroopAt(c.poolIndex, c.col, ROW), c.allowed) << c.name;
    }
}
