// The runner's players. The computer player plugs in through the same seam the turn thread calls.
#include "runner_players.h"

int ScriptedPlayer::RunActionPhase(int, volatile BYTE*)
{
    return 0;
}

int ScriptedPlayer::RunProduction(int)
{
    return 0;
}

std::unique_ptr<ComputerPlayer> CreateComputerPlayer(VRHCGame&)
{
    // The computer player's turn driver is not in the build yet.
    return nullptr;
}
