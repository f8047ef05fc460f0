// What the person has picked on the map and in the lists: the selected troop, and the cursors of the
// "next troop" and "next building" steps.
#pragma once
#include <cstdint>

struct SelectionState {
    int32_t country = -1;        // the selected troop, -1 none
    int32_t slot = -1;
    int32_t nextTroop = -1;      // the slot the next-troop step last showed
    int32_t nextBuilding = -1;   // the building index the next-building step last showed
};
