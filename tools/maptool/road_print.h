// The map tool's road prints: the goals a road search collects from a hex, and a road route walked
// step by step towards a goal's road network.
#pragma once
#include "hex_geometry.h"

class VRHCGame;

// Both print the map with the supply lines of the country rebuilt as at the start of its turn.
void PrintRoadGoals(VRHCGame& game, int country, HexPoint from);
// One road search per step, each from where the last one led, until the goal's network is reached.
void PrintRoadRoute(VRHCGame& game, int country, HexPoint from, HexPoint goal);
