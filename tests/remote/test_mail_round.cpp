// The mail path end to end between two machines in one process: the first side plays its turn, the
// turn thread writes the turn file, the second side imports it, and its turn thread replays the first
// side's turn from the action log, reaching the state the sender left. In the developer mode the
// receiver checks its replay against the sender's state carried in the turn file.
#include "app.h"
#include "mail_test_support.h"
#include "data_path.h"
#include "fake_services.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "game_compare.h"
#include "ini.h"
#include "mail_action_log.h"
#include "mail_replay_check.h"
#include "message_box.h"
#include "names.h"
#include "temp_dir.h"
#include "turn_thread.h"
#include <gtest/gtest.h>
#include <future>

namespace {

void PrepareMailPlay(VRHCGame& game)
{
    game.turn.gameRunning = 1;
    game.countryTables.countries[2].control = CC_PERSON;
    game.settings.mailVsHistory = 1;
}

void SetDeveloperSwitch(bool on)
{
    qfCIniEntry(INI_ENVIRONMENT, "DREAMS_COME").WriteString(on ? "TRUE" : nullptr);
}

class MailRoundTest : public MailPairTest {
protected:
    void SetUp() override
    {
        MailPairTest::SetUp();
        PrepareMailPlay(sender.game);
        PrepareMailPlay(receiver.game);
    }
    void TearDown() override
    {
        SetDeveloperSwitch(false);
        MailPairTest::TearDown();
    }

    // Country 0 plays its first turn on the sender's machine, which writes the turn file and stops.
    void PlaySendersTurn()
    {
        theApp.game = &sender.game;
        TurnStateRecord& turn = sender.game.turn.state;
        for (uint8_t i = 0; i < PLAY_ORDER_LENGTH; ++i)
            turn.roundOrder[i] = turn.nextOrder[i] = i;
        turn.turn = 1;
        turn.currentCountry = 0;
        turn.phase = FASE_START;
        sender.game.BeginMailGame(0, "往復", 1, false);
        VRHCTurnThread thread(sender.game);
        std::future<void> person = std::async(std::launch::async, [this] {
            for (int wait = 0; wait < 4000 && !sender.game.command.waitingForPhase; ++wait)
                Sleep(5);
            sender.game.SignalActionEvent(1);
        });
        for (int step = 0; step < 100 && !thread.IsStopRequested(); ++step)
            thread.RunPhaseStep();
        person.get();
        ASSERT_TRUE(thread.IsStopRequested());
        ASSERT_EQ(+turn.currentCountry, 1);
        theApp.game = &receiver.game;
    }

    // The receiver's thread replays country 0's turn; with startNext it also starts country 1's turn,
    // where a replay that has caught up is checked.
    void ReplayOnReceiver(bool startNext)
    {
        VRHCTurnThread thread(receiver.game);
        thread.replayActive = 1;
        for (int step = 0; step < 100 && receiver.game.turn.state.currentCountry == 0; ++step)
            thread.RunPhaseStep();
        ASSERT_EQ(+receiver.game.turn.state.currentCountry, 1);
        if (startNext)
            thread.BeginCountryTurn();
    }

    bool Import()
    {
        return receiver.game.ImportMailMatch(1, dir.File("mail\\往復.mxs").c_str(), 2, false, false);
    }
};

} // namespace

TEST_F(MailRoundTest, TheReceiverReplaysTheSendersTurnToTheSameState)
{
    PlaySendersTurn();
    ASSERT_TRUE(Import());
    ReplayOnReceiver(false);
    EXPECT_EQ(FirstDifference(sender.game, receiver.game), -1);
    EXPECT_TRUE(TakeBoxTexts().empty());
}

TEST_F(MailRoundTest, AReplayThatReachesTheSendersStateIsReportedAsSuccessful)
{
    SetDeveloperSwitch(true);
    PlaySendersTurn();
    ASSERT_TRUE(Import());
    ASSERT_EQ(receiver.game.remotePlay.replayCheck.present, 1);
    ReplayOnReceiver(true);
    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{"履歴は正常に処理されました。"});
    EXPECT_EQ(receiver.game.remotePlay.replayCheck.present, 0);
    EXPECT_FALSE(FileExists(dir.File(MAIL_REPLAY_REPORT_FILE).c_str()));
}

// Differences the replay cannot have made are listed one per line; the acted flag is each machine's own.
TEST_F(MailRoundTest, AReplayThatDiffersListsEachDifference)
{
    SetDeveloperSwitch(true);
    PlaySendersTurn();
    ASSERT_TRUE(Import());
    receiver.game.countryTables.countries[1].funds += 7;
    TroopRecord& tank = *receiver.game.GetTroop(FX_ENEMY_TANK.country, FX_ENEMY_TANK.slot);
    tank.members[0] = tank.members[1] = tank.members[2] = 0;   // one line for the members
    tank.flags ^= TF_ACTED;                                     // no line
    unsigned fuel = tank.fuel;
    tank.fuel = static_cast<uint16_t>(fuel + 3);
    BuildingRecord& city = receiver.game.map.buildings[FB_NEUTRAL_CITY];
    city.durability = static_cast<uint8_t>(city.durability - 1);
    ReplayOnReceiver(true);

    EXPECT_EQ(TakeBoxTexts(), std::vector<std::string>{"履歴は正常に処理されませんでした。\nMailVsLogPlayError.txt に情報が出力されました。"});
    char expected[512];
    snprintf(expected, sizeof expected,
             "%s国の軍資金が違います。履歴後 %u  データ %u\r\n"
             "10,9の建物の耐久力が違います。履歴後 %u  データ %u\r\n"
             "1,0部隊の耐久度が違います。\r\n"
             "1,0部隊の燃料が違います。履歴後 %u  データ %u\r\n",
             GetSideColorName(1), unsigned{receiver.game.countryTables.countries[1].funds}, unsigned{sender.game.countryTables.countries[1].funds},
             unsigned{city.durability}, unsigned{sender.game.map.buildings[FB_NEUTRAL_CITY].durability}, fuel + 3, fuel);
    EXPECT_EQ(dir.Read(MAIL_REPLAY_REPORT_FILE), expected);
    EXPECT_EQ(receiver.game.remotePlay.replayCheck.present, 0);
}

// Without the switch on the receiving machine nothing is read or checked, even from a file that carries
// the sender's state; a sender without the switch writes none.
TEST_F(MailRoundTest, WithoutTheDeveloperSwitchNothingIsChecked)
{
    for (bool sendersSwitch : {true, false}) {
        SCOPED_TRACE(sendersSwitch);
        SetDeveloperSwitch(sendersSwitch);
        PlaySendersTurn();
        SetDeveloperSwitch(false);
        ASSERT_TRUE(Import());
        receiver.game.countryTables.countries[1].funds += 7;
        EXPECT_EQ(receiver.game.remotePlay.replayCheck.present, 0);
        ReplayOnReceiver(true);
        EXPECT_TRUE(TakeBoxTexts().empty());
        EXPECT_FALSE(FileExists(dir.File(MAIL_REPLAY_REPORT_FILE).c_str()));
        if (!sendersSwitch) {
            // Read with the switch on, the file carries no state: the check stays off.
            SetDeveloperSwitch(true);
            ASSERT_TRUE(Import());
            EXPECT_EQ(receiver.game.remotePlay.replayCheck.present, 0);
        }
    }
}
