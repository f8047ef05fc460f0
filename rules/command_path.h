// A unit command as every source hands it to the rules (VRHCGame::RunCommand).
#pragma once
#include "references.h"
#include <cstdint>
#include <utility>
#include <vector>

enum class CommandSource {
    MapWindow,
    UnitWindow,
    Computer,
    Network,
    Mail,
};

struct CommandRequest {
    CommandSource source = CommandSource::MapWindow;
    int country = -1;
    int slot = -1;
    int code = 0;                  // CommandCode
    HexPoint target{-1, -1};       // where the troop goes and the command is carried out
    int32_t target1 = 0;           // the command's targets, as the command table packs them
    int32_t target2 = 0;
    std::vector<HexPoint> path;    // the hexes walked, the troop's own hex left out
    bool direct = false;           // the path is the target hex alone
    bool callerFinishes = false;   // the computer's move-and-act: its caller finishes the command
};

inline CommandRequest MakeCommandRequest(CommandSource source, int country, int slot, int code, HexPoint target,
                                         int32_t target1, int32_t target2, std::vector<HexPoint> path)
{
    CommandRequest request;
    request.source = source;
    request.country = country;
    request.slot = slot;
    request.code = code;
    request.target = target;
    request.target1 = target1;
    request.target2 = target2;
    request.path = std::move(path);
    return request;
}

class VRHCGame;

// The fight of an attack command, stored as the game's combat pair before the walk: the attacker
// (country, slot) strikes from hex, after moving when it left its own hex; the defender is the troop
// target1 packs, the attacker's armament slot the low word of target2. The computer's attacks and the
// replayed ones build it alike, so a replay fights the sender's fight.
void PrepareAttackPair(VRHCGame& game, int country, int slot, HexPoint hex, bool moved, int32_t target1,
                       int32_t target2);
