// VRHCMapWindow: the country-coloured sheets composed from blue base pictures.
#include "map_window.h"
#include "bitmap.h"
#include "customcolors.h"
#include "datapath.h"
#include "directdraw.h"
#include "game.h"
#include "recolor.h"
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr COLORREF SHEET_KEY = 0x02FF00FF;   // palette-relative magenta
constexpr int OVERLAY_ROWS = 4;
constexpr int OVERLAY_PIECES = 28;

// A picture loaded with its hue rotated by a custom colour entry (the default before the table exists).
std::unique_ptr<qfCBitmap> LoadRecoloured(const std::string& path, const CustomColorTable* table, int entry)
{
    CustomColorRecord colour = CustomColorTable::GetDefault(entry);
    if (table) {
        if (const CustomColorRecord* stored = const_cast<CustomColorTable*>(table)->GetEntry(entry))
            colour = *stored;
    }
    auto picture = std::make_unique<VRHCRecolorFilter>(colour.angle, colour.value2, colour.value3, RM_ROTATE_HUE);
    picture->LoadFromFile(path.c_str(), 0);
    return picture;
}

// Copies a part of a picture into a sheet at (x, y); the part is cut to the picture.
void CopyIntoSheet(qfCDirectDraw& surfaces, int sheet, int x, int y, const qfCBitmap& picture, RECT part)
{
    const SIZE size = picture.GetSize();
    if (part.right > size.cx)
        part.right = size.cx;
    if (part.bottom > size.cy)
        part.bottom = size.cy;
    if (part.right <= part.left || part.bottom <= part.top)
        return;
    HDC target = surfaces.GetSurfaceDC(sheet);
    if (!target)
        return;
    HDC source = CreateCompatibleDC(target);
    HGDIOBJ previous = SelectObject(source, picture.GetHandle());
    BitBlt(target, x, y, part.right - part.left, part.bottom - part.top, source, part.left, part.top, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
    surfaces.ReleaseSurfaceDC(sheet, target);
}

} // namespace

void VRHCMapWindow::LoadOverlaySheet()
{
    VRHCGame* game = GetGame();
    if (!surfaces || !game)
        return;
    const int d = Geometry().d;
    // Every picture is read before the sheet is replaced, so a failed read keeps the previous sheet.
    std::vector<std::unique_ptr<qfCBitmap>> rows;
    for (int k = 1; k <= OVERLAY_ROWS; ++k) {
        char name[32];
        snprintf(name, sizeof name, "ecmint%d_%d.bmp", d, k);
        std::string path;
        BuildDataPath(path, name, DF_BMP);
        rows.push_back(LoadRecoloured(path, game->customColors.get(), k - 1));
    }
    surfaces->RemoveSurface(OVERLAY_SHEET);
    surfaces->AddBlankSurfaceWithKey(OVERLAY_SHEET, OVERLAY_PIECES * d, OVERLAY_ROWS * d, SHEET_KEY);
    for (int k = 0; k < OVERLAY_ROWS; ++k)
        CopyIntoSheet(*surfaces, OVERLAY_SHEET, 0, k * d, *rows[k], RECT{0, 0, OVERLAY_PIECES * d, d});
}
