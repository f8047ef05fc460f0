// Two sides of a small ground fight for the film tests: ten members each, two lost, three hits; and a
// whole film painted as the draw thread paints it.
#pragma once
#include "clash_view_paint.h"
#include "clash_view_units.h"
#include "fight_record.h"
#include <vector>

inline void FillFilmRecords(ClashViewUnitRecord (&units)[2], ClashViewFightRecord (&records)[2])
{
    for (int s = 0; s < 2; ++s) {
        units[s] = {};
        units[s].weaponId = static_cast<uint16_t>(1 + s);
        units[s].kind = 10;
        units[s].singlePicture = 1;
        units[s].pictureNumber = 1;
        units[s].effects[0] = {19, 4, 28};
        records[s] = {};
        records[s].country = s;
        records[s].layer = 3;
        records[s].terrainId = 2;
        records[s].membersBefore = 10;
        records[s].membersAfter = 8;
        records[s].hits = 3;
        records[s].unit = &units[s];
    }
}

// Paints every frame of the film on both sides in the draw thread's order, without pictures; the
// sounds asked for go to sound.
inline void PaintWholeFilm(ClashViewFilm& film, void (*sound)(int side, int slot))
{
    ClashPictureCache cache;
    ClashSideSlots slots[2];
    ClashPaintContext context{film, slots, cache, sound};
    std::vector<uint16_t> memory(static_cast<size_t>(CLASH_WIDE_WIDTH) * CLASH_HEIGHT);
    for (int frame = 0; frame < film.totalFrames; ++frame)
        for (int side = 0; side < 2; ++side) {
            const int width = film.wide[side] ? CLASH_WIDE_WIDTH : CLASH_WIDTH;
            ClashSurface surface{memory.data(), width, CLASH_HEIGHT, width, side == 0};
            ClashPaintSide(context, side, frame, surface, nullptr);
        }
}
