// The tables and motion of the group, ship, submarine, emplacement and missile painters.
#include "clash_view_vessels.h"
#include <algorithm>

namespace {

// Turns a unit kind, a frame count and the caller's random numbers into whole-pixel positions and
// picture cells. Nothing is kept between calls, so equal input gives an equal picture. Some
// results feed other functions: ClashShipTallSplash decides the tall argument of ClashShipSplash,
// and ClashExplosionFrame picks the frame whose size ClashExplosionCell gives.
const ClashPoint missileStarts[10] = {{360, 0}, {280, 0}, {320, 0}, {240, 0}, {420, 0},
                                      {200, 0}, {480, 0}, {120, 0}, {160, 0}, {480, 60}};
// 17 across and 17 down: 24 pixels a frame along the diagonal, toward the opponent.
constexpr int MISSILE_STEP = 17;

struct Cell {
    int width, height;
};
const Cell explosionCells[6][2] = {
    {{140, 160}, {110, 120}}, {{110, 120}, {70, 70}}, {{200, 120}, {152, 95}},
    {{76, 105}, {76, 105}},   {{156, 88}, {156, 88}}, {{136, 110}, {136, 110}},
};

} // namespace

bool IsGroupKind(int kind)
{
    return kind == 1 || kind == 2 || (kind >= 7 && kind <= 9) || kind == 36 || kind == 37;
}

bool IsShipKind(int kind)
{
    return kind == 20 || (kind >= 22 && kind <= 26);
}

bool IsSubmarineKind(int kind)
{
    return kind == 21 || (kind >= 27 && kind <= 29);
}

bool IsEmplacementKind(int kind)
{
    return kind == 30 || kind == 32;
}

int ClashGroupX(int g, bool wide)
{
    if (!wide)
        return 80;
    // Crosses from right to left and starts again every 150 frames: g = 0 gives 1000, g = 75 gives
    // 340, g = 149 gives -311 and g = 150 gives 1000 again. Multiplying before dividing keeps the
    // steps even.
    return g < 0 ? 1000 : 1000 - g % 150 * 1320 / 150;
}

int ClashGroupFlyOutX(int phaseTime)
{
    // Time 75 gives -320, exactly one picture width beyond the left edge.
    return 500 - phaseTime * 820 / 75;
}

ClashPoint ClashGroupShotOrigin(int x, int y, int effectType, int randomB, int randomC)
{
    if (effectType == 16 || effectType == 17 || effectType == 82)
        return {x, y};
    // Scatters the start by -5 to 4 pixels each way; the effect types above start at the exact
    // point.
    return {x - 5 + randomB % 10, y - 5 + randomC % 10};
}

ClashPoint ClashGroupAim(int x, int y, int randomB, int randomC)
{
    return {x + 150 + randomB % 20, y + 50 + randomC % 20};
}

ClashPoint ClashGroupInterceptAim(int x, int y, int randomB, int randomC)
{
    return {x + 150 + randomB % 20, y + 60 + randomC % 30};
}

ClashPoint ClashGroupInterceptBlast(int x, int y, int randomB, int randomC)
{
    return {x + 80 + randomB % 50, y - 10 + randomC % 20};
}

ClashPoint ClashGroupDrift(int frame, int hitFrame)
{
    // A negative hitFrame means no hit, hence no drift. With a hit at 20, frame 28 still gives {0,
    // 0} and frame 30 gives {12, 2}.
    const int t = hitFrame < 0 ? 0 : std::max(0, frame - hitFrame - 8);
    return {6 * t, t};
}

int ClashVesselX(int kind, int frame, int totalFrames)
{
    if (kind == 22)
        return 80;
    // A short fight begins where a long one stands at frame 75: 10500 is 75 * 140, so frame 0
    // already gives 105.
    if (totalFrames <= 150)
        return 140 - (frame * 140 + 10500) / 300;
    return 140 - frame * 140 / 300;
}

ClashPoint ClashShipAim(int x, int randomB)
{
    return {x + 2 * randomB + 12, 206};
}

bool ClashShipTallSplash(int kind, int e)
{
    return kind != 22 && (e == 13 || e == 72 || e == 73 || e == 76 || e == 77);
}

ClashPoint ClashShipSplash(int x, int randomB, bool tall)
{
    return tall ? ClashPoint{x + 2 * randomB + 68, 154} : ClashPoint{x + 2 * randomB - 60, 160};
}

ClashPoint ClashSubmarineAim(int x, int randomB, int randomC)
{
    return {x + 4 * (randomB % 40) - 8, 3 * (randomC % 10 + 57)};
}

int ClashSubmarineLaunchBackground(int effectType, int phaseTime)
{
    if (effectType == 74 || effectType == 78 || effectType == 79 || effectType == 80)
        return phaseTime >= 40 ? 1 : 0;
    if (effectType == 75)
        return phaseTime >= 45 ? 2 : phaseTime >= 22 ? 1 : 0;
    return 0;
}

bool ClashSubmarineIncomingEffect(int e)
{
    return e == 72 || e == 73 || e == 75;
}

ClashIncomingWeapon ClashSubmarineIncoming(int opponentEffectType, int t)
{
    // Starts at 23 (15) pixels a frame and loses 3 (2) every 5 frames, stopping at the bottom.
    const int start = opponentEffectType == 75 ? 23 : 15;
    const int slowing = opponentEffectType == 75 ? 3 : 2;
    int y = -40;
    // The speed never falls below 1, so the weapon cannot stop or rise before the cap. Type 75
    // reaches 270 at t = 16; the others are at 260 when t = 30.
    for (int i = 0; i < std::max(t, 0); ++i)
        y += std::max(start - i / 5 * slowing, 1);
    y = std::min(y, 270);
    // Dividing by 311 keeps the full fall of 310 pixels in frame 7.
    return {y, std::clamp((y + 40) * 8 / 311, 0, 7)};
}

ClashPoint ClashEmplacementAim(int randomB)
{
    return {2 * randomB + 72, 168};
}

ClashPoint ClashEmplacementSplash(int randomB)
{
    return {2 * randomB, 134};
}

ClashPoint ClashMissileAt(int member, int t)
{
    const ClashPoint start = missileStarts[std::clamp(member, 0, 9)];
    const int k = std::max(t, 0);
    return {start.x - MISSILE_STEP * k, start.y + MISSILE_STEP * k};
}

ClashPoint ClashMissileDrift(ClashPoint at, int frame, int hitFrame, int randomB, int randomC)
{
    const int t = std::max(frame - hitFrame, 0);
    // Jumps 12 right and 12 up at the hit, then moves 6 to 21 right and 12 to 21 up per frame.
    return {at.x + 12 + 3 * t * (2 + randomB % 6), at.y - 12 - 3 * t * (4 + randomC % 4)};
}

int ClashExplosionFrame(ClashExplosionSet set, int t)
{
    if (t < 0)
        return -1;
    int k = 8;
    if (set == CES_TALL_SPLASH) {
        // Each entry is the first time after its frame, so t = 3 gives frame 0, t = 4 gives frame
        // 1 and t = 36 gives 8, which is returned as -1.
        static const int ends[8] = {4, 8, 12, 16, 21, 26, 31, 36};
        k = static_cast<int>(std::upper_bound(ends, ends + 8, t) - ends);
    } else {
        k = set == CES_LARGE_BLAST ? t / 4 : t / 3;
    }
    return k < 8 ? k : -1;
}

void ClashExplosionCell(ClashExplosionSet set, int index, int& width, int& height)
{
    // The rows follow the order of ClashExplosionSet, so a new set needs its row in the same
    // place.
    const Cell& cell = explosionCells[std::clamp(static_cast<int>(set), 0, 5)][index ? 1 : 0];
    width = cell.width;
    height = cell.height;
}
