// VRHCNewGameDialog: picks the file of a new game or of a game to resume, in its seven uses, with a
// sorted list of one folder, a preview of the selected file and a folder browser.
#pragma once
#include "dialog.h"
#include "new_game_files.h"
#include "new_game_preview.h"
#include <string>

class VRHCGame;
class VRHCMapThumbnail;
class VRHCMapBuildingSummary;
class RemotePlayDialogs;

// Control ids of the dialog.
enum NewGameControl {
    NG_START = 1000,
    NG_CANCEL = 1001,
    NG_KIND_MAP = 1002,
    NG_KIND_SCENARIO = 1003,
    NG_KIND_CAMPAIGN = 1004,
    NG_NAME = 1005,
    NG_THUMBNAIL = 1006,
    NG_VIEW_IMAGE = 1008,
    NG_VIEW_BUILDINGS = 1009,
    NG_TURN_LIMIT = 1011,
    NG_DIFFICULTY = 1013,
    NG_SIZE = 1015,
    NG_SUMMARY = 1016,
    NG_DESCRIPTION = 1017,
    NG_LIST = 1018,
    NG_BROWSE = 1019,
};

class VRHCNewGameDialog : public qfCModalDialog {
public:
    VRHCNewGameDialog(qfCWindow* parent, VRHCGame& game, bool network, bool resume, int form, int kind,
                      RemotePlayDialogs& remote);

    int OnInitDialog() override;
    int OnMessage(WindowMessageRecord& message) override;
    int OnCommand(WindowMessageRecord& message, int id, int code) override;

    int GetKind() const { return kind; }
    const std::string& GetPath() const { return path; }
    const std::string& GetFolder() const { return folder; }
    const NewGamePreview& GetPreview() const { return preview; }

    void FillFileList();
    void LoadPreview();
    void ShowPreview();
    void ClearPreview();
    void Accept();
    void BrowseFolder();

private:
    HWND Item(int id) const { return GetDlgItem(handle, id); }

    VRHCGame& game;
    RemotePlayDialogs& remote;
    NewGameUse use;
    int kind;
    std::string folder;
    std::string path;
    NewGamePreview preview;
    VRHCMapThumbnail* thumbnail = nullptr;
    VRHCMapBuildingSummary* summary = nullptr;
};
