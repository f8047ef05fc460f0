// The turn loop's ways of playing a phase besides the local person's and the computer's: who plays,
// a turn handed to the computer, turns shown from the mail log or from peers, the mail match's
// replay bookkeeping and the network phase barrier.
#include "turn_thread.h"
#include "game.h"
#include "main_window_services.h"
#include "network_link.h"
#include "rule_terms.h"
#include <algorithm>

namespace {

constexpr DWORD PHASE_BARRIER_POLL_MS = 500;
constexpr DWORD PROGRESS_PAUSE_MS = 500;

bool IsHost(const VRHCGame& game)
{
    return game.remotePlay.participants.isHost == 1;
}

} // namespace

// A country that is not the local person's: a mail opponent's turn is replayed, a network peer's is
// shown, and the computer plays its own (on the host in a network game).
VRHCTurnThread::PhasePlayer VRHCTurnThread::ChooseOtherPlayer(int country) const
{
    if (game.remotePlay.mailGame)
        return replayActive ? PhasePlayer::Replay : PhasePlayer::Computer;
    if (game.IsNetworkGame())
        return IsHost(game) && game.countryTables.countries[country].control == CC_COMPUTER ? PhasePlayer::Computer : PhasePlayer::Replay;
    return PhasePlayer::Computer;
}

VRHCTurnThread::PhasePlayer VRHCTurnThread::ChooseActionPlayer(int country) const
{
    if (game.remotePlay.mailHistoryReplay)
        return PhasePlayer::Replay;
    if (game.IsPlayerCountry(country))
        return game.turnPlay.delegated ? PhasePlayer::Computer : PhasePlayer::Person;
    return ChooseOtherPlayer(country);
}

VRHCTurnThread::PhasePlayer VRHCTurnThread::ChooseProductionPlayer(int country)
{
    if (game.remotePlay.mailHistoryReplay)
        return PhasePlayer::Replay;
    if (game.IsPlayerCountry(country)) {
        if (!game.turnPlay.delegated)
            return PhasePlayer::Person;
        // A delegated turn asks once whether the person produces after all.
        if (WaitForEventRequest(UM_MAIN_ASK_PRODUCTION) != IDYES)
            return PhasePlayer::Computer;
        game.turnPlay.delegated = 0;
        return PhasePlayer::Person;
    }
    return ChooseOtherPlayer(country);
}

void VRHCTurnThread::BeginMailActionPhase(int country, bool person)
{
    if (person) {
        // The person's phase decides the next round's order and publishes it.
        ShuffleTurnOrder();
        const uint8_t* order = game.turn.state.nextOrder;
        game.PublishAction({}, order[1] * 256 + order[0], MA_TURN_ORDER, order[2], order[3], order[5] * 256 + order[4],
                           order[7] * 256 + order[6]);
    }
    game.ApplyPendingDiplomacy(country);
    game.AnswerDiplomacyProposals();
}

bool VRHCTurnThread::ShowReplayedActionPhase(int country)
{
    MainWindowServices& window = *game.services.mainWindow;
    window.NotifyPhaseChanged();
    if (game.remotePlay.mailGame || (IsHost(game) && game.remotePlay.mailHistoryReplay)) {
        window.PostRequest(UM_MAIN_SHOW_AI_PROGRESS, 0, 0);
        game.ShowAiProgressAndWait(0);
        Sleep(PROGRESS_PAUSE_MS);
        game.ReplayMailActions();
        if (!game.turn.state.gameOver) {
            game.ShowAiProgressAndWait(100);
            Sleep(PROGRESS_PAUSE_MS);
        }
        window.PostRequest(UM_MAIN_HIDE_AI_PROGRESS, 0, 0);
        return true;
    }
    bool watching = game.countryTables.countries[country].control == CC_COMPUTER || game.remotePlay.mailHistoryReplay;
    if (watching) {
        window.PostRequest(UM_MAIN_SHOW_AI_PROGRESS, 0, 0);
        game.ShowAiProgressAndWait(0);
        Sleep(PROGRESS_PAUSE_MS);
        game.BeginThinkProgress(country);
    }
    bool mustStop = game.ApplyRemoteActions(watching) == 1;
    if (watching && !mustStop) {
        game.ShowAiProgressAndWait(100);
        Sleep(PROGRESS_PAUSE_MS);
    }
    if (watching)
        window.PostRequest(UM_MAIN_HIDE_AI_PROGRESS, 0, 0);
    return !mustStop;
}

bool VRHCTurnThread::ReplayProductionPhase()
{
    game.services.mainWindow->NotifyPhaseChanged();
    if (game.remotePlay.mailGame || (IsHost(game) && game.remotePlay.mailHistoryReplay)) {
        game.ReplayMailProduction();
        return true;
    }
    return game.ApplyRemoteActions(false) != 1;
}

int VRHCTurnThread::StepMailReplayBack(bool checkWhenCaughtUp)
{
    RemotePlayBlock& remote = game.remotePlay;
    if (!IsHost(game) && remote.mailHistoryReplay) {
        if (remote.mailHistoryReplaySteps > 0)
            --remote.mailHistoryReplaySteps;
        return remote.mailHistoryReplaySteps;
    }
    game.StepBackMailReadSlot();
    int slot = game.GetMailReadSlot();
    if (slot == 0 && checkWhenCaughtUp)
        game.CheckMailReplay();
    return slot;
}

void VRHCTurnThread::EndMailReplay()
{
    replayActive = 0;
    game.remotePlay.mailHistoryReplay = 0;
}

void VRHCTurnThread::AdvancePhase(uint16_t next)
{
    if (game.IsNetworkGame())
        SyncPhaseWithPeers();
    game.turn.state.phase = next;
}

void VRHCTurnThread::SyncPhaseWithPeers()
{
    int phase = game.turn.state.phase;
    int local = game.GetLocalPlayerCountry();
    game.ClearRemoteActions();
    game.BeginPhaseSync(phase);
    game.MarkPhaseReached(local, phase);
    // A clearing of the game ends the wait too: the barrier has no time-out of its own.
    while (game.IsNetworkGame() && !IsStopRequested() && !game.handOffs.IsReleased()) {
        if (!IsHost(game))
            game.services.network->SendPhaseReached(local, phase);
        if (game.HandlePeerDisconnect() == 1)
            break;
        Sleep(PHASE_BARRIER_POLL_MS);
        if (AllPlayersReachedPhase())
            break;
    }
    if (IsHost(game))
        game.services.network->SendPhaseAllReached();
}

bool VRHCTurnThread::AllPlayersReachedPhase() const
{
    uint8_t mask = game.remotePlay.phaseReachedMask;
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        if (game.countryTables.countries[country].control != CC_PERSON || !game.remotePlay.participants.FindSideController(country))
            continue;
        if (!(mask & 1u << country))
            return false;
    }
    return true;
}
