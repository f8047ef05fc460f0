// VRHCProductionPlanner: what the land regions of the map analysis say about transport ships.
#include "production_planner.h"
#include "ai_map_analysis.h"
#include "game.h"

namespace {

// The region map of the analysis, numbered for the country; null without an analysis.
const VRHCLandRegionMap* RegionsFor(VRHCGame& game, int country)
{
    if (!game.aiMapAnalysis)
        return nullptr;
    // A person's country the computer produces for may not have had its regions counted this turn.
    if (game.aiMapAnalysis->GetLandRegions().GetSide() != country)
        game.aiMapAnalysis->RebuildLandRegions(game, country);
    return &game.aiMapAnalysis->GetLandRegions();
}

} // namespace

int VRHCProductionPlanner::CountLandRegions() const
{
    const VRHCLandRegionMap* regions = RegionsFor(game, country);
    return regions ? regions->GetRegionCount() : 0;
}

int VRHCProductionPlanner::TargetRegionCoastFlags() const
{
    const VRHCLandRegionMap* regions = RegionsFor(game, country);
    if (!regions)
        return 0;
    int flags = 0;
    for (int id = 1; id <= regions->GetRegionCount(); ++id) {
        LandRegionStatsRecord stats = regions->GetRegionStats(id);
        if (stats.otherBuildings + stats.unownedBuildings > 0)
            flags |= stats.featureFlags;
    }
    return flags;
}
