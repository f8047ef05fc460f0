// A troop's standing move order: up to eight waypoints and a final hex, or a troop to follow, kept
// in the 24-byte block of the troop record.
#pragma once
#include "references.h"
#include <cstdint>

struct TroopRecord;

inline constexpr int AUTO_MOVE_WAYPOINTS = 8;
inline constexpr int AUTO_MOVE_LEGS = AUTO_MOVE_WAYPOINTS + 1;   // the waypoints and the final hex
inline constexpr int AUTO_MOVE_LEADER_LINK = 24;                 // a member stores the leader's slot + 24

struct AutoMoveOrder {
    int waypointCount = 0;
    HexPoint waypoints[AUTO_MOVE_WAYPOINTS] = {};
    bool follow = false;
    int targetA = 0;      // the final column, or the followed troop's country
    int targetB = 0;      // the final row, or the followed troop's slot
    int leaderLink = 0;   // leader slot + 24 for a group member, else 0
};

// Writes the order into the block and sets the order flag.
void PackAutoMoveOrder(const AutoMoveOrder& order, TroopRecord& troop);
// Reads the block; false without an order. A stored count above eight reads as eight.
bool UnpackAutoMoveOrder(const TroopRecord& troop, AutoMoveOrder& order);
