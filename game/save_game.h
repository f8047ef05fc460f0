// The saved-game stream: signatures and versions, the stored sizes and limits of its items, and the
// preview the load dialogs read without loading the game.
#pragma once
#include "building.h"
#include "country.h"
#include "game_blocks.h"
#include "map_cell.h"
#include "product_type.h"
#include "random_pool.h"
#include "rule_set.h"
#include "troop.h"
#include <cstdint>
#include <string>
#include <vector>

class VRHCGame;

inline constexpr int SAVE_SIGNATURE_LENGTH = 16;
inline constexpr char SAVE_SIGNATURE_LOCAL[] = "VARNHOLD2DXGDE04";
inline constexpr char SAVE_SIGNATURE_NETWORK[] = "VARNHOLD2DXNET04";
inline constexpr int SAVE_VERSION = 4;

#pragma pack(push, 1)
// One hex of the preview.
struct SavePreviewCell {
    uint8_t terrainId;
    uint8_t owner;            // the building's owner, country + 1
    uint16_t variant;
    uint8_t road;             // the cell's road byte + 1
    uint8_t overlayLow;       // the cell's byte +4
    uint16_t zero6;
    uint8_t zero8[14];
};
#pragma pack(pop)
static_assert(sizeof(SavePreviewCell) == 22);

// What the header-only reader fills: a null destination skips its item.
struct SaveSummaryRecord {
    CampaignStateRecord* campaign = nullptr;
    MapHeaderRecord* mapHeader = nullptr;
    TurnStateRecord* turnState = nullptr;
    SavePreviewCell* cells = nullptr;   // room for 65536 hexes
    int32_t countriesInPlay = 0;
    int32_t countriesAlive = 0;
};

// A saved game parsed whole, before it replaces the game in play.
struct SaveImage {
    int version = -1;
    CampaignStateRecord campaign{};
    ScenarioTextRecord text{};
    MapHeaderRecord header{};
    TurnStateRecord turn{};
    CountryRecord countries[COUNTRY_COUNT]{};
    RuleSetRecord rules{};
    std::vector<MapCellRecord> cells;
    RandomPool pool;
    std::vector<BuildingRecord> buildings;
    std::vector<PlaceNameRecord> places;
    std::vector<CampRecord> camps;
    std::vector<BridgeRecord> bridges;
    std::vector<TurnStatisticsRecord> statistics;
    std::vector<TroopRecord> troops[COUNTRY_COUNT];
    std::vector<TroopRecord> missiles[COUNTRY_COUNT];
    std::vector<LostTroopRecord> lost[COUNTRY_COUNT];
    std::vector<uint8_t> sight;   // per country in play and layer, rows of (width + 7) / 8 bytes
    int16_t view[2] = {};   // the map window's origin: negative when a small map sits centred
    ProductionTypeRecord productionTypes[COUNTRY_COUNT]{};
    std::vector<TroopRecord> campaignPool;
    size_t carriedOffset = 0;
};

// Parses a save body without touching a game; false with the reason in error.
bool ParseSaveImage(const uint8_t* data, size_t size, bool network, SaveImage& image, std::string& error);

// The last slot of the table whose record is used; -1 for none. A table's stored count is one more:
// the slots a removal leaves empty at its end are neither saved nor read back.
int HighestUsedSlot(const TroopTable& table);

// The version of a signature for a local save (network false) or a network save; -1 for any other.
int GetSaveVersion(const char (&signature)[SAVE_SIGNATURE_LENGTH], bool network);

// The history side file of a save: the extension's first letter becomes 'h' ('i' in simple mode).
std::string GetHistoryFilePath(const VRHCGame& game, const std::string& savePath);
