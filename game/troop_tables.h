// Every country's troops, its missiles in flight (code 100 + country) and its list of the last lost troops.
#pragma once
#include "country.h"
#include "game_blocks.h"
#include "references.h"
#include <memory>

struct TroopTables {
    TroopTable troops[COUNTRY_COUNT];
    TroopTable missiles[COUNTRY_COUNT];
    std::unique_ptr<LostTroopRecord[]> lostTroops[COUNTRY_COUNT];   // 100 each
};
