// Drawing shared by the briefing and debriefing booklets: the 640 x 480 canvas over its clean
// background, fitted pictures, banner texts, lines of body text and the briefing's map image.
#pragma once
#include "briefing_text.h"
#include <string>
#include <vector>
#include <windows.h>

class VRHCGame;
struct HexPoint;

inline constexpr int BOOKLET_WIDTH = 640;
inline constexpr int BOOKLET_HEIGHT = 480;

// A picture of the bmp folder; null when it cannot be read.
HBITMAP LoadBookletPicture(const char* fileName);
// A screen-compatible bitmap of the size, filled with the colour.
HBITMAP CreateFilledBitmap(int width, int height, COLORREF colour);
void FillBitmap(HBITMAP bitmap, int width, int height, COLORREF colour);
SIZE BitmapSize(HBITMAP bitmap);

// The page canvas and its clean copy. A missing background leaves a blank canvas of the booklet's
// size: nothing is ever drawn into a bitmap that does not exist.
class BookletCanvas {
public:
    explicit BookletCanvas(const char* backgroundFile);
    ~BookletCanvas();
    BookletCanvas(const BookletCanvas&) = delete;
    BookletCanvas& operator=(const BookletCanvas&) = delete;

    HDC Dc() const { return dc; }
    HBITMAP Bitmap() const { return canvas; }
    // Restores the rectangle from the clean copy (or from another clean picture).
    void Restore(int left, int top, int right, int bottom, HBITMAP from = nullptr);
    void RestoreAll(HBITMAP from = nullptr);
    void DrawPicture(HBITMAP picture, int x, int y);
    // The picture scaled by the fitting rule and centred in the 216 x 160 box at (x, y).
    void DrawFitted(HBITMAP picture, int x, int y);
    void DrawLines(const BriefingPage& page, size_t first, size_t count, int x, int y, int width, HFONT body,
                   HFONT heading);
    // Copies the update region to a window's DC.
    void Paint(HDC target, const RECT& area) const;
    HBITMAP Clean() const { return clean; }

private:
    HDC dc = nullptr;
    HBITMAP canvas = nullptr;
    HBITMAP clean = nullptr;
    HGDIOBJ previous = nullptr;
};

// The booklets' "ＭＳ ゴシック" fonts of their own sizes.
HFONT CreateGothicFont(int height, int weight);
// A bitmap of its own made from the picture, which is deleted; null for none.
class qfCBitmap;
HBITMAP TakePictureHandle(qfCBitmap* picture);

// The booklet messages both dialogs answer alike: painting from the canvas, dragging by any point,
// closing on WM_CLOSE or a right click (finish(0)), and the work-area clamp while moved. True when
// the message was answered.
struct WindowMessageRecord;
bool HandleBookletMessage(const BookletCanvas& canvas, HWND window, WindowMessageRecord& message,
                          void (*finish)(void* dialog, int value), void* dialog);

// Draws banner text twice: light grey in the shadow rectangle, then black in the front one.
void DrawBannerText(HDC dc, const char* text, HFONT font, RECT shadow, RECT front);

// The briefing's map: scale pixels per hex (1 over 96 hexes, else 2), every second hex over 128.
struct BriefingMapScale {
    int pixels;
    int step;
};
BriefingMapScale GetBriefingMapScale(int width, int height);
// The map of the running game drawn from the colour strips: row 1 of the terrain strip for the news,
// row 0 for the mission. Null for an empty map.
HBITMAP CreateBriefingMap(const VRHCGame& game, bool newsRow);
// The marker's top-left corner of a target hex on the map image, kept inside the image.
POINT BriefingMarker(const BriefingMapScale& scale, int col, int row, SIZE image);
// The grey of blink tick k: falls from 255 to 75 and back over 25 ticks.
int BlinkGrey(int tick);
