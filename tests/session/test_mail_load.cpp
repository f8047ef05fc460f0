// The program's load flow for a received mail turn file: the file chosen, its name checked against the
// slots in use, the password set, and the match imported and started through the program's remote
// play. Only the slot and password dialogs are answered at their seam.
#include "app.h"
#include "data_path.h"
#include "fake_services.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "game.h"
#include "game_file_commands.h"
#include "game_remote_play.h"
#include "mail_action_log.h"
#include "mail_files.h"
#include "mail_test_support.h"
#include "mail_slots.h"
#include "message_box.h"
#include "temp_dir.h"
#include "turn_thread.h"
#include <gtest/gtest.h>

namespace {

std::string chosenFile;

bool ChooseReceivedFile(qfCWindow*, VRHCGame&, RemotePlayDialogs&, bool, bool, int,
                        VRHCGameFileCommands::FileChoice& choice)
{
    choice.path = chosenFile;
    return true;
}

// The program's remote play; the person picks the free slot 3 and sets a password.
class AnsweredMailDialogs : public GameRemotePlay {
public:
    using GameRemotePlay::GameRemotePlay;
    MailSlotChoice RunMailSlotDialog(int, int) override
    {
        MailSlotChoice choice;
        choice.slot = 3;
        return choice;
    }
    bool RunMailPasswordDialog(int, MailSlotChoice& choice) override
    {
        choice.password = 4242;
        return true;
    }
};

void Attach(VRHCGame& game, FakeMainWindow& window, FakeComputerPlayer& computer)
{
    AttachMailFakes(game, window, computer);
    game.countryTables.countries[2].control = CC_PERSON;
}

} // namespace

TEST(MailLoadFlow, AReceivedTurnFileIsImportedIntoAFreeSlotAndTheMatchStarts)
{
    TempDir dir;
    PrepareMailFolders(dir);
    MessageBoxScript::Begin(IDOK);
    FakeComputerPlayer computer;
    FakeMainWindow senderWindow;
    FakeMainWindow receiverWindow;
    FixtureGame sender;
    FixtureGame receiver;
    Attach(sender.game, senderWindow, computer);
    Attach(receiver.game, receiverWindow, computer);

    // The other machine ends its first turn: the turn thread writes the turn file.
    theApp.game = &sender.game;
    for (uint8_t i = 0; i < PLAY_ORDER_LENGTH; ++i)
        sender.game.turn.state.roundOrder[i] = sender.game.turn.state.nextOrder[i] = i;
    sender.game.turn.gameRunning = 1;
    sender.game.BeginMailGame(0, "決戦", 1, false);
    sender.game.turn.state.phase = FASE_END;
    VRHCTurnThread(sender.game).EndCountryTurn();
    theApp.game = &receiver.game;

    chosenFile = dir.File("mail\\決戦.mxs");
    VRHCGameFileCommands::SetFileChooser(ChooseReceivedFile);
    AnsweredMailDialogs dialogs(receiver.game);
    // Here both machines share one folder: the sender's slot holds the match, so the name is taken.
    VRHCGameFileCommands(nullptr, receiver.game, dialogs).LoadMailGame();
    ASSERT_EQ(MessageBoxScript::Taken().size(), 1u);
    EXPECT_EQ(MessageBoxScript::Taken()[0].text, "他のスロットの対戦データとファイル名が重複しています。");
    EXPECT_EQ(receiver.game.remotePlay.mailGame, 0);
    MessageBoxScript::ClearTaken();

    DeleteFileA(dir.File("mslot\\slot0.slt").c_str());
    VRHCGameFileCommands(nullptr, receiver.game, dialogs).LoadMailGame();
    EXPECT_TRUE(MessageBoxScript::Taken().empty());
    EXPECT_EQ(receiver.game.remotePlay.mailGame, 1);
    EXPECT_EQ(receiver.game.turn.gameRunning, 1);
    EXPECT_EQ(receiver.game.remotePlay.mailSlotNumber, 3);
    EXPECT_EQ(receiver.game.turn.state.localMailCountry, 2);
    MailSlotRecord slot;
    receiver.game.ReadMailSlot(3, slot);
    EXPECT_STREQ(slot.matchName, "決戦");
    EXPECT_EQ(slot.sideInCharge, 2);
    EXPECT_EQ(receiver.game.remotePlay.mailMatchState.passwordChecks[2], ScrambleMailPassword(4242));

    VRHCGameFileCommands::SetFileChooser(nullptr);
    receiver.game.ClearGame();
    MessageBoxScript::End();
    OverrideProgramFolder("");
}
