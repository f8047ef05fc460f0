// The fire renderers' geometry.
#include "clash_view_fire.h"
#include <algorithm>
#include <cstdint>

int ClashFireScale(int size)
{
    static const int scales[4] = {100, 85, 70, 55};
    return scales[std::clamp(size, 0, 3)];
}

ClashPoint ClashFireOrigin(int effectType, int effectX, int effectY, int opponentBackground, int x, int y, int size,
                           bool corrected)
{
    // These two types pack two offsets into each value: the low 16 bits for background 60, the
    // high 16 for the others. The int16_t cast restores the sign, so a half of 0xFFF6 becomes -10.
    if (effectType == 23 || effectType == 27) {
        const bool sky = opponentBackground == 60;
        effectX = sky ? static_cast<int16_t>(effectX & 0xFFFF) : static_cast<int16_t>((effectX >> 16) & 0xFFFF);
        effectY = sky ? static_cast<int16_t>(effectY & 0xFFFF) : static_cast<int16_t>((effectY >> 16) & 0xFFFF);
    }
    static const ClashPoint corrections[4] = {{0, 0}, {-2, -2}, {-4, -4}, {-8, -7}};
    const int scale = ClashFireScale(size);
    const ClashPoint d = corrected ? corrections[std::clamp(size, 0, 3)] : ClashPoint{0, 0};
    // Adding 50 before dividing rounds a positive offset to the nearest pixel: effectX 30 at size
    // 1 gives (2550 + 50) / 100 = 26, and the correction of -2 makes it 24.
    return {x + (scale * effectX + 50) / 100 + d.x, y + (scale * effectY + 50) / 100 + d.y};
}

// The distance is the square of a floored step, so the missile accelerates: at t = 10 the step is
// 16 and the distance 256, or 25 and 625 when wide. It is capped at 1 << 20.
int ClashAirMissileDistance(int t, bool wide)
{
    if (t <= 0)
        return 0;
    // In tenths of thousandths so that the floor is exact: 1.69 = 16900 / 10000.
    const long long step = static_cast<long long>(t) * (wide ? 25350 : 16900) / 10000;
    return static_cast<int>(std::min<long long>(step * step, 1 << 20));
}

int ClashTrailOpacity(int t)
{
    if (t < 0)
        return 0;
    if (t < 16)
        return 16;
    // Opacity falls from 16 to 12 at t = 16, then by about two every three frames: 10 at t = 18, 1
    // at t = 32 and 0 from t = 33.
    return std::max(0, 12 + 2 * (15 - t) / 3);
}

bool ClashHasFireRenderer(int e)
{
    // Indexed by effect type, so a new type needs an entry here and a larger bound in the return
    // below. Types 33, 64, 81 and 83 are false although ClashImpactOf gives them a landing rule.
    static const bool drawn[84] = {
        // 0..9: air missiles, heavy missiles, the gun pod
        false, true, true, true, false, false, true, true, true, true,
        // 10..19: bombs, the torpedo drop, guns, cannon
        false, true, true, true, false, false, true, true, true, true,
        // 20..29
        false, true, true, true, true, true, true, true, false, false,
        // 30..39: the cruise missile, launches
        false, true, true, false, false, false, true, true, true, true,
        // 40..49
        true, true, true, true, true, true, false, false, false, false,
        // 50..59: ship missiles, slanted and low launches
        false, true, true, true, true, false, true, true, true, true,
        // 60..69
        false, true, true, true, false, false, true, true, true, true,
        // 70..79: submarine launches and torpedoes
        true, true, true, true, true, true, true, true, true, true,
        // 80..83: the beam
        true, false, true, false,
    };
    return e >= 0 && e < 84 && drawn[e];
}
