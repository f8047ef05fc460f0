// The BMP reader: both header forms, with and without a file header, and refusal of malformed headers.
#include "bitmap.h"
#include "bmp_fixture.h"
#include "error.h"
#include "file.h"
#include "temp_dir.h"
#include "thrown_error.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>

namespace {

// Builds pictures with BmpFixture, intact or damaged, and passes them to the bitmap reader through
// a file or from memory. An accepted picture comes back as one block holding header, colour table
// and rows, which Block owns and releases with free. RefusalOf reduces a read to a number so that
// tables of cases can compare outcomes. The reader may also return null without an error, which
// RefusalOf counts as accepted, so tests of that outcome check the pointer as well.
struct FreeBlock {
    void operator()(BITMAPINFO* block) const { free(block); }
};
using Block = std::unique_ptr<BITMAPINFO, FreeBlock>;

// Uses one file name for all reads in a directory. The file object is closed on return, so a test
// can read a second picture there while it still holds the first block.
Block ReadFromFile(const TempDir& dir, const std::string& bytes)
{
    dir.Write("picture.bmp", bytes);
    qfCFile file(dir.File("picture.bmp").c_str(), FM_READ);
    return Block(qfCBitmap::ReadDib(file));
}

// The rows start behind the header and the colour table. This relies on the reader filling in
// biClrUsed: the fixture stores 0 for its 8-bit pictures, and the table would not be skipped if
// that 0 were kept.
const BYTE* Rows(const BITMAPINFO* block)
{
    return reinterpret_cast<const BYTE*>(block) + block->bmiHeader.biSize +
           block->bmiHeader.biClrUsed * sizeof(RGBQUAD);
}

// -1 when the reader accepts the bytes; the bitmap error's code when it refuses; 100 for any other error.
int RefusalOf(const std::string& bytes, bool fromFile)
{
    TempDir dir;
    auto error = ThrownError([&] {
        // Block frees an accepted picture at once, as only the outcome matters here.
        Block block = fromFile ? ReadFromFile(dir, bytes) : Block(qfCBitmap::ReadDibImage(bytes.data(), bytes.size()));
    });
    if (!error)
        return -1;
    // Code 0 is the refusal these tests expect, so an error of another class needs a number of its
    // own and cannot pass for it.
    return dynamic_cast<qfCBitmapError*>(error.get()) ? error->GetCode() : 100;
}

// Five by three pixels with the value x * 10 + y, so a byte tells where it came from: 42 is pixel
// (4, 2). Each row has 5 pixels and 3 bytes of padding, 8 in all.
BmpFixture Checker8()
{
    BmpFixture bmp;
    bmp.width = 5;
    bmp.height = 3;
    bmp.bits = 8;
    bmp.palette = RampPalette(256);
    bmp.pixel = [](int x, int y) { return static_cast<unsigned>(x * 10 + y); };
    return bmp;
}

} // namespace

TEST(BmpReader, BareDibReadsLikeTheFileWithItsHeader)
{
    TempDir dir;
    BmpFixture with = Checker8();
    BmpFixture without = with;
    without.fileHeader = false;
    Block a = ReadFromFile(dir, with.Build());
    Block b = ReadFromFile(dir, without.Build());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(memcmp(&a->bmiHeader, &b->bmiHeader, sizeof(BITMAPINFOHEADER)), 0);
    // The table and the rows behind it are compared in one go: 1024 + 24 = 1048 bytes.
    const size_t bytes = 256 * sizeof(RGBQUAD) + a->bmiHeader.biSizeImage;
    EXPECT_EQ(memcmp(a->bmiColors, b->bmiColors, bytes), 0);
    EXPECT_EQ(Rows(a.get())[0], 2);   // bottom row first: (0, 2)
}

TEST(BmpReader, CoreHeaderWithAnEightBitTableIsWidened)
{
    BmpFixture bmp = Checker8();
    bmp.coreHeader = true;
    // The ramp's entries are grey, so swapped channels would go unnoticed; three different values
    // show the order.
    bmp.palette[7] = RGBQUAD{11, 22, 33, 0};
    for (bool withFileHeader : {true, false}) {
        bmp.fileHeader = withFileHeader;
        TempDir dir;
        Block block = ReadFromFile(dir, bmp.Build());
        ASSERT_TRUE(block);
        // The 12-byte header comes back as the 40-byte one, and its three-byte table entries as
        // four-byte ones with the last byte 0.
        EXPECT_EQ(block->bmiHeader.biSize, 40u);
        EXPECT_EQ(block->bmiHeader.biWidth, 5);
        EXPECT_EQ(block->bmiHeader.biHeight, 3);
        EXPECT_EQ(block->bmiHeader.biClrUsed, 256u);
        const RGBQUAD entry = block->bmiColors[7];
        EXPECT_EQ(entry.rgbBlue, 11);
        EXPECT_EQ(entry.rgbGreen, 22);
        EXPECT_EQ(entry.rgbRed, 33);
        EXPECT_EQ(entry.rgbReserved, 0);
        // Rows are 8 bytes apart and the bottom one comes first, so row 0 of the block is y = 2
        // and row 2 is y = 0.
        EXPECT_EQ(Rows(block.get())[4 + 0 * 8], 42);   // bottom row: pixel (4, 2)
        EXPECT_EQ(Rows(block.get())[1 + 2 * 8], 10);   // top row: pixel (1, 0)
    }
}

TEST(BmpReader, WrongOrZeroImageSizeIsReplacedByTheComputedOne)
{
    // None, too small and too large: all three must give 8 bytes times 3 rows, which is 24.
    for (int32_t stored : {0, 7, 100000}) {
        BmpFixture bmp = Checker8();
        bmp.sizeImage = stored;
        TempDir dir;
        Block block = ReadFromFile(dir, bmp.Build());
        ASSERT_TRUE(block) << stored;
        EXPECT_EQ(block->bmiHeader.biSizeImage, 8u * 3) << stored;
    }
}

TEST(BmpReader, PixelOffsetOfTheFileHeaderIsHonoured)
{
    BmpFixture bmp;
    bmp.width = 2;
    bmp.height = 1;
    bmp.bits = 24;
    bmp.pixel = [](int x, int) { return x ? 0x112233u : 0x445566u; };
    std::string bytes = bmp.Build();
    // Eight bytes of padding between the header and the rows, with bfOffBits pointing past them.
    bytes.insert(54, "PADDING!");
    // The rows began at 14 + 40 = 54 and now begin at 62. Bytes 10 to 13 of the file hold
    // bfOffBits.
    DWORD offset = 54 + 8;
    memcpy(&bytes[10], &offset, 4);
    TempDir dir;
    Block block = ReadFromFile(dir, bytes);
    ASSERT_TRUE(block);
    // Blue is stored first, so pixel 0, 0x445566, begins with 0x66 and pixel 1 begins three bytes
    // later with 0x33. A reader that ignored the offset would find the padding text here.
    EXPECT_EQ(Rows(block.get())[0], 0x66);
    EXPECT_EQ(Rows(block.get())[3], 0x33);
}

TEST(BmpReader, UnknownHeaderSizeGivesNoBitmapAndNoError)
{
    BmpFixture bmp = Checker8();
    std::string bytes = bmp.Build();
    DWORD size = 64;
    // Byte 14 is the first field of the info header, its size. The rest of the file stays intact,
    // so the size alone decides the outcome.
    memcpy(&bytes[14], &size, 4);
    EXPECT_EQ(RefusalOf(bytes, true), -1);
    TempDir dir;
    // RefusalOf gives -1 for a picture too, so null is checked separately.
    EXPECT_EQ(ReadFromFile(dir, bytes), nullptr);
}

TEST(BmpReader, TheLaterHeaderFormsReadLikeTheInfoHeader)
{
    TempDir dir;
    for (bool fileHeader : {true, false}) {
        BmpFixture plain = Checker8();
        plain.fileHeader = fileHeader;
        Block expected = ReadFromFile(dir, plain.Build());
        ASSERT_TRUE(expected);
        // The whole block is compared, 40 + 1024 + 24 = 1088 bytes. Since biSize is part of it,
        // the longer headers must come back in the short form.
        const size_t bytes = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + expected->bmiHeader.biSizeImage;
        for (int size : {108, 124}) {
            BmpFixture later = plain;
            later.infoHeaderSize = size;
            std::string file = later.Build();
            Block fromFile = ReadFromFile(dir, file);
            ASSERT_TRUE(fromFile) << size << " " << fileHeader;
            EXPECT_EQ(memcmp(fromFile.get(), expected.get(), bytes), 0) << size << " " << fileHeader;
            if (!fileHeader)
                continue;   // an image in memory always has the file header
            Block fromMemory(qfCBitmap::ReadDibImage(file.data(), file.size()));
            ASSERT_TRUE(fromMemory) << size;
            EXPECT_EQ(memcmp(fromMemory.get(), expected.get(), bytes), 0) << size;
        }
    }
    // The pixels lie where the file header says, also behind a gap after the colour table.
    BmpFixture gap = Checker8();
    gap.infoHeaderSize = 124;
    std::string bytes = gap.Build();
    // The rows would start at 14 + 124 + 1024 = 1162; the 16 inserted bytes move them to 1178.
    const size_t rowsAt = 14 + 124 + 256 * 4;
    bytes.insert(rowsAt, 16, '\x77');
    DWORD offset = static_cast<DWORD>(rowsAt + 16);
    memcpy(&bytes[10], &offset, 4);
    Block block = ReadFromFile(dir, bytes);
    ASSERT_TRUE(block);
    EXPECT_EQ(Rows(block.get())[0], 2);
    // A header that claims more than the file holds is refused.
    std::string cut = gap.Build();
    // Leaves 100 of the 124 header bytes that the size field promises.
    cut.resize(14 + 100);
    EXPECT_EQ(RefusalOf(cut, true), 0);
    // Other sizes stay unknown: no picture and no error.
    for (int size : {41, 56, 64, 125}) {
        BmpFixture other = Checker8();
        other.infoHeaderSize = size;
        EXPECT_EQ(RefusalOf(other.Build(), true), -1) << size;
        EXPECT_EQ(ReadFromFile(dir, other.Build()), nullptr) << size;
    }
}

// The limit of 32767 holds for both sides, and a negative height counts by its magnitude. The
// fixture writes all the rows, so a refusal comes from the side and not from missing data.
TEST(BmpReader, SidesUpToTheLimitAreReadAndOneMoreIsRefused)
{
    struct Case {
        int width, height, refusal;
    } cases[] = {
        {1, 32767, -1}, {1, -32767, -1}, {1, 32768, 0}, {1, -32768, 0}, {32767, 1, -1}, {32768, 1, 0},
    };
    for (const Case& c : cases) {
        BmpFixture bmp;
        bmp.width = c.width;
        bmp.height = c.height;
        EXPECT_EQ(RefusalOf(bmp.Build(), true), c.refusal) << c.width << " x " << c.height;
    }
}

TEST(BmpReader, MalformedHeadersAreRefusedWithTheBitmapError)
{
    struct Case {
        const char* what;
        // A case changes the fixture before the bytes are built, or the bytes afterwards. Changing
        // the fixture keeps the file consistent around the odd value; changing the bytes leaves
        // everything else as it was.
        std::function<void(BmpFixture&)> setUp;
        std::function<void(std::string&)> damage;
        bool fileOnly = false;   // the in-memory reader does not use the file header's offset
    };
    // Offsets count from the info header at byte 14: 4 is the width, 8 the height, 14 the bit
    // count and 16 the compression. The bit count has only two bytes, so it needs the second
    // helper; four bytes would run into the compression.
    auto header = [](std::string& bytes, size_t offset, int32_t value) { memcpy(&bytes[14 + offset], &value, 4); };
    auto word = [](std::string& bytes, size_t offset, uint16_t value) { memcpy(&bytes[14 + offset], &value, 2); };
    // The colour counts lie just above or beyond what the bits allow, such as 17 for 4 bits, where
    // 16 is the most. The wrapping offset catches 32-bit sums: 0xFFFFFFF0 plus 24 bytes of rows
    // comes to 8, which would seem to lie inside the file.
    const Case cases[] = {
        {"bit count 0", {}, [&](std::string& b) { word(b, 14, 0); }},
        {"bit count 2", {}, [&](std::string& b) { word(b, 14, 2); }},
        {"bit count 7", {}, [&](std::string& b) { word(b, 14, 7); }},
        {"bit count 64", {}, [&](std::string& b) { word(b, 14, 64); }},
        {"width 0", {}, [&](std::string& b) { header(b, 4, 0); }},
        {"negative width", {}, [&](std::string& b) { header(b, 4, -5); }},
        {"huge width", {}, [&](std::string& b) { header(b, 4, 40000); }},
        {"height 0", {}, [&](std::string& b) { header(b, 8, 0); }},
        {"huge height", {}, [&](std::string& b) { header(b, 8, -40000); }},
        {"17 colours for 4 bits", [](BmpFixture& f) { f.bits = 4; f.palette = RampPalette(16); f.colorsUsed = 17; }, {}},
        {"300 colours for 8 bits", [](BmpFixture& f) { f.colorsUsed = 300; }, {}},
        {"257 colours for 24 bits", [](BmpFixture& f) { f.bits = 24; f.palette.clear(); f.colorsUsed = 257; }, {}},
        {"compressed", {}, [&](std::string& b) { header(b, 16, BI_RLE8); }},
        {"rows cut short", {}, [](std::string& b) { b.pop_back(); }},
        {"table cut short", {}, [](std::string& b) { b.resize(54 + 100); }},
        {"offset past the end", {}, [](std::string& b) { DWORD o = static_cast<DWORD>(b.size()); memcpy(&b[10], &o, 4); }, true},
        {"offset wraps", {}, [](std::string& b) { DWORD o = 0xFFFFFFF0u; memcpy(&b[10], &o, 4); }, true},
        {"only a file header", {}, [](std::string& b) { b.resize(20); }},
        {"fewer than 14 bytes", {}, [](std::string& b) { b.resize(9); }},
    };
    for (const Case& c : cases) {
        BmpFixture bmp = Checker8();
        // Calling an empty std::function throws, so a step the case leaves out is skipped.
        if (c.setUp)
            c.setUp(bmp);
        std::string bytes = bmp.Build();
        if (c.damage)
            c.damage(bytes);
        EXPECT_EQ(RefusalOf(bytes, true), 0) << c.what << " (file)";
        if (!c.fileOnly) {
            EXPECT_EQ(RefusalOf(bytes, false), 0) << c.what << " (memory)";
        }
    }
}

TEST(BmpReader, TheInMemoryReaderStopsAtTheBufferLength)
{
    std::string bytes = Checker8().Build();
    // The full length is accepted first, so the refusal below can only come from the shorter
    // length. Eight bytes are exactly one row.
    EXPECT_EQ(RefusalOf(bytes, false), -1);
    // The same image seen through a shorter length: its last row lies outside.
    auto error = ThrownError([&] { Block block(qfCBitmap::ReadDibImage(bytes.data(), bytes.size() - 8)); });
    EXPECT_TRUE(IsErrorOf<qfCBitmapError>(error, 0));
}

TEST(BmpReader, TopDownPicturesAreSizedByTheirRowCount)
{
    BmpFixture bmp = Checker8();
    bmp.height = -3;
    TempDir dir;
    Block block = ReadFromFile(dir, bmp.Build());
    ASSERT_TRUE(block);
    // The size stays positive: 8 times the signed height of -3 would give -24.
    EXPECT_EQ(block->bmiHeader.biSizeImage, 8u * 3);
    EXPECT_EQ(Rows(block.get())[1], 10);   // top row first: pixel (1, 0)
}

TEST(BmpReader, ColourCountOfHeaders)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    // Up to 8 bits the count is 2 to the power of the bits; above that there is no table and the
    // count is 0.
    const std::pair<int, int> byBits[] = {{1, 2}, {4, 16}, {8, 256}, {16, 0}, {24, 0}, {32, 0}};
    for (auto [bits, count] : byBits) {
        header.biBitCount = static_cast<WORD>(bits);
        EXPECT_EQ(DibColorCount(&header), count) << bits;
    }
    header.biBitCount = 8;
    // A stored count takes precedence over the one derived from the bits, so 20 is returned and
    // not 256.
    header.biClrUsed = 20;
    EXPECT_EQ(DibColorCount(&header), 20);
}
