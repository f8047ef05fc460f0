// The fonts and interface pictures of the program, as GDI objects.
#pragma once
#include "interface_graphics.h"
#include <memory>

class qfCBitmap;
class qfCFont;
class VRHCGame;

class GdiInterfaceGraphics : public InterfaceGraphics {
public:
    // The composite sheets are composed from the game's pictures in its custom colours.
    explicit GdiInterfaceGraphics(const VRHCGame& game);
    ~GdiInterfaceGraphics() override;

    void CreateGameFont(int index, int height, int weight) override;
    void LoadInterfaceBitmap(int slot, const char* fileName) override;
    void BuildBuildingSheet16(int slot) override;
    void BuildUnitSheet(int slot) override;
    void LoadArrowBitmap() override;
    void DeleteInterfaceBitmaps() override;
    void FreeArrowBitmap() override;
    void DeleteFonts() override;
    HFONT GetFont(int index) const override;
    qfCBitmap* GetBitmap(int slot) const override;

private:
    const VRHCGame& game;
    std::unique_ptr<qfCFont> fonts[GAME_FONT_COUNT];
    std::unique_ptr<qfCBitmap> bitmaps[INTERFACE_BITMAP_COUNT];
    bool arrowLoaded = false;
};
