// The map's command logic against scripted answers: the command window's buttons, selection and route
// legs, dispatch and its questions, the packed targets handed to the rules, and the steps back.
#include "command_availability.h"
#include "command_field.h"
#include "hex_marks.h"
#include "map_commands.h"
#include "rule_option.h"
#include <algorithm>
#include <deque>
#include <string>
#include <tuple>

namespace {

// Drives the map's command logic without a window: a scripted user interface replays preset
// answers and keeps the questions, notices, fight pairs and command requests that reach it.
// Requests still go on to the base class, so an accepted command changes the fixture's game. The
// tests click hexes or dispatch command codes, then compare the logic's state, the route legs, the
// hex marks and the script's records. One logic and one game live through a whole test, so tests
// that loop over cases replace the script, cancel a pending command and clear what the last case
// left behind.
class ScriptedUi : public MapCommandUi {
public:
    bool Ask(const std::string& text, const char* caption) override
    {
        // Text and caption are joined by a bar, so one string comparison checks both; expected
        // strings in the tests have the same form.
        asked.push_back(text + "|" + caption);
        // With no answer left the question counts as declined. Tests that want a No may therefore
        // leave the queue empty, and an unexpected extra question cannot let a command through.
        if (answers.empty())
            return false;
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Notify(const std::string& text, const char* caption) override { notices.push_back(text + "|" + caption); }
    void OpenCommandWindow(int col, int row, bool moved, bool airDrop) override
    {
        // The arguments are kept for the tests to check. windowShown is not touched here; it
        // changes only through ShowCommandWindow or when a test sets it.
        windowOpen = true;
        windowHex = {col, row};
        windowMoved = moved;
        windowAirDrop = airDrop;
    }
    // Only the open flag changes: the hex, moved and air drop values still describe the last
    // window opened, so check windowOpen along with them.
    void CloseCommandWindow() override { windowOpen = false; }
    void ShowCommandWindow(bool show) override { windowShown = show; }
    void Redraw() override {}
    bool PickEntry(int mode, const std::vector<int32_t>& first, const std::vector<int32_t>&, int32_t& chosen) override
    {
        pickModes.push_back(mode);
        lastList = first;
        // A negative choice cancels and leaves chosen unwritten. Otherwise it is an index into the
        // first list, with no bounds check, so a test must keep it below that list's size; the
        // second list is ignored.
        if (pickChoice < 0)
            return false;
        chosen = first[static_cast<size_t>(pickChoice)];
        return true;
    }
    bool PickSlot(int, const std::vector<int>& slots, int& chosen) override
    {
        // Takes the first slot offered; with none to offer it cancels and leaves chosen as it was.
        if (slots.empty())
            return false;
        chosen = slots.front();
        return true;
    }
    int RunAttackDialog(CombatPairRecord& pair, int) override
    {
        // Stored by value, so the record keeps the pair as it stood when the dialog would have
        // opened, even if the logic changes its own pair later.
        dialogPairs.push_back(pair);
        return attackAnswer;
    }
    bool RunMemberDialog(int, HexPoint, int, int&) override { return false; }
    // The pack the person chooses in the armament dialog; -1 cancels it.
    bool RunRearmDialog(int& pack) override
    {
        if (rearmPack < 0)
            return false;
        pack = rearmPack;
        return true;
    }
    const char* RunCommand(VRHCGame& game, const CommandRequest& request) override
    {
        // Recorded before the base class runs it, so the request is in the list whatever the rules
        // answer. The base call is what really moves troops and breaks or keeps the game's state.
        runs.push_back(request);
        return MapCommandUi::RunCommand(game, request);
    }

    // Taken from the front, one for each question, so they must be queued in the order the logic
    // asks.
    std::deque<bool> answers;
    std::vector<std::string> asked;
    std::vector<std::string> notices;
    std::vector<CommandRequest> runs;
    std::vector<CombatPairRecord> dialogPairs;
    std::vector<int> pickModes;
    std::vector<int32_t> lastList;
    int pickChoice = -1;
    int rearmPack = -1;
    // Handed back as the dialog's result: in the attack test 1 lets the fight go on and 0 cancels
    // it.
    int attackAnswer = 0;
    bool windowOpen = false;
    // Starts as true, so a test that wants to prove the window was shown again must first set it
    // to false.
    bool windowShown = true;
    HexPoint windowHex{-1, -1};
    bool windowMoved = false;
    bool windowAirDrop = false;
};

class MapCommandTest : public CommandFieldTest {
protected:
    MapCommandTest()
    {
        // The base fixture and the members are already built when this body runs, so both values
        // stand on top of the base's state before a test begins.
        game.turn.gameRunning = 1;
        game.command.waitingForPhase = 1;
    }

    // Selects the troop by a click on its hex and plans the legs; the last one opens the window.
    void PlanRoute(HexPoint troopHex, std::initializer_list<HexPoint> legs)
    {
        // A leg opens the window only if it repeats the route's current end. From column 1, the
        // legs {3} leave the state at MS_ROUTE; {2, 3, 3} plan two legs and open it at column 3;
        // {1} opens it on the troop's own hex without a leg.
        logic.OnActionClick(game, troopHex.col, troopHex.row);
        // A failed ASSERT leaves only this helper, not the calling test, which is why callers
        // check the state themselves after planning. An empty leg list just selects the troop.
        ASSERT_TRUE(logic.IsActive());
        for (HexPoint leg : legs)
            logic.OnActionClick(game, leg.col, leg.row);
    }

    // Must stay declared before logic: members are built in declaration order and logic is
    // constructed on this object. Assigning a fresh ScriptedUi to it resets the script in place,
    // so logic goes on talking to the same object.
    ScriptedUi ui;
    MapCommandLogic logic{ui};
};

// Reduces each button to id, position and enabled state, which compare with ==. Tooltips are left
// out, so their wording cannot fail the layout test.
std::vector<std::tuple<int, int, int, bool>> Places(const std::vector<CommandButtonPlace>& buttons)
{
    std::vector<std::tuple<int, int, int, bool>> out;
    for (const CommandButtonPlace& button : buttons)
        out.emplace_back(button.id, button.x, button.y, button.enabled);
    return out;
}

} // namespace

TEST_F(MapCommandTest, TheCommandWindowShowsTheButtonsOfTheRuleOptionsInTheirPlaces)
{
    // These five options on and option 7 off give the long list of 24 buttons; the reverse setting
    // further down gives 17, without 1004 to 1009 except 1007's neighbours in other rows being
    // closed up.
    for (int option : {15, 47, 6, 18, 28})
        fx.SetRule(option, 1);
    fx.SetRule(7, 0);
    // One bit for each command code. Three bits are set, yet four buttons come out enabled: 1017
    // is enabled under this mask and also under the loading-only mask below.
    uint32_t mask = 1u << CMD_ATTACK | 1u << CMD_SUPPLY | 1u << CMD_END_ACTION;
    using P = std::tuple<int, int, int, bool>;
    // Order matters as well as position. Within a row the buttons stand 24 apart from x = 38, and
    // the last two, 1025 and 1017, have places of their own at y = 176.
    std::vector<P> all = {
        P{1000, 38, 12, true}, P{1001, 62, 12, false}, P{1004, 86, 12, false}, P{1024, 110, 12, false},
        P{1011, 134, 12, false}, P{1002, 38, 48, false}, P{1005, 62, 48, false}, P{1006, 86, 48, false},
        P{1009, 110, 48, false}, P{1003, 38, 84, false}, P{1013, 62, 84, false}, P{1012, 86, 84, false},
        P{1014, 110, 84, false}, P{1015, 134, 84, true}, P{1018, 38, 108, false}, P{1022, 62, 108, false},
        P{1023, 86, 108, false}, P{1010, 110, 108, false}, P{1021, 134, 108, false}, P{1007, 38, 144, false},
        P{1008, 62, 144, false}, P{1016, 86, 144, false}, P{1025, 8, 176, true}, P{1017, 88, 176, true},
    };
    EXPECT_EQ(Places(LayoutCommandButtons(game, mask)), all);

    for (int option : {15, 47, 6, 18, 28})
        fx.SetRule(option, 0);
    fx.SetRule(7, 1);
    // Buttons that drop out leave no gap. Without 1004, button 1024 moves from x = 110 to 86;
    // without 1007 and 1008, button 1016 moves from 86 to 38. The bottom pair keeps its place.
    std::vector<P> none = {
        P{1000, 38, 12, false}, P{1001, 62, 12, false}, P{1024, 86, 12, false}, P{1011, 110, 12, false},
        P{1002, 38, 48, false}, P{1003, 38, 84, false}, P{1013, 62, 84, false}, P{1012, 86, 84, false},
        P{1014, 110, 84, false}, P{1018, 38, 108, false}, P{1022, 62, 108, false}, P{1023, 86, 108, false},
        P{1010, 110, 108, true}, P{1021, 134, 108, false}, P{1016, 38, 144, false}, P{1025, 8, 176, false},
        P{1017, 88, 176, true},
    };
    EXPECT_EQ(Places(LayoutCommandButtons(game, 1u << CMD_LOAD)), none);
}

TEST_F(MapCommandTest, ATroopThatHasActedOffersOnlyLoadingAndAfterAMoveNeverLoading)
{
    fx.PlaceTroop(0, 0, FW_TANK, 2, ROW);
    EXPECT_NE(GetCommandWindowMask(game, 0, 0, 2, ROW, false, false) & ~(1u << CMD_LOAD), 0u);
    fx.Troop({0, 0}).flags |= TF_ACTED;
    // Compared for equality, not by bit, so a single further command offered to a troop that has
    // acted would fail here.
    EXPECT_EQ(GetCommandWindowMask(game, 0, 0, 2, ROW, false, false), 1u << CMD_LOAD);
    // The complement is computed as an int; the cast brings it back to 16 bits before it is
    // applied to the flags. The troop must be able to act again for the check after a move.
    fx.Troop({0, 0}).flags &= static_cast<uint16_t>(~TF_ACTED);
    // Column 3 is where the troop would end, while its record still says column 2: the mask is
    // computed for the hex passed in, not for the stored position.
    uint32_t after = GetCommandWindowMask(game, 0, 0, 3, ROW, true, true);
    EXPECT_EQ(after & 1u << CMD_LOAD, 0u);
    EXPECT_NE(after & 1u << CMD_END_ACTION, 0u);
}

TEST_F(MapCommandTest, ARouteOpensTheWindowAtItsEndAndASecondClickThereMovesTheTroop)
{
    fx.PlaceTroop(0, 0, FW_TANK, 1, ROW);
    PlanRoute({1, ROW}, {{3, ROW}});
    // The first click on column 3 only adds a leg. It takes a second click on the same hex to open
    // the window.
    EXPECT_EQ(logic.GetState(), MS_ROUTE);
    EXPECT_EQ(game.route.legs.size(), 1u);
    EXPECT_FALSE(ui.windowOpen);

    logic.OnActionClick(game, 3, ROW);
    EXPECT_EQ(logic.GetState(), MS_COMMAND_WINDOW);
    EXPECT_TRUE(ui.windowOpen);
    EXPECT_EQ(ui.windowHex, (HexPoint{3, ROW}));
    EXPECT_TRUE(ui.windowMoved);
    // Column 2 lies on the route, so it shows that opening the window wipes both the range and the
    // route drawing.
    EXPECT_EQ(game.GetHexMark(2, ROW) & (HM_MOVE_MARKS | HM_ROUTE), 0);

    // Another hex does nothing; the command hex carries out the move.
    logic.OnActionClick(game, 2, ROW);
    EXPECT_TRUE(ui.runs.empty());
    logic.OnActionClick(game, 3, ROW);
    ASSERT_EQ(ui.runs.size(), 1u);
    EXPECT_EQ(ui.runs[0].code, CMD_MOVE);
    EXPECT_EQ(ui.runs[0].target, (HexPoint{3, ROW}));
    // The path lists the hexes entered, ending with the target and without the starting hex: from
    // column 1 to column 3 it holds columns 2 and 3.
    EXPECT_EQ(ui.runs[0].path, (std::vector<HexPoint>{{2, ROW}, {3, ROW}}));
    EXPECT_FALSE(logic.IsActive());
    EXPECT_FALSE(ui.windowOpen);
    // The script passes the request on to the real rules, so the troop's own record must have
    // changed.
    EXPECT_EQ(fx.Troop({0, 0}).col, 3);
}

// The command state names whoever acted last, the computer's troop after its turn: the clicks and the
// selection list act for the country whose turn it is.
TEST_F(MapCommandTest, AClickActsForTheCountryWhoseTurnItIsNotForTheLastCommandsActor)
{
    fx.PlaceTroop(0, 0, FW_TANK, 1, ROW);
    fx.PlaceTroop(1, 0, FW_TANK, 8, ROW);
    // Order returns nullptr on success. Country 1's tank goes from column 8 to 7 and leaves
    // country 1 behind as the last actor, which is the state the following clicks must not be
    // misled by.
    ASSERT_EQ(Order(CMD_MOVE, 1, 0, {7, ROW}, 0, 0, {{7, ROW}}), nullptr);
    ASSERT_EQ(game.command.actingCountry, 1);

    logic.OnActionClick(game, 7, ROW);
    EXPECT_FALSE(logic.IsActive()) << "the other country's troop was selected";
    logic.OnActionClick(game, 1, ROW);
    ASSERT_TRUE(logic.IsActive()) << "the own troop was not selected";
    // Selecting writes the actor anew, so the stale value is gone once a troop has been selected.
    EXPECT_EQ(game.command.actingCountry, 0);
    // Without leaving command mode here, the later check that a pick keeps the logic inactive
    // would prove nothing.
    logic.CancelCommand(game);

    // Chosen from the selection list, the other country's troop is only shown.
    game.command.actingCountry = 1;
    // Being enabled is not the same as being selectable for command: the row can be chosen, but
    // the pick must leave the logic inactive.
    EXPECT_TRUE(IsPickEntryEnabled(game, PK_SELECT, MakePickEntry(1, 0)));
    logic.OnPick(game, PK_SELECT, MakePickEntry(1, 0));
    EXPECT_FALSE(logic.IsActive());
    logic.OnPick(game, PK_SELECT, MakePickEntry(0, 0));
    EXPECT_TRUE(logic.IsActive());
}

TEST_F(MapCommandTest, StepsBackTakeTheLastLegThenLeaveCommandMode)
{
    fx.PlaceTroop(0, 0, FW_TANK, 1, ROW);
    // The third leg repeats the second one's hex, so there are two legs and an open window at
    // column 3.
    PlanRoute({1, ROW}, {{2, ROW}, {3, ROW}, {3, ROW}});
    ASSERT_EQ(logic.GetState(), MS_COMMAND_WINDOW);

    logic.CancelCommandStep(game);   // window closed, leg to (3, ROW) taken back
    EXPECT_EQ(logic.GetState(), MS_ROUTE);
    EXPECT_FALSE(ui.windowOpen);
    EXPECT_EQ(game.route.legs.size(), 1u);
    EXPECT_EQ(logic.GetCommandHex(), (HexPoint{2, ROW}));
    logic.CancelCommandStep(game);
    EXPECT_TRUE(game.route.legs.empty());
    EXPECT_TRUE(logic.IsActive());
    // With no leg left to take back, the next step ends the command itself and clears the game's
    // progress flag.
    logic.CancelCommandStep(game);
    EXPECT_FALSE(logic.IsActive());
    EXPECT_EQ(game.command.inProgress, 0);

    // In place: the window at the troop's own hex, then a target state steps back to route planning.
    fx.PlaceTroop(1, 0, FW_TANK, 2, ROW);
    // Clicking the troop's own hex again opens the window without a leg, so it is reported as not
    // moved.
    PlanRoute({1, ROW}, {{1, ROW}});
    ASSERT_EQ(logic.GetState(), MS_COMMAND_WINDOW);
    EXPECT_FALSE(ui.windowMoved);
    logic.DispatchCommand(game, CMD_ATTACK);
    EXPECT_EQ(logic.GetState(), MS_ATTACK_TARGET);
    EXPECT_EQ(game.GetHexMark(2, ROW) & HM_TARGET, HM_TARGET);
    // Cancelling a target choice goes to route planning, not back to the command window, and
    // removes the target marks.
    logic.DispatchCommand(game, CMD_CANCEL);
    EXPECT_EQ(logic.GetState(), MS_ROUTE);
    EXPECT_EQ(game.GetHexMark(2, ROW) & HM_TARGET_MARKS, 0);
}

TEST_F(MapCommandTest, QuestionsOfTheDispatcherDecideWhetherTheCommandRuns)
{
    // setUp is a plain function pointer, so its lambdas cannot capture anything and get the
    // fixture game as an argument. stateAfter differs between refusals: a No to disbanding keeps
    // the window state, a No to capturing an ally's building steps back to the route.
    struct Case {
        const char* name;
        int code;
        void (*setUp)(FixtureGame&);
        std::deque<bool> answers;
        std::vector<std::string> asked;
        int runs;
        int32_t target1;
        int stateAfter;
    } cases[] = {
        {"disband the last troop, No", CMD_DISBAND, [](FixtureGame&) {}, {false},
         {"部隊を解散します。\n最後の部隊ですがよろしいですか？|解散確認"}, 0, 0, MS_COMMAND_WINDOW},
        {"disband the last troop, Yes", CMD_DISBAND, [](FixtureGame&) {}, {true},
         {"部隊を解散します。\n最後の部隊ですがよろしいですか？|解散確認"}, 1, 0, MS_NONE},
        {"disband one of two", CMD_DISBAND, [](FixtureGame& f) { f.PlaceTroop(0, 1, FW_TANK, 5, 5); }, {true},
         {"部隊を解散します。\nよろしいですか？|解散確認"}, 1, 0, MS_NONE},
        {"capture an ally's building, No", CMD_CAPTURE,
         [](FixtureGame& f) { f.AddBuilding(FT_CITY, 3, 1, ROW); }, {false},
         {"同盟国の建物を占領します。\n締結している全ての同盟が破棄されます。よろしいですか？|占領確認"}, 0, 0, MS_ROUTE},
        {"self-destruct of the last troop, No", CMD_SELF_DESTRUCT, [](FixtureGame&) {}, {false},
         {"自爆攻撃を行います。\n最後の部隊ですがよろしいですか？|確認"}, 0, 0, MS_COMMAND_WINDOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wording depends on how many troops country 0 has. Both slots are emptied first, or
        // the second troop of the "one of two" case would remain and the next case would no longer
        // concern the last troop.
        for (int slot = 0; slot < 2; ++slot)
            if (game.GetTroop(0, slot)->IsUsed())
                game.RemoveTroop(0, slot, false);
        fx.PlaceTroop(0, 0, FW_TANK, 1, ROW);
        c.setUp(fx);
        // A fresh script drops the previous case's records and unused answers. The answers must be
        // queued after this assignment, not before.
        ui = ScriptedUi();
        ui.answers = c.answers;
        PlanRoute({1, ROW}, {{1, ROW}});
        ASSERT_EQ(logic.GetState(), MS_COMMAND_WINDOW);
        logic.DispatchCommand(game, c.code);
        // The whole list is compared, so a missing, repeated or additional question fails as well
        // as a wrong text.
        EXPECT_EQ(ui.asked, c.asked);
        EXPECT_EQ(static_cast<int>(ui.runs.size()), c.runs);
        if (!ui.runs.empty()) {
            EXPECT_EQ(ui.runs[0].code, c.code);
            EXPECT_EQ(ui.runs[0].target1, c.target1);
            EXPECT_TRUE(ui.runs[0].path.empty());
        }
        EXPECT_EQ(logic.GetState(), c.stateAfter);
        // A refused command leaves the logic active, and the next case's first click would then go
        // into the old command instead of selecting.
        if (logic.IsActive())
            logic.CancelCommand(game);
        game.ClearHexMarks(0xFFFF);
    }
}

TEST_F(MapCommandTest, APactBorderIsAskedOncePerPartnerAndANoLeavesTheRouteAlone)
{
    // A pact is one bit for each partner, numbered by country, and is entered on both sides: bit 1
    // for country 0 and bit 0 for country 1.
    game.countryTables.countries[0].pactMask |= 1 << 1;
    game.countryTables.countries[1].pactMask |= 1 << 0;
    // Country 1's territory on columns 4 and 6..: the route leaves it and enters it again.
    for (int row = 0; row < HEIGHT; ++row)
        for (int col = 0; col < WIDTH; ++col)
            fx.Cell(col, row).territoryOwner = col == 4 || col >= 6 ? 2 : 1;
    fx.PlaceTroop(0, 0, FW_FIGHTER, 1, ROW);
    const std::string question = std::string(game.countryTables.countries[1].name) +
                                 " との国境を越えます。\n不戦協定が破棄されますが、よろしいですか？|確認";
    // No legs: this only selects the fighter, so the answer can be queued before the click that
    // crosses the border.
    PlanRoute({1, ROW}, {});
    ui.answers = {false};
    logic.OnActionClick(game, 4, ROW);
    EXPECT_EQ(ui.asked, std::vector<std::string>{question});
    EXPECT_TRUE(game.route.legs.empty());
    // A refused crossing is not remembered as agreed, so clicking the same hex again asks again.
    EXPECT_EQ(logic.GetPactCrossings(), 0);

    // Only one Yes is queued for two crossings. If entering the territory again at column 6 asked
    // once more, the empty queue would answer No and the second leg would be missing. The count of
    // two questions includes the one refused above.
    ui.answers = {true};
    logic.OnActionClick(game, 4, ROW);
    logic.OnActionClick(game, 7, ROW);
    EXPECT_EQ(ui.asked.size(), 2u);
    EXPECT_EQ(game.route.legs.size(), 2u);
    // Partners already agreed to are kept as a bit mask: country 1 gives 1 << 1, which is 2.
    EXPECT_EQ(logic.GetPactCrossings(), 1 << 1);

    // A new selection asks again.
    logic.CancelCommand(game);
    // Cancelling forgets the agreed partners, so the total rises from two questions to three.
    ui.answers = {true};
    PlanRoute({1, ROW}, {{4, ROW}});
    EXPECT_EQ(ui.asked.size(), 3u);
}

TEST_F(MapCommandTest, GroupModeRefusesTheTenthWaypoint)
{
    fx.PlaceTroop(0, 0, FW_FIGHTER, 1, ROW);
    // The group is begun, filled and confirmed before the command starts, and the acting country
    // and slot are set by hand because no click selects the troop here.
    game.BeginTroopGroup();
    game.AddTroopToGroup(0, 0);
    game.ConfirmTroopGroup();
    game.command.actingCountry = 0;
    game.command.actingSlot = 0;
    logic.BeginCommandForCurrentTroop(game);
    // Columns 2 and 3 alternate so that no click repeats the route's end, which would ask for the
    // window instead of a leg. Leg 0 goes to column 2, leg 1 to column 3, and leg 8 ends at column
    // 2.
    for (int leg = 0; leg < 9; ++leg)
        logic.OnActionClick(game, leg % 2 ? 3 : 2, ROW);
    ASSERT_EQ(game.route.legs.size(), 9u);
    EXPECT_TRUE(ui.notices.empty());
    // Column 3 differs from the current end, so this is a real tenth leg. Nine legs are eight
    // points passed through and a goal, which fits the number in the notice.
    logic.OnActionClick(game, 3, ROW);
    EXPECT_EQ(ui.notices, std::vector<std::string>{"オート移動では移動経由地点は８地点までしか設定できません。|注意"});
    EXPECT_EQ(game.route.legs.size(), 9u);
}

TEST_F(MapCommandTest, AnAttackAsksWhatItBreaksShowsTheFightAndHandsThePairToTheRules)
{
    game.countryTables.countries[0].pactMask |= 1 << 1;
    game.countryTables.countries[1].pactMask |= 1 << 0;
    // Seen from country 0, country 1 is a pact partner, country 2 an ally and country 3 an enemy.
    // A No to the question steps back to the route without a dialog; cancelling the dialog stays
    // at the target choice.
    struct Case {
        const char* name;
        int country;
        std::deque<bool> answers;
        int dialog;
        std::vector<std::string> asked;
        int dialogs;
        bool runs;
        int stateAfter;
    } cases[] = {
        {"an ally's troop, No", 2, {false}, 1,
         {"同盟国の部隊へ攻撃を行います。\n締結している全ての同盟が破棄されます。よろしいですか？|攻撃確認"}, 0, false, MS_ROUTE},
        {"a pact partner's troop, Yes, dialog cancelled", 1, {true}, 0,
         {std::string(game.countryTables.countries[1].name) + " の部隊へ攻撃を行います。\n不戦協定が破棄されますが、よろしいですか？|攻撃確認"},
         1, false, MS_ATTACK_TARGET},
        {"an enemy's troop, accepted", 3, {}, 1, {}, 1, true, MS_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target belongs to a different country in each case but stands on the same hex, so
        // the previous one has to go first.
        for (int country : {0, 1, 2, 3})
            if (game.GetTroop(country, 0)->IsUsed())
                game.RemoveTroop(country, 0, false);
        fx.PlaceTroop(0, 0, FW_TANK, 1, ROW);
        fx.PlaceTroop(c.country, 0, FW_INFANTRY, 2, ROW);
        ui = ScriptedUi();
        ui.answers = c.answers;
        ui.attackAnswer = c.dialog;
        PlanRoute({1, ROW}, {{1, ROW}});
        logic.DispatchCommand(game, CMD_ATTACK);
        ASSERT_EQ(logic.GetState(), MS_ATTACK_TARGET);
        // Taken before the confirmation, so the check after a cancelled dialog compares with the
        // marks that were really there.
        int marked = game.GetHexMark(2, ROW) & HM_TARGET_MARKS;
        logic.ConfirmAttack(game, c.country, 0);
        EXPECT_EQ(ui.asked, c.asked);
        EXPECT_EQ(static_cast<int>(ui.dialogPairs.size()), c.dialogs);
        EXPECT_EQ(logic.GetState(), c.stateAfter);
        if (c.stateAfter == MS_ATTACK_TARGET) {
            EXPECT_EQ(game.GetHexMark(2, ROW) & HM_TARGET_MARKS, marked);   // cancelled: the targets stay
        }
        ASSERT_EQ(ui.runs.size(), c.runs ? 1u : 0u);
        if (c.runs) {
            const CombatPairRecord& shown = ui.dialogPairs.back();
            EXPECT_EQ(ui.runs[0].code, CMD_ATTACK);
            // The target troop is packed with its country in the low 16 bits and its slot above
            // them: country 3, slot 0 gives 3.
            EXPECT_EQ(ui.runs[0].target1, c.country | 0 << 16);
            // The rules must get the armament that the dialog showed for the attacker, so the
            // request is compared with the recorded pair.
            EXPECT_EQ(ui.runs[0].target2, shown.sides[0].armamentSlot);
            EXPECT_EQ(+shown.sides[1].isTarget, 1);
            EXPECT_EQ(+shown.sides[0].col, 1);
        }
        if (logic.IsActive())
            logic.CancelCommand(game);
        game.ClearHexMarks(0xFFFF);
    }
}

TEST_F(MapCommandTest, AMissileShotBreaksThePactOnlyWhenEveryQuestionIsAnsweredYes)
{
    game.countryTables.countries[0].pactMask |= 1 << 1;
    game.countryTables.countries[1].pactMask |= 1 << 0;
    for (int row = 0; row < HEIGHT; ++row)
        for (int col = 6; col < WIDTH; ++col)
            fx.Cell(col, row).territoryOwner = 2;
    fx.PlaceTroop(0, 0, FW_FIGHTER, 1, ROW);
    fx.PlaceTroop(2, 0, FW_INFANTRY, 8, ROW);   // an ally's ground troop in the partner's territory
    PlanRoute({1, ROW}, {{1, ROW}});
    // The fighter's cruise missile slot: the only ready one.
    logic.DispatchCommand(game, CMD_FIRE);
    ASSERT_EQ(logic.GetState(), MS_FIRE_TARGET);
    // Marked by hand, so that the shot's questions are tested whatever range the fighter has.
    game.SetHexMark(8, ROW, HM_TARGET);

    ui.answers = {true, false};   // the territory Yes, the ally's troop No
    logic.ConfirmFire(game, 8, ROW);
    EXPECT_EQ(ui.asked.size(), 2u);
    // The first answer was Yes, yet the pact still stands: nothing is broken until the last
    // question is answered, so a later No leaves both treaties and the marked targets as they
    // were.
    EXPECT_TRUE(game.HasNonAggressionPact(0, 1));
    EXPECT_TRUE(game.IsAllied(0, 2));
    EXPECT_EQ(logic.GetState(), MS_FIRE_TARGET);
    EXPECT_NE(game.GetHexMark(8, ROW) & HM_TARGET, 0);
    EXPECT_TRUE(ui.runs.empty());

    ui.answers = {true, true};
    // The second attempt starts over and asks both questions again, hence two new answers. Now the
    // pact and the alliance both end before the request is checked.
    logic.ConfirmFire(game, 8, ROW);
    EXPECT_FALSE(game.HasNonAggressionPact(0, 1));
    EXPECT_FALSE(game.IsAllied(0, 2));
    EXPECT_EQ(game.GetHexMark(8, ROW) & HM_TARGET_MARKS, 0);
    EXPECT_EQ(ui.notices, std::vector<std::string>{});
    ASSERT_EQ(ui.runs.size(), 1u);
    // Two values share this number: 1 in the upper half and the missile's weapon id in the low 16
    // bits.
    EXPECT_EQ(ui.runs[0].target2, 1 << 16 | FW_MISSILE);
    EXPECT_EQ(ui.runs[0].code, CMD_FIRE);
    EXPECT_EQ(ui.runs[0].target1, PackHexLong({8, ROW}));
}

TEST_F(MapCommandTest, ADemolitionAsksAboutTheOwnerOrThePartnersGround)
{
    game.countryTables.countries[0].pactMask |= 1 << 1;
    game.countryTables.countries[1].pactMask |= 1 << 0;
    // Owners are stored as country number plus one, with 0 for nobody: 2 here is country 1, the
    // pact partner, and the ally's city below has 3 for country 2.
    fx.Cell(5, ROW).territoryOwner = 2;
    fx.Cell(6, ROW).territoryOwner = 2;
    fx.AddBuilding(FT_CITY, 3, 3, ROW);   // an ally's
    fx.AddBuilding(FT_CITY, 2, 4, ROW);   // the partner's
    fx.AddBuilding(FT_CITY, 0, 5, ROW);   // nobody's, in the partner's territory
    const std::string partner = game.countryTables.countries[1].name;
    // The column picks the question. Columns 3 and 4 ask about the building's owner, column 5
    // about the ground since nobody owns the city, and column 6, which has no building, names the
    // terrain.
    struct Case {
        int col;
        std::string question;
    } cases[] = {
        {3, "同盟国の建物を破壊します。\n締結している全ての同盟が破棄されます。よろしいですか？|破壊確認"},
        {4, partner + " の建物を破壊します。\n不戦協定が破棄されますが、よろしいですか？|破壊確認"},
        {5, "不戦協定領内で中立建物を破壊します。\n不戦協定が破棄されますが、よろしいですか？|破壊確認"},
        {6, std::string("不戦協定領内で") + fx.Terrain(FT_PLAINS).name + "を破壊します。\n不戦協定が破棄されますが、よろしいですか？|破壊確認"},
    };
    fx.PlaceTroop(0, 0, FW_ENGINEERS, 1, ROW);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        // The new script has no answers, so each question is declined.
        ui = ScriptedUi();
        PlanRoute({1, ROW}, {{1, ROW}});
        logic.ConfirmDestroy(game, c.col, ROW);   // No: one step back
        EXPECT_EQ(ui.asked, std::vector<std::string>{c.question});
        EXPECT_TRUE(ui.runs.empty());
        EXPECT_EQ(logic.GetState(), MS_ROUTE);
        logic.CancelCommand(game);
    }
}

TEST_F(MapCommandTest, AfterAnAirDropTheFirstCancelReopensTheDropHexWindowAndTheSecondTheDropTargets)
{
    fx.PlaceTroop(0, 0, FW_INFANTRY, 1, ROW);
    PlanRoute({1, ROW}, {{1, ROW}});
    logic.DispatchCommand(game, CMD_AIRDROP);
    EXPECT_EQ(logic.GetState(), MS_AIRDROP_TARGET);
    game.SetHexMark(5, ROW, HM_TARGET_3);   // a drop hex, whatever the troop's carrier allows
    logic.OnActionClick(game, 5, ROW);
    EXPECT_EQ(logic.GetState(), MS_AIRDROP_COMMAND);
    EXPECT_TRUE(ui.windowOpen && ui.windowAirDrop);
    EXPECT_EQ(ui.windowHex, (HexPoint{5, ROW}));

    logic.DispatchCommand(game, CMD_ATTACK);
    EXPECT_EQ(logic.GetState(), MS_ATTACK_TARGET);
    // Reset by hand, so that finding it true below can only come from the window being opened
    // again by the step back.
    ui.windowOpen = false;
    logic.CancelCommandStep(game);
    EXPECT_EQ(logic.GetState(), MS_AIRDROP_COMMAND);
    EXPECT_TRUE(ui.windowOpen && ui.windowAirDrop);
    logic.CancelCommandStep(game);
    EXPECT_EQ(logic.GetState(), MS_AIRDROP_TARGET);
    EXPECT_FALSE(ui.windowOpen);
    EXPECT_FALSE(logic.IsAirDrop());
    // The command hex returns from the drop hex in column 5 to the troop's own hex, and the air
    // drop state is dropped with it.
    EXPECT_EQ(logic.GetCommandHex(), (HexPoint{1, ROW}));
}

TEST_F(MapCommandTest, TheSelectionListEnablesRowsByModeAndOffersCargoOnlyWhereItMayBeChosen)
{
    fx.PlaceTroop(0, 0, FW_INFANTRY, 1, ROW);
    fx.PlaceTroop(0, 1, FW_INFANTRY, 2, ROW);
    fx.PlaceTroop(1, 0, FW_TANK, 3, ROW);
    game.command.actingCountry = 0;
    game.command.actingSlot = 0;
    const int32_t own = MakePickEntry(0, 1);
    const int32_t enemy = MakePickEntry(1, 0);
    const int32_t header = MakePickEntry(PICK_HEADER, 1);
    // An entry need not be a troop: this one carries a packed hex, which the follow mode accepts
    // and the select mode does not.
    const int32_t hex = MakePickEntry(PICK_HEX, PackHexWord({3, ROW}));
    struct Case {
        int mode;
        int32_t entry;
        bool enabled;
    } cases[] = {
        {PK_SELECT, own, true},         {PK_SELECT, enemy, true},      {PK_SELECT, header, false},
        {PK_SELECT, hex, false},        {PK_TARGET, enemy, true},      {PK_TARGET, header, false},
        {PK_REARM_SOURCE, own, true},   {PK_FOLLOW_TARGET, hex, true}, {PK_FOLLOW_TARGET, enemy, true},
        {PK_GROUP, own, true},          {PK_CARRIER, own, false},      {PK_CARRIER, MakePickEntry(0, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPickEntryEnabled(game, c.mode, c.entry), c.enabled) << c.mode << " " << std::hex << c.entry;
    // Once in the group, the same row that was enabled above can no longer be added again or
    // followed.
    game.AddTroopToGroup(0, 1);
    EXPECT_FALSE(IsPickEntryEnabled(game, PK_GROUP, own));
    EXPECT_FALSE(IsPickEntryEnabled(game, PK_FOLLOW_TARGET, own));
    EXPECT_EQ(GetPickStatusWidth(game), 25);
    fx.SetRule(45, 1);
    EXPECT_EQ(GetPickStatusWidth(game), 67);

    // A carrier of the acting country offers its cargo, never in the target or group lists; in the
    // carrier list the acting troop is left out of it.
    fx.PlaceTroop(0, 3, FW_TRANSPORT, 5, ROW);
    // Troop 0 becomes the cargo of carrier 3. As it is also the acting troop, the carrier list
    // leaves it out and has nothing to offer, while the selection list shows it.
    ASSERT_TRUE(fx.Board(0, 3, 0));
    const int32_t carrier = MakePickEntry(0, 3);
    EXPECT_TRUE(HasPickArrow(game, PK_SELECT, carrier));
    EXPECT_FALSE(HasPickArrow(game, PK_TARGET, carrier));
    EXPECT_FALSE(HasPickArrow(game, PK_GROUP, carrier));
    EXPECT_FALSE(HasPickArrow(game, PK_CARRIER, carrier));
    EXPECT_EQ(ListCargoEntries(game, PK_SELECT, carrier), std::vector<int32_t>{MakePickEntry(0, 0)});
    EXPECT_TRUE(ListCargoEntries(game, PK_CARRIER, carrier).empty());
    EXPECT_FALSE(HasPickArrow(game, PK_SELECT, own));
}

// A rearm from a hex is paid for: funds equal to the cost carry it to the rules, one less gives the
// notice and the command window back.
TEST_F(MapCommandTest, ARearmRunsWithFundsEqualToItsCostAndOneLessGivesTheNotice)
{
    fx.SetRule(RO_PAID_SUPPLY, 1);
    const HexPoint hex{2, ROW};
    fx.PlaceTroop(0, 0, FW_TANK, hex.col, hex.row);
    // The cost is asked from the game for pack 1, the same pack the script chooses, so the test
    // stays at the exact limit even if prices change. A cost of zero would make one less wrap
    // around when stored as unsigned funds.
    const int cost = game.ComputeRearmCost(0, 0, 1);
    ASSERT_GT(cost, 0);
    ui.rearmPack = 1;
    struct Case { int funds; bool runs; };
    for (const Case& c : {Case{cost, true}, Case{cost - 1, false}}) {
        SCOPED_TRACE(c.funds);
        game.countryTables.countries[0].funds = static_cast<uint32_t>(c.funds);
        ui.notices.clear();
        ui.runs.clear();
        // The troop's hex is also the only leg, so the window opens in place and no movement
        // precedes the rearm.
        PlanRoute(hex, {hex});
        ASSERT_EQ(logic.GetState(), MS_COMMAND_WINDOW);
        // Hidden beforehand, so the check after the funds notice shows that the logic brought the
        // window back.
        ui.windowShown = false;
        logic.RunRearm(game, PICK_HEX, PackHexWord(hex));
        const bool fundsNotice = std::count(ui.notices.begin(), ui.notices.end(), "軍資金が不足しています。|警告") == 1;
        EXPECT_EQ(fundsNotice, !c.runs);
        // Carried to the rules: run, or refused by them with their own notice.
        const bool refused = ui.notices.size() > (fundsNotice ? 1u : 0u);
        // With enough funds the request may still be refused by the rules for another reason. That
        // gives a notice other than the one about funds and counts as having reached them; with
        // one less, neither may happen.
        EXPECT_EQ(!ui.runs.empty() || refused, c.runs);
        if (!c.runs)
            EXPECT_TRUE(ui.windowShown);
        if (logic.IsActive())
            logic.CancelCommand(game);
    }
}
