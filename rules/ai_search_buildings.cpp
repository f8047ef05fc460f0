// The computer player's building and partner searches.
#include "ai_search_buildings.h"
#include "ai_search_nested.h"
#include "ai_search_terms.h"
#include "game.h"
#include "hex_grids.h"
#include "move_range.h"
#include "rule_option.h"
#include "rule_terms.h"
#include "troop_weapon.h"

namespace {

// Ranks building hexes, approach hexes and merge partners for one troop. The base class walks the
// hexes, Visit drops those that fail its tests and AppendHit stores a value and an extra for the
// rest, then End sorts the hits by value. Reach is read from the move range through CostAt, where
// a negative cost means not reached; several searches also need the main enemy's home to reach the
// hex. Options such as the owner flags, the storage flag and single-best mode are read during the
// walk, so they must be set before it starts.
constexpr int ARMY_BASE_TERRAIN = 41;
constexpr int NEAR_COST_LIMIT = 10000;
constexpr int APPROACH_RADIUS_OWNED = 5;
constexpr int APPROACH_RADIUS_UNOWNED = 3;
constexpr int MISSION_TARGET_MOVES = 5;

// Bridges, dams and tunnels: a ground troop takes them from beside, never from their own hex.
bool IsCrossing(const TerrainRecord* terrain)
{
    return terrain && (terrain->kind == TK_BRIDGE || terrain->kind == TK_DAM || terrain->kind == TK_TUNNEL);
}

} // namespace

VRHCBuildingScoreSearch::VRHCBuildingScoreSearch(int country, int slot, int movePoints, VRHCMoveRange* range)
    : VRHCTroopHexSearch(country, slot, movePoints, range), game(*GetSearchGame())
{
    // The measure scales the mission bonus in Visit: with 8 move points it reaches to cost 40,
    // while a troop that can air-drop gets it only up to cost 5.
    moveMeasure = game.CanAirDrop(country, slot) ? 1 : (troop ? troop->GetMovePoints() : 0);
}

void VRHCBuildingScoreSearch::Visit(int col, int row)
{
    int cost = CostAt(*moveRange, col, row);
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    // The owner byte holds country + 1 and 0 for no owner, so 1 is taken off before the country is
    // compared. Own buildings and those of countries that are not enemies drop out here.
    if (cost < 0 || !building || (building->owner != 0 && !game.IsEnemy(country, building->owner - 1)))
        return;
    const TerrainRecord* terrain = game.GetTerrain(building->terrainId);
    if (!terrain)
        return;
    // Income 50, housing 2, sight 1 and any production give 50 + 300 + 400 = 750; a mission target
    // near enough then comes to 1750.
    int value = terrain->income + 100 * (terrain->housingCapacity + terrain->sight[0]) + (terrain->productionMask ? 400 : 0);
    int place = game.GetPlaceNameAt(col, row);
    // Place numbers count from 1, so the range must be checked before place - 1 indexes the names.
    if (moveMeasure * MISSION_TARGET_MOVES >= cost && place > 0 && place <= game.GetPlaceNameCount() &&
        game.map.placeNames[place - 1].targetFlag)
        value += 1000;
    AppendHit(col, row, value, game.GetBuildingIndexAt(col, row) + 1);
}

VRHCBuildingByOwnerSearch::VRHCBuildingByOwnerSearch(int country, int slot, int movePoints, VRHCMoveRange* range)
    : VRHCTroopHexSearch(country, slot, movePoints, range), game(*GetSearchGame())
{
}

void VRHCBuildingByOwnerSearch::Visit(int col, int row)
{
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    if (!building || CostAt(*moveRange, col, row) < 0)
        return;
    // This cost becomes the value of the hit, so the descending sort puts buildings far from the
    // main enemy first. A negative one means its home cannot get there, and the building is
    // dropped.
    int home = game.GetHomeMoveCost(mainEnemy, homeCostMoveType, col, row);
    if (home < 0)
        return;
    int owner = building->owner - 1;
    // The order matters: an unowned building makes owner -1 and must be settled before IsAllied is
    // asked, and the country's own buildings are taken out before the alliance test. The last
    // class takes in everyone else, enemies or not.
    bool selected = building->owner == 0          ? unowned
                    : owner == country             ? own
                    : game.IsAllied(country, owner) ? allied
                                                   : other;
    if (selected)
        AppendHit(col, row, home, game.GetBuildingIndexAt(col, row) + 1);
}

VRHCApproachHexSearch::VRHCApproachHexSearch(int country, int slot, int movePoints, int targetBuilding,
                                             int excludedCol, int excludedRow, VRHCMoveRange* range)
    : VRHCTroopHexSearch(country, slot, movePoints, range), targetBuilding(targetBuilding),
      excluded{excludedCol, excludedRow}, game(*GetSearchGame())
{
    // Where the capital produces its troops, they need the hex itself free.
    if (!game.GetRuleOption(RO_HOUSING) && !game.GetRuleOption(RO_PRODUCTION_NEXT_TO_CAPITAL))
        excludedHome = game.GetHomeHex(country);
    // For the other layers the map stays empty and enemyBuildingNear stays 0, which switches off
    // both tests in Visit.
    if (troop && weapon && weapon->layer < AL_GROUND) {
        dangerMap.assign(static_cast<size_t>(game.GetMapWidth() * game.GetMapHeight()), 0);
        BuildAirDangerMap(game, country, dangerMap);
        VRHCEnemyBuildingNearSearch enemies(game, country);
        enemies.Run(troop->col, troop->row, troop->GetMovePoints());
        enemyBuildingNear = enemies.found;
    }
}

// A missing target building gives 0 hits without a walk. The building's hex becomes the centre,
// which Visit leaves out and compares home costs against.
int VRHCApproachHexSearch::RunAtTargetBuilding()
{
    const BuildingRecord* building = game.GetBuilding(targetBuilding);
    if (!building)
        return 0;
    return Run(building->col, building->row, building->owner ? APPROACH_RADIUS_OWNED : APPROACH_RADIUS_UNOWNED);
}

void VRHCApproachHexSearch::Visit(int col, int row)
{
    HexPoint hex{col, row};
    // The troop is to stop beside the building, so the centre is no candidate. An excludedHome
    // left at -1, -1 matches no map hex.
    if (!weapon || hex == excluded || hex == excludedHome || hex == centre)
        return;
    int home = game.GetHomeMoveCost(mainEnemy, homeCostMoveType, col, row);
    if (CostAt(*moveRange, col, row) < 0 || !moveRange->CanStopAt(col, row) || home < 0 ||
        game.IsOtherOccupantOnLayer(col, row, weapon->layer, country, slot) || moveRange->IsInZoneOfControl(col, row))
        return;
    if (!dangerMap.empty() && dangerMap[static_cast<size_t>(col + row * game.GetMapWidth())])
        return;
    // With an enemy building near, only hexes the country's side can see on the troop's layer are
    // kept; without a visibility grid the test is passed over.
    if (enemyBuildingNear && game.visibilityGrid && !game.visibilityGrid->IsVisibleToSide(country, col, row, weapon->layer))
        return;
    uint32_t value = static_cast<uint32_t>(10000 - home);
    const TerrainRecord* terrain = game.GetEffectiveTerrain(col, row);
    // The factor 65536 lifts cover above the distance part. Avoidance 2 at home cost 300 gives
    // 9700 + 131072 = 140772, which beats avoidance 1 at home cost 100 with 75436. If the home
    // does not reach the centre, its negative cost lets no hex earn the bonus.
    if (weapon->layer == AL_GROUND && terrain && weapon->moveType < TERRAIN_MOVE_TYPES &&
        home < game.GetHomeMoveCost(mainEnemy, homeCostMoveType, centre.col, centre.row))
        value += 65536u * terrain->avoidance[weapon->moveType];
    // In single-best mode a hex must beat the best so far, so a tie keeps the earlier one. The
    // list may still hold several hits, each better than the one before, and the sort brings the
    // best to the front.
    if (singleBest && value <= static_cast<uint32_t>(bestValue))
        return;
    AppendHit(col, row, static_cast<int32_t>(value), 0);
    bestValue = static_cast<int32_t>(value);
}

VRHCReachableBuildingSearch::VRHCReachableBuildingSearch(int country, int slot, VRHCMoveRange* range)
    : VRHCTroopHexSearch(country, slot, range), game(*GetSearchGame())
{
    drawCaller = "VRHCReachableBuildingSearch";
}

void VRHCReachableBuildingSearch::Visit(int col, int row)
{
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    int cost = CostAt(*moveRange, col, row);
    if (!building || cost < 0 || game.GetHomeMoveCost(mainEnemy, homeCostMoveType, col, row) < 0)
        return;
    // The unowned test comes first so that IsEnemy is not asked about country -1.
    bool wanted = enemyFlag ? building->owner != 0 && game.IsEnemy(country, building->owner - 1) : building->owner == 0;
    if (wanted)
        AppendHit(col, row, cost, 0);
}

int VRHCReachableBuildingSearch::End()
{
    SortWithRandomSwaps();
    return GetHits().GetCount();
}

VRHCCaptureTargetSearch::VRHCCaptureTargetSearch(int country, int slot, int movePoints, int ownerMask, int ringLimit,
                                                 VRHCMoveRange* range)
    : VRHCTroopHexSearch(country, slot, movePoints, range), ownerMask(ownerMask), ringLimit(ringLimit),
      movePoints(movePoints), game(*GetSearchGame())
{
    drawCaller = "VRHCCaptureTargetSearch";
}

void VRHCCaptureTargetSearch::Visit(int col, int row)
{
    int cost = CostAt(*moveRange, col, row);
    // Up to the ring limit a hex stays a candidate even when the range does not reach it; from the
    // limit on it needs a cost.
    if (ringCounter >= ringLimit && cost < 0)
        return;
    std::vector<TroopRef> troops;
    game.GetHexTroops(col, row, troops);
    // One troop of another country that is not an enemy rules the hex out. Own and enemy troops do
    // not.
    for (const TroopRef& ref : troops) {
        if (ref.country != country && !game.IsEnemy(country, ref.country))
            return;
    }
    bool ground = weapon && weapon->layer == AL_GROUND;
    // Mask 5 has bits 0 and 2 set, so it takes unowned buildings and those with owner byte 2,
    // which is country 1. Owner bytes from 32 up are refused first, as the shift would be
    // undefined for them.
    auto isTarget = [&](const BuildingRecord* building) {
        return building && building->durability > 0 && building->owner < 32 && (ownerMask >> building->owner & 1);
    };
    HexPoint target = NO_HEX;
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    const TerrainRecord* terrain = building ? game.GetTerrain(building->terrainId) : nullptr;
    if (isTarget(building) && terrain && (terrain->kind != TK_CAPITAL || game.GetRuleOption(RO_CAPITAL_DESTRUCTION)) &&
        !(ground && IsCrossing(terrain)))
        target = {col, row};
    if (target.IsNone() && ground) {
        // The hit keeps the visited hex as the place to stand and the crossing as its target.
        // Where several neighbours qualify, the last direction wins.
        for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
            HexPoint n = game.GetNeighbourHex(col, row, direction);
            const BuildingRecord* beside = n.IsNone() ? nullptr : game.GetBuildingAt(n.col, n.row);
            if (isTarget(beside) && IsCrossing(game.GetTerrain(beside->terrainId)) &&
                !game.HasFriendlyOccupantOfLayer(n.col, n.row, AL_GROUND, country))
                target = n;
        }
    }
    if (target.IsNone())
        return;
    // With ring limit 10, cost 4 and a draw of 5, a near hex scores 4 + 5 = 9, while one past the
    // limit scores 4 + 100 = 104. Multiplying before the division keeps small limits from losing
    // the random part.
    int value = ringCounter < ringLimit ? cost + DrawRandom(1, 9) * ringLimit / 10 : cost + ringLimit * 10;
    AppendHit(col, row, value, PackHexLong(target));
}

// The parameter goes to the base search; the member of the same name holds the troop's own move
// points, which Visit uses to tell near work from far.
VRHCRepairTargetSearch::VRHCRepairTargetSearch(int country, int slot, int movePoints, VRHCMoveRange* range)
    : VRHCTroopHexSearch(country, slot, movePoints, range), movePoints(troop ? troop->GetMovePoints() : 0),
      game(*GetSearchGame())
{
    drawCaller = "VRHCRepairTargetSearch";
}

template <typename Accept>
HexPoint VRHCRepairTargetSearch::CheapestNeighbour(int col, int row, Accept accept) const
{
    HexPoint best = NO_HEX;
    int bestCost = NEAR_COST_LIMIT;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint n = game.GetNeighbourHex(col, row, direction);
        if (n.IsNone())
            continue;
        int cost = CostAt(*moveRange, n.col, n.row);
        // The cost is compared before accept is called, so accept runs only for a neighbour that
        // would improve the result. On equal costs the first direction stays.
        if (cost >= 0 && cost < bestCost && accept(n)) {
            best = n;
            bestCost = cost;
        }
    }
    return best;
}

void VRHCRepairTargetSearch::Visit(int col, int row)
{
    if (!weapon)
        return;
    bool constructor = weapon->weaponType == WT_ENGINEERS;
    auto anyHex = [](HexPoint) { return true; };
    int cost = CostAt(*moveRange, col, row);
    HexPoint approach = NO_HEX;
    // Engineers can work from a neighbour, so a building they cannot enter stays in play as long
    // as some hex beside it is reached. Other troops need the building's own hex.
    if (cost < 0) {
        if (!constructor)
            return;
        approach = CheapestNeighbour(col, row, anyHex);
        if (approach.IsNone())
            return;
    }
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    if (!building || !building->IsBelowDurability())
        return;
    int owner = building->owner - 1;
    bool own = building->owner == country + 1;
    bool allied = building->owner != 0 && !own && game.IsAllied(country, owner);
    // With ownTerritory set, own buildings pass anywhere, but unowned and allied ones only on the
    // country's territory. Without it all three pass anywhere.
    if (ownTerritory ? !own && (!(building->owner == 0 || allied) || !game.IsTerritoryOf(country, col, row))
                     : !(own || allied || building->owner == 0))
        return;
    TroopRef occupant{};
    // A crossing is worked on from beside even when its own hex is reachable, so any approach
    // found above is replaced, and having none drops the building.
    if (IsCrossing(game.GetTerrain(building->terrainId))) {
        // Another engineer of the country already works from that side.
        approach = CheapestNeighbour(col, row, [&](HexPoint n) {
            TroopRef other{};
            // An empty neighbour, another country's troop or this troop itself leaves the side
            // free.
            if (!game.GetOccupant(n.col, n.row, AL_GROUND, other) || other.code != country || other.slot == slot)
                return true;
            TroopAndWeapon t = LookupTroopAndWeapon(game, other.code, other.slot);
            return !t || !(t.weapon->capabilityFlags & (WCF_ENGINEER | WCF_CONSTRUCTION));
        });
        if (approach.IsNone())
            return;
    } else if (game.GetOccupant(col, row, AL_GROUND, occupant) && constructor && approach.IsNone()) {
        approach = CheapestNeighbour(col, row, anyHex);
    }
    int value = cost;
    // With 6 move points, a cost of 20 and a draw of 80 the value is 16 + 6 + 300 = 322, so work
    // beyond this turn's reach sorts behind near work. An allied building adds 100, an unowned one
    // 200.
    if (cost > movePoints)
        value = cost * DrawRandom(70, 100) / 100 + movePoints + 300;
    value += building->owner == 0 ? 200 : allied ? 100 : 0;
    // The 1 added keeps an approach at hex 0, 0 apart from 0 for no approach: col 4, row 3 gives
    // 773.
    AppendHit(col, row, value, approach.IsNone() ? 0 : PackHexWord(approach) + 1);
}

VRHCServiceBuildingSearch::VRHCServiceBuildingSearch(int country, int slot, int movePoints, VRHCMoveRange* range)
    : VRHCTroopHexSearch(country, slot, movePoints, range), game(*GetSearchGame())
{
    baseClass = weapon ? GetWeaponDomainClass(*weapon) : 0;
}

void VRHCServiceBuildingSearch::Visit(int col, int row)
{
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    int cost = CostAt(*moveRange, col, row);
    if (!weapon || !building || cost < 0 || !building->CanReplenish(country, *weapon))
        return;
    // Under the housing rule the building itself must have room for this class of troop; otherwise
    // the hex must be free on the troop's layer.
    if (storage && !(game.GetRuleOption(RO_HOUSING) ? building->CanHouseTroop(country, baseClass)
                                                    : !game.IsOtherOccupantOnLayer(col, row, weapon->layer, country, slot)))
        return;
    int extra = game.GetBuildingIndexAt(col, row) + 1;
    if (!singleBest) {
        AppendHit(col, row, cost, extra);
        return;
    }
    // Starting from the largest unsigned value, the first building found wins, and an equal cost
    // later does not replace it. Overwriting hit 0 keeps the list at one entry.
    if (static_cast<uint32_t>(cost) >= best)
        return;
    best = static_cast<uint32_t>(cost);
    if (GetHits().GetCount() == 0)
        AppendHit(col, row, cost, extra);
    else
        GetHits()[0] = {static_cast<int16_t>(col), static_cast<int16_t>(row), cost, extra};
}

VRHCMergePartnerSearch::VRHCMergePartnerSearch(int country, int slot, VRHCMoveRange* range)
    : VRHCTroopHexSearch(country, slot, range), game(*GetSearchGame())
{
}

void VRHCMergePartnerSearch::Visit(int col, int row)
{
    TroopRef occupant{};
    if (!troop || !weapon || CostAt(*moveRange, col, row) < 0 || !game.GetOccupant(col, row, weapon->layer, occupant))
        return;
    const TroopRecord* partner = game.GetTroop(occupant.code, occupant.slot);
    if (!partner || !partner->HasFlag(TF_ACTED) || partner->HasFlag(TF_BOARDED | TF_HOUSED) ||
        !game.IsMergePartner(country, slot, occupant.code, occupant.slot))
        return;
    // The merged troop must fit one unit: with a unit size of 10, 4 + 5 members are kept and 6 + 5
    // are dropped.
    int members = troop->GetMemberCount() + partner->GetMemberCount();
    if (members >= 1 && members <= weapon->unitSize)
        AppendHit(col, row, members, PackTroopId({occupant.code, occupant.slot}));
}

VRHCRearmBuildingSearch::VRHCRearmBuildingSearch(int country, int slot, int movePoints, VRHCMoveRange* range)
    : VRHCTroopHexSearch(country, slot, movePoints, range), game(*GetSearchGame())
{
    baseClass = weapon ? GetWeaponDomainClass(*weapon) : 0;
}

void VRHCRearmBuildingSearch::Visit(int col, int row)
{
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    int cost = CostAt(*moveRange, col, row);
    // An army base qualifies by its terrain id alone; CanRearm is asked only for other buildings.
    if (building && cost >= 0 && (building->terrainId == ARMY_BASE_TERRAIN || building->CanRearm(country, baseClass)))
        AppendHit(col, row, cost, game.GetBuildingIndexAt(col, row) + 1);
}
