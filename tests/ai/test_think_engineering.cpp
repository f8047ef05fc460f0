// Engineering and mine actions on small forest fields (forest is land to the region map, the fixture's
// plains are not): bridging, demolition, breaking bridges, repair, roads and mine work.
#include "think_engineering.h"
#include "ai_map_analysis.h"
#include "hex_actions.h"
#include "move_range.h"
#include "rule_option.h"
#include "think_action_factory.h"
#include "think_field.h"
#include "think_orders.h"
#include <gtest/gtest.h>

namespace {

constexpr int OWN = 1;     // owner codes: country + 1
constexpr int ENEMY = 2;
constexpr int ALLY = 3;
constexpr int WEST_EAST_LINK = 2;   // link index of a temporary bridge open to the west and the east

// A forest field whose land regions are numbered for country 0, with engineers that demolish, build
// and clear mines.
class EngineeringField : public ThinkField {
public:
    EngineeringField(int width, int height) : ThinkField(width, height)
    {
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col)
                fx.Cell(col, row).terrainId = FT_FOREST;
        fx.Weapon(FW_ENGINEERS).capabilityFlags |= WCF_ENGINEER | WCF_CONSTRUCTION | WCF_MINE_CLEARING;
        fx.SetRule(RO_BOMBING, 1);
    }
    void NumberRegions() { fx.game.aiMapAnalysis->RebuildLandRegions(fx.game, 0); }
    TroopRecord& Engineers(int col, int row, int fuel = 40)
    {
        TroopRecord& troop = fx.PlaceTroop(0, 0, FW_ENGINEERS, col, row);
        troop.fuel = static_cast<uint16_t>(fuel);
        return troop;
    }
    template <class Action>
    std::unique_ptr<Action> Make(int stance = 0, int slot = 0)
    {
        NumberRegions();
        reach.Build(0, slot);
        auto action = std::make_unique<Action>(fx.game, 0, slot, stance);
        action->SetReachMaps(reach.Maps());
        action->SetRunState(&state);
        return action;
    }
    ThinkOrder Order(int slot = 0) { return ReadThinkOrder(*fx.game.GetTroop(0, slot)); }
    void TemporaryBridge(int col, int row, int durability)
    {
        fx.Cell(col, row).terrainId = FT_BRIDGE;
        fx.Cell(col, row).variant = WEST_EAST_LINK;
        BridgeRecord bridge{};
        bridge.col = col;
        bridge.row = row;
        bridge.durability = static_cast<uint8_t>(durability);
        fx.game.map.bridges.push_back(bridge);
    }
};

// Column 3 is deep water the engineers cannot wade (a bridge site); with a ford, row 2 of it is land.
void DigRiver(EngineeringField& field, int height, bool ford)
{
    TerrainRecord& water = field.fx.Terrain(FT_RIVER_WIDE);
    water.flags |= TERRAIN_BRIDGE_SITE;
    water.moveCost[FM_INFANTRY] = 0;
    for (int row = 0; row < height; ++row)
        field.fx.Cell(3, row).terrainId = ford && row == height - 1 ? FT_SWAMP : FT_RIVER_WIDE;
}

} // namespace

// Stance 0 bridges anywhere; stance 1 wants its own far bank, stance 2 one that is not hostile. A far
// bank the stance refuses still passes when it lies in another land region than the working hex.
TEST(ThinkBridgeTest, TerritoryTestByStance)
{
    struct Case {
        int stance;
        int farOwner;      // territory owner code of the far bank
        bool sameRegion;
        bool passes;
    } cases[] = {
        {0, ENEMY, true, true},   {1, OWN, true, true},    {1, ALLY, true, false}, {1, ALLY, false, true},
        {2, 0, true, true},       {2, ALLY, true, true},   {2, ENEMY, true, false}, {2, ENEMY, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stance " << c.stance << " owner " << c.farOwner << " same " << c.sameRegion);
        EngineeringField field(7, 3);
        DigRiver(field, 3, c.sameRegion);
        field.fx.Cell(4, 0).territoryOwner = static_cast<uint8_t>(c.farOwner);
        field.Engineers(1, 0);
        auto action = field.Make<VRHCThinkBridgeAction>(c.stance);
        EXPECT_EQ(action->PassesTerritoryTest({2, 0}, {4, 0}), c.passes);
    }
}

// The engineers on the west bank plan a bridge over the river to the east bank and build it there.
TEST(ThinkBridgeTest, BridgesTheRiverToOtherLand)
{
    EngineeringField field(7, 3);
    DigRiver(field, 3, false);
    TroopRecord& troop = field.Engineers(1, 1);
    ASSERT_GE(troop.GetEngineeringAmmo(), 3);
    auto action = field.Make<VRHCThinkBridgeAction>();
    ASSERT_TRUE(action->PlanB());
    ThinkOrder order = field.Order();
    EXPECT_EQ(order.kind, TOK_BRIDGE);
    HexPoint working{order.col, order.row};
    HexPoint bridge = UnpackHexWord(order.a);
    HexPoint farBank = UnpackHexWord(order.b);
    EXPECT_EQ(working.col, 2);
    EXPECT_EQ(bridge.col, 3);
    EXPECT_EQ(farBank.col, 4);
    EXPECT_EQ(HexDistance(working, bridge), 1);
    EXPECT_EQ(HexDistance(bridge, farBank), 1);
    EXPECT_TRUE(action->PlanA());
    action->Execute();
    EXPECT_EQ(field.fx.Cell(bridge.col, bridge.row).terrainId, FT_BRIDGE);

    // Too little engineering ammunition for a bridge: nothing planned.
    EngineeringField poor(7, 3);
    DigRiver(poor, 3, false);
    TroopRecord& poorTroop = poor.Engineers(1, 1);
    poorTroop.ConsumeEngineeringAmmo(poorTroop.GetEngineeringAmmo() - 2);
    EXPECT_FALSE(poor.Make<VRHCThinkBridgeAction>()->PlanB());
}

// A ford in the river's last row: the bridge order stands while the walk round to the far bank costs
// more than 11 and is dropped at 11.
TEST(ThinkBridgeTest, OrderDroppedOnceTheFarBankIsWithinElevenOnFoot)
{
    for (int walk : {11, 12}) {
        SCOPED_TRACE(walk);
        EngineeringField field(7, 3);
        DigRiver(field, 3, true);
        field.Engineers(1, 0);
        const HexPoint working{2, 0};
        const HexPoint farBank{4, 0};
        auto walkCost = [&] {
            VRHCMoveRange range(0, 0);
            range.start = working;
            range.budget = 40;
            range.Compute();
            return range.GetReachCost(farBank.col, farBank.row, -1);
        };
        uint8_t& fordCost = field.fx.Terrain(FT_SWAMP).moveCost[FM_INFANTRY];
        fordCost = 1;
        fordCost = static_cast<uint8_t>(1 + walk - walkCost());
        ASSERT_EQ(walkCost(), walk);
        WriteThinkOrder(*field.fx.game.GetTroop(0, 0),
                        {TOK_BRIDGE, 2, 0, PackHexWord({3, 0}), PackHexWord(farBank), 0});
        EXPECT_EQ(field.Make<VRHCThinkBridgeAction>()->PlanA(), walk > 11);
    }
}

// A hostile temporary bridge at (5, 2) and, in some cases, an enemy city at (1, 2): the city is the
// target at any stance; without it only the defender (stance 1) goes for the bridge, whose hex has no
// building and is taken at once.
TEST(ThinkDemolishTest, BridgeFallbackOnlyWhenDefending)
{
    struct Case {
        int stance;
        bool enemyCity;
        int expectedA;       // -1: nothing planned
    } cases[] = {
        {0, false, -1}, {1, false, 0}, {2, false, -1}, {0, true, 1}, {1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stance " << c.stance << " city " << c.enemyCity);
        EngineeringField field(9, 5);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 9; ++col)
                field.fx.Cell(col, row).territoryOwner = ENEMY;
        field.TemporaryBridge(5, 2, 5);
        if (c.enemyCity)
            field.fx.AddBuilding(FT_CITY, ENEMY, 1, 2);
        field.Engineers(3, 2);
        auto action = field.Make<VRHCThinkDemolishAction>(c.stance);
        ASSERT_EQ(action->PlanB(), c.expectedA >= 0);
        if (c.expectedA < 0)
            continue;
        ThinkOrder order = field.Order();
        EXPECT_EQ(order.kind, TOK_DEMOLISH);
        EXPECT_EQ(order.a, c.expectedA);
        if (c.expectedA == 0) {
            EXPECT_EQ(order.b, PackHexWord({5, 2}));
            EXPECT_EQ(HexDistance({order.col, order.row}, {5, 2}), 1);
            EXPECT_TRUE(action->PlanA());
            action->Execute();
            EXPECT_NE(field.fx.Cell(5, 2).terrainId, FT_BRIDGE);
            EXPECT_FALSE(action->PlanA());   // the bridge is gone
        }
    }
}

// A temporary bridge on the west edge has an open end; the engineers break it from a hex beside it
// when its durability is within their member count.
TEST(ThinkBreakBridgeTest, OpenEndedWeakBridgeIsBrokenFromBeside)
{
    for (bool weak : {true, false}) {
        SCOPED_TRACE(weak);
        EngineeringField field(6, 3);
        TroopRecord& troop = field.Engineers(2, 1);
        field.TemporaryBridge(0, 1, weak ? troop.GetMemberCount() : troop.GetMemberCount() + 1);
        auto action = field.Make<VRHCThinkBreakBridgeAction>();
        ASSERT_EQ(action->PlanB(), weak);
        if (!weak)
            continue;
        EXPECT_EQ(action->targetCol, 0);
        EXPECT_EQ(action->targetRow, 1);
        EXPECT_EQ(HexDistance({action->standCol, action->standRow}, {0, 1}), 1);
    }
}

// A damaged own city two hexes off is chosen and repaired; an enemy's is not.
TEST(ThinkRepairBuildingTest, RepairsDamagedAlliedBuilding)
{
    for (int owner : {OWN, ENEMY}) {
        SCOPED_TRACE(owner);
        EngineeringField field(6, 3);
        BuildingRecord& city = field.fx.AddBuilding(FT_CITY, owner, 3, 1);
        city.durability = static_cast<uint8_t>(city.durability / 2);
        const uint8_t damaged = city.durability;
        field.Engineers(1, 1);
        auto action = field.Make<VRHCThinkRepairBuildingAction>();
        ASSERT_EQ(action->PlanB(), owner == OWN);
        if (owner != OWN)
            continue;
        EXPECT_EQ(field.Order().kind, TOK_REPAIR_BUILDING);
        EXPECT_EQ(field.Order().a, 1);
        EXPECT_TRUE(action->PlanA());
        action->Execute();
        EXPECT_GT(field.fx.game.map.buildings[0].durability, damaged);
    }
}

// An own city at (6, 0) off the supply network; the region's base at (0, 0) on terrain 31 or 32, where
// the engineers stand, lets them plan a road from the base and build it, an ordinary own city does not.
TEST(ThinkRoadTest, RoadsOnlyInRegionsWithASupplyBase)
{
    for (int baseTerrain : {31, 32, static_cast<int>(FT_CITY)}) {
        SCOPED_TRACE(baseTerrain);
        EngineeringField field(8, 1);
        field.fx.SetRule(RO_SUPPLY_LINE, 1);
        field.fx.Terrain(FT_FOREST).flags |= TERRAIN_ROAD_SITE;
        field.fx.Terrain(FT_FOREST).moveCost[FM_INFANTRY] = 1;   // a walk of several hexes in one turn
        field.fx.AddBuilding(baseTerrain, OWN, 0, 0);
        field.fx.AddBuilding(FT_CITY, OWN, 6, 0).supplyFlags = 0;
        field.Engineers(0, 0);
        auto action = field.Make<VRHCThinkRoadAction>();
        const bool supplyBase = baseTerrain != FT_CITY;
        ASSERT_EQ(action->PlanB(), supplyBase);
        if (!supplyBase)
            continue;
        ThinkOrder order = field.Order();
        EXPECT_EQ(order.kind, TOK_ROAD);
        EXPECT_EQ((HexPoint{order.col, order.row}), (HexPoint{0, 0}));
        EXPECT_EQ(order.a, 2);
        EXPECT_EQ(order.b, 0);
        EXPECT_TRUE(action->PlanA());
        // Standing at the start of the road, the engineers build towards the city at once.
        action->Execute();
        EXPECT_EQ(field.Order().b, 1);
        ASSERT_GT(field.At(0, 0).col, 1);
        for (int col = 1; col < field.At(0, 0).col; ++col)
            EXPECT_NE(field.fx.Cell(col, 0).roadMask & (1 << DIR_E), 0) << col;
        // Once the city is served the order ends.
        field.fx.game.map.buildings[1].supplyFlags = BSF_OWNER_LINE;
        EXPECT_FALSE(action->PlanA());
        EXPECT_EQ(field.Order().kind, TOK_NONE);
    }
}

// A known sea mine: a minesweeper searches as far as half its fuel, a troop that also clears land
// mines as far as its whole fuel. The neighbour's cost c decides: fuel 2c finds it, 2c - 1 does not.
TEST(ThinkClearMinesTest, MinesweeperSearchesHalfItsFuel)
{
    struct Case {
        uint16_t flags;
        bool evenFuel;   // fuel 2c, else 2c - 1
        bool found;
    } cases[] = {
        {WCF_MINESWEEPING, true, true},
        {WCF_MINESWEEPING, false, false},
        {WCF_MINESWEEPING | WCF_MINE_CLEARING, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " even " << c.evenFuel);
        ThinkField field(10, 1);
        for (int col = 0; col < 10; ++col)
            field.fx.Cell(col, 0).terrainId = FT_SEA;
        field.fx.Weapon(FW_TRANSPORT).capabilityFlags = c.flags;
        MapCellRecord& mine = field.fx.Cell(6, 0);
        mine.mineKind = MINE_SEA;
        mine.mineCount = 1;
        mine.mineKnownBy = 1 << 0;
        TroopRecord& ship = field.fx.PlaceTroop(0, 0, FW_TRANSPORT, 0, 0);
        ship.fuel = 60;
        field.fx.Terrain(FT_SEA).moveCost[field.fx.Weapon(FW_TRANSPORT).moveType] = 2;
        field.reach.Build(0, 0);
        const int neighbourCost = field.reach.Maps().scoped->GetSecondReachCost(5, 0);
        ASSERT_GT(neighbourCost, 0);
        ship.fuel = static_cast<uint16_t>(2 * neighbourCost - (c.evenFuel ? 0 : 1));
        field.reach.Build(0, 0);
        VRHCThinkClearMinesAction action(field.fx.game, 0, 0, 0);
        action.SetReachMaps(field.reach.Maps());
        ASSERT_EQ(action.PlanB(), c.found);
        if (!c.found)
            continue;
        ThinkOrder order = ReadThinkOrder(ship);
        EXPECT_EQ(order.kind, TOK_CLEAR_MINES);
        EXPECT_EQ((HexPoint{order.col, order.row}), (HexPoint{6, 0}));
        EXPECT_EQ((HexPoint{order.a, order.b}), (HexPoint{6, 0}));
        EXPECT_TRUE(action.PlanA());
        EXPECT_EQ(action.FindStandHex({6, 0}, true), (HexPoint{5, 0}));
    }
}

// A minesweeper goes to the water beside a known sea mine and sweeps it.
TEST(ThinkClearMinesTest, SweepsTheMineFromBeside)
{
    ThinkField field(6, 1);
    field.fx.Terrain(FT_SEA).extraFlags |= TERRAIN_SEA_MINES;   // water that takes mine work
    for (int col = 0; col < 6; ++col)
        field.fx.Cell(col, 0).terrainId = FT_SEA;
    field.fx.Weapon(FW_TRANSPORT).capabilityFlags = WCF_MINESWEEPING;
    MapCellRecord& mine = field.fx.Cell(3, 0);
    mine.mineKind = MINE_SEA;
    mine.mineCount = 1;
    mine.mineKnownBy = 1 << 0;
    field.fx.PlaceTroop(0, 0, FW_TRANSPORT, 0, 0).fuel = 40;
    field.reach.Build(0, 0);
    VRHCThinkClearMinesAction action(field.fx.game, 0, 0, 0);
    action.SetReachMaps(field.reach.Maps());
    action.SetRunState(&field.state);
    ASSERT_TRUE(action.PlanB());
    action.Execute();
    EXPECT_EQ(field.At(0, 0), (HexPoint{2, 0}));
    EXPECT_EQ(mine.mineKind, 0);
}

// Engineers beside a known land mine clear it through the think engine's code; without a known mine
// beside them the action plans nothing.
TEST(ThinkClearMinesTest, ClearsTheKnownMineBeside)
{
    for (bool known : {true, false}) {
        SCOPED_TRACE(known);
        EngineeringField field(5, 1);
        field.fx.Terrain(FT_FOREST).extraFlags |= TERRAIN_LAND_MINES;   // ground that takes mine work
        MapCellRecord& mine = field.fx.Cell(3, 0);
        mine.mineKind = MINE_LAND;
        mine.mineCount = 1;
        mine.mineKnownBy = known ? 1 << 0 : 0;
        field.Engineers(2, 0);
        std::unique_ptr<VRHCThinkAction> action = CreateThinkAction(field.fx.game, 40, 0, 0, 0);
        ASSERT_NE(action, nullptr);
        field.reach.Build(0, 0);
        action->SetReachMaps(field.reach.Maps());
        action->SetRunState(&field.state);
        action->Run();
        EXPECT_EQ(mine.mineCount == 0, known);
    }
}
