// The developer's analysis overlay: which reading of the map analysis each mode shades a hex with, the
// strength scale's limits, and the shade's pixels in a hex cell.
#include "ai_map_analysis.h"
#include "fixture_game.h"
#include "hex_grids.h"
#include "map_analysis_overlay.h"
#include "open_field.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// A 24 x 16 open field: 3 x 2 blocks of the analysis, measured for country 0.
class AnalysisOverlayTest : public ::testing::Test {
protected:
    AnalysisOverlayTest()
    {
        MakeOpenField(fx, 24, 16);
        AttachCommandGrids(fx.game, 24, 16);
        fx.game.aiMapAnalysis = std::make_unique<VRHCAiMapAnalysis>();
        fx.SetRule(4, 1);   // sight by layer
    }
    VRHCAiMapAnalysis& Analysis() { return *fx.game.aiMapAnalysis; }
    FixtureGame fx;
};

} // namespace

TEST(AnalysisShadeScale, StrengthSaturatesAtSixty)
{
    const struct {
        int strength;
        int level;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {4, 1}, {5, 2}, {56, 14}, {57, 15}, {60, 15}, {255, 15}};
    for (const auto& c : cases)
        EXPECT_EQ(StrengthShadeLevel(c.strength), c.level) << c.strength;
}

// Each strength mode reads exactly its side kind and layer: with one table entry set, only its mode
// shades the block.
TEST_F(AnalysisOverlayTest, EachStrengthModeReadsItsKindAndLayer)
{
    Analysis().Update(fx.game, 0);
    for (int kind = 0; kind < SK_COUNT; ++kind) {
        for (int layer = 0; layer < VRHCAiMapAnalysis::LAYERS; ++layer) {
            SCOPED_TRACE(kind * 10 + layer);
            for (int k = 0; k < SK_COUNT; ++k)
                for (int l = 0; l < VRHCAiMapAnalysis::LAYERS; ++l)
                    Analysis().SetLayerStrength(k, 1, 1, l, k == kind && l == layer ? 40 : 0);
            for (int mode = AMM_OWN_STRENGTH; mode < AMM_CONTINENT; ++mode) {
                const AnalysisShade shade = GetAnalysisShade(Analysis(), mode, 12, 9);   // block (1, 1)
                const bool chosen = mode == AMM_OWN_STRENGTH + 6 * kind + layer;
                EXPECT_EQ(shade.Drawn(), chosen) << mode;
                if (chosen) {
                    EXPECT_EQ(shade.family, ASF_OWN + kind);
                    EXPECT_EQ(shade.level, 10);
                }
            }
            EXPECT_FALSE(GetAnalysisShade(Analysis(), AMM_OWN_STRENGTH + 6 * kind + layer, 4, 9).Drawn());
        }
    }
}

// Sight on one layer shades only that layer's mode; the occupation ratio marks blocks with buildings,
// fully allied ones at 15; the continents number the land; mode 0, an unknown mode and a hex off the
// grid shade nothing.
TEST_F(AnalysisOverlayTest, SightOccupationContinentsAndNothing)
{
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            fx.game.visibilityGrid->SetVisible(0, col, row, 3);   // all of block (0, 0) on the ground
    for (int col = 8; col < 12; ++col)
        fx.game.visibilityGrid->SetVisible(0, col, 0, 3);         // 4 of 64 hexes of block (1, 0)
    fx.AddBuilding(FT_CITY, 1, 17, 2);   // block (2, 0): own
    fx.AddBuilding(FT_CITY, 2, 18, 3);   // block (2, 0): not allied
    fx.AddBuilding(FT_CITY, 1, 2, 12);   // block (0, 1): own only
    Analysis().Update(fx.game, 0);
    for (int mode = AMM_SIGHT; mode < AMM_OCCUPATION; ++mode) {
        const AnalysisShade seen = GetAnalysisShade(Analysis(), mode, 3, 3);
        const AnalysisShade glimpsed = GetAnalysisShade(Analysis(), mode, 9, 5);
        if (mode == AMM_SIGHT + 3) {
            EXPECT_EQ(seen.family, ASF_SIGHT);
            EXPECT_EQ(seen.level, 15);
            EXPECT_FALSE(glimpsed.Drawn());   // 4 of 64 hexes: 4 x 15 / 64 is 0
        } else {
            EXPECT_FALSE(seen.Drawn()) << mode;
        }
    }
    const AnalysisShade mixed = GetAnalysisShade(Analysis(), AMM_OCCUPATION, 20, 4);
    EXPECT_EQ(mixed.family, ASF_OCCUPATION);
    EXPECT_EQ(mixed.level, 8);   // half allied: 1 x 14 / 2 + 1
    EXPECT_EQ(GetAnalysisShade(Analysis(), AMM_OCCUPATION, 0, 15).level, 15);
    EXPECT_FALSE(GetAnalysisShade(Analysis(), AMM_OCCUPATION, 12, 12).Drawn());   // no building

    // Two pieces of land apart: each its own colour, the sea none.
    Analysis().GetLandRegions().BuildRegions(24, 16, [](int col, int row) { return row < 2 && (col < 3 || col > 20); });
    const AnalysisShade west = GetAnalysisShade(Analysis(), AMM_CONTINENT, 1, 1);
    const AnalysisShade east = GetAnalysisShade(Analysis(), AMM_CONTINENT, 22, 0);
    EXPECT_EQ(west.family, ASF_CONTINENT);
    EXPECT_TRUE(west.Drawn());
    EXPECT_TRUE(east.Drawn());
    EXPECT_NE(AnalysisShadeColour(ASF_CONTINENT, west.level), AnalysisShadeColour(ASF_CONTINENT, east.level));
    EXPECT_FALSE(GetAnalysisShade(Analysis(), AMM_CONTINENT, 10, 10).Drawn());

    for (int mode : {0, 27, -1})
        EXPECT_FALSE(GetAnalysisShade(Analysis(), mode, 3, 3).Drawn()) << mode;
    EXPECT_FALSE(GetAnalysisShade(Analysis(), AMM_SIGHT + 3, -1, 3).Drawn());
    EXPECT_FALSE(GetAnalysisShade(Analysis(), AMM_SIGHT + 3, 3, 16).Drawn());   // below the last block
}

// The shade covers half the pixels inside the hex, the middle one among them, and never the corners
// of the cell that belong to the neighbours; a stronger level is a deeper colour.
TEST(AnalysisShadePixels, HalfTheHexAtEverySize)
{
    for (int d : {16, 32, 48}) {
        SCOPED_TRACE(d);
        EXPECT_TRUE(IsAnalysisShadePixel(d, d / 2, d / 2));
        EXPECT_FALSE(IsAnalysisShadePixel(d, d / 2 + 1, d / 2));
        for (int x : {0, 1, d - 2, d - 1})
            for (int y : {0, 1, d - 2, d - 1})
                EXPECT_FALSE(IsAnalysisShadePixel(d, x, y)) << x << "," << y;
        int shaded = 0;
        for (int y = 0; y < d; ++y)
            for (int x = 0; x < d; ++x)
                shaded += IsAnalysisShadePixel(d, x, y);
        EXPECT_GT(shaded, d * d / 5);
        EXPECT_LT(shaded, d * d / 2);
    }
    EXPECT_LT(GetBValue(AnalysisShadeColour(ASF_ENEMY, 15)), GetBValue(AnalysisShadeColour(ASF_ENEMY, 1)));
    EXPECT_EQ(AnalysisShadeColour(ASF_OWN, 15), RGB(0, 0, 255));
}
