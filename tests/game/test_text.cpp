// Name table and the Shift-JIS aware text helpers.
#include "names.h"
#include "sort_value.h"
#include "text.h"
#include <gtest/gtest.h>
#include <cstring>

// Checks a table of fixed names with its lookups in both directions, text helpers that work on raw
// bytes, weighted checksums and a sort of key and value pairs. The tests share no state and can
// run in any order; they feed literals and compare exact results. The text literals are taken as
// Shift-JIS, where a character may take two bytes and its trail byte may equal an ASCII character
// such as the backslash 0x5C. Expected offsets and lengths count bytes of that encoding.
TEST(Names, TableRangesAndLookups)
{
    // A null entry ends the test here, so the lookups below run only on a filled table.
    for (int i = 0; i < NT_COUNT; ++i)
        ASSERT_NE(nameTable[i], nullptr) << i;
    EXPECT_STREQ(nameTable[NT_TERRAIN_KIND + 27], "要塞");
    EXPECT_STREQ(nameTable[NT_LAYER + 5], "海中");
    EXPECT_STREQ(GetWeaponTypeName(56), "特殊潜航艇");
    EXPECT_STREQ(GetWeaponTypeName(17), GetWeaponTypeName(18));
    EXPECT_STREQ(GetMoveTypeName(26), "なし");
    EXPECT_STREQ(nameTable[NT_ARMAMENT_TYPE + 12], "自爆");
    EXPECT_STREQ(nameTable[NT_RULE_KEY + 3], "最低燃料消費");
    EXPECT_STREQ(nameTable[NT_RULE_KEY + 3 + 50], "生産数制限");
    EXPECT_STREQ(nameTable[NT_COMPOSITION_KEY + 5], "海上部隊");
    EXPECT_STREQ(GetSideColorName(8), "民間人");
    EXPECT_STREQ(GetSideColorName(0), "BLUE");
    EXPECT_EQ(GetSideColor(1)->blue, 240);
    EXPECT_STREQ(GetMoveTypeShortName(3), "ｷｬﾀﾋﾟﾗA");
    EXPECT_STREQ(GetMoveTypeShortName(23), "ホバーB");
    EXPECT_STREQ(GetMoveTypeShortName(9), "車両A");
}

TEST(Names, HangarClassesBothWays)
{
    // The two directions are not inverses. Mask 0x80 is named 艦載, but parsing 艦載 gives 0xE0, which
    // in turn is named by its highest bit, 艦載 again.
    struct Case { int mask; const char* name; int parsed; } cases[] = {
        {0x80, "艦載", 0xE0}, {0x40, "VTOL", 0x60}, {0x20, "ヘリ", 0x20}, {0x10, "重車両", 0x1E},
        {0x08, "車両", 0x0E}, {0x04, "軽車両", 0x06}, {0x02, "歩兵", 0x02}, {0x01, "ホバー", 0x01},
        {0xE0, "艦載", 0xE0}, {0x00, "なし", 0},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(GetHangarClassName(c.mask), c.name) << c.mask;
        EXPECT_EQ(ParseHangarClassName(c.name), c.parsed) << c.name;
    }
    // The first character of 艦載 is not accepted as an abbreviation; an unknown name gives 0, the
    // same as なし.
    EXPECT_EQ(ParseHangarClassName("艦"), 0);
}

TEST(Names, DifficultyStarsAndNameSearch)
{
    // Values outside 0 to 5 are clamped: -1 shows no filled star, 9 shows five.
    EXPECT_STREQ(GetDifficultyStars(-1), "☆☆☆☆☆");
    EXPECT_STREQ(GetDifficultyStars(0), "☆☆☆☆☆");
    EXPECT_STREQ(GetDifficultyStars(3), "★★★☆☆");
    EXPECT_STREQ(GetDifficultyStars(9), "★★★★★");
    EXPECT_EQ(FindNameInRange("歩兵", NT_WEAPON_TYPE, WEAPON_TYPE_COUNT), 37);
    EXPECT_EQ(FindNameInRange("無い", NT_WEAPON_TYPE, WEAPON_TYPE_COUNT), 0);
}

TEST(Text, SplitCsvLine)
{
    char line[] = "a,,b";
    CsvFields fields;
    ASSERT_EQ(SplitCsvLine(line, fields), 3);
    EXPECT_STREQ(fields[0], "a");
    EXPECT_STREQ(fields[1], "");
    EXPECT_STREQ(fields[2], "b");
    EXPECT_STREQ(fields[9], "");   // a missing column reads as empty

    // 0x82 0x2C would be a comma if the lead byte were ignored; it does not split.
    char sjis[] = "\x82\x2C" "x,y";
    // The lead byte 0x82 takes the following 0x2C with it, so only the comma after x splits and
    // two fields result.
    ASSERT_EQ(SplitCsvLine(sjis, fields), 2);
    EXPECT_STREQ(fields[0], "\x82\x2C" "x");

    char trailing[] = "a,";
    EXPECT_EQ(SplitCsvLine(trailing, fields), 2);
    char leadAtEnd[] = "a,\x82";
    // A lead byte with nothing after it must not carry the scan past the terminating zero.
    EXPECT_EQ(SplitCsvLine(leadAtEnd, fields), 2);
}

TEST(Text, TrimTrailingSpaces)
{
    EXPECT_EQ(TrimTrailingSpaces("戦車 　 "), "戦車");
    EXPECT_EQ(TrimTrailingSpaces("第1 戦車　"), "第1 戦車");
    EXPECT_EQ(TrimTrailingSpaces("　 "), "");
    // ソ ends in 0x5C and 表 in 0x5C; a trail byte 0x40 must not be taken for half a full-width space.
    EXPECT_EQ(TrimTrailingSpaces("ソ表 "), "ソ表");
    EXPECT_EQ(TrimTrailingSpaces("\x83\x40"), "\x83\x40");   // ァ: trail byte 0x40
}

TEST(Text, PathsAndNames)
{
    EXPECT_EQ(FindLastBackslash("a\\b\\c"), 3);
    EXPECT_EQ(FindLastBackslash("ソ表"), -1);   // trail bytes 0x5C are not separators
    EXPECT_EQ(GetFileNameFromPath("map\\表.dxm"), "表.dxm");
    // Without a separator the result is empty, not the whole name.
    EXPECT_EQ(GetFileNameFromPath("ソ.dxm"), "");
    EXPECT_EQ(GetFileNameFromPath("noslash"), "");
    EXPECT_TRUE(IsMidiFileName("a.MiD"));
    EXPECT_FALSE(IsMidiFileName(".mid"));
    EXPECT_FALSE(IsMidiFileName("a.wav"));
    char name[] = "ABC\x83\x41Z.MID";   // ア's trail byte is 'A'
    ToLowerAscii(name);
    EXPECT_STREQ(name, "abc\x83\x41z.mid");
}

TEST(Text, ConvertNewlinesToCrLf)
{
    EXPECT_EQ(ConvertNewlinesToCrLf("one\r\ntwo\nthree"), "one\r\ntwo\r\nthree");
    EXPECT_EQ(ConvertNewlinesToCrLf("\n\n"), "\r\n\r\n");
    EXPECT_EQ(ConvertNewlinesToCrLf("ソ\n"), "ソ\r\n");
}

TEST(Text, CopyTextFieldCutsOnACharacterBoundary)
{
    char field[6];
    memset(field, 'x', sizeof field);
    // One of the six bytes is kept for the terminator. A plain cut at five bytes would leave half
    // of 車, so the copy stops after four.
    CopyTextField(field, sizeof field, "ab戦車");   // 2 + 4 bytes do not fit in 5
    EXPECT_STREQ(field, "ab戦");
    CopyTextField(field, sizeof field, "abc");
    EXPECT_STREQ(field, "abc");
    // Byte 5 lies beyond the terminator at index 3; it is zero because the unused tail is cleared
    // too.
    EXPECT_EQ(field[5], 0);
}

TEST(Text, WeightedSumsSeeEveryUnitAndLeaveOutAShortTail)
{
    const unsigned char data[7] = {1, 2, 3, 4, 5, 6, 7};
    FileChecksumRecord sums = ComputeChecksumRecord(data, 7);
    EXPECT_EQ(ComputeWeightedSum(data, 6, 1), sums.wordSum);   // the seventh byte is no whole word
    // Seven bytes hold one whole four-byte unit, so bytes 5 to 7 do not enter this sum.
    EXPECT_EQ(ComputeWeightedSum(data, 4, 2), sums.dwordSum);
    unsigned char changed[7];
    memcpy(changed, data, 7);
    changed[6] = 8;
    EXPECT_NE(ComputeChecksumRecord(changed, 7).byteSum, sums.byteSum);
    // The swap keeps the plain total of the bytes, so only weighting by position can tell the two
    // arrays apart.
    std::swap(changed[0], changed[1]);
    changed[6] = 7;
    EXPECT_NE(ComputeChecksumRecord(changed, 7).byteSum, sums.byteSum);   // order matters
}

TEST(SortValue, LaterOfEqualValuesComesFirst)
{
    // The order of equal values depends on the number of entries: two equal entries swap places,
    // while in the list of three below keys 3 and 5 keep their order.
    std::vector<SortValueEntry> two = {{3, 7}, {5, 7}};
    SortValueEntries(two, LessBySortValue);
    EXPECT_EQ(two[0].key, 5);
    EXPECT_EQ(two[1].key, 3);
    std::vector<SortValueEntry> three = {{3, 7}, {5, 7}, {1, 2}};
    SortValueEntries(three, LessBySortValue);
    EXPECT_EQ(three[0].key, 1);
    EXPECT_EQ(three[1].key, 3);
    EXPECT_EQ(three[2].key, 5);
    // Read as signed, 0x80000000 would be the smallest value and key 2 would come last.
    std::vector<SortValueEntry> descending = {{1, 1}, {2, 0x80000000u}, {3, 5}};
    SortValueEntries(descending, GreaterBySortValue);
    EXPECT_EQ(descending[0].key, 2);   // compared unsigned
    EXPECT_EQ(descending[2].key, 1);
}
