// Custom colours: defaults, cstmcl.dat and its short forms.
#include "custom_colors.h"
#include "error.h"
#include "game.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <cstring>

TEST(CustomColorTableTest, WithoutAFileTheTwelveDefaults)
{
    TempDir dir;
    CustomColorTable table;
    table.Load(dir.Path().c_str());
    // Only the first twelve of the twenty entries have a default angle; the loop below checks that
    // the other eight are zero.
    const int angles[] = {140, 105, 165, 175, 0, 130, 255, 200, 60, 330, 170, 80};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(+table.GetEntry(i)->angle, angles[i]) << i;
        EXPECT_EQ(+table.GetEntry(i)->value2, 0);
    }
    for (int i = 12; i < 20; ++i)
        EXPECT_EQ(+table.GetEntry(i)->angle, 0) << i;
    // Country entries lie four places further on: country 7 is entry 11, whose default is 80.
    EXPECT_EQ(+table.GetCountryEntry(7)->angle, 80);
    EXPECT_EQ(table.GetEntry(20), nullptr);
    EXPECT_EQ(table.GetEntry(-1), nullptr);
    EXPECT_EQ(+CustomColorTable::GetDefault(12).angle, 0);
}

TEST(CustomColorTableTest, SaveThenLoadGivesTheSameBytes)
{
    TempDir dir;
    // Save takes no path and writes to the program folder, so that folder is redirected first and
    // put back before the assertions, which could leave the test early.
    OverrideProgramFolder(dir.Path());
    CustomColorTable table;
    table.Load(dir.Path().c_str());
    table.SetEntry(19, {359, -4, 12});
    table.Save();
    OverrideProgramFolder("");
    std::string bytes = dir.Read("cstmcl.dat");
    // Twenty entries of three 16-bit values: 20 x 3 x 2 = 120 bytes, with no header.
    ASSERT_EQ(bytes.size(), 120u);
    EXPECT_EQ(memcmp(bytes.data(), &table, 120), 0);

    CustomColorTable loaded;
    loaded.Load(dir.Path().c_str());
    EXPECT_EQ(memcmp(&loaded, &table, 120), 0);
}

// Six bytes are exactly one entry. The table is cleared first, so entry 5 staying at 0 instead of
// its default 130 shows that a short file doesn't bring the defaults back.
TEST(CustomColorTableTest, AShortFileReplacesOnlyItsBytes)
{
    TempDir dir;
    int16_t first[3] = {90, 1, 2};
    dir.Write("cstmcl.dat", std::string(reinterpret_cast<const char*>(first), 6));
    CustomColorTable table;
    table.Clear();
    table.Load(dir.Path().c_str());
    EXPECT_EQ(+table.GetEntry(0)->angle, 90);
    EXPECT_EQ(+table.GetEntry(0)->value3, 2);
    EXPECT_EQ(+table.GetEntry(5)->angle, 0);
}

TEST(CustomColorTableTest, ALongerFileGivesItsFirst120Bytes)
{
    TempDir dir;
    std::string bytes(130, '\0');
    // Every byte gets a different value, so a shifted or reordered read would show in the
    // comparison.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i + 1);
    dir.Write("cstmcl.dat", bytes);
    CustomColorTable table;
    table.Load(dir.Path().c_str());
    EXPECT_EQ(memcmp(&table, bytes.data(), 120), 0);
}

TEST(CustomColorTableTest, ASaveThatCannotWriteThrowsAFileError)
{
    TempDir dir;
    // The data root is a folder that does not exist: nothing can be written there.
    OverrideProgramFolder(dir.File("missing\\"));
    CustomColorTable table;
    int code = -1;
    try {
        table.Save();
    } catch (qfCFileError* error) {
        // The error is thrown as a pointer, so the catcher owns it: the code is read first, then
        // the object is deleted. If nothing is thrown, code stays -1 and the check fails.
        code = error->GetCode();
        delete error;
    }
    OverrideProgramFolder("");
    EXPECT_EQ(code, FE_WRITE);
}
