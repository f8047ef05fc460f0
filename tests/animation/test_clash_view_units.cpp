// The combat animation's unit table: storing, removing, and reading the two unit data files.
#include "clash_view_units.h"
#include "error.h"
#include "game.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>

namespace {

// Builds unit records by hand and checks ClashViewUnitTable through its public calls. The table
// tests store, remove and copy records in memory. The file tests write record bytes into the cv
// folder of a temporary program folder, load them with a catalogue of three weapons, and look the
// records up by id. The id's range decides which list and which file a record belongs to.
ClashViewUnitRecord Unit(int weaponId, int kind)
{
    ClashViewUnitRecord record{};
    record.weaponId = static_cast<uint16_t>(weaponId);
    record.kind = static_cast<uint8_t>(kind);
    record.effects[1] = {7, -3, 44};
    record.pictureNumber = 20000 + kind;
    return record;
}

// The files hold records as their plain memory image, so the expected bytes follow the struct's
// layout without being spelled out here.
std::string Bytes(const ClashViewUnitRecord& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

class ClashViewFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        OverrideProgramFolder(dir.Path());
        CreateDirectoryA(dir.File("cv").c_str(), nullptr);
        WeaponRecord weapon{};
        // These three ids are the built-in weapons for which Load must provide a record, even when
        // the data file has none.
        for (int id : {3, 4, 9}) {
            weapon.id = static_cast<uint16_t>(id);
            game->catalogue.weapons[0].push_back(weapon);
        }
    }
    void TearDown() override { OverrideProgramFolder(""); }

    TempDir dir;
    std::unique_ptr<VRHCGame> game = std::make_unique<VRHCGame>();
};

} // namespace

TEST(ClashViewUnitTableTest, StoreOverwritesAnIdAndLookupsFollowTheRange)
{
    ClashViewUnitTable table;
    table.StoreRecord(Unit(12, 1));
    table.StoreRecord(Unit(5012, 2));
    // The second record for id 12 replaces the first: the kind goes from 1 to 3 and the list keeps
    // one entry.
    table.StoreRecord(Unit(12, 3));
    table.StoreRecord(Unit(15000, 4));
    ASSERT_NE(table.GetRecord(12), nullptr);
    EXPECT_EQ(+table.GetRecord(12)->kind, 3);
    EXPECT_EQ(table.GetList(12).size(), 1u);
    EXPECT_EQ(+table.GetRecord(5012)->kind, 2);
    EXPECT_EQ(table.GetRecord(13), nullptr);
    EXPECT_EQ(table.GetRecord(15000), nullptr);
    EXPECT_EQ(table.GetRecord(-1), nullptr);

    ClashViewUnitRecord copy{};
    EXPECT_EQ(table.CopyRecord(5012, &copy), table.GetRecord(5012));
    EXPECT_EQ(memcmp(&copy, table.GetRecord(5012), sizeof copy), 0);
    // An id without a record copies a record of zeros that names it.
    ClashViewUnitRecord missing = Unit(7, 5);
    // The target starts with other values, so the comparison with zeros shows that the copy clears
    // it instead of leaving it untouched.
    EXPECT_EQ(table.CopyRecord(13, &missing), nullptr);
    ClashViewUnitRecord expected{};
    expected.weaponId = 13;
    EXPECT_EQ(memcmp(&missing, &expected, sizeof missing), 0);
}

TEST(ClashViewUnitTableTest, RemovingMovesTheLaterRecordsForward)
{
    ClashViewUnitTable table;
    for (int i = 0; i < 5; ++i)
        table.StoreRecord(Unit(5000 + i, i));
    table.StoreRecord(Unit(10, 9));
    table.RemoveRecord(5002);   // position 3 of the map list
    EXPECT_EQ(table.GetRecord(5002), nullptr);
    EXPECT_EQ(table.GetList(5000).size(), 4u);
    // Each kind equals its storing position, so a stale index would show up: 5003 moves from index
    // 2 + 1 to index 2 and must still give kind 3.
    EXPECT_EQ(+table.GetRecord(5003)->kind, 3);
    EXPECT_EQ(+table.GetRecord(5004)->kind, 4);
    EXPECT_EQ(+table.GetRecord(5001)->kind, 1);
    EXPECT_EQ(+table.GetRecord(10)->kind, 9);
    // Removing an id that is no longer stored changes nothing.
    table.RemoveRecord(5002);
    EXPECT_EQ(table.GetList(5000).size(), 4u);
}

TEST_F(ClashViewFilesTest, CurrentFormOldFormAndTheMissingBuiltInRecords)
{
    dir.Write("cv\\unitdata.dat", "CLASHVIEWDATA2  " + Bytes(Unit(3, 5)) + Bytes(Unit(6001, 6)));
    ClashViewUnitRecord user = Unit(10002, 8);
    // The user file has no heading. Id 4 is outside its range and the five last bytes are no whole
    // record, so only 10002 is taken.
    dir.Write("cv\\uunitdata.dat", Bytes(user) + Bytes(Unit(4, 1)) + "short");
    ClashViewUnitTable table;
    table.Load(*game);
    EXPECT_EQ(+table.GetRecord(3)->kind, 5);
    // A record outside the file's range could never be found through the index: it is skipped.
    EXPECT_EQ(table.GetRecord(6001), nullptr);
    // Built-in weapons without a record get a zero one.
    ASSERT_NE(table.GetRecord(9), nullptr);
    EXPECT_EQ(+table.GetRecord(9)->kind, 0);
    EXPECT_EQ(+table.GetRecord(9)->pictureNumber, 0);
    // A 1 here would mean that the user file's record for a built-in id was accepted.
    EXPECT_EQ(+table.GetRecord(4)->kind, 0);
    EXPECT_EQ(+table.GetRecord(10002)->kind, 8);
    EXPECT_EQ(table.GetList(10002).size(), 1u);

    // Old 72-byte records: kind at 4, entries of 12 bytes from 8, the picture number (and id) at 68.
    std::string old(72, '\0');
    old[4] = 11;
    old[8 + 12] = 7;
    int32_t picture = 4;
    memcpy(&old[68], &picture, 4);
    // Without the heading the file is read as old records: 112 bytes give one record of 72 and a
    // rest of 40 that is dropped.
    dir.Write("cv\\unitdata.dat", old + old.substr(0, 40));
    // The user file from above is still in the folder, so only this mode keeps record 10002 out.
    game->program.simpleMode = 1;
    ClashViewUnitTable oldTable;
    oldTable.Load(*game);
    EXPECT_EQ(+oldTable.GetRecord(4)->kind, 11);
    EXPECT_EQ(+oldTable.GetRecord(4)->effects[1].effectType, 7);
    EXPECT_EQ(oldTable.GetRecord(10002), nullptr);   // no user records in simple mode
}

TEST_F(ClashViewFilesTest, ACurrentFormFileWithATailReadsOnlyWholeRecords)
{
    dir.Write("cv\\unitdata.dat", "CLASHVIEWDATA2  " + Bytes(Unit(3, 5)) + std::string(50, 'x'));
    ClashViewUnitTable table;
    table.Load(*game);
    EXPECT_EQ(+table.GetRecord(3)->kind, 5);
}

TEST_F(ClashViewFilesTest, UserRecordsAreSavedInOrder)
{
    ClashViewUnitTable table;
    table.StoreRecord(Unit(10005, 1));
    table.StoreRecord(Unit(3, 2));
    table.StoreRecord(Unit(10001, 3));
    table.SaveUserRecords();
    // The order is that of storing, not of the ids, and the built-in record 3 is left out.
    EXPECT_EQ(dir.Read("cv\\uunitdata.dat"), Bytes(Unit(10005, 1)) + Bytes(Unit(10001, 3)));

    ClashViewUnitTable loaded;
    loaded.Load(*game);
    EXPECT_EQ(+loaded.GetRecord(10001)->kind, 3);
}
