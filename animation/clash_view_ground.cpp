// The ground painter's tables and motion.
#include "clash_view_ground.h"
#include <algorithm>
#include <initializer_list>

namespace {

// Places ground members by looking up one of four layouts for the kind and then shifting the
// result for the prelude, the blinding shot and the background. ClashGroundAimsUp is asked first
// and its answer passed in, where it moves the cell one row down the sheet. The explosion offsets
// come from the same layout, so a blast fits the picture it belongs to. No state is kept.
struct Point {
    int x, y;
};
struct Cell {
    int x, y, width, height;
};
struct Table {
    Cell cells[2];
    Point positions[10];
    Point explosions[2];
};

const int sizes[10] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1};
const Table tables[4] = {
    {{{0, 0, 160, 80}, {160, 0, 136, 68}},
     {{16, 186}, {320, 186}, {176, 180}, {304, 168}, {48, 162}, {184, 152}, {330, 138}, {24, 135}, {136, 127}, {280, 120}},
     {{0, -40}, {0, -27}}},
    {{{0, 0, 160, 160}, {160, 0, 136, 136}},
     {{16, 112}, {176, 108}, {336, 104}, {60, 100}, {304, 100}, {184, 100}, {360, 88}, {24, 80}, {136, 72}, {280, 64}},
     {{0, 40}, {0, 30}}},
    {{{0, 0, 220, 80}, {220, 0, 188, 68}},
     {{-10, 186}, {294, 186}, {150, 180}, {278, 168}, {22, 162}, {158, 152}, {304, 138}, {-2, 135}, {110, 127}, {254, 120}},
     {{30, -40}, {26, -27}}},
    {{{0, 0, 220, 160}, {220, 0, 188, 136}},
     {{0, 112}, {160, 108}, {320, 104}, {44, 100}, {288, 100}, {168, 100}, {344, 88}, {8, 80}, {120, 72}, {264, 64}},
     {{30, 40}, {26, 30}}},
};

const Table& TableOf(int kind)
{
    switch (kind) {
    case 11: return tables[1];
    case 14:
    case 15: return tables[2];
    case 16: return tables[3];
    default: return tables[0];
    }
}

bool In(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

bool IsGroundKind(int kind)
{
    return kind >= 10 && kind <= 16;
}

bool ClashGroundAimsUp(int kind, int effectType, int opponentBackground)
{
    if (kind == 12)
        return opponentBackground == 60 && (effectType == 23 || effectType == 27 || (effectType >= 36 && effectType <= 45));
    if (kind == 13 || kind == 15)
        return In(effectType, {22, 31, 32, 51, 52});
    return false;
}

ClashGroundPlace ClashGroundPlaceOf(int kind, int member, int frame, bool prelude, bool aimsUp, bool blinding,
                                    int background)
{
    const Table& table = TableOf(kind);
    const int m = std::clamp(member, 0, 9);
    const int size = sizes[m];
    const Cell& cell = table.cells[size];
    ClashGroundPlace place{table.positions[m].x, table.positions[m].y, cell.x, cell.y, cell.width, cell.height, size};
    if (aimsUp)
        place.cellY += cell.height;
    // A tank prelude slides the members in from 500 pixels away over its 75 frames.
    if (prelude)
        place.x += (37500 - 500 * std::clamp(frame, 0, 75)) / 75;
    // The shift begins at frame 19 with (1800 - 1900) / 57 = -1 and reaches -5700 / 57 = -100 at
    // frame 75, so the constant takes over without a jump.
    if (blinding && frame > 75)
        place.x -= 100;
    else if (blinding && frame >= 19)
        place.x += (1800 - 100 * frame) / 57;
    // The two deep backgrounds hide the members' lowest rows.
    if (background == 28 || background == 29)
        place.cellHeight -= 20 * (size == 0 ? 100 : 85) / 100;
    // On the deep backgrounds the cell is now 20 rows shorter for size 0 and 17 for size 1. The
    // place's y is unchanged, so the rows are lost at the bottom.
    return place;
}

void ClashGroundExplosionOffset(int kind, int size, int& dx, int& dy)
{
    const Point& offset = TableOf(kind).explosions[std::clamp(size, 0, 1)];
    dx = offset.x;
    dy = offset.y;
}
