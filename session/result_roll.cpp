// The campaign's closing roll: which troops it lists and in which order.
#include "result_roll.h"
#include "game.h"
#include "troop_ordering.h"
#include <algorithm>

namespace {

int KindOf(int32_t entry)
{
    return LowWord(entry);
}

int IndexOf(int32_t entry)
{
    return HighWord(entry);
}

// Null for a header, for an entry whose troop is not found and for a weapon without a record;
// callers have to test for it.
const WeaponRecord* RollWeapon(const VRHCGame& game, int32_t entry)
{
    const TroopRecord* troop = GetRollTroop(game, entry);
    return troop ? game.GetWeapon(troop->weaponId) : nullptr;
}

} // namespace

// Entries hold slot numbers rather than pointers, so every lookup checks the index against the
// present troop count or pool count, itself limited to TROOP_SLOTS.
const TroopRecord* GetRollTroop(const VRHCGame& game, int32_t entry)
{
    const int kind = KindOf(entry);
    const int index = IndexOf(entry);
    if (kind < COUNTRY_COUNT)
        return index < std::clamp(game.GetTroopCount(kind), 0, TROOP_SLOTS) ? game.GetTroop(kind, index) : nullptr;
    if (kind == ROLL_POOL_KIND && game.campaign.pool && index < std::clamp(game.campaign.poolCount, 0, TROOP_SLOTS))
        return &game.campaign.pool[index];
    return nullptr;
}

int GetRollEntryLayer(const VRHCGame& game, int32_t entry)
{
    if (KindOf(entry) == ROLL_HEADER_KIND)
        return IndexOf(entry) / 10;
    const WeaponRecord* weapon = RollWeapon(game, entry);
    return weapon ? weapon->GetLayer() : -1;
}

// Callers sort with this, so the answer for (a, b) must agree with the one for (b, a). Entries
// equal in layer, rank and weapon type answer false both ways.
bool CompareRollEntries(const VRHCGame& game, int32_t a, int32_t b)
{
    const bool headerA = KindOf(a) == ROLL_HEADER_KIND;
    const bool headerB = KindOf(b) == ROLL_HEADER_KIND;
    const int layerA = GetRollEntryLayer(game, a);
    const int layerB = GetRollEntryLayer(game, b);
    if (!headerA && !headerB) {
        if (layerA != layerB)
            return layerA < layerB;
        const TroopRecord* troopA = GetRollTroop(game, a);
        const TroopRecord* troopB = GetRollTroop(game, b);
        const int rankA = troopA ? troopA->GetRank() : 0;
        const int rankB = troopB ? troopB->GetRank() : 0;
        // The comparison is turned round here so that higher ranks come first; a missing troop
        // counts as rank 0.
        if (rankA != rankB)
            return rankA > rankB;
        const WeaponRecord* weaponA = RollWeapon(game, a);
        const WeaponRecord* weaponB = RollWeapon(game, b);
        return (weaponA ? weaponA->weaponType : 0) < (weaponB ? weaponB->weaponType : 0);
    }
    // Within the same layer the header goes first. This test accepts equal layers and the mirrored
    // one below does not, so exactly one direction is true.
    if (headerA && !headerB)
        return layerA <= layerB;
    if (!headerA && headerB)
        return layerA < layerB;
    // Header indexes rise by ten per layer, so comparing them orders by layer first and then by
    // line.
    return static_cast<uint32_t>(IndexOf(a)) < static_cast<uint32_t>(IndexOf(b));
}

TroopRoll BuildTroopRoll(const VRHCGame& game, int country)
{
    TroopRoll roll;
    int perLayer[ROLL_LAYERS] = {};
    // Every troop passes through here. The layer check keeps the index into perLayer in range, and
    // the count decides later which layers get headers.
    auto add = [&](int32_t entry) {
        const int layer = GetRollEntryLayer(game, entry);
        if (layer < 0 || layer >= ROLL_LAYERS)
            return;
        roll.entries.push_back(entry);
        ++perLayer[layer];
    };
    if (country >= 0 && country < COUNTRY_COUNT) {
        const int slots = std::clamp(game.GetTroopCount(country), 0, TROOP_SLOTS);
        for (int slot = 0; slot < slots; ++slot) {
            const TroopRecord* troop = game.GetTroop(country, slot);
            if (troop && troop->statusLow == 1 && troop->statusHigh == 0 && (troop->flags & TF_IN_PRODUCTION) == 0)
                add(PackWordPair(country, slot));
        }
    }
    const int poolSlots = game.campaign.pool ? std::clamp(game.campaign.poolCount, 0, TROOP_SLOTS) : 0;
    for (int slot = 0; slot < poolSlots; ++slot)
        if (game.campaign.pool[slot].IsUsed())
            add(PackWordPair(ROLL_POOL_KIND, slot));
    // Leaving before the headers are added keeps the roll truly empty, with scroll length 0; the
    // pager skips the roll page on that condition.
    if (roll.entries.empty())
        return roll;
    // Headers are simply appended for layers that have troops; the sort below moves them in front
    // of their layer.
    for (int layer = 0; layer < ROLL_LAYERS; ++layer)
        if (perLayer[layer] > 0)
            for (int j = 0; j < 4; ++j)
                roll.entries.push_back(PackWordPair(ROLL_HEADER_KIND, layer * 10 + j));
    // Taken after the headers are in, since they occupy lines too. Three troops in two layers make
    // 3 + 8 = 11 entries, so 220 + 400 = 620 pixels.
    roll.scrollLength = static_cast<int>(roll.entries.size()) * ROLL_LINE_HEIGHT + 400;
    SelectionSortIds(roll.entries, [&game](const int32_t* a, const int32_t* b) { return CompareRollEntries(game, *a, *b); });
    return roll;
}
