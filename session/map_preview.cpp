// The map preview's scale, hex choice and building counts.
#include "map_preview.h"
#include "game.h"
#include <cstdio>

// Scales a map into the square preview box, chooses the hex each halved block shows, and counts
// buildings by owner and kind for the summary. Terrain lookups go through TerrainKindOf, whose -1
// fails the kind thresholds and keeps bad rows out of the count tables. A file's cells should pass
// IsPreviewSound before they are drawn, since the pickers do not check them. A file map 140 wide
// has step 2, 70 columns of 2 pixels and a left margin of 2; in the running game it has 1 pixel
// and a margin of 37.
ThumbnailLayout ComputeThumbnailLayout(int width, int height, bool fromFile)
{
    ThumbnailLayout layout;
    if (width <= 0 || height <= 0 || width > MAP_MAX_SIDE || height > MAP_MAX_SIDE || width * height > MAP_MAX_HEXES)
        return layout;
    layout.step = width > 128 || height > 128 ? 2 : 1;
    layout.columns = width / layout.step;
    layout.rows = height / layout.step;
    if (fromFile)
        layout.pixels = layout.columns > 72 || layout.rows > 72 ? 1 : 2;
    else
        layout.pixels = width > 72 || height > 72 ? 1 : 2;
    layout.x0 = (THUMBNAIL_SIZE - layout.pixels * layout.columns) / 2;
    layout.y0 = (THUMBNAIL_SIZE - layout.pixels * layout.rows) / 2;
    return layout;
}

// The low six bits say whether an object is there, the top two choose its row: 0x45 gives 15, 0x85
// gives 26, 0x05 gives 14, while 0x40 has no low bits and keeps the cell's own terrain.
int PreviewTerrainRow(const uint8_t* cell)
{
    const uint8_t objects = cell[5];
    if ((objects & 0x3F) == 0)
        return cell[0];
    switch (objects >> 6) {
    case 1:
        return 15;
    case 2:
        return 26;
    default:
        return 14;
    }
}

int TerrainKindOf(const VRHCGame& game, int terrainRow)
{
    const TerrainRecord* terrain = game.GetTerrain(terrainRow);
    if (!terrain || terrain->kind >= PREVIEW_KINDS)
        return -1;
    return terrain->kind;
}

bool IsPreviewSound(const VRHCGame& game, const MapHeaderRecord& header, const uint8_t* cells)
{
    const int width = header.width;
    const int height = header.height;
    // Both sides are limited before they are multiplied, so the product cannot overflow.
    if (!cells || width <= 0 || height <= 0 || width > MAP_MAX_SIDE || height > MAP_MAX_SIDE ||
        width * height > MAP_MAX_HEXES)
        return false;
    for (int index = 0; index < width * height; ++index) {
        const uint8_t* cell = cells + static_cast<size_t>(index) * PREVIEW_CELL_SIZE;
        // Both rows are checked because the building count uses the cell's own terrain and the
        // drawing uses the replaced one.
        if (cell[1] >= PREVIEW_OWNER_ROWS || TerrainKindOf(game, cell[0]) < 0 ||
            TerrainKindOf(game, PreviewTerrainRow(cell)) < 0)
            return false;
    }
    return true;
}

void PickPreviewHex(const VRHCGame& game, const PreviewCellView& view, int blockCol, int blockRow, int& col, int& row)
{
    const int left = blockCol * 2;
    const int top = blockRow * 2;
    // The first match wins, so the order is the priority. The lower-right hex must reach the
    // building kinds, while the other three qualify one kind earlier.
    const struct {
        int dc, dr, minimumKind;
    } order[] = {{0, 0, 11}, {1, 0, 11}, {0, 1, 11}, {1, 1, BUILDING_KIND_FIRST}};
    for (const auto& candidate : order) {
        const int c = left + candidate.dc;
        const int r = top + candidate.dr;
        // The bounds are tested before At, which does no checking of its own, so a block at the
        // edge reads nothing outside the cells.
        if (c < view.width && r < view.height &&
            TerrainKindOf(game, PreviewTerrainRow(view.At(c, r))) >= candidate.minimumKind) {
            col = c;
            row = r;
            return;
        }
    }
    col = left;
    row = top;
}

void PickGameHex(const VRHCGame& game, int blockCol, int blockRow, int& col, int& row)
{
    const int left = blockCol * 2;
    const int top = blockRow * 2;
    const int offsets[3][2] = {{1, 0}, {0, 1}, {1, 1}};
    for (const auto& offset : offsets) {
        const MapCellRecord* cell = game.GetCell(left + offset[0], top + offset[1]);
        if (cell && TerrainKindOf(game, cell->terrainId) >= BUILDING_KIND_FIRST) {
            col = left + offset[0];
            row = top + offset[1];
            return;
        }
    }
    col = left;
    row = top;
}

void CountPreviewBuildings(const VRHCGame& game, const MapHeaderRecord& header, const uint8_t* cells,
                           BuildingCounts& out)
{
    out = BuildingCounts{};
    const int width = header.width;
    const int height = header.height;
    if (!cells || width <= 0 || height <= 0 || width * height > MAP_MAX_HEXES)
        return;
    for (int index = 0; index < width * height; ++index) {
        const uint8_t* cell = cells + static_cast<size_t>(index) * PREVIEW_CELL_SIZE;
        const int kind = TerrainKindOf(game, cell[0]);
        // Both indices are checked here, so a damaged cell is left out of the count instead of
        // writing outside the table.
        if (kind >= 0 && cell[1] < PREVIEW_OWNER_ROWS)
            ++out.count[cell[1]][kind];
    }
}

void CountGameBuildings(const VRHCGame& game, BuildingCounts& out)
{
    out = BuildingCounts{};
    for (const BuildingRecord& building : game.map.buildings) {
        const int kind = TerrainKindOf(game, building.terrainId);
        if (kind >= 0 && building.owner < PREVIEW_OWNER_ROWS)
            ++out.count[building.owner][kind];
    }
}

int SummaryRowValue(const BuildingCounts& counts, int row, int ownerByte)
{
    // Kind ranges, both ends included, in display order: 18 comes before 17. The last range ends
    // at 27, the highest column of the count table.
    static const struct {
        int first, last;
    } rows[SUMMARY_ROWS] = {{12, 12}, {13, 15}, {16, 16}, {18, 18}, {17, 17}, {19, 27}};
    if (row < 0 || row >= SUMMARY_ROWS || ownerByte < 0 || ownerByte >= PREVIEW_OWNER_ROWS)
        return 0;
    int sum = 0;
    for (int kind = rows[row].first; kind <= rows[row].last; ++kind)
        sum += counts.count[ownerByte][kind];
    return sum;
}

std::string FormatSummaryValue(int value, bool& red)
{
    // 999 is shown as it is; 1000 shows the same digits, so only the red flag tells them apart.
    red = value >= 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%3d", red ? 999 : value);
    return text;
}

int SummaryColumnX(int ownerByte)
{
    // Country 1 is at 38 and country 8 at 171; no owner takes the next place, 190, to the right of
    // all countries.
    return ownerByte == 0 ? 190 : 19 * ownerByte + 19;
}
