// VRHCComputerPlayer: the seam's two phases.
#include "computer_player_turns.h"
#include "computer_turn.h"
#include "game.h"
#include "production_planner.h"

int VRHCComputerPlayer::RunActionPhase(int country, volatile BYTE* stopRequest)
{
    VRHCComputerTurn turn(game, country, stopRequest);
    return turn.Run();
}

int VRHCComputerPlayer::RunProduction(int country)
{
    return VRHCProductionPlanner(game, country).Run();
}
