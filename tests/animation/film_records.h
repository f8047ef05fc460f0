// Two sides of a small ground fight for the film tests: ten members each, two lost, three hits.
#pragma once
#include "clash_view_units.h"
#include "fight_record.h"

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
