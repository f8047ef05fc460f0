// Capture actions: the cheapest building reachable this turn, the assigned building first, an own
// troop moved off the target; carriers pairing with capture infantry.
#include "think_capture.h"
#include "ai_search_buildings.h"
#include "think_field.h"
#include "think_orders.h"
#include "think_terms.h"
#include <gtest/gtest.h>

namespace {

constexpr int NOBODY = 0;
constexpr int OWN = 1;     // owner codes: country + 1
constexpr int ENEMY = 2;
constexpr int ALLY = 3;

} // namespace

// Infantry at column 0 (3 move points on plains); buildings at the given columns and owners. The
// assigned building (index + 1) comes first while reachable; out of reach it holds the troop back unless
// an enemy owns it.
TEST(ThinkNearestCaptureTest, TakesAssignedOrCheapestReachableBuilding)
{
    struct Building {
        int col;
        int owner;
    };
    struct Case {
        const char* name;
        std::vector<Building> buildings;
        int assigned;
        int expectedCol;   // -1: nothing planned
    } cases[] = {
        {"cheapest acceptable", {{3, NOBODY}, {2, ENEMY}}, 0, 2},
        {"own and allied refused", {{1, OWN}, {2, ALLY}, {3, NOBODY}}, 0, 3},
        {"out of reach refused", {{5, NOBODY}}, 0, -1},
        {"assigned in reach first", {{1, NOBODY}, {3, NOBODY}}, 2, 3},
        {"assigned unowned out of reach holds back", {{1, NOBODY}, {6, NOBODY}}, 2, -1},
        {"assigned enemy out of reach falls through", {{1, NOBODY}, {6, ENEMY}}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(8, 1);
        for (const Building& b : c.buildings)
            field.fx.AddBuilding(FT_CITY, b.owner, b.col, 0);
        field.fx.PlaceTroop(0, 0, FW_INFANTRY, 0, 0).orderTarget = static_cast<uint16_t>(c.assigned);
        auto action = field.Make<VRHCThinkNearestCaptureAction>(0, 0);
        EXPECT_EQ(action->PlanB(), c.expectedCol >= 0);
        EXPECT_EQ(action->target.col, c.expectedCol);
    }
    // A troop on its way to a transport plans no capture.
    ThinkField field(8, 1);
    field.fx.AddBuilding(FT_CITY, NOBODY, 2, 0);
    WriteThinkOrder(field.fx.PlaceTroop(0, 0, FW_INFANTRY, 0, 0), ThinkOrder{TOK_BOARD_TRANSPORT});
    EXPECT_FALSE(field.Make<VRHCThinkNearestCaptureAction>(0, 0)->PlanB());
}

// An own tank on the target is moved away first, then the infantry captures there; an acted tank stays
// and the infantry does nothing. The tank's escort order for a troop no longer in play (slot 2) ends
// with the move it did not plan.
TEST(ThinkNearestCaptureTest, OwnTroopOnTheTargetMakesWay)
{
    for (bool tankActed : {false, true}) {
        SCOPED_TRACE(tankActed);
        ThinkField field(8, 3);
        field.fx.AddBuilding(FT_CITY, NOBODY, 2, 1);
        field.fx.PlaceTroop(0, 0, FW_INFANTRY, 0, 1);
        ThinkOrder escort{TOK_ESCORT_INFANTRY};
        escort.a = 2;
        WriteThinkOrder(field.fx.PlaceTroop(0, 1, FW_TANK, 2, 1), escort);
        if (tankActed)
            field.fx.game.GetTroop(0, 1)->MarkActed();
        auto action = field.Make<VRHCThinkNearestCaptureAction>(0, 0);
        ASSERT_TRUE(action->PlanB());
        action->Execute();
        EXPECT_EQ(field.At(0, 1) != (HexPoint{2, 1}), !tankActed);
        EXPECT_EQ(field.At(0, 0) == (HexPoint{2, 1}), !tankActed);
        EXPECT_EQ(field.fx.game.GetTroop(0, 1)->order.kind, tankActed ? TOK_ESCORT_INFANTRY : TOK_NONE);
    }
}

// A transport pairs with the infantry it carries, else with the nearest capture infantry that has no
// planned carrier; a troop that captures itself pairs with nobody.
TEST(ThinkPairCapturerTest, CarrierPairsWithCaptureInfantry)
{
    struct Case {
        const char* name;
        bool carryFar;           // the transport carries the far infantry (slot 2)
        bool nearHasCarrier;     // another transport (slot 3) holds order 5 for the near one (slot 1)
        int expectedPartner;
    } cases[] = {
        {"nearest", false, false, 1},
        {"nearest already planned", false, true, 2},
        {"carried first", true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(12, 1);
        field.fx.Weapon(FW_INFANTRY).weaponType = AWT_INFANTRY;
        field.fx.PlaceTroop(0, 0, FW_TRANSPORT, 0, 0);
        field.fx.PlaceTroop(0, 1, FW_INFANTRY, 2, 0);
        field.fx.PlaceTroop(0, 2, FW_INFANTRY, 6, 0);
        if (c.carryFar)
            ASSERT_TRUE(field.fx.Board(0, 0, 2));
        if (c.nearHasCarrier) {
            ThinkOrder ferry{TOK_FERRY};
            ferry.a = 1;
            WriteThinkOrder(field.fx.PlaceTroop(0, 3, FW_TRANSPORT, 10, 0), ferry);
        }
        auto action = field.Make<VRHCThinkPairCapturerAction>(0, 0);
        EXPECT_FALSE(action->PlanA());
        ASSERT_TRUE(action->PlanB());
        ThinkOrder order = ReadThinkOrder(*field.fx.game.GetTroop(0, 0));
        EXPECT_EQ(order.kind, TOK_FERRY);
        EXPECT_EQ(order.a, c.expectedPartner);
        EXPECT_TRUE(action->PlanA());
    }
    ThinkField field(8, 1);
    field.fx.Weapon(FW_INFANTRY).weaponType = AWT_INFANTRY;
    field.fx.PlaceTroop(0, 0, FW_INFANTRY, 0, 0);
    field.fx.PlaceTroop(0, 1, FW_INFANTRY, 2, 0);
    EXPECT_FALSE(field.Make<VRHCThinkPairCapturerAction>(0, 0)->PlanB());
}

// The assigned building two turns away: a troop on foot walks for it at once; a troop aboard its
// planned carrier rides it to the drop hex by the building (shallows a landing ship may stop on) and
// goes ashore from there.
TEST(ThinkAssignedCaptureTest, TwoTurnsAwayWalksOrRides)
{
    for (bool aboard : {false, true}) {
        SCOPED_TRACE(aboard);
        ThinkField field(12, 3);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 7; ++col)
                field.fx.Cell(col, row).terrainId = !aboard ? FT_PLAINS : col < 6 ? FT_SEA : FT_SHALLOWS;
        for (CountryCostCache& cache : field.fx.game.countryTables.costCaches)
            cache.Reset();
        field.fx.Weapon(FW_INFANTRY).weaponType = AWT_INFANTRY;
        field.fx.AddBuilding(FT_CITY, 0, aboard ? 8 : 6, 1);
        if (aboard) {
            field.fx.Weapon(FW_TRANSPORT).capabilityFlags |= WCF_LANDING;   // it sets troops down on shallows
            ThinkOrder ferry{TOK_FERRY};
            ferry.a = 1;
            WriteThinkOrder(field.fx.PlaceTroop(0, 0, FW_TRANSPORT, 1, 1), ferry);
            field.fx.PlaceTroop(0, 1, FW_INFANTRY, 1, 1);
            ASSERT_TRUE(field.fx.Board(0, 0, 1));
        } else {
            field.fx.PlaceTroop(0, 1, FW_INFANTRY, 1, 1);
        }
        field.fx.game.GetTroop(0, 1)->orderTarget = 1;
        auto action = field.Make<VRHCThinkAssignedCaptureAction>(0, 1);
        ASSERT_TRUE(action->PlanA());
        EXPECT_EQ(ReadThinkOrder(*field.fx.game.GetTroop(0, 1)).kind, TOK_CAPTURE);
        action->Execute();
        const TroopRecord& infantry = *field.fx.game.GetTroop(0, 1);
        EXPECT_GT(infantry.col, 1);
        if (aboard) {
            EXPECT_EQ(field.At(0, 0), (HexPoint{6, 1}));
            EXPECT_GE(infantry.col, 6);
        }
    }
}

// A carrier with capture infantry aboard and no assigned building takes it to the nearest building
// no other capture troop is after (a building that does not refuel it only while an own port stays in
// reach): the infantry's order names the carrier and the building, and the carrier heads for the
// shallows by it. With that building taken, or no port to return to, there is nowhere to go.
TEST(ThinkFerryCapturerTest, CarriesItsInfantryToTheNearestFreeBuilding)
{
    struct Case {
        bool taken;
        bool port;
        bool goes;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.taken << c.port);
        const bool taken = c.taken;
        ThinkField field(12, 3);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 7; ++col)
                field.fx.Cell(col, row).terrainId = col < 6 ? FT_SEA : FT_SHALLOWS;
        for (CountryCostCache& cache : field.fx.game.countryTables.costCaches)
            cache.Reset();
        field.fx.Weapon(FW_INFANTRY).weaponType = AWT_INFANTRY;
        field.fx.Weapon(FW_TRANSPORT).capabilityFlags |= WCF_LANDING;
        field.fx.AddBuilding(FT_CITY, 0, 8, 1);
        if (c.port)
            field.fx.AddBuilding(FT_PORT, 1, 0, 1);   // the city does not refuel ships: the own port does
        ThinkOrder ferry{TOK_FERRY};
        ferry.a = 1;
        WriteThinkOrder(field.fx.PlaceTroop(0, 0, FW_TRANSPORT, 1, 1), ferry);
        field.fx.PlaceTroop(0, 1, FW_INFANTRY, 1, 1);
        ASSERT_TRUE(field.fx.Board(0, 0, 1));
        if (taken) {
            ThinkOrder capture{TOK_CAPTURE};
            capture.a = 1;
            WriteThinkOrder(field.fx.PlaceTroop(0, 2, FW_INFANTRY, 10, 0), capture);
        }
        auto action = field.Make<VRHCThinkFerryCapturerAction>(0, 0);
        ASSERT_TRUE(action->PlanA());
        action->Execute();
        const ThinkOrder order = ReadThinkOrder(*field.fx.game.GetTroop(0, 1));
        if (!c.goes) {
            EXPECT_EQ(order.kind, TOK_NONE);
            EXPECT_EQ(field.At(0, 0), (HexPoint{1, 1}));
            continue;
        }
        EXPECT_EQ(order.kind, TOK_BOARD_FOR_CAPTURE);
        EXPECT_EQ(order.a, 0);
        EXPECT_EQ(order.c, 1);
        EXPECT_GT(field.At(0, 0).col, 1);
    }
}

// Action 2 keeps its capture order only while the capture stage has assigned the building to no
// troop; with no order it plans the last acceptable building in score order, the lowest-scored one.
TEST(ThinkInfantryCaptureTest, AssignedElsewhereDropsTheOrderAndTheLastScoredHitStands)
{
    for (bool assignedElsewhere : {false, true}) {
        SCOPED_TRACE(assignedElsewhere);
        ThinkField field(12, 3);
        field.fx.AddBuilding(FT_CITY, 0, 5, 1);
        ThinkOrder capture{TOK_CAPTURE};
        capture.col = 5;
        capture.row = 1;
        capture.a = 1;
        WriteThinkOrder(field.fx.PlaceTroop(0, 0, FW_INFANTRY, 1, 1), capture);
        if (assignedElsewhere)
            field.fx.PlaceTroop(0, 1, FW_INFANTRY, 9, 1).orderTarget = 1;
        EXPECT_EQ(field.Make<VRHCThinkInfantryCaptureAction>(0, 0)->PlanA(), !assignedElsewhere);
    }

    ThinkField field(12, 3);
    field.fx.game.countryTables.countries[0].mainEnemy = 1;
    field.fx.game.countryTables.countries[1].capitalCol = 11;
    field.fx.game.countryTables.countries[1].capitalRow = 1;
    for (CountryCostCache& cache : field.fx.game.countryTables.costCaches)
        cache.Reset();
    field.fx.AddBuilding(FT_CITY, 0, 3, 1);
    field.fx.AddBuilding(FT_AIRPORT, 0, 4, 2);
    field.fx.PlaceTroop(0, 0, FW_INFANTRY, 1, 1);
    auto action = field.Make<VRHCThinkInfantryCaptureAction>(0, 0);
    VRHCBuildingScoreSearch scores(0, 0, -1, field.reach.Maps().scoped);
    scores.Run(1, 1, field.fx.game.GetTroop(0, 0)->fuel / 3);
    ASSERT_EQ(scores.GetHits().GetCount(), 2);
    ASSERT_TRUE(action->PlanB());
    const ThinkOrder order = ReadThinkOrder(*field.fx.game.GetTroop(0, 0));
    EXPECT_EQ(order.kind, TOK_CAPTURE);
    EXPECT_EQ(order.a, scores.GetHits()[1].extra);
    action->Execute();
    EXPECT_NE(field.At(0, 0), (HexPoint{1, 1}));
}
