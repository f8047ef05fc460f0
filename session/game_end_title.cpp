// The main window's caption.
#include "game_end_title.h"
#include "catalogue_columns.h"
#include "game.h"

std::string BuildMainWindowTitle(const VRHCGame& game)
{
    std::string title = PROGRAM_TITLE;
    if (!game.turn.gameRunning)
        return title;
    std::string map = FieldText(game.map.header.mapName, sizeof game.map.header.mapName);
    // Strips the padding. For a name of spaces alone the search gives npos, npos + 1 wraps to 0
    // and the whole name is erased.
    map.erase(map.find_last_not_of(' ') + 1);
    title += " [" + map + "]-";
    if (game.remotePlay.mailGame)
        title += "メール対戦";
    else if (!game.files.savePath.empty())
        title += game.files.savePath;
    else
        title += "新規ゲーム";
    return title;
}
