// Reading a file's preview for the new-game and resume dialog, and its texts.
#include "new_game_preview.h"
#include "campaign_file.h"
#include "catalogue_columns.h"
#include "game.h"
#include "map_preview.h"
#include "names.h"
#include "remote_play_dialogs.h"
#include "save_game.h"
#include "scenario_reader.h"
#include "text.h"
#include <cstdio>
#include <cstring>
#include <vector>
#include <windows.h>

// Turns a chosen file into the data and strings the dialog shows. LoadNewGamePreview empties the
// preview, picks a reader from the resume flag, the form and the kind, then puts what was read
// through IsPreviewSound; a failure at either stage leaves the preview empty and a reason in
// message. The readers write straight into the preview's buffers, and a campaign's first map goes
// through the scenario reader. PreviewNameLine and PreviewDescription only format a preview that
// is already loaded.
RemotePlayDialogs& NoRemotePlayDialogs()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static RemotePlayDialogs none;
    return none;
}

namespace {

// A campaign's first map image is read into memory; larger entries are refused.
constexpr int CAMPAIGN_MAP_LIMIT = 64 * 1024 * 1024;

// A non-null image is read from memory and path is then unused; otherwise path is read. Buffers
// left half filled by a failure do not matter, because LoadNewGamePreview clears the preview when
// a read fails.
bool ReadScenarioPreview(NewGamePreview& preview, const uint8_t* image, size_t size, const char* path,
                         std::string& reason)
{
    ScenarioReadRequest request;
    request.texts = &preview.texts;
    request.mapHeader = &preview.header;
    request.countries = preview.countries;
    // The same bytes are viewed as ScenarioHexRecord here and as SavePreviewCell for a save, so
    // neither record may outgrow PREVIEW_CELL_SIZE.
    request.hexes = reinterpret_cast<ScenarioHexRecord*>(preview.cells.get());
    ScenarioFileReader reader(request);
    if (!(image ? reader.ReadFromMemory(image, size) : reader.Read(path))) {
        reason = reader.GetError();
        return false;
    }
    // A side counts when its control is not 0: controls 1, 2, 0, 1 give 3.
    preview.sides = 0;
    for (const CountrySetupRecord& country : preview.countries)
        preview.sides += country.control != 0 ? 1 : 0;
    return true;
}

bool ReadCampaignPreview(NewGamePreview& preview, const std::string& path, std::string& reason)
{
    const int size = GetCampaignEntrySize(path.c_str(), 0);
    // Checked before the allocation, since the size comes from the file. Exactly 67,108,864 bytes
    // still passes. No reason is set here, so the caller supplies its general text.
    if (size <= 0 || size > CAMPAIGN_MAP_LIMIT)
        return false;
    std::vector<uint8_t> image(static_cast<size_t>(size));
    CampaignReadRequest request;
    request.record = preview.campaign.record;
    // Only map 0 gets a buffer; its capacity goes along with it, and image must stay alive until
    // the scenario reader below has used it.
    request.maps[0] = image.data();
    request.mapCapacities[0] = image.size();
    CampaignFileReader reader(&request);
    if (!reader.Read(path.c_str()))
        return false;
    preview.campaignName = FieldText(reinterpret_cast<const char*>(preview.campaign.record), 42);
    preview.campaignMaps = 0;
    // Counts the entries that hold data, so gaps are left out: sizes 900, 0, 1200 add 2.
    for (int map = 0; map < CAMPAIGN_MAPS; ++map)
        preview.campaignMaps += GetCampaignEntrySize(path.c_str(), map) > 0 ? 1 : 0;
    return ReadScenarioPreview(preview, image.data(), image.size(), nullptr, reason);
}

bool ReadSavePreview(VRHCGame& game, NewGamePreview& preview, const std::string& path)
{
    // The summary mostly points into the preview, so the read fills it in place; only the number
    // of sides has to be copied out afterwards.
    SaveSummaryRecord summary;
    summary.campaign = &preview.campaign;
    summary.mapHeader = &preview.header;
    summary.turnState = &preview.turn;
    summary.cells = reinterpret_cast<SavePreviewCell*>(preview.cells.get());
    if (!game.ReadSaveSummaryFile(path.c_str(), summary, false))
        return false;
    preview.sides = summary.countriesInPlay;
    // Outside a campaign the name stays empty, which makes PreviewNameLine fall back to the map's
    // name.
    if (preview.campaign.inCampaign == 1)
        preview.campaignName = FieldText(reinterpret_cast<const char*>(preview.campaign.record), 42);
    return true;
}

} // namespace

// The trailing parentheses zero the cells, so a preview that was never loaded holds no random
// bytes.
NewGamePreview::NewGamePreview() : cells(new uint8_t[static_cast<size_t>(MAP_MAX_HEXES) * PREVIEW_CELL_SIZE]())
{
}

// Zeroes the cell buffer without reallocating it, so pointers to it stay valid across loads.
void NewGamePreview::Clear()
{
    texts = ScenarioTextRecord{};
    header = MapHeaderRecord{};
    for (CountrySetupRecord& country : countries)
        country = CountrySetupRecord{};
    turn = TurnStateRecord{};
    campaign = CampaignStateRecord{};
    std::memset(cells.get(), 0, static_cast<size_t>(MAP_MAX_HEXES) * PREVIEW_CELL_SIZE);
    sides = 0;
    campaignMaps = 0;
    campaignName.clear();
    lastWrite.clear();
}

// The mail resume is tested before the plain one, since both have the resume flag set; kind
// matters only for a new game.
bool LoadNewGamePreview(VRHCGame& game, RemotePlayDialogs& remote, const NewGameUse& use, int kind,
                        const std::string& path, NewGamePreview& preview, std::string& message)
{
    preview.Clear();
    message.clear();
    bool read = false;
    if (use.resume && use.form == NGF_MAIL) {
        std::string name;
        // A file whose trailer or header cannot be read has no name: it is damaged, not a match whose
        // sides are all taken.
        if (!remote.ReadMailMatchName(path.c_str(), name))
            message = name.empty() ? "" : "全陣営が決定されているため読み込めません。";
        else if (!remote.IsMatchNameFree(name.c_str()))
            message = "他のスロットの対戦データとファイル名が重複しています。";
        else
            read = remote.ReadMailMatchHeader(path.c_str(), preview);
    } else if (use.resume) {
        read = ReadSavePreview(game, preview, path);
    } else if (kind == GFK_CAMPAIGN) {
        read = ReadCampaignPreview(preview, path, message);
    } else {
        read = ReadScenarioPreview(preview, nullptr, 0, path.c_str(), message);
    }
    // Runs only after a successful read, and before the caller can use the header or cells. Its
    // message replaces any earlier one.
    if (read && !IsPreviewSound(game, preview.header, preview.cells.get())) {
        read = false;
        message = "マップの値が範囲外のため読み込めません。";
    }
    // Cleared a second time because a reader may have filled part of the preview before it failed.
    // The reason survives, as message lies outside the preview.
    if (!read) {
        preview.Clear();
        // The description box says why the file cannot be chosen.
        if (message.empty())
            message = GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES
                          ? "ファイルがありません。"
                          : use.resume ? "セーブデータが壊れているか形式が違うため読み込めません。"
                                       : "ファイルが壊れているか形式が違うため読み込めません。";
        return false;
    }
    // Comes after the last Clear, which would erase the text, and after the read, which supplies
    // the turn state.
    if (use.resume)
        preview.lastWrite = SaveFileInfoText(path, preview.turn);
    return true;
}

// A campaign name wins over the kind, so a save made in a campaign shows the campaign and not its
// map.
std::string PreviewNameLine(const NewGamePreview& preview, const NewGameUse&, int kind)
{
    const std::string mapName = FieldText(preview.header.mapName, sizeof preview.header.mapName);
    if (!preview.campaignName.empty())
        return "キャンペーン名：" + preview.campaignName;
    return (kind == GFK_SCENARIO ? "シナリオ名：" : "マップ名：") + mapName;
}

// A resume shows the lines prepared at load time, a campaign its map count and three text fields,
// and other kinds the map's comment. Line ends are converted to CR LF for the file's own texts.
std::string PreviewDescription(const NewGamePreview& preview, const NewGameUse& use, int kind)
{
    if (use.resume)
        return preview.lastWrite;
    if (kind == GFK_CAMPAIGN) {
        char head[64];
        std::snprintf(head, sizeof head, "キャンペーン総枚数：%d枚\r\n\r\n", preview.campaignMaps);
        std::string text = head;
        for (int field = 0; field < 3; ++field) {
            if (field > 0)
                text += "\r\n";
            text += ConvertNewlinesToCrLf(FieldText(preview.texts.Field(field),
                                                    static_cast<size_t>(ScenarioTextRecord::FIELD_SIZES[field]))
                                              .c_str());
        }
        return text;
    }
    return ConvertNewlinesToCrLf(FieldText(preview.header.comment, sizeof preview.header.comment).c_str());
}

std::string SaveFileInfoText(const std::string& path, const TurnStateRecord& turn)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    SYSTEMTIME local{};
    FILETIME localTime{};
    // If a call fails, local stays zero and the text shows 00/00/00 and 00:00:00 instead of
    // failing.
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        if (FileTimeToLocalFileTime(&data.ftLastWriteTime, &localTime))
            FileTimeToSystemTime(&localTime, &local);
    char date[16];
    char time[16];
    // The year keeps two digits: 2024 prints as 24.
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", local.wYear % 100, local.wMonth, local.wDay);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.wHour, local.wMinute, local.wSecond);
    // A country above 7 gets an empty side name and is not looked up.
    const char* side = turn.currentCountry <= 7 ? GetSideColorName(turn.currentCountry) : "";
    char text[160];
    std::snprintf(text, sizeof text, "日　付：%s\r\n時　間：%s\r\nターン：%d\r\n担　当：%s", date, time, turn.turn,
                  side);
    return text;
}
