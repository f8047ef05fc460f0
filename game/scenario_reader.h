// Reading scenario and map files: the section reader over a file or an image in memory, and the
// loader that turns one into the game's texts, countries, rules, cells, occupancy and troops.
//
// Every file is outside input: the section table, every stored size and count, the map's size and
// the texts are checked before anything is copied, and a file that does not fit is refused with a
// reason (GetError) instead of being read beyond a destination.
#pragma once
#include "country.h"
#include "map_cell.h"
#include "scenario_format.h"
#include <memory>
#include <string>
#include <vector>

class VRHCGame;

// Where the reader puts each section; a null destination skips the section.
struct ScenarioReadRequest {
    ScenarioTextRecord* texts = nullptr;
    MapHeaderRecord* mapHeader = nullptr;
    CountrySetupRecord* countries = nullptr;               // SCENARIO_SETUP_COUNT records
    RuleSetRecord* rules = nullptr;
    ScenarioHexRecord* hexes = nullptr;                    // MAP_MAX_HEXES records
    PlaceNameRecord* placeNames = nullptr;                 // PLACE_NAME_SLOTS records
    TroopRecord* troopLists[SCENARIO_TROOP_LISTS] = {};    // TROOP_SLOTS records each
    ProductionTypeRecord* productionTypes = nullptr;       // SCENARIO_SETUP_COUNT records
    std::vector<uint8_t>* tenByteRecords = nullptr;        // resized to the stored count x 10
    int version = -1;                                      // found by the read: 1..4
    int hexCount = 0;                                      // hex records the file holds
    // The game whose composition preset 0 an old file's countries take and whose simple mode narrows
    // its rules; without one they are read as stored.
    VRHCGame* game = nullptr;
};

class ScenarioFileReader {
public:
    explicit ScenarioFileReader(const ScenarioReadRequest& request) : request(request) {}

    // Fill the destinations; false, with the reason, for a file that cannot be read or is refused.
    bool Read(const char* path);
    bool ReadFromMemory(const uint8_t* image, size_t size);

    // In simple mode: the rules of simple-mode preset 0; a file's preset 23 keeps its number and
    // its search, experience, misfire, critical-hit, interception and day/night options.
    static void ApplySimpleRules(const VRHCGame* game, RuleSetRecord& rules);

    const ScenarioReadRequest& GetRequest() const { return request; }
    int GetVersion() const { return request.version; }
    const std::string& GetError() const { return error; }

private:
    bool Refuse(const std::string& reason);
    bool ReadHeader(const uint8_t* image, size_t size);
    bool ReadSections(const uint8_t* image, size_t size);
    bool ReadRecords(const uint8_t* image, size_t size, int section, void* destination, int capacity,
                     bool largerAllowed, int* countRead);
    bool CheckTexts() const;
    bool CheckPositions();

    ScenarioReadRequest request;
    ScenarioFileHeader header{};
    int entries = 0;
    int mapSize[2] = {};   // width and height of the map header just read
    std::string error;
};

// A whole map file in memory; false with the reason for the player.
bool ReadMapFileBytes(const char* path, std::vector<uint8_t>& bytes, std::string& error);

// The rules of the game's simple-mode preset 0, keeping the file's number and its six kept options
// when the file's preset number is keptNumber.
void MergeSimpleRules(const VRHCGame& game, RuleSetRecord& rules, int keptNumber);

// The bytes of one section (the briefing and result pictures); empty when the file has none. False,
// with out empty, when the image is not a scenario file or the section lies outside it.
bool ReadScenarioSectionFromMemory(const uint8_t* image, size_t size, int section, std::vector<uint8_t>& out);
bool ReadScenarioSection(const char* path, int section, std::vector<uint8_t>& out);
bool ReadScenarioBriefingPicture(const uint8_t* image, size_t size, std::vector<uint8_t>& out);
bool ReadScenarioResultPicture(const uint8_t* image, size_t size, std::vector<uint8_t>& out);

// The game's areas a map load fills (VRHCGame::GetLoadTargets).
struct ScenarioLoadTargets {
    ScenarioTextRecord* texts = nullptr;
    MapHeaderRecord* mapHeader = nullptr;
    CountryRecord* countries = nullptr;                    // COUNTRY_COUNT
    RuleSetRecord* rules = nullptr;
    MapCellRecord* cells = nullptr;                        // MAP_MAX_HEXES
    OccupancyCell* occupancy = nullptr;                    // MAP_MAX_HEXES
    PlaceNameRecord* placeNames = nullptr;
    TroopRecord* troopLists[COUNTRY_COUNT] = {};
    ProductionTypeRecord* productionTypes = nullptr;       // COUNTRY_COUNT
    char (*anthemFiles)[ANTHEM_PATH_LENGTH] = nullptr;     // COUNTRY_COUNT, in the turn state
    std::vector<uint8_t>* pictures[2] = {};                // briefing, result
};

class ScenarioLoader {
public:
    ScenarioLoader(VRHCGame& game, const ScenarioLoadTargets& targets);
    ~ScenarioLoader();
    ScenarioLoader(const ScenarioLoader&) = delete;
    ScenarioLoader& operator=(const ScenarioLoader&) = delete;

    bool LoadFromFile(const char* path);
    bool LoadFromMemory(const uint8_t* image, size_t size);

    // The reader's destinations: the game's areas, the loader's own setups and hex records.
    void BuildReadRequest(ScenarioReadRequest& request);
    // Countries, production types, anthems and hexes into the game; false for values outside the
    // catalogue or the tables (terrain ids, owners, bridge links, controls, troop limits).
    bool ConvertToGame();

    int GetVersion() const { return version; }
    const std::string& GetError() const { return error; }
    const CountrySetupRecord& GetSetup(int country) const { return setups[country]; }

private:
    bool Refuse(const std::string& reason);
    bool CheckSetups();
    bool CheckHexes();
    void ConvertCountry(int country);

    VRHCGame& game;
    ScenarioLoadTargets targets;
    CountrySetupRecord setups[SCENARIO_SETUP_COUNT]{};
    std::unique_ptr<ScenarioHexRecord[]> hexes;
    int version = -1;
    std::string error;
};
