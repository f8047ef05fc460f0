// qfCDirectDraw's blit batch: blits between the back buffer and the sheets copied in memory under one
// lock per surface. The copies do what the DirectDraw call does for the blits they take (the same
// rectangle checks, the source key compared on the colour bits), so a batched render draws the same
// pixels.
#include "directdraw.h"
#include <cstdint>
#include <cstring>

namespace {

bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b)
{
    return a.dwRGBBitCount == b.dwRGBBitCount && a.dwRBitMask == b.dwRBitMask && a.dwGBitMask == b.dwGBitMask &&
           a.dwBBitMask == b.dwBBitMask && (a.dwFlags & DDPF_PALETTEINDEXED8) == 0 &&
           (b.dwFlags & DDPF_PALETTEINDEXED8) == 0;
}

// Pixels of one 32-bit word, the format of a true-colour display.
bool CopiesFormat(const DDPIXELFORMAT& format)
{
    return format.dwRGBBitCount == 32 && (format.dwRBitMask | format.dwGBitMask | format.dwBBitMask) != 0;
}

void CopyKeyed(BYTE* to, LONG toPitch, const BYTE* from, LONG fromPitch, int width, int height, DWORD mask,
               DWORD low, DWORD high)
{
    // A value in [low, high] as one unsigned comparison (low <= high here).
    const DWORD span = high - low;
    for (int y = 0; y < height; ++y) {
        uint32_t* target = reinterpret_cast<uint32_t*>(to + static_cast<ptrdiff_t>(y) * toPitch);
        const uint32_t* source = reinterpret_cast<const uint32_t*>(from + static_cast<ptrdiff_t>(y) * fromPitch);
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = source[x];
            const uint32_t kept = target[x];
            target[x] = (pixel & mask) - low <= span ? kept : pixel;
        }
    }
}

// Whether a copy of the source rectangle to (at.x, at.y) lies wholly on both surfaces: what the DirectDraw
// call would refuse stays with it.
bool LiesOnBoth(const POINT& at, const RECT& source, int sourceWidth, int sourceHeight, int targetWidth,
                int targetHeight)
{
    if (source.left < 0 || source.top < 0 || source.right <= source.left || source.bottom <= source.top ||
        source.right > sourceWidth || source.bottom > sourceHeight || at.x < 0 || at.y < 0)
        return false;
    return at.x <= targetWidth - (source.right - source.left) && at.y <= targetHeight - (source.bottom - source.top);
}

void CopyRows(BYTE* to, LONG toPitch, const BYTE* from, LONG fromPitch, int width, int height)
{
    for (int y = 0; y < height; ++y)
        memcpy(to + static_cast<ptrdiff_t>(y) * toPitch, from + static_cast<ptrdiff_t>(y) * fromPitch,
               static_cast<size_t>(width) * 4);
}

BYTE* PixelAt(BYTE* bits, LONG pitch, LONG x, LONG y)
{
    return bits + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(x) * 4;
}

} // namespace

void qfCDirectDraw::BeginBlitBatch()
{
    ++batchDepth;
}

void qfCDirectDraw::EndBlitBatch()
{
    if (batchDepth > 0 && --batchDepth == 0)
        ReleaseBatchLocks();
}

void qfCDirectDraw::ReleaseBatchLocks()
{
    for (qfCDDSurface* surface : batchLocked) {
        if (surface->surface)
            surface->surface->Unlock(nullptr);
        surface->batchBits = nullptr;
    }
    batchLocked.clear();
    if (batchBack) {
        if (qfCDDScreen* screen = Screen(); screen && screen->back)
            screen->back->Unlock(nullptr);
        batchBack = nullptr;
    }
}

bool qfCDirectDraw::LockBatchBack()
{
    if (batchBack)
        return true;
    qfCDDScreen* screen = Screen();
    if (!screen || !screen->back)
        return false;
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof description;
    if (FAILED(screen->back->Lock(nullptr, &description, DDLOCK_WAIT, nullptr)))
        return false;
    if (!description.lpSurface || !CopiesFormat(description.ddpfPixelFormat)) {
        screen->back->Unlock(nullptr);
        return false;
    }
    batchBack = static_cast<BYTE*>(description.lpSurface);
    batchBackPitch = description.lPitch;
    batchBackWidth = static_cast<int>(description.dwWidth);
    batchBackHeight = static_cast<int>(description.dwHeight);
    batchFormat = description.ddpfPixelFormat;
    return true;
}

bool qfCDirectDraw::LockBatchSheet(qfCDDSurface& surface)
{
    if (surface.batchBits)
        return true;
    if (!surface.surface)
        return false;
    DDSURFACEDESC2 description{};
    description.dwSize = sizeof description;
    if (FAILED(surface.surface->Lock(nullptr, &description, DDLOCK_WAIT, nullptr)))
        return false;
    // The rectangle checks use the table's size: the surface must hold at least that much.
    if (!description.lpSurface || !SameFormat(description.ddpfPixelFormat, batchFormat) ||
        static_cast<int>(description.dwWidth) < surface.width || static_cast<int>(description.dwHeight) < surface.height) {
        surface.surface->Unlock(nullptr);
        return false;
    }
    DDCOLORKEY key{};
    surface.batchHasKey = SUCCEEDED(surface.surface->GetColorKey(DDCKEY_SRCBLT, &key));
    surface.batchKeyLow = key.dwColorSpaceLowValue;
    surface.batchKeyHigh = key.dwColorSpaceHighValue;
    surface.batchBits = static_cast<BYTE*>(description.lpSurface);
    surface.batchPitch = description.lPitch;
    batchLocked.push_back(&surface);
    return true;
}

bool qfCDirectDraw::BlitInMemory(const POINT& at, qfCDDSurface& surface, const RECT& source, DWORD flags)
{
    if (batchDepth == 0 || screenDCOut || !directDraw)
        return false;
    const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) != 0;
    if ((flags & ~static_cast<DWORD>(DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT)) != 0 || !LockBatchBack() ||
        !LiesOnBoth(at, source, surface.width, surface.height, batchBackWidth, batchBackHeight) ||
        !LockBatchSheet(surface) || (keyed && !surface.batchHasKey))
        return false;
    BYTE* to = PixelAt(batchBack, batchBackPitch, at.x, at.y);
    const BYTE* from = PixelAt(surface.batchBits, surface.batchPitch, source.left, source.top);
    const int width = static_cast<int>(source.right - source.left);
    const int height = static_cast<int>(source.bottom - source.top);
    // No pixel value lies in an empty key range: every pixel is copied.
    if (!keyed || surface.batchKeyLow > surface.batchKeyHigh) {
        CopyRows(to, batchBackPitch, from, surface.batchPitch, width, height);
    } else {
        const DWORD mask = batchFormat.dwRBitMask | batchFormat.dwGBitMask | batchFormat.dwBBitMask;
        CopyKeyed(to, batchBackPitch, from, surface.batchPitch, width, height, mask, surface.batchKeyLow,
                  surface.batchKeyHigh);
    }
    return true;
}

bool qfCDirectDraw::CopyFromBackInMemory(const POINT& at, qfCDDSurface& target, const RECT& backRect, DWORD flags)
{
    if (batchDepth == 0 || screenDCOut || !directDraw || (flags & ~static_cast<DWORD>(DDBLTFAST_WAIT)) != 0 ||
        !LockBatchBack() || !LiesOnBoth(at, backRect, batchBackWidth, batchBackHeight, target.width, target.height) ||
        !LockBatchSheet(target))
        return false;
    CopyRows(PixelAt(target.batchBits, target.batchPitch, at.x, at.y), target.batchPitch,
             PixelAt(batchBack, batchBackPitch, backRect.left, backRect.top), batchBackPitch,
             static_cast<int>(backRect.right - backRect.left), static_cast<int>(backRect.bottom - backRect.top));
    return true;
}
