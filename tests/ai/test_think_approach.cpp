// Closing in on buildings: the stance's order lifetime and crowd limit, the current building never
// chosen again, and a troop that moves toward its building.
#include "think_approach.h"
#include "think_field.h"
#include "think_orders.h"
#include <gtest/gtest.h>

namespace {

std::unique_ptr<VRHCThinkApproachBuildingAction> MakeApproach(ThinkField& field, int slot, int stance)
{
    field.reach.Build(0, slot);
    auto action = std::make_unique<VRHCThinkApproachBuildingAction>(field.fx.game, 0, slot, stance);
    action->SetReachMaps(field.reach.Maps());
    action->SetRunState(&field.state);
    return action;
}

ThinkOrder ApproachOrder(int buildingPlusOne, int turn)
{
    ThinkOrder order{TOK_APPROACH_BUILDING};
    order.a = static_cast<uint16_t>(buildingPlusOne);
    order.b = static_cast<uint16_t>(turn);
    return order;
}

} // namespace

// An order given in turn 10 lasts while the turn is below 10 + lifetime, and while at most the crowd
// limit of own troops (this one included) hold it; an allied building ends it.
TEST(ThinkApproachTest, OrderLastsByStance)
{
    struct Case {
        int stance;
        int turn;
        int holders;
        int owner;   // country + 1
        bool kept;
    } cases[] = {
        {0, 13, 1, 0, true},  {0, 14, 1, 0, false}, {1, 15, 1, 0, true},  {1, 16, 1, 0, false},
        {2, 17, 1, 0, true},  {2, 18, 1, 0, false}, {0, 10, 2, 0, true},  {0, 10, 3, 0, false},
        {2, 10, 6, 0, true},  {2, 10, 7, 0, false}, {0, 10, 1, 2, true},  {0, 10, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stance << " " << c.turn << " " << c.holders << " " << c.owner);
        ThinkField field(12, 8);
        field.fx.AddBuilding(FT_CITY, c.owner, 11, 0);
        field.fx.game.turn.state.turn = static_cast<uint16_t>(c.turn);
        for (int i = 0; i < c.holders; ++i)
            WriteThinkOrder(field.fx.PlaceTroop(0, i, FW_TANK, 0, i), ApproachOrder(1, 10));
        EXPECT_EQ(MakeApproach(field, 0, c.stance)->PlanA(), c.kept);
    }
}

// The building search picks the only unowned building in reach; a troop already approaching it plans
// nothing new; the action then moves the troop toward the building.
TEST(ThinkApproachTest, NewBuildingOnlyAndMovesTowardIt)
{
    for (bool alreadyApproaching : {false, true}) {
        SCOPED_TRACE(alreadyApproaching);
        ThinkField field(12, 3);
        field.fx.AddBuilding(FT_CITY, 0, 7, 1);
        TroopRecord& tank = field.fx.PlaceTroop(0, 0, FW_TANK, 1, 1);
        field.fx.game.turn.state.turn = 3;
        // Only buildings the main enemy's home reaches count: country 1 at (11, 1).
        field.fx.game.countryTables.countries[0].mainEnemy = 1;
        field.fx.game.countryTables.countries[1].capitalCol = 11;
        field.fx.game.countryTables.countries[1].capitalRow = 1;
        for (CountryCostCache& cache : field.fx.game.countryTables.costCaches)
            cache.Reset();
        if (alreadyApproaching)
            WriteThinkOrder(tank, ApproachOrder(1, 3));
        auto action = MakeApproach(field, 0, 0);
        ASSERT_EQ(action->PlanB(), !alreadyApproaching);
        ThinkOrder order = ReadThinkOrder(*field.fx.game.GetTroop(0, 0));
        EXPECT_EQ(order.kind, TOK_APPROACH_BUILDING);
        EXPECT_EQ(order.a, 1);
        EXPECT_EQ(order.b, 3);
        if (alreadyApproaching)
            continue;
        action->Execute();
        EXPECT_GT(field.At(0, 0).col, 1);
    }
}
