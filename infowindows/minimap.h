// The information panel's minimap: how the map fits its 128 x 128 area, which palette column a pixel
// takes, where the view frame lies and which view origin a point of the minimap stands for.
#pragma once

class VRHCGame;
struct TerrainRecord;

// The terrain a hex shows: the special terrain of its map-cell object when it has one, else its own.
const TerrainRecord* GetShownTerrain(const VRHCGame& game, int col, int row);

inline constexpr int MINIMAP_AREA_LEFT = 8;
inline constexpr int MINIMAP_AREA_TOP = 8;
inline constexpr int MINIMAP_AREA_SIZE = 128;

struct MinimapLayout {
    int scale = 1;    // pixels per sampled hex
    int step = 1;     // 2 when each pixel stands for a block of 2 x 2 hexes
    int width = 0;    // image size in pixels
    int height = 0;
    int left = 0;     // image position in the panel
    int top = 0;
    bool Contains(int x, int y) const { return x >= left && y >= top && x < left + width && y < top + height; }
};

// A map of columns x rows (0 x 0: no map, an empty layout).
MinimapLayout ComputeMinimapLayout(int columns, int rows);

// The colour of one minimap pixel: a column of the terrain palette or of the side palette.
struct MinimapPixel {
    bool side = false;
    int column = 0;
};
// The pixel of the block whose first hex is (col, row), in mode 0, 1 or 2, seen by the viewpoint country.
MinimapPixel ChooseMinimapPixel(const VRHCGame& game, int col, int row, int step, int mode, int viewer);

// The frame of the view (origin, visible hexes) on the image; false when the view shows the whole map.
struct MinimapFrame {
    int left = 0, top = 0, width = 0, height = 0;
};
bool ComputeMinimapFrame(const MinimapLayout& layout, int originCol, int originRow, int visibleCols,
                         int visibleRows, int mapCols, int mapRows, MinimapFrame& frame);

// The view origin that centres the view on panel point (x, y), kept inside the map.
void MinimapPointToOrigin(const MinimapLayout& layout, int x, int y, int visibleCols, int visibleRows,
                          int mapCols, int mapRows, int& col, int& row);
