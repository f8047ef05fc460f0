// Planning a standing move order: legs on the movement range and taking them back, the limit of the
// order's block, the order written into a group, and the marks of a stored order.
#include "auto_move.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "hex_grids.h"
#include "hex_marks.h"
#include "move_range.h"
#include "open_field.h"
#include "rule_option.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// Columns run 0 to 13 and rows 0 to 7, so (13, 7), used below as a hex out of reach, is the far
// corner from the troop at (2, 3).
constexpr int WIDTH = 14;
constexpr int HEIGHT = 8;
constexpr HexPoint TROOP_HEX{2, 3};

class RoutePlanTest : public ::testing::Test {
protected:
    // Country 0's tank in slot 0 is the acting troop of these tests. The field has to exist before
    // the troop is placed on it.
    void SetUp() override
    {
        MakeOpenFieldForCommands(fx, WIDTH, HEIGHT, mainWindow);
        fx.PlaceTroop(0, 0, FW_TANK, TROOP_HEX.col, TROOP_HEX.row);
    }
    // Returns the chosen mark bits of the whole map, row by row, so two snapshots can be compared
    // in one check. A hex that gains or loses a mark anywhere makes them differ.
    std::vector<int> Marks(int bits) const
    {
        std::vector<int> marks;
        for (int row = 0; row < HEIGHT; ++row)
            for (int col = 0; col < WIDTH; ++col)
                marks.push_back(game.GetHexMark(col, row) & bits);
        return marks;
    }
    int Mark(HexPoint hex) const { return game.GetHexMark(hex.col, hex.row); }

    FixtureGame fx;
    // Bound to the game inside fx, so it must stay declared after fx.
    VRHCGame& game = fx.game;
    FakeMainWindow mainWindow;
};

} // namespace

TEST_F(RoutePlanTest, LegsAddUpAndTakingThemBackRestoresTheRange)
{
    game.BeginTroopCommand(0, 0, 0);
    // Snapshot of the untouched range. It is compared again at the end, once both legs are taken
    // back.
    std::vector<int> before = Marks(HM_MOVE_MARKS);
    // Cost and path are read before the leg is added, because adding it moves the start of the
    // active range to (4, 3).
    int first = game.GetMoveCostTo(4, 3);
    ASSERT_GT(first, 0);
    std::vector<HexPoint> path;
    game.AppendPathTo(path, 4, 3);
    ASSERT_TRUE(game.AddRouteLegTo(4, 3));
    EXPECT_EQ(game.route.hexes, path);
    EXPECT_EQ(game.command.activeMoveRange->start, (HexPoint{4, 3}));
    // Costs count from the start of the whole route: reaching the new end costs the first leg's
    // sum plus zero.
    EXPECT_EQ(game.GetMoveCostTo(4, 3), first);   // from the new end: nothing more
    EXPECT_NE(Marks(HM_MOVE_MARKS), before);      // remarked with what is left

    int second = game.GetMoveCostTo(5, 3);
    ASSERT_GT(second, first);
    ASSERT_TRUE(game.AddRouteLegTo(5, 3));
    ASSERT_EQ(game.route.legs.size(), 2u);
    // A leg stores the running total up to its end, not its own share.
    EXPECT_EQ(game.route.legs[1].cost, second);
    // The number of route hexes that came before this leg. The route is back to this length once
    // the leg is removed.
    EXPECT_EQ(game.route.legs[1].hexesBefore, static_cast<int>(path.size()));
    EXPECT_EQ(game.route.hexes.size(), path.size() + 1);

    // Out of reach: no leg.
    ASSERT_LT(game.command.activeMoveRange->GetReachCost(13, 7, -1), 0);
    // A refused leg must leave the plan alone, so the count stays at two.
    EXPECT_FALSE(game.AddRouteLegTo(13, 7));
    EXPECT_EQ(game.route.legs.size(), 2u);

    int col = -1;
    int row = -1;
    // The two arguments receive the route's new end: first (4, 3), and after the second removal
    // the troop's own hex.
    game.RemoveLastRouteLeg(col, row);
    EXPECT_EQ((HexPoint{col, row}), (HexPoint{4, 3}));
    EXPECT_EQ(game.route.hexes, path);
    // The troop mark follows the end of the plan, so it moves back from (5, 3) to (4, 3), which
    // also stays part of the route.
    EXPECT_EQ(Mark({4, 3}) & (HM_TROOP | HM_ROUTE), HM_TROOP | HM_ROUTE);
    EXPECT_EQ(Mark({5, 3}) & (HM_TROOP | HM_ROUTE), 0);
    game.RemoveLastRouteLeg(col, row);
    EXPECT_EQ((HexPoint{col, row}), TROOP_HEX);
    EXPECT_TRUE(game.route.hexes.empty());
    EXPECT_EQ(Marks(HM_ROUTE), std::vector<int>(WIDTH * HEIGHT, 0));
    EXPECT_EQ(Mark(TROOP_HEX) & HM_TROOP, HM_TROOP);
    EXPECT_EQ(game.command.activeMoveRange->start, TROOP_HEX);
    EXPECT_EQ(Marks(HM_MOVE_MARKS), before);
    game.FinishTroopCommand(0);
}

TEST_F(RoutePlanTest, ALegIntoAZoneOfControlLeavesOnlyItsEndMarked)
{
    fx.SetRule(RO_ZOC, 1);
    fx.SetRule(RO_ZOC_NEEDS_WEAPON, 0);
    fx.PlaceTroop(1, 0, FW_TANK, 6, 3);
    // (6, 3) touches (5, 3), the end of the leg below. The enemy is marked as seen by country 0
    // before the command computes its range.
    game.visibilityGrid->SetVisible(0, 6, 3, AL_GROUND);
    game.BeginTroopCommand(0, 0, 0);
    VRHCMoveRange& range = *game.command.activeMoveRange;
    // Precondition: without a stop zone on (5, 3) the rest would test an ordinary leg.
    ASSERT_FALSE(range.IsOutsideStopZone(5, 3));
    ASSERT_TRUE(game.AddRouteLegTo(5, 3));
    std::vector<int> marks = Marks(HM_MOVE_MARKS);
    int marked = 0;
    for (int mark : marks)
        marked += mark != 0;
    // Movement ends in the zone, so no further hex is offered and the one mark left is the leg's
    // end.
    EXPECT_EQ(marked, 1);
    // Which mark the end carries depends on the leg's cost: above the normal budget it is a fast
    // move, otherwise a normal one.
    EXPECT_EQ(Mark({5, 3}) & HM_MOVE_MARKS, game.route.legs[0].cost > game.command.normalBudget ? HM_FAST_MOVE : HM_MOVE);
    game.FinishTroopCommand(0);
}

TEST_F(RoutePlanTest, TheBlockTakesNineLegsAndTheOrderGoesToEveryGroupMember)
{
    fx.PlaceTroop(0, 1, FW_INFANTRY, 2, 4);
    fx.PlaceTroop(0, 2, FW_INFANTRY, 1, 3);
    // The leader's slot comes first, and the members are deliberately out of slot order.
    game.troopGroup.slots = {0, 2, 1};
    game.BeginTroopCommand(0, 0, 0);
    ASSERT_TRUE(game.AddRouteLegTo(3, 3));
    ASSERT_TRUE(game.AddRouteLegTo(4, 3));
    // Legs back onto the end itself cost nothing: the ninth is the last the block can hold.
    for (int leg = 3; leg <= 9; ++leg)
        EXPECT_TRUE(game.AddRouteLegTo(4, 3)) << leg;
    // Nine legs fill the block as eight waypoints plus the final target, so a tenth is refused.
    EXPECT_FALSE(game.AddRouteLegTo(4, 3));
    ASSERT_EQ(game.route.legs.size(), 9u);

    // A known value right behind the block reveals a write that runs past its end.
    for (int slot : {0, 1, 2})
        game.GetTroop(0, slot)->memberLimit = 0x5A;   // the byte after the block
    // With a first argument of 0 the order is taken from the planned legs. With 1, as further
    // down, the other two arguments name the troop to follow.
    game.StoreAutoMoveOrders(0, 0, 0);
    for (int slot : {0, 2, 1}) {
        const TroopRecord& troop = *game.GetTroop(0, slot);
        // Reading raw bytes instead of fields pins the offsets within the record, which a
        // reordered structure would break.
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&troop);
        EXPECT_EQ(bytes[118], 1) << slot;
        EXPECT_EQ(bytes[120], 3) << slot;   // the first waypoint, then the next
        EXPECT_EQ(bytes[122], 4) << slot;
        EXPECT_EQ(bytes[136], 8) << slot;
        EXPECT_EQ(bytes[137], 0) << slot;
        // The target's column and row take two bytes each, low byte first, while the waypoints
        // above sit two bytes apart.
        EXPECT_EQ(bytes[138] | bytes[139] << 8, 4) << slot;
        EXPECT_EQ(bytes[140] | bytes[141] << 8, 3) << slot;
        EXPECT_EQ(bytes[142] | bytes[143] << 8, slot == 0 ? 0 : 0 + 24) << slot;
        EXPECT_EQ(troop.memberLimit, 0x5A) << slot;
    }

    // Following a troop, and an order without legs, which keeps the leader where it is.
    game.StoreAutoMoveOrders(1, 2, 0);
    AutoMoveOrder order;
    ASSERT_TRUE(UnpackAutoMoveOrder(*game.GetTroop(0, 1), order));
    EXPECT_TRUE(order.follow);
    EXPECT_EQ(order.targetA, 2);
    EXPECT_EQ(order.targetB, 0);
    game.route.legs.clear();
    game.StoreAutoMoveOrders(0, 0, 0);
    ASSERT_TRUE(UnpackAutoMoveOrder(*game.GetTroop(0, 2), order));
    EXPECT_EQ(order.waypointCount, 0);
    // Slot 2 stands on (1, 3), yet its order names (2, 3): a member receives the leader's hex, not
    // its own.
    EXPECT_EQ((HexPoint{order.targetA, order.targetB}), TROOP_HEX);
    game.FinishTroopCommand(0);
}

// Selecting a troop shows its standing order's route; a troop without one marks none.
TEST_F(RoutePlanTest, SelectingATroopWithAStoredOrderMarksItsRoute)
{
    for (bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        // Marks left by the previous pass would otherwise satisfy or spoil the checks of this one.
        game.ClearAutoMoveRouteMarks();
        TroopRecord& troop = *game.GetTroop(0, 0);
        AutoMoveOrder order;
        order.targetA = 6;
        order.targetB = 3;
        PackAutoMoveOrder(order, troop);
        // Only the flag is cleared and the packed target stays in the record, so the flag alone
        // decides whether there is an order.
        if (!stored)
            troop.autoMoveFlag = 0;
        game.BeginTroopCommand(0, 0, 0);
        EXPECT_EQ(Mark({6, 3}) & (HM_AUTO_ROUTE | HM_AUTO_LEG_END), stored ? HM_AUTO_ROUTE | HM_AUTO_LEG_END : 0);
        // (4, 3) lies halfway along the straight line from (2, 3) to (6, 3), so it shows that the
        // way between is marked too.
        EXPECT_EQ(Mark({4, 3}) & HM_AUTO_ROUTE, stored ? HM_AUTO_ROUTE : 0);
        game.FinishTroopCommand(0);
    }
}

TEST_F(RoutePlanTest, AStoredCountBeyondTheBlockReadsAsItsEightWaypoints)
{
    TroopRecord troop{};
    AutoMoveOrder order;
    EXPECT_FALSE(UnpackAutoMoveOrder(troop, order));
    troop.autoMoveFlag = 1;
    for (int count : {8, 9, 255}) {
        // Index 16 of the block holds the waypoint count. Values above 8 must be cut down, or
        // reading would run past the eight stored waypoints.
        troop.autoMoveBlock[16] = static_cast<uint8_t>(count);
        ASSERT_TRUE(UnpackAutoMoveOrder(troop, order));
        EXPECT_EQ(order.waypointCount, 8) << count;
    }
}

TEST_F(RoutePlanTest, AStoredOrderIsMarkedAlongItsWaypointsAndFollowedTroop)
{
    TroopRecord& troop = *game.GetTroop(0, 0);
    AutoMoveOrder order;
    order.waypointCount = 1;
    order.waypoints[0] = {5, 3};
    order.targetA = 9;
    order.targetB = 3;
    PackAutoMoveOrder(order, troop);
    // The acting troop is set directly because no command is begun here; the marking works on that
    // troop's stored order.
    game.command.actingCountry = 0;
    game.command.actingSlot = 0;
    game.MarkAutoMoveRoute();
    EXPECT_EQ(Mark({5, 3}) & (HM_AUTO_ROUTE | HM_AUTO_LEG_END), HM_AUTO_ROUTE | HM_AUTO_LEG_END);
    EXPECT_EQ(Mark({9, 3}) & (HM_AUTO_ROUTE | HM_AUTO_LEG_END), HM_AUTO_ROUTE | HM_AUTO_LEG_END);
    // Between the waypoint (5, 3) and the target (9, 3): on the route, but no leg ends there.
    EXPECT_EQ(Mark({7, 3}) & (HM_AUTO_ROUTE | HM_AUTO_LEG_END), HM_AUTO_ROUTE);
    EXPECT_EQ(Mark(TROOP_HEX) & HM_AUTO_ROUTE, 0);
    EXPECT_EQ(Mark({2, 6}) & HM_AUTO_ROUTE, 0);
    game.ClearAutoMoveRouteMarks();
    EXPECT_EQ(Marks(HM_AUTO_ROUTE | HM_AUTO_LEG_END), std::vector<int>(WIDTH * HEIGHT, 0));

    // Following: only a troop in play that the follower may know of is marked.
    struct Case {
        const char* name;
        // Applied after the followed troop is placed and before the order is marked, so each case
        // spoils one condition of a valid target.
        void (*change)(VRHCGame&);
        bool marked;
    } cases[] = {
        {"ally in play", [](VRHCGame&) {}, true},
        {"destroyed", [](VRHCGame& g) { g.GetTroop(2, 0)->SetStatus(0); }, false},
        {"boarded", [](VRHCGame& g) { g.GetTroop(2, 0)->flags |= TF_BOARDED; }, false},
        {"in production", [](VRHCGame& g) { g.GetTroop(2, 0)->flags |= TF_IN_PRODUCTION; }, false},
        {"country out of play", [](VRHCGame& g) { g.countryTables.countries[2].control = CC_OUT_OF_PLAY; }, false},
        {"slot beyond the table", [](VRHCGame& g) { g.troopTables.troops[2].count = 0; }, false},
    };
    for (const Case& c : cases) {
        // Earlier cases destroy or board this troop or take its country out of play, so both are
        // set up afresh for each case.
        fx.PlaceTroop(2, 0, FW_INFANTRY, 8, 5);
        game.countryTables.countries[2].control = CC_COMPUTER;
        c.change(game);
        order = AutoMoveOrder{};
        order.follow = true;
        // When following, the two target values are a country and a slot instead of a column and a
        // row.
        order.targetA = 2;
        order.targetB = 0;
        PackAutoMoveOrder(order, troop);
        game.ClearAutoMoveRouteMarks();
        game.MarkAutoMoveRoute();
        EXPECT_EQ((Mark({8, 5}) & HM_AUTO_LEG_END) != 0, c.marked) << c.name;
    }
}
