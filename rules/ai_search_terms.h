// Terms the computer player's search files share.
#pragma once
#include "move_range.h"

// The range's cost to the hex with no limit; -1 where it does not reach.
inline int CostAt(const VRHCMoveRange& range, int col, int row)
{
    return range.GetReachCost(col, row, -1);
}
