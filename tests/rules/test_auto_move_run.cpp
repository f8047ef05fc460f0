// Carrying out standing move orders turn after turn: a route over several turns to its target, a
// waypoint walked first, and the two notices of an order that cannot go on.
#include "auto_move.h"
#include "call_text.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "hex_geometry.h"
#include "open_field.h"
#include "rule_terms.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int WIDTH = 40;
constexpr int HEIGHT = 10;
constexpr HexPoint START{2, 3};
constexpr int TURN_LIMIT = 12;   // far more turns than any order here needs

class AutoMoveRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeOpenFieldForCommands(fx, WIDTH, HEIGHT, mainWindow);
        fx.PlaceTroop(0, 0, FW_TANK, START.col, START.row).fuel = 999;
        game.turn.state.currentCountry = 0;
    }

    TroopRecord& Tank() { return *game.GetTroop(0, 0); }
    HexPoint TankHex() { return {Tank().col, Tank().row}; }
    void Order(const AutoMoveOrder& order) { PackAutoMoveOrder(order, Tank()); }
    bool HasOrder()
    {
        AutoMoveOrder order;
        return UnpackAutoMoveOrder(Tank(), order);
    }
    // One action phase of country 0: its troops may act again, then the orders run.
    void PlayTurn()
    {
        Tank().flags &= static_cast<uint16_t>(~TF_ACTED);
        game.RunAutoMoveOrders();
    }
    bool Noticed(int kind)
    {
        std::vector<std::string> calls = mainWindow.Calls();
        return std::find(calls.begin(), calls.end(), CallText("RunEventNotice", {kind, 0, 0})) != calls.end();
    }

    FixtureGame fx;
    VRHCGame& game = fx.game;
    FakeMainWindow mainWindow;
};

TEST_F(AutoMoveRunTest, AnOrderWalksTurnAfterTurnAndEndsOnItsTarget)
{
    const HexPoint target{34, 3};
    AutoMoveOrder order;
    order.targetA = target.col;
    order.targetB = target.row;
    Order(order);
    std::vector<HexPoint> stops;
    for (int turn = 0; turn < TURN_LIMIT && HasOrder(); ++turn) {
        int before = HexDistance(TankHex(), target);
        PlayTurn();
        EXPECT_LT(HexDistance(TankHex(), target), before) << "turn " << turn;
        EXPECT_TRUE(Tank().HasFlag(TF_ACTED));
        stops.push_back(TankHex());
    }
    EXPECT_FALSE(HasOrder());
    EXPECT_EQ(TankHex(), target);
    EXPECT_GE(stops.size(), 3u);   // the target lies beyond two turns' moves
    // Ended on arrival, not the next turn as a target lost.
    EXPECT_FALSE(Noticed(9));
    EXPECT_FALSE(Noticed(10));
    PlayTurn();                    // no order: the tank stays
    EXPECT_EQ(TankHex(), target);
}

TEST_F(AutoMoveRunTest, AWaypointIsWalkedBeforeTheTarget)
{
    // The waypoint lies off the line to the target: the first turn turns toward it.
    const HexPoint waypoint{3, 5};
    const HexPoint target{20, 3};
    AutoMoveOrder order;
    order.waypointCount = 1;
    order.waypoints[0] = waypoint;
    order.targetA = target.col;
    order.targetB = target.row;
    Order(order);
    PlayTurn();
    AutoMoveOrder after;
    ASSERT_TRUE(UnpackAutoMoveOrder(Tank(), after));
    EXPECT_EQ(after.waypointCount, 0);   // reached and dropped within the first turn's move points
    EXPECT_GT(Tank().row, START.row);
    for (int turn = 0; turn < TURN_LIMIT && HasOrder(); ++turn)
        PlayTurn();
    EXPECT_EQ(TankHex(), target);
}

TEST_F(AutoMoveRunTest, AnOrderThatCannotGoOnIsCancelledWithItsNotice)
{
    struct Case {
        const char* what;
        bool follow;
        int fuel;
        int notice;
    } cases[] = {
        {"the followed troop's slot is empty", true, 999, 10},
        {"no fuel: no hex to move to", false, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMainWindow window;
        GameServices services;
        services.mainWindow = &window;
        game.AttachServices(services);
        Tank().fuel = static_cast<uint16_t>(c.fuel);
        AutoMoveOrder order;
        order.follow = c.follow;
        order.targetA = c.follow ? 0 : 30;
        order.targetB = c.follow ? 9 : 3;
        Order(order);
        PlayTurn();
        EXPECT_FALSE(HasOrder());
        EXPECT_EQ(TankHex(), START);
        std::vector<std::string> calls = window.Calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(), CallText("RunEventNotice", {c.notice, 0, 0})), calls.end());
    }
}

} // namespace
