// A mail match between two machines in one process on the data set's medium map, each side's turn thread
// started the way the program starts it, every turn played as the game runner plays it (the two people
// hand their turns to the player): three rounds with the scripted player, and three rounds with the
// computer player (its fights and automatic supply included). Each turn file goes to the other machine, which must
// replay exactly the turns the sender played, from its action log, and reach the state the sender left,
// byte for byte, before it plays on.
#include "ai_map_analysis.h"
#include "app.h"
#include "computer_player_turns.h"
#include "data_path.h"
#include "fake_services.h"
#include "fake_windows.h"
#include "file.h"
#include "fixture_game.h"
#include "game.h"
#include "handoff.h"
#include "mail_test_support.h"
#include "mail_action_log.h"
#include "rule_terms.h"
#include "save_game.h"
#include "turn_thread.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr DWORD TURN_WAIT_MS = 60000;
constexpr int STEP_LIMIT = 2000;

// The bytes a save would hold, with the fields that are each machine's own record of its player taken
// from the other machine.
std::string ComparableBytes(VRHCGame& game, const TurnStateRecord* own)
{
    TurnStateRecord kept = game.turn.state;
    if (own) {
        game.turn.state.localMailCountry = own->localMailCountry;
        game.turn.state.viewpointCountry = own->viewpointCountry;
        memcpy(game.turn.state.lastAllianceChange, own->lastAllianceChange, sizeof kept.lastAllianceChange);
    }
    TempDir dir;
    {
        qfCFile file(dir.File("game.sav").c_str(), FM_CREATE);
        game.WriteGame(file, false);
    }
    game.turn.state = kept;
    return dir.Read("game.sav");
}

// What only the machine whose computer played a turn writes: a country's main enemy, and a troop's
// think order and flag 0x2000. The other machine replays the actions, not the thinking behind them.
void ForgetComputerMemory(SaveImage& image)
{
    constexpr uint16_t THINKING_FLAG = 0x2000;
    for (CountryRecord& country : image.countries)
        country.mainEnemy = 0;
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        for (std::vector<TroopRecord>* list : {&image.troops[country], &image.missiles[country]})
            for (TroopRecord& troop : *list) {
                troop.order = TroopOrderBlock{};
                troop.orderTarget = 0;   // the capture plan's building
                troop.flags &= static_cast<uint16_t>(~THINKING_FLAG);
            }
}

// Where two saved games differ, item by item, so that a failure names a troop or a building; the
// computer's memory of the machine that played is left out.
std::string DescribeDifference(const std::string& expected, const std::string& actual)
{
    auto left = std::make_unique<SaveImage>();
    auto right = std::make_unique<SaveImage>();
    std::string error;
    if (!ParseSaveImage(reinterpret_cast<const uint8_t*>(expected.data()), expected.size(), false, *left, error) ||
        !ParseSaveImage(reinterpret_cast<const uint8_t*>(actual.data()), actual.size(), false, *right, error))
        return "a save does not parse";
    ForgetComputerMemory(*left);
    ForgetComputerMemory(*right);
    std::string found;
    auto same = [](const auto& a, const auto& b) { return memcmp(&a, &b, sizeof a) == 0; };
    // " at byte n: a against b" of the first differing byte of two records.
    auto where = [](const auto& a, const auto& b) {
        const auto* x = reinterpret_cast<const uint8_t*>(&a);
        const auto* y = reinterpret_cast<const uint8_t*>(&b);
        size_t offset = 0;
        while (offset + 1 < sizeof a && x[offset] == y[offset])
            ++offset;
        return " at byte " + std::to_string(offset) + ": " + std::to_string(x[offset]) + " against " +
               std::to_string(y[offset]) + "; ";
    };
    auto sameList = [](const auto& a, const auto& b) {
        return a.size() == b.size() && (a.empty() || memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
    };
    if (!same(left->campaign, right->campaign) || !same(left->text, right->text) || !same(left->header, right->header))
        found += "the campaign, scenario or map header; ";
    if (!same(left->turn, right->turn))
        found += "the turn state" + where(left->turn, right->turn);
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        if (!same(left->countries[country], right->countries[country]))
            found += "country " + std::to_string(country) + where(left->countries[country], right->countries[country]);
    if (!same(left->rules, right->rules))
        found += "the rules; ";
    if (!sameList(left->cells, right->cells))
        found += "the map cells; ";
    std::vector<uint8_t> poolLeft(RandomPool::POOL_BYTES);
    std::vector<uint8_t> poolRight(RandomPool::POOL_BYTES);
    left->pool.CopyTo(poolLeft.data());
    right->pool.CopyTo(poolRight.data());
    if (poolLeft != poolRight)
        found += "the random pool; ";
    if (left->buildings.size() != right->buildings.size())
        found += "the building count; ";
    for (size_t index = 0; index < std::min(left->buildings.size(), right->buildings.size()); ++index)
        if (!same(left->buildings[index], right->buildings[index]))
            found += "building " + std::to_string(index) + where(left->buildings[index], right->buildings[index]);
    if (!sameList(left->places, right->places) || !sameList(left->camps, right->camps) ||
        !sameList(left->bridges, right->bridges))
        found += "the place names, camps or bridges; ";
    if (!sameList(left->statistics, right->statistics))
        found += "the statistics; ";
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        for (bool missiles : {false, true}) {
            const auto& mine = missiles ? left->missiles[country] : left->troops[country];
            const auto& theirs = missiles ? right->missiles[country] : right->troops[country];
            const std::string kind = missiles ? "missile " : "troop ";
            if (mine.size() != theirs.size())
                found += kind + "count of country " + std::to_string(country) + "; ";
            for (size_t slot = 0; slot < std::min(mine.size(), theirs.size()); ++slot)
                if (!same(mine[slot], theirs[slot]))
                    found += kind + std::to_string(country) + "," + std::to_string(slot) + where(mine[slot], theirs[slot]);
        }
        if (!sameList(left->lost[country], right->lost[country]))
            found += "the lost troops of country " + std::to_string(country) + "; ";
    }
    if (left->sight != right->sight || !same(left->view, right->view) || !same(left->productionTypes, right->productionTypes) ||
        !sameList(left->campaignPool, right->campaignPool))
        found += "the sight, view, production types or campaign pool; ";
    if (expected.substr(left->carriedOffset) != actual.substr(right->carriedOffset))
        found += "the carried weapons; ";
    return found.empty() ? "none" : found;
}

// The program's turn thread with a watch between phase steps: the local person hands each turn to the
// computer, and the state is kept when the watched country's turn has been replayed to its end.
class WatchedTurnThread : public VRHCTurnThread {
public:
    WatchedTurnThread(VRHCGame& game, int watched, const TurnStateRecord& senders)
        : VRHCTurnThread(game), game(game), watched(watched), previous(game.turn.state.currentCountry),
          previousPhase(game.turn.state.phase), senders(senders)
    {
        game.turnPlay.delegated = 1;
    }
    std::string replayed;   // empty until the watched country's replayed turn has ended
    std::vector<int> replayedTurns;   // the countries whose turns were replayed from the log, in order
    std::vector<int> playedTurns;     // and those played on this machine

protected:
    void AfterPhaseStep() override
    {
        const TurnStateRecord& state = game.turn.state;
        if (game.IsPlayerCountry(state.currentCountry))
            game.turnPlay.delegated = 1;
        if (replayed.empty() && previous == watched && previousPhase == FASE_END && state.currentCountry != watched)
            replayed = ComparableBytes(game, &senders);
        if (previousPhase == FASE_START && state.phase != FASE_START)
            (replayActive ? replayedTurns : playedTurns).push_back(state.currentCountry);
        previous = state.currentCountry;
        previousPhase = state.phase;
        if (++steps > STEP_LIMIT)
            stopRequest = 1;
    }

private:
    VRHCGame& game;
    int watched;
    int previous;
    int previousPhase;
    const TurnStateRecord& senders;
    int steps = 0;
};

// One machine: its game, fakes and player.
struct Machine : TurnThreadFactory {
    Machine(int slot, int person) : slot(slot), person(person)
    {
        AllocateGameBuffers(game);
        game.aiMapAnalysis = std::make_unique<VRHCAiMapAnalysis>();
        computer.pausesOff = true;
        game.mailActionLog = std::make_unique<VRHCMailActionLog>();
        window.askProductionAnswer = IDNO;   // a delegated turn's production stays with the computer
        window.mapWindow.answerGame = &game;
        GameServices services;
        services.mainWindow = &window;
        services.computerPlayer = &scripted;
        services.combatDisplay = &combat;
        services.setupDialogs = &setup;
        game.AttachServices(services);
        game.AttachTurnThreadFactory(this);
        game.settings.mailVsHistory = 1;
    }
    qfCThread* CreateTurnThread(VRHCGame& owner) override
    {
        thread = new WatchedTurnThread(owner, watched, othersFinal);
        return thread;
    }
    // Starts the turn thread as the program does and waits until the local turn has been written.
    bool PlayUntilTurnFileWritten()
    {
        theApp.game = &game;
        thread = nullptr;
        game.PrepareForPlay();
        if (!thread)
            return false;
        if (WaitForSingleObject(thread->GetHandle(), TURN_WAIT_MS) != WAIT_OBJECT_0)
            return false;
        finalBytes = ComparableBytes(game, nullptr);
        finalTurn = game.turn.state;
        replayed = thread->replayed;
        replayedTurns = thread->replayedTurns;
        playedTurns = thread->playedTurns;
        // As the main window does once the turn file is written: the game is closed.
        game.ClearGame();
        return true;
    }

    VRHCGame game;
    FakeMainWindow window;
    FakeCombatDisplay combat;
    FakeSetupDialogs setup;
    VRHCComputerPlayer computer{game};
    FakeComputerPlayer scripted;   // ends every phase at once
    void UseComputerPlayer()
    {
        GameServices services = game.GetServices();
        services.computerPlayer = &computer;
        game.AttachServices(services);
    }
    int slot;
    int person;
    int watched = -1;                // the other machine's person, whose replayed turn is compared
    TurnStateRecord othersFinal{};   // the other machine's turn state when it wrote its turn file
    WatchedTurnThread* thread = nullptr;
    std::string finalBytes;
    TurnStateRecord finalTurn{};
    std::string replayed;   // the state where the other machine's turn ended in the replay
    std::vector<int> replayedTurns;
    std::vector<int> playedTurns;
};

class MailMatchGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MessageBoxScript::Begin(IDOK);
        previousGame = theApp.game;
        std::string map;
        VRHCGame::BuildDataPath(map, "medium.dxm", DF_MAP);
        for (Machine* machine : {&first, &second}) {
            theApp.game = &machine->game;
            LoadDataSetMasterData(machine->game);
        }
        theApp.game = &first.game;
        ASSERT_TRUE(first.game.LoadMapFile(map.c_str()));
        // Both machines check the match against the master-data files of the folder the mail files use.
        PrepareMailFolders(dir);
    }
    void TearDown() override
    {
        for (Machine* machine : {&first, &second}) {
            theApp.game = &machine->game;
            machine->game.ClearGame();
        }
        theApp.game = previousGame;
        OverrideProgramFolder("");
        MessageBoxScript::End();
    }
    bool Import(Machine& machine)
    {
        theApp.game = &machine.game;
        return machine.game.ImportMailMatch(machine.slot, dir.File("mail\\対局.mxs").c_str(), 0, false, false);
    }

    // Plays until the given number of turn files has gone out, checking each machine's replay.
    void PlayMatch(int exchanges);

    TempDir dir;
    Machine first{0, 0};
    Machine second{1, 2};
    VRHCGameBase* previousGame = nullptr;
};

} // namespace

void MailMatchGameTest::PlayMatch(int exchanges)
{
    // Countries 0 and 2 are the two people; 1 and 3 are the computer's, played by whichever machine
    // reaches them first and replayed by the other.
    VRHCGame& game = first.game;
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        if (IsCountryActive(game.countryTables.countries[country]))
            game.countryTables.countries[country].control = country == first.person || country == second.person ? CC_PERSON : CC_COMPUTER;
    ASSERT_EQ(game.countryTables.countries[second.person].control, CC_PERSON);
    game.map.header.turnLimit = exchanges;
    game.BeginMailGame(first.slot, "対局", 1, false);
    ASSERT_EQ(game.turn.state.localMailCountry, first.person);

    Machine* mover = &first;
    Machine* other = &second;
    for (int exchange = 0; exchange < exchanges; ++exchange) {
        SCOPED_TRACE(exchange);
        if (exchange > 0) {
            // The other machine's turn file comes back: the turns since this side's last one are
            // replayed from its log, and compared where the other side's own turn ended.
            ASSERT_TRUE(Import(*mover));
            EXPECT_TRUE(TakeBoxTexts().empty());
            mover->watched = other->person;
            mover->othersFinal = other->finalTurn;
        }
        ASSERT_TRUE(mover->PlayUntilTurnFileWritten());
        EXPECT_TRUE(TakeBoxTexts().empty());
        if (exchange > 0) {
            ASSERT_FALSE(mover->replayed.empty());
            EXPECT_EQ(mover->replayedTurns, other->playedTurns);
            EXPECT_EQ(DescribeDifference(other->finalBytes, mover->replayed), "none");
        }
        std::swap(mover, other);
    }
    EXPECT_GE(first.finalTurn.turn, exchanges / 2);
}

TEST_F(MailMatchGameTest, ThreeRoundsOfScriptedPlayReplayToTheSameState)
{
    PlayMatch(6);
}

TEST_F(MailMatchGameTest, ComputerPlayedTurnsWithTheirFightsReplayToTheSameState)
{
    first.UseComputerPlayer();
    second.UseComputerPlayer();
    PlayMatch(6);
}
