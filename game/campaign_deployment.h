// The state of the campaign's deployment step: which layers may receive pool troops and how many
// troops may still be placed. The turn thread waits for the deployment window on the UI hand-off event.
#pragma once
#include <cstdint>

inline constexpr int POOL_RESERVE = 1000;         // pool entry status: waiting to be placed
inline constexpr int POOL_PLACED = 1;             // pool entry status: placed on the map
// A placed entry keeps its troop slot in one byte of its order block, so only these slots are placed.
inline constexpr int POOL_PLACEABLE_SLOTS = 256;
inline constexpr uint16_t POOL_KEPT_FLAGS = 0xDE96;   // flags a troop keeps when it enters the pool
inline constexpr uint8_t DEPLOY_GROUND_LAYERS = 0x08;
inline constexpr uint8_t DEPLOY_AIR_LAYERS = 0x07;    // with an airport
inline constexpr uint8_t DEPLOY_SEA_LAYERS = 0x30;    // with a port

struct CampaignDeploymentBlock {
    uint8_t active = 0;           // 1 while the deployment step runs
    uint8_t layerMask = 0;        // bit L: AltitudeLayer L may receive troops
    int32_t allowed = 0;          // troops that may be placed in this step
    int32_t remaining = 0;        // troops still to place
    int32_t answer = 0;           // the window's answer, kept for a wait that begins after it
};
