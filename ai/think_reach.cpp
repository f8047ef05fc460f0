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
    // Each range beside the one before: the free range is the fuel range's terrain with the troops and
    // mines marked, the scoped one the free range with the scope laid over it.
    auto make = [&](bool marked, bool scope, const VRHCMoveRange* twin) {
        auto range = std::make_unique<VRHCMoveRange>(country, slot);
        range->budget = budget;
        range->markTroops = marked ? 1 : 0;
        range->minesImpassable = marked ? 1 : 0;
        range->secondGrid = marked ? 1 : 0;
        range->aiScope = scope ? 1 : 0;
        // Many troops' actions never read the fuel range's costs.
        range->floodOnDemand = marked ? 0 : 1;
        if (twin)
            range->ComputeBeside(*twin);
        else
            range->Compute();
        if (marked)
            range->MarkStopHexes(false);
        return range;
    };
    fuel = make(false, false, nullptr);
    free = make(true, false, fuel.get());
    scoped = make(true, true, free.get());
}
