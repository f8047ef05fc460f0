// Drawing helpers of the result window's pages: the back buffer's DC and GDI copies of bitmaps.
#pragma once
#include <windows.h>

class VRHCResultDirectDraw;

inline constexpr COLORREF RESULT_WHITE = RGB(255, 255, 255);
inline constexpr int RESULT_FONT_16 = 2;
inline constexpr int RESULT_FONT_14 = 4;
inline constexpr int RESULT_FONT_12 = 6;

void CopyBitmap(HDC target, int x, int y, HBITMAP source, const RECT& part);
// The part with the colour left out.
void CopyBitmapKeyed(HDC target, int x, int y, HBITMAP source, const RECT& part, COLORREF key);
void DrawLine(HDC dc, int x0, int y0, int x1, int y1);
void DrawOneLine(HDC dc, const char* text, RECT area, UINT format);

// A DC of the back buffer (-1) or of a surface for one drawing: white text on a transparent
// background in the font, a white pen. Get() is null when the device has none to give.
class ResultDc {
public:
    ResultDc(VRHCResultDirectDraw* device, int surface, HFONT font);
    ~ResultDc();
    ResultDc(const ResultDc&) = delete;
    ResultDc& operator=(const ResultDc&) = delete;
    HDC Get() const { return dc; }

private:
    VRHCResultDirectDraw* device;
    int surface;
    HDC dc = nullptr;
    HGDIOBJ oldFont = nullptr;
    HPEN pen = nullptr;
    HGDIOBJ oldPen = nullptr;
};
