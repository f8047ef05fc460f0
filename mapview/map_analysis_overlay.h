// The developer's analysis overlay: the shade each analysis-map mode lays over a hex, read from the
// computer player's map analysis, and the sheet of shades the map draws it from.
#pragma once
#include <windows.h>
#include <cstdint>

class VRHCAiMapAnalysis;

// The analysis-map modes (menu command - 41000).
enum AnalysisMapMode {
    AMM_NONE = 0,
    AMM_SIGHT = 1,            // 1..6: sight ratio per layer
    AMM_OCCUPATION = 7,
    AMM_OWN_STRENGTH = 8,     // 8..13 own, 14..19 own and allied, 20..25 others, per layer
    AMM_ALLIED_STRENGTH = 14,
    AMM_ENEMY_STRENGTH = 20,
    AMM_CONTINENT = 26,
};

// Rows of the shade sheet, one colour family per kind of reading.
enum AnalysisShadeFamily {
    ASF_SIGHT,
    ASF_OCCUPATION,
    ASF_OWN,
    ASF_ALLIED,
    ASF_ENEMY,
    ASF_CONTINENT,
    ASF_COUNT,
};
inline constexpr int ANALYSIS_LEVELS = 16;   // columns of the sheet; level 0 is never drawn

struct AnalysisShade {
    int family = -1;   // -1: the hex is left as it is
    int level = 0;     // 1..15
    bool Drawn() const { return family >= 0 && level > 0; }
};

// Strength counts half steps per troop, so a few troops already make a large number: the shade
// saturates at 60, where a block holds several full troops.
int StrengthShadeLevel(int strength);
// The shade of the hex in the mode; nothing for mode 0, an unknown mode or a hex off the grid.
AnalysisShade GetAnalysisShade(const VRHCAiMapAnalysis& analysis, int mode, int col, int row);
// The colour of a shade: pale at level 1, the family's full colour at 15; the continents take one
// colour per region instead.
COLORREF AnalysisShadeColour(int family, int level);
// Whether a pixel of a hex cell of size d carries the shade: inside the hex, in a checkerboard, so
// that half the picture beneath shows through.
bool IsAnalysisShadePixel(int d, int x, int y);
