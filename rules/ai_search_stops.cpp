// The computer player's stop-hex searches.
#include "ai_search_stops.h"
#include "ai_map_analysis.h"
#include "ai_search_nested.h"
#include "ai_search_terms.h"
#include "game.h"
#include "land_regions.h"
#include "move_range.h"
#include "rule_option.h"
#include "troop_weapon.h"

namespace {

constexpr int FRONT_MOVE_TYPE = 14;     // 歩兵A: how the main enemy's infantry would come
constexpr int HOME_MOVE_TYPE = 1;       // the home cost of the near-home searches
constexpr int DANGER_TYPE_FIRST = 6;    // 電子戦機, 早期警戒機, 偵察機, 対潜哨戒機
constexpr int DANGER_TYPE_LAST = 9;

// Rounds up for a value of 0 or more and a positive divisor: 7 over 3 gives 3, 6 over 3 gives 2, 0
// gives 0. The divisor must not be 0; the meeting searches test their normal moves before they
// call it.
int CeilDiv(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}

// Without a map analysis no hex counts as in scope, so a search that requires the scope finds
// nothing.
bool InScope(const VRHCGame& game, int col, int row)
{
    return game.aiMapAnalysis && game.aiMapAnalysis->IsHexInScope(col, row);
}

// A pack number outside the table falls back to pack 0 instead of indexing past the end. Both
// pointers in t are dereferenced, so test t first.
int NormalMove(const TroopAndWeapon& t)
{
    int pack = t.troop->armamentPack < ARMAMENT_PACKS ? t.troop->armamentPack : 0;
    return t.weapon->packs[pack].normalMove;
}

} // namespace

// ---- hits ----

VRHCHiddenFreeHexSearch::VRHCHiddenFreeHexSearch(const VRHCMoveRange& range, int country, int slot)
    : VRHCHexSearch(GameOfRange(&range)), range(range), game(*GetSearchGame()), country(country)
{
    // If the lookup fails, the fields keep their zero defaults, and with 0 move points only hexes
    // of cost 0 can pass the cost test in Visit.
    TroopAndWeapon t = LookupTroopAndWeapon(game, country, slot);
    if (t) {
        movePoints = t.troop->GetMovePoints();
        moveType = t.weapon->moveType;
        layer = t.weapon->layer;
        interceptLayer = t.weapon->GetBestInterceptLayer();
        // The value must come from the layer chosen just before, because Visit hands layer and
        // value to the nested zone search as a pair.
        interceptValue = t.weapon->intercept[interceptLayer];
    }
    // Without a country record the main enemy stays at the header's default of 8.
    if (const CountryRecord* record = game.GetCountry(country))
        mainEnemy = record->mainEnemy;
}

void VRHCHiddenFreeHexSearch::Visit(int col, int row)
{
    int cost = CostAt(range, col, row);
    if (cost < 0 || cost > movePoints || game.HasOccupant(col, row, layer))
        return;
    // A second search is walked around the candidate hex itself, out to the interception value,
    // and a single find rejects the hex. It runs only for hexes that already passed the cost and
    // occupancy tests.
    VRHCInterceptZoneHexSearch zones(game, mainEnemy, interceptLayer);
    zones.Run(col, row, interceptValue);
    if (zones.found)
        return;
    // The stored value is the enemy's home cost, not the troop's own cost to the hex, so the
    // ascending sort in End puts the hexes closest to the enemy's home first.
    AppendHit(col, row, game.GetHomeMoveCost(mainEnemy, moveType, col, row), 0);
}

VRHCSpacedHexSearch::VRHCSpacedHexSearch(const VRHCMoveRange& range, int country, int slot)
    : VRHCHexSearch(GameOfRange(&range)), range(range), game(*GetSearchGame()), country(country)
{
    TroopAndWeapon t = LookupTroopAndWeapon(game, country, slot);
    if (t) {
        weaponType = t.weapon->weaponType;
        layer = t.weapon->layer;
        moveType = t.weapon->moveType;
        searchValue = t.weapon->GetMaxSearchRange();
        movePoints = t.troop->GetMovePoints();
    }
    if (const CountryRecord* record = game.GetCountry(country))
        mainEnemy = record->mainEnemy;
}

void VRHCSpacedHexSearch::Visit(int col, int row)
{
    int cost = CostAt(range, col, row);
    if (cost < 0 || cost > movePoints || game.HasOccupant(col, row, layer))
        return;
    // The spacing test is centred on the candidate hex, not on the troop's present position, with
    // the weapon's longest search range as the radius.
    VRHCAlliedSameTypeSearch others(game, country, weaponType, layer);
    others.Run(col, row, searchValue);
    if (others.found)
        return;
    AppendHit(col, row, game.GetHomeMoveCost(mainEnemy, moveType, col, row), 0);
}

VRHCSafeAirStopHexSearch::VRHCSafeAirStopHexSearch(int country, int slot, VRHCMoveRange* range)
    : VRHCTroopHexSearch(country, slot, range), game(*GetSearchGame())
{
    drawCaller = "VRHCSafeAirStopHexSearch";
    // The weapon may be null, so it is tested first. For weapons outside this layer and type range
    // the map stays empty, which Visit reads as no danger test at all.
    if (weapon && weapon->layer == AL_HIGH && weapon->weaponType >= DANGER_TYPE_FIRST &&
        weapon->weaponType <= DANGER_TYPE_LAST) {
        // One byte per map hex, zeroed and sized before the build call. Visit indexes it as col +
        // row * map width, so the size must stay width times height.
        dangerMap.assign(static_cast<size_t>(game.GetMapWidth() * game.GetMapHeight()), 0);
        BuildAirDangerMap(game, country, dangerMap);
    }
}

void VRHCSafeAirStopHexSearch::Visit(int col, int row)
{
    // The hex the search starts from is never offered as a stop.
    if (HexPoint{col, row} == centre || CostAt(*moveRange, col, row) < 0 || moveRange->IsInZoneOfControl(col, row))
        return;
    int home = game.GetHomeMoveCost(mainEnemy, homeCostMoveType, col, row);
    // The sign is tested before the cast, since -1 as unsigned would be the largest cost. Equal
    // costs pass, which leaves ties for End to shuffle. Home costs visited as 20, 25, 18, 18
    // append 20, 18 and 18; the earlier 20 stays in the list and is sorted behind the others.
    if (home < 0 || static_cast<uint32_t>(home) > bestHomeCost)
        return;
    // This must come before the best cost is lowered: a dangerous hex with a low home cost would
    // otherwise shut out safer hexes visited later.
    if (!dangerMap.empty() && dangerMap[static_cast<size_t>(col + row * game.GetMapWidth())])
        return;
    bestHomeCost = static_cast<uint32_t>(home);
    AppendHit(col, row, home, 0);
}

VRHCBestSafeStopHexSearch::VRHCBestSafeStopHexSearch(int country, const VRHCMoveRange& range)
    : VRHCHexSearch(GameOfRange(&range)), country(country), range(range), game(*GetSearchGame())
{
    // Ring 0 is the centre hex, so starting at ring 1 leaves it out.
    minimumRing = 1;
}

void VRHCBestSafeStopHexSearch::Visit(int col, int row)
{
    int cost = CostAt(range, col, row);
    if (cost < 0 || !range.CanStopAt(col, row) || range.IsInZoneOfControl(col, row) || range.HasKnownMine(col, row) ||
        range.IsInInterceptionArea(col, row) || range.GetSecondReachCost(col, row) < 0)
        return;
    int home = game.GetHomeMoveCost(country, HOME_MOVE_TYPE, col, row);
    const HexHitArray& hits = GetHits();
    // With hit 0 at cost 4 and home cost 9, a hex at 4 and 7 is appended, while 4 and 9 or 5 and 1
    // are not. The hit count is tested first because hits[0] exists only after the first append.
    if (hits.GetCount() == 0 || cost < hits[0].value || (cost == hits[0].value && home < hits[0].extra))
        AppendHit(col, row, cost, home);
}

VRHCTiedNearHomeHexSearch::VRHCTiedNearHomeHexSearch(int country, int moveType, const VRHCMoveRange& range)
    : VRHCHexSearch(GameOfRange(&range)), country(country), moveType(moveType), range(range), game(*GetSearchGame())
{
    drawCaller = "VRHCTiedNearHomeHexSearch";
}

void VRHCTiedNearHomeHexSearch::Visit(int col, int row)
{
    if (CostAt(range, col, row) < 0)
        return;
    // A home cost of -1 turns into 0xFFFFFFFF, the starting value of best. Such hexes therefore
    // collect as ties only while no hex with a real home cost has been seen; the first real one
    // clears them.
    uint32_t home = static_cast<uint32_t>(game.GetHomeMoveCost(country, moveType, col, row));
    // A strictly lower cost throws away all earlier ties, so the list holds hexes of one home cost
    // at any time. Costs 9, 7, 7, 8 leave the two hexes at 7.
    if (home < best) {
        GetHits().Clear();
        best = home;
    } else if (home != best) {
        return;
    }
    AppendHit(col, row, static_cast<int32_t>(home), 0);
}

int VRHCTiedNearHomeHexSearch::End()
{
    int count = GetHits().GetCount();
    // The draw bounds are inclusive, hence count - 1. With no hits nothing is drawn and result
    // keeps its column of -1, which callers can test along with the returned count of 0.
    if (count > 0)
        GetHitPos(DrawRandom(0, count - 1), result.col, result.row);
    return count;
}

void VRHCMineFreeHexSearch::Visit(int col, int row)
{
    if (CostAt(range, col, row) >= 0 && !range.HasKnownMine(col, row))
        AppendHit(col, row, 0, 0);
}

int VRHCMineFreeHexSearch::End()
{
    int count = GetHits().GetCount();
    // As in the tied search, an empty list makes no draw and leaves result at its initial column
    // of -1.
    if (count > 0)
        GetHitPos(DrawRandom(0, count - 1), result.col, result.row);
    return count;
}

VRHCStandableHexSearch::VRHCStandableHexSearch(int country, const WeaponRecord& weapon, const VRHCMoveRange& range)
    : VRHCHexSearch(GameOfRange(&range)), country(country), weapon(weapon), range(range), game(*GetSearchGame())
{
    // Makes the walk depend on ringHit, which Visit sets for each ring that has a reachable hex.
    ringContiguous = 1;
}

void VRHCStandableHexSearch::Visit(int col, int row)
{
    int cost = CostAt(range, col, row);
    if (cost < 0)
        return;
    // Set before the scope and basing tests, so a ring that is reachable but offers nowhere to
    // stand still lets the walk go on to the next ring.
    ringHit = 1;
    if (InScope(game, col, row) && weapon.CanBaseAt(col, row, country))
        AppendHit(col, row, cost, 0);
}

VRHCAirDropHexSearch::VRHCAirDropHexSearch(int country, const VRHCMoveRange& range, int costLimit, int regionId)
    : VRHCHexSearch(GameOfRange(&range)), country(country), range(range), costLimit(costLimit), regionId(regionId),
      game(*GetSearchGame())
{
    drawCaller = "VRHCAirDropHexSearch";
}

void VRHCAirDropHexSearch::Visit(int col, int row)
{
    int cost = CostAt(range, col, row);
    // The limit is exclusive here: with a limit of 10 a hex at cost 9 passes and one at 10 does
    // not. The other cost-limited searches in this file accept the limit itself.
    if (cost < 0 || cost >= costLimit || !game.IsAirDropHex(col, row))
        return;
    // The region number comes from the map analysis, so without one no hex qualifies.
    if (!game.aiMapAnalysis || game.aiMapAnalysis->GetLandRegions().GetRegionId(col, row) != regionId)
        return;
    AppendHit(col, row, cost, 0);
}

int VRHCAirDropHexSearch::End()
{
    // The hits carry their cost as value, but their order is random, so the first hit is not the
    // cheapest.
    ShuffleHits();
    return GetHits().GetCount();
}

void VRHCStopHexWithinCostSearch::Visit(int col, int row)
{
    int cost = CostAt(range, col, row);
    if (cost >= 0 && cost <= costLimit && range.CanStopAt(col, row))
        AppendHit(col, row, cost, 0);
}

void VRHCReachableHexSearch::Visit(int col, int row)
{
    int cost = CostAt(range, col, row);
    // The cost goes into extra and value stays 0, unlike the stop search above, which stores the
    // cost as the value it sorts by.
    if (cost >= 0 && cost <= maxCost)
        AppendHit(col, row, 0, cost);
}

VRHCOwnBuildingStopHexSearch::VRHCOwnBuildingStopHexSearch(int country, int costLimit, const VRHCMoveRange& range)
    : VRHCHexSearch(GameOfRange(&range)), country(country), costLimit(costLimit), range(range), game(*GetSearchGame())
{
}

void VRHCOwnBuildingStopHexSearch::Visit(int col, int row)
{
    int cost = CostAt(range, col, row);
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    // Building owners are stored one above the country number, so country 2 owns buildings whose
    // owner is 3. The building index is shifted by one in the same way when stored in extra;
    // subtract 1 to use it.
    if (cost >= 0 && cost <= costLimit && range.CanStopAt(col, row) && building && building->owner == country + 1)
        AppendHit(col, row, 0, game.GetBuildingIndexAt(col, row) + 1);
}

void VRHCStopHexNearPointSearch::Visit(int col, int row)
{
    // Distance is measured from point, not from the centre of the walk. With a null range,
    // distance alone decides.
    if (HexDistance(point, {col, row}) <= distanceLimit && (!range || range->CanStopAt(col, row)))
        AppendHit(col, row, 0, 0);
}

// ---- single best ----

void VRHCExtremeCostHexSearch::Visit(int col, int row)
{
    int cost = CostAt(range, col, row);
    // The highest-cost case needs no reachability test, because bestCost starts at -1 and an
    // unreachable hex cannot exceed it. The lowest-cost case does, since -1 would beat every real
    // cost.
    if (wantMax ? cost > bestCost : (cost >= 0 && cost < bestCost)) {
        bestCost = cost;
        best = {col, row};
    }
}

bool VRHCRingFirstCheapestSearch::PastBestRing()
{
    // A bestRing below 0 means no hex has been taken yet, so the walk goes on outward. Hexes of
    // the best hex's own ring are still compared, as one of them may be cheaper.
    if (bestRing < 0 || ringCounter <= bestRing)
        return false;
    stop = 1;
    return true;
}

// Callers test Beats first; nothing is compared here. Recording the ring is what lets PastBestRing
// end the walk, so bestCost is only ever compared within one ring: cost 8 in ring 2 wins over cost
// 3 in ring 3.
void VRHCRingFirstCheapestSearch::Take(int col, int row, int cost)
{
    best = {col, row};
    bestCost = cost;
    bestRing = ringCounter;
}

VRHCUncontestedHexSearch::VRHCUncontestedHexSearch(int country, const VRHCMoveRange& range)
    : VRHCRingFirstCheapestSearch(GameOfRange(&range)), country(country), range(range), game(*GetSearchGame())
{
}

void VRHCUncontestedHexSearch::Visit(int col, int row)
{
    if (PastBestRing())
        return;
    int cost = CostAt(range, col, row);
    if (!Beats(cost) || range.HasKnownMine(col, row))
        return;
    if ((needClassA && !game.HexHasTerrainClassA(col, row)) || (needClassB && !game.HexHasTerrainClassB(col, row)))
        return;
    // The nested troop search runs only for a hex that would otherwise be taken. A find rejects
    // that hex alone, and the walk continues with the rest of the ring.
    if (avoidWeaponType != NO_WEAPON_TYPE) {
        VRHCWeaponTypeTroopSearch troops(game, country, avoidWeaponType);
        troops.Run(col, row, checkRadius);
        if (troops.found)
            return;
    }
    Take(col, row, cost);
}

VRHCSafeStopHexSearch::VRHCSafeStopHexSearch(const VRHCMoveRange& range)
    : VRHCRingFirstCheapestSearch(GameOfRange(&range)), range(range), game(*GetSearchGame())
{
}

void VRHCSafeStopHexSearch::Visit(int col, int row)
{
    if (PastBestRing())
        return;
    int cost = CostAt(range, col, row);
    if (!Beats(cost) || cost > costLimit || !range.CanStopAt(col, row) ||
        (!zonesAllowed && range.IsInZoneOfControl(col, row)) || range.HasKnownMine(col, row) || !InScope(game, col, row))
        return;
    // The second grid only filters here. Hexes are still ranked by the first grid's cost, whereas
    // the cheapest-stop search ranks by the second grid in this mode.
    if (secondGridMode && (range.IsInInterceptionArea(col, row) || range.GetSecondReachCost(col, row) < 0))
        return;
    Take(col, row, cost);
}

VRHCCheapestStopHexSearch::VRHCCheapestStopHexSearch(const VRHCMoveRange& range, int costChoice)
    : VRHCHexSearch(GameOfRange(&range)), range(range), costChoice(costChoice), game(*GetSearchGame())
{
}

void VRHCCheapestStopHexSearch::Visit(int col, int row)
{
    if (!range.CanStopAt(col, row) || (!zonesAllowed && range.IsInZoneOfControl(col, row)) ||
        (avoidTerrain && game.HasNeighbourTerrainClassB(col, row)) || range.HasKnownMine(col, row))
        return;
    int cost;
    if (secondGridMode) {
        if (range.IsInInterceptionArea(col, row))
            return;
        // A hex the second grid does not reach is dropped by the negative cost test below, so the
        // mode needs no separate reach test.
        cost = range.GetSecondReachCost(col, row);
    } else {
        cost = costChoice ? range.GetReachCostAlt(col, row, -1) : range.GetReachCost(col, row, -1);
    }
    // The strict comparison keeps the first of equal costs. As bestCost starts at 10000, a hex
    // costing that much is not taken even if costLimit is raised above it.
    if (cost < 0 || cost > costLimit || cost >= bestCost)
        return;
    best = {col, row};
    bestCost = cost;
}

VRHCNearestFreeStopHexSearch::VRHCNearestFreeStopHexSearch(int country, int slot, const VRHCMoveRange& range)
    : VRHCHexSearch(GameOfRange(&range)), country(country), slot(slot), range(range), game(*GetSearchGame())
{
    TroopAndWeapon t = LookupTroopAndWeapon(game, country, slot);
    // An unresolved slot is treated as a ground troop, so the occupancy test in Visit still has a
    // layer to check.
    layer = t ? static_cast<int>(t.weapon->layer) : static_cast<int>(AL_GROUND);
}

void VRHCNearestFreeStopHexSearch::Visit(int col, int row)
{
    if (!range.CanStopAt(col, row) || range.HasKnownMine(col, row) ||
        game.IsOtherOccupantOnLayer(col, row, layer, country, slot))
        return;
    int distance = HexDistance(centre, {col, row});
    int cost = CostAt(range, col, row);
    // Distance outranks cost: a hex at distance 2 and cost 9 replaces one at distance 3 and cost
    // 5. Cost decides only between equal distances.
    if (distance < bestDistance || (distance == bestDistance && cost < bestCost)) {
        best = {col, row};
        bestDistance = distance;
        bestCost = cost;
    }
}

VRHCLandingPlaceSearch::VRHCLandingPlaceSearch(int country, int slot, const VRHCMoveRange& range, int costLimit,
                                               int baseClass)
    : VRHCHexSearch(GameOfRange(&range)), country(country), slot(slot), range(range), costLimit(costLimit),
      baseClass(baseClass), game(*GetSearchGame())
{
    TroopAndWeapon t = LookupTroopAndWeapon(game, country, slot);
    layer = t ? static_cast<int>(t.weapon->layer) : static_cast<int>(AL_HIGH);
}

void VRHCLandingPlaceSearch::Visit(int col, int row)
{
    int cost = CostAt(range, col, row);
    if (cost < 0 || cost > costLimit || !range.CanStopAt(col, row) || game.IsInEnemyInterceptZone(country, slot, col, row))
        return;
    // Setting stop ends the walk, so the first hex taken is final. Within one hex the order below
    // decides: carrier, then supplier, then building.
    auto take = [&](int placeKind, int carrier) {
        place = {col, row};
        kind = placeKind;
        carrierSlot = carrier;
        stop = 1;
    };
    if (baseClass <= BC_HELICOPTER) {
        std::vector<TroopRef> troops;
        game.GetHexTroops(col, row, troops);
        for (const TroopRef& ref : troops) {
            // The troop itself may be listed in the hex, so its own slot is skipped, as are troops
            // of other countries.
            const TroopRecord* carrier = ref.code == country && ref.slot != slot ? game.GetTroop(ref.code, ref.slot) : nullptr;
            // A carrier is accepted without asking whether the layer is free, since the troop is
            // loaded into it. The layer test matters only for the places below.
            if (carrier && carrier->CanLoadTroop(country, slot, country, ref.slot, col, row, false)) {
                take(KIND_CARRIER, ref.slot);
                return;
            }
        }
    }
    bool layerFree = !game.IsOtherOccupantOnLayer(col, row, layer, country, slot);
    if (supplierAllowed && layerFree) {
        bool supplied = false;
        ForNeighboursAndSelf(game, col, row, [&](HexPoint hex, int) {
            // Once one hex has a supplier the flag stays set, and the short circuit skips further
            // queries for the remaining neighbours.
            supplied = supplied || game.HasSupplierAt(country, slot, hex.col, hex.row, col, row);
        });
        if (supplied) {
            take(KIND_SUPPLIER, -1);
            return;
        }
    }
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    if (!building || !(rearmMode ? building->CanRearm(country, baseClass) : building->CanRefuel(country, baseClass)))
        return;
    // With the housing rule on, the building's room for the troop decides and another troop on the
    // layer does not matter. With it off, the layer over the building must be free.
    if (game.GetRuleOption(RO_HOUSING) ? building->CanHouseTroop(country, baseClass) : layerFree)
        take(KIND_BUILDING, -1);
}

VRHCMeetingHexSearch::VRHCMeetingHexSearch(int country, int slot, int otherCountry, int otherSlot,
                                           const VRHCMoveRange& rangeA, const VRHCMoveRange& rangeB)
    : VRHCHexSearch(GameOfRange(&rangeA)), country(country), slot(slot), otherCountry(otherCountry),
      otherSlot(otherSlot), rangeA(rangeA), rangeB(rangeB), game(*GetSearchGame())
{
}

void VRHCMeetingHexSearch::Visit(int col, int row)
{
    TroopAndWeapon a = LookupTroopAndWeapon(game, country, slot);
    TroopAndWeapon b = LookupTroopAndWeapon(game, otherCountry, otherSlot);
    int costA = CostAt(rangeA, col, row);
    int costB = CostAt(rangeB, col, row);
    if (!a || !b || costA < 0 || costB < 0 || !a.weapon->CanBaseAt(col, row, country))
        return;
    int s = NormalMove(a);
    int t = NormalMove(b);
    // A troop A without movement would make CeilDiv divide by zero. The hex is taken without
    // comparison, and B's travel time is not weighed.
    if (s == 0) {
        best = {col, row};
        bestTurns = 0;
        bestCostB = 0;
        return;
    }
    if (t == 0)
        return;
    int turnsB = CeilDiv(costB, t);
    // One of B's turns is not counted if it needs any. With cost 7 at move 4 for A and cost 9 at
    // move 4 for B, this gives 2 + 3 - 1 = 4 turns; with B already there it gives 2.
    int turns = CeilDiv(costA, s) + turnsB - (turnsB > 0 ? 1 : 0);
    // The factor acts only as a tie-break between equal turn counts: a hex where A cannot stop and
    // B pays 3 counts as 3000 and loses to one where A can stop and B pays 9. A cost of 0 stays 0.
    int adjustedB = rangeA.CanStopAt(col, row) ? costB : costB * 1000;
    if (turns < bestTurns || (turns == bestTurns && adjustedB < bestCostB)) {
        best = {col, row};
        bestTurns = turns;
        bestCostB = adjustedB;
    }
}

void VRHCMeetingHexSearch2::Visit(int col, int row)
{
    TroopAndWeapon a = LookupTroopAndWeapon(game, country, slot);
    TroopAndWeapon b = LookupTroopAndWeapon(game, otherCountry, otherSlot);
    int costA = CostAt(rangeA, col, row);
    int costB = CostAt(rangeB, col, row);
    if (!a || !b || costA < 0 || costB < 0 || !rangeA.CanStopAt(col, row) || !rangeB.CanStopAt(col, row) ||
        !a.weapon->CanBaseAt(col, row, country))
        return;
    int s = NormalMove(a);
    int t = NormalMove(b);
    // Either normal move being 0 rules the hex out here, unlike the base search, which accepts an
    // A that cannot move.
    if (s == 0 || t == 0)
        return;
    bool acted = a.troop->HasFlag(TF_ACTED);
    // With costs 7 and 9 at move 4 each, this gives 2 + 3 = 5 turns, or 6 if A has acted. If A has
    // not acted and is already there, it gives 0 + 3 - 1 = 2. The result can be -1 when both costs
    // are 0, which still compares correctly.
    int turns = CeilDiv(costA, s) + CeilDiv(costB, t) + (acted && costA > 0 ? 1 : 0) - (!acted && costA == 0 ? 1 : 0);
    if (turns < bestTurns || (turns == bestTurns && costB < bestCostB)) {
        best = {col, row};
        bestTurns = turns;
        bestCostB = costB;
    }
}

VRHCRandomNearHomeHexSearch::VRHCRandomNearHomeHexSearch(int country, int moveType, int minimumRing,
                                                         const VRHCMoveRange& range)
    : VRHCHexSearch(GameOfRange(&range)), country(country), moveType(moveType), range(range), game(*GetSearchGame())
{
    // The parameter hides the inherited member of the same name, so this-> is needed to set the
    // member.
    this->minimumRing = minimumRing;
    drawCaller = "VRHCRandomNearHomeHexSearch";
}

// One draw per reachable hex without a building, whether or not it can win: peers draw alike.
void VRHCRandomNearHomeHexSearch::Visit(int col, int row)
{
    if (CostAt(range, col, row) < 0 || game.GetBuildingAt(col, row))
        return;
    int home = game.GetHomeMoveCost(country, moveType >= 0 ? moveType : HOME_MOVE_TYPE, col, row);
    // The noise can overturn a lead of up to 9: home cost 12 with a draw of 9 gives 21 and loses
    // to home cost 15 with a draw of 2, which gives 17.
    int h = home + DrawRandom(0, 10);
    // A hex the home flood never reached is not near home, however low its cost of -1.
    if (home >= 0 && h < best) {
        best = h;
        result = {col, row};
    }
}

VRHCSecondRangeStopHexSearch::VRHCSecondRangeStopHexSearch(int country, const VRHCMoveRange& rangeA,
                                                           const VRHCMoveRange& rangeB)
    : VRHCHexSearch(GameOfRange(&rangeA)), country(country), rangeA(rangeA), rangeB(rangeB), game(*GetSearchGame())
{
}

void VRHCSecondRangeStopHexSearch::Visit(int col, int row)
{
    int costA = CostAt(rangeA, col, row);
    if (!rangeB.CanStopAt(col, row) || costA < 0 || costA > bestCostA)
        return;
    const CountryRecord* record = game.GetCountry(country);
    // Without a country record the home cost is -1, which leaves the choice between equal A costs
    // to B's cost.
    int home = record ? game.GetHomeMoveCost(record->mainEnemy, FRONT_MOVE_TYPE, col, row) : -1;
    int costB = CostAt(rangeB, col, row);
    // Suppose the best has A cost 5, home cost 12 and B cost 8. At A cost 5, a hex with home cost
    // 12 and B cost 6 wins, while one with home cost 13 loses whatever B pays. A lower A cost wins
    // outright, and all three bests are then replaced together.
    bool better = costA < bestCostA || (home != -1 && home < bestHomeCost) ||
                  ((home == bestHomeCost || home == -1) && costB < bestCostB);
    if (!better)
        return;
    best = {col, row};
    bestCostA = costA;
    bestHomeCost = home;
    bestCostB = costB;
}

void VRHCAnyReachableHexSearch::Visit(int col, int row)
{
    if (CostAt(range, col, row) >= 0) {
        result = {col, row};
        // Ending the walk here is what makes the result the first hex in ring order; without it
        // later hexes would overwrite it.
        stop = 1;
    }
}

void VRHCBasingHexSearch::Visit(int col, int row)
{
    int cost = CostAt(*moveRange, col, row);
    // Reach is measured with the moving troop's own range, but the basing test uses testedWeapon,
    // which is passed in separately and held by reference, so it must outlive the search.
    if (cost >= 0 && testedWeapon.CanBaseAt(col, row, country))
        AppendHit(col, row, cost, 0);
}
