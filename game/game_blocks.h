// Blocks of the game object whose fields belong to later parts of the game state: here they are
// fixed-size records with the sizes and the few offsets that the game object itself relies on.
#pragma once
#include "troop.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#pragma pack(push, 1)

// Briefing and result texts of a scenario: nine text fields, then three layout bytes.
struct ScenarioTextRecord {
    uint8_t bytes[16063];
};

struct MapHeaderRecord {
    uint8_t kept[16];
    char comment[516];
    uint8_t buildingIncome;
    uint8_t dayNightCycleLow;
    uint8_t startAtNight;
    uint8_t difficulty;
    uint16_t turnLimit;
    char mapName[42];
    uint16_t width;
    uint16_t height;
    uint8_t dayNightCycleHigh;
    uint8_t unused585;
};

struct CampaignStateRecord {
    uint8_t bytes[2760];
};

struct PlaceNameRecord {
    char name[34];        // empty = free slot
    uint8_t col;
    uint8_t row;
    uint8_t targetFlag;   // 1 = a mission target
};

// One row per round: for countries 0..7 seven int32 columns each.
struct TurnStatisticsRecord {
    int32_t columns[8][7];
};

struct TurnStateRecord {
    uint16_t turn;            // 0 = not started
    uint16_t phase;
    uint16_t currentCountry;
    uint16_t localMailCountry;
    int8_t viewpointCountry;
    uint8_t bytes[2340 - 9];
};

#pragma pack(pop)

static_assert(sizeof(ScenarioTextRecord) == 16063);
static_assert(sizeof(MapHeaderRecord) == 586);
static_assert(offsetof(MapHeaderRecord, mapName) == 538);
static_assert(offsetof(MapHeaderRecord, width) == 580);
static_assert(offsetof(MapHeaderRecord, height) == 582);
static_assert(sizeof(CampaignStateRecord) == 2760);
static_assert(sizeof(PlaceNameRecord) == 37);
static_assert(sizeof(TurnStatisticsRecord) == 224);
static_assert(sizeof(TurnStateRecord) == 2340);
static_assert(offsetof(TurnStateRecord, viewpointCountry) == 8);

inline constexpr int PLACE_NAME_SLOTS = 1000;

// The opponents' actions read from a received mail turn file, until they are replayed.
struct ReceivedReplayData {
    static constexpr int HEAD_BYTES = 1328;
    static constexpr int BUFFER_PAIRS = 8;
    static constexpr int ENTRY_BYTES = 48;

    void Clear()
    {
        present = 0;
        head.fill(0);
        for (std::vector<uint8_t>& buffer : buffers)
            std::vector<uint8_t>().swap(buffer);
        entries.clear();
    }

    uint8_t present = 0;
    std::array<uint8_t, HEAD_BYTES> head{};
    std::array<std::vector<uint8_t>, BUFFER_PAIRS * 2> buffers;
    std::vector<std::array<uint8_t, ENTRY_BYTES>> entries;
};

// Movement-cost maps from one country's home hex, kept while they stay valid.
struct CountryCostCache {
    static constexpr int GRIDS = 26;
    uint8_t valid = 0;
    std::array<std::unique_ptr<int32_t[]>, GRIDS> grids;

    void Reset()
    {
        valid = 0;
        for (std::unique_ptr<int32_t[]>& grid : grids)
            grid.reset();
    }
};

// Display choices of the map window.
struct MapViewOptions {
    int32_t zoomSize = 0;
    uint8_t switches[3] = {};
    uint8_t layerMasks[2] = {};   // 8-bit masks
    uint8_t smallMasks[2] = {};   // 3-bit masks
};

// A country's troop table or missile table: always 1000 records; a slot is free when its status is 0.
struct TroopTable {
    int32_t count = 0;                        // slots in use up to the highest one
    std::unique_ptr<TroopRecord[]> records;
};
