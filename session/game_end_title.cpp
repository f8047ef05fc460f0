// The main window's caption.
#include "game_end_title.h"
#include "catalogue_columns.h"
#include "game.h"

std::string BuildMainWindowTitle(const VRHCGame& game)
{
    std::string title = PROGRAM_TITLE;
    if (!game.gameRunning)
        return title;
    std::string map = FieldText(game.mapHeader.mapName, sizeof game.mapHeader.mapName);
    map.erase(map.find_last_not_of(' ') + 1);
    title += " [" + map + "]-";
    if (game.remotePlay.mailGame)
        title += "メール対戦";
    else if (!game.currentSavePath.empty())
        title += game.currentSavePath;
    else
        title += "新規ゲーム";
    return title;
}
