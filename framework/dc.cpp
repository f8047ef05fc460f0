// Device-context owners and drawing operations.
#include "dc.h"
#include "palette.h"

// Wraps device contexts and draws bitmaps, lines, rectangles and text on them. Each handle enters
// through the base constructor or Attach, and both select the shared palette when this flag is on.
// The derived classes obtain their DC in the constructor and give it back in the destructor with
// the matching call, while the base leaves the handle alone. Drawing operations put back the
// objects and colours they select, so a borrowed DC keeps its state.
bool paletteMode = false;

qfCDC::qfCDC(HDC dc) : hdc(dc)
{
    SelectSharedPalette();
}

void qfCDC::Attach(HDC dc)
{
    hdc = dc;
    SelectSharedPalette();
}

void qfCDC::SelectSharedPalette()
{
    if (paletteMode && hdc && sharedPalette && sharedPalette->handle) {
        SelectPalette(hdc, static_cast<HPALETTE>(sharedPalette->handle), FALSE);
        RealizePalette(hdc);
    }
}

void CopyBitmapRect(HBITMAP target, int x, int y, HBITMAP source, int sourceX, int sourceY, int width, int height)
{
    if (!target || !source)
        return;
    HDC to = CreateCompatibleDC(nullptr);
    HDC from = CreateCompatibleDC(nullptr);
    HGDIOBJ oldTo = SelectObject(to, target);
    HGDIOBJ oldFrom = SelectObject(from, source);
    BitBlt(to, x, y, width, height, from, sourceX, sourceY, SRCCOPY);
    // The old bitmaps go back before the DCs are deleted. A bitmap can be selected into only one
    // DC at a time, so leaving one selected would block its next use.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
}

BOOL qfCDC::DrawBitmap(int x, int y, HBITMAP bitmap, const RECT& source)
{
    HDC memory = CreateCompatibleDC(hdc);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(hdc, x, y, source.right - source.left, source.bottom - source.top, memory, source.left, source.top,
           SRCCOPY);
    SelectObject(memory, previous);
    return DeleteDC(memory);
}

BOOL qfCDC::StretchBitmap(const RECT& destination, HBITMAP bitmap, const RECT& source)
{
    HDC memory = CreateCompatibleDC(hdc);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    StretchBlt(hdc, destination.left, destination.top, destination.right - destination.left,
               destination.bottom - destination.top, memory, source.left, source.top, source.right - source.left,
               source.bottom - source.top, SRCCOPY);
    SelectObject(memory, previous);
    return DeleteDC(memory);
}

BOOL qfCDC::DrawBitmapTransparent(int x, int y, HBITMAP bitmap, const RECT& source, COLORREF key)
{
    const int w = source.right - source.left;
    const int h = source.bottom - source.top;
    HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
    HDC maskDC = CreateCompatibleDC(hdc);
    HDC sourceDC = CreateCompatibleDC(hdc);
    HGDIOBJ previousMask = SelectObject(maskDC, mask);
    HGDIOBJ previousSource = SelectObject(sourceDC, bitmap);

    // The mask's 1 bits (key pixels) become white and its 0 bits black when it is ANDed onto this DC.
    COLORREF previousText = SetTextColor(hdc, QF_DEFAULT_KEY);
    COLORREF previousBack = SetBkColor(hdc, RGB(255, 255, 255));
    // When a colour bitmap is copied to a monochrome one, pixels equal to the source DC's
    // background colour become 1 and all others 0. Setting the background to the key therefore
    // makes the copy below build the mask.
    COLORREF previousSourceBack = SetBkColor(sourceDC, key);
    BitBlt(maskDC, 0, 0, w, h, sourceDC, source.left, source.top, SRCCOPY);

    DWORD last = SRCPAINT;
    // The default key is black, so key pixels add nothing and a mask followed by OR is enough.
    // Another key needs XOR, AND, XOR: with destination 12 and source 34 (hex), the first XOR
    // gives 26. Under a white mask bit 26 stays and the second XOR restores 12; under a black one
    // it becomes 0 and the XOR gives 34.
    if (key != QF_DEFAULT_KEY) {
        BitBlt(hdc, x, y, w, h, sourceDC, source.left, source.top, SRCINVERT);
        last = SRCINVERT;
    }
    BitBlt(hdc, x, y, w, h, maskDC, 0, 0, SRCAND);
    BitBlt(hdc, x, y, w, h, sourceDC, source.left, source.top, last);

    SetTextColor(hdc, previousText);
    SetBkColor(hdc, previousBack);
    SetBkColor(sourceDC, previousSourceBack);
    SelectObject(maskDC, previousMask);
    SelectObject(sourceDC, previousSource);
    DeleteDC(maskDC);
    BOOL done = DeleteDC(sourceDC);
    // The mask can be deleted only now, since a bitmap still selected into a DC cannot be.
    DeleteObject(mask);
    return done;
}

void qfCDC::DrawRaisedEdge(RECT& rect)
{
    DrawEdge(hdc, &rect, EDGE_RAISED, BF_RECT);
}

void qfCDC::DrawSunkenEdge(RECT& rect)
{
    DrawEdge(hdc, &rect, EDGE_SUNKEN, BF_RECT);
}

void qfCDC::DrawLine(int x1, int y1, int x2, int y2, COLORREF color, HPEN pen)
{
    HPEN ownPen = nullptr;
    // A pen passed in stays the caller's and sets the line's look; color then applies only to the
    // end pixel.
    if (!pen)
        pen = ownPen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ previous = SelectObject(hdc, pen);
    POINT points[2] = {{x1, y1}, {x2, y2}};
    // Polyline leaves out its last point, so that pixel is set separately.
    Polyline(hdc, points, 2);
    ::SetPixel(hdc, x2, y2, color);
    SelectObject(hdc, previous);
    if (ownPen)
        DeleteObject(ownPen);
}

void qfCDC::FrameRectangle(int left, int top, int right, int bottom, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    // FrameRect excludes the right and bottom edges, hence the added 1: left 0 and right 9 cover
    // ten pixels.
    RECT rect{left, top, right + 1, bottom + 1};
    FrameRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void qfCDC::FillRectangle(int left, int top, int right, int bottom, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    RECT rect{left, top, right + 1, bottom + 1};
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void qfCDC::DrawString(int x, int y, const char* text, COLORREF color, HFONT font)
{
    // A null font keeps the one already selected in the DC.
    HGDIOBJ previousFont = font ? SelectObject(hdc, font) : nullptr;
    COLORREF previousColor = SetTextColor(hdc, color);
    int previousMode = SetBkMode(hdc, TRANSPARENT);
    TextOutA(hdc, x, y, text, lstrlenA(text));
    SetBkMode(hdc, previousMode);
    SetTextColor(hdc, previousColor);
    if (font)
        SelectObject(hdc, previousFont);
}

void qfCDC::SetPixel(int x, int y, COLORREF color)
{
    ::SetPixel(hdc, x, y, color);
}

qfCClientDC::qfCClientDC(HWND windowHandle) : qfCDC(nullptr), window(windowHandle)
{
    Attach(GetDC(windowHandle));
}

qfCClientDC::~qfCClientDC()
{
    ReleaseDC(window, hdc);
}

qfCPaintDC::qfCPaintDC(HWND windowHandle) : qfCDC(nullptr), window(windowHandle)
{
    // BeginPaint also validates the update region, so this object belongs in WM_PAINT handling.
    Attach(BeginPaint(windowHandle, &paint));
}

qfCPaintDC::~qfCPaintDC()
{
    EndPaint(window, &paint);
}

qfCMemoryDC::qfCMemoryDC(HDC compatibleWith) : qfCDC(nullptr)
{
    Attach(CreateCompatibleDC(compatibleWith));
}

qfCMemoryDC::~qfCMemoryDC()
{
    // A bitmap the user of this DC selected should be deselected before this point.
    DeleteDC(hdc);
}
