// The one game object: catalogues, map, countries, troops, rules, turn state and settings.
//
// Several areas of the object are written side by side; each keeps its members in its own section
// below, and its operations in its own source files (game_<area>.cpp).
#pragma once
#include "app.h"
#include "datapath.h"
#include <vector>
#include <cstdint>
#include <array>
#include "producttype.h"
#include "presets.h"
#include "catalogue_records.h"
#include <string>

class VRHCGame : public VRHCGameBase {
public:
    VRHCGame();
    ~VRHCGame() override;
    VRHCGame(const VRHCGame&) = delete;
    VRHCGame& operator=(const VRHCGame&) = delete;

    // out = the program folder, the sub-folder of kind, then fileName.
    static std::string& BuildDataPath(std::string& out, const char* fileName, int kind);
    // Tests point the program folder at a fixture folder (ending in a backslash); empty restores it.
    static void OverrideProgramFolder(const std::string& folder);

    // ---- catalogues and master data ----
    // Readers of the master data; a missing land.dat, warm.dat or weapon.dat shows its warning and
    // throws qfCError. Rows with ids outside their range are refused and reported once per file.
    void LoadTerrain();
    void LoadArmaments(bool user);
    void LoadWeapons(bool user);
    void LoadProductionTypes();
    void LoadUserProductionTypes();
    void LoadRulePresets();
    void LoadCompositionPresets();
    void LoadAnthemList();
    // Writers replace their file only when the whole file was written; false on any failure.
    bool SaveUserArmaments(const char* path) const;
    bool SaveUserWeapons(const char* path, int idOffset) const;
    bool SaveBuiltinProductionTypes() const;
    bool SaveUserProductionTypes() const;
    bool SaveRulePreset(int index) const;
    bool SaveCompositionPreset(int number);

    // Catalogue lookups; null for an id without a record.
    const TerrainRecord* GetTerrain(int id) const;
    int GetTerrainCount() const { return static_cast<int>(terrains.size()); }
    // Special terrain index 1..15; 0 for any other number.
    int GetSpecialTerrainIndex(int number) const;
    ArmamentRecord* GetArmament(int id);
    const ArmamentRecord* GetArmament(int id) const;
    WeaponRecord* GetWeapon(int id);
    const WeaponRecord* GetWeapon(int id) const;
    // The first armament named name / subName: built in, carried, then (when asked) user; 0 = none.
    int FindArmamentId(const char* name, const char* subName, bool searchUser, int excludedId) const;

    // Production type n: below 150 the built-in vector, from 150 the user vector; null when absent.
    ProductionTypeRecord* GetProductionType(int number);
    RulePresetRecord& GetRulePreset(int index) { return rulePresets[static_cast<size_t>(index)]; }
    void StoreRulePreset(int index, const RulePresetRecord& preset);
    CompositionPresetRecord* FindCompositionPreset(int number);
    void GetAnthemWaveFile(int index, std::string& out) const;
    static int GetAiStanceCount() { return 3; }
    static const char* GetAiStanceName(int index);

    uint8_t simpleMode = 0;                           // 1 = the smaller tables and menus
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

    // ---- game object: construction, set-up, settings ----

    // ---- random pool and grids ----
};

// The game object of the application, or null before it exists.
inline VRHCGame* GetGame()
{
    return static_cast<VRHCGame*>(theApp.game);
}
