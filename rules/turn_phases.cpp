// The eight phase operations of a country's turn, run by the turn thread for the current country.
// Steps whose services are not built yet are named no-ops here, so that the phase sequence, its
// waits and its ends are those of the finished engine.
#include "turn_thread.h"
#include "ai_map_analysis.h"
#include "computer_player.h"
#include "error.h"
#include "game.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "hex_grids.h"
#include "rule_terms.h"
#include "turn_services.h"
#include <algorithm>

namespace {

// The RULE_ numbers are rule options passed to GetRuleOption; the rest are the bounds and amounts
// the income and supply phases use.
constexpr int RULE_SUPPLY_PHASE = 7;
constexpr int RULE_MARKET_RATE = 9;
constexpr int RULE_PRODUCTION = 33;
constexpr int RULE_PRODUCTION_LIMIT = 50;
constexpr int FIRST_MARKET_TURN = 4;
constexpr int MARKET_RATE_LOW = 70;
constexpr int MARKET_RATE_HIGH = 200;
constexpr int FATIGUE_RECOVERY = 10;

constexpr DWORD CHIME_POLL_MS = 10;

// A mail match counts only while the game is running; a network game counts regardless of that
// flag.
bool IsRemoteGame(const VRHCGame& game)
{
    return (game.turn.gameRunning && game.remotePlay.mailGame) || game.IsNetworkGame();
}

// The computer's action phase ends for the peers: the two publications are alike, chosen by the
// production rule.
void PublishComputerPhaseEnd(VRHCGame& game)
{
    if (!IsRemoteGame(game))
        return;
    // With the production rule on, RunProductionPhase still has its own end to publish, so just
    // the action phase is closed here. With the rule off that later publication is never reached,
    // so the production end is sent now.
    if (game.GetRuleOption(RULE_PRODUCTION))
        game.PublishActionPhaseEnd();
    else
        game.PublishProductionPhaseEnd();
}

// Each missile of the country in flight makes one step, in slot order, until the game is decided.
void FlyMissiles(VRHCGame& game, int country)
{
    int code = MISSILE_CODE_BASE + country;
    // The count is read once, so a missile added past it during the flight waits for a later turn.
    // Each slot is looked up again because a step may change the table.
    int count = game.GetTroopCount(code);
    for (int slot = 0; slot < count && !game.turn.state.gameOver; ++slot) {
        const TroopRecord* missile = game.GetTroop(code, slot);
        if (missile && missile->GetStatus() == 1 && !missile->HasFlag(TF_IN_PRODUCTION))
            game.StepMissile(country, slot);
    }
}

} // namespace

// Brings the map and the panels in line with the game after a change. The history list is
// refreshed only on request.
void RefreshViews(VRHCGame& game, bool withHistory)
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
    if (withHistory)
        window.RefreshHistory();
}

// Prepares the current country's turn: settles who plays, saves, brings in finished troops,
// rebuilds the grids that depend on them, then shows the country and moves on to the missile
// phase. The order matters, since zones and supply lines are computed from the troops that have
// just arrived.
void VRHCTurnThread::BeginCountryTurn()
{
    // A value of COUNTRY_COUNT or more means no country is current, so a round is started to pick
    // one; the same test is repeated below because that may find nobody.
    if (game.turn.state.currentCountry >= COUNTRY_COUNT)
        StartRound();
    TurnStateRecord& state = game.turn.state;
    if (state.currentCountry >= COUNTRY_COUNT) {
        // Nobody is in play: the game cannot go on.
        EndGame(false);
        return;
    }
    int country = state.currentCountry;
    ResetCommandForTurn(game.command);
    // Saved before arrivals and grid updates, so the file holds the country's turn as it stood at
    // its start.
    if (!game.remotePlay.mailGame && game.settings.autoSave && game.settings.autoSaveCountry)
        WriteAutosave("\\start%03dturn_%c.%s", true);
    // A mail match's replay goes back one country; in data mode 2 it ends at once.
    if ((game.remotePlay.mailGame || game.remotePlay.mailHistoryReplay) && replayActive &&
        (StepMailReplayBack(true) == 0 || game.remotePlay.mailMatchKind == 2))
        EndMailReplay();
    MainWindowServices& window = *game.services.mainWindow;
    if (game.settings.playChime && game.IsPlayerCountry(country))
        window.PlayTurnStartSound();
    ClearPhaseNoticeFlags();
    ArriveProducedTroops(game, country);
    ClearStaleCargo(game, country);
    game.ClearJammingBy(country);
    game.ClearCellFlags();
    game.ResetVisibilityGrid();
    game.RecomputeZones();
    game.RefreshSupplyLines();
    // For a person's country the viewer is the local player in a network or mail game, and the
    // country itself when persons share one machine. For a computer's country the stored viewpoint
    // stays, and COUNTRY_COUNT there is passed on as -1.
    int viewer = game.countryTables.countries[country].control == CC_PERSON
                     ? (game.IsNetworkGame() || game.remotePlay.mailGame ? game.GetLocalPlayerCountry() : country)
                     : state.viewpointCountry;
    window.NotifyCountryTurn(viewer == COUNTRY_COUNT ? -1 : viewer);
    // Clears the place reached when stepping through troops and buildings, which belonged to the
    // previous country.
    game.selection.nextTroop = game.selection.nextBuilding = -1;
    game.UpdateCapitalPosition(country);
    // The home cost maps are flooded again in each turn: kept from an earlier turn they hold the map as
    // it was then, while a loaded game floods them afresh, and a resumed game would play on otherwise.
    for (CountryCostCache& cache : game.countryTables.costCaches)
        cache.Reset();
    window.GetMapWindow()->UpdateNightSheets();
    RefreshViews(game);
    HexPoint home = game.GetHomeHex(country);
    // A column of -1 means the country has no home hex, so there is nothing to centre on and no
    // wait.
    if (home.col != -1)
        WaitForMapRequest(game, false, home);
    // Lets the turn sound finish before the music is posted. A stop request breaks the wait, so
    // the thread can end while the sound still plays.
    while (window.IsSoundEffectPlaying(SE_TURN_START) && !IsStopRequested())
        Sleep(CHIME_POLL_MS);
    window.PostPlayMusic(country + 1, 1);
    AdvancePhase(FASE_MISSILE);
}

void VRHCTurnThread::RunMissilePhase()
{
    game.services.mainWindow->NotifyPhaseChanged();
    FlyMissiles(game, game.turn.state.currentCountry);
    // A missile step can decide the game. The phase is then not advanced, and the statistics are
    // updated before the game is ended.
    if (game.turn.state.gameOver) {
        game.UpdateLastStatistics();
        EndGame(false);
        return;
    }
    AdvancePhase(FASE_INCOME);
}

namespace {

// Blends demand with the old rate at weights 1 to 3, where demand is 1.7 times spending per unit
// of income. Spending 2000, income 1000 and old rate 100 give 3400 / 1000 = 3, then (300 + 300) /
// 4 = 150. With no spending the rate falls from 100 to 75, then to the lower bound of 70.
int ComputeMarketRate(uint32_t spending, int income, int oldRate)
{
    // 64 bits: a large spending must not wrap before the division.
    int64_t demand = static_cast<int64_t>(spending) * 17 / 10;
    // With zero or negative income the demand stays undivided, which avoids a division by zero and
    // sends any sizeable spending to the upper bound.
    if (income > 0)
        demand /= income;
    int64_t rate = (demand * 100 + static_cast<int64_t>(oldRate) * 3) / 4;
    // The upper bound of 200 also keeps the result within the 8-bit field the caller stores it in.
    return static_cast<int>(std::clamp<int64_t>(rate, MARKET_RATE_LOW, MARKET_RATE_HIGH));
}

} // namespace

void VRHCTurnThread::RunIncomePhase()
{
    // Income is paid from the second turn on.
    if (game.turn.state.turn >= 2 && game.turn.state.currentCountry < COUNTRY_COUNT) {
        int country = game.turn.state.currentCountry;
        CountryRecord& record = game.countryTables.countries[country];
        game.services.mainWindow->NotifyPhaseChanged();
        int income = game.GetBuildingIncome(country);
        uint32_t before = record.funds;
        uint32_t after = game.AddFunds(country, income);
        // Books the change in funds that AddFunds reports, not the income asked for. The 64-bit
        // subtraction keeps a decrease negative instead of wrapping.
        record.incomeTotal += static_cast<int64_t>(after) - before;
        if (game.GetRuleOption(RULE_MARKET_RATE) && game.turn.state.turn >= FIRST_MARKET_TURN)
            record.marketRate = static_cast<uint8_t>(ComputeMarketRate(record.productionSpending, income, record.marketRate));
        // Reset after the market rate has read it, and also when that rule is off, so the next
        // income phase sees just the spending since this one.
        record.productionSpending = 0;
        game.services.mainWindow->RefreshCountryViews();
        if (game.services.mainWindow->IsShownNormally() && game.settings.showIncome && game.IsPlayerCountry(country)) {
            // Stored before the request, because the dialog is asked for without arguments and
            // this thread waits until it is answered.
            game.turnEvents.incomeForDialog = income;
            WaitForPendingRequest(UM_MAIN_INCOME_DIALOG);
        }
    }
    AdvancePhase(FASE_SUPPLY);
}

// Recovers fatigue for the country's active troops, then runs automatic supply if the rule is on.
// Troops still in production are left untouched.
void VRHCTurnThread::RunSupplyPhase()
{
    game.services.mainWindow->NotifyPhaseChanged();
    ShowPhaseNotice();
    int country = game.turn.state.currentCountry;
    for (int slot = 0; slot < game.GetTroopCount(country); ++slot) {
        TroopRecord* troop = game.GetTroop(country, slot);
        if (!troop || troop->GetStatus() != 1 || troop->HasFlag(TF_IN_PRODUCTION))
            continue;
        // A troop that fought keeps its fatigue for one supply phase.
        if (troop->HasFlag(TF_FOUGHT))
            troop->flags &= static_cast<uint16_t>(~TF_FOUGHT);
        else
            troop->fatigue = static_cast<uint16_t>(std::max(0, troop->fatigue - FATIGUE_RECOVERY));
        // Cleared for rested and fought troops alike, unlike the fatigue step above.
        troop->flags &= static_cast<uint16_t>(~TF_BIT8);
    }
    if (game.GetRuleOption(RULE_SUPPLY_PHASE)) {
        game.AutoSupplyCurrentCountry();
        // Zones are computed again after supply and before the map refresh is posted, so the
        // redraw shows the new state.
        game.RecomputeZones();
        if (game.hexBitGrid)
            game.hexBitGrid->SetAll();
        game.services.mainWindow->GetMapWindow()->PostRefresh(nullptr);
    }
    AdvancePhase(FASE_FILL);
}

// Refills the country's troops on the one machine responsible for them; elsewhere the same refills
// are replayed from the mail log or taken from peers. Launch delays, reinforcements and view
// updates then follow on every path that does not stop.
void VRHCTurnThread::RunFillPhase()
{
    MainWindowServices& window = *game.services.mainWindow;
    window.NotifyPhaseChanged();
    const int country = game.turn.state.currentCountry;
    const int count = game.GetTroopCount(country);
    ShowPhaseNotice();
    bool network = game.IsNetworkGame();
    // In a network game a country is serviced by its own player's machine, or by the host if the
    // computer controls it, and not during a history replay. Otherwise it is serviced here unless
    // a mail replay is active. Servicing it in two places would apply the refills twice.
    bool servicedHere = network ? !game.remotePlay.mailHistoryReplay &&
                                      (game.IsPlayerCountry(country) ||
                                       (game.remotePlay.participants.isHost == 1 && country < COUNTRY_COUNT &&
                                        game.countryTables.countries[country].control == CC_COMPUTER))
                                : !(game.remotePlay.mailGame && replayActive);
    if (servicedHere) {
        for (int slot = 0; slot < count; ++slot) {
            const TroopRecord* troop = game.GetTroop(country, slot);
            if (!troop || troop->GetStatus() != 1 || troop->HasFlag(TF_IN_PRODUCTION))
                continue;
            if (troop->HasFlag(TF_BOARDED))
                RefillCarriedTroop(country, slot);
            else
                RefillTroop(country, slot);
        }
        // Tells the peers that the refills are complete; they are waiting in ApplyRemoteActions
        // below.
        if (network)
            game.PublishActionPhaseEnd();
    } else if (game.remotePlay.mailGame || (game.remotePlay.participants.isHost == 1 && game.remotePlay.mailHistoryReplay)) {
        game.ReplayMailFill();
    } else if (game.ApplyRemoteActions(false) == 1) {
        // The phase is left unadvanced, so nothing after the interrupted transfer runs.
        stopRequest = 1;
        return;
    }
    CountDownLaunchDelays(game, country);
    if (game.hexBitGrid)
        game.hexBitGrid->SetAll();
    window.GetMapWindow()->PostRefresh(nullptr);
    window.ReshowUnitInPanel();
    window.RefreshTroopLists(0);
    window.RefreshCountryViews();
    window.RefreshBattleResults();
    game.ArriveReinforcements(country);
    window.RefreshHistory();
    AdvancePhase(FASE_ACTION);
}

void VRHCTurnThread::UpdateMapAnalysis(int country)
{
    if (game.aiMapAnalysis)
        game.aiMapAnalysis->Update(game, country);
}

// Lets the person, the computer or a replay play the country's actions, then runs the interception
// pass and moves on to production. A country out of play skips straight to the advance. Returning
// without advancing leaves the phase as it is, so the loop enters it again unless a stop was
// requested.
void VRHCTurnThread::RunActionPhase()
{
    int country = game.turn.state.currentCountry;
    UpdateMapAnalysis(country);
    bool advance = true;
    if (IsCountryInPlay(country)) {
        switch (ChooseActionPlayer(country)) {
        case PhasePlayer::Person:
            if (game.remotePlay.mailGame)
                BeginMailActionPhase(country, true);
            if (!game.CreateActionEvent())
                return;   // ended with stop, or handed to the computer: the loop calls the phase again
            break;
        case PhasePlayer::Computer:
            game.services.mainWindow->NotifyPhaseChanged();
            // The surrender is published before it is applied here, then the phase end follows, so
            // peers receive the actions in that order.
            if (IsRemoteGame(game) && game.countryTables.countries[country].withdrawn == 1) {
                // A country that does not take part gives up instead of playing.
                game.PublishAction({}, 0, MA_SURRENDER, 0, 0, 0, 0);
                game.ApplySurrender(country);
                PublishComputerPhaseEnd(game);
            } else {
                if (game.remotePlay.mailGame)
                    BeginMailActionPhase(country, false);
                int result = game.services.computerPlayer->RunActionPhase(country, &stopRequest);
                // Result 0 is a completed phase and is published. Results 1 to 4 keep the phase
                // from advancing and skip the interception pass; any other value advances without
                // publishing.
                if (result == 0)
                    PublishComputerPhaseEnd(game);
                else if (result >= 1 && result <= 4)
                    advance = false;
            }
            break;
        case PhasePlayer::Replay:
            if (!ShowReplayedActionPhase(country)) {
                stopRequest = 1;
                return;
            }
            break;
        }
        if (advance && !game.turn.state.gameOver)
            game.RunInterceptionPass(country);
    }
    // Tested even when the phase is not to advance, since a game decided during the actions must
    // still end.
    if (game.turn.state.gameOver) {
        game.UpdateLastStatistics();
        EndGame(false);
        return;
    }
    if (advance)
        AdvancePhase(FASE_PRODUCT);
}

void VRHCTurnThread::RunProductionPhase()
{
    int country = game.turn.state.currentCountry;
    // The limit counts only under its own rule and for a country in play: with a limit of 5, the
    // fifth troop produced closes production.
    bool limitReached = game.GetRuleOption(RULE_PRODUCTION_LIMIT) && IsCountryInPlay(country) &&
                        game.countryTables.countries[country].troopsProduced >= game.countryTables.countries[country].productionLimit;
    // No player is chosen in this case, so no production event is created and no production end is
    // published, but the autosave and the advance below still happen.
    if (limitReached && game.GetRuleOption(RULE_PRODUCTION)) {
        game.services.mainWindow->NotifyProductionPhase();
    } else if (game.GetRuleOption(RULE_PRODUCTION) && IsCountryInPlay(country)) {
        UpdateMapAnalysis(country);
        switch (ChooseProductionPlayer(country)) {
        case PhasePlayer::Person:
            // A surrender ended the whole turn, as the peers were told.
            if (game.command.turnSurrendered)
                break;
            ShowPhaseNotice();
            if (!game.CreateProductionEvent())
                return;
            game.services.mainWindow->NotifyProductionPhase();
            break;
        case PhasePlayer::Computer: {
            game.services.mainWindow->NotifyPhaseChanged();
            int result = game.services.computerPlayer->RunProduction(country);
            if (result == 0 && IsRemoteGame(game))
                game.PublishProductionPhaseEnd();
            // Results 1 and 2 return before the autosave and the advance, so production stays the
            // current phase.
            if (result == 1 || result == 2)
                return;
            break;
        }
        case PhasePlayer::Replay:
            if (!ReplayProductionPhase()) {
                stopRequest = 1;
                return;
            }
            break;
        }
    }
    // In a network game this is the local player's own country; otherwise it is a person's country
    // in play outside a mail match. Computer turns therefore do not overwrite the autosave.
    bool humanHere = game.IsNetworkGame() ? country == game.GetLocalPlayerCountry()
                                          : !game.remotePlay.mailGame && IsCountryInPlay(country) &&
                                                game.countryTables.countries[country].control == CC_PERSON;
    if (game.settings.autoSave && humanHere) {
        std::string path;
        std::string name = std::string(game.IsNetworkGame() ? "NetSave\\autosave\\userend." : "save\\autosave\\userend.") +
                           (game.IsNetworkGame() ? "xns" : game.GetSaveExtension(game.turn.state.gameKind));
        VRHCGame::BuildDataPath(path, name.c_str(), DF_ROOT);
        game.SaveGame(path.c_str(), false, false);
    }
    AdvancePhase(FASE_END);
}

// Closes the country's turn and finds who plays next: the next country in play in the round order,
// or a new round when none is left. A mail match also saves and stops here once the local side's
// turn is over.
void VRHCTurnThread::EndCountryTurn()
{
    TurnStateRecord& state = game.turn.state;
    game.turnPlay.delegated = 0;
    // Must run while currentCountry still names the country whose turn is ending, as the scan
    // below replaces it.
    game.ConsumeAirFuelAtTurnEnd(state.currentCountry);
    game.services.mainWindow->PostRequest(UM_MAIN_STOP_MUSIC, 0, 0);
    if (state.gameOver) {
        game.UpdateLastStatistics();
        EndGame(false);
        return;
    }
    // The barrier is called directly instead of through AdvancePhase, because the scan below sets
    // the next phase itself.
    if (game.IsNetworkGame())
        SyncPhaseWithPeers();
    bool mail = game.remotePlay.mailGame != 0;
    // Another country's turn ended in a mail match: its actions go to a new slot of the log.
    if (mail && !replayActive && state.currentCountry != game.GetLocalPlayerCountry())
        game.StartMailRound();
    // The local mail side's turn is over when its own turn ended or the scan passes it out of play.
    int localMail = state.localMailCountry;
    // Starts as the country that just ended and becomes the local mail country if the scan skips
    // it. If country 1 ends, local country 2 is out of play and 3 is next, this becomes 2 and the
    // local turn is closed as well.
    int remembered = state.currentCountry;
    int position = state.FindOrderPosition(state.currentCountry);
    bool found = false;
    for (int i = position + 1; i < PLAY_ORDER_LENGTH && !found; ++i) {
        int next = state.roundOrder[i];
        if (!IsCountryInPlay(next)) {
            if (next == localMail)
                remembered = next;
            continue;
        }
        found = true;
        state.currentCountry = static_cast<uint16_t>(next);
        state.phase = FASE_START;
        // With no active person left, the viewpoint follows whichever country plays; otherwise a
        // computer's turn leaves it on the last person's country.
        bool anyHuman = false;
        for (const CountryRecord& record : game.countryTables.countries)
            anyHuman = anyHuman || (IsCountryActive(record) && record.control == CC_PERSON);
        if (mail)
            state.viewpointCountry = static_cast<int8_t>(game.GetLocalPlayerCountry());
        else if (game.IsNetworkGame())
            state.viewpointCountry = static_cast<int8_t>(IsCountryInPlay(game.GetLocalPlayerCountry()) ? game.GetLocalPlayerCountry() : next);
        else if (game.countryTables.countries[next].control == CC_PERSON || !anyHuman)
            state.viewpointCountry = static_cast<int8_t>(next);
    }
    bool roundWrapped = false;
    if (!found) {
        if (NextRound())
            return;   // the game ended
        roundWrapped = true;
        // The new round may open with countries out of play. If the local mail country is among
        // those ahead of the first one in play, its turn has been passed over too.
        for (int i = 0; i < PLAY_ORDER_LENGTH && !IsCountryInPlay(state.roundOrder[i]); ++i)
            if (state.roundOrder[i] == localMail)
                remembered = localMail;
    }
    if (mail && remembered == localMail)
        EndLocalMailTurn(roundWrapped);
}

void VRHCTurnThread::EndLocalMailTurn(bool roundWrapped)
{
    int localMail = game.turn.state.localMailCountry;
    // Still in play, the side's turn is saved for the mail match, with a flag saying whether a new
    // round began. Out of play, the pending mark is cleared and the game ends here.
    if (IsCountryInPlay(localMail)) {
        try {
            game.SaveMailTurn(0, 1, roundWrapped ? 1 : 0);
        } catch (qfCError* error) {
            // Said once; the turn thread ends as it would after the save.
            error->Show(game.services.mainWindow->GetOwnerWindow(), nullptr);
            // The error is thrown as a pointer, so this handler has to free it.
            delete error;
        }
    } else {
        game.ClearMailTurnPending();
        game.UpdateLastStatistics();
        EndGame(false);
    }
    // Set after a save, a failed save and an ended game alike, because the local machine has
    // nothing more to play in this session.
    stopRequest = 1;
}
