// The game object's fonts and interface pictures, made by Setup in a fixed order and released by the
// destructor. Setup asks for each one by number; the implementation holds the GDI objects.
#pragma once
#include <windows.h>

class qfCBitmap;

inline constexpr int GAME_FONT_COUNT = 9;
inline constexpr int INTERFACE_BITMAP_COUNT = 12;

// Slots of the interface pictures, in the order Setup makes them.
enum InterfaceBitmap {
    IB_TERRAIN_32 = 0,       // land32_base.bmp
    IB_TERRAIN_16 = 1,       // land16_base.bmp
    IB_BUILDING_SHEET_16 = 2,
    IB_CATEGORY = 3,
    IB_HQ1 = 4,
    IB_HQ2 = 5,
    IB_HQC1 = 6,
    IB_HQC2 = 7,
    IB_UNIT_SHEET = 8,
    IB_EXNUM = 9,
    IB_PANEL_BUTTONS = 10,
    IB_INFO_BUTTONS = 11,
};

class InterfaceGraphics {
public:
    virtual ~InterfaceGraphics() = default;

    // Font index of "ＭＳ ゴシック" with the given pixel height and weight, Shift-JIS character set.
    virtual void CreateGameFont(int index, int height, int weight) = 0;
    // Loads a picture of the bmp folder into a slot; a missing file throws qfCFileError.
    virtual void LoadInterfaceBitmap(int slot, const char* fileName) = 0;
    // The two composite sheets built from the terrain and unit pictures.
    virtual void BuildBuildingSheet16(int slot) = 0;
    virtual void BuildUnitSheet(int slot) = 0;
    // The map window's arrow picture stparrow.bmp.
    virtual void LoadArrowBitmap() = 0;

    // Released by the game object's destructor in its order.
    virtual void DeleteInterfaceBitmaps() = 0;
    virtual void FreeArrowBitmap() = 0;
    virtual void DeleteFonts() = 0;

    virtual HFONT GetFont(int index) const = 0;
    virtual qfCBitmap* GetBitmap(int slot) const = 0;   // null while the slot is empty
};
