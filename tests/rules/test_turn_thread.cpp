// The turn thread's round loop: play order and its shuffle, the turn limit's end states, and
// clearing the game while the thread waits on the interface.
#include "call_text.h"
#include "fake_services.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "turn_thread.h"
#include <algorithm>
#include <functional>
#include <future>
#include <gtest/gtest.h>

namespace {

constexpr DWORD SAFETY_WAIT_MS = 20000;   // only a hung wait ever reaches it
constexpr int STEP_LIMIT = 5000;          // phase steps a short game never needs

// Leaves the network link unset; the one network test below adds its own afterwards.
void Attach(VRHCGame& game, FakeMainWindow& window, FakeComputerPlayer& computer)
{
    GameServices services;
    services.mainWindow = &window;
    services.computerPlayer = &computer;
    game.AttachServices(services);
}

// Plays whole rounds on the test thread by calling RunPhaseStep repeatedly. Countries 0 to 2 are
// in play and all belong to the computer, because a person's phase would wait for an interface
// signal that the blocked test thread could not give.
class TurnLoopTest : public testing::Test {
protected:
    void SetUp() override
    {
        Attach(fx.game, mainWindow, computer);
        for (int country = 0; country < 3; ++country)
            fx.game.countryTables.countries[country].control = CC_COMPUTER;
        // With turn 0 the first phase step sets up the new game and prepares the order of round 2;
        // the limit of 2 then gives two full rounds.
        fx.game.turn.state.turn = 0;
        fx.game.map.header.turnLimit = 2;
    }

    // Plays on the test thread until the thread asks to stop; false when it never does.
    bool PlayToEnd()
    {
        // The step limit turns a game that never ends into a failed expectation instead of an
        // endless loop.
        for (int step = 0; step < STEP_LIMIT && !thread.IsStopRequested(); ++step)
            thread.RunPhaseStep();
        return thread.IsStopRequested() != 0;
    }

    FakeMainWindow mainWindow;
    FakeComputerPlayer computer;
    FixtureGame fx;
    VRHCTurnThread thread{fx.game};
};

TEST_F(TurnLoopTest, RoundsRunInCountryOrderUpToTheTurnLimit)
{
    // The order column lists the countries whose action phase the computer should play, round
    // after round: a limit of 3 gives nine calls.
    struct Case {
        int limit;
        std::vector<int> order;
    } cases[] = {
        {1, {0, 1, 2}},
        {3, {0, 1, 2, 0, 1, 2, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        FakeMainWindow window;
        FakeComputerPlayer player;
        FixtureGame game;
        Attach(game.game, window, player);
        game.game.countryTables.countries[0].control = CC_COMPUTER;
        game.game.turn.state.turn = 0;
        game.game.map.header.turnLimit = static_cast<uint16_t>(c.limit);
        VRHCTurnThread turns(game.game);
        // Counted before the first step, because that step already adds the new game's row. A
        // limit of 3 therefore ends with four rows more than at this point.
        int rowsBefore = game.game.turnStatistics.GetCount();
        for (int step = 0; step < STEP_LIMIT && !turns.IsStopRequested(); ++step)
            turns.RunPhaseStep();
        ASSERT_TRUE(turns.IsStopRequested());
        std::vector<std::string> expected;
        for (int country : c.order)
            expected.push_back(CallText("RunActionPhase", {country}));
        std::vector<std::string> played;
        // The computer player records its other calls in the same list, so only the action phases
        // are kept for the comparison.
        for (const std::string& call : player.calls)
            if (call.rfind("RunActionPhase", 0) == 0)
                played.push_back(call);
        EXPECT_EQ(played, expected);
        // The game stops when the turn number passes the limit, not when it reaches it: a limit of
        // 3 ends on turn 4.
        EXPECT_EQ(+game.game.turn.state.turn, c.limit + 1);
        EXPECT_EQ(+turns.gameEnded, 1);
        // Row 0 of the new game and one row per round.
        EXPECT_EQ(game.game.turnStatistics.GetCount(), rowsBefore + c.limit + 1);
    }
}

TEST_F(TurnLoopTest, TheTurnLimitGivesEachCountryInPlayItsOutcome)
{
    // Outcome 1 becomes end state 4 and outcome 2 becomes 104, one on each side of the boundary
    // between won and lost. Outcome 0 assigns nothing, so country 2 keeps the 7 it is given here.
    // Country 3 has outcome 1 but is out of play and stays at 0.
    fx.game.countryTables.countries[0].victory.turnLimitOutcome = 1;
    fx.game.countryTables.countries[1].victory.turnLimitOutcome = 2;
    fx.game.countryTables.countries[2].victory.turnLimitOutcome = 0;
    fx.game.countryTables.countries[2].endState = 7;
    fx.game.countryTables.countries[3].victory.turnLimitOutcome = 1;   // out of play
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(+fx.game.countryTables.countries[0].endState, 4);
    EXPECT_EQ(+fx.game.countryTables.countries[1].endState, 104);
    EXPECT_EQ(+fx.game.countryTables.countries[2].endState, 7);
    EXPECT_EQ(+fx.game.countryTables.countries[3].endState, 0);
    EXPECT_EQ(+fx.game.turn.state.turn, 3);
}

TEST_F(TurnLoopTest, TheShuffledOrderDecidesTheSecondRoundOnly)
{
    fx.SetRule(43, 1);
    thread.RunPhaseStep();   // the new game: round 1 in order, round 2 prepared
    // Taken before the game is played on, since nextOrder describes only the round after the
    // current one. The array also lists countries that are out of play; they get no action phase
    // and are left out.
    std::vector<int> second;
    for (uint8_t country : fx.game.turn.state.nextOrder)
        if (country < 3)
            second.push_back(country);
    ASSERT_TRUE(PlayToEnd());
    // With a limit of 2 the whole game is round 1 in country order followed by the prepared round:
    // a second round of 1, 0, 2 must play as 0, 1, 2, 1, 0, 2.
    std::vector<int> expected{0, 1, 2};
    expected.insert(expected.end(), second.begin(), second.end());
    std::vector<int> played;
    for (const std::string& call : computer.calls)
        for (int country = 0; country < 3; ++country)
            if (call == CallText("RunActionPhase", {country}))
                played.push_back(country);
    EXPECT_EQ(played, expected);
    EXPECT_NE(second.front(), 2);   // country 2 closed round 1
}

TEST_F(TurnLoopTest, TheShuffleKeepsTheLastCountryFromOpeningTheNextRound)
{
    // The order arrays hold all eight countries, including those out of play, so the last country
    // in play need not be the last entry: here country 2 sits at position 2 with five idle
    // countries behind it.
    TurnStateRecord& state = fx.game.turn.state;
    for (int i = 0; i < PLAY_ORDER_LENGTH; ++i)
        state.roundOrder[i] = static_cast<uint8_t>(i);   // country 2 is the last in play
    RandomPool& pool = fx.game.randomPool;

    fx.SetRule(43, 0);
    int cell = pool.GetCell();
    thread.ShuffleTurnOrder();
    EXPECT_EQ(std::vector<uint8_t>(state.nextOrder, state.nextOrder + 8), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(pool.GetCell(), cell);   // no draw without the rule

    fx.SetRule(43, 1);
    // Counts the starts whose unguarded shuffle opens with country 2. Without at least one of them
    // the loop would pass and never exercise the guard.
    int guarded = 0;
    for (int start = 0; start < 64; ++start) {
        // Each start is shuffled twice from the same pool position, first with rule 49 on, which
        // lets the last country open the next round, then with it off, which prevents that. The
        // draws are identical, so a difference between the two orders comes from the guard alone.
        pool.SetPosition(0, start, 0);
        fx.SetRule(49, 1);
        thread.ShuffleTurnOrder();
        std::vector<uint8_t> raw(state.nextOrder, state.nextOrder + 8);
        int drawsEnd = pool.GetCell();
        pool.SetPosition(0, start, 0);
        fx.SetRule(49, 0);
        thread.ShuffleTurnOrder();
        std::vector<uint8_t> kept(state.nextOrder, state.nextOrder + 8);
        EXPECT_EQ(pool.GetCell(), drawsEnd);   // the same eight draws
        // Sorting shows that the order is still a permutation: the guard may move countries but
        // must not lose or repeat one.
        std::vector<uint8_t> sorted = kept;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
        // The opening country is the first one in play, not simply entry 0: an order starting 5,
        // 2, 0 opens with country 2. A permutation of 0 to 7 contains 0, 1 and 2, so the search
        // finds an entry.
        auto firstInPlay = [](const std::vector<uint8_t>& order) {
            return *std::find_if(order.begin(), order.end(), [](uint8_t c) { return c < 3; });
        };
        EXPECT_NE(firstInPlay(kept), 2);
        // The guard may step in only when country 2 would open; any other shuffle has to come
        // through unchanged.
        if (firstInPlay(raw) == 2)
            ++guarded;
        else
            EXPECT_EQ(kept, raw);
    }
    EXPECT_GT(guarded, 0);   // the table reached the swap

    // Alone in play, a country opens every round.
    fx.game.countryTables.countries[0].control = fx.game.countryTables.countries[1].control = CC_OUT_OF_PLAY;
    // Country 2 is now both last and first in play, so there is nobody to put before it and both
    // settings of rule 49 must give the same order.
    for (int start = 0; start < 16; ++start) {
        pool.SetPosition(0, start, 0);
        fx.SetRule(49, 1);
        thread.ShuffleTurnOrder();
        std::vector<uint8_t> raw(state.nextOrder, state.nextOrder + 8);
        pool.SetPosition(0, start, 0);
        fx.SetRule(49, 0);
        thread.ShuffleTurnOrder();
        EXPECT_EQ(std::vector<uint8_t>(state.nextOrder, state.nextOrder + 8), raw);
    }
}

TEST_F(TurnLoopTest, IncomeFromTheSecondTurnAndTheMarketRateFromTheFourth)
{
    fx.SetRule(9, 1);
    fx.game.map.header.buildingIncome = 1;
    // Buildings may share a terrain; setting its income again does no harm.
    for (const BuildingRecord& building : fx.game.map.buildings)
        fx.Terrain(building.terrainId).income = 40;
    int income = fx.game.GetBuildingIncome(0);
    // An income of 1 is too coarse for the table below: spendingFor(2) would be 36 / 17 = 2, whose
    // demand is 34 / 10 = 3 instead of 2. From 2 upwards the rounding works out for the demands
    // used here.
    ASSERT_GE(income, 2);
    // The least spending whose demand (spending * 17 / 10 / income) is k.
    auto spendingFor = [income](int k) { return static_cast<uint32_t>((k * income * 10 + 16) / 17); };
    // From turn 4 the new rate is (100 * demand + 3 * old rate) / 4 in whole numbers, then kept
    // within 70 to 200. Demand comes from the spending since the last income, which is why paying
    // the income also resets productionSpending to 0.
    struct Case {
        int turn;
        uint32_t spending;
        int oldRate;
        int gained;
        int rate;
        uint32_t spendingAfter;
    } cases[] = {
        {1, 500, 100, 0, 100, 500},                // nothing paid, nothing reset
        {3, 500, 100, income, 100, 0},             // paid; the rate waits for turn 4
        {4, 0, 100, income, 75, 0},                // (0 + 300) / 4
        {4, spendingFor(1), 120, income, 115, 0},  // (100 + 360) / 4
        {4, 0, 94, income, 70, 0},                 // 70: the lowest rate
        {4, 0, 93, income, 70, 0},                 // 69 is raised to it
        {4, spendingFor(2), 200, income, 200, 0},  // 200: the highest rate
        {4, spendingFor(3), 200, income, 200, 0},  // 225 is lowered to it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        SCOPED_TRACE(c.spending);
        CountryRecord& country = fx.game.countryTables.countries[0];
        // The cases share one game, so everything the phase reads or changes is set again. Funds
        // and total start equal because both must grow by the same income.
        country.funds = 1000;
        country.incomeTotal = 1000;
        country.productionSpending = c.spending;
        country.marketRate = static_cast<uint8_t>(c.oldRate);
        fx.game.turn.state.turn = static_cast<uint16_t>(c.turn);
        fx.game.turn.state.currentCountry = 0;
        fx.game.turn.state.phase = FASE_INCOME;
        thread.RunIncomePhase();
        EXPECT_EQ(+country.funds, 1000u + static_cast<uint32_t>(c.gained));
        EXPECT_EQ(+country.incomeTotal, 1000u + static_cast<uint64_t>(c.gained));
        EXPECT_EQ(+country.productionSpending, c.spendingAfter);
        // The phase moves on to supply even on turn 1, when nothing is paid.
        EXPECT_EQ(+fx.game.turn.state.phase, FASE_SUPPLY);
        EXPECT_EQ(+country.marketRate, c.rate);
    }
}

TEST_F(TurnLoopTest, TheSupplyPhaseRestsTroopsThatDidNotFight)
{
    // fatigue before, fought -> fatigue after, fought after
    struct Case {
        // Rest takes 10 off the fatigue and stops at 0: the field is unsigned, so 9 - 10 would
        // otherwise wrap to a huge value. A troop that fought keeps its 25.
        uint16_t fatigue;
        bool fought;
        uint16_t after;
    } cases[] = {{25, false, 15}, {10, false, 0}, {9, false, 0}, {25, true, 25}};
    fx.game.turn.state.currentCountry = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fatigue);
        TroopRecord& troop = fx.Troop(FX_INFANTRY);
        TroopRecord& producing = fx.Troop(FX_TANK);
        troop.fatigue = c.fatigue;
        // The flags are set again per case because the phase clears both of them, whether or not
        // the troop fought. A fought flag left standing would deny the troop its rest in the next
        // supply phase too.
        troop.flags = static_cast<uint16_t>((c.fought ? TF_FOUGHT : 0) | TF_BIT8);
        producing.fatigue = 25;
        producing.flags = TF_IN_PRODUCTION;   // skipped while in production
        fx.game.turn.state.phase = FASE_SUPPLY;
        thread.RunSupplyPhase();
        EXPECT_EQ(+troop.fatigue, c.after);
        EXPECT_EQ(troop.flags & (TF_FOUGHT | TF_BIT8), 0);
        EXPECT_EQ(+producing.fatigue, 25);
        EXPECT_EQ(+fx.game.turn.state.phase, FASE_FILL);
    }
}

TEST_F(TurnLoopTest, ACountryAtItsProductionLimitProducesNothing)
{
    fx.SetRule(33, 1);
    fx.SetRule(50, 1);
    fx.game.countryTables.countries[1].productionLimit = 3;
    // With a limit of 3, two troops produced leave room for another, while 3 and 4 do not; the 4
    // shows that being past the limit counts as well as meeting it. The phase ends the same way in
    // all three cases.
    struct Case {
        uint16_t produced;
        bool asked;
    } cases[] = {{2, true}, {3, false}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.produced);
        computer.calls.clear();
        fx.game.countryTables.countries[1].troopsProduced = c.produced;
        fx.game.turn.state.currentCountry = 1;
        fx.game.turn.state.phase = FASE_PRODUCT;
        thread.RunProductionPhase();
        EXPECT_EQ(computer.calls.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(+fx.game.turn.state.phase, FASE_END);
    }
}

// Clearing the game while the turn thread waits on each kind of hand-off returns and joins it.
TEST(TurnThreadClearTest, ClearingTheGameReleasesEveryWait)
{
    // A kind pairs arrange, which sets the game up so that the started thread runs into one
    // particular wait, with waiting, which the test polls to learn that the thread has got there.
    struct Kind {
        const char* name;
        std::function<void(FixtureGame&, FakeMainWindow&)> arrange;
        std::function<bool(VRHCGame&, FakeMainWindow&)> waiting;
    };
    auto phaseWait = [](VRHCGame& game, FakeMainWindow&) { return game.command.waitingForPhase != 0; };
    // Builds a predicate for one message. The message is captured by value because the predicate
    // is called long after handled has returned.
    auto handled = [](UINT message) {
        return [message](VRHCGame&, FakeMainWindow& window) {
            for (const PostedMessage& posted : window.Handled())
                if (posted.message == message)
                    return true;
            return false;
        };
    };
    // The windows are told to leave the message in question unanswered, which keeps the thread in
    // its wait until the game is cleared.
    Kind kinds[] = {
        {"action phase", [](FixtureGame& fx, FakeMainWindow&) { fx.game.turn.state.phase = FASE_ACTION; }, phaseWait},
        {"production phase",
         [](FixtureGame& fx, FakeMainWindow&) {
             fx.SetRule(33, 1);
             fx.game.turn.state.phase = FASE_PRODUCT;
         },
         phaseWait},
        {"game end notice",
         [](FixtureGame& fx, FakeMainWindow& window) {
             // Country 2 is the last in play, and turn and limit are both 1, so ending its turn
             // takes the game past the limit and brings up the end notice.
             window.unanswered = {UM_MAIN_GAME_END};
             fx.game.turn.state.phase = FASE_END;
             fx.game.turn.state.currentCountry = 2;
         },
         handled(UM_MAIN_GAME_END)},
        {"map centred on the home hex",
         [](FixtureGame& fx, FakeMainWindow& window) {
             window.mapWindow.answerMapRequests = false;
             window.mapWindow.answerGame = &fx.game;
             fx.game.turn.state.phase = FASE_START;
         },
         [](VRHCGame&, FakeMainWindow& window) {
             return window.mapWindow.PostedCount(UM_MAP_CENTER_HEX) > 0;
         }},
        {"phase notice",
         [](FixtureGame& fx, FakeMainWindow& window) {
             window.unanswered = {UM_MAIN_PHASE_NOTICE};
             fx.game.program.simpleMode = 1;
             fx.game.turn.state.phase = FASE_SUPPLY;
         },
         handled(UM_MAIN_PHASE_NOTICE)},
    };
    for (const Kind& kind : kinds) {
        // Repeated on fresh games because the two threads can interleave differently from one run
        // to the next.
        for (int repeat = 0; repeat < 3; ++repeat) {
            SCOPED_TRACE(kind.name);
            FakeMainWindow window;
            FakeComputerPlayer computer;
            FixtureGame fx;
            Attach(fx.game, window, computer);
            fx.game.turn.gameRunning = 1;
            fx.game.turn.state.turn = 1;
            fx.game.turn.state.currentCountry = 0;   // the person's country
            fx.game.map.header.turnLimit = 1;
            // Has to come before Start, as the thread acts on the phase and country as soon as it
            // runs.
            kind.arrange(fx, window);
            // Nothing here deletes the thread: the game owns it through this pointer, and
            // ClearGame must leave the pointer null.
            fx.game.turn.thread = new VRHCTurnThread(fx.game);
            fx.game.turn.thread->Start();
            bool reached = false;
            for (DWORD waited = 0; waited < SAFETY_WAIT_MS && !reached; waited += 5) {
                reached = kind.waiting(fx.game, window);
                if (!reached)
                    Sleep(5);
            }
            // An expectation rather than an assertion, so that the game is still cleared and its
            // thread joined when the wait was not reached.
            EXPECT_TRUE(reached);
            // Clearing runs on a worker so that a hang can be noticed by the timeout.
            std::future<void> clearing = std::async(std::launch::async, [&fx] { fx.game.ClearGame(); });
            if (clearing.wait_for(std::chrono::milliseconds(SAFETY_WAIT_MS)) != std::future_status::ready) {
                ADD_FAILURE() << "clearing the game hung";
                // Returning normally would block in the future's destructor, which waits for the
                // hung task; _Exit leaves without running destructors.
                std::_Exit(1);
            }
            EXPECT_EQ(fx.game.turn.thread, nullptr);
            EXPECT_EQ(fx.game.handOffs.GetCount(), 0u);
        }
    }
}

} // namespace

TEST_F(TurnLoopTest, InANetworkGameTheComputersPhaseEndIsPublishedAndANonParticipantSurrenders)
{
    FakeNetworkLink network;
    fx.game.services.network = &network;
    NetParticipantTable& table = fx.game.GetNetParticipants();
    table.Reset();
    // This machine is the host and the only participant, playing country 0. Country 1 has no
    // participant, so its phase is run by the computer here and the result has to be sent to the
    // session.
    table.sessionActive = 1;
    table.isHost = 1;
    table.hostPlayerId = table.ownPlayerId = 1001;
    table.AddParticipant({-1, 1001, PS_SETUP_DONE, 0, PL_CONNECTED});
    fx.game.turn.gameRunning = 1;
    fx.game.turn.state.turn = 1;
    fx.game.turn.state.currentCountry = 1;
    // A computer result of 0 completes the phase and publishes its end; 2 publishes nothing and
    // leaves the phase where it was. The withdrawn country surrenders without the computer being
    // asked. That case must stay last, because the surrender bit and the ended flag are not reset
    // between cases and the first two expect them clear.
    struct Case {
        int withdrawn;
        int computerResult;
        std::vector<int> published;   // action codes sent
        bool advanced;
        bool surrendered;   // and with it the fixture's game is decided
    } cases[] = {
        {0, 0, {MA_PHASE_END}, true, false},
        {0, 2, {}, false, false},
        {1, 0, {MA_SURRENDER, MA_PHASE_END}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withdrawn * 10 + c.computerResult);
        network.actions.clear();
        computer.calls.clear();
        computer.actionPhaseResult = c.computerResult;
        fx.game.countryTables.countries[1].withdrawn = c.withdrawn;
        fx.game.turn.state.phase = FASE_ACTION;
        thread.RunActionPhase();
        std::vector<int> codes;
        // The first byte of a sent action is its code.
        for (const std::vector<uint8_t>& body : network.actions)
            codes.push_back(body[0]);
        EXPECT_EQ(codes, c.published);
        EXPECT_EQ(fx.game.turn.state.phase == FASE_PRODUCT, c.advanced);
        // Bit 1, with the value 2, belongs to country 1.
        EXPECT_EQ((fx.game.turn.state.surrenderMask & 2) != 0, c.surrendered);
        EXPECT_EQ(thread.gameEnded == 1, c.surrendered);
        EXPECT_EQ(computer.calls.empty(), c.withdrawn == 1);
    }
}

TEST_F(TurnLoopTest, TheIncomeIsShownToThePersonPlayingHereOnly)
{
    fx.game.map.header.buildingIncome = 1;
    for (const BuildingRecord& building : fx.game.map.buildings)
        fx.Terrain(building.terrainId).income = 40;
    fx.game.settings.showIncome = 1;
    // Turn 1 pays no income, so there would be nothing to show.
    fx.game.turn.state.turn = 2;
    struct Case {
        int country;
        int control;
        bool shownNormally;
        bool shown;
    } cases[] = {
        {0, CC_PERSON, true, true},
        {0, CC_PERSON, false, false},   // the main window is minimised
        {1, CC_COMPUTER, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country * 10 + c.shownNormally);
        // A new window per case keeps its handled messages apart from those of the case before. It
        // dies with the iteration, which is why the fixture's window is put back at the end.
        FakeMainWindow window;
        fx.game.services.mainWindow = &window;
        window.shownNormally = c.shownNormally;
        fx.game.countryTables.countries[c.country].control = static_cast<uint8_t>(c.control);
        // The -1 is a marker: if it is still there after the phase, no income was handed to the
        // dialog.
        fx.game.turnEvents.incomeForDialog = -1;
        fx.game.turn.state.currentCountry = static_cast<uint16_t>(c.country);
        fx.game.turn.state.phase = FASE_INCOME;
        thread.RunIncomePhase();
        // The window handles posted messages in its own time. An expected dialog gets up to 2 s to
        // arrive; an unwanted one can only be ruled out by waiting a little, here 50 ms.
        window.WaitUntilHandled(1, c.shown ? 2000 : 50);
        bool asked = false;
        for (const PostedMessage& posted : window.Handled())
            asked = asked || posted.message == UM_MAIN_INCOME_DIALOG;
        EXPECT_EQ(asked, c.shown);
        EXPECT_EQ(fx.game.turnEvents.incomeForDialog, c.shown ? fx.game.GetBuildingIncome(c.country) : -1);
        EXPECT_EQ(+fx.game.turn.state.phase, FASE_SUPPLY);
        fx.game.services.mainWindow = &mainWindow;
    }
}

// The start phase leaves nobody acting, centres the map on the country's home hex (its headquarters
// here) and goes on only once the map window has done so.
TEST_F(TurnLoopTest, TheStartPhaseWaitsUntilTheMapIsCentredOnTheHomeHex)
{
    // Outside a running game the map request would not wait at all, and the fake map window needs
    // the game to answer it.
    fx.game.turn.gameRunning = 1;
    mainWindow.mapWindow.answerGame = &fx.game;
    fx.game.turn.state.turn = 1;
    fx.game.turn.state.currentCountry = 0;
    fx.game.turn.state.phase = FASE_START;
    // The last command was the previous country's: nobody acts once the turn changed.
    fx.game.command.actingCountry = 1;
    fx.game.command.actingSlot = 2;
    thread.BeginCountryTurn();
    EXPECT_EQ(fx.game.command.actingCountry, -1);
    EXPECT_EQ(fx.game.command.actingSlot, -1);
    ASSERT_EQ(mainWindow.mapWindow.PostedCount(UM_MAP_CENTER_HEX), 1);
    const PostedMessage centre = mainWindow.mapWindow.posted.back();
    // The home hex 4,2 travels in the message itself, its first coordinate in wParam and its
    // second in lParam.
    EXPECT_EQ(centre.wParam, 4u);
    EXPECT_EQ(centre.lParam, 2);
    EXPECT_EQ(+fx.game.turn.state.phase, FASE_MISSILE);
    // An answered request must not stay behind for a later one to run into.
    EXPECT_EQ(fx.game.turnEvents.mapRequest, nullptr);
}

// A person who surrendered in the action phase has ended the turn: no production phase waits.
TEST_F(TurnLoopTest, AfterASurrenderInTheActionPhaseThePersonsProductionPhaseIsNotPlayed)
{
    fx.game.turn.gameRunning = 1;
    fx.game.rules.options[33] = 1;   // production
    fx.game.countryTables.countries[0].control = CC_PERSON;
    fx.game.turn.state.turn = 1;
    fx.game.turn.state.currentCountry = 0;
    fx.game.turn.state.phase = FASE_PRODUCT;
    fx.game.command.turnSurrendered = 1;
    std::future<void> phase = std::async(std::launch::async, [this] { thread.RunProductionPhase(); });
    // The result is stored before the fallback signal below, since a phase released by that signal
    // would finish too. The signal is there so that phase.wait() returns even when the phase did
    // wait.
    const bool ended = phase.wait_for(std::chrono::milliseconds(SAFETY_WAIT_MS)) == std::future_status::ready;
    if (!ended)
        fx.game.SignalProductionEvent(1);
    phase.wait();
    EXPECT_TRUE(ended);
    EXPECT_EQ(+fx.game.turn.state.phase, FASE_END);
    // The next turn starts without it.
    fx.game.turn.state.phase = FASE_START;
    // The surrender counts for one turn only; left set, it would also skip the production phase of
    // the next person.
    thread.BeginCountryTurn();
    EXPECT_EQ(fx.game.command.turnSurrendered, 0);
}

// Without a map window, or outside a running game, a map request never waits.
TEST(MapRequestTest, ARequestNobodyCanAnswerIsSetAtOnce)
{
    // The two runs cover one reason each: a running game without a map window, then a map window
    // that does not answer while no game is running.
    for (bool running : {true, false}) {
        FixtureGame fx;
        FakeMainWindow window;
        FakeComputerPlayer computer;
        Attach(fx.game, window, computer);
        window.hasMapWindow = !running;   // running: no map window; not running: a map window that never answers
        window.mapWindow.answerMapRequests = false;
        fx.game.turn.gameRunning = running ? 1 : 0;
        std::future<void> waiting = std::async(std::launch::async, [&fx] { WaitForMapRequest(fx.game, true, {3, 4}); });
        // A request that waited would have nobody to release it, so the call runs on a worker and
        // is given a time limit.
        ASSERT_EQ(waiting.wait_for(std::chrono::milliseconds(SAFETY_WAIT_MS)), std::future_status::ready) << running;
        EXPECT_EQ(fx.game.turnEvents.mapRequest, nullptr);
        EXPECT_EQ(window.mapWindow.PostedCount(UM_MAP_BLINK_HEX), 0);
    }
}
