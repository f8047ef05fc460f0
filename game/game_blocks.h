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

// Briefing and result texts of a scenario: nine NUL-terminated text fields, then three bytes.
struct ScenarioTextRecord {
    static constexpr int FIELD_COUNT = 9;
    static constexpr int FIELD_SIZES[FIELD_COUNT] = {24, 42, 4802, 62, 4802, 562, 902, 62, 4802};
    static constexpr int FIELD_OFFSETS[FIELD_COUNT] = {0, 24, 66, 4868, 4930, 9732, 10294, 11196, 11258};
    static constexpr int TEXT_BYTES = 16060;          // the nine fields together
    static constexpr int DEBRIEFING_FLAG = 16060;     // 1 = the scenario has a debriefing
    static constexpr int BRIEFING_LAYOUT = 16061;     // 2 = the continuous layout
    static constexpr int RESULT_LAYOUT = 16062;

    char* Field(int index) { return reinterpret_cast<char*>(bytes + FIELD_OFFSETS[index]); }
    const char* Field(int index) const { return reinterpret_cast<const char*>(bytes + FIELD_OFFSETS[index]); }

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

// The running campaign: the campaign file's own record, the player's country and map, and the
// file's identity so that a changed file stops the campaign.
struct CampaignStateRecord {
    uint8_t inCampaign;          // 1 = playing a campaign
    uint8_t record[2487];        // the campaign file's record; its last byte is the experience divisor
    uint8_t country;             // the campaign player's country
    uint8_t mapNumber;           // 1-based
    uint16_t troopLimit;         // the campaign country's troop limit at the start
    char path[260];
    uint32_t lastWriteLow;       // the file's last-write FILETIME
    uint32_t lastWriteHigh;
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

// The phases of a country's turn, in their order (TurnStateRecord::phase).
enum PhaseCode : uint16_t {
    FASE_START = 0,
    FASE_MISSILE = 1,
    FASE_INCOME = 2,
    FASE_SUPPLY = 3,
    FASE_FILL = 4,
    FASE_ACTION = 5,
    FASE_PRODUCT = 6,
    FASE_END = 7,
};

inline constexpr int TURN_STATE_COUNTERS = 9;   // countries 0..8
inline constexpr int PLAY_ORDER_LENGTH = 8;

enum GameKind : uint16_t {
    GK_MAP = 0,
    GK_CAMPAIGN = 1,
    GK_SCENARIO = 2,
};
inline constexpr int ANTHEM_PATH_LENGTH = 260;

struct TurnStateRecord {
    uint16_t turn;            // 0 = not started
    uint16_t phase;
    uint16_t currentCountry;
    uint16_t localMailCountry;
    int8_t viewpointCountry;  // 8 = none
    uint8_t gameOver;         // non-zero once the game is decided
    uint16_t gameKind;        // GameKind: selects the save extension
    uint8_t surrenderMask;    // bit c: country c has surrendered
    uint8_t reserved13[3];
    uint8_t nextOrder[PLAY_ORDER_LENGTH];    // the next round's play order, prepared in advance
    uint8_t roundOrder[PLAY_ORDER_LENGTH];   // the current round's play order
    uint8_t reserved32[2];
    uint8_t capitalMask;      // bit c: country c holds a capital
    uint8_t headquartersMask; // bit c: country c has a headquarters troop
    uint16_t destroyTargets[TURN_STATE_COUNTERS];     // troops marked as destroy targets
    uint16_t transportMembers[TURN_STATE_COUNTERS];   // members of the transport targets
    uint16_t deliveredMembers[TURN_STATE_COUNTERS];
    uint16_t lostTransportMembers[TURN_STATE_COUNTERS];
    uint16_t lastAllianceChange[8];                   // turn of the last alliance change
    char anthemFiles[8][ANTHEM_PATH_LENGTH];          // a country's background-music anthem
    uint8_t reserved2204[8];
    uint8_t area2212[128];

    // Country at position i of the current round's order; 8 (none) outside 0..7.
    int GetOrderedCountry(int i) const { return i >= 0 && i < PLAY_ORDER_LENGTH ? roundOrder[i] : 8; }
    // Position of the country in the current round's order, PLAY_ORDER_LENGTH when absent.
    int FindOrderPosition(int country) const
    {
        for (int i = 0; i < PLAY_ORDER_LENGTH; ++i)
            if (roundOrder[i] == country)
                return i;
        return PLAY_ORDER_LENGTH;
    }
    // Country at position i of the order prepared for the next round; 8 (none) outside 0..7.
    int GetRoundOrderCountry(int i) const { return i >= 0 && i < PLAY_ORDER_LENGTH ? nextOrder[i] : 8; }
};

// Every country 0..7 exactly once.
inline bool IsPlayOrderPermutation(const uint8_t (&order)[PLAY_ORDER_LENGTH])
{
    unsigned seen = 0;
    for (uint8_t country : order)
        if (country < PLAY_ORDER_LENGTH)
            seen |= 1u << country;
    return seen == (1u << PLAY_ORDER_LENGTH) - 1;
}

#pragma pack(pop)

static_assert(sizeof(ScenarioTextRecord) == 16063);
static_assert(sizeof(MapHeaderRecord) == 586);
static_assert(offsetof(MapHeaderRecord, mapName) == 538);
static_assert(offsetof(MapHeaderRecord, width) == 580);
static_assert(offsetof(MapHeaderRecord, height) == 582);
static_assert(offsetof(ScenarioTextRecord, bytes) == 0);
static_assert(ScenarioTextRecord::FIELD_OFFSETS[8] + ScenarioTextRecord::FIELD_SIZES[8] ==
              ScenarioTextRecord::TEXT_BYTES);
static_assert(sizeof(CampaignStateRecord) == 2760);
static_assert(offsetof(CampaignStateRecord, record) == 1);
static_assert(offsetof(CampaignStateRecord, country) == 2488);
static_assert(offsetof(CampaignStateRecord, mapNumber) == 2489);
static_assert(offsetof(CampaignStateRecord, troopLimit) == 2490);
static_assert(offsetof(CampaignStateRecord, path) == 2492);
static_assert(offsetof(CampaignStateRecord, lastWriteLow) == 2752);
static_assert(sizeof(PlaceNameRecord) == 37);
static_assert(sizeof(TurnStatisticsRecord) == 224);
static_assert(sizeof(TurnStateRecord) == 2340);
static_assert(offsetof(TurnStateRecord, viewpointCountry) == 8);
static_assert(offsetof(TurnStateRecord, gameOver) == 9);
static_assert(offsetof(TurnStateRecord, gameKind) == 10);
static_assert(offsetof(TurnStateRecord, surrenderMask) == 12);
static_assert(offsetof(TurnStateRecord, nextOrder) == 16);
static_assert(offsetof(TurnStateRecord, roundOrder) == 24);
static_assert(offsetof(TurnStateRecord, capitalMask) == 34);
static_assert(offsetof(TurnStateRecord, headquartersMask) == 35);
static_assert(offsetof(TurnStateRecord, destroyTargets) == 36);
static_assert(offsetof(TurnStateRecord, transportMembers) == 54);
static_assert(offsetof(TurnStateRecord, deliveredMembers) == 72);
static_assert(offsetof(TurnStateRecord, lostTransportMembers) == 90);
static_assert(offsetof(TurnStateRecord, lastAllianceChange) == 108);
static_assert(offsetof(TurnStateRecord, anthemFiles) == 124);
static_assert(offsetof(TurnStateRecord, area2212) == 2212);

inline constexpr int PLACE_NAME_SLOTS = 1000;

// Movement-cost maps from one country's home hex, kept while they stay valid.
struct CountryCostCache {
    static constexpr int GRIDS = 26;
    uint8_t valid = 0;
    std::array<std::unique_ptr<int32_t[]>, GRIDS> grids;
    int32_t gridHexes = 0;   // the size of the map the grids were made for

    void Reset()
    {
        valid = 0;
        gridHexes = 0;
        for (std::unique_ptr<int32_t[]>& grid : grids)
            grid.reset();
    }
};

// A country's troop table or missile table: always 1000 records; a slot is free when its status is 0.
struct TroopTable {
    int32_t count = 0;                        // slots in use up to the highest one
    std::unique_ptr<TroopRecord[]> records;
};
