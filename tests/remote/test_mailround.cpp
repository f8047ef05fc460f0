// The mail path end to end between two machines in one process: the first side plays its turn, the
// turn thread writes the turn file, the second side imports it, and its turn thread replays the first
// side's turn from the action log, reaching the state the sender left.
#include "app.h"
#include "datapath.h"
#include "fake_services.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "game_compare.h"
#include "mailactionlog.h"
#include "messagebox.h"
#include "tempdir.h"
#include "turnthread.h"
#include <gtest/gtest.h>
#include <future>

namespace {

// Makes one fixture game act as a machine of its own. Window and action log belong to that game,
// while both sides share one computer player. The services are held by pointer, so the fakes must
// be declared before the games and outlive them.
void Attach(VRHCGame& game, FakeMainWindow& window, FakeComputerPlayer& computer)
{
    GameServices services;
    services.mainWindow = &window;
    services.computerPlayer = &computer;
    game.AttachServices(services);
    game.mailActionLog = std::make_unique<VRHCMailActionLog>();
    window.mapWindow.answerGame = &game;
    game.gameRunning = 1;
    game.countries[2].control = CC_PERSON;
    game.settings.mailVsHistory = 1;
}

} // namespace

TEST(MailRoundTest, TheReceiverReplaysTheSendersTurnToTheSameState)
{
    TempDir dir;
    OverrideProgramFolder(dir.Path());
    CreateDirectoryA(dir.File("mslot").c_str(), nullptr);
    CreateDirectoryA(dir.File("mail").c_str(), nullptr);
    for (const char* name : {"warm.dat", "weapon.dat", "land.dat"})
        dir.Write(name, name);
    MessageBoxScript::Begin(IDOK);
    FakeComputerPlayer computer;
    FakeMainWindow senderWindow;
    FakeMainWindow receiverWindow;
    FixtureGame sender;
    FixtureGame receiver;
    Attach(sender.game, senderWindow, computer);
    Attach(receiver.game, receiverWindow, computer);

    theApp.game = &sender.game;
    TurnStateRecord& turn = sender.game.turnState;
    // The order is the identity, so country 0 plays first and country 1 follows; the later checks
    // for country 1 rest on this.
    for (uint8_t i = 0; i < PLAY_ORDER_LENGTH; ++i)
        turn.roundOrder[i] = turn.nextOrder[i] = i;
    turn.turn = 1;
    turn.currentCountry = 0;
    turn.phase = FASE_START;
    // The match name given here is also the name of the turn file the receiver imports,
    // mail\往復.mxs.
    sender.game.BeginMailGame(0, "往復", 1, false);
    sender.game.mailActionLog->StartRound();
    {
        VRHCTurnThread thread(sender.game);
        // The phase steps run on the test's own thread, so the person's answer has to come from a
        // second one. It polls for up to 4000 x 5 ms, about 20 seconds, and then signals in any
        // case.
        std::future<void> person = std::async(std::launch::async, [&sender] {
            for (int wait = 0; wait < 4000 && !sender.game.command.waitingForPhase; ++wait)
                Sleep(5);
            sender.game.SignalActionEvent(1);
        });
        for (int step = 0; step < 100 && !thread.IsStopRequested(); ++step)
            thread.RunPhaseStep();
        person.get();
        ASSERT_TRUE(thread.IsStopRequested());
    }
    ASSERT_EQ(+turn.currentCountry, 1);

    // The global game follows the machine being played. The sender's thread object has already
    // left its scope here.
    theApp.game = &receiver.game;
    ASSERT_TRUE(receiver.game.ImportMailMatch(1, dir.File("mail\\往復.mxs").c_str(), 2, false, false));
    {
        VRHCTurnThread thread(receiver.game);
        thread.replayActive = 1;
        // The replay ends when country 0's turn is over, not on a stop request; 100 steps bound a
        // replay that never gets there.
        for (int step = 0; step < 100 && receiver.game.turnState.currentCountry == 0; ++step)
            thread.RunPhaseStep();
    }
    EXPECT_EQ(+receiver.game.turnState.currentCountry, 1);
    EXPECT_EQ(FirstDifference(sender.game, receiver.game), -1);
    MessageBoxScript::End();
    OverrideProgramFolder("");
}
