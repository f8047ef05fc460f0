// The movement range: terrain costs, troops and their zones, known mines, the label-correcting flood,
// stop hexes, paths and the map marks.
#include "move_range.h"
#include "ai_map_analysis.h"
#include "combat_values.h"
#include "game.h"
#include "hex_marks.h"
#include "hex_search.h"
#include "rule_option.h"
#include <algorithm>
#include <cassert>
#include <cstring>
#include <mutex>

// ---- queue ----

HexRingQueue::HexRingQueue() : entries(new Entry[INITIAL_CAPACITY])
{
}

// Called when the buffer is full: the waiting entries move, oldest first, into a buffer twice the size.
void HexRingQueue::Grow()
{
    std::unique_ptr<Entry[]> grown(new Entry[static_cast<size_t>(capacity) * 2]);
    Entry* out = std::copy(entries.get() + readIndex, entries.get() + capacity, grown.get());
    std::copy(entries.get(), entries.get() + writeIndex, out);
    entries = std::move(grown);
    readIndex = 0;
    writeIndex = capacity;
    capacity *= 2;
}

namespace {

VRHCGame& CurrentGame()
{
    VRHCGame* game = GetGame();
    assert(game && "a movement range needs the game in play");
    return *game;
}

// The floods' queues are handed on from one range to the next: a fresh 128 KB buffer for every range cost
// more than a small range's whole flood, and the computer player builds hundreds of those a turn. Every
// flood leaves its queue empty. Ranges are built on several threads, so the spares are guarded.
class SpareQueues {
public:
    std::unique_ptr<HexRingQueue> Take()
    {
        std::lock_guard<std::mutex> guard(lock);
        if (spares.empty())
            return std::make_unique<HexRingQueue>();
        std::unique_ptr<HexRingQueue> queue = std::move(spares.back());
        spares.pop_back();
        return queue;
    }
    void Give(std::unique_ptr<HexRingQueue> queue)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (spares.size() < KEPT && queue->IsEmpty())
            spares.push_back(std::move(queue));
    }

private:
    static constexpr size_t KEPT = 4;
    std::mutex lock;
    std::vector<std::unique_ptr<HexRingQueue>> spares;
};

SpareQueues& FloodQueues()
{
    static SpareQueues queues;
    return queues;
}

bool IsLayer(int layer)
{
    return layer >= 0 && layer < ALTITUDE_LAYERS;
}

// ORs the bits into the state word of every hex of the ring search: an interception area.
class VRHCInterceptMarkSearch : public VRHCHexSearch {
public:
    VRHCInterceptMarkSearch(VRHCGame& game, std::vector<uint32_t>& state, int width, uint32_t bits)
        : VRHCHexSearch(&game), state(state), width(width), bits(bits)
    {
    }

protected:
    void Visit(int col, int row) override { state[static_cast<size_t>(col + row * width)] |= bits; }

private:
    std::vector<uint32_t>& state;
    int width;
    uint32_t bits;
};

} // namespace

// ---- construction ----

VRHCMoveRange::VRHCMoveRange(int country, int slot) : VRHCMoveRange(CurrentGame(), country, slot)
{
}

VRHCMoveRange::VRHCMoveRange(VRHCGame& game, int country, int slot) : country(country), slot(slot), game(game)
{
    const TroopRecord* troop = game.GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    if (troop)
        start = {troop->col, troop->row};
    if (weapon) {
        moveType = weapon->moveType;
        layer = weapon->layer;
        targetClass = weapon->GetTargetClass();
        stealthCap = game.GetRuleOption(RO_SEARCH) ? weapon->stealthRank : 0;
    }
}

VRHCMoveRange::VRHCMoveRange(int country, int col, int row, int moveType, int layer)
    : VRHCMoveRange(CurrentGame(), country, col, row, moveType, layer)
{
}

VRHCMoveRange::VRHCMoveRange(VRHCGame& game, int country, int col, int row, int moveType, int layer)
    : country(country), moveType(moveType), layer(layer), targetClass(layer), start{col, row}, game(game)
{
}

std::unique_ptr<VRHCMoveRange> VRHCMoveRange::ComputeTravel(int country, int col, int row, int moveType, int layer,
                                                           int budget, bool simpleTerrain)
{
    return ComputeTravel(CurrentGame(), country, col, row, moveType, layer, budget, simpleTerrain);
}

std::unique_ptr<VRHCMoveRange> VRHCMoveRange::ComputeTravel(VRHCGame& game, int country, int col, int row, int moveType,
                                                           int layer, int budget, bool simpleTerrain)
{
    auto range = std::make_unique<VRHCMoveRange>(game, country, col, row, moveType, layer);
    range->budget = budget;
    range->simpleTerrain = simpleTerrain ? 1 : 0;
    range->markTroops = 0;
    range->Compute();
    return range;
}

VRHCMoveRange::~VRHCMoveRange() = default;

void VRHCMoveRange::Compute()
{
    PrepareGrids(nullptr);
    if (floodOnDemand)
        floodPending = 1;
    else
        FloodGrids(nullptr);
}

void VRHCMoveRange::ComputeBeside(const VRHCMoveRange& twin)
{
    PrepareGrids(&twin);
    if (floodOnDemand)
        floodPending = 1;
    else
        FloodGrids(&twin);
}

// The terrain grids (costs and sides) depend on the troop, its start and the map alone, with two
// exceptions: the scope zeroes hexes, and impassable known mines zero theirs. A twin of the same troop
// without either of those that this range lacks has the terrain this range would scan.
bool VRHCMoveRange::SharesTerrainWith(const VRHCMoveRange& twin) const
{
    const size_t hexes = static_cast<size_t>(width * height);
    return &twin.game == &game && hexes > 0 && twin.width == width && twin.height == height &&
           twin.terrainCost.size() == hexes && twin.state.size() == hexes && twin.country == country &&
           twin.slot == slot && twin.start == start && twin.moveType == moveType && twin.layer == layer &&
           twin.targetClass == targetClass && twin.stealthCap == stealthCap && !twin.simpleTerrain &&
           !simpleTerrain && twin.goal == goal && twin.ignoreGoalTroops == ignoreGoalTroops &&
           (!twin.minesImpassable || minesImpassable) && (!twin.aiScope || aiScope);
}

void VRHCMoveRange::PrepareGrids(const VRHCMoveRange* twin)
{
    width = game.GetMapWidth();
    height = game.GetMapHeight();
    if (width <= 0 || height <= 0 || width * height > MAP_MAX_HEXES || !game.map.cells || !game.map.occupancy)
        width = height = 0;
    size_t hexes = static_cast<size_t>(width * height);
    cost[0].clear();
    cost[1].clear();
    cost[1].shrink_to_fit();
    workingBudget = budget;
    stacking = game.GetRuleOption(RO_STACK) ? 1 : 0;
    floodPending = 0;
    const bool shared = twin && SharesTerrainWith(*twin);
    if (shared) {
        terrainCost = twin->terrainCost;
        edgeMask = twin->edgeMask;
        closedEdges = twin->closedEdges;
        // The marks as well when they are made alike; the stop hexes are this range's own.
        if (twin->markTroops == markTroops && twin->minesImpassable == minesImpassable &&
            (twin->secondGrid || twin->minesImpassable) == (secondGrid || minesImpassable)) {
            state = twin->state;
            for (uint32_t& bits : state)
                bits &= ~static_cast<uint32_t>(MRS_CAN_STOP);
            if (aiScope && !twin->aiScope)
                ApplyScope();
            return;
        }
        if (aiScope && !twin->aiScope)
            ApplyScope();
    } else {
        terrainCost.assign(hexes, 0);
        edgeMask.assign(hexes, 0xFF);
        closedEdges.assign(hexes, 0);
    }
    state.assign(hexes, 0);
    if (IsOnGrid(start.col, start.row))
        state[static_cast<size_t>(Index(start.col, start.row))] |= MRS_START;
    if (!shared) {
        ScanCells();
        ApplyBuildings();
    }
    if (markTroops) {
        MarkFightHexes();
        MarkTroops();
    }
    if (secondGrid || minesImpassable)
        MarkKnownMines();
}

void VRHCMoveRange::FloodGrids(const VRHCMoveRange* twin) const
{
    floodPending = 0;
    gridsCopied = 0;
    std::unique_ptr<HexRingQueue> queue;
    for (int grid = 0; grid < (secondGrid ? 2 : 1); ++grid) {
        if (twin && CanTakeTwinGrid(*twin, grid)) {
            cost[grid] = twin->cost[grid];
            gridsCopied |= static_cast<uint8_t>(1 << grid);
            continue;
        }
        if (twin && grid == 1 && SecondGridIsFirst()) {
            cost[1] = cost[0];
            gridsCopied |= 2;
            continue;
        }
        if (!queue)
            queue = FloodQueues().Take();
        Flood(grid, *queue);
    }
    if (queue)
        FloodQueues().Give(std::move(queue));
}

// The second grid's flood differs from the first's only in the hexes it may not enter: where the first
// entered none of those, they took the same steps.
bool VRHCMoveRange::SecondGridIsFirst() const
{
    const size_t hexes = static_cast<size_t>(width * height);
    if (cost[0].size() != hexes || hexes == 0 || !IsOnGrid(start.col, start.row) || IsOnGrid(goal.col, goal.row))
        return false;
    const size_t startIndex = static_cast<size_t>(Index(start.col, start.row));
    for (size_t index = 0; index < hexes; ++index)
        if ((state[index] & (MRS_INTERCEPT | MRS_KNOWN_MINE)) && cost[0][index] != -1 && index != startIndex)
            return false;
    return true;
}

// The flood of one grid reads of a hex only whether it may be entered and, if so, through which sides,
// at what cost, and whether and through which sides it is left again. Where the two ranges read the
// same, their floods take the same steps; a hex where they differ changes nothing as long as the twin
// never reached it and this range would not enter it from a hex the twin spread from (with its final
// cost, the least it ever had). The first step apart would be such an entry.
bool VRHCMoveRange::CanTakeTwinGrid(const VRHCMoveRange& twin, int grid) const
{
    const size_t hexes = static_cast<size_t>(width * height);
    // Ranges marked apart differ round every troop in reach: only a change of scope is worth the test.
    // A twin not flooded yet has nothing to give.
    if (twin.floodPending || &twin.game != &game || twin.width != width || twin.height != height || hexes == 0 ||
        twin.cost[grid].size() != hexes || twin.state.size() != hexes || twin.start != start ||
        !IsOnGrid(start.col, start.row) || twin.budget != budget || twin.layer != layer ||
        twin.markTroops != markTroops || twin.minesImpassable != minesImpassable || IsOnGrid(goal.col, goal.row) ||
        twin.IsOnGrid(twin.goal.col, twin.goal.row))
        return false;
    const uint32_t enemyOnLayer = IsLayer(layer) ? MRS_ENEMY_LAYER << layer : 0;
    const uint32_t avoided = grid == 1 ? MRS_INTERCEPT | MRS_KNOWN_MINE : 0;
    auto enterable = [&](const VRHCMoveRange& range, size_t index) {
        const uint32_t bits = range.state[index];
        return range.terrainCost[index] != 0 && !(bits & avoided) &&
               !((bits & MRS_ENEMY) && (!stacking || (bits & enemyOnLayer)));
    };
    auto exits = [](const VRHCMoveRange& range, size_t index) {
        return range.edgeMask[index] & ~range.closedEdges[index];
    };
    const std::vector<int32_t>& reached = twin.cost[grid];
    const size_t startIndex = static_cast<size_t>(Index(start.col, start.row));
    if (exits(*this, startIndex) != exits(twin, startIndex))
        return false;
    for (size_t index = 0; index < hexes; ++index) {
        if (terrainCost[index] == twin.terrainCost[index] && edgeMask[index] == twin.edgeMask[index] &&
            closedEdges[index] == twin.closedEdges[index] && !((state[index] ^ twin.state[index]) & ~MRS_CAN_STOP))
            continue;
        const bool open = enterable(*this, index);
        const bool twinOpen = enterable(twin, index);
        if (index == startIndex || (!open && !twinOpen))
            continue;
        if (open == twinOpen && terrainCost[index] == twin.terrainCost[index] &&
            edgeMask[index] == twin.edgeMask[index] && exits(*this, index) == exits(twin, index) &&
            (state[index] & MRS_HARD_ZONE) == (twin.state[index] & MRS_HARD_ZONE))
            continue;
        if (reached[index] != -1)
            return false;
        if (!open)
            continue;
        const int col = static_cast<int>(index % static_cast<size_t>(width));
        const int row = static_cast<int>(index / static_cast<size_t>(width));
        for (int side = 0; side < HEX_DIRECTIONS; ++side) {
            if (!((edgeMask[index] >> side) & 1))
                continue;
            const HexPoint from = GetAdjacentHexIn(width, height, col, row, side);
            if (from.IsNone())
                continue;
            const size_t fromIndex = static_cast<size_t>(Index(from.col, from.row));
            const int spent = reached[fromIndex];
            if (spent < 0 || spent >= budget || (fromIndex != startIndex && (twin.state[fromIndex] & MRS_HARD_ZONE)))
                continue;
            if (((exits(twin, fromIndex) >> OppositeDirection(side)) & 1) && spent + terrainCost[index] <= budget)
                return false;
        }
    }
    return true;
}

// ---- grids ----

// One pass over the cells: the terrain costs and the sides the game forbids crossing. Only a hex with a
// closed edge kind can forbid a side, so the game's own test runs for those alone; a forbidden side
// blocks the crossing from both hexes.
void VRHCMoveRange::ScanCells()
{
    const VRHCAiMapAnalysis* analysis = aiScope ? game.aiMapAnalysis.get() : nullptr;
    // The cost depends only on the effective terrain and the road: looked up per terrain, not per hex.
    constexpr int TABLE_TERRAINS = 256;
    int16_t costs[2][TABLE_TERRAINS];
    std::fill(&costs[0][0], &costs[0][0] + 2 * TABLE_TERRAINS, int16_t{-1});
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            size_t index = static_cast<size_t>(Index(col, row));
            const MapCellRecord& cell = game.map.cells[index];
            int id = game.GetEffectiveTerrainId(col, row);
            int value;
            if (simpleTerrain) {
                value = id == 29 || id == 30 || id == 39 || id == 40 || id == 49 ? 1 : 0;
            } else {
                bool road = cell.HasRoad();
                if (id >= 0 && id < TABLE_TERRAINS) {
                    int16_t& known = costs[road ? 1 : 0][id];
                    if (known < 0)
                        known = static_cast<int16_t>(std::clamp(game.GetTerrainMoveCost(id, road, moveType), 0, 255));
                    value = known;
                } else {
                    value = game.GetTerrainMoveCost(id, road, moveType);
                }
                if (aiScope && !(analysis && analysis->IsHexInScope(col, row)))
                    value = 0;
            }
            terrainCost[index] = static_cast<uint8_t>(std::clamp(value, 0, 255));
            bool anyClosed = false;
            for (uint8_t kinds : cell.edgeKinds)
                anyClosed = anyClosed || (kinds & 0x0F) == EDGE_CLOSED || kinds >> 4 == EDGE_CLOSED;
            for (int direction = 0; anyClosed && direction < HEX_DIRECTIONS; ++direction) {
                if (GetPackedNibble(cell, direction) != EDGE_CLOSED || game.CanCrossEdge(col, row, direction))
                    continue;
                closedEdges[index] |= static_cast<uint8_t>(1 << direction);
                HexPoint next = GetAdjacentHexIn(width, height, col, row, direction);
                if (!next.IsNone())
                    closedEdges[static_cast<size_t>(Index(next.col, next.row))] |=
                        static_cast<uint8_t>(1 << OppositeDirection(direction));
            }
        }
    }
}

// With troops marked: the hexes where interceptions or ambushes took place this turn against the troop's
// layer.
void VRHCMoveRange::MarkFightHexes()
{
    if (!IsLayer(layer))
        return;
    const uint32_t fightBit = 1u << layer;
    for (size_t index = 0; index < state.size(); ++index) {
        const MapCellRecord& cell = game.map.cells[index];
        if ((cell.flags | cell.fightMarks) & fightBit)
            state[index] |= MRS_INTERCEPT;
    }
}

// The scope laid over a twin's terrain as the scan lays it: outside it a hex is impassable, and so no
// building gives it sides of its own.
void VRHCMoveRange::ApplyScope()
{
    const VRHCAiMapAnalysis* analysis = game.aiMapAnalysis.get();
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            if (analysis && analysis->IsHexInScope(col, row))
                continue;
            const size_t index = static_cast<size_t>(Index(col, row));
            terrainCost[index] = 0;
            edgeMask[index] = 0xFF;
        }
    }
}

// Buildings by the kind of their terrain (for a troop only), then the bridges' edges (for every range
// on the ground, the home-cost maps without a troop included).
void VRHCMoveRange::ApplyBuildings()
{
    // Ground vehicles need intact bridges, dams and tunnels; ships may not pass under a hostile bridge.
    bool groundVehicle = layer == AL_GROUND && !(moveType >= 14 && moveType <= 16);
    bool ship = layer == AL_SEA || layer == AL_UNDERWATER;
    if (slot >= 0 && (groundVehicle || ship)) {
        for (const BuildingRecord& building : game.map.buildings) {
            const TerrainRecord* terrain = game.GetTerrain(building.terrainId);
            if (!terrain || !IsOnGrid(building.col, building.row))
                continue;
            bool hostile = building.owner != 0 && !game.IsAllied(country, building.owner - 1);
            bool closed = false;
            if (terrain->kind == TK_BRIDGE)
                closed = ship ? hostile : !building.IsIntact() || hostile;
            else if (terrain->kind == TK_DAM || terrain->kind == TK_TUNNEL)
                closed = groundVehicle && !building.IsIntact();
            if (closed)
                terrainCost[static_cast<size_t>(Index(building.col, building.row))] = 0;
        }
    }

    // On a bridge a ground troop moves only along it.
    if (layer != AL_GROUND)
        return;
    for (const BuildingRecord& building : game.map.buildings) {
        const TerrainRecord* terrain = game.GetTerrain(building.terrainId);
        if (!terrain || terrain->kind != TK_BRIDGE || !IsOnGrid(building.col, building.row))
            continue;
        size_t index = static_cast<size_t>(Index(building.col, building.row));
        if (terrainCost[index] != 0)
            edgeMask[index] = static_cast<uint8_t>(game.GetBuildingLinkMask(building));
    }
    for (const BridgeRecord& bridge : game.map.bridges) {
        if (!IsOnGrid(bridge.col, bridge.row))
            continue;
        size_t index = static_cast<size_t>(Index(bridge.col, bridge.row));
        if (terrainCost[index] != 0)
            edgeMask[index] = static_cast<uint8_t>(game.GetHexLinkMask(bridge.col, bridge.row));
    }
}

int VRHCMoveRange::StackLayer() const
{
    return game.GetRuleOption(RO_STACK) && IsLayer(layer) ? layer : 0;
}

void VRHCMoveRange::MarkTroops()
{
    for (int other = 0; other < COUNTRY_COUNT; ++other) {
        const CountryRecord* record = game.GetCountry(other);
        if (!record || record->control == CC_OUT_OF_PLAY || record->status != CS_ALIVE)
            continue;
        // Pact partners count as enemies here.
        bool own = other == country;
        bool allied = !own && game.IsAllied(other, country);
        uint32_t kindBit = own ? MRS_OWN : allied ? MRS_ALLY : MRS_ENEMY;
        uint32_t layerBit = own ? MRS_OWN_LAYER : allied ? MRS_ALLY_LAYER : MRS_ENEMY_LAYER;
        MarkTroopList(other, kindBit, layerBit, !own && !allied);
        MarkTroopList(MISSILE_CODE_BASE + other, kindBit, layerBit, !own && !allied);
    }
}

void VRHCMoveRange::MarkTroopList(int listCode, uint32_t kindBit, uint32_t layerBit, bool enemy)
{
    int count = std::clamp(game.GetTroopCount(listCode), 0, TROOP_SLOTS);
    for (int troopSlot = 0; troopSlot < count; ++troopSlot) {
        const TroopRecord* troop = game.GetTroop(listCode, troopSlot);
        if (!troop || troop->GetStatus() != 1 || troop->HasFlag(TF_IN_PRODUCTION) || !troop->IsOnMap())
            continue;
        if (listCode == country && troopSlot == slot)
            continue;
        if (enemy && !game.IsTroopVisibleTo(country, listCode, troopSlot))
            continue;
        HexPoint hex{troop->col, troop->row};
        if ((ignoreGoalTroops && hex == goal) || !IsOnGrid(hex.col, hex.row))
            continue;
        const WeaponRecord* weapon = game.GetWeapon(troop->weaponId);
        int troopLayer = stacking && weapon && IsLayer(weapon->layer) ? weapon->layer : 0;
        state[static_cast<size_t>(Index(hex.col, hex.row))] |= kindBit | layerBit << troopLayer;
        if (enemy && listCode < MISSILE_CODE_BASE) {
            MarkZoneOfControl(*troop, hex);
            if (weapon)
                MarkInterceptionArea(listCode, troopSlot, *weapon, hex);
        }
    }
}

void VRHCMoveRange::MarkZoneOfControl(const TroopRecord& enemy, HexPoint hex)
{
    bool exerts = game.GetRuleOption(RO_ZOC) &&
                  (!game.GetRuleOption(RO_ZOC_NEEDS_WEAPON) || enemy.CanAttackClass(targetClass));
    uint32_t mark = exerts ? MRS_HARD_ZONE : MRS_SOFT_ZONE;
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint next = GetAdjacentHexIn(width, height, hex.col, hex.row, direction);
        if (!next.IsNone())
            state[static_cast<size_t>(Index(next.col, next.row))] |= mark;
    }
    if (exerts && game.GetRuleOption(RO_STACK))
        state[static_cast<size_t>(Index(hex.col, hex.row))] |= MRS_HARD_ZONE;
}

void VRHCMoveRange::MarkInterceptionArea(int code, int troopSlot, const WeaponRecord& weapon, HexPoint hex)
{
    if (!game.GetRuleOption(RO_INTERCEPTION) || !IsLayer(layer))
        return;
    int reach = weapon.intercept[layer];
    if (reach <= 0)
        return;
    bool adjacent = false;
    int radius = std::min(GetArmamentRangeAgainst(game, code, troopSlot, layer, adjacent), reach);
    if (stealthCap > 0 && radius > stealthCap)
        radius = stealthCap;
    if (radius <= 0)
        return;
    VRHCInterceptMarkSearch search(game, state, width, MRS_INTERCEPT);
    search.minimumRing = adjacent ? 0 : 2;
    search.Run(hex.col, hex.row, radius);
}

void VRHCMoveRange::MarkKnownMines()
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return;
    for (int index = 0; index < width * height; ++index) {
        const MapCellRecord& cell = game.map.cells[static_cast<size_t>(index)];
        bool ofKind = (cell.mineKind == MINE_LAND && layer == AL_GROUND) || (cell.mineKind == MINE_SEA && layer == AL_SEA);
        if (!ofKind || !((cell.mineKnownBy >> country) & 1))
            continue;
        state[static_cast<size_t>(index)] |= MRS_KNOWN_MINE;
        if (minesImpassable)
            terrainCost[static_cast<size_t>(index)] = 0;
    }
}

// A breadth-first label-correcting flood: a hex is queued again whenever its cost strictly drops, and
// the fixed neighbour order decides ties, paths and what a goal cut leaves.
void VRHCMoveRange::Flood(int grid, HexRingQueue& queue) const
{
    std::vector<int32_t>& costs = cost[grid];
    costs.assign(static_cast<size_t>(width * height), -1);
    if (!IsOnGrid(start.col, start.row))
        return;
    uint32_t enemyOnLayer = IsLayer(layer) ? MRS_ENEMY_LAYER << layer : 0;
    uint32_t avoided = grid == 1 ? MRS_INTERCEPT | MRS_KNOWN_MINE : 0;
    int goalIndex = IsOnGrid(goal.col, goal.row) ? Index(goal.col, goal.row) : -1;

    queue.Push(start);
    costs[static_cast<size_t>(Index(start.col, start.row))] = 0;
    while (!queue.IsEmpty()) {
        HexPoint hex = queue.Front();
        queue.Pop();
        size_t from = static_cast<size_t>(Index(hex.col, hex.row));
        int spent = costs[from];
        int exits = edgeMask[from] & ~closedEdges[from];
        for (int direction : FLOOD_ORDER) {
            if (!((exits >> direction) & 1))
                continue;
            HexPoint next = GetAdjacentHexIn(width, height, hex.col, hex.row, direction);
            if (next.IsNone())
                continue;
            int nextIndex = Index(next.col, next.row);
            size_t to = static_cast<size_t>(nextIndex);
            uint32_t bits = state[to];
            if ((bits & MRS_ENEMY) && (!stacking || (bits & enemyOnLayer)))
                continue;
            if ((bits & avoided) || !((edgeMask[to] >> OppositeDirection(direction)) & 1) || terrainCost[to] == 0)
                continue;
            int total = spent + terrainCost[to];
            if (total > workingBudget || (costs[to] != -1 && total >= costs[to]))
                continue;
            costs[to] = total;
            if (total >= workingBudget)
                continue;
            if (nextIndex == goalIndex)
                workingBudget = total;
            if (!(bits & MRS_HARD_ZONE))
                queue.Push(next);
        }
    }
}

// ---- queries ----

bool VRHCMoveRange::HasState(int col, int row, uint32_t bits) const
{
    return IsOnGrid(col, row) && (state[static_cast<size_t>(Index(col, row))] & bits) != 0;
}

int VRHCMoveRange::GetReachCost(int col, int row, int limit) const
{
    EnsureFlooded();
    if (!IsOnGrid(col, row) || cost[0].empty())
        return -1;
    size_t index = static_cast<size_t>(Index(col, row));
    if (!cost[1].empty()) {
        int second = cost[1][index];
        if (second >= 0 && (limit == -1 || second <= limit))
            return second;
    }
    return cost[0][index];
}

int VRHCMoveRange::GetSecondReachCost(int col, int row) const
{
    EnsureFlooded();
    if (!IsOnGrid(col, row) || cost[1].empty())
        return -1;
    return cost[1][static_cast<size_t>(Index(col, row))];
}

void VRHCMoveRange::CopyCostGrid(int32_t* out) const
{
    EnsureFlooded();
    if (!cost[0].empty())
        std::copy(cost[0].begin(), cost[0].end(), out);
}

bool VRHCMoveRange::HasTroopOnLayer(int col, int row, int troopLayer) const
{
    int used = game.GetRuleOption(RO_STACK) ? troopLayer : 0;
    if (!IsLayer(used))
        return false;
    return HasState(col, row, (MRS_ENEMY_LAYER | MRS_OWN_LAYER | MRS_ALLY_LAYER) << used);
}

int VRHCMoveRange::GetEdgeMask(int col, int row) const
{
    return IsOnGrid(col, row) ? edgeMask[static_cast<size_t>(Index(col, row))] : 0;
}

void VRHCMoveRange::SetEdgeMask(int col, int row, int mask)
{
    if (IsOnGrid(col, row))
        edgeMask[static_cast<size_t>(Index(col, row))] = static_cast<uint8_t>(mask);
}

bool VRHCMoveRange::CanCrossEdge(int col, int row, int direction) const
{
    return game.CanCrossEdge(col, row, direction);
}

// ---- paths ----

bool VRHCMoveRange::BuildPath(int col, int row, std::vector<HexPoint>& path, int limit) const
{
    EnsureFlooded();
    path.clear();
    if (!IsOnGrid(col, row) || cost[0].empty())
        return false;
    size_t target = static_cast<size_t>(Index(col, row));
    bool useSecond = !cost[1].empty() && cost[1][target] >= 0 && (limit == -1 || cost[1][target] <= limit);
    const std::vector<int32_t>& costs = cost[useSecond ? 1 : 0];
    if (costs[target] == -1)
        return false;

    HexPoint hex{col, row};
    for (int walked = 0;; ++walked) {
        size_t here = static_cast<size_t>(Index(hex.col, hex.row));
        if (costs[here] == 0) {
            std::reverse(path.begin(), path.end());
            return true;
        }
        path.push_back(hex);
        // Lowest strictly cheaper neighbour; even steps try W..NW, odd steps NW..W, the first of equals wins.
        HexPoint best = NO_HEX;
        int bestCost = costs[here];
        for (int tried = 0; tried < HEX_DIRECTIONS; ++tried) {
            int direction = walked % 2 == 0 ? tried : HEX_DIRECTIONS - 1 - tried;
            HexPoint next = GetAdjacentHexIn(width, height, hex.col, hex.row, direction);
            if (next.IsNone())
                continue;
            size_t there = static_cast<size_t>(Index(next.col, next.row));
            int nextCost = costs[there];
            if (nextCost < 0 || nextCost >= bestCost)
                continue;
            if (!((edgeMask[here] >> direction) & 1) || !((edgeMask[there] >> OppositeDirection(direction)) & 1) ||
                ((closedEdges[here] >> direction) & 1))
                continue;
            if ((state[there] & MRS_HARD_ZONE) && nextCost != 0)
                continue;
            best = next;
            bestCost = nextCost;
        }
        if (best.IsNone()) {
            path.clear();
            return false;
        }
        hex = best;
    }
}

// ---- marks and stop hexes ----

void VRHCMoveRange::MarkMoveHexes(int minCost, int maxCost)
{
    MarkCostBand(minCost, maxCost, HM_MOVE);
}

void VRHCMoveRange::MarkSecondMoveHexes(int minCost, int maxCost)
{
    MarkCostBand(minCost, maxCost, HM_FAST_MOVE);
}

// The mark leaves every hex of the map, then goes to each hex whose first-grid cost lies in the band.
void VRHCMoveRange::MarkCostBand(int minCost, int maxCost, int mark)
{
    EnsureFlooded();
    game.ClearHexMarks(mark);
    for (int index = 0; index < static_cast<int>(cost[0].size()); ++index) {
        int value = cost[0][static_cast<size_t>(index)];
        if (value >= minCost && value <= maxCost)
            game.SetHexMark(index % width, index / width, mark);
    }
}

void VRHCMoveRange::MarkInterceptionHexes()
{
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            if (!HasState(col, row, MRS_INTERCEPT) || !(game.GetHexMark(col, row) & (HM_MOVE | HM_FAST_MOVE)))
                continue;
            game.ClearHexMark(col, row, HM_MOVE | HM_FAST_MOVE);
            game.SetHexMark(col, row, HM_MOVE_INTERCEPTED);
        }
    }
}

void VRHCMoveRange::UnmarkBlockedHexes()
{
    int used = StackLayer();
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            if (HexPoint{col, row} == start)
                continue;
            uint32_t bits = state[static_cast<size_t>(Index(col, row))];
            bool blocked = (bits & MRS_ENEMY_LAYER << used) != 0;
            if (!blocked && (bits & (MRS_OWN_LAYER | MRS_ALLY_LAYER) << used))
                blocked = !game.CanLoadAt(country, slot, col, row) && !game.CanStoreAt(country, slot, col, row);
            if (blocked)
                game.ClearHexMark(col, row, HM_MOVE_MARKS);
        }
    }
}

void VRHCMoveRange::MarkStopHexes(bool ownTroopsAllowed)
{
    EnsureFlooded();
    int used = StackLayer();
    for (int index = 0; index < static_cast<int>(cost[0].size()); ++index) {
        if (cost[0][static_cast<size_t>(index)] == -1)
            continue;
        uint32_t& bits = state[static_cast<size_t>(index)];
        int col = index % width;
        int row = index / width;
        bool canStop;
        if (bits & MRS_START)
            canStop = true;
        else if (bits & MRS_OWN_LAYER << used)
            canStop = ownTroopsAllowed || game.CanLoadAt(country, slot, col, row) ||
                      game.CanStoreAt(country, slot, col, row);
        else if (bits & MRS_ALLY_LAYER << used)
            canStop = !ownTroopsAllowed && game.CanStoreAt(country, slot, col, row);
        else
            canStop = !(bits & MRS_ENEMY_LAYER << used);
        if (canStop)
            bits |= MRS_CAN_STOP;
    }
}

void VRHCMoveRange::ClearStopHex(int col, int row)
{
    if (IsOnGrid(col, row))
        state[static_cast<size_t>(Index(col, row))] &= ~static_cast<uint32_t>(MRS_CAN_STOP);
}
