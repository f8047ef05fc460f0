// VRHCMainWindow: the game actions of the Game menu, the function keys and the tool and progress
// windows: ending phases, surrender, supply and automatic moves, stopping and resuming the computer,
// delegating the turn, and the alliances (a network game's in main_window_alliances.cpp).
#include "auto_move_set_window.h"
#include "captioned_message_dialog.h"
#include "developer_switch.h"
#include "dialog_helpers.h"
#include "game.h"
#include "hex_grids.h"
#include "mail_action_log.h"
#include "main_window.h"
#include "map_window.h"
#include "menu_state.h"
#include "resource.h"
#include "rule_option.h"
#include "setup_dialogs.h"
#include "think_progress_window.h"
#include "tool_window.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

namespace {

// Yes/No with caption "確認"; the troop list is disabled by the caller where the question asks for it.
bool AskYes(VRHCMainWindow& window, const char* text)
{
    return MessageBoxWithMapInputOff(window.game, window.GetHandle(), text, "確認", MB_YESNO) == IDYES;
}

// Actions are passed on only to the other players of a mail or network game.
bool PublishesActions(const VRHCGame& game)
{
    // The mail flag counts only while a game is running; a network game counts by itself. In a
    // purely local game this is false and nothing is published.
    return (game.turn.gameRunning && game.remotePlay.mailGame) || game.IsNetworkGame();
}

bool LocalPhaseWaits(const VRHCGame& game, int phase)
{
    // All three have to hold: a running game, a turn waiting for the player's orders, and the
    // phase asked about.
    return game.turn.gameRunning && game.command.waitingForPhase && game.turn.state.phase == phase;
}

// The turn thread still waits for the end of this phase: its event is there until the first signal.
// A request between that signal and the next phase's wait belongs to the phase being left.
bool PhaseEndOpen(VRHCGame& game, int phase)
{
    // The lock is held across both tests, so the event and the waiting state are judged together.
    // Any phase other than FASE_ACTION is matched against the production event.
    std::lock_guard<std::mutex> guard(game.command.phaseLock);
    const qfCEvent* slot = phase == FASE_ACTION ? game.turnEvents.actionPhase : game.turnEvents.productionPhase;
    return LocalPhaseWaits(game, phase) && slot != nullptr;
}

// The pattern with its one "%s" replaced by text.
std::string FormatWith(const char* pattern, const std::string& text)
{
    // The pattern has to hold exactly one "%s". A result longer than 511 bytes is cut to fit, and
    // snprintf still terminates it.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, text.c_str());
    return buffer;
}

std::string CountryName(const VRHCGame& game, int country)
{
    // strnlen stops at the size of the field, so a name that fills it without a terminator is not
    // read past its end. The country has to be a valid index.
    const char* name = game.countryTables.countries[country].name;
    return std::string(name, strnlen(name, sizeof game.countryTables.countries[country].name));
}

} // namespace

void VRHCMainWindow::PostToToolWindow(UINT message, WPARAM wParam) { children.Post(CWK_TOOL, message, wParam); }

void VRHCMainWindow::RedrawWholeMap()
{
    // Marks every hex before asking for the refresh, which is posted and not drawn here.
    if (game.hexBitGrid)
        game.hexBitGrid->SetAll();
    if (VRHCMapWindow* map = VRHCMapWindow::Current())
        map->PostRefresh(nullptr);
}

// Ends the phase only after up to two questions. With production on, the turn goes on afterwards,
// so the end-of-turn question is left out. With production off, showTurnEnd at 1 and a troop ready
// to auto-move, both are asked, and a no to the first skips the second.
void VRHCMainWindow::EndActionPhase()
{
    if (!PhaseEndOpen(game, FASE_ACTION))
        return;
    const bool production = game.GetRuleOption(RO_PRODUCTION) != 0;
    bool go = true;
    EnableTroopList(false);
    if (!production && game.settings.showTurnEnd == 1)
        go = AskYes(*this, "ターンを終了します。よろしいですか？");
    if (go && game.HasReadyAutoMoveTroop())
        go = AskYes(*this, FormatWith("オート移動が実行されていません。\n%sを終了してもよろしいですか？",
                                      production ? "フェイズ" : "ターン")
                               .c_str());
    // The end is published before the event is signalled, because the signal lets the turn thread
    // go on to what comes next.
    if (go) {
        game.refresh.unchangedSinceSave = 0;
        if (PublishesActions(game))
            game.PublishActionPhaseEnd();
        game.SignalActionEvent(1);
    } else {
        // The button was greyed when the request was made, so a refusal has to bring it back.
        // Which one depends on the production rule, the same test EndActionPhaseFromMenu uses to
        // grey it.
        PostToToolWindow(production ? UM_TOOL_ENABLE_END_ACTION : UM_TOOL_ENABLE_END_PRODUCTION);
    }
    EnableTroopList(true);
}

void VRHCMainWindow::EndProductionPhase()
{
    if (!PhaseEndOpen(game, FASE_PRODUCT))
        return;
    game.refresh.unchangedSinceSave = 0;
    // The question is asked only when the setting wants it; otherwise the phase ends at once. On a
    // no, the greyed button is enabled again and nothing is published or signalled.
    if (game.settings.showTurnEnd == 1 && !AskYes(*this, "ターンを終了します。よろしいですか？")) {
        PostToToolWindow(UM_TOOL_ENABLE_END_PRODUCTION);
        return;
    }
    if (PublishesActions(game))
        game.PublishProductionPhaseEnd();
    game.SignalProductionEvent(1);
}

void VRHCMainWindow::EndPhaseFromButton(bool production)
{
    // The second click of a double click lands on the next phase's button, shown in the same place:
    // it is not an order to end that phase too. The button it greyed comes back.
    const DWORD now = GetTickCount();
    // Zero means no click has been taken yet. With a double-click time of 500 ms and a click taken
    // at 10000, one at 10200 is ignored and one at 10600 counts. The unsigned difference survives
    // the tick counter's wrap: from 0xFFFFFF00 to 0x64 it is still 356.
    if (phaseButtonTakenAt && now - phaseButtonTakenAt < GetDoubleClickTime()) {
        PostToToolWindow(UM_TOOL_UPDATE_PHASE);
        return;
    }
    // Stamped before the phase is ended, so the time spent in a question counts too. An ignored
    // click does not reach this line and therefore does not extend the interval.
    phaseButtonTakenAt = now;
    if (production)
        EndProductionPhase();
    else
        EndActionPhase();
}

void VRHCMainWindow::EndPhaseByKey()
{
    // The key can arrive at any time, so it is ignored while no phase waits, while a command is in
    // progress and while the troop group mode is on.
    if (!game.turn.gameRunning || !game.command.waitingForPhase || game.command.inProgress || game.troopGroup.mode)
        return;
    // A key press greys no button by itself, so it is done here. The post goes out before the
    // phase is ended, so that an enable posted after a refusal arrives later and wins.
    if (game.turn.state.phase == FASE_ACTION) {
        PostToToolWindow(game.GetRuleOption(RO_PRODUCTION) ? UM_TOOL_DISABLE_END_ACTION : UM_TOOL_DISABLE_END_PRODUCTION);
        EndActionPhase();
    } else {
        PostToToolWindow(UM_TOOL_DISABLE_END_PRODUCTION);
        EndProductionPhase();
    }
}

void VRHCMainWindow::Surrender()
{
    if (!game.turn.gameRunning || !game.command.waitingForPhase)
        return;
    game.refresh.unchangedSinceSave = 0;
    EnableTroopList(false);
    const bool yes = AskYes(*this, "降伏します。よろしいですか？");
    EnableTroopList(true);
    if (!yes)
        return;
    // Taken before ApplySurrender; both the publishing and the signal below go by this phase.
    const bool action = game.turn.state.phase == FASE_ACTION;
    game.ApplySurrender(game.turn.state.currentCountry);
    if (PublishesActions(game)) {
        game.PublishAction({}, 0, MA_SURRENDER, 0, 0, 0, 0);
        // A surrender in the action phase also gives up the production phase after it, so both
        // ends are published; in the production phase only the second is.
        if (action)
            game.PublishActionPhaseEnd();
        game.PublishProductionPhaseEnd();
    }
    if (action) {
        // Set before the signal, so the turn thread finds it when it wakes.
        game.command.turnSurrendered = 1;
        game.SignalActionEvent(1);
    } else {
        game.SignalProductionEvent(1);
    }
}

void VRHCMainWindow::SupplyAll()
{
    if (!LocalPhaseWaits(game, FASE_ACTION) || game.command.inProgress)
        return;
    game.refresh.unchangedSinceSave = 0;
    game.AutoSupplyCurrentCountry();
    // The whole supply run goes out as one action, not one for each troop.
    if (PublishesActions(game))
        game.PublishAction({}, 0, MA_AUTO_SUPPLY, 0, 0, 0, 0);
    ReshowUnitInPanel();
    RefreshTroopLists(0);
    RefreshCountryViews();
    RefreshBattleResults();
}

void VRHCMainWindow::RunAutoMove()
{
    if (!LocalPhaseWaits(game, FASE_ACTION) || game.command.inProgress || game.troopGroup.mode)
        return;
    game.refresh.unchangedSinceSave = 0;
    // The orders may touch many views at once, so the panel, the troop lists, the country views,
    // the results, the history and the conditions are all refreshed afterwards.
    game.RunAutoMoveOrders();
    RefreshInfoPanel();
    ReshowUnitInPanel();
    ReshowHexInPanel();
    RefreshTroopLists(0);
    RefreshCountryViews();
    RefreshBattleResults();
    RefreshHistory();
    RefreshConditionInfo();
    PostToAutoMoveWindow(UM_AUTOMOVE_SYNC);
}

void VRHCMainWindow::StopComputer()
{
    // A running fight is not interrupted: the stop is only noted in the combat state, and a close
    // noted earlier is withdrawn.
    if (game.combat.running) {
        game.combat.deferredAbort = 1;
        game.combat.deferredClose = 0;
        return;
    }
    // A second stop request finds abortRequested set and does nothing, so the abort is requested
    // once.
    if (aiProgressWindow && !game.turn.abortRequested) {
        PostMessageA(aiProgressWindow->GetHandle(), UM_THINK_SHOW_RESUME, 0, 0);
        game.RequestAbort();
    }
}

// The menu command passes 1 and the UM_MAIN_RESUME message 0. Only 1 makes the progress window
// show its stop button again.
void VRHCMainWindow::ResumeAfterStop(int flag)
{
    game.refresh.unchangedSinceSave = 0;
    int release = 0;
    const int current = game.turn.state.currentCountry;
    // The range test comes first, because current may lie outside the country table. A country
    // played by a person also gets its views shown before the wait is released.
    if (current < COUNTRY_COUNT && game.countryTables.countries[current].control == CC_PERSON) {
        ShowCountryViews(current);
        release = 4;
    }
    if (game.turn.abortRequested) {
        game.ReleaseAiWait(release);
        if (flag == 1 && aiProgressWindow)
            PostMessageA(aiProgressWindow->GetHandle(), UM_THINK_SHOW_STOP, 0, 0);
    }
}

void VRHCMainWindow::DelegateTurn()
{
    if (!LocalPhaseWaits(game, FASE_ACTION) || game.command.inProgress || game.troopGroup.mode)
        return;
    // Set before the signal, so the turn thread sees the delegation as soon as it wakes. Unlike
    // EndActionPhase, which signals 1, this signals 0.
    game.turnPlay.delegated = 1;
    game.SignalActionEvent(0);
}

void VRHCMainWindow::CancelDelegation()
{
    game.turnPlay.delegated = 0;
    CloseAiProgress();
}

void VRHCMainWindow::ProposeAlliance(int command)
{
    const int target = AllianceProposalCountry(command);
    // With two or fewer countries alive no proposal is made; a command that stands for no country
    // gives a negative target and ends here too.
    if (target < 0 || CountAliveCountries(TakeMenuSnapshot()) <= 2)
        return;
    // A network game goes its own way before the mail test. In a game that is neither, the command
    // does nothing.
    if (game.IsNetworkGame()) {
        ProposeNetworkAlliance(target);
        return;
    }
    if (!(game.turn.gameRunning && game.remotePlay.mailGame))
        return;
    const std::string text =
        FormatWith("<%s>陣営に同盟の締結を申し込みます。よろしいですか？", CountryName(game, target));
    VRHCCaptionedMessageDialog ask(this, game, "確認", text.c_str(), true);
    if (!ask.ShowModal() || ask.GetResult() != 1)
        return;
    const int current = game.turn.state.currentCountry;
    game.LogDiplomacy(1, current, target);
    // Written in both directions, so that a lookup from either side finds it: for country 2
    // proposing to 5 in turn 14, the calls are (2, 5, 14) and (5, 2, 14).
    WritePairAllianceTurn(game.turn.state.area2212, current, target, game.turn.state.turn);
    WritePairAllianceTurn(game.turn.state.area2212, target, current, game.turn.state.turn);
}

void VRHCMainWindow::BreakAlliance(int command)
{
    const int target = AllianceBreakCountry(command);
    if (target >= 0 && game.IsNetworkGame()) {
        BreakNetworkAlliance(target);
        return;
    }
    if (target < 0 || !(game.turn.gameRunning && game.remotePlay.mailGame))
        return;
    const std::string text = FormatWith("<%s>陣営との同盟を破棄します。よろしいですか？", CountryName(game, target));
    VRHCCaptionedMessageDialog ask(this, game, "確認", text.c_str(), true);
    if (!ask.ShowModal() || ask.GetResult() != 1)
        return;
    const int current = game.turn.state.currentCountry;
    // The leading 0 marks a break in the log, where ProposeAlliance writes 1. The two pair entries
    // are stamped with the current turn as there.
    game.LogDiplomacy(0, current, target);
    WritePairAllianceTurn(game.turn.state.area2212, current, target, game.turn.state.turn);
    WritePairAllianceTurn(game.turn.state.area2212, target, current, game.turn.state.turn);
}

void VRHCMainWindow::QuitGame()
{
    // ConfirmEndGame is tested last, so the player is asked only when quitting is possible at all.
    if (!game.CanInterruptRemoteGame() || !game.turn.gameRunning || !ConfirmEndGame())
        return;
    // The game is cleared once its turn thread has ended, as after a lost peer.
    PostMessageA(handle, UM_MAIN_STOP_NETWORK_GAME, 0, 0);
}

void VRHCMainWindow::ShowRuleInfo()
{
    // The developer's way into the running game's rules: edited on a copy, written back on OK.
    if (IsDreamsComeSet() && GetKeyState(VK_SHIFT) < 0) {
        if (!game.turn.gameRunning)
            return;
        // The dialog edits this copy, so cancelling leaves the running game's rules as they were.
        RuleSetRecord copy = game.rules;
        // The old value is put back instead of a plain 1, so map input that was already off stays
        // off.
        const uint8_t savedMapInput = game.view.inputEnabled;
        game.view.inputEnabled = 0;
        const bool changed = game.services.setupDialogs->RunRuleSetting(copy, false);
        game.view.inputEnabled = savedMapInput;
        if (changed)
            game.rules = copy;
        return;
    }
    ToggleChildWindow(CWK_RULE_INFO);
}

void VRHCMainWindow::SelectNext(bool building)
{
    if (!game.turn.gameRunning)
        return;
    if (building)
        game.SelectNextBuilding();
    else
        game.SelectNextTroop();
}

void VRHCMainWindow::AddGameActionCommands()
{
    const struct {
        int id;
        void (VRHCMainWindow::*run)();
    } commands[] = {
        {IDM_END_ACTION_PHASE, &VRHCMainWindow::EndActionPhaseFromMenu},
        {IDM_END_TURN, &VRHCMainWindow::EndProductionPhaseFromMenu},
        {IDM_END_PHASE_KEY, &VRHCMainWindow::EndPhaseByKey},
        {IDM_SURRENDER, &VRHCMainWindow::Surrender},
        {IDM_SUPPLY_ALL, &VRHCMainWindow::SupplyAll},
        {IDM_RUN_AUTO_MOVE, &VRHCMainWindow::RunAutoMove},
        {IDM_STOP, &VRHCMainWindow::StopComputer},
        {IDM_CHANGE_PLAYER, &VRHCMainWindow::ChangePlayer},
        {IDM_DELEGATE_TURN, &VRHCMainWindow::DelegateTurn},
        {IDM_QUIT_GAME, &VRHCMainWindow::QuitGame},
        {IDM_RULE_INFO, &VRHCMainWindow::ShowRuleInfo},
    };
    // The member pointer is copied into each handler, because the table is a local that is gone
    // when a command arrives.
    for (const auto& command : commands)
        SetCommandHandler(command.id, [this, run = command.run](WindowMessageRecord&, int) {
            (this->*run)();
            return 1;
        });
    SetCommandHandler(IDM_RESUME, [this](WindowMessageRecord&, int) {
        ResumeAfterStop(1);
        return 1;
    });
    SetCommandHandler(IDM_CANCEL_DELEGATION, [this](WindowMessageRecord&, int) {
        // During a fight the command is ignored, not put off until later.
        if (!game.combat.running)
            CancelDelegation();
        return 1;
    });
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        // These ids are not consecutive: country 2 has 40092 and country 3 has 40079, so they need
        // a table. The break commands follow one another from IDM_BREAK_ALLIANCE_0.
        static constexpr int PROPOSALS[COUNTRY_COUNT] = {40077, 40078, 40092, 40079, 40080, 40081, 40082, 40083};
        SetCommandHandler(PROPOSALS[country], [this](WindowMessageRecord&, int id) {
            ProposeAlliance(id);
            return 1;
        });
        SetCommandHandler(IDM_BREAK_ALLIANCE_0 + country, [this](WindowMessageRecord&, int id) {
            BreakAlliance(id);
            return 1;
        });
    }
    // The tool window's and the AI progress window's requests.
    const struct {
        UINT message;
        void (VRHCMainWindow::*run)();
    } requests[] = {
        {UM_MAIN_CANCEL_DELEGATION, &VRHCMainWindow::CancelDelegation},
        {UM_MAIN_RUN_AUTO_MOVE, &VRHCMainWindow::RunAutoMove},
        {UM_MAIN_TOGGLE_RULE_INFO, &VRHCMainWindow::ShowRuleInfo},
    };
    for (const auto& request : requests)
        SetMessageHandler(request.message, [this, run = request.run](WindowMessageRecord& message) {
            (this->*run)();
            message.result = 0;
            return 1;
        });
    for (const bool production : {false, true})
        SetMessageHandler(production ? UM_MAIN_END_PRODUCTION_PHASE : UM_MAIN_END_ACTION_PHASE,
                          [this, production](WindowMessageRecord& message) {
                              // Button requests go through the double-click test; the menu and key
                              // commands call the phase functions without it.
                              EndPhaseFromButton(production);
                              message.result = 0;
                              return 1;
                          });
    // The UINT conversions give both tuples the same type, which the braced list needs. The flag
    // is copied into each handler, since the tuples do not outlive the loop.
    for (const auto& [command, request, building] :
         {std::tuple{IDM_NEXT_TROOP, UINT(UM_MAIN_NEXT_TROOP), false},
          std::tuple{IDM_NEXT_BUILDING, UINT(UM_MAIN_NEXT_BUILDING), true}}) {
        SetCommandHandler(command, [this, building = building](WindowMessageRecord&, int) {
            SelectNext(building);
            return 1;
        });
        SetMessageHandler(request, [this, building = building](WindowMessageRecord& message) {
            SelectNext(building);
            message.result = 0;
            return 1;
        });
    }
    SetMessageHandler(UM_MAIN_RESUME, [this](WindowMessageRecord& message) {
        ResumeAfterStop(0);
        message.result = 0;
        return 1;
    });
}

void VRHCMainWindow::EndActionPhaseFromMenu()
{
    // Posted first for the same reason as in EndPhaseByKey: a refusal's enable has to arrive after
    // this disable.
    PostToToolWindow(game.GetRuleOption(RO_PRODUCTION) ? UM_TOOL_DISABLE_END_ACTION : UM_TOOL_DISABLE_END_PRODUCTION);
    EndActionPhase();
}

void VRHCMainWindow::EndProductionPhaseFromMenu()
{
    PostToToolWindow(UM_TOOL_DISABLE_END_PRODUCTION);
    EndProductionPhase();
}
