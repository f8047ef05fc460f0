// A network game's alliances on a real main window: proposing one and the wait for the answer,
// answering a peer's proposal, breaking one; and the line-lost choice of the host.
#include "fake_services.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "main_window_fixture.h"
#include "main_window.h"
#include "message_box.h"
#include "net_game_dialogs.h"
#include "resource.h"
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int32_t OWN_ID = 1001;    // plays country 0
constexpr int32_t PEER_ID = 2002;   // plays country 1
// ProposeAlliance takes the menu command and works out the country from it, so the tests pass this
// id and not the number 1.
constexpr int PROPOSE_TO_COUNTRY_1 = 40078;

std::string ItemText(HWND dialog, int id)
{
    // Starts empty so that a control without text gives an empty string. Text longer than 127
    // characters would be cut off.
    char text[128] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Puts the main window's game into the local player's action phase as host of a two-player
// session, with a fake link in place of the network. What the game would send is then read from
// network.sent as text.
class NetworkAllianceTest : public MainWindowFixture {
protected:
    NetworkAllianceTest() : MainWindowFixture(IDYES) {}
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the steps below would run on a window or game that was never set up.
        if (HasFatalFailure())
            return;
        EnterLocalActionPhase();
        NetParticipantTable& table = game().remotePlay.participants;
        table.sessionActive = 1;
        table.isHost = 1;
        table.hostPlayerId = OWN_ID;
        // Both calls pass OWN_ID as the last argument: it names the local player, while the id
        // inside the braces names the one being added.
        table.AddParticipant({-1, OWN_ID, PS_SETUP_DONE, 0, PL_CONNECTED}, "own", OWN_ID);
        table.AddParticipant({-1, PEER_ID, PS_SETUP_DONE, 1, PL_CONNECTED}, "peer", OWN_ID);
        // The old link is kept before the fake one goes in. The game must not hold on to the fake,
        // which is a member of this test object and is destroyed with it.
        savedNetwork = game().services.network;
        game().services.network = &network;
    }
    void TearDown() override
    {
        // The original link and an empty participant table are back before LeaveGame, so leaving
        // no longer happens as the host of a session.
        game().services.network = savedNetwork;
        game().remotePlay.participants.Reset();
        LeaveGame();
        MainWindowFixture::TearDown();
    }
    VRHCGame& game() { return fixture.game; }

    FakeNetworkLink network;
    NetworkLink* savedNetwork = nullptr;
};

} // namespace

TEST(NetLineLostDialog, OnlyOneOfItsTwoChoicesEndsIt)
{
    struct Case {
        int button;
        int result;
    } cases[] = {{IDC_LINE_LOST_COMPUTER, 0}, {IDC_LINE_LOST_DESTROYED, 1}};
    for (const Case& c : cases) {
        std::string text;
        // The driver has to exist before ShowModal, which does not return until the dialog ends.
        // The callback does its work from inside that call.
        DialogDriver driver("確認", [&](HWND dialog) {
            text = ItemText(dialog, IDC_LINE_LOST_TEXT);
            // Closing, Escape and Enter choose nothing.
            SendMessageA(dialog, WM_CLOSE, 0, 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            // Comes after the three refused ways out. Had one of them ended the dialog, the result
            // would not be the one that belongs to this button.
            ClickDialogButton(dialog, c.button);
        });
        VRHCNetLineLostDialog dialog(nullptr);
        dialog.ShowModal();
        EXPECT_TRUE(driver.FoundDialog());
        EXPECT_EQ(dialog.GetResult(), c.result) << c.button;
        EXPECT_EQ(text, "切断陣営の設定を選択してください。");
    }
}

TEST(AllianceReplyWaitDialog, EndsWhenTheAnswerArrivesOrTheAskedPlayersLineIsLost)
{
    FixtureGame fixture;
    NetParticipantTable& table = fixture.game.remotePlay.participants;
    int slot = table.AddParticipant({-1, PEER_ID, PS_SETUP_DONE, 1, PL_CONNECTED}, "peer", OWN_ID);
    for (bool answer : {true, false}) {
        // Both signals are put back on each pass. Otherwise the answer that ended the first wait
        // would end the second one before its line is lost.
        table.GetEntry(slot).lineState = PL_CONNECTED;
        fixture.game.remotePlay.allianceAnswerArrived = 0;
        std::string name;
        // The callback never ends the dialog itself. It only changes the game's state, and the
        // dialog has to notice that on its own.
        DialogDriver driver("同盟締結返答待ち", [&](HWND dialog) {
            name = ItemText(dialog, IDC_ALLIANCE_ASKED_NAME);
            SendMessageA(dialog, WM_CLOSE, 0, 0);   // the wait cannot be closed
            if (answer)
                fixture.game.remotePlay.allianceAnswerArrived = 1;
            else
                table.GetEntry(slot).lineState = PL_LOST;
        });
        VRHCAllianceReplyWaitDialog dialog(nullptr, fixture.game, slot);
        dialog.ShowModal();
        EXPECT_TRUE(driver.FoundDialog());
        // Both endings return 1, so the result does not tell an answer from a lost line. The
        // caller has to look at the game's state for that.
        EXPECT_EQ(dialog.GetResult(), 1);
        std::string shown;
        table.FormatPlayerName(slot, shown);
        EXPECT_EQ(name, "<" + shown + ">さん");
    }
}

// One call to ProposeAlliance runs through up to three dialogs: the question, the wait and the
// report. Each has a driver of its own, found by title and created before the call.
TEST_F(NetworkAllianceTest, AProposalWaitsForTheAnswerThenAnnouncesAndAppliesIt)
{
    struct Case {
        int answer;          // -1: the asked player's line is lost during the wait
        bool allied;
        const char* report;  // null: nothing reported, nothing changed
    } cases[] = {
        {1, true, "さんへの同盟締結の申し込みは受諾されました。"},
        {0, false, "さんへの同盟締結の申し込みは拒否されました。"},
        {-1, false, nullptr},
    };
    for (const Case& c : cases) {
        network.sent.clear();
        // Each country is set back to only its own bit, since the accepted case leaves the two
        // allied and would make the next proposal meaningless.
        game().countryTables.countries[0].allianceMask = 1 << 0;
        game().countryTables.countries[1].allianceMask = 1 << 1;
        for (int slot = 0; slot < PARTICIPANT_SLOTS; ++slot)
            if (game().remotePlay.participants.GetEntry(slot).playerId == PEER_ID)
                game().remotePlay.participants.GetEntry(slot).lineState = PL_CONNECTED;
        std::string question;
        std::string report;
        DialogDriver ask("確認", [&](HWND dialog) {
            question = MessageText(dialog);
            ClickDialogButton(dialog, IDOK);
        });
        DialogDriver wait("同盟締結返答待ち", [&](HWND) {
            RemotePlayBlock& remote = game().remotePlay;
            if (c.answer < 0) {
                for (int slot = 0; slot < PARTICIPANT_SLOTS; ++slot)
                    if (remote.participants.GetEntry(slot).playerId == PEER_ID)
                        remote.participants.GetEntry(slot).lineState = PL_LOST;
                return;
            }
            // The answer is stored before the arrival flag, because the flag is what ends the wait
            // and the answer must be in place by then.
            remote.allianceAnswer = static_cast<uint8_t>(c.answer);
            remote.allianceAnswerArrived = 1;
        });
        // The report driver exists only where a report is expected; a lost line shows none.
        std::unique_ptr<DialogDriver> reportDriver;
        if (c.report)
            reportDriver = std::make_unique<DialogDriver>("報告", [&](HWND dialog) {
                report = MessageText(dialog);
                ClickDialogButton(dialog, IDOK);
            });
        window->ProposeAlliance(PROPOSE_TO_COUNTRY_1);
        // Ends the driver before the text it captured by reference is compared.
        reportDriver.reset();
        std::string name;
        game().remotePlay.participants.FormatPlayerNameById(PEER_ID, name);
        EXPECT_EQ(question, "<" + name + ">さんに同盟の締結を申し込みます。よろしいですか？");
        // Stops the test before the first element of an empty list is read.
        ASSERT_FALSE(network.sent.empty());
        EXPECT_EQ(network.sent[0], "SendAllianceProposal(" + std::to_string(PEER_ID) + ")");
        if (c.report) {
            EXPECT_EQ(report, "<" + name + ">" + c.report);
            ASSERT_EQ(network.sent.size(), 2u);
            // A refusal is sent as well and differs only in the last value: 1 for accepted, 0 for
            // refused.
            EXPECT_EQ(network.sent[1], c.allied ? "SendAllianceChange(1,0,1,1)" : "SendAllianceChange(1,0,1,0)");
        } else {
            EXPECT_EQ(network.sent.size(), 1u) << "a lost player's proposal changes nothing";
        }
        EXPECT_EQ(game().IsAllied(0, 1), c.allied) << c.answer;
        // Nothing of the answer stays for the next proposal.
        EXPECT_EQ(game().remotePlay.allianceAskedPlayer, 0);
        EXPECT_EQ(game().remotePlay.allianceAnswerArrived, 0);
    }
}

TEST_F(NetworkAllianceTest, APeersProposalIsAnsweredOnlyForAListedPlayerWithACountryInPlay)
{
    struct Case {
        int32_t proposer;
        int button;             // 0: nothing is asked
        const char* sent;
    } cases[] = {
        {PEER_ID, IDOK, "SendAllianceAnswer(1,2002)"},
        {PEER_ID, IDCANCEL, "SendAllianceAnswer(0,2002)"},
        {3003, 0, nullptr},   // nobody in the session
    };
    for (const Case& c : cases) {
        network.sent.clear();
        std::string question;
        std::unique_ptr<DialogDriver> ask;
        if (c.button)
            ask = std::make_unique<DialogDriver>("確認", [&](HWND dialog) {
                question = MessageText(dialog);
                ClickDialogButton(dialog, c.button);
            });
        // SendMessageA returns only after the window has handled the message, so the dialog is
        // over and the answer is already recorded on the next line.
        SendMessageA(handle, UM_MAIN_ALLIANCE_PROPOSAL, static_cast<WPARAM>(c.proposer), 0);
        ask.reset();
        if (!c.sent) {
            EXPECT_TRUE(network.sent.empty());
            continue;
        }
        std::string name;
        game().remotePlay.participants.FormatPlayerNameById(PEER_ID, name);
        EXPECT_EQ(question, "<" + name + ">さんから同盟締結の申し込みがありました。同盟締結を行いますか？");
        // The whole list is compared, so exactly one message may go out: the answer, 1 or 0, and
        // then the proposer's id.
        EXPECT_EQ(network.sent, (std::vector<std::string>{c.sent}));
    }
    // A proposer whose country is out of play is not asked about.
    network.sent.clear();
    // The peer is still listed as a participant, so only the country's status can stop the
    // question. It is set back at the end, before TearDown leaves the game.
    game().countryTables.countries[1].status = 0;
    SendMessageA(handle, UM_MAIN_ALLIANCE_PROPOSAL, static_cast<WPARAM>(PEER_ID), 0);
    EXPECT_TRUE(network.sent.empty());
    game().countryTables.countries[1].status = CS_ALIVE;
}

TEST_F(NetworkAllianceTest, BreakingWithACountryWithoutAPlayerNamesTheCountry)
{
    // The alliance comes with the fixture game and is not made here. Country 2 has no participant,
    // so both texts use the country's name with the word for a side instead of a player's name.
    ASSERT_TRUE(game().IsAllied(0, 2));
    std::string question;
    std::string report;
    DialogDriver ask("確認", [&](HWND dialog) {
        question = MessageText(dialog);
        ClickDialogButton(dialog, IDOK);
    });
    DialogDriver told("報告", [&](HWND dialog) {
        report = MessageText(dialog);
        ClickDialogButton(dialog, IDOK);
    });
    // Breaking needs no consent: the question is followed directly by the report, without a wait,
    // and the only message sent is the change itself.
    window->BreakAlliance(IDM_BREAK_ALLIANCE_0 + 2);
    EXPECT_EQ(question, "<緑軍>陣営との同盟を破棄します。よろしいですか？");
    EXPECT_EQ(report, "<緑軍>陣営との同盟を破棄しました。");
    EXPECT_EQ(network.sent, (std::vector<std::string>{"SendAllianceChange(0,0,2,1)"}));
    EXPECT_FALSE(game().IsAllied(0, 2));
}
