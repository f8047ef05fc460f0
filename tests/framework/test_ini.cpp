// INI entries: the file beside the program, value forms, the developer switch.
#include "ini.h"
#include <windows.h>
#include <gtest/gtest.h>

namespace {

// Writes INI entries and reads them back through the real file beside the test program. The
// fixture deletes that file before and after each test, so a test starts with no entries and sees
// the defaults first. Since the path is the same for all of them, tests of this class must not run
// at the same time from one folder.
class Ini : public ::testing::Test {
protected:
    void SetUp() override { DeleteFileA(qfCIniEntry::GetIniPath().c_str()); }
    void TearDown() override { DeleteFileA(qfCIniEntry::GetIniPath().c_str()); }
};

} // namespace

TEST_F(Ini, PathIsTheProgramWithExtensionIni)
{
    char module[MAX_PATH];
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string expected = module;
    // Cuts at the last dot, so a program x.exe gives x.ini in the same folder.
    expected = expected.substr(0, expected.rfind('.')) + ".ini";
    EXPECT_EQ(qfCIniEntry::GetIniPath(), expected);
}

TEST_F(Ini, IntegersAndBooleans)
{
    qfCIniEntry entry(INI_ENVIRONMENT, "SleepTime");
    EXPECT_EQ(entry.ReadInt(42), 42);
    EXPECT_TRUE(entry.ReadBool(true));
    EXPECT_FALSE(entry.ReadBool(false));
    entry.WriteInt(-17);
    EXPECT_EQ(entry.ReadInt(0), -17);

    // True means the number equals 1, not merely nonzero: "2" and "-1" are false, while "01"
    // parses to 1. The default passed is true, so a false result must come from the stored value.
    struct Case { const char* stored; bool expected; } cases[] = {
        {"1", true}, {"2", false}, {"0", false}, {"-1", false}, {"01", true}};
    for (const Case& c : cases) {
        entry.WriteString(c.stored);
        EXPECT_EQ(entry.ReadBool(true), c.expected) << c.stored;
    }
    entry.WriteBool(true);
    char text[8];
    entry.ReadStringBuffer("", text, sizeof text);
    EXPECT_STREQ(text, "1");
}

TEST_F(Ini, StringsAreCutAt1022Characters)
{
    qfCIniEntry entry(INI_ENVIRONMENT, "PathLong");
    std::string value = "default";
    // The argument is both default and result: with no entry it stays as it was, and its length 7
    // is returned.
    EXPECT_EQ(entry.ReadString(value), 7);
    EXPECT_EQ(value, "default");
    std::string longValue(2000, 'a');
    entry.WriteString(longValue.c_str());
    value.clear();
    entry.ReadString(value);
    EXPECT_EQ(value, std::string(1022, 'a'));

    qfCIniEntry japanese(INI_WINDOW_INFO, "名前");
    // In Shift-JIS the second byte of each of these three characters is a backslash, so byte-wise
    // handling of escapes or paths would damage them.
    japanese.WriteString("ソ十予");
    std::string read;
    japanese.ReadString(read);
    EXPECT_EQ(read, "ソ十予");
}

TEST_F(Ini, DeveloperSwitchOnlyForTheExactWord)
{
    qfCIniEntry entry(INI_ENVIRONMENT, "DREAMS_COME");
    EXPECT_FALSE(entry.IsSwitchOn());
    // Wrong case, a plain 1 and a longer word that starts correctly all leave the switch off.
    for (const char* value : {"revu", "1", "REVU2"}) {
        entry.WriteString(value);
        EXPECT_FALSE(entry.IsSwitchOn()) << value;
    }
    entry.WriteString("REVU");
    EXPECT_TRUE(entry.IsSwitchOn());
}

TEST_F(Ini, AnEntryTurnedToAnEnvironmentKeyReadsAndWritesThere)
{
    // The same key in another section holds 5, which would show up below if only the key were
    // changed and not the section.
    qfCIniEntry other(INI_WINDOW_INFO, "SleepTime");
    other.WriteInt(5);
    qfCIniEntry entry(INI_WINDOW_INFO, "Left");
    entry.SetEnvironmentKey("SleepTime");
    EXPECT_STREQ(entry.section, INI_ENVIRONMENT);
    EXPECT_EQ(entry.ReadInt(42), 42);   // not the other section's value
    entry.WriteInt(9);
    EXPECT_EQ(qfCIniEntry(INI_ENVIRONMENT, "SleepTime").ReadInt(0), 9);
    EXPECT_EQ(other.ReadInt(0), 5);
}
