// VRHCMapSettingListDialog: "マップ設定一覧", the settings of a loaded map or scenario before a game
// starts, read-only: the map's values and, for all eight countries at once, what the game-conditions
// dialog edits. It may offer a cancel button, "設定変更" (OK, asking the caller for the conditions
// dialog) and, in a campaign, read-only views of the rules and the victory conditions.
#pragma once
#include "dialog.h"

class VRHCGame;
class VRHCMapThumbnail;

enum MapSettingListControl {
    MSL_VIEW_IMAGE = 1003,
    MSL_VIEW_BUILDINGS = 1004,
    MSL_FIRST_GROUP = 1010,     // + country
    MSL_FIRST_CONTROL = 1106,   // + country: "参戦"
    MSL_FIRST_NAME = 1114,
    MSL_FIRST_TYPE = 1122,
    MSL_FIRST_FUNDS = 1130,
    MSL_FIRST_TROOPS = 1138,
    MSL_FIRST_PRODUCTION = 1146,
    MSL_FIRST_BGM = 1154,
    MSL_FIRST_STANCE = 1162,
    MSL_FIRST_RATIO = 1170,
    MSL_FIRST_ALLIANCE = 1178,   // + 8 country + k
    MSL_FIRST_PACT = 1242,
    MSL_OK = 1306,
    MSL_CANCEL = 1307,
    MSL_COMMENT = 1309,
    MSL_CHANGE = 1314,
    MSL_RULES = 1315,
    MSL_VICTORY = 1316,
};

class VRHCMapSettingListDialog : public qfCModalDialog {
public:
    // Refreshes the game's bgm lists.
    VRHCMapSettingListDialog(qfCWindow* parent, VRHCGame& game, bool cancelButton, bool changeButton);

    int OnInitDialog() override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;
    int OnMessage(WindowMessageRecord& message) override;

    bool ChangeChosen() const { return changeChosen != 0; }

private:
    void BuildTopArea(int bottom);
    void BuildCountryPanel(int country);

    VRHCGame& game;
    uint8_t cancelButton;
    uint8_t changeButton;
    uint8_t changeChosen = 0;
    VRHCMapThumbnail* thumbnail = nullptr;
};

// The list modal over the owner: MSA_CANCELLED, MSA_ACCEPTED or MSA_CHANGE_SETTINGS.
int RunMapSettingListDialog(qfCWindow* owner, VRHCGame& game, bool cancelButton, bool changeButton);
