// Changing who plays each country during a game, and carrying on the turn with the new players.
#include "ai_map_analysis.h"
#include "change_player_dialog.h"
#include "game.h"
#include "info_panel_window.h"
#include "main_window.h"

namespace {

// The first alive country a person plays among v+1 .. v+8 (v itself last); -1 without one.
int NextPersonCountry(const VRHCGame& game, int viewpoint)
{
    for (int step = 1; step <= COUNTRY_COUNT; ++step) {
        const int country = (viewpoint + step) % COUNTRY_COUNT;
        if (game.countryTables.countries[country].status == CS_ALIVE && game.countryTables.countries[country].control == CC_PERSON)
            return country;
    }
    return -1;
}

void UpdateAnalysis(VRHCGame& game, int country)
{
    if (game.aiMapAnalysis)
        game.aiMapAnalysis->Update(game, country);
}

} // namespace

void VRHCMainWindow::ShowCountryViews(int country)
{
    game.turn.state.viewpointCountry = static_cast<int8_t>(country);
    RedrawWholeMap();
    NotifyCountryTurn(country);
    RefreshBattleResults();
    RefreshCountryViews();
    RefreshHistory();
}

void VRHCMainWindow::ChangePlayer()
{
    if (!game.turn.gameRunning)
        return;
    game.refresh.unchangedSinceSave = 0;
    {
        const uint8_t savedMapInput = game.view.inputEnabled;
        game.view.inputEnabled = 0;
        VRHCChangePlayerDialog dialog(this, game);
        dialog.ShowModal();
        game.view.inputEnabled = savedMapInput;
    }
    const int current = game.turn.state.currentCountry;
    if (current < 0 || current >= COUNTRY_COUNT)
        return;
    const int viewpoint = game.turn.state.viewpointCountry;
    if (game.turn.abortRequested) {
        // The computer stands stopped: a country now played by a person takes over from where it stands.
        if (game.countryTables.countries[current].control == CC_PERSON) {
            game.ClearCellFlags();
            UpdateAnalysis(game, current);
            RefreshInfoPanel();
            ShowCountryViews(current);
            game.ReleaseAiWait(4);
            return;
        }
        const int person = NextPersonCountry(game, viewpoint >= 0 && viewpoint < COUNTRY_COUNT ? viewpoint : 0);
        if (person >= 0) {
            RefreshInfoPanel();
            ShowCountryViews(person);
            RefreshConditionInfo();
        }
        return;
    }
    if (game.countryTables.countries[current].control != CC_COMPUTER)
        return;
    // The person's phase is handed to the computer, which plays it out.
    UpdateAnalysis(game, current);
    if (viewpoint >= 0 && viewpoint < COUNTRY_COUNT && game.countryTables.countries[viewpoint].control == CC_COMPUTER) {
        const int person = NextPersonCountry(game, viewpoint);
        if (person >= 0)
            game.turn.state.viewpointCountry = static_cast<int8_t>(person);
    }
    if (game.command.waitingForPhase) {
        if (game.turn.state.phase == FASE_ACTION)
            game.SignalActionEvent(0);
        else
            game.SignalProductionEvent(0);
    }
    RedrawWholeMap();
    RefreshHistory();
    RefreshBattleResults();
    children.Post(CWK_DESTROYED_TROOPS, UM_CHILD_REBUILD);
    RefreshInfoPanel();
    RefreshCountryViews();
}
