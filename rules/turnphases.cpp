// The eight phase operations of a country's turn, run by the turn thread for the current country.
// Steps whose services are not built yet are named no-ops here, so that the phase sequence, its
// waits and its ends are those of the finished engine.
#include "turnthread.h"
#include "computer_player.h"
#include "game.h"
#include "mainwindow_services.h"
#include "mapwindow_services.h"
#include "ruleterms.h"

namespace {

constexpr int RULE_PRODUCTION = 33;

// Troop services of the phases still to be built: production arrivals, missile flights, the fill
// service at buildings and carriers and the end-of-action interception pass.
void ArriveProducedTroops(VRHCGame&) {}
void FlyMissiles(VRHCGame&) {}
void ServiceTroopsAtFill(VRHCGame&) {}
void RunInterceptionPass(VRHCGame&) {}

void RefreshViews(VRHCGame& game)
{
    MainWindowServices& window = *game.services.mainWindow;
    window.GetMapWindow()->PostRefresh(nullptr);
    window.RefreshInfoPanel();
    window.ReshowUnitInPanel();
    window.RefreshTroopLists(0);
    window.ReshowHexInPanel();
    window.RefreshCountryViews();
    window.RefreshConditionInfo();
    window.RefreshBattleResults();
    window.RefreshHistory();
}

} // namespace

// Opens a country's turn, and first the round itself when no country is chosen. The phase word
// moves on only at the end, so a save written on the way resumes at the start phase.
void VRHCTurnThread::BeginCountryTurn()
{
    if (game.turnState.currentCountry >= COUNTRY_COUNT)
        StartRound();
    TurnStateRecord& state = game.turnState;
    // Tested again because StartRound leaves the number out of range when it finds no country in
    // play. EndGame sets the stop request, so the return does not lead to another step.
    if (state.currentCountry >= COUNTRY_COUNT) {
        // Nobody is in play: the game cannot go on.
        EndGame(false);
        return;
    }
    int country = state.currentCountry;
    // Written before the turn changes anything on the map. StartRound leaves out its own save
    // under these settings in a local game, so a turn is not saved twice.
    if (!game.remotePlay.mailGame && game.settings.autoSave && game.settings.autoSaveCountry)
        WriteAutosave("\\start%03dturn_%c.%s", true);
    MainWindowServices& window = *game.services.mainWindow;
    if (game.settings.playChime && game.IsPlayerCountry(country))
        window.PlayTurnStartSound();
    ClearPhaseNoticeFlags();
    ArriveProducedTroops(game);
    game.ClearJammingBy(country);
    game.ClearCellFlags();
    game.ResetVisibilityGrid();
    game.RecomputeZones();
    game.RefreshSupplyLines();
    // A person on a shared machine sees the turn as the country that is playing. In a network or
    // mail game it is the local player's country, whoever plays. During a computer's turn the
    // stored viewpoint is kept.
    int viewer = game.countries[country].control == CC_PERSON
                     ? (game.IsNetworkGame() || game.remotePlay.mailGame ? game.GetLocalPlayerCountry() : country)
                     : state.viewpointCountry;
    // The window takes -1 for no viewer; the value COUNTRY_COUNT, which StartRound uses for that,
    // must not reach it as a country number.
    window.NotifyCountryTurn(viewer == COUNTRY_COUNT ? -1 : viewer);
    game.nextTroopCursor = game.nextBuildingCursor = -1;
    game.UpdateCapitalPosition(country);
    window.GetMapWindow()->UpdateNightSheets();
    // Comes after the zones, supply lines, capital position and night sheets are updated, so the
    // windows are refreshed from the new country's state.
    RefreshViews(game);
    window.PostPlayMusic(country + 1, 1);
    state.phase = FASE_MISSILE;
}

void VRHCTurnThread::RunMissilePhase()
{
    game.services.mainWindow->NotifyPhaseChanged();
    FlyMissiles(game);
    if (game.turnState.gameOver) {
        // The last row gets its closing figures before EndGame, because a game decided in
        // mid-round never reaches NextRound, which does this otherwise.
        game.UpdateLastStatistics();
        EndGame(false);
        return;
    }
    game.turnState.phase = FASE_INCOME;
}

void VRHCTurnThread::RunIncomePhase()
{
    // Income and the market rate are paid from the second turn; they are not built yet.
    if (game.turnState.turn >= 2)
        game.services.mainWindow->NotifyPhaseChanged();
    game.turnState.phase = FASE_SUPPLY;
}

void VRHCTurnThread::RunSupplyPhase()
{
    game.services.mainWindow->NotifyPhaseChanged();
    // Must come before the phase word changes, since ShowPhaseNotice reads that word to choose and
    // mark the notice. The turn thread waits until the notice is answered.
    ShowPhaseNotice();
    // Fatigue recovery and the supply under its rule are not built yet.
    game.turnState.phase = FASE_FILL;
}

void VRHCTurnThread::RunFillPhase()
{
    game.services.mainWindow->NotifyPhaseChanged();
    ShowPhaseNotice();
    ServiceTroopsAtFill(game);
    game.ArriveReinforcements(game.turnState.currentCountry);
    game.services.mainWindow->RefreshHistory();
    game.turnState.phase = FASE_ACTION;
}

void VRHCTurnThread::RunActionPhase()
{
    int country = game.turnState.currentCountry;
    bool advance = true;
    // A country out of play has nothing to do here and moves on to production, but the game-over
    // test below still applies.
    if (IsCountryInPlay(country)) {
        if (game.IsPlayerCountry(country)) {
            if (!game.CreateActionEvent())
                return;   // ended with stop: the loop calls the phase again
        } else {
            game.services.mainWindow->NotifyPhaseChanged();
            // The computer player gets the address of the stop request, so it can notice a stop
            // while it works. Results 1 to 4 leave the phase word alone, and the loop calls the
            // phase again unless a stop was requested; 0 or 5 lets the turn advance.
            int result = game.services.computerPlayer->RunActionPhase(country, &stopRequest);
            if (result >= 1 && result <= 4)
                advance = false;
        }
        if (advance && !game.turnState.gameOver)
            RunInterceptionPass(game);
    }
    // Takes precedence over advancing: a decided game ends here even if the phase would have moved
    // on or been repeated.
    if (game.turnState.gameOver) {
        game.UpdateLastStatistics();
        EndGame(false);
        return;
    }
    if (advance)
        game.turnState.phase = FASE_PRODUCT;
}

void VRHCTurnThread::RunProductionPhase()
{
    int country = game.turnState.currentCountry;
    // Without the rule, or for a country out of play, only the orders are skipped; the save and
    // the move to the end phase still happen.
    if (game.GetRuleOption(RULE_PRODUCTION) && IsCountryInPlay(country)) {
        if (game.IsPlayerCountry(country)) {
            ShowPhaseNotice();
            if (!game.CreateProductionEvent())
                return;
            game.services.mainWindow->NotifyProductionPhase();
        } else {
            game.services.mainWindow->NotifyPhaseChanged();
            int result = game.services.computerPlayer->RunProduction(country);
            // These two results keep the production phase current, like the return for a person
            // above, so the save below is not written before production is complete.
            if (result == 1 || result == 2)
                return;
        }
    }
    // In a network game only the local player's country counts, so each machine saves at the end
    // of its own turn. A mail game that is not a network game never saves here.
    bool humanHere = game.IsNetworkGame() ? country == game.GetLocalPlayerCountry()
                                          : !game.remotePlay.mailGame && IsCountryInPlay(country) &&
                                                game.countries[country].control == CC_PERSON;
    if (game.settings.autoSave && humanHere) {
        std::string path;
        // The name carries no turn number, so one file per extension holds the latest finished
        // turn of a person.
        std::string name = std::string(game.IsNetworkGame() ? "NetSave\\autosave\\userend." : "save\\autosave\\userend.") +
                           (game.IsNetworkGame() ? "xns" : game.GetSaveExtension(game.turnState.gameKind));
        VRHCGame::BuildDataPath(path, name.c_str(), DF_ROOT);
        game.SaveGame(path.c_str(), false, false);
    }
    game.turnState.phase = FASE_END;
}

void VRHCTurnThread::EndCountryTurn()
{
    TurnStateRecord& state = game.turnState;
    // The fuel is used up before gameOver is read, so a game decided by it ends in this same step.
    game.ConsumeAirFuelAtTurnEnd(state.currentCountry);
    game.services.mainWindow->PostRequest(UM_MAIN_STOP_MUSIC, 0, 0);
    if (state.gameOver) {
        game.UpdateLastStatistics();
        EndGame(false);
        return;
    }
    // The search starts behind the current country, so nobody plays twice in a round. With the
    // order 3, 0, 5, 1 and country 5 out of play, the end of country 0's turn passes to country 1.
    int position = state.FindOrderPosition(state.currentCountry);
    for (int i = position + 1; i < PLAY_ORDER_LENGTH; ++i) {
        int next = state.roundOrder[i];
        if (!IsCountryInPlay(next))
            continue;
        state.currentCountry = static_cast<uint16_t>(next);
        state.phase = FASE_START;
        // While a person is still in play, a computer's turn keeps the last person's viewpoint.
        // The view follows the computer countries only when no person is left.
        bool anyHuman = false;
        for (const CountryRecord& record : game.countries)
            anyHuman = anyHuman || (IsCountryActive(record) && record.control == CC_PERSON);
        if (game.remotePlay.mailGame)
            state.viewpointCountry = static_cast<int8_t>(game.GetLocalPlayerCountry());
        else if (game.IsNetworkGame())
            state.viewpointCountry = static_cast<int8_t>(IsCountryInPlay(game.GetLocalPlayerCountry()) ? game.GetLocalPlayerCountry() : next);
        else if (game.countries[next].control == CC_PERSON || !anyHuman)
            state.viewpointCountry = static_cast<int8_t>(next);
        return;
    }
    // Reached when no later country in the order is in play. NextRound either clears the current
    // country, so the next start phase opens a round, or ends the game and sets the stop request,
    // so its result is not needed here.
    NextRound();
}
