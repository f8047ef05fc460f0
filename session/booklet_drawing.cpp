// The booklets' canvas, pictures, banners, body text and map.
#include "booklet_drawing.h"
#include "bitmap.h"
#include "game.h"
#include "interface_graphics.h"
#include "dialog_helpers.h"
#include "map_preview.h"
#include "window.h"

// Draws booklet pages with GDI into an off-screen canvas, from which the window is then painted.
// BookletCanvas holds two bitmaps: clean is the background and is only read after construction,
// while canvas stays selected into dc for the object's whole life and receives the pictures and
// text. Restoring copies a piece of clean, or of another bitmap, over what was drawn there before.
// The functions that return an HBITMAP leave it to the caller to delete, and they return null on
// failure, which the drawing calls accept as nothing to draw.
HBITMAP LoadBookletPicture(const char* fileName)
{
    std::string path;
    BuildDataPath(path, fileName, DF_BMP);
    return static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

HBITMAP CreateFilledBitmap(int width, int height, COLORREF colour)
{
    // The screen's device context gives a colour bitmap; a fresh memory context would give a
    // monochrome one.
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    if (bitmap)
        FillBitmap(bitmap, width, height, colour);
    return bitmap;
}

// The bitmap must not be selected into another device context during the call, since it is
// selected into a temporary one here.
void FillBitmap(HBITMAP bitmap, int width, int height, COLORREF colour)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteDC(dc);
}

// A null or unreadable bitmap counts as 0 by 0.
SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info))
        return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

namespace {

// A null source leaves the target as it was, so a picture that failed to load needs no check by
// the caller.
void Blit(HDC target, int x, int y, int width, int height, HBITMAP source, int sourceX, int sourceY)
{
    if (!source)
        return;
    HDC dc = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(dc, source);
    BitBlt(target, x, y, width, height, dc, sourceX, sourceY, SRCCOPY);
    SelectObject(dc, old);
    DeleteDC(dc);
}

} // namespace

BookletCanvas::BookletCanvas(const char* backgroundFile)
{
    clean = LoadBookletPicture(backgroundFile);
    // Without the file a plain sheet in the canvas's own colour serves as background, so restoring
    // still works.
    if (!clean)
        clean = CreateFilledBitmap(BOOKLET_WIDTH, BOOKLET_HEIGHT, RGB(236, 232, 220));
    canvas = CreateFilledBitmap(BOOKLET_WIDTH, BOOKLET_HEIGHT, RGB(236, 232, 220));
    dc = CreateCompatibleDC(nullptr);
    // The context's first bitmap is kept because the destructor has to select it again.
    previous = SelectObject(dc, canvas);
    RestoreAll();
}

BookletCanvas::~BookletCanvas()
{
    // The order matters: a bitmap cannot be deleted while it is selected, so canvas is released
    // from dc first.
    SelectObject(dc, previous);
    DeleteDC(dc);
    if (canvas)
        DeleteObject(canvas);
    if (clean)
        DeleteObject(clean);
}

// Right and bottom are exclusive: 10, 20, 110, 60 copies 100 by 40 pixels. Source and target use
// the same coordinates, so from must be laid out like the whole page.
void BookletCanvas::Restore(int left, int top, int right, int bottom, HBITMAP from)
{
    Blit(dc, left, top, right - left, bottom - top, from ? from : clean, left, top);
}

void BookletCanvas::RestoreAll(HBITMAP from)
{
    Restore(0, 0, BOOKLET_WIDTH, BOOKLET_HEIGHT, from);
}

void BookletCanvas::DrawPicture(HBITMAP picture, int x, int y)
{
    const SIZE size = BitmapSize(picture);
    Blit(dc, x, y, size.cx, size.cy, picture, 0, 0);
}

void BookletCanvas::DrawFitted(HBITMAP picture, int x, int y)
{
    const SIZE size = BitmapSize(picture);
    const FittedSize fitted = FitPicture(size.cx, size.cy);
    if (fitted.width <= 0)
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture);
    // HALFTONE averages the source pixels when shrinking, where the default mode would drop whole
    // rows and columns.
    SetStretchBltMode(dc, HALFTONE);
    // Centres the picture in a frame of 216 by 160 at x, y: a fitted size of 200 by 100 starts 8
    // pixels right and 30 down.
    StretchBlt(dc, x + (216 - fitted.width) / 2, y + (160 - fitted.height) / 2, fitted.width, fitted.height, source, 0,
               0, size.cx, size.cy, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

void BookletCanvas::DrawLines(const BriefingPage& page, size_t first, size_t count, int x, int y, int width, HFONT body,
                              HFONT heading)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // A range that reaches past the page's end is cut short, so the caller may ask for more lines
    // than are left.
    for (size_t i = 0; i < count && first + i < page.size(); ++i) {
        const BriefingLine& line = page[first + i];
        // Lines are 20 pixels apart whatever their font: with y 40 the line at i 3 starts at 100.
        const int top = y + 20 * static_cast<int>(i);
        HGDIOBJ old = SelectObject(dc, line.heading ? heading : body);
        // DrawTextA clips to this box, so a heading shows no more than 80 pixels of its width.
        RECT box{x, top, x + (line.heading ? 80 : width), top + (line.heading ? 18 : 16)};
        DrawTextA(dc, line.text.c_str(), static_cast<int>(line.text.size()), &box, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
        SelectObject(dc, old);
    }
}

void BookletCanvas::Paint(HDC target, const RECT& area) const
{
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, dc, area.left, area.top,
           SRCCOPY);
}

// The grey shadow goes first so that the black text lies over it where the two overlap.
void DrawBannerText(HDC dc, const char* text, HFONT font, RECT shadow, RECT front)
{
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(222, 222, 222));
    DrawTextA(dc, text, -1, &shadow, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextA(dc, text, -1, &front, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
    SelectObject(dc, old);
}

// The longer side decides: up to 96 gives 2 and 1, from 97 to 128 gives 1 and 1, and above that 1
// and 2.
BriefingMapScale GetBriefingMapScale(int width, int height)
{
    return {width > 96 || height > 96 ? 1 : 2, width > 128 || height > 128 ? 2 : 1};
}

HBITMAP CreateBriefingMap(const VRHCGame& game, bool newsRow)
{
    const int width = game.GetMapWidth();
    const int height = game.GetMapHeight();
    if (width <= 0 || height <= 0 || width > MAP_MAX_SIDE || height > MAP_MAX_SIDE)
        return nullptr;
    const BriefingMapScale scale = GetBriefingMapScale(width, height);
    // The division drops an odd last column or row: 129 hexes at step 2 make 64 blocks.
    const int columns = width / scale.step;
    const int rows = height / scale.step;
    // Hexes skipped in the loop, for want of a cell or a terrain kind, keep this black.
    HBITMAP image = CreateFilledBitmap(columns * scale.pixels, rows * scale.pixels, RGB(0, 0, 0));
    if (!image)
        return nullptr;
    qfCBitmap* terrainStrip = game.GetInterfaceBitmap(scale.pixels == 1 ? IB_HQ1 : IB_HQ2);
    qfCBitmap* ownerStrip = game.GetInterfaceBitmap(scale.pixels == 1 ? IB_HQC1 : IB_HQC2);
    HDC target = CreateCompatibleDC(nullptr);
    HGDIOBJ oldTarget = SelectObject(target, image);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            int hexCol = col * scale.step;
            int hexRow = row * scale.step;
            // One pixel block stands for two by two hexes here, and hexCol and hexRow may move to
            // another hex of that block.
            if (scale.step == 2)
                PickGameHex(game, col, row, hexCol, hexRow);
            const MapCellRecord* cell = game.GetCell(hexCol, hexRow);
            if (!cell)
                continue;
            const int kind = TerrainKindOf(game, cell->terrainId);
            const int x = col * scale.pixels;
            const int y = row * scale.pixels;
            if (kind < 0)
                continue;
            if (kind < BUILDING_KIND_FIRST) {
                const TerrainRecord* terrain = game.GetTerrain(cell->terrainId);
                // Pictures lie side by side in the strip, with the news version one row below:
                // picture 5 at 2 pixels is read from x 10, and from y 2 for newsRow.
                if (terrainStrip && terrain)
                    Blit(target, x, y, scale.pixels, scale.pixels, terrainStrip->GetHandle(), terrain->picture * scale.pixels,
                         newsRow ? scale.pixels : 0);
                continue;
            }
            // A building takes its owner's colour only when a halved block found it among its right,
            // lower and lower-right hexes; any other building shows the no-owner colour.
            int owner = 8;
            const bool foundBeside = scale.step == 2 && (hexCol != col * 2 || hexRow != row * 2);
            // Owners 1 to 8 become strip columns 0 to 7; any other value keeps column 8.
            if (const BuildingRecord* building = foundBeside ? game.GetBuildingAt(hexCol, hexRow) : nullptr)
                if (building->owner >= 1 && building->owner <= 8)
                    owner = building->owner - 1;
            if (ownerStrip)
                Blit(target, x, y, scale.pixels, scale.pixels, ownerStrip->GetHandle(), owner * scale.pixels, 0);
        }
    // The image must be deselected before the caller can select it into a context of its own.
    SelectObject(target, oldTarget);
    DeleteDC(target);
    return image;
}

// The marker starts two pixels left of and above the hex's place, clamped to the image. With 1
// pixel and step 2, column 200 gives 98; column 0 would give -2 and becomes 0.
POINT BriefingMarker(const BriefingMapScale& scale, int col, int row, SIZE image)
{
    auto clamp = [](int value, int size) { return value < 0 ? 0 : value >= size ? size - 3 : value; };
    return {clamp(scale.pixels * col / scale.step - 2, image.cx), clamp(scale.pixels * row / scale.step - 2, image.cy)};
}

// For ticks from 0 up the grey falls from 255 to 75 at b 12, then rises from 90 at b 13 back to
// 255 at b 24, in steps of 15, and repeats every 25 ticks.
int BlinkGrey(int tick)
{
    const int b = tick % 25;
    return ((b > 12 ? 3 * b - 21 : 51 - 3 * b) * 5) & 255;
}

HFONT CreateGothicFont(int height, int weight)
{
    // The negative height asks for the character height without the internal leading. The caller
    // deletes the font.
    return CreateFontA(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック");
}

HBITMAP TakePictureHandle(qfCBitmap* picture)
{
    if (!picture)
        return nullptr;
    // Copied before the object is deleted, so the returned handle does not depend on it. The
    // function takes over picture, which the caller must not use afterwards.
    HBITMAP handle = static_cast<HBITMAP>(CopyImage(picture->GetHandle(), IMAGE_BITMAP, 0, 0, 0));
    delete picture;
    return handle;
}

// True means the message was handled and its result set here; other messages get the answer of
// ClampMoving. Each way of closing calls finish with 0.
bool HandleBookletMessage(const BookletCanvas& canvas, HWND window, WindowMessageRecord& message,
                          void (*finish)(void* dialog, int value), void* dialog)
{
    switch (message.msg) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        canvas.Paint(dc, paint.rcPaint);
        EndPaint(window, &paint);
        message.result = 0;
        return true;
    }
    case WM_ERASEBKGND: {
        RECT area{};
        // Only the part that Windows wants erased is copied from the canvas.
        GetClipBox(reinterpret_cast<HDC>(message.wParam), &area);
        canvas.Paint(reinterpret_cast<HDC>(message.wParam), area);
        message.result = 1;
        return true;
    }
    case WM_NCRBUTTONDOWN:
        // The whole face is a caption: its right button would start the system menu's tracking.
        message.result = 0;
        return true;
    case WM_CLOSE:
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_CONTEXTMENU:
        finish(dialog, 0);
        message.result = 0;
        return true;
    case WM_NCHITTEST:
        // Calling every point a caption lets the window be dragged anywhere. Mouse clicks then
        // arrive as non-client messages, which is why WM_NCRBUTTONUP is handled beside
        // WM_RBUTTONUP.
        message.result = HTCAPTION;
        return true;
    default:
        return ClampMoving(message);
    }
}
