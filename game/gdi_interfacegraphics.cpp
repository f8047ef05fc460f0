// GdiInterfaceGraphics: fonts of face "ＭＳ ゴシック" and the pictures of the bmp folder.
#include "gdi_interfacegraphics.h"
#include "arrowbitmap.h"
#include "bitmap.h"
#include "error.h"
#include "font.h"
#include "game.h"

GdiInterfaceGraphics::GdiInterfaceGraphics() = default;

GdiInterfaceGraphics::~GdiInterfaceGraphics() = default;

void GdiInterfaceGraphics::CreateGameFont(int index, int height, int weight)
{
    if (index < 0 || index >= GAME_FONT_COUNT)
        return;
    fonts[index] = std::make_unique<qfCFont>();
    fonts[index]->Create(height, weight, "ＭＳ ゴシック");
}

void GdiInterfaceGraphics::LoadInterfaceBitmap(int slot, const char* fileName)
{
    if (slot < 0 || slot >= INTERFACE_BITMAP_COUNT)
        return;
    std::string path;
    VRHCGame::BuildDataPath(path, fileName, DF_BMP);
    auto bitmap = std::make_unique<qfCBitmap>();
    bitmap->LoadFromFile(path.c_str(), 0);
    bitmaps[slot] = std::move(bitmap);
}

// The composite sheets are built from the terrain and unit pictures by the sheet builders, which the
// program does not have yet: say so rather than start with an empty sheet.
void GdiInterfaceGraphics::BuildBuildingSheet16(int)
{
    throw new qfCBitmapError(0, "16ドット建物シート");
}

void GdiInterfaceGraphics::BuildUnitSheet(int)
{
    throw new qfCBitmapError(0, "ユニットシート");
}

void GdiInterfaceGraphics::LoadArrowBitmap()
{
    ::LoadArrowBitmap();
}

void GdiInterfaceGraphics::DeleteInterfaceBitmaps()
{
    for (std::unique_ptr<qfCBitmap>& bitmap : bitmaps)
        bitmap.reset();
}

void GdiInterfaceGraphics::FreeArrowBitmap()
{
    ::FreeArrowBitmap();
}

void GdiInterfaceGraphics::DeleteFonts()
{
    for (std::unique_ptr<qfCFont>& font : fonts)
        font.reset();
}

HFONT GdiInterfaceGraphics::GetFont(int index) const
{
    return index >= 0 && index < GAME_FONT_COUNT && fonts[index] ? fonts[index]->GetHandle() : nullptr;
}

qfCBitmap* GdiInterfaceGraphics::GetBitmap(int slot) const
{
    return slot >= 0 && slot < INTERFACE_BITMAP_COUNT ? bitmaps[slot].get() : nullptr;
}
