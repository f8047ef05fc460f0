// Basing think actions: redeploying to another allied base, staying while the cargo unloads, leaving a
// housing building; and the land-region queries the transport actions share.
#include "think_transport.h"
#include "think_orders.h"
#include "think_shared_actions.h"
#include "think_terms.h"
#include "ai_map_analysis.h"
#include "game.h"
#include "move_range.h"
#include "rule_option.h"
#include <vector>

// Moves air and sea troops between allied bases, keeps an unloading transport in place, sends a
// housed one out, and answers the land-region questions of the transport actions. A redeploy plan
// keeps the base named in the troop's order or draws a new one and writes it there; Execute reads
// it back, so the order is what links the two steps. The unload wait builds on this: its own plan
// holds the troop, does nothing or drops the order, and the inherited steps do the rest. The
// region queries give null, 0 or false until the map analysis exists.
const VRHCLandRegionMap* GetThinkRegions(const VRHCGame& game)
{
    return game.aiMapAnalysis ? &game.aiMapAnalysis->GetLandRegions() : nullptr;
}

int GetThinkRegionId(const VRHCGame& game, int col, int row)
{
    const VRHCLandRegionMap* regions = GetThinkRegions(game);
    return regions ? regions->GetRegionId(col, row) : 0;
}

bool RegionHasTargets(const VRHCGame& game, int regionId)
{
    const VRHCLandRegionMap* regions = GetThinkRegions(game);
    if (!regions)
        return false;
    const LandRegionStatsRecord stats = regions->GetRegionStats(regionId);
    return stats.otherBuildings + stats.unownedBuildings + stats.nonAlliedTroops > 0;
}

int ChooseHousingPurpose(VRHCGame& game, int country, const WeaponRecord& weapon, int col, int row)
{
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    return game.GetRuleOption(RO_HOUSING) && building && building->CanHouseTroop(country, GetWeaponDomainClass(weapon))
               ? AP_ENTER_BUILDING
               : AP_MOVE;
}

// ---- redeploy ----

bool VRHCThinkRedeployAction::PlanA()
{
    const TroopRecord* troop = Troop();
    if (!troop || troop->order.kind != TOK_REDEPLOY)
        return false;
    // The order stores the building's index plus one: index 4 is written as 5 and lowered again
    // here.
    const BuildingRecord* base = game.GetBuilding(ReadThinkOrder(*troop).a - 1);
    // A base that has changed hands, or that the troop already stands on, ends this order so that
    // another base can be drawn.
    return base && base->owner != 0 && game.IsAllied(country, base->owner - 1) &&
           !(base->col == troop->col && base->row == troop->row);
}

bool VRHCThinkRedeployAction::PlanB()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !reach.scoped || !MayLeaveCarrier())
        return false;
    const int domain = GetWeaponDomainClass(*weapon);
    int standsOnBase = 0;
    std::vector<int> bases;
    for (int index = 0; index < static_cast<int>(game.map.buildings.size()); ++index) {
        const BuildingRecord& building = game.map.buildings[static_cast<size_t>(index)];
        const TerrainRecord* terrain = game.GetTerrain(building.terrainId);
        // Besides being reachable and allied, a base must house troops and have the refuel bit of
        // the weapon's domain: domain 2 needs the bit of value 4.
        if (reach.scoped->GetReachCost(building.col, building.row, -1) < 0 || building.owner == 0 ||
            !game.IsAllied(country, building.owner - 1) || !terrain || terrain->housingCapacity == 0 ||
            !(terrain->refuelMask >> domain & 1))
            continue;
        if (building.col == troop->col && building.row == troop->row)
            standsOnBase = 1;
        else
            bases.push_back(index);
    }
    // A troop standing on a base needs one other, a troop elsewhere needs two. Either way bases is
    // not empty below, so the random range is valid.
    if (bases.size() + standsOnBase < 2)
        return false;
    const int pick = bases[static_cast<size_t>(game.GetRandom(0, static_cast<int>(bases.size()) - 1))];
    ThinkOrder order{TOK_REDEPLOY};
    order.a = static_cast<uint16_t>(pick + 1);
    WriteThinkOrder(*troop, order);
    return true;
}

int VRHCThinkRedeployAction::Execute()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    const BuildingRecord* base = troop ? game.GetBuilding(ReadThinkOrder(*troop).a - 1) : nullptr;
    if (!weapon || !base)
        return 0;
    // Entering is asked for only when the base can be reached this turn; otherwise the order is a
    // plain move.
    const bool enters = game.GetRuleOption(RO_HOUSING) && CanReachThisTurn(base->col, base->row) &&
                        base->CanHouseTroop(country, GetWeaponDomainClass(*weapon));
    return MoveAndAct(base->col, base->row, enters ? AP_ENTER_BUILDING : AP_MOVE, 0, 0);
}

// ---- unload wait ----

bool VRHCThinkUnloadWaitAction::PlanA()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon)
        return false;
    if (troop->order.kind != TOK_UNLOADING) {
        // Success with skip set makes Execute return at once, and keeps the inherited PlanB from
        // redeploying a troop that was not unloading.
        skip = 1;
        return true;
    }
    if (weapon->CanBaseAt(troop->col, troop->row, country) && troop->HasFlag(TF_CARRYING) &&
        RegionHasTargets(game, GetThinkRegionId(game, troop->col, troop->row))) {
        HoldPosition(*this);
        return true;
    }
    ClearThinkOrder(*troop);
    return false;
}

int VRHCThinkUnloadWaitAction::Execute()
{
    const TroopRecord* troop = Troop();
    // A troop that still has the unloading order was held by PlanA and must not move; one
    // redirected by PlanB goes on.
    if (skip || !troop || !IsTroopActive(*troop) || troop->HasFlag(TF_ACTED) || troop->order.kind == TOK_UNLOADING)
        return 0;
    return VRHCThinkRedeployAction::Execute();
}

// ---- sortie ----

bool VRHCThinkSortieAction::PlanA()
{
    const TroopRecord* troop = Troop();
    return troop && troop->HasFlag(TF_HOUSED);
}

int VRHCThinkSortieAction::Execute()
{
    const HexPoint stop = PickRandomStop();
    return stop.IsNone() ? 0 : MoveAndAct(stop.col, stop.row, AP_MOVE, 0, 0);
}
