// The map preview shared by the thumbnail, the building summary and the briefing map: how a map is
// scaled into its box, which hex a halved block shows, and the building counts by owner and kind.
// Pure functions over the game's catalogue and a map header with its 22-byte preview cells.
#pragma once
#include <cstdint>
#include <string>

class VRHCGame;
struct MapHeaderRecord;

inline constexpr int THUMBNAIL_SIZE = 144;
inline constexpr int PREVIEW_CELL_SIZE = 22;
inline constexpr int PREVIEW_OWNER_ROWS = 9;   // owner byte 0 (none) and countries 1..8
inline constexpr int PREVIEW_KINDS = 28;
inline constexpr int BUILDING_KIND_FIRST = 12;

// How n x m blocks of e x e pixels lie in the 144 x 144 box; columns 0 draws nothing.
struct ThumbnailLayout {
    int pixels = 0;    // e: 1 or 2
    int step = 1;      // 2 when every second column and row is shown
    int columns = 0;
    int rows = 0;
    int x0 = 0;
    int y0 = 0;
};

// The running game decides the pixel size on the whole map, a file preview on the halved one.
ThumbnailLayout ComputeThumbnailLayout(int width, int height, bool fromFile);

// One 22-byte preview cell: byte 0 terrain, byte 1 owner + 1, byte 5 the object bits.
struct PreviewCellView {
    const uint8_t* cells = nullptr;
    int width = 0;
    int height = 0;
    const uint8_t* At(int col, int row) const
    {
        return cells + (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)) *
                           PREVIEW_CELL_SIZE;
    }
};

// The terrain row a preview cell is drawn with: a bridge object shows as terrain 15, 26 or 14.
int PreviewTerrainRow(const uint8_t* cell);
// The terrain kind of a terrain row, -1 when the catalogue has no such row or its kind is out of range.
int TerrainKindOf(const VRHCGame& game, int terrainRow);

// Whether a preview can be drawn without reading outside its tables: a size of 1..256 each way within
// 65536 hexes, every cell's terrain known with a kind below 28, every owner byte 0..8.
bool IsPreviewSound(const VRHCGame& game, const MapHeaderRecord& header, const uint8_t* cells);

// The hex a block of a halved preview stands for (top-left, right, lower, lower-right by kind).
void PickPreviewHex(const VRHCGame& game, const PreviewCellView& view, int blockCol, int blockRow, int& col, int& row);
// The same for the running game: the first building kind among right, lower and lower-right, else top-left.
void PickGameHex(const VRHCGame& game, int blockCol, int blockRow, int& col, int& row);

// count[owner byte][kind], over the preview's hexes or the game's buildings; damaged values are skipped.
struct BuildingCounts {
    int count[PREVIEW_OWNER_ROWS][PREVIEW_KINDS] = {};
};
void CountPreviewBuildings(const VRHCGame& game, const MapHeaderRecord& header, const uint8_t* cells,
                           BuildingCounts& out);
void CountGameBuildings(const VRHCGame& game, BuildingCounts& out);

inline constexpr int SUMMARY_ROWS = 6;
// The summary's value of a row (0 capitals .. 5 facilities) for one owner byte.
int SummaryRowValue(const BuildingCounts& counts, int row, int ownerByte);
// "%3d", or "999" in red from 1000 up.
std::string FormatSummaryValue(int value, bool& red);
// The summary column of an owner byte: 19 b + 19 for countries, 190 for no owner.
int SummaryColumnX(int ownerByte);
