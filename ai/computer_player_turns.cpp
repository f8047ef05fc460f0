// VRHCComputerPlayer: the seam's two phases.
#include "computer_player_turns.h"
#include "computer_turn.h"
#include "computer_turn_checks.h"
#include "production_planner.h"

// Runs the action phase as a computer turn and production through the planner, returning their
// results unchanged. If onTurnChecked is set, checks taken before and after the turn produce the
// report it receives.
int VRHCComputerPlayer::RunActionPhase(int country, volatile BYTE* stopRequest)
{
    ThinkPacing pacing = ThinkPacing::FromSettings();
    if (pausesOff)
        pacing.time = 0;
    ComputerTurnChecks checks;
    if (onTurnChecked)
        checks.Before(game, country);
    int result = VRHCComputerTurn(game, country, stopRequest, pacing).Run();
    if (onTurnChecked)
        onTurnChecked(country, checks.After(game, country));
    return result;
}

int VRHCComputerPlayer::RunProduction(int country)
{
    return VRHCProductionPlanner(game, country).Run();
}
