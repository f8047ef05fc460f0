// The writers of the user catalogue files and the replace-on-success file helper they share.
#include "atomic_write.h"
#include "file.h"
#include "test_catalogue_rows.h"

namespace {

// Names of the files in a folder.
std::vector<std::string> FilesIn(const std::string& folder)
{
    // The pattern is the folder name with "*" put straight after it, so the name must already end
    // in a backslash. A folder that cannot be searched gives an empty list, and the first find
    // already yields an entry, hence the do-while.
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// Copies the raw memory of the records, so two catalogues compare equal only if every byte does,
// padding included. Record has to be a plain struct for this: a pointer or string member would
// compare by address.
template <typename Record>
std::vector<uint8_t> Bytes(const std::vector<Record>& records)
{
    const uint8_t* first = reinterpret_cast<const uint8_t*>(records.data());
    return std::vector<uint8_t>(first, first + records.size() * sizeof(Record));
}

} // namespace

TEST_F(CatalogueTest, ReplacingWriteSucceedsAndLeavesNoTemporaryFile)
{
    dir.Write("target.dat", "old");
    ASSERT_TRUE(WriteFileReplacing(dir.File("target.dat").c_str(), "new contents", 12));
    EXPECT_EQ(ReadFile("target.dat"), "new contents");
    // A length of zero must still create the file, empty. With target.dat replaced and fresh.dat
    // new, the folder then holds exactly two files; a third would be a leftover temporary.
    ASSERT_TRUE(WriteFileReplacing(dir.File("fresh.dat").c_str(), "", 0));
    EXPECT_EQ(ReadFile("fresh.dat"), "");
    EXPECT_EQ(FilesIn(dir.Path()).size(), 2u);
}

TEST_F(CatalogueTest, ReplacingWriteFailuresKeepTheTarget)
{
    dir.Write("target.dat", "old");
    {
        SCOPED_TRACE("the writer fails half way");
        // This overload takes a callable that fills the file. It throws after 7 bytes, and the
        // helper has to turn the thrown pointer into a false return instead of letting it out; the
        // old contents are checked once all three failures are through.
        bool written = WriteFileReplacing(dir.File("target.dat").c_str(), [](qfCFile& file) {
            file.Write("partial", 7);
            throw new qfCFileError(FE_WRITE, static_cast<const char*>(nullptr));
        });
        EXPECT_FALSE(written);
    }
    {
        SCOPED_TRACE("the target cannot be replaced while another holds it open");
        // Share mode 0 refuses every other open of the file, so the replacement cannot take its
        // place. The handle must be closed again before the test reads target.dat, or that read
        // would be refused as well.
        HANDLE held = CreateFileA(dir.File("target.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_FALSE(WriteFileReplacing(dir.File("target.dat").c_str(), "new", 3));
        CloseHandle(held);
    }
    {
        SCOPED_TRACE("the folder does not exist");
        EXPECT_FALSE(WriteFileReplacing(dir.File("none\\target.dat").c_str(), "new", 3));
    }
    EXPECT_EQ(ReadFile("target.dat"), "old");
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"target.dat"});
}

TEST_F(CatalogueTest, UserArmamentsRoundTripByteEqual)
{
    std::vector<std::string> second = GoldenArmamentColumns("爆弾", "Mk82");
    second[14] = "自爆";
    for (int i = 16; i <= 22; ++i)
        second[static_cast<size_t>(i)] = "○";
    // Three different rows: the golden one, one with columns 14 and 16 to 22 changed, and one
    // whose name is empty. The empty name still has to count as a record, so three are expected.
    WriteFile("uwarm.dat", Row(GoldenArmamentColumns()) + Row(second) + ArmamentRow("空", ""));
    game.LoadArmaments(true);
    ASSERT_EQ(game.catalogue.armaments[CR_USER].size(), 3u);
    // The round trip is checked both ways: the records loaded from the saved file equal those
    // loaded first, and saving them again gives the same text. A value lost in the first save
    // shows in the records, an unstable format in the text.
    std::vector<uint8_t> read = Bytes(game.catalogue.armaments[CR_USER]);
    ASSERT_TRUE(game.SaveUserArmaments(dir.File("uwarm.dat").c_str()));
    std::string written = ReadFile("uwarm.dat");
    game.LoadArmaments(true);
    EXPECT_EQ(Bytes(game.catalogue.armaments[CR_USER]), read);
    ASSERT_TRUE(game.SaveUserArmaments(dir.File("uwarm.dat").c_str()));
    EXPECT_EQ(ReadFile("uwarm.dat"), written);
    // The golden row as the writer lays it out: file order of the hit rates, last column without comma.
    EXPECT_EQ(written.substr(0, written.find("\r\n") + 2),
              Row(GoldenArmamentColumns()));
}

TEST_F(CatalogueTest, UserWeaponsRoundTripByteEqual)
{
    WriteFile("warm.dat", FixtureWarm());
    WriteFile("uwarm.dat", ArmamentRow("魚雷", "T1", "魚雷"));
    std::vector<std::string> first = GoldenWeaponColumns("10000", 139);
    first[73] = "10002";
    std::vector<std::string> second = GoldenWeaponColumns("7001", 139);
    second[1] = "潜水艦";
    second[2] = "×";
    second[3] = "海中";
    second[4] = "海中B";
    second[5] = "潜水艦";
    second[54] = "なし";
    second[55] = "なし";
    // These two columns repeat the texts of the row put into uwarm.dat. The armaments are loaded
    // before the weapons so that the slot can find its armament; slot 2 is then expected to hold
    // id 40000.
    second[82] = "魚雷";
    second[83] = "T1";
    second[73] = "0";
    first[46] = second[46] = "艦載";   // a mask outside the hangar table would come back as its name's
    WriteFile("uweapon.dat", Row(first) + Row(second));
    game.LoadArmaments(false);
    game.LoadArmaments(true);
    game.LoadWeapons(true);
    ASSERT_EQ(game.catalogue.weapons[CR_USER].size(), 2u);
    // Loading adds 5000 to the id in a user weapon file, so the row with 7001 is found as 12001.
    // Saving with offset 0 takes it off again, otherwise the reloaded records would differ.
    EXPECT_EQ(game.GetWeapon(12001)->slots[2].armamentId, 40000);
    std::vector<uint8_t> read = Bytes(game.catalogue.weapons[CR_USER]);
    ASSERT_TRUE(game.SaveUserWeapons(dir.File("uweapon.dat").c_str(), 0));
    std::string written = ReadFile("uweapon.dat");
    game.LoadWeapons(true);
    EXPECT_EQ(Bytes(game.catalogue.weapons[CR_USER]), read);
    ASSERT_TRUE(game.SaveUserWeapons(dir.File("uweapon.dat").c_str(), 0));
    EXPECT_EQ(ReadFile("uweapon.dat"), written);
    EXPECT_TRUE(Boxes().empty());
    // 139 columns a row; the id offset moves column 0 only.
    std::string firstRow = written.substr(0, written.find("\r\n"));
    EXPECT_EQ(std::count(firstRow.begin(), firstRow.end(), ','), 138);
    // The first row has id 10000 in the file, and 10000 - 5000 gives the 5000 expected at the
    // start of the line. The comma in the comparison rules out a longer number.
    ASSERT_TRUE(game.SaveUserWeapons(dir.File("offset.dat").c_str(), -5000));
    EXPECT_EQ(ReadFile("offset.dat").substr(0, 5), "5000,");
}

TEST_F(CatalogueTest, UserWriterFailureIsReported)
{
    WriteFile("uwarm.dat", ArmamentRow("魚雷", "T1"));
    game.LoadArmaments(true);
    EXPECT_FALSE(game.SaveUserArmaments(dir.File("none\\uwarm.dat").c_str()));
    // No weapons are loaded in this test, yet the save must still report the failure: false means
    // the file could not be written, whatever the catalogue holds.
    EXPECT_FALSE(game.SaveUserWeapons(dir.File("none\\uweapon.dat").c_str(), 0));
}
