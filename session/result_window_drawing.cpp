// Drawing helpers of the result window's pages.
#include "result_window_drawing.h"
#include "result_directdraw.h"

// The bitmap is selected into a temporary memory DC. GDI allows a bitmap in only one DC at a time,
// so the old object goes back before the DC is deleted.
void CopyBitmap(HDC target, int x, int y, HBITMAP source, const RECT& part)
{
    HDC dc = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(dc, source);
    BitBlt(target, x, y, part.right - part.left, part.bottom - part.top, dc, part.left, part.top, SRCCOPY);
    SelectObject(dc, old);
    DeleteDC(dc);
}

void CopyBitmapKeyed(HDC target, int x, int y, HBITMAP source, const RECT& part, COLORREF key)
{
    HDC dc = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(dc, source);
    const int width = part.right - part.left;
    const int height = part.bottom - part.top;
    // Source and target sizes are equal, so nothing is stretched; pixels of the key colour leave
    // the target as it was.
    TransparentBlt(target, x, y, width, height, dc, part.left, part.top, width, height, key);
    SelectObject(dc, old);
    DeleteDC(dc);
}

// LineTo leaves out the end point: a line from x 0 to x 10 colours 0 to 9.
void DrawLine(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

void DrawOneLine(HDC dc, const char* text, RECT area, UINT format)
{
    // DT_NOPREFIX makes an ampersand appear as itself instead of underlining the next letter.
    DrawTextA(dc, text, -1, &area, format | DT_SINGLELINE | DT_NOPREFIX);
}

// Holds a drawing DC for the life of the object, with surface -1 meaning the back buffer. When no
// DC can be had the setup is skipped, so users must test for null before drawing.
ResultDc::ResultDc(VRHCResultDirectDraw* device, int surface, HFONT font) : device(device), surface(surface)
{
    if (!device)
        return;
    dc = surface == -1 ? device->GetScreenDC(0) : device->GetSurfaceDC(surface);
    if (!dc)
        return;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RESULT_WHITE);
    oldFont = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    pen = CreatePen(PS_SOLID, 1, RESULT_WHITE);
    oldPen = SelectObject(dc, pen);
}

ResultDc::~ResultDc()
{
    if (!dc)
        return;
    // The old font and pen go back first, since a pen still selected in a DC must not be deleted.
    // The DC is then returned through the counterpart of the call that got it.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    if (surface == -1)
        device->ReleaseScreenDC(0, dc);
    else
        device->ReleaseSurfaceDC(surface, dc);
}
