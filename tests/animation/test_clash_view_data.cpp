// The combat animation's data files: sprites with their mask half, window shapes, name tables,
// clamped background indices, night darkening and single-picture sheets; damaged files are refused.
#include "clash_view_cache.h"
#include "clash_view_data.h"
#include "sound.h"
#include "temp_dir.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <random>

namespace {

// Builds a sprite file in either header form, 16 bytes long in the new one and 8 in the old. The
// count of pixel words is given apart from the size, so a test can make a file too short for the
// size it states. Word i holds the value i, so a value read back tells how many words into the
// pixels it was found.
std::vector<uint8_t> SpriteBytes(int width, int height, bool newForm, size_t pixelWords)
{
    std::vector<uint8_t> bytes = {'V', 'H', 'C', 'V'};
    if (newForm) {
        // The resize zeroes bytes 4 to 15 before the marker and the size are set, so bytes 5 to 11
        // stay zero in the new form.
        bytes.resize(16, 0);
        bytes[4] = '1';
        bytes[12] = static_cast<uint8_t>(width);
        bytes[13] = static_cast<uint8_t>(width >> 8);
        bytes[14] = static_cast<uint8_t>(height);
        bytes[15] = static_cast<uint8_t>(height >> 8);
    } else {
        bytes.push_back(static_cast<uint8_t>(width));
        bytes.push_back(static_cast<uint8_t>(width >> 8));
        bytes.push_back(static_cast<uint8_t>(height));
        bytes.push_back(static_cast<uint8_t>(height >> 8));
    }
    for (size_t i = 0; i < pixelWords; ++i) {
        bytes.push_back(static_cast<uint8_t>(i));
        bytes.push_back(static_cast<uint8_t>(i >> 8));
    }
    return bytes;
}

// Appends the value low byte first. The cast to unsigned keeps the shifts well defined for
// negative values: -20 becomes EC FF FF FF.
void Put32(std::vector<uint8_t>& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

} // namespace

TEST(ClashSpriteTest, HeadersSizesAndLimits)
{
    ClashViewSprite sprite;
    // The new form takes its size from bytes 12..15 even when bytes 4..7 would read as one.
    std::vector<uint8_t> bytes = SpriteBytes(3, 4, true, 12);
    // Read as an old header, bytes 4 to 7 would now give a size of 49 × 1, since the marker '1' is
    // the byte 49.
    bytes[6] = 1;
    ASSERT_TRUE(ParseClashSprite(bytes.data(), bytes.size(), sprite));
    EXPECT_EQ(sprite.width, 3);
    EXPECT_EQ(sprite.height, 4);
    EXPECT_EQ(sprite.PictureHeight(), 2);
    EXPECT_EQ(sprite.Mask()[0], 6);   // the mask half starts width × height / 2 words in
    // An odd height shows that the mask is found by words and not by whole rows: 2 × 3 / 2 is 3
    // words, which lies in the middle of the second row.
    bytes = SpriteBytes(2, 3, false, 6);
    ASSERT_TRUE(ParseClashSprite(bytes.data(), bytes.size(), sprite));
    EXPECT_EQ(sprite.Mask() - sprite.Picture(), 3);

    // The stated height covers the picture and its mask, so 4 × 1 is refused even with all 4 of
    // its words, while 4 × 2 with 8 words is accepted. The sheet one column too wide also carries
    // its full pixel count, which leaves its width as the reason for the refusal.
    struct Case {
        int width, height;
        size_t words;
        bool accepted;
    } cases[] = {
        {0, 4, 0, false},
        {4, 1, 4, false},
        {4, 2, 8, true},
        {4, 2, 7, false},                                             // one word short of the file
        {CLASH_SPRITE_MAX_SIDE, 2, 2 * CLASH_SPRITE_MAX_SIDE, true},
        {CLASH_SPRITE_MAX_SIDE + 1, 2, 2 * CLASH_SPRITE_MAX_SIDE + 2, false},
        {2, CLASH_SPRITE_MAX_SIDE + 1, 0, false},
    };
    for (const Case& c : cases) {
        bytes = SpriteBytes(c.width, c.height, true, c.words);
        EXPECT_EQ(ParseClashSprite(bytes.data(), bytes.size(), sprite), c.accepted) << c.width << "x" << c.height;
    }
    bytes = SpriteBytes(2, 2, true, 4);
    // The size and the pixels stay intact here, so the refusal comes from the first letter alone.
    bytes[0] = 'X';
    EXPECT_FALSE(ParseClashSprite(bytes.data(), bytes.size(), sprite));
    EXPECT_FALSE(ParseClashSprite(bytes.data(), 10, sprite));
}

TEST(ClashMaskTest, RectanglesAreClippedToTheWindowAndEmptyOnesDropped)
{
    std::vector<uint8_t> bytes;
    // Four values make one rectangle: left, top, right, bottom. The first covers the window
    // exactly, the second is cut from -20 to 0 at the left, the third from 700 and 900 to 500 and
    // 300, and the last has equal left and right edges and is dropped, which leaves three in file
    // order.
    for (int32_t v : {0, 0, 500, 300, -20, 10, 40, 20, 480, 290, 700, 900, 10, 10, 10, 50})
        Put32(bytes, v);
    bytes.push_back(7);   // a tail shorter than a rectangle is not read
    std::vector<ClashViewRect> rects;
    ASSERT_TRUE(ParseClashMask(bytes.data(), bytes.size(), 500, 300, rects));
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[1].left, 0);
    EXPECT_EQ(rects[2].right, 500);
    EXPECT_EQ(rects[2].bottom, 300);
    // Longer than the limit by one whole rectangle, so the file is refused for its size.
    std::vector<uint8_t> huge(CLASH_MASK_MAX_BYTES + 16);
    EXPECT_FALSE(ParseClashMask(huge.data(), huge.size(), 500, 300, rects));
}

// Random damage to a sprite and a mask file: each is read or refused, and never read outside its bytes
// (the hardened build traps on that).
TEST(ClashDataFuzzTest, DamagedSpritesAndMasksAreReadOrRefused)
{
    // The fixed seed gives the same damage on every run, so a failing round can be repeated and
    // the count checked at the end does not vary.
    std::mt19937 random(20261219);
    std::vector<uint8_t> sprite = SpriteBytes(6, 4, true, 24);
    std::vector<uint8_t> oldSprite = SpriteBytes(5, 2, false, 10);
    std::vector<uint8_t> mask;
    // Twelve values make three rectangles with edges from -100 to 899, so they can cross the
    // window's borders or have their edges in the wrong order.
    for (int i = 0; i < 12; ++i)
        Put32(mask, static_cast<int32_t>(random() % 1000) - 100);
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        // This must stay a reference: the address comparison below tells from it whether the round
        // damaged the mask or a sprite.
        const std::vector<uint8_t>& good = round % 3 == 0 ? sprite : round % 3 == 1 ? oldSprite : mask;
        std::vector<uint8_t> bytes = good;
        for (int change = 0, n = 1 + static_cast<int>(random() % 3); change < n; ++change)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        // About one round in four is also cut short, to any length from zero up to one byte less
        // than the whole.
        if (random() % 4 == 0)
            bytes.resize(random() % bytes.size());
        // A copy of exactly the damaged length, so that a read past it leaves the allocation.
        std::vector<uint8_t> exact(bytes);
        if (&good == &mask) {
            std::vector<ClashViewRect> rects;
            // Damage never makes a mask of this size unreadable, because any four values form a
            // rectangle that is kept, clipped or dropped. A cut only leaves a shorter list.
            ASSERT_TRUE(ParseClashMask(exact.data(), exact.size(), 500, 300, rects));
            for (const ClashViewRect& r : rects)
                ASSERT_TRUE(r.left >= 0 && r.right <= 500 && r.top >= 0 && r.bottom <= 300 && r.left < r.right);
            continue;
        }
        ClashViewSprite parsed;
        if (!ParseClashSprite(exact.data(), exact.size(), parsed)) {
            ++refused;
            continue;
        }
        ASSERT_GE(parsed.width, 1);
        ASSERT_GE(parsed.height, 2);
        ASSERT_EQ(parsed.pixels.size(), static_cast<size_t>(parsed.width) * parsed.height);
        // Each pixel word takes two bytes, so an accepted sprite cannot claim more pixels than the
        // damaged file can hold.
        ASSERT_LE(parsed.pixels.size() * 2, exact.size());
    }
    // Of the 400 rounds 267 damage a sprite. The lower bound makes sure that the refusing path is
    // really exercised and the test does not pass on accepted files alone.
    EXPECT_GT(refused, 30);
}

// The wave files the combat sound reads go through the framework's reader: damaged ones have no format
// or no data, and the data they keep lies within the file.
TEST(ClashDataFuzzTest, DamagedWavesKeepOnlyWhatTheFileHolds)
{
    // A chunk is its four letters, the length of its body and the body. The length leaves out the
    // 8 bytes of the chunk's own header. All bodies built here have an even length, so no padding
    // byte is needed.
    auto chunk = [](const char* id, const std::vector<uint8_t>& body) {
        std::vector<uint8_t> out(id, id + 4);
        Put32(out, static_cast<int32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    };
    std::vector<uint8_t> format;
    for (int v : {1, 1})   // PCM, mono
        format.push_back(static_cast<uint8_t>(v)), format.push_back(0);
    // 8000 samples a second, then 8000 bytes a second: the two agree because a mono sample of 8
    // bits takes one byte.
    Put32(format, 8000);
    Put32(format, 8000);
    format.insert(format.end(), {1, 0, 8, 0});
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
    for (const std::vector<uint8_t>& part : {chunk("fmt ", format), chunk("LIST", {'I', 'N', 'F', 'O'}),
                                             chunk("data", std::vector<uint8_t>(40, 0x80))})
        body.insert(body.end(), part.begin(), part.end());
    // The whole file is 96 bytes: 12 up to the end of WAVE, 24 for the format chunk, 12 for LIST
    // and 48 for the data chunk.
    const std::vector<uint8_t> good = chunk("RIFF", body);
    std::mt19937 random(20261220);
    int damaged = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes = good;
        // The changes come before the cut, while the file still has its 96 bytes, so an index
        // below 48 is valid. They fall on everything ahead of the data chunk, which starts at byte
        // 48.
        for (int change = 0, n = 1 + static_cast<int>(random() % 3); change < n; ++change)
            bytes[random() % 48] = static_cast<uint8_t>(random());   // the headers and chunk sizes
        if (random() % 4 == 0)
            bytes.resize(random() % bytes.size());
        qfCWave wave(bytes.data(), bytes.size());
        if (!wave.GetFormat() || !wave.GetData()) {
            ++damaged;
            continue;
        }
        // The size is checked first because the search below reads that many bytes from the data
        // pointer.
        ASSERT_LE(wave.GetDataSize(), bytes.size());
        // The data kept is a run of the file's own bytes.
        const uint8_t* data = wave.GetData();
        // The search compares contents and not addresses, so it holds whether the reader points
        // into the file or keeps a copy.
        ASSERT_NE(std::search(bytes.begin(), bytes.end(), data, data + wave.GetDataSize()), bytes.end()) << round;
    }
    EXPECT_GT(damaged, 30);
}

// An index without a file gives an empty name, also when it lies between named ones, as weapon 4
// does. Troop numbers are padded to four digits, 20000 gets a leading g where 19999 has none, and
// a letter of 0 adds no suffix.
TEST(ClashNameTableTest, FileNamesAndClampedIndices)
{
    EXPECT_STREQ(ClashBackgroundName(0), "bg00.dat");
    EXPECT_STREQ(ClashBackgroundName(1), "bg03.dat");
    EXPECT_STREQ(ClashBackgroundName(63), "bg62.dat");
    EXPECT_STREQ(ClashBackgroundName(64), "");
    EXPECT_STREQ(ClashWeaponPictureName(1), "wp01.dat");
    EXPECT_STREQ(ClashWeaponPictureName(4), "");
    EXPECT_STREQ(ClashWeaponPictureName(83), "wp39.dat");
    EXPECT_STREQ(ClashWeaponPictureName(86), "");
    EXPECT_STREQ(ClashEffectPictureName(29), "ef13.dat");
    EXPECT_STREQ(ClashEffectPictureName(30), "");
    EXPECT_EQ(ClashTroopPictureName(20000, 0), "g20000.dat");
    EXPECT_EQ(ClashTroopPictureName(19999, 0), "19999.dat");
    EXPECT_EQ(ClashTroopPictureName(12, 'b'), "0012b.dat");

    // On layer 3 the background is the terrain id less one, held within 0 to 63: 5 gives 4, 64
    // gives 63, and so does 9999. On layer 5 the effect matters too: terrain 15 gives 58 without
    // one and 53 with effect 63.
    struct Case {
        int layer, terrain, effect, background;
    } cases[] = {
        {0, 5, 0, 60}, {2, 5, 0, 60}, {3, 5, 0, 4}, {3, 1, 0, 0},
        {3, 0, 0, 0},    // terrain id 0 is clamped to the first background
        {3, 64, 0, 63}, {3, 65, 0, 63}, {3, 9999, 0, 63},
        {4, 15, 0, 53}, {4, 16, 0, 62}, {4, 28, 0, 54}, {4, 29, 0, 63}, {4, 39, 0, 56}, {4, 40, 0, 57}, {4, 3, 0, 55},
        {5, 15, 0, 58}, {5, 15, 63, 53},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClashBackgroundIndex(c.layer, c.terrain, c.effect), c.background) << c.layer << "/" << c.terrain;
}

TEST(ClashPixelReworkTest, DarkeningKeepsTransparentPixelsAndSheetsStretchBothHalves)
{
    // Each five-bit colour channel drops to two thirds, rounded down: 31 becomes 20, and 1, 2 and
    // 3 become 0, 1 and 2.
    EXPECT_EQ(DarkenPixel(0x7FFF), (20 << 10) | (20 << 5) | 20);
    EXPECT_EQ(DarkenPixel((1 << 10) | (2 << 5) | 3), (0 << 10) | (1 << 5) | 2);

    ClashViewSprite sprite;
    sprite.width = 2;
    sprite.height = 2;
    // The first two words are the picture and the last two its mask, where 0 marks an opaque pixel
    // and 0xFFFF a transparent one.
    sprite.pixels = {0x7FFF, 0, 0, 0xFFFF};   // an opaque pixel, then a transparent one
    DarkenSprite(sprite);
    EXPECT_EQ(sprite.pixels[0], DarkenPixel(0x7FFF));
    EXPECT_EQ(sprite.pixels[1], 0);

    // One frame of 2 × 1 stretched into the ground sheet's two cells.
    sprite.pixels = {0x1111, 0x2222, 0, 0xFFFF};
    // The sheet is rebuilt in place. The first cell is 160 × 80, so each source pixel covers 80
    // columns and the colour changes between columns 79 and 80. The second cell takes the other
    // 136 columns, where the left pixel covers 68, up to column 160 + 67. The height of 160 is 80
    // picture rows and 80 mask rows.
    ASSERT_TRUE(RebuildSingleSheet(sprite, 10));
    EXPECT_EQ(sprite.width, 296);
    EXPECT_EQ(sprite.height, 160);
    EXPECT_EQ(sprite.Picture()[0], 0x1111);
    EXPECT_EQ(sprite.Picture()[79], 0x1111);
    EXPECT_EQ(sprite.Picture()[80], 0x2222);
    EXPECT_EQ(sprite.Picture()[79 * 296 + 159], 0x2222);
    EXPECT_EQ(sprite.Picture()[160 + 67], 0x1111);
    EXPECT_EQ(sprite.Picture()[70 * 296 + 200], 0);   // below the smaller cell: empty and transparent
    EXPECT_EQ(sprite.Mask()[70 * 296 + 200], 0xFFFF);
    EXPECT_EQ(sprite.Mask()[0], 0);
    EXPECT_EQ(sprite.Mask()[100], 0xFFFF);
    EXPECT_FALSE(RebuildSingleSheet(sprite, 12));   // a kind without a layout keeps its picture
}

// The files all have the same contents, so entries can be told apart only by what the request
// names. The same number and file asked for as a weapon instead of an effect gets an entry of its
// own.
TEST(ClashPictureCacheTest, RepeatedRequestsShareAnEntryAndTheCacheHoldsFourteen)
{
    TempDir dir;
    CreateDirectoryA(dir.File("cv").c_str(), nullptr);
    std::vector<uint8_t> bytes = SpriteBytes(2, 2, true, 4);
    // Built from a range, the string keeps the zero bytes of the header; built from a character
    // pointer it would end at the first one.
    std::string text(bytes.begin(), bytes.end());
    for (int i = 0; i < 16; ++i)
        dir.Write(("cv\\p" + std::to_string(i) + ".dat").c_str(), text);
    ClashPictureCache cache(dir.File("cv\\"));
    EXPECT_EQ(cache.RequestImage(CLASH_IMAGE_EFFECT, 3, "p0.dat", false, 0, false), 0);
    EXPECT_EQ(cache.RequestImage(CLASH_IMAGE_EFFECT, 3, "p0.dat", false, 0, false), 0);
    EXPECT_EQ(cache.RequestImage(CLASH_IMAGE_WEAPON, 3, "p0.dat", false, 0, false), 1);
    EXPECT_EQ(cache.RequestImage(CLASH_IMAGE_EFFECT, 4, "missing.dat", false, 0, false), -1);
    EXPECT_EQ(cache.RequestImage(CLASH_IMAGE_EFFECT, 4, "", false, 0, false), -1);
    // The first index expected here is 2, which shows that the two failed requests above used up
    // no entry.
    for (int i = 2; i < 14; ++i)
        EXPECT_EQ(cache.RequestImage(CLASH_IMAGE_TROOP, i, "p" + std::to_string(i) + ".dat", false, 0, false), i);
    // The file exists, so -1 means that the cache is full: it turns a new picture away and does
    // not drop an older one.
    EXPECT_EQ(cache.RequestImage(CLASH_IMAGE_TROOP, 14, "p14.dat", false, 0, false), -1);
    cache.Clear();
    EXPECT_EQ(cache.Image(0), nullptr);
    // After clearing, the picture refused before is accepted and the entries are numbered from 0
    // again.
    EXPECT_EQ(cache.RequestImage(CLASH_IMAGE_TROOP, 14, "p14.dat", false, 0, false), 0);
}
