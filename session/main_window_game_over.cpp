// VRHCMainWindow: a network game given up after a lost peer or ended from the menu, cleared once its
// turn thread has ended, and the next network game after one that ended.
#include "game.h"
#include "game_file_commands.h"
#include "main_window.h"
#include "remote_play_dialogs.h"

bool VRHCMainWindow::StopGameOrRepost(UINT message)
{
    // Asked again until the thread has ended: the interface thread never waits for it.
    game.RequestTurnThreadStop();
    if (game.IsTurnThreadFinished())
        return true;
    PostMessageA(handle, message, 0, 0);
    return false;
}

void VRHCMainWindow::AddGameOverHandlers()
{
    SetMessageHandler(UM_MAIN_STOP_NETWORK_GAME, [this](WindowMessageRecord& m) {
        if (StopGameOrRepost(UM_MAIN_STOP_NETWORK_GAME)) {
            game.ClearGame();
            CloseGameViews(true, false);
        }
        m.result = 0;
        return 1;
    });
    SetMessageHandler(UM_MAIN_NET_GAME_ENDED, [this](WindowMessageRecord& m) {
        VRHCGameFileCommands(this, game, RemoteDialogs()).StartNetworkGame(true);
        m.result = 0;
        return 1;
    });
}
