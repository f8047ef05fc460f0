// VRHCThinkAction: the queries over the standing orders of the country's troops, and the planning
// operations several actions share (service buildings, steps toward a goal, targets, air drops).
#include "think_action.h"
#include "think_orders.h"
#include "think_terms.h"
#include "ai_map_analysis.h"
#include "ai_search_stops.h"
#include "game.h"
#include "hex_geometry.h"
#include "move_range.h"
#include "searches.h"
#include <algorithm>

namespace {

// Calls visit(slot, troop, order) for every troop of the country in play and not in production;
// stops when visit returns true. The slot visited, or -1.
template <typename Visit>
int FindOrderHolder(VRHCGame& game, int country, Visit visit)
{
    // The order handed to visit is a copy read just before the call, so a visitor that wants to
    // change it must write to the troop. Slots are visited in ascending order, hence the lowest
    // matching slot wins. Empty slots and inactive troops are passed over.
    for (int slot = 0; slot < game.GetTroopCount(country); ++slot) {
        TroopRecord* troop = game.GetTroop(country, slot);
        if (troop && IsTroopActive(*troop) && visit(slot, *troop, ReadThinkOrder(*troop)))
            return slot;
    }
    return -1;
}

template <typename Test>
int CountOrderHolders(VRHCGame& game, int country, Test test)
{
    int count = 0;
    // The visitor always returns false, so the walk never stops early and every active troop is
    // tested.
    FindOrderHolder(game, country, [&](int slot, TroopRecord& troop, const ThinkOrder& order) {
        if (test(slot, troop, order))
            ++count;
        return false;
    });
    return count;
}

int WeaponTypeOf(const VRHCGame& game, const TroopRecord& troop)
{
    const WeaponRecord* weapon = game.GetWeapon(troop.weaponId);
    // A troop whose weapon record cannot be found reports type -1.
    return weapon ? weapon->weaponType : -1;
}

bool Holds(const ThinkOrder& order, int kind, int a)
{
    // What a means depends on the kind: a troop slot, a building index plus one or, for jamming, a
    // country. It is therefore compared only together with the kind.
    return order.kind == kind && order.a == a;
}

// Ascending by distance; of equal distances the last remaining one is placed first.
void SortByDistance(std::vector<CaptureCandidate>& list)
{
    // A selection sort whose <= lets a later entry win a tie. Distances 5, 3, 3 of A, B, C come
    // out as C, B, A. Callers take the first usable entry, so another sort could change which
    // building is chosen.
    for (size_t i = 0; i < list.size(); ++i) {
        size_t best = i;
        for (size_t j = i + 1; j < list.size(); ++j)
            if (list[j].distance <= list[best].distance)
                best = j;
        std::swap(list[i], list[best]);
    }
}

} // namespace

int VRHCThinkAction::FindPlannedCarrier(int troopSlot)
{
    const TroopRecord* passenger = game.GetTroop(country, troopSlot);
    const WeaponRecord* weapon = passenger ? game.GetWeapon(passenger->weaponId) : nullptr;
    // Without a passenger or its weapon there is no boarding class to test, and 0 means no
    // carrier.
    if (!weapon)
        return 0;
    int found = FindOrderHolder(game, country, [&](int, TroopRecord& troop, const ThinkOrder& order) {
        // The ferry order alone is not enough. The carrier must already have the troop aboard or
        // still have hangar room for all its members, so one that has filled up meanwhile no
        // longer counts.
        return Holds(order, TOK_FERRY, troopSlot) &&
               (troop.CarriesTroop(country, troopSlot, true) ||
                troop.HasFreeHangar(weapon->boardingClass, passenger->GetMemberCount(), country));
    });
    // The slot plus one, so that 0 can stand for none: a carrier in slot 0 gives 1, and no carrier
    // gives -1 + 1 = 0.
    return found + 1;
}

void VRHCThinkAction::ClearPartnerOrders(int troopSlot)
{
    FindOrderHolder(game, country, [&](int, TroopRecord& troop, const ThinkOrder& order) {
        // Several troops may serve the same partner, so the visitor clears each match and returns
        // false to go on. Clearing during the walk is harmless, as it goes by slot number and only
        // the order block changes.
        if (Holds(order, TOK_FERRY, troopSlot) || Holds(order, TOK_ESCORT_INFANTRY, troopSlot))
            ClearThinkOrder(troop);
        return false;
    });
}

void VRHCThinkAction::ClearEscortOrders(int troopSlot)
{
    FindOrderHolder(game, country, [&](int, TroopRecord& troop, const ThinkOrder& order) {
        // Covers the two ship escort kinds; ferry and infantry escort orders for the same slot are
        // left to ClearPartnerOrders.
        if (Holds(order, TOK_ESCORT_CAPITAL_SHIP, troopSlot) || Holds(order, TOK_ESCORT_AIR_CARRIER, troopSlot))
            ClearThinkOrder(troop);
        return false;
    });
}

int VRHCThinkAction::FindInfantryEscortOfType(int troopSlot, int weaponType)
{
    // Returns the escort's slot plus one, or 0 if no infantry escort of this type is found.
    return FindOrderHolder(game, country, [&](int, TroopRecord& troop, const ThinkOrder& order) {
               return WeaponTypeOf(game, troop) == weaponType && Holds(order, TOK_ESCORT_INFANTRY, troopSlot);
           }) + 1;
}

int VRHCThinkAction::CountGuardsOfGroup(int buildingPlusOne, int typeGroup)
{
    // Compares the type group, so guards with different weapon types of one group are counted
    // together.
    return CountOrderHolders(game, country, [&](int, TroopRecord& troop, const ThinkOrder& order) {
        const WeaponRecord* weapon = game.GetWeapon(troop.weaponId);
        return Holds(order, TOK_GUARD_BUILDING, buildingPlusOne) && weapon && weapon->GetTypeGroup() == typeGroup;
    });
}

int VRHCThinkAction::CountApproachers(int buildingPlusOne)
{
    return CountOrderHolders(game, country, [&](int, TroopRecord&, const ThinkOrder& order) {
        return Holds(order, TOK_APPROACH_BUILDING, buildingPlusOne);
    });
}

bool VRHCThinkAction::HasCapitalShipEscortOfType(int troopSlot, int weaponType)
{
    // The test is >= 0, as slot 0 is a valid holder.
    return FindOrderHolder(game, country, [&](int, TroopRecord& troop, const ThinkOrder& order) {
               return WeaponTypeOf(game, troop) == weaponType && Holds(order, TOK_ESCORT_CAPITAL_SHIP, troopSlot);
           }) >= 0;
}

bool VRHCThinkAction::HasAirCarrierEscortOfType(int troopSlot, int weaponType)
{
    return FindOrderHolder(game, country, [&](int, TroopRecord& troop, const ThinkOrder& order) {
               return WeaponTypeOf(game, troop) == weaponType && Holds(order, TOK_ESCORT_AIR_CARRIER, troopSlot);
           }) >= 0;
}

int VRHCThinkAction::CountFollowers(int troopSlot)
{
    return CountOrderHolders(game, country, [&](int, TroopRecord&, const ThinkOrder& order) {
        return Holds(order, TOK_ACCOMPANY, troopSlot);
    });
}

int VRHCThinkAction::CountBoardersOfType(int troopSlot, int weaponType)
{
    return CountOrderHolders(game, country, [&](int holder, TroopRecord& troop, const ThinkOrder& order) {
        // The acting troop is left out, so its own boarding order does not count against it when
        // it plans again. With AWT_ANY the weapon type is not looked at.
        return holder != slot && Holds(order, TOK_BOARD_TRANSPORT, troopSlot) &&
               (weaponType == AWT_ANY || WeaponTypeOf(game, troop) == weaponType);
    });
}

bool VRHCThinkAction::IsJamTargetTaken(int targetCountry, int targetSlot)
{
    return FindOrderHolder(game, country, [&](int, TroopRecord&, const ThinkOrder& order) {
               // A jam order names its target in two fields, the country in a and the slot in b,
               // and both must match.
               return Holds(order, TOK_JAM, targetCountry) && order.b == targetSlot;
           }) >= 0;
}

bool VRHCThinkAction::IsSupplyTargetTaken(int troopSlot)
{
    // The acting troop is not left out here, so its own supply order also makes the target count
    // as taken.
    return FindOrderHolder(game, country, [&](int, TroopRecord&, const ThinkOrder& order) {
               return Holds(order, TOK_SUPPLY_TROOP, troopSlot);
           }) >= 0;
}

bool VRHCThinkAction::IsRoadTargetTaken(int buildingPlusOne)
{
    return FindOrderHolder(game, country, [&](int, TroopRecord&, const ThinkOrder& order) {
               return Holds(order, TOK_ROAD, buildingPlusOne);
           }) >= 0;
}

bool VRHCThinkAction::IsCaptureTargetTaken(int buildingPlusOne)
{
    return FindOrderHolder(game, country, [&](int holder, TroopRecord&, const ThinkOrder& order) {
               // Only orders of other troops count, which lets a troop keep the building it is
               // already ordered to capture.
               return holder != slot && Holds(order, TOK_CAPTURE, buildingPlusOne);
           }) >= 0;
}

bool VRHCThinkAction::IsBuildingAssigned(int buildingPlusOne)
{
    return FindOrderHolder(game, country, [&](int, TroopRecord& troop, const ThinkOrder&) {
               // Reads the assigned building, a field of the troop record separate from the
               // standing order, so clearing an order does not remove the assignment.
               return GetAssignedBuilding(troop) == buildingPlusOne;
           }) >= 0;
}

bool VRHCThinkAction::IsCapitalShip(int troopSlot)
{
    const TroopRecord* troop = game.GetTroop(country, troopSlot);
    if (!troop)
        return false;
    switch (WeaponTypeOf(game, *troop)) {
    case AWT_CARRIER:
    case AWT_HELICOPTER_CARRIER: return true;
    case AWT_LANDING_SHIP:
    // Landing and transport ships count only while they carry something, whereas the two carrier
    // types above always do.
    case AWT_TRANSPORT_SHIP: return troop->HasFlag(TF_CARRYING);
    default: return false;
    }
}

int VRHCThinkAction::FindServiceBuilding(int troopSlot, const VRHCMoveRange& range, bool rearmToo)
{
    const TroopRecord* troop = game.GetTroop(country, troopSlot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    if (!weapon)
        return -1;
    const int domain = GetWeaponDomainClass(*weapon);
    // One more than the fuel, because the cost tests below are strict. With 30 fuel a building at
    // cost 30 is still accepted and one at 31 is not.
    const int limit = troop->fuel + 1;
    // The first pass leaves out buildings for which the sight test holds. Only if it finds nothing
    // does the second pass consider all of them.
    for (int pass = 0; pass < 2; ++pass) {
        int refuel = -1;
        int refuelCost = limit;
        int rearm = -1;
        int rearmCost = limit;
        for (int index = 0; index < static_cast<int>(game.map.buildings.size()); ++index) {
            const BuildingRecord& building = game.map.buildings[static_cast<size_t>(index)];
            if (pass == 0 && IsTroopHexInSight(game, country, troopSlot, building.col, building.row))
                continue;
            // A negative cost means the range does not reach the building.
            int cost = range.GetReachCost(building.col, building.row, -1);
            if (cost < 0)
                continue;
            // Refuelling and rearming are tracked separately, and one building may win both. At
            // equal cost the building with the lower index stays.
            if (cost < refuelCost && building.CanRefuel(country, domain)) {
                refuel = index;
                refuelCost = cost;
            }
            if (rearmToo && cost < rearmCost && building.CanRearm(country, domain)) {
                rearm = index;
                rearmCost = cost;
            }
        }
        // A building that can rearm is preferred even if a refuelling one is cheaper to reach.
        // Without rearmToo this index stays -1 and only fuel decides.
        if (rearm >= 0)
            return rearm;
        if (refuel >= 0)
            return refuel;
    }
    return -1;
}

HexPoint VRHCThinkAction::StepToward(const VRHCMoveRange& range, int troopSlot, int col, int row, int homeCountry)
{
    const TroopRecord* troop = game.GetTroop(country, troopSlot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    const int moves = troop ? troop->GetMovePoints() : 0;
    std::vector<HexPoint> path;
    // NO_HEX is returned when the troop cannot move at all or no path leads to the goal.
    if (!weapon || moves <= 0 || !range.BuildPath(col, row, path, -1) || path.empty())
        return NO_HEX;
    HexPoint reached{troop->col, troop->row};
    int walked = 0;
    for (HexPoint hex : path) {
        // Follows the path as far as this turn's move points allow. With 6 points and costs of 2,
        // 4 and 7 along the path, the walk ends on the second hex with walked at 2.
        int cost = range.GetReachCost(hex.col, hex.row, -1);
        if (cost < 0 || cost > moves)
            break;
        reached = hex;
        ++walked;
    }
    // The hex reached may be occupied, so a free one is sought around it. The radius is the number
    // of steps walked, which keeps a short advance from turning into a wide detour.
    VRHCNearestFreeHexSearch search(range, moves);
    int hits = search.Run(reached.col, reached.row, walked);
    if (hits <= 0)
        return NO_HEX;
    // The draw includes both ends, hence hits - 1; the check above makes sure there is at least
    // one hit.
    int pick = game.GetRandom(0, hits - 1);
    HexPoint chosen;
    if (!search.GetHitPos(pick, chosen.col, chosen.row))
        return NO_HEX;
    if (homeCountry >= 0) {
        int there = game.GetHomeMoveCost(homeCountry, weapon->moveType, chosen.col, chosen.row);
        int here = game.GetHomeMoveCost(homeCountry, weapon->moveType, troop->col, troop->row);
        // The step must bring the troop closer to that country's home, otherwise its own hex is
        // returned, which means stay and differs from NO_HEX. The unsigned comparison turns a
        // negative cost into a very large one: -1 for the chosen hex loses against 12 here, while
        // 12 for the chosen hex wins against -1 here.
        if (static_cast<unsigned>(there) >= static_cast<unsigned>(here))
            return {troop->col, troop->row};
    }
    return chosen;
}

void VRHCThinkAction::ListTargetCountries(std::vector<int>& out)
{
    out.clear();
    // Enemies are listed first. Only if there are none does the second pass list the countries
    // with which a non-aggression pact exists.
    for (int pass = 0; pass < 2 && out.empty(); ++pass)
        for (int other = 0; other < COUNTRY_COUNT; ++other) {
            const CountryRecord* record = game.GetCountry(other);
            if (!record || record->control == CC_OUT_OF_PLAY || record->status != CS_ALIVE)
                continue;
            if (pass == 0 ? game.IsEnemy(country, other) : game.HasNonAggressionPact(country, other))
                out.push_back(other);
        }
    const int n = static_cast<int>(out.size());
    // Each entry is swapped with a random one, so callers do not always start with the lowest
    // country number. With an empty list the loop does not run and no number is drawn.
    for (int i = 0; i < n; ++i)
        std::swap(out[static_cast<size_t>(i)], out[static_cast<size_t>(game.GetRandom(0, n - 1))]);
}

int VRHCThinkAction::ListCaptureCandidates(std::vector<CaptureCandidate>& out)
{
    out.clear();
    const TroopRecord* troop = Troop();
    if (!troop)
        return 0;
    for (int index = 0; index < static_cast<int>(game.map.buildings.size()); ++index) {
        const BuildingRecord& building = game.map.buildings[static_cast<size_t>(index)];
        // The owner is stored as country plus one and 0 means nobody, so 0 must be tested before
        // one is subtracted.
        bool open = building.owner == 0 || game.IsEnemy(building.owner - 1, country);
        if (!open || IsCaptureTargetTaken(index + 1))
            continue;
        HexPoint hex{building.col, building.row};
        // The candidate keeps the plain index, while the query above and the orders use the index
        // plus one.
        out.push_back({hex, HexDistance({troop->col, troop->row}, hex), index});
    }
    SortByDistance(out);
    return static_cast<int>(out.size());
}

void VRHCThinkAction::PlanAirDrop()
{
    TroopRecord* troop = Troop();
    // Without a troop, a move range or the map analysis no order is written and the old one stays.
    if (!troop || !reach.scoped || !game.aiMapAnalysis)
        return;
    const int fuel = troop->fuel;
    const HexPoint own{troop->col, troop->row};
    VRHCLandRegionMap& regions = game.aiMapAnalysis->GetLandRegions();
    const int region = regions.GetRegionId(own.col, own.row);
    std::vector<CaptureCandidate> elsewhere;
    std::vector<CaptureCandidate> sameRegion;
    for (int index = 0; index < static_cast<int>(game.map.buildings.size()); ++index) {
        const BuildingRecord& building = game.map.buildings[static_cast<size_t>(index)];
        bool open = building.owner == 0 || game.IsAllied(building.owner - 1, country);
        if (!open || IsCaptureTargetTaken(index + 1))
            continue;
        HexPoint hex{building.col, building.row};
        int distance = HexDistance(own, hex);
        // Buildings in another land region are collected first and go ahead of all others. In the
        // troop's own region a building must be at least 20 hexes away, or at least 10 if it
        // stands on terrain of kind 16.
        if (regions.GetRegionId(hex.col, hex.row) != region)
            elsewhere.push_back({hex, distance, index});
        else if (distance >= 20 || (game.GetEffectiveTerrain(hex.col, hex.row) &&
                                    game.GetEffectiveTerrain(hex.col, hex.row)->kind == 16 && distance > 9))
            sameRegion.push_back({hex, distance, index});
    }
    std::vector<CaptureCandidate>& list = elsewhere.empty() ? sameRegion : elsewhere;
    SortByDistance(list);

    auto give = [&](HexPoint hex, int buildingValue) {
        // The drop hex is stored twice, as column and row and again packed into a, while b takes
        // the building value.
        WriteThinkOrder(*troop, {TOK_AIRDROP_TARGET, static_cast<uint16_t>(hex.col), static_cast<uint16_t>(hex.row),
                                 PackBytePair(hex.col, hex.row), static_cast<uint16_t>(buildingValue), 0});
    };
    for (const CaptureCandidate& candidate : list) {
        int cost = reach.scoped->GetReachCost(candidate.hex.col, candidate.hex.row, -1);
        // The way there must cost less than half the fuel. With 41 fuel the half is 20, so a cost
        // of 19 passes and 20 does not.
        if (cost < 0 || cost >= fuel / 2)
            continue;
        // The drop hex is sought in the region of the candidate building, so the troops land on
        // the same land as their target.
        VRHCAirDropHexSearch search(country, *reach.scoped, fuel / 2,
                                    regions.GetRegionId(candidate.hex.col, candidate.hex.row));
        // Ring 1 leaves out the building's own hex.
        search.minimumRing = 1;
        HexPoint hit;
        // Searches up to 6 hexes around the building and takes the first hit. A candidate without
        // one is skipped, and the next in order of distance is tried.
        if (search.Run(candidate.hex.col, candidate.hex.row, 6) > 0 && search.GetHitPos(0, hit.col, hit.row)) {
            give(hit, candidate.building + 1);
            return;
        }
    }
    VRHCAirDropHexSearch search(country, *reach.scoped, fuel / 2, region);
    // If no building works out, a drop hex is sought in the troop's own region, but not right
    // beside it: with 45 fuel it starts at ring 15, and with 60 or more at ring 20.
    search.minimumRing = std::min(fuel / 3, 20);
    HexPoint hit;
    // If this search fails too, the troop's own hex becomes the target, so every path past the
    // opening check ends with an order.
    if (search.Run(own.col, own.row, fuel / 2) > 0 && search.GetHitPos(0, hit.col, hit.row))
        give(hit, 1);
    else
        give(own, 1);
}

HexPoint VRHCThinkAction::PickRandomStop()
{
    const TroopRecord* troop = Troop();
    if (!troop || !reach.scoped)
        return NO_HEX;
    VRHCReachableHexSearch search(*reach.scoped);
    search.Run(troop->col, troop->row, troop->fuel);
    // Shuffling first makes the first hex that allows a stop a random choice among all that do.
    search.ShuffleHits();
    for (int i = 0; i < search.GetHits().GetCount(); ++i) {
        HexPoint hit;
        search.GetHitPos(i, hit.col, hit.row);
        // Being reachable does not mean that the troop may end its move there, so each hit is
        // tested again.
        if (reach.scoped->CanStopAt(hit.col, hit.row))
            return hit;
    }
    return NO_HEX;
}

bool VRHCThinkAction::KeepsPartnerOrder(int kind)
{
    TroopRecord* troop = Troop();
    // An order of another kind is left untouched; only a matching one is checked and perhaps
    // cleared.
    if (!troop || troop->order.kind != kind)
        return false;
    // The partner's slot is read from a, so kind must be one whose a field holds a troop slot of
    // the same country.
    const TroopRecord* partner = game.GetTroop(country, ReadThinkOrder(*troop).a);
    if (partner && IsTroopInPlay(*partner))
        return true;
    // The partner is gone, and its slot number alone would keep the order pointing at nothing.
    // Clearing it lets the troop plan afresh.
    ClearThinkOrder(*troop);
    return false;
}
