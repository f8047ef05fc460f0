// The state hash of the game runner: a 64-bit FNV-1a hash over the bytes a save of the game would hold.
#pragma once
#include <cstdint>

class VRHCGame;

uint64_t HashGameState(VRHCGame& game);
