// How the local person's turn is played: handed to the computer from the menu ("ターン委任") until
// "委任解除" or the end of the turn.
#pragma once
#include <cstdint>

struct TurnPlayBlock {
    uint8_t delegated = 0;
};
