// The turn thread's round loop: the start of a new game, rounds and their play order, the turn
// limit and the end of the game. The phase operations are in turn_phases.cpp.
#include "turn_thread.h"
#include "campaign_branches.h"
#include "developer_switch.h"
#include "game.h"
#include "hex_grids.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "network_link.h"
#include "rule_terms.h"
#include "turn_services.h"
#include <cstdio>
#include <string>

namespace {

// Run sleeps this long between phase steps. A phase may return without moving the phase word, and
// is then simply called again, so the pause keeps such repeats from spinning.
constexpr DWORD PHASE_STEP_PAUSE_MS = 1;
// Lies outside the country range 0..7, so it fails IsCountryInPlay and makes BeginCountryTurn call
// StartRound. It must stay at or above COUNTRY_COUNT for that.
constexpr uint16_t NO_COUNTRY_CHOSEN = 9;
constexpr uint16_t END_STATE_WON_AT_LIMIT = 4;
constexpr uint16_t END_STATE_LOST_AT_LIMIT = 104;
constexpr int RULE_RANDOM_ORDER = 43;
// Read only when RULE_RANDOM_ORDER is on; with the fixed order the question does not arise.
constexpr int RULE_SAME_COUNTRY_TWICE = 49;

} // namespace

VRHCTurnThread::VRHCTurnThread(VRHCGame& owner) : game(owner)
{
    replayNotice = 0;
}

bool VRHCTurnThread::IsCountryInPlay(int country) const
{
    // The range is tested before the table is indexed, so callers may pass NO_COUNTRY_CHOSEN or
    // another out-of-range number and get false.
    return country >= 0 && country < COUNTRY_COUNT && IsCountryActive(game.countryTables.countries[country]);
}

int VRHCTurnThread::WaitForPendingRequest(unsigned message)
{
    // Registered, so that clearing the game releases the wait; a request that cannot be posted is not awaited.
    ScopedHandOff handOff(game.handOffs, 0);
    MainWindowServices& window = *game.services.mainWindow;
    // The slot is filled before the request is posted, because the main window may handle the
    // request at once and must find the event there.
    window.SetPendingUiEvent(handOff.GetEvent());
    int answer = 0;
    if (window.PostRequest(message, 0, 0))
        answer = handOff.Wait();
    // A handler that has not run yet must not find the event that is deleted now.
    window.SetPendingUiEvent(nullptr);
    // A request that could not be posted gives 0, so callers cannot tell that case from a handler
    // that answers 0.
    return answer;
}

int VRHCTurnThread::WaitForEventRequest(unsigned message)
{
    ScopedHandOff handOff(game.handOffs, 0);
    // The event travels inside the message itself, so unlike WaitForPendingRequest there is no
    // shared slot to fill beforehand or empty afterwards.
    if (!game.services.mainWindow->PostRequest(message, reinterpret_cast<WPARAM>(handOff.GetEvent()), 0))
        return 0;
    return handOff.Wait();
}

void VRHCTurnThread::ResetViews()
{
    MainWindowServices& window = *game.services.mainWindow;
    ScopedHandOff handOff(game.handOffs, 0);
    window.GetMapWindow()->SetResetDoneEvent(handOff.GetEvent());
    bool posted = window.PostRequest(UM_MAIN_OPEN_INFO_WINDOWS, 0, 0);
    window.ResetViewsFromTurnThread();
    window.PostRequest(UM_MAIN_REBUILD_CHILDREN, 0, 0);
    // The wait comes after the other reset work has been issued, and only when the first request
    // was really queued; otherwise the thread could block on a signal nobody was asked to give.
    if (posted)
        handOff.Wait();
    window.GetMapWindow()->SetResetDoneEvent(nullptr);
}

// One pass of the outer loop plays one map. The inner loop runs phase steps until a stop request;
// EndGame sets that request and also chooses nextMapIndex. With -1 the thread finishes, otherwise
// the next campaign map is loaded and the outer loop starts again with its view reset and replay
// checks.
void VRHCTurnThread::Run()
{
    RemotePlayBlock& remote = game.remotePlay;
    bool networkBroken = false;
    for (;;) {
        ClearPhaseNoticeFlags();
        TurnStateRecord& state = game.turn.state;
        int local = game.GetLocalPlayerCountry();
        if (remote.mailGame && remote.mailMatchKind == 2) {
            state.viewpointCountry = static_cast<int8_t>(local);
            game.RecomputeZones();
        } else if (game.IsNetworkGame()) {
            state.viewpointCountry = static_cast<int8_t>(local);
        }
        ResetViews();
        if (state.turn != 0 && state.phase != 0)
            game.services.mainWindow->PostPlayMusic(state.currentCountry + 1, 1);
        replayActive = 1;
        bool mailReplay = remote.mailGame || remote.mailHistoryReplay;
        // A game saved inside a replayed phase replays that phase again.
        if (mailReplay && state.turn != 0 && (state.phase == FASE_ACTION || state.phase == FASE_PRODUCT) &&
            StepMailReplayBack(false) == 0)
            EndMailReplay();

        bool runs = true;
        if (remote.mailGame && remote.mailMatchKind == 2)
            runs = MayRunMailStateMatch();
        // The game was already decided when this pass began. EndGame still runs, because it
        // chooses the campaign's next map, but the survivors are not stored and no phase step
        // follows.
        if (!remote.mailGame && state.gameOver) {
            EndGame(true);
            runs = false;
        }
        if (remote.mailGame)
            game.ClearDiplomacyProposals();
        // In a mail game without a history replay the notice is left out when the local country is
        // itself the current one after turn 0.
        if (runs && mailReplay && IsMailReplayPending() &&
            (!remote.mailGame || remote.mailHistoryReplay || state.turn == 0 || local != state.currentCountry)) {
            replayNotice = 1;
            WaitForPendingRequest(UM_MAIN_REPLAY_NOTICE);
        }
        gameEnded = 0;
        try {
            // The pool can be placed only while the turn is still 0, before StartNewGame sets it
            // to 1. A cancelled deployment clears runs, so no phase step is taken.
            if (runs && state.turn == 0 && game.IsCampaignGame() && game.GetCampaignPoolCount() > 0)
                runs = DeployCampaignPool();
            while (runs && !IsStopRequested()) {
                RunPhaseStep();
                AfterPhaseStep();
                if (IsStopRequested())
                    break;
                Sleep(PHASE_STEP_PAUSE_MS);
            }
        } catch (VRHCNetworkThrow* broken) {
            // The exception is thrown as a pointer, so it must be deleted here. The break leaves
            // the outer loop too: after a broken connection no further map is loaded, and
            // networkBroken sends the thread to StopSession below.
            delete broken;
            networkBroken = true;
            break;
        }

        if (game.campaign.nextMapIndex == -1)
            break;
        if (!game.LoadNextCampaignMap()) {
            game.services.mainWindow->PostRequest(UM_MAIN_GAME_OVER_FROM_THREAD, 0, 0);
            break;
        }
        game.services.mainWindow->PostRequest(UM_MAIN_REBUILD_CHILDREN, 0, 0);
        // EndGame left the stop request set to end the previous map's phase loop. Without this
        // reset the new map's loop would end before its first step.
        stopRequest = 0;
    }
    // The session stays open only when the main window has been told that a network game ended. If
    // one of these conditions fails, or the post itself does, the thread stops the session.
    bool endPosted = !networkBroken && remote.participants.sessionActive && gameEnded &&
                     game.services.mainWindow->PostRequest(UM_MAIN_NET_GAME_ENDED, 0, 0);
    if (!endPosted)
        game.services.network->StopSession();
    game.services.mainWindow->PostRequest(UM_MAIN_REDRAW_CHILDREN, 0, 0);
}

// Run calls this before the phase loop for mailMatchKind 2, and false skips the loop. The match
// continues only while the local side is in play and the game is undecided. A beaten side gets its
// notice before EndGame; a side still in play goes straight to the end.
bool VRHCTurnThread::MayRunMailStateMatch()
{
    TurnStateRecord& state = game.turn.state;
    int local = state.localMailCountry;
    if (IsCountryInPlay(local) && !state.gameOver)
        return true;
    if (!IsCountryInPlay(local)) {
        // The received game shows this side beaten: everything is shown, and the defeat said.
        if (game.hexBitGrid)
            game.hexBitGrid->SetAll();
        RefreshViews(game, false);
        WaitForPendingRequest(UM_MAIN_DEFEAT_NOTICE);
    }
    game.ClearMailTurnPending();
    EndGame(false);
    stopRequest = 1;
    return false;
}

bool VRHCTurnThread::IsMailReplayPending() const
{
    const RemotePlayBlock& remote = game.remotePlay;
    // A history replay on a machine that is not the host is pending while steps are left.
    // Otherwise the read slot decides, and mailMatchKind 2 never counts as pending.
    if (remote.participants.isHost != 1 && remote.mailHistoryReplay)
        return remote.mailHistoryReplaySteps > 0;
    return remote.mailMatchKind != 2 && game.GetMailReadSlot() > 0;
}

bool VRHCTurnThread::DeployCampaignPool()
{
    game.BeginCampaignDeployment();
    if (!game.WaitForUiHandOff())
        return false;   // cancelled
    game.CompactTroopPool();
    game.ResetComputerOrders(game.campaign.state.country);
    return true;
}

void VRHCTurnThread::RunPhaseStep()
{
    // Turn 0 marks a game that has not begun. Starting it takes a whole step, so the first phase
    // operation runs on the next call.
    if (game.turn.state.turn == 0) {
        StartNewGame();
        return;
    }
    switch (game.turn.state.phase) {
    case FASE_START: BeginCountryTurn(); break;
    case FASE_MISSILE: RunMissilePhase(); break;
    case FASE_INCOME: RunIncomePhase(); break;
    case FASE_SUPPLY: RunSupplyPhase(); break;
    case FASE_FILL: RunFillPhase(); break;
    case FASE_ACTION: RunActionPhase(); break;
    case FASE_PRODUCT: RunProductionPhase(); break;
    case FASE_END: EndCountryTurn(); break;
    default:
        // A phase word no phase has (a damaged save): the country's turn starts over.
        game.turn.state.phase = FASE_START;
        break;
    }
}

void VRHCTurnThread::StartNewGame()
{
    // Appended while the turn is still 0, so the opening position has its own row before the one
    // StartRound adds for round 1.
    AppendRoundStatistics();
    TurnStateRecord& state = game.turn.state;
    state.turn = 1;
    state.phase = FASE_START;
    state.currentCountry = NO_COUNTRY_CHOSEN;
    for (int i = 0; i < COUNTRY_COUNT; ++i) {
        state.roundOrder[i] = static_cast<uint8_t>(i);
        CountryRecord& country = game.countryTables.countries[i];
        // The running totals start from the opening position: the funds in hand count as income,
        // and the members already deployed count as added.
        country.incomeTotal = country.funds;
        country.fundsSpent = 0;
        country.membersAdded = game.CountDeployedMembers(i);
        country.membersLost = 0;
    }
    // The first round runs in the order 0..7; this prepares the second.
    ShuffleTurnOrder();
}

void VRHCTurnThread::StartRound()
{
    TurnStateRecord& state = game.turn.state;
    // Stays at 9 when no country is in play; BeginCountryTurn sees that after this call and ends
    // the game. With the order 3, 0, 5 and country 3 out of play, country 0 begins.
    int first = NO_COUNTRY_CHOSEN;
    for (int i = 0; i < PLAY_ORDER_LENGTH && first == NO_COUNTRY_CHOSEN; ++i)
        if (IsCountryInPlay(state.roundOrder[i]))
            first = state.roundOrder[i];
    state.currentCountry = static_cast<uint16_t>(first);

    // COUNTRY_COUNT stands for no viewpoint found. In a local game the first person's country in
    // play order takes it, even if a computer country plays first; without any person it goes to
    // the first country to play.
    int viewpoint = COUNTRY_COUNT;
    if (game.remotePlay.mailGame) {
        viewpoint = game.GetLocalPlayerCountry();
    } else if (game.IsNetworkGame()) {
        int local = game.GetLocalPlayerCountry();
        viewpoint = IsCountryInPlay(local) ? local : first;
    } else {
        for (int i = 0; i < PLAY_ORDER_LENGTH && viewpoint == COUNTRY_COUNT; ++i) {
            int country = state.roundOrder[i];
            if (IsCountryInPlay(country) && game.countryTables.countries[country].control == CC_PERSON)
                viewpoint = country;
        }
        if (viewpoint == COUNTRY_COUNT && first < COUNTRY_COUNT)
            viewpoint = first;
    }
    state.viewpointCountry = static_cast<int8_t>(viewpoint);

    // The round's statistics row comes before its autosave: a game resumed from that save would
    // otherwise lack the row, and the round's closing figures would overwrite the previous round's.
    AppendRoundStatistics();
    // In a mail match only the developer writes it: both machines reach this point in the same state,
    // so their round saves can be set side by side.
    bool autosave = game.remotePlay.mailGame ? IsDreamsComeSet()
                                             : game.IsNetworkGame() || (game.settings.autoSave && !game.settings.autoSaveCountry);
    // When autoSaveCountry is on, a local game gets its saves from BeginCountryTurn, one for each
    // country, instead of this one for the round. A network game that is not a mail game saves
    // here whatever the settings say.
    if (autosave)
        WriteAutosave("\\start%03dturn.%s", false);
}

// The format must fit the flag: turn, letter and extension when withCountryLetter is true,
// otherwise only turn and extension. Turn 7 of country 2 gives "\start007turn_g." plus the
// extension; a network round save of turn 7 gives "\start007turn.xns".
void VRHCTurnThread::WriteAutosave(const char* nameFormat, bool withCountryLetter)
{
    static const char COUNTRY_LETTERS[] = "brgypcom";
    bool network = game.IsNetworkGame();
    const char* extension = network ? "xns" : game.GetSaveExtension(game.turn.state.gameKind);
    char name[64];
    if (withCountryLetter) {
        int country = game.turn.state.currentCountry < COUNTRY_COUNT ? game.turn.state.currentCountry : 0;
        std::snprintf(name, sizeof(name), nameFormat, game.turn.state.turn, COUNTRY_LETTERS[country], extension);
    } else {
        std::snprintf(name, sizeof(name), nameFormat, game.turn.state.turn, extension);
    }
    std::string folder = network ? "NetSave\\autosave\\turn" : "save\\autosave\\turn";
    std::string path;
    VRHCGame::BuildDataPath(path, (folder + name).c_str(), DF_ROOT);
    game.SaveGame(path.c_str(), false, network);
}

// Only nextOrder is written; the running round keeps roundOrder until NextRound copies the new
// order over it.
void VRHCTurnThread::ShuffleTurnOrder()
{
    TurnStateRecord& state = game.turn.state;
    for (int i = 0; i < PLAY_ORDER_LENGTH; ++i)
        state.nextOrder[i] = static_cast<uint8_t>(i);
    // Without the rule the order stays 0..7 and no random number is drawn, so this rule must be
    // set alike on all peers or their shared pools drift apart.
    if (!game.GetRuleOption(RULE_RANDOM_ORDER))
        return;
    // Eight draws from the shared pool, in this order: peers must shuffle alike.
    for (int i = 0; i < PLAY_ORDER_LENGTH; ++i) {
        int j = game.GetRandom(0, PLAY_ORDER_LENGTH - 1);
        std::swap(state.nextOrder[i], state.nextOrder[j]);
    }
    if (game.GetRuleOption(RULE_SAME_COUNTRY_TWICE))
        return;
    // The country that ends this round does not open the next one when another can.
    int last = -1;
    // No break here: the loop runs to the end so that the last country in play wins, not the
    // first.
    for (int i = 0; i < PLAY_ORDER_LENGTH; ++i)
        if (IsCountryInPlay(state.roundOrder[i]))
            last = state.roundOrder[i];
    int first = 0;
    while (first < PLAY_ORDER_LENGTH && !IsCountryInPlay(state.nextOrder[first]))
        ++first;
    if (last < 0 || first == PLAY_ORDER_LENGTH || state.nextOrder[first] != last)
        return;
    // The swap partner must be in play, or the same country would still open the round. If 5
    // played last and the next order is 5, 2, 7 with 2 out of play, 5 and 7 change places and the
    // result is 7, 2, 5. With no partner the order stays.
    for (int other = first + 1; other < PLAY_ORDER_LENGTH; ++other) {
        if (IsCountryInPlay(state.nextOrder[other])) {
            std::swap(state.nextOrder[first], state.nextOrder[other]);
            return;
        }
    }
}

void VRHCTurnThread::AppendRoundStatistics()
{
    TurnStatisticsRecord row{};
    BuildRoundStatistics(game, row);
    game.AppendTurnStatistics(row);
}

bool VRHCTurnThread::NextRound()
{
    // The closing figures go into the last row, so this must run before StartRound appends the row
    // of the following round.
    game.UpdateLastStatistics();
    TurnStateRecord& state = game.turn.state;
    // The limit is the last round played. With a limit of 30, the end of round 29 starts round 30,
    // and the end of round 30 takes the path below, leaving the turn at 31.
    if (state.turn < game.map.header.turnLimit) {
        ++state.turn;
        state.currentCountry = NO_COUNTRY_CHOSEN;
        state.phase = FASE_START;
        // The copy must come before the shuffle, which overwrites nextOrder and reads roundOrder
        // to learn which country will end the round now beginning.
        std::copy(std::begin(state.nextOrder), std::end(state.nextOrder), std::begin(state.roundOrder));
        // A mail match's order is shuffled and published by the person's action phase.
        if (!game.remotePlay.mailGame)
            ShuffleTurnOrder();
        return false;
    }
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        CountryRecord& record = game.countryTables.countries[country];
        if (!IsCountryInPlay(country))
            continue;
        // Outcome 1 gives end state 4 and outcome 2 gives 104; with another outcome the end state
        // stays as it was. Countries no longer in play keep the state they already have.
        if (record.victory.turnLimitOutcome == 1)
            record.endState = END_STATE_WON_AT_LIMIT;
        else if (record.victory.turnLimitOutcome == 2)
            record.endState = END_STATE_LOST_AT_LIMIT;
    }
    ++state.turn;
    EndGame(false);
    return true;
}

void VRHCTurnThread::EndGame(bool skipSurvivors)
{
    // The default of -1 ends the thread. Only a campaign branch that leads to a map, or repeats
    // the current one, replaces it.
    game.campaign.nextMapIndex = -1;
    if (game.IsCampaignGame()) {
        int outcome = game.IsCampaignPlayerVictorious() ? CO_WON : game.IsCampaignPlayerDefeated() ? CO_LOST : CO_NEITHER;
        // mapNumber counts from 1 and map indices from 0, so map number 3 has index 2.
        int current = game.campaign.state.mapNumber - 1;
        CampaignBranch branch = GetCampaignBranch(game.campaign.state, current, outcome);
        // The index is checked against the directory when the map is loaded.
        if (branch.kind == CB_MAP)
            game.campaign.nextMapIndex = branch.mapIndex;
        else if (branch.kind == CB_REPLAY)
            game.campaign.nextMapIndex = current;
        // Survivors are stored only when another map follows to receive them.
        if (game.campaign.nextMapIndex != -1 && !skipSurvivors)
            game.StoreCampaignSurvivors();
    }
    gameEnded = 1;
    // The thread waits here until the main window has dealt with the end, and only then asks
    // itself to stop.
    WaitForPendingRequest(UM_MAIN_GAME_END);
    stopRequest = 1;
    game.remotePlay.participants.gameOver = 1;
}

void VRHCTurnThread::ShowPhaseNotice()
{
    int phase = game.turn.state.phase;
    // The bounds are tested before phaseNoticeFlags is indexed, since the array has fewer entries
    // than there are phases. The notice is for persons in simple mode and comes at most once per
    // phase in a country's turn.
    if (!game.program.simpleMode || phase < 0 || phase >= static_cast<int>(sizeof(phaseNoticeFlags)) ||
        phaseNoticeFlags[phase] || !game.IsPlayerCountry(game.turn.state.currentCountry) ||
        game.countryTables.countries[game.turn.state.currentCountry].control != CC_PERSON || !VRHCGame::IsPhaseNoticeOn(phase))
        return;
    // Set before the wait, so a phase that is called again, such as an interrupted production
    // phase, does not repeat its notice.
    phaseNoticeFlags[phase] = 1;
    WaitForEventRequest(UM_MAIN_PHASE_NOTICE);
}

void VRHCTurnThread::ClearPhaseNoticeFlags()
{
    // Runs at the start of each map and of each country's turn; otherwise the next person would
    // miss notices already shown to the previous one.
    std::fill(std::begin(phaseNoticeFlags), std::end(phaseNoticeFlags), 0);
}

qfCThread* VRHCTurnThreadFactory::CreateTurnThread(VRHCGame& game)
{
    return new VRHCTurnThread(game);
}
