// The computer player's standing order of a troop: the 12-byte order block kept in the troop record
// (and so in saves), read and written through these accessors by the think actions.
#pragma once
#include "troop.h"
#include <cstdint>

enum ThinkOrderKind : uint8_t {
    TOK_NONE = 0,
    TOK_SCOUT_HEX = 1,
    TOK_WATCH_BUILDING = 2,
    TOK_CAPTURE = 3,
    TOK_BOARD_FOR_CAPTURE = 4,
    TOK_FERRY = 5,
    TOK_ESCORT_INFANTRY = 6,
    TOK_PATROL_BLOCK = 7,
    TOK_REFUEL = 8,
    TOK_GUARD_BUILDING = 10,
    TOK_BOMB_BUILDING = 11,
    TOK_APPROACH_BUILDING = 12,
    TOK_SEA_PATROL = 13,
    TOK_ESCORT_CAPITAL_SHIP = 14,
    TOK_ESCORT_AIR_CARRIER = 15,
    TOK_ACCOMPANY = 16,
    TOK_REDEPLOY = 17,
    TOK_REPLENISH = 18,
    TOK_RADAR_SITE = 19,
    TOK_EMPLACEMENT = 20,
    TOK_BRIDGE = 21,
    TOK_LANDING_TARGET = 22,
    TOK_BOARD_TRANSPORT = 23,
    TOK_JAM = 24,
    TOK_SUPPLY_TROOP = 25,
    TOK_AIRDROP_TARGET = 26,
    TOK_DEMOLISH = 27,
    TOK_REPAIR_BUILDING = 28,
    TOK_ROAD = 29,
    TOK_MEET_SUPPLIER = 30,
    TOK_CLEAR_MINES = 31,
    TOK_UNLOADING = 32,
    TOK_NAVAL_STATION = 33,
    TOK_HOME_RESERVE = 34,
    TOK_FETCH_TROOPS = 35,
};

// The fields of the block: kind, a zero byte, then column, row, A, B and C (uint16 each).
struct ThinkOrder {
    uint8_t kind = TOK_NONE;
    uint16_t col = 0;
    uint16_t row = 0;
    uint16_t a = 0;
    uint16_t b = 0;
    uint16_t c = 0;
};

inline ThinkOrder ReadThinkOrder(const TroopRecord& troop)
{
    return {troop.order.kind, troop.order.values[0], troop.order.values[1], troop.order.values[2],
            troop.order.values[3], troop.order.values[4]};
}

// A new order always writes the whole block.
inline void WriteThinkOrder(TroopRecord& troop, const ThinkOrder& order)
{
    troop.order.kind = order.kind;
    troop.order.spare = 0;
    troop.order.values[0] = order.col;
    troop.order.values[1] = order.row;
    troop.order.values[2] = order.a;
    troop.order.values[3] = order.b;
    troop.order.values[4] = order.c;
}

inline void ClearThinkOrder(TroopRecord& troop)
{
    WriteThinkOrder(troop, ThinkOrder{});
}

// The capture building the capture group stage assigned (index + 1, 0 = none): record bytes 76..77.
inline int GetAssignedBuilding(const TroopRecord& troop)
{
    return troop.orderTarget;
}

// The own troop slot a standing order names as its partner (carrier, escorted troop, ...); -1 for none.
inline int GetOrderPartnerSlot(const ThinkOrder& order)
{
    switch (order.kind) {
    case TOK_BOARD_FOR_CAPTURE:
    case TOK_FERRY:
    case TOK_ESCORT_INFANTRY:
    case TOK_ESCORT_CAPITAL_SHIP:
    case TOK_ESCORT_AIR_CARRIER:
    case TOK_ACCOMPANY:
    case TOK_BOARD_TRANSPORT:
    case TOK_SUPPLY_TROOP:
        return order.a;
    default:
        return -1;
    }
}
