// The helpers the think action classes share: staying put, and a plain move.
#include "think_shared_actions.h"
#include "ai_search_stops.h"
#include "game.h"
#include "hex_geometry.h"
#include <algorithm>

// Moves a troop to a set hex, holds it in place, or draws a site near a building for it. Holding
// is itself a move with the troop's own hex as target, so it passes through the same action as any
// other move. A target with a negative coordinate means none is set, and nothing is moved.
int VRHCThinkMoveAction::Execute()
{
    if (target.col < 0 || target.row < 0)
        return 0;
    return MoveAndAct(target.col, target.row, AP_MOVE, 0, 0);
}

void HoldPosition(VRHCThinkAction& action)
{
    TroopRecord* troop = action.game.GetTroop(action.country, action.slot);
    if (!troop)
        return;
    if (troop->flags & TF_OFF_MAP) {
        troop->MarkActed();
        return;
    }
    VRHCThinkMoveAction stay(action.game, action.country, action.slot, action.stance);
    stay.SetReachMaps(action.reach);
    stay.target = {troop->col, troop->row};
    stay.Run();
}

bool DrawSiteNearBuilding(VRHCThinkAction& action, const std::vector<int>& buildings, int& building, HexPoint& site)
{
    constexpr int SITE_RADIUS = 4;
    VRHCGame& game = action.game;
    if (buildings.empty())
        return false;
    // The building is handed out before the later checks, so it may be set even when the result is
    // false.
    building = buildings[static_cast<size_t>(game.GetRandom(0, static_cast<int>(buildings.size()) - 1))];
    const BuildingRecord* record = game.GetBuilding(building);
    if (!record)
        return false;
    const HexPoint home = game.GetHomeHex(action.country);
    VRHCStopHexNearPointSearch sites;
    sites.point = home;
    // The limit follows the building's distance from home but never drops below 4: a building 2
    // away gives 4, one 9 away gives 9.
    sites.distanceLimit = std::max(HexDistance(home, {record->col, record->row}), SITE_RADIUS);
    sites.range = action.reach.scoped;
    sites.Run(record->col, record->row, SITE_RADIUS);
    const int count = sites.GetHits().GetCount();
    if (count == 0)
        return false;
    const HexSearchHit& hit = sites.GetHits()[game.GetRandom(0, count - 1)];
    site = {hit.col, hit.row};
    return true;
}
