// The running campaign: its record, the pool of the campaign country's troops carried from map to map,
// and the map to load next.
#pragma once
#include "game_blocks.h"
#include "troop.h"
#include <cstdint>
#include <memory>

struct CampaignState {
    CampaignStateRecord state{};
    std::unique_ptr<TroopRecord[]> pool;   // 1000
    int32_t poolCount = 0;
    int32_t nextMapIndex = -1;
};
