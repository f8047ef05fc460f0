// What the result window would show of the finished game, printed by the runner (--result).
#pragma once

class VRHCGame;

// Prints the outcome, the state hash, each starting country's last statistics row beside what the game
// counts, the graph pages' maxima and plotted lines, and the victory evaluation.
void PrintGameResult(VRHCGame& game);
