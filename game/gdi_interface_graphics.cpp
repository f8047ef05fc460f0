// GdiInterfaceGraphics: fonts of face "ＭＳ ゴシック" and the pictures of the bmp folder.
#include "gdi_interface_graphics.h"
#include "arrow_bitmap.h"
#include "bitmap.h"
#include "font.h"
#include "game.h"

GdiInterfaceGraphics::GdiInterfaceGraphics(const VRHCGame& owner) : game(owner)
{
}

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

// A new building sheet replaces the slot's only once it is complete.
void GdiInterfaceGraphics::BuildBuildingSheet16(int slot)
{
    if (slot < 0 || slot >= INTERFACE_BITMAP_COUNT)
        return;
    auto sheet = std::make_unique<qfCBitmap>();
    game.ComposeBuildingSheet16(*sheet);
    bitmaps[slot] = std::move(sheet);
}

void GdiInterfaceGraphics::BuildUnitSheet(int slot)
{
    if (slot < 0 || slot >= INTERFACE_BITMAP_COUNT)
        return;
    if (!bitmaps[slot])
        bitmaps[slot] = std::make_unique<qfCBitmap>();
    game.ComposeUnitSheet(*bitmaps[slot]);
}

void GdiInterfaceGraphics::LoadArrowBitmap()
{
    ::LoadArrowBitmap();
    arrowLoaded = true;
}

void GdiInterfaceGraphics::DeleteInterfaceBitmaps()
{
    for (std::unique_ptr<qfCBitmap>& bitmap : bitmaps)
        bitmap.reset();
}

void GdiInterfaceGraphics::FreeArrowBitmap()
{
    // Every game object has these graphics from its start; one that never loaded the arrow leaves
    // the arrow another game loaded alone.
    if (!arrowLoaded)
        return;
    ::FreeArrowBitmap();
    arrowLoaded = false;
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
