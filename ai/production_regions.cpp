// VRHCProductionPlanner: what the land regions of the map analysis say about transport ships.
#include "production_planner.h"
#include "game.h"

int VRHCProductionPlanner::CountLandRegions() const
{
    return 0;
}

int VRHCProductionPlanner::TargetRegionCoastFlags() const
{
    return 0;
}
