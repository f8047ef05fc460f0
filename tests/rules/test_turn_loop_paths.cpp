// The turn loop's paths around the phases: the end of a campaign map and what follows it, a turn
// handed to the computer, and the network phase barrier.
#include "call_text.h"
#include "campaign_branches.h"
#include "fake_services.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "mail_action_log.h"
#include "turn_thread.h"
#include <algorithm>
#include <future>
#include <gtest/gtest.h>

namespace {

// Calls the turn thread's methods directly instead of starting it, so a phase that waits blocks
// its caller until another thread signals it. The tests therefore launch their signalling or
// reporting helper with std::async before they call the waiting method.
class TurnLoopPathTest : public testing::Test {
protected:
    void SetUp() override
    {
        GameServices services;
        services.mainWindow = &mainWindow;
        services.computerPlayer = &computer;
        services.network = &network;
        fx.game.AttachServices(services);
    }

    // Counts by prefix: rfind with position 0 can match only at the start of a call. A bare method
    // name counts its calls whatever their arguments, while a full CallText counts one exact call.
    int Count(const std::vector<std::string>& calls, const std::string& prefix)
    {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
    }

    // The interface ends the person's phase once the turn thread waits for it.
    std::future<void> EndPhaseWhenWaiting(void (VRHCGame::*signal)(int))
    {
        // Polls every 5 ms, nominally up to 20 s, and then signals whether or not the wait was
        // seen. The caller must keep the returned future: dropping it would block in its
        // destructor before the phase method is even called.
        return std::async(std::launch::async, [this, signal] {
            for (int wait = 0; wait < 4000 && !fx.game.command.waitingForPhase; ++wait)
                Sleep(5);
            (fx.game.*signal)(1);
        });
    }

    // This machine plays country 0 in a network session; country 1 is a person on another machine.
    void JoinSession(bool host)
    {
        // Host and client sessions differ only in isHost. The phase set at the end is the one the
        // barrier tests expect in the reports, so a report naming another phase can be told apart.
        NetParticipantTable& table = fx.game.remotePlay.participants;
        table.sessionActive = 1;
        table.isHost = host ? 1 : 0;
        table.ownPlayerId = 10;
        table.AddParticipant({-1, 10, PS_SETUP_DONE, 0, PL_CONNECTED});
        table.AddParticipant({-1, 11, PS_SETUP_DONE, 1, PL_CONNECTED});
        fx.game.countryTables.countries[0].control = CC_PERSON;
        fx.game.countryTables.countries[1].control = CC_PERSON;
        fx.game.turn.gameRunning = 1;
        fx.game.turn.state.phase = FASE_SUPPLY;
    }

    // Members are destroyed in reverse order: first the thread, then the game, then the fakes that
    // the game's services point at.
    FakeMainWindow mainWindow;
    FakeComputerPlayer computer;
    FakeNetworkLink network;
    FixtureGame fx;
    VRHCTurnThread thread{fx.game};
};

// Writes one entry of the branch table, which holds CO_COUNT consecutive entries per map, so map 2
// starts at entry 2 * CO_COUNT. The map is a zero-based index and nothing is range-checked: the
// caller keeps map and outcome inside the table. Kind and index are stored as one byte each, so
// index 200 still fits.
void SetBranch(CampaignStateRecord& state, int map, int outcome, int kind, int index)
{
    uint8_t* bytes = state.record + CAMPAIGN_BRANCH_TABLE + (map * CO_COUNT + outcome) * CAMPAIGN_BRANCH_SIZE;
    bytes[0] = static_cast<uint8_t>(kind);
    bytes[1] = static_cast<uint8_t>(index);
}

TEST_F(TurnLoopPathTest, ACampaignMapEndsWithTheBranchOfItsOutcome)
{
    // The campaign player is country 0, on the campaign's third map (index 2).
    struct Case {
        // The columns skipSurvivors and next are EndGame's argument and the nextMapIndex expected
        // afterwards, where -1 means that no map follows. A replay ignores the branch's index: map
        // number 3 gives index 2, not the 9 stored in the entry.
        const char* what;
        int endState;
        int kind;
        int index;
        bool skipSurvivors;
        int next;
    } cases[] = {
        {"won, next map 4", 1, CB_MAP, 4, false, 4},
        {"won at the turn limit, next map 4", 99, CB_MAP, 4, false, 4},
        {"neither, the same map again", 0, CB_REPLAY, 9, false, 2},
        {"lost: the campaign ends", 101, CB_END, 4, false, -1},
        {"no branch", 1, CB_NONE, 4, false, -1},
        {"a game ended already keeps its survivors out", 1, CB_MAP, 4, true, 4},
        {"an index outside the directory is kept for the loader to refuse", 1, CB_MAP, 200, false, 200},
    };
    for (const Case& c : cases) {
        // A new game is built per case because the stop request, the ended flag and the survivor
        // pool would otherwise carry over into the next one.
        SCOPED_TRACE(c.what);
        FakeMainWindow window;
        FakeComputerPlayer player;
        FixtureGame game;
        GameServices services;
        services.mainWindow = &window;
        services.computerPlayer = &player;
        game.game.AttachServices(services);
        CampaignStateRecord& state = game.game.campaign.state;
        state.inCampaign = 1;
        state.country = 0;
        state.mapNumber = 3;
        // End state 0 is neither, 1 to 99 is won and anything above is lost, so 99 still takes the
        // winning branch and 101 the losing one.
        int outcome = c.endState == 0 ? CO_NEITHER : c.endState <= 99 ? CO_WON : CO_LOST;
        // Fills the map's outcomes with "campaign ends" first, so that reading the wrong outcome
        // gives -1 instead of the expected map. The case's own branch must be written after this
        // loop.
        for (int other = 0; other < CO_COUNT; ++other)
            SetBranch(state, 2, other, CB_END, 0);
        SetBranch(state, 2, outcome, c.kind, c.index);
        SetBranch(state, 1, outcome, CB_MAP, 7);   // the previous map's branch is not read
        game.game.countryTables.countries[0].endState = static_cast<uint16_t>(c.endState);
        VRHCTurnThread turns(game.game);
        turns.EndGame(c.skipSurvivors);
        EXPECT_EQ(game.game.campaign.nextMapIndex, c.next);
        // The unary plus hands EXPECT_EQ a promoted copy of the value instead of a reference to
        // the field, and a byte-sized field prints as a number.
        EXPECT_EQ(+turns.gameEnded, 1);
        EXPECT_TRUE(turns.IsStopRequested());
        // Survivors enter the pool only on the way to a next map.
        bool stored = c.next != -1 && !c.skipSurvivors;
        EXPECT_EQ(game.game.GetCampaignPoolCount() > 0, stored) << game.game.GetCampaignPoolCount();
    }
}

TEST_F(TurnLoopPathTest, OutsideACampaignTheGameJustEnds)
{
    // A winning branch to map 1 is planted although no campaign is running; the -1 below shows
    // that it was not followed.
    SetBranch(fx.game.campaign.state, 0, CO_WON, CB_MAP, 1);
    fx.game.countryTables.countries[0].endState = 1;
    thread.EndGame(false);
    EXPECT_EQ(fx.game.campaign.nextMapIndex, -1);
    EXPECT_EQ(fx.game.GetCampaignPoolCount(), 0);
    EXPECT_EQ(fx.game.remotePlay.participants.gameOver, 1);
}

TEST_F(TurnLoopPathTest, ADelegatedTurnIsPlayedByTheComputerUntilItEnds)
{
    fx.game.countryTables.countries[0].control = CC_PERSON;
    fx.game.turn.state.currentCountry = 0;
    fx.game.turn.state.phase = FASE_ACTION;
    fx.game.turnPlay.delegated = 1;
    fx.SetRule(33, 1);   // production
    thread.RunActionPhase();
    // Comparing the whole list also proves that the computer was called just once, and for country
    // 0.
    EXPECT_EQ(computer.calls, std::vector<std::string>{CallText("RunActionPhase", {0})});
    EXPECT_EQ(+fx.game.turn.state.phase, FASE_PRODUCT);

    // Asked once whether the person produces: "no" leaves production to the computer.
    mainWindow.askProductionAnswer = IDNO;
    thread.RunProductionPhase();
    EXPECT_EQ(Count(computer.calls, "RunProduction"), 1);
    EXPECT_EQ(+fx.game.turnPlay.delegated, 1);
    EXPECT_EQ(+fx.game.turn.state.phase, FASE_END);
    thread.EndCountryTurn();
    EXPECT_EQ(+fx.game.turnPlay.delegated, 0);

    // "Yes": the delegation ends and the person's production phase waits for the interface.
    fx.game.turn.state.currentCountry = 0;
    // EndCountryTurn has moved the turn on and cleared the delegation, so the production phase is
    // set up again by hand.
    fx.game.turn.state.phase = FASE_PRODUCT;
    fx.game.turnPlay.delegated = 1;
    mainWindow.askProductionAnswer = IDYES;
    std::future<void> ending = EndPhaseWhenWaiting(&VRHCGame::SignalProductionEvent);
    thread.RunProductionPhase();
    ending.get();
    EXPECT_EQ(Count(computer.calls, "RunProduction"), 1);
    EXPECT_EQ(+fx.game.turnPlay.delegated, 0);
    EXPECT_EQ(+fx.game.turn.state.phase, FASE_END);
}

TEST_F(TurnLoopPathTest, AClientRepeatsItsPhaseReportUntilTheHostSaysAllReached)
{
    // The helper stands in for the host's message by marking the phase on the game itself after
    // 1.2 s; until then the barrier has nothing to release it.
    JoinSession(false);
    std::future<void> host = std::async(std::launch::async, [this] {
        Sleep(1200);
        fx.game.MarkAllPhaseReached();
    });
    thread.SyncPhaseWithPeers();
    host.get();
    // Sent every 500 ms while waiting: at least twice in 1.2 s; never the host's message.
    EXPECT_GE(Count(network.sent, CallText("SendPhaseReached", {0, FASE_SUPPLY})), 2);
    EXPECT_EQ(Count(network.sent, "SendPhaseAllReached"), 0);
}

TEST_F(TurnLoopPathTest, TheHostWaitsForEveryPlayersReportThenTellsAll)
{
    JoinSession(true);
    std::future<void> client = std::async(std::launch::async, [this] {
        Sleep(700);
        fx.game.MarkPhaseReached(1, FASE_INCOME);   // a report of another phase does not count
        Sleep(300);
        fx.game.MarkPhaseReached(1, FASE_SUPPLY);
    });
    thread.SyncPhaseWithPeers();
    client.get();
    // Bits 0 and 1 stand for countries 0 and 1. The test reports only for country 1, so bit 0 has
    // to come from the host's own side of the barrier.
    EXPECT_EQ(+fx.game.remotePlay.phaseReachedMask & 3, 3);
    EXPECT_EQ(Count(network.sent, "SendPhaseReached"), 0);
    EXPECT_EQ(network.sent.back(), "SendPhaseAllReached()");
}

TEST_F(TurnLoopPathTest, AStopRequestEndsThePhaseBarrier)
{
    JoinSession(false);
    std::future<void> stopping = std::async(std::launch::async, [this] {
        Sleep(600);
        thread.stopRequest = 1;
    });
    // Nobody reports a phase here, so only the stop request can end the wait. The barrier runs on
    // a worker thread to let the test put a time limit on it.
    std::future<void> barrier = std::async(std::launch::async, [this] { thread.SyncPhaseWithPeers(); });
    ASSERT_EQ(barrier.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    stopping.get();
}

TEST_F(TurnLoopPathTest, AMailPlayersPhasePublishesTheNextOrderThatTheOpponentReplays)
{
    // Sets up both machines alike except for localMailCountry, which says whose machine it is.
    auto joinMatch = [](VRHCGame& game, int localCountry) {
        game.mailActionLog = std::make_unique<VRHCMailActionLog>();
        game.mailActionLog->StartRound();
        game.turn.gameRunning = 1;
        game.remotePlay.mailGame = 1;
        game.turn.state.localMailCountry = static_cast<uint16_t>(localCountry);
        game.rules.options[43] = 1;   // the order is shuffled
        game.turn.state.currentCountry = 0;
        game.turn.state.phase = FASE_ACTION;
        for (int country = 0; country < 3; ++country)
            game.countryTables.countries[country].control = CC_PERSON;
    };
    joinMatch(fx.game, 0);
    // Only this game gets a chosen pool position. The opponent's does not, so an equal order there
    // has to come from the replayed record and not from a shuffle of its own.
    fx.game.randomPool.SetPosition(0, 123, 4);
    std::future<void> ending = EndPhaseWhenWaiting(&VRHCGame::SignalActionEvent);
    thread.RunActionPhase();
    ending.get();
    EXPECT_EQ(+fx.game.turn.state.phase, FASE_PRODUCT);
    const uint8_t* order = fx.game.turn.state.nextOrder;
    ASSERT_TRUE(fx.game.mailActionLog->SetReadSlot(1));   // the newest round
    VRHCMailActionLog::BufferView<MailActionRecord> records = fx.game.mailActionLog->GetReadSlotRecords();
    ASSERT_EQ(records.count, 1);
    EXPECT_EQ(+records.items[0].code, MA_TURN_ORDER);
    // Two countries share one number, the earlier one in the low byte: an order starting 2, 1
    // gives 1 * 256 + 2 = 258. The first pair travels in subject and the last pair in value1.
    EXPECT_EQ(+records.items[0].subject, order[1] * 256 + order[0]);
    int32_t lastPair = records.items[0].value1;   // a copy: the record is packed
    EXPECT_EQ(lastPair, order[7] * 256 + order[6]);
    // The opponent's machine replays the record and plays the next round in the same order.
    FakeMainWindow opponentWindow;
    FixtureGame opponent;
    GameServices services;
    services.mainWindow = &opponentWindow;
    opponent.game.AttachServices(services);
    joinMatch(opponent.game, 1);
    ASSERT_TRUE(opponent.game.ReplayAction(0, records.items[0], {}, ActionSource::Mail, 0));
    EXPECT_EQ(std::vector<uint8_t>(opponent.game.turn.state.nextOrder, opponent.game.turn.state.nextOrder + 8),
              std::vector<uint8_t>(order, order + 8));
}

} // namespace
