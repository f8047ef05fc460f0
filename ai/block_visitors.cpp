// The block visitors: their walks, the shared sort and shuffle, and the subclasses' tests.
#include "block_visitors.h"
#include "ai_map_analysis.h"
#include "ai_search_nested.h"
#include "game.h"
#include "move_range.h"
#include <algorithm>

// Walks the hexes of one block, or the blocks of the grid in square rings, and leaves it to a
// subclass's Visit to record what it accepts. Run sets the ring before calling Visit, and End puts
// the hits in order and returns their number. Run does not clear the hits, so a second walk with
// the same visitor appends to the first.
const uint8_t BlockRingDistanceTable[8][8] = {
    {5, 4, 3, 3, 3, 3, 4, 5}, {4, 3, 2, 2, 2, 3, 4, 5}, {4, 3, 2, 1, 1, 2, 3, 4}, {3, 2, 1, 0, 1, 2, 3, 4},
    {4, 3, 2, 1, 1, 2, 3, 4}, {4, 3, 2, 2, 2, 3, 4, 5}, {5, 4, 3, 3, 3, 3, 4, 5}, {5, 4, 4, 4, 4, 4, 5, 6},
};

namespace {

int KeyOf(const BlockVisitHit& hit, bool byExtra)
{
    return byExtra ? hit.extra : hit.value;
}

} // namespace

void SortBlockHits(std::vector<BlockVisitHit>& hits, bool byExtra)
{
    for (size_t i = 0; i < hits.size(); ++i) {
        size_t best = i;
        // Taking equal keys as the new best picks the last of them: keys 3, 1, 1 come out as
        // third, second, first entry.
        for (size_t j = i + 1; j < hits.size(); ++j)
            if (KeyOf(hits[j], byExtra) <= KeyOf(hits[best], byExtra))
                best = j;
        std::swap(hits[i], hits[best]);
    }
}

// Only neighbours with equal keys form a run, so the list must already be grouped by the same key.
void ShuffleEqualRuns(VRHCGame& game, std::vector<BlockVisitHit>& hits, bool byExtra)
{
    size_t start = 0;
    while (start < hits.size()) {
        size_t end = start + 1;
        while (end < hits.size() && KeyOf(hits[end], byExtra) == KeyOf(hits[start], byExtra))
            ++end;
        const int count = static_cast<int>(end - start);
        if (count > 1)
            for (int position = 0; position < count; ++position) {
                // A draw is made even if it leaves the entry in place, so the number of random
                // values used depends only on the run lengths.
                int other = game.GetRandom(0, count - 1);
                if (other != position)
                    std::swap(hits[start + static_cast<size_t>(position)], hits[start + static_cast<size_t>(other)]);
            }
        start = end;
    }
}

int VRHCBlockHexVisitor::Run(int bx, int by)
{
    block = {bx, by};
    Begin();
    int firstCol, firstRow, lastCol, lastRow;
    analysis.GetBlockBounds(bx, by, firstCol, firstRow, lastCol, lastRow);
    // A block clipped by the map edge reads the table centred.
    const int rowOffset = (firstRow - lastRow + 7) / 2;
    // A full block gives offset 0; one only 4 hexes wide gives (-3 + 7) / 2 = 2 and reads table
    // columns 2 to 5.
    const int colOffset = (firstCol - lastCol + 7) / 2;
    // Hexes come row by row, not by distance, so nearest-first order has to come from the sort in
    // End.
    for (int row = firstRow; row <= lastRow && !stop; ++row)
        for (int col = firstCol; col <= lastCol && !stop; ++col) {
            ring = BlockRingDistanceTable[row - firstRow + rowOffset][col - firstCol + colOffset];
            Visit(col, row);
        }
    return End();
}

void VRHCBuildingsByOwnerVisitor::Visit(int col, int row)
{
    int index = game.GetBuildingIndexAt(col, row);
    const BuildingRecord* building = game.GetBuilding(index);
    if (!building)
        return;
    int owner = building->owner - 1;
    // Owner -1 means unowned and must be caught before IsAllied is asked; the side itself is also
    // settled first.
    bool accepted = owner < 0            ? acceptUnowned
                    : owner == side      ? acceptOwn
                    : game.IsAllied(side, owner) ? acceptAllied
                                                 : acceptOther;
    // The ring is the sort key; extra holds the building index plus one.
    if (accepted)
        hits.push_back({PackBlockHit(col, row), ring, index + 1, 0});
}

int VRHCBuildingsByOwnerVisitor::End()
{
    SortBlockHits(hits, false);
    return static_cast<int>(hits.size());
}

void VRHCReachableBlockHexVisitor::Visit(int col, int row)
{
    // Once there is a hit, the next hex read with a larger ring ends the walk.
    if (lastHitRing >= 0 && ring > lastHitRing) {
        stop = 1;
        return;
    }
    int cost = range.GetReachCost(col, row, -1);
    if (cost < 0 || ring < minimumRing)
        return;
    if ((needClassA && !game.HexHasTerrainClassA(col, row)) || (needClassB && !game.HexHasTerrainClassB(col, row)))
        return;
    // Left until last because it runs a search around the hex, which the cheaper tests above often
    // spare.
    if (weaponType != 57) {
        VRHCWeaponTypeTroopSearch troops(country, weaponType);
        troops.Run(col, row, radius);
        if (troops.found)
            return;
    }
    // The ring outweighs the cost as long as costs stay below 1000: ring 1 at cost 900 gives 1900
    // and sorts before ring 2 at cost 30 with 2030.
    hits.push_back({PackBlockHit(col, row), cost + 1000 * ring, 0, 0});
    lastHitRing = ring;
}

int VRHCReachableBlockHexVisitor::End()
{
    SortBlockHits(hits, false);
    return static_cast<int>(hits.size());
}

int VRHCBlockRingVisitor::Run(int bx, int by, int firstRing, int lastRing)
{
    centre = {bx, by};
    Begin();
    auto visit = [this](int x, int y) {
        if (analysis.IsBlockInGrid(x, y))
            Visit(x, y);
    };
    // The centre is handled apart because the ring loop at distance 0 would visit it twice, as top
    // and as bottom row.
    if (firstRing == 0) {
        ring = 0;
        visit(bx, by);
        if (stopAfterFirstRing && !hits.empty())
            return End();
    }
    const int across = analysis.GetBlocksAcross();
    const int down = analysis.GetBlocksDown();
    // No ring beyond this one touches the grid, so a very large lastRing costs nothing extra.
    const int farthest = std::max({bx, by, across - 1 - bx, down - 1 - by});
    for (int h = 1; h <= std::min(lastRing, farthest); ++h) {
        if (h < firstRing)
            continue;
        ring = h;
        size_t before = hits.size();
        for (int x = bx - h; x <= bx + h; ++x)
            visit(x, by - h);
        for (int x = bx - h; x <= bx + h; ++x)
            visit(x, by + h);
        // The rows above include the corners, so the side columns leave them out and each block is
        // visited once: ring 2 has 5 + 5 + 3 + 3 = 16.
        for (int y = by - h + 1; y <= by + h - 1; ++y)
            visit(bx - h, y);
        for (int y = by - h + 1; y <= by + h - 1; ++y)
            visit(bx + h, y);
        if (stopAfterFirstRing && hits.size() > before)
            break;
    }
    return End();
}

void VRHCSightDensityRingVisitor::Visit(int bx, int by)
{
    int density = analysis.GetSightDensity(bx, by, layer);
    if (density < low || density > high)
        return;
    if ((needLand && analysis.GetClassBShare(bx, by) < 10) || (needWater && analysis.GetClassAShare(bx, by) < 10))
        return;
    // Adding 100 puts blocks outside the span of the buildings behind all others, since rings on
    // the map stay below 32.
    int order = ring + (analysis.GetHomeDistance(bx, by) >= VRHCAiMapAnalysis::FAR_FROM_BUILDINGS ? 100 : 0);
    AddHit(bx, by, density, order);
}

int VRHCSightDensityRingVisitor::End()
{
    // The added 100 breaks the ring order of the walk, so the hits must be sorted before equal
    // runs can be shuffled.
    SortBlockHits(hits, true);
    ShuffleEqualRuns(game, hits, true);
    return static_cast<int>(hits.size());
}

void VRHCBuildingShareRingVisitor::Visit(int bx, int by)
{
    // A low limit of 0 also admits blocks without buildings; 1 leaves them out.
    int share = analysis.GetBuildingShare(bx, by);
    if (share >= low && share <= high)
        AddHit(bx, by, share, ring);
}

int VRHCBuildingShareRingVisitor::End()
{
    // No sort is needed, because the walk already delivers the hits in rising ring order.
    ShuffleEqualRuns(game, hits, true);
    return static_cast<int>(hits.size());
}

void VRHCContestedBlockRingVisitor::Visit(int bx, int by)
{
    int enemy = analysis.GetLayerStrength(SK_OTHERS, bx, by, index);
    int own = analysis.GetGroupStrength(SK_OWN_AND_ALLIED, bx, by, index);
    // Against a strength of 4, up to 8 is accepted and 9 is not; the stored value is the
    // difference, negative where the others are stronger.
    if (enemy > 0 && own <= 2 * enemy)
        AddHit(bx, by, own - enemy, ring);
}

int VRHCContestedBlockRingVisitor::End()
{
    ShuffleEqualRuns(game, hits, true);
    return static_cast<int>(hits.size());
}
