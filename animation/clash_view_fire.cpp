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
    if (effectType == 23 || effectType == 27) {
        const bool sky = opponentBackground == 60;
        effectX = sky ? static_cast<int16_t>(effectX & 0xFFFF) : static_cast<int16_t>((effectX >> 16) & 0xFFFF);
        effectY = sky ? static_cast<int16_t>(effectY & 0xFFFF) : static_cast<int16_t>((effectY >> 16) & 0xFFFF);
    }
    static const ClashPoint corrections[4] = {{0, 0}, {-2, -2}, {-4, -4}, {-8, -7}};
    const int scale = ClashFireScale(size);
    const ClashPoint d = corrected ? corrections[std::clamp(size, 0, 3)] : ClashPoint{0, 0};
    return {x + (scale * effectX + 50) / 100 + d.x, y + (scale * effectY + 50) / 100 + d.y};
}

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
    return std::max(0, 12 + 2 * (15 - t) / 3);
}

bool ClashHasFireRenderer(int e)
{
    return (e >= 1 && e <= 3) || (e >= 16 && e <= 19) || (e >= 21 && e <= 27) || e == 61 || e == 63;
}
