// A map or scenario loaded into the game: cells and occupancy, buildings, camps and bridges,
// countries and alliances, user weapons, the weapon check, and a table of damaged files that must
// all be refused with a cleared game.
#include "clash_view_units.h"
#include "game.h"
#include "hex_grids.h"
#include "scenario_fixture.h"
#include "scenario_reader.h"
#include <cstring>
#include <functional>
#include <memory>
#include <random>

namespace {

// Checks the scenario loader by building a scenario image in memory, altering it, loading it into
// the game and comparing the resulting state with the records that went in. The first tests look
// at what a good image turns into, then at what a refusal must undo: files, animation records and
// weapon definitions installed before the bad record was met. The second fixture keeps one
// serialised good file as bytes, damages copies of it at computed offsets, and loads the good file
// before each expected refusal so that there is a map to clear. Those offsets follow the file
// layout by hand, so a change to a record size must be made here as well.
class ScenarioLoadTest : public ScenarioTest {};

// Gives one plain hex and one building hex distinctive values, then follows each value to the
// cell, the building list or the troop table. Values differ between fields so that a mix-up of two
// fields shows.
TEST_F(ScenarioLoadTest, HexRecordsBecomeCellsOccupancyAndLists)
{
    ScenarioImage image = MakeScenario();
    ScenarioHexRecord& plain = Hex(image, 5, 5);
    plain.variant = 77;
    plain.roadMask = 0x09;
    // The edge kinds are packed two to a byte, so edge 3 is set and later read back through the
    // nibble helpers instead of by plain indexing.
    SetPackedNibble(plain.edgeKinds, 3, 2);
    plain.mineKind = MINE_LAND;
    plain.mineCount = 4;
    plain.mineKnownBy = 0x05;
    plain.flag0 = 1;
    ScenarioHexRecord& city = Hex(image, 3, 1);
    city.variant = 88;
    city.buildingMissileId = FW_MISSILE;
    city.buildingLaunches = 2;
    city.buildingInterval = 3;
    city.buildingServiceLayers = 0x18;
    // On a building hex this flag marks it as destroyed: the loaded building has destroyed 1 and
    // durability 0, while the untouched building at (1, 1) gets its full 60.
    city.flag1 = 1;
    ASSERT_TRUE(Load(image)) << game().GetLastLoadError();

    const MapCellRecord& cell = Cell(5, 5);
    EXPECT_EQ(+(cell.variant), 100 + FT_PLAINS);   // plain ground takes its terrain's picture
    EXPECT_EQ(cell.roadMask, 0x09);
    EXPECT_EQ(GetPackedNibble(cell, 3), 2);
    EXPECT_EQ(cell.mineKind, MINE_LAND);
    EXPECT_EQ(cell.mineCount, 4);
    EXPECT_EQ(cell.mineKnownBy, 0x05);
    // One mask in the file fills two fields of the cell, so both start from the same 0x05.
    EXPECT_EQ(cell.mapMineKnownBy, 0x05);
    EXPECT_EQ(cell.flags, 0x01);
    EXPECT_EQ(+(Cell(3, 1).variant), 88);          // a building keeps its own
    EXPECT_EQ(Cell(1, 1).territoryOwner, 1);

    // Buildings in row order, numbered in their hexes.
    ASSERT_EQ(game().map.buildings.size(), 4u);
    // The cell holds a one-based building number, with 0 for no building. The city at (3, 1) has
    // number 2 and is therefore buildings[1] below.
    EXPECT_EQ(+(Place(1, 1).building), 1);
    EXPECT_EQ(+(Place(3, 1).building), 2);
    EXPECT_EQ(+(Place(5, 5).building), 0);
    const BuildingRecord& loaded = game().map.buildings[1];
    EXPECT_EQ(loaded.owner, 1);
    EXPECT_EQ(loaded.initialOwner, 1);
    EXPECT_EQ(+(loaded.missileWeaponId), FW_MISSILE);
    EXPECT_EQ(loaded.launchesLeft, 2);
    EXPECT_EQ(loaded.launchInterval, 3);
    EXPECT_EQ(loaded.launchDelay, 0);           // only a bridge building keeps a link there
    EXPECT_EQ(loaded.serviceLayerMask, 0x18);
    EXPECT_EQ(loaded.destroyed, 1);
    EXPECT_EQ(+(loaded.durability), 0);
    EXPECT_EQ(+(game().map.buildings[0].durability), 60);
    EXPECT_EQ(+(game().map.buildings[0].occupationPoints), 20);
    ASSERT_EQ(game().map.camps.size(), 1u);
    EXPECT_EQ(+(game().map.camps[0].col), 2);
    EXPECT_EQ(+(game().map.camps[0].durability), 12);
    EXPECT_EQ(+(Place(1, 1).placeName), 1);
    // The coast mask has one bit per direction. The troop hex at (8, 4) has its west bit set and
    // its east bit clear, so both outcomes are covered.
    EXPECT_EQ(Place(8, 4).coastMask & (1 << DIR_W), 1 << DIR_W);
    EXPECT_EQ(Place(8, 4).coastMask & (1 << DIR_E), 0);

    // Troops stand on their layers; the passenger is aboard; members are restored to full.
    EXPECT_EQ(game().GetTroopCount(0), 5);
    TroopRef occupant{};
    ASSERT_TRUE(game().GetOccupant(2, 2, AL_GROUND, occupant));
    EXPECT_EQ(occupant.code, 0);
    EXPECT_EQ(occupant.slot, 0);
    ASSERT_TRUE(game().GetOccupant(8, 4, AL_SEA, occupant));
    EXPECT_EQ(occupant.slot, 2);
    const TroopRecord& passenger = *game().GetTroop(0, 3);
    // Country and troop numbers kept in a troop are one-based: country 0 is stored as
    // carrierCountry 1, and the troop in slot 3 has troopNumber 4.
    EXPECT_EQ(passenger.carrierCountry, 1);
    EXPECT_EQ(passenger.members[0], fixture.Weapon(FW_INFANTRY).memberDurability);
    EXPECT_EQ(+(passenger.memberLimit), 1);
    EXPECT_EQ(+(passenger.troopNumber), 4);

    EXPECT_EQ(game().visibilityGrid->GetWidth(), SCENARIO_WIDTH);
    EXPECT_EQ(game().hexBitGrid->GetHeight(), SCENARIO_HEIGHT);
    EXPECT_TRUE(game().hexBitGrid->Test(9, 7));
    EXPECT_TRUE(Boxes().empty());
}

// Blue carries the settings that must survive or be corrected, red the anthem that must be
// dropped, and country 2 shows what an out-of-play country looks like after a load.
TEST_F(ScenarioLoadTest, CountrySetupsBecomeCountries)
{
    ProductionTypeRecord type{};
    strcpy(type.name, "標準");
    type.SetWeapon(FW_TANK, true);
    // The other two entries are left empty, so finding the tank in country 0's production type
    // later proves that entry 2 was the one copied.
    game().catalogue.productionTypes.assign(3, ProductionTypeRecord{});
    game().catalogue.productionTypes[2] = type;
    dir.Write("bgm\\march.mid", "MThd");
    dir.Write("bgm\\anthem.wav", "RIFF");
    // The wave exists on disk and is also in the anthem list. Red's anthem is thus rejected
    // because of that list and not because the file is missing.
    game().catalogue.anthemWaveFiles = {"bgm\\anthem.wav"};

    ScenarioImage image = MakeScenario();
    CountrySetupRecord& blue = image.countries[0];
    blue.allianceMask = 1 << 1 | 1 << 2;   // country 2 is out of play
    // The cap is below the 5000 starting funds, and the loader raises it to 5000 so that the
    // country does not begin above its own cap.
    blue.fundsCap = 100;
    blue.productionType = 2;
    blue.anthem = 50;
    strcpy(blue.anthemFile, "march.mid");
    blue.victory[1] = 1;
    blue.victoryTurnLimitOutcome = 4;
    blue.pactMask = 1 << 1;
    CountrySetupRecord& red = image.countries[1];
    red.anthem = 51;
    strcpy(red.anthemFile, "anthem.wav");   // the anthem list's own wave is not a bgm file
    ASSERT_TRUE(Load(image)) << game().GetLastLoadError();

    const CountryRecord& country = game().countryTables.countries[0];
    EXPECT_STREQ(country.name, "青軍");
    // The file's mask 0b110 becomes 0b011: the country's own bit is added and the bit of country
    // 2, which is out of play, is removed.
    EXPECT_EQ(country.allianceMask, 1 << 0 | 1 << 1);
    // Red still has only its own bit, so an alliance declared by blue alone is not mirrored to the
    // other side.
    EXPECT_EQ(game().countryTables.countries[1].allianceMask, 1 << 1);
    EXPECT_EQ(+(country.status), CS_ALIVE);
    EXPECT_EQ(country.marketRate, 100);
    EXPECT_EQ(+(country.startingFunds), 5000u);
    EXPECT_EQ(+(country.fundsCap), 5000);
    EXPECT_EQ(country.victory.troop, 1);
    EXPECT_EQ(country.victory.turnLimitOutcome, 4);
    EXPECT_EQ(country.pactMask, 1 << 1);
    EXPECT_TRUE(game().countryTables.productionTypes[0].HasWeapon(FW_TANK));
    EXPECT_EQ(country.anthem, 50);
    EXPECT_STREQ(game().turn.state.anthemFiles[0], "march.mid");
    // Red asked for anthem 51, but its file is not among the bgm paths, so the number falls back
    // to 0.
    EXPECT_EQ(game().countryTables.countries[1].anthem, 0);
    EXPECT_EQ(+(game().countryTables.countries[2].status), 0);
    // A living country starts at a market rate of 100. An out-of-play one stays at zero.
    EXPECT_EQ(game().countryTables.countries[2].marketRate, 0);
    ASSERT_EQ(game().catalogue.bgmPaths.size(), 1u);
    EXPECT_EQ(game().catalogue.bgmPaths[0], "bgm\\march.mid");
}

// The capital at (4, 6) belongs to a country that is not in play. The loader must change the
// building record and the map cell together, since both hold the terrain id.
TEST_F(ScenarioLoadTest, OutOfPlayCapitalBecomesAnUnownedLargeCity)
{
    ASSERT_TRUE(Load(MakeScenario())) << game().GetLastLoadError();
    const BuildingRecord& building = game().map.buildings[3];
    EXPECT_EQ(+(building.col), 4);
    EXPECT_EQ(+(building.row), 6);
    EXPECT_EQ(building.owner, 0);
    EXPECT_EQ(building.initialOwner, 0);
    EXPECT_EQ(building.terrainId, ST_LARGE_CITY);
    // Durability and picture come from the large city's terrain and not from the capital the file
    // describes.
    EXPECT_EQ(+(building.durability), 50);
    EXPECT_EQ(Cell(4, 6).terrainId, ST_LARGE_CITY);
    EXPECT_EQ(+(Cell(4, 6).variant), 100 + ST_LARGE_CITY);
}

// A temporary bridge in the file replaces the river hex by a bridge, and the bridge record
// remembers the river's terrain, picture and overlay.
TEST_F(ScenarioLoadTest, TemporaryBridgeBecomesABridgeRecordAgainAndAgain)
{
    ScenarioImage image = MakeScenario();
    ScenarioHexRecord& river = Hex(image, 5, 3);
    river.terrainId = FT_RIVER;
    river.variant = 0x0107;
    river.overlay = 0x42;
    // The file stores the link kind plus one, leaving 0 for no bridge. Here 3 gives kind 2, which
    // the loaded cell holds as its variant.
    river.temporaryBridge = 3;
    // The second load must replace the lists of the first. If the loader only appended, there
    // would be two bridges, eight buildings and two camps.
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(Load(image)) << game().GetLastLoadError();
        ASSERT_EQ(game().map.bridges.size(), 1u);
        const BridgeRecord& bridge = game().map.bridges[0];
        EXPECT_EQ(+(bridge.col), 5);
        EXPECT_EQ(+(bridge.row), 3);
        EXPECT_EQ(+(bridge.durability), 25);
        EXPECT_EQ(bridge.reserved9[0], FT_RIVER);   // what the hex was
        // Only the low byte of the old picture number is kept, so 0x0107 is remembered as 0x07.
        EXPECT_EQ(bridge.reserved9[1], 0x07);
        EXPECT_EQ(bridge.reserved9[2], 0x42);
        EXPECT_EQ(Cell(5, 3).terrainId, FT_BRIDGE);
        EXPECT_EQ(+(Cell(5, 3).variant), 2);           // the link kind
        EXPECT_EQ(+(Cell(5, 3).overlay), 0);
        EXPECT_EQ(Cell(5, 3).fightMarks, 0);
        EXPECT_EQ(game().map.buildings.size(), 4u);
        EXPECT_EQ(game().map.camps.size(), 1u);
    }
}

// Troops with weapon ids such as 10005 are matched by name against the weapons the map carries. A
// match takes over the carried id; a troop without one is removed, along with everything that
// refers to it.
TEST_F(ScenarioLoadTest, UserWeaponTroopsTakeTheirCarriedWeaponOrLeave)
{
    ScenarioImage image = MakeScenario();
    CarriedWeaponImage carried;
    carried.weapon = fixture.Weapon(FW_TANK);
    carried.weapon.id = 5003;
    strcpy(carried.weapon.name, "試作戦車");
    image.carried.weapons.push_back(carried);
    TroopRecord& named = AddTroop(image, 1, 1, 10005, 5, 2);
    strcpy(named.name, "試作戦車");
    // A user-weapon troop on board the transport, with a troop of its own on board.
    TroopRecord& stranger = AddTroop(image, 0, 5, 10006, 8, 4);
    strcpy(stranger.name, "謎の兵器");
    stranger.flags |= TF_BOARDED | TF_CARRYING;
    // The carrier's slot is stored one-based, so 3 means slot 2, the transport. SetCarriedTroop
    // below takes the passenger's slot zero-based, and both directions of the link must agree.
    stranger.carrierSlot = 3;
    stranger.SetCarriedTroop(0, 6);
    // This infantry is valid in itself and leaves only because its carrier does. Left behind, it
    // would be aboard a troop that no longer exists.
    AddTroop(image, 0, 6, FW_INFANTRY, 8, 4).flags |= TF_BOARDED;
    image.troops[0][2].SetCarriedTroop(1, 5);
    ASSERT_TRUE(Load(image)) << game().GetLastLoadError();

    EXPECT_EQ(+(game().GetTroop(1, 1)->weaponId), 5003);
    EXPECT_FALSE(game().GetTroop(0, 5)->IsUsed());
    EXPECT_FALSE(game().GetTroop(0, 6)->IsUsed());
    // The removed troop's place on the transport is emptied, while the original passenger in slot
    // 3 keeps its own.
    EXPECT_FALSE(game().GetTroop(0, 2)->CarriesTroop(0, 5, true));
    EXPECT_TRUE(game().GetTroop(0, 2)->CarriesTroop(0, 3, true));
    // Slots 0 to 4 remain. The two added troops, 5 and 6, are gone.
    EXPECT_EQ(game().GetTroopCount(0), 5);
}

// Covers both reasons for the same refusal: an id that no weapon has, and a catalogue weapon that
// is marked unavailable.
TEST_F(ScenarioLoadTest, AnUnknownWeaponRefusesTheMap)
{
    for (int weaponId : {4000, static_cast<int>(FW_FIGHTER)}) {
        // A good map is loaded first, so the cleared state checked at the end is the work of the
        // refusal and not simply the state the game started in.
        ASSERT_TRUE(Load(MakeScenario()));
        MessageBoxScript::ClearTaken();
        // The fighter is switched off only in its own round. In the 4000 round it stays available,
        // which leaves the unknown id as the sole cause.
        fixture.Weapon(FW_FIGHTER).available = weaponId == FW_FIGHTER ? 0 : 1;
        ScenarioImage image = MakeScenario();
        AddTroop(image, 1, 3, weaponId, 7, 3);
        EXPECT_FALSE(Load(image));
        std::vector<MessageBoxRecord> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "本製品に含まれていない兵器データが使用されています。");
        EXPECT_EQ(boxes[0].caption, "注意");
        ExpectClearedMap();
    }
}

// Installing a map's carried weapons writes files and animation records before its troops are
// checked. A refusal after that point must remove what this map added and restore what it
// replaced.
TEST_F(ScenarioLoadTest, ARefusedMapTakesBackTheFilesAndAnimationsOfItsCarriedWeapons)
{
    auto exists = [&](const char* name) { return GetFileAttributesA(dir.File(name).c_str()) != INVALID_FILE_ATTRIBUTES; };
    game().clashViewUnits = std::make_unique<ClashViewUnitTable>();
    ClashViewUnitRecord earlier{};
    // The two weapons are set up crosswise. 5001 has an earlier animation record but no earlier
    // data file; 5002 has an earlier data file but no record. One refusal thus tests both
    // restoring and deleting for each kind of storage.
    earlier.weaponId = 5001;
    earlier.kind = 7;
    game().clashViewUnits->StoreRecord(earlier);
    WriteFile({'o', 'l', 'd'}, "cv\\g5002.dat");   // a file of an earlier map stays

    ScenarioImage image = MakeScenario();
    for (int id : {5001, 5002}) {
        CarriedWeaponImage carried;
        carried.weapon = fixture.Weapon(FW_TANK);
        carried.weapon.id = static_cast<uint16_t>(id);
        carried.weapon.pictureId = 20001;
        carried.weapon.descriptionId = static_cast<uint16_t>(id);
        carried.picture = {'B', 'M'};
        carried.hasAnimation = true;
        carried.animation.kind = 3;
        carried.animationData = {'D'};
        carried.description = {'T'};
        image.carried.weapons.push_back(carried);
    }
    image.carried.icons.push_back({0, 20001, {'I'}});
    AddTroop(image, 1, 3, 4000, 7, 3);   // unknown: refused after the block was installed
    // The troop with id 4000 stops the load late, when the carried files and records are already
    // in place.
    EXPECT_FALSE(Load(image));
    ExpectClearedMap();

    for (const char* name : {"unit\\g05001.bmp", "unit\\g05002.bmp", "cv\\g5001.dat", "unit\\gdc05001.txt",
                             "unit\\gdc05002.txt", "unit\\gwt20001_16.bmp"})
        EXPECT_FALSE(exists(name)) << name;
    EXPECT_TRUE(exists("cv\\g5002.dat"));
    ASSERT_NE(game().clashViewUnits->GetRecord(5001), nullptr);
    // Kind 7 is the earlier record. The refused map had stored kind 3 over it.
    EXPECT_EQ(game().clashViewUnits->GetRecord(5001)->kind, 7);
    EXPECT_EQ(game().clashViewUnits->GetRecord(5002), nullptr);

    // The same weapons on a map that loads keep their files and records.
    image.troops[1].pop_back();
    // With the unknown troop removed, the same image is accepted, which shows that the carried
    // block itself was not the reason for the refusal.
    ASSERT_TRUE(Load(image)) << game().GetLastLoadError();
    EXPECT_TRUE(exists("unit\\g05002.bmp") && exists("cv\\g5001.dat") && exists("unit\\gwt20001_16.bmp"));
    ASSERT_NE(game().clashViewUnits->GetRecord(5002), nullptr);
    EXPECT_EQ(game().clashViewUnits->GetRecord(5002)->kind, 3);
}

// The catalogue already holds carried weapon 5003 when a map brings its own 5003. Refusing the map
// must bring back the older definition, and only a successful load may replace it.
TEST_F(ScenarioLoadTest, ARefusedMapGivesACarriedIdItCarriedAgainBackToTheEarlierWeapon)
{
    // A campaign's pool weapon, then its next map carrying the same id and refused after the block.
    CarriedWeaponsImage pool;
    CarriedWeaponImage entry;
    entry.weapon = fixture.Weapon(FW_TANK);
    entry.weapon.id = 5003;
    strcpy(entry.weapon.name, "旧型");
    pool.weapons.push_back(entry);
    std::vector<uint8_t> block = WriteCarriedWeaponsBlock(pool, 4);
    std::string error;
    // The pool weapon enters the catalogue directly from a block in memory, with no map involved,
    // so it belongs to no map that a refusal would clear.
    ASSERT_TRUE(game().ReadCarriedWeaponsFromMemory(block.data(), block.size(), 4, error)) << error;

    ScenarioImage image = MakeScenario();
    strcpy(entry.weapon.name, "新型");
    image.carried.weapons.push_back(entry);
    AddTroop(image, 1, 3, 4000, 7, 3);   // unknown: refused after the block was installed
    std::vector<uint8_t> bytes = WriteScenarioImage(image);
    EXPECT_FALSE(game().LoadMapImage(bytes.data(), bytes.size()));
    ASSERT_NE(game().GetWeapon(5003), nullptr);
    EXPECT_STREQ(game().GetWeapon(5003)->name, "旧型");
    // Still one entry: the id was neither added a second time by the refused map nor dropped in
    // the rollback.
    EXPECT_EQ(game().catalogue.weapons[CR_CARRIED].size(), 1u);

    image.troops[1].pop_back();
    bytes = WriteScenarioImage(image);
    ASSERT_TRUE(game().LoadMapImage(bytes.data(), bytes.size())) << game().GetLastLoadError();
    EXPECT_STREQ(game().GetWeapon(5003)->name, "新型");
}

// In simple mode the rules come from preset 0 instead of the file. A map with preset number 200
// keeps that number and six of its own options.
TEST_F(ScenarioLoadTest, SimpleModeTakesTheSimplePresetButKeepsCustomOptions)
{
    game().program.simpleMode = 1;
    RuleSetRecord& simple = game().catalogue.rulePresets[0].rules;
    // The preset's options are all 7 and the file's all 1, so each loaded option tells which of
    // the two it came from.
    memset(simple.options, 7, sizeof simple.options);
    simple.presetNumber = 0;
    for (int preset : {200, 5}) {
        ScenarioImage image = MakeScenario();
        image.rules.presetNumber = static_cast<uint8_t>(preset);
        memset(image.rules.options, 1, sizeof image.rules.options);
        ASSERT_TRUE(Load(image)) << game().GetLastLoadError();
        // Preset 5 is replaced by the simple preset's number, 0, and 200 is left as it is.
        EXPECT_EQ(game().rules.presetNumber, preset == 200 ? 200 : 0);
        for (int option = 0; option < RULE_OPTIONS; ++option) {
            bool kept = preset == 200 && (option == 3 || option == 12 || option == 20 || option == 22 ||
                                          option == 31 || option == 35);
            EXPECT_EQ(game().rules.options[option], kept ? 1 : 7) << preset << " option " << option;
        }
    }
}

// ---- damaged files ----

class DamagedScenarioTest : public ScenarioLoadTest {
protected:
    // A scenario in which every section holds something, so that any cut lands inside the file's data.
    ScenarioImage MakeFullScenario()
    {
        ScenarioImage image = MakeScenario();
        AddTroop(image, 8, 0, FW_INFANTRY, 0, 0);
        for (int list = 3; list < 8; ++list)
            AddTroop(image, list, 0, FW_INFANTRY, 0, 7);
        image.productionTypes.resize(SCENARIO_SETUP_COUNT);
        image.tenByteRecords.assign(20, 1);
        image.pictures[0] = {'B', 'M', 1};
        // A cut just after the pictures leaves this as the block's offset: far outside the file.
        image.pictures[1] = {'B', 'M', 0xFF, 0xFF, 0xFF, 0x7F};
        CarriedWeaponImage carried;
        carried.weapon = fixture.Weapon(FW_TANK);
        carried.weapon.id = 5001;
        carried.weapon.pictureId = 20001;
        carried.picture = {'B', 'M'};
        image.carried.weapons.push_back(carried);
        image.carried.armaments.push_back(fixture.Armament(FA_RIFLE));
        return image;
    }
    // The section table starts at byte 20 and has 12 bytes per entry, so section 3 is at 20 + 36 =
    // 56. The entry is copied out because the byte buffer gives no alignment guarantee.
    ScenarioSectionEntry Section(const std::vector<uint8_t>& bytes, int section)
    {
        ScenarioSectionEntry entry{};
        memcpy(&entry, bytes.data() + 20 + 12 * section, sizeof entry);
        return entry;
    }
    // The last four bytes of the file hold the offset of the carried weapons block. Moving or
    // cutting the end of the file therefore changes where the loader looks for it.
    int32_t BlockOffset(const std::vector<uint8_t>& bytes)
    {
        int32_t offset = 0;
        memcpy(&offset, bytes.data() + bytes.size() - 4, sizeof offset);
        return offset;
    }
    // Overwrites as many bytes as Value has, so callers name the type to fix the field's width.
    // The offset is not checked and must leave room for the whole value.
    template <typename Value>
    static void Poke(std::vector<uint8_t>& bytes, size_t offset, Value value)
    {
        memcpy(bytes.data() + offset, &value, sizeof value);
    }

    // Loads a good map first, so that the refused one has something to clear.
    void ExpectRefused(const std::vector<uint8_t>& bytes, const std::string& what)
    {
        SCOPED_TRACE(what);
        ASSERT_TRUE(game().LoadMapFile(WriteFile(good, "good.dxs").c_str())) << game().GetLastLoadError();
        // Drops messages left from before, so that the single box counted below belongs to the
        // damaged file.
        MessageBoxScript::ClearTaken();
        EXPECT_FALSE(game().LoadMapFile(WriteFile(bytes).c_str()));
        std::vector<MessageBoxRecord> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, game().GetLastLoadError());
        EXPECT_FALSE(boxes[0].text.empty());
        ExpectClearedMap();
    }

    void SetUp() override { good = WriteScenarioImage(MakeFullScenario()); }

    // The undamaged file, built anew for each test. Tests change copies of it and leave it alone,
    // because it also supplies the offsets for the damage.
    std::vector<uint8_t> good;
};

TEST_F(DamagedScenarioTest, ATruncatedFileIsRefusedAtEveryBoundary)
{
    // These cuts fall within the fixed header: inside the signature, just after it at 16, just
    // after the length field at 20, inside the section table and at the header's end.
    std::vector<size_t> cuts = {0, 10, 16, 20, 100, sizeof(ScenarioFileHeader)};
    for (int section = 0; section < SS_USED_COUNT; ++section) {
        ScenarioSectionEntry entry = Section(good, section);
        // Cutting at a section's offset leaves it with no bytes at all. One byte more leaves it
        // begun but incomplete.
        cuts.push_back(static_cast<size_t>(entry.offset));
        cuts.push_back(static_cast<size_t>(entry.offset) + 1);
    }
    size_t block = static_cast<size_t>(BlockOffset(good));
    // The block cuts end after the armament count, after the record size and, at +60, halfway
    // through the weapon count. The last cut removes just the four-byte trailer.
    for (size_t cut : {block, block + 4, block + 8, block + 60, good.size() - 4})
        cuts.push_back(cut);
    for (size_t cut : cuts) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        ExpectRefused(bytes, "cut at " + std::to_string(cut));
        // An empty file is as short as a cut one, not a missing one.
        if (cut < 20)
            EXPECT_NE(game().GetLastLoadError().find("ファイルが短すぎます。"), std::string::npos) << cut;
    }
}

// Each row changes one thing in the good file, and most aim just past a limit, so that a check off
// by one is noticed.
TEST_F(DamagedScenarioTest, OversizedTablesAndValuesAreRefused)
{
    auto section = [&](int s) { return static_cast<size_t>(Section(good, s).offset); };
    // A table entry has three four-byte fields: 0 is the offset, 1 the record size, or the length
    // for a picture, and 2 the count. The count of section 2 is at 20 + 24 + 8 = 52.
    auto entryField = [](int s, int field) { return static_cast<size_t>(20 + 12 * s + 4 * field); };
    // Hexes are stored row by row in 22-byte records, so field 11 of hex (1, 1) lies (1 +
    // SCENARIO_WIDTH) * 22 + 11 bytes into the section.
    auto hex = [&](int col, int row, size_t field) { return section(SS_HEXES) + (col + row * SCENARIO_WIDTH) * 22u + field; };
    auto troop = [&](int list, int slot, size_t field) { return section(SS_TROOPS_FIRST + list) + slot * 162u + field; };
    auto setup = [&](int country, size_t field) { return section(SS_COUNTRIES) + country * 332u + field; };
    // The block: armament count, one armament (size and 50 bytes), weapon count at +58, the weapon's
    // size at +62 and record at +66, its picture length at +394.
    // Rows marked loads are the last accepted value beside the first refused one.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool loads = false;
    } cases[] = {
        {"signature", [](auto& b) { b[15] = '9'; }},
        {"header length 19", [](auto& b) { Poke<int32_t>(b, 16, 19); }},
        {"header length 357", [](auto& b) { Poke<int32_t>(b, 16, 357); }},
        {"header length not a whole entry", [](auto& b) { Poke<int32_t>(b, 16, 250); }},
        {"negative offset", [&](auto& b) { Poke<int32_t>(b, entryField(SS_RULES, 0), -4); }},
        {"offset past the end", [&](auto& b) { Poke<int32_t>(b, entryField(SS_TEXTS, 0), 0x7FFFFF00); }},
        {"text record size", [&](auto& b) { Poke<int32_t>(b, entryField(SS_TEXTS, 1), 16064); }},
        {"header record size", [&](auto& b) { Poke<int32_t>(b, entryField(SS_MAP_HEADER, 1), 587); }},
        {"country record size", [&](auto& b) { Poke<int32_t>(b, entryField(SS_COUNTRIES, 1), 333); }},
        {"nine countries", [&](auto& b) { Poke<int32_t>(b, entryField(SS_COUNTRIES, 2), 9); }},
        {"hex record size", [&](auto& b) { Poke<int32_t>(b, entryField(SS_HEXES, 1), 23); }},
        {"too many hexes", [&](auto& b) { Poke<int32_t>(b, entryField(SS_HEXES, 2), MAP_MAX_HEXES + 1); }},
        {"place record size", [&](auto& b) { Poke<int32_t>(b, entryField(SS_PLACE_NAMES, 1), 38); }},
        {"1001 place names", [&](auto& b) { Poke<int32_t>(b, entryField(SS_PLACE_NAMES, 2), 1001); }},
        {"troop record size", [&](auto& b) { Poke<int32_t>(b, entryField(SS_TROOPS_FIRST, 1), 163); }},
        {"1001 troops", [&](auto& b) { Poke<int32_t>(b, entryField(SS_TROOPS_FIRST + 3, 2), 1001); }},
        {"2^31 - 1 troops", [&](auto& b) { Poke<int32_t>(b, entryField(SS_TROOPS_FIRST, 2), 0x7FFFFFFF); }},
        {"nine production types", [&](auto& b) { Poke<int32_t>(b, entryField(SS_PRODUCTION_TYPES, 2), 9); }},
        {"picture past the end", [&](auto& b) { Poke<int32_t>(b, entryField(SS_RESULT_PICTURE, 1), 0x10000000); }},
        {"width 0", [&](auto& b) { Poke<uint16_t>(b, section(SS_MAP_HEADER) + 580, 0); }},
        {"width 257", [&](auto& b) { Poke<uint16_t>(b, section(SS_MAP_HEADER) + 580, 257); }},
        {"more hexes than the section", [&](auto& b) { Poke<uint16_t>(b, section(SS_MAP_HEADER) + 582, 9); }},
        {"256 x 256 over a small section", [&](auto& b) {
             // This asks for 65536 hexes, or 1441792 bytes of records. The count in the section
             // table is unchanged, so the size given in the map header has to be compared with it.
             Poke<uint16_t>(b, section(SS_MAP_HEADER) + 580, 256);
             Poke<uint16_t>(b, section(SS_MAP_HEADER) + 582, 256);
         }},
        {"unterminated map name", [&](auto& b) { memset(b.data() + section(SS_MAP_HEADER) + 538, 'A', 42); }},
        {"unterminated scenario text", [&](auto& b) { memset(b.data() + section(SS_TEXTS), 'A', 24); }},
        {"unterminated country name", [&](auto& b) { memset(b.data() + setup(1, 0), 'A', 42); }},
        {"unterminated troop name", [&](auto& b) { memset(b.data() + troop(0, 1, 1), 'A', 35); }},
        {"control 3", [&](auto& b) { b[setup(1, 43)] = 3; }},
        {"troop limit 1000", [&](auto& b) { Poke<uint16_t>(b, setup(0, 48), 1000); }, true},
        {"troop limit 1001", [&](auto& b) { Poke<uint16_t>(b, setup(0, 48), 1001); }},
        {"terrain id outside the catalogue", [&](auto& b) { b[hex(5, 5, 0)] = FT_COUNT; }},
        {"building owner 8, the eighth country", [&](auto& b) { b[hex(1, 1, 1)] = 8; }, true},
        {"building owner 9", [&](auto& b) { b[hex(1, 1, 1)] = 9; }},
        {"territory owner 8, the eighth country", [&](auto& b) { b[hex(0, 0, 11)] = 8; }, true},
        {"territory owner 9", [&](auto& b) { b[hex(0, 0, 11)] = 9; }},
        {"bridge link kind 9", [&](auto& b) {
             // The terrain must change too, because the variant field is a link kind only on a
             // bridge hex. On plain ground the same value would be a picture number.
             b[hex(5, 5, 0)] = FT_BRIDGE;
             Poke<uint16_t>(b, hex(5, 5, 2), 9);
         }},
        {"bridge building link 10", [&](auto& b) {
             // A bridge building keeps its link in byte 8 and not in the variant, so it needs a
             // range check of its own.
             b[hex(5, 5, 0)] = FT_BRIDGE_BUILDING;
             b[hex(5, 5, 8)] = 10;
         }},
        {"temporary bridge link 10", [&](auto& b) { b[hex(5, 5, 20)] = 10; }},
        {"troop off the map", [&](auto& b) { b[troop(0, 1, 39)] = SCENARIO_WIDTH; }},
        {"place off the map", [&](auto& b) { b[section(SS_PLACE_NAMES) + 35] = SCENARIO_HEIGHT; }},
        {"place on the last column", [&](auto& b) { b[section(SS_PLACE_NAMES) + 34] = SCENARIO_WIDTH - 1; }, true},
        {"place past the east edge", [&](auto& b) { b[section(SS_PLACE_NAMES) + 34] = SCENARIO_WIDTH; }},
        {"block offset -1", [&](auto& b) { Poke<int32_t>(b, b.size() - 4, -1); }},
        {"block offset in the trailer", [&](auto& b) { Poke<int32_t>(b, b.size() - 4, static_cast<int32_t>(b.size() - 2)); }},
        {"20001 armaments", [&](auto& b) { Poke<int32_t>(b, static_cast<size_t>(BlockOffset(b)), 20001); }},
        {"armament record size 51", [&](auto& b) { Poke<int32_t>(b, static_cast<size_t>(BlockOffset(b)) + 4, 51); }},
        {"weapon record size 329", [&](auto& b) { Poke<int32_t>(b, static_cast<size_t>(BlockOffset(b)) + 62, 329); }},
        {"weapon id 4999", [&](auto& b) { Poke<uint16_t>(b, static_cast<size_t>(BlockOffset(b)) + 66 + 2, 4999); }},
        {"weapon id 10000", [&](auto& b) { Poke<uint16_t>(b, static_cast<size_t>(BlockOffset(b)) + 66 + 2, 10000); }},
        {"picture length past the block", [&](auto& b) { Poke<int32_t>(b, static_cast<size_t>(BlockOffset(b)) + 66 + 328, 5000); }},
        {"negative picture length", [&](auto& b) { Poke<int32_t>(b, static_cast<size_t>(BlockOffset(b)) + 66 + 328, -2); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for every row keeps damage from adding up, so a refusal can be put down to
        // that row alone.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        if (!c.loads) {
            ExpectRefused(bytes, c.what);
            continue;
        }
        EXPECT_TRUE(game().LoadMapFile(WriteFile(bytes).c_str())) << c.what << ": " << game().GetLastLoadError();
        EXPECT_GT(game().GetMapWidth(), 0) << c.what;
    }
}

// These faults are put into the image before it is written, so the offsets and lengths of the file
// fit together and only the contents are wrong.
TEST_F(DamagedScenarioTest, CarriedBlocksThatContradictThemselvesAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(ScenarioImage&)> damage;
    } cases[] = {
        {"a weapon id twice", [](ScenarioImage& image) { image.carried.weapons.push_back(image.carried.weapons[0]); }},
        {"an icon number below 20000", [](ScenarioImage& image) { image.carried.icons.push_back({0, 19999, {'I'}}); }},
        {"more icons than weapons", [](ScenarioImage& image) {
             // Both icons have valid numbers. It is their count, two against one carried weapon,
             // that is refused.
             image.carried.icons.push_back({1, 20001, {'I'}});
             image.carried.icons.push_back({1, 20002, {'I'}});
         }},
        {"an unterminated weapon name", [](ScenarioImage& image) { memset(image.carried.weapons[0].weapon.name, 'A', 34); }},
        {"an animation record past its size", [](ScenarioImage& image) {
             image.carried.weapons[0].hasAnimation = true;
             image.carried.weapons[0].animationData.assign(3, 0);
         }},
    };
    // Index 4 is the animation row, which needs a further change after writing. Rows added or
    // moved must keep that index and this bound in step.
    for (int index = 0; index < 5; ++index) {
        ScenarioImage image = MakeFullScenario();
        cases[index].damage(image);
        std::vector<uint8_t> bytes = WriteScenarioImage(image);
        if (index == 4) {
            // The animation record claims 59 bytes.
            size_t sizeField = static_cast<size_t>(BlockOffset(bytes)) + 66 + 328 + 4 + 2;
            Poke<int32_t>(bytes, sizeField, 59);
        }
        ExpectRefused(bytes, cases[index].what);
    }
}

// Random damage anywhere: every file either loads or is refused cleanly, and nothing reads outside
// its buffers (the hardened build traps on that).
TEST_F(DamagedScenarioTest, FuzzedFilesLoadOrAreRefusedCleanly)
{
    // The fixed seed produces the same 150 files on every run, so a failing round can be repeated.
    std::mt19937 random(20240611);
    int refused = 0;
    for (int round = 0; round < 150; ++round) {
        std::vector<uint8_t> bytes = good;
        int changes = 1 + static_cast<int>(random() % 4);
        for (int change = 0; change < changes; ++change) {
            // Half of the damage goes to the header, the table and the block, where it matters most.
            size_t offset = random() % 2 ? random() % sizeof(ScenarioFileHeader)
                                         : random() % 3 ? random() % bytes.size()
                                                        : static_cast<size_t>(BlockOffset(good)) + random() % 80;
            // The position within the block is taken from the good file, as the copy's own trailer
            // may already be damaged. It can reach 79 bytes past the block's start, so it is
            // limited to the last byte of the file.
            bytes[std::min(offset, bytes.size() - 1)] = static_cast<uint8_t>(random());
        }
        MessageBoxScript::ClearTaken();
        if (game().LoadMapFile(WriteFile(bytes).c_str())) {
            // A damaged file may load with other dimensions, but its last column and row must
            // still be on the map, which also rules out a width or height of zero.
            EXPECT_TRUE(game().IsOnMap(game().GetMapWidth() - 1, game().GetMapHeight() - 1));
            continue;
        }
        ++refused;
        EXPECT_FALSE(Boxes().empty()) << round;
        ExpectClearedMap();
        // EXPECT failures do not end a test by themselves. Stopping here names the round and
        // avoids a long run of follow-up failures.
        if (HasFailure())
            FAIL() << "round " << round;
    }
    // Guards the test itself: if nearly all of the files loaded, the damage would be missing the
    // data that the loader checks.
    EXPECT_GT(refused, 20);
}

} // namespace
