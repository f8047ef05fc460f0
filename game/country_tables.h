// The countries of the game in play: their records, the production type each produces from, and the
// movement-cost maps from each one's home hex.
#pragma once
#include "country.h"
#include "game_blocks.h"
#include "product_type.h"
#include "references.h"

struct CountryTables {
    CountryRecord countries[COUNTRY_COUNT]{};
    ProductionTypeRecord productionTypes[COUNTRY_COUNT]{};
    CountryCostCache costCaches[COUNTRY_COUNT];
};
