// The think engine and the computer turn: the troop order, the script table, the exit reasons in their
// order, the building launch draw, the main-enemy choice with scripted draws, and the turn's hand-offs
// with the progress display.
#include "think_field.h"
#include "think_engine.h"
#include "think_script.h"
#include "think_action_factory.h"
#include "ini.h"
#include "think_terms.h"
#include "computer_turn.h"
#include "ai_search_missiles.h"
#include "hex_marks.h"
#include "combat_draws.h"
#include "fake_services.h"
#include "fake_windows.h"
#include "main_window_services.h"
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// No pauses: the settings' pause time is 0.
class NoPauses {
public:
    NoPauses() { qfCIniEntry(INI_ENVIRONMENT, "SleepTime").WriteInt(0); }
    ~NoPauses() { qfCIniEntry(INI_ENVIRONMENT, "SleepTime").WriteString(nullptr); }
};

} // namespace

TEST(ThinkScriptTest, TableUsesEveryCodeButThirtySix)
{
    bool used[THINK_ACTION_CODES] = {};
    int groupStages = 0;
    for (const ThinkScriptRow& row : ThinkScriptTable) {
        groupStages += row.selector == SEL_GROUP_STAGE;
        for (int16_t code : row.codes)
            used[code] = true;
    }
    for (int code = 1; code < THINK_ACTION_CODES; ++code)
        EXPECT_EQ(used[code], code != 36) << code;
    EXPECT_EQ(groupStages, 1);
    EXPECT_EQ(ThinkScriptTable[4].selector, SEL_GROUP_STAGE);
    EXPECT_EQ(ThinkScriptTable[93].codes[11], 13);   // the works troop's long row
    EXPECT_EQ(ThinkScriptTable[133].selector, 51);
}

// Lower weapon types first; within a type the stronger troop first; the last of equal keys first; a
// troop that acted or waits in production is left out, and the deferred mark of the others is cleared.
TEST(ThinkEngineTest, TroopOrder)
{
    ThinkField field(10, 3);
    field.fx.PlaceTroop(0, 0, FW_TANK, 0, 0);          // type 22, 10 steps: key 2200
    field.fx.PlaceTroop(0, 1, FW_INFANTRY, 1, 0);      // type 21: key 2100
    field.fx.PlaceTroop(0, 2, FW_INFANTRY, 2, 0).members[0] = 0;   // weaker: key 2101
    field.fx.PlaceTroop(0, 3, FW_INFANTRY, 3, 0);      // key 2100, later than slot 1
    field.fx.PlaceTroop(0, 4, FW_INFANTRY, 4, 0).flags |= TF_ACTED;
    field.fx.PlaceTroop(0, 5, FW_INFANTRY, 5, 0).flags |= TF_IN_PRODUCTION;
    field.fx.game.GetTroop(0, 0)->flags |= TF_DEFERRED;
    std::vector<int> slots;
    for (const SortValueEntry& entry : BuildThinkTroopOrder(field.fx.game, 0))
        slots.push_back(entry.key);
    EXPECT_EQ(slots, (std::vector<int>{3, 1, 2, 0}));
    EXPECT_FALSE(field.fx.game.GetTroop(0, 0)->HasFlag(TF_DEFERRED));

    // Keys compare unsigned: a negative key sorts after every other.
    std::vector<SortValueEntry> keys{{0, static_cast<uint32_t>(-5)}, {1, 4000}, {2, 10}};
    SortValueEntries(keys, LessBySortValue);
    EXPECT_EQ(keys[0].key, 2);
    EXPECT_EQ(keys[2].key, 0);
}

// The exit check's reasons in their order: an answered abort, a person's country, a country out of
// play, the stop request.
TEST(ThinkEngineTest, ExitReasonsInOrder)
{
    ThinkField field(4, 1);
    VRHCGame& game = field.fx.game;
    volatile BYTE stop = 1;
    auto reason = [&](int country) {
        VRHCThinkEngine engine(game, country, 0, &stop);
        try {
            engine.CheckExit();
        } catch (const VRHCThinkProcActionExp& exit) {
            return exit.reason;
        }
        return -1;
    };
    // An abort in a running game waits for the answer that the main window gives.
    game.turn.gameRunning = 1;
    game.turn.abortRequested = 1;
    std::atomic<bool> answered{false};
    std::thread answer([&] {
        while (!answered) {
            if (game.turnEvents.aiWait)
                game.ReleaseAiWait(7);
            Sleep(5);
        }
    });
    EXPECT_EQ(reason(0), 7);
    answered = true;
    answer.join();
    EXPECT_EQ(game.turn.abortRequested, 0);
    game.turn.gameRunning = 0;

    EXPECT_EQ(reason(0), TSR_PLAYER_CONTROL);   // country 0 is played by a person here
    game.turnPlay.delegated = 1;
    game.countryTables.countries[0].status = CS_ELIMINATED;
    EXPECT_EQ(reason(0), TSR_NONE);
    EXPECT_EQ(reason(1), TSR_STOP_REQUEST);
    stop = 0;
    EXPECT_EQ(reason(1), -1);
}

// A troop that no script row selects is offered nothing; a decided game ends the run after the first
// code it offers, with reason 2.
TEST(ThinkEngineTest, UnselectedTroopsDoNothingButTheEndStateStops)
{
    NoPauses noPauses;
    ThinkField field(6, 1);
    field.fx.game.countryTables.countries[1].control = CC_COMPUTER;
    field.fx.Weapon(FW_TANK).weaponType = 39;   // no row selects this type, and a tank has no ability a row asks for
    field.fx.PlaceTroop(1, 0, FW_TANK, 2, 0);
    volatile BYTE stop = 0;
    VRHCThinkEngine engine(field.fx.game, 1, 0, &stop);
    engine.Run();
    EXPECT_EQ(field.At(1, 0), (HexPoint{2, 0}));
    EXPECT_FALSE(field.fx.game.GetTroop(1, 0)->HasFlag(TF_ACTED));
    EXPECT_EQ(engine.GetActionCount(), 0);

    field.fx.Weapon(FW_TANK).weaponType = 50;
    field.fx.game.turn.state.gameOver = 1;
    VRHCThinkEngine decided(field.fx.game, 1, 0, &stop);
    try {
        decided.Run();
        ADD_FAILURE() << "no exit";
    } catch (const VRHCThinkProcActionExp& exit) {
        EXPECT_EQ(exit.reason, TSR_GAME_OVER);
    }
}

// A launch site fires only with its delay run out, and then only on a draw of 0 in 0..2.
TEST(ThinkEngineTest, BuildingLaunchNeedsNoDelayAndADrawOfZero)
{
    struct Case {
        int delay;
        int draw;
        int drawsTaken;
    } cases[] = {{1, 0, 0}, {0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        ThinkField field(6, 1);
        BuildingRecord& site = field.fx.AddBuilding(FT_CITY, 2, 1, 0);
        site.missileWeaponId = 4000;   // ids below 4000 are old ids the table maps
        site.launchesLeft = 3;
        site.launchDelay = static_cast<uint8_t>(c.delay);
        ScriptPool(field.fx.game.randomPool, {c.draw});
        volatile BYTE stop = 0;
        VRHCThinkEngine engine(field.fx.game, 1, 0, &stop);
        EXPECT_FALSE(engine.LaunchBuildingMissiles(0));
        EXPECT_EQ(field.fx.game.randomPool.GetCell(), c.drawsTaken);
    }
}

// A ready launch site fires at an enemy building in its missile's reach: one draw of 0..2, one pick.
TEST(ThinkEngineTest, LaunchSiteFiresAtAnEnemyBuilding)
{
    ThinkField field(12, 1);
    WeaponRecord missile = field.fx.Weapon(FW_MISSILE);
    missile.id = 4000;
    field.fx.AddWeapon(missile);
    BuildingRecord& site = field.fx.AddBuilding(FT_CITY, 2, 1, 0);
    site.missileWeaponId = 4001;   // the missile weapon's id + 1
    site.launchesLeft = 3;
    site.launchDelay = 0;
    field.fx.AddBuilding(FT_CITY, 1, 8, 0);   // country 0's, hostile to country 1
    ScriptPool(field.fx.game.randomPool, {0, 0});
    volatile BYTE stop = 0;
    VRHCThinkEngine engine(field.fx.game, 1, 0, &stop);
    int before = field.fx.game.randomPool.GetCell();
    EXPECT_TRUE(engine.LaunchBuildingMissiles(0));
    EXPECT_EQ(field.fx.game.map.buildings[0].launchesLeft, 2);
    EXPECT_GE(field.fx.game.randomPool.GetCell() - before, 2);

    // For a person's choice the same search marks every hex the missile reaches beyond ring 1.
    VRHCEngineerSiteSearch marks(1, 4000, 1, 0, ESM_MARK);
    marks.minimumRing = 2;
    EXPECT_EQ(marks.Run(), 9);   // columns 3..11
    EXPECT_TRUE(field.fx.game.GetHexMark(11, 0) & HM_TARGET);
    EXPECT_FALSE(field.fx.game.GetHexMark(2, 0) & HM_TARGET);
}

// The computer launches on the turn thread: the fight at the impact is handed to the main window and
// awaited, never shown by a film host that the turn thread would open itself.
TEST(ThinkEngineTest, ALaunchSitesFightIsShownThroughTheMainWindow)
{
    ThinkField field(12, 1);
    VRHCGame& game = field.fx.game;
    WeaponRecord missile = field.fx.Weapon(FW_MISSILE);
    missile.id = 4000;
    field.fx.AddWeapon(missile);
    BuildingRecord& site = field.fx.AddBuilding(FT_CITY, 2, 1, 0);
    site.missileWeaponId = 4001;
    site.launchesLeft = 3;
    site.launchDelay = 0;
    field.fx.AddBuilding(FT_CITY, 1, 8, 0);
    field.fx.PlaceTroop(0, 0, FW_TANK, 8, 0);
    FakeMainWindow mainWindow;
    FakeCombatDisplay display;
    GameServices services;
    services.mainWindow = &mainWindow;
    services.combatDisplay = &display;
    game.AttachServices(services);
    game.settings.showFight = game.settings.fightOnReal = game.settings.fightOfAll = 1;
    ScriptPool(game.randomPool, {0, 0});
    volatile BYTE stop = 0;
    VRHCThinkEngine engine(game, 1, 0, &stop);
    ASSERT_TRUE(engine.LaunchBuildingMissiles(0));
    EXPECT_EQ(display.combatHostRuns, 0);
    EXPECT_EQ(mainWindow.Fights().size(), 1u);
}

// The main enemy of country 0 among countries 1..3 with scripted draws: homes on a row, reachable by
// wheels except where the column is blocked.
TEST(ComputerTurnTest, MainEnemyChoice)
{
    NoPauses noPauses;
    struct Case {
        const char* name;
        std::vector<int> hostile;      // countries 1..3 made hostile to 0 and in play
        std::vector<int> pact;         // countries with a pact with 0
        std::vector<int> homeCols;     // home column of countries 1..3
        bool wall;                     // mountains at column 20: homes beyond are unreachable
        std::vector<int> draws;
        int expected;
        int drawsTaken;
    } cases[] = {
        {"a single candidate takes no draw", {1}, {}, {10, 0, 0}, false, {}, 1, 0},
        {"the list of near homes, second entry", {1, 3}, {}, {5, 0, 8}, false, {6, 1}, 3, 2},
        {"threshold 21 leaves the far home out", {1, 3}, {}, {5, 0, 40}, false, {0, 1}, 1, 2},
        {"unreachable homes are never drawn; straight distance decides", {1, 3}, {}, {25, 0, 30}, true, {6}, 1, 1},
        {"the building score when no home is near", {1, 3}, {}, {30, 0, 25}, false, {0}, 3, 1},
        {"pact partners when no hostile country", {}, {2, 3}, {0, 12, 6}, false, {0, 0, 0}, 3, 3},
        {"none found", {}, {}, {5, 6, 7}, false, {}, NO_MAIN_ENEMY, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(42, 1);
        VRHCGame& game = field.fx.game;
        game.countryTables.countries[0].capitalCol = 0;
        for (int other = 1; other <= 3; ++other) {
            CountryRecord& record = game.countryTables.countries[other];
            record.control = CC_COMPUTER;
            record.status = CS_ALIVE;
            record.capitalCol = static_cast<uint16_t>(c.homeCols[static_cast<size_t>(other - 1)]);
            record.capitalRow = 0;
            record.allianceMask = static_cast<uint8_t>(1 << other);
            record.pactMask = 0;
            bool hostile = std::find(c.hostile.begin(), c.hostile.end(), other) != c.hostile.end();
            bool pact = std::find(c.pact.begin(), c.pact.end(), other) != c.pact.end();
            if (!hostile && !pact) {
                record.allianceMask |= 1;
            } else if (pact) {
                record.pactMask = 1;
            }
        }
        game.countryTables.countries[0].allianceMask = 1;
        game.countryTables.countries[0].pactMask = 0;
        for (int other = 1; other <= 3; ++other) {
            if (game.countryTables.countries[other].allianceMask & 1)
                game.countryTables.countries[0].allianceMask |= static_cast<uint8_t>(1 << other);
            if (game.countryTables.countries[other].pactMask & 1)
                game.countryTables.countries[0].pactMask |= static_cast<uint8_t>(1 << other);
        }
        if (c.wall)
            field.fx.Cell(20, 0).terrainId = FT_MOUNTAIN;
        // The building score: country 3's nearest building costs 4 (score 4 + 8), country 1's 56 (56 + 60).
        if (std::string(c.name).find("building score") != std::string::npos) {
            field.fx.AddBuilding(FT_CITY, 4, 2, 0);
            field.fx.AddBuilding(FT_CITY, 2, 28, 0);
        }
        for (CountryCostCache& cache : game.countryTables.costCaches)
            cache.Reset();
        std::vector<uint8_t> pool(RandomPool::POOL_BYTES, 0);
        for (size_t i = 0; i < c.draws.size(); ++i)
            pool[4 * i + 3] = static_cast<uint8_t>(c.draws[i]);
        game.randomPool.CopyFrom(pool.data());
        game.randomPool.SetPosition(0, 0, 0);
        volatile BYTE stop = 0;
        game.turn.gameRunning = 0;
        VRHCComputerTurn turn(game, 0, &stop);
        int before = game.randomPool.GetCell();
        turn.ChooseMainEnemy();
        EXPECT_EQ(static_cast<int>(game.countryTables.countries[0].mainEnemy), c.expected);
        EXPECT_EQ(game.randomPool.GetCell() - before, c.drawsTaken);
    }
}

// A whole computer turn for country 1 through the fake main window: the display opens, shows 0 % and
// 100 % and closes with an event; a stop request ends it with reason 3 and closes it without one.
TEST(ComputerTurnTest, HandOffsWithTheProgressDisplay)
{
    NoPauses noPauses;
    for (BYTE stopByte : {0, 1}) {
        SCOPED_TRACE(stopByte);
        ThinkField field(6, 1);
        FakeMainWindow mainWindow;
        GameServices services;
        services.mainWindow = &mainWindow;
        field.fx.game.AttachServices(services);
        field.fx.game.turn.gameRunning = 1;
        field.fx.game.countryTables.countries[1].control = CC_COMPUTER;
        field.fx.game.turn.state.currentCountry = 1;
        field.fx.PlaceTroop(1, 0, FW_TANK, 2, 0);
        volatile BYTE stop = stopByte;
        VRHCComputerTurn turn(field.fx.game, 1, &stop);
        EXPECT_EQ(turn.Run(), stopByte ? TSR_STOP_REQUEST : TSR_NONE);
        mainWindow.WaitUntilHandled(stopByte ? 3 : 4, 5000);
        std::vector<std::string> seen;
        for (const PostedMessage& message : mainWindow.Handled()) {
            std::string line = std::to_string(message.message);
            if (message.message == UM_MAIN_AI_PROGRESS)
                line += " " + std::to_string(message.wParam);
            if (message.message == UM_MAIN_HIDE_AI_PROGRESS)
                line += message.wParam ? " event" : " none";
            seen.push_back(line);
        }
        if (stopByte)
            EXPECT_EQ(seen, (std::vector<std::string>{"1143", "1145 0", "1144 none"}));
        else
            EXPECT_EQ(seen, (std::vector<std::string>{"1143", "1145 0", "1145 100", "1144 event"}));
        field.fx.game.turn.gameRunning = 0;
    }
}

// The developer's consistency report: nothing for a consistent game; a troop missing from its hex's
// occupants and a garrison entry naming a troop elsewhere are reported.
TEST(ComputerTurnTest, GhostTroopReport)
{
    NoPauses noPauses;
    ThinkField field(8, 1);
    VRHCGame& game = field.fx.game;
    field.fx.PlaceTroop(1, 0, FW_TANK, 2, 0);
    field.fx.PlaceTroop(1, 1, FW_INFANTRY, 5, 0);
    volatile BYTE stop = 0;
    VRHCComputerTurn turn(game, 1, &stop);
    EXPECT_EQ(turn.CollectGhostTroopReport(), "");

    game.SetOccupant(2, 0, field.fx.Weapon(FW_TANK).layer, 0, 0);   // the tank's layer emptied
    BuildingRecord& city = field.fx.AddBuilding(FT_CITY, 2, 6, 0);
    city.garrison[0] = {2, 1};   // country 1's infantry, which stands at (5, 0)
    std::string report = turn.CollectGhostTroopReport();
    EXPECT_NE(report.find("(2,0) 幽霊部隊!!"), std::string::npos) << report;
    EXPECT_NE(report.find("(6,0)建物に 幽霊収納部隊"), std::string::npos) << report;
}
