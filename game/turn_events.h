// The events the turn thread waits on: made by Setup, released by clearing a game, deleted with it.
#pragma once

class qfCEvent;

struct TurnThreadEvents {
    qfCEvent* uiHandOff = nullptr;
    qfCEvent* actionPhase = nullptr;
    qfCEvent* productionPhase = nullptr;
    qfCEvent* aiWait = nullptr;
    qfCEvent* progress = nullptr;
    qfCEvent* mapRequest = nullptr;
};
