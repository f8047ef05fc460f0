// The developer check of a mail match's replay: reading the sender's state from a turn file and comparing
// the replayed game with it once the replay has caught up.
#include "mail_replay_check.h"
#include "data_path.h"
#include "developer_switch.h"
#include "game.h"
#include "main_window_services.h"
#include "memory_file.h"
#include "message_box.h"
#include "names.h"
#include "save_game.h"
#include "text.h"
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Only the bits a replay must reproduce: the acted flag and bit 13 are each machine's own.
constexpr uint16_t COMPARED_TROOP_FLAGS = 0xDFFE;

// The texts of one troop list: the troop texts, or the missile texts where the two differ.
struct TroopTexts {
    // Takes only country and slot: the member array is compared as a whole, so no single pair of
    // values is printed.
    const char* members;
    // Takes country and slot, then column and row of the game, then column and row of the expected
    // state.
    const char* position;
    const char* pack;
    // Takes an index between the slot and the two values, as do carried and launchDelay. A text
    // whose placeholders differ from that would misread the arguments.
    const char* ammunition;
    const char* fuel;
    const char* flags;
    const char* experience;
    const char* fatigue;
    const char* carried;
    const char* carrier;
    const char* launchDelay;
    const char* jamming;
};

// The strings are matched to the fields of TroopTexts by position alone, so a field added or moved
// there needs the same change in both tables.
const TroopTexts TROOP_TEXTS = {
    "%d,%d部隊の耐久度が違います。\n",
    "%d,%d部隊の位置が違います。履歴後 %d,%d  データ %d,%d\n",
    "%d,%d部隊のパック番号が違います。履歴後 %d  データ %d\n",
    "%d,%d部隊の%d武装の弾数が違います。履歴後 %d  データ %d\n",
    "%d,%d部隊の燃料が違います。履歴後 %d  データ %d\n",
    "%d,%d部隊の状態が違います。履歴後 %d  データ %d\n",
    "%d,%d部隊の経験値が違います。履歴後 %d  データ %d\n",
    "%d,%d部隊の疲労度が違います。履歴後 %d  データ %d\n",
    "%d,%d部隊の%d搭載部隊が違います。履歴後 %d  データ %d\n",
    "%d,%d部隊の搭載先が違います。履歴後 %d  データ %d\n",
    "%d,%d部隊のミサイル発射間隔(%d)が違います。履歴後 %d  データ %d\n",
    "%d,%d部隊のジャミングフラグが違います。履歴後 %d  データ %d\n",
};

// The missile list keeps the troop text for the launch delays.
const TroopTexts MISSILE_TEXTS = {
    "%d,%dミサイル部隊の耐久度が違います。\n",
    "%d,%dミサイル部隊の位置が違います。履歴後 %d,%d  データ %d,%d\n",
    "%d,%dミサイル部隊のパック番号が違います。履歴後 %d  データ %d\n",
    "%d,%dミサイル部隊の%d武装の弾数が違います。履歴後 %d  データ %d\n",
    "%d,%dミサイル部隊の燃料が違います。履歴後 %d  データ %d\n",
    "%d,%dミサイル部隊の状態が違います。履歴後 %d  データ %d\n",
    "%d,%dミサイル部隊の経験値が違います。履歴後 %d  データ %d\n",
    "%d,%dミサイル部隊の疲労度が違います。履歴後 %d  データ %d\n",
    "%d,%dミサイル部隊の%d搭載部隊が違います。履歴後 %d  データ %d\n",
    "%d,%dミサイル部隊の搭載先が違います。履歴後 %d  データ %d\n",
    "%d,%d部隊のミサイル発射間隔(%d)が違います。履歴後 %d  データ %d\n",
    "%d,%dミサイル部隊のジャミングフラグが違います。履歴後 %d  データ %d\n",
};

// Appends one line for each field that differs. The position printed is the game's own, because
// the caller pairs the two records by their index in the building lists.
void CompareBuilding(std::string& report, const BuildingRecord& after, const BuildingRecord& data)
{
    int col = after.col;
    int row = after.row;
    // Widening both sides to unsigned lets one helper serve fields of different widths. Durability
    // 80 against 75 adds a line ending in 80 and 75; equal values add nothing.
    auto value = [&](const char* format, unsigned mine, unsigned theirs) {
        if (mine != theirs)
            AppendFormat(report, format, col, row, mine, theirs);
    };
    value("%d,%dの建物の地形コードが違います。履歴後 %d  データ %d\n", after.terrainId, data.terrainId);
    value("%d,%dの建物の国番号が違います。履歴後 %d  データ %d\n", after.owner, data.owner);
    value("%d,%dの建物の耐久力が違います。履歴後 %d  データ %d\n", after.durability, data.durability);
    value("%d,%dの建物の占領耐久度が違います。履歴後 %d  データ %d\n", after.occupationPoints, data.occupationPoints);
    // Garrisons are compared place by place, so the same two troops in swapped places give two
    // lines.
    for (int i = 0; i < GARRISON_SLOTS; ++i) {
        const GarrisonSlot& mine = after.garrison[i];
        const GarrisonSlot& theirs = data.garrison[i];
        if (mine.country != theirs.country || mine.slot != theirs.slot)
            AppendFormat(report, "%d,%dの建物の収納部隊が違います。履歴後 %d,%d  データ %d,%d\n", col, row,
                       unsigned{mine.country}, unsigned{mine.slot}, unsigned{theirs.country}, unsigned{theirs.slot});
    }
}

// Compares one troop field by field and appends to the report. Country and slot are the list
// indexes, for missiles too: the code base used to look a missile up is not part of the printed
// number.
void CompareTroop(std::string& report, const TroopTexts& texts, int country, int slot, const TroopRecord& after,
                  const TroopRecord& data)
{
    auto value = [&](const char* format, unsigned mine, unsigned theirs) {
        if (mine != theirs)
            AppendFormat(report, format, country, slot, mine, theirs);
    };
    // Puts the index before the two values, as the texts for ammunition, carried troops and launch
    // delays expect.
    auto indexed = [&](const char* format, int index, unsigned mine, unsigned theirs) {
        if (mine != theirs)
            AppendFormat(report, format, country, slot, index, mine, theirs);
    };
    // One line is added however many entries of the array differ.
    if (memcmp(after.members, data.members, sizeof after.members) != 0)
        AppendFormat(report, texts.members, country, slot);
    if (after.col != data.col || after.row != data.row)
        AppendFormat(report, texts.position, country, slot, unsigned{after.col}, unsigned{after.row}, unsigned{data.col},
                   unsigned{data.row});
    value(texts.pack, after.armamentPack, data.armamentPack);
    for (int k = 0; k < 5; ++k)
        indexed(texts.ammunition, k, after.ammunition[k], data.ammunition[k]);
    value(texts.fuel, after.fuel, data.fuel);
    // Both sides are masked before the comparison and the printout. Flags 0x2005 and 0x0004 both
    // become 0x0004 and count as equal, while 0x0006 against 0x0004 is reported as 6 and 4.
    value(texts.flags, after.flags & COMPARED_TROOP_FLAGS, data.flags & COMPARED_TROOP_FLAGS);
    value(texts.experience, after.experience, data.experience);
    value(texts.fatigue, after.fatigue, data.fatigue);
    for (int k = 0; k < CARRIED_ENTRIES; ++k)
        indexed(texts.carried, k, after.carried[k], data.carried[k]);
    value(texts.carrier, after.carrierSlot, data.carrierSlot);
    for (int k = 0; k < 5; ++k)
        indexed(texts.launchDelay, k, after.launchDelays[k], data.launchDelays[k]);
    value(texts.jamming, after.jammedByMask, data.jammedByMask);
}

// Walks the expected lists, which decide how many slots are looked at for each country, and
// fetches the game's troop with the same number for each.
void CompareTroopList(std::string& report, const VRHCGame& game, const TroopTexts& texts, int codeBase,
                      const std::vector<TroopRecord> (&expected)[COUNTRY_COUNT])
{
    // Stands in for a troop the game does not have, so that a missing troop is reported through
    // its differing fields. An expected record that equals this one adds no line.
    const TroopRecord empty{};
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        for (size_t slot = 0; slot < expected[country].size(); ++slot) {
            // Troops are looked up under the plain country number and missiles under the country
            // number plus the base, which is how one loop serves both lists.
            const TroopRecord* mine = game.GetTroop(codeBase + country, static_cast<int>(slot));
            CompareTroop(report, texts, country, static_cast<int>(slot), mine ? *mine : empty, expected[country][slot]);
        }
}

} // namespace

void ReplayCheckData::Clear()
{
    present = 0;
    for (CountryRecord& country : countries)
        country = CountryRecord{};
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        // Swapping with a temporary also releases the list's memory, which clear() alone would not
        // have to do.
        std::vector<TroopRecord>().swap(troops[country]);
        std::vector<TroopRecord>().swap(missiles[country]);
    }
    buildings.clear();
}

// Parses into a temporary image and takes over only the parts the comparison needs.
bool ReplayCheckData::ReadFromSave(const uint8_t* data, size_t size)
{
    // Clearing comes before parsing, so that a failed parse leaves present at 0 and no state of an
    // earlier turn file behind.
    Clear();
    auto image = std::make_unique<SaveImage>();
    std::string error;
    if (!ParseSaveImage(data, size, false, *image, error))
        return false;
    std::copy(image->countries, image->countries + COUNTRY_COUNT, countries);
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        // The lists are moved, not copied; the image is left without them and is destroyed on
        // return.
        troops[country] = std::move(image->troops[country]);
        missiles[country] = std::move(image->missiles[country]);
    }
    buildings = std::move(image->buildings);
    // Set last, so that present is 1 only once all the lists are in place.
    present = 1;
    return true;
}

// Lists funds first, then buildings, troops and missiles. It only reads both states, so it can run
// without disturbing the match.
std::string ListReplayDifferences(const VRHCGame& game, const ReplayCheckData& expected)
{
    std::string report;
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        if (game.countryTables.countries[country].funds != expected.countries[country].funds)
            AppendFormat(report, "%s国の軍資金が違います。履歴後 %d  データ %d\n", GetSideColorName(country),
                       static_cast<int>(game.countryTables.countries[country].funds), static_cast<int>(expected.countries[country].funds));
    // Buildings are paired by index up to the shorter list, so neither list is read past its end:
    // with 12 expected and 10 in the game, indexes 0 to 9 are compared.
    size_t common = std::min(expected.buildings.size(), game.map.buildings.size());
    for (size_t index = 0; index < common; ++index)
        CompareBuilding(report, game.map.buildings[index], expected.buildings[index]);
    CompareTroopList(report, game, TROOP_TEXTS, 0, expected.troops);
    CompareTroopList(report, game, MISSILE_TEXTS, MISSILE_CODE_BASE, expected.missiles);
    return report;
}

// Expects the file to stand right behind the action log. The block is optional, so each path
// returns true, and present alone tells whether there is something to check.
bool VRHCGame::ReadReplayCheckBlock(VRHCMemoryFile& file)
{
    ClearReplayData();
    int32_t marker = 0;
    // The size is tested first, so that a file ending at the action log is not read past its end.
    // Too few bytes or another value means that there is no block.
    if (file.GetPosition() + sizeof marker > file.GetSize() || file.Read(&marker, sizeof marker) != sizeof marker ||
        marker != REPLAY_CHECK_MARKER)
        return true;
    // The block carries no length of its own: everything up to the end of the file is its body, so
    // nothing else can follow it.
    std::vector<uint8_t> body(file.GetSize() - file.GetPosition());
    if (!body.empty())
        file.Read(body.data(), static_cast<unsigned>(body.size()));
    // A body that does not parse leaves the check off: it cannot say what the replay should reach.
    remotePlay.replayCheck.ReadFromSave(body.data(), body.size());
    return true;
}

// Has to run after the replay has caught up, because it compares the game as it stands now.
// Without an expected state it does nothing and shows no message.
void VRHCGame::CheckMailReplay()
{
    ReplayCheckData& expected = remotePlay.replayCheck;
    if (!expected.present)
        return;
    std::string report = ListReplayDifferences(*this, expected);
    HWND owner = services.mainWindow->GetOwnerWindow();
    if (report.empty()) {
        ShowMessageBox(owner, "履歴は正常に処理されました。", "成功", MB_OK | MB_ICONINFORMATION);
    } else {
        std::string path;
        BuildDataPath(path, MAIL_REPLAY_REPORT_FILE, DF_ROOT);
        // Text mode: every line ends in CR LF.
        if (FILE* out = fopen(path.c_str(), "w")) {
            // fputs writes the report as it is; a percent sign in it would not be taken as a
            // format.
            fputs(report.c_str(), out);
            fclose(out);
        }
        ShowMessageBox(owner, "履歴は正常に処理されませんでした。\nMailVsLogPlayError.txt に情報が出力されました。", "失敗",
                       MB_OK | MB_ICONWARNING);
    }
    // Cleared after success and failure alike, so that one turn file is checked once. As expected
    // is a reference, this switches off the state held in remotePlay.
    expected.present = 0;
}
