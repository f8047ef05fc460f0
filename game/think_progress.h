// The computer player's progress through one side's troops, reported in steps of a few percent.
#pragma once
#include <cstdint>

struct ThinkProgressBlock {
    int32_t total = 0;          // the side's used troop slots
    int32_t done = 0;
    int32_t lastReported = 0;   // percent
};
