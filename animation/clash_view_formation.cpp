// The formation painter's tables and motion.
#include "clash_view_formation.h"
#include <cmath>

namespace {

// Turns a formation member's number and a frame into a place, a size and a sheet cell: a table
// lookup, then shifts added on top. On a wide surface a straight path replaces the table position;
// the bobbing offset and a destroyed member's drift are added after it. ClashBobbing runs first,
// because its result is an argument of ClashFormationPlaceOf. Nothing is stored between calls.
struct Point {
    int x, y;
};
struct Cell {
    int x, y, width, height;
};

const int sizes[10] = {0, 0, 1, 1, 2, 2, 3, 3, 3, 3};
const Cell cells[2][4] = {
    {{0, 0, 160, 80}, {160, 0, 136, 68}, {160, 68, 112, 56}, {0, 80, 88, 44}},
    {{0, 0, 220, 80}, {220, 0, 188, 68}, {220, 68, 154, 56}, {0, 80, 122, 44}},
};
const Point positions[2][10] = {
    {{320, 162}, {88, 146}, {272, 144}, {242, 129}, {40, 128}, {10, 113}, {360, 62}, {296, 48}, {128, 46}, {64, 32}},
    {{280, 162}, {68, 146}, {252, 144}, {222, 129}, {20, 128}, {0, 113}, {340, 62}, {276, 48}, {108, 46}, {44, 32}},
};
const Point wideStart[2][10] = {
    {{1316, 162}, {1084, 146}, {1268, 144}, {1238, 129}, {1036, 128}, {1000, 113}, {1352, 62}, {1288, 48},
     {1056, 46}, {992, 32}},
    {{776, 162}, {564, 146}, {748, 144}, {718, 129}, {516, 128}, {496, 113}, {836, 62}, {772, 48}, {604, 46}, {540, 32}},
};
const Point wideEnd[10] = {{-160, 162}, {-400, 146}, {-130, 144}, {-160, 129}, {-360, 128},
                           {-390, 113}, {-88, 62},   {-160, 48},  {-380, 46},  {-440, 32}};
const Point explosionOffsets[4] = {{28, -32}, {18, -42}, {-2, -50}, {0, -40}};
constexpr double PI = 3.14159265358979323846;

} // namespace

bool IsFormationKind(int kind)
{
    return kind == 0 || kind == 3 || kind == 4 || kind == 6;
}

int ClashBobbing(int frame, bool alive, int memberFrame, int randomB, int randomC)
{
    // For a destroyed member the time no longer depends on frame, so the offset freezes at one
    // value.
    const int t = alive ? frame - 2 * randomB : memberFrame + randomB;
    const int h = t % 270;   // keeps the sign of t
    int offset = 0;
    // Steps 1 to 37 rise toward 6, 38 to 74 hold 6 and 75 to 112 fall back to 0. Steps outside 1
    // to 149, negative ones included, give 0.
    if (h >= 1 && h <= 149) {
        const int within = h % 150;
        const double a = within * 2 * PI / 150;
        switch (within * 4 / 150) {
        case 0: offset = static_cast<int>(6 * std::sin(a)); break;
        case 1: offset = 6; break;
        case 2: offset = static_cast<int>(-6 * std::cos(a)); break;
        default: offset = 0; break;
        }
    }
    return randomC % 2 == 0 ? -offset : offset;
}

ClashFormationPlace ClashFormationPlaceOf(int kind, int member, int frame, bool wide, bool opponentPrelude,
                                          int bobbing, int destroyedFrame)
{
    const int table = kind == 3 ? 1 : 0;
    const int m = member < 0 ? 0 : member > 9 ? 9 : member;
    const int size = sizes[m];
    const Cell& cell = cells[table][size];
    Point at = positions[table][m];
    if (wide) {
        const int g = opponentPrelude ? frame - 75 : frame;
        const Point start = wideStart[table][m];
        const Point end = table == 1 ? positions[1][m] : wideEnd[m];
        if (g < 0) {
            at = start;
        } else {
            // Multiplying before dividing keeps the whole-number steps fine: kind 0, member 0 at g
            // = 75 gives 1316 - 1476 * 75 / 150 = 578. The modulo restarts the path after 150
            // frames.
            at.x = start.x + (end.x - start.x) * (g % 150) / 150;
            at.y = start.y + (g % 150) * (end.y - start.y) / 150;
        }
    }
    at.y += bobbing;
    if (destroyedFrame >= 0 && frame - destroyedFrame > 8) {
        at.x += (frame - destroyedFrame - 8) * 8;
        at.y += (frame - destroyedFrame - 8) * 4;
    }
    return {at.x, at.y, cell.x, cell.y, cell.width, cell.height, size};
}

void ClashFormationExplosionOffset(int size, int& dx, int& dy)
{
    const Point& offset = explosionOffsets[size < 0 ? 0 : size > 3 ? 3 : size];
    dx = offset.x;
    dy = offset.y;
}
