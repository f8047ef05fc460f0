// A person's action phase on the data set's medium map under Xvfb, driven by clicks: a troop selected
// and its range drawn, a route leg, the unit command window with exactly the buttons the rules allow,
// the move carried out and drawn, and a right click stepping back.
#include "attack_confirm_dialog.h"
#include "command_availability.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "hex_marks.h"
#include "interface_graphics.h"
#include "map_command_ui.h"
#include "map_window.h"
#include "master_data_load.h"
#include "medium_map_screen.h"
#include "thread.h"
#include "unit_command_window.h"
#include "unit_pick_dialog.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

class MapCommandScreenTest : public MediumMapScreenTest {
protected:
    void SetUp() override
    {
        MediumMapScreenTest::SetUp();
        game.settings.troopCommandFix = 0;
        GameServices services = game.GetServices();
        services.mainWindow = &mainWindow;
        game.AttachServices(services);
    }
    void TearDown() override
    {
        MediumMapScreenTest::TearDown();
        GameServices services = game.GetServices();
        services.mainWindow = nullptr;   // the fake goes before the game
        game.AttachServices(services);
    }

    // The first troop on the map that may act, with free ground around it.
    bool FindActingTroop(int& country, int& slot)
    {
        for (country = 0; country < 8; ++country)
            for (slot = 0; slot < game.GetTroopCount(country); ++slot) {
                const TroopRecord* troop = game.GetTroop(country, slot);
                if (troop && troop->IsUsed() && troop->IsOnMap() && game.CanTroopAct(country, slot, false) &&
                    troop->col > 4 && troop->row > 4 && troop->col < game.GetMapWidth() - 4)
                    return true;
            }
        return false;
    }

    // A free neighbour of the selected troop's hex inside its range; (-1, -1) when none.
    HexPoint FreeNeighbourInRange(HexPoint start)
    {
        for (int direction = 0; direction < 6; ++direction) {
            HexPoint next = GetAdjacentHexIn(game.GetMapWidth(), game.GetMapHeight(), start.col, start.row, direction);
            std::vector<TroopRef> troops;
            if (next.col >= 0 && game.IsHexMarkedForMove(next.col, next.row) && game.GetHexTroops(next.col, next.row, troops) == 0)
                return next;
        }
        return {-1, -1};
    }

    FakeMainWindow mainWindow;

    void StartActionPhase(int country, const TroopRecord& troop) { StartPhase(FASE_ACTION, country, {troop.col, troop.row}); }
    // The action phase of the first troop that may act, with the view around it.
    bool StartWithActingTroop(int& country, int& slot)
    {
        if (!FindActingTroop(country, slot))
            return false;
        StartActionPhase(country, *game.GetTroop(country, slot));
        return !HasFatalFailure();
    }

    void Click(int col, int row, UINT down = WM_LBUTTONDOWN, UINT up = WM_LBUTTONUP)
    {
        POINT at = HexCentre(col, row);
        PostMessageA(map->GetHandle(), down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(at.x, at.y));
        PostMessageA(map->GetHandle(), up, 0, MAKELPARAM(at.x, at.y));
        PumpMessages(150);
    }
};

} // namespace

TEST_F(MapCommandScreenTest, ClicksSelectATroopPlanARouteOpenTheCommandWindowAndCarryOutTheMove)
{
    int country = 0;
    int slot = 0;
    ASSERT_TRUE(FindActingTroop(country, slot));
    TroopRecord& troop = *game.GetTroop(country, slot);
    const HexPoint start{troop.col, troop.row};
    StartActionPhase(country, troop);
    MapCommandLogic& logic = map->Commands().Logic();

    // A free neighbour in the range once the troop is selected.
    Click(start.col, start.row);
    ASSERT_TRUE(logic.IsActive());
    EXPECT_EQ(logic.GetState(), MS_ROUTE);
    const HexPoint goal = FreeNeighbourInRange(start);
    ASSERT_GE(goal.col, 0) << "no free neighbour in range";
    SaveWindowPicture(map->GetHandle(), ExecutableFolder() + "command_selected.bmp");
    const std::vector<COLORREF> goalMarked = HexPixels(goal.col, goal.row);

    // Leaving command mode clears the range: the same hex is drawn without its mark.
    Click(start.col, start.row, WM_RBUTTONDOWN, WM_RBUTTONUP);
    EXPECT_FALSE(logic.IsActive());
    const std::vector<std::string> calls = mainWindow.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "NotifyCommandModeEntered()"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "NotifyCommandModeLeft()"), 1);
    EXPECT_FALSE(game.IsHexMarkedForMove(goal.col, goal.row));
    const std::vector<COLORREF> goalPlain = HexPixels(goal.col, goal.row);
    EXPECT_NE(goalMarked, goalPlain) << "the range mark is not drawn";

    Click(start.col, start.row);
    ASSERT_TRUE(logic.IsActive());
    Click(goal.col, goal.row);
    EXPECT_EQ(game.route.legs.size(), 1u);
    Click(goal.col, goal.row);
    ASSERT_EQ(logic.GetState(), MS_COMMAND_WINDOW);
    HWND window = map->Commands().GetCommandWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    SaveWindowPicture(window, ExecutableFolder() + "command_window.bmp");
    SaveWindowPicture(map->GetHandle(), ExecutableFolder() + "command_route.bmp");

    // Exactly the buttons the rules allow at the route's end are enabled.
    uint32_t mask = GetCommandWindowMask(game, country, slot, goal.col, goal.row, true, false);
    int enabled = 0;
    for (const CommandButtonPlace& place : LayoutCommandButtons(game, mask)) {
        HWND button = GetDlgItem(window, place.id);
        ASSERT_NE(button, nullptr) << place.id;
        EXPECT_EQ(IsWindowEnabled(button) != FALSE, place.enabled) << place.tooltip;
        enabled += place.enabled ? 1 : 0;
    }
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, END_ACTION_BUTTON)));
    EXPECT_GE(enabled, 2);

    ClickDialogButton(window, END_ACTION_BUTTON);
    PumpUntil([&] { return !logic.IsActive(); }, 5000);
    PumpMessages(200);
    EXPECT_FALSE(logic.IsActive());
    EXPECT_EQ(map->Commands().GetCommandWindow(), nullptr);
    EXPECT_EQ((HexPoint{troop.col, troop.row}), goal);
    SaveWindowPicture(map->GetHandle(), ExecutableFolder() + "command_moved.bmp");
    EXPECT_NE(HexPixels(goal.col, goal.row), goalPlain) << "the troop is not drawn at its new hex";
    EXPECT_EQ(HexPixels(start.col, start.row).size(), goalPlain.size());
}

namespace {

// Two hostile troops of the map with the attacker placed beside the defender: the pair the map's
// attack would fill, where the attacker has two usable armaments of different hit rates.
bool FindFight(VRHCGame& game, CombatPairRecord& out, int& otherSlot)
{
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b) {
            if (a == b || !game.IsEnemy(a, b))
                continue;
            for (int sa = 0; sa < game.GetTroopCount(a); ++sa)
                for (int sb = 0; sb < game.GetTroopCount(b); ++sb) {
                    const TroopRecord* attacker = game.GetTroop(a, sa);
                    const TroopRecord* defender = game.GetTroop(b, sb);
                    if (!attacker || !defender || !attacker->IsUsed() || !defender->IsUsed() || !defender->IsOnMap())
                        continue;
                    HexPoint beside = GetAdjacentHexIn(game.GetMapWidth(), game.GetMapHeight(), defender->col,
                                                       defender->row, 0);
                    if (beside.col < 0)
                        continue;
                    CombatPairRecord pair{};
                    pair.SetAttacker(game, a, sa, beside.col, beside.row, 0);
                    pair.SetDefender(game, b, sb);
                    pair.ChooseWeapons(game);
                    pair.ComputeHitRates(game);
                    pair.sides[1].isTarget = 1;
                    const int used = pair.sides[0].armamentSlot;
                    const int usedHitRate = pair.sides[0].hitRate;
                    for (int slot = 0; slot < 5 && used >= 0; ++slot) {
                        if (slot == used || !CanUseAttackSlot(game, pair, 0, slot, 0))
                            continue;
                        CombatPairRecord changed = pair;
                        changed.sides[0].armamentSlot = static_cast<int16_t>(slot);
                        changed.ComputeHitRates(game);
                        if (changed.sides[0].hitRate != usedHitRate) {
                            out = pair;
                            otherSlot = slot;
                            return true;
                        }
                    }
                }
        }
    return false;
}

HWND FindAttackDialog()
{
    HWND dialog = FindWindowA("#32770", "");
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}

} // namespace

TEST_F(MapCommandScreenTest, TheAttackConfirmationRunsOnAWorkerThreadShowsBothSidesAndChangesTheWeapon)
{
    int country = 0;
    int slot = 0;
    ASSERT_TRUE(FindActingTroop(country, slot));
    StartActionPhase(country, *game.GetTroop(country, slot));
    CombatPairRecord pair{};
    int otherSlot = -1;
    ASSERT_TRUE(FindFight(game, pair, otherSlot)) << "no fight with two armaments on the map";
    const int firstSlot = pair.sides[0].armamentSlot;
    const int firstHitRate = pair.sides[0].hitRate;

    // As the turn thread asks: the dialog runs its own modal loop there while this thread pumps.
    std::atomic<int> answer{-2};
    std::thread worker([&] { answer = map->RunAttackConfirm(pair, 0, 0); });
    HWND dialog = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (dialog = FindAttackDialog()) != nullptr; }, 10000));
    PumpMessages(300);
    SaveWindowPicture(dialog, ExecutableFolder() + "attack_confirm.bmp");
    ASSERT_NE(GetDlgItem(dialog, ATTACK_WEAPON_BUTTON + otherSlot), nullptr);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, ATTACK_WEAPON_BUTTON + firstSlot)));
    // The two halves differ: each side's name and values are drawn on its own half.
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, ATTACK_PANEL_WIDTH);
    EXPECT_EQ(client.bottom, ATTACK_PANEL_HEIGHT);
    // The row in use is usable: its highlight strip (framed in light blue) lies under it on each side
    // that fires.
    const COLORREF highlightFrame = RGB(90, 170, 220);
    EXPECT_EQ(ScreenPixel(dialog, 8, 152 + 22 * firstSlot - 5), highlightFrame);
    const int defenderSlot = pair.sides[1].armamentSlot;
    if (defenderSlot >= 0)
        EXPECT_EQ(ScreenPixel(dialog, 308, 152 + 22 * defenderSlot - 5), highlightFrame);

    ClickDialogButton(dialog, ATTACK_WEAPON_BUTTON + otherSlot);
    PumpUntil([&] { return pair.sides[0].armamentSlot == otherSlot; }, 3000);
    PumpMessages(200);
    EXPECT_EQ(+pair.sides[0].armamentSlot, otherSlot);
    EXPECT_NE(+pair.sides[0].hitRate, firstHitRate);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, ATTACK_WEAPON_BUTTON + firstSlot)));
    SaveWindowPicture(dialog, ExecutableFolder() + "attack_confirm_weapon.bmp");

    ClickDialogButton(dialog, ATTACK_OK_BUTTON);
    ASSERT_TRUE(PumpUntil([&] { return answer != -2; }, 10000));
    worker.join();
    EXPECT_EQ(answer, 1);

    // A right click on the dialog cancels it.
    answer = -2;
    std::thread second([&] { answer = map->RunAttackConfirm(pair, 0, 0); });
    ASSERT_TRUE(PumpUntil([&] { return (dialog = FindAttackDialog()) != nullptr; }, 10000));
    PostMessageA(dialog, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(300, 200));
    PostMessageA(dialog, WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(300, 200));
    ASSERT_TRUE(PumpUntil([&] { return answer != -2; }, 10000));
    second.join();
    EXPECT_EQ(answer, 0);
}

TEST_F(MapCommandScreenTest, AnAttackChosenOnTheMapIsResolvedOnOkAndACancelKeepsTheTargets)
{
    int country = 0;
    int slot = 0;
    ASSERT_TRUE(FindActingTroop(country, slot));
    TroopRecord& troop = *game.GetTroop(country, slot);
    const HexPoint start{troop.col, troop.row};
    // An enemy troop moved beside it.
    HexPoint beside{-1, -1};
    for (int direction = 0; direction < 6 && beside.col < 0; ++direction) {
        HexPoint next = GetAdjacentHexIn(game.GetMapWidth(), game.GetMapHeight(), start.col, start.row, direction);
        std::vector<TroopRef> troops;
        if (next.col >= 0 && !game.GetBuildingAt(next.col, next.row) && game.GetHexTroops(next.col, next.row, troops) == 0)
            beside = next;
    }
    ASSERT_GE(beside.col, 0);
    int enemy = -1;
    int enemySlot = -1;
    for (int other = 0; other < 8 && enemy < 0; ++other)
        for (int s = 0; other != country && game.IsEnemy(country, other) && s < game.GetTroopCount(other); ++s) {
            const TroopRecord* candidate = game.GetTroop(other, s);
            const WeaponRecord* weapon = candidate && candidate->IsUsed() && candidate->IsOnMap()
                                             ? game.GetWeapon(candidate->weaponId)
                                             : nullptr;
            if (weapon && weapon->layer == game.GetWeapon(troop.weaponId)->layer) {
                enemy = other;
                enemySlot = s;
                break;
            }
        }
    ASSERT_GE(enemy, 0);
    TroopRecord& target = *game.GetTroop(enemy, enemySlot);
    const int layer = game.GetWeapon(target.weaponId)->layer;
    game.SetOccupant(target.col, target.row, layer, 0, 0);
    target.col = static_cast<uint8_t>(beside.col);
    target.row = static_cast<uint8_t>(beside.row);
    game.SetOccupant(beside.col, beside.row, layer, enemy + 1, enemySlot);
    StartActionPhase(country, troop);
    MapCommandLogic& logic = map->Commands().Logic();

    Click(start.col, start.row);
    Click(start.col, start.row);
    ASSERT_EQ(logic.GetState(), MS_COMMAND_WINDOW);
    PostMessageA(map->GetHandle(), UM_MAP_COMMAND, CMD_ATTACK, 0);
    PumpMessages(200);
    ASSERT_EQ(logic.GetState(), MS_ATTACK_TARGET);
    ASSERT_NE(game.GetHexMark(beside.col, beside.row) & HM_TARGET, 0) << "the enemy beside it is no target";

    {
        // The dialog runs inside the click; a right click on it declines.
        DialogDriver driver("", [](HWND dialog) {
            Sleep(300);
            PostMessageA(dialog, WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(10, 10));
        });
        Click(beside.col, beside.row);
        EXPECT_TRUE(driver.FoundDialog());
    }
    EXPECT_EQ(logic.GetState(), MS_ATTACK_TARGET);
    EXPECT_NE(game.GetHexMark(beside.col, beside.row) & HM_TARGET, 0);

    const int membersBefore = target.GetTotalStrength();
    {
        DialogDriver driver("", [](HWND dialog) {
            Sleep(300);
            ClickDialogButton(dialog, ATTACK_OK_BUTTON);
        });
        Click(beside.col, beside.row);
        EXPECT_TRUE(driver.FoundDialog());
    }
    PumpMessages(300);
    EXPECT_FALSE(logic.IsActive());
    EXPECT_TRUE(troop.HasFlag(TF_ACTED));
    SaveWindowPicture(map->GetHandle(), ExecutableFolder() + "command_attacked.bmp");
    EXPECT_EQ(+game.combatPair.sides[1].code, enemy);
    EXPECT_EQ(+game.combatPair.sides[1].slot, enemySlot);
    EXPECT_TRUE(!target.IsUsed() || target.GetTotalStrength() <= membersBefore);
}

TEST_F(MapCommandScreenTest, TheSelectionListChoosesARowAndARightClickOnTheMapClosesIt)
{
    int country = 0;
    int slot = 0;
    ASSERT_TRUE(FindActingTroop(country, slot));
    StartActionPhase(country, *game.GetTroop(country, slot));
    int other = -1;
    for (int s = 0; s < game.GetTroopCount(country) && other < 0; ++s)
        if (s != slot && game.GetTroop(country, s)->IsUsed())
            other = s;
    ASSERT_GE(other, 0);
    const std::vector<int32_t> first{MakePickEntry(PICK_HEADER, 1), MakePickEntry(country, slot),
                                     MakePickEntry(country, other)};
    int32_t chosen = 0;
    {
        DialogDriver driver("", [](HWND dialog) {
            Sleep(200);
            SaveWindowPicture(dialog, ExecutableFolder() + "unit_pick.bmp");
            // The header row is never clickable.
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, PICK_FIRST_ENTRY)));
            ClickDialogButton(dialog, PICK_FIRST_ENTRY + 2);
        });
        EXPECT_TRUE(map->Commands().PickEntry(PK_SELECT, first, {}, chosen));
        EXPECT_TRUE(driver.FoundDialog());
    }
    EXPECT_EQ(chosen, MakePickEntry(country, other));
    EXPECT_EQ(game.view.inputEnabled, 1);

    HWND mapWindow = map->GetHandle();
    {
        // A right button press on the map behind the list reaches the list's hook.
        DialogDriver driver("", [mapWindow](HWND) {
            Sleep(200);
            RECT box{};
            GetWindowRect(mapWindow, &box);
            SetCursorPos(box.left + 20, box.top + 20);
            mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
            mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
        });
        chosen = 0;
        EXPECT_FALSE(map->Commands().PickEntry(PK_SELECT, first, {}, chosen));
        EXPECT_TRUE(driver.FoundDialog());
    }
    EXPECT_EQ(chosen, 0);
}

namespace {

// Selects the troop and opens the unit command window on its own hex.
void OpenCommandWindowOnTroop(MapCommandLogic& logic, const std::function<void(int, int)>& click, const TroopRecord& troop)
{
    click(troop.col, troop.row);
    ASSERT_TRUE(logic.IsActive());
    click(troop.col, troop.row);
    ASSERT_EQ(logic.GetState(), MS_COMMAND_WINDOW);
}

} // namespace

// Ending a game's view and resetting it for the next game each close the command window and forget the
// command, so that the next click selects afresh.
TEST_F(MapCommandScreenTest, EndingOrResettingTheViewForgetsTheCommand)
{
    int country = 0;
    int slot = 0;
    ASSERT_TRUE(StartWithActingTroop(country, slot));
    const TroopRecord& troop = *game.GetTroop(country, slot);
    MapCommandLogic& logic = map->Commands().Logic();
    auto click = [this](int col, int row) { Click(col, row); };
    for (UINT message : {static_cast<UINT>(UM_MAP_END_GAME), static_cast<UINT>(UM_MAP_RESET)}) {
        SCOPED_TRACE(message);
        OpenCommandWindowOnTroop(logic, click, troop);
        ASSERT_NE(map->Commands().GetCommandWindow(), nullptr);
        qfCEvent done(0, TRUE);
        map->SetResetDoneEvent(&done);
        PostMessageA(map->GetHandle(), message, 0, 0);
        PumpMessages(200);
        EXPECT_EQ(map->Commands().GetCommandWindow(), nullptr);
        EXPECT_FALSE(logic.IsActive());
        EXPECT_EQ(logic.GetState(), MS_NONE);
        if (message == UM_MAP_END_GAME) {
            // The next game's view.
            PostMessageA(map->GetHandle(), UM_MAP_RESET, 0, 0);
            ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(done.handle, 0) == WAIT_OBJECT_0; }, 10000));
            PumpMessages(100);
        }
        game.FinishTroopCommand(0);
        game.command.inProgress = 0;
        // The first click selects the troop again instead of going into the old command.
        Click(troop.col, troop.row);
        EXPECT_TRUE(logic.IsActive());
        EXPECT_EQ(logic.GetState(), MS_ROUTE);
        Click(troop.col, troop.row, WM_RBUTTONDOWN, WM_RBUTTONUP);
        ASSERT_FALSE(logic.IsActive());
    }
}

// A command the rules refuse is reported and the command window comes back for another choice.
TEST_F(MapCommandScreenTest, ARefusedCommandShowsTheCommandWindowAgainAfterTheNotice)
{
    int country = 0;
    int slot = 0;
    ASSERT_TRUE(FindActingTroop(country, slot));
    const TroopRecord& troop = *game.GetTroop(country, slot);
    ASSERT_EQ(GetCommandWindowMask(game, country, slot, troop.col, troop.row, false, false) & (1u << CMD_TRANSFORM), 0u)
        << "the troop may transform";
    StartActionPhase(country, troop);
    MapCommandLogic& logic = map->Commands().Logic();
    OpenCommandWindowOnTroop(logic, [this](int col, int row) { Click(col, row); }, troop);
    HWND window = map->Commands().GetCommandWindow();
    ASSERT_NE(window, nullptr);
    MessageBoxScript::ClearTaken();
    // A transformation is carried out at once, and the rules refuse it for this troop.
    PostMessageA(map->GetHandle(), UM_MAP_COMMAND, CMD_TRANSFORM, 0);
    PumpMessages(200);
    const std::vector<MessageBoxRecord> boxes = MessageBoxScript::Taken();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, logic.GetLastRefusal());
    EXPECT_TRUE(logic.IsActive());
    EXPECT_EQ(map->Commands().GetCommandWindow(), window);
    EXPECT_TRUE(IsWindowVisible(window));
}

// An action-phase click selects only for the person whose turn it is, not delegated, and in a mail game
// only for the local player.
TEST_F(MapCommandScreenTest, ActionClicksSelectOnlyForTheLocalPersonsOwnTurn)
{
    int country = 0;
    int slot = 0;
    ASSERT_TRUE(FindActingTroop(country, slot));
    const TroopRecord& troop = *game.GetTroop(country, slot);
    game.countryTables.countries[country].control = CC_PERSON;
    StartActionPhase(country, troop);
    MapCommandLogic& logic = map->Commands().Logic();
    struct Case { const char* name; bool person, delegated, mail; int localMailCountry; bool selects; };
    const Case cases[] = {
        {"the person here", true, false, false, 0, true},
        {"a computer's country", false, false, false, 0, false},
        {"delegated to the computer", true, true, false, 0, false},
        {"the mail game's local side", true, false, true, country, true},
        {"another side of the mail game", true, false, true, (country + 1) % 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.countryTables.countries[country].control = c.person ? CC_PERSON : CC_COMPUTER;
        game.turnPlay.delegated = c.delegated;
        game.remotePlay.mailGame = c.mail;
        game.turn.state.localMailCountry = static_cast<uint16_t>(c.localMailCountry);
        Click(troop.col, troop.row);
        EXPECT_EQ(logic.IsActive(), c.selects);
        if (logic.IsActive()) {
            Click(troop.col, troop.row, WM_RBUTTONDOWN, WM_RBUTTONUP);
            ASSERT_FALSE(logic.IsActive());
        }
    }
    game.remotePlay.mailGame = 0;
    game.turnPlay.delegated = 0;
}

// Message 1134 blinks a troop's hex, centring the view on it when it is out of view; a troop code or
// slot that names no troop on the map changes nothing.
TEST_F(MapCommandScreenTest, BlinkingATroopCentresTheViewOnItsHex)
{
    int country = 0;
    int slot = 0;
    ASSERT_TRUE(StartWithActingTroop(country, slot));
    const TroopRecord& troop = *game.GetTroop(country, slot);
    ASSERT_TRUE(map->IsHexInView(troop.col, troop.row));
    // The view away from the troop.
    const int farCol = troop.col < game.GetMapWidth() / 2 ? game.GetMapWidth() - 1 : 0;
    const int farRow = troop.row < game.GetMapHeight() / 2 ? game.GetMapHeight() - 1 : 0;
    PostMessageA(map->GetHandle(), UM_MAP_SCROLL_TO, MAKEWPARAM(farCol, farRow), 0);
    PumpMessages(100);
    ASSERT_FALSE(map->IsHexInView(troop.col, troop.row)) << "the medium map fits the view";
    const MapViewGeometry away = map->Geometry();
    for (POINT bad : {POINT{99, slot}, POINT{country, -1}, POINT{country, 100000}}) {
        PostMessageA(map->GetHandle(), UM_MAP_BLINK_TROOP, static_cast<WPARAM>(bad.x), bad.y);
        PumpMessages(100);
        EXPECT_EQ(map->Geometry().c0, away.c0);
        EXPECT_EQ(map->Geometry().r0, away.r0);
    }
    PostMessageA(map->GetHandle(), UM_MAP_BLINK_TROOP, static_cast<WPARAM>(country), slot);
    PumpMessages(600);
    EXPECT_TRUE(map->IsHexInView(troop.col, troop.row));
    EXPECT_EQ(game.GetHexMark(troop.col, troop.row) & HM_BLINK, 0) << "the blink mark stays";
}

// With the floating panel, the pointer within half a hex of the map's panel side shows the panel and
// anywhere else hides it; a docked panel is left alone.
TEST_F(MapCommandScreenTest, ThePointerAtThePanelsEdgeOfTheMapShowsTheFloatingPanel)
{
    int country = 0;
    int slot = 0;
    ASSERT_TRUE(StartWithActingTroop(country, slot));
    RECT client{};
    GetClientRect(map->GetHandle(), &client);
    const int d = map->Geometry().d;
    struct Case { bool fixed, left; int x; int shown; };
    const Case cases[] = {
        {false, false, client.right - d / 2, 1},
        {false, false, client.right - d / 2 - 1, 0},
        {false, true, d / 2 - 1, 1},
        {false, true, d / 2, 0},
        {true, false, client.right - 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + (c.left ? " left" : " right") + (c.fixed ? " fixed" : ""));
        game.settings.fixedInfoPanel = c.fixed;
        game.settings.leftInfoPanel = c.left;
        mainWindow.infoPanelShown = -1;
        PostMessageA(map->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(c.x, client.bottom / 2));
        PumpMessages(50);
        EXPECT_EQ(mainWindow.infoPanelShown.load(), c.shown);
    }
    game.settings.fixedInfoPanel = 0;
    game.settings.leftInfoPanel = 0;
}

// The hover popup is drawn on the map, under any window over it: while the unit command window is open
// none is shown; once the window is gone the same pointer rest shows it.
TEST_F(MapCommandScreenTest, NoHoverPopupWhileTheUnitCommandWindowIsOpen)
{
    int country = 0;
    int slot = 0;
    ASSERT_TRUE(FindActingTroop(country, slot));
    TroopRecord& troop = *game.GetTroop(country, slot);
    const HexPoint start{troop.col, troop.row};
    game.settings.showQuickTroop = 1;
    game.settings.showQuickLand = 1;
    game.settings.showTimeQuickInfo = 5;
    StartActionPhase(country, troop);
    MapCommandLogic& logic = map->Commands().Logic();
    Click(start.col, start.row);
    ASSERT_TRUE(logic.IsActive());
    const HexPoint goal = FreeNeighbourInRange(start);
    ASSERT_GE(goal.col, 0) << "no free neighbour in range";
    Click(goal.col, goal.row);
    Click(goal.col, goal.row);
    ASSERT_EQ(logic.GetState(), MS_COMMAND_WINDOW);
    HWND window = map->Commands().GetCommandWindow();
    ASSERT_TRUE(window && IsWindowVisible(window));

    // A hex whose centre the command window leaves free, and whose popup would lie under it.
    auto restOn = [&](HexPoint hex) {
        const POINT centre = HexCentre(hex.col, hex.row);
        POINT screen = centre;
        ClientToScreen(map->GetHandle(), &screen);
        SetCursorPos(screen.x, screen.y);
        PostMessageA(map->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
        PumpMessages(20);
        return PumpUntil([&] { return map->IsQuickInfoShown(); }, 1500);
    };
    RECT covered{};
    GetWindowRect(window, &covered);
    HexPoint rest{-1, -1};
    for (int col = std::min(start.col, goal.col) - 3; col <= start.col && rest.col < 0; ++col) {
        const HexPoint hex{col, start.row};
        POINT screen = HexCentre(hex.col, hex.row);
        ClientToScreen(map->GetHandle(), &screen);
        if (game.IsOnMap(hex.col, hex.row) && WindowFromPoint(screen) == map->GetHandle() && screen.x < covered.left)
            rest = hex;
    }
    ASSERT_GE(rest.col, 0) << "no hex left of the command window";
    EXPECT_FALSE(restOn(rest)) << "a popup was drawn while the command window is open";
    SaveWindowPicture(map->GetHandle(), ExecutableFolder() + "command_window_no_popup.bmp");

    Click(start.col, start.row, WM_RBUTTONDOWN, WM_RBUTTONUP);
    PumpUntil([&] { return map->Commands().GetCommandWindow() == nullptr; }, 2000);
    ASSERT_EQ(map->Commands().GetCommandWindow(), nullptr);
    const POINT beside = HexCentre(rest.col, rest.row + 1);   // off the hex, so the rest counts anew
    PostMessageA(map->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(beside.x, beside.y));
    PumpMessages(50);
    EXPECT_TRUE(restOn(rest)) << "the same rest shows the popup without the command window";
}
