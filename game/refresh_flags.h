// Flags that ask for work once the current step is done: the turn statistics and the supply lines to
// be brought up to date, and whether the game changed since it was last saved.
#pragma once
#include <cstdint>

struct RefreshFlags {
    uint8_t statisticsChanged = 0;
    uint8_t supplyLinesDirty = 0;     // a building changed hands, a headquarters left or a road was built
    uint8_t unchangedSinceSave = 0;   // 1 right after a save or load; any command clears it
};
