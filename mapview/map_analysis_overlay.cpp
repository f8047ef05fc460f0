// The analysis overlay's shades: a pure reading of the map analysis per hex, and the shade sheet's pixels.
#include "map_analysis_overlay.h"
#include "ai_map_analysis.h"
#include <algorithm>
#include <cstdlib>

int StrengthShadeLevel(int strength)
{
    if (strength <= 0)
        return 0;
    return std::min(15, (strength + 3) / 4);
}

AnalysisShade GetAnalysisShade(const VRHCAiMapAnalysis& analysis, int mode, int col, int row)
{
    AnalysisShade shade;
    const HexPoint block = VRHCAiMapAnalysis::GetBlockOf(col, row);
    if (col < 0 || row < 0 || !analysis.IsBlockInGrid(block.col, block.row))
        return shade;
    const int bx = block.col;
    const int by = block.row;
    if (mode >= AMM_SIGHT && mode < AMM_OCCUPATION) {
        shade = {ASF_SIGHT, analysis.GetSightDensity(bx, by, mode - AMM_SIGHT)};
    } else if (mode == AMM_OCCUPATION) {
        shade = {ASF_OCCUPATION, analysis.GetBuildingShare(bx, by)};
    } else if (mode >= AMM_OWN_STRENGTH && mode < AMM_CONTINENT) {
        const int kind = (mode - AMM_OWN_STRENGTH) / VRHCAiMapAnalysis::LAYERS;
        const int layer = (mode - AMM_OWN_STRENGTH) % VRHCAiMapAnalysis::LAYERS;
        shade = {ASF_OWN + kind, StrengthShadeLevel(analysis.GetLayerStrength(kind, bx, by, layer))};
    } else if (mode == AMM_CONTINENT) {
        const int region = analysis.GetLandRegions().GetRegionId(col, row);
        if (region > 0)
            shade = {ASF_CONTINENT, (region - 1) % (ANALYSIS_LEVELS - 1) + 1};
    }
    return shade;
}

COLORREF AnalysisShadeColour(int family, int level)
{
    level = std::clamp(level, 1, ANALYSIS_LEVELS - 1);
    if (family == ASF_CONTINENT) {
        static constexpr COLORREF REGIONS[ANALYSIS_LEVELS - 1] = {
            RGB(230, 25, 75),  RGB(60, 180, 75),  RGB(255, 225, 25), RGB(0, 130, 200),  RGB(245, 130, 48),
            RGB(145, 30, 180), RGB(70, 240, 240), RGB(240, 50, 230), RGB(210, 245, 60), RGB(250, 190, 190),
            RGB(0, 128, 128),  RGB(170, 110, 40), RGB(128, 0, 0),    RGB(0, 0, 128),    RGB(128, 128, 0),
        };
        return REGIONS[level - 1];
    }
    static constexpr COLORREF FULL[ASF_CONTINENT] = {
        RGB(0, 160, 0), RGB(255, 140, 0), RGB(0, 0, 255), RGB(0, 170, 170), RGB(220, 0, 0),
    };
    const COLORREF full = FULL[std::clamp(family, 0, ASF_CONTINENT - 1)];
    // From nearly white at level 1 to the full colour at level 15.
    auto channel = [level](int value) { return 255 - (255 - value) * (level + 1) / ANALYSIS_LEVELS; };
    return RGB(channel(GetRValue(full)), channel(GetGValue(full)), channel(GetBValue(full)));
}

bool IsAnalysisShadePixel(int d, int x, int y)
{
    if (x < 1 || y < 1 || x >= d - 1 || y >= d - 1 || (x + y) % 2 != 0)
        return false;
    // A pointed-top hex in the cell, one pixel inside its edges: its slanted sides rise d / 4 over d / 2.
    const int dx = std::abs(2 * x + 1 - d);   // twice the distance from the cell's middle column
    const int top = d / 4 - dx / 4 + 1;
    const int bottom = d - 1 - top;
    return y >= top && y <= bottom;
}
