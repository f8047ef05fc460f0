// VRHCLandRegionMap: the connectivity flood.
#include "landregions.h"
#include "references.h"
#include <cstring>
#include <vector>

namespace {

// Finds which land stays reachable from a start hex when one hex is taken away. FloodFillExcluding
// fills the scratch grid breadth first and IsMarked reads it, so questions must come before the
// next flood or FreeScratch.
bool IsInside(int width, int height, int col, int row)
{
    return col >= 0 && row >= 0 && col < width && row < height;
}

} // namespace

VRHCLandRegionMap::VRHCLandRegionMap() : regions(new uint16_t[GRID_HEXES]())
{
}

void VRHCLandRegionMap::FloodFillExcluding(int mapWidth, int mapHeight, int startCol, int startRow, int excludedCol,
                                           int excludedRow, const LandTest& isLand)
{
    // A size that is negative or too large becomes 0 by 0, so the start test below fails and
    // nothing is marked.
    if (mapWidth < 0 || mapHeight < 0 || mapWidth * mapHeight > GRID_HEXES)
        mapWidth = mapHeight = 0;
    width = mapWidth;
    height = mapHeight;
    if (!scratch)
        scratch.reset(new uint16_t[GRID_HEXES]);
    memset(scratch.get(), 0, GRID_HEXES * sizeof(uint16_t));
    if (!IsInside(width, height, startCol, startRow))
        return;

    // Each hex is marked when it is queued, so only the frontier waits.
    std::vector<HexPoint> queue;
    queue.push_back({startCol, startRow});
    // Marked without asking isLand or comparing with the excluded hex.
    scratch[startCol + startRow * width] = 1;
    for (size_t next = 0; next < queue.size(); ++next) {
        // Copied, since push_back below can move the queue's storage.
        HexPoint hex = queue[next];
        for (int direction : FLOOD_ORDER) {
            HexPoint neighbour = GetAdjacentHexIn(width, height, hex.col, hex.row, direction);
            // A missing neighbour must be skipped before its coordinates are used as an index.
            if (neighbour.IsNone() || (neighbour.col == excludedCol && neighbour.row == excludedRow))
                continue;
            uint16_t& mark = scratch[neighbour.col + neighbour.row * width];
            if (mark || !isLand(neighbour.col, neighbour.row))
                continue;
            mark = 1;
            queue.push_back(neighbour);
        }
    }
}

bool VRHCLandRegionMap::IsMarked(int col, int row) const
{
    // The pointer is tested first, so the answer is false while no grid exists.
    return scratch && IsInside(width, height, col, row) && scratch[col + row * width] != 0;
}

void VRHCLandRegionMap::FreeScratch()
{
    scratch.reset();
}

int VRHCLandRegionMap::GetRegionId(int col, int row) const
{
    if (!IsInside(width, height, col, row))
        return 0;
    return regions[col + row * width];
}
