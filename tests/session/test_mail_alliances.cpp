// A mail game's alliance commands on a real main window: a proposal and a break, each asked first, go
// into the mail action log for the other side to answer in its turn and start the pair's five-turn
// wait; a refused question records nothing.
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "mail_action_log.h"
#include "main_window_fixture.h"
#include "main_window.h"
#include "menu_state.h"
#include "resource.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Menu command id whose target is country 1: the accepted proposal below is logged with small1
// equal to 1.
constexpr int PROPOSE_TO_COUNTRY_1 = 40078;

// Puts the main window in a local action phase of a mail game with a log round already open. Turn
// 7 is set so that a recorded pair turn reads 7 and cannot be mistaken for the 0 of a pair without
// one.
class MailAllianceTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        EnterLocalActionPhase();
        game().remotePlay.mailGame = 1;
        game().mailActionLog = std::make_unique<VRHCMailActionLog>();
        game().mailActionLog->StartRound();
        game().turn.state.turn = 7;
    }
    void TearDown() override
    {
        // Mail mode goes off before the log is destroyed, so the game is never in mail mode with a
        // null log.
        game().remotePlay.mailGame = 0;
        game().mailActionLog.reset();
        LeaveGame();
        MainWindowFixture::TearDown();
    }
    VRHCGame& game() { return fixture.game; }

    // Runs the command with the question answered by the button; the question's text.
    template <typename Command>
    std::string Answer(int button, Command command)
    {
        std::string question;
        // The driver has to exist before the command runs, since the command opens the question.
        // The text is read before the click, which closes the dialog.
        DialogDriver ask("確認", [&](HWND dialog) {
            question = MessageText(dialog);
            ClickDialogButton(dialog, button);
        });
        command();
        EXPECT_TRUE(ask.FoundDialog());
        return question;
    }
    uint16_t PairTurn(int a, int b) { return ReadPairAllianceTurn(game().turn.state.area2212, a, b); }
};

} // namespace

TEST_F(MailAllianceTest, AProposalAskedYesIsLoggedForTheOtherSideAndStartsThePairsWait)
{
    const std::string question = Answer(IDOK, [&] { window->ProposeAlliance(PROPOSE_TO_COUNTRY_1); });
    EXPECT_EQ(question, "<赤軍>陣営に同盟の締結を申し込みます。よろしいですか？");
    const auto& proposals = game().mailActionLog->GetPendingProposals();
    ASSERT_EQ(proposals.size(), 1u);
    // Unary plus hands gtest an int copy instead of a reference to the record's field, and a
    // byte-sized field then prints as a number.
    EXPECT_EQ(+proposals[0].code, +MA_DIPLOMACY);
    EXPECT_EQ(+proposals[0].value0, 1) << "a proposal";
    EXPECT_EQ(+proposals[0].small0, 0);
    EXPECT_EQ(+proposals[0].small1, 1);
    EXPECT_EQ(PairTurn(0, 1), 7);
    EXPECT_EQ(PairTurn(1, 0), 7);
    EXPECT_FALSE(game().IsAllied(0, 1)) << "the other side answers in its own turn";
}

TEST_F(MailAllianceTest, ABreakAskedYesIsLoggedAndARefusedQuestionRecordsNothing)
{
    Answer(IDCANCEL, [&] { window->ProposeAlliance(PROPOSE_TO_COUNTRY_1); });
    // The offset from IDM_BREAK_ALLIANCE_0 is the country number, so + 2 addresses country 2.
    const std::string refused = Answer(IDCANCEL, [&] { window->BreakAlliance(IDM_BREAK_ALLIANCE_0 + 2); });
    EXPECT_EQ(refused, "<緑軍>陣営との同盟を破棄します。よろしいですか？");
    // Checked after both refusals, so the single entry expected further down can only come from
    // the accepted break.
    EXPECT_TRUE(game().mailActionLog->GetPendingProposals().empty());
    EXPECT_EQ(PairTurn(0, 1), 0);
    EXPECT_EQ(PairTurn(0, 2), 0);

    Answer(IDOK, [&] { window->BreakAlliance(IDM_BREAK_ALLIANCE_0 + 2); });
    const auto& proposals = game().mailActionLog->GetPendingProposals();
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_EQ(+proposals[0].value0, 0) << "a break";
    EXPECT_EQ(+proposals[0].small1, 2);
    // Read from country 2's side, where the refused break was checked from country 0's: the turn
    // is kept for both directions.
    EXPECT_EQ(PairTurn(2, 0), 7);
    EXPECT_TRUE(game().IsAllied(0, 2)) << "applied when the log reaches the other side";
}
