// Guards, patrols and stations: the guard limits by stance, a guard moving between posts, no target
// country, the contested-block test, a sea patrol's target and the naval station's stay.
#include "think_scouting.h"
#include "hex_geometry.h"
#include "think_field.h"
#include "think_orders.h"
#include "think_terms.h"
#include <gtest/gtest.h>

namespace {

constexpr uint16_t NO_POST = 0xFFFF;
constexpr uint8_t MAIN_BATTLE_TANK = 19;   // a type of the analysis's ground group

void TakeOutOfPlay(ThinkField& field, std::initializer_list<int> countries)
{
    for (int country : countries)
        field.fx.game.countryTables.countries[country].control = CC_OUT_OF_PLAY;
}

} // namespace

// A tank picks the own city to guard while its block is weakly held (own strength of its group below 10
// or below twice the others') and fewer own troops of its group than the stance's limit (1, 3, 2) guard it.
TEST(ThinkGuardBuildingTest, GuardLimitsByStanceAndWeakBlocks)
{
    struct Case {
        const char* name;
        int stance;
        int guards;
        int own;
        int others;
        bool picks;
    } cases[] = {
        {"attack, none yet", 0, 0, 0, 0, true},     {"attack, one", 0, 1, 0, 0, false},
        {"defence, two", 1, 2, 0, 0, true},         {"defence, three", 1, 3, 0, 0, false},
        {"balanced, one", 2, 1, 0, 0, true},        {"balanced, two", 2, 2, 0, 0, false},
        {"own 9", 2, 0, 9, 0, true},                {"own 10, others 5", 2, 0, 10, 5, false},
        {"own 10, others 6", 2, 0, 10, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(12, 6);
        field.fx.Weapon(FW_TANK).weaponType = MAIN_BATTLE_TANK;
        field.fx.AddBuilding(FT_CITY, 1, 6, 3);
        field.fx.PlaceTroop(0, 0, FW_TANK, 2, 3);
        for (int i = 0; i < c.guards; ++i)
            WriteThinkOrder(field.fx.PlaceTroop(0, 1 + i, FW_TANK, 8 + i, i), {TOK_GUARD_BUILDING, NO_POST, NO_POST, 1, 0, 0});
        field.Analyse(0);
        const int group = field.fx.Weapon(FW_TANK).GetTypeGroup();
        field.fx.game.aiMapAnalysis->SetGroupStrength(SK_OWN, 0, 0, group, c.own);
        field.fx.game.aiMapAnalysis->SetLayerStrength(SK_OTHERS, 0, 0, group, c.others);
        auto action = field.Make<VRHCThinkGuardBuildingAction>(0, 0, c.stance);
        EXPECT_FALSE(action->PlanA());
        ASSERT_EQ(action->PlanB(), c.picks);
        if (c.picks) {
            ThinkOrder order = ReadThinkOrder(*field.fx.game.GetTroop(0, 0));
            EXPECT_EQ(order.kind, TOK_GUARD_BUILDING);
            EXPECT_EQ(order.a, 1);
            EXPECT_EQ(order.col, NO_POST);
            EXPECT_TRUE(action->PlanA());
        }
    }
}

// A guard standing on its post draws a new post within 3 hexes of the building and goes there in the
// same Execute; without any enemy or pact-partner country in play it draws no post and stays.
TEST(ThinkGuardBuildingTest, GuardOnItsPostMovesToANewOne)
{
    for (bool targetCountry : {true, false}) {
        SCOPED_TRACE(targetCountry);
        ThinkField field(12, 8);
        if (!targetCountry)
            TakeOutOfPlay(field, {1, 2});
        const HexPoint building{5, 4};
        field.fx.AddBuilding(FT_CITY, 1, building.col, building.row);
        TroopRecord& guard = field.fx.PlaceTroop(0, 0, FW_TANK, 7, 4);
        WriteThinkOrder(guard, {TOK_GUARD_BUILDING, 7, 4, 1, 0, 0});
        auto action = field.Make<VRHCThinkGuardBuildingAction>(0, 0);
        ASSERT_TRUE(action->PlanA());
        action->Execute();
        const ThinkOrder order = ReadThinkOrder(*field.fx.game.GetTroop(0, 0));
        if (!targetCountry) {
            EXPECT_EQ(order.col, NO_POST);
            EXPECT_EQ(field.At(0, 0), (HexPoint{7, 4}));
            continue;
        }
        const HexPoint post{order.col, order.row};
        ASSERT_NE(order.col, NO_POST);
        EXPECT_NE(post, (HexPoint{7, 4}));
        EXPECT_LE(HexDistance(post, building), 3);
        EXPECT_EQ(field.At(0, 0), post);
    }
}

// A patrol keeps its block while the others are present there and twice their strength is at least the
// own and allied strength.
TEST(ThinkBlockPatrolTest, KeepsAContestedBlock)
{
    struct Case {
        int others;
        int ownAndAllied;
        bool kept;
    } cases[] = {{0, 0, false}, {5, 10, true}, {5, 11, false}, {1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.others << " " << c.ownAndAllied);
        ThinkField field(20, 4);
        field.fx.Weapon(FW_TANK).weaponType = MAIN_BATTLE_TANK;
        TroopRecord& tank = field.fx.PlaceTroop(0, 0, FW_TANK, 1, 1);
        WriteThinkOrder(tank, {TOK_PATROL_BLOCK, 12, 1, 1, 0, 0});
        field.Analyse(0);
        const int group = field.fx.Weapon(FW_TANK).GetTypeGroup();
        field.fx.game.aiMapAnalysis->SetLayerStrength(SK_OTHERS, 1, 0, group, c.others);
        field.fx.game.aiMapAnalysis->SetGroupStrength(SK_OWN_AND_ALLIED, 1, 0, group, c.ownAndAllied);
        EXPECT_EQ(field.Make<VRHCThinkBlockPatrolAction>(0, 0)->PlanA(), c.kept);
    }
}

// With an enemy in the second block, a patrol picks a hex inside that block and heads for it.
TEST(ThinkBlockPatrolTest, PatrolsTheContestedBlock)
{
    ThinkField field(20, 4);
    field.fx.Weapon(FW_TANK).weaponType = MAIN_BATTLE_TANK;
    field.SeeEverything(0);
    field.fx.PlaceTroop(0, 0, FW_TANK, 1, 1);
    field.fx.PlaceTroop(1, 0, FW_TANK, 14, 2);
    field.Analyse(0);
    auto action = field.Make<VRHCThinkBlockPatrolAction>(0, 0);
    ASSERT_TRUE(action->PlanB());
    const ThinkOrder order = ReadThinkOrder(*field.fx.game.GetTroop(0, 0));
    EXPECT_EQ(order.kind, TOK_PATROL_BLOCK);
    EXPECT_EQ(order.a, 1);   // block column 1, row 0
    EXPECT_GE(order.col, 8);
    EXPECT_LE(order.col, 15);
    action->Execute();
    EXPECT_GT(field.At(0, 0).col, 1);
}

// A ship heads for the enemy's port by a step it can take this turn; with no enemy nor pact-partner
// country in play it plans nothing.
TEST(ThinkSeaPatrolTest, SailsTowardAnEnemyPortOrPlansNothing)
{
    for (bool targetCountry : {true, false}) {
        SCOPED_TRACE(targetCountry);
        ThinkField field(16, 3);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 16; ++col)
                field.fx.Cell(col, row).terrainId = FT_SEA;
        if (!targetCountry)
            TakeOutOfPlay(field, {1, 2});
        const HexPoint port{15, 1};
        field.fx.AddBuilding(FT_PORT, 2, port.col, port.row);
        field.fx.PlaceTroop(0, 0, FW_TRANSPORT, 1, 1);
        auto action = field.Make<VRHCThinkSeaPatrolAction>(0, 0);
        ASSERT_EQ(action->PlanB(), targetCountry);
        if (!targetCountry)
            continue;
        const ThinkOrder order = ReadThinkOrder(*field.fx.game.GetTroop(0, 0));
        EXPECT_EQ(order.kind, TOK_SEA_PATROL);
        EXPECT_EQ(order.a, order.col);
        EXPECT_EQ(order.b, order.row);
        EXPECT_LT(HexDistance({order.col, order.row}, port), HexDistance({1, 1}, port));
        EXPECT_TRUE(action->PlanA());
        action->Execute();
        EXPECT_EQ(field.At(0, 0), (HexPoint{order.col, order.row}));
    }
}

// A building is a station target when an enemy owns it, or a pact partner outside its own territory;
// never when nobody or an ally owns it.
TEST(ThinkNavalStationTest, StationTargets)
{
    struct Case {
        int country;
        int owner;   // country + 1
        bool target;
    } cases[] = {{0, 2, true}, {0, 3, false}, {0, 0, false}, {2, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.country << " " << c.owner);
        ThinkField field(8, 2);
        field.fx.AddBuilding(FT_CITY, c.owner, 6, 0);
        field.fx.PlaceTroop(c.country, 0, FW_SUBMARINE, 1, 1);
        EXPECT_EQ(field.Make<VRHCThinkNavalStationAction>(c.country, 0)->IsStationTarget(0), c.target);
    }
}

// On its station hex the order lasts four plans (the count runs 0..3) and drops at the fifth; away from
// the station the count stands still.
TEST(ThinkNavalStationTest, KeepsStationForFourPlans)
{
    ThinkField field(8, 2);
    field.fx.AddBuilding(FT_CITY, 2, 6, 0);
    TroopRecord& ship = field.fx.PlaceTroop(0, 0, FW_SUBMARINE, 1, 1);
    WriteThinkOrder(ship, {TOK_NAVAL_STATION, 0, 0, 1, 3 | 1 << 8, 0});
    auto action = field.Make<VRHCThinkNavalStationAction>(0, 0);
    EXPECT_TRUE(action->PlanA());
    EXPECT_EQ(ReadThinkOrder(ship).c, 0);
    ship.col = 3;
    for (int call = 1; call <= 4; ++call) {
        EXPECT_TRUE(action->PlanA()) << call;
        EXPECT_EQ(ReadThinkOrder(ship).c, call);
    }
    EXPECT_FALSE(action->PlanA());
}

// A station is picked 3 to 6 rings from a reachable hex near a random enemy building (here the port); a carrier
// that carries nothing keeps no station.
TEST(ThinkNavalStationTest, PicksAStationNearAnEnemyBuilding)
{
    for (bool emptyCarrier : {false, true}) {
        SCOPED_TRACE(emptyCarrier);
        ThinkField field(16, 8);
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 16; ++col)
                field.fx.Cell(col, row).terrainId = FT_SEA;
        field.fx.AddBuilding(FT_PORT, 2, 12, 4);
        field.fx.PlaceTroop(0, 0, emptyCarrier ? FW_CARRIER : FW_TRANSPORT, 1, 4);
        auto action = field.Make<VRHCThinkNavalStationAction>(0, 0);
        ASSERT_EQ(action->PlanB(), !emptyCarrier);
        if (emptyCarrier)
            continue;
        const ThinkOrder order = ReadThinkOrder(*field.fx.game.GetTroop(0, 0));
        EXPECT_EQ(order.kind, TOK_NAVAL_STATION);
        EXPECT_EQ(order.a, 1);
        EXPECT_EQ(order.c, 0);
        const HexPoint station{order.b & 0xFF, order.b >> 8};
        EXPECT_GE(HexDistance(station, {12, 4}), 3);   // the port itself is the reachable hex
        EXPECT_LE(HexDistance(station, {12, 4}), 6);
        EXPECT_TRUE(action->PlanA());
    }
}
