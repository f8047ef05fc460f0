// Beginning and ending a command: what is reset, the movement range and its marks, the refresh requests
// the windows receive, the phase waits and their signals, and the troop group.
#include "command_availability.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "hex_grids.h"
#include "hex_marks.h"
#include "move_range.h"
#include "rule_option.h"
#include <gtest/gtest.h>
#include <functional>
#include <future>
#include <thread>

namespace {

using Calls = std::vector<std::string>;

// Gives each test a game with a fake main window that records its calls, an empty mark grid the
// size of the fixture map, and country 0 on turn.
class CommandStateTest : public testing::Test {
protected:
    CommandStateTest()
    {
        GameServices services;
        services.mainWindow = &mainWindow;
        game.AttachServices(services);
        game.hexBitGrid = std::make_unique<HexBitGrid>(FIXTURE_WIDTH, FIXTURE_HEIGHT);
        game.turn.state.currentCountry = 0;
    }

    int CountMarked(int bits) const
    {
        int count = 0;
        // A hex counts once when it has at least one of the bits, so a combined mask counts the
        // hexes and not the marks.
        for (int row = 0; row < FIXTURE_HEIGHT; ++row)
            for (int col = 0; col < FIXTURE_WIDTH; ++col)
                count += (game.GetHexMark(col, row) & bits) != 0;
        return count;
    }

    // The calls each window received since the last look.
    Calls NewMainCalls()
    {
        // With three calls seen and five recorded, the last two are returned and the mark moves to
        // five. Calling it and dropping the result therefore skips everything recorded so far.
        Calls all = mainWindow.Calls();
        Calls fresh(all.begin() + static_cast<long>(mainSeen), all.end());
        mainSeen = all.size();
        return fresh;
    }
    // Keeps a mark of its own, so looking at the main window's calls does not use up those of the
    // map window.
    Calls NewMapCalls()
    {
        Calls all = mainWindow.mapWindow.Calls();
        Calls fresh(all.begin() + static_cast<long>(mapSeen), all.end());
        mapSeen = all.size();
        return fresh;
    }

    // Declared before the fixture and so destroyed after it: the game holds a pointer to this
    // window.
    FakeMainWindow mainWindow;
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
    size_t mainSeen = 0;
    size_t mapSeen = 0;
};

} // namespace

TEST_F(CommandStateTest, BeginOperationsResetWhatTheirRowSays)
{
    // Lives outside the loop because the computer's command is handed a pointer to it and works
    // with the caller's range.
    VRHCMoveRange aiRange(0, FX_TANK.slot);
    // One row for each way to begin. The fields say which values the begin must replace and which
    // it must leave as the loop set them.
    struct Case {
        const char* name;
        std::function<void()> begin;
        int code;             // -1: left as it was
        bool snapshot;
        bool routesEmptied;
        int onTurnThread;
        int inProgress;       // -1: left as it was
        bool unchangedCleared;
        bool extrasKept;
    } cases[] = {
        {"troop", [&] { game.BeginTroopCommand(0, FX_TANK.slot, 0); }, CMD_CANCEL, true, true, 0, 1, true, false},
        {"on turn thread", [&] { game.SetCommandTroopOnTurnThread(0, FX_TANK.slot); }, -1, false, true, 1, -1, false, false},
        {"on ui thread", [&] { game.SetCommandTroopOnUiThread(0, FX_TANK.slot); }, -1, false, true, 0, -1, false, false},
        {"reset", [&] { game.ResetCommandState(0, FX_TANK.slot); }, -1, true, true, 0, -1, false, false},
        {"building", [&] { game.BeginBuildingCommand(FB_CITY); }, 1, true, true, 0, 1, true, false},
        {"computer", [&] { game.BeginAiCommand(0, FX_TANK.slot, &aiRange); }, CMD_CANCEL, true, true, 1, 1, false, false},
        {"missile", [&] { game.BeginMissileFlight(1, FX_MISSILE.slot); }, 1, false, false, 0, 1, false, true},
    };
    for (const Case& c : cases) {
        // Before every begin the state is filled with values that no row expects as a result, such
        // as 77 and 9, so a field left alone can be told from one that was reset.
        game.GetRandom(0, 9);   // moves the pool away from the last snapshot
        game.command.startCell = -1;
        game.command.code = 77;
        game.command.inProgress = 9;
        game.command.onTurnThread = 9;
        game.command.extraBytes[1] = 5;
        game.command.pathList.assign(2, HexPoint{1, 1});
        game.command.changeFlags = 0x04;
        game.command.pendingCode = 3;
        game.command.battleResultsChanged = 1;
        game.refresh.unchangedSinceSave = 1;
        game.route.legs.assign(1, RouteLegRecord{1, 1, 1, 0});
        game.route.hexes.assign(1, HexPoint{1, 1});
        game.AddInterceptorFired(1, 0);

        c.begin();
        EXPECT_EQ(game.command.code, c.code < 0 ? 77 : c.code) << c.name;
        // Compared with the pool's cell after the begin, which also means that the begin draws no
        // random number once it has taken the snapshot.
        EXPECT_EQ(game.command.startCell, c.snapshot ? game.randomPool.GetCell() : -1) << c.name;
        EXPECT_EQ(game.route.legs.empty(), c.routesEmptied) << c.name;
        EXPECT_EQ(game.route.hexes.empty(), c.routesEmptied) << c.name;
        EXPECT_EQ(game.command.onTurnThread, c.onTurnThread) << c.name;
        EXPECT_EQ(game.command.inProgress, c.inProgress < 0 ? 9 : c.inProgress) << c.name;
        EXPECT_EQ(game.refresh.unchangedSinceSave, c.unchangedCleared ? 0 : 1) << c.name;
        // Only the missile flight leaves the 5 in place; the other begins clear it.
        EXPECT_EQ(game.command.extraBytes[1], c.extrasKept ? 5 : 0) << c.name;
        // Common to every begin.
        EXPECT_EQ(game.command.changeFlags, 0) << c.name;
        // The 3 set above must turn into 0xFF and not 0, as 0 is a command code itself.
        EXPECT_EQ(game.command.pendingCode, 0xFF) << c.name;
        EXPECT_EQ(game.command.battleResultsChanged, 0) << c.name;
        EXPECT_TRUE(game.command.pathList.empty()) << c.name;
        EXPECT_FALSE(game.HasInterceptorFired(1, 0)) << c.name;
        // The active pointer may refer to the owned range or to aiRange, so both are dropped
        // together and the next row starts without a range.
        game.command.ownMoveRange.reset();
        game.command.activeMoveRange = nullptr;
    }
    // Holds because the missile row is the last one; a row added after it would change the acting
    // object.
    EXPECT_EQ(game.command.actingCountry, 1);   // the missile flight's acting object
    EXPECT_EQ(game.command.actingSlot, FX_MISSILE.slot);
}

// Follows one troop command from its window calls to the range it marks, then repeats it for a
// troop that has already acted.
TEST_F(CommandStateTest, ATroopCommandMarksItsRangeAndAskedForItsPanel)
{
    const TroopRecord& tank = fixture.Troop(FX_TANK);
    game.BeginTroopCommand(0, FX_TANK.slot, 0);
    EXPECT_EQ(NewMainCalls(), (Calls{"ShowUnitInPanel(0,1)"}));
    EXPECT_EQ(NewMapCalls(), (Calls{"PostRefresh()"}));
    ASSERT_NE(game.command.ownMoveRange, nullptr);
    // The range belongs to the command, and the active pointer only refers to it. A computer
    // command has an active range that the command does not own.
    EXPECT_EQ(game.command.activeMoveRange, game.command.ownMoveRange.get());
    // Masked to three bits, so further marks on the tank's hex do not matter.
    EXPECT_EQ(game.GetHexMark(tank.col, tank.row) & (HM_SELECTED | HM_TROOP | HM_MOVE), HM_SELECTED | HM_TROOP | HM_MOVE);
    // The tank's own hex is always in range, so more than one marked hex means that it can really
    // go somewhere.
    EXPECT_GT(CountMarked(HM_MOVE), 1);
    EXPECT_EQ(game.command.normalBudget, tank.GetMovePoints());

    // A troop that has acted keeps a budget of 0: only its own hex is in range.
    game.command.ownMoveRange.reset();
    // Without this the marks of the first range would still be counted, and the count of 1 below
    // could not be trusted.
    game.ClearHexMarks(0xFFFF);
    fixture.Troop(FX_TANK).flags |= TF_ACTED;
    game.BeginTroopCommand(0, FX_TANK.slot, 0);
    EXPECT_EQ(game.command.normalBudget, 0);
    EXPECT_EQ(CountMarked(HM_MOVE), 1);
    EXPECT_NE(game.GetHexMark(tank.col, tank.row) & HM_MOVE, 0);
}

// The first troop added leads: a command asked for any troop in group mode is given to it.
TEST_F(CommandStateTest, TheGroupLeaderActsForTheGroup)
{
    game.BeginTroopGroup();
    game.AddTroopToGroup(0, FX_HEADQUARTERS.slot);
    game.AddTroopToGroup(0, FX_TANK.slot);
    // One refresh for each troop added; beginning the group asks for none.
    EXPECT_EQ(NewMainCalls(), (Calls{"RefreshAutoMoveWindow()", "RefreshAutoMoveWindow()"}));
    EXPECT_TRUE(game.IsTroopInGroup(5, FX_TANK.slot));   // slots only
    EXPECT_FALSE(game.IsTroopInGroup(0, FX_INFANTRY.slot));
    // Names the infantry, which is not in the group. The last argument, 1, turns the command over
    // to the leader, where the single-troop commands in these tests pass 0.
    game.BeginTroopCommand(0, FX_INFANTRY.slot, 1);
    EXPECT_EQ(game.command.actingSlot, FX_HEADQUARTERS.slot);
    EXPECT_EQ(game.command.normalBudget, fixture.Troop(FX_HEADQUARTERS).fuel);   // a group moves on its fuel
    EXPECT_TRUE(game.IsCurrentOrGroupTroop(0, FX_HEADQUARTERS.slot));
    int slot = -1;
    // Entries count from 0 in the order they were added: entry 1 is the tank, and entry 2 is past
    // the end and answers false.
    EXPECT_TRUE(game.GetTroopGroupEntry(1, slot));
    EXPECT_EQ(slot, FX_TANK.slot);
    EXPECT_FALSE(game.GetTroopGroupEntry(2, slot));
    // The headquarters and the tank stand on different hexes, so two hexes carry the group mark.
    EXPECT_EQ(CountMarked(HM_GROUP), 2);
    game.ClearTroopGroup();
    EXPECT_EQ(CountMarked(HM_GROUP), 0);
    EXPECT_EQ(game.GetTroopGroupCount(), 0);
    EXPECT_EQ(game.troopGroup.mode, 0);
}

TEST_F(CommandStateTest, FinishOperationsSendTheirRefreshRequests)
{
    // The order of the calls is part of what is tested, because whole lists are compared. The
    // other two lists vary this one: a split passes 1 to the troop lists, and the computer's
    // finish refreshes them only after the country views.
    const Calls full = {"RefreshInfoPanel()", "ReshowUnitInPanel()", "RefreshTroopLists(0)", "ReshowHexInPanel()",
                        "UpdatePanelDefence(1)", "RefreshCountryViews()", "RefreshHistory()", "RefreshBattleResults()",
                        "RefreshConditionInfo()"};
    Calls split = full;
    split[2] = "RefreshTroopLists(1)";
    Calls late = {"RefreshInfoPanel()", "ReshowUnitInPanel()", "ReshowHexInPanel()", "UpdatePanelDefence(1)",
                  "RefreshCountryViews()", "RefreshTroopLists(0)", "RefreshHistory()", "RefreshBattleResults()",
                  "RefreshConditionInfo()"};
    // Outlives the computer's row, whose finish lets go of the range without deleting it.
    VRHCMoveRange callersRange(0, FX_TANK.slot);
    struct Case {
        const char* name;
        std::function<void()> begin;
        std::function<void()> finish;
        Calls main;
        Calls map;
        // False for the replayed and computer finishes, which leave the owned range where it is
        // although they clear the active pointer.
        bool ownRangeDeleted;
        // Exactly one of the two flags is cleared by a finish, and the other keeps the 1 it was
        // given. Only the replayed finish clears the turn thread's flag.
        bool inProgressCleared;   // else the on-turn-thread flag is
    } cases[] = {
        {"troop split", [&] { game.BeginTroopCommand(0, FX_TANK.slot, 0); }, [&] { game.FinishTroopCommand(CMD_SPLIT); },
         split, {"PostRefresh()"}, true, true},
        {"troop plain", [&] { game.BeginTroopCommand(0, FX_TANK.slot, 0); }, [&] { game.FinishTroopCommandPlain(); },
         full, {"PostRefresh()"}, true, true},
        {"rules", [&] { game.BeginTroopCommand(0, FX_TANK.slot, 0); }, [&] { game.FinishCommand(); }, full,
         {"PostRefresh()"}, true, true},
        {"quiet", [&] { game.BeginTroopCommand(0, FX_TANK.slot, 0); }, [&] { game.FinishCommandQuiet(); },
         {"UpdatePanelDefence(1)", "RefreshBattleResults()"}, {"RedrawNow()"}, true, true},
        {"replayed", [&] { game.SetCommandTroopOnTurnThread(0, FX_TANK.slot); }, [&] { game.FinishReplayedCommand(); },
         full, {"PostRefresh()"}, false, false},
        {"computer", [&] { game.BeginAiCommand(0, FX_TANK.slot, &callersRange); }, [&] { game.FinishAiCommand(); },
         late, {"PostRefresh()"}, false, true},
        {"missile", [&] { game.BeginMissileFlight(1, FX_MISSILE.slot); }, [&] { game.FinishMissileFlight(); }, full,
         {"PostRefresh()"}, true, true},
    };
    for (const Case& c : cases) {
        c.begin();
        // Set after the begin so that every row reaches its finish with the same owned range,
        // flags and change note. Some begins create no range, and all of them clear the note about
        // battle results.
        game.command.ownMoveRange = std::make_unique<VRHCMoveRange>(0, FX_TANK.slot);
        game.command.inProgress = game.command.onTurnThread = 1;
        game.command.battleResultsChanged = 1;
        // Three marks on one hex show which of them a finish removes: the target mark goes in
        // every row, while the other two have rules of their own.
        game.SetHexMark(1, 1, HM_TARGET | HM_GROUP | HM_MISSILE);
        // Drops the calls made by the begin, leaving only those of the finish to be compared.
        NewMainCalls();
        NewMapCalls();
        c.finish();
        EXPECT_EQ(NewMainCalls(), c.main) << c.name;
        EXPECT_EQ(NewMapCalls(), c.map) << c.name;
        EXPECT_EQ(game.command.ownMoveRange == nullptr, c.ownRangeDeleted) << c.name;
        EXPECT_EQ(game.command.activeMoveRange, nullptr) << c.name;
        EXPECT_EQ(game.command.inProgress, c.inProgressCleared ? 0 : 1) << c.name;
        EXPECT_EQ(game.command.onTurnThread, c.inProgressCleared ? 1 : 0) << c.name;
        EXPECT_EQ(game.command.battleResultsChanged, 0) << c.name;
        // The group mark stays; the missile marker goes only with a missile flight.
        int expectedMark = HM_GROUP | (std::string(c.name) == "missile" ? 0 : HM_MISSILE);
        EXPECT_EQ(game.GetHexMark(1, 1), expectedMark) << c.name;
        // The group mark outlasts each finish, so the grid is emptied by hand before the next row.
        game.ClearHexMarks(0xFFFF);
    }

    // Without a change the battle results are not refreshed; after a game over the defence line is not.
    game.BeginTroopCommand(0, FX_TANK.slot, 0);
    // Set between begin and finish, so the finish is the first to meet the ended game. The begin
    // has already cleared the note about battle results, which is why no refresh of them is
    // expected either.
    game.turn.state.gameOver = 1;
    NewMainCalls();
    game.FinishCommand();
    Calls quietEnd = NewMainCalls();
    EXPECT_EQ(std::count(quietEnd.begin(), quietEnd.end(), "RefreshBattleResults()"), 0);
    EXPECT_EQ(std::count(quietEnd.begin(), quietEnd.end(), "UpdatePanelDefence(1)"), 0);
}

namespace {

// Runs the action-phase wait on a thread of its own, as the turn thread does, until it waits.
class PhaseWaiter {
public:
    // The constructor returns only once the other thread is waiting, so a command run afterwards
    // cannot end the phase before the wait exists. The thread is the last member and starts when
    // result already has its first value.
    explicit PhaseWaiter(VRHCGame& game) : game(game), thread([this] { result = this->game.CreateActionEvent(); })
    {
        for (;;) {
            {
                // The guard ends with the inner block, before the sleep; held any longer, it would
                // keep the waiting thread from entering its wait.
                std::lock_guard<std::mutex> guard(game.command.phaseLock);
                if (game.command.waitingForPhase == 1)
                    break;
            }
            Sleep(1);
        }
    }
    // Has to be called once for every waiter, because destroying a std::thread that was not joined
    // ends the program. The result is read only after the join, when the other thread can no
    // longer write it.
    int Join()
    {
        thread.join();
        return result;
    }

private:
    VRHCGame& game;
    // Neither 0 nor 1, the two ways a phase can end, so a wait that gave no result would show.
    int result = -1;
    std::thread thread;
};

} // namespace

// Tells the finishes apart by the value the phase wait returns. With the actor out of play, the
// troop and quiet finishes end the phase and the rules finish does not; a game over ends it
// through the rules finish.
TEST_F(CommandStateTest, EndingACommandEndsThePhaseWhenTheGameIsOverOrTheActorIsOut)
{
    struct Case {
        const char* name;
        bool gameOver;
        bool actorOut;
        bool quiet;        // FinishCommandQuiet, else FinishCommand or FinishTroopCommand
        bool troopFinish;
        int phaseResult;   // 1: the finish ended the phase; 0: only the later signal did
    } cases[] = {
        {"game over", true, false, false, false, 1},
        {"running", false, false, false, true, 0},
        {"actor out, troop command", false, true, false, true, 1},
        {"actor out, rules command", false, true, false, false, 0},
        {"actor out, quiet", false, true, true, false, 1},
    };
    for (const Case& c : cases) {
        game.turn.state.gameOver = c.gameOver ? 1 : 0;
        game.countryTables.countries[0].control = c.actorOut ? CC_OUT_OF_PLAY : CC_PERSON;
        // Started before the command begins, as the phase is already being waited for when a
        // player gives a command.
        PhaseWaiter waiter(game);
        game.BeginTroopCommand(0, FX_TANK.slot, 0);
        if (c.quiet)
            game.FinishCommandQuiet();
        else if (c.troopFinish)
            game.FinishTroopCommand(CMD_MOVE);
        else
            game.FinishCommand();
        // Releases the wait in the rows where the finish did not, so the join cannot hang. Where
        // the finish has already answered 1, this later 0 changes nothing.
        game.SignalActionEvent(0);
        EXPECT_EQ(waiter.Join(), c.phaseResult) << c.name;
        EXPECT_EQ(game.command.waitingForPhase, 0) << c.name;
    }
    // The first call of the whole test belongs to the first wait and comes ahead of that row's
    // panel calls.
    EXPECT_EQ(mainWindow.Calls().front(), "NotifyPhaseChanged()");
}

TEST_F(CommandStateTest, ClearingTheGameReleasesEveryPhaseWait)
{
    PhaseWaiter waiter(game);
    // Releases the wait without any signal, and the phase ends with 0 as if it had been answered
    // with no.
    game.handOffs.ReleaseAll();
    EXPECT_EQ(waiter.Join(), 0);
    game.handOffs.Rearm();

    // A release while nobody waits and no abort has been requested. The wait below must still
    // return 42 and not this 0.
    std::thread computer([&] { game.ReleaseAiWait(0); });
    computer.join();
    int answer = -1;
    game.RequestAbort();
    std::thread asker([&] { answer = game.WaitForAiAnswer(); });
    for (;;) {
        {
            // Polled under the lock until the wait exists, so the answer 42 meets a thread that is
            // really waiting. The case of an answer that comes first follows further down.
            std::lock_guard<std::mutex> guard(game.command.phaseLock);
            if (game.turnEvents.aiWait)
                break;
        }
        Sleep(1);
    }
    game.ReleaseAiWait(42);
    asker.join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(game.turn.abortRequested, 0);   // an answer clears the abort request

    // Released after the computer saw the stop but before its wait began: it goes on at once.
    game.ReleaseAiWait(7);
    // The async policy forces a thread of its own; a deferred task would never report ready here.
    // The time limit turns a missed release into a failed assertion at this point.
    std::future<int> late = std::async(std::launch::async, [&] { return game.WaitForAiAnswer(); });
    ASSERT_EQ(late.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(late.get(), 7);
}

TEST_F(CommandStateTest, ACommandThatDecidesTheGameEndsThePhase)
{
    // Country 0, the only person, loses its last troop; countries 1 and 2 stay enemies.
    game.countryTables.countries[0].allianceMask = 1 << 0;
    game.countryTables.countries[2].allianceMask = 1 << 2;
    for (int country = 0; country < 3; ++country)
        game.countryTables.countries[country].membersAdded = 10;   // each had troops once
    // Every used slot is emptied while no phase is waited for yet, so the decision can only come
    // from the finish below.
    for (int slot = 0; slot < game.GetTroopCount(0); ++slot)
        if (game.GetTroop(0, slot)->IsUsed())
            game.RemoveTroop(0, slot, false);
    PhaseWaiter waiter(game);
    // This begin clears changeFlags and leaves inProgress alone, so both are set by hand after it.
    game.SetCommandTroopOnUiThread(1, FX_ENEMY_TANK.slot);
    game.command.inProgress = 1;
    game.command.changeFlags = 1;
    game.victory.recheckFlags = VRF_TROOP_REMOVED;
    game.FinishCommand();
    game.SignalActionEvent(0);   // a phase the finish did not end ends with "no"
    // The finish itself decides the game and then ends the phase, which is why the wait returns 1
    // and not the 0 signalled afterwards.
    EXPECT_EQ(+game.turn.state.gameOver, 2);
    EXPECT_EQ(waiter.Join(), 1);
}
