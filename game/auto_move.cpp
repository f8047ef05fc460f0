// Packing a troop's standing move order into its record and reading it back.
#include "auto_move.h"
#include "troop.h"
#include <algorithm>
#include <cstring>

namespace {

// Converts between a troop's move order and the fixed 24-byte block in its record: column and row
// byte pairs first, then the count, the follow flag and three 16-bit words, low byte first.
// Packing also sets the record's order flag, which unpacking tests before it reads the block.
constexpr int COUNT_OFFSET = 16;   // from the start of the block: +136 of the record
constexpr int FOLLOW_OFFSET = 17;
constexpr int TARGET_A_OFFSET = 18;
constexpr int TARGET_B_OFFSET = 20;
constexpr int LEADER_OFFSET = 22;

void PutWord(uint8_t* block, int offset, int value)
{
    block[offset] = static_cast<uint8_t>(value);
    block[offset + 1] = static_cast<uint8_t>(value >> 8);
}

int GetWord(const uint8_t* block, int offset)
{
    return block[offset] | block[offset + 1] << 8;
}

} // namespace

// The leader word is the last field, so 22 + 2 must equal the block's size; a change to either
// stops the build.
static_assert(sizeof(TroopRecord::autoMoveBlock) == LEADER_OFFSET + 2);

void PackAutoMoveOrder(const AutoMoveOrder& order, TroopRecord& troop)
{
    uint8_t* block = troop.autoMoveBlock;
    // Clears waypoints left by a longer earlier order, as only count pairs are written below.
    memset(block, 0, sizeof troop.autoMoveBlock);
    int count = std::clamp(order.waypointCount, 0, AUTO_MOVE_WAYPOINTS);
    for (int i = 0; i < count; ++i) {
        block[i * 2] = static_cast<uint8_t>(order.waypoints[i].col);
        block[i * 2 + 1] = static_cast<uint8_t>(order.waypoints[i].row);
    }
    block[COUNT_OFFSET] = static_cast<uint8_t>(count);
    block[FOLLOW_OFFSET] = order.follow ? 1 : 0;
    PutWord(block, TARGET_A_OFFSET, order.targetA);
    PutWord(block, TARGET_B_OFFSET, order.targetB);
    PutWord(block, LEADER_OFFSET, order.leaderLink);
    troop.autoMoveFlag = 1;
}

bool UnpackAutoMoveOrder(const TroopRecord& troop, AutoMoveOrder& order)
{
    order = AutoMoveOrder{};
    // Only the flag's low byte decides; without an order the caller gets a default one.
    if ((troop.autoMoveFlag & 0xFF) != 1)
        return false;
    const uint8_t* block = troop.autoMoveBlock;
    // Keeps the loop inside the waypoint array whatever the stored byte holds.
    order.waypointCount = std::min<int>(block[COUNT_OFFSET], AUTO_MOVE_WAYPOINTS);
    for (int i = 0; i < order.waypointCount; ++i)
        order.waypoints[i] = {block[i * 2], block[i * 2 + 1]};
    order.follow = block[FOLLOW_OFFSET] == 1;
    order.targetA = GetWord(block, TARGET_A_OFFSET);
    order.targetB = GetWord(block, TARGET_B_OFFSET);
    order.leaderLink = GetWord(block, LEADER_OFFSET);
    return true;
}
