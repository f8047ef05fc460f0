// Two games compared by the bytes their saves would hold: what the remote-play tests check after one
// game replayed the other's actions.
#pragma once
#include "file.h"
#include "game.h"
#include "temp_dir.h"
#include <algorithm>
#include <cstring>
#include <string>

// The game as a save stores it.
inline std::string SavedBytes(VRHCGame& game)
{
    TempDir dir;
    {
        qfCFile file(dir.File("game.sav").c_str(), FM_CREATE);
        game.WriteGame(file, false);
    }
    return dir.Read("game.sav");
}

// Where two games' saves first differ (-1 when they agree), so a failure names a place, not megabytes.
// The local mail country, the viewpoint and the turns of the last alliance changes are each machine's
// own record of its player: the receiver's are taken from the sender before the comparison.
inline long FirstDifference(VRHCGame& sender, VRHCGame& receiver)
{
    TurnStateRecord own = receiver.turn.state;
    receiver.turn.state.localMailCountry = sender.turn.state.localMailCountry;
    receiver.turn.state.viewpointCountry = sender.turn.state.viewpointCountry;
    memcpy(receiver.turn.state.lastAllianceChange, sender.turn.state.lastAllianceChange,
           sizeof own.lastAllianceChange);
    std::string left = SavedBytes(sender);
    std::string right = SavedBytes(receiver);
    receiver.turn.state = own;
    if (left.size() != right.size())
        return static_cast<long>(std::min(left.size(), right.size()));
    auto mismatch = std::mismatch(left.begin(), left.end(), right.begin());
    return mismatch.first == left.end() ? -1 : static_cast<long>(mismatch.first - left.begin());
}

