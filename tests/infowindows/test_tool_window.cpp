// The tool window under Xvfb: its default place right of the docked panel, the supply-line button with
// and without its rule, the end-of-phase buttons' clicks and the main window's state messages.
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "master_data_load.h"
#include "tool_window.h"
#include <gtest/gtest.h>

namespace {

class ToolWindowTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        DeleteIniFile();
        AllocateGameBuffers(game);
        game.settings.leftInfoPanel = 1;
        game.settings.playSe = 0;
        game.view.options.zoomSize = 1;
    }
    void TearDown() override
    {
        if (tool && IsWindow(tool->GetHandle()))
            DestroyWindow(tool->GetHandle());
        DeleteIniFile();
        DataFolderTest::TearDown();
    }
    void Open()
    {
        tool = new VRHCToolWindow(&parent);
        PumpMessages(50);
    }
    HWND Button(int id) { return GetDlgItem(tool->GetHandle(), id); }
    void Click(int id)
    {
        parent.received.clear();
        SendMessageA(tool->GetHandle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Button(id)));
        PumpMessages(30);
    }
    void PlayersActionPhase(bool productionRule)
    {
        game.rules.options[33] = productionRule ? 1 : 0;
        game.turn.state.phase = FASE_ACTION;
        game.command.waitingForPhase = 1;
    }

    RecordingWindow parent{800, 600};
    VRHCToolWindow* tool = nullptr;
};

} // namespace

TEST_F(ToolWindowTest, OpensRightOfTheDockedPanelWithTheSupplyButtonByRule)
{
    game.rules.options[38] = 0;
    Open();
    RECT window{};
    GetWindowRect(tool->GetHandle(), &window);
    POINT corner{window.left, window.top};
    ScreenToClient(parent.GetHandle(), &corner);
    EXPECT_EQ(corner.x, 216);
    EXPECT_EQ(corner.y, 0);
    EXPECT_FALSE(IsWindowVisible(Button(TB_SUPPLY_LINES)));
    // The zoom of the map shows pushed and takes no click; the others do.
    EXPECT_TRUE(tool->IsPushed(TB_ZOOM_32));
    EXPECT_FALSE(IsWindowEnabled(Button(TB_ZOOM_32)));
    EXPECT_TRUE(IsWindowEnabled(Button(TB_ZOOM_48)));
    // Not the player's turn: the end of production shows disabled, the end of action is hidden.
    EXPECT_FALSE(IsWindowVisible(Button(TB_END_ACTION)));
    EXPECT_TRUE(IsWindowVisible(Button(TB_END_PRODUCTION)));
    EXPECT_FALSE(IsWindowEnabled(Button(TB_END_PRODUCTION)));
    SaveWindowPicture(parent.GetHandle(), ExecutableFolder() + "tool_window.bmp");
    DestroyWindow(tool->GetHandle());
    tool = nullptr;
    game.rules.options[38] = 1;
    Open();
    EXPECT_TRUE(IsWindowVisible(Button(TB_SUPPLY_LINES)));
}

TEST_F(ToolWindowTest, EndOfPhaseClicks)
{
    PlayersActionPhase(true);
    Open();
    ASSERT_TRUE(IsWindowVisible(Button(TB_END_ACTION)));
    ASSERT_FALSE(IsWindowVisible(Button(TB_END_PRODUCTION)));
    // While a unit command is being set up (the map's selection sets the command running) the click does
    // nothing.
    game.command.inProgress = 1;
    Click(TB_END_ACTION);
    EXPECT_EQ(parent.Count(UM_MAIN_END_ACTION_PHASE), 0);
    EXPECT_TRUE(IsWindowEnabled(Button(TB_END_ACTION)));
    game.command.inProgress = 0;
    Click(TB_END_ACTION);
    EXPECT_EQ(parent.Count(UM_MAIN_END_ACTION_PHASE), 1);
    EXPECT_FALSE(IsWindowEnabled(Button(TB_END_ACTION)));

    // Without the production rule the action phase shows 1016, and it ends the action phase.
    PlayersActionPhase(false);
    SendMessageA(tool->GetHandle(), UM_TOOL_UPDATE_PHASE, 0, 0);
    ASSERT_FALSE(IsWindowVisible(Button(TB_END_ACTION)));
    ASSERT_TRUE(IsWindowEnabled(Button(TB_END_PRODUCTION)));
    Click(TB_END_PRODUCTION);
    EXPECT_EQ(parent.Count(UM_MAIN_END_ACTION_PHASE), 1);
    EXPECT_EQ(parent.Count(UM_MAIN_END_PRODUCTION_PHASE), 0);
}

// In a network game the computer's turn leaves the information buttons off, except on the host while a
// peer's abort request waits for its answer.
TEST_F(ToolWindowTest, TheInformationButtonsOfANetworkGameFollowTheHostFlag)
{
    game.turn.gameRunning = 1;
    game.remotePlay.participants.sessionActive = 1;
    game.turn.state.currentCountry = 1;
    game.countryTables.countries[1].control = CC_COMPUTER;
    game.turn.abortRequested = 1;
    Open();
    struct Case { bool host; bool abortPending; bool enabled; };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        game.remotePlay.participants.isHost = c.host;
        game.turn.abortRequested = c.abortPending;
        SendMessageA(tool->GetHandle(), UM_TOOL_UPDATE_INFO_BUTTONS, 0, 0);
        EXPECT_EQ(IsWindowEnabled(Button(TB_TROOP_LIST)) != FALSE, c.enabled) << c.host << c.abortPending;
    }
    game.remotePlay.participants.sessionActive = 0;
    game.remotePlay.participants.isHost = 0;
    game.turn.abortRequested = 0;
    game.turn.gameRunning = 0;
}

TEST_F(ToolWindowTest, ClicksAskTheMainWindowAndItsMessagesSetTheButtons)
{
    PlayersActionPhase(true);
    Open();
    struct Case {
        int id;
        UINT request;
    };
    for (Case c : {Case{TB_TROOP_LIST, UM_MAIN_TOGGLE_TROOP_LIST}, Case{TB_RULE_INFO, UM_MAIN_TOGGLE_RULE_INFO},
                   Case{TB_HEX_FRAME, UM_MAIN_TOGGLE_HEX_FRAME}, Case{TB_BORDERS, UM_MAIN_TOGGLE_BORDERS}}) {
        const bool before = tool->IsPushed(c.id);
        Click(c.id);
        EXPECT_EQ(parent.Count(c.request), 1) << c.id;
        EXPECT_NE(tool->IsPushed(c.id), before) << c.id;
    }
    Click(TB_ZOOM_48);
    ASSERT_NE(parent.Last(UM_MAIN_SET_VIEW_SCALE), nullptr);
    EXPECT_EQ(parent.Last(UM_MAIN_SET_VIEW_SCALE)->wParam, 48u);
    game.view.options.zoomSize = 2;
    SendMessageA(tool->GetHandle(), UM_TOOL_UPDATE_SCALE, 0, 0);
    EXPECT_FALSE(IsWindowEnabled(Button(TB_ZOOM_48)));
    EXPECT_TRUE(IsWindowEnabled(Button(TB_ZOOM_32)));
    EXPECT_FALSE(tool->IsPushed(TB_ZOOM_32));
    // A latch button acts only for a click it was drawn pressed for.
    Click(TB_NEXT_TROOP);
    EXPECT_EQ(parent.Count(UM_MAIN_NEXT_TROOP), 0);
    SendMessageA(tool->GetHandle(), UM_TOOL_WEAPON_LIST, 1, 0);
    EXPECT_TRUE(tool->IsPushed(TB_WEAPON_LIST));
    SendMessageA(tool->GetHandle(), UM_TOOL_COMMAND_STARTED, 0, 0);
    EXPECT_FALSE(IsWindowEnabled(Button(TB_END_ACTION)));
    SendMessageA(tool->GetHandle(), UM_TOOL_DISABLE_TURN_BUTTONS, 0, 0);
    EXPECT_FALSE(IsWindowEnabled(Button(TB_NEXT_BUILDING)));
    SendMessageA(tool->GetHandle(), WM_CLOSE, 0, 0);
    PumpMessages(20);
    EXPECT_EQ(parent.Count(UM_MAIN_CLOSE_TOOL), 1);
}
