// qfCBitmap: Windows BMP reading (whole pictures or regions, mirrored or flipped) and blits between bitmaps.
#pragma once
#include "dc.h"
#include "gdi_object.h"
#include <windows.h>
#include <cstddef>

class qfCFile;

// Mirror and flip flags of the loaders.
enum BitmapTransform {
    BT_NONE = 0,
    BT_MIRROR = 1,   // left-right
    BT_FLIP = 2,     // top-bottom
};

// Largest width or height the reader accepts.
inline constexpr int DIB_MAX_SIDE = 32767;

class qfCBitmap {
public:
    qfCBitmap() = default;
    qfCBitmap(const qfCDC& dc, int width, int height);
    virtual ~qfCBitmap() = default;
    qfCBitmap(const qfCBitmap&) = delete;
    qfCBitmap& operator=(const qfCBitmap&) = delete;

    // Called with the BITMAPINFO just before a bitmap is created from it.
    virtual void HookBeforeCreate1(BITMAPINFO* info);
    virtual void HookBeforeCreate2(BITMAPINFO* info);

    void CreateCompatible(HDC dc, int width, int height);
    SIZE GetSize() const;
    void LoadFromFile(const char* fileName, int flags);
    // The rectangle is given in the untransformed picture; the result is its transformed part.
    void LoadFileRegion(const char* fileName, RECT source, int flags);
    // image: a whole BMP file of length bytes; the pixel rows follow the colour table directly.
    void CreateFromFileImage(const void* image, std::size_t length, COLORREF key, COLORREF tint);
    BOOL BlitFrom(int x, int y, HBITMAP source, const RECT& sourceRect);
    BOOL BlitFromTransparent(int x, int y, HBITMAP source, const RECT& sourceRect, COLORREF key);

    // The in-memory DIB (40-byte header, RGBQUAD table, pixel rows) of a BMP read from the file's
    // position; null for a header size other than 12 or 40. Free it with free().
    static BITMAPINFO* ReadDib(qfCFile& file);
    // The same from a whole BMP file image in memory.
    static BITMAPINFO* ReadDibImage(const void* image, std::size_t length);
    // Tint and scale have no effect (every caller passes the key as tint and 1).
    HBITMAP CreateFromBitmapInfo(BITMAPINFO* info, UINT usage, int flags, COLORREF key, COLORREF tint, double scale);

    HBITMAP GetHandle() const { return static_cast<HBITMAP>(bitmap.handle); }
    bool IsEmpty() const { return bitmap.handle == nullptr; }
    void Delete() { bitmap.Delete(); }

    GdiObjectHandle bitmap;
};

// Number of colour-table entries of a DIB header.
int DibColorCount(const BITMAPINFOHEADER* header);
// Bytes of one pixel row, padded to 4 bytes.
int DibStride(int bitCount, int width);
