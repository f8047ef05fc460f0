// The shots beyond the air missiles, guns and cannon, as lists of picture cells placed for one frame:
// what leaves a firing member (launches, bombs, torpedoes, the beam) and what arrives at a struck
// member (missiles, bombs, shells, torpedoes, fragments and blasts). The painters draw the lists, so
// each renderer's motion and cells are decided here without a surface.
#pragma once
#include "clash_view_vessels.h"
#include <cstdint>
#include <vector>

enum ClashShotSource {
    CSH_WEAPON = 0,     // the shooter's weapon picture
    CSH_FURTHER0,       // the shooter's further pictures 0..3
    CSH_FURTHER1,
    CSH_FURTHER2,
    CSH_FURTHER3,
    CSH_TROOP,          // the shooter's troop picture
    CSH_STRUCK_BLAST,   // the struck side's first explosion picture
    CSH_FILL,           // a filled rectangle of colour, no picture
};

// Where the arriving shots' own cells lie: the 60 × 38 missile of effect types 7 and 9 under the four
// flight columns of their weapon picture, and the four 28 × 28 frames of the small blasts of type 62 to
// the right of the 40-wide sinking weapon in further picture 2.
inline constexpr int CLASH_ARRIVING_MISSILE_ROW = 96;
inline constexpr int CLASH_SMALL_BLAST_COLUMN = 40;

struct ClashShotDraw {
    ClashShotSource source;
    int sx, sy, w, h;      // the cell (w, h also for a fill)
    int x, y;              // where it is placed
    int opacity = 16;
    bool flipped = false;  // drawn facing the other way (a shot arriving from the front edge)
    uint16_t colour = 0;   // CSH_FILL only
};

struct ClashFireInput {
    int effectType;
    int t;
    ClashPoint origin;     // the effect origin, with the renderer's size correction
    int size;              // 0..3
    bool wide;
    int ownBackground;     // the firing side's background index
};

// The cells of the firing side's shot at t (nothing before 0 and after the shot is gone).
std::vector<ClashShotDraw> ClashFireDraws(const ClashFireInput& in);
// Whether the effect type's origin takes the per-size correction.
bool ClashFireCorrected(int effectType);

struct ClashImpactInput {
    int effectType;        // the opponent's
    int t;
    ClashPoint aim;
    int size;              // the struck member's size, 0..3
    int struckBackground;
    int windowWidth;
    bool landed;           // the shot has already landed (a counting shot)
};

// The cells of the opposing shot arriving at the aim point at t.
std::vector<ClashShotDraw> ClashImpactDraws(const ClashImpactInput& in);

// A vertical trail's opacity in sixteenths: 16 below t = 16, then 27 - t.
int ClashVerticalTrailOpacity(int t);
