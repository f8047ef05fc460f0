// The think actions' shared queries: who holds which standing order, the service building, the target
// countries and the capture candidates.
#include "think_field.h"
#include "think_orders.h"
#include "think_terms.h"
#include "combat_draws.h"
#include <gtest/gtest.h>

namespace {

void GiveOrder(FixtureGame& fx, int slot, int kind, int a, int b = 0)
{
    WriteThinkOrder(*fx.game.GetTroop(0, slot), {static_cast<uint8_t>(kind), 0, 0, static_cast<uint16_t>(a),
                                                 static_cast<uint16_t>(b), 0});
}

} // namespace

// Orders of the country's troops in play: the acting troop is left out where the query says so, a
// troop in production or out of play never counts, clearing writes the whole block.
TEST(ThinkQueryTest, OrderHolders)
{
    ThinkField field(10, 3);
    FixtureGame& fx = field.fx;
    fx.PlaceTroop(0, 0, FW_INFANTRY, 0, 0);   // the acting troop
    fx.PlaceTroop(0, 1, FW_INFANTRY, 1, 0);
    fx.PlaceTroop(0, 2, FW_TANK, 2, 0);
    fx.PlaceTroop(0, 3, FW_TANK, 3, 0).flags |= TF_IN_PRODUCTION;
    fx.PlaceTroop(0, 4, FW_TRANSPORT, 4, 0);
    GiveOrder(fx, 0, TOK_CAPTURE, 5);
    GiveOrder(fx, 1, TOK_BOARD_TRANSPORT, 4);
    GiveOrder(fx, 2, TOK_BOARD_TRANSPORT, 4);
    GiveOrder(fx, 3, TOK_BOARD_TRANSPORT, 4);
    GiveOrder(fx, 4, TOK_FERRY, 1);
    auto action = field.Action(0, 0);

    EXPECT_FALSE(action->IsCaptureTargetTaken(5));    // only the acting troop holds it
    action->slot = 1;
    EXPECT_TRUE(action->IsCaptureTargetTaken(5));
    EXPECT_EQ(action->CountBoardersOfType(4, AWT_ANY), 1);   // slot 2; the acting slot 1 and production left out
    action->slot = 0;
    EXPECT_EQ(action->CountBoardersOfType(4, AWT_ANY), 2);
    EXPECT_EQ(action->CountBoardersOfType(4, fx.Weapon(FW_TANK).weaponType), 1);
    EXPECT_EQ(action->FindPlannedCarrier(1), 5);   // slot 4 + 1: a free hangar for infantry
    EXPECT_EQ(action->FindPlannedCarrier(2), 0);

    fx.game.GetTroop(0, 4)->order.spare = 7;
    action->ClearPartnerOrders(1);
    const TroopRecord& ferry = *fx.game.GetTroop(0, 4);
    EXPECT_EQ(ferry.order.kind, 0);
    EXPECT_EQ(ferry.order.spare, 0);
    EXPECT_EQ(ferry.order.values[2], 0);
}

// With no hostile country in play the pact partners are the targets; with neither the list is empty and
// takes no draw; n entries take n draws.
TEST(ThinkQueryTest, TargetCountries)
{
    ThinkField field(4, 1);
    VRHCGame& game = field.fx.game;
    auto action = field.Action(0, 0);
    struct Case {
        int country;
        int expectedCount;
    } cases[] = {{0, 1}, {2, 1}};
    // Country 0 is hostile to 1; country 2 is allied with 0 and has a pact with 1.
    for (const Case& c : cases) {
        action->country = c.country;
        ScriptPool(game.randomPool, {});
        std::vector<int> targets;
        action->ListTargetCountries(targets);
        EXPECT_EQ(static_cast<int>(targets.size()), c.expectedCount);
        EXPECT_EQ(targets, std::vector<int>{1});
        EXPECT_EQ(game.randomPool.GetCell(), c.expectedCount);
    }
    game.countryTables.countries[1].control = CC_OUT_OF_PLAY;
    action->country = 0;
    ScriptPool(game.randomPool, {});
    std::vector<int> none;
    action->ListTargetCountries(none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(game.randomPool.GetCell(), 0);
}

// Buildings to capture, nearest first (the last of equal distances first); one another troop claimed is
// left out.
TEST(ThinkQueryTest, CaptureCandidates)
{
    ThinkField field(12, 1);
    FixtureGame& fx = field.fx;
    fx.PlaceTroop(0, 0, FW_INFANTRY, 5, 0);
    fx.AddBuilding(FT_CITY, 0, 8, 0);   // 0: distance 3
    fx.AddBuilding(FT_CITY, 2, 2, 0);   // 1: country 1's, distance 3
    fx.AddBuilding(FT_CITY, 1, 6, 0);   // 2: own, never
    fx.AddBuilding(FT_CITY, 0, 11, 0);  // 3: claimed by slot 1
    fx.AddBuilding(FT_CITY, 3, 4, 0);   // 4: the ally's, never
    fx.PlaceTroop(0, 1, FW_INFANTRY, 0, 0);
    GiveOrder(fx, 1, TOK_CAPTURE, 4);
    auto action = field.Action(0, 0);
    std::vector<CaptureCandidate> list;
    EXPECT_EQ(action->ListCaptureCandidates(list), 2);
    EXPECT_EQ(list[0].building, 1);
    EXPECT_EQ(list[1].building, 0);
}

// Within one pass a rearming building wins over a nearer one that only refuels; every building out of
// sight wins over every building in sight.
TEST(ThinkQueryTest, ServiceBuilding)
{
    for (bool seeNearOnes : {false, true}) {
        SCOPED_TRACE(seeNearOnes);
        ThinkField field(12, 1);
        FixtureGame& fx = field.fx;
        fx.PlaceTroop(0, 0, FW_FIGHTER, 0, 0);
        TerrainRecord& fuelOnly = fx.Terrain(FT_CAMP);
        fuelOnly.refuelMask = 1 << BC_FIXED_WING;
        fuelOnly.rearmMask = 0;
        fx.AddBuilding(FT_CAMP, 1, 2, 0);      // 0: refuels only, near
        fx.AddBuilding(FT_AIRPORT, 1, 5, 0);   // 1: refuels and rearms
        fx.AddBuilding(FT_AIRPORT, 1, 9, 0);   // 2: refuels and rearms, far
        if (seeNearOnes)
            for (int col = 0; col <= 5; ++col)
                for (int layer = 0; layer < VRHCVisibilityGrid::LAYERS; ++layer)
                    fx.game.visibilityGrid->SetVisible(0, col, 0, layer);
        auto action = field.Action(0, 0);
        EXPECT_EQ(action->FindServiceBuilding(0, *field.reach.Maps().fuel, true), seeNearOnes ? 2 : 1);
        EXPECT_EQ(action->FindServiceBuilding(0, *field.reach.Maps().fuel, false), seeNearOnes ? 2 : 0);
    }
}
