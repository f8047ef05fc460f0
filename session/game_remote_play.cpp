// The program's remote play behind the game-file commands' seam.
#include "game_remote_play.h"
#include "error.h"
#include "game.h"
#include "data_path.h"
#include "mail_dialogs.h"
#include "mail_slot_dialog.h"
#include "mail_turn_files.h"
#include "main_window_services.h"
#include "new_game_preview.h"
#include "save_game.h"
#include <cstring>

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

namespace {

qfCWindow* DialogOwner(VRHCGame& game)
{
    return qfCWindow::FromHandle(game.services.mainWindow->GetOwnerWindow());
}

} // namespace

MailSlotChoice GameRemotePlay::RunMailSlotDialog(int mode, int flag)
{
    VRHCMailSlotDialog dialog(DialogOwner(game), game, mode, flag != 0);
    dialog.ShowModal();
    MailSlotChoice choice;
    if (dialog.GetResult() != 1 || dialog.GetSelected() < 0)
        return choice;
    const MailSlotRecord& record = dialog.GetRecord(dialog.GetSelected());
    choice.slot = dialog.GetSelected();
    choice.inUse = record.inUse != 0;
    if (choice.inUse) {
        std::string name(record.matchName, strnlen(record.matchName, sizeof record.matchName));
        VRHCGame::BuildDataPath(choice.dataFile, (name + ".mxs").c_str(), DF_MAIL);
    }
    choice.side = record.sideInCharge;
    choice.lastTurn = record.lastImportSaved;
    choice.keepPassword = record.keepPassword != 0;
    return choice;
}

bool GameRemotePlay::RunMailPasswordDialog(int mode, MailSlotChoice& choice)
{
    VRHCMailPasswordDialog dialog(DialogOwner(game), game, mode, choice.slot);
    dialog.ShowModal();
    if (dialog.GetResult() != 1)
        return false;
    choice.password = dialog.password;
    choice.keepPassword = dialog.keepPassword;
    return true;
}

int GameRemotePlay::RunMailSendDialog(const char* path, const char* address)
{
    VRHCMailSendDialog dialog(DialogOwner(game), game, path, address);
    dialog.ShowModal();
    return dialog.GetResult() == 1 ? 1 : 0;
}

void GameRemotePlay::RunMailAddressDialog()
{
    VRHCMailAddressDialog dialog(DialogOwner(game), game);
    dialog.ShowModal();
}
