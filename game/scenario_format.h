// The binary layout of scenario and map files and of campaign containers, shared by the program's
// readers and the writer tool: signatures, section tables, country setups and per-hex records.
#pragma once
#include "game_blocks.h"
#include "product_type.h"
#include "rule_set.h"
#include "troop.h"
#include <cstddef>
#include <cstdint>

inline constexpr int SCENARIO_SIGNATURE_LENGTH = 16;
inline constexpr int SCENARIO_VERSION_FIRST = 1;
inline constexpr int SCENARIO_VERSION_CURRENT = 4;
inline constexpr int SCENARIO_MAX_SECTIONS = 28;
inline constexpr int SCENARIO_HEADER_LIMIT = 20 + 12 * SCENARIO_MAX_SECTIONS;   // 356
inline constexpr int SCENARIO_SETUP_COUNT = 8;
inline constexpr int SCENARIO_TROOP_LISTS = 9;       // countries 0..7 and a ninth list the game ignores
inline constexpr int SCENARIO_TEN_BYTE_SIZE = 10;
inline constexpr int SCENARIO_CUSTOM_RULES = RULE_PRESET_CUSTOM;

// Sections of a scenario file, by their place in the section table.
enum ScenarioSection {
    SS_TEXTS = 0,
    SS_MAP_HEADER = 1,
    SS_COUNTRIES = 2,
    SS_RULES = 3,
    SS_HEXES = 4,
    SS_PLACE_NAMES = 5,
    SS_TROOPS_FIRST = 6,          // countries 0..7: 6..13
    SS_NINTH_TROOPS = 14,
    SS_PRODUCTION_TYPES = 15,
    SS_TEN_BYTE = 16,
    SS_BRIEFING_PICTURE = 17,
    SS_RESULT_PICTURE = 18,
    SS_USED_COUNT = 19,
};

#pragma pack(push, 1)

struct ScenarioSectionEntry {
    int32_t offset;       // from the file start
    int32_t size;         // record size; the byte length for the pictures
    int32_t count;        // not used for sections 0, 1 and 3
};

// The first bytes of a scenario file: signature, header length and the section table. A file's
// table may be shorter; the missing entries read as absent sections.
struct ScenarioFileHeader {
    char signature[SCENARIO_SIGNATURE_LENGTH];
    int32_t headerLength;   // 20 + 12 x entries
    ScenarioSectionEntry sections[SCENARIO_MAX_SECTIONS];
};

// One country as the map maker set it up; converted into the game's CountryRecord.
struct CountrySetupRecord {
    char name[42];
    uint8_t aiStance;
    uint8_t control;             // 0 out of play, 1 person, 2 computer
    uint8_t allianceMask;
    uint8_t productionType;
    uint8_t anthem;              // 50 and above: a background-music file, named at +68
    uint8_t reserved47;
    uint16_t troopLimit;
    uint32_t funds;
    uint8_t victory[4];          // the first four victory-condition bytes
    uint8_t victoryTurnLimitOutcome;
    uint8_t reserved59;
    uint16_t productionLimit;
    uint8_t pactMask;
    uint8_t reserved63;
    int32_t fundsCap;
    char anthemFile[260];
    uint8_t compositionPreset;
    uint8_t compositionShares[3];
};

// One hex as the file stores it; converted into a MapCellRecord and an OccupancyCell.
struct ScenarioHexRecord {
    uint8_t terrainId;
    uint8_t buildingOwner;       // country + 1
    uint16_t variant;
    uint8_t roadMask;
    uint8_t overlay;
    uint16_t buildingMissileId;
    uint8_t buildingInterval;    // the link kind + 1 on a bridge building
    uint8_t buildingLaunches;
    uint8_t buildingServiceLayers;
    uint8_t territoryOwner;      // country + 1
    uint8_t edgeKinds[3];        // six 4-bit kinds, packed as in the map cell
    uint8_t mineKind;
    uint8_t mineCount;
    uint8_t mineKnownBy;
    uint8_t flag0;               // 1 = cell flag bit 0 (a deployment hex)
    uint8_t flag1;               // 1 = cell flag bit 1 (a destroyed building)
    uint8_t temporaryBridge;     // link kind + 1 of a temporary bridge, 0 = none
    uint8_t reserved21;
};

inline constexpr int CAMPAIGN_SIGNATURE_LENGTH = 16;
inline constexpr int CAMPAIGN_MAPS = 50;
inline constexpr int CAMPAIGN_HEADER_LIMIT = 872;
inline constexpr int CAMPAIGN_RECORD_SIZE = static_cast<int>(sizeof(CampaignStateRecord::record));

struct CampaignDirectoryEntry {
    int32_t offset;
    int32_t size;
    int32_t unused;
};

// The first bytes of a campaign container: signature, header length, the campaign record's place
// and the directory of up to 50 map images.
struct CampaignFileHeader {
    char signature[CAMPAIGN_SIGNATURE_LENGTH];
    int32_t headerLength;   // 20 + 12 x entries: 632 for the record and 50 maps
    int32_t recordOffset;
    int32_t recordSize;
    int32_t recordUnused;
    CampaignDirectoryEntry maps[CAMPAIGN_MAPS];
};

#pragma pack(pop)

static_assert(sizeof(ScenarioSectionEntry) == 12);
static_assert(sizeof(ScenarioFileHeader) == SCENARIO_HEADER_LIMIT);
static_assert(offsetof(ScenarioFileHeader, headerLength) == 16);
static_assert(offsetof(ScenarioFileHeader, sections) == 20);

static_assert(sizeof(CountrySetupRecord) == 332);
static_assert(offsetof(CountrySetupRecord, aiStance) == 42);
static_assert(offsetof(CountrySetupRecord, control) == 43);
static_assert(offsetof(CountrySetupRecord, allianceMask) == 44);
static_assert(offsetof(CountrySetupRecord, productionType) == 45);
static_assert(offsetof(CountrySetupRecord, anthem) == 46);
static_assert(offsetof(CountrySetupRecord, troopLimit) == 48);
static_assert(offsetof(CountrySetupRecord, funds) == 50);
static_assert(offsetof(CountrySetupRecord, victory) == 54);
static_assert(offsetof(CountrySetupRecord, victoryTurnLimitOutcome) == 58);
static_assert(offsetof(CountrySetupRecord, productionLimit) == 60);
static_assert(offsetof(CountrySetupRecord, pactMask) == 62);
static_assert(offsetof(CountrySetupRecord, fundsCap) == 64);
static_assert(offsetof(CountrySetupRecord, anthemFile) == 68);
static_assert(offsetof(CountrySetupRecord, compositionPreset) == 328);

static_assert(sizeof(ScenarioHexRecord) == 22);
static_assert(offsetof(ScenarioHexRecord, variant) == 2);
static_assert(offsetof(ScenarioHexRecord, roadMask) == 4);
static_assert(offsetof(ScenarioHexRecord, overlay) == 5);
static_assert(offsetof(ScenarioHexRecord, buildingMissileId) == 6);
static_assert(offsetof(ScenarioHexRecord, buildingInterval) == 8);
static_assert(offsetof(ScenarioHexRecord, territoryOwner) == 11);
static_assert(offsetof(ScenarioHexRecord, edgeKinds) == 12);
static_assert(offsetof(ScenarioHexRecord, mineKind) == 15);
static_assert(offsetof(ScenarioHexRecord, flag0) == 18);
static_assert(offsetof(ScenarioHexRecord, temporaryBridge) == 20);

static_assert(sizeof(CampaignDirectoryEntry) == 12);
static_assert(sizeof(CampaignFileHeader) == 632);
static_assert(offsetof(CampaignFileHeader, recordOffset) == 20);
static_assert(offsetof(CampaignFileHeader, maps) == 32);

// The destination record size of each section the game reads (0 for sections it never reads
// record by record).
inline constexpr int SCENARIO_RECORD_SIZES[SS_USED_COUNT] = {
    sizeof(ScenarioTextRecord), sizeof(MapHeaderRecord), sizeof(CountrySetupRecord), sizeof(RuleSetRecord),
    sizeof(ScenarioHexRecord), sizeof(PlaceNameRecord), sizeof(TroopRecord), sizeof(TroopRecord),
    sizeof(TroopRecord), sizeof(TroopRecord), sizeof(TroopRecord), sizeof(TroopRecord),
    sizeof(TroopRecord), sizeof(TroopRecord), sizeof(TroopRecord), sizeof(ProductionTypeRecord),
    SCENARIO_TEN_BYTE_SIZE, 0, 0};

// "VH2DXSCENARI0001" .. "VH2DXSCENARI0004" give 1..4; anything else -1.
int GetScenarioFileVersion(const char signature[SCENARIO_SIGNATURE_LENGTH]);
// The signature of a version 1..4.
void MakeScenarioSignature(int version, char signature[SCENARIO_SIGNATURE_LENGTH]);
// 1 for "VH2DXCAMPAIGN001", -1 otherwise.
int CheckCampaignSignature(const char signature[CAMPAIGN_SIGNATURE_LENGTH]);
extern const char CAMPAIGN_SIGNATURE[CAMPAIGN_SIGNATURE_LENGTH + 1];
