// The preview of a file in the new-game and resume dialog: the buffers the file readers fill, and
// the texts the dialog shows. Reading never shows a box: a file that cannot be read, or whose values
// lie outside the tables, is unreadable and clears the preview.
#pragma once
#include "catalogue_columns.h"
#include "game_blocks.h"
#include "new_game_files.h"
#include "scenario_format.h"
#include <cstdint>
#include <memory>
#include <string>

class VRHCGame;
class RemotePlayDialogs;

struct NewGamePreview {
    NewGamePreview();
    void Clear();

    ScenarioTextRecord texts{};
    MapHeaderRecord header{};
    CountrySetupRecord countries[SCENARIO_SETUP_COUNT]{};
    TurnStateRecord turn{};
    CampaignStateRecord campaign{};
    std::unique_ptr<uint8_t[]> cells;   // 65536 x 22 bytes
    int sides = 0;
    int campaignMaps = 0;
    std::string campaignName;   // set for a campaign, or a save made in one
    std::string lastWrite;      // a save's date and time lines
};

// Reads the file of the use and kind into the preview; false, with the reason for the player in
// message, when it cannot be shown.
bool LoadNewGamePreview(VRHCGame& game, RemotePlayDialogs& remote, const NewGameUse& use, int kind,
                        const std::string& path, NewGamePreview& preview, std::string& message);

// The name line ("マップ名：%s", "シナリオ名：%s", "キャンペーン名：%s") and the description box.
std::string PreviewNameLine(const NewGamePreview& preview, const NewGameUse& use, int kind);
std::string PreviewDescription(const NewGamePreview& preview, const NewGameUse& use, int kind);
// "日　付：..\r\n時　間：..\r\nターン：..\r\n担　当：.." of a save, from its last-write time and turn state.
std::string SaveFileInfoText(const std::string& path, const TurnStateRecord& turn);
