// The runner's players. The computer player plugs in through the same seam the turn thread calls.
#include "runner_players.h"
#include "computer_player_turns.h"
#include "game.h"

int ScriptedPlayer::RunActionPhase(int, volatile BYTE*)
{
    game.RunAutoMoveOrders();
    return 0;
}

int ScriptedPlayer::RunProduction(int)
{
    return 0;
}

std::unique_ptr<ComputerPlayer> CreateComputerPlayer(VRHCGame& game)
{
    return std::make_unique<VRHCComputerPlayer>(game);
}
