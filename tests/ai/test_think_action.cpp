// Move-and-act of the think actions: the command each purpose issues, where a troop stops beside the
// troops that serve it or that it serves, the single deferral, a bomber's path cut at unseen hexes, an
// aircraft's fuel safety, and a step toward a goal that never leads away from home.
#include "think_field.h"
#include "think_terms.h"
#include "command_availability.h"
#include "combat_draws.h"
#include <gtest/gtest.h>

TEST(ThinkPurposeTest, EachPurposeHasItsCommandAndProperties)
{
    constexpr int NONE = -1;
    struct Row {
        int purpose;
        int command;
        bool pathMode;
        bool supplyExempt;
        bool fast;
    } rows[] = {
        {AP_MOVE, NONE, false, true, false},
        {AP_MOVE_OUT_OF_ZONES, NONE, false, false, false},
        {AP_CAPTURE, CMD_CAPTURE, true, true, true},
        {AP_BOARD, CMD_LOAD, true, false, false},
        {AP_ENTER_BUILDING, CMD_STORE, false, true, true},
        {AP_DESTROY, CMD_DESTROY, false, false, false},
        {AP_REARM, CMD_REARM, false, false, true},
        {AP_TRANSFORM, CMD_TRANSFORM, false, false, false},
        {AP_BRIDGE, CMD_BRIDGE, true, false, false},
        {AP_JAM, CMD_JAM, false, false, false},
        {AP_DESTROY_2, CMD_DESTROY, false, false, false},
        {AP_REPAIR, CMD_REPAIR, false, false, false},
        {AP_ROAD, CMD_ROAD, false, false, false},
        {AP_MERGE, CMD_MERGE, false, false, false},
        {AP_CLEAR_MINES, CMD_CLEAR_MINES, false, false, false},
        {AP_SWEEP_MINES, CMD_SWEEP_MINES, false, false, false},
        {AP_MINE_WORK, NONE, true, false, false},
        {AP_MOVE_ALONG, NONE, true, true, false},
        {AP_MOVE_ALONG_2, NONE, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.purpose);
        EXPECT_EQ(GetPurposeCommand(row.purpose, 0), row.command);
        EXPECT_EQ(IsPathModePurpose(row.purpose), row.pathMode);
        EXPECT_EQ(IsSupplyNeighbourExempt(row.purpose), row.supplyExempt);
        EXPECT_EQ(MayMoveFastForPurpose(row.purpose), row.fast);
    }
    // Mine work by ability: clearing first, then sweeping, else nothing.
    EXPECT_EQ(GetPurposeCommand(AP_MINE_WORK, WCF_MINE_CLEARING | WCF_MINESWEEPING), CMD_CLEAR_MINES);
    EXPECT_EQ(GetPurposeCommand(AP_MINE_WORK, WCF_MINESWEEPING), CMD_SWEEP_MINES);
    EXPECT_EQ(GetPurposeCommand(-1, 0), NONE);
    EXPECT_EQ(GetPurposeCommand(AP_PURPOSE_COUNT, 0), NONE);
}

// Infantry (move 3) works on capturing the unowned city it reaches; short of it the same purpose
// only moves it.
TEST(ThinkMoveAndActTest, CaptureIsIssuedOnlyOnTheTarget)
{
    for (int cityCol : {3, 5}) {
        SCOPED_TRACE(cityCol);
        ThinkField field(8, 1);
        field.fx.PlaceTroop(0, 0, FW_INFANTRY, 0, 0);
        const BuildingRecord before = field.fx.AddBuilding(FT_CITY, 0, cityCol, 0);
        field.Action(0, 0)->MoveAndAct(cityCol, 0, AP_CAPTURE, 0, 0);
        const BuildingRecord& after = field.fx.game.map.buildings[0];
        bool captureWorked = after.owner != before.owner || after.occupationPoints != before.occupationPoints;
        EXPECT_TRUE(field.fx.game.GetTroop(0, 0)->HasFlag(TF_ACTED));
        EXPECT_EQ(field.At(0, 0), (HexPoint{3, 0}));
        EXPECT_EQ(captureWorked, cityCol == 3);
    }
}

// A troop without supplies stops short of the supply truck that could serve it; the truck stops short
// of the infantry it could serve; a plain move (exempt from the rule) goes next to it.
TEST(ThinkMoveAndActTest, SupplyNeighbourRuleKeepsTroopsApart)
{
    struct Case {
        const char* name;
        int moverWeapon;
        int standingWeapon;
        int purpose;
        int expectedCol;
    } cases[] = {
        {"needs supply, purpose 1", FW_INFANTRY, FW_SUPPLY_TRUCK, AP_MOVE_OUT_OF_ZONES, 1},
        {"supplier, purpose 1", FW_SUPPLY_TRUCK, FW_INFANTRY, AP_MOVE_OUT_OF_ZONES, 1},
        {"needs supply, purpose 0 exempt", FW_INFANTRY, FW_SUPPLY_TRUCK, AP_MOVE, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(6, 1);
        field.fx.PlaceTroop(0, 0, c.moverWeapon, 0, 0);
        field.fx.PlaceTroop(0, 1, c.standingWeapon, 3, 0);
        field.Action(0, 0)->MoveAndAct(2, 0, c.purpose, 0, 0);
        EXPECT_EQ(field.At(0, 0), (HexPoint{c.expectedCol, 0}));
    }
}

// Out of the scope grid the target is put off once; the deferred action then moves as far as the
// scope allows and is never put off again.
TEST(ThinkMoveAndActTest, TargetOutOfScopeIsDeferredOnce)
{
    ThinkField field(10, 1);
    for (int col = 6; col < 10; ++col)
        field.fx.Cell(col, 0).territoryOwner = 2;   // not in the scope grid below
    field.fx.game.aiMapAnalysis = std::make_unique<VRHCAiMapAnalysis>();
    for (int col = 0; col < 6; ++col)
        field.fx.game.aiMapAnalysis->AddToScope(col, 0, false);
    field.fx.PlaceTroop(0, 0, FW_TANK, 0, 0);   // move 4

    field.Action(0, 0)->MoveAndAct(8, 0, AP_MOVE, 0, 0);
    ASSERT_EQ(field.state.deferred.size(), 1u);
    const DeferredActionRecord& record = field.state.deferred[0];
    EXPECT_EQ(record.col, 8);
    EXPECT_EQ(record.slot, 0);
    EXPECT_TRUE(field.fx.game.GetTroop(0, 0)->HasFlag(TF_DEFERRED));
    EXPECT_EQ(field.At(0, 0), (HexPoint{0, 0}));

    field.reach.Build(0, 0);
    VRHCThinkDeferredAction deferred(field.fx.game, 0, record);
    deferred.SetReachMaps(field.reach.Maps());
    deferred.SetRunState(&field.state);
    EXPECT_TRUE(deferred.Run());
    EXPECT_EQ(field.state.deferred.size(), 1u);
    EXPECT_EQ(field.At(0, 0), (HexPoint{4, 0}));
    EXPECT_TRUE(field.fx.game.GetTroop(0, 0)->HasFlag(TF_ACTED));
}

namespace {

WeaponRecord& AddBomber(FixtureGame& fx)
{
    WeaponRecord bomber = fx.Weapon(FW_FIGHTER);
    bomber.id = 20;
    bomber.weaponType = AWT_BOMBER;
    return fx.AddWeapon(bomber);
}

} // namespace

// A bomber (move 8) stops before the first hex its side does not see; a fighter flies on.
TEST(ThinkMoveAndActTest, BomberPathIsCutAtUnseenHexes)
{
    for (bool bomber : {true, false}) {
        SCOPED_TRACE(bomber);
        ThinkField field(10, 1);
        int weapon = bomber ? static_cast<int>(AddBomber(field.fx).id) : static_cast<int>(FW_FIGHTER);
        field.fx.PlaceTroop(0, 0, weapon, 0, 0);
        for (int col = 0; col <= 3; ++col)
            field.fx.game.visibilityGrid->SetVisible(0, col, 0, 0);
        auto action = field.Action(0, 0);
        action->MoveAndAct(6, 0, AP_MOVE, 0, 0);
        EXPECT_EQ(action->layerMask, bomber ? 31 : 0);
        EXPECT_EQ(field.At(0, 0), (HexPoint{bomber ? 3 : 6, 0}));
    }
}

// A fighter that could reach no refuelling building after its move stays where it is, unmoved and
// free to act; with fuel for the way back it goes.
TEST(ThinkMoveAndActTest, AircraftMovesOnlyWithFuelToRefuel)
{
    struct Case {
        int fuel;
        HexPoint expected;
        bool acted;
    } cases[] = {{11, {0, 0}, false}, {12, {6, 0}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fuel);
        ThinkField field(10, 1);
        field.fx.AddBuilding(FT_AIRPORT, 1, 0, 0);
        field.fx.PlaceTroop(0, 0, FW_FIGHTER, 0, 0).fuel = static_cast<uint16_t>(c.fuel);
        field.SeeEverything(0);
        field.state.fuelReturnState = FRS_BUILDING;
        field.Action(0, 0)->MoveAndAct(6, 0, AP_MOVE, 0, 0);
        EXPECT_EQ(field.At(0, 0), c.expected);
        EXPECT_EQ(field.fx.game.GetTroop(0, 0)->HasFlag(TF_ACTED), c.acted);
    }
}

// A step toward a goal with a home country: a hex no nearer home keeps the troop in place; one nearer
// is taken. Each finds its hits and draws once.
TEST(ThinkStepTowardTest, NeverStepsAwayFromHome)
{
    struct Case {
        HexPoint goal;
        HexPoint expected;
    } cases[] = {{{9, 0}, {5, 0}}, {{0, 0}, {2, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal.col);
        ThinkField field(10, 1);
        field.fx.game.countryTables.countries[0].capitalCol = 0;
        field.fx.game.countryTables.countries[0].capitalRow = 0;
        field.fx.PlaceTroop(0, 0, FW_INFANTRY, 5, 0);   // move 3
        auto action = field.Action(0, 0);
        ScriptPool(field.fx.game.randomPool, {0});
        HexPoint step = action->StepToward(*field.reach.Maps().scoped, 0, c.goal.col, c.goal.row, 0);
        EXPECT_EQ(step, c.expected);
        EXPECT_EQ(field.fx.game.randomPool.GetCell(), 1);
    }
}

// On a path-mode move the own troop that has not acted and stands on the chosen stop hex is moved aside
// first; one that has acted is passed over and the troop stops short of it.
TEST(ThinkMoveAndActTest, OwnBlockerIsMovedAsideOnlyBeforeItActed)
{
    for (bool blockerActed : {false, true}) {
        SCOPED_TRACE(blockerActed);
        ThinkField field(8, 1);
        field.fx.PlaceTroop(0, 0, FW_INFANTRY, 0, 0);   // move 3
        TroopRecord& blocker = field.fx.PlaceTroop(0, 1, FW_TANK, 3, 0);
        if (blockerActed)
            blocker.flags |= TF_ACTED;
        field.Action(0, 0)->MoveAndAct(3, 0, AP_MOVE_ALONG, 0, 0);
        if (blockerActed) {
            EXPECT_EQ(field.At(0, 1), (HexPoint{3, 0}));
            EXPECT_EQ(field.At(0, 0), (HexPoint{2, 0}));
        } else {
            EXPECT_NE(field.At(0, 1), (HexPoint{3, 0}));
            EXPECT_TRUE(field.fx.game.GetTroop(0, 1)->HasFlag(TF_ACTED));
            EXPECT_EQ(field.At(0, 0), (HexPoint{3, 0}));
        }
    }
}
