// Rows of the catalogue fixtures: one golden row per format, with a distinct value in every column.
#pragma once
#include "test_catalogue_fixture.h"

// land.dat: service masks by group (refuel, rearm, replenish, repair, production), flags and extra flags.
inline constexpr unsigned goldenTerrainMasks[5] = {0x29, 0x12, 0x3F, 0x01, 0x20};
// Bits 0, 2, 5 and 7 are set; the lowest bit belongs to the first flag column, so the row reads
// ○×○××○×○.
inline constexpr unsigned goldenTerrainFlags = 0xA5;
// Only the second of the two extra columns is marked.
inline constexpr unsigned goldenTerrainExtraFlags = 0x02;

// Builds the full 108-column row. The numeric runs start at different values, so a reader that
// takes a neighbouring column gives a visibly wrong number. Name and kind are parameters because
// tests may need several rows or another kind.
inline std::vector<std::string> GoldenTerrainColumns(const std::string& name = "平野", const std::string& kind = "港")
{
    std::vector<std::string> columns(108);
    columns[0] = name;
    columns[1] = "11";
    columns[2] = kind;
    // Two runs of 26 columns are filled side by side: 3 to 28 hold 20 to 45, and 29 to 54 hold 50
    // to 75.
    for (int i = 0; i < 26; ++i) {
        columns[static_cast<size_t>(3 + i)] = std::to_string(20 + i);
        columns[static_cast<size_t>(29 + i)] = std::to_string(50 + i);
    }
    columns[55] = "80";
    columns[56] = "81";
    columns[57] = "82";
    // Each group takes six columns, lowest bit first, from column 58 to 87. The first mask, 0x29,
    // marks columns 58, 61 and 63.
    for (int group = 0; group < 5; ++group) {
        for (int bit = 0; bit < 6; ++bit)
            columns[static_cast<size_t>(58 + 6 * group + bit)] = (goldenTerrainMasks[group] >> bit & 1) ? "○" : "×";
    }
    for (int layer = 0; layer < 6; ++layer)
        columns[static_cast<size_t>(88 + layer)] = std::to_string(90 + layer);
    columns[94] = "6";
    columns[95] = "1095";
    columns[96] = "1096";
    columns[97] = "1097";
    for (int bit = 0; bit < 8; ++bit)
        columns[static_cast<size_t>(98 + bit)] = (goldenTerrainFlags >> bit & 1) ? "○" : "×";
    for (int bit = 0; bit < 2; ++bit)
        columns[static_cast<size_t>(106 + bit)] = (goldenTerrainExtraFlags >> bit & 1) ? "○" : "×";
    return columns;
}

// A terrain row of a kind with a picture index; every other column empty.
inline std::string TerrainRow(const std::string& name, const std::string& kind, int picture = 0)
{
    // The row ends with the picture in column 97, so the ten flag columns of the full row are
    // absent, not just empty.
    std::vector<std::string> columns(98);
    columns[0] = name;
    columns[2] = kind;
    columns[97] = std::to_string(picture);
    return Row(columns);
}

// warm.dat: hit-rate columns 4..12 hold 61..69; flags ○×○○×○× give 0x4D.
inline std::vector<std::string> GoldenArmamentColumns(const std::string& name = "機関砲", const std::string& subName = "20mm")
{
    // Four columns here, nine hit rates and twelve more make 25, which puts the type in column 14.
    std::vector<std::string> columns = {name, subName, "3", "45"};
    for (int i = 0; i < 9; ++i)
        columns.push_back(std::to_string(61 + i));
    for (const char* column : {"7", "対空", "1234", "○", "×", "○", "○", "×", "○", "×", "4321", "9"})
        columns.push_back(column);
    return columns;
}

// Only the names and the type vary; the remaining columns keep the golden values.
inline std::string ArmamentRow(const std::string& name, const std::string& subName, const std::string& type = "通常")
{
    std::vector<std::string> columns = GoldenArmamentColumns(name, subName);
    columns[14] = type;
    return Row(columns);
}

// weapon.dat, 138 columns (139 with the description of the user file). Slots 0, 1 and 3 name the
// armaments 機関砲/20mm and ミサイル/AAM; packs hold 40 + 9p + j and fuel 1000 + p.
inline std::vector<std::string> GoldenWeaponColumns(const std::string& id = "1234", size_t count = 138)
{
    // The row is built with its description and cut to count at the end, so both file formats
    // share one set of values.
    std::vector<std::string> c(139);
    c[0] = id;
    c[1] = "戦車";
    c[2] = "○";
    c[3] = "地上";
    c[4] = "キャタピラB";
    c[5] = "主力戦車";
    c[6] = "99";
    c[7] = "10";
    c[8] = "11";
    c[9] = "12";
    // GoldenWeaponImage has no byte for this text, so a reader that stored it would not match.
    c[10] = "junk";
    for (int i = 0; i < 4; ++i)
        c[static_cast<size_t>(11 + i)] = std::to_string(13 + i);
    const char* flags[9] = {"○", "×", "○", "○", "×", "○", "×", "○", "○"};
    for (int i = 0; i < 9; ++i)
        c[static_cast<size_t>(15 + i)] = flags[i];
    c[24] = "17";
    for (int layer = 0; layer < 6; ++layer) {
        c[static_cast<size_t>(25 + layer)] = std::to_string(18 + layer);
        c[static_cast<size_t>(31 + layer)] = std::to_string(24 + layer);
    }
    c[37] = "123456789";
    // Each hangar takes a pair of columns, a class and a number. The class may be a name or eight
    // binary digits: 10000001 becomes the mask 0x81 in the image, and なし becomes 0, though its
    // number 35 is still stored.
    const char* hangars[8] = {"艦載", "VTOL", "ヘリ", "重車両", "10000001", "なし", "歩兵", "ホバー"};
    for (int i = 0; i < 8; ++i) {
        c[static_cast<size_t>(38 + 2 * i)] = hangars[i];
        c[static_cast<size_t>(39 + 2 * i)] = std::to_string(30 + i);
    }
    c[54] = "軽車両";
    c[55] = "揚陸艦";
    for (int i = 0; i < 7; ++i)
        c[static_cast<size_t>(56 + i)] = std::to_string(301 + i);
    c[63] = "○";
    c[64] = "×";
    c[65] = "○";
    for (int i = 66; i < 72; ++i)
        c[static_cast<size_t>(i)] = "○";
    c[72] = "2";
    c[73] = "12";
    // Slots 2 and 4 are empty to show that gaps keep their place: slot 3 must not move up. The
    // fourth column has no counterpart in the image, where slots 0 and 3 differ only in 5 and 7.
    const char* slots[5][4] = {{"機関砲", "20mm", "5", "x"}, {"ミサイル", "AAM", "6", "x"}, {"", "", "", ""},
                               {"機関砲", "20mm", "7", ""}, {"", "", "", ""}};
    for (int s = 0; s < 5; ++s) {
        for (int k = 0; k < 4; ++k)
            c[static_cast<size_t>(74 + 4 * s + k)] = slots[s][k];
    }
    // A pack spans nine columns, eight ammunition counts and then fuel, so pack 3 ends at column
    // 129, just before the tail.
    for (int p = 0; p < 4; ++p) {
        for (int j = 0; j < 8; ++j)
            c[static_cast<size_t>(94 + 9 * p + j)] = std::to_string(40 + 9 * p + j);
        c[static_cast<size_t>(94 + 9 * p + 8)] = std::to_string(1000 + p);
    }
    const char* tail[8] = {"20001", "502", "601", "602", "603", "604", "605", "606"};
    for (int i = 0; i < 8; ++i)
        c[static_cast<size_t>(130 + i)] = tail[i];
    c[138] = "777";
    c.resize(count);
    return c;
}

// The record the golden weapon row gives; the caller adjusts what depends on the file.
inline RecordImage GoldenWeaponImage(unsigned catalogueNumber, unsigned id, unsigned form, unsigned description)
{
    // The offsets are those of the 328-byte stored record. Tests compare against it, so a change
    // to a value in GoldenWeaponColumns must be repeated here.
    RecordImage image(328);
    image.Put16(0, catalogueNumber).Put16(2, id).PutText(4, "戦車");
    image.Put8(38, 1).Put8(39, 3).Put8(40, 4).Put8(41, 19).Put8(42, 10).Put16(44, 0x5943);
    image.Put8(46, 11).Put8(47, 12).Put8(48, 13).Put8(49, 14).Put8(50, 15).Put8(51, 17).Put8(52, 16);
    for (unsigned layer = 0; layer < 6; ++layer)
        image.Put8(53 + layer, 18 + layer).Put8(59 + layer, 24 + layer);
    image.Put32(66, 123456789);
    const unsigned masks[8] = {0xE0, 0x60, 0x20, 0x1E, 0x81, 0x00, 0x02, 0x01};
    for (unsigned i = 0; i < 8; ++i)
        image.Put8(70 + i, masks[i]).Put8(78 + i, 30 + i);
    image.Put8(86, 0x04);
    // The columns are not stored in row order: the fifth value, 305, goes to offset 102, after 306
    // and 307.
    image.Put16(90, 301).Put16(92, 302).Put16(94, 303).Put16(96, 304).Put16(102, 305).Put16(98, 306).Put16(100, 307);
    image.Put16(104, 0x6).Put8(106, 2).Put16(108, form);
    // A slot takes 32 bytes, so slot 3 starts at 110 + 3 × 32 = 206. The final number of each is
    // the armament id, 1 or 2, found by name and sub-name.
    image.PutText(110, "機関砲").PutText(128, "20mm").Put8(138, 5).Put16(140, 1);
    image.PutText(142, "ミサイル").PutText(160, "AAM").Put8(170, 6).Put16(172, 2);
    image.PutText(206, "機関砲").PutText(224, "20mm").Put8(234, 7).Put16(236, 1);
    // In the record a pack takes 10 bytes, eight counts and a 16-bit fuel value, whereas the text
    // row uses nine columns.
    for (unsigned p = 0; p < 4; ++p) {
        for (unsigned j = 0; j < 8; ++j)
            image.Put8(270 + 10 * p + j, 40 + 9 * p + j);
        image.Put16(278 + 10 * p, 1000 + p);
    }
    const unsigned tail[8] = {20001, 502, 601, 602, 603, 604, 605, 606};
    for (unsigned i = 0; i < 8; ++i)
        image.Put16(310 + 2 * i, tail[i]);
    image.Put16(326, description);
    return image;
}

// The two armaments the golden weapon row names, as warm.dat ids 1 and 2.
inline std::string FixtureWarm()
{
    // The row order sets the ids, so swapping the two would break the armament ids in
    // GoldenWeaponImage.
    return ArmamentRow("機関砲", "20mm") + ArmamentRow("ミサイル", "AAM", "ﾐｻｲﾙ");
}
