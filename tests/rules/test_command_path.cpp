// The one entry of unit commands: what it refuses (leaving the game as it was), how each source begins and
// finishes its command, and which commands it publishes in a mail game.
#include "command_path.h"
#include "command_availability.h"
#include "command_field.h"
#include "action_check.h"
#include "mail_action_log.h"

namespace {

// Puts one tank of country 0 in slot 0 at column 1 of ROW. The tests move this same record again
// and again, so each puts its column back, and where needed its flags, before the next command.
class CommandPathTest : public CommandFieldTest {
protected:
    CommandPathTest() { fx.PlaceTroop(0, 0, FW_TANK, 1, ROW); }

    CommandRequest Move(CommandSource source, int toCol)
    {
        CommandRequest request;
        request.source = source;
        request.country = 0;
        request.slot = 0;
        request.code = CMD_MOVE;
        request.target = {toCol, ROW};
        // The path leaves out the tank's own hex and ends on the target: toCol 3 gives columns 2
        // and 3, the two path pairs the mail record must show later.
        for (int col = 2; col <= toCol; ++col)
            request.path.push_back({col, ROW});
        return request;
    }

};

} // namespace

TEST_F(CommandPathTest, RefusalsLeaveTheTroopWhereItStood)
{
    // Each row spoils one thing in a valid move to column 4, so the text that comes back can only
    // be due to that change.
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so a row reaches the
        // request and the game through these two parameters.
        void (*change)(CommandRequest&, VRHCGame&);
        const char* refusal;
    } cases[] = {
        {"a plain move", [](CommandRequest&, VRHCGame&) {}, nullptr},
        {"the last command code", [](CommandRequest& r, VRHCGame&) { r.code = CMD_CANCEL; }, "nothing to carry out"},
        {"a code beyond it", [](CommandRequest& r, VRHCGame&) { r.code = CMD_CANCEL + 1; }, "unknown command"},
        {"a negative code", [](CommandRequest& r, VRHCGame&) { r.code = -1; }, "unknown command"},
        {"no troop in the slot", [](CommandRequest& r, VRHCGame&) { r.slot = 5; }, "no such troop"},
        {"a slot beyond the table", [](CommandRequest& r, VRHCGame&) { r.slot = TROOP_SLOTS; }, "no such troop"},
        {"the last column", [](CommandRequest& r, VRHCGame&) { r.target.col = WIDTH - 1; r.path.clear(); r.direct = true; }, nullptr},
        {"a column beyond the map", [](CommandRequest& r, VRHCGame&) { r.target.col = WIDTH; r.path.clear(); }, "target off the map"},
        {"a path hex beyond the map", [](CommandRequest& r, VRHCGame&) { r.path.push_back({2, HEIGHT}); }, "path off the map"},
        {"while deploying", [](CommandRequest&, VRHCGame& g) { g.deployment.active = 1; }, "not while deploying"},
        {"the computer firing", [](CommandRequest& r, VRHCGame&) { r.source = CommandSource::Computer; r.code = CMD_FIRE; },
         "not a computer command"},
        {"a troop that has acted", [](CommandRequest&, VRHCGame& g) { g.GetTroop(0, 0)->flags |= TF_ACTED; },
         "the troop may not act"},
        {"a capture on open ground", [](CommandRequest& r, VRHCGame&) { r.code = CMD_CAPTURE; }, "not possible there"},
    };
    for (const Case& c : cases) {
        // A reference to the live record, so the column read after RunCommand is the one the
        // command left.
        TroopRecord& tank = fx.Troop({0, 0});
        tank.col = 1;
        // Clears what an earlier row left, above all TF_ACTED, which would refuse the rows after
        // it.
        tank.flags = 0;
        game.deployment.active = 0;
        CommandRequest request = Move(CommandSource::MapWindow, 4);
        // Applied after the reset and before the run, since some rows alter the game and not the
        // request.
        c.change(request, game);
        const char* refusal = game.RunCommand(request);
        if (c.refusal) {
            ASSERT_NE(refusal, nullptr) << c.name;
            EXPECT_STREQ(refusal, c.refusal) << c.name;
            EXPECT_EQ(tank.col, 1) << c.name;
        } else {
            // The refusal is streamed only when the expectation fails, and then it is not null.
            EXPECT_EQ(refusal, nullptr) << c.name << ": " << refusal;
            // Asks only that the tank left column 1, not that it arrived; one row sends it
            // straight to the last column with an empty path.
            EXPECT_NE(tank.col, 1) << c.name;
        }
    }
}

TEST_F(CommandPathTest, EachSourceFinishesItsOwnWay)
{
    struct Case {
        CommandSource source;
        int onTurnThread;     // set when the command began, cleared by a replay's finish
        const char* mapCall;  // the map window's last call: a posted refresh, or one drawn at once
    } cases[] = {
        {CommandSource::MapWindow, 0, "PostRefresh()"},
        {CommandSource::UnitWindow, 0, "PostRefresh()"},
        {CommandSource::Computer, 1, "RedrawNow()"},
        {CommandSource::Network, 0, "PostRefresh()"},
        {CommandSource::Mail, 0, "PostRefresh()"},
    };
    for (const Case& c : cases) {
        fx.Troop({0, 0}).col = 1;
        fx.Troop({0, 0}).flags = 0;   // a new turn for each source
        // No acting troop is carried over from the row before, so every source starts from the
        // same command state.
        game.command.actingCountry = game.command.actingSlot = -1;
        ASSERT_EQ(game.RunCommand(Move(c.source, 3)), nullptr);
        EXPECT_EQ(fx.Troop({0, 0}).col, 3);
        EXPECT_EQ(game.command.onTurnThread, c.onTurnThread);
        // The list still holds the calls of earlier rows, hence only the last one is compared.
        EXPECT_EQ(mainWindow.mapWindow.Calls().back(), c.mapCall);
    }
}

TEST_F(CommandPathTest, OnlyCommandsOfThisMachineArePublished)
{
    game.mailActionLog = std::make_unique<VRHCMailActionLog>();
    game.mailActionLog->StartRound();
    game.turn.gameRunning = 1;
    game.remotePlay.mailGame = 1;
    // The records are read through the log's read slot, so the slot is set anew before each count;
    // the record looked at below relies on this call having set it.
    auto logged = [&] {
        game.mailActionLog->SetReadSlot(static_cast<uint16_t>(game.mailActionLog->GetRoundCount()));
        return game.mailActionLog->GetReadSlotRecords().count;
    };
    ASSERT_EQ(game.RunCommand(Move(CommandSource::MapWindow, 3)), nullptr);
    ASSERT_EQ(logged(), 1);
    const MailActionRecord& record = game.mailActionLog->GetReadSlotRecords().items[0];
    EXPECT_EQ(record.code, CMD_MOVE);
    EXPECT_EQ(record.small0, 3);
    EXPECT_EQ(record.pathPairs, 2);
    // The record carries the random cell the command started from. The unary plus hands the macro
    // a value instead of a reference to the member.
    EXPECT_EQ(+record.randomCell, game.command.startCell);

    fx.Troop({0, 0}).col = 1;
    // Only the column was put back. The flags stay as the first move left them, and the replay
    // must still be accepted.
    ASSERT_EQ(game.RunCommand(Move(CommandSource::Mail, 3)), nullptr);
    EXPECT_EQ(logged(), 1);   // a replay is not published again
    // Outside a mail or network game nothing is published.
    game.remotePlay.mailGame = 0;
    fx.Troop({0, 0}).col = 1;
    fx.Troop({0, 0}).flags = 0;   // the next turn
    ASSERT_EQ(game.RunCommand(Move(CommandSource::MapWindow, 3)), nullptr);
    EXPECT_EQ(logged(), 1);
}

TEST(CommandTableTest, TheEnableMasksAskOnlyCheckedCommands)
{
    FixtureGame fx;
    // Each command has the bit of its own code in the mask, so a command is tested with 1u shifted
    // by that code.
    uint32_t before = fx.game.GetCommandMask(FX_TANK.country, FX_TANK.slot, 3, 4, false);
    uint32_t after = fx.game.GetCommandMaskAfterMove(FX_TANK.country, FX_TANK.slot, 3, 4);
    EXPECT_EQ(before & (1u << CMD_CANCEL), 0u);
    EXPECT_EQ(after & (1u << CMD_CANCEL), 0u);
    EXPECT_NE(after & (1u << CMD_END_ACTION), 0u);
    // Runs up to and including CMD_CANCEL, the last code and the one exception: it is neither
    // checked nor published.
    for (int code = 0; code <= CMD_CANCEL; ++code) {
        EXPECT_EQ(HasCommandProperty(code, CP_CHECKED), code != CMD_CANCEL) << code;
        EXPECT_EQ(HasCommandProperty(code, CP_PUBLISHED), code != CMD_CANCEL) << code;
        EXPECT_FALSE(HasCommandProperty(code, CP_DEPLOYMENT)) << code;
    }
    // Codes just outside the range at both ends answer false for a property that nearly every
    // valid code has.
    EXPECT_FALSE(HasCommandProperty(CMD_CANCEL + 1, CP_CHECKED));
    EXPECT_FALSE(HasCommandProperty(-1, CP_CHECKED));
}

TEST_F(CommandPathTest, ReplayedCommandsTakeTheSameEntry)
{
    // Describes the same move that Move() builds for column 3: subject is the troop's slot, small0
    // and small1 are the target's column and row, and pathPairs equals the length of the path
    // passed beside it.
    MailActionRecord record{};
    record.code = CMD_MOVE;
    record.subject = 0;
    record.small0 = 3;
    record.small1 = ROW;
    record.pathPairs = 2;
    std::vector<PathPair> path{{2, ROW}, {3, ROW}};
    ASSERT_TRUE(game.ReplayAction(0, record, path, ActionSource::Mail, 0));
    EXPECT_EQ(fx.Troop({0, 0}).col, 3);
    EXPECT_EQ(game.command.onTurnThread, 0);   // finished as a replay
    EXPECT_EQ(mainWindow.mapWindow.Calls().back(), "PostRefresh()");

    // A replayed command the rules refuse is noted and changes nothing.
    record.subject = 7;
    // The refusal shows as growth of this list, so its size is taken first. The tank already
    // stands in column 3 from the replay above and has to stay there.
    size_t refusals = game.remotePlay.refusals.size();
    game.ReplayAction(0, record, path, ActionSource::Mail, 0);
    EXPECT_EQ(fx.Troop({0, 0}).col, 3);
    EXPECT_GT(game.remotePlay.refusals.size(), refusals);
}
