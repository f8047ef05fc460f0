// What the countries did in a round, for the runner's summary: troops that moved, and the history's
// records by kind (produced, captured, attacked, supplied, transported), per country in play; and the
// ground troops carried (aboard a carrier at the round's start or end, on another hex).
#pragma once
#include "references.h"
#include <vector>

class VRHCGame;

class RoundActivity {
public:
    // Starts counting from the game as it stands (a loaded game's history is not counted again).
    explicit RoundActivity(const VRHCGame& game);
    // Prints the round's "  actions: ..." line and starts the next round.
    void PrintAndRestart(const VRHCGame& game);

private:
    void TakePositions(const VRHCGame& game);

    int historySeen = 0;
    std::vector<HexPoint> positions[8];
    std::vector<bool> aboard[8];
};
