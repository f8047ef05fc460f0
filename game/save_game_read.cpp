// Game object: reading a saved-game stream into the game, the load of a save with its history, and
// the preview of a save for the load dialogs.
//
// A save is outside input. The whole stream is parsed into memory first, with every stored size, count
// and coordinate checked against the records and capacities of the game; only then does it replace the
// game. A stream that does not parse, or whose carried weapons are refused, leaves a cleared game.
#include "carried_weapons.h"
#include "error.h"
#include "file.h"
#include "game.h"
#include "hex_grids.h"
#include "history.h"
#include "image_reader.h"
#include "main_window_services.h"
#include "memory_file.h"
#include "message_box.h"
#include "rule_option.h"
#include "save_game.h"
#include <cstring>
#include <memory>

namespace {

constexpr int32_t STATISTICS_ROW_LIMIT = 65536;   // one row per round of a 16-bit turn counter
constexpr size_t COMPOSITION_BYTES = 4;           // preset number and the air, land and sea shares

// Reads a save from front to back through one cursor: each helper starts at the reader's position
// and leaves it after the item just read. Items follow one another without tags, so the order of
// the calls is the format, and an item read at the wrong place shifts the meaning of what comes
// after it. Both entry points report through a bool and an error text and leave the game alone.
class SaveParser {
public:
    SaveParser(const uint8_t* data, size_t size, bool network) : reader(data, size), network(network) {}

    bool Parse(SaveImage& image, std::string& error);
    // The preview: the same items as far as the buildings, without keeping the game's records.
    bool ParseSummary(SaveSummaryRecord& summary, std::string& error);

private:
    // Returns false so that a caller can refuse the stream and set the reason in a single return
    // statement. The text is replaced, not appended to, so an earlier message does not remain in
    // it.
    bool Fail(std::string& error, const char* what)
    {
        error = "セーブデータが正しくないため読み込めません。\n";
        error += what;
        return false;
    }
    bool ReadSignature(int& version, std::string& error);
    // [int32 size][size bytes] into a zeroed record of capacity bytes.
    bool Block(void* record, size_t capacity)
    {
        // A stored size below capacity is accepted and the rest of the record stays zero: 40 bytes
        // stored for a 52-byte record leave bytes 40 to 51 at zero. A larger size is refused,
        // since the read would run past the record.
        int32_t stored = 0;
        memset(record, 0, capacity);
        return reader.ReadInt32(stored) && stored >= 0 && static_cast<size_t>(stored) <= capacity &&
               reader.Read(record, static_cast<size_t>(stored));
    }
    bool SkipBlock(size_t capacity)
    {
        // Applies the same limit as Block, so an item skipped by the preview is refused for the
        // same sizes as one that is read.
        int32_t stored = 0;
        return reader.ReadInt32(stored) && stored >= 0 && static_cast<size_t>(stored) <= capacity &&
               reader.Seek(reader.GetPosition() + static_cast<size_t>(stored));
    }
    bool RecordSize(int32_t& stored, size_t capacity)
    {
        return reader.ReadInt32(stored) && stored >= 0 && static_cast<size_t>(stored) <= capacity;
    }
    // count records stored at stride bytes, each zeroed first; the bytes must all lie in the image.
    template <typename Record>
    bool Records(std::vector<Record>& out, int32_t count, int32_t stride)
    {
        // The product is formed in 64 bits, where two 32-bit factors cannot overflow, and is
        // checked before the vector is allocated. The number of records is bounded by the callers.
        // They also guarantee that stride is no larger than the record, which the copy below
        // depends on.
        if (count < 0 || !reader.Contains(reader.GetPosition(), static_cast<uint64_t>(count) * static_cast<uint64_t>(stride)))
            return false;
        out.assign(static_cast<size_t>(count), Record{});
        // The result of each read can be ignored because the whole range was found to lie in the
        // image above. With a stride shorter than the record, the fields at its end keep their
        // zeros.
        for (Record& record : out)
            reader.Read(&record, static_cast<size_t>(stride));
        return true;
    }
    // [int32 record size][int32 count][records] with count at most limit.
    template <typename Record>
    bool List(std::vector<Record>& out, int32_t limit)
    {
        // The record size is stored once for the whole list, ahead of the count. An empty list
        // still carries both numbers.
        int32_t stride = 0;
        int32_t count = 0;
        return RecordSize(stride, sizeof(Record)) && reader.ReadInt32(count) && count >= 0 && count <= limit &&
               Records(out, count, stride);
    }
    bool Countries(CountryRecord (&out)[COUNTRY_COUNT]);
    // Takes 64-bit coordinates so that a stored column or row is compared without being narrowed
    // first. Until width and height are taken from the map header both are zero and every position
    // counts as outside, so the header must come before anything that has a place on the map.
    bool InsideMap(int64_t col, int64_t row) const
    {
        return col >= 0 && row >= 0 && col < width && row < height;
    }

    ImageReader reader;
    bool network;
    int width = 0;
    int height = 0;
};

bool SaveParser::ReadSignature(int& version, std::string& error)
{
    char signature[SAVE_SIGNATURE_LENGTH];
    if (!reader.Read(signature, sizeof signature))
        return Fail(error, "ファイルが短すぎます。");
    // A save of the other kind read as this one would be misread from its first list on.
    version = GetSaveVersion(signature, network);
    if (version < 0)
        return Fail(error, network ? "ネットワーク対戦のセーブデータではありません。" : "このゲームのセーブデータではありません。");
    return true;
}

// The stream holds one record size and then exactly COUNTRY_COUNT records, with no count of its
// own. The records are gathered in a vector first, so out is unchanged when they cannot be read.
bool SaveParser::Countries(CountryRecord (&out)[COUNTRY_COUNT])
{
    int32_t stride = 0;
    if (!RecordSize(stride, sizeof(CountryRecord)))
        return false;
    std::vector<CountryRecord> records;
    if (!Records(records, COUNTRY_COUNT, stride))
        return false;
    std::copy(records.begin(), records.end(), out);
    return true;
}

// Later items depend on earlier ones: the header gives the limits for lists and coordinates, the
// rules and countries decide the size of the sight data, and the campaign state decides whether a
// troop pool follows. After a failure the image may be partly filled and is to be thrown away.
bool SaveParser::Parse(SaveImage& image, std::string& error)
{
    if (!ReadSignature(image.version, error))
        return false;
    if (!Block(&image.campaign, sizeof image.campaign) || !Block(&image.text, sizeof image.text) ||
        !Block(&image.header, sizeof image.header) || !Block(&image.turn, sizeof image.turn))
        return Fail(error, "ゲームの状態が正しくありません。");
    // A country twice in a play order makes a round that never ends. A game not yet begun (turn 0) has
    // no orders: its first round writes both.
    if (image.turn.turn != 0 &&
        (!IsPlayOrderPermutation(image.turn.nextOrder) || !IsPlayOrderPermutation(image.turn.roundOrder)))
        return Fail(error, "手番の順序が正しくありません。");
    if (!Countries(image.countries))
        return Fail(error, "陣営のデータが正しくありません。");
    if (!Block(&image.rules, sizeof image.rules))
        return Fail(error, "ルールのデータが正しくありません。");

    width = image.header.width;
    height = image.header.height;
    int32_t stride = 0;
    // The map size is validated before it is multiplied into a cell count. InstallSaveImage later
    // copies this many cells into an array of MAP_MAX_HEXES without testing the size again.
    if (!IsMapSizeValid(width, height) || !RecordSize(stride, sizeof(MapCellRecord)) ||
        !Records(image.cells, width * height, stride))
        return Fail(error, "マップのデータが正しくありません。");

    try {
        // The random pool reads itself from a file object, so the rest of the stream is wrapped as
        // one. The reader then moves on by what the pool consumed: from 5000, with the file left
        // at 1028, it continues at 6028.
        VRHCMemoryFile file(reader.GetData() + reader.GetPosition(),
                            static_cast<uint32_t>(reader.GetSize() - reader.GetPosition()));
        image.pool.Read(file);
        reader.Seek(reader.GetPosition() + file.GetPosition());
    } catch (qfCError* failure) {
        // The exception arrives as a pointer that the handler has to delete. Turning it into a
        // false result here keeps the parser to one way of reporting failure.
        delete failure;
        return Fail(error, "乱数表が正しくありません。");
    }

    int hexes = width * height;
    // The number of hexes is the limit, so a map of 40 by 30 accepts up to 1200 buildings. Their
    // positions are checked here because InstallSaveImage uses them directly to find occupancy
    // cells.
    if (!List(image.buildings, hexes))
        return Fail(error, "建物のデータが正しくありません。");
    for (const BuildingRecord& building : image.buildings)
        if (!InsideMap(building.col, building.row))
            return Fail(error, "建物の位置がマップの外にあります。");
    if (!List(image.places, PLACE_NAME_SLOTS))
        return Fail(error, "地名のデータが正しくありません。");
    // An empty name marks a free slot, whose position does not matter; InstallSaveImage leaves the
    // same slots out. A name in use must end within its field, because it is handled as a string
    // afterwards.
    for (const PlaceNameRecord& place : image.places)
        if (place.name[0] && (!memchr(place.name, 0, sizeof place.name) || !InsideMap(place.col, place.row)))
            return Fail(error, "地名のデータが正しくありません。");
    if (!List(image.camps, hexes) || !List(image.bridges, hexes))
        return Fail(error, "陣地または橋のデータが正しくありません。");
    for (const CampRecord& camp : image.camps)
        if (!InsideMap(camp.col, camp.row))
            return Fail(error, "陣地の位置がマップの外にあります。");
    for (const BridgeRecord& bridge : image.bridges)
        if (!InsideMap(bridge.col, bridge.row))
            return Fail(error, "橋の位置がマップの外にあります。");
    if (!List(image.statistics, STATISTICS_ROW_LIMIT))
        return Fail(error, "戦況の記録が正しくありません。");

    // The troops of all countries come first, then the missiles of all countries. Each of the two
    // groups has a single record size, followed by a count and the records for one country after
    // another.
    for (std::vector<TroopRecord>* tables : {image.troops, image.missiles}) {
        if (!RecordSize(stride, sizeof(TroopRecord)))
            return Fail(error, "部隊のデータが正しくありません。");
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            int32_t count = 0;
            // Only the upper limit is tested here; a negative count is refused inside Records.
            if (!reader.ReadInt32(count) || count > TROOP_SLOTS || !Records(tables[country], count, stride))
                return Fail(error, "部隊のデータが正しくありません。");
            // Unused slots between used ones are stored too, which keeps the slot numbers as they
            // were. Their positions are not checked.
            for (const TroopRecord& troop : tables[country])
                if (troop.IsUsed() && !InsideMap(troop.col, troop.row))
                    return Fail(error, "部隊の位置がマップの外にあります。");
        }
    }
    if (!RecordSize(stride, sizeof(LostTroopRecord)))
        return Fail(error, "撃破された部隊のデータが正しくありません。");
    for (std::vector<LostTroopRecord>& lost : image.lost) {
        int32_t count = 0;
        if (!reader.ReadInt32(count) || count > LOST_TROOP_ENTRIES || !Records(lost, count, stride))
            return Fail(error, "撃破された部隊のデータが正しくありません。");
    }

    // The sight data has no size of its own in the stream; it follows from the rules and countries
    // already read. A row takes one bit per column, rounded up to whole bytes: at 50 by 40 hexes a
    // row is 7 bytes and a layer 280, so three countries in play with one layer take 840.
    // InstallSaveImage walks the same layout, and the two must be changed together.
    if (image.rules.options[RO_SEARCH] == 1) {
        int layers = image.rules.options[RO_LAYERED_SEARCH] ? VRHCVisibilityGrid::LAYERS : 1;
        size_t bytes = 0;
        for (const CountryRecord& country : image.countries)
            bytes += country.control != CC_OUT_OF_PLAY ? static_cast<size_t>(layers * ((width + 7) / 8) * height) : 0;
        if (!Records(image.sight, static_cast<int32_t>(bytes), 1))
            return Fail(error, "索敵のデータが正しくありません。");
    }

    if (!Block(image.view, sizeof image.view) || !RecordSize(stride, sizeof(ProductionTypeRecord)))
        return Fail(error, "生産タイプのデータが正しくありません。");
    std::vector<ProductionTypeRecord> types;
    if (!Records(types, COUNTRY_COUNT, stride))
        return Fail(error, "生産タイプのデータが正しくありません。");
    std::copy(types.begin(), types.end(), image.productionTypes);
    // The pool is present only in a campaign save. Unlike the other record lists, this one must
    // have exactly the current record size; a shorter record is refused, not filled up with zeros.
    if (image.campaign.inCampaign == 1) {
        int32_t count = 0;
        if (!reader.ReadInt32(stride) || stride != static_cast<int32_t>(sizeof(TroopRecord)) ||
            !reader.ReadInt32(count) || count > TROOP_SLOTS || !Records(image.campaignPool, count, stride))
            return Fail(error, "キャンペーン部隊のデータが正しくありません。");
    }
    // Parsing stops where the carried weapons begin. ReadGame reads them from this offset once the
    // image has been installed.
    image.carriedOffset = reader.GetPosition();
    return true;
}

// Follows the order of Parse, so a change to the stream up to the buildings has to be made in
// both. Reading ends early when the caller has no use for more: without mapHeader the map is not
// read, and cells is then not filled either. Items already handed over stay in the summary if a
// later one fails.
bool SaveParser::ParseSummary(SaveSummaryRecord& summary, std::string& error)
{
    int version = -1;
    if (!ReadSignature(version, error))
        return false;
    MapHeaderRecord header{};
    TurnStateRecord turn{};
    CampaignStateRecord campaign{};
    CountryRecord countries[COUNTRY_COUNT]{};
    if (!Block(&campaign, sizeof campaign) || !SkipBlock(sizeof(ScenarioTextRecord)) || !Block(&header, sizeof header) ||
        !Block(&turn, sizeof turn) || !Countries(countries) || !SkipBlock(sizeof(RuleSetRecord)))
        return Fail(error, "ゲームの状態が正しくありません。");
    summary.countriesInPlay = summary.countriesAlive = 0;
    for (const CountryRecord& country : countries)
        if (country.control != CC_OUT_OF_PLAY) {
            ++summary.countriesInPlay;
            summary.countriesAlive += country.status == CS_ALIVE ? 1 : 0;
        }
    if (summary.campaign)
        *summary.campaign = campaign;
    if (summary.turnState)
        *summary.turnState = turn;
    if (!summary.mapHeader)
        return true;
    *summary.mapHeader = header;

    width = header.width;
    height = header.height;
    int32_t stride = 0;
    std::vector<MapCellRecord> cells;
    if (!IsMapSizeValid(width, height) || !RecordSize(stride, sizeof(MapCellRecord)) ||
        !Records(cells, width * height, stride))
        return Fail(error, "マップのデータが正しくありません。");
    try {
        VRHCMemoryFile file(reader.GetData() + reader.GetPosition(),
                            static_cast<uint32_t>(reader.GetSize() - reader.GetPosition()));
        // The numbers are passed over and not kept, but the pool still has to find its own end,
        // because no size for it is stored in front.
        RandomPool::Skip(file);
        if (!reader.Seek(reader.GetPosition() + file.GetPosition()))
            return Fail(error, "乱数表が正しくありません。");
    } catch (qfCError* failure) {
        delete failure;
        return Fail(error, "乱数表が正しくありません。");
    }
    std::vector<BuildingRecord> buildings;
    // The list is read even when no cells are wanted, so a stream that breaks off in its buildings
    // is refused in that case too.
    if (!List(buildings, width * height))
        return Fail(error, "建物のデータが正しくありません。");
    if (!summary.cells)
        return true;
    // The preview is packed by the width of this map, not by a fixed row length: in a map 40 wide,
    // column 3 of row 2 is entry 83. Each entry is cleared first, so a hex without a building
    // keeps owner 0.
    for (size_t index = 0; index < cells.size(); ++index) {
        SavePreviewCell& preview = summary.cells[index];
        preview = SavePreviewCell{};
        preview.terrainId = cells[index].terrainId;
        preview.variant = cells[index].variant;
        preview.road = cells[index].roadMask;
        preview.overlayLow = static_cast<uint8_t>(cells[index].overlay & 0xFF);
    }
    // A building outside the map is passed over here, where Parse would refuse the save; the test
    // keeps the index within the cells just filled. If two buildings share a hex, the later one
    // gives the owner.
    for (const BuildingRecord& building : buildings)
        if (InsideMap(building.col, building.row))
            summary.cells[static_cast<size_t>(building.col + building.row * width)].owner = building.owner;
    return true;
}

// ReadGame reports through its error text alone; LoadGame and LoadGameImage are the ones that
// bring it before the player.
void ShowLoadFailure(VRHCGame& game, const std::string& text)
{
    HWND owner = game.services.mainWindow->GetOwnerWindow();
    ShowMessageBox(owner, text.c_str(), "警告", MB_OK | MB_ICONWARNING);
}

// Used both before and after an image has been installed. LoadGame calls it again after a ReadGame
// that has already cleared the game, so each step must bear being repeated.
void ClearLoadedGame(VRHCGame& game)
{
    game.ClearRefusedMap();
    ClearCarriedRange(game);
    game.ClearHistory();
    game.turnStatistics.Clear();
    game.campaign.state = CampaignStateRecord{};
    game.campaign.poolCount = 0;
}

// Has no way to report failure and relies on the limits Parse has checked. The header is set first
// because the width and height of the map are taken from the game further down. Tables are cleared
// to their full capacity before the stored part is copied in, so nothing of a larger previous game
// remains behind a smaller one.
void InstallSaveImage(VRHCGame& game, const SaveImage& image)
{
    game.campaign.state = image.campaign;
    game.scenario.text = image.text;
    game.map.header = image.header;
    game.turn.state = image.turn;
    std::copy(image.countries, image.countries + COUNTRY_COUNT, game.countryTables.countries);
    // Saves of version 1 get the composition of preset 0 for the countries in play. The number and
    // the three shares are copied as one run of four bytes, so these fields must stay adjacent and
    // in the same order in both records. Without such a preset the values from the save stay.
    if (image.version < 2) {
        const CompositionPresetRecord* preset = game.FindCompositionPreset(0);
        for (CountryRecord& country : game.countryTables.countries)
            if (country.control != CC_OUT_OF_PLAY && preset)
                memcpy(&country.compositionPreset, &preset->number, COMPOSITION_BYTES);
    }
    game.rules = image.rules;

    std::fill(game.map.occupancy.get(), game.map.occupancy.get() + MAP_MAX_HEXES, OccupancyCell{});
    std::fill(game.map.marks.get(), game.map.marks.get() + MAP_MAX_HEXES, 0);
    std::fill(game.map.cells.get(), game.map.cells.get() + MAP_MAX_HEXES, MapCellRecord{});
    std::copy(image.cells.begin(), image.cells.end(), game.map.cells.get());
    game.ComputeEdgeBits();
    game.randomPool = image.pool;

    game.map.buildings = image.buildings;
    // The occupancy cell holds the building's index plus one, so the first building is stored as 1
    // and 0 is left to mean none. The cells were cleared above, and this must run after that.
    for (size_t index = 0; index < game.map.buildings.size(); ++index)
        game.GetOccupancyCell(game.map.buildings[index].col, game.map.buildings[index].row)->building = static_cast<uint16_t>(index + 1);
    game.ClearPlaceNames();
    for (const PlaceNameRecord& place : image.places)
        if (place.name[0])
            game.AddPlaceName(place);
    // Runs once the last name has been added, so that the index covers them all.
    game.IndexPlaceNames();
    game.map.camps = image.camps;
    game.map.bridges = image.bridges;
    game.turnStatistics.ReplaceRows(image.statistics);

    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        for (TroopTable* table : {&game.troopTables.troops[country], &game.troopTables.missiles[country]}) {
            // The table's address tells which of the two stored lists belongs to it. Records are
            // copied slot for slot, so slot 7 of the save is slot 7 in the game, and count becomes
            // the number of stored slots, unused ones among them included.
            const std::vector<TroopRecord>& stored = table == &game.troopTables.troops[country] ? image.troops[country] : image.missiles[country];
            std::fill(table->records.get(), table->records.get() + TROOP_SLOTS, TroopRecord{});
            std::copy(stored.begin(), stored.end(), table->records.get());
            table->count = static_cast<int32_t>(stored.size());
        }
        for (int slot = 0; slot < game.troopTables.troops[country].count; ++slot)
            game.troopTables.troops[country].records[slot].unused150[0] = 0;
        std::fill(game.troopTables.lostTroops[country].get(), game.troopTables.lostTroops[country].get() + LOST_TROOP_ENTRIES, LostTroopRecord{});
        std::copy(image.lost[country].begin(), image.lost[country].end(), game.troopTables.lostTroops[country].get());
    }

    int width = game.GetMapWidth();
    int height = game.GetMapHeight();
    // The grids are made for the size of one map, so a load replaces them. The sight bits below
    // are only ever switched on, which depends on starting from a new grid.
    game.visibilityGrid = std::make_unique<VRHCVisibilityGrid>(game, width, height);
    if (game.rules.options[RO_SEARCH] == 1) {
        int layers = game.rules.options[RO_LAYERED_SEARCH] ? VRHCVisibilityGrid::LAYERS : 1;
        int rowBytes = (width + 7) / 8;
        size_t offset = 0;
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            // A country out of play has no bytes in the sight data, so offset must not move for
            // it.
            if (game.countryTables.countries[country].control == CC_OUT_OF_PLAY)
                continue;
            // Offset steps by one layer at a time and runs on across countries. Within a layer the
            // lowest bit of a byte is the leftmost column: with rows of 7 bytes, column 13 of row
            // 2 is byte 2 * 7 + 1 = 15, bit 5.
            for (int layer = 0; layer < layers; ++layer, offset += static_cast<size_t>(rowBytes * height))
                for (int row = 0; row < height; ++row)
                    for (int col = 0; col < width; ++col)
                        if (image.sight[offset + static_cast<size_t>(row * rowBytes + col / 8)] >> (col % 8) & 1)
                            game.visibilityGrid->SetVisible(country, col, row, layer);
        }
    }
    game.interceptGrid = std::make_unique<VRHCInterceptGrid>(game, width, height);
    game.ecmGrid = std::make_unique<VRHCEcmGrid>(width, height);

    game.view.col = image.view[0];
    game.view.row = image.view[1];
    std::copy(image.productionTypes, image.productionTypes + COUNTRY_COUNT, game.countryTables.productionTypes);
    // A save outside a campaign brings an empty list, so this also removes the pool of the game
    // played before and leaves poolCount at 0.
    std::fill(game.campaign.pool.get(), game.campaign.pool.get() + TROOP_SLOTS, TroopRecord{});
    std::copy(image.campaignPool.begin(), image.campaignPool.end(), game.campaign.pool.get());
    game.campaign.poolCount = static_cast<int32_t>(image.campaignPool.size());
}

// Derives again what the save does not hold or what depends on this machine. It needs the
// installed records and runs after the carried weapons are in, since troops are fitted to the
// weapon data here.
void RebuildAfterLoad(VRHCGame& game)
{
    game.RebuildOccupancy(true);
    // Without the search rule the save holds no sight, so the grid is reset. With the rule at 1
    // the grid already has the stored bits, and a reset would lose them.
    if (game.GetRuleOption(RO_SEARCH) == 0)
        game.ResetVisibilityGrid();
    game.RecomputeZones();
    game.ClampTroopsToWeaponData();
    game.ComputeTerritoryBorders();

    // Anthems from the music folder are known by name: their numbers follow this machine's list.
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        CountryRecord& record = game.countryTables.countries[country];
        // Numbers below 50 do not refer to the music folder and are kept as stored. From 50 on,
        // the number is the position in the list of paths plus 50.
        if (record.control == CC_OUT_OF_PLAY || record.status != CS_ALIVE || record.anthem < 50)
            continue;
        const char* stored = game.turn.state.anthemFiles[country];
        // The stored name may fill its field without a terminator, so its length is bounded.
        // Length and bytes must both match; a file found at position 3 gives number 53, and a name
        // not in the list leaves 0.
        size_t length = strnlen(stored, ANTHEM_PATH_LENGTH);
        record.anthem = 0;
        for (size_t index = 0; index < game.catalogue.bgmPaths.size(); ++index)
            if (game.catalogue.bgmPaths[index].size() == length && memcmp(game.catalogue.bgmPaths[index].data(), stored, length) == 0) {
                record.anthem = static_cast<uint8_t>(std::min<size_t>(index + 50, 255));
                break;
            }
    }
}

} // namespace

// The signature is 16 bytes without a terminator, so it is compared by length and not as a string.
// A known text of the other kind counts as unknown: "VARNHOLD2DXGDE04" gives 4 for a local save
// and -1 for a network save. There is no entry ending in 03, so that too gives -1.
int GetSaveVersion(const char (&signature)[SAVE_SIGNATURE_LENGTH], bool network)
{
    static const struct {
        const char* text;
        bool network;
        int version;
    } known[] = {
        {"VARNHOLD2DXNET01", true, 1},  {"VARNHOLD2DXNET04", true, 4},  {"VARNHOLD2DXGDE01", false, 1},
        {"VARNHOLD2DXGDE02", false, 2}, {"VARNHOLD2DXGDE04", false, 4},
    };
    for (const auto& entry : known)
        if (entry.network == network && memcmp(signature, entry.text, SAVE_SIGNATURE_LENGTH) == 0)
            return entry.version;
    return -1;
}

// Simple mode takes precedence over the kind of game. A kind other than campaign or scenario gets
// the last extension.
const char* VRHCGame::GetSaveExtension(int gameKind) const
{
    if (program.simpleMode)
        return "xss";
    return gameKind == GK_CAMPAIGN ? "gxc" : gameKind == GK_SCENARIO ? "gxs" : "gxm";
}

// Leaves the carried weapons unread and unchecked; carriedOffset in the image tells where they
// start.
bool ParseSaveImage(const uint8_t* data, size_t size, bool network, SaveImage& image, std::string& error)
{
    SaveParser parser(data, size, network);
    return data && parser.Parse(image, error);
}

// Parses everything up to the carried weapons before the game is changed, then installs, reads
// those weapons and rebuilds the derived data. Any failure ends in a cleared game, even one found
// before the installation, so a caller cannot go on with the previous game. The consumed size is
// written on success alone.
bool VRHCGame::ReadGame(const uint8_t* data, size_t size, bool network, std::string& error, size_t* consumed)
{
    auto image = std::make_unique<SaveImage>();
    SaveParser parser(data, size, network);
    if (!data || !parser.Parse(*image, error)) {
        if (!data)
            error = "セーブデータがありません。";
        ClearLoadedGame(*this);
        return false;
    }
    InstallSaveImage(*this, *image);
    // The weapons carried by the previous game have to go before those of this save are read in.
    ClearCarriedRange(*this);
    size_t carriedSize = 0;
    if (!ReadCarriedWeaponsFromMemory(data + image->carriedOffset, size - image->carriedOffset, image->version, error,
                                      &carriedSize)) {
        // By now the new game is in place, and its troops may refer to the refused weapons, so the
        // whole game is cleared and not just the weapons.
        ClearLoadedGame(*this);
        return false;
    }
    // Tells the caller where the save ends within a larger buffer: weapons starting at 90000 and
    // taking 1200 bytes give 91200.
    if (consumed)
        *consumed = image->carriedOffset + carriedSize;
    RebuildAfterLoad(*this);
    return true;
}

bool VRHCGame::LoadGameImage(const uint8_t* data, size_t size, bool network)
{
    std::string error;
    if (ReadGame(data, size, network, error))
        return true;
    ShowLoadFailure(*this, error);
    return false;
}

// A missing file returns false without a message and leaves the current game as it is. Once the
// file exists, a failure to read it or its contents clears the game and shows the reason.
bool VRHCGame::LoadGame(const char* path, bool network)
{
    if (!path || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return false;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, error) || !ReadGame(bytes.data(), bytes.size(), network, error)) {
        ClearLoadedGame(*this);
        ShowLoadFailure(*this, error);
        return false;
    }
    std::string historyPath = GetHistoryFilePath(*this, path);
    // The history is optional. When there is no side file, the history is cleared below, so that
    // of the previous game does not stay with the loaded one.
    if (history && !historyPath.empty() && GetFileAttributesA(historyPath.c_str()) != INVALID_FILE_ATTRIBUTES) {
        try {
            qfCFile file(historyPath.c_str(), FM_READ);
            history->Load(file);
        } catch (qfCError* failure) {
            error = "履歴ファイルが正しくないため読み込めません。";
            delete failure;
            // The save itself has been installed by this time, but a history that cannot be read
            // gives up the whole load, not just the history.
            ClearLoadedGame(*this);
            ShowLoadFailure(*this, error);
            return false;
        }
    } else {
        ClearHistory();
    }
    return true;
}

bool VRHCGame::ReadSaveSummary(const uint8_t* data, size_t size, SaveSummaryRecord& summary, bool network)
{
    // The file dialogs' previews: an unreadable file only clears the preview, it shows no box.
    std::string error;
    SaveParser parser(data, size, network);
    return data && parser.ParseSummary(summary, error);
}

bool VRHCGame::ReadSaveSummaryFile(const char* path, SaveSummaryRecord& summary, bool network)
{
    if (!path || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return false;
    std::vector<uint8_t> bytes;
    std::string error;
    // The reason is dropped here, as in ReadSaveSummary; the caller learns only that there is no
    // preview.
    if (!ReadWholeFile(path, bytes, error))
        return false;
    return ReadSaveSummary(bytes.data(), bytes.size(), summary, network);
}
