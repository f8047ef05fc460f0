// The advance action: a held mission target, an enemy building before any enemy home, and a step
// toward the cheapest enemy home.
#include "think_advance.h"
#include "think_field.h"
#include "hex_geometry.h"
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Country 0's tank at (1, 1) of a 14 x 3 field; country 1 (not allied) has its home at (13, 1).
struct AdvanceField {
    AdvanceField() : field(14, 3)
    {
        field.fx.PlaceTroop(0, 0, FW_TANK, 1, 1);
        field.fx.game.countryTables.countries[0].mainEnemy = 1;
        field.fx.game.countryTables.countries[1].capitalCol = 13;
        field.fx.game.countryTables.countries[1].capitalRow = 1;
        for (CountryCostCache& cache : field.fx.game.countryTables.costCaches)
            cache.Reset();
    }
    std::unique_ptr<VRHCThinkAdvanceAction> Action()
    {
        field.reach.Build(0, 0);
        auto action = std::make_unique<VRHCThinkAdvanceAction>(field.fx.game, 0, 0, 0);
        action->SetReachMaps(field.reach.Maps());
        action->SetRunState(&field.state);
        return action;
    }
    void MarkTargetPlace(int col, int row)
    {
        PlaceNameRecord place{};
        strcpy(place.name, "target");
        place.col = static_cast<uint8_t>(col);
        place.row = static_cast<uint8_t>(row);
        place.targetFlag = 1;
        int slot = field.fx.game.AddPlaceName(place);
        field.fx.game.GetOccupancyCell(col, row)->placeName = static_cast<uint16_t>(slot + 1);
    }
    ThinkField field;
};

} // namespace

// A ground troop stays on a mission target whose building is not on its side; an allied one does
// not hold it, and it goes for the enemy building instead.
TEST(ThinkAdvanceTest, HoldsMissionTargetNotOnItsSide)
{
    struct Case {
        int owner;   // country + 1 of the building under the troop
        bool holds;
    } cases[] = {{0, true}, {2, true}, {1, false}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        AdvanceField advance;
        advance.field.fx.AddBuilding(FT_CITY, c.owner, 1, 1);
        advance.field.fx.AddBuilding(FT_CITY, 2, 5, 1);
        advance.MarkTargetPlace(1, 1);
        auto action = advance.Action();
        ASSERT_TRUE(action->PlanB());
        EXPECT_EQ(action->target, c.holds ? (HexPoint{1, 1}) : (HexPoint{5, 1}));
    }
}

// An enemy building the troop reaches wins over the enemy home; without one the troop steps toward
// the home, as far as this turn's move goes, and moves there.
TEST(ThinkAdvanceTest, EnemyBuildingBeforeEnemyHome)
{
    for (bool building : {true, false}) {
        SCOPED_TRACE(building);
        AdvanceField advance;
        if (building)
            advance.field.fx.AddBuilding(FT_CITY, 2, 4, 2);
        auto action = advance.Action();
        ASSERT_TRUE(action->PlanB());
        if (building) {
            EXPECT_EQ(action->target, (HexPoint{4, 2}));
            continue;
        }
        const int move = advance.field.fx.game.GetTroop(0, 0)->GetMovePoints();
        EXPECT_GT(action->target.col, 1);
        EXPECT_LE(HexDistance({1, 1}, action->target), move);
        action->Execute();
        EXPECT_EQ(advance.field.At(0, 0), action->target);
    }
}
