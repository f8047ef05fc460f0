// Where the game in play stands: the turn record, the turn thread that runs the phases, and whether a
// game runs, was asked to stop, or has the computer acting.
#pragma once
#include "game_blocks.h"
#include <cstdint>

class qfCThread;
class VRHCGame;

struct TurnState {
    TurnStateRecord state{};
    qfCThread* thread = nullptr;   // the phase loop; owned
    uint8_t gameRunning = 0;
    uint8_t abortRequested = 0;
    uint8_t computerActing = 0;
};

// Sets every event the turn thread can wait on with the answer a released wait reads, and releases
// the hand-offs, so that the thread can see its stop request.
void ReleaseTurnThreadWaits(VRHCGame& game);
