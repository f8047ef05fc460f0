// Scenario and map files: the section reader and the loader into the game object.
#include "scenario_reader.h"
#include "game.h"
#include "image_reader.h"
#include "text.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Turns a scenario file image into game data in two stages. The reader checks the header and
// section table, copies the requested sections into the caller's buffers and then checks texts and
// positions; the loader runs it with the game's own targets, fetches the pictures, and converts
// country setups and hexes into the game's records. Sections are copied at their stored size into
// zeroed records, so shorter or absent ones read as zeros. A refusal stops the work and leaves a
// message in error, and buffers filled up to then keep what was read.
const char REFUSAL_TEXT[] = "マップファイルの内容が正しくないため読み込めません。\n";

// The options a file's own rules keep when simple-mode rules replace them: search, experience,
// misfire, critical hits, interception and day/night.
const int keptSimpleOptions[] = {3, 12, 20, 22, 31, 35};

// True only if a zero lies inside the fixed field. A text that fills its field to the last byte
// fails, because string functions would run on into the next field.
bool IsTerminated(const char* text, size_t size)
{
    return memchr(text, 0, size) != nullptr;
}

// Sections whose stored records may be longer than the game's: only the leading bytes are read.
bool MayBeLonger(int section)
{
    return section == SS_RULES || section == SS_PRODUCTION_TYPES || section == SS_TEN_BYTE;
}

// Sections with one record whose count field is not used, and the pictures, whose size field is
// their byte length.
bool IsSingleBlock(int section)
{
    return section == SS_TEXTS || section == SS_MAP_HEADER || section == SS_RULES ||
           section == SS_BRIEFING_PICTURE || section == SS_RESULT_PICTURE;
}

// These limits are the capacities of the buffers ReadSections fills, so a table that passes
// ReadHeader cannot ask for more records than a destination holds.
int CountLimit(int section)
{
    switch (section) {
    case SS_COUNTRIES:
    case SS_PRODUCTION_TYPES: return SCENARIO_SETUP_COUNT;
    case SS_HEXES: return MAP_MAX_HEXES;
    case SS_PLACE_NAMES: return PLACE_NAME_SLOTS;
    case SS_TEN_BYTE: return MAP_MAX_HEXES;
    // Sections 6 to 14, the nine troop lists, share one limit. The 1 is left for single blocks,
    // whose count ReadHeader does not check.
    default: return section >= SS_TROOPS_FIRST && section <= SS_NINTH_TROOPS ? TROOP_SLOTS : 1;
    }
}

} // namespace

// ---- the reader ----

bool ScenarioFileReader::Refuse(const std::string& reason)
{
    error = REFUSAL_TEXT + reason;
    return false;
}

bool ReadMapFileBytes(const char* path, std::vector<uint8_t>& bytes, std::string& error)
{
    std::string failure;
    if (ReadWholeFile(path, bytes, failure))
        return true;
    error = "マップファイルを読み込めませんでした。\n" + failure;
    return false;
}

// If the file cannot be read, ReadFromMemory never runs: error then holds the text from
// ReadMapFileBytes and the version stays as it was.
bool ScenarioFileReader::Read(const char* path)
{
    std::vector<uint8_t> bytes;
    return ReadMapFileBytes(path, bytes, error) && ReadFromMemory(bytes.data(), bytes.size());
}

// A failure resets the version to -1, but destinations already filled by ReadSections are not
// restored, so the caller must discard them.
bool ScenarioFileReader::ReadFromMemory(const uint8_t* image, size_t size)
{
    error.clear();
    request.version = -1;
    request.hexCount = 0;
    // An empty buffer may have no data pointer: it is a file cut short, not a missing one.
    static const uint8_t emptyFile = 0;
    if (!image && size == 0)
        image = &emptyFile;
    // The order matters: ReadHeader sets the entry count and version that ReadSections uses, and
    // ReadSections sets the map size that CheckPositions compares against.
    if (!image || !ReadHeader(image, size) || !ReadSections(image, size) || !CheckTexts() || !CheckPositions()) {
        // The other failures have set their text through Refuse; only a null image with a nonzero
        // size arrives here without one.
        if (error.empty())
            Refuse("ファイルがありません。");
        request.version = -1;
        return false;
    }
    return true;
}

bool ScenarioFileReader::ReadHeader(const uint8_t* image, size_t size)
{
    ImageReader reader(image, size);
    memset(&header, 0, sizeof header);
    // The first 20 bytes are the signature and the header length, enough to judge the file before
    // its table is read.
    if (!reader.ReadAt(0, &header, 20))
        return Refuse("ファイルが短すぎます。");
    if (GetScenarioFileVersion(header.signature) < 0)
        return Refuse("マップ・シナリオのファイルではありません。");
    int32_t length = header.headerLength;
    // The length must be 20 plus whole 12-byte entries, at most 28 of them, and lie inside the
    // file. 248, for example, means (248 - 20) / 12 = 19 entries.
    if (length < 20 || length > SCENARIO_HEADER_LIMIT || (length - 20) % 12 != 0 || !reader.Contains(0, length))
        return Refuse(FormatText("ヘッダーの長さ (%d) が正しくありません。", length));
    // Reads again from the start, now with the table. Entries the file does not have stay zero
    // from the memset above.
    reader.ReadAt(0, &header, static_cast<size_t>(length));
    entries = (length - 20) / 12;

    // Only sections 0 to 18 are checked; table entries beyond them are never used.
    for (int section = 0; section < std::min(entries, static_cast<int>(SS_USED_COUNT)); ++section) {
        const ScenarioSectionEntry& entry = header.sections[section];
        // Negative values must go first, since the range check below casts these fields to
        // unsigned 64-bit numbers.
        if (entry.offset < 0 || entry.size < 0 || entry.count < 0)
            return Refuse(FormatText("セクション %d の位置または大きさが正しくありません。", section));
        int recordSize = SCENARIO_RECORD_SIZES[section];
        // A smaller record size passes, as ReadRecords leaves the rest of each record zero.
        // Pictures have record size 0 in the table and so no upper limit here.
        if (recordSize > 0 && entry.size > recordSize && !MayBeLonger(section))
            return Refuse(FormatText("セクション %d のレコードサイズ (%d) が大きすぎます。", section, entry.size));
        if (!IsSingleBlock(section) && entry.count > CountLimit(section))
            return Refuse(FormatText("セクション %d のレコード数 (%d) が多すぎます。", section, entry.count));
        // Widened before multiplying: size and count can each be near 2^31, and their product
        // would overflow 32 bits and slip past the range check.
        uint64_t bytes = IsSingleBlock(section) ? static_cast<uint64_t>(entry.size)
                                                : static_cast<uint64_t>(entry.size) * static_cast<uint64_t>(entry.count);
        if (!reader.Contains(static_cast<uint64_t>(entry.offset), bytes))
            return Refuse(FormatText("セクション %d がファイルの範囲を超えています。", section));
    }
    request.version = GetScenarioFileVersion(header.signature);
    return true;
}

// Reads the section's records into destination (capacity records of the game's size), each
// zero-filled first; the file's records lie at the stored size, one after the other.
bool ScenarioFileReader::ReadRecords(const uint8_t* image, size_t size, int section, void* destination,
                                     int capacity, bool largerAllowed, int* countRead)
{
    size_t recordSize = static_cast<size_t>(SCENARIO_RECORD_SIZES[section]);
    uint8_t* records = static_cast<uint8_t*>(destination);
    memset(records, 0, recordSize * static_cast<size_t>(capacity));
    if (countRead)
        *countRead = 0;
    // An absent section is no error: the destination stays zeroed and the count read is 0.
    if (section >= entries)
        return true;
    const ScenarioSectionEntry& entry = header.sections[section];
    int count = IsSingleBlock(section) ? 1 : entry.count;
    if (count > capacity)
        return Refuse(FormatText("セクション %d のレコード数 (%d) が多すぎます。", section, count));
    size_t stored = static_cast<size_t>(entry.size);
    // Callers pass largerAllowed for the same sections that MayBeLonger accepts; elsewhere
    // ReadHeader has already kept the stored size within the record. With 12-byte stored records
    // and a 10-byte destination, 10 bytes are copied each time, while the source advances by 12
    // and the destination by 10.
    size_t copied = largerAllowed ? std::min(stored, recordSize) : stored;
    ImageReader reader(image, size);
    for (int index = 0; index < count; ++index) {
        uint64_t offset = static_cast<uint64_t>(entry.offset) + stored * static_cast<uint64_t>(index);
        if (!reader.ReadAt(offset, records + recordSize * static_cast<size_t>(index), copied))
            return Refuse(FormatText("セクション %d がファイルの範囲を超えています。", section));
    }
    if (countRead)
        *countRead = count;
    return true;
}

// Sections whose destination pointer is null are skipped. Values that older file versions lack are
// filled in here, so later code need not look at the version.
bool ScenarioFileReader::ReadSections(const uint8_t* image, size_t size)
{
    int version = request.version;
    if (request.texts && !ReadRecords(image, size, SS_TEXTS, request.texts, 1, false, nullptr))
        return false;

    // The header is read in any case: the checks of the other sections need the map's size.
    MapHeaderRecord mapHeader{};
    if (!ReadRecords(image, size, SS_MAP_HEADER, &mapHeader, 1, false, nullptr))
        return false;
    // Set on the local copy before it is handed out, so that the caller's header gets the value
    // too. It replaces whatever a version 1 to 3 file stored there.
    if (version < 4)
        mapHeader.buildingIncome = 1;
    if (request.mapHeader)
        *request.mapHeader = mapHeader;

    VRHCGame* game = request.game;
    if (request.countries) {
        if (!ReadRecords(image, size, SS_COUNTRIES, request.countries, SCENARIO_SETUP_COUNT, false, nullptr))
            return false;
        // Version 1 files get the composition of the catalogue's preset 0 for all eight countries.
        // Without a game, or if no such preset is found, the values read from the file stay.
        const CompositionPresetRecord* preset = version < 2 && game ? game->FindCompositionPreset(0) : nullptr;
        for (int country = 0; preset && country < SCENARIO_SETUP_COUNT; ++country) {
            CountrySetupRecord& setup = request.countries[country];
            setup.compositionPreset = preset->number;
            setup.compositionShares[0] = preset->airShare;
            setup.compositionShares[1] = preset->landShare;
            setup.compositionShares[2] = preset->seaShare;
        }
    }

    if (request.rules) {
        if (!ReadRecords(image, size, SS_RULES, request.rules, 1, true, nullptr))
            return false;
        // Must come before the renumbering below: a number already changed to RULE_PRESET_CUSTOM
        // would skip this merge. Custom rules are left for ConvertToGame to merge.
        if (game && game->program.simpleMode && request.rules->presetNumber != RULE_PRESET_CUSTOM)
            ApplySimpleRules(request.game, *request.rules);
        // In versions 1 and 2, numbers from RULE_PRESET_COUNT upwards are taken as custom rules.
        if (version < 3 && request.rules->presetNumber >= RULE_PRESET_COUNT)
            request.rules->presetNumber = RULE_PRESET_CUSTOM;
    }

    if (request.hexes && !ReadRecords(image, size, SS_HEXES, request.hexes, MAP_MAX_HEXES, false, &request.hexCount))
        return false;
    // Reports the count from the table even when the hexes themselves were not asked for.
    if (!request.hexes && SS_HEXES < entries)
        request.hexCount = header.sections[SS_HEXES].count;

    if (request.placeNames &&
        !ReadRecords(image, size, SS_PLACE_NAMES, request.placeNames, PLACE_NAME_SLOTS, false, nullptr))
        return false;

    for (int list = 0; list < SCENARIO_TROOP_LISTS; ++list) {
        TroopRecord* troops = request.troopLists[list];
        if (!troops)
            continue;
        int count = 0;
        if (!ReadRecords(image, size, SS_TROOPS_FIRST + list, troops, TROOP_SLOTS, false, &count))
            return false;
        // Numbers follow the slot, so slot 0 becomes troop 1, whatever the file stored. Slots past
        // the file's count keep 0.
        for (int slot = 0; slot < count; ++slot)
            troops[slot].troopNumber = static_cast<uint16_t>(slot + 1);
    }

    if (request.productionTypes && !ReadRecords(image, size, SS_PRODUCTION_TYPES, request.productionTypes,
                                                SCENARIO_SETUP_COUNT, true, nullptr))
        return false;

    if (request.tenByteRecords) {
        int count = SS_TEN_BYTE < entries ? header.sections[SS_TEN_BYTE].count : 0;
        // ReadHeader has capped the count at MAP_MAX_HEXES, which bounds this allocation. With a
        // count of 0 the read is skipped, as an empty vector may have no data pointer.
        request.tenByteRecords->assign(static_cast<size_t>(count) * SCENARIO_TEN_BYTE_SIZE, 0);
        if (count && !ReadRecords(image, size, SS_TEN_BYTE, request.tenByteRecords->data(), count, true, nullptr))
            return false;
    }

    mapSize[0] = mapHeader.width;
    mapSize[1] = mapHeader.height;
    return true;
}

// Looks only at destinations that were requested and filled. Absent sections pass, since a zeroed
// field starts with its terminator.
bool ScenarioFileReader::CheckTexts() const
{
    auto refuse = [this](const char* what) {
        return const_cast<ScenarioFileReader*>(this)->Refuse(FormatText("%sの文字列が終端されていません。", what));
    };
    if (request.texts) {
        for (int field = 0; field < ScenarioTextRecord::FIELD_COUNT; ++field) {
            if (!IsTerminated(request.texts->Field(field), ScenarioTextRecord::FIELD_SIZES[field]))
                return refuse("シナリオ");
        }
    }
    if (request.mapHeader && (!IsTerminated(request.mapHeader->comment, sizeof request.mapHeader->comment) ||
                              !IsTerminated(request.mapHeader->mapName, sizeof request.mapHeader->mapName)))
        return refuse("マップ情報");
    for (int country = 0; request.countries && country < SCENARIO_SETUP_COUNT; ++country) {
        const CountrySetupRecord& setup = request.countries[country];
        if (!IsTerminated(setup.name, sizeof setup.name) || !IsTerminated(setup.anthemFile, sizeof setup.anthemFile))
            return refuse("国の設定");
    }
    for (int index = 0; request.placeNames && index < PLACE_NAME_SLOTS; ++index) {
        if (!IsTerminated(request.placeNames[index].name, sizeof request.placeNames[index].name))
            return refuse("地名");
    }
    for (TroopRecord* troops : request.troopLists) {
        for (int slot = 0; troops && slot < TROOP_SLOTS; ++slot) {
            // Names in unused slots are not checked.
            if (troops[slot].IsUsed() && !IsTerminated(troops[slot].name, sizeof troops[slot].name))
                return refuse("部隊名");
        }
    }
    return true;
}

// Uses the size ReadSections took from the map header, which is read even when the caller does not
// request it. The size itself is checked first because the other tests depend on it.
bool ScenarioFileReader::CheckPositions()
{
    int width = mapSize[0];
    int height = mapSize[1];
    if (!IsMapSizeValid(width, height))
        return Refuse(FormatText("マップの大きさ (%d × %d) が正しくありません。", width, height));
    // Surplus hexes are accepted, missing ones are not: a 40 × 30 map needs at least 1200 records.
    if (request.hexes && request.hexCount < width * height)
        return Refuse(FormatText("ヘックスの数 (%d) がマップの大きさ (%d × %d) に足りません。", request.hexCount, width, height));
    for (int index = 0; request.placeNames && index < PLACE_NAME_SLOTS; ++index) {
        const PlaceNameRecord& place = request.placeNames[index];
        // Slots with an empty name count as unused, so their coordinates do not matter. The last
        // valid position is (width - 1, height - 1).
        if (place.name[0] != '\0' && (place.col >= width || place.row >= height))
            return Refuse(FormatText("地名 %d の位置 (%d, %d) がマップの外です。", index + 1, place.col, place.row));
    }
    for (int list = 0; list < SCENARIO_TROOP_LISTS; ++list) {
        const TroopRecord* troops = request.troopLists[list];
        for (int slot = 0; troops && slot < TROOP_SLOTS; ++slot) {
            const TroopRecord& troop = troops[slot];
            if (troop.IsUsed() && (troop.col >= width || troop.row >= height))
                return Refuse(FormatText("国 %d の部隊 %d の位置 (%d, %d) がマップの外です。", list + 1, slot + 1,
                                     troop.col, troop.row));
        }
    }
    return true;
}

void ScenarioFileReader::ApplySimpleRules(const VRHCGame* game, RuleSetRecord& rules)
{
    if (game && game->program.simpleMode)
        MergeSimpleRules(*game, rules, RULE_PRESET_COUNT);
}

// Replaces the rules with the catalogue's preset 0, which must therefore exist. Only a set whose
// number equals keptNumber retains that number and the options listed in keptSimpleOptions. The
// reader passes RULE_PRESET_COUNT and the loader RULE_PRESET_CUSTOM, so each preserves the options
// of a different kind of file.
void MergeSimpleRules(const VRHCGame& game, RuleSetRecord& rules, int keptNumber)
{
    // Built in a copy, because the kept options are still read from the old rules before these are
    // overwritten.
    RuleSetRecord merged = game.catalogue.rulePresets[0].rules;
    if (rules.presetNumber == keptNumber) {
        merged.presetNumber = rules.presetNumber;
        for (int option : keptSimpleOptions)
            merged.options[option] = rules.options[option];
    }
    rules = merged;
}

// ---- single sections ----

bool ReadScenarioSectionFromMemory(const uint8_t* image, size_t size, int section, std::vector<uint8_t>& out)
{
    out.clear();
    // A request without destinations still has the header, the section table and the map size
    // checked. This is what allows the reads below to go without checks: the length is known to be
    // 20 to 356 and so fits the header structure.
    ScenarioFileReader reader(ScenarioReadRequest{});
    if (!reader.ReadFromMemory(image, size) || section < 0 || section >= SS_USED_COUNT)
        return false;
    ScenarioFileHeader header{};
    ImageReader bytes(image, size);
    int32_t length = 0;
    bytes.ReadAt(16, &length, sizeof length);
    bytes.ReadAt(0, &header, static_cast<size_t>(length));
    // A section that is absent or empty counts as success with empty output, so a scenario without
    // a picture is not refused.
    if ((length - 20) / 12 <= section || header.sections[section].size < 1)
        return true;
    const ScenarioSectionEntry& entry = header.sections[section];
    // Takes the size field alone and not size times count. That is the whole picture for the
    // picture sections, but only the first record of a section that holds a list.
    out.resize(static_cast<size_t>(entry.size));
    return bytes.ReadAt(static_cast<uint64_t>(entry.offset), out.data(), out.size());
}

// The reason for a failed read is dropped here; the caller learns only that it failed, with out
// already emptied.
bool ReadScenarioSection(const char* path, int section, std::vector<uint8_t>& out)
{
    std::vector<uint8_t> bytes;
    std::string failure;
    out.clear();
    return ReadMapFileBytes(path, bytes, failure) &&
           ReadScenarioSectionFromMemory(bytes.data(), bytes.size(), section, out);
}

bool ReadScenarioBriefingPicture(const uint8_t* image, size_t size, std::vector<uint8_t>& out)
{
    return ReadScenarioSectionFromMemory(image, size, SS_BRIEFING_PICTURE, out);
}

bool ReadScenarioResultPicture(const uint8_t* image, size_t size, std::vector<uint8_t>& out)
{
    return ReadScenarioSectionFromMemory(image, size, SS_RESULT_PICTURE, out);
}

// ---- the loader ----

ScenarioLoader::ScenarioLoader(VRHCGame& owner, const ScenarioLoadTargets& destinations)
    : game(owner), targets(destinations), hexes(new ScenarioHexRecord[MAP_MAX_HEXES])
{
}

ScenarioLoader::~ScenarioLoader() = default;

bool ScenarioLoader::Refuse(const std::string& reason)
{
    error = REFUSAL_TEXT + reason;
    return false;
}

// Country setups and hexes go into the loader's own buffers, since they need conversion. The other
// sections are read straight into the targets, where a null target means the section is skipped.
void ScenarioLoader::BuildReadRequest(ScenarioReadRequest& request)
{
    request = ScenarioReadRequest{};
    request.game = &game;
    request.texts = targets.texts;
    request.mapHeader = targets.mapHeader;
    request.countries = setups;
    request.rules = targets.rules;
    request.hexes = hexes.get();
    request.placeNames = targets.placeNames;
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        request.troopLists[country] = targets.troopLists[country];
    request.productionTypes = targets.productionTypes;
}

bool ScenarioLoader::LoadFromFile(const char* path)
{
    std::vector<uint8_t> bytes;
    return ReadMapFileBytes(path, bytes, error) && LoadFromMemory(bytes.data(), bytes.size());
}

// Conversion comes last, after the reader and the pictures have succeeded. A refusal on the way
// leaves countries and map cells untouched, but texts, rules and troop lists may already be
// overwritten.
bool ScenarioLoader::LoadFromMemory(const uint8_t* image, size_t size)
{
    error.clear();
    ScenarioReadRequest request;
    BuildReadRequest(request);
    ScenarioFileReader reader(request);
    if (!reader.ReadFromMemory(image, size)) {
        error = reader.GetError();
        return false;
    }
    version = reader.GetVersion();
    for (int picture = 0; picture < 2; ++picture) {
        // The two pictures are neighbouring sections: index 0 gives section 17, the briefing, and
        // index 1 gives section 18, the result.
        if (targets.pictures[picture] &&
            !ReadScenarioSectionFromMemory(image, size, SS_BRIEFING_PICTURE + picture, *targets.pictures[picture]))
            return Refuse("画像を読み込めません。");
    }
    return ConvertToGame();
}

// Applies to countries out of play as well. A troop limit equal to TROOP_SLOTS is still valid.
bool ScenarioLoader::CheckSetups()
{
    for (int country = 0; country < SCENARIO_SETUP_COUNT; ++country) {
        const CountrySetupRecord& setup = setups[country];
        if (setup.control > CC_COMPUTER)
            return Refuse(FormatText("国 %d の操作の設定 (%d) が正しくありません。", country + 1, setup.control));
        if (setup.troopLimit > TROOP_SLOTS)
            return Refuse(FormatText("国 %d の部隊の上限 (%d) が %d を超えています。", country + 1, setup.troopLimit,
                                 TROOP_SLOTS));
    }
    return true;
}

// Checks just the width × height hexes that ConvertToGame will convert; surplus records are
// ignored. Hexes lie row by row, so at width 40 index 85 is column 5, row 2.
bool ScenarioLoader::CheckHexes()
{
    int width = targets.mapHeader->width;
    int hexCount = width * targets.mapHeader->height;
    int terrainCount = game.GetTerrainCount();
    for (int index = 0; index < hexCount; ++index) {
        const ScenarioHexRecord& hex = hexes[static_cast<size_t>(index)];
        int col = index % width;
        int row = index / width;
        if (hex.terrainId >= terrainCount)
            return Refuse(FormatText("(%d, %d) の地形番号 %d は地形データにありません。", col, row, hex.terrainId));
        // Owners are stored as country + 1, which makes COUNTRY_COUNT itself the highest valid
        // value.
        if (hex.buildingOwner > COUNTRY_COUNT || hex.territoryOwner > COUNTRY_COUNT)
            return Refuse(FormatText("(%d, %d) の所有国が正しくありません。", col, row));
        // The comparisons differ because the encodings do: a bridge's variant is the link kind
        // counted from 0, while the bridge building's interval and the temporary bridge hold the
        // kind + 1.
        bool badLink = (hex.terrainId == TERRAIN_ID_BRIDGE && hex.variant >= LINK_KINDS) ||
                       (hex.terrainId == TERRAIN_ID_BRIDGE_BUILDING && hex.buildingInterval > LINK_KINDS) ||
                       hex.temporaryBridge > LINK_KINDS;
        if (badLink)
            return Refuse(FormatText("(%d, %d) の橋の接続の種類が正しくありません。", col, row));
    }
    return true;
}

// Relies on CheckSetups for valid control and limit values, and on CheckTexts for terminated
// names. The record is cleared first, so fields not set here start at zero.
void ScenarioLoader::ConvertCountry(int country)
{
    const CountrySetupRecord& setup = setups[country];
    CountryRecord& record = targets.countries[country];
    memset(&record, 0, sizeof record);
    memcpy(record.name, setup.name, sizeof record.name);
    record.aiStance = setup.aiStance;
    record.control = setup.control;
    bool inPlay = setup.control != CC_OUT_OF_PLAY;
    // A country in play always counts as its own ally: country 3 adds 1 << 3 = 8, turning a stored
    // mask of 2 into 10.
    record.allianceMask = static_cast<uint8_t>(setup.allianceMask | (inPlay ? 1 << country : 0));
    record.productionType = setup.productionType;
    record.anthem = setup.anthem;
    record.troopLimit = setup.troopLimit;
    record.funds = setup.funds;
    record.startingFunds = setup.funds;
    memcpy(&record.victory, setup.victory, sizeof setup.victory);
    record.victory.turnLimitOutcome = setup.victoryTurnLimitOutcome;
    record.productionLimit = setup.productionLimit;
    record.pactMask = setup.pactMask;
    // Copies first: the packed fields may not be bound to references.
    int64_t funds = setup.funds;
    int64_t fundsCap = setup.fundsCap;
    // The cap is never below the starting funds: funds 5000 with cap 3000 give a cap of 5000.
    // Funds are unsigned 32-bit, so 3000000000 is cut to 2147483647 to fit the signed field; the
    // 64-bit copies keep the comparison itself correct.
    record.fundsCap = static_cast<int32_t>(fundsCap < funds ? std::min<int64_t>(funds, INT32_MAX) : fundsCap);
    record.compositionPreset = setup.compositionPreset;
    memcpy(record.compositionShares, setup.compositionShares, sizeof record.compositionShares);
    // A country out of play keeps the zeros from the memset in these fields.
    if (inPlay) {
        record.status = CS_ALIVE;
        record.endState = 0;
        record.marketRate = 100;
    }

    // For built-in numbers the catalogue's named entry replaces the record read from the file.
    // Numbers from USER_PRODUCTION_TYPE_FIRST up, and numbers whose catalogue entry is missing or
    // unnamed, keep the file's own record.
    if (setup.productionType < USER_PRODUCTION_TYPE_FIRST && setup.productionType < game.catalogue.productionTypes.size()) {
        const ProductionTypeRecord& type = game.catalogue.productionTypes[setup.productionType];
        if (type.name[0] != '\0' && targets.productionTypes)
            targets.productionTypes[country] = type;
    }

    // The number is worked out anew from the file name, as a position in this catalogue: a match
    // at index 3 gives 53. The name must match exactly, and without a match the anthem stays 0.
    // The search ends at index 205, because 50 + 205 = 255 is the most the byte can hold.
    if (setup.anthem >= 50) {
        record.anthem = 0;
        const std::vector<std::string>& names = game.catalogue.bgmFileNames;
        for (size_t index = 0; index < names.size() && index < 256 - 50; ++index) {
            if (names[index] == setup.anthemFile) {
                record.anthem = static_cast<uint8_t>(50 + index);
                if (targets.anthemFiles)
                    CopyTextField(targets.anthemFiles[country], ANTHEM_PATH_LENGTH, names[index].c_str());
                break;
            }
        }
    }
}

bool ScenarioLoader::ConvertToGame()
{
    // These four targets are required, and CheckHexes below reads the map header. Rules,
    // production types, anthem files and pictures may be null.
    if (!targets.mapHeader || !targets.countries || !targets.cells || !targets.occupancy)
        return Refuse("読み込み先がありません。");
    // Both checks finish before the first country or cell is written, so a refusal never leaves
    // the map half converted.
    if (!CheckSetups() || !CheckHexes())
        return false;

    // Custom rules, passed over by the reader's merge, take the simple rules here but retain their
    // kept options.
    if (game.program.simpleMode && targets.rules)
        MergeSimpleRules(game, *targets.rules, RULE_PRESET_CUSTOM);
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        ConvertCountry(country);

    int hexCount = targets.mapHeader->width * targets.mapHeader->height;
    // Each file hex is split between a map cell and an occupancy cell at the same index, so both
    // targets need room for width × height entries.
    for (int index = 0; index < hexCount; ++index) {
        const ScenarioHexRecord& hex = hexes[static_cast<size_t>(index)];
        MapCellRecord& cell = targets.cells[index];
        OccupancyCell& place = targets.occupancy[index];
        memset(&cell, 0, sizeof cell);
        memset(&place, 0, sizeof place);
        cell.terrainId = hex.terrainId;
        // The owner keeps its country + 1 form in the occupancy cell.
        place.building = hex.buildingOwner;
        cell.variant = hex.variant;
        cell.roadMask = hex.roadMask;
        cell.overlay = hex.overlay;
        place.buildingMissileId = hex.buildingMissileId;
        place.buildingInterval = hex.buildingInterval;
        place.buildingLaunches = hex.buildingLaunches;
        place.buildingServiceLayers = hex.buildingServiceLayers;
        cell.territoryOwner = hex.territoryOwner;
        memcpy(cell.edgeKinds, hex.edgeKinds, sizeof cell.edgeKinds);
        cell.mineKind = hex.mineKind;
        cell.mineCount = hex.mineCount;
        cell.mineKnownBy = hex.mineKnownBy;
        // Both fields start from the same stored byte.
        cell.mapMineKnownBy = hex.mineKnownBy;
        // Only a stored value of exactly 1 sets a bit; both flags at 1 give 3, while a 2 in either
        // is ignored.
        cell.flags = static_cast<uint8_t>((hex.flag0 == 1 ? 1 : 0) | (hex.flag1 == 1 ? 2 : 0));
        // fightMarks receives the temporary bridge's link kind + 1, or 0 for none; CheckHexes has
        // limited it to LINK_KINDS.
        cell.fightMarks = hex.temporaryBridge;
    }
    return true;
}
