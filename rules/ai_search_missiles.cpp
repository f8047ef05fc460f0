// VRHCEngineerSiteSearch: the missile's reach by its own move type and fuel, then marks or hits.
#include "ai_search_missiles.h"
#include "ai_search_terms.h"
#include "game.h"
#include "ai_search_engineering.h"
#include "hex_marks.h"
#include "move_range.h"
#include "rule_terms.h"

// Walks the rings around a launch hex and either marks the hexes a missile can reach or lists
// enemy buildings among them. The constructor works out the flight range and fills the budget,
// which Run then uses as the ring radius. Visit tests single hexes against that range, since a hex
// inside the radius may still be out of reach.
VRHCEngineerSiteSearch::VRHCEngineerSiteSearch(int country, int missileWeaponId, int col, int row, int mode)
    : country(country), missileWeaponId(missileWeaponId), mode(mode), start{col, row}, game(*GetSearchGame())
{
    drawCaller = "VRHCEngineerSiteSearch";
    missileRange = ComputeMissileFlight(game, country, missileWeaponId, col, row, budget);
}

// Defined here, where the range type is complete, because the header only forward-declares it and
// the unique_ptr must be able to delete it.
VRHCEngineerSiteSearch::~VRHCEngineerSiteSearch() = default;

int VRHCEngineerSiteSearch::Run()
{
    if (!missileRange)
        return 0;
    int hits = VRHCHexSearch::Run(start.col, start.row, budget);
    // Mark mode leaves Visit before a hit is appended, so its result has to come from the separate
    // counter.
    return mode == ESM_MARK ? marked : hits;
}

void VRHCEngineerSiteSearch::Visit(int col, int row)
{
    if (CostAt(*missileRange, col, row) < 0 || game.GetEffectiveTerrainId(col, row) == TERRAIN_ID_OFF_PLAY)
        return;
    if (mode == ESM_MARK) {
        game.SetHexMark(col, row, HM_TARGET);
        ++marked;
        return;
    }
    int index = game.GetBuildingIndexAt(col, row);
    const BuildingRecord* building = index >= 0 ? game.GetBuilding(index) : nullptr;
    // Owner is stored as country + 1 with 0 for unowned, so owner 3 is tested as country 2. The
    // building index is likewise stored as index + 1.
    if (building && building->IsIntact() && building->owner != 0 && game.IsEnemy(country, building->owner - 1))
        AppendHit(col, row, ringCounter, index + 1);
}
