// The turn thread: plays a game round by round, every country through its eight phases, until the
// turn limit, a decided game or a stop request.
#pragma once
#include "handoff.h"
#include "thread.h"
#include <cstdint>

class VRHCGame;

class VRHCTurnThread : public qfCThread {
public:
    explicit VRHCTurnThread(VRHCGame& game);

    void Run() override;
    // One step of the phase loop: the start of a new game, or the operation of the current phase.
    void RunPhaseStep();

    // Rounds, play order and the end of the game.
    void StartRound();
    bool NextRound();   // true when the game ended
    void ShuffleTurnOrder();
    void AppendRoundStatistics();
    void EndGame(bool skipSurvivors);
    void ShowPhaseNotice();
    void ClearPhaseNoticeFlags();
    // The network phase barrier: waits until every person's country with a player has reached the phase.
    void SyncPhaseWithPeers();

    // The phase operations, one per phase word; each advances the word or sets the stop request.
    void BeginCountryTurn();
    void RunMissilePhase();
    void RunIncomePhase();
    void RunSupplyPhase();
    void RunFillPhase();
    void RunActionPhase();
    void RunProductionPhase();
    void EndCountryTurn();

    // The fill-phase service of one troop: at the building it stands in, with its cargo; from its carrier.
    void RefillTroop(int country, int slot);
    void RefillCarriedTroop(int country, int slot);

    uint8_t replayNotice = 0;
    uint8_t replayActive = 0;
    uint8_t gameEnded = 0;
    uint8_t phaseNoticeFlags[7] = {};

protected:
    // Run calls it after every phase step: a headless runner watches the game between steps here.
    virtual void AfterPhaseStep() {}

private:
    enum class PhasePlayer { Person, Computer, Replay };
    // Who plays the current country's action or production phase (turn_loop_remote.cpp).
    PhasePlayer ChooseActionPlayer(int country) const;
    PhasePlayer ChooseProductionPlayer(int country);
    PhasePlayer ChooseOtherPlayer(int country) const;
    void BeginMailActionPhase(int country, bool person);
    // A turn shown from the mail log or from peers; false when the game must stop.
    bool ShowReplayedActionPhase(int country);
    bool ReplayProductionPhase();
    // The mail match's replay goes back one step; the steps left (0: the replay ends). At a country's
    // start a replay of the log that has caught up is checked against the sender's state.
    int StepMailReplayBack(bool checkWhenCaughtUp);
    void EndMailReplay();
    // The local side of a mail match ended its turn: the turn file is written (or its lost game ended)
    // and the thread stops.
    void EndLocalMailTurn(bool roundWrapped);
    // Whether a mail match of the state kind can run for the local side (turn_thread.cpp).
    bool MayRunMailStateMatch();
    bool IsMailReplayPending() const;
    // The phase word moves on, after the network barrier in a network game.
    void AdvancePhase(uint16_t next);
    bool AllPlayersReachedPhase() const;
    void UpdateMapAnalysis(int country);

    void StartNewGame();
    void RefillTroopAtDepth(int country, int slot, int depth);
    // The campaign pool's troops are placed before a campaign map's first turn; false when cancelled.
    bool DeployCampaignPool();
    void ResetViews();
    bool IsCountryInPlay(int country) const;
    void WriteAutosave(const char* nameFormat, bool withCountryLetter);
    // Posts a request that carries its event in the main window's pending slot and waits for it.
    int WaitForPendingRequest(unsigned message);
    // Posts a request that carries its event in wParam and waits for it.
    int WaitForEventRequest(unsigned message);

    VRHCGame& game;
};

// Makes the turn thread of every prepared game.
class VRHCTurnThreadFactory : public TurnThreadFactory {
public:
    qfCThread* CreateTurnThread(VRHCGame& game) override;
};
