// The fill-phase question to the local player: what a troop's service would add, and what the
// player accepted. Filled by the turn thread, answered by the fill dialog through its event.
#pragma once
#include <cstdint>

struct FillRequestRecord {
    int32_t country = 0;
    int32_t slot = 0;
    int32_t replenishCount = 0;   // members that would be added, 0 = none offered
    int32_t repairAmount = 0;     // strength that would be restored, 0 = none offered
    uint8_t fromCarrier = 0;      // 1 when the carrier serves the troop
    uint8_t acceptReplenish = 0;  // set by the dialog
    uint8_t acceptRepair = 0;     // set by the dialog
};
