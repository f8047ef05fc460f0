// The setup dialogs of the program, run over the application's game and main window.
#include "setup_dialog_windows.h"
#include "app.h"
#include "game.h"
#include "game_condition_dialog.h"

int EditorSetupDialogs::RunGameConditions(int kind, std::string& matchName)
{
    VRHCGame* game = GetGame();
    if (!game)
        return 0;
    VRHCGameConditionDialog dialog(theApp.mainWindow, *game, kind);
    dialog.ShowModal();
    if (dialog.GetResult() != 1)
        return 0;
    matchName = dialog.GetMatchName();
    return 1;
}
