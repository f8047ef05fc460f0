// The main window's commands that end, start, save and resume games: new game, resume, overwrite
// save, save as, the network save, the network game start, the three mail-match starts, the
// conversion of mail data, and the end-of-game confirmation they share. Each runs on the UI thread as
// one modal sequence of dialogs and ends with a prepared game or with none started.
#pragma once
#include <string>
#include <windows.h>

class VRHCGame;
class VRHCMainWindow;
class SetupDialogs;
class RemotePlayDialogs;
class qfCWindow;

class VRHCGameFileCommands {
public:
    VRHCGameFileCommands(qfCWindow* owner, VRHCGame& game, RemotePlayDialogs& remote);

    // True to go on ending the running game; Yes in the save prompt goes on only after a good save.
    bool ConfirmEndGame();
    bool NewGame(bool networkHost);
    bool ResumeGame(bool network);
    bool OverwriteSave();
    bool SaveGameAs();
    bool SaveNetworkGame();
    bool StartNetworkGame(bool again);
    void NewMailGame();
    void LoadMailGame();
    void ResumeMailGameFromNetworkData();
    bool LoadMailDataIntoNetworkGame(int& again);
    void ConvertToDataWithoutHistory();
    // The menu's briefing viewer during play, and the version box.
    void ViewBriefing();
    void ShowVersion();

    // The new-game dialog run by the commands; the kind it ends with and the chosen path.
    // Replaceable in tests, which have no person to pick a file.
    struct FileChoice {
        int kind = 0;
        std::string path;
    };
    using FileChooser = bool (*)(qfCWindow* owner, VRHCGame& game, RemotePlayDialogs& remote, bool network,
                                 bool resume, int form, FileChoice& choice);
    static void SetFileChooser(FileChooser chooser);

private:
    // Ends a running game (after the confirmation) and leaves campaign mode; false to keep it.
    bool EndRunningGame(bool skipConfirmation);
    void StartPrepared();
    bool ChooseFile(bool network, bool resume, int form, FileChoice& choice);
    int RunConditions(int kind, std::string& matchName);
    SetupDialogs& Setup();

    qfCWindow* owner;
    VRHCGame& game;
    RemotePlayDialogs& remote;
};

// The conversion of a chosen *.mx_ file into the *.mxs beside it, reported in a box; false, with the
// source kept, when the file is of another kind or the copy fails.
bool ConvertMailDataFile(HWND owner, const std::string& source);

// Registers the menu commands of the game files on the main window.
void AddGameFileCommands(VRHCMainWindow& window);

// The setup dialogs and remote play the program attaches; the executable sets them before it runs.
void UseProgramSetupDialogs(SetupDialogs* dialogs);
SetupDialogs* GetProgramSetupDialogs();
