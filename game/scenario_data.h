// What a scenario brings beside its map: the briefing and result texts and pictures.
#pragma once
#include "game_blocks.h"
#include <cstdint>
#include <vector>

struct ScenarioData {
    ScenarioTextRecord text{};
    std::vector<uint8_t> pictures[2];   // briefing, result
};
