// What the turn thread asks of the computer player: a country's action phase and its production.
// The computer turn driver implements it; console tests use a recording fake.
#pragma once
#include <windows.h>

class ComputerPlayer {
public:
    virtual ~ComputerPlayer() = default;
    // 0: the phase is done and its end published; 1..4: stop without advancing the phase; any other
    // value: done without publishing. Ends by hiding the AI progress window.
    virtual int RunActionPhase(int country, volatile BYTE* stopRequest) = 0;
    // 0: done; 1 and 2: stop without advancing the phase.
    virtual int RunProduction(int country) = 0;
};
