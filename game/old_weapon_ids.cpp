// The conversion tables of the older production-type files: rows of (old id + 1, new id), scanned
// from the start; the first row of an old id decides.
#include "old_weapon_ids.h"
#include <cstddef>
#include <cstdint>

namespace {

struct OldIdRow {
    int16_t oldIdPlusOne;
    int16_t newId;
};

const OldIdRow tableA[] = {
    {1, 6}, {2, 7}, {3, 23}, {4, 67}, {5, 77}, {6, 86}, {7, 106}, {8, 140}, {9, 28}, {10, 2}, {11, 5}, {12, 14},
    {502, 1224}, {502, 3301},
};
const OldIdRow tableB[] = {
    {1, 6}, {2, 7}, {3, 23}, {4, 24}, {5, 67}, {6, 77}, {7, 86}, {8, 106}, {9, 140}, {10, 28},
};
const OldIdRow tableC[] = {
    {2, 7},
};

template <size_t N>
int Convert(const OldIdRow (&table)[N], int oldId)
{
    for (const OldIdRow& row : table) {
        if (row.oldIdPlusOne == oldId + 1)
            return row.newId > 0 ? row.newId + 1 : row.newId;
    }
    return 0;
}

} // namespace

int GetOldWeaponIdA(int oldId)
{
    return Convert(tableA, oldId);
}

int GetOldWeaponIdB(int oldId)
{
    return Convert(tableB, oldId);
}

int GetOldWeaponIdC(int oldId)
{
    return Convert(tableC, oldId);
}
