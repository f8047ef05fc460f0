// The events the turn thread waits on: made by Setup, released by clearing a game, deleted with it.
#pragma once
#include "references.h"
#include <cstdint>

class VRHCGame;

class qfCEvent;

struct TurnThreadEvents {
    qfCEvent* uiHandOff = nullptr;
    qfCEvent* actionPhase = nullptr;
    qfCEvent* productionPhase = nullptr;
    qfCEvent* aiWait = nullptr;
    qfCEvent* progress = nullptr;
    qfCEvent* mapRequest = nullptr;
    int32_t incomeForDialog = 0;   // what the income dialog shows, set before its request is posted
};

// The turn thread's whole map request: centre (and blink) the hex and wait until the map has done so;
// clearing the game releases the wait.
void WaitForMapRequest(VRHCGame& game, bool blink, HexPoint hex);
