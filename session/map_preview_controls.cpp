// The thumbnail and building summary controls: rendering from the colour strips and the counts.
#include "map_preview_controls.h"
#include "bitmap.h"
#include "game.h"
#include "interface_graphics.h"
#include "booklet_drawing.h"
#include "map_preview.h"

namespace {

// Shows a map as a small picture and as a table of building counts, each drawn into a bitmap that
// its control holds. The map comes either from the running game or from a preview header with its
// cells. A caller sets the source, for the thumbnail also the data flag and the mode, and then
// calls Refresh, which runs Paint and invalidates the window. The redraw that follows ends in
// OnDrawItem, which reads no map data, so setting a source or a mode changes nothing on screen by
// itself.
constexpr int SUMMARY_WIDTH = 209;
constexpr int SUMMARY_HEIGHT = 121;
// Seven rows of 15 pixels and a closing line make 106, as the label column of 37, nine columns of
// 19 and a closing line make the width of 209. The control is 15 pixels taller than this picture,
// and OnDrawItem does not paint that strip.
constexpr int SUMMARY_IMAGE_HEIGHT = 106;

// Copies without scaling to the top left corner of the item's rectangle. The image stays the
// caller's; only the temporary DC is deleted.
void CopyImageTo(HBITMAP image, DRAWITEMSTRUCT* item, int width, int height)
{
    if (!image || !item)
        return;
    HDC source = CreateCompatibleDC(item->hDC);
    HGDIOBJ old = SelectObject(source, image);
    BitBlt(item->hDC, item->rcItem.left, item->rcItem.top, width, height, source, 0, 0, SRCCOPY);
    // The image must leave this DC before the next paint, because GDI lets a bitmap be selected
    // into only one DC at a time.
    SelectObject(source, old);
    DeleteDC(source);
}

// Gives null for a slot without a bitmap, so the callers test the result before they blit.
HBITMAP StripHandle(const VRHCGame& game, int slot)
{
    qfCBitmap* strip = game.GetInterfaceBitmap(slot);
    return strip ? strip->GetHandle() : nullptr;
}

} // namespace

// ---- the shared base ----

VRHCMapPreviewControl::VRHCMapPreviewControl(qfCWindow* owner, int controlId, int left, int top, int width, int height,
                                             int pictureHeight, VRHCGame& game)
    : qfCControl("Button", owner, controlId, BS_OWNERDRAW), game(game), imageWidth(width), imageHeight(pictureHeight)
{
    CreateAt({left, top, width, height});
    // A disabled button takes neither focus nor clicks, so the control serves as a picture only.
    EnableWindow(handle, FALSE);
    // The bitmap may be lower than the control, hence the separate picture height. Later code
    // tests the handle before it draws.
    image = CreateFilledBitmap(width, pictureHeight, RGB(0, 0, 0));
}

VRHCMapPreviewControl::~VRHCMapPreviewControl()
{
    if (image)
        DeleteObject(image);
}

// Drops the preview pointers as well, so a buffer the caller frees afterwards is no longer
// referred to here.
void VRHCMapPreviewControl::SetGameSource()
{
    fromGame = true;
    header = nullptr;
    cells = nullptr;
}

// Keeps the pointers without copying the data. Header and cells must stay valid for as long as
// Paint may run with this source.
void VRHCMapPreviewControl::SetPreviewSource(const MapHeaderRecord* mapHeader, const uint8_t* previewCells)
{
    fromGame = false;
    header = mapHeader;
    cells = previewCells;
}

void VRHCMapPreviewControl::OnDrawItem(DRAWITEMSTRUCT* item)
{
    CopyImageTo(image, item, imageWidth, imageHeight);
}

// ---- thumbnail ----

VRHCMapThumbnail::VRHCMapThumbnail(qfCWindow* owner, int controlId, int left, int top, VRHCGame& game)
    : VRHCMapPreviewControl(owner, controlId, left, top, THUMBNAIL_SIZE, THUMBNAIL_SIZE, THUMBNAIL_SIZE, game)
{
    Clear();
}

// Blackens the bitmap only; the screen follows at the next redraw. Paint relies on this for the
// blocks it skips and for its early returns.
void VRHCMapThumbnail::Clear()
{
    if (image)
        FillBitmap(image, THUMBNAIL_SIZE, THUMBNAIL_SIZE, RGB(0, 0, 0));
}

void VRHCMapThumbnail::Refresh()
{
    Paint();
    if (handle)
        InvalidateRect(handle, nullptr, FALSE);
}

// Draws one square block of the given pixel size. Kinds below BUILDING_KIND_FIRST take their
// colour from the terrain strip, the others from the owner strip. A negative kind, a missing strip
// or terrain record, or a building kind without an owner column leaves the block black.
void VRHCMapThumbnail::DrawBlock(HDC target, HDC strips, int x, int y, int terrainRow, int kind, int ownerColumn,
                                 int pixels)
{
    if (kind < 0)
        return;
    if (kind < BUILDING_KIND_FIRST) {
        const TerrainRecord* terrain = game.GetTerrain(terrainRow);
        HBITMAP strip = StripHandle(game, pixels == 1 ? IB_HQ1 : IB_HQ2);
        if (!terrain || !strip)
            return;
        HGDIOBJ old = SelectObject(strips, strip);
        // The picture number selects the column and mode 1 the second row of the strip. Picture 5
        // at 2 pixels is read from x 10, and from y 2 in mode 1 or y 0 otherwise.
        BitBlt(target, x, y, pixels, pixels, strips, terrain->picture * pixels, mode == 1 ? pixels : 0, SRCCOPY);
        SelectObject(strips, old);
        return;
    }
    if (ownerColumn < 0)
        return;
    HBITMAP strip = StripHandle(game, pixels == 1 ? IB_HQC1 : IB_HQC2);
    if (!strip)
        return;
    HGDIOBJ old = SelectObject(strips, strip);
    BitBlt(target, x, y, pixels, pixels, strips, ownerColumn * pixels, 0, SRCCOPY);
    SelectObject(strips, old);
}

void VRHCMapThumbnail::Paint()
{
    Clear();
    if (!hasData || !image)
        return;
    const int width = fromGame ? game.GetMapWidth() : (header ? header->width : 0);
    const int height = fromGame ? game.GetMapHeight() : (header ? header->height : 0);
    // The soundness check has to come before the loop, which reads the preview cells through the
    // view without further tests.
    if (!fromGame && (!header || !IsPreviewSound(game, *header, cells)))
        return;
    const ThumbnailLayout layout = ComputeThumbnailLayout(width, height, !fromGame);
    if (layout.columns == 0)
        return;
    HDC target = CreateCompatibleDC(nullptr);
    HDC strips = CreateCompatibleDC(nullptr);
    HGDIOBJ oldTarget = SelectObject(target, image);
    const PreviewCellView view{cells, width, height};
    for (int blockRow = 0; blockRow < layout.rows; ++blockRow) {
        for (int blockCol = 0; blockCol < layout.columns; ++blockCol) {
            int col = blockCol;
            int row = blockRow;
            // At step 2 there are fewer blocks than hexes, so a picker chooses the hex that stands
            // for the block. Otherwise block and hex coordinates are the same.
            if (layout.step == 2) {
                if (fromGame)
                    PickGameHex(game, blockCol, blockRow, col, row);
                else
                    PickPreviewHex(game, view, blockCol, blockRow, col, row);
            }
            int terrainRow = 0;
            int ownerColumn = -1;
            if (fromGame) {
                const MapCellRecord* cell = game.GetCell(col, row);
                if (!cell)
                    continue;
                terrainRow = cell->terrainId;
                // A value in the low six bits of the overlay replaces the terrain row: object 1
                // gives row 15, object 2 row 26, anything else row 14.
                if (cell->overlay & 0x3F) {
                    const int object = game.GetCellObjectIndex(col, row);
                    terrainRow = object == 1 ? 15 : object == 2 ? 26 : 14;
                }
                const BuildingRecord* building = game.GetBuildingAt(col, row);
                // Owners 1 to 8 become columns 0 to 7 and any other value column 8. Without a
                // building the column stays -1.
                if (building)
                    ownerColumn = building->owner >= 1 && building->owner <= 8 ? building->owner - 1 : 8;
            } else {
                const uint8_t* cell = view.At(col, row);
                terrainRow = PreviewTerrainRow(cell);
                // Byte 1 of the cell holds the owner counted from 1: a 3 gives column 2, and 0
                // gives column 8.
                ownerColumn = cell[1] == 0 ? 8 : cell[1] - 1;
            }
            DrawBlock(target, strips, layout.x0 + blockCol * layout.pixels, layout.y0 + blockRow * layout.pixels,
                      terrainRow, TerrainKindOf(game, terrainRow), ownerColumn, layout.pixels);
        }
    }
    SelectObject(target, oldTarget);
    DeleteDC(strips);
    DeleteDC(target);
}

// ---- building summary ----

VRHCMapBuildingSummary::VRHCMapBuildingSummary(qfCWindow* owner, int controlId, int left, int top, VRHCGame& game)
    : VRHCMapPreviewControl(owner, controlId, left, top, SUMMARY_WIDTH, SUMMARY_HEIGHT, SUMMARY_IMAGE_HEIGHT, game)
{
    DrawGrid();
}

// Draws the fixed parts once, from the constructor: lines, row labels and header marks. Clear and
// Paint work inside the value cells afterwards and count on this grid being there.
void VRHCMapBuildingSummary::DrawGrid()
{
    if (!image)
        return;
    FillBitmap(image, SUMMARY_WIDTH, SUMMARY_IMAGE_HEIGHT, RGB(255, 255, 255));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, image);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    const int columns[] = {0, 37, 56, 75, 94, 113, 132, 151, 170, 189, 208};
    for (int x : columns) {
        MoveToEx(dc, x, 0, nullptr);
        // LineTo leaves out its end point, so 106 and the 209 below lie one past the last pixel.
        LineTo(dc, x, 106);
    }
    for (int y = 0; y <= 105; y += 15) {
        MoveToEx(dc, 0, y, nullptr);
        LineTo(dc, 209, y);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(6));
    static const char* const labels[SUMMARY_ROWS] = {"首 都", "都 市", "空 港", "工 場", "港", "施 設"};
    for (int i = 0; i < SUMMARY_ROWS; ++i) {
        // The bottom line of the label's row. Row 0 ends at 30, below the header row, so its label
        // box runs from 16 to 30.
        const int y = 30 + 15 * i;
        RECT box{1, y - 14, 37, y};
        DrawTextA(dc, labels[i], -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    SelectObject(dc, oldFont);
    std::string marks;
    VRHCGame::BuildDataPath(marks, "cmark18_14.bmp", DF_BMP);
    HBITMAP markSheet = static_cast<HBITMAP>(LoadImageA(nullptr, marks.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    // Without the mark file the header row simply stays white. Mark 8 is read from x 144 and lands
    // at x 190, just before the closing line at 208.
    if (markSheet) {
        HDC source = CreateCompatibleDC(nullptr);
        HGDIOBJ oldSource = SelectObject(source, markSheet);
        for (int i = 0; i <= 8; ++i)
            BitBlt(dc, 38 + 19 * i, 1, 18, 14, source, 18 * i, 0, SRCCOPY);
        SelectObject(source, oldSource);
        DeleteDC(source);
        DeleteObject(markSheet);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, old);
    DeleteDC(dc);
}

// Whitens the value cells one by one instead of the whole bitmap, which would wipe out the grid
// and the labels.
void VRHCMapBuildingSummary::Clear()
{
    if (!image)
        return;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, image);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    for (int row = 0; row < SUMMARY_ROWS; ++row)
        for (int owner = 0; owner < PREVIEW_OWNER_ROWS; ++owner) {
            const int x = SummaryColumnX(owner);
            const int y = 16 + 15 * row;
            RECT box{x, y, x + 17, y + 13};
            FillRect(dc, &box, white);
        }
    SelectObject(dc, old);
    DeleteDC(dc);
}

void VRHCMapBuildingSummary::Paint()
{
    // Clearing first removes the old numbers, since the text is drawn with a transparent
    // background. It also leaves an empty table when the preview is missing or fails its check.
    Clear();
    if (!image)
        return;
    BuildingCounts counts;
    if (fromGame)
        CountGameBuildings(game, counts);
    else if (header && IsPreviewSound(game, *header, cells))
        CountPreviewBuildings(game, *header, cells, counts);
    else
        return;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, image);
    HGDIOBJ oldFont = SelectObject(dc, game.GetFont(6));
    SetBkMode(dc, TRANSPARENT);
    for (int row = 0; row < SUMMARY_ROWS; ++row)
        for (int owner = 0; owner < PREVIEW_OWNER_ROWS; ++owner) {
            bool red = false;
            // This call also sets the red flag, so it must run before the text colour is chosen.
            const std::string text = FormatSummaryValue(SummaryRowValue(counts, row, owner), red);
            const int x = SummaryColumnX(owner);
            const int y = 16 + 15 * row;
            SetTextColor(dc, red ? RGB(255, 0, 0) : RGB(0, 0, 0));
            RECT box{x, y, x + 18, y + 14};
            DrawTextA(dc, text.c_str(), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    SelectObject(dc, oldFont);
    SelectObject(dc, old);
    DeleteDC(dc);
}

void VRHCMapBuildingSummary::Refresh()
{
    Paint();
    if (handle)
        InvalidateRect(handle, nullptr, FALSE);
}
