// VRHCLandRegionMap: numbering the land, its statistics, and the connectivity flood.
#include "land_regions.h"
#include "game.h"
#include "references.h"
#include "rule_option.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Splits the land into connected regions, counts what one side finds in each, and tests which
// hexes stay connected when one is removed. BuildRegions scans the map and floods each land hex
// that has no number yet with the next id; Build then runs CountStatistics, which needs those ids
// to find its records. FloodFillExcluding uses the same Flood on a separate scratch grid, which
// IsMarked reads. Both grids share width and height, so region lookups and floods must be for the
// same map size.
bool IsInside(int width, int height, int col, int row)
{
    return col >= 0 && row >= 0 && col < width && row < height;
}

// Breadth first from the start over land; each hex is marked when it is queued, so only the frontier
// waits.
template <typename Enter>
void Flood(int width, int height, HexPoint start, uint16_t* marks, uint16_t mark, Enter enter)
{
    std::vector<HexPoint> queue;
    queue.push_back(start);
    // The start is marked without asking enter, so the caller decides whether it belongs.
    marks[start.col + start.row * width] = mark;
    // Nothing is taken out of the queue: the index moves on while the vector grows, and the size
    // is read again each time.
    for (size_t next = 0; next < queue.size(); ++next) {
        // A copy, because push_back below may move the storage and leave a reference dangling.
        HexPoint hex = queue[next];
        for (int direction : FLOOD_ORDER) {
            HexPoint neighbour = GetAdjacentHexIn(width, height, hex.col, hex.row, direction);
            if (neighbour.IsNone())
                continue;
            uint16_t& cell = marks[neighbour.col + neighbour.row * width];
            // Any mark blocks, including the id of an earlier region. Testing it first also spares
            // a second call of enter for marked hexes.
            if (cell || !enter(neighbour))
                continue;
            cell = mark;
            queue.push_back(neighbour);
        }
    }
}

void AddSaturating(uint8_t& count)
{
    // Stops at 255, since a wrap to 0 would make a crowded region look empty.
    if (count < 255)
        ++count;
}

} // namespace

VRHCLandRegionMap::VRHCLandRegionMap() : regions(new uint16_t[GRID_HEXES]())
{
}

void VRHCLandRegionMap::BuildRegions(int mapWidth, int mapHeight, const LandTest& isLand)
{
    // A map that does not fit becomes an empty one, so no hex is scanned and lookups give 0. A map
    // of 256 by 256 just fits.
    if (mapWidth < 0 || mapHeight < 0 || mapWidth * mapHeight > GRID_HEXES)
        mapWidth = mapHeight = 0;
    width = mapWidth;
    height = mapHeight;
    memset(regions.get(), 0, GRID_HEXES * sizeof(uint16_t));
    stats.clear();
    int count = 0;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            // Ids have 16 bits and 0 means no region, so numbering stops at 65535 instead of
            // wrapping.
            if (regions[col + row * width] || !isLand(col, row) || count == 0xFFFF)
                continue;
            ++count;
            Flood(width, height, {col, row}, regions.get(), static_cast<uint16_t>(count),
                  [&isLand](HexPoint hex) { return isLand(hex.col, hex.row); });
        }
    // Id n has its record at n - 1. The records are zeroed here and stay so unless Build counts
    // into them.
    stats.assign(static_cast<size_t>(count), LandRegionStatsRecord{});
}

void VRHCLandRegionMap::Build(const VRHCGame& game, int builtSide)
{
    // Must be set before CountStatistics, which compares owners and troops with it.
    side = builtSide;
    BuildRegions(game.GetMapWidth(), game.GetMapHeight(),
                 [&game](int col, int row) { return game.HexHasTerrainClassB(col, row); });
    CountStatistics(game);
}

void VRHCLandRegionMap::CountStatistics(const VRHCGame& game)
{
    const bool anyOwnerBases = !game.GetRuleOption(RO_HOUSING) && game.GetRuleOption(RO_ANY_OWNER_BASING);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            int id = regions[col + row * width];
            if (id == 0)
                continue;
            LandRegionStatsRecord& record = stats[static_cast<size_t>(id - 1)];
            if (const BuildingRecord* building = game.GetBuildingAt(col, row)) {
                // Stored owner 3 is country 2, and an unowned building becomes -1.
                int owner = building->owner - 1;
                bool own = owner == side;
                bool allied = !own && owner >= 0 && game.IsAllied(side, owner);
                AddSaturating(own ? record.ownBuildings
                                  : allied ? record.alliedBuildings
                                           : owner < 0 ? record.unownedBuildings : record.otherBuildings);
                const TerrainRecord* terrain = game.GetTerrain(building->terrainId);
                // With anyOwnerBases set, even neutral and hostile buildings count as usable.
                bool usable = anyOwnerBases || own || allied;
                if (terrain) {
                    if (usable && terrain->kind == TERRAIN_KIND_PORT)
                        record.featureFlags |= LRF_PORT;
                    if (usable && (terrain->flags & 0x2))
                        record.featureFlags |= LRF_BASING_BUILDING;
                    // This flag and the harbour flag below are set whoever owns the building,
                    // unlike the two above, which need a usable one.
                    if (terrain->kind == TERRAIN_KIND_AIRPORT)
                        record.featureFlags |= LRF_AIRPORT;
                    if (terrain->kind == TERRAIN_KIND_PORT)
                        record.featureFlags |= LRF_HARBOUR;
                }
                // Terrain 31 sets both bits and terrain 32 only the second, so 0x02 tells of
                // either and 0x01 of terrain 31 alone.
                if (own && building->terrainId == 31)
                    record.ownBaseFlags |= 0x03;
                else if (own && building->terrainId == 32)
                    record.ownBaseFlags |= 0x02;
            }
            std::vector<TroopRef> occupants;
            game.GetHexTroops(col, row, occupants);
            for (const TroopRef& occupant : occupants) {
                // Missiles are left out of both troop counts. Allied troops are not counted
                // either, as they match neither branch below.
                if (occupant.code >= MISSILE_CODE_BASE)
                    continue;
                if (occupant.code == side)
                    AddSaturating(record.ownTroops);
                else if (!game.IsAllied(side, occupant.code))
                    AddSaturating(record.nonAlliedTroops);
            }
            // From here on the hex itself is judged, with or without a building. One matching hex
            // is enough to flag its whole region.
            if (game.IsAirDropHex(col, row))
                record.featureFlags |= LRF_AIR_DROP;
            if (game.HexTerrainFlag8(col, row, -1))
                record.featureFlags |= LRF_TERRAIN_FLAG8;
            const TerrainRecord* terrain = game.GetEffectiveTerrain(col, row);
            if (terrain && terrain->kind == 5)
                record.featureFlags |= LRF_TERRAIN_KIND5;
        }
}

LandRegionStatsRecord VRHCLandRegionMap::GetRegionStats(int regionId) const
{
    if (regionId < 1 || regionId > static_cast<int>(stats.size()))
        return {};
    // Returns a copy, which stays usable after the map is built again.
    return stats[static_cast<size_t>(regionId - 1)];
}

void VRHCLandRegionMap::FloodFillExcluding(int mapWidth, int mapHeight, int startCol, int startRow, int excludedCol,
                                           int excludedRow, const LandTest& isLand)
{
    if (mapWidth < 0 || mapHeight < 0 || mapWidth * mapHeight > GRID_HEXES)
        mapWidth = mapHeight = 0;
    width = mapWidth;
    height = mapHeight;
    if (!scratch)
        scratch.reset(new uint16_t[GRID_HEXES]);
    // The grid is kept between calls and allocated without zeroing, so the marks of the last flood
    // must go first.
    memset(scratch.get(), 0, GRID_HEXES * sizeof(uint16_t));
    // Tested after clearing, so a start off the map leaves an empty grid and not the previous
    // answer.
    if (!IsInside(width, height, startCol, startRow))
        return;
    // In a corridor of three hexes with the middle one excluded, a flood from one end marks that
    // end only. The start is marked even if it is itself the excluded hex.
    Flood(width, height, {startCol, startRow}, scratch.get(), 1, [&](HexPoint hex) {
        return !(hex.col == excludedCol && hex.row == excludedRow) && isLand(hex.col, hex.row);
    });
}

bool VRHCLandRegionMap::IsMarked(int col, int row) const
{
    // Without a scratch grid, before the first flood or after FreeScratch, no hex is marked.
    return scratch && IsInside(width, height, col, row) && scratch[col + row * width] != 0;
}

void VRHCLandRegionMap::FreeScratch()
{
    // Gives back 128 KB; the next flood allocates the grid again.
    scratch.reset();
}

int VRHCLandRegionMap::GetRegionId(int col, int row) const
{
    // A hex off the map gives the same 0 as a hex without land.
    if (!IsInside(width, height, col, row))
        return 0;
    return regions[col + row * width];
}
