// Rule presets, composition presets, the anthem list and the production-type files.
#include "byte_buffer.h"
#include "names.h"
#include "test_catalogue_fixture.h"

namespace {

// A rule file with every key: option n holds n + 2 (option 50 holds 52, narrowed keeps it).
std::string GoldenRuleFile()
{
    // The three header keys come first and the option keys follow from the fourth entry after
    // NT_RULE_KEY, in option order. The round trip compares the saved file with this text byte for
    // byte, so key order and CR LF endings matter here.
    std::string text = "Name=標準ルール\r\nDate=2024/01/02\r\nTime=03:04:05\r\n";
    for (int option = 0; option < RULE_OPTIONS; ++option)
        text += std::string(nameTable[NT_RULE_KEY + 3 + option]) + "=" + std::to_string(option + 2) + "\r\n";
    return text;
}

// Builds a file image: a four-byte record size, one record per name, then tail filler bytes. With
// names given, recordSize must be at least 1 and leave room for the name: a negative size would
// become a huge length, and size 0 leaves record.back() without a byte. The bad-size cases 0 and
// -4 therefore pass no names and use the tail as data.
std::string ProductionTypeFile(int32_t recordSize, const std::vector<std::string>& names, size_t tail = 0)
{
    std::string bytes(reinterpret_cast<const char*>(&recordSize), 4);
    for (const std::string& name : names) {
        std::string record(static_cast<size_t>(recordSize), '\0');
        // A name shorter than the record keeps the record's length and is followed by zero bytes,
        // so it reads back as a C string.
        record.replace(0, name.size(), name);
        record.back() = '\x5A';   // the last stored byte, to see where a record ends
        bytes += record;
    }
    return bytes + std::string(tail, '\x11');
}

} // namespace

// Loads slot 5, then saves it unchanged and expects identical bytes. Since option n holds n + 2, a
// value landing one option off shows up as a mismatch.
TEST_F(CatalogueTest, GoldenRulePresetAndItsRoundTrip)
{
    WriteFile("rule\\class5.rul", GoldenRuleFile());
    game.LoadRulePresets();
    const RulePresetRecord& preset = game.GetRulePreset(5);
    EXPECT_EQ(preset.name, "標準ルール");
    EXPECT_EQ(preset.date, "2024/01/02");
    EXPECT_EQ(preset.time, "03:04:05");
    EXPECT_EQ(preset.rules.presetNumber, 5);
    for (int option = 0; option < RULE_OPTIONS; ++option)
        EXPECT_EQ(preset.rules.options[option], option + 2) << "option " << option;
    // Missing files leave empty presets numbered by their slot.
    EXPECT_EQ(game.GetRulePreset(7).rules.presetNumber, 7);
    EXPECT_EQ(game.GetRulePreset(7).name, "");
    EXPECT_EQ(game.GetRulePreset(7).rules.options[1], 0);

    ASSERT_TRUE(game.SaveRulePreset(5));
    EXPECT_EQ(ReadFile("rule\\class5.rul"), GoldenRuleFile());
    // Slot numbers on both sides of the table are refused: 23 just past its end, -1 before its
    // start.
    EXPECT_FALSE(game.SaveRulePreset(23));
    EXPECT_FALSE(game.SaveRulePreset(-1));
}

// Key matching must take the whole text before the first "=". ZOC is a prefix of the longer weapon
// key, so a prefix match would let one line set the other option. "ZOCZ=5" sets neither option,
// and "Name=a=b" gives the name "a=b".
TEST_F(CatalogueTest, RuleKeyLines)
{
    // zoc is the value expected in option 1, zocWeapon the one in option 2. A non-number such as
    // "x" reads as 0, and a blank before the digits is skipped, so "= 7" gives 7.
    struct Case {
        const char* title;
        std::string file;
        int zoc, zocWeapon;
        const char* name;
    } cases[] = {
        {"ZOC first", "ZOC=1\r\nZOC攻撃武器必要=0\r\n", 1, 0, ""},
        {"ZOC last", "ZOC攻撃武器必要=0\r\nZOC=1\r\n", 1, 0, ""},
        {"longer key only", "ZOC攻撃武器必要=3\r\n", 0, 3, ""},
        {"name without =", "Name\r\nZOC=x\r\n", 0, 0, ""},
        {"empty name", "Name=\r\nZOC= 7\r\n", 7, 0, ""},
        {"unknown keys and junk", "ZOCZ=5\r\n=3\r\nName=a=b\r\n", 0, 0, "a=b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        WriteFile("rule\\class0.rul", c.file);
        // The same slot is loaded again for the next case, so a load has to reset options the file
        // doesn't mention: "longer key only" expects ZOC 0 right after a case that set it to 1.
        game.LoadRulePresets();
        EXPECT_EQ(game.GetRulePreset(0).rules.options[1], c.zoc);
        EXPECT_EQ(game.GetRulePreset(0).rules.options[2], c.zocWeapon);
        EXPECT_EQ(game.GetRulePreset(0).name, c.name);
    }
}

// In simple mode slot 0 comes from simple.rul, and slot 1 stays empty although class1.rul exists.
// Saving follows the same split: slot 0 goes back to simple.rul, slot 1 is refused, and the class
// files keep their bytes.
TEST_F(CatalogueTest, SimpleModeRulePresetIsWrittenBackToSimpleRul)
{
    WriteFile("rule\\simple.rul", "Name=簡単\r\nZOC=1\r\n");
    WriteFile("rule\\class0.rul", "Name=通常\r\n");
    WriteFile("rule\\class1.rul", "Name=通常1\r\n");
    // Set before loading, because the mode decides which file the load reads.
    game.program.simpleMode = 1;
    game.LoadRulePresets();
    EXPECT_EQ(game.GetRulePreset(0).name, "簡単");
    EXPECT_EQ(game.GetRulePreset(1).name, "");
    game.GetRulePreset(0).rules.options[2] = 4;
    ASSERT_TRUE(game.SaveRulePreset(0));
    EXPECT_FALSE(game.SaveRulePreset(1));
    EXPECT_EQ(ReadFile("rule\\class0.rul"), "Name=通常\r\n");
    EXPECT_EQ(ReadFile("rule\\class1.rul"), "Name=通常1\r\n");
    // Loading again replaces the preset in memory, so the 4 in option 2 can come only from the
    // saved file.
    game.LoadRulePresets();
    EXPECT_EQ(game.GetRulePreset(0).name, "簡単");
    EXPECT_EQ(game.GetRulePreset(0).rules.options[1], 1);
    EXPECT_EQ(game.GetRulePreset(0).rules.options[2], 4);
}

TEST_F(CatalogueTest, StoreRulePresetCopiesTheWholePreset)
{
    // The rule block's number, 9, differs on purpose from slot 2, to show which of the two names
    // the saved file.
    RulePresetRecord preset;
    preset.name = "新";
    preset.rules.presetNumber = 9;
    preset.rules.options[50] = 3;
    game.StoreRulePreset(2, preset);
    game.StoreRulePreset(23, preset);   // outside the table: nothing
    // No WriteFile call has made the rule folder in this test, and the save needs it to create its
    // file.
    CreateDirectoryA(dir.File("rule").c_str(), nullptr);
    EXPECT_EQ(game.GetRulePreset(2).name, "新");
    EXPECT_EQ(game.GetRulePreset(2).rules.options[50], 3);
    // The file takes the number in the rule block.
    ASSERT_TRUE(game.SaveRulePreset(2));
    EXPECT_TRUE(Exists("rule\\class9.rul"));
}

// The three shares are made to add up to 100. A shortfall goes to land: 30 + 30 + 30 is 90, so
// land becomes 40. An excess comes off sea first, then land: 80 + 60 + 10 is 50 too much, so sea
// loses its 10 and land 40, leaving 80, 20, 0. Air gives way last, capped at 100.
TEST_F(CatalogueTest, CompositionPresetsAndTheirShares)
{
    struct Case {
        const char* title;
        std::string file;   // empty: no file
        int air, land, sea;
    } cases[] = {
        {"missing", "", 0, 100, 0},
        {"below 100", "航空部隊=30\r\n陸上部隊=30\r\n海上部隊=30\r\n", 30, 40, 30},
        {"exactly 100", "航空部隊=20\r\n陸上部隊=50\r\n海上部隊=30\r\n", 20, 50, 30},
        {"excess from sea", "航空部隊=50\r\n陸上部隊=40\r\n海上部隊=30\r\n", 50, 40, 10},
        {"excess past sea", "航空部隊=80\r\n陸上部隊=60\r\n海上部隊=10\r\n", 80, 20, 0},
        {"air alone too large", "航空部隊=200\r\n", 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Removes the previous case's file so that a case with no text really loads without one.
        // Preset 103 belongs to prousr03.dat: user numbers start at 100.
        DeleteFileA(dir.File("product\\prousr03.dat").c_str());
        if (!c.file.empty())
            WriteFile("product\\prousr03.dat", "Name=比率\r\n" + c.file);
        game.LoadCompositionPresets();
        const CompositionPresetRecord* preset = game.FindCompositionPreset(103);
        ASSERT_NE(preset, nullptr);
        EXPECT_EQ(preset->airShare, c.air);
        EXPECT_EQ(preset->landShare, c.land);
        EXPECT_EQ(preset->seaShare, c.sea);
    }
    // Numbers 3 and 103 exist, while 4 and 120 lie just past the built-in and user ranges; saving
    // such a number fails too.
    EXPECT_NE(game.FindCompositionPreset(3), nullptr);
    EXPECT_EQ(game.FindCompositionPreset(4), nullptr);
    EXPECT_EQ(game.FindCompositionPreset(120), nullptr);
    EXPECT_FALSE(game.SaveCompositionPreset(4));
}

// The shares 45, 35 and 20 already total 100, so loading leaves them alone and the saved bytes can
// equal the input.
TEST_F(CatalogueTest, CompositionPresetRoundTrip)
{
    const std::string file = "Name=攻撃型\r\nDate=2024/05/06\r\nTime=07:08:09\r\n航空部隊=45\r\n陸上部隊=35\r\n海上部隊=20\r\n";
    WriteFile("product\\prodef02.dat", file);
    game.LoadCompositionPresets();
    CompositionPresetRecord* preset = game.FindCompositionPreset(2);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->name, "攻撃型");
    EXPECT_EQ(preset->date, "2024/05/06");
    EXPECT_EQ(preset->airShare, 45);
    // With the file gone, the text compared below must have been written by the save.
    DeleteFileA(dir.File("product\\prodef02.dat").c_str());
    ASSERT_TRUE(game.SaveCompositionPreset(2));
    EXPECT_EQ(ReadFile("product\\prodef02.dat"), file);
    CompositionPresetRecord* user = game.FindCompositionPreset(119);
    ASSERT_NE(user, nullptr);
    *user = *preset;
    // The copy also brought over number 2; the record has to carry its own number again before it
    // is saved as 119.
    user->number = 119;
    ASSERT_TRUE(game.SaveCompositionPreset(119));
    EXPECT_EQ(ReadFile("product\\prousr19.dat"), file);
}

// An anthem list runs on with zero bytes to the size given (the file is extended, not written).
TEST_F(CatalogueTest, AnAnthemListPastTheSizeCapIsRefusedWithAWarning)
{
    // The cap is inclusive: a file of exactly MAX_FILE_BYTES is read, one byte more is refused.
    // The sum uses 1LL so that it is done in 64 bits.
    struct Case {
        long long size;
        bool read;
    } cases[] = {{ByteBuffer::MAX_FILE_BYTES, true}, {ByteBuffer::MAX_FILE_BYTES + 1LL, false}, {1400LL << 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        WriteFile("anthem.lst", "国歌A,a.wav\r\n");
        HANDLE file = CreateFileA(dir.File("anthem.lst").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end;
        end.QuadPart = c.size;
        EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
        // The handle was opened without sharing, so it must be closed before LoadAnthemList can
        // open the file.
        CloseHandle(file);
        MessageBoxScript::ClearTaken();
        // A leftover name shows that a refused file empties the list instead of leaving the
        // previous one in place.
        game.catalogue.anthemNames = {"前の一覧"};
        game.LoadAnthemList();
        // In the accepted case the zero bytes after the first row add no further name.
        EXPECT_EQ(game.catalogue.anthemNames, c.read ? std::vector<std::string>{"国歌A"} : std::vector<std::string>{});
        ASSERT_EQ(Boxes().size(), c.read ? 0u : 1u);
        if (!c.read) {
            EXPECT_NE(Boxes()[0].text.find("anthem.lst"), std::string::npos);
        }
    }
    DeleteFileA(dir.File("anthem.lst").c_str());
}

// Rows with exactly two columns are kept: the three-column row and the blank one are skipped, and
// the last row counts without a CR LF. Wave names are lowered in their ASCII letters only, so
// "ＡB.wav" becomes "Ａb.wav" with the full-width letter intact.
TEST_F(CatalogueTest, AnthemList)
{
    std::string anthemFile = "国歌A,bgm\\Japan1.WAV\r\n三つ,の,欄\r\n\r\n国歌B,bgm\\ＡB.wav\r\n国歌C,c.mid";
    WriteFile("anthem.lst", anthemFile);
    std::string wave;
    game.GetAnthemWaveFile(0, wave);
    EXPECT_EQ(wave, "Japan1.wav");   // no list yet
    game.LoadAnthemList();
    EXPECT_EQ(game.catalogue.anthemNames, (std::vector<std::string>{"国歌A", "国歌B", "国歌C"}));
    EXPECT_EQ(game.catalogue.anthemWaveFiles, (std::vector<std::string>{"bgm\\japan1.wav", "bgm\\Ａb.wav", "c.mid"}));
    // An index outside the list is clamped: with three entries, 10 gives the last one and -1 the
    // first.
    game.GetAnthemWaveFile(10, wave);
    EXPECT_EQ(wave, "c.mid");
    game.GetAnthemWaveFile(1, wave);
    EXPECT_EQ(wave, "bgm\\Ａb.wav");
    game.GetAnthemWaveFile(-1, wave);
    EXPECT_EQ(wave, "bgm\\japan1.wav");
    EXPECT_EQ(VRHCGame::GetAiStanceCount(), 3);
    EXPECT_STREQ(VRHCGame::GetAiStanceName(2), "攻防均等");
    EXPECT_STREQ(VRHCGame::GetAiStanceName(3), "");
}

// Record sizes from 1 to 2534 are accepted; others refuse the file with one message. Whole records
// are counted and a remainder is dropped: 2534 + 2533 data bytes give one record. The two-byte
// file holds the low half of 2534 but is too short for the four-byte size. With size 1, the 5000
// tail bytes would be 5000 records, and the count stops at 256.
TEST_F(CatalogueTest, ProductionTypeFiles)
{
    struct Case {
        const char* title;
        std::string file;
        size_t records;       // records read; the vector is empty when the file is refused
        bool refused;
    } cases[] = {
        {"three whole records", ProductionTypeFile(2534, {"a", "b", "c"}), 3, false},
        {"older, shorter records", ProductionTypeFile(2000, {"a", "b", "c"}), 3, false},
        {"a trailing partial record", ProductionTypeFile(2534, {"a"}, 2533), 1, false},
        {"empty after the size", ProductionTypeFile(2534, {}), 0, false},
        {"record size 0", ProductionTypeFile(0, {}, 100), 0, true},
        {"negative record size", ProductionTypeFile(-4, {}, 100), 0, true},
        {"record size 2535", ProductionTypeFile(2535, {"a"}), 0, true},
        {"shorter than the size", std::string("\xE6\x09", 2), 0, true},
        {"tiny records capped", ProductionTypeFile(1, {}, 5000), 256, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        MessageBoxScript::ClearTaken();
        WriteFile("producttype.dat", c.file);
        // Two old records are put in first, so a refused or empty file must clear the vector to
        // reach size 0.
        game.catalogue.productionTypes.assign(2, ProductionTypeRecord{});
        game.LoadProductionTypes();
        EXPECT_EQ(game.catalogue.productionTypes.size(), c.records);
        std::vector<MessageBoxRecord> boxes = Boxes();
        ASSERT_EQ(boxes.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(boxes[0].text, "producttype.dat はレコードサイズが不正なため読み込みませんでした。");
        }
    }
    // A shorter stored record loads with its tail cleared.
    WriteFile("producttype.dat", ProductionTypeFile(2000, {"a", "b", "c"}));
    game.LoadProductionTypes();
    // Viewed as raw bytes, the third record can be checked by file offset: its last stored byte is
    // at 1999, and zeros must follow up to the full record size.
    const uint8_t* last = reinterpret_cast<const uint8_t*>(&game.catalogue.productionTypes[2]);
    EXPECT_STREQ(game.catalogue.productionTypes[2].name, "c");
    EXPECT_EQ(last[1999], 0x5A);
    for (int offset = 2000; offset < PRODUCTION_TYPE_SIZE; ++offset)
        ASSERT_EQ(last[offset], 0) << offset;
    // A missing file leaves the vector empty without a word.
    DeleteFileA(dir.File("producttype.dat").c_str());
    game.LoadProductionTypes();
    EXPECT_TRUE(game.catalogue.productionTypes.empty());
}

// One index covers both lists: built-in types count from 0 and user types from 150, so 269 is user
// record 119. Indexes in the gap, such as 2 with two built-in types, give null, as do -1 and 270.
TEST_F(CatalogueTest, UserProductionTypesAndTheirWriters)
{
    std::vector<std::string> names;
    for (int i = 0; i < 120; ++i)
        names.push_back("u" + std::to_string(i));
    const std::string userFile = ProductionTypeFile(2534, names);
    WriteFile("productutype.dat", userFile);
    WriteFile("producttype.dat", ProductionTypeFile(2534, {"戦車隊", "航空隊"}));
    game.LoadProductionTypes();
    game.LoadUserProductionTypes();
    EXPECT_EQ(game.catalogue.userProductionTypes.size(), 120u);
    EXPECT_STREQ(game.GetProductionType(1)->name, "航空隊");
    EXPECT_EQ(game.GetProductionType(2), nullptr);
    EXPECT_STREQ(game.GetProductionType(150)->name, "u0");
    EXPECT_STREQ(game.GetProductionType(269)->name, "u119");
    EXPECT_EQ(game.GetProductionType(270), nullptr);
    EXPECT_EQ(game.GetProductionType(-1), nullptr);

    // Saving writes the first 100 user records; the built-in file is written back byte for byte.
    ASSERT_TRUE(game.SaveUserProductionTypes());
    // The expected length is 4 + 100 * 2534 = 253404 bytes; records u100 to u119 are loaded but
    // not written.
    EXPECT_EQ(ReadFile("productutype.dat"), userFile.substr(0, 4 + 100 * 2534));
    const std::string builtIn = ReadFile("producttype.dat");
    ASSERT_TRUE(game.SaveBuiltinProductionTypes());
    EXPECT_EQ(ReadFile("producttype.dat"), builtIn);

    // Fewer than 100 user records are filled up with empty ones.
    WriteFile("productutype.dat", ProductionTypeFile(2534, {"x"}));
    game.LoadUserProductionTypes();
    ASSERT_EQ(game.catalogue.userProductionTypes.size(), 100u);
    EXPECT_STREQ(game.catalogue.userProductionTypes[0].name, "x");
    EXPECT_STREQ(game.catalogue.userProductionTypes[99].name, "");
}

// In simple mode built-in types are read from and saved to sproducttype.dat. The user file is not
// read, which leaves 100 empty records, and saving them is refused so that they can't overwrite
// the normal user file.
TEST_F(CatalogueTest, SimpleModeProductionTypesStayInTheirOwnFiles)
{
    WriteFile("producttype.dat", ProductionTypeFile(2534, {"通常"}));
    WriteFile("sproducttype.dat", ProductionTypeFile(2534, {"簡単"}));
    WriteFile("productutype.dat", ProductionTypeFile(2534, {"ユーザ"}));
    // Both normal files are captured before the saves, to compare their bytes afterwards.
    const std::string normal = ReadFile("producttype.dat");
    const std::string user = ReadFile("productutype.dat");
    game.program.simpleMode = 1;
    game.LoadProductionTypes();
    game.LoadUserProductionTypes();
    ASSERT_EQ(game.catalogue.productionTypes.size(), 1u);
    EXPECT_STREQ(game.catalogue.productionTypes[0].name, "簡単");
    ASSERT_EQ(game.catalogue.userProductionTypes.size(), 100u);
    EXPECT_STREQ(game.catalogue.userProductionTypes[0].name, "");
    game.catalogue.productionTypes[0].SetWeapon(19999, true);
    ASSERT_TRUE(game.SaveBuiltinProductionTypes());
    EXPECT_FALSE(game.SaveUserProductionTypes());
    EXPECT_EQ(ReadFile("producttype.dat"), normal);
    EXPECT_EQ(ReadFile("productutype.dat"), user);
    // The reload drops the record in memory, so weapon 19999 must have gone through the file.
    // 20000 is one past the last weapon index and reads as not set.
    game.LoadProductionTypes();
    EXPECT_TRUE(game.catalogue.productionTypes[0].HasWeapon(19999));
    EXPECT_FALSE(game.catalogue.productionTypes[0].HasWeapon(0));
    EXPECT_FALSE(game.catalogue.productionTypes[0].HasWeapon(20000));
}
