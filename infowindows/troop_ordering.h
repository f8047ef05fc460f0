// Orders of the troop, production and destroyed-troop lists: the selection sort they share and the
// "less" predicates of each list's sort columns.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

class VRHCGame;

// Answers whether a comes before b.
using IdLess = std::function<bool(const int32_t* a, const int32_t* b)>;

// For each position, the last later element x with less(candidate, x) false becomes the candidate and
// is swapped in; returns the element count minus one.
int SelectionSortIds(std::vector<int32_t>& ids, const IdLess& less);

// Production list: weapon ids; key 0 type, 1 name, 2 unit size, 3 unit size × price, 4 keeps the order.
bool CompareProductionListEntries(const VRHCGame& game, int key, const int32_t* a, const int32_t* b);

// Troop list: entries (slot << 16) | country; keys 0..9 (troop number, weapon type, state, position,
// troop name, weapon name, member count, rank, fatigue, fuel), ties by troop number. Troops not in
// play sort after those in play.
bool CompareTroopListEntries(const VRHCGame& game, int key, const int32_t* a, const int32_t* b);

// Campaign troop pool: indexes into the pool; the same keys with the pool's own tie-breaks.
bool CompareTroopPoolEntries(const VRHCGame& game, int key, const int32_t* a, const int32_t* b);

// Destroyed-troop list: ids (index << 16) | country; column 0 entry index, 1 troop number,
// 2 position then index, 3 name. Empty entries sort after the others.
bool CompareDestroyedTroopEntries(const VRHCGame& game, int column, const int32_t* a, const int32_t* b);

// The state code of the troop list: none 0, housed 2, boarded 4, carrying 6, acted 8, in production
// 10; one more for a housed, boarded, carrying or producing troop that has acted.
int GetTroopListStateCode(uint16_t flags);
