// The troops of the current country that move together as one group.
#pragma once
#include <cstdint>
#include <vector>

struct TroopGroupBlock {
    std::vector<int32_t> slots;
    uint8_t mode = 0;
    uint16_t confirmed = 0;
};
