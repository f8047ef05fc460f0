// The game object's catalogue block: the master data read at start-up (terrains, armaments, weapons,
// production types, presets, anthems) and the background music found in the bgm folder. The game's
// lookups (GetTerrain, GetWeapon, ...) read it; loaders and editors fill it.
#pragma once
#include "catalogue_records.h"
#include "presets.h"
#include "product_type.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct CatalogueBlock {
    std::vector<TerrainRecord> terrains;
    int32_t specialTerrainIndices[15] = {};           // numbers 1..15 at 0..14
    std::vector<ArmamentRecord> armaments[3];         // CatalogueRange: built in, carried, user
    std::vector<uint16_t> armamentIndex = std::vector<uint16_t>(ARMAMENT_ID_LIMIT);   // id -> 1-based index
    std::vector<WeaponRecord> weapons[3];
    std::vector<uint16_t> weaponIndex = std::vector<uint16_t>(WEAPON_ID_LIMIT);
    std::vector<ProductionTypeRecord> productionTypes;
    std::vector<ProductionTypeRecord> userProductionTypes;
    std::array<RulePresetRecord, RULE_PRESET_COUNT> rulePresets;
    std::array<CompositionPresetRecord, COMPOSITION_PRESET_COUNT> compositionPresets;
    std::vector<std::string> anthemNames;
    std::vector<std::string> anthemWaveFiles;
    std::vector<std::string> bgmFileNames;            // filled by the bgm folder scan
    std::vector<std::string> bgmPaths;
};
