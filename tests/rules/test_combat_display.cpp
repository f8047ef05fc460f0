// Showing a fight through the window seams: the animation records, the hand-off from the turn thread
// with the stop watch, the simplified panel, the map effects and the requests deferred to its end.
#include "clash_view_units.h"
#include "combat_draws.h"
#include "fake_services.h"
#include "fake_windows.h"
#include "fight_fixture.h"
#include "thread.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr DWORD SAFETY_WAIT_MS = 20000;   // only a hung wait ever reaches it

// Stands in for the game's turn thread. It keeps a reference to the game, and the target must have
// been aimed at before Start, because Run merely names the commanding troop and resolves the
// fight.
class FightThread : public qfCThread {
public:
    explicit FightThread(VRHCGame& game) : game(game) {}
    void Run() override
    {
        game.SetCommandTroopOnTurnThread(0, 0);
        game.ResolveCombat();
    }
    VRHCGame& game;
};

// Fakes take the place of the main window and the combat display and record what they are asked to
// show. The default scene is a gunner and a target side by side, with the full animation switched
// on; tests change settings or troops from there.
class FightDisplayTest : public FightTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the lines below work on its game. The services hold
        // plain pointers to this fixture's members, which therefore have to stay at the same
        // address while they are attached.
        FightTest::SetUp();
        GameServices services;
        services.mainWindow = &mainWindow;
        services.combatDisplay = &display;
        fx.game.AttachServices(services);
        fx.game.settings.showFight = 1;
        fx.game.settings.fightOnReal = 1;
        Arm(FW_GUNNER, 0, {.range = 2, .power = 4, .flags = ATTACK_AND_DEFENCE, .hitRate = 60});
        Arm(FW_TARGET, 0, {.range = 2, .power = 6, .flags = ATTACK_AND_DEFENCE, .hitRate = 50});
        Place(0, 0, FW_GUNNER, here);
        Place(1, 0, FW_TARGET, Neighbour(here, DIR_E));
    }
    // Also covers a test that left FightOnTurnThread early, where the pointer to the local thread
    // has not been reset.
    void TearDown() override { fx.game.turn.thread = nullptr; }

    // The close-range exchange of the golden fight: each side scores two hits.
    void ScriptExchange() { ScriptPool({5, 10, 3, 70, 59, 1, 60, 10, 51, 0, 52, 0, 5, 99}); }
    // Runs the fight on a thread that is the game's turn thread; the thread has ended when it returns.
    bool FightOnTurnThread(void (*whileWaiting)(VRHCGame&, FightThread&))
    {
        FightThread thread(fx.game);
        // Set before Start, so that the game already knows its turn thread when the fight begins
        // to run on it.
        fx.game.turn.thread = &thread;
        thread.Start();
        if (whileWaiting) {
            // The callback has to act while the fight waits to be shown, so the window must first
            // have handled a message. False means that nothing arrived in time.
            if (!mainWindow.WaitUntilHandled(1, SAFETY_WAIT_MS))
                return false;
            whileWaiting(fx.game, thread);
        }
        // The wait has a limit, so a fight that never finishes fails the test instead of hanging
        // the whole run.
        bool ended = WaitForSingleObject(thread.GetHandle(), SAFETY_WAIT_MS) == WAIT_OBJECT_0;
        fx.game.turn.thread = nullptr;
        return ended;
    }

    FakeMainWindow mainWindow;
    FakeCombatDisplay display;
};

TEST_F(FightDisplayTest, TheAnimationRecordsOfBothSides)
{
    // Only the gunner gets a record in the table, so one fight covers both a weapon with an
    // animation record and one without.
    fx.game.clashViewUnits = std::make_unique<ClashViewUnitTable>();
    ClashViewUnitRecord gunnerUnit{};
    gunnerUnit.weaponId = FW_GUNNER;
    gunnerUnit.kind = 7;
    fx.game.clashViewUnits->StoreRecord(gunnerUnit);
    Aim(1, 0);
    ScriptExchange();
    // Resolved on the test's own thread with no turn thread set, so the fight goes straight to the
    // combat display.
    fx.game.ResolveCombat();

    // The first index is the fight, the second the side: 0 for the attacker, 1 for the defender.
    ASSERT_EQ(display.fights.size(), 1u);
    const FightSideRecord& attacker = display.fights[0][0];
    const FightSideRecord& defender = display.fights[0][1];
    EXPECT_EQ(+attacker.country, 0);
    EXPECT_EQ(+defender.country, 1);
    EXPECT_EQ(+attacker.weaponId, FW_GUNNER);
    EXPECT_EQ(+defender.weaponId, FW_TARGET);
    EXPECT_EQ(+attacker.layer, AL_GROUND);
    EXPECT_EQ(+attacker.weaponSlot, 0);
    // Compares addresses: the record must point at the weapon's own slot, not at a copy of it.
    EXPECT_EQ(+attacker.armament, &fx.Weapon(FW_GUNNER).GetSlot(0));
    EXPECT_STREQ(attacker.weaponName, fx.Weapon(FW_GUNNER).name);
    EXPECT_EQ(+attacker.terrainId, FT_FOREST);
    // The two hits on the gunner take 3 and 6 from different members of strength 10, leaving 7 and
    // 4. Nobody dies, so the count is 4 both before and after.
    EXPECT_EQ(+attacker.membersBefore, 4);
    EXPECT_EQ(+attacker.membersAfter, 4);
    EXPECT_EQ(+attacker.strengthBefore, 10);
    EXPECT_EQ(+attacker.hits, 2);
    EXPECT_EQ(+defender.hits, 2);
    EXPECT_EQ(+attacker.critical, 0);
    EXPECT_EQ(+attacker.firstStrike, 0);
    EXPECT_EQ(+attacker.unit->kind, 7);
    // The target's weapon has no animation record: it fights with a zeroed one.
    ASSERT_NE(+defender.unit, nullptr);
    EXPECT_EQ(+defender.unit->weaponId, 0);
    EXPECT_EQ(+defender.unit->kind, 0);
    EXPECT_EQ(display.simplePanelRuns, 0);
}

TEST_F(FightDisplayTest, HiddenSidesAndAHexTargetShowTheHiddenCountry)
{
    fx.SetRule(RO_SEARCH, 1);   // nobody has looked: the viewer sees only its own troops
    Aim(1, 0);
    // The pool is not scripted, because the test looks at who is shown and not at how the fight
    // ends.
    fx.game.ResolveCombat();
    HexPoint empty = Neighbour(here, DIR_W);
    Aim(GROUND_POINT_TARGET, empty.col | empty.row << 8);
    fx.game.ResolveCombat();

    // Hiding changes the country and leaves the weapon: the target appears under the hidden
    // country but still with its own weapon id.
    ASSERT_EQ(display.fights.size(), 2u);
    EXPECT_EQ(+display.fights[0][0].country, 0);
    EXPECT_EQ(+display.fights[0][1].country, HIDDEN_FIGHT_SIDE);
    EXPECT_EQ(+display.fights[0][1].weaponId, FW_TARGET);
    // A hex without a troop: the attacker again, hidden.
    EXPECT_EQ(+display.fights[1][1].country, HIDDEN_FIGHT_SIDE);
    EXPECT_EQ(+display.fights[1][1].weaponId, FW_GUNNER);
}

TEST_F(FightDisplayTest, WhereTheFightIsShown)
{
    struct Case {
        const char* name;
        uint8_t showFight, fightOnReal, fightOfAll;
        int attackerControl;
        int hostRuns, panelRuns;
    } cases[] = {
        {"animation", 1, 1, 0, CC_PERSON, 1, 0},
        {"panel", 1, 0, 0, CC_PERSON, 0, 1},
        {"not shown", 0, 1, 0, CC_PERSON, 0, 0},
        {"no person takes part", 1, 1, 0, CC_COMPUTER, 0, 0},
        {"every fight shown", 1, 1, 1, CC_COMPUTER, 1, 0},
    };
    // The rows show how the settings combine: showFight switches the display on, fightOnReal picks
    // animation or panel, and fightOfAll admits fights in which no person takes part.
    for (const Case& c : cases) {
        // Assigning a new value clears the counts of the previous row but keeps the object's
        // address, so the attached service pointer stays valid.
        display = FakeCombatDisplay{};
        fx.game.settings.showFight = c.showFight;
        fx.game.settings.fightOnReal = c.fightOnReal;
        fx.game.settings.fightOfAll = c.fightOfAll;
        fx.game.countryTables.countries[0].control = static_cast<uint8_t>(c.attackerControl);
        Aim(1, 0);
        fx.game.ResolveCombat();
        EXPECT_EQ(display.combatHostRuns, c.hostRuns) << c.name;
        EXPECT_EQ(display.simplePanelRuns, c.panelRuns) << c.name;
    }
}

TEST_F(FightDisplayTest, TheTurnThreadHandsTheFightToTheMainWindow)
{
    Aim(1, 0);
    ScriptExchange();
    ASSERT_TRUE(FightOnTurnThread(nullptr));
    // On the turn thread the display must not be run directly; the records travel to the main
    // window in a message, and the fight waits for its answer.
    EXPECT_EQ(display.combatHostRuns, 0);
    std::vector<std::array<FightSideRecord, 2>> fights = mainWindow.Fights();
    ASSERT_EQ(fights.size(), 1u);
    EXPECT_EQ(+fights[0][0].weaponId, FW_GUNNER);
    EXPECT_EQ(+fights[0][1].hits, 2);
    ASSERT_EQ(mainWindow.Handled().size(), 1u);
    EXPECT_EQ(mainWindow.Handled()[0].message, UM_MAIN_PLAY_FIGHT);
    // The first damage roll of 5 is at or above the power of 4, so the member loses the full 4 of
    // its 10.
    EXPECT_EQ(fx.Troop({1, 0}).members[0], 6);   // the fight went on to its end
}

TEST_F(FightDisplayTest, TheWaitForAShownFightEndsWhenTheGameIsClearedOrTheThreadStopped)
{
    // Holds for both fights below, so neither wait can end through the window's normal answer.
    mainWindow.answerFights = false;   // the fight is never reported shown
    Aim(1, 0);
    EXPECT_TRUE(FightOnTurnThread([](VRHCGame& game, FightThread&) { game.handOffs.ReleaseAll(); }));
    // The release above ended the first wait. Rearming makes the hand-offs usable again, so that
    // the second wait is ended by the stop request.
    fx.game.handOffs.Rearm();
    Aim(1, 0);
    EXPECT_TRUE(FightOnTurnThread([](VRHCGame&, FightThread& thread) { thread.stopRequest = 1; }));
    EXPECT_EQ(fx.game.combat.running, 0);
}

TEST_F(FightDisplayTest, MapEffectsOfABlastThatDestroysAVictim)
{
    // With the fight itself not shown, the map effects are tested on their own.
    fx.game.settings.showFight = 0;
    fx.game.settings.mapOnBombAnim = 1;
    fx.Weapon(FW_GUNNER).slots[0] = {};
    Arm(FW_GUNNER, 0, {.range = 2, .power = 10, .flags = ATTACK_AND_DEFENCE | AF_MEGA, .hitRate = 60});
    HexPoint target{7, 4};
    HexPoint beside = Neighbour(target, DIR_E);
    fx.Troop({1, 0}) = {};
    // Clearing the troop record does not clear the map, so the hex it stood on is emptied
    // separately before the target is placed two hexes away.
    fx.game.SetOccupant(Neighbour(here, DIR_E).col, Neighbour(here, DIR_E).row, AL_GROUND, 0, 0);
    Place(1, 0, FW_TARGET, target);
    Place(1, 1, FW_TARGET, beside).members[1] = 0;
    // One living member of strength 3 is left. The blast deals half of 10, that is 5, so a single
    // hit destroys the troop.
    for (int member = 0; member < 4; ++member)
        fx.Troop({1, 1}).members[member] = member == 0 ? 3 : 0;
    Aim(1, 0);
    // After the hit rate roll the four direct shots miss with 99. The blast then rolls its own hit
    // rate and hits with its first shot, 0; the remaining blast shots and the four answers miss.
    ScriptPool({5, 99, 99, 99, 99, 5, 0, 99, 99, 99, 5, 99, 99, 99, 99});
    fx.game.ResolveCombat();

    // The whole list is compared, so order and repeats count: the shot from hex to hex, the area
    // effect, the redraws, and the explosion on the destroyed victim's hex last.
    const std::vector<std::string> expected = {
        "AnimateTwoHexEffect(5,4,7,4)", "AnimateAreaEffect(7,4)", "RedrawHex(7,4)", "RedrawHex(8,4)",
        "RedrawHex(8,4)", "AnimateExplosionAtHex(8,4,1,0)",
    };
    EXPECT_EQ(mainWindow.mapWindow.Calls(), expected);
    EXPECT_FALSE(fx.Troop({1, 1}).IsUsed());
    // Destruction must free both the troop record and its place on the map; the aimed-at troop
    // survives because all direct shots missed.
    EXPECT_FALSE(fx.game.HasOccupant(beside.col, beside.row, AL_GROUND));
    EXPECT_TRUE(fx.Troop({1, 0}).IsUsed());
}

// A display that asks, while the fight is shown, to stop and to close, as the main window does.
class DeferringDisplay : public FakeCombatDisplay {
public:
    explicit DeferringDisplay(VRHCGame& game) : game(game) {}
    void RunCombatHost(const ClashViewFightRecord* sides) override
    {
        // The running state is noted before the requests are made, proving that they arrive in the
        // middle of the fight. The base class then records the fight as usual.
        runningWhileShown = game.combat.running;
        game.combat.deferredAbort = game.combat.deferredClose = 1;
        FakeCombatDisplay::RunCombatHost(sides);
    }
    VRHCGame& game;
    int runningWhileShown = -1;
};

TEST_F(FightDisplayTest, AStopAndACloseAskedForDuringTheFightAreCarriedOutAtItsEnd)
{
    DeferringDisplay deferring(fx.game);
    // Starts from the services already attached, so that the display alone is exchanged and the
    // fake main window stays in place.
    GameServices services = fx.game.GetServices();
    services.combatDisplay = &deferring;
    fx.game.AttachServices(services);
    Aim(1, 0);
    fx.game.ResolveCombat();

    EXPECT_EQ(deferring.runningWhileShown, 1);
    EXPECT_EQ(fx.game.combat.running, 0);
    EXPECT_EQ(fx.game.turn.abortRequested, 1);
    // The window may handle the message later than the fight ends, so the test waits before
    // reading the list.
    ASSERT_TRUE(mainWindow.WaitUntilHandled(1, SAFETY_WAIT_MS));
    EXPECT_EQ(mainWindow.Handled()[0].message, UM_MAIN_CLOSE);
    std::vector<std::string> calls = mainWindow.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "NotifyAiProgressFight()"), calls.end());

    // The next fight starts with neither request.
    services.combatDisplay = &display;
    fx.game.AttachServices(services);
    // Reset by hand, so that a 1 after the next fight could only come from a request left over
    // from the first.
    fx.game.turn.abortRequested = 0;
    Aim(1, 0);
    fx.game.ResolveCombat();
    EXPECT_EQ(fx.game.turn.abortRequested, 0);

    // In a turn handed to the computer the stop ends the delegation instead: the person plays on.
    services.combatDisplay = &deferring;
    fx.game.AttachServices(services);
    fx.game.turnPlay.delegated = 1;
    // The window's lists keep growing through the test, so the counts taken here separate the
    // third fight's messages and calls from the earlier ones.
    const size_t handled = mainWindow.Handled().size();
    calls = mainWindow.Calls();
    const auto notified = std::count(calls.begin(), calls.end(), "NotifyAiProgressFight()");
    Aim(1, 0);
    fx.game.ResolveCombat();
    EXPECT_EQ(fx.game.turnPlay.delegated, 0);
    EXPECT_EQ(fx.game.turn.abortRequested, 0);
    // Two further messages are due, in this order: the progress display is hidden for the ended
    // delegation, then the close is carried out.
    ASSERT_TRUE(mainWindow.WaitUntilHandled(handled + 2, SAFETY_WAIT_MS));
    EXPECT_EQ(mainWindow.Handled()[handled].message, UM_MAIN_HIDE_AI_PROGRESS);
    EXPECT_EQ(mainWindow.Handled()[handled + 1].message, UM_MAIN_CLOSE);
    calls = mainWindow.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "NotifyAiProgressFight()"), notified);
    // The deferring display is local to this test while the game outlives it, so the fixture's own
    // display is attached again.
    services.combatDisplay = &display;
    fx.game.AttachServices(services);
}

TEST_F(FightDisplayTest, ALevelChangeIsShownOverTheTroopWhenTheViewerSeesIt)
{
    // A third country's troop, on a hex away from the others, serves the row about an ally.
    Place(2, 0, FW_TARGET, {2, 2});
    struct Case {
        const char* name;
        uint8_t levelEffect;
        int viewer, country, oldExperience, newExperience;
        bool search;
        const char* call;   // null: nothing shown
    } cases[] = {
        {"up", 1, 0, 0, 150, 200, false, "AnimateLevelIcon(0,0,5,4,1)"},
        {"down", 1, 0, 0, 200, 199, false, "AnimateLevelIcon(0,0,5,4,0)"},
        {"same rank", 1, 0, 0, 200, 499, false, nullptr},
        {"effect off", 0, 0, 0, 150, 200, false, nullptr},
        {"no viewer", 1, 8, 0, 150, 200, false, nullptr},
        {"ally seen without search", 1, 0, 2, 150, 200, false, "AnimateLevelIcon(2,0,2,2,1)"},
        {"enemy not spotted", 1, 0, 1, 150, 200, true, nullptr},
    };
    // The rank changes at 200 and again at 500. So 150 to 200 is a rise, 200 to 199 a fall, and
    // 200 to 499 shows nothing despite the large gain. The last number of the expected call is 1
    // for up and 0 for down.
    for (const Case& c : cases) {
        // The map window's calls add up over the rows, so each row compares just what was added
        // after this point.
        size_t before = mainWindow.mapWindow.Calls().size();
        fx.game.settings.levelEffect = c.levelEffect;
        fx.game.turn.state.viewpointCountry = static_cast<int8_t>(c.viewer);
        fx.SetRule(RO_SEARCH, c.search ? 1 : 0);
        const TroopRecord& troop = fx.Troop({c.country, 0});
        fx.game.ShowLevelChange(c.country, 0, troop.col, troop.row, c.oldExperience, c.newExperience, false);
        std::vector<std::string> expected;
        if (c.call)
            expected.push_back(c.call);
        std::vector<std::string> calls = mainWindow.mapWindow.Calls();
        EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<long>(before), calls.end()), expected) << c.name;
    }

    // Waiting hands the record to the map window, which answers when it has shown it.
    fx.game.turn.state.viewpointCountry = 0;
    fx.SetRule(RO_SEARCH, 0);
    fx.game.ShowLevelChange(0, 0, here.col, here.row, 150, 200, true);
    ASSERT_EQ(mainWindow.mapWindow.posted.size(), 1u);
    EXPECT_EQ(mainWindow.mapWindow.posted[0].message, UM_MAP_LEVEL_ICON);
    // No hand-off may remain open once the waiting call has returned.
    EXPECT_EQ(fx.game.handOffs.GetCount(), 0u);
}

TEST_F(FightDisplayTest, TheFightShowsTheLevelChangesItBrought)
{
    fx.SetRule(RO_EXPERIENCE, 1);
    // The level icon has its own setting and must appear even when the fight itself is not shown.
    fx.game.settings.showFight = 0;
    fx.game.settings.levelEffect = 1;
    fx.Troop({0, 0}).experience = 150;
    Aim(1, 0);
    ScriptExchange();
    fx.game.ResolveCombat();
    // (0 + 1 × 0 + 5) × 10 = 50 more: rank 1 from 200.
    EXPECT_EQ(fx.Troop({0, 0}).experience, 200);
    EXPECT_EQ(mainWindow.mapWindow.Calls(), (std::vector<std::string>{"AnimateLevelIcon(0,0,5,4,1)"}));
}

TEST_F(FightDisplayTest, APersonDefendingHereChoosesTheAnswerOrDeclines)
{
    fx.game.countryTables.countries[1].control = CC_PERSON;
    struct Case {
        const char* name;
        uint8_t selArms, mailGame;
        int answer;
        bool asked, answered;
    } cases[] = {
        {"no choice", 0, 0, -1, false, true},
        {"declined", 1, 0, -1, true, false},
        {"answers", 1, 0, 0, true, true},
        {"mail match", 1, 1, -1, false, true},
    };
    // The first row scripts -1 as the answer yet expects the defender to fire: without the choice
    // setting nobody is asked and the scripted answer has no effect. In a mail match the question
    // is skipped too, although the setting is on.
    for (const Case& c : cases) {
        fx.game.settings.selArms = c.selArms;
        fx.game.turn.gameRunning = fx.game.remotePlay.mailGame = c.mailGame;
        mainWindow.mapWindow.attackConfirmAnswer = c.answer;
        // Both troops are placed anew in each row, so losses from the previous fight do not carry
        // over.
        Place(0, 0, FW_GUNNER, here);
        Place(1, 0, FW_TARGET, Neighbour(here, DIR_E));
        Aim(1, 0);
        size_t before = mainWindow.mapWindow.Calls().size();
        RecordingDrawLog log(fx.game.randomPool);
        fx.game.ResolveCombat();
        std::vector<std::string> calls = mainWindow.mapWindow.Calls();
        bool asked = std::find(calls.begin() + static_cast<long>(before), calls.end(), "RunAttackConfirm(0,3)") !=
                     calls.end();
        std::vector<std::string> callers = log.Callers();
        // The defender's hit rate is drawn when it answers, so finding that draw in the log shows
        // whether it fired, even if every shot missed.
        bool answered = std::find(callers.begin(), callers.end(), "defender hit rate") != callers.end();
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_EQ(answered, c.answered) << c.name;
    }
    fx.game.turn.gameRunning = fx.game.remotePlay.mailGame = 0;
}

TEST_F(FightDisplayTest, AMisfireIsAnnouncedUnlessTheViewerSeesNeitherSide)
{
    fx.SetRule(RO_MISFIRE, 1);
    fx.game.settings.showSwerve = 1;
    fx.Weapon(FW_GUNNER).slots[0] = {};
    Arm(FW_GUNNER, 0, {.range = 2, .power = 4, .flags = ATTACK_AND_DEFENCE, .hitRate = 60});
    fx.Troop({1, 0}) = {};
    // The hex to the west of the new target is the one the old target stood on. It must be empty
    // in the troop table and on the map, or the stray shot would hit somebody and become a fight.
    fx.game.SetOccupant(Neighbour(here, DIR_E).col, Neighbour(here, DIR_E).row, AL_GROUND, 0, 0);
    HexPoint target{7, 4};
    Place(1, 0, FW_TARGET, target);
    struct Case {
        const char* name;
        int viewer;
        bool search;
        size_t notices, fights;
    } cases[] = {
        // A stray shot onto an empty hex is never shown as a fight: only announced and drawn.
        {"the attacker's side", 0, true, 1, 0},
        {"the first target's side", 1, true, 1, 0},
        {"sees neither", 3, true, 0, 0},
        {"everyone without search", 3, false, 1, 0},
    };
    for (const Case& c : cases) {
        fx.game.turn.state.viewpointCountry = static_cast<int8_t>(c.viewer);
        fx.game.countryTables.countries[1].control = CC_PERSON;   // a fight of a person here, to be shown
        fx.SetRule(RO_SEARCH, c.search ? 1 : 0);
        display = FakeCombatDisplay{};
        Place(0, 0, FW_GUNNER, here);
        Aim(1, 0);
        // The first 0 triggers the misfire and the second picks the direction: from column 7 the
        // shot goes to column 6 in the same row.
        ScriptPool({0, 0});   // a misfire to the west: an empty hex
        size_t before = mainWindow.Calls().size();
        fx.game.ResolveCombat();
        std::vector<std::string> calls = mainWindow.Calls();
        size_t notices = static_cast<size_t>(
            std::count(calls.begin() + static_cast<long>(before), calls.end(), "RunEventNotice(5,0,0)"));
        EXPECT_EQ(notices, c.notices) << c.name;
        EXPECT_EQ(display.fights.size(), c.fights) << c.name;
        // The stray shot replaces the target in the pair in each row, including the one where
        // nothing is announced: visibility changes the notice, not the outcome.
        EXPECT_EQ(+fx.game.combatPair.sides[1].code, -1) << c.name;
    }
}

} // namespace
