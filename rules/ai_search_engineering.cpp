// The computer player's engineering and missile searches.
#include "ai_search_engineering.h"
#include "ai_map_analysis.h"
#include "ai_search_terms.h"
#include "game.h"
#include "hex_actions.h"
#include "land_regions.h"
#include "move_range.h"
#include "rule_option.h"
#include "rule_terms.h"
#include "troop_weapon.h"

namespace {

// Finds bridges to cut, bridge hexes worth striking, sites for new bridges, mines to clear,
// clustered minefields and crowded missile targets. The base class calls Visit for the hexes of
// its walk, and each Visit applies its tests and appends the hits that pass. The bridge approach
// search borrows the region map's scratch marks from the shared map analysis and frees them after
// reading. The route search carries its best shore cost from hex to hex and recurses over water
// with a depth map. The missile search computes its flight range in the constructor, and its Run
// depends on that.
constexpr int TUNNEL_TERRAIN = 47;
constexpr int ALL_LINKS = 0x3F;
constexpr int MINE_CLEARING_MOVE_TYPE = 3;   // キャタピラA: where a land mine blocks
constexpr int WHEELS_MOVE_TYPE = 9;          // 車両A: a far bank without roads for vehicles
constexpr int LANDING_LIMIT_MARGIN = 12;
// The comparison is strict, so a worth of 800 is the least that counts.
constexpr int WORTH_THRESHOLD = 799;
constexpr int CROWD_MINIMUM = 4;
constexpr int MOVED_SINCE_PHASE_LIMIT = 3;

// Without a map analysis each hex has region 0, which TryLanding does not take for land, so no
// landing is found.
int RegionOf(const VRHCGame& game, int col, int row)
{
    return game.aiMapAnalysis ? game.aiMapAnalysis->GetLandRegions().GetRegionId(col, row) : 0;
}

} // namespace

// ---- bridges ----

VRHCBridgeApproachSearch::VRHCBridgeApproachSearch(int country, const VRHCMoveRange& range, int costLimit)
    : VRHCHexSearch(GameOfRange(&range)), country(country), range(range), costLimit(costLimit), game(*GetSearchGame())
{
}

void VRHCBridgeApproachSearch::Visit(int col, int row)
{
    if (game.IsTerritoryAllied(country, col, row))
        return;
    // Ground that is neither allied nor hostile counts only while the analysis records a presence
    // for TP_OWN; otherwise the bridge must lie on hostile territory.
    bool neutralAllowed =
        game.aiMapAnalysis && game.aiMapAnalysis->territoryPresence[VRHCAiMapAnalysis::TP_OWN] != 0;
    if (!neutralAllowed && !game.IsTerritoryHostile(country, col, row))
        return;
    const MapCellRecord* cell = game.GetCell(col, row);
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    // A bridge is either plain bridge terrain or a bridge building, and the building must be
    // intact and unowned or an enemy's.
    bool bridge = cell->terrainId == TERRAIN_ID_BRIDGE ||
                  (cell->terrainId == TERRAIN_ID_BRIDGE_BUILDING && building && building->IsIntact() &&
                   (building->owner == 0 || game.IsEnemy(country, building->owner - 1)));
    if (!bridge)
        return;
    int bridgeRegion = RegionOf(game, col, row);
    HexPoint approach = NO_HEX;
    // One above the limit with a strict comparison lets a cost equal to the limit through: with
    // limit 20, a neighbour at 20 qualifies and one at 21 does not.
    int approachCost = costLimit + 1;
    std::vector<HexPoint> joined;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint n = game.GetNeighbourHex(col, row, direction);
        if (n.IsNone())
            continue;
        int cost = CostAt(range, n.col, n.row);
        if (cost >= 0 && cost < approachCost) {
            approach = n;
            approachCost = cost;
        }
        // Neighbours in the bridge's own land region are the ones its loss might cut off, so they
        // are the ones checked after the flood fill.
        if (RegionOf(game, n.col, n.row) == bridgeRegion)
            joined.push_back(n);
    }
    if (approach.IsNone() || !game.aiMapAnalysis)
        return;
    VRHCLandRegionMap& regions = game.aiMapAnalysis->GetLandRegions();
    // The fill starts at the approach hex and leaves the bridge hex out. If it still marks each
    // joined neighbour, the land hangs together without the bridge. The marks have to be read
    // before FreeScratch.
    regions.FloodFillExcluding(game.GetMapWidth(), game.GetMapHeight(), approach.col, approach.row, col, row,
                               [&](int c, int r) { return game.HexHasTerrainClassB(c, r); });
    bool stillJoined = true;
    for (HexPoint n : joined)
        stillJoined = stillJoined && regions.IsMarked(n.col, n.row);
    regions.FreeScratch();
    // The hit is the hex to work from, and the bridge itself travels in the extra.
    if (stillJoined)
        AppendHit(approach.col, approach.row, approachCost, PackHexLong({col, row}));
}

VRHCBridgeTargetSearch::VRHCBridgeTargetSearch(int country, int durabilityLimit, int mode)
    : country(country), durabilityLimit(durabilityLimit), mode(mode), game(*GetSearchGame())
{
}

void VRHCBridgeTargetSearch::Visit(int col, int row)
{
    int index = game.FindBridgeAt(col, row);
    const BridgeRecord* bridge = index >= 0 ? game.GetBridge(index) : nullptr;
    if (game.GetEffectiveTerrainId(col, row) != TERRAIN_ID_BRIDGE || !bridge || bridge->durability > durabilityLimit)
        return;
    // Mode 1 looks for loose ends: a link that leaves the map or meets a bridge that does not link
    // back. One hit is added for each loose end, so a hex can appear more than once.
    if (mode == 1) {
        int links = game.GetHexLinkMask(col, row);
        for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
            if (!(links & (1 << direction)))
                continue;
            HexPoint n = game.GetNeighbourHex(col, row, direction);
            // Ordinary ground keeps the full mask and so answers any link; only bridges and bridge
            // buildings replace it with their own.
            int back = ALL_LINKS;
            if (!n.IsNone()) {
                const BuildingRecord* building = game.GetBuildingAt(n.col, n.row);
                if (game.GetEffectiveTerrainId(n.col, n.row) == TERRAIN_ID_BRIDGE)
                    back = game.GetHexLinkMask(n.col, n.row);
                else if (building && building->terrainId == TERRAIN_ID_BRIDGE_BUILDING)
                    back = game.GetBuildingLinkMask(*building);
            }
            if (n.IsNone() || !(back & (1 << OppositeDirection(direction))))
                AppendHit(col, row, 0, 0);
        }
        return;
    }
    TroopRef occupant{};
    if (!game.GetOccupant(col, row, AL_GROUND, occupant) || !game.IsEnemy(country, occupant.country))
        return;
    TroopAndWeapon t = LookupTroopAndWeapon(game, occupant.code, occupant.slot);
    if (!t || t.weapon->layer != AL_GROUND)
        return;
    // Eight members at price 100 are worth 800 and pass, seven are worth 700 and do not. The
    // product is taken in 64 bits and capped before it is stored as a 32-bit value.
    int64_t worth = static_cast<int64_t>(t.troop->GetMemberCount()) * t.weapon->price;
    if (worth > WORTH_THRESHOLD)
        AppendHit(col, row, static_cast<int32_t>(std::min<int64_t>(worth, INT32_MAX)), 0);
}

VRHCBuildRouteSearch::VRHCBuildRouteSearch(int country, int slot, const VRHCMoveRange& rangeA, int targetRegion,
                                           const VRHCMoveRange& rangeB)
    : VRHCHexSearch(GameOfRange(&rangeA)), country(country), slot(slot), rangeA(rangeA), targetRegion(targetRegion),
      rangeB(rangeB), game(*GetSearchGame()),
      depthMap(static_cast<size_t>(game.GetMapWidth() * game.GetMapHeight()), MAX_DEPTH)
{
    ringContiguous = 1;
}

// Each bit is a direction in which the hex can be joined. Bridges give their real links, a tunnel
// none, other ground all six, and a hex off the map none.
int VRHCBuildRouteSearch::LinkMaskOf(int col, int row) const
{
    const MapCellRecord* cell = game.GetCell(col, row);
    if (!cell)
        return 0;
    if (cell->terrainId == TERRAIN_ID_BRIDGE)
        return game.GetHexLinkMask(col, row);
    const BuildingRecord* building = game.GetBuildingAt(col, row);
    if (building && building->terrainId == TERRAIN_ID_BRIDGE_BUILDING)
        return game.GetBuildingLinkMask(*building);
    return cell->terrainId == TUNNEL_TERRAIN ? 0 : ALL_LINKS;
}

// Asking the bridge action itself keeps the search to hexes where this troop could really build.
bool VRHCBuildRouteSearch::CanBridge(int col, int row) const
{
    return VRHCBridgeAction(game, country, slot).CanBridgeHex(col, row);
}

// Looks for land across from a bridge hex. A result with seen but not counted means there is land,
// but rangeB already reaches it cheaply enough; neither flag means there is only more water or
// blocked edges.
VRHCBuildRouteSearch::Landing VRHCBuildRouteSearch::TryLanding(HexPoint bridge, HexPoint from, int limit) const
{
    Landing landing;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint m = game.GetNeighbourHex(bridge.col, bridge.row, direction);
        // Distance 1 or less from the hex the bridge came from rules out that hex and its
        // neighbours, so the bridge must lead across and not back along the same shore.
        if (m.IsNone() || !game.CanCrossEdge(bridge.col, bridge.row, direction) || HexDistance(m, from) <= 1 ||
            RegionOf(game, m.col, m.row) <= 0 || !(LinkMaskOf(m.col, m.row) & (1 << OppositeDirection(direction))))
            continue;
        landing.seen = true;
        int costB = CostAt(rangeB, m.col, m.row);
        // A bank in the target region within the limit gains nothing from a bridge. With limit 20,
        // a bank at cost 15 is passed over and one at 25 is worth building to.
        bool reachedAlready = RegionOf(game, m.col, m.row) == targetRegion && costB >= 0 && costB <= limit;
        if (!reachedAlready) {
            landing.counted = true;
            landing.bank = m;
            return landing;
        }
    }
    return landing;
}

// The value holds two packed hexes, the bridge and the bank, so it is no score to compare by.
void VRHCBuildRouteSearch::Record(HexPoint shore, HexPoint bank, HexPoint bridge, int extra)
{
    AppendHit(shore.col, shore.row, PackWordPair(PackHexWord(bridge), PackHexWord(bank)), extra);
}

// Bridges over more than one hex of water: the depth map keeps each hex at the least depth it was
// reached with, so no water hex is extended twice at the same depth or deeper.
int VRHCBuildRouteSearch::Extend(HexPoint shore, HexPoint bridge, int depth, int limit)
{
    // The result is the least number of bridge hexes found to cross, or -1 when no crossing is
    // found before MAX_DEPTH.
    int found = -1;
    if (depth >= MAX_DEPTH)
        return found;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint m = game.GetNeighbourHex(bridge.col, bridge.row, direction);
        if (m.IsNone() || !game.CanCrossEdge(bridge.col, bridge.row, direction) || !CanBridge(m.col, m.row))
            continue;
        uint8_t& mark = depthMap[static_cast<size_t>(m.col + m.row * game.GetMapWidth())];
        if (mark <= depth)
            continue;
        mark = static_cast<uint8_t>(depth);
        Landing landing = TryLanding(m, bridge, limit);
        if (landing.counted) {
            // Only the outermost level records, so the hit names the first two hexes to bridge,
            // with the second in the place of the bank. The extra is the length: 2 when land
            // follows at once, 3 when one more hex is needed.
            if (depth == 2)
                Record(shore, m, bridge, depth);
            return depth;
        }
        // Land that is already reached ends this branch; going on past it would bridge along a
        // known shore.
        if (landing.seen)
            continue;
        // The limit grows by 1 with each further hex of bridge.
        int deeper = Extend(shore, m, depth + 1, limit + 1);
        if (deeper >= 0) {
            if (depth == 2)
                Record(shore, m, bridge, deeper);
            found = found < 0 ? deeper : std::min(found, deeper);
        }
    }
    return found;
}

void VRHCBuildRouteSearch::Visit(int col, int row)
{
    int costA = CostAt(rangeA, col, row);
    if (costA < 0)
        return;
    // This is set before the cost cut below, so a shore too dear to build from still counts as
    // reached for its ring.
    ringHit = 1;
    // Once a one-hex bridge has been found from a shore at cost 6, shores up to cost 16 are still
    // examined and dearer ones are not. Longer bridges do not lower this best cost.
    if (costA > bestCostA + 10)
        return;
    HexPoint shore{col, row};
    int links = LinkMaskOf(col, row);
    // The shore's own cost plus the margin is how far away a bank may already be and still count
    // as connected: a shore at 8 gives a limit of 20.
    int limit = CostAt(rangeB, col, row) + LANDING_LIMIT_MARGIN;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint n = game.GetNeighbourHex(col, row, direction);
        if (!(links & (1 << direction)) || n.IsNone() || !CanBridge(n.col, n.row) || !game.CanCrossEdge(col, row, direction))
            continue;
        // A bridge building that already links into this water hex makes another start here
        // needless.
        bool linkedAlready = false;
        for (int side = 0; side < HEX_DIRECTIONS; ++side) {
            HexPoint b = game.GetNeighbourHex(n.col, n.row, side);
            const BuildingRecord* building = b.IsNone() ? nullptr : game.GetBuildingAt(b.col, b.row);
            if (building && building->terrainId == TERRAIN_ID_BRIDGE_BUILDING &&
                (game.GetBuildingLinkMask(*building) & (1 << OppositeDirection(side))))
                linkedAlready = true;
        }
        if (linkedAlready)
            continue;
        Landing landing = TryLanding(n, shore, limit);
        if (landing.counted) {
            int wheels = game.GetMoveCost(landing.bank.col, landing.bank.row, WHEELS_MOVE_TYPE);
            // For a one-hex bridge the extra is 1 when the bank is impassable to the wheeled move
            // type, else 0; longer bridges have 2 or more.
            Record(shore, landing.bank, n, wheels == 0 ? 1 : 0);
            bestCostA = std::min(bestCostA, costA);
            continue;
        }
        if (landing.seen)
            continue;
        // The marks belong to one first hex only. Left over, they would block routes from the next
        // one. Depth starts at 2 because n is already the first hex of the bridge.
        std::fill(depthMap.begin(), depthMap.end(), MAX_DEPTH);
        Extend(shore, n, 2, limit + 1);
    }
}

// ---- mines ----

VRHCMineClearingTargetSearch::VRHCMineClearingTargetSearch(int country, const VRHCMoveRange& range, int costLimit)
    : VRHCHexSearch(GameOfRange(&range)), country(country), range(range), costLimit(costLimit), game(*GetSearchGame())
{
}

void VRHCMineClearingTargetSearch::Visit(int col, int row)
{
    const MapCellRecord* cell = game.GetCell(col, row);
    int kind = cell->mineKind;
    if (kind != MINE_LAND && kind != MINE_SEA)
        return;
    int bit = 1 << country;
    // Only a map mine known to the country has to close a passage; other mines skip this test.
    if (cell->mapMineKnownBy & bit) {
        // Blocked neighbours in runs about the hex: two runs or more make the mine close a passage.
        int moveType = kind == MINE_SEA ? TORPEDO_MOVE_TYPE : MINE_CLEARING_MOVE_TYPE;
        bool blocked[HEX_DIRECTIONS];
        for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
            HexPoint n = game.GetNeighbourHex(col, row, direction);
            const MapCellRecord* beside = n.IsNone() ? nullptr : game.GetCell(n.col, n.row);
            // The map edge, ground this move type cannot enter and another mine of the same kind
            // all count as blocked.
            blocked[direction] = !beside || game.GetMoveCost(n.col, n.row, moveType) == 0 || beside->mineKind == kind;
        }
        int runs = 0;
        // A run starts where a blocked hex follows an open one, and the modulo joins direction 5
        // to 0. Blocked at 0, 1 and 3 gives two runs and is kept; 0, 1 and 2 gives one and is
        // dropped. Six blocked hexes have no start, count as 0 and are dropped too.
        for (int direction = 0; direction < HEX_DIRECTIONS; ++direction)
            runs += blocked[direction] && !blocked[(direction + HEX_DIRECTIONS - 1) % HEX_DIRECTIONS] ? 1 : 0;
        if (runs < 2)
            return;
    }
    if (!(cell->mineKnownBy & bit) || (kind == MINE_LAND && !landFlag) || (kind == MINE_SEA && !seaFlag))
        return;
    // The mine is judged by its cheapest neighbour, where the clearing troop would stand. A cost
    // equal to the limit still passes.
    int cheapest = -1;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint n = game.GetNeighbourHex(col, row, direction);
        int cost = n.IsNone() ? -1 : range.GetSecondReachCost(n.col, n.row);
        if (cost >= 0 && (cheapest < 0 || cost < cheapest))
            cheapest = cost;
    }
    if (cheapest >= 0 && cheapest < costLimit + 1)
        AppendHit(col, row, cheapest, 0);
}

VRHCMinefieldTargetSearch::VRHCMinefieldTargetSearch(int country, bool withNeighbours)
    : country(country), withNeighbours(withNeighbours ? 1 : 0), game(*GetSearchGame())
{
    drawCaller = "VRHCMinefieldTargetSearch";
}

void VRHCMinefieldTargetSearch::Visit(int col, int row)
{
    if (!game.IsOpenTargetHex(country, col, row, true))
        return;
    int mines = 0;
    // Directions below HEX_DIRECTIONS are the neighbours; the hex itself comes with a higher
    // number. Three known land mines among the hexes counted give a value of 3.
    ForNeighboursAndSelf(game, col, row, [&](HexPoint hex, int direction) {
        if (direction < HEX_DIRECTIONS && !withNeighbours)
            return;
        if (!includePactTerritory && game.IsTerritoryOfPactPartner(country, hex.col, hex.row))
            return;
        const MapCellRecord* cell = game.GetCell(hex.col, hex.row);
        if (cell->mineKind == MINE_LAND && (cell->mineKnownBy & (1 << country)))
            ++mines;
    });
    if (mines >= 2)
        AppendHit(col, row, mines, 0);
}

// ---- missiles ----

std::unique_ptr<VRHCMoveRange> ComputeMissileFlight(VRHCGame& game, int country, int missileWeaponId, int col,
                                                    int row, int32_t& budget)
{
    // An unknown weapon returns null and leaves budget as it was.
    const WeaponRecord* missile = game.GetWeapon(missileWeaponId);
    if (!missile)
        return nullptr;
    // The fuel of the first pack limits the flight and also serves as the search radius in Run.
    budget = missile->packs[0].fuel;
    return VRHCMoveRange::ComputeTravel(game, country, col, row, missile->moveType, missile->layer, budget, false);
}

VRHCCrowdedHexSearch::VRHCCrowdedHexSearch(int country, int missileWeaponId, int col, int row)
    : country(country), missileWeaponId(missileWeaponId), start{col, row}, game(*GetSearchGame())
{
    missileRange = ComputeMissileFlight(game, country, missileWeaponId, col, row, budget);
}

// Defined here because destroying the owned range needs the complete VRHCMoveRange type.
VRHCCrowdedHexSearch::~VRHCCrowdedHexSearch() = default;

int VRHCCrowdedHexSearch::Run()
{
    if (!missileRange)
        return 0;
    return VRHCHexSearch::Run(start.col, start.row, budget);
}

void VRHCCrowdedHexSearch::Visit(int col, int row)
{
    const WeaponRecord* missile = game.GetWeapon(missileWeaponId);
    if (!missile || CostAt(*missileRange, col, row) < 0 || game.GetEffectiveTerrainId(col, row) == TERRAIN_ID_OFF_PLAY)
        return;
    // Under the friendly fire rule, a weapon with this flag is not aimed where an allied ground
    // troop stands beside the target.
    if (game.GetRuleOption(RO_FRIENDLY_FIRE) && (missile->GetSlotArmamentFlags(0) & AF_ON_DEFENCE) &&
        game.CountAlliedNeighboursOnLayer(col, row, country, AL_GROUND) > 0)
        return;
    bool missilePhase = game.GetRuleOption(RO_MISSILE_PHASE) != 0;
    int crowd = 0;
    ForNeighboursAndSelf(game, col, row, [&](HexPoint hex, int) {
        TroopRef occupant{};
        if (!game.GetOccupant(hex.col, hex.row, AL_GROUND, occupant) || !game.IsEnemy(country, occupant.country) ||
            !game.IsTroopVisibleTo(country, occupant.code, occupant.slot))
            return;
        // Only visible enemy ground troops that the missile's first slot can hit add to the crowd.
        TroopAndWeapon t = LookupTroopAndWeapon(game, occupant.code, occupant.slot);
        if (!t || t.weapon->layer != AL_GROUND || missile->GetSlotHitRate(0, t.weapon->GetTargetClass()) <= 0)
            return;
        // Where it stood at the missile phase: a missile fired then lands where it was aimed.
        if (missilePhase && HexDistance(hex, {t.troop->startCol, t.troop->startRow}) >= MOVED_SINCE_PHASE_LIMIT)
            return;
        ++crowd;
    });
    // At least four such troops on the hex and its neighbours are needed. The value is the ring,
    // so a lower one lies nearer the launch hex.
    if (crowd >= CROWD_MINIMUM)
        AppendHit(col, row, ringCounter, 0);
}
