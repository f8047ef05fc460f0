// The game runner's two-player network game: the program's session over Winsock on 127.0.0.1, the
// rules' network link over it, and the meeting of host and joining player before the game starts.
#pragma once
#include "runner_options.h"
#include <memory>

class VRHCGame;

class RunnerNetwork {
public:
    virtual ~RunnerNetwork() = default;
    // The two countries of the players: the first and the second in play; -1 when the map has fewer.
    virtual int HostCountry() const = 0;
    virtual int JoinedCountry() const = 0;
    // After the turn thread ended: the host waits until the other player has left, then both stop.
    virtual void Finish() = 0;
};

// Opens or joins the session, attaches the link and waits until both players are listed; null (with
// the reason on stderr) when the meeting failed within its time.
std::unique_ptr<RunnerNetwork> MeetNetworkPlayer(VRHCGame& game, const RunnerOptions& options);
// The countries' controls for a network game: the two players' countries person, the others computer.
void HandCountriesToNetworkPlayers(VRHCGame& game, const RunnerNetwork& network);
