// Steps of a walk along a path that the missile flight, the computer's moves and the automatic moves
// share with the walk itself (rules/walk.cpp).
#pragma once
#include "references.h"
#include <vector>

class VRHCGame;

void RedrawHexOnMap(VRHCGame& game, HexPoint hex);
// The event notice of the kind for country through the main window (value: a second country or slot).
void ShowEventNotice(VRHCGame& game, int kind, int country, int value);
// The interceptors of the hex fire at the acting troop placed at lastStop; false when it was destroyed.
bool WalkThroughInterception(VRHCGame& game, HexPoint hex, HexPoint start, HexPoint lastStop, int commandCode,
                             std::vector<HexPoint>& walked);
