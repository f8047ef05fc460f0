// The players the game runner gives every country: a scripted player, or the computer player.
#pragma once
#include "computer_player.h"
#include <memory>

class VRHCGame;

// Ends every phase at once; in the action phase it first starts its country's standing move orders,
// as a person does with the automatic-move command.
class ScriptedPlayer : public ComputerPlayer {
public:
    explicit ScriptedPlayer(VRHCGame& game) : game(game) {}
    int RunActionPhase(int country, volatile BYTE* stopRequest) override;
    int RunProduction(int country) override;

private:
    VRHCGame& game;
};

// The computer player of ai/; with bench, each country turn is timed beside one movement range per
// troop of that country.
std::unique_ptr<ComputerPlayer> CreateComputerPlayer(VRHCGame& game, bool bench);
// Prints the timing of the computer's country turns when the player was made with bench.
void ReportComputerTurnBench(ComputerPlayer& player);

// --computer: the computer player for one country, the scripted player for every other.
class OneComputerCountry : public ComputerPlayer {
public:
    OneComputerCountry(VRHCGame& game, int country, std::unique_ptr<ComputerPlayer> computer)
        : country(country), computer(std::move(computer)), scripted(game)
    {
    }
    int RunActionPhase(int which, volatile BYTE* stopRequest) override
    {
        return which == country ? computer->RunActionPhase(which, stopRequest) : scripted.RunActionPhase(which, stopRequest);
    }
    int RunProduction(int which) override
    {
        return which == country ? computer->RunProduction(which) : scripted.RunProduction(which);
    }
    ComputerPlayer& Computer() { return *computer; }

private:
    int country;
    std::unique_ptr<ComputerPlayer> computer;
    ScriptedPlayer scripted;
};
