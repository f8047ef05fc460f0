// The readers of land.dat, warm.dat / uwarm.dat and weapon.dat / sweapon.dat / uweapon.dat.
#include "test_catalogue_rows.h"

// Feeds small text tables to the catalogue loaders and checks the records, lookups and warnings
// that come out. The golden tests compare a loaded record with an image built offset by offset, so
// a field that moves or changes width shows up. Most others write a file into the program folder,
// load it and query by id. Armaments are loaded before weapons wherever slots matter, because a
// weapon row names its armaments and the loader turns the names into ids at once. Loading a file
// again replaces its table, which lets the table-driven tests repeat within one game.
TEST_F(CatalogueTest, GoldenTerrainRowFillsEveryFieldAtItsOffset)
{
    WriteFile("land.dat", Row(GoldenTerrainColumns()));
    game.LoadTerrain();
    ASSERT_EQ(game.GetTerrainCount(), 1);
    RecordImage image(98);
    image.PutText(0, "平野").Put8(14, 11).Put8(15, 17);
    // Two arrays of 26 bytes lie back to back: 16 to 41 and 42 to 67. Every byte has a value of
    // its own within its array, so an element stored one place off is noticed.
    for (unsigned i = 0; i < 26; ++i)
        image.Put8(16 + i, 20 + i).Put8(42 + i, 50 + i);
    image.Put8(68, 80).Put8(69, 81).Put8(70, 82);
    // Five 16-bit masks fill bytes 72 to 81, right up to the six bytes that start at 82.
    for (unsigned group = 0; group < 5; ++group)
        image.Put16(72 + 2 * group, goldenTerrainMasks[group]);
    for (unsigned layer = 0; layer < 6; ++layer)
        image.Put8(82 + layer, 90 + layer);
    image.Put8(88, 6).Put16(90, 1095).Put16(92, 1096).Put16(94, 1097);
    image.Put8(96, goldenTerrainFlags).Put8(97, goldenTerrainExtraFlags);
    image.ExpectEqual(game.GetTerrain(0));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(CatalogueTest, GoldenArmamentRowStoresHitRatesByTargetClass)
{
    WriteFile("warm.dat", Row(GoldenArmamentColumns()));
    game.LoadArmaments(false);
    // Built-in armament ids start at 1, so the single row is number 1.
    const ArmamentRecord* armament = game.GetArmament(1);
    ASSERT_NE(armament, nullptr);
    RecordImage image(50);
    image.PutText(0, "機関砲").PutText(18, "20mm").Put8(28, 3).Put8(29, 45);
    // File order 4..12 is classes 0, 1, 2, 3, 6, 4, 5, 7, 8.
    const unsigned offsets[9] = {30, 31, 32, 33, 36, 34, 35, 37, 38};
    for (unsigned i = 0; i < 9; ++i)
        image.Put8(offsets[i], 61 + i);
    image.Put8(39, 7).Put8(40, 4).Put16(42, 1234).Put16(44, 0x4D).Put16(46, 4321).Put8(48, 9);
    image.ExpectEqual(armament);
}

TEST_F(CatalogueTest, ArmamentIdsByFileAndPosition)
{
    WriteFile("warm.dat", FixtureWarm());
    WriteFile("uwarm.dat", ArmamentRow("魚雷", "T1") + ArmamentRow("機関砲", "20mm"));
    game.LoadArmaments(false);
    game.LoadArmaments(true);
    // A built-in id is the row's position counted from 1; a user id is 40000 plus the position
    // counted from 0. The third argument decides whether the user rows are searched, and 0 means
    // not found.
    EXPECT_EQ(game.FindArmamentId("ミサイル", "AAM", false, 0), 2);
    EXPECT_EQ(game.FindArmamentId("魚雷", "T1", false, 0), 0);
    EXPECT_EQ(game.FindArmamentId("魚雷", "T1", true, 0), 40000);
    // The built-in row comes first; excluding it finds the user row of the same name.
    EXPECT_EQ(game.FindArmamentId("機関砲", "20mm", true, 0), 1);
    // The last argument is an id to pass over: without it the built-in row 1 would hide the user's
    // row of the same name.
    EXPECT_EQ(game.FindArmamentId("機関砲", "20mm", true, 1), 40001);
    EXPECT_EQ(game.FindArmamentId("機関砲", "30mm", true, 0), 0);
    EXPECT_EQ(game.GetArmament(3), nullptr);
    EXPECT_EQ(game.GetArmament(0), nullptr);
    EXPECT_EQ(game.GetArmament(60000), nullptr);
    // Two rows of the same name: weapons find the first.
    WriteFile("warm.dat", FixtureWarm() + ArmamentRow("ミサイル", "AAM"));
    // The added row has id 3, yet the name still leads to 2: the first match wins.
    game.LoadArmaments(false);
    EXPECT_EQ(game.FindArmamentId("ミサイル", "AAM", false, 0), 2);
}

TEST_F(CatalogueTest, GoldenBuiltinAndUserWeaponRows)
{
    WriteFile("warm.dat", FixtureWarm());
    WriteFile("weapon.dat", Row(GoldenWeaponColumns("1234", 138)));
    std::vector<std::string> user = GoldenWeaponColumns("5000", 139);
    // A built-in file gives the target's weapon id and the loader adds one, while a user file is
    // taken as it stands. So 13 here and 12 in the built-in row both mean weapon 12.
    user[73] = "13";   // the user file holds the stored form already
    WriteFile("uweapon.dat", Row(user));
    game.LoadArmaments(false);
    game.LoadWeapons(false);
    game.LoadWeapons(true);
    ASSERT_NE(game.GetWeapon(1234), nullptr);
    // User ids from 5000 to 9999 are raised by 5000 on loading, so the row numbered 5000 is found
    // at 10000, and 5000 itself stays unknown.
    ASSERT_NE(game.GetWeapon(10000), nullptr);
    {
        SCOPED_TRACE("built-in row");
        GoldenWeaponImage(0, 1234, 13, 1234).ExpectEqual(game.GetWeapon(1234));
    }
    {
        SCOPED_TRACE("user row");
        GoldenWeaponImage(10000, 10000, 13, 777).ExpectEqual(game.GetWeapon(10000));
    }
    EXPECT_EQ(game.GetWeapon(5000), nullptr);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(CatalogueTest, OptionalIconColumnsDefaultToTheOlderOnes)
{
    WriteFile("warm.dat", FixtureWarm());
    // A row of 135 columns ends at column 134, so the three newer icons at 135 to 137 are missing
    // and take the values of columns 132 to 134.
    WriteFile("weapon.dat", Row(GoldenWeaponColumns("1", 135)) + Row(GoldenWeaponColumns("2", 138)));
    game.LoadArmaments(false);
    game.LoadWeapons(false);
    const WeaponRecord* older = game.GetWeapon(1);
    const WeaponRecord* newer = game.GetWeapon(2);
    ASSERT_TRUE(older && newer);
    EXPECT_EQ(older->typeIcon48, 601);    // column 132
    EXPECT_EQ(older->miniIcon16, 602);    // column 133
    EXPECT_EQ(older->miniIcon48, 603);    // column 134
    EXPECT_EQ(newer->typeIcon48, 604);
    EXPECT_EQ(newer->miniIcon16, 605);
    EXPECT_EQ(newer->miniIcon48, 606);
    EXPECT_EQ(newer->catalogueNumber, 1);   // the row counter of the built-in file
}

TEST_F(CatalogueTest, TransformationTargetsInBuiltinAndUserFiles)
{
    WriteFile("warm.dat", FixtureWarm());
    std::vector<std::string> none = GoldenWeaponColumns("3");
    // Zero in the file means no target. It must not have one added, or the weapon would turn into
    // weapon id 0.
    none[73] = "0";
    std::vector<std::string> target = GoldenWeaponColumns("12");
    target[1] = "変形後";
    WriteFile("weapon.dat", Row(none) + Row(target) + Row(GoldenWeaponColumns("20")));
    std::vector<std::string> user = GoldenWeaponColumns("10001", 139);
    user[73] = "13";
    WriteFile("uweapon.dat", Row(user));
    game.LoadArmaments(false);
    game.LoadWeapons(false);
    game.LoadWeapons(true);
    EXPECT_EQ(game.GetWeapon(3)->transformForm, 0);
    EXPECT_EQ(game.GetWeapon(3)->GetTransformForm(), nullptr);
    for (int id : {20, 10001}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(game.GetWeapon(id)->transformForm, 13);
        // Compares addresses: the lookup takes one off the stored 13 and returns the catalogue's
        // own record of weapon 12. It also shows that a user weapon may turn into a built-in one.
        EXPECT_EQ(game.GetWeapon(id)->GetTransformForm(), game.GetWeapon(12));
    }
}

// A form column past the weapon ids names no form, whatever its size.
TEST_F(CatalogueTest, AFormColumnBeyondTheWeaponIdsGivesNoForm)
{
    WriteFile("warm.dat", FixtureWarm());
    // The highest weapon id is 14999, stored as 15000. The built-in column is raised by one, so
    // its limit is 14999; the user column already is, so its limit is 15000. Adding one to
    // 2147483647 would overflow an int, so the range has to be checked before the addition.
    // Whatever falls outside is stored as 0.
    struct Case {
        const char* column;
        bool user;
        int stored;
    } cases[] = {
        {"14999", false, 15000}, {"15000", false, 0}, {"2147483647", false, 0}, {"-1", false, 0},
        {"15000", true, 15000},  {"15001", true, 0},  {"2147483647", true, 0},  {"-1", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << (c.user ? " user" : " built-in"));
        std::vector<std::string> row = c.user ? GoldenWeaponColumns("10001", 139) : GoldenWeaponColumns("20");
        // Column 73 is the transformation target in both kinds of file.
        row[73] = c.column;
        WriteFile(c.user ? "uweapon.dat" : "weapon.dat", Row(row));
        game.LoadArmaments(false);
        game.LoadWeapons(c.user);
        const WeaponRecord* weapon = game.GetWeapon(c.user ? 10001 : 20);
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->transformForm, c.stored);
    }
}

TEST_F(CatalogueTest, UserIds5000And10000ShareTheTableEntry)
{
    WriteFile("warm.dat", FixtureWarm());
    std::vector<std::string> first = GoldenWeaponColumns("5000", 139);
    first[1] = "前";
    std::vector<std::string> second = GoldenWeaponColumns("10000", 139);
    second[1] = "後";
    WriteFile("uweapon.dat", Row(first) + Row(second));
    game.LoadArmaments(false);
    game.LoadWeapons(true);
    // Both rows stay in the vector, but the index has one entry for 10000 and the later row takes
    // it. The earlier one can then be reached only by its position.
    EXPECT_EQ(game.catalogue.weapons[CR_USER].size(), 2u);
    EXPECT_STREQ(game.GetWeapon(10000)->name, "後");
    EXPECT_EQ(game.catalogue.weapons[CR_USER][0].id, 10000);
}

TEST_F(CatalogueTest, HangarColumnsAreReadAsNamesOrBitsAndWrittenAsNames)
{
    WriteFile("warm.dat", FixtureWarm());
    WriteFile("uweapon.dat", Row(GoldenWeaponColumns("10000", 139)));
    game.LoadArmaments(false);
    game.LoadWeapons(true);
    // The column holds the digits 10000001, read as binary: 0x81.
    EXPECT_EQ(game.GetWeapon(10000)->hangarMask[4], 0x81);
    EXPECT_EQ(game.GetWeapon(10000)->hangarMask[5], 0x00);
    // Saves over the file just read, so the next load sees what the writer made of the mask.
    ASSERT_TRUE(game.SaveUserWeapons(dir.File("uweapon.dat").c_str(), 0));
    EXPECT_EQ(ReadFile("uweapon.dat").find("10000001"), std::string::npos);
    // The trip through the file is therefore not exact for such a mask: 0x81 has 0x80 as its
    // highest bit, and the name written for that bit reads back as 0xE0.
    game.LoadWeapons(true);
    // A mask outside the hangar table comes back as the mask of its highest bit's name.
    EXPECT_EQ(game.GetWeapon(10000)->hangarMask[4], 0xE0);
}

TEST_F(CatalogueTest, AMissingArmamentIsReportedAndLeftUnarmed)
{
    WriteFile("warm.dat", FixtureWarm());
    std::vector<std::string> columns = GoldenWeaponColumns("7");
    // Slot n has its name in column 74 + 4n and its second name in the next, so 78 and 79 belong
    // to slot 1.
    columns[78] = "謎砲";
    columns[79] = "X";
    WriteFile("weapon.dat", Row(columns) + Row(GoldenWeaponColumns("8")));
    game.LoadArmaments(false);
    game.LoadWeapons(false);
    std::vector<MessageBoxRecord> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "一致する武装がみつかりませんでした。\n謎砲 X");
    // With a single miss the caption names the weapon. From two misses on, the weapon moves into
    // the text and the caption is a general one.
    EXPECT_EQ(boxes[0].caption, "戦車");
    EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_OK));
    // Id 0 means unarmed. The name from the file is kept, and neither the other slots nor the next
    // row suffer.
    EXPECT_EQ(game.GetWeapon(7)->slots[1].armamentId, 0);
    EXPECT_STREQ(game.GetWeapon(7)->slots[1].name, "謎砲");
    EXPECT_EQ(game.GetWeapon(7)->slots[0].armamentId, 1);
    EXPECT_NE(game.GetWeapon(8), nullptr);
}

TEST_F(CatalogueTest, ManyMissingArmamentsGiveOneBoxThatCountsThem)
{
    WriteFile("warm.dat", FixtureWarm());
    // Up to five misses are listed one by one and the rest are just counted: 6 gives five lines
    // and a remainder of 1, 400 gives a remainder of 395. Without the limit the last box would
    // need 400 lines.
    struct Case {
        int missing;   // slots without a match, two a weapon
        const char* text;
    } cases[] = {
        {2, "一致する武装がみつかりませんでした (2 か所)。\n戦車: 謎砲 1\n戦車: 謎砲 2"},
        {5, "一致する武装がみつかりませんでした (5 か所)。\n戦車: 謎砲 1\n戦車: 謎砲 2\n戦車: 謎砲 3\n戦車: 謎砲 4\n"
            "戦車: 謎砲 5"},
        {6, "一致する武装がみつかりませんでした (6 か所)。\n戦車: 謎砲 1\n戦車: 謎砲 2\n戦車: 謎砲 3\n戦車: 謎砲 4\n"
            "戦車: 謎砲 5\nほか 1 か所"},
        {400, nullptr},
    };
    for (const Case& c : cases) {
        std::string rows;
        // Each weapon takes two misses, and an odd total leaves the last with one: 5 gives weapons
        // 7, 8 and 9, where 9 has a single one.
        for (int slot = 0; slot < c.missing; slot += 2) {
            std::vector<std::string> columns = GoldenWeaponColumns(std::to_string(7 + slot / 2).c_str());
            for (int pair = 0; pair < 2 && slot + pair < c.missing; ++pair) {
                // The step of 8 columns skips slot 3: 82 belongs to slot 2 and 90 to slot 4.
                columns[82 + 8 * pair] = "謎砲";   // the empty slots 2 and 4
                columns[83 + 8 * pair] = std::to_string(slot + pair + 1);
            }
            rows += Row(columns);
        }
        WriteFile("weapon.dat", rows);
        game.LoadArmaments(false);
        // Drops boxes from the rounds before, so the count below covers this weapon load alone.
        MessageBoxScript::ClearTaken();
        game.LoadWeapons(false);
        std::vector<MessageBoxRecord> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u) << c.missing;
        EXPECT_EQ(boxes[0].caption, "警告");
        if (c.text) {
            EXPECT_EQ(boxes[0].text, c.text);
        } else {
            EXPECT_EQ(boxes[0].text.find("(400 か所)"), boxes[0].text.find('('));
            EXPECT_NE(boxes[0].text.find("ほか 395 か所"), std::string::npos);
        }
    }
}

TEST_F(CatalogueTest, SpecialTerrainIndices)
{
    WriteFile("land.dat", TerrainRow("平地", "基本地形") + TerrainRow("道A", "道路") + TerrainRow("道B", "道路") +
                              TerrainRow("鉄橋", "橋", 77) + TerrainRow("海", "海") + TerrainRow("河", "河川") +
                              TerrainRow("砦", "トーチカ"));
    // Special numbers count from one and the array from zero, so element 12 is number 13.
    game.catalogue.specialTerrainIndices[12] = 55;   // 13 and 14 keep what they held when no row has their kind
    game.catalogue.specialTerrainIndices[13] = 66;
    game.LoadTerrain();
    // Number 1 is the road, and with two road rows the later one, row 2, wins. The missing large
    // city gives -1, while most other missing kinds give 0. Number 15 is not a row but the picture
    // of the bridge row, here 77.
    const int expected[15] = {2, -1, 6, 0, 3, 0, 5, 0, 0, 4, 0, 0, 55, 66, 77};
    for (int number = 1; number <= 15; ++number)
        EXPECT_EQ(game.GetSpecialTerrainIndex(number), expected[number - 1]) << "index " << number;
    // Numbers outside 1 to 15 answer 0 instead of reading past the array.
    EXPECT_EQ(game.GetSpecialTerrainIndex(0), 0);
    EXPECT_EQ(game.GetSpecialTerrainIndex(16), 0);

    WriteFile("land.dat", TerrainRow("平地", "基本地形", 9) + TerrainRow("浅瀬", "浅瀬") + TerrainRow("都", "大都市") +
                              TerrainRow("基地", "ミサイル基地"));
    game.LoadTerrain();
    // Numbers 13 and 14 now have rows, so the values planted above are replaced: shallows are row
    // 1 and the missile base is row 3.
    EXPECT_EQ(game.GetSpecialTerrainIndex(2), 2);
    EXPECT_EQ(game.GetSpecialTerrainIndex(5), 0);
    EXPECT_EQ(game.GetSpecialTerrainIndex(13), 1);
    EXPECT_EQ(game.GetSpecialTerrainIndex(14), 3);
    EXPECT_EQ(game.GetSpecialTerrainIndex(15), 9);   // no bridge row: the picture of row 0
}

TEST_F(CatalogueTest, MissingMasterFilesWarnAndThrow)
{
    // The last case runs in simple mode, where sweapon.dat is the file that counts, yet the
    // warning still names weapon.dat.
    struct Case {
        const char* name;
        bool simple;
        void (*load)(VRHCGame&);
        const char* warning;
    } cases[] = {
        {"land.dat", false, [](VRHCGame& g) { g.LoadTerrain(); }, "地形データ land.dat が見つかりません"},
        {"warm.dat", false, [](VRHCGame& g) { g.LoadArmaments(false); }, "兵装データ warm.dat が見つかりません"},
        {"weapon.dat", false, [](VRHCGame& g) { g.LoadWeapons(false); }, "兵器データ weapon.dat が見つかりません"},
        {"sweapon.dat", true, [](VRHCGame& g) { g.LoadWeapons(false); }, "兵器データ weapon.dat が見つかりません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxScript::ClearTaken();
        game.program.simpleMode = c.simple;
        // The other mode's file is present: only the mode's own file counts.
        WriteFile(c.simple ? "weapon.dat" : "sweapon.dat", Row(GoldenWeaponColumns("1")));
        // A missing master file has two effects, both checked: the loader shows its warning itself
        // and then throws, so the load does not go on with an empty table.
        std::unique_ptr<qfCError> error = CatchError([&] { c.load(game); });
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->GetCode(), 0);
        EXPECT_EQ(error->GetCaption(), "");
        std::vector<MessageBoxRecord> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.warning);
        EXPECT_EQ(boxes[0].caption, "警告");
        EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_OK | MB_ICONERROR));
        // Both files must go after every round. The third case writes sweapon.dat, and the fourth
        // would find it and load without an error.
        DeleteFileA(dir.File("weapon.dat").c_str());
        DeleteFileA(dir.File("sweapon.dat").c_str());
    }
}

TEST_F(CatalogueTest, MissingUserFilesLeaveTheUserVectorsEmpty)
{
    // Plants a leftover weapon and its index entry by hand, so the test can see that loading
    // clears both even when there is no file to read.
    game.catalogue.weapons[CR_USER].push_back(WeaponRecord{});
    game.catalogue.weaponIndex[10000] = 1;
    game.LoadArmaments(true);
    game.LoadWeapons(true);
    EXPECT_TRUE(game.catalogue.armaments[CR_USER].empty());
    EXPECT_TRUE(game.catalogue.weapons[CR_USER].empty());
    EXPECT_EQ(game.GetWeapon(10000), nullptr);
    // User files are optional: unlike the master files, their absence is neither reported nor
    // thrown.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(CatalogueTest, SimpleModeReadsSweapon)
{
    WriteFile("warm.dat", FixtureWarm());
    WriteFile("weapon.dat", Row(GoldenWeaponColumns("1")));
    WriteFile("sweapon.dat", Row(GoldenWeaponColumns("2")));
    game.program.simpleMode = 1;
    game.LoadArmaments(false);
    game.LoadWeapons(false);
    EXPECT_EQ(game.GetWeapon(1), nullptr);
    EXPECT_NE(game.GetWeapon(2), nullptr);
}

// Malformed rows: each is refused or read within its fields, never read or written out of bounds.
TEST_F(CatalogueTest, MalformedWeaponRows)
{
    const std::string longName(100, 'n');
    std::string kanjiName;
    for (int i = 0; i < 20; ++i)
        kanjiName += "戦";
    // Ids first: a built-in file takes 0 to 4999 and a user file 5000 to 14999, with the lower
    // half raised by 5000, so 9999 becomes 14999. Names are cut to 33 bytes, and to 32 where the
    // 33rd would be the first half of a two-byte character: twenty kanji are 40 bytes and keep
    // sixteen.
    struct Case {
        const char* title;
        bool user;
        std::string row;
        int storedId;           // -1: refused
        std::string name;       // expected stored name when stored
    } cases[] = {
        {"short row", false, "5,短い\r\n", 5, "短い"},
        {"id 0", false, "0,零\r\n", 0, "零"},
        {"built-in id 5000", false, "5000,範囲外\r\n", -1, ""},
        {"negative id", false, "-1,負\r\n", -1, ""},
        {"huge id", false, "99999999999,大\r\n", -1, ""},
        {"user id 15000", true, "15000,範囲外\r\n", -1, ""},
        {"user id 4999", true, "4999,範囲外\r\n", -1, ""},
        {"user id 9999", true, "9999,上端\r\n", 14999, "上端"},
        {"user id 14999", true, "14999,上端\r\n", 14999, "上端"},
        {"over-long ascii name", false, "6," + longName + ",○\r\n", 6, std::string(33, 'n')},
        {"over-long kanji name", false, "6," + kanjiName + ",○\r\n", 6, kanjiName.substr(0, 32)},
        {"name with a split character", false, "6," + std::string(32, 'a') + "戦,○\r\n", 6, std::string(32, 'a')},
        {"line past the line buffer", false, "6," + std::string(3000, 'n') + ",○\r\n", 6, std::string(33, 'n')},
        {"row of commas", false, "1" + std::string(400, ',') + "\r\n", 1, ""},
    };
    WriteFile("warm.dat", FixtureWarm());
    game.LoadArmaments(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        MessageBoxScript::ClearTaken();
        WriteFile(c.user ? "uweapon.dat" : "weapon.dat", c.row);
        game.LoadWeapons(c.user);
        const std::vector<WeaponRecord>& stored = game.catalogue.weapons[c.user ? CR_USER : CR_BUILTIN];
        std::vector<MessageBoxRecord> boxes = Boxes();
        if (c.storedId < 0) {
            // The table is emptied by each load, so after a refused row not even the weapon of the
            // previous round is left.
            EXPECT_TRUE(stored.empty());
            ASSERT_EQ(boxes.size(), 1u);
            // The number in the message counts the refused rows; it is not the position of the
            // row.
            EXPECT_NE(boxes[0].text.find(c.user ? "uweapon.dat の 1 行" : "weapon.dat の 1 行"), std::string::npos);
            EXPECT_EQ(boxes[0].caption, "警告");
            continue;
        }
        EXPECT_TRUE(boxes.empty());
        // Exactly one record also for the line that does not fit the buffer: its remainder must
        // not be taken for a second row.
        ASSERT_EQ(stored.size(), 1u);
        const WeaponRecord* weapon = game.GetWeapon(c.storedId);
        ASSERT_EQ(weapon, &stored[0]);
        EXPECT_EQ(std::string(weapon->name), c.name);
        // Cutting a name must not shift the columns after it. The 3000-character line is left out
        // of this check because its later columns lie beyond what was read.
        if (c.row.find(",○") != std::string::npos && c.row.size() < 1024) {
            EXPECT_EQ(weapon->available, 1);   // the column after the cut name is intact
        }
    }
}

TEST_F(CatalogueTest, OverLongTextColumnsAreCutOnACharacterBoundary)
{
    // Twelve two-byte characters make 24 bytes, more than any of the three text fields below can
    // hold.
    std::string kanji;
    for (int i = 0; i < 12; ++i)
        kanji += "砲";
    std::vector<std::string> terrain = GoldenTerrainColumns(kanji);
    WriteFile("land.dat", Row(terrain));
    WriteFile("warm.dat", ArmamentRow(kanji, kanji));
    game.LoadTerrain();
    game.LoadArmaments(false);
    // The field has 14 bytes and needs one for the final zero. Of the remaining 13, twelve hold
    // six whole characters and the odd one stays unused.
    EXPECT_EQ(std::string(game.GetTerrain(0)->name), kanji.substr(0, 12));
    // This field lies directly behind the name, so it would be the first to be overwritten by a
    // name that runs over.
    EXPECT_EQ(game.GetTerrain(0)->listOrder, 11);
    // The same sum for fields of 18 and 10 bytes: 17 usable bytes give 16, and 9 give 8.
    EXPECT_EQ(std::string(game.GetArmament(1)->name), kanji.substr(0, 16));
    EXPECT_EQ(std::string(game.GetArmament(1)->subName), kanji.substr(0, 8));
    EXPECT_EQ(game.GetArmament(1)->range, 3);
    // A weapon slot naming the armament by its full text finds it by the same cut.
    std::vector<std::string> weapon = GoldenWeaponColumns("1");
    weapon[74] = kanji;
    weapon[75] = kanji;
    WriteFile("weapon.dat", Row(weapon));
    game.LoadWeapons(false);
    // The catalogue holds only the cut name, so the slot's text has to be cut in the same way
    // before the two are compared.
    EXPECT_EQ(game.GetWeapon(1)->slots[0].armamentId, 1);
    EXPECT_EQ(game.GetWeapon(1)->slots[0].attackCount, 5);
}

TEST_F(CatalogueTest, ArmamentRowsBeyondTheIdTablesAreRefused)
{
    std::string builtIn;
    // Rows with nothing but a name are enough, since only their number matters here.
    for (int i = 0; i < 20000; ++i)
        builtIn += "a" + std::to_string(i) + "\r\n";
    WriteFile("warm.dat", builtIn);
    WriteFile("uwarm.dat", builtIn + "last\r\n");
    game.LoadArmaments(false);
    game.LoadArmaments(true);
    // Built-in ids run from 1 to 19999, so the last of the 20000 rows finds no id. User ids run
    // from 40000 to 59999, which takes all 20000 and refuses the one added after them.
    EXPECT_EQ(game.catalogue.armaments[CR_BUILTIN].size(), 19999u);
    EXPECT_EQ(game.catalogue.armaments[CR_USER].size(), 20000u);
    // Names count from 0 and built-in ids from 1, hence a19998 at id 19999. User ids start level
    // with the names, so 59999 is a19999.
    EXPECT_STREQ(game.GetArmament(19999)->name, "a19998");
    EXPECT_EQ(game.GetArmament(20000), nullptr);
    EXPECT_STREQ(game.GetArmament(59999)->name, "a19999");
    std::vector<MessageBoxRecord> boxes = Boxes();
    // One box for each load, and each counts a single refused row.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find("warm.dat の 1 行"), std::string::npos);
    EXPECT_NE(boxes[1].text.find("uwarm.dat の 1 行"), std::string::npos);
}
