// Game object: writing the running game as a saved-game stream, and saving it beside its history.
#include "atomic_write.h"
#include "file.h"
#include "game.h"
#include "hex_grids.h"
#include "history.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "message_box.h"
#include "rule_option.h"
#include "save_game.h"
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// A file object that collects what is written, so the whole stream exists before the file does.
class ByteCollector : public qfCFile {
public:
    unsigned Write(const void* buffer, unsigned count) override
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
        out.insert(out.end(), bytes, bytes + count);
        return count;
    }

    void Int32(int32_t value) { Write(&value, sizeof value); }
    // [int32 size][size bytes]
    void Block(const void* record, size_t size)
    {
        Int32(static_cast<int32_t>(size));
        Write(record, static_cast<unsigned>(size));
    }
    template <typename Record>
    void Records(const Record* records, size_t count)
    {
        Write(records, static_cast<unsigned>(sizeof(Record) * count));
    }
    // [int32 record size][int32 count][records]
    template <typename Record>
    void List(const Record* records, size_t count)
    {
        Int32(static_cast<int32_t>(sizeof(Record)));
        Int32(static_cast<int32_t>(count));
        Records(records, count);
    }

    std::vector<uint8_t> out;
};

// The computer's plans for the countries a machine's computer plays (the host's computer countries,
// a person's delegated turn) are made on that machine alone and never sent: a network save holds them
// blank, so that every participant writes the same bytes. The computer makes them anew in its next turn.
void BlankComputerPlans(TroopRecord& troop)
{
    troop.order = TroopOrderBlock{};
    troop.orderTarget = 0;
    troop.flags &= static_cast<uint16_t>(~TF_DEFERRED);
}

void ShowSaveFailure(VRHCGame& game, const char* text)
{
    HWND owner = game.services.mainWindow->GetOwnerWindow();
    ShowMessageBox(owner, text, "警告", MB_OK | MB_ICONWARNING);
}

} // namespace

std::string GetHistoryFilePath(const VRHCGame& game, const std::string& savePath)
{
    if (savePath.size() < 3)
        return std::string();
    std::string path = savePath;
    path[path.size() - 3] = game.program.simpleMode ? 'i' : 'h';
    return path;
}

void VRHCGame::WriteGame(qfCFile& file, bool network)
{
    ByteCollector stream;
    stream.Write(network ? SAVE_SIGNATURE_NETWORK : SAVE_SIGNATURE_LOCAL, SAVE_SIGNATURE_LENGTH);
    stream.Block(&campaign.state, sizeof campaign.state);
    stream.Block(&scenario.text, sizeof scenario.text);
    stream.Block(&map.header, sizeof map.header);
    // The viewpoint is each machine's own person; a network game sets it again when it resumes, so
    // its save holds none and every participant writes the same bytes.
    TurnStateRecord state = turn.state;
    if (network)
        state.viewpointCountry = COUNTRY_COUNT;
    stream.Block(&state, sizeof state);
    CountryRecord countries[COUNTRY_COUNT];
    std::copy(std::begin(countryTables.countries), std::end(countryTables.countries), countries);
    if (network)
        for (CountryRecord& country : countries)
            country.mainEnemy = 0;
    stream.Int32(sizeof(CountryRecord));
    stream.Records(countries, COUNTRY_COUNT);
    stream.Block(&rules, sizeof rules);

    int width = GetMapWidth();
    int height = GetMapHeight();
    int hexes = width * height <= MAP_MAX_HEXES ? width * height : 0;
    stream.Int32(sizeof(MapCellRecord));
    stream.Records(map.cells.get(), static_cast<size_t>(hexes));
    randomPool.Write(stream);

    stream.List(map.buildings.data(), map.buildings.size());
    stream.List(map.placeNames.get(), static_cast<size_t>(GetPlaceNameCount()));
    stream.List(map.camps.data(), map.camps.size());
    stream.List(map.bridges.data(), map.bridges.size());
    std::vector<TurnStatisticsRecord> statistics = turnStatistics.CopyRows();
    stream.List(statistics.data(), statistics.size());
    for (TroopTable* tables : {troopTables.troops, troopTables.missiles}) {
        stream.Int32(sizeof(TroopRecord));
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            // Up to the last used slot, as a load counts them: empty slots left at the end by a
            // removal would make a resumed game's state differ from the one played on.
            int count = tables[country].records
                            ? std::min(std::clamp(tables[country].count, 0, TROOP_SLOTS),
                                       HighestUsedSlot(tables[country]) + 1)
                            : 0;
            stream.Int32(count);
            if (network && tables == troopTables.troops) {
                std::vector<TroopRecord> troops(tables[country].records.get(), tables[country].records.get() + count);
                for (TroopRecord& troop : troops)
                    BlankComputerPlans(troop);
                stream.Records(troops.data(), troops.size());
                continue;
            }
            stream.Records(tables[country].records.get(), static_cast<size_t>(count));
        }
    }
    stream.Int32(sizeof(LostTroopRecord));
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        std::vector<LostTroopRecord> lost(LOST_TROOP_ENTRIES);
        if (troopTables.lostTroops[country])
            std::copy(troopTables.lostTroops[country].get(), troopTables.lostTroops[country].get() + LOST_TROOP_ENTRIES, lost.begin());
        stream.Int32(LOST_TROOP_ENTRIES);
        stream.Records(lost.data(), lost.size());
    }

    if (GetRuleOption(RO_SEARCH) == 1) {
        int layers = GetRuleOption(RO_LAYERED_SEARCH) ? VRHCVisibilityGrid::LAYERS : 1;
        int rowBytes = (width + 7) / 8;
        std::vector<uint8_t> bits(static_cast<size_t>(rowBytes * height));
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            if (countryTables.countries[country].control == CC_OUT_OF_PLAY)
                continue;
            for (int layer = 0; layer < layers; ++layer) {
                std::fill(bits.begin(), bits.end(), 0);
                for (int row = 0; visibilityGrid && row < height; ++row)
                    for (int col = 0; col < width; ++col)
                        if (visibilityGrid->TestBit(country, col, row, layer))
                            bits[static_cast<size_t>(row * rowBytes + col / 8)] |= static_cast<uint8_t>(1 << col % 8);
                stream.Write(bits.data(), static_cast<unsigned>(bits.size()));
            }
        }
    }

    view.col = view.row = 0;
    POINT origin{};
    SIZE size{};
    services.mainWindow->GetMapWindow()->GetView(origin, size);
    view.col = origin.x;
    view.row = origin.y;
    // Two signed words: an origin left of or above the map (a small map centred) reads back as stored.
    const int16_t origin16[2] = {static_cast<int16_t>(std::clamp<int32_t>(view.col, INT16_MIN, INT16_MAX)),
                                 static_cast<int16_t>(std::clamp<int32_t>(view.row, INT16_MIN, INT16_MAX))};
    stream.Block(origin16, sizeof origin16);
    stream.Int32(sizeof(ProductionTypeRecord));
    stream.Records(countryTables.productionTypes, COUNTRY_COUNT);
    if (campaign.state.inCampaign == 1)
        stream.List(campaign.pool.get(), static_cast<size_t>(std::clamp(campaign.poolCount, 0, TROOP_SLOTS)));
    WriteCarriedWeapons(stream, SAVE_VERSION);

    WriteExactly(file, stream.out.data(), static_cast<unsigned>(stream.out.size()));
}

bool VRHCGame::SaveGame(const char* path, bool rememberName, bool network)
{
    if (!path || !WriteFileReplacing(path, [&](qfCFile& file) { WriteGame(file, network); })) {
        ShowSaveFailure(*this, "ゲームデータを保存できませんでした。\n以前の保存データはそのまま残っています。");
        return false;
    }
    if (rememberName)
        files.savePath = path;

    // Without history the side file of an earlier save of this name must go, or a load would show
    // another game's history.
    std::string historyPath = GetHistoryFilePath(*this, path);
    if (historyPath.empty())
        return true;
    if (!settings.writeHistory || !history) {
        if (!DeleteFileA(historyPath.c_str()) && GetFileAttributesA(historyPath.c_str()) != INVALID_FILE_ATTRIBUTES) {
            ShowSaveFailure(*this, "以前の履歴ファイルを削除できませんでした。");
            return false;
        }
        return true;
    }
    if (!WriteFileReplacing(historyPath.c_str(), [&](qfCFile& file) { history->Save(file); })) {
        ShowSaveFailure(*this, "履歴ファイルを保存できませんでした。");
        return false;
    }
    return true;
}
