// A troop's command played through the game's command path on a loaded map, and what it did: the hexes
// walked, where it stopped and why, the history it wrote and the random pool's position around it.
#pragma once
#include "game.h"
#include <cstdint>
#include <string>
#include <vector>

struct ScriptedMoveResult {
    const char* refusal = nullptr;          // why the command was not carried out; null when it was
    std::vector<HexPoint> path;             // the planned path
    std::vector<HexPoint> walked;           // the hexes passed, the start first
    HexPoint stop{-1, -1};
    const char* stopReason = "";
    std::vector<std::string> history;       // the lines written, for the troop's country
    int poolCellBefore = 0;
    int poolRowBefore = 0;
    int poolCellAfter = 0;
    int poolRowAfter = 0;
};

// The acting troop's command to target: begun as a person's command on the map (its movement range and
// planned path), then run through VRHCGame::RunCommand.
ScriptedMoveResult PlayScriptedMove(VRHCGame& game, int country, int slot, HexPoint target, int code, int32_t target1,
                                    int32_t target2);
// "walked 1,3 2,3 3,3; stopped at 3,3: zone of control" and the history lines, one per line.
std::string DescribeScriptedMove(const ScriptedMoveResult& result);
// A hash of every troop and missile table and of the buildings: equal games give equal hashes.
uint32_t HashTroopsAndBuildings(const VRHCGame& game);
const char* GetCommandName(int code);
int FindCommandCode(const std::string& name);   // -1 when unknown
