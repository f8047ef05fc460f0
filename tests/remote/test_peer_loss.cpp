// A network peer whose line was lost: the questions of the host, the side surrendered or left to the
// computer, the game stopped; a machine that does not host only hands the side to the computer.
#include "call_text.h"
#include "fake_services.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "message_box.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

constexpr int32_t HOST_ID = 1001;
constexpr int32_t PEER_ID = 2002;   // plays country 1

// The peer's record is already PL_LOST when a test starts, so one direct call of
// HandlePeerDisconnect meets the lost line without a receive thread.
class PeerLossTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.services.mainWindow = &mainWindow;
        game.services.network = &network;
        game.countryTables.countries[1].control = CC_PERSON;
        NetParticipantTable& table = game.GetNetParticipants();
        // The first test calls SetUp again for each case; without this reset the two participants
        // would be added a second time.
        table.Reset();
        table.sessionActive = 1;
        table.isHost = 1;
        table.hostPlayerId = HOST_ID;
        table.ownPlayerId = HOST_ID;
        table.AddParticipant({-1, HOST_ID, PS_SETUP_DONE, 0, PL_CONNECTED});
        // Keeps the returned slot number, because the tests look the entry up by slot after its
        // playerId may have been cleared.
        peer = table.AddParticipant({-1, PEER_ID, PS_SETUP_DONE, 1, PL_LOST});
        game.turn.gameRunning = 1;
    }
    // Runs also when an ASSERT leaves a test early, so the scripted answers don't reach the next
    // test.
    void TearDown() override { MessageBoxScript::End(); }


    FixtureGame fx;
    // Bound to fx.game, so fx has to be declared first.
    VRHCGame& game = fx.game;
    FakeMainWindow mainWindow;
    FakeNetworkLink network;
    int peer = -1;
};

} // namespace

TEST_F(PeerLossTest, TheHostGoesOnWithoutTheLostSideOrStopsTheGame)
{
    struct Case {
        int saveAnswer;
        int goOnAnswer;
        int sideAnswer;   // the line-lost dialog: 1 eliminated, 0 the computer plays it
        // 0 when the game goes on, 1 when it stops.
        int result;
        // Compared whole and in order: a surrendered side is announced before the player's
        // leaving. The last case expects nothing, not even the dialog.
        std::vector<std::string> sent;
        bool surrendered;
        bool saved;
    } cases[] = {
        {IDNO, IDYES, 1, 0, {"RunLineLostDialog()", CallText("SendSideLost", {1, 1}), CallText("SendPlayerLeft", {PEER_ID})},
         true, false},
        {IDYES, IDYES, 0, 0, {"RunLineLostDialog()", CallText("SendPlayerLeft", {PEER_ID})}, false, true},
        {IDNO, IDNO, 0, 1, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result * 10 + c.sideAnswer);
        // A fresh window for each case, so the calls and handled messages checked below are this
        // case's alone.
        FakeMainWindow window;
        game.services.mainWindow = &window;
        SetUp();
        // SetUp has just put the fixture's window back, so this has to follow it.
        game.services.mainWindow = &window;
        network.sent.clear();
        game.turn.state.surrenderMask = 0;
        game.turn.state.gameOver = 0;
        game.countryTables.countries[1].status = CS_ALIVE;   // the previous case may have ended country 1
        game.countryTables.countries[1].endState = 0;
        MessageBoxScript::Begin(IDOK);
        // Answers are used in the order pushed: first the save question, then whether to go on.
        MessageBoxScript::PushAnswer(c.saveAnswer);
        MessageBoxScript::PushAnswer(c.goOnAnswer);
        network.lineLostAnswer = c.sideAnswer;
        EXPECT_EQ(game.HandlePeerDisconnect(), c.result);
        EXPECT_EQ(network.sent, c.sent);
        EXPECT_EQ(+game.countryTables.countries[1].control, CC_COMPUTER);
        // Country 1 is bit 1 of the mask, 1 << 1 = 2.
        EXPECT_EQ((game.turn.state.surrenderMask & 2) != 0, c.surrendered);
        std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].text, "赤軍さんの回線が切断されました。保存しますか？");
        EXPECT_EQ(boxes[1].text, "ゲームを続けますか？");
        std::vector<std::string> calls = window.Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "SaveNetworkGame()"), c.saved ? 1 : 0);
        EXPECT_EQ(game.GetNetParticipants().GetEntry(peer).playerId, 0);   // the entry is cleared
        // The result doubles as the number of messages to wait for: one stop message when the game
        // ends, none when it goes on.
        window.WaitUntilHandled(c.result, 2000);
        bool stopPosted = false;
        for (const PostedMessage& posted : window.Handled())
            stopPosted = stopPosted || posted.message == UM_MAIN_STOP_NETWORK_GAME;
        EXPECT_EQ(stopPosted, c.result == 1);
        MessageBoxScript::End();
        // The local window is destroyed at the end of this pass, so the service must stop pointing
        // at it.
        game.services.mainWindow = &mainWindow;
    }
}

TEST_F(PeerLossTest, AMachineThatDoesNotHostOnlyHandsTheSideToTheComputer)
{
    game.GetNetParticipants().isHost = 0;
    MessageBoxScript::Begin(IDYES);
    EXPECT_EQ(game.HandlePeerDisconnect(), 0);
    EXPECT_EQ(+game.countryTables.countries[1].control, CC_COMPUTER);
    EXPECT_TRUE(MessageBoxScript::Taken().empty());
    EXPECT_TRUE(network.sent.empty());
    // Unlike on the host, the entry keeps its player.
    EXPECT_EQ(game.GetNetParticipants().GetEntry(peer).playerId, PEER_ID);
}

TEST_F(PeerLossTest, ALostPeerDuringAMailHistoryReplayEndsTheGame)
{
    game.remotePlay.mailHistoryReplay = 1;
    MessageBoxScript::Begin(IDOK);
    EXPECT_EQ(game.HandlePeerDisconnect(), 1);
    std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "報告");
    EXPECT_EQ(boxes[0].text,
              "赤軍さんの回線が切断されました。\nメール対戦データからの履歴再生中ですので、ゲームを終了します。");
    // Without a session nothing is looked at.
    game.GetNetParticipants().sessionActive = 0;
    // Marked lost again, so that the 0 below comes from the missing session and not from a line
    // already dealt with.
    game.GetNetParticipants().GetEntry(peer).lineState = PL_LOST;
    EXPECT_EQ(game.HandlePeerDisconnect(), 0);
}
