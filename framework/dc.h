// Device-context owners and the drawing operations every window, skin and panel uses.
#pragma once
#include <windows.h>

// The program's default transparent key: palette-relative black.
inline constexpr COLORREF QF_DEFAULT_KEY = 0x02000000;

// When on, every DC and bitmap creation selects and realizes the shared palette; the program keeps it off.
extern bool paletteMode;

// A DC handle; the base releases nothing, so it also wraps foreign handles (WM_ERASEBKGND, DRAWITEMSTRUCT).
class qfCDC {
public:
    explicit qfCDC(HDC dc = nullptr);
    virtual ~qfCDC() = default;
    qfCDC(const qfCDC&) = delete;
    qfCDC& operator=(const qfCDC&) = delete;

    void Attach(HDC dc);
    HDC GetHandle() const { return hdc; }

    BOOL DrawBitmap(int x, int y, HBITMAP bitmap, const RECT& source);
    BOOL StretchBitmap(const RECT& destination, HBITMAP bitmap, const RECT& source);
    // Draws the picture with its key-coloured pixels leaving the destination unchanged.
    BOOL DrawBitmapTransparent(int x, int y, HBITMAP bitmap, const RECT& source, COLORREF key);
    void DrawRaisedEdge(RECT& rect);
    void DrawSunkenEdge(RECT& rect);
    // Both end points are drawn.
    void DrawLine(int x1, int y1, int x2, int y2, COLORREF color, HPEN pen);
    // Coordinates are inclusive.
    void FrameRectangle(int left, int top, int right, int bottom, COLORREF color);
    void FillRectangle(int left, int top, int right, int bottom, COLORREF color);
    void DrawString(int x, int y, const char* text, COLORREF color, HFONT font);
    void SetPixel(int x, int y, COLORREF color);

protected:
    HDC hdc = nullptr;

private:
    void SelectSharedPalette();
};

// Copies a rectangle of one bitmap into another through two memory DCs; nothing when either is null.
void CopyBitmapRect(HBITMAP target, int x, int y, HBITMAP source, int sourceX, int sourceY, int width, int height);

// GetDC / ReleaseDC; a null window gives the screen DC.
class qfCClientDC : public qfCDC {
public:
    explicit qfCClientDC(HWND window);
    ~qfCClientDC() override;

private:
    HWND window;
};

// BeginPaint / EndPaint.
class qfCPaintDC : public qfCDC {
public:
    explicit qfCPaintDC(HWND window);
    ~qfCPaintDC() override;

    PAINTSTRUCT paint{};

private:
    HWND window;
};

// CreateCompatibleDC / DeleteDC.
class qfCMemoryDC : public qfCDC {
public:
    explicit qfCMemoryDC(HDC compatibleWith);
    ~qfCMemoryDC() override;
};
