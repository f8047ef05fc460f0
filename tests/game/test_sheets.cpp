// The composite building and unit sheets and the tiles and icons drawn from them, probed pixel by pixel
// on small flat-colour pictures: blue parts take the country's colour, magenta parts are left out.
#include "bmp_fixture.h"
#include "custom_colors.h"
#include "dc.h"
#include "error.h"
#include "fixture_game.h"
#include "gdi_interface_graphics.h"
#include "recolor.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr unsigned KEY = 0xFF00FF;
constexpr unsigned BLUE = 0x0000FF;
constexpr unsigned DARK_BLUE = 0x000080;
constexpr unsigned GREEN = 0x208020;
constexpr unsigned GREY = 0x808080;
constexpr unsigned WHITE = 0xFFFFFF;
constexpr COLORREF PAPER = RGB(250, 250, 250);   // what a canvas holds before drawing

// Hue angles of countries 0..7 in the fixture's custom colour table.
constexpr int countryAngles[COUNTRY_COUNT] = {120, 130, 255, 200, 90, 330, 170, 20};

COLORREF Colour(unsigned rgb)
{
    return RGB(rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF);
}

COLORREF Rotated(int angle, unsigned rgb)
{
    int r = rgb >> 16, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    RotateHue(angle, r, g, b);
    return RGB(r, g, b);
}

COLORREF CountryBlue(int country)
{
    return Rotated(countryAngles[country], BLUE);
}

// An 8-bit picture whose pixel colours come from colourAt; the palette is made of the colours used.
std::string PalettePicture(int width, int height, const std::function<unsigned(int, int)>& colourAt)
{
    BmpFixture bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bits = 8;
    std::vector<unsigned> colours;
    auto indexOf = [&colours](unsigned colour) {
        for (size_t i = 0; i < colours.size(); ++i)
            if (colours[i] == colour)
                return static_cast<unsigned>(i);
        colours.push_back(colour);
        return static_cast<unsigned>(colours.size() - 1);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indexOf(colourAt(x, y));
    for (unsigned colour : colours)
        bmp.palette.push_back(Quad(colour));
    bmp.colorsUsed = static_cast<int32_t>(colours.size());
    bmp.pixel = [colourAt, indexOf](int x, int y) { return indexOf(colourAt(x, y)); };
    return bmp.Build();
}

std::string TrueColourPicture(int width, int height, const std::function<unsigned(int, int)>& colourAt)
{
    BmpFixture bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.pixel = colourAt;
    return bmp.Build();
}

// Grey of the unit-mark cell (column, row): different for every cell.
unsigned CellGrey(int column, int row)
{
    const unsigned level = 20 + 3 * (4 * row + column);
    return level << 16 | level << 8 | level;
}

// A 32-pixel unit cell: blue top-left quarter, magenta bottom-right quarter, the cell's grey elsewhere.
unsigned UnitCellPixel(int x, int y, unsigned grey)
{
    if (x % 32 < 16 && y % 32 < 16)
        return BLUE;
    if (x % 32 >= 24 && y % 32 >= 24)
        return KEY;
    return grey;
}

// Colour of land16_base / land32_base column p, row r.
unsigned BaseTileColour(int p, int r)
{
    return static_cast<unsigned>((40 * p + 20) << 16 | (100 + 60 * r) << 8 | 50);
}

COLORREF PixelOf(const qfCBitmap* bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap->GetHandle());
    COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return colour;
}

// A 64 x 64 picture to draw on, filled with PAPER.
class Canvas {
public:
    Canvas() : dc(nullptr)
    {
        qfCClientDC screen(nullptr);
        bitmap.CreateCompatible(screen.GetHandle(), 64, 64);
        previous = SelectObject(dc.GetHandle(), bitmap.GetHandle());
        dc.FillRectangle(0, 0, 63, 63, PAPER);
    }
    ~Canvas() { SelectObject(dc.GetHandle(), previous); }
    COLORREF At(int x, int y) const { return GetPixel(dc.GetHandle(), x, y); }

    qfCMemoryDC dc;
    qfCBitmap bitmap;
    HGDIOBJ previous;
};

class SheetTest : public testing::Test {
protected:
    static constexpr int BRIDGE_COLUMN = 11;
    static constexpr int CITY_PICTURE = 1;
    static constexpr int SITE_PICTURE = 2;     // the bridge building terrain's column
    static constexpr int PLAINS_PICTURE = 2;

    void SetUp() override
    {
        OverrideProgramFolder(dir.Path());
        for (const char* folder : {"bmp", "munit", "unit"})
            CreateDirectoryA(dir.File(folder).c_str(), nullptr);
        WriteBuildingPictures();
        WriteUnitPictures();

        GameServices services;
        services.graphics = &graphics;
        game.AttachServices(services);
        game.customColors = std::make_unique<CustomColorTable>();
        for (int country = 0; country < COUNTRY_COUNT; ++country)
            game.customColors->SetEntry(country + 4, CustomColorRecord{static_cast<int16_t>(countryAngles[country]), 0, 0});
        game.catalogue.specialTerrainIndices[14] = BRIDGE_COLUMN;
        fixture.Terrain(FT_CITY).picture = CITY_PICTURE;
        fixture.Terrain(FT_PLAINS).picture = PLAINS_PICTURE;
        fixture.Terrain(FT_BRIDGE_BUILDING).picture = SITE_PICTURE;
        fixture.Terrain(FT_BRIDGE).kind = 10;   // a temporary bridge
    }
    void TearDown() override
    {
        // The pictures go with this fixture, before the game object that would release them.
        game.AttachServices(GameServices{});
        OverrideProgramFolder("");
    }

    // 16 pixels: plain layer green above magenta; owner layer blue on the left of each tile. Bridges:
    // plain grey top rows, owner layer blue top rows. 32 pixels: the same, the destroyed plain layer
    // grey on the left, the destroyed owner layer dark blue on the left; the destroyed mark white.
    void WriteBuildingPictures()
    {
        auto layers = [](int size, unsigned destroyedPlain, unsigned destroyedOwner) {
            return [=](int x, int y) {
                const bool left = x % size < size / 2;
                switch (y / size) {
                case 0: return y % size < size / 2 ? GREEN : KEY;
                case 1: return left ? BLUE : KEY;
                case 2: return left ? destroyedPlain : KEY;
                default: return left ? destroyedOwner : KEY;
                }
            };
        };
        dir.Write("bmp\\land16_build.bmp", PalettePicture(432, 32, layers(16, GREY, DARK_BLUE)));
        dir.Write("bmp\\land32_build.bmp", PalettePicture(96, 128, layers(32, GREY, DARK_BLUE)));
        auto bridge = [](int size) {
            return [=](int x, int y) {
                if (y >= 4 * size)   // the temporary bridge: white top rows
                    return y % size < 4 ? WHITE : KEY;
                if (y % size >= 4)
                    return KEY;
                return y / size % 2 == 0 ? GREY : BLUE;
            };
        };
        dir.Write("bmp\\bridge16.bmp", PalettePicture(16, 32, bridge(16)));
        dir.Write("bmp\\bridge32.bmp", PalettePicture(96, 160, bridge(32)));
        dir.Write("bmp\\effect_32.bmp",
                  PalettePicture(192, 32, [](int x, int y) { return x >= 176 && y >= 16 ? WHITE : KEY; }));
        dir.Write("bmp\\land16_base.bmp", TrueColourPicture(48, 32, [](int x, int y) { return BaseTileColour(x / 16, y / 16); }));
        dir.Write("bmp\\land32_base.bmp", TrueColourPicture(96, 32, [](int x, int) { return BaseTileColour(x / 32, 0); }));
        graphics.LoadInterfaceBitmap(IB_TERRAIN_16, "land16_base.bmp");
        graphics.LoadInterfaceBitmap(IB_TERRAIN_32, "land32_base.bmp");
    }

    // unit32.bmp: 4 x 16 cells; munit\unit01_1.bmp: 4 cells in a row.
    void WriteUnitPictures()
    {
        dir.Write("bmp\\unit32.bmp", PalettePicture(128, 512, [](int x, int y) {
            return UnitCellPixel(x, y, CellGrey(x / 32, y / 32));
        }));
        dir.Write("munit\\unit01_1.bmp", PalettePicture(128, 32, [](int x, int y) {
            return UnitCellPixel(x, y, CellGrey(x / 32, 15));
        }));
    }

    qfCBitmap* Sheet(int slot) const { return game.GetInterfaceBitmap(slot); }

    TempDir dir;
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
    GdiInterfaceGraphics graphics{fixture.game};
};

} // namespace

TEST_F(SheetTest, BuildingSheetHasAPlainRowThenOneRowPerCountry)
{
    game.BuildBuildingSheet16();
    const qfCBitmap* sheet = Sheet(IB_BUILDING_SHEET_16);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetSize().cx, 432);
    EXPECT_EQ(sheet->GetSize().cy, 144);
    for (int column : {0, 5, 26}) {
        const int x = 16 * column;
        // Row 0: the plain layer only (its own plain row drawn over it).
        EXPECT_EQ(PixelOf(sheet, x + 2, 2), Colour(GREEN)) << column;
        EXPECT_EQ(PixelOf(sheet, x + 2, 12), Colour(KEY)) << column;
        for (int row = 1; row < 9; ++row) {
            const int y = 16 * row;
            EXPECT_EQ(PixelOf(sheet, x + 2, y + 2), CountryBlue(row - 1)) << column << "," << row;
            EXPECT_EQ(PixelOf(sheet, x + 2, y + 12), CountryBlue(row - 1)) << column << "," << row;
            EXPECT_EQ(PixelOf(sheet, x + 12, y + 6), Colour(GREEN)) << column << "," << row;
            EXPECT_EQ(PixelOf(sheet, x + 12, y + 12), Colour(KEY)) << column << "," << row;
        }
    }
}

TEST_F(SheetTest, BridgeIsDrawnAtTheBridgeTerrainsColumnOnly)
{
    game.BuildBuildingSheet16();
    const qfCBitmap* sheet = Sheet(IB_BUILDING_SHEET_16);
    const int x = 16 * BRIDGE_COLUMN;
    EXPECT_EQ(PixelOf(sheet, x + 12, 1), Colour(GREY));
    for (int row = 1; row < 9; ++row)
        EXPECT_EQ(PixelOf(sheet, x + 12, 16 * row + 1), CountryBlue(row - 1)) << row;
    // Below its top rows the bridge is transparent; other columns have no bridge.
    EXPECT_EQ(PixelOf(sheet, x + 12, 16 + 6), Colour(GREEN));
    EXPECT_EQ(PixelOf(sheet, 16 * (BRIDGE_COLUMN + 1) + 12, 16 + 1), Colour(GREEN));
}

TEST_F(SheetTest, NewCustomColoursRedrawTheOwnerRows)
{
    game.BuildBuildingSheet16();
    const qfCBitmap* before = Sheet(IB_BUILDING_SHEET_16);
    game.customColors->SetEntry(5, CustomColorRecord{45, 0, 0});
    game.BuildBuildingSheet16();
    const qfCBitmap* sheet = Sheet(IB_BUILDING_SHEET_16);
    EXPECT_NE(sheet, before);
    EXPECT_EQ(PixelOf(sheet, 2, 32 + 2), Rotated(45, BLUE));
    EXPECT_EQ(PixelOf(sheet, 2, 16 + 2), CountryBlue(0));
}

TEST_F(SheetTest, AMissingPictureKeepsThePreviousSheet)
{
    game.BuildBuildingSheet16();
    const qfCBitmap* before = Sheet(IB_BUILDING_SHEET_16);
    DeleteFileA(dir.File("bmp\\bridge16.bmp").c_str());
    try {
        game.BuildBuildingSheet16();
        ADD_FAILURE() << "built without bridge16.bmp";
    } catch (qfCError* error) {
        EXPECT_NE(dynamic_cast<qfCFileError*>(error), nullptr);
        delete error;
    }
    EXPECT_EQ(Sheet(IB_BUILDING_SHEET_16), before);
    EXPECT_EQ(PixelOf(before, 2, 16 + 2), CountryBlue(0));
}

TEST_F(SheetTest, UnitSheetHoldsEveryCountrysMarksAndIsRedrawnInPlace)
{
    game.BuildUnitSheet();
    const qfCBitmap* sheet = Sheet(IB_UNIT_SHEET);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetSize().cx, 1024);
    EXPECT_EQ(sheet->GetSize().cy, 512);
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        for (auto [column, row] : {std::pair{0, 0}, std::pair{3, 15}, std::pair{2, 7}}) {
            const int x = 128 * country + 32 * column, y = 32 * row;
            EXPECT_EQ(PixelOf(sheet, x + 2, y + 2), CountryBlue(country)) << country;
            EXPECT_EQ(PixelOf(sheet, x + 20, y + 20), Colour(CellGrey(column, row))) << country;
            EXPECT_EQ(PixelOf(sheet, x + 28, y + 28), Colour(KEY)) << country;   // copied, not keyed
        }
    }
    game.customColors->SetEntry(4, CustomColorRecord{45, 0, 0});
    game.BuildUnitSheet();
    EXPECT_EQ(Sheet(IB_UNIT_SHEET), sheet);
    EXPECT_EQ(PixelOf(sheet, 2, 2), Rotated(45, BLUE));
}

TEST_F(SheetTest, TerrainTilesComeFromTheBaseOrTheBuildingSheet)
{
    game.BuildBuildingSheet16();
    Canvas canvas;
    game.DrawTerrainTile(canvas.dc, 0, 0, FT_PLAINS, 3, true, 16);
    EXPECT_EQ(canvas.At(8, 8), Colour(BaseTileColour(PLAINS_PICTURE, 1)));
    game.DrawTerrainTile(canvas.dc, 20, 0, FT_PLAINS, 3, false, 8);
    EXPECT_EQ(canvas.At(24, 8), Colour(BaseTileColour(PLAINS_PICTURE, 0)));
    EXPECT_EQ(canvas.At(32, 8), PAPER);   // only 8 pixels wide
    game.DrawTerrainTile(canvas.dc, 0, 20, FT_CITY, 2, false, 16);
    EXPECT_EQ(canvas.At(2, 22), CountryBlue(1));
    EXPECT_EQ(canvas.At(12, 32), PAPER);   // the sheet's magenta is left out
    game.DrawTerrainTile(canvas.dc, 20, 20, FT_CITY, 0, false, 16);
    EXPECT_EQ(canvas.At(22, 22), Colour(GREEN));
    // Rows and pictures outside the sheets draw nothing.
    game.DrawTerrainTile(canvas.dc, 40, 40, FT_CITY, 9, false, 16);
    fixture.Terrain(FT_FOREST).picture = 3;
    game.DrawTerrainTile(canvas.dc, 40, 40, FT_FOREST, 0, false, 16);
    EXPECT_EQ(canvas.At(42, 42), PAPER);
}

TEST_F(SheetTest, HexTilesOfBuildingsShowOwnerAndDamage)
{
    struct Case {
        const char* name;
        int col, row;
        bool destroy;
        COLORREF leftTop, rightTop, leftBottom, rightBottom;
    };
    const COLORREF paper = PAPER;
    const Case cases[] = {
        {"city of country 0", 3, 3, false, CountryBlue(0), Colour(GREEN), CountryBlue(0), paper},
        {"unowned city", 10, 9, false, Colour(GREEN), Colour(GREEN), paper, paper},
        {"destroyed city of country 1", 8, 2, true, Rotated(countryAngles[1], DARK_BLUE), Colour(GREEN),
         Rotated(countryAngles[1], DARK_BLUE), Colour(WHITE)},
        {"destroyed unowned city", 10, 9, true, Colour(GREY), Colour(GREEN), Colour(GREY), Colour(WHITE)},
    };
    for (const Case& c : cases) {
        game.GetBuildingAt(c.col, c.row)->destroyed = c.destroy ? 1 : 0;
        Canvas canvas;
        game.DrawHexTile(canvas.dc, 10, 10, c.col, c.row);
        EXPECT_EQ(canvas.At(14, 14), c.leftTop) << c.name;
        EXPECT_EQ(canvas.At(38, 14), c.rightTop) << c.name;
        EXPECT_EQ(canvas.At(14, 38), c.leftBottom) << c.name;
        EXPECT_EQ(canvas.At(38, 38), c.rightBottom) << c.name;
    }
}

TEST_F(SheetTest, HexTilesOfBridgesAndPlainTerrain)
{
    // A bridge building with link kind 2 takes the second column of the bridge picture.
    fixture.Terrain(FT_BRIDGE_BUILDING).kind = 20;
    fixture.Cell(2, 2).terrainId = FT_BRIDGE_BUILDING;
    BuildingRecord bridge{};
    bridge.terrainId = FT_BRIDGE_BUILDING;
    bridge.owner = 1;
    bridge.col = bridge.row = 2;
    bridge.launchDelay = 2;
    game.map.buildings.push_back(bridge);
    game.GetOccupancyCell(2, 2)->building = static_cast<uint16_t>(game.map.buildings.size());

    Canvas canvas;
    game.DrawHexTile(canvas.dc, 0, 0, 2, 2);
    EXPECT_EQ(canvas.At(20, 1), CountryBlue(0));    // the bridge's owner layer over the green
    EXPECT_EQ(canvas.At(20, 8), Colour(GREEN));
    // A temporary bridge: the bridge site's tile, then the bridge row 128 at its variant column.
    fixture.Cell(6, 9).variant = 1;
    game.DrawHexTile(canvas.dc, 32, 0, 6, 9);
    EXPECT_EQ(canvas.At(32 + 20, 1), Colour(WHITE));
    EXPECT_EQ(canvas.At(32 + 20, 8), Colour(GREEN));
    EXPECT_EQ(canvas.At(32 + 20, 24), PAPER);
    // Terrain without a building: the 32-pixel base sheet.
    game.DrawHexTile(canvas.dc, 0, 32, 0, 0);
    EXPECT_EQ(canvas.At(16, 48), Colour(BaseTileColour(PLAINS_PICTURE, 0)));
    // Off the map nothing is drawn.
    game.DrawHexTile(canvas.dc, 32, 32, 99, 0);
    EXPECT_EQ(canvas.At(48, 48), PAPER);
}

TEST_F(SheetTest, UnitIconsFromTheSheetTheMarksOrThePictures)
{
    game.BuildUnitSheet();
    WeaponRecord& tank = fixture.Weapon(FW_TANK);
    tank.typeIcon32 = 2 * 16 + 5;   // column 2, row 5
    tank.miniIcon32 = 103;          // unit01_1.bmp, 1-based column 3

    struct Case {
        const char* name;
        int country;
        bool plain;
        bool pictures;
        COLORREF corner, body, keyed;
    };
    const Case cases[] = {
        {"mark of country 1", 1, false, false, CountryBlue(1), Colour(CellGrey(2, 5)), RGB(0, 0, 0)},
        {"mark of a missile of country 1", 101, true, false, CountryBlue(1), Colour(CellGrey(2, 5)), PAPER},
        {"mark without country", -1, false, false, Colour(BLUE), Colour(CellGrey(2, 5)), RGB(0, 0, 0)},
        {"mark of civilians", 8, true, false, Colour(BLUE), Colour(CellGrey(2, 5)), PAPER},
        {"picture of country 2", 2, false, true, CountryBlue(2), Colour(CellGrey(2, 15)), RGB(0, 0, 0)},
        {"picture without country", -1, true, true, Colour(BLUE), Colour(CellGrey(2, 15)), PAPER},
    };
    for (const Case& c : cases) {
        game.settings.showUnitIcon = c.pictures ? 1 : 0;
        Canvas canvas;
        game.DrawUnitIcon(canvas.dc, 16, 16, c.country, FW_TANK, c.plain);
        EXPECT_EQ(canvas.At(18, 18), c.corner) << c.name;
        EXPECT_EQ(canvas.At(36, 36), c.body) << c.name;
        EXPECT_EQ(canvas.At(44, 44), c.keyed) << c.name;
        EXPECT_EQ(canvas.At(15, 15), PAPER) << c.name;
    }
}

TEST_F(SheetTest, WeaponPictureFilesAndMissingPictures)
{
    WeaponRecord& tank = fixture.Weapon(FW_TANK);
    tank.typeIcon32 = 20001;
    game.settings.showUnitIcon = 0;
    // A picture of its own: keyed for a country or when plain, opaque (magenta shows) otherwise.
    std::string path;
    tank.GetTypeIconFileName(path, 32, false);
    ASSERT_FALSE(path.empty());
    const std::string picture =
        PalettePicture(32, 32, [](int x, int y) { return x < 16 ? BLUE : KEY; });
    dir.Write(("unit\\" + path.substr(path.rfind('\\') + 1)).c_str(), picture);
    struct Case {
        int country;
        bool plain;
        COLORREF left, right;
    } cases[] = {{3, false, CountryBlue(3), RGB(0, 0, 0)},
                 {-1, false, Colour(BLUE), Colour(KEY)},
                 {-1, true, Colour(BLUE), PAPER}};
    for (const Case& c : cases) {
        Canvas canvas;
        game.DrawUnitIcon(canvas.dc, 0, 0, c.country, FW_TANK, c.plain);
        EXPECT_EQ(canvas.At(4, 4), c.left) << c.country << c.plain;
        EXPECT_EQ(canvas.At(28, 4), c.right) << c.country << c.plain;
    }
    // Without the file, and for a unit picture file that is missing, only the black square.
    tank.typeIcon32 = 20002;
    game.settings.showUnitIcon = 0;
    Canvas missingMark;
    game.DrawUnitIcon(missingMark.dc, 0, 0, 3, FW_TANK, false);
    EXPECT_EQ(missingMark.At(4, 4), RGB(0, 0, 0));
    tank.miniIcon32 = 205;
    game.settings.showUnitIcon = 1;
    Canvas missingPicture;
    game.DrawUnitIcon(missingPicture.dc, 0, 0, 3, FW_TANK, true);
    EXPECT_EQ(missingPicture.At(4, 4), PAPER);
}
