// The computer player behind the turn thread's seam: the action phase as a computer turn, the
// production phase through the production planner, each after the map analysis is brought up to date.
#pragma once
#include "computer_player.h"

class VRHCGame;

class VRHCComputerPlayer : public ComputerPlayer {
public:
    explicit VRHCComputerPlayer(VRHCGame& game) : game(game) {}
    int RunActionPhase(int country, volatile BYTE* stopRequest) override;
    int RunProduction(int country) override;

private:
    VRHCGame& game;
};
