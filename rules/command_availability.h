// The unit commands by code, as the command window, the map, the computer player and the action logs
// number them, and the enable masks built from the rules' availability checks.
#pragma once
#include <cstdint>

enum CommandCode {
    CMD_MOVE = 0,
    CMD_ATTACK = 1,
    CMD_FIRE = 2,
    CMD_CAPTURE = 3,
    CMD_TRANSFORM = 4,
    CMD_DESTROY = 5,
    CMD_JAM = 6,
    CMD_REPAIR = 7,
    CMD_REINFORCE = 8,
    CMD_MERGE = 9,
    CMD_SPLIT = 10,
    CMD_STORE = 11,
    CMD_LOAD = 12,
    CMD_AIRDROP = 13,
    CMD_REARM = 14,
    CMD_BRIDGE = 15,
    CMD_PILLBOX = 16,
    CMD_ROAD = 17,
    CMD_SUPPLY = 18,
    CMD_DISBAND = 19,
    CMD_SELF_DESTRUCT = 20,
    CMD_CLEAR_MINES = 21,
    CMD_SWEEP_MINES = 22,
    CMD_END_ACTION = 23,
    CMD_CANCEL = 24,
    CMD_CHECKED_COUNT = 24,   // codes 0..23 are checked; cancel never is
};

// A troop that can be dropped may only store, drop or take supply.
inline constexpr uint32_t AIRDROP_MASK = 1u << CMD_STORE | 1u << CMD_AIRDROP | 1u << CMD_SUPPLY;

