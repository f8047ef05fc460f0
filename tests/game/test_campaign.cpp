// Campaign containers and the campaign flow: the record and the directory, damaged containers,
// the next map, a campaign whose file changed, and the carried weapons the troop pool keeps.
#include "campaign_file.h"
#include "clash_view_units.h"
#include "fake_services.h"
#include "fake_windows.h"
#include "scenario_fixture.h"
#include <algorithm>
#include <cstring>

namespace {

// Drives the campaign code with container files built in memory, from reading one to carrying
// troops over to the next map. The helpers make the parts: a record with a known byte pattern, two
// maps that differ in name and texts, and Poke to damage a chosen offset. A test writes the bytes
// to the program folder, calls StartCampaign, sets nextMapIndex by hand where a finished map would
// have chosen it, and calls LoadNextCampaignMap. Message boxes taken from the script show how a
// failure was reported. Tests that attach fake windows must clear the game and detach them before
// those locals go out of scope.
class CampaignTest : public ScenarioTest {
protected:
    std::vector<uint8_t> MakeRecord(size_t size)
    {
        std::vector<uint8_t> record(size);
        // The bytes run from 1 to 200 and start again, so none is zero and a zero-filled tail can
        // be told from data: byte 199 is 200 and byte 200 is 1.
        for (size_t index = 0; index < size; ++index)
            record[index] = static_cast<uint8_t>(index % 200 + 1);
        return record;
    }
    // Two maps: the first without scenario texts, the second with a briefing.
    std::vector<std::vector<uint8_t>> MakeMaps()
    {
        ScenarioImage first = MakeScenario();
        // Blank texts are what make the game show the map settings instead of a briefing when this
        // map comes up.
        memset(first.texts.bytes, 0, sizeof first.texts.bytes);
        strcpy(first.header.mapName, "第一");
        ScenarioImage second = MakeScenario();
        strcpy(second.header.mapName, "第二");
        return {WriteScenarioImage(first), WriteScenarioImage(second)};
    }
    // The game is handed pointers to objects the calling test owns, so it must be given empty
    // services again before they are destroyed.
    void AttachWindows(FakeMainWindow& mainWindow, FakeSetupDialogs& setupDialogs)
    {
        GameServices services;
        services.mainWindow = &mainWindow;
        services.setupDialogs = &setupDialogs;
        game().AttachServices(services);
    }
    std::string WriteCampaign(const std::vector<uint8_t>& bytes) { return WriteFile(bytes, "war.dxc"); }
    // Overwrites four bytes in the machine's byte order without a bounds check; offset + 4 must
    // lie within the vector.
    static void Poke(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
    {
        memcpy(bytes.data() + offset, &value, sizeof value);
    }
};

TEST_F(CampaignTest, StartingReadsTheRecordAndPlaysTheFirstMap)
{
    std::vector<uint8_t> record = MakeRecord(CAMPAIGN_RECORD_SIZE);
    std::string path = WriteCampaign(WriteCampaignImage(record, MakeMaps()));
    ASSERT_TRUE(game().StartCampaign(path.c_str())) << game().GetLastLoadError();

    const CampaignStateRecord& state = game().campaign.state;
    EXPECT_TRUE(game().IsCampaignGame());
    // The unary plus hands the macro a plain value instead of a reference to the record's field.
    // Map numbers count from one, so directory entry 0 is map 1.
    EXPECT_EQ(+(state.mapNumber), 1);
    EXPECT_EQ(memcmp(state.record, record.data(), record.size()), 0);
    EXPECT_EQ(std::string(state.path), path);
    // The file's write time is kept at the start, because the next map is loaded only from a file
    // that has not changed since.
    EXPECT_NE(+(state.lastWriteLow | state.lastWriteHigh), 0u);
    EXPECT_EQ(state.country, 0);
    EXPECT_EQ(+(state.troopLimit), 100);
    EXPECT_EQ(game().GetCampaignPoolCount(), 0);
    EXPECT_STREQ(game().map.header.mapName, "第一");
    // Entries are asked for by index from zero. An unused entry and a missing file both answer 0,
    // so a caller cannot tell them apart by the size.
    EXPECT_EQ(GetCampaignEntrySize(path.c_str(), 1), static_cast<int>(MakeMaps()[1].size()));
    EXPECT_EQ(GetCampaignEntrySize(path.c_str(), 2), 0);
    EXPECT_EQ(GetCampaignEntrySize(dir.File("missing.dxc").c_str(), 0), 0);
}

TEST_F(CampaignTest, AShortRecordIsZeroFilledAndOnlyWantedPartsAreRead)
{
    std::vector<std::vector<uint8_t>> maps = MakeMaps();
    maps.push_back(maps[0]);
    // Four bytes that are no map at all: the container reader copies an entry as it stands and
    // leaves its content to the map loader.
    maps.push_back({'M', 'A', 'P', '4'});
    std::vector<uint8_t> file = WriteCampaignImage(MakeRecord(2000), maps);

    // The filler 0xEE is neither zero nor a leftover of the pattern's end, so the zeros found from
    // byte 2000 on must have been written by the reader.
    std::vector<uint8_t> record(CAMPAIGN_RECORD_SIZE, 0xEE);
    CampaignReadRequest request;
    request.record = record.data();
    CampaignFileReader reader(&request);
    ASSERT_TRUE(reader.ReadFromMemory(file.data(), file.size())) << reader.GetError();
    EXPECT_EQ(record[1999], MakeRecord(2000)[1999]);
    EXPECT_TRUE(std::all_of(record.begin() + 2000, record.end(), [](uint8_t byte) { return byte == 0; }));

    std::vector<uint8_t> untouched(CAMPAIGN_RECORD_SIZE, 0xEE);
    std::vector<uint8_t> first(maps[0].size(), 0xEE);
    std::vector<uint8_t> fourth(4);
    // A request names what it wants by the pointers it sets. Here just the fourth map has a
    // buffer, with its capacity beside it, and the read succeeds without a place for the record.
    CampaignReadRequest onlyFourth;
    onlyFourth.maps[3] = fourth.data();
    onlyFourth.mapCapacities[3] = fourth.size();
    CampaignFileReader fourthReader(&onlyFourth);
    ASSERT_TRUE(fourthReader.ReadFromMemory(file.data(), file.size()));
    EXPECT_EQ(fourth, maps[3]);
    EXPECT_EQ(untouched, std::vector<uint8_t>(CAMPAIGN_RECORD_SIZE, 0xEE));
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](uint8_t byte) { return byte == 0xEE; }));
}

TEST_F(CampaignTest, AWrongSignatureStillAnswersEntrySizesButIsNotRead)
{
    std::vector<uint8_t> file = WriteCampaignImage(MakeRecord(100), MakeMaps());
    // Changes the last character of the signature and leaves the rest of the container intact. The
    // size query does not look at the signature, while both ways of reading the file do.
    file[15] = '2';
    std::string path = WriteCampaign(file);
    EXPECT_EQ(GetCampaignEntrySize(path.c_str(), 0), static_cast<int>(MakeMaps()[0].size()));
    CampaignFileReader reader(nullptr);
    EXPECT_FALSE(reader.Read(path.c_str()));
    EXPECT_FALSE(game().StartCampaign(path.c_str()));
    EXPECT_FALSE(game().IsCampaignGame());
    // One box for both attempts: the reader reports through its result, and StartCampaign is what
    // tells the player.
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(CampaignTest, DamagedContainersAreRefusedAndLeaveNoCampaign)
{
    std::vector<uint8_t> good = WriteCampaignImage(MakeRecord(CAMPAIGN_RECORD_SIZE), MakeMaps());
    int32_t firstMap = 0;
    // The offset of the first map stands at byte 32 and its length at 36. It is fetched here so
    // the last case can reach inside the map itself.
    memcpy(&firstMap, good.data() + 32, sizeof firstMap);
    // Each case changes one 32-bit value of a good file. 0x7FFFFFF0 lies 15 below the largest
    // int32, so a check that adds an offset and a length in 32 bits would wrap to a negative sum
    // and let it pass. In the last case the container is sound and the map loader has to refuse.
    struct Case {
        const char* what;
        size_t offset;
        int32_t value;
    } cases[] = {
        {"header length 31", 16, 31},
        {"header length 873", 16, 873},
        {"record of 2488 bytes", 24, CAMPAIGN_RECORD_SIZE + 1},
        {"record past the file", 20, 0x7FFFFFF0},
        {"negative record size", 24, -1},
        {"first map past the file", 36, 0x7FFFFFF0},
        {"first map offset negative", 32, -5},
        {"no directory entry", 16, 32},
        {"first map not a map", 32, 0},
        {"first map damaged inside", static_cast<size_t>(firstMap) + 16, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> file = good;
        Poke(file, c.offset, c.value);
        // A good map is loaded first, so ExpectClearedMap has something to find: a failed start
        // must also remove the map that was there before.
        ASSERT_TRUE(game().LoadMapFile(WriteFile(MakeMaps()[1], "ready.dxs").c_str()));
        MessageBoxScript::ClearTaken();
        EXPECT_FALSE(game().StartCampaign(WriteCampaign(file).c_str()));
        EXPECT_FALSE(game().IsCampaignGame());
        EXPECT_EQ(Boxes().size(), 1u);
        EXPECT_FALSE(game().GetLastLoadError().empty());
        ExpectClearedMap();
    }

    // A map image larger than the buffer made for it (the file changed between the two reads).
    std::vector<uint8_t> small(10);
    CampaignReadRequest request;
    request.maps[0] = small.data();
    // The reader has to compare the entry's length with this capacity of 10 before copying, or it
    // would write past the buffer.
    request.mapCapacities[0] = small.size();
    CampaignFileReader reader(&request);
    EXPECT_FALSE(reader.ReadFromMemory(good.data(), good.size()));
}

TEST_F(CampaignTest, TheNextMapIsBriefedPreparedAndTitled)
{
    FakeMainWindow mainWindow;
    FakeSetupDialogs setupDialogs;
    AttachWindows(mainWindow, setupDialogs);
    std::vector<std::vector<uint8_t>> maps = MakeMaps();
    // The third map is the first one again, the one without texts, for the second half of the
    // test.
    maps.push_back(maps[0]);
    std::string path = WriteCampaign(WriteCampaignImage(MakeRecord(10), maps));
    ASSERT_TRUE(game().StartCampaign(path.c_str())) << game().GetLastLoadError();

    game().campaign.nextMapIndex = 1;
    ASSERT_TRUE(game().LoadNextCampaignMap()) << game().GetLastLoadError();
    EXPECT_STREQ(game().map.header.mapName, "第二");
    EXPECT_EQ(+(game().campaign.state.mapNumber), 2);
    EXPECT_EQ(game().turn.gameRunning, 1);
    // The index is used up by the load and goes back to -1, so each further map needs it set anew.
    EXPECT_EQ(game().campaign.nextMapIndex, -1);
    std::vector<std::string> calls = mainWindow.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "RunBriefing(0)"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "UpdateTitle()"), calls.end());
    EXPECT_EQ(setupDialogs.mapSettingListRuns, 0);

    game().campaign.nextMapIndex = 2;   // a map without texts shows the map settings instead
    ASSERT_TRUE(game().LoadNextCampaignMap());
    EXPECT_EQ(setupDialogs.mapSettingListRuns, 1);
    // The order matters: the game is cleared while the fakes are still attached, then lets go of
    // them before they are destroyed at the end of the test.
    game().ClearGame();
    game().AttachServices(GameServices{});
}

TEST_F(CampaignTest, ACampaignWhoseFileChangedOrWentStops)
{
    std::string path = WriteCampaign(WriteCampaignImage(MakeRecord(10), MakeMaps()));
    for (bool deleted : {false, true}) {
        ASSERT_TRUE(game().StartCampaign(path.c_str()));
        MessageBoxScript::ClearTaken();
        if (deleted) {
            DeleteFileA(path.c_str());
        } else {
            // Opened for its attributes alone: the content stays byte for byte the same, and the
            // write time is the only thing that differs.
            HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            // File times count in units of 100 ns, so 10000000 is one second. Should the low half
            // wrap without a carry, the time still differs from the kept one, which is enough
            // here.
            FILETIME later{game().campaign.state.lastWriteLow + 10000000u, game().campaign.state.lastWriteHigh};
            ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &later));
            // The handle was opened without sharing, so it must be closed before the game tries to
            // open the file.
            CloseHandle(file);
        }
        game().campaign.nextMapIndex = 1;
        EXPECT_FALSE(game().LoadNextCampaignMap());
        std::vector<MessageBoxRecord> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        // A changed file and a missing one give the same message, with the path on its second
        // line.
        EXPECT_EQ(boxes[0].text, "キャンペーンマップファイルが存在しないため、中止します。\n" + path);
        EXPECT_EQ(boxes[0].caption, "中止");
        EXPECT_EQ(game().GetMapWidth(), 0);
        if (!deleted)
            path = WriteCampaign(WriteCampaignImage(MakeRecord(10), MakeMaps()));
    }
}

TEST_F(CampaignTest, ANextMapIndexOutsideTheDirectoryEndsTheCampaign)
{
    std::string path = WriteCampaign(WriteCampaignImage(MakeRecord(10), MakeMaps()));
    const std::string stopped = "キャンペーンマップファイルが存在しないため、中止します。\n" + path;
    // 49 is the last directory entry (empty here: refused as unreadable); 50 and -2 lie outside it.
    struct Case {
        int index;
        bool outside;
    } cases[] = {{49, false}, {50, true}, {255, true}, {-2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(game().StartCampaign(path.c_str()));
        MessageBoxScript::ClearTaken();
        game().campaign.nextMapIndex = c.index;
        EXPECT_FALSE(game().LoadNextCampaignMap());
        std::vector<MessageBoxRecord> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        // Both sides are truth values: an index outside must give exactly this text, and index 49
        // must give another one.
        EXPECT_EQ(boxes[0].text == stopped, c.outside) << boxes[0].text;
        EXPECT_EQ(boxes[0].caption == "中止", c.outside);
    }
}

TEST_F(CampaignTest, ThePoolKeepsItsWeaponsNumberedDownFromTheTop)
{
    game().clashViewUnits = std::make_unique<ClashViewUnitTable>();
    // Each weapon starts as a copy of the same tank, so two of them differ just in what is passed
    // here. 5001 and 5002 share name and picture and are therefore equal but for their ids.
    auto addCarried = [&](int id, const char* name, int picture) -> WeaponRecord& {
        WeaponRecord weapon = fixture.Weapon(FW_TANK);
        weapon.id = static_cast<uint16_t>(id);
        strcpy(weapon.name, name);
        weapon.pictureId = static_cast<uint16_t>(picture);
        return fixture.AddWeapon(weapon);
    };
    addCarried(5001, "同型", 20001);
    addCarried(5002, "同型", 20001);
    addCarried(5003, "不要", 0);
    addCarried(5004, "変形後", 0);
    WeaponRecord& transformer = addCarried(5005, "変形前", 0);
    // A form is stored as its weapon id plus one, which leaves 0 free to mean no form.
    transformer.transformForm = 5004 + 1;
    transformer.typeIcon16 = 20010;
    // The unit picture is named after the weapon id, but the type icon and the animation data
    // after picture numbers held in the records. Renumbering a weapon has to move all three kinds
    // of file.
    dir.Write("unit\\g05002.bmp", "P2");
    dir.Write("unit\\g05001.bmp", "P1");
    dir.Write("unit\\gwt20010_16.bmp", "IC");
    dir.Write("cv\\g20020.dat", "CV");
    ClashViewUnitRecord animation{};
    animation.weaponId = 5002;
    animation.kind = 3;
    animation.pictureNumber = 20020;
    game().clashViewUnits->StoreRecord(animation);

    // The order decides the new ids. 5002 comes first and takes 9999; 5005 brings in its form
    // 5004, which no troop uses directly, and the form takes 9998 ahead of the 9997 of 5005
    // itself. The built-in tank is left alone.
    int pool[] = {5002, 5001, 5005, FW_TANK};
    for (int index = 0; index < 4; ++index) {
        game().campaign.pool[index].SetStatus(1000);
        game().campaign.pool[index].weaponId = static_cast<uint16_t>(pool[index]);
    }
    game().campaign.poolCount = 4;
    game().CompactCarriedWeapons();

    // 5001 equals the earlier-collected 5002 and goes; 5003 is not used; the rest count down.
    ASSERT_EQ(game().catalogue.weapons[CR_CARRIED].size(), 3u);
    EXPECT_STREQ(game().GetWeapon(9999)->name, "同型");
    EXPECT_STREQ(game().GetWeapon(9998)->name, "変形後");
    EXPECT_STREQ(game().GetWeapon(9997)->name, "変形前");
    EXPECT_EQ(game().GetWeapon(5001), nullptr);
    // The link has to follow the renumbering: 5004 + 1 becomes 9998 + 1. The old value would name
    // a weapon that no longer exists.
    EXPECT_EQ(+(game().GetWeapon(9997)->transformForm), 9998 + 1);
    EXPECT_EQ(+(game().campaign.pool[0].weaponId), 9999);
    // The troop that used the dropped duplicate is redirected to the one kept.
    EXPECT_EQ(+(game().campaign.pool[1].weaponId), 9999);
    EXPECT_EQ(+(game().campaign.pool[2].weaponId), 9997);
    EXPECT_EQ(+(game().campaign.pool[3].weaponId), FW_TANK);

    // New picture numbers rise as the ids fall: 9999 goes with 30000 and 9997 with 30002.
    EXPECT_EQ(+(game().GetWeapon(9999)->pictureId), 30000);
    EXPECT_EQ(dir.Read("unit\\g09999.bmp"), "P2");
    EXPECT_EQ(dir.Read("unit\\g05002.bmp"), "");
    EXPECT_EQ(+(game().GetWeapon(9997)->typeIcon16), 30002);
    EXPECT_EQ(dir.Read("unit\\gwt30002_16.bmp"), "IC");
    // The animation record is found by weapon id, so it has to move along with its weapon from
    // 5002 to 9999.
    ClashViewUnitRecord* moved = game().clashViewUnits->GetRecord(9999);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->kind, 3);
    EXPECT_EQ(+(moved->pictureNumber), 30000);
    EXPECT_EQ(dir.Read("cv\\g30000.dat"), "CV");
    EXPECT_EQ(game().clashViewUnits->GetRecord(5002), nullptr);

    // A pool without carried weapons empties the range and renames nothing.
    for (int index = 0; index < 3; ++index)
        game().campaign.pool[index].weaponId = FW_TANK;
    game().CompactCarriedWeapons();
    EXPECT_TRUE(game().catalogue.weapons[CR_CARRIED].empty());
    EXPECT_EQ(dir.Read("unit\\g09999.bmp"), "P2");
}

} // namespace

TEST_F(CampaignTest, TheFirstMapsSurvivorsAreDeployedOnTheSecondMap)
{
    FakeMainWindow mainWindow;
    FakeSetupDialogs setupDialogs;
    AttachWindows(mainWindow, setupDialogs);
    std::string path = WriteCampaign(WriteCampaignImage(MakeRecord(10), MakeMaps()));
    ASSERT_TRUE(game().StartCampaign(path.c_str())) << game().GetLastLoadError();

    // The first map ends: its troops but the headquarters enter the pool, the passenger with its ship.
    game().GetTroop(0, 1)->experience = 777;
    // Must come before the next map is loaded, since that replaces the troops on the map. Country
    // 0 has five troops; without the headquarters four go in.
    game().StoreCampaignSurvivors();
    ASSERT_EQ(game().GetCampaignPoolCount(), 4);
    game().campaign.nextMapIndex = 1;
    ASSERT_TRUE(game().LoadNextCampaignMap()) << game().GetLastLoadError();
    ASSERT_EQ(game().GetCampaignPoolCount(), 4);
    // Counted after the load, as the second map brings troops of its own and only the increase
    // matters.
    int troopsBefore = game().CountActiveTroops(0);

    // No port: the ground troops are placed about the capital and headquarters, the ship waits.
    game().BeginCampaignDeployment();
    game().AutoDeployPoolTroops();
    // The signal is given before the wait because both run on this one thread, and nobody else
    // would end the wait.
    game().SignalUiWaitEvent(1);
    EXPECT_TRUE(game().WaitForUiHandOff());
    // Deployed troops leave gaps in the pool; closing them is what lets the checks below expect
    // the ship at 0 and its passenger at 1.
    game().CompactTroopPool();
    EXPECT_EQ(game().CountActiveTroops(0), troopsBefore + 2);
    bool veteranPlaced = false;
    // The slot a deployed troop gets is not fixed, so all are searched for the tank with its
    // marked experience.
    for (int slot = 0; slot < game().GetTroopCount(0); ++slot)
        veteranPlaced |= game().GetTroop(0, slot)->experience == 777 && game().GetTroop(0, slot)->weaponId == FW_TANK;
    EXPECT_TRUE(veteranPlaced);
    ASSERT_EQ(game().GetCampaignPoolCount(), 2);
    EXPECT_EQ(game().GetCampaignPoolTroop(0)->weaponId, FW_TRANSPORT);
    // The link was rewritten for the pool: on the first map it was 3 for slot 2, here it is 1 for
    // position 0.
    EXPECT_EQ(game().GetCampaignPoolTroop(1)->carrierSlot, 1);
    game().ClearGame();
    game().AttachServices(GameServices{});
}
