// The game object's start-up against a small data set: mode, folders, fingerprints, settings, and
// what the destructor writes back.
#include "custom_colors.h"
#include "error.h"
#include "fake_services.h"
#include "game.h"
#include "ini.h"
#include "message_box.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The key=value lines of section Environment, in file order.
Entries EnvironmentEntries()
{
    // Reads the file directly and not through qfCIniEntry, because the tests check the order of
    // the keys and their exact text. Binary mode leaves the carriage returns in, so they are cut
    // off by hand.
    std::ifstream in(qfCIniEntry::GetIniPath(), std::ios::binary);
    Entries entries;
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inSection = line == "[Environment]";
            continue;
        }
        // Splits at the first equals sign, so a value may contain further ones. Lines without one,
        // and lines under another section header, are left out.
        size_t equals = line.find('=');
        if (inSection && equals != std::string::npos)
            entries.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return entries;
}

void WriteIni(const char* key, const char* value)
{
    qfCIniEntry(INI_ENVIRONMENT, key).WriteString(value);
}

std::string ReadIni(const char* key)
{
    // The preset text is what comes back when the key is absent, which lets a test tell a missing
    // key from a stored empty value.
    std::string value = "(missing)";
    qfCIniEntry(INI_ENVIRONMENT, key).ReadString(value);
    return value;
}

bool IsFolder(const std::string& path)
{
    // The error value has all bits set, the directory bit among them, so it must be ruled out
    // first or a missing path would pass for a folder.
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int SettingValue(const EnvironmentSettings& settings, const SettingEntry& entry)
{
    // The table gives each setting's byte offset within the struct. Only SK_INT entries are four
    // bytes wide; the others are a single byte, and reading those as an int would mix in the
    // neighbouring members.
    const uint8_t* member = reinterpret_cast<const uint8_t*>(&settings) + entry.offset;
    if (entry.kind == SK_INT)
        return *reinterpret_cast<const int32_t*>(member);
    return *member;
}

class GameObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A SimpleMode key left from an earlier run would keep the mode question from being asked,
        // so each test starts without an ini file.
        DeleteFileA(qfCIniEntry::GetIniPath().c_str());
        MessageBoxScript::Begin(IDOK);
        OverrideProgramFolder(dir.Path());
        dir.Write("land.dat", "平地,1\r\n森林,2\r\n");
        dir.Write("warm.dat", "機関砲\r\n");
        dir.Write("uwarm.dat", "試作砲\r\n");
        // The ids show which files were loaded: 7 comes from weapon.dat, 8 from sweapon.dat, and
        // 5001 from uweapon.dat, where loading adds 5000 and makes it 10001.
        dir.Write("weapon.dat", "7\r\n");
        dir.Write("sweapon.dat", "8\r\n");
        dir.Write("uweapon.dat", "5001\r\n");
    }

    void TearDown() override
    {
        OverrideProgramFolder("");
        MessageBoxScript::End();
        // A game held in a local of the test body is destroyed before this runs, and its
        // destructor writes the settings back. Deleting the file here removes that output too.
        DeleteFileA(qfCIniEntry::GetIniPath().c_str());
    }

    // Attaches the fakes before Setup, which uses them. They are fixture members passed by
    // address, so they outlive a game held in the test body. Tests that expect Setup to throw call
    // this and not SetUpGame, to keep hold of the half-started object.
    std::unique_ptr<VRHCGame> MakeGame()
    {
        auto game = std::make_unique<VRHCGame>();
        GameServices services;
        services.modeQuestion = &modeQuestion;
        services.graphics = &graphics;
        game->AttachServices(services);
        return game;
    }

    std::unique_ptr<VRHCGame> SetUpGame()
    {
        auto game = MakeGame();
        game->Setup();
        return game;
    }

    TempDir dir;
    FakeModeQuestion modeQuestion{false};
    FakeInterfaceGraphics graphics;
};

} // namespace

TEST_F(GameObjectTest, FirstStartAsksTheModeAndUsesEveryDefault)
{
    auto game = SetUpGame();
    EXPECT_EQ(modeQuestion.asked, 1);
    EXPECT_EQ(game->program.simpleMode, 0);
    EXPECT_EQ(game->remotePlay.lobbyLaunched, 0);
    for (size_t i = 0; i < environmentSettingCount; ++i) {
        const SettingEntry& entry = environmentSettingTable[i];
        EXPECT_EQ(SettingValue(game->settings, entry), entry.defaultValue) << entry.key;
    }
    EXPECT_EQ(game->program.version, 1030);
    EXPECT_EQ(game->view.inputEnabled, 1);
    EXPECT_EQ(game->view.options.zoomSize, 1);
    EXPECT_EQ(game->rules.presetNumber, 0);
    // Normal mode: the normal weapon file and both user files.
    EXPECT_NE(game->GetWeapon(7), nullptr);
    EXPECT_EQ(game->GetWeapon(8), nullptr);
    EXPECT_NE(game->GetWeapon(10001), nullptr);
    EXPECT_EQ(game->catalogue.armaments[2].size(), 1u);
    // No cstmcl.dat: the default colours.
    EXPECT_EQ(+game->customColors->GetCountryEntry(1)->angle, 130);
    EXPECT_EQ(+game->customColors->GetEntry(12)->angle, 0);
}

TEST_F(GameObjectTest, SettingsAreWrittenBackInTableOrder)
{
    auto game = SetUpGame();
    game->settings.showFight = 0;
    game->settings.waveVolume = -2500;
    // Destroying the game is what writes the settings, so the ini file can be inspected only after
    // this reset.
    game.reset();

    Entries entries = EnvironmentEntries();
    // SimpleMode comes first and is not part of the table, hence one entry more than the table has
    // and the shift by one between table index and file position below.
    ASSERT_EQ(entries.size(), environmentSettingCount + 1);
    EXPECT_EQ(entries[0], (std::pair<std::string, std::string>("SimpleMode", "0")));
    for (size_t i = 0; i < environmentSettingCount; ++i) {
        const SettingEntry& entry = environmentSettingTable[i];
        EXPECT_EQ(entries[i + 1].first, entry.key);
        int expected = entry.defaultValue;
        if (entries[i + 1].first == "ShowFight")
            expected = 0;
        if (entries[i + 1].first == "WaveVolume")
            expected = -2500;
        EXPECT_EQ(entries[i + 1].second, std::to_string(expected)) << entry.key;
    }
}

TEST_F(GameObjectTest, StoredSettingsAreReadAndABoolIsTrueOnlyForOne)
{
    // With the mode stored, start-up has no reason to ask for it, which the count of zero
    // questions confirms.
    WriteIni("SimpleMode", "0");
    // The third value is what the game should hold after reading. FightOnReal shows the rule for
    // bools: a stored 2 is neither 0 nor 1 and reads as 0, while the int settings keep their
    // number, negative ones included.
    struct Case { const char* key; const char* stored; int read; } cases[] = {
        {"ShowFight", "0", 0},      {"FightOnReal", "2", 0},       {"MapOnLabelSize", "1", 1},
        {"WaveVolume", "-2500", -2500}, {"SelArmsKind", "5", 5},   {"HistoryOption", "12", 12},
        {"NetworkCutSecond", "180", 180}, {"ShowTimeQuickInfo", "20", 20}, {"AskSupply", "1", 1},
    };
    for (const Case& c : cases)
        WriteIni(c.key, c.stored);
    auto game = SetUpGame();
    EXPECT_EQ(modeQuestion.asked, 0);
    for (const Case& c : cases) {
        for (size_t i = 0; i < environmentSettingCount; ++i) {
            if (std::string(environmentSettingTable[i].key) == c.key) {
                EXPECT_EQ(SettingValue(game->settings, environmentSettingTable[i]), c.read) << c.key;
            }
        }
    }
}

TEST_F(GameObjectTest, SimpleModeNeitherReadsNorWritesUnitIconsAndSupplyLines)
{
    modeQuestion.answerSimple = true;
    // Stored as 1 on purpose: the setting must stay 0 in simple mode, and the stored 1 must
    // survive the destructor, which proves that the key was neither read nor overwritten.
    WriteIni("ShowUnitIcon", "1");
    auto game = SetUpGame();
    EXPECT_EQ(modeQuestion.asked, 1);
    EXPECT_EQ(game->program.simpleMode, 1);
    EXPECT_EQ(game->settings.showUnitIcon, 0);
    EXPECT_EQ(game->settings.supplyLine, 0);
    // Simple mode: sweapon.dat, no user armaments or weapons.
    EXPECT_EQ(game->GetWeapon(7), nullptr);
    EXPECT_NE(game->GetWeapon(8), nullptr);
    EXPECT_EQ(game->GetWeapon(10001), nullptr);
    EXPECT_TRUE(game->catalogue.armaments[2].empty());
    game.reset();

    EXPECT_EQ(ReadIni("ShowUnitIcon"), "1");
    EXPECT_EQ(ReadIni("SupplyLine"), "(missing)");
    EXPECT_EQ(ReadIni("SimpleMode"), "1");
    // The table's two skipped keys are ShowUnitIcon and SupplyLine. Taking both off and adding
    // SimpleMode and the ShowUnitIcon stored by the test gives the table's own count again.
    EXPECT_EQ(EnvironmentEntries().size(), environmentSettingCount);   // SimpleMode, ShowUnitIcon, 45 others
}

TEST_F(GameObjectTest, SimpleModeIsWrittenOnlyAfterARestartRequest)
{
    // "00" reads as 0; a rewrite would store "0".
    WriteIni("SimpleMode", "00");
    VRHCGame::RequestRestart();   // a request from before start-up does not count
    auto game = SetUpGame();
    EXPECT_FALSE(VRHCGame::IsRestartRequested());
    // No restart was requested, so the text "00" must come through unchanged; comparing the text,
    // not the number, is what reveals a rewrite.
    game.reset();
    EXPECT_EQ(ReadIni("SimpleMode"), "00");

    game = SetUpGame();
    // A request makes the destructor store the opposite of the current mode: 0 becomes 1 here, and
    // the next round turns 1 back into 0. Each start clears the request, so it has to be made
    // after Setup.
    VRHCGame::RequestRestart();
    game.reset();
    EXPECT_EQ(ReadIni("SimpleMode"), "1");

    game = SetUpGame();
    EXPECT_EQ(game->program.simpleMode, 1);
    VRHCGame::RequestRestart();
    game.reset();
    EXPECT_EQ(ReadIni("SimpleMode"), "0");
    EXPECT_EQ(modeQuestion.asked, 0);
}

TEST_F(GameObjectTest, FoldersAndTheInterruptedMatchFileAreCreated)
{
    auto game = SetUpGame();
    // Parents stand before their subfolders. The names are appended directly to the path, which
    // already ends in a separator.
    for (const char* folder : {"save", "mail", "mslot", "save\\autosave", "save\\autosave\\turn", "NetSave",
                               "NetSave\\LogFile", "NetSave\\autosave", "NetSave\\autosave\\turn"})
        EXPECT_TRUE(IsFolder(dir.Path() + folder)) << folder;
    EXPECT_EQ(dir.Read("vrhmm.dms"), std::string(51200, '\0'));
}

TEST_F(GameObjectTest, AnExistingInterruptedMatchFileIsKept)
{
    dir.Write("vrhmm.dms", "parked match");
    auto game = SetUpGame();
    // The file is filled with 51200 zero bytes only when it is absent; doing so over an existing
    // one would destroy the match kept in it.
    EXPECT_EQ(dir.Read("vrhmm.dms"), "parked match");
}

TEST_F(GameObjectTest, FingerprintsOfTheThreeMasterFiles)
{
    auto game = SetUpGame();
    // The position in this list is the index into dataFingerprints. The order is fixed: armaments
    // first, then weapons, then land.
    const char* files[] = {"warm.dat", "weapon.dat", "land.dat"};
    for (int i = 0; i < 3; ++i) {
        std::string bytes = dir.Read(files[i]);
        FileChecksumRecord expected = ComputeChecksumRecord(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_EQ(memcmp(&game->program.dataFingerprints[i], &expected, sizeof expected), 0) << files[i];
        // Guards the comparison above: two all-zero records would match as well, so the expected
        // sum must not be zero.
        EXPECT_NE(expected.byteSum, 0) << files[i];
    }
}

TEST_F(GameObjectTest, FontsAndPicturesAreMadeInOrderAndReleasedAtTheEnd)
{
    auto game = SetUpGame();
    // The first number in each call is the slot. Slots 2 and 8 are not plain bitmaps but come from
    // the two sheet calls, in their place in the sequence, so bitmap slots 0 to 11 are filled
    // without a gap.
    std::vector<std::string> expected = {
        "font(0,22,400)", "font(1,18,400)", "font(2,16,400)", "font(3,16,700)", "font(4,14,400)",
        "font(5,14,700)", "font(6,12,400)", "font(7,12,700)", "font(8,10,400)",
        "bitmap(0,land32_base.bmp)", "bitmap(1,land16_base.bmp)", "buildingSheet16(2)", "bitmap(3,category.bmp)",
        "bitmap(4,hq1.bmp)", "bitmap(5,hq2.bmp)", "bitmap(6,hqc1.bmp)", "bitmap(7,hqc2.bmp)", "unitSheet(8)",
        "bitmap(9,exnum.bmp)", "bitmap(10,panel_btn.bmp)", "bitmap(11,info_btn.bmp)", "arrow"};
    EXPECT_EQ(graphics.calls, expected);
    game.reset();
    // The fake belongs to the fixture, so its log can still be read after the game is gone.
    // Releasing goes pictures, arrow, fonts, and adds nothing else to the calls made by Setup.
    expected.insert(expected.end(), {"deleteBitmaps", "freeArrow", "deleteFonts"});
    EXPECT_EQ(graphics.calls, expected);
}

TEST_F(GameObjectTest, TablesAndBuffersExistAfterSetup)
{
    auto game = SetUpGame();
    // Troops are addressed by country for one table and by 100 plus country for a second one. Both
    // end at country 7, so 8 and 108 give null, as does index 1000, one past the last troop.
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        ASSERT_NE(game->GetTroop(country, 999), nullptr);
        ASSERT_NE(game->GetTroop(100 + country, 0), nullptr);
        EXPECT_EQ(game->GetTroopCount(country), 0);
        EXPECT_NE(game->GetLostTroop(country, 99), nullptr);
    }
    EXPECT_EQ(game->GetTroop(8, 0), nullptr);
    EXPECT_EQ(game->GetTroop(0, 1000), nullptr);
    EXPECT_EQ(game->GetTroop(108, 0), nullptr);
    EXPECT_NE(game->GetMyUnit(49), nullptr);
    EXPECT_NE(game->GetCampaignPoolTroop(999), nullptr);
    EXPECT_TRUE(game->map.cells && game->map.occupancy && game->map.marks && game->map.placeNames);
    EXPECT_TRUE(game->history && game->mailActionLog && game->aiMapAnalysis && game->clashViewUnits &&
                game->netSession);
}

TEST_F(GameObjectTest, AFailedStartUpKeepsTheStoredSettings)
{
    WriteIni("SimpleMode", "0");
    WriteIni("ShowFight", "0");
    // Removing a required file makes Setup throw part-way. The destructor must then leave the ini
    // alone, since the settings in memory may not have been read yet.
    DeleteFileA(dir.File("land.dat").c_str());
    auto game = MakeGame();
    try {
        game->Setup();
        ADD_FAILURE() << "Setup went on without land.dat";
    } catch (qfCError* error) {
        // Errors are thrown as pointers, so whoever catches one has to delete it.
        delete error;
    }
    EXPECT_FALSE(MessageBoxScript::Taken().empty());
    // Even a restart request must not switch the stored mode after a failed start. The exact
    // comparison below also shows that no defaults were added beside the two keys.
    VRHCGame::RequestRestart();
    game.reset();
    EXPECT_EQ(EnvironmentEntries(), (Entries{{"SimpleMode", "0"}, {"ShowFight", "0"}}));
}

TEST_F(GameObjectTest, AMissingInterfacePictureStopsTheStartUp)
{
    graphics.missingPicture = "hq2.bmp";
    auto game = MakeGame();
    try {
        game->Setup();
        ADD_FAILURE() << "Setup went on without hq2.bmp";
    } catch (qfCError* error) {
        // The type is checked through the base pointer before the object is deleted: a missing
        // picture has to arrive as a file error, not just as some error.
        EXPECT_NE(dynamic_cast<qfCFileError*>(error), nullptr);
        delete error;
    }
}

TEST_F(GameObjectTest, StoredCustomColoursAreLoadedFromTheProgramFolder)
{
    CustomColorRecord colours[CustomColorTable::ENTRIES] = {};
    // Country entries and plain entries share one array: record 4 is what GetCountryEntry(0)
    // returns, while GetEntry(0) still sees a zero record.
    colours[4] = {45, 1, 2};
    dir.Write("cstmcl.dat", std::string(reinterpret_cast<const char*>(colours), sizeof colours));
    auto game = SetUpGame();
    EXPECT_EQ(+game->customColors->GetCountryEntry(0)->angle, 45);
    EXPECT_EQ(+game->customColors->GetEntry(0)->angle, 0);
}

TEST_F(GameObjectTest, PhaseNoticesAreOnUnlessTheirKeySaysOtherwise)
{
    WriteIni("FaseIncome", "0");
    WriteIni("FaseProduct", "2");
    // FaseIncome belongs to phase 2 and FaseProduct to phase 6. The stored 0 and 2 both switch
    // their notice off, and a phase without a key counts as on.
    const bool expected[] = {true, true, false, true, true, true, false};
    for (int phase = 0; phase < 7; ++phase)
        EXPECT_EQ(VRHCGame::IsPhaseNoticeOn(phase), expected[phase]) << phase;
    // The check is static and needs no game object. It reads the ini on each call, so the changed
    // value takes effect at once.
    WriteIni("FaseIncome", "1");
    EXPECT_TRUE(VRHCGame::IsPhaseNoticeOn(2));
}
