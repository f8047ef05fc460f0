// Game object: construction and destruction.
#include "game.h"

VRHCGame::VRHCGame() = default;

VRHCGame::~VRHCGame() = default;
