// The computer player behind the turn thread's seam: the action phase as a computer turn, the
// production phase through the production planner, each after the map analysis is brought up to date.
#pragma once
#include "computer_player.h"
#include <functional>
#include <string>

class VRHCGame;

class VRHCComputerPlayer : public ComputerPlayer {
public:
    explicit VRHCComputerPlayer(VRHCGame& game) : game(game) {}
    int RunActionPhase(int country, volatile BYTE* stopRequest) override;
    int RunProduction(int country) override;

    // An unattended run: no pauses, whatever the settings say.
    bool pausesOff = false;
    // When set, the turn checks run around every action phase and hand over their report (empty: fine).
    std::function<void(int country, const std::string& report)> onTurnChecked;

private:
    VRHCGame& game;
};
