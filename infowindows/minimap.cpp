/*
 * Turns the hex map into a small picture and back. The layout picks a pixel scale and a sampling
 * step from the map's size; the pixel choice then decides whether a point shows a country's colour
 * or the terrain's picture. The frame and the click conversion use the same scale and step in
 * opposite directions, so both must be given the layout the map was drawn with.
 */
#include "minimap.h"
#include "game.h"
#include <algorithm>
#include <vector>

MinimapLayout ComputeMinimapLayout(int columns, int rows)
{
    MinimapLayout layout;
    if (columns <= 0 || rows <= 0)
        return layout;
    // A map of 64 by 64 or less is doubled to fill up to 128 pixels.
    layout.scale = columns <= 64 && rows <= 64 ? 2 : 1;
    int w = columns;
    int h = rows;
    // If either side exceeds 128, both are halved to keep the proportions: 200 by 150 becomes 100
    // by 75. An odd last column or row is dropped.
    if (columns > 128 || rows > 128) {
        w = columns / 2;
        h = rows / 2;
        layout.step = 2;
    }
    layout.width = w * layout.scale;
    layout.height = h * layout.scale;
    layout.left = (MINIMAP_AREA_SIZE - layout.width) / 2 + MINIMAP_AREA_LEFT;
    layout.top = (MINIMAP_AREA_SIZE - layout.height) / 2 + MINIMAP_AREA_TOP;
    return layout;
}

// A special terrain on the cell's object takes precedence; without one, the cell's effective
// terrain is used.
const TerrainRecord* GetShownTerrain(const VRHCGame& game, int col, int row)
{
    const int object = game.GetCellObjectIndex(col, row);
    if (object > 0)
        if (const TerrainRecord* special = game.GetTerrain(game.GetSpecialTerrainIndex(object)))
            return special;
    return game.GetEffectiveTerrain(col, row);
}

MinimapPixel ChooseMinimapPixel(const VRHCGame& game, int col, int row, int step, int mode, int viewer)
{
    // At step 2 a pixel stands for a block of four hexes; at step 1 only the first offset is used.
    const int blockSize = step == 2 ? 4 : 1;
    const int offsets[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Troops come before buildings, and only those the viewer may see count, so hidden ones do not
    // show through.
    if (mode == 2 && viewer >= 0 && viewer < 8) {
        std::vector<TroopRef> troops;
        for (int i = 0; i < blockSize; ++i) {
            troops.clear();
            game.GetHexTroops(col + offsets[i][0], row + offsets[i][1], troops);
            for (const TroopRef& troop : troops)
                if (game.IsTroopVisibleTo(viewer, troop.code, troop.slot))
                    return {true, troop.country};
        }
    }
    for (int i = 0; i < blockSize; ++i) {
        const int c = col + offsets[i][0];
        const int r = row + offsets[i][1];
        const BuildingRecord* building = game.GetBuildingAt(c, r);
        if (!building)
            continue;
        const TerrainRecord* terrain = GetShownTerrain(game, c, r);
        if (terrain && terrain->kind > 11) {
            // This mode gives buildings the neutral index 8 instead of revealing their owner.
            if (mode == 2)
                return {true, 8};
            const int owner = building->owner - 1;   // stored as country + 1
            return {true, owner >= 0 && owner < 8 ? owner : 8};
        }
        // The first hex with a building settles the search, even if its terrain kind is too low
        // for a country colour.
        break;
    }
    const TerrainRecord* terrain = GetShownTerrain(game, col, row);
    return {false, terrain ? terrain->picture : 0};
}

bool ComputeMinimapFrame(const MinimapLayout& layout, int originCol, int originRow, int visibleCols,
                         int visibleRows, int mapCols, int mapRows, MinimapFrame& frame)
{
    if (layout.width <= 0 || (visibleCols >= mapCols && visibleRows >= mapRows))
        return false;
    const int k = layout.step;
    const int s = layout.scale;
    frame.left = std::max(0, s * originCol / k);
    frame.top = std::max(0, s * originRow / k);
    // Rounds up, so at scale 1 and step 2 a view of 25 columns takes 13 pixels, then trims to the
    // picture's edge.
    frame.width = std::min((s * visibleCols + k - 1) / k, layout.width - frame.left);
    frame.height = std::min((s * visibleRows + k - 1) / k, layout.height - frame.top);
    return frame.width > 0 && frame.height > 0;
}

void MinimapPointToOrigin(const MinimapLayout& layout, int x, int y, int visibleCols, int visibleRows,
                          int mapCols, int mapRows, int& col, int& row)
{
    const int k = layout.step;
    const int s = layout.scale;
    col = k * (x - layout.left) / s - visibleCols / 2;
    row = k * (y - layout.top) / s - visibleRows / 2;
    // Centres the view on the point, then clamps it to the map. The outer max wins when the view
    // is larger than the map, giving 0 rather than a negative origin.
    col = std::max(0, std::min(col, mapCols - visibleCols));
    row = std::max(0, std::min(row, mapRows - visibleRows));
}
