// Making scenario and map files, carried-weapon blocks and campaign containers from records held in
// memory, with the same record definitions the program reads them with.
#pragma once
#include "carried_weapons.h"
#include "scenario_format.h"
#include <cstdint>
#include <string>
#include <vector>

// A whole map or scenario. Each section is written with the stored record size of storedSizes
// (0 = the full record), so that older, shorter records can be made as well.
struct ScenarioImage {
    int version = SCENARIO_VERSION_CURRENT;
    ScenarioTextRecord texts{};
    MapHeaderRecord header{};
    CountrySetupRecord countries[SCENARIO_SETUP_COUNT]{};
    RuleSetRecord rules{};
    std::vector<ScenarioHexRecord> hexes;                 // width x height, row by row
    std::vector<PlaceNameRecord> placeNames;
    std::vector<TroopRecord> troops[SCENARIO_TROOP_LISTS];
    std::vector<ProductionTypeRecord> productionTypes;    // countries 0..7
    std::vector<uint8_t> tenByteRecords;                  // 10 bytes each
    std::vector<uint8_t> pictures[2];                     // briefing, result
    CarriedWeaponsImage carried;
    int storedSizes[SS_USED_COUNT] = {};
};

std::vector<uint8_t> WriteScenarioImage(const ScenarioImage& scenario);

// A campaign container: the campaign record (at most CAMPAIGN_RECORD_SIZE bytes) and up to 50 map
// images.
std::vector<uint8_t> WriteCampaignImage(const std::vector<uint8_t>& record, const std::vector<std::vector<uint8_t>>& maps);

// Writes bytes to path; false with the reason.
bool WriteBytesToFile(const char* path, const std::vector<uint8_t>& bytes, std::string& error);
