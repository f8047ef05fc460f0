// Broken alliances and pacts.
#include "fixture_game.h"
#include <gtest/gtest.h>

namespace {

TEST(BreakAlliancesTest, BrokenAlliancesEmptyTheGarrisonsOfFormerAllies)
{
    FixtureGame fx;
    BuildingRecord& city = fx.game.map.buildings[FB_CITY];       // country 0's
    // The guest belongs to country 2, so both its own troop slot and the city's garrison entry are
    // checked after the break.
    ASSERT_TRUE(city.AddToGarrison(2, FX_ALLY_INFANTRY.slot));
    fx.game.BreakAllAlliances(0);
    EXPECT_FALSE(fx.game.IsAllied(0, 2));
    EXPECT_FALSE(fx.game.IsAllied(2, 0));
    EXPECT_FALSE(fx.game.GetTroop(2, FX_ALLY_INFANTRY.slot)->IsUsed());
    EXPECT_EQ(city.CountGarrison(), 0);

    // The pact is read as (1, 2) but broken as (2, 1): the order of the countries must not matter.
    ASSERT_TRUE(fx.game.HasNonAggressionPact(1, 2));
    fx.game.BreakNonAggressionPact(2, 1);
    EXPECT_FALSE(fx.game.HasNonAggressionPact(1, 2));
    EXPECT_FALSE(fx.game.HasNonAggressionPact(2, 1));
}

} // namespace
