// The tool window's button state tables and its shape.
#include "tool_window_messages.h"
#include "tool_window_states.h"
#include <gtest/gtest.h>

// Calls the state and shape functions with plain arguments, with no window opened. The first two
// tests walk tables of flag combinations, and the third probes single pixels around the edges of
// the shape. Every row of the phase table shows exactly one of the two end buttons, so their
// shared place is never empty.
TEST(ToolPhaseButtonsTest, TheEndButtonFollowsThePhaseAndTheProductionRule)
{
    struct Case {
        bool waiting, action, production;
        bool actionShown, actionEnabled, productionShown, productionEnabled, next;
    };
    // With waiting false the production button stays in view but disabled, whether or not the
    // action flag is set.
    const Case cases[] = {
        {true, true, true, true, true, false, false, true},     // action phase with production after it
        {true, true, false, false, false, true, true, true},    // no production: 1016 ends the action phase
        {true, false, true, false, false, true, true, true},    // production phase
        {false, true, true, false, false, true, false, false},  // not the player's turn
        {false, false, false, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.waiting) + std::to_string(c.action) + std::to_string(c.production));
        const ToolPhaseButtons b = ComputeToolPhaseButtons(c.waiting, c.action, c.production);
        EXPECT_EQ(b.endActionShown, c.actionShown);
        EXPECT_EQ(b.endActionEnabled, c.actionEnabled);
        EXPECT_EQ(b.endProductionShown, c.productionShown);
        EXPECT_EQ(b.endProductionEnabled, c.productionEnabled);
        EXPECT_EQ(b.nextEnabled, c.next);
        EXPECT_FALSE(b.endActionShown && b.endProductionShown);   // they share one place
    }
    EXPECT_EQ(ToolEndPhaseRequest(true), UM_MAIN_END_PRODUCTION_PHASE);
    EXPECT_EQ(ToolEndPhaseRequest(false), UM_MAIN_END_ACTION_PHASE);
}

TEST(ToolInfoButtonsTest, LocalAndNetworkGames)
{
    struct Case {
        ToolInfoInputs in;
        bool enabled;
    };
    // In a local game either of the first two flags is enough. In a network game a pending abort
    // gives false by itself and true once participantFlag is set.
    const Case cases[] = {
        {{false, false, false, false, false}, false},
        {{true, false, false, false, false}, true},
        {{false, true, false, false, false}, true},    // an abort request waits for an answer
        {{true, false, true, false, false}, false},    // network: only the current country counts
        {{false, false, true, true, false}, true},
        {{false, true, true, false, false}, false},
        {{false, true, true, false, true}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeToolInfoButtonsEnabled(c.in), c.enabled)
            << c.in.waitingForPlayer << c.in.abortPending << c.in.networkGame << c.in.currentCountryIsPerson
            << c.in.participantFlag;
}

TEST(ToolShapeTest, TheBodyAndAChequeredShadow)
{
    // The body covers x 0 to 167 and y 0 to 215. The shadow is the same size moved by 8 both ways
    // and keeps the pixels where x + y is even: 168 + 8 = 176 is drawn, 169 + 8 = 177 is not.
    EXPECT_TRUE(IsToolShapePixel(0, 0));
    EXPECT_TRUE(IsToolShapePixel(167, 215));
    EXPECT_FALSE(IsToolShapePixel(168, 0));     // the shadow starts 8 rows down
    EXPECT_TRUE(IsToolShapePixel(168, 8));
    EXPECT_FALSE(IsToolShapePixel(169, 8));
    EXPECT_TRUE(IsToolShapePixel(175, 223));
    // 7 + 217 is even, so only the shadow's left edge at x 8 rejects this pixel.
    EXPECT_FALSE(IsToolShapePixel(7, 217));
    EXPECT_TRUE(IsToolShapePixel(8, 216));
    EXPECT_FALSE(IsToolShapePixel(176, 8));
    EXPECT_FALSE(IsToolShapePixel(8, 224));
}
