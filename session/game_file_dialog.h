// VRHCGameFileDialog: the save dialog with its preview panel (thumbnail, building summary and file
// information of the selected save) and the open dialog of the conversion to data without history.
#pragma once
#include "new_game_preview.h"
#include <windows.h>
#include <string>

class VRHCGame;

class VRHCGameFileDialog {
public:
    // Clears the game's map-input flag while the object exists; only one exists at a time.
    explicit VRHCGameFileDialog(VRHCGame& game);
    ~VRHCGameFileDialog();
    VRHCGameFileDialog(const VRHCGameFileDialog&) = delete;
    VRHCGameFileDialog& operator=(const VRHCGameFileDialog&) = delete;

    // True when a file was chosen and may be written (an existing one only after Yes to overwriting).
    bool ShowSaveDialog(const char* initialFolder, bool network, const char* initialName);
    // True when an existing *.mx_ file was chosen.
    bool ShowConvertDialog(const char* initialFolder);

    const std::string& GetPath() const { return path; }
    const std::string& GetFolder() const { return folder; }

    // The save-file extension of the running game's kind and mode, and the filter text of the dialog.
    static std::string SaveFilterText(const VRHCGame& game, bool network);
    // Whether the preview panel shows a selected path: "." and one of the accepted extensions.
    static bool IsPreviewExtension(const char* path, bool simpleMode);

    VRHCGame& game;
    NewGamePreview preview;

private:
    void TakeChoice(const char* chosen, int fileOffset);

    std::string path;
    std::string folder;
};

// Panel routines of the save dialog's hook.
void ClearFileInfoPanel(HWND hook);
void ShowFileInfoPanel(HWND hook, const char* path);
