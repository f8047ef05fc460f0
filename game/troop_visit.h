// Visiting the used troops of the eight countries, below each country's troop count, and the troops on
// a hex's neighbours.
#pragma once
#include <algorithm>
#include <vector>
#include "game.h"

template <typename Visit>
void ForEachUsedTroop(const VRHCGame& game, Visit visit)
{
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        int count = std::clamp(game.GetTroopCount(country), 0, TROOP_SLOTS);
        for (int slot = 0; slot < count; ++slot) {
            const TroopRecord* troop = game.GetTroop(country, slot);
            if (troop && troop->IsUsed())
                visit(country, slot, *troop);
        }
    }
}

template <typename Visit>
void ForEachUsedTroop(VRHCGame& game, Visit visit)
{
    ForEachUsedTroop(static_cast<const VRHCGame&>(game), [&](int country, int slot, const TroopRecord&) {
        visit(country, slot, *game.GetTroop(country, slot));
    });
}

// Whether any used troop passes the test; stops at the first.
template <typename Test>
bool AnyUsedTroop(const VRHCGame& game, Test test)
{
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        int count = std::clamp(game.GetTroopCount(country), 0, TROOP_SLOTS);
        for (int slot = 0; slot < count; ++slot) {
            const TroopRecord* troop = game.GetTroop(country, slot);
            if (troop && troop->IsUsed() && test(*troop))
                return true;
        }
    }
    return false;
}

// Whether a troop on a neighbouring hex passes test(troop, hex); stops at the first.
template <typename Test>
bool AnyNeighbourTroop(const VRHCGame& game, int col, int row, Test test)
{
    std::vector<TroopRef> troops;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint next = game.GetNeighbourHex(col, row, direction);
        if (next.IsNone())
            continue;
        troops.clear();
        game.GetHexTroops(next.col, next.row, troops);
        for (const TroopRef& troop : troops) {
            if (test(troop, next))
                return true;
        }
    }
    return false;
}

// visit(troop, hex) for every troop on a neighbouring hex.
template <typename Visit>
void ForEachNeighbourTroop(const VRHCGame& game, int col, int row, Visit visit)
{
    AnyNeighbourTroop(game, col, row, [&](const TroopRef& troop, HexPoint hex) {
        visit(troop, hex);
        return false;
    });
}
