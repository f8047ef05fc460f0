// Supply lines under rule option 38: the flood, the cut of blind corridors, and the building and map
// marks the rules copy out of it.
#include "supply_line.h"
#include "game.h"
#include "hex_geometry.h"
#include "rule_option.h"
#include "rule_terms.h"
#include <bit>
#include <deque>

namespace {

// Works out which roads and buildings of a country are in supply and copies the result into the
// game. RefreshSupplyLines wipes the map marks and calls UpdateSupplyLines for each active
// country, which floods one VRHCSupplyLineMap from the command posts and then from large cities
// still outside it. Each flood ends by cutting its dead ends. Three grids carry the result: the
// step count says whether a hex is on the line, the live mask loses directions as corridors are
// cut, and the reached mask keeps them. Building flags are updated for each of these countries,
// map cells only for the one whose turn it is.
constexpr int LARGE_CITY_SPECIAL = 2;

// Gives the bit's number when exactly one is set, otherwise -1: mask 4 gives 2, while 0 and 6 give
// -1.
int SingleDirection(int mask)
{
    return std::popcount(static_cast<unsigned>(mask)) == 1 ? std::countr_zero(static_cast<unsigned>(mask)) : -1;
}

} // namespace

VRHCSupplyLineMap::VRHCSupplyLineMap(int country) : VRHCSupplyLineMap(*GetGame(), country)
{
}

// The live and reached grids take their size from steps, so steps must stay declared before them
// in the class.
VRHCSupplyLineMap::VRHCSupplyLineMap(const VRHCGame& game, int country)
    : game(game), country(country), width(game.GetMapWidth()), height(game.GetMapHeight()),
      steps(static_cast<size_t>(width * height), UNREACHED), live(steps.size()), reached(steps.size())
{
}

int VRHCSupplyLineMap::GetHexConnections(int col, int row)
{
    return GetHexConnections(*GetGame(), col, row);
}

int VRHCSupplyLineMap::GetHexConnections(const VRHCGame& game, int col, int row)
{
    const MapCellRecord* cell = game.GetCell(col, row);
    if (!cell)
        return 0;
    return cell->terrainId == TERRAIN_ID_BRIDGE ? game.GetHexLinkMask(col, row) : cell->roadMask;
}

bool VRHCSupplyLineMap::IsReached(int col, int row) const
{
    return OnGrid(col, row) && steps[Index(col, row)] != UNREACHED;
}

// A hex taken off by a cut can still hold live bits, so IsReached has to be asked as well before
// these are used.
uint8_t VRHCSupplyLineMap::GetLiveConnections(int col, int row) const
{
    return OnGrid(col, row) ? live[Index(col, row)] : 0;
}

uint8_t VRHCSupplyLineMap::GetReachedConnections(int col, int row) const
{
    return OnGrid(col, row) ? reached[Index(col, row)] : 0;
}

bool VRHCSupplyLineMap::IsPassThrough(int col, int row) const
{
    const VRHCGame* game = &this->game;
    // Any building counts here, whoever owns it; whether the line may enter it is decided by
    // CanEnter.
    return game->GetBuildingAt(col, row) != nullptr || game->HasHeadquartersAt(col, row, country);
}

bool VRHCSupplyLineMap::CanEnter(int col, int row, int entrySide) const
{
    const VRHCGame* game = &this->game;
    if (game->HasHeadquartersAt(col, row, country))
        return true;
    if (const BuildingRecord* building = game->GetBuildingAt(col, row)) {
        int owner = building->owner - 1;
        // For a building hex only ownership and condition count, not its roads, so an enemy,
        // unowned or ruined building blocks a road running through it.
        return building->owner != 0 && building->IsIntact() && (owner == country || game->IsAllied(country, owner));
    }
    // The road must also exist on the far side: entering by side 3 needs bit 8 in this hex's mask.
    return (GetHexConnections(*game, col, row) & (1 << entrySide)) != 0;
}

void VRHCSupplyLineMap::FloodFrom(int col, int row)
{
    if (!OnGrid(col, row))
        return;
    const VRHCGame* game = &this->game;
    // Cuts wait until the flood is over. A cut sets hexes back to unreached, and the running flood
    // would walk straight into them again.
    std::vector<CutStart> cuts;
    std::deque<HexPoint> queue;
    size_t start = Index(col, row);
    steps[start] = 0;
    live[start] = reached[start] = static_cast<uint8_t>(GetHexConnections(*game, col, row));
    queue.push_back({col, row});
    while (!queue.empty()) {
        HexPoint h = queue.front();
        queue.pop_front();
        int s = steps[Index(h.col, h.row)];
        int roads = GetHexConnections(*game, h.col, h.row);
        bool passThrough = IsPassThrough(h.col, h.row);
        for (int direction : FLOOD_ORDER) {
            // From a building or own headquarters the line leaves in all directions, with or
            // without a road.
            if (!(roads & (1 << direction)) && !passThrough)
                continue;
            HexPoint n = game->GetNeighbourHex(h.col, h.row, direction);
            // Only a shorter way is taken. A hex at 7 from an earlier flood is retaken from a hex
            // at 3, because 7 is more than 4, and gets its full masks back; an unreached hex is
            // always more.
            if (n.IsNone() || steps[Index(n.col, n.row)] <= s + 1)
                continue;
            int entrySide = OppositeDirection(direction);
            if (!CanEnter(n.col, n.row, entrySide)) {
                if (!passThrough)
                    cuts.push_back({n.col, n.row, entrySide});
                continue;
            }
            size_t index = Index(n.col, n.row);
            steps[index] = static_cast<uint16_t>(s + 1);
            live[index] = reached[index] = static_cast<uint8_t>(GetHexConnections(*game, n.col, n.row));
            queue.push_back(n);
        }
        // A hex with a single road is a dead end and is cut back along that road, unless a
        // building or own headquarters gives it a purpose.
        int single = SingleDirection(roads);
        if (!passThrough && single >= 0)
            cuts.push_back({h.col, h.row, single});
    }
    for (const CutStart& cut : cuts)
        Cut(cut);
}

// Takes a blind corridor off the line back to the nearest junction, building or own headquarters.
// A walk that ends leaves every hex but its first at most once, so it passes at most one hex more
// than the map holds; a longer one runs round a ring of one-sided road bits (a damaged map) for ever.
void VRHCSupplyLineMap::Cut(CutStart start)
{
    const VRHCGame* game = &this->game;
    HexPoint p{start.col, start.row};
    int direction = start.direction;
    for (int pass = 0; pass <= width * height; ++pass) {
        // Only the step count is reset; the reached mask still shows that the line once came here.
        steps[Index(p.col, p.row)] = UNREACHED;
        HexPoint q = game->GetNeighbourHex(p.col, p.row, direction);
        if (q.IsNone())
            return;
        uint8_t& qLive = live[Index(q.col, q.row)];
        qLive = static_cast<uint8_t>(qLive & ~(1 << OppositeDirection(direction)));
        // With the way back to p removed, one remaining direction makes q the new dead end. In a
        // chain A, B, C up to a three-way junction, A, B and C come off one by one, and the
        // junction stays with two directions.
        int next = SingleDirection(qLive);
        if (IsPassThrough(q.col, q.row) || next < 0)
            return;
        p = q;
        direction = next;
    }
}

int VRHCGame::ListCommandPosts(int country, std::vector<HexPoint>& out) const
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return 0;
    // The list may already hold entries, and the result counts only those added here.
    size_t before = out.size();
    for (const BuildingRecord& building : map.buildings) {
        const TerrainRecord* terrain = GetTerrain(building.terrainId);
        if (building.owner == country + 1 && terrain && terrain->kind == TK_CAPITAL)
            out.push_back({building.col, building.row});
    }
    for (int slot = 0; slot < GetTroopCount(country); ++slot) {
        const TroopRecord* troop = GetTroop(country, slot);
        const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
        if (weapon && troop->GetStatus() == 1 && !troop->HasFlag(TF_IN_PRODUCTION) &&
            weapon->weaponType == WT_HEADQUARTERS)
            out.push_back({troop->col, troop->row});
    }
    return static_cast<int>(out.size() - before);
}

void VRHCGame::ClearSupplyLineMarks()
{
    if (!map.occupancy)
        return;
    for (int row = 0; row < GetMapHeight(); ++row)
        for (int col = 0; col < GetMapWidth(); ++col) {
            OccupancyCell* cell = GetOccupancyCell(col, row);
            cell->supplyLive = 0;
            cell->supplyReached = 0;
        }
}

void VRHCGame::RefreshSupplyLines()
{
    // Must come first: UpdateSupplyLines writes cells only for the current country, and with the
    // rule off nobody writes them.
    ClearSupplyLineMarks();
    if (GetRuleOption(RO_SUPPLY_LINE)) {
        for (int country = 0; country < COUNTRY_COUNT; ++country)
            if (IsCountryActive(countryTables.countries[country]))
                UpdateSupplyLines(country);
    } else {
        // With the rule off every building counts as supplied, whoever owns it.
        for (BuildingRecord& building : map.buildings)
            building.supplyFlags |= BSF_OWNER_LINE;
    }
    refresh.supplyLinesDirty = 0;
}

void VRHCGame::UpdateSupplyLines(int country)
{
    if (country < 0 || country >= COUNTRY_COUNT || !map.occupancy)
        return;
    VRHCSupplyLineMap lines(*this, country);
    std::vector<HexPoint> posts;
    ListCommandPosts(country, posts);
    for (const HexPoint& post : posts)
        lines.FloodFrom(post.col, post.row);
    int largeCity = GetSpecialTerrainIndex(LARGE_CITY_SPECIAL);
    for (const BuildingRecord& building : map.buildings)
        if (building.owner == country + 1 && building.IsIntact() && building.terrainId == largeCity &&
            !lines.IsReached(building.col, building.row))
            lines.FloodFrom(building.col, building.row);

    bool current = turn.state.currentCountry == country;
    if (current) {
        for (int row = 0; row < GetMapHeight(); ++row)
            for (int col = 0; col < GetMapWidth(); ++col) {
                OccupancyCell* cell = GetOccupancyCell(col, row);
                // The live mask needs the reached test because cut hexes keep leftover bits; the
                // reached mask is copied as it is, so cut corridors stay visible in it.
                cell->supplyLive = lines.IsReached(col, row) ? lines.GetLiveConnections(col, row) : 0;
                cell->supplyReached = lines.GetReachedConnections(col, row);
            }
    }
    for (BuildingRecord& building : map.buildings) {
        bool reached = lines.IsReached(building.col, building.row);
        int owner = building.owner - 1;
        uint16_t flags = building.supplyFlags;
        if (building.owner == country + 1) {
            // The viewer bit belongs to the current country alone, so another country's update
            // leaves it as it was.
            uint16_t bits = current ? (BSF_OWNER_LINE | BSF_VIEWER_LINE) : BSF_OWNER_LINE;
            flags = reached ? (flags | bits) : (flags & ~bits);
        } else if (current) {
            bool allied = building.owner != 0 && IsAllied(country, owner);
            // A building of another owner keeps the viewer bit only while it is allied and on the
            // current country's line. When a country not on turn is updated, foreign buildings are
            // left unchanged.
            flags = allied && reached ? (flags | BSF_VIEWER_LINE) : (flags & ~BSF_VIEWER_LINE);
        }
        building.supplyFlags = flags;
    }
}
