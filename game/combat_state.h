// The game object's state of the fight being resolved and what a fight leaves for the command.
#pragma once
#include <cstdint>

struct CombatState {
    uint8_t running = 0;                   // 1 while ResolveCombat runs
    uint8_t deferredAbort = 0;             // a stop the UI asked for during the fight
    uint8_t deferredClose = 0;             // a close the UI asked for during the fight
    uint8_t criticalHit[2] = {};           // per side
    uint16_t alliedLossMask = 0;           // bit per country whose troop an allied misfire or blast destroyed
    uint8_t firstStrike = 0;               // the attacker shot first in the last fight
    int32_t hits[2] = {};                  // hits each side scored in the last fight
};
