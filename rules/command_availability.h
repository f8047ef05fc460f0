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

// What the rules and remote play know of each command, declared once (COMMAND_PROPERTIES).
enum CommandProperty : uint8_t {
    CP_CHECKED = 0x01,      // availability is asked of the rules before it is offered or carried out
    CP_DRAWS = 0x02,        // carrying it out may draw from the shared random pool (mines, interceptors, fights)
    CP_PUBLISHED = 0x04,    // published to the peers or the mail log when carried out here
    CP_COMPUTER = 0x08,     // the computer player issues it
    CP_DEPLOYMENT = 0x10,   // allowed while a campaign deployment runs (no unit command is)
};

// Walking commands may meet mines and interceptors, so they may draw; only transformation, supply and
// disbanding are carried out in place without a fight.
inline constexpr uint8_t COMMAND_PROPERTIES[CMD_CANCEL + 1] = {
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED | CP_COMPUTER,   // CMD_MOVE
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED | CP_COMPUTER,   // CMD_ATTACK
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED,                 // CMD_FIRE
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED | CP_COMPUTER,   // CMD_CAPTURE
    CP_CHECKED | CP_PUBLISHED | CP_COMPUTER,              // CMD_TRANSFORM
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED | CP_COMPUTER,   // CMD_DESTROY
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED | CP_COMPUTER,   // CMD_JAM
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED | CP_COMPUTER,   // CMD_REPAIR
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED,                 // CMD_REINFORCE
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED | CP_COMPUTER,   // CMD_MERGE
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED,                 // CMD_SPLIT
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED | CP_COMPUTER,   // CMD_STORE
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED | CP_COMPUTER,   // CMD_LOAD
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED,                 // CMD_AIRDROP
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED | CP_COMPUTER,   // CMD_REARM
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED | CP_COMPUTER,   // CMD_BRIDGE
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED,                 // CMD_PILLBOX
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED | CP_COMPUTER,   // CMD_ROAD
    CP_CHECKED | CP_PUBLISHED,                            // CMD_SUPPLY
    CP_CHECKED | CP_PUBLISHED,                            // CMD_DISBAND
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED | CP_COMPUTER,   // CMD_SELF_DESTRUCT
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED | CP_COMPUTER,   // CMD_CLEAR_MINES
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED | CP_COMPUTER,   // CMD_SWEEP_MINES
    CP_CHECKED | CP_DRAWS | CP_PUBLISHED | CP_COMPUTER,   // CMD_END_ACTION
    0,                                                    // CMD_CANCEL: never checked, carried out or sent
};

inline bool HasCommandProperty(int code, uint8_t property)
{
    return code >= 0 && code <= CMD_CANCEL && (COMMAND_PROPERTIES[code] & property) != 0;
}

// A troop that can be dropped may only store, drop or take supply.
inline constexpr uint32_t AIRDROP_MASK = 1u << CMD_STORE | 1u << CMD_AIRDROP | 1u << CMD_SUPPLY;

