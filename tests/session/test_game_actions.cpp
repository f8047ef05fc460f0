// The main window's game actions against a fixture game: the questions of the phase ends, what a
// surrender publishes and in which order, the function keys' view changes and the menu state applied
// to the real menu bar.
#include "fake_services.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "main_window_fixture.h"
#include "mail_action_log.h"
#include "main_window.h"
#include "map_sheets.h"
#include "message_box.h"
#include "resource.h"
#include "rule_option.h"
#include "ini.h"
#include "thread.h"
#include "tool_window_messages.h"
#include "troop_list_window.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr DWORD WAIT_MS = 5000;

class GameActionsTest : public MainWindowFixture {
protected:
    GameActionsTest() : MainWindowFixture(IDYES) {}
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        EnterLocalActionPhase();
        game().turnEvents.actionPhase = &actionEvent;
        game().turnEvents.productionPhase = &productionEvent;
        savedNetwork = game().services.network;
    }
    void TearDown() override
    {
        game().turnEvents.actionPhase = nullptr;
        game().turnEvents.productionPhase = nullptr;
        LeaveGame();
        game().services.network = savedNetwork;
        MainWindowFixture::TearDown();
    }

    VRHCGame& game() { return fixture.game; }
    void SetRule(int option, int value) { game().rules.options[option] = static_cast<uint8_t>(value); }
    bool Signalled(qfCEvent& event) { return WaitForSingleObject(event.handle, 0) == WAIT_OBJECT_0; }
    // A troop of the current country that can act gets a ready automatic-move order.
    void GiveReadyAutoMoveOrder()
    {
        for (int slot = 0; slot < game().GetTroopCount(0); ++slot) {
            TroopRecord* troop = game().GetTroop(0, slot);
            if (troop && troop->GetStatus() == 1 && game().CanTroopAct(0, slot, false)) {
                troop->autoMoveFlag = 1;
                break;
            }
        }
        ASSERT_TRUE(game().HasReadyAutoMoveTroop());
    }
    std::vector<std::string> Questions()
    {
        std::vector<std::string> texts;
        for (const MessageBoxRecord& box : MessageBoxScript::Taken())
            texts.push_back(box.text);
        return texts;
    }

    qfCEvent actionEvent{-1, FALSE};
    qfCEvent productionEvent{-1, FALSE};
    NetworkLink* savedNetwork = nullptr;
};

} // namespace

TEST_F(GameActionsTest, EndingTheActionPhaseAsksTheTurnEndAndThePendingAutomaticMoves)
{
    GiveReadyAutoMoveOrder();
    game().settings.showTurnEnd = 1;
    SetRule(RO_PRODUCTION, 0);
    MessageBoxScript::PushAnswer(IDYES);
    MessageBoxScript::PushAnswer(IDYES);
    SendMessageA(handle, WM_COMMAND, IDM_END_ACTION_PHASE, 0);
    EXPECT_EQ(Questions(), (std::vector<std::string>{"ターンを終了します。よろしいですか？",
                                                     "オート移動が実行されていません。\nターンを終了してもよろしいですか？"}));
    EXPECT_TRUE(Signalled(actionEvent));
    EXPECT_EQ(actionEvent.tag, 1);
}

TEST_F(GameActionsTest, WithProductionOnOnlyThePendingMovesAreAskedAndANoKeepsThePhase)
{
    GiveReadyAutoMoveOrder();
    game().settings.showTurnEnd = 1;
    SetRule(RO_PRODUCTION, 1);
    game().refresh.unchangedSinceSave = 1;
    MessageBoxScript::PushAnswer(IDNO);
    window->EndActionPhase();
    EXPECT_EQ(Questions(),
              (std::vector<std::string>{"オート移動が実行されていません。\nフェイズを終了してもよろしいですか？"}));
    EXPECT_FALSE(Signalled(actionEvent));
    EXPECT_EQ(game().refresh.unchangedSinceSave, 1);
}

namespace {

// The troop list's enable changes, each with the number of questions asked before it.
struct EnableChange {
    bool enabled;
    size_t questionsBefore;
    bool operator==(const EnableChange&) const = default;
};
std::vector<EnableChange>* enableChanges = nullptr;
HWND watchedTroopList = nullptr;

LRESULT CALLBACK WatchTroopListEnable(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && enableChanges && sent->hwnd == watchedTroopList && sent->message == WM_ENABLE)
        enableChanges->push_back({sent->wParam != 0, MessageBoxScript::Taken().size()});
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

// The questions of the action phase's end and of the surrender are asked with the troop list taking
// no input; it takes input again whatever the answer.
TEST_F(GameActionsTest, TheTroopListTakesNoInputWhileThePhaseEndAndTheSurrenderAsk)
{
    window->OpenChildWindow(CWK_TROOP_LIST);
    watchedTroopList = FindWindowA(VRHC_TROOPLISTWINDOW_CNAME, nullptr);
    ASSERT_TRUE(watchedTroopList);
    std::vector<EnableChange> changes;
    enableChanges = &changes;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, WatchTroopListEnable, nullptr, GetCurrentThreadId());
    game().settings.showTurnEnd = 1;
    SetRule(RO_PRODUCTION, 0);
    MessageBoxScript::PushAnswer(IDNO);
    window->EndActionPhase();
    MessageBoxScript::PushAnswer(IDNO);
    window->Surrender();
    UnhookWindowsHookEx(hook);
    enableChanges = nullptr;
    EXPECT_EQ(changes, (std::vector<EnableChange>{{false, 0}, {true, 1}, {false, 1}, {true, 2}}));
    EXPECT_TRUE(IsWindowEnabled(watchedTroopList));
    EXPECT_FALSE(Signalled(actionEvent));
    window->CloseChildWindow(CWK_TROOP_LIST);
}

// The relay the troop list shows a troop through puts it into the information panel; a slot past the
// troop table names nothing to centre on and is only handed to the panel.
TEST_F(GameActionsTest, ShowAndCentreUnitShowsTheTroopInThePanel)
{
    auto shown = [this](int country, int slot) {
        return PumpUntil(
            [&] {
                int c = -2, s = -2;
                window->GetPanelUnit(c, s);
                return c == country && s == slot;
            },
            WAIT_MS);
    };
    window->ShowAndCentreUnit(FX_TANK.country, FX_TANK.slot);
    EXPECT_TRUE(shown(FX_TANK.country, FX_TANK.slot));
    window->ShowAndCentreUnit(0, 100000);
    PumpMessages(100);
    EXPECT_TRUE(IsWindow(handle));
}

TEST_F(GameActionsTest, WithoutTheTurnEndSettingNothingIsAsked)
{
    game().settings.showTurnEnd = 0;
    SetRule(RO_PRODUCTION, 0);
    PostMessageA(handle, WM_COMMAND, IDM_END_PHASE_KEY, 0);   // F12 in the action phase
    EXPECT_TRUE(PumpUntil([&] { return Signalled(actionEvent); }, WAIT_MS));
    EXPECT_TRUE(Questions().empty());

    // In the production phase F12 ends that phase, asking first.
    game().settings.showTurnEnd = 1;
    game().turn.state.phase = FASE_PRODUCT;
    MessageBoxScript::PushAnswer(IDYES);
    PostMessageA(handle, WM_COMMAND, IDM_END_PHASE_KEY, 0);
    EXPECT_TRUE(PumpUntil([&] { return Signalled(productionEvent); }, WAIT_MS));
    EXPECT_EQ(Questions(), (std::vector<std::string>{"ターンを終了します。よろしいですか？"}));
}

// A double click on the tool window's phase-end button: the second click lands on the production
// phase's button, shown in the same place, and is ignored; so is a phase end that arrives while the
// phase changes. Later clicks end the phase as usual.
TEST_F(GameActionsTest, ADoubleClickOnThePhaseEndButtonEndsOnlyTheActionPhase)
{
    SetRule(RO_PRODUCTION, 1);
    game().settings.showTurnEnd = 0;
    SendMessageA(handle, UM_MAIN_END_ACTION_PHASE, 0, 0);
    ASSERT_TRUE(Signalled(actionEvent));
    // The turn thread has not woken yet: the phase still reads as the action phase.
    game().refresh.unchangedSinceSave = 1;
    window->EndActionPhase();
    EXPECT_EQ(game().refresh.unchangedSinceSave, 1);
    // The production phase waits when the second click comes.
    game().turn.state.phase = FASE_PRODUCT;
    game().turnEvents.productionPhase = &productionEvent;
    SendMessageA(handle, UM_MAIN_END_PRODUCTION_PHASE, 0, 0);
    EXPECT_FALSE(Signalled(productionEvent)) << "the double click ended the production phase";
    Sleep(GetDoubleClickTime() + 100);
    SendMessageA(handle, UM_MAIN_END_PRODUCTION_PHASE, 0, 0);
    EXPECT_TRUE(Signalled(productionEvent));
    EXPECT_TRUE(Questions().empty());
}

// Surrender from the Game menu: the person's country without a capital is out at once and, being the
// only person's, the game is over; the turn ends without the production phase, as the peers are told.
TEST_F(GameActionsTest, SurrenderFromTheMenuEndsTheTurnAndPutsACountryWithoutCapitalOutOfPlay)
{
    SetRule(RO_PRODUCTION, 1);
    ASSERT_FALSE(game().HasIntactCapital(0));
    MessageBoxScript::PushAnswer(IDYES);
    SendMessageA(handle, WM_COMMAND, IDM_SURRENDER, 0);
    EXPECT_EQ(Questions(), (std::vector<std::string>{"降伏します。よろしいですか？"}));
    EXPECT_TRUE(Signalled(actionEvent));
    EXPECT_TRUE(game().turn.state.surrenderMask & 1);
    EXPECT_EQ(game().countryTables.countries[0].endState, 111);
    EXPECT_EQ(game().countryTables.countries[0].status, 2);
    EXPECT_NE(game().turn.state.gameOver, 0);
    EXPECT_EQ(game().command.turnSurrendered, 1) << "the production phase would follow";
}

TEST_F(GameActionsTest, SurrenderPublishesItselfThenThePhaseEndsInOrder)
{
    FakeNetworkLink network;
    game().services.network = &network;
    game().remotePlay.participants.sessionActive = 1;
    // Minimised, the surrender's announcement is not shown.
    ShowWindow(handle, SW_MINIMIZE);
    MessageBoxScript::PushAnswer(IDYES);
    window->Surrender();
    EXPECT_EQ(Questions(), (std::vector<std::string>{"降伏します。よろしいですか？"}));
    std::vector<int> codes;
    for (const std::vector<uint8_t>& action : network.actions)
        codes.push_back(action.empty() ? -1 : action[0]);
    EXPECT_EQ(codes, (std::vector<int>{MA_SURRENDER, MA_PHASE_END, MA_PHASE_END}));
    EXPECT_TRUE(game().turn.state.surrenderMask & 1);
    EXPECT_TRUE(Signalled(actionEvent));

    // In the production phase only that phase's end follows the surrender.
    network.actions.clear();
    game().turn.state.phase = FASE_PRODUCT;
    game().command.waitingForPhase = 1;
    MessageBoxScript::PushAnswer(IDYES);
    window->Surrender();
    codes.clear();
    for (const std::vector<uint8_t>& action : network.actions)
        codes.push_back(action[0]);
    EXPECT_EQ(codes, (std::vector<int>{MA_SURRENDER, MA_PHASE_END}));
    EXPECT_TRUE(Signalled(productionEvent));
    game().remotePlay.participants.sessionActive = 0;

    // Refused, nothing is published and the phase goes on.
    network.actions.clear();
    MessageBoxScript::PushAnswer(IDNO);
    window->Surrender();
    EXPECT_TRUE(network.actions.empty());
    EXPECT_FALSE(Signalled(productionEvent));
}

TEST_F(GameActionsTest, FunctionKeysChangeTheViewOnlyWhileAGameRuns)
{
    game().view.options.zoomSize = 1;
    game().view.options.smallMasks[MVO_JAMMING] = 0;
    game().settings.mapOnLabel = 0;
    game().settings.mapOnWinLabel = 1;
    SendMessageA(handle, WM_COMMAND, IDM_NEXT_AREA_OVERLAY, 0);
    EXPECT_EQ(game().view.options.smallMasks[MVO_JAMMING], 4);
    SendMessageA(handle, WM_COMMAND, IDM_CYCLE_LABELS, 0);
    EXPECT_EQ(game().settings.mapOnLabel, 0);
    EXPECT_EQ(game().settings.mapOnWinLabel, 0);
    // F11 needs the interception rule.
    SetRule(RO_INTERCEPTION, 0);
    SendMessageA(handle, WM_COMMAND, IDM_NEXT_INTERCEPT_OVERLAY, 0);
    EXPECT_EQ(game().view.options.smallMasks[MVO_INTERCEPTION], 0);
    SetRule(RO_INTERCEPTION, 1);
    SendMessageA(handle, WM_COMMAND, IDM_NEXT_INTERCEPT_OVERLAY, 0);
    EXPECT_EQ(game().view.options.smallMasks[MVO_INTERCEPTION], 4);
    // The sight layer items flip their bit.
    const uint8_t sight = game().view.options.layerMasks[MVL_SIGHT];
    SendMessageA(handle, WM_COMMAND, IDM_SIGHT_GROUND, 0);
    EXPECT_EQ(game().view.options.layerMasks[MVL_SIGHT], sight ^ (1 << 3));

    game().turn.gameRunning = 0;
    SendMessageA(handle, WM_COMMAND, IDM_NEXT_AREA_OVERLAY, 0);
    EXPECT_EQ(game().view.options.smallMasks[MVO_JAMMING], 4);
}

TEST_F(GameActionsTest, TheWebPageWithoutAConfiguredAddressOnlyShowsTheNotice)
{
    qfCIniEntry(INI_ENVIRONMENT, "WebPage").WriteString("file:///C:/windows/notepad.exe");
    SendMessageA(handle, WM_COMMAND, IDM_WEB_PAGE, 0);
    const std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "インターネットに接続されていません。");
    EXPECT_EQ(boxes[0].caption, "注意");
    qfCIniEntry(INI_ENVIRONMENT, "WebPage").WriteString("");
}

TEST_F(GameActionsTest, OpeningTheGamePopupRebuildsItForTheLocalActionPhase)
{
    SetRule(RO_PRODUCTION, 1);
    SetRule(RO_SUPPLY_PHASE, 1);
    HMENU bar = GetMenu(handle);
    ASSERT_TRUE(bar);
    HMENU gamePopup = GetSubMenu(bar, 5);
    SendMessageA(handle, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(gamePopup), MAKELPARAM(5, 0));
    std::vector<int> ids;
    for (int i = 0; i < GetMenuItemCount(gamePopup); ++i)
        ids.push_back(static_cast<int>(GetMenuItemID(gamePopup, i)));
    EXPECT_EQ(ids, (std::vector<int>{IDM_DELEGATE_TURN, 0, IDM_END_ACTION_PHASE, 0, IDM_CHANGE_PLAYER, 0, IDM_SURRENDER}));
    char text[64] = {};
    GetMenuStringA(gamePopup, IDM_END_ACTION_PHASE, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "行動ﾌｪｲｽﾞ終了(&E)\tF12");

    // The File popup greys saving while a command runs.
    game().command.inProgress = 1;
    HMENU file = GetSubMenu(bar, 0);
    SendMessageA(handle, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), MAKELPARAM(0, 0));
    EXPECT_TRUE(GetMenuState(file, IDM_SAVE_AS, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(file, IDM_MODE_SWITCH, MF_BYCOMMAND) & MF_GRAYED);
    game().command.inProgress = 0;
    SendMessageA(handle, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), MAKELPARAM(0, 0));
    EXPECT_FALSE(GetMenuState(file, IDM_SAVE_AS, MF_BYCOMMAND) & MF_GRAYED);

    // The View popup keeps its first three items and gets a troop-layer submenu while a game runs.
    HMENU view = GetSubMenu(bar, 4);
    SendMessageA(handle, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), MAKELPARAM(4, 0));
    EXPECT_EQ(GetMenuItemID(view, 0), static_cast<UINT>(IDM_SCALE_LARGE));
    HMENU troops = nullptr;
    for (int i = 0; i < GetMenuItemCount(view) && !troops; ++i)
        troops = GetSubMenu(view, i);
    ASSERT_TRUE(troops);
    EXPECT_EQ(GetMenuItemID(troops, 0), static_cast<UINT>(IDM_TROOP_VERY_HIGH));
    SendMessageA(handle, WM_EXITMENULOOP, 0, 0);
}

namespace {

// Picks the item for the country in the change-player dialog, then OK.
std::unique_ptr<DialogDriver> ChooseInChangePlayer(int country, int item)
{
    return std::make_unique<DialogDriver>("ﾌﾟﾚｲﾔｰ変更", [country, item](HWND dialog) {
        Sleep(100);
        SendDlgItemMessageA(dialog, 1008 + country, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1006, BN_CLICKED), 0);
    });
}

} // namespace

TEST_F(GameActionsTest, HandingThePersonsCountryToTheComputerEndsTheWaitAndMovesTheViewpoint)
{
    for (int c = 0; c < COUNTRY_COUNT; ++c)
        game().countryTables.countries[c].control = CC_OUT_OF_PLAY;
    game().countryTables.countries[0].control = CC_PERSON;
    game().countryTables.countries[0].status = CS_ALIVE;
    game().countryTables.countries[1].control = CC_PERSON;
    game().countryTables.countries[1].status = CS_ALIVE;
    game().turn.state.viewpointCountry = 0;
    game().view.inputEnabled = 1;
    auto toComputer = ChooseInChangePlayer(0, 1);
    window->ChangePlayer();
    EXPECT_EQ(game().countryTables.countries[0].control, CC_COMPUTER);
    EXPECT_TRUE(Signalled(actionEvent)) << "the waiting action phase is released for the computer";
    EXPECT_EQ(actionEvent.tag, 0);
    EXPECT_EQ(game().turn.state.viewpointCountry, 1) << "the next country a person plays";
    EXPECT_EQ(game().view.inputEnabled, 1) << "map input comes back after the dialog";

    // With the computer stopped, a country it played that a person takes over becomes the viewpoint and
    // the computer's wait is released.
    qfCEvent aiWait{-1, FALSE};
    game().turnEvents.aiWait = &aiWait;
    game().turn.abortRequested = 1;
    auto toPerson = ChooseInChangePlayer(0, 0);
    window->ChangePlayer();
    EXPECT_EQ(game().countryTables.countries[0].control, CC_PERSON);
    EXPECT_EQ(game().turn.state.viewpointCountry, 0);
    EXPECT_TRUE(Signalled(aiWait));
    EXPECT_EQ(game().command.aiAnswer, 4);
    EXPECT_EQ(game().turn.abortRequested, 0);
    game().turnEvents.aiWait = nullptr;
}
