// The rotor painter's tables and motion.
#include "clash_view_rotor.h"
#include <algorithm>
#include <cmath>

namespace {

struct Point {
    int x, y;
};
struct Cell {
    int x, y, width, height;
};

// Indexed by member; the value picks the entry in both cells and explosionOffsets, so the three
// tables must stay in step.
const int sizes[10] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3};
const Cell cells[4] = {{0, 0, 160, 80}, {160, 0, 136, 68}, {160, 272, 112, 56}, {0, 320, 88, 44}};
const Point positions[10] = {{320, 150}, {88, 134}, {272, 118}, {232, 104}, {40, 102},
                             {0, 88},    {352, 77}, {296, 69},  {120, 66},  {64, 58}};
const Point explosionOffsets[4] = {{28, -15}, {18, -24}, {20, -6}, {12, -19}};
constexpr double PI = 3.14159265358979323846;

// The % operator keeps the sign of the dividend, so -1 with divisor 4 would give -1; this returns
// 3, a valid frame index.
int PositiveRemainder(int value, int divisor)
{
    const int r = value % divisor;
    return r < 0 ? r + divisor : r;
}

} // namespace

int ClashRotorHover(int frame, bool alive, int memberFrame, int randomB, int randomC)
{
    const int t = PositiveRemainder((alive ? frame : memberFrame) + randomB, 120);
    int offset = 0;
    // One full sine wave over 45 frames at 8 degrees each, then rest. The cast truncates, so the
    // offset never passes 2 pixels: t = 71 gives 88 degrees and 2.99, hence 2.
    if (t >= 60 && t <= 105)
        offset = static_cast<int>(3 * std::sin((t - 60) % 45 * 8 * PI / 180));
    return randomC % 2 == 0 ? -offset : offset;
}

ClashRotorPlace ClashRotorPlaceOf(int member, int frame, int randomA, int hover)
{
    const int m = std::clamp(member, 0, 9);
    const Cell& cell = cells[sizes[m]];
    // Selects one of four stacked frames: member 6 has size 2, so rotor 3 reads from row 272 + 3 *
    // 56 = 440.
    const int rotor = PositiveRemainder(frame + randomA, 4);
    return {positions[m].x, positions[m].y + hover, cell.x, cell.y + rotor * cell.height, cell.width, cell.height,
            sizes[m]};
}

void ClashRotorExplosionOffset(int size, int& dx, int& dy)
{
    const Point& offset = explosionOffsets[std::clamp(size, 0, 3)];
    dx = offset.x;
    dy = offset.y;
}
