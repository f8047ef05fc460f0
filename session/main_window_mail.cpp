// VRHCMainWindow: the mail-match commands: parking a running match and taking it up again, deleting a
// match, the address book, and the end of a mail turn with the offer to send its file.
#include "data_path.h"
#include "dialog_helpers.h"
#include "error.h"
#include "game.h"
#include "mail_slots.h"
#include "mail_turn_files.h"
#include "main_window.h"
#include "names.h"
#include "remote_play_dialogs.h"
#include "resource.h"
#include "text.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int MAIL_SLOT_DIALOG_DELETE = 2;

} // namespace

void VRHCMainWindow::AddMailCommands()
{
    SetCommandHandler(IDM_MAIL_INTERRUPT, [this](WindowMessageRecord&, int) {
        InterruptMailGame();
        return 1;
    });
    SetCommandHandler(IDM_MAIL_RESUME, [this](WindowMessageRecord&, int) {
        ResumeInterruptedMailGame();
        return 1;
    });
    SetCommandHandler(IDM_MAIL_DELETE, [this](WindowMessageRecord&, int) {
        DeleteMailGame();
        return 1;
    });
    SetCommandHandler(IDM_MAIL_ADDRESSES, [this](WindowMessageRecord&, int) {
        EditMailAddresses();
        return 1;
    });
    SetMessageHandler(UM_MAIN_MAIL_SEND_PROMPT, [this](WindowMessageRecord& m) {
        EndMailTurnAndClose();
        m.result = 0;
        return 1;
    });
}

int VRHCMainWindow::InterruptMailGame()
{
    // The menu offers it only in a running mail match; an accelerator or a late command is ignored.
    if (!game.turn.gameRunning || !game.remotePlay.mailGame)
        return 0;
    if (MessageBoxWithMapInputOff(game, handle, "このゲームを中断しますか？", "確認", MB_YESNO) != IDYES)
        return 0;
    try {
        game.SaveInterruptedMailMatch();
    } catch (qfCError* error) {
        // Nothing was parked: the match goes on rather than being lost.
        error->Show(handle, nullptr);
        delete error;
        return 0;
    }
    game.ClearGame();
    CloseGameViews(true, false);
    UpdateTitle();
    return 1;
}

void VRHCMainWindow::ResumeInterruptedMailGame()
{
    if (game.remotePlay.mailGame || !game.HasInterruptedMailMatch())
        return;
    const bool replacing = game.turn.gameRunning != 0;
    if (replacing && !ConfirmEndGame())
        return;
    game.ClearGame();
    if (replacing)
        CloseGameViews(true, false);
    if (!game.LoadInterruptedMailMatch())
        return;
    game.PrepareForPlay();
    UpdateTitle();
}

void VRHCMainWindow::DeleteMailGame()
{
    // The slot dialog deletes the chosen match itself, after its own question.
    RemoteDialogs().RunMailSlotDialog(MAIL_SLOT_DIALOG_DELETE, 0);
}

void VRHCMainWindow::EditMailAddresses()
{
    RemoteDialogs().RunMailAddressDialog();
}

void VRHCMainWindow::EndMailTurnAndClose()
{
    OfferMailAutoSend();
    game.ClearGame();
    CloseGameViews(true, false);
    UpdateTitle();
}

void VRHCMainWindow::OfferMailAutoSend()
{
    MailSlotRecord slot;
    try {
        game.ReadMailSlot(game.remotePlay.mailSlotNumber, slot);
    } catch (qfCError* error) {
        error->Show(handle, nullptr);
        delete error;
        memset(&slot, 0, sizeof slot);
    }
    const int next = game.remotePlay.mailNextSide;
    // The slot file is outside input: a name that would leave the mail folder is never sent.
    if (next < 0 || next >= COUNTRY_COUNT || !IsSafeMailMatchName(slot.matchName, sizeof slot.matchName)) {
        MessageBoxWithMapInputOff(game, handle, "手動で送信を行ってください。", "報告", MB_OK);
        return;
    }
    char name[MAIL_MATCH_NAME_SIZE + 1] = {};
    memcpy(name, slot.matchName, MAIL_MATCH_NAME_SIZE);
    char countryName[sizeof game.countryTables.countries[0].name + 1] = {};
    memcpy(countryName, game.countryTables.countries[next].name, sizeof game.countryTables.countries[0].name);
    std::string question;
    AppendFormat(question, "%s.%s\nファイルを作成しました。\n国色  ：%s\n陣営名：%s\nへ自動送信を行いますか？", name, "mxs",
                 GetSideColorName(next), countryName);
    if (MessageBoxWithMapInputOff(game, handle, question.c_str(), "確認", MB_YESNO) != IDYES) {
        MessageBoxWithMapInputOff(game, handle, "手動で送信を行ってください。", "報告", MB_OK);
        return;
    }
    std::string fileName;
    AppendFormat(fileName, "%s.%s", name, "mxs");
    std::string path;
    VRHCGame::BuildDataPath(path, fileName.c_str(), DF_MAIL);
    char address[sizeof(MailSideEntry) + 1] = {};
    memcpy(address, slot.sides[next].address, sizeof(MailSideEntry));
    if (RemoteDialogs().RunMailSendDialog(path.c_str(), address) == 0)
        MessageBoxWithMapInputOff(game, handle, "自動送信はキャンセルされました。\n手動で送信を行ってください。", "報告", MB_OK);
}
