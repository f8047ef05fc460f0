// The information panel's choice of a clicked hex's troop, without windows.
#include "fixture_game.h"
#include "open_field.h"
#include "panel_pick.h"
#include "rule_option.h"
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

class PanelPickTest : public ::testing::Test {
protected:
    // Puts all three troops of player 0 on hex (3, 3), one per layer, in slots 0 to 2, so a layer
    // mask can single out one of them.
    void SetUp() override
    {
        MakeOpenField(fx, 8, 6);
        fx.SetRule(RO_SEARCH, 0);
        fx.SetRule(RO_STACK, 1);
        fx.PlaceTroop(0, 0, FW_TANK, 3, 3);        // ground
        fx.PlaceTroop(0, 1, FW_FIGHTER, 3, 3);     // high
        fx.PlaceTroop(0, 2, FW_HELICOPTER, 3, 3);  // low
    }
    // Runs one click on hex (3, 3) with `current` as the troop already shown. Bit n of `mask`
    // stands for layer n, so 0xFF admits layers 0 to 7.
    std::pair<int, int> Pick(std::pair<int, int> current, int mask)
    {
        TroopRef troop = ChoosePanelTroop(fx.game, 3, 3, TroopRef{static_cast<int16_t>(current.first),
                                                                  static_cast<int16_t>(current.second), 0},
                                          0, mask);
        return {troop.code, troop.slot};
    }

    FixtureGame fx;
};

} // namespace

TEST_F(PanelPickTest, SuccessiveClicksShowTheStackedTroopsInTurnAndWrapAround)
{
    std::vector<TroopRef> troops;
    fx.game.GetHexTroops(3, 3, troops);
    // Must stop the test on failure, since troops[0] to troops[2] are indexed below.
    ASSERT_EQ(troops.size(), 3u);
    std::pair<int, int> shown{-1, -1};
    std::vector<std::pair<int, int>> order;
    // Each result becomes the next click's current troop, starting from -1, -1 for none; with
    // three troops the fourth click has to return to the first.
    for (int click = 0; click < 4; ++click) {
        shown = Pick(shown, 0xFF);
        order.push_back(shown);
    }
    EXPECT_EQ(order[0], std::make_pair(int{troops[0].code}, int{troops[0].slot}));
    EXPECT_EQ(order[1], std::make_pair(int{troops[1].code}, int{troops[1].slot}));
    EXPECT_EQ(order[2], std::make_pair(int{troops[2].code}, int{troops[2].slot}));
    EXPECT_EQ(order[3], order[0]) << "wraps around";
}

TEST_F(PanelPickTest, ATroopOnAHiddenLayerIsSkippedWhileAnotherQualifies)
{
    const int groundOnly = 1 << AL_GROUND;
    EXPECT_EQ(Pick({-1, -1}, groundOnly), std::make_pair(0, 0));
    // The tank is already shown, and the fighter and helicopter are masked out, so the search
    // comes back round to slot 0.
    EXPECT_EQ(Pick({0, 0}, groundOnly), std::make_pair(0, 0)) << "the only one on a shown layer comes again";
    // No troop on a shown layer: the hex's first visible troop.
    std::vector<TroopRef> troops;
    fx.game.GetHexTroops(3, 3, troops);
    EXPECT_EQ(Pick({0, 1}, 0), std::make_pair(int{troops[0].code}, int{troops[0].slot}));
    // Nothing visible or no troops: none.
    EXPECT_EQ(Pick({-1, -1}, 0xFF).first, 0);
    // Hex (5, 5) is on the 8 by 6 field but got no troop in SetUp; code -1 reports that.
    TroopRef none = ChoosePanelTroop(fx.game, 5, 5, TroopRef{-1, -1, -1}, 0, 0xFF);
    EXPECT_EQ(none.code, -1);
}
