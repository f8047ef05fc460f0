// The orders of the information windows' lists: the production list, the troop lists and the
// destroyed-troop lists, with the keys they were sorted by.
#pragma once
#include "references.h"
#include <cstdint>
#include <vector>

struct ListOrderBlock {
    std::vector<int32_t> production;                  // weapon ids
    int32_t productionType = 0;                       // the production type the list was built from
    int32_t productionSortKey = 0;
    std::vector<int32_t> troops[COUNTRY_COUNT + 1];   // countries 0..8: PackTroopId({country, slot})
    std::vector<int32_t> destroyed[COUNTRY_COUNT];    // PackWordPair(country, index), 100 each
    int32_t destroyedSortColumn = 0;
    uint8_t destroyedSortDescending = 0;
};
