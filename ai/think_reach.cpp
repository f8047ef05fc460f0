// ThinkReachSet: building the scripted troop's three ranges.
#include "think_reach.h"
#include "game.h"
#include "move_range.h"

ThinkReachSet::ThinkReachSet() = default;
ThinkReachSet::~ThinkReachSet() = default;

void ThinkReachSet::Build(int country, int slot)
{
    const VRHCGame* game = GetGame();
    const TroopRecord* troop = game ? game->GetTroop(country, slot) : nullptr;
    const int budget = troop ? troop->fuel : 0;
    auto make = [&](bool marked, bool scope) {
        auto range = std::make_unique<VRHCMoveRange>(country, slot);
        range->budget = budget;
        range->markTroops = marked ? 1 : 0;
        range->minesImpassable = marked ? 1 : 0;
        range->secondGrid = marked ? 1 : 0;
        range->aiScope = scope ? 1 : 0;
        range->Compute();
        if (marked)
            range->MarkStopHexes(false);
        return range;
    };
    scoped = make(true, true);
    free = make(true, false);
    fuel = make(false, false);
}
