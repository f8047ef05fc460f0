// The recolouring filter: hue rotation and grey-out of colour values, and of a picture's colour table.
#include "bmp_fixture.h"
#include "recolor.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <tuple>

namespace {

using Rgb = std::tuple<int, int, int>;

// The binding copies the tuple, so RotateHue changes r, g and b in place while the caller's colour
// stays as it was.
Rgb Rotated(int angle, Rgb colour)
{
    auto [r, g, b] = colour;
    RotateHue(angle, r, g, b);
    return {r, g, b};
}

Rgb Greyed(int a, Rgb colour)
{
    auto [r, g, b] = colour;
    GreyOut(a, r, g, b);
    return {r, g, b};
}

COLORREF PixelOf(const qfCBitmap& bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap.GetHandle());
    COLORREF colour = GetPixel(dc, x, y);
    // GDI lets a bitmap be selected into only one memory DC at a time, so it is taken out before
    // the DC goes; the tests read the same bitmap again through a new DC.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return colour;
}

// Four pixels in a row: pure blue, dark blue, magenta, grey.
const unsigned rowColours[4] = {0x0000FF, 0x000080, 0xFF00FF, 0x808080};

std::string PaletteRow()
{
    BmpFixture bmp;
    bmp.width = 4;
    bmp.height = 1;
    bmp.bits = 8;
    for (unsigned colour : rowColours)
        bmp.palette.push_back(Quad(colour));
    bmp.colorsUsed = 4;
    // Each pixel holds its own column as the palette index, so pixel x shows entry x and reading
    // it back tests that entry.
    bmp.pixel = [](int x, int) { return static_cast<unsigned>(x); };
    return bmp.Build();
}

std::string TrueColourRow()
{
    BmpFixture bmp;
    bmp.width = 4;
    bmp.height = 1;
    bmp.bits = 24;
    bmp.pixel = [](int x, int) { return rowColours[x]; };
    return bmp.Build();
}

// Loads the picture through the filter from a file, as the sheet builders do.
void Load(VRHCRecolorFilter& filter, const std::string& picture)
{
    TempDir dir;
    dir.Write("picture.bmp", picture);
    filter.LoadFromFile(dir.File("picture.bmp").c_str(), 0);
}

} // namespace

TEST(RotateHue, CountryAnglesOnBlue)
{
    // Blue lies at 240 degrees, so 130 leads to 370, that is 10 past red: green gets 10/60 of 255,
    // expected as 42, and for 128 it is 21. The angles -240 and 840 are 120 give or take full
    // turns.
    struct Case {
        int angle;
        Rgb in;
        Rgb out;
    } cases[] = {
        {0, {0, 0, 255}, {0, 0, 255}},     {120, {0, 0, 255}, {255, 0, 0}},   {130, {0, 0, 255}, {255, 42, 0}},
        {255, {0, 0, 255}, {0, 255, 64}},  {60, {0, 0, 255}, {255, 0, 255}},  {130, {0, 0, 128}, {128, 21, 0}},
        {360, {0, 0, 255}, {0, 0, 255}},   {-240, {0, 0, 255}, {255, 0, 0}},  {840, {0, 0, 255}, {255, 0, 0}},
        {90, {40, 60, 200}, {200, 40, 139}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rotated(c.angle, c.in), c.out) << "angle " << c.angle;
}

TEST(RotateHue, FullTurnKeepsEveryColour)
{
    // The reference is a zero turn, not the input, so rounding in the conversion doesn't count as
    // a failure.
    for (Rgb colour : {Rgb{12, 200, 90}, Rgb{255, 1, 0}, Rgb{30, 30, 31}, Rgb{250, 128, 255}})
        EXPECT_EQ(Rotated(360, colour), Rotated(0, colour));
}

TEST(RecolorOperations, GreysBlackAndWhiteKeepTheirValue)
{
    for (Rgb grey : {Rgb{0, 0, 0}, Rgb{255, 255, 255}, Rgb{128, 128, 128}}) {
        EXPECT_EQ(Rotated(130, grey), grey);
        // Four fifths of white would be 204; equal channels must come through undimmed.
        EXPECT_EQ(Greyed(0, grey), grey);
    }
}

TEST(RecolorOperations, GreyOutKeepsEightyPercentOfTheBrightestChannel)
{
    EXPECT_EQ(Greyed(0, {0, 0, 255}), (Rgb{204, 204, 204}));
    // The brightest channel gives f = 200 * 0.8 = 160. With the same f, the next check expects 100
    // * 160 / 255 = 62 and 200 * 160 / 255 = 125.
    EXPECT_EQ(Greyed(0, {200, 10, 50}), (Rgb{160, 160, 160}));
    // a = 255 keeps the hue: (c + 0) * f / 255.
    EXPECT_EQ(Greyed(255, {0, 100, 200}), (Rgb{0, 62, 125}));
}

TEST(RecolorFilter, RotatesThePaletteAndKeepsTheKey)
{
    VRHCRecolorFilter picture(130, 0, 0, RM_ROTATE_HUE);
    Load(picture, PaletteRow());
    ASSERT_FALSE(picture.IsEmpty());
    EXPECT_EQ(PixelOf(picture, 0, 0), RGB(255, 42, 0));
    EXPECT_EQ(PixelOf(picture, 1, 0), RGB(128, 21, 0));
    // Magenta is the key: a turn by 130 would change it, so the same value proves the entry was
    // skipped.
    EXPECT_EQ(PixelOf(picture, 2, 0), RGB(255, 0, 255));
    EXPECT_EQ(PixelOf(picture, 3, 0), RGB(128, 128, 128));
}

TEST(RecolorFilter, GreyOutAndKeepModes)
{
    VRHCRecolorFilter grey(130, 0, 0, RM_GREY_OUT);
    Load(grey, PaletteRow());
    EXPECT_EQ(PixelOf(grey, 0, 0), RGB(204, 204, 204));
    EXPECT_EQ(PixelOf(grey, 2, 0), RGB(255, 0, 255));
    VRHCRecolorFilter kept(130, 0, 0, RM_KEEP);
    Load(kept, PaletteRow());
    // COLORREF keeps red in the low byte, rowColours in the high one, hence the repacking.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(PixelOf(kept, x, 0), RGB(rowColours[x] >> 16, rowColours[x] >> 8 & 0xFF, rowColours[x] & 0xFF));
}

TEST(RecolorFilter, PictureWithoutColourTableLoadsUnchanged)
{
    VRHCRecolorFilter picture(130, 0, 0, RM_ROTATE_HUE);
    Load(picture, TrueColourRow());
    // The same angle turns this blue to (255, 42, 0) in the palette picture.
    EXPECT_EQ(PixelOf(picture, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(picture, 1, 0), RGB(0, 0, 128));
}
