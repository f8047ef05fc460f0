// Where a new troop goes in its country's table: shared by production and the split.
#pragma once

class VRHCGame;

// The slot a new troop of the country takes: the first unused one below the table's count, else the one
// just past it; -1 when the table is full. Taking a slot past the count is the caller's, which raises it.
int FindSlotForNewTroop(const VRHCGame& game, int country);
