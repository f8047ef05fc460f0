// VRHCMapWindow: the analysis overlay's shade sheet, drawn in code at the current hex size.
#include "map_window.h"
#include "directdraw.h"
#include "map_analysis_overlay.h"
#include "map_sheets.h"
#include <cstdint>

// Paints a grid of d x d cells, one row per shade family and one column per level, into an
// in-memory bitmap, then copies it to a new keyed surface. The old sheet is dropped after the
// bitmap exists, so a failed bitmap leaves it in place.
void VRHCMapWindow::LoadAnalysisSheet()
{
    if (!surfaces)
        return;
    const int d = CurrentHexSize();
    const int width = ANALYSIS_LEVELS * d;
    const int height = ASF_COUNT * d;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;   // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!picture || !bits)
        return;
    auto* pixels = static_cast<uint32_t*>(bits);
    constexpr uint32_t KEY = 0xFF00FF;   // magenta, the key of every keyed sheet
    for (int family = 0; family < ASF_COUNT; ++family) {
        for (int level = 0; level < ANALYSIS_LEVELS; ++level) {
            const COLORREF colour = AnalysisShadeColour(family, level);
            // COLORREF holds red in its low byte, a 32-bit DIB pixel in bits 16 to 23. RGB(255,
            // 128, 0) is 0x0080FF as COLORREF and must become 0xFF8000.
            const uint32_t shade = GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour);
            for (int y = 0; y < d; ++y)
                for (int x = 0; x < d; ++x)
                    pixels[(family * d + y) * width + level * d + x] =
                        level > 0 && IsAnalysisShadePixel(d, x, y) ? shade : KEY;
        }
    }
    surfaces->RemoveSurface(SH_ANALYSIS);
    // The low 24 bits must equal KEY, or the unshaded pixels would not match the surface's key.
    surfaces->AddBlankSurfaceWithKey(SH_ANALYSIS, width, height, 0x02FF00FF);
    if (HDC target = surfaces->GetSurfaceDC(SH_ANALYSIS)) {
        HDC source = CreateCompatibleDC(target);
        HGDIOBJ previous = SelectObject(source, picture);
        BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY);
        // The bitmap must leave the DC first, because GDI does not delete a selected one.
        SelectObject(source, previous);
        DeleteDC(source);
        surfaces->ReleaseSurfaceDC(SH_ANALYSIS, target);
    }
    DeleteObject(picture);
}
