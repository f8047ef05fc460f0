// The program's remote play behind the game-file commands' seam.
#include "game_remote_play.h"
#include "error.h"
#include "game.h"
#include "mail_turn_files.h"
#include "main_window_services.h"
#include "new_game_preview.h"
#include "save_game.h"

bool GameRemotePlay::ReadMailMatchName(const char* path, std::string& name)
{
    char field[MAIL_MATCH_NAME_SIZE + 1] = {};
    const bool opensSlot = path && ::ReadMailMatchName(path, field);
    name = field;
    return opensSlot;
}

bool GameRemotePlay::IsMatchNameFree(const char* name)
{
    return game.IsMatchNameFree(name);
}

bool GameRemotePlay::ReadMailMatchHeader(const char* path, NewGamePreview& preview)
{
    SaveSummaryRecord summary;
    summary.campaign = &preview.campaign;
    summary.mapHeader = &preview.header;
    summary.turnState = &preview.turn;
    summary.cells = reinterpret_cast<SavePreviewCell*>(preview.cells.get());
    if (!game.ReadMailMatchHeader(path, summary))
        return false;
    preview.sides = summary.countriesInPlay;
    return true;
}

bool GameRemotePlay::IsMailMatchAwaitingSide(const char* path, int side, int32_t lastTurn)
{
    return path && ::IsMailMatchAwaitingSide(path, side, lastTurn);
}

bool GameRemotePlay::ImportMailMatch(int slot, const char* path, int32_t password, bool keep, bool writeTemporary)
{
    return game.ImportMailMatch(slot, path, password, keep, writeTemporary);
}

bool GameRemotePlay::BeginMailGame(int slot, const char* matchName, int32_t password, bool keep)
{
    try {
        game.BeginMailGame(slot, matchName, password, keep);
        return true;
    } catch (qfCError* error) {
        error->Show(game.services.mainWindow->GetOwnerWindow(), nullptr);
        delete error;
        return false;
    }
}

int GameRemotePlay::GetMailReadSlot()
{
    return game.GetMailReadSlot();
}
