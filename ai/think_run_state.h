// What one run of the think engine shares with its actions: the moves put off until after the script
// (the deferred list) and how an aircraft may refuel after its move (the fuel-return state).
#pragma once
#include <cstdint>
#include <vector>

struct DeferredActionRecord {
    uint16_t country;
    uint16_t slot;
    int32_t col;
    int32_t row;
    int32_t purpose;   // AiPurpose
    int32_t targetCountry;
    int32_t targetSlot;
};

// How the troop being scripted can refuel, set per troop before its actions run.
enum FuelReturnState : int32_t {
    FRS_NONE = 0,              // not an aircraft, or no refuelling in reach: no fuel check
    FRS_BUILDING = 1,          // a refuelling building is in reach
    FRS_CARRIER = 2,           // an own carrier with supply ammunition is in reach
    FRS_SUPPLIER = 3,          // an own troop that can supply it is in reach
};

struct ThinkRunState {
    std::vector<DeferredActionRecord> deferred;
    int32_t fuelReturnState = FRS_NONE;
};
