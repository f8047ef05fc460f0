// The list orders.
#include "troop_ordering.h"
#include "game.h"
#include "troop.h"
#include <windows.h>
#include <utility>

namespace {

// An unknown weapon gives a string and not null, so CompareTroops can compare without a check.
const char* WeaponName(const VRHCGame& game, const TroopRecord& troop)
{
    const WeaponRecord* weapon = game.GetWeapon(troop.weaponId);
    return weapon ? weapon->name : "";
}

int WeaponType(const VRHCGame& game, const TroopRecord& troop)
{
    const WeaponRecord* weapon = game.GetWeapon(troop.weaponId);
    return weapon ? weapon->weaponType : 0;
}

// Pool troops use the same codes 4 and 6 as GetTroopListStateCode, but production, housing and
// having acted play no part.
int PoolStateCode(uint16_t flags)
{
    if (flags & TF_BOARDED)
        return 4;
    if (flags & TF_CARRYING)
        return 6;
    return 0;
}

// The compared value of a key for one troop; names are compared separately.
int KeyValue(const VRHCGame& game, int key, const TroopRecord& troop, bool pool)
{
    switch (key) {
    case 0: return troop.troopNumber;
    case 1: return WeaponType(game, troop);
    case 2: return pool ? PoolStateCode(troop.flags) : GetTroopListStateCode(troop.flags);
    // Puts the map column above the row: column 3, row 5 gives 3 * 256 + 5 = 773. Troops are thus
    // ordered by column first, as long as rows stay below 256.
    case 3: return troop.col << 8 | troop.row;
    case 6: return troop.GetMemberCount();
    case 7: return troop.GetRank();
    case 8: return troop.fatigue;
    case 9: return troop.fuel;
    // The name keys 4 and 5 do not come here, since CompareTroops handles them itself. An unknown
    // key makes all troops equal.
    default: return 0;
    }
}

// Valid before invalid (two invalid ones: true), then the key; tieBreak orders equal values by
// troop number.
bool CompareTroops(const VRHCGame& game, int key, const TroopRecord* a, const TroopRecord* b, bool tieBreak,
                   bool pool)
{
    if (!a || !b)
        return a != nullptr || b == nullptr;
    // Negative, zero or positive, as lstrcmpA returns it, so names and numbers share the decision
    // below.
    int order;
    if (key == 4)
        order = lstrcmpA(a->name, b->name);
    else if (key == 5)
        order = lstrcmpA(WeaponName(game, *a), WeaponName(game, *b));
    else {
        int left = KeyValue(game, key, *a, pool);
        int right = KeyValue(game, key, *b, pool);
        order = left < right ? -1 : left > right ? 1 : 0;
    }
    if (order != 0)
        return order < 0;
    // With key 0, equal values already mean equal numbers, so there is nothing left to break the
    // tie.
    return tieBreak && key != 0 && a->troopNumber < b->troopNumber;
}

// A troop-list entry that names a troop in play, or null.
const TroopRecord* ListTroop(const VRHCGame& game, int32_t entry)
{
    TroopId id = UnpackTroopId(entry);
    if (!id.IsCountryTroop() || id.slot < 0 || id.slot >= game.GetTroopCount(id.code))
        return nullptr;
    const TroopRecord* troop = game.GetTroop(id.code, id.slot);
    return troop && troop->GetStatus() == 1 ? troop : nullptr;
}

// Pool entries count with any status but 0, while ListTroop accepts status 1 alone.
const TroopRecord* PoolTroop(const VRHCGame& game, int32_t index)
{
    if (index < 0 || index >= game.GetCampaignPoolCount())
        return nullptr;
    const TroopRecord* troop = game.GetCampaignPoolTroop(index);
    return troop && troop->GetStatus() != 0 ? troop : nullptr;
}

// The low word is the country, 0 to 7, and the high word the entry. An entry whose turn is 0
// counts as empty and gives null.
const LostTroopRecord* LostTroop(const VRHCGame& game, int32_t id)
{
    int country = LowWord(id);
    int index = HighWord(id);
    if (country > 7 || index >= LOST_TROOP_ENTRIES)
        return nullptr;
    const LostTroopRecord* entry = game.GetLostTroop(country, index);
    return entry && entry->turn != 0 ? entry : nullptr;
}

} // namespace

// Finds the first remaining entry for each place and swaps it in: 5, 3, 4 becomes 3, 5, 4 and then
// 3, 4, 5, and 2 is returned. Entries for which less is false both ways may change their order.
// The comparers here answer true for two invalid entries, which std::sort does not allow, so they
// should not be handed to it.
int SelectionSortIds(std::vector<int32_t>& ids, const IdLess& less)
{
    int count = static_cast<int>(ids.size());
    for (int i = 0; i + 1 < count; ++i) {
        int candidate = i;
        for (int j = i + 1; j < count; ++j)
            if (!less(&ids[candidate], &ids[j]))
                candidate = j;
        if (candidate != i)
            std::swap(ids[candidate], ids[i]);
    }
    return count - 1;
}

// The first matching state gives an even code, and having acted adds 1: housed is 2, housed and
// acted 3. A troop that has only acted gets 8, which no other combination yields.
int GetTroopListStateCode(uint16_t flags)
{
    int base = 0;
    if (flags & TF_IN_PRODUCTION)
        base = 10;
    else if (flags & TF_HOUSED)
        base = 2;
    else if (flags & TF_BOARDED)
        base = 4;
    else if (flags & TF_CARRYING)
        base = 6;
    if (flags & TF_ACTED)
        return base != 0 ? base + 1 : 8;
    return base;
}

bool CompareProductionListEntries(const VRHCGame& game, int key, const int32_t* a, const int32_t* b)
{
    // With true for every pair, SelectionSortIds never moves its candidate, so key 4 keeps the
    // existing order.
    if (key == 4)
        return true;
    const WeaponRecord* left = game.GetWeapon(*a);
    const WeaponRecord* right = game.GetWeapon(*b);
    if (!left || !right)
        return left != nullptr || right == nullptr;
    if (key == 1)
        return lstrcmpA(left->name, right->name) < 0;
    int64_t leftValue = 0;
    int64_t rightValue = 0;
    switch (key) {
    case 0: leftValue = left->weaponType; rightValue = right->weaponType; break;
    case 2: leftValue = left->unitSize; rightValue = right->unitSize; break;
    case 3:
        // The price of a whole unit, multiplied in 64 bits because the product may not fit in 32.
        leftValue = static_cast<int64_t>(left->price) * left->unitSize;
        rightValue = static_cast<int64_t>(right->price) * right->unitSize;
        break;
    default: return false;
    }
    if (leftValue != rightValue)
        return leftValue < rightValue;
    // Equal values are ordered by weapon id, so the result does not depend on the starting order.
    // Names, compared above, have no such tie-break.
    return *a < *b;
}

// Entries are packed country and slot references. Equal values are ordered by troop number, also
// for the two name keys.
bool CompareTroopListEntries(const VRHCGame& game, int key, const int32_t* a, const int32_t* b)
{
    return CompareTroops(game, key, ListTroop(game, *a), ListTroop(game, *b), true, false);
}

bool CompareTroopPoolEntries(const VRHCGame& game, int key, const int32_t* a, const int32_t* b)
{
    // The pool family has no tie-break for the two name keys.
    return CompareTroops(game, key, PoolTroop(game, *a), PoolTroop(game, *b), key != 4 && key != 5, true);
}

bool CompareDestroyedTroopEntries(const VRHCGame& game, int column, const int32_t* a, const int32_t* b)
{
    int indexA = HighWord(*a);
    int indexB = HighWord(*b);
    // Column 0 orders by the entry's index alone and needs no lookup, so empty entries are ordered
    // by it as well.
    if (column == 0)
        return indexA < indexB;
    const LostTroopRecord* left = LostTroop(game, *a);
    const LostTroopRecord* right = LostTroop(game, *b);
    if (!left || !right)
        return left != nullptr || right == nullptr;
    switch (column) {
    case 1: return left->troopNumber < right->troopNumber;
    case 2:
        // Compares the map column, then the row, then the entry's index, so two troops lost on the
        // same hex stay in entry order.
        if (left->col != right->col)
            return left->col < right->col;
        if (left->row != right->row)
            return left->row < right->row;
        return indexA < indexB;
    case 3: return lstrcmpA(left->name, right->name) < 0;
    default: return false;
    }
}
