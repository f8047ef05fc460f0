// The runner's players. The computer player plugs in through the same seam the turn thread calls.
#include "runner_players.h"
#include "computer_player_turns.h"
#include "game.h"
#include <cstdio>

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
    // No pauses, and the turn checks after every computer turn: each problem is a "check:" line.
    auto player = std::make_unique<VRHCComputerPlayer>(game);
    player->pausesOff = true;
    player->onTurnChecked = [](int country, const std::string& report) {
        size_t start = 0;
        while (start < report.size()) {
            size_t end = report.find('\n', start);
            if (end == std::string::npos)
                end = report.size();
            printf("check: country %d: %s\n", country, report.substr(start, end - start).c_str());
            start = end + 1;
        }
        fflush(stdout);
    };
    return player;
}
