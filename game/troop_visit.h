// Visiting the used troops of the eight countries, below each country's troop count.
#pragma once
#include <algorithm>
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
