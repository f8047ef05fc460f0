// Game object: the composite building and unit sheets, and the tiles and unit icons drawn from them.
#include "game.h"
#include "bitmap.h"
#include "custom_colors.h"
#include "dc.h"
#include "error.h"
#include "file.h"
#include "interface_graphics.h"
#include "recolor.h"
#include <cstdio>
#include <memory>

namespace {

// Key of every tile and icon file: palette-relative magenta.
constexpr COLORREF SHEET_KEY = 0x02FF00FF;

// Composes the building and unit sheets, with one tinted part per owner, and draws map tiles and
// unit icons from them or directly from picture files. Recolouring is tied to loading a picture,
// so each tint needs its own load of the file; the sheets do this once per country, while
// DrawHexTile and parts of DrawUnitIcon load afresh at each call. The drawing methods pass their
// cells through DrawCell, which ignores cells outside the picture. Colours come from the custom
// colour table, where country c has entry c + 4.
constexpr int BUILDING_SHEET_WIDTH = 432;   // 27 columns of 16
constexpr int OWNER_ROWS = 9;               // unowned, then countries 0..7
constexpr int UNIT_BLOCK_WIDTH = 128;       // 4 columns of 32 marks per country
constexpr int UNIT_SHEET_HEIGHT = 512;      // 16 rows
constexpr int KIND_TEMPORARY_BRIDGE = 10;
// DrawTerrainTile compares kinds with this limit: 20, the bridge, counts as a building and uses
// the owner sheet, while 10, the temporary bridge, is drawn as terrain.
constexpr int KIND_FIRST_BUILDING = 12;
constexpr int KIND_BRIDGE = 20;
constexpr int SPECIAL_BRIDGE_PICTURE = 15;  // special terrain: the bridge row's picture index

// The colours a picture is loaded in: a custom colour entry, or the stored colours.
struct SheetColour {
    // A default SheetColour{} therefore means the picture's stored colours.
    bool recolour = false;
    CustomColorRecord entry{};
};

std::string BmpPath(const char* name)
{
    std::string path;
    VRHCGame::BuildDataPath(path, name, DF_BMP);
    return path;
}

// The caller owns the picture and has to keep it alive while its handle is in use.
std::unique_ptr<qfCBitmap> LoadPicture(const std::string& path, const SheetColour& colour)
{
    std::unique_ptr<qfCBitmap> picture;
    if (colour.recolour) {
        // Copies: the packed record's fields cannot be bound to the constructor's references.
        const int angle = colour.entry.angle, value2 = colour.entry.value2, value3 = colour.entry.value3;
        picture = std::make_unique<VRHCRecolorFilter>(angle, value2, value3, RM_ROTATE_HUE);
    } else {
        picture = std::make_unique<qfCBitmap>();
    }
    picture->LoadFromFile(path.c_str(), 0);
    return picture;
}

// Right and bottom are exclusive, as usual for a RECT: Cell(32, 0, 32, 32) gives {32, 0, 64, 32}.
RECT Cell(int left, int top, int width, int height)
{
    return RECT{left, top, left + width, top + height};
}

// Draws a cell of a picture at (x, y); nothing when the cell does not lie inside the picture, so a
// picture number from a data file never reads beyond its picture.
void DrawCell(qfCDC& dc, int x, int y, const qfCBitmap* picture, const RECT& cell, bool transparent = true)
{
    if (!picture || picture->IsEmpty())
        return;
    const SIZE size = picture->GetSize();
    // A cell may end exactly on the picture's edge. In a picture 128 wide, left 96 with width 32
    // is drawn, but left 128 is dropped because its right side is 160.
    if (cell.left < 0 || cell.top < 0 || cell.right <= cell.left || cell.bottom <= cell.top || cell.right > size.cx ||
        cell.bottom > size.cy)
        return;
    if (transparent)
        dc.DrawBitmapTransparent(x, y, picture->GetHandle(), cell, SHEET_KEY);
    else
        dc.DrawBitmap(x, y, picture->GetHandle(), cell);
}

// Custom colour entry index of the game object's table, or the built-in default before it is loaded.
SheetColour ColourEntry(CustomColorTable* table, int index)
{
    SheetColour colour;
    const CustomColorRecord* entry = table ? table->GetEntry(index) : nullptr;
    // A loaded table without this entry means stored colours, unlike a missing table, which leads
    // to the built-in default below.
    if (table && !entry)
        return colour;
    colour.recolour = true;
    colour.entry = entry ? *entry : CustomColorTable::GetDefault(index);
    return colour;
}

} // namespace

void VRHCGame::BuildBuildingSheet16()
{
    services.graphics->BuildBuildingSheet16(IB_BUILDING_SHEET_16);
}

void VRHCGame::BuildUnitSheet()
{
    services.graphics->BuildUnitSheet(IB_UNIT_SHEET);
}

// Row k belongs to owner value k, that is country k - 1, with 0 for unowned; the sheet is 432 x
// 144 pixels. Each row is built in layers: the plain buildings, the owner's layer above them, then
// the bridge in its own column.
void VRHCGame::ComposeBuildingSheet16(qfCBitmap& sheet) const
{
    {
        // The block gives the screen DC back as soon as the compatible bitmap exists, before the
        // pictures are loaded.
        qfCClientDC screen(nullptr);
        sheet.CreateCompatible(screen.GetHandle(), BUILDING_SHEET_WIDTH, OWNER_ROWS * 16);
    }
    // The error is thrown as a pointer, so a handler must catch qfCBitmapError*.
    if (sheet.IsEmpty())
        throw new qfCBitmapError(0, static_cast<const char*>(nullptr));
    const std::string buildings = BmpPath("land16_build.bmp");
    const std::string bridges = BmpPath("bridge16.bmp");
    const int bridgeColumn = GetSpecialTerrainIndex(SPECIAL_BRIDGE_PICTURE);
    const std::unique_ptr<qfCBitmap> plain = LoadPicture(buildings, SheetColour{});
    for (int k = 0; k < OWNER_ROWS; ++k) {
        const int y = 16 * k;
        const int sourceRow = k == 0 ? 0 : 16;   // the owner layer of the files
        // Row 1, country 0, takes entry 4 and row 8, country 7, takes entry 11, the same entries
        // ComposeUnitSheet uses.
        const SheetColour colour = k == 0 ? SheetColour{} : ColourEntry(customColors.get(), k + 3);
        // This opaque copy has to come first: it fills the row, and the following layers let it
        // show through wherever they hold the key colour.
        sheet.BlitFrom(0, y, plain->GetHandle(), Cell(0, 0, BUILDING_SHEET_WIDTH, 16));
        const std::unique_ptr<qfCBitmap> owned = LoadPicture(buildings, colour);
        sheet.BlitFromTransparent(0, y, owned->GetHandle(), Cell(0, sourceRow, BUILDING_SHEET_WIDTH, 16), SHEET_KEY);
        const std::unique_ptr<qfCBitmap> bridge = LoadPicture(bridges, colour);
        sheet.BlitFromTransparent(16 * bridgeColumn, y, bridge->GetHandle(), Cell(0, sourceRow, 16, 16), SHEET_KEY);
    }
}

// A bitmap that already exists is kept and painted over, so the sheet can be composed again after
// a colour change. Each country fills a block of its own, country 2 starting at x = 256.
void VRHCGame::ComposeUnitSheet(qfCBitmap& sheet) const
{
    if (sheet.IsEmpty()) {
        qfCClientDC screen(nullptr);
        sheet.CreateCompatible(screen.GetHandle(), UNIT_BLOCK_WIDTH * COUNTRY_COUNT, UNIT_SHEET_HEIGHT);
    }
    if (sheet.IsEmpty())
        throw new qfCBitmapError(0, static_cast<const char*>(nullptr));
    const std::string marks = BmpPath("unit32.bmp");
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        const std::unique_ptr<qfCBitmap> picture = LoadPicture(marks, ColourEntry(customColors.get(), country + 4));
        sheet.BlitFrom(UNIT_BLOCK_WIDTH * country, 0, picture->GetHandle(),
                       Cell(0, 0, UNIT_BLOCK_WIDTH, UNIT_SHEET_HEIGHT));
    }
}

// ownerRow matters only for buildings and secondRow only for other terrain. A building with
// picture 5 and owner row 2 comes from (80, 32) of the sheet.
void VRHCGame::DrawTerrainTile(qfCDC& dc, int x, int y, int terrainId, int ownerRow, bool secondRow, int width) const
{
    const TerrainRecord* terrain = GetTerrain(terrainId);
    if (!terrain)
        return;
    const int column = 16 * terrain->picture;
    if (terrain->kind < KIND_FIRST_BUILDING)
        DrawCell(dc, x, y, GetInterfaceBitmap(IB_TERRAIN_16), Cell(column, secondRow ? 16 : 0, width, 16));
    else
        DrawCell(dc, x, y, GetInterfaceBitmap(IB_BUILDING_SHEET_16), Cell(column, 16 * ownerRow, width, 16));
}

// Chooses in a fixed order: a building, then a temporary bridge, then plain terrain. Off the map
// nothing is drawn.
void VRHCGame::DrawHexTile(qfCDC& dc, int x, int y, int col, int row) const
{
    const TerrainRecord* terrain = IsOnMap(col, row) ? GetEffectiveTerrain(col, row) : nullptr;
    if (!terrain)
        return;
    const int column = 32 * terrain->picture;
    if (const BuildingRecord* building = GetBuildingAt(col, row)) {
        const int owner = building->owner;   // country + 1
        const SheetColour colour = owner != 0 ? ColourEntry(customColors.get(), owner + 3) : SheetColour{};
        // The file holds four layers: 0 unowned and intact, 32 owned and intact, 64 unowned and
        // not intact, 96 owned and not intact.
        const int layerRow = (owner != 0 ? 32 : 0) + (building->IsIntact() ? 0 : 64);
        const std::string buildings = BmpPath("land32_build.bmp");
        // The temporary picture lives until the end of the full statement, so the pointer from
        // get() stays valid during the draw.
        DrawCell(dc, x, y, LoadPicture(buildings, SheetColour{}).get(), Cell(column, 0, 32, 32));
        DrawCell(dc, x, y, LoadPicture(buildings, colour).get(), Cell(column, layerRow, 32, 32));
        if (terrain->kind == KIND_BRIDGE) {
            // Link kinds 0 and 1 both take the first column; kind 3 starts at x = 64.
            const int link = building->launchDelay;   // the bridge's link kind, 1-based
            DrawCell(dc, x, y, LoadPicture(BmpPath("bridge32.bmp"), colour).get(),
                     Cell(32 * (link > 0 ? link - 1 : 0), layerRow, 32, 32));
        }
        if (!building->IsIntact())
            DrawCell(dc, x, y, LoadPicture(BmpPath("effect_32.bmp"), SheetColour{}).get(), Cell(160, 0, 32, 32));
    } else if (terrain->kind == KIND_TEMPORARY_BRIDGE) {
        // The ground below comes from the bridge building's plain picture; the bridge itself
        // follows from the row at 128, one layer below the four used for buildings.
        if (const TerrainRecord* site = GetTerrain(TERRAIN_ID_BRIDGE_BUILDING))
            DrawCell(dc, x, y, LoadPicture(BmpPath("land32_build.bmp"), SheetColour{}).get(),
                     Cell(32 * site->picture, 0, 32, 32));
        DrawCell(dc, x, y, LoadPicture(BmpPath("bridge32.bmp"), SheetColour{}).get(),
                 Cell(32 * GetCell(col, row)->variant, 128, 32, 32));
    } else {
        DrawCell(dc, x, y, GetInterfaceBitmap(IB_TERRAIN_32), Cell(column, 0, 32, 32));
    }
}

void VRHCGame::DrawUnitIcon(qfCDC& dc, int x, int y, int country, int weaponId, bool plain) const
{
    // Codes from 100 up share the colours of country code - 100, so 103 is drawn like country 3.
    if (country >= 100)
        country -= 100;
    // Filled before the weapon is looked up, so an unknown weapon still leaves a black square
    // unless plain is set.
    if (!plain)
        dc.FillRectangle(x, y, x + 31, y + 31, RGB(0, 0, 0));
    const WeaponRecord* weapon = GetWeapon(weaponId);
    if (!weapon)
        return;
    const bool inColours = country >= 0 && country < COUNTRY_COUNT;
    const SheetColour colour = inColours ? ColourEntry(customColors.get(), country + 4) : SheetColour{};
    const bool pictures = settings.showUnitIcon != 0;
    const int number = pictures ? weapon->miniIcon32 : weapon->typeIcon32;

    if (number >= 20000) {
        // The weapon's own picture file, user form first; none of them draws nothing.
        std::string path;
        for (bool builtIn : {false, true}) {
            if (pictures)
                weapon->GetMiniIconFileName(path, 32, builtIn);
            else
                weapon->GetTypeIconFileName(path, 32, builtIn);
            if (!path.empty() && FileExists(path.c_str()))
                break;
            // Emptying the path after a miss lets the test behind the loop tell whether either
            // form was found.
            path.clear();
        }
        if (!path.empty())
            DrawCell(dc, x, y, LoadPicture(path, colour).get(), Cell(0, 0, 32, 32), inColours || plain);
        return;
    }
    if (pictures) {
        char name[32];
        // The hundreds choose the file and the rest a column counted from 1: 305 means
        // unit03_1.bmp, column 5, left edge 128. A remainder of 0 gives left -32, which DrawCell
        // drops.
        snprintf(name, sizeof name, "unit%02d_1.bmp", number / 100);
        std::string path;
        BuildDataPath(path, name, DF_MUNIT);
        // Unit pictures are optional in a data set: a missing file draws nothing.
        if (FileExists(path.c_str()))
            DrawCell(dc, x, y, LoadPicture(path, colour).get(), Cell(32 * (number % 100) - 32, 0, 32, 32));
    } else if (inColours || number > 99) {
        // Marks run downwards, 16 to a column. Number 35 for country 2 lies in column 2 + 8 = 10
        // and row 3, at (320, 96).
        DrawCell(dc, x, y, GetInterfaceBitmap(IB_UNIT_SHEET),
                 Cell(32 * (number / 16 + 4 * country), 32 * (number % 16), 32, 32));
    } else {
        DrawCell(dc, x, y, LoadPicture(BmpPath("unit32.bmp"), SheetColour{}).get(),
                 Cell(32 * (number / 16), 32 * (number % 16), 32, 32));
    }
}
