// Walking a troop along a path on an open field: where it stops and why (troops at the end, zones of
// control), mines on the way, one interception per command, ambushers at the stop hex, pact borders.
#include "command_availability.h"
#include "command_field.h"
#include "history.h"
#include "rule_option.h"
#include <algorithm>

namespace {

class WalkTest : public CommandFieldTest {
protected:
    // The acting troop walks east along the row from its hex to toCol, one hex at a time.
    HexPoint Walk(int country, int slot, int toCol, int commandCode = CMD_MOVE)
    {
        TroopRecord& troop = *game.GetTroop(country, slot);
        std::vector<HexPoint> path;
        for (int col = troop.col + 1; col <= toCol; ++col)
            path.push_back({col, troop.row});
        game.SetCommandTroopOnUiThread(country, slot);
        game.MoveTroopAlongPath(path, toCol, troop.row, commandCode, 0, 0, 0);
        return {troop.col, troop.row};
    }

    int CountCalls(const std::string& call) const
    {
        std::vector<std::string> calls = mainWindow.Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    int CountHistory(int kind) const
    {
        int count = 0;
        for (int i = 0; i < game.GetHistoryCount(); ++i) {
            HistoryRecord record{};
            game.GetHistoryRecord(i, record);
            count += record.kind == kind;
        }
        return count;
    }

};

} // namespace

TEST_F(WalkTest, OwnTroopsAtTheEndMakeTheTroopStopShortUnlessItBoardsOrRearms)
{
    struct Case {
        int commandCode;
        int occupiedFrom;   // own troops on this hex and the ones after it up to the destination
        int stopCol;
    } cases[] = {
        {CMD_MOVE, 7, 6},   // nothing in the way
        {CMD_MOVE, 5, 4},   // the last two hexes are taken: two short
        {CMD_ATTACK, 6, 5},
        {CMD_STORE, 5, 6},
        {CMD_LOAD, 5, 6},
        {CMD_REARM, 5, 6},
    };
    for (const Case& c : cases) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        fx.PlaceTroop(0, 0, FW_TANK, 1, ROW);
        for (int col = c.occupiedFrom, slot = 1; col <= 6; ++col, ++slot)
            fx.PlaceTroop(0, slot, FW_TANK, col, ROW);
        HexPoint stop = Walk(0, 0, 6, c.commandCode);
        EXPECT_EQ(stop, (HexPoint{c.stopCol, ROW})) << c.commandCode << " " << c.occupiedFrom;
        EXPECT_FALSE(game.IsOccupantOnLayer(1, ROW, AL_GROUND, 0, 0));   // the start hex is left
    }
}

TEST_F(WalkTest, MinesHitTheTroopWhichKeepsWalking)
{
    struct Case {
        std::vector<int> mineCols;
        int charges;
        int chargesLeft;   // on the first mine
    } cases[] = {
        {{3}, 1, 0},
        {{3}, 3, 2},
        {{3, 5}, 1, 0},   // a second mine hits again
    };
    for (const Case& c : cases) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        game.history->Clear();
        fx.Weapon(FW_TANK).memberDurability = 200;   // no draw can destroy it
        fx.PlaceTroop(0, 0, FW_TANK, 1, ROW);
        for (int col : c.mineCols) {
            fx.Cell(col, ROW).mineKind = MINE_LAND;
            fx.Cell(col, ROW).mineCount = static_cast<uint8_t>(c.charges);
        }
        int noticesBefore = CountCalls("RunEventNotice(15,0,0)");
        EXPECT_EQ(Walk(0, 0, 6), (HexPoint{6, ROW}));
        EXPECT_EQ(CountHistory(HK_LAND_MINE), static_cast<int>(c.mineCols.size()));
        EXPECT_EQ(CountCalls("RunEventNotice(15,0,0)") - noticesBefore, static_cast<int>(c.mineCols.size()));
        const MapCellRecord& first = fx.Cell(c.mineCols[0], ROW);
        EXPECT_EQ(first.mineCount, c.chargesLeft);
        EXPECT_EQ(first.mineKind, c.chargesLeft ? MINE_LAND : MINE_NONE);
        EXPECT_EQ(first.mineKnownBy, c.chargesLeft ? 1 : 0);   // a mine that stays is known to the troop's country
    }
    // A sea mine does not touch a ground troop.
    MakeOpenField(fx, WIDTH, HEIGHT);
    fx.PlaceTroop(0, 0, FW_TANK, 1, ROW);
    fx.Cell(3, ROW).mineKind = MINE_SEA;
    fx.Cell(3, ROW).mineCount = 1;
    EXPECT_FALSE(game.IsMineHexFor(3, ROW, 0, 0));
}

TEST_F(WalkTest, AnInterceptorFiresOncePerCommand)
{
    fx.SetRule(RO_INTERCEPTION, 1);
    fx.PlaceTroop(0, 0, FW_INFANTRY, 1, ROW);
    fx.Weapon(FW_INFANTRY).intercept[AL_GROUND] = 6;
    fx.PlaceTroop(1, 0, FW_INFANTRY, 4, ROW - 1);   // next to two hexes of the path
    game.RecomputeZones();
    ASSERT_TRUE(game.IsInterceptedAt(3, ROW, 0, 0));
    ASSERT_TRUE(game.IsInterceptedAt(4, ROW, 0, 0));
    Walk(0, 0, 6);
    EXPECT_EQ(game.command.interceptorsFired, (std::vector<int32_t>{PackTroopId({1, 0})}));
    EXPECT_EQ(CountCalls("RunEventNotice(7,0,0)"), 1);
    EXPECT_EQ(CountHistory(HK_COMBAT), 1);

    // The next command may be intercepted again.
    game.SetCommandTroopOnUiThread(0, 0);
    EXPECT_TRUE(game.command.interceptorsFired.empty());
}

// A person asked whether to intercept gets the main window back in front after the question.
TEST_F(WalkTest, TheMainWindowComesToTheFrontAfterTheInterceptionQuestion)
{
    int frontCalls[2] = {};
    for (int ask : {0, 1}) {
        SCOPED_TRACE(ask);
        MakeOpenField(fx, WIDTH, HEIGHT);
        game.ClearHistory();
        fx.SetRule(RO_INTERCEPTION, 1);
        fx.Weapon(FW_INFANTRY).intercept[AL_GROUND] = 6;
        fx.PlaceTroop(0, 0, FW_INFANTRY, 1, ROW);
        fx.PlaceTroop(1, 0, FW_INFANTRY, 4, ROW - 1);
        game.countryTables.countries[1].control = CC_PERSON;
        game.settings.askIntercept = static_cast<uint8_t>(ask);
        game.RecomputeZones();
        std::vector<std::string> before = mainWindow.mapWindow.Calls();
        const int asked = mainWindow.ownerWindowAsked;
        Walk(0, 0, 6);
        frontCalls[ask] = mainWindow.ownerWindowAsked - asked;
        std::vector<std::string> calls = mainWindow.mapWindow.Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "RunAttackConfirm(0,1)") -
                      std::count(before.begin(), before.end(), "RunAttackConfirm(0,1)"),
                  ask);
        EXPECT_EQ(CountHistory(HK_COMBAT), 1);   // accepted: the interceptor fires either way
    }
    EXPECT_EQ(frontCalls[1] - frontCalls[0], 1);
}

TEST_F(WalkTest, ZonesOfControlEndTheWalk)
{
    struct Case {
        const char* name;
        bool zoc;
        bool needsWeapon;
        int enemyWeapon;
        int stopCol;
    } cases[] = {
        {"no zones", false, false, FW_INFANTRY, 6},
        {"zones", true, false, FW_INFANTRY, 4},
        {"zones of armed troops, armed enemy", true, true, FW_INFANTRY, 4},
        {"zones of armed troops, supply truck", true, true, FW_SUPPLY_TRUCK, 6},
    };
    for (const Case& c : cases) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        fx.SetRule(RO_ZOC, c.zoc);
        fx.SetRule(RO_ZOC_NEEDS_WEAPON, c.needsWeapon);
        fx.PlaceTroop(0, 0, FW_TANK, 1, ROW);
        fx.PlaceTroop(1, 0, c.enemyWeapon, 5, ROW - 1);   // next to (4, 3) and (5, 3)
        EXPECT_EQ(Walk(0, 0, 6), (HexPoint{c.stopCol, ROW})) << c.name;
    }
}

TEST_F(WalkTest, AHiddenEnemyNextToTheStopHexAmbushes)
{
    fx.SetRule(RO_SEARCH, 1);
    struct Case {
        const char* name;
        bool seen;
        bool ambush;
    } cases[] = {{"hidden", false, true}, {"seen", true, false}};
    for (const Case& c : cases) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        fx.PlaceTroop(0, 0, FW_TANK, 1, ROW);
        fx.PlaceTroop(1, 0, FW_INFANTRY, 7, ROW);
        game.ResetVisibilityGrid();
        if (c.seen)
            game.visibilityGrid->SetVisible(0, 7, ROW, AL_GROUND);
        Walk(0, 0, 6);
        EXPECT_EQ(game.walk.ambush, c.ambush ? 1 : 0) << c.name;
        if (c.ambush) {
            EXPECT_EQ(game.walk.ambushCountry, 1);
            EXPECT_EQ(game.walk.ambushSlot, 0);
        }
    }
}

TEST_F(WalkTest, CrossingIntoAPactPartnersTerritoryBreaksThePact)
{
    struct Case {
        const char* name;
        int country;
        int borderKind;
        bool broken;
    } cases[] = {
        {"pact partner over a border edge", 2, EDGE_PACT_BORDER, true},
        {"pact partner without a border edge", 2, 0, false},
        {"no pact", 0, EDGE_PACT_BORDER, false},
    };
    std::vector<int> frontCalls;   // the main window asked for during each walk
    for (const Case& c : cases) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        game.countryTables.countries[1].pactMask = 1 << 2;
        game.countryTables.countries[2].pactMask = 1 << 1;
        for (int row = 0; row < HEIGHT; ++row)
            for (int col = 0; col < WIDTH; ++col)
                fx.Cell(col, row).territoryOwner = col < 6 ? 3 : 2;
        SetPackedNibble(fx.Cell(6, ROW), DIR_W, c.borderKind);
        fx.PlaceTroop(c.country, 0, FW_TANK, 4, ROW);
        game.turn.state.currentCountry = static_cast<uint16_t>(c.country);
        int noticesBefore = CountCalls("RunEventNotice(13,2,1)");
        const int asked = mainWindow.ownerWindowAsked;
        Walk(c.country, 0, 8);
        frontCalls.push_back(mainWindow.ownerWindowAsked - asked);
        EXPECT_EQ(game.HasNonAggressionPact(2, 1), !c.broken) << c.name;
        EXPECT_EQ(game.walk.pactCrossings.size(), c.broken ? 1u : 0u) << c.name;
        EXPECT_EQ(CountCalls("RunEventNotice(13,2,1)") - noticesBefore, c.broken ? 1 : 0) << c.name;
    }
    // The notice of the broken pact has the main window brought to the front once more.
    EXPECT_EQ(frontCalls[0] - frontCalls[1], 1);
}

TEST_F(WalkTest, AMissileWithoutFuelShortOfItsTargetVanishes)
{
    game.turn.state.phase = FASE_MISSILE;
    game.turn.state.currentCountry = 1;
    struct Case {
        int fuel;
        bool arrived;
        int col;       // where it ends
        int status;
    } cases[] = {
        {20, true, 8, 1},
        {7, true, 8, 1},    // the last drop of fuel takes it onto the target
        {6, false, 7, 0},   // one hex short with none left: out of play
        {3, false, 4, 0},
    };
    for (const Case& c : cases) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        TroopRecord& missile = fx.PlaceTroop(MISSILE_CODE_BASE + 1, 0, FW_MISSILE, 1, ROW);
        missile.fuel = static_cast<uint16_t>(c.fuel);
        game.BeginMissileFlight(1, 0);
        EXPECT_EQ(game.MoveMissileTowards(8, ROW), c.arrived) << c.fuel;
        EXPECT_EQ(missile.col, c.col) << c.fuel;
        EXPECT_EQ(missile.GetStatus(), c.status) << c.fuel;
        EXPECT_EQ(game.IsOccupantOnLayer(8, ROW, AL_HIGH, MISSILE_CODE_BASE + 1, 0), c.arrived) << c.fuel;
        game.FinishMissileFlight();
    }
}

// The marker steps through the same hexes either way; only a watched map window waits between them.
TEST_F(WalkTest, TheMarkersStepsArePacedOnlyOnAWatchedMapWindow)
{
    game.settings.troopMoveAnim = 0;
    std::vector<std::vector<std::string>> redraws;
    for (bool watched : {false, true}) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        fx.PlaceTroop(0, 0, FW_TANK, 1, ROW);
        mainWindow.mapWindow.watched = watched;
        const size_t callsBefore = mainWindow.mapWindow.Calls().size();
        const DWORD started = GetTickCount();
        EXPECT_EQ(Walk(0, 0, 6), (HexPoint{6, ROW}));
        const DWORD taken = GetTickCount() - started;
        std::vector<std::string> calls = mainWindow.mapWindow.Calls();
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(callsBefore));
        redraws.push_back(calls);
        if (watched)
            EXPECT_GE(taken, 5 * 15u);   // five steps after the start hex of 20 ms each, give the clock's ticks
    }
    EXPECT_EQ(redraws[0], redraws[1]);
    EXPECT_NE(std::count(redraws[1].begin(), redraws[1].end(), "RedrawHex(6,3)"), 0);
}

// Which walked hexes the marker steps through, by the density setting: every one, every second one and
// the queued ones, or only the first; always the last; a road shows every hex whatever the setting.
TEST_F(WalkTest, TheMoveAnimationShowsTheHexesItsDensityChooses)
{
    struct Case {
        const char* name;
        int density;
        int commandCode;
        std::vector<int> queued;   // walked indices already queued for redraw
        std::vector<int> shown;
    } cases[] = {
        {"every hex", 0, CMD_MOVE, {}, {0, 1, 2, 3, 4, 5}},
        {"every second hex and the last", 1, CMD_MOVE, {}, {0, 2, 4, 5}},
        {"and the queued ones", 1, CMD_MOVE, {3}, {0, 2, 3, 4, 5}},
        {"the first and the last", 2, CMD_MOVE, {}, {0, 5}},
        {"a road shows every hex", 2, CMD_ROAD, {}, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeOpenField(fx, WIDTH, HEIGHT);
        fx.PlaceTroop(0, 0, FW_ENGINEERS, 1, ROW);
        game.turn.state.viewpointCountry = 0;
        game.settings.troopMoveAnim = c.density;
        game.SetCommandTroopOnUiThread(0, 0);
        for (int row = 0; row < HEIGHT; ++row)
            for (int col = 0; col < WIDTH; ++col)
                game.hexBitGrid->Clear(col, row);
        std::vector<HexPoint> walked;
        for (int col = 1; col <= 6; ++col)
            walked.push_back({col, ROW});
        for (int index : c.queued)
            game.hexBitGrid->Set(walked[static_cast<size_t>(index)].col, ROW);
        const size_t before = mainWindow.mapWindow.Calls().size();
        game.AnimateVisiblePath(walked, 0, c.commandCode);
        std::vector<std::string> calls = mainWindow.mapWindow.Calls();
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(before));
        // The marker moves from each shown hex to the next: the one it leaves, then the one it enters;
        // with every hex shown it starts on the first without drawing it.
        std::vector<std::string> expected;
        auto redraw = [](int index) { return "RedrawHex(" + std::to_string(index + 1) + "," + std::to_string(ROW) + ")"; };
        size_t first = c.density == 0 ? 1 : 0;
        for (size_t i = first; i < c.shown.size(); ++i) {
            if (i > 0)
                expected.push_back(redraw(c.shown[i - 1]));
            expected.push_back(redraw(c.shown[i]));
        }
        calls.erase(std::remove_if(calls.begin(), calls.end(),
                                   [](const std::string& call) { return call.rfind("RedrawHex", 0) != 0; }),
                    calls.end());
        EXPECT_EQ(calls, expected);
    }
}
