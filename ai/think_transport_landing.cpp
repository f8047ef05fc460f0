// VRHCThinkLandingPlanAction: where a transport lands (order 22) or drops (order 26) its cargo.
#include "think_transport.h"
#include "think_orders.h"
#include "think_terms.h"
#include "ai_map_analysis.h"
#include "ai_search_stops.h"
#include "game.h"
#include "hex_geometry.h"
#include "move_range.h"
#include <algorithm>
#include <vector>

namespace {

// Chooses the hex where a transport sets down its cargo and leaves it in the troop's order for the
// later actions. An order that is still valid is kept. Otherwise a landing ship or similar sea
// unit first looks for a cheap hex near by, and failing that, as for other transports, regions
// with targets are tried in random order until one has a suitable hex. Nothing moves here: Execute
// only decides whether the row goes on, which it does when the transport already stands on its
// target.
constexpr int HOME_COST_MOVE_TYPE = 3;
constexpr int NEAR_LANDING_COST_SPREAD = 10;
constexpr int REGION_HIT_WINDOW = 4;   // hits looked at after a region's first candidate
constexpr int FOREIGN_PICK_LIMIT = 4;  // highest candidate index drawn in another region
constexpr int REGION_USABLE_PORT = 0x08;

// The region features a transport can land its cargo by: shallows or ports for landing ships, a
// building on the terrain the hovercraft uses, air drops for aircraft, ports for other ships.
int LandingAccessMask(const WeaponRecord& weapon)
{
    if (weapon.weaponType == AWT_LANDING_SHIP)
        return LRF_TERRAIN_KIND5;
    if (weapon.weaponType == AWT_HOVERCRAFT)
        return weapon.moveType == 22 ? LRF_AIRPORT : LRF_HARBOUR;
    if (weapon.layer <= AL_LOW)
        return LRF_BASING_BUILDING;
    if (weapon.layer == AL_SEA || weapon.layer == AL_UNDERWATER)
        return REGION_USABLE_PORT;
    // Zero matches no region's features, so for such a weapon the search by region finds nothing.
    return 0;
}

bool IsSeaLayer(int layer)
{
    return layer == AL_SEA || layer == AL_UNDERWATER;
}

} // namespace

bool VRHCThinkLandingPlanAction::PlanA()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon)
        return false;
    ThinkOrder order = ReadThinkOrder(*troop);
    if (order.kind != TOK_LANDING_TARGET && order.kind != TOK_AIRDROP_TARGET)
        return false;
    // A drop order may arrive without a hex. Planning stores one in the troop, so the local copy
    // must be read again before the target is unpacked.
    if (order.kind == TOK_AIRDROP_TARGET && order.b == 0) {
        PlanAirDrop();
        order = ReadThinkOrder(*troop);
    }
    const HexPoint target = UnpackHexWord(order.a);
    // Arrival is tested before validity: a transport on its target counts as arrived even if
    // nothing is left to take there.
    if (target == HexPoint{troop->col, troop->row}) {
        arrived = 1;
        return true;
    }
    if (order.kind == TOK_LANDING_TARGET)
        return weapon->CanBaseAt(target.col, target.row, country) &&
               RegionHasTargets(game, GetThinkRegionId(game, target.col, target.row));
    return game.IsAirDropHex(target.col, target.row);
}

bool VRHCThinkLandingPlanAction::PlanB()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !reach.scoped || !GetThinkRegions(game))
        return false;
    // Away from a hex it can base at, an empty transport gets no landing; with cargo aboard it may
    // plan from anywhere.
    if (!weapon->CanBaseAt(troop->col, troop->row, country) && !troop->HasFlag(TF_CARRYING))
        return false;
    if (IsSeaLayer(weapon->layer) && (weapon->capabilityFlags & WCF_LANDING) && PlanNearLanding())
        return true;
    return PlanRegionLanding();
}

void VRHCThinkLandingPlanAction::GiveLandingOrder(HexPoint hex)
{
    ThinkOrder order{TOK_LANDING_TARGET};
    order.a = PackHexWord(hex);
    WriteThinkOrder(*Troop(), order);
}

// The cheapest standable hex in a region with buildings to take fixes the region; a random hex of that
// region costing at most a little more is the landing.
bool VRHCThinkLandingPlanAction::PlanNearLanding()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    const VRHCLandRegionMap& regions = *GetThinkRegions(game);
    const int pack = troop->armamentPack < ARMAMENT_PACKS ? troop->armamentPack : 0;
    VRHCStandableHexSearch search(country, *weapon, *reach.scoped);
    search.minimumRing = 1;
    // The search goes no farther than half the pack's fuel, or than the fuel left if that is less.
    search.Run(troop->col, troop->row, std::min<int>(troop->fuel, weapon->packs[pack].fuel / 2));
    search.SortHitsByValue();
    const HexHitArray& hits = search.GetHits();
    for (int i = 0; i < hits.GetCount(); ++i) {
        const int region = regions.GetRegionId(hits[i].col, hits[i].row);
        const LandRegionStatsRecord stats = regions.GetRegionStats(region);
        // Only buildings count here. A region that holds enemy troops but nothing to take is left
        // to the search by region.
        if (region <= 0 || stats.otherBuildings + stats.unownedBuildings == 0)
            continue;
        std::vector<HexPoint> candidates;
        for (int j = 0; j < hits.GetCount(); ++j)
            if (regions.GetRegionId(hits[j].col, hits[j].row) == region &&
                hits[j].value <= hits[i].value + NEAR_LANDING_COST_SPREAD)
                candidates.push_back({hits[j].col, hits[j].row});
        GiveLandingOrder(candidates[static_cast<size_t>(game.GetRandom(0, static_cast<int>(candidates.size()) - 1))]);
        return true;
    }
    return false;
}

bool VRHCThinkLandingPlanAction::PlanRegionLanding()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    const VRHCLandRegionMap& regions = *GetThinkRegions(game);
    const int mask = LandingAccessMask(*weapon);
    std::vector<int> listed;
    for (int region = 1; region <= regions.GetRegionCount(); ++region)
        if ((regions.GetRegionStats(region).featureFlags & mask) && RegionHasTargets(game, region))
            listed.push_back(region);
    const int count = static_cast<int>(listed.size());
    // Puts the regions in random order, as the first one with a candidate wins. With no region
    // listed the loop does not run, so no draw is made from an empty range.
    for (int i = 0; i < count; ++i)
        std::swap(listed[static_cast<size_t>(i)], listed[static_cast<size_t>(game.GetRandom(0, count - 1))]);
    if (listed.empty())
        return false;

    const HexPoint own{troop->col, troop->row};
    VRHCStandableHexSearch search(country, *weapon, *reach.scoped);
    search.minimumRing = 1;
    search.Run(own.col, own.row, troop->fuel);
    // A map 120 hexes wide and 90 high gives 20; one of 48 by 40 gives 8, which is raised to 10.
    const int nearLimit = std::max(std::max(game.GetMapWidth(), game.GetMapHeight()) / 6, 10);
    // Without a main enemy there is no home to compare with: no hit is skipped for it.
    const int enemy = game.GetCountry(country) ? game.GetCountry(country)->mainEnemy : COUNTRY_COUNT;
    const bool hasEnemy = enemy < COUNTRY_COUNT;
    // A cost of -1 turns off the comparison with the enemy's home further down.
    const int ownCost = hasEnemy ? game.GetHomeMoveCost(enemy, HOME_COST_MOVE_TYPE, own.col, own.row) : -1;
    const int ownRegion = regions.GetRegionId(own.col, own.row);
    const bool landingShip = weapon->weaponType == AWT_LANDING_SHIP;
    const HexHitArray& hits = search.GetHits();
    for (int region : listed) {
        std::vector<HexPoint> candidates;
        int first = -1;
        for (int i = 0; i < hits.GetCount(); ++i) {
            // Hits are taken in the search's own order, not sorted by cost. If the first candidate
            // is hit 7, hits 8 to 11 are still looked at and hit 12 ends the loop; landing ships
            // look at them all.
            if (!landingShip && first >= 0 && i > first + REGION_HIT_WINDOW)
                break;
            const HexPoint hit{hits[i].col, hits[i].row};
            if (regions.GetRegionId(hit.col, hit.row) != region)
                continue;
            // The minimum distance applies only within the region the transport stands in; another
            // region may be entered at its nearest hex.
            if (region == ownRegion && HexDistance(own, hit) < nearLimit)
                continue;
            // A hex that costs more from the enemy's home than the present one is a step back and
            // is passed over; an equal cost is accepted.
            if (ownCost != -1 && game.GetHomeMoveCost(enemy, HOME_COST_MOVE_TYPE, hit.col, hit.row) > ownCost)
                continue;
            candidates.push_back(hit);
            if (first < 0)
                first = i;
        }
        const int n = static_cast<int>(candidates.size());
        if (n == 0)
            continue;
        // Of 9 candidates in another region, one of the first 5 is drawn. In its own region a
        // landing ship draws from indices 4 to 8, the later half, and other transports from all 9.
        const int high = region != ownRegion ? std::min(n - 1, FOREIGN_PICK_LIMIT) : n - 1;
        const int low = landingShip && region == ownRegion ? n / 2 : 0;
        GiveLandingOrder(candidates[static_cast<size_t>(game.GetRandom(low, high))]);
        return true;
    }
    return false;
}

int VRHCThinkLandingPlanAction::Execute()
{
    // A chosen target ends the row here; on arrival done stays unset so that the actions after
    // this one can still run.
    if (!arrived)
        done = 1;
    return 0;
}
