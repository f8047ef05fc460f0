// Bitmaps and DCs: transformed loads, region loads, transparent blits, drawing helpers and fonts.
#include "bitmap.h"
#include "bmp_fixture.h"
#include "dc.h"
#include "error.h"
#include "font.h"
#include "temp_dir.h"
#include "thrown_error.h"
#include <gtest/gtest.h>

namespace {

// Reads pixels of a bitmap through a memory DC.
class PixelReader {
public:
    // dc must stay declared before previous, because members are initialised in that order and
    // SelectObject needs the DC. A bitmap can be selected into only one DC at a time, so a reader
    // has to end before other code selects the same bitmap.
    explicit PixelReader(HBITMAP bitmap) : dc(CreateCompatibleDC(nullptr)), previous(SelectObject(dc, bitmap)) {}
    ~PixelReader()
    {
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    HDC Dc() const { return dc; }

private:
    HDC dc;
    HGDIOBJ previous;
};

// 16 clearly different colours for the palette tests.
std::vector<RGBQUAD> DistinctPalette(int n)
{
    // RGBQUAD lists blue, green, red. Entry 3 is blue 48, green 207, red 24. Beyond 16 entries the
    // BYTE casts would wrap and colours would no longer be distinct in every channel.
    std::vector<RGBQUAD> palette;
    for (int i = 0; i < n; ++i)
        palette.push_back(RGBQUAD{static_cast<BYTE>(i * 16), static_cast<BYTE>(255 - i * 16), static_cast<BYTE>(i * 8), 0});
    return palette;
}

COLORREF PaletteColor(const std::vector<RGBQUAD>& palette, unsigned index)
{
    // A COLORREF keeps red in the low byte, the reverse of RGBQUAD, so the channels are passed by
    // name.
    return RGB(palette[index].rgbRed, palette[index].rgbGreen, palette[index].rgbBlue);
}

// A 24-bit picture whose pixel (x, y) has red = x and green = y.
BmpFixture Coordinates(int width, int height)
{
    BmpFixture bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bits = 24;
    // The value is 0xRRGGBB: pixel (5, 3) is 0x050300 and reads back as RGB(5, 3, 0). Coordinates
    // must stay below 256 to fit their channel.
    bmp.pixel = [](int x, int y) { return static_cast<unsigned>(x << 16 | y << 8); };
    return bmp;
}

HBITMAP LoadPicture(qfCBitmap& bitmap, const TempDir& dir, const std::string& bytes, int flags)
{
    // Each call overwrites the same file, so a test can load several variants in turn from one
    // folder.
    dir.Write("picture.bmp", bytes);
    bitmap.LoadFromFile(dir.File("picture.bmp").c_str(), flags);
    return bitmap.GetHandle();
}

} // namespace

TEST(Bitmap, BareDibLoadsLikeTheFileWithItsHeader)
{
    TempDir dir;
    BmpFixture bmp = Coordinates(6, 4);
    qfCBitmap with, without;
    LoadPicture(with, dir, bmp.Build(), BT_NONE);
    bmp.fileHeader = false;
    LoadPicture(without, dir, bmp.Build(), BT_NONE);
    ASSERT_FALSE(with.IsEmpty());
    ASSERT_FALSE(without.IsEmpty());
    EXPECT_EQ(with.GetSize().cx, 6);
    EXPECT_EQ(with.GetSize().cy, 4);
    PixelReader a(with.GetHandle()), b(without.GetHandle());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(a.At(x, y), b.At(x, y));
    // Comparing the two loads would miss an error common to both, so one pixel is also checked
    // against its known colour.
    EXPECT_EQ(a.At(5, 3), RGB(5, 3, 0));
}

TEST(Bitmap, FourBitMirrorReversesEachRow)
{
    TempDir dir;
    BmpFixture bmp;
    // At 4 bits an odd width leaves half of the last byte unused, so mirroring cannot simply
    // reverse bytes and swap their halves.
    bmp.width = 3;
    bmp.height = 2;
    bmp.bits = 4;
    bmp.palette = DistinctPalette(16);
    bmp.pixel = [](int x, int y) { return static_cast<unsigned>(x + 3 * y); };
    qfCBitmap mirrored;
    // mirrored is declared first, so the reader is destroyed before it and releases the bitmap in
    // time.
    PixelReader pixels(LoadPicture(mirrored, dir, bmp.Build(), BT_MIRROR));
    // Row 1 holds indexes 3, 4, 5 and must read 5, 4, 3: at (0, 1) the formula gives 2 - 0 + 3 =
    // 5.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixels.At(x, y), PaletteColor(bmp.palette, static_cast<unsigned>(2 - x + 3 * y))) << x << "," << y;
}

TEST(Bitmap, MirrorAndFlipOfEveryDepth)
{
    TempDir dir;
    for (int bits : {1, 8, 16, 24, 32}) {
        BmpFixture bmp = Coordinates(5, 3);
        bmp.bits = bits;
        if (bits <= 8) {
            bmp.palette = DistinctPalette(bits == 1 ? 2 : 16);
            // The 8-bit palette has 16 entries, not 256, so the header must state the count. The
            // largest index used is 4 + 5 * 2 = 14.
            bmp.colorsUsed = static_cast<int32_t>(bmp.palette.size());
            bmp.pixel = [bits](int x, int y) { return static_cast<unsigned>(bits == 1 ? (x + y) & 1 : x + 5 * y); };
        } else {
            // Steps of 40 and 80 keep neighbouring pixels different even when 16-bit storage drops
            // the low bits of each channel.
            bmp.pixel = [](int x, int y) { return static_cast<unsigned>((x * 40) << 16 | (y * 80) << 8); };
        }
        qfCBitmap plain, both;
        auto error = ThrownError([&] {
            LoadPicture(plain, dir, bmp.Build(), BT_NONE);
            LoadPicture(both, dir, bmp.Build(), BT_MIRROR | BT_FLIP);
        });
        // The streamed text is evaluated only when the assertion fails, and error is then not
        // null.
        ASSERT_EQ(error, nullptr) << bits << " bits: error " << error->GetCode();
        // The reference is the plain load, not the source colours, so rounding at 16 bits affects
        // both sides alike.
        PixelReader a(plain.GetHandle()), b(both.GetHandle());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(b.At(x, y), a.At(4 - x, 2 - y)) << bits << " bits at " << x << "," << y;
    }
}

TEST(Bitmap, RegionWithMirrorTakesTheMirroredColumns)
{
    TempDir dir;
    dir.Write("wide.bmp", Coordinates(100, 20).Build());
    qfCBitmap region;
    // The picture is 100 wide, so mirroring all of it before cutting would give columns 99 to 90.
    // The checks below want 9 to 0.
    region.LoadFileRegion(dir.File("wide.bmp").c_str(), RECT{0, 0, 10, 10}, BT_MIRROR);
    ASSERT_FALSE(region.IsEmpty());
    EXPECT_EQ(region.GetSize().cx, 10);
    EXPECT_EQ(region.GetSize().cy, 10);
    PixelReader pixels(region.GetHandle());
    // The rectangle names original columns 0..9; the result is that part mirrored.
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(pixels.At(x, 3), RGB(9 - x, 3, 0)) << x;

    qfCBitmap flipped;
    flipped.LoadFileRegion(dir.File("wide.bmp").c_str(), RECT{20, 0, 30, 5}, BT_FLIP);
    PixelReader flippedPixels(flipped.GetHandle());
    // The five rows are reversed within the region: its top row is original row 4, and its bottom
    // row is original row 0. Columns keep their order from 20.
    EXPECT_EQ(flippedPixels.At(0, 0), RGB(20, 4, 0));
    EXPECT_EQ(flippedPixels.At(9, 4), RGB(29, 0, 0));
}

TEST(Bitmap, RegionsPartlyOutsideOrEmpty)
{
    TempDir dir;
    dir.Write("small.bmp", Coordinates(8, 8).Build());
    qfCBitmap region;
    region.LoadFileRegion(dir.File("small.bmp").c_str(), RECT{4, 4, 40, 40}, BT_NONE);
    // The result has the size of the rectangle, 40 - 4 = 36, and is not cut to the 8 by 8 picture.
    EXPECT_EQ(region.GetSize().cx, 36);
    {
        // Outside the picture the region stays black.
        PixelReader pixels(region.GetHandle());
        EXPECT_EQ(pixels.At(0, 0), RGB(4, 4, 0));
        // Region pixel (30, 30) would be picture pixel (34, 34), which lies beyond the edge. The
        // braces release the bitmap from the reader before region is loaded again.
        EXPECT_EQ(pixels.At(30, 30), RGB(0, 0, 0));
    }
    // Left equals right, so the width is zero. That is reported as a bitmap error with code 0, not
    // as an empty result.
    auto error = ThrownError([&] { region.LoadFileRegion(dir.File("small.bmp").c_str(), RECT{4, 4, 4, 9}, BT_NONE); });
    EXPECT_TRUE(IsErrorOf<qfCBitmapError>(error, 0));
}

TEST(Bitmap, FileImageInMemory)
{
    const std::string bytes = Coordinates(4, 4).Build();
    qfCBitmap bitmap;
    bitmap.CreateFromFileImage(bytes.data(), bytes.size(), QF_DEFAULT_KEY, QF_DEFAULT_KEY);
    PixelReader pixels(bitmap.GetHandle());
    EXPECT_EQ(pixels.At(3, 1), RGB(3, 1, 0));
    // One byte less than the full image must be refused instead of being read past its end.
    auto error = ThrownError(
        [&] { bitmap.CreateFromFileImage(bytes.data(), bytes.size() - 1, QF_DEFAULT_KEY, QF_DEFAULT_KEY); });
    EXPECT_TRUE(IsErrorOf<qfCBitmapError>(error, 0));
}

TEST(Bitmap, MissingFileIsAFileErrorNamingTheFile)
{
    qfCBitmap bitmap;
    auto error = ThrownError([&] { bitmap.LoadFromFile("Z:\\no\\such\\picture.bmp", BT_NONE); });
    ASSERT_TRUE(IsErrorOf<qfCFileError>(error, FE_OPEN));
    // The caption carries the path, so a message box can name the file that failed.
    EXPECT_EQ(error->GetCaption(), "Z:\\no\\such\\picture.bmp");
}

TEST(DeviceContext, TransparentBlitsLeaveKeyPixelsAlone)
{
    // Picture: left half key-coloured, right half green. Destination: all blue.
    for (COLORREF key : {QF_DEFAULT_KEY, static_cast<COLORREF>(0x02FF00FF)}) {
        // The left half is black for the default key. The other key is a COLORREF of the
        // PALETTERGB kind, whose high byte 2 is not part of the colour. Its magenta is the same in
        // either byte order, so the picture can use 0xFF00FF.
        const unsigned keyRgb = key == QF_DEFAULT_KEY ? 0x000000u : 0xFF00FFu;
        TempDir dir;
        BmpFixture bmp;
        bmp.width = 8;
        bmp.height = 2;
        bmp.bits = 24;
        bmp.pixel = [keyRgb](int x, int) { return x < 4 ? keyRgb : 0x00FF00u; };
        qfCBitmap picture;
        LoadPicture(picture, dir, bmp.Build(), BT_NONE);

        qfCMemoryDC screenCompatible(nullptr);
        qfCBitmap target(screenCompatible, 8, 2);
        qfCClientDC screen(nullptr);
        // The colour checks need a colour surface, so the bitmap is made to match the screen. One
        // matching a new memory DC would be monochrome.
        target.CreateCompatible(screen.GetHandle(), 8, 2);
        {
            // The block ends the reader before the blit, which needs the target free to be
            // selected into a DC.
            PixelReader fill(target.GetHandle());
            qfCDC dc(fill.Dc());
            // The right and bottom values are included, so 7 and 1 cover the whole 8 by 2 target.
            dc.FillRectangle(0, 0, 7, 1, RGB(0, 0, 255));
        }
        target.BlitFromTransparent(0, 0, picture.GetHandle(), RECT{0, 0, 8, 2}, key);
        PixelReader pixels(target.GetHandle());
        // x = 1 lies in the key-coloured half and must keep the blue, while x = 6 lies in the
        // green half and must be copied.
        EXPECT_EQ(pixels.At(1, 1), RGB(0, 0, 255)) << std::hex << key;
        EXPECT_EQ(pixels.At(6, 1), RGB(0, 255, 0)) << std::hex << key;
    }
}

TEST(DeviceContext, RectanglesAndLinesIncludeTheirLastPixel)
{
    qfCClientDC screen(nullptr);
    qfCBitmap canvas;
    canvas.CreateCompatible(screen.GetHandle(), 16, 16);
    PixelReader pixels(canvas.GetHandle());
    qfCDC dc(pixels.Dc());
    PatBlt(pixels.Dc(), 0, 0, 16, 16, BLACKNESS);
    // Fills 10 by 10 pixels, 0 to 9 each way, whereas PatBlt above takes a width and a height.
    dc.FillRectangle(0, 0, 9, 9, RGB(255, 0, 0));
    EXPECT_EQ(pixels.At(9, 9), RGB(255, 0, 0));
    EXPECT_EQ(pixels.At(10, 9), RGB(0, 0, 0));
    // GDI's LineTo leaves out the end point, so the next check makes sure that DrawLine draws it
    // as well.
    dc.DrawLine(0, 12, 5, 12, RGB(0, 255, 0), nullptr);
    EXPECT_EQ(pixels.At(5, 12), RGB(0, 255, 0));
    EXPECT_EQ(pixels.At(6, 12), RGB(0, 0, 0));
    dc.FrameRectangle(11, 0, 15, 4, RGB(0, 0, 255));
    EXPECT_EQ(pixels.At(15, 4), RGB(0, 0, 255));
    // (13, 2) lies inside the frame and must stay black, since only the border is drawn.
    EXPECT_EQ(pixels.At(13, 2), RGB(0, 0, 0));
}

TEST(Font, ShiftJisFontWithItsFaceName)
{
    qfCFont font;
    // A negative height asks for the height of the characters, without the internal leading of the
    // cell.
    ASSERT_NE(font.Create(-12, FW_NORMAL, "ＭＳ ゴシック"), nullptr);
    LOGFONTA logFont{};
    GetObjectA(font.GetHandle(), sizeof logFont, &logFont);
    EXPECT_EQ(logFont.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(logFont.lfPitchAndFamily, FF_MODERN | FIXED_PITCH);
    qfCClientDC screen(nullptr);
    HGDIOBJ previous = SelectObject(screen.GetHandle(), font.GetHandle());
    char face[LF_FACESIZE] = {};
    // LOGFONT only repeats what was asked for. The face read from the DC is the one Windows really
    // chose, so this test needs the font to be installed.
    GetTextFaceA(screen.GetHandle(), sizeof face, face);
    // The font must leave the DC before its object can be deleted.
    SelectObject(screen.GetHandle(), previous);
    EXPECT_STREQ(face, "ＭＳ ゴシック");
}
