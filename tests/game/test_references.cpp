// Typed references: golden values of every packed form, at rows from 128, codes from 100 and -1.
#include "references.h"
#include <gtest/gtest.h>

TEST(References, TroopIdTellsCountryTroopsFromMissiles)
{
    struct Case {
        int code;
        bool countryTroop;
        bool missile;
        int country;
    };
    // Codes 0 to 7 are country troops and 100 to 107 missiles. Country() does not check its
    // result: 108 gives 8 and -1 stays -1, so the kind has to be tested before the country is
    // used.
    const Case cases[] = {
        {-1, false, false, -1}, {0, true, false, 0},   {7, true, false, 7},     {8, false, false, 8},
        {99, false, false, 99}, {100, false, true, 0}, {107, false, true, 7}, {108, false, false, 8},
    };
    for (const Case& c : cases) {
        TroopId id{c.code, 3};
        EXPECT_EQ(id.IsCountryTroop(), c.countryTroop) << c.code;
        EXPECT_EQ(id.IsMissile(), c.missile) << c.code;
        EXPECT_EQ(id.Country(), c.country) << c.code;
    }
}

TEST(References, TroopIdPacksCodeLowSlotHigh)
{
    struct Case {
        TroopId id;
        int32_t packed;
    };
    // The halves are cut to 16 bits when packed and come back with their sign, so code 5 with slot
    // -1 becomes 0xFFFF0005 and unpacks to -1 again.
    const Case cases[] = {
        {{0, 0}, 0},
        {{3, 42}, 3 | 42 << 16},
        {{107, 999}, 107 | 999 << 16},
        {{100, 128}, 100 | 128 << 16},
        {{-1, -1}, -1},
        {{5, -1}, static_cast<int32_t>(0xFFFF0005u)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackTroopId(c.id), c.packed) << c.id.code << "," << c.id.slot;
        EXPECT_EQ(UnpackTroopId(c.packed), c.id) << c.packed;
    }
}

TEST(References, WordPairsKeepTheLowSixteenBitsOfEachHalfAndReadBackUnsigned)
{
    EXPECT_EQ(PackWordPair(3, 250), 3 | 250 << 16);
    // The leading 1 of 0x12345 is lost, and -1 reads back as 65535. A caller that stores -1 here
    // must not compare the result with -1.
    int32_t wide = PackWordPair(0x12345, -1);
    EXPECT_EQ(LowWord(wide), 0x2345);
    EXPECT_EQ(HighWord(wide), 0xFFFF);
    EXPECT_EQ(LowWord(PackWordPair(-1, 0)), 0xFFFF);
}

TEST(References, HexWordIsColumnPlusRowTimes256AndSurvivesASignedField)
{
    struct Case {
        HexPoint hex;
        uint16_t packed;
    };
    const Case cases[] = {
        {{0, 0}, 0},
        {{30, 40}, 30 + 40 * 256},
        {{255, 127}, 255 + 127 * 256},
        {{0, 128}, 128 * 256},
        {{3, 200}, 3 + 200 * 256},
        {{255, 255}, 0xFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackHexWord(c.hex), c.packed) << c.hex.col << "," << c.hex.row;
        // A column of at most 255 stays below the row's bits, so adding and combining bits give
        // the same word.
        EXPECT_EQ(PackHexWord(c.hex), (c.hex.col | c.hex.row << 8)) << c.hex.col << "," << c.hex.row;
        EXPECT_EQ(UnpackHexWord(c.packed), c.hex) << c.packed;
        // Kept in a signed 16-bit field (a combat side's slot), rows from 128 read back as they were.
        EXPECT_EQ(UnpackHexWord(static_cast<int16_t>(c.packed)), c.hex) << c.packed;
    }
    // A stored -1 is the far corner, not "no hex".
    EXPECT_EQ(UnpackHexWord(-1), (HexPoint{255, 255}));
}

TEST(References, HexLongPacksColumnLowRowHigh)
{
    // The row starts at bit 16 here and at bit 8 in the hex word, so the two forms cannot be
    // exchanged.
    EXPECT_EQ(PackHexLong({3, 200}), 3 | 200 << 16);
    EXPECT_EQ(UnpackHexLong(3 | 200 << 16), (HexPoint{3, 200}));
    EXPECT_EQ(UnpackHexLong(PackHexLong({255, 255})), (HexPoint{255, 255}));
    // The halves read back unsigned: no hex (-1, -1) does not survive the message word.
    EXPECT_EQ(UnpackHexLong(PackHexLong(NO_HEX)), (HexPoint{0xFFFF, 0xFFFF}));
}

TEST(References, OccupantCodesAreCountryPlusOneOrTheMissileCode)
{
    struct Case {
        int code;
        uint16_t stored;
    };
    // Adding one to a country leaves 0 for code -1, so a zeroed cell reads as unoccupied. Missile
    // codes stay as they are and cannot meet the stored countries 1 to 8.
    const Case cases[] = {{0, 1}, {7, 8}, {100, 100}, {107, 107}, {-1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PackOccupantCode(c.code), c.stored) << c.code;
        EXPECT_EQ(UnpackOccupantCode(c.stored), c.code) << c.stored;
    }
}

TEST(References, BytePairsKeepTheLowEightBitsOfEachHalf)
{
    EXPECT_EQ(PackBytePair(3, 200), 3 | 200 << 8);
    EXPECT_EQ(PackBytePair(0x1FF, -1), 0xFFFF);
    EXPECT_EQ(LowByte(static_cast<int16_t>(PackBytePair(7, 128))), 7);
    // 7 with 128 packs to 32775, or -32761 in a signed field, and the high byte must still read as
    // 128.
    EXPECT_EQ(HighByte(static_cast<int16_t>(PackBytePair(7, 128))), 128);
}
