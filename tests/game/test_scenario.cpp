// Scenario and map files between the map tool's writer and the program's reader: every section
// round trip, the version migrations, short stored records, the carried-weapon block, and the text
// form with the mapwrite tool.
#include "campaign_file.h"
#include "game.h"
#include "image_reader.h"
#include "map_text.h"
#include "scenario_fixture.h"
#include "scenario_reader.h"
#include <cstring>
#include <memory>

namespace {

// Destinations for every section the reader can fill.
struct FullRequest {
    // Members are initialized in declaration order before this body runs, so the arrays owned by
    // the fields below already exist when their addresses are taken. The request then holds raw
    // pointers into this object: copying or moving a FullRequest would leave the new one's request
    // aimed at the old one's buffers. The tests therefore build it in place with make_unique.
    FullRequest()
    {
        request.texts = &texts;
        request.mapHeader = &header;
        request.countries = countries;
        request.rules = &rules;
        request.hexes = hexes.get();
        request.placeNames = places.get();
        for (int list = 0; list < SCENARIO_TROOP_LISTS; ++list)
            request.troopLists[list] = troops[list].get();
        request.productionTypes = productionTypes;
        request.tenByteRecords = &tenBytes;
    }

    ScenarioReadRequest request;
    ScenarioTextRecord texts{};
    MapHeaderRecord header{};
    CountrySetupRecord countries[SCENARIO_SETUP_COUNT]{};
    RuleSetRecord rules{};
    // The trailing parentheses zero every element. The tests rely on this, because memory the
    // reader doesn't touch must not hold stray values.
    std::unique_ptr<ScenarioHexRecord[]> hexes{new ScenarioHexRecord[MAP_MAX_HEXES]()};
    std::unique_ptr<PlaceNameRecord[]> places{new PlaceNameRecord[PLACE_NAME_SLOTS]()};
    // One initializer stands here for each list, nine in all. If SCENARIO_TROOP_LISTS grew without
    // another entry, the added pointers would be null and the constructor would pass null to the
    // request.
    std::unique_ptr<TroopRecord[]> troops[SCENARIO_TROOP_LISTS] = {
        std::unique_ptr<TroopRecord[]>(new TroopRecord[TROOP_SLOTS]()), std::unique_ptr<TroopRecord[]>(new TroopRecord[TROOP_SLOTS]()),
        std::unique_ptr<TroopRecord[]>(new TroopRecord[TROOP_SLOTS]()), std::unique_ptr<TroopRecord[]>(new TroopRecord[TROOP_SLOTS]()),
        std::unique_ptr<TroopRecord[]>(new TroopRecord[TROOP_SLOTS]()), std::unique_ptr<TroopRecord[]>(new TroopRecord[TROOP_SLOTS]()),
        std::unique_ptr<TroopRecord[]>(new TroopRecord[TROOP_SLOTS]()), std::unique_ptr<TroopRecord[]>(new TroopRecord[TROOP_SLOTS]()),
        std::unique_ptr<TroopRecord[]>(new TroopRecord[TROOP_SLOTS]())};
    ProductionTypeRecord productionTypes[SCENARIO_SETUP_COUNT]{};
    // This is handed over as a vector rather than a fixed array, so its length is part of what
    // comes back: the round trip compares size and content together.
    std::vector<uint8_t> tenBytes;
};

// Compares raw storage, padding included, so it suits only plain records without pointers. A
// difference in a field that no test names still shows up.
template <typename Record>
bool SameBytes(const Record& a, const Record& b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}

void Fill(void* record, size_t size, int seed)
{
    // Each byte is (index * 7 + seed * 13) % 251 + 1, which gives 1 to 251 and never 0. A text
    // therefore can't end early, and a zero read back means that the byte wasn't delivered. With
    // seed 3 the bytes start at 40, then 47. Neighbouring seeds give shifted patterns, so swapped
    // records don't compare equal. Seeds must not be negative, as they are converted to size_t.
    uint8_t* bytes = static_cast<uint8_t*>(record);
    for (size_t index = 0; index < size; ++index)
        bytes[index] = static_cast<uint8_t>((index * 7 + static_cast<size_t>(seed) * 13) % 251 + 1);
}

// Every text of a record keeps its terminator.
void Terminate(char* text, size_t size)
{
    // The size is that of the whole array, not of the text in it, and must be at least 1: with 0
    // the index would wrap around.
    text[size - 1] = '\0';
}

// Adds one fully populated image to the base fixture. The round trip test expects it back
// unchanged, and the short record test cuts its records down to see which values disappear.
class ScenarioFileTest : public ScenarioTest {
protected:
    // A scenario whose every section holds distinct bytes the reader must give back unchanged.
    ScenarioImage MakeFullScenario()
    {
        ScenarioImage image = MakeScenario();
        // The field number doubles as the seed, so two texts of equal size that changed places
        // would be noticed.
        for (int field = 0; field < ScenarioTextRecord::FIELD_COUNT; ++field) {
            Fill(image.texts.Field(field), static_cast<size_t>(ScenarioTextRecord::FIELD_SIZES[field]), field);
            Terminate(image.texts.Field(field), static_cast<size_t>(ScenarioTextRecord::FIELD_SIZES[field]));
        }
        // These two bytes are set to nonzero values so that a read can tell a stored value from a
        // cleared one. ShortStoredRecordsLeaveTheirTailZero depends on the debriefing flag being 1
        // here.
        image.texts.bytes[ScenarioTextRecord::DEBRIEFING_FLAG] = 1;
        image.texts.bytes[ScenarioTextRecord::RESULT_LAYOUT] = 2;
        Fill(image.header.kept, sizeof image.header.kept, 3);
        Fill(image.header.comment, sizeof image.header.comment, 4);
        Terminate(image.header.comment, sizeof image.header.comment);
        // Zero must survive at version 4, whereas the migration of older versions turns it into 1.
        image.header.buildingIncome = 0;
        // The cycle is split over two bytes, low first: 1 * 256 + 4 = 260. Both halves are
        // nonzero, so the short record test can see the high byte vanish while the low one stays.
        image.header.dayNightCycleLow = 4;
        image.header.dayNightCycleHigh = 1;
        image.header.difficulty = 3;
        // The first three countries keep the setup from MakeScenario. From country 3 on, whole
        // records are overwritten, so both texts need their terminators put back afterwards.
        for (int country = 3; country < SCENARIO_SETUP_COUNT; ++country) {
            Fill(&image.countries[country], sizeof image.countries[country], country);
            Terminate(image.countries[country].name, sizeof image.countries[country].name);
            Terminate(image.countries[country].anthemFile, sizeof image.countries[country].anthemFile);
        }
        Fill(image.rules.options, sizeof image.rules.options, 9);
        // The value is cut to 16 bits, but multiplying by an odd number keeps 65536 consecutive
        // indexes distinct even after wrapping, so a hex record that lands in the wrong place is
        // noticed.
        for (size_t index = 0; index < image.hexes.size(); ++index)
            image.hexes[index].buildingMissileId = static_cast<uint16_t>(index * 3);
        Hex(image, 5, 5).edgeKinds[1] = 0x23;
        Hex(image, 5, 5).mineKind = 2;
        Hex(image, 5, 5).flag0 = 1;
        PlaceNameRecord bay{};
        strcpy(bay.name, "湾");
        bay.col = 9;
        bay.row = 7;
        image.placeNames.push_back(bay);
        AddTroop(image, 8, 2, FW_SUBMARINE, 9, 6).experience = 700;
        image.troops[0][1].fuel = 33;
        image.troops[0][1].myUnitId = 0x1122334455667788ull;
        // The vector must be sized before the loop writes to its elements. Seeds from 20 upwards
        // keep these patterns apart from those of the country records.
        image.productionTypes.resize(SCENARIO_SETUP_COUNT);
        for (int country = 0; country < SCENARIO_SETUP_COUNT; ++country) {
            Fill(&image.productionTypes[static_cast<size_t>(country)], sizeof(ProductionTypeRecord), 20 + country);
            Terminate(image.productionTypes[static_cast<size_t>(country)].name, 34);
        }
        image.tenByteRecords.resize(3 * SCENARIO_TEN_BYTE_SIZE);
        Fill(image.tenByteRecords.data(), image.tenByteRecords.size(), 30);
        // The two pictures differ in length as well as content, so returning the wrong one, or
        // leaving old bytes behind the shorter one, fails the comparison.
        image.pictures[0] = {'B', 'M', 1, 2, 3};
        image.pictures[1] = {'B', 'M', 9};
        return image;
    }
};

TEST_F(ScenarioFileTest, EverySectionComesBackAsWritten)
{
    ScenarioImage image = MakeFullScenario();
    std::vector<uint8_t> bytes = WriteScenarioImage(image);
    // The reader writes through the pointers in this request, so the object has to stay alive and
    // in place while the reader is used.
    auto full = std::make_unique<FullRequest>();
    ScenarioFileReader reader(full->request);
    ASSERT_TRUE(reader.ReadFromMemory(bytes.data(), bytes.size())) << reader.GetError();

    EXPECT_EQ(reader.GetVersion(), 4);
    EXPECT_TRUE(SameBytes(full->texts, image.texts));
    EXPECT_TRUE(SameBytes(full->header, image.header));
    for (int country = 0; country < SCENARIO_SETUP_COUNT; ++country)
        EXPECT_TRUE(SameBytes(full->countries[country], image.countries[country])) << country;
    EXPECT_TRUE(SameBytes(full->rules, image.rules));
    EXPECT_EQ(reader.GetRequest().hexCount, SCENARIO_WIDTH * SCENARIO_HEIGHT);
    // Only as many records as the image holds are compared; the destination has room for
    // MAP_MAX_HEXES.
    EXPECT_EQ(memcmp(full->hexes.get(), image.hexes.data(), image.hexes.size() * sizeof(ScenarioHexRecord)), 0);
    EXPECT_EQ(memcmp(full->places.get(), image.placeNames.data(), image.placeNames.size() * sizeof(PlaceNameRecord)), 0);
    for (int list = 0; list < SCENARIO_TROOP_LISTS; ++list) {
        for (size_t slot = 0; slot < image.troops[list].size(); ++slot) {
            // A copy is adjusted because the reader replaces the stored troop number: slot 0 must
            // come back as 1 and slot 1 as 2, whatever the image held.
            TroopRecord expected = image.troops[list][slot];
            expected.troopNumber = static_cast<uint16_t>(slot + 1);   // numbered by position
            EXPECT_TRUE(SameBytes(full->troops[list][slot], expected)) << list << "," << slot;
        }
    }
    for (int country = 0; country < SCENARIO_SETUP_COUNT; ++country)
        EXPECT_TRUE(SameBytes(full->productionTypes[country], image.productionTypes[static_cast<size_t>(country)]));
    EXPECT_EQ(full->tenBytes, image.tenByteRecords);

    // The pictures aren't part of the request and are fetched by separate calls. The same vector
    // serves both, so the second call must replace the five bytes of the first with its own three,
    // not append to them.
    std::vector<uint8_t> picture;
    EXPECT_TRUE(ReadScenarioBriefingPicture(bytes.data(), bytes.size(), picture));
    EXPECT_EQ(picture, image.pictures[0]);
    EXPECT_TRUE(ReadScenarioSection(WriteFile(bytes).c_str(), SS_RESULT_PICTURE, picture));
    EXPECT_EQ(picture, image.pictures[1]);

    // The file reader reads the same as the memory reader.
    auto fromFile = std::make_unique<FullRequest>();
    // A second, separately zeroed destination is used, so data left by the memory read can't make
    // the file read look right.
    ScenarioFileReader fileReader(fromFile->request);
    ASSERT_TRUE(fileReader.Read(WriteFile(bytes).c_str()));
    EXPECT_TRUE(SameBytes(fromFile->texts, full->texts));
    EXPECT_EQ(memcmp(fromFile->troops[0].get(), full->troops[0].get(), TROOP_SLOTS * sizeof(TroopRecord)), 0);
}

TEST_F(ScenarioFileTest, OlderVersionsAreMigrated)
{
    // Preset 0 is the one that version 1 countries are given. Its shares add up to 100, and the
    // air share of 40 differs from the 1 stored in the image below.
    CompositionPresetRecord& preset = *game().FindCompositionPreset(0);
    preset.airShare = 40;
    preset.landShare = 45;
    preset.seaShare = 15;
    // Each row gives the values expected after loading. Version 1 takes the composition from
    // preset 0, versions below 3 get rule preset 200, and versions below 4 get building income 1.
    // A version 2 file thus keeps composition preset 9 and share 1, but ends with rule preset 200
    // and income 1.
    struct Case {
        int version;
        bool compositionFromPreset;
        int presetNumber;
        int buildingIncome;
    } cases[] = {{1, true, 200, 1}, {2, false, 200, 1}, {3, false, 30, 1}, {4, false, 30, 0}};
    for (const Case& c : cases) {
        ScenarioImage image = MakeScenario();
        image.version = c.version;
        // The stored values differ from every migrated one (0 against 1, 30 against 200, 9 against
        // 0, 1 against 40), so each check shows whether its own migration step ran.
        image.header.buildingIncome = 0;
        image.rules.presetNumber = 30;
        image.countries[0].compositionPreset = 9;
        image.countries[0].compositionShares[0] = 1;
        std::vector<uint8_t> bytes = WriteScenarioImage(image);
        auto full = std::make_unique<FullRequest>();
        // The version 1 step looks up the preset through this pointer. Without it that step leaves
        // the countries as stored, as the last part of this test shows.
        full->request.game = &game();
        ScenarioFileReader reader(full->request);
        ASSERT_TRUE(reader.ReadFromMemory(bytes.data(), bytes.size())) << c.version;
        EXPECT_EQ(reader.GetVersion(), c.version);
        EXPECT_EQ(full->countries[0].compositionPreset, c.compositionFromPreset ? 0 : 9) << c.version;
        EXPECT_EQ(full->countries[0].compositionShares[0], c.compositionFromPreset ? 40 : 1) << c.version;
        EXPECT_EQ(full->rules.presetNumber, c.presetNumber) << c.version;
        EXPECT_EQ(full->header.buildingIncome, c.buildingIncome) << c.version;
    }

    // The preset comes from the game the request names, not from the game in play (now the second one);
    // without one the countries stay as stored.
    FixtureGame second;
    // Creating the second fixture makes its game the current one. If that stopped being so, the
    // checks below couldn't tell the named game from the current one.
    ASSERT_EQ(GetGame(), &second.game);
    // With 70 here and 40 in the first game, a lookup in the wrong game gives a recognizable
    // result.
    second.game.FindCompositionPreset(0)->airShare = 70;
    ScenarioImage image = MakeScenario();
    image.version = 1;
    image.countries[0].compositionPreset = 9;
    image.countries[0].compositionShares[0] = 1;
    std::vector<uint8_t> bytes = WriteScenarioImage(image);
    // The cast gives both list elements the same type, which the braced list needs. The named game
    // must yield its share of 40, and null must leave the stored 1.
    for (VRHCGame* named : {&game(), static_cast<VRHCGame*>(nullptr)}) {
        auto full = std::make_unique<FullRequest>();
        full->request.game = named;
        ScenarioFileReader reader(full->request);
        ASSERT_TRUE(reader.ReadFromMemory(bytes.data(), bytes.size()));
        EXPECT_EQ(full->countries[0].compositionShares[0], named ? 40 : 1);
    }
}

TEST_F(ScenarioFileTest, ShortStoredRecordsLeaveTheirTailZero)
{
    ScenarioImage image = MakeFullScenario();
    // These fields get nonzero values and lie past the sizes set below, so a zero after reading
    // proves that the tail was cleared and not taken from the next record.
    image.texts.bytes[ScenarioTextRecord::BRIEFING_LAYOUT] = 2;
    image.troops[0][0].memberLimit = 7;   // at 144, past the stored 100 bytes
    image.placeNames[0].targetFlag = 1;
    Hex(image, 0, 0).temporaryBridge = 3;
    // Each size is chosen to cut between two fields checked below: one just inside the stored part
    // that must survive, and one beyond it that must read as zero.
    image.storedSizes[SS_TEXTS] = ScenarioTextRecord::TEXT_BYTES;
    // Keeps the low byte of the day and night cycle and drops the high one, so 260 comes back as
    // 4.
    image.storedSizes[SS_MAP_HEADER] = 584;
    image.storedSizes[SS_COUNTRIES] = 328;
    // The last of the 40 stored bytes is options[38]; options[39] is the first one lost.
    image.storedSizes[SS_RULES] = 40;
    image.storedSizes[SS_HEXES] = 20;
    image.storedSizes[SS_PLACE_NAMES] = 36;
    image.storedSizes[SS_TROOPS_FIRST] = 100;
    image.storedSizes[SS_PRODUCTION_TYPES] = PRODUCTION_TYPE_SIZE + 6;   // longer: only the record is read
    std::vector<uint8_t> bytes = WriteScenarioImage(image);
    auto full = std::make_unique<FullRequest>();
    ScenarioFileReader reader(full->request);
    ASSERT_TRUE(reader.ReadFromMemory(bytes.data(), bytes.size())) << reader.GetError();

    EXPECT_EQ(memcmp(full->texts.bytes, image.texts.bytes, ScenarioTextRecord::TEXT_BYTES), 0);
    EXPECT_EQ(full->texts.bytes[ScenarioTextRecord::DEBRIEFING_FLAG], 0);
    EXPECT_EQ(full->texts.bytes[ScenarioTextRecord::BRIEFING_LAYOUT], 0);
    EXPECT_EQ(full->header.dayNightCycleLow, 4);
    EXPECT_EQ(full->header.dayNightCycleHigh, 0);
    // The unary plus passes a promoted copy of the value. The check macros take their arguments by
    // reference, which a packed record field may not allow.
    EXPECT_EQ(+(full->header.width), SCENARIO_WIDTH);
    EXPECT_EQ(full->countries[3].compositionPreset, 0);
    EXPECT_EQ(+(full->countries[3].fundsCap), +(image.countries[3].fundsCap));
    EXPECT_EQ(full->rules.options[38], image.rules.options[38]);
    EXPECT_EQ(full->rules.options[39], 0);
    EXPECT_EQ(full->hexes[0].temporaryBridge, 0);
    // This is the hex at column 1, row 1. It comes out right only if the reader advances by the
    // stored 20 bytes in the file but by the full record size in memory.
    EXPECT_EQ(+(full->hexes[SCENARIO_WIDTH + 1].buildingMissileId), +(image.hexes[SCENARIO_WIDTH + 1].buildingMissileId));
    EXPECT_EQ(full->places[0].targetFlag, 0);
    EXPECT_EQ(+(full->troops[0][0].memberLimit), 0);
    // Likewise for the second troop: its source starts 100 bytes after the first, its destination
    // a whole TroopRecord later.
    EXPECT_EQ(+(full->troops[0][1].col), 3);
    // Six extra bytes follow each stored record. If they weren't skipped, record 7 would be read 7
    // * 6 = 42 bytes too early.
    EXPECT_TRUE(SameBytes(full->productionTypes[7], image.productionTypes[7]));
}

TEST_F(ScenarioFileTest, CarriedWeaponsComeBackWithTheirFiles)
{
    // The two versions differ in the description: it is carried from version 4 on, so version 3
    // must leave no description file.
    for (int version : {3, 4}) {
        // Removes the weapons and files of the previous pass. Otherwise the catalogue would still
        // hold an armament and the count of 1 below would fail.
        game().ClearCarriedWeapons();
        CarriedWeaponsImage carried;
        ArmamentRecord gun{};
        strcpy(gun.name, "試作砲");
        strcpy(gun.subName, "改");
        gun.range = 3;
        carried.armaments.push_back(gun);
        CarriedWeaponImage entry;
        entry.weapon = fixture.Weapon(FW_TANK);
        entry.weapon.id = 5003;
        strcpy(entry.weapon.name, "試作戦車");
        entry.weapon.pictureId = 20001;
        entry.weapon.descriptionId = 20001;
        // The copied tank brings its own slots. They are cleared so that only the three named
        // below are looked up, with slot 1 left nameless.
        memset(entry.weapon.slots, 0, sizeof entry.weapon.slots);
        // The slots cover the three outcomes of a lookup by name: an armament of the standard
        // catalogue, the one carried in this block, which also needs its second name, and one that
        // doesn't exist.
        strcpy(entry.weapon.slots[0].name, "戦車砲");
        strcpy(entry.weapon.slots[2].name, "試作砲");
        strcpy(entry.weapon.slots[2].subName, "改");
        strcpy(entry.weapon.slots[3].name, "存在しない砲");
        entry.picture = {'B', 'M', 7};
        entry.hasAnimation = true;
        entry.animation.kind = 5;
        entry.animation.pictureNumber = 20002;
        entry.animationData = {1, 2, 3, 4};
        entry.description = {'x', 'y'};
        carried.weapons.push_back(entry);
        carried.icons.push_back({3, 20007, {'I', 'C'}});   // mini 16
        std::vector<uint8_t> block = WriteCarriedWeaponsBlock(carried, version);
        // Drops boxes recorded earlier, so those counted below come from this read alone.
        MessageBoxScript::ClearTaken();

        std::string error;
        ASSERT_TRUE(game().ReadCarriedWeaponsFromMemory(block.data(), block.size(), version, error)) << error;
        ASSERT_EQ(game().catalogue.armaments[CR_CARRIED].size(), 1u);
        EXPECT_TRUE(SameBytes(*game().GetArmament(ARMAMENT_CARRIED_FIRST), gun));
        const WeaponRecord* weapon = game().GetWeapon(5003);
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(+(weapon->slots[0].armamentId), FA_CANNON);          // found again by its name
        EXPECT_EQ(+(weapon->slots[2].armamentId), ARMAMENT_CARRIED_FIRST);
        EXPECT_EQ(+(weapon->slots[3].armamentId), 0);                   // and the box says which one is missing
        std::vector<MessageBoxRecord> boxes = Boxes();
        // Exactly one box: the two matched slots and the nameless slot 1 raise none.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "一致する武装がみつかりませんでした。\n存在しない砲 ");
        EXPECT_EQ(boxes[0].caption, "試作戦車");
        // The picture is filed under the weapon's id, 5003 padded to five digits, although
        // pictureId was 20001 in the block. The animation and the description use their own
        // numbers.
        EXPECT_EQ(dir.Read("unit\\g05003.bmp"), "BM\x07");
        EXPECT_EQ(dir.Read("cv\\g20002.dat"), std::string("\x01\x02\x03\x04"));
        EXPECT_EQ(dir.Read("unit\\gmi20007_16.bmp"), "IC");
        EXPECT_EQ(dir.Read("unit\\gdc20001.txt"), version > 3 ? "xy" : "");
        std::string description;
        weapon->LoadDescription(description);   // read back under the name it was written with
        EXPECT_EQ(description, version > 3 ? "xy" : "");
    }
    // Clearing has to undo the files as well as the catalogue entries, or a later scenario could
    // pick up pictures of weapons it doesn't carry.
    game().ClearCarriedWeapons();
    EXPECT_EQ(game().GetWeapon(5003), nullptr);
    EXPECT_EQ(game().GetArmament(ARMAMENT_CARRIED_FIRST), nullptr);
    EXPECT_EQ(dir.Read("unit\\g05003.bmp"), "");
    EXPECT_EQ(dir.Read("unit\\gmi20007_16.bmp"), "");
}

TEST_F(ScenarioFileTest, ACarriedIdAlreadyInUseNamesTheNewerWeapon)
{
    // A campaign's next map may carry a weapon of the pool's carried range again.
    game().ClearCarriedWeapons();
    CarriedWeaponsImage carried;
    CarriedWeaponImage entry;
    entry.weapon = fixture.Weapon(FW_TANK);
    entry.weapon.id = 5003;
    strcpy(entry.weapon.name, "旧型");
    carried.weapons.push_back(entry);
    // The first block is written before the rename, so the two blocks hold the same id with
    // different names.
    std::vector<uint8_t> first = WriteCarriedWeaponsBlock(carried, 4);
    strcpy(carried.weapons[0].weapon.name, "新型");
    std::vector<uint8_t> second = WriteCarriedWeaponsBlock(carried, 4);

    std::string error;
    ASSERT_TRUE(game().ReadCarriedWeaponsFromMemory(first.data(), first.size(), 4, error)) << error;
    ASSERT_TRUE(game().ReadCarriedWeaponsFromMemory(second.data(), second.size(), 4, error)) << error;
    // The older weapon isn't replaced: both stay in the list, and the lookup by id returns the one
    // added last.
    EXPECT_EQ(game().catalogue.weapons[CR_CARRIED].size(), 2u);
    EXPECT_STREQ(game().GetWeapon(5003)->name, "新型");

    // Twice in one block is still a damaged block, and it leaves the range as it was.
    carried.weapons.push_back(carried.weapons[0]);
    // A repeated id is accepted across blocks but refused within one. The refused block adds
    // nothing, so the count stays at 2 instead of rising to 3 or 4.
    std::vector<uint8_t> twice = WriteCarriedWeaponsBlock(carried, 4);
    EXPECT_FALSE(game().ReadCarriedWeaponsFromMemory(twice.data(), twice.size(), 4, error));
    EXPECT_EQ(game().catalogue.weapons[CR_CARRIED].size(), 2u);
    game().ClearCarriedWeapons();
}

// ---- the text form ----

std::string Utf8(const char8_t* text)
{
    // From C++20 on, char8_t is a type of its own that std::string doesn't take. The cast changes
    // only the type; the bytes stay UTF-8.
    return reinterpret_cast<const char*>(text);
}

TEST_F(ScenarioFileTest, TheTextFormDescribesAWholeMap)
{
    // In a raw literal the \n in the comment line stays a backslash and an n. The parser turns it
    // into the carriage return and line feed expected below.
    std::string description = Utf8(u8R"(# a small map
[map]
name 演習場
comment 一行目\n二行目
size 4 3
turn-limit 20
day-night 300
[texts]
field 1 初陣
debriefing 1
[rules]
preset 200
option 17 1
[country 0]
name 青軍
control person
alliance 2
troop-limit 50
funds 3000
[country 1]
name 赤軍
control computer
[terrain]
0 0 6 3
0 20 0 3
0 0 0 4
[territory]
0 0 1 -
0 0 1 -
- - - -
[hex 1 1]
building-owner 0
road 0 3
[place 1]
name 首都
at 1 1
target 1
[troop 0 0]
weapon 5
at 3 0
members 1
[troop 0 1]
weapon 1
at 3 0
members 10
aboard 0
)");
    ScenarioImage image;
    std::string error;
    ASSERT_TRUE(ParseMapDescription(description, dir.Path(), image, error)) << error;
    // The description is UTF-8, but the records hold code page 932, so these plain literals match
    // only when the compiler encodes them in that code page.
    EXPECT_STREQ(image.header.mapName, "演習場");
    EXPECT_STREQ(image.header.comment, "一行目\r\n二行目");
    // 300 = 1 * 256 + 44, so the low byte is 44 and the high byte 1.
    EXPECT_EQ(image.header.dayNightCycleLow, 300 & 0xFF);
    EXPECT_EQ(image.header.dayNightCycleHigh, 1);
    EXPECT_STREQ(image.texts.Field(1), "初陣");
    EXPECT_EQ(image.rules.options[17], 1);
    // The text names a country by number and the record stores it as a bit: 2 becomes 4.
    EXPECT_EQ(image.countries[0].allianceMask, 1 << 2);
    EXPECT_EQ(image.countries[1].control, CC_COMPUTER);
    EXPECT_EQ(Hex(image, 3, 1).terrainId, 3);
    // Owners are stored as country number plus one, which leaves 0 for unowned. The 1 in the text
    // becomes 2, the dash becomes 0, and building owner 0 becomes 1.
    EXPECT_EQ(Hex(image, 2, 0).territoryOwner, 2);
    EXPECT_EQ(Hex(image, 3, 0).territoryOwner, 0);
    EXPECT_EQ(Hex(image, 1, 1).buildingOwner, 1);
    // Each listed direction sets one bit: 0 and 3 give 1 + 8 = 9.
    EXPECT_EQ(Hex(image, 1, 1).roadMask, 1 << 0 | 1 << 3);
    ASSERT_EQ(image.troops[0].size(), 2u);
    // The single line "aboard 0" has to fill both ends of the link: the passenger gets its flag
    // and its carrier's slot plus one, and the carrier lists the passenger in slot 1 as 2.
    EXPECT_TRUE(image.troops[0][1].HasFlag(TF_BOARDED));
    EXPECT_EQ(+(image.troops[0][1].carrierSlot), 1);
    int country = 0;
    EXPECT_EQ(image.troops[0][0].GetCarriedTroop(0, country), 2);

    // And the game plays what it describes.
    ASSERT_TRUE(Load(image)) << game().GetLastLoadError();
    EXPECT_STREQ(game().countryTables.countries[0].name, "青軍");
    EXPECT_EQ(game().GetTroop(0, 1)->carrierCountry, 1);
    ASSERT_EQ(game().map.buildings.size(), 2u);   // the unowned city at (2,0), then country 0's capital
    EXPECT_EQ(game().map.buildings[1].owner, 1);
}

TEST_F(ScenarioFileTest, TheTextFormNamesTheLineOfAMistake)
{
    struct Case {
        const char8_t* text;
        const char* error;
    } cases[] = {
        {u8"[map]\nsize 4 3\nwidth 5\n", "line 3: unknown key 'width' in [map]"},
        {u8"[map]\nsize 300 3\n", "line 2: '300' is outside 1..256"},
        {u8"[map]\nsize 4 3\n[terrain]\n0 0 0\n", "line 4: a row holds 4 values"},
        {u8"[troop 0 0]\n", "line 1: the map has no 'size'"},
        {u8"[map]\nsize 4 3\n[country 8]\n", "line 3: '8' is outside 0..7"},
        {u8"[map]\nsize 4 3\n[country 0]\ncontrol robot\n", "line 4: control is none, person or computer"},
        {u8"[map]\nsize 4 3\n[troop 0 0]\naboard 3\n", "line 4: no carrier in slot 3"},
        {u8"[map]\nsize 4 3\n[troop 0 0]\nweapon 1\n[troop 0 2]\nmembers 1\n[troop 1 1]\nweapon 1\n",
         "line 3: [troop 0 0] has no members: give 'members'"},
        {u8"[map]\nsize 4 3\n[troop 0 2]\nmembers 1\n[troop 1 1]\nmembers 0\n",
         "line 5: [troop 1 1] has no members: give 'members'"},
        {u8"[map]\nsize 4 3\n[troop 0 0]\nmembers 11\n", "line 4: '11' is outside 0..10"},
        {u8"[map]\nname \xF0\x9F\x98\x80\n", "line 2: the text is not UTF-8 that code page 932 can hold"},
    };
    for (const Case& c : cases) {
        // A fresh image for each case keeps the size set by one description from reaching the
        // next, which matters for the case that expects "no 'size'".
        ScenarioImage image;
        std::string error;
        EXPECT_FALSE(ParseMapDescription(Utf8(c.text), "", image, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// The tool itself, run as the data set's build runs it.
TEST_F(ScenarioFileTest, MapwriteMakesMapsAndCampaigns)
{
    // The tool is expected in the directory of the running test program. Keeping everything up to
    // and including the last backslash and adding the name gives its path, whatever the current
    // directory is.
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string tool = self;
    tool = tool.substr(0, tool.find_last_of('\\') + 1) + "mapwrite.exe";
    dir.Write("first.txt", Utf8(u8"[map]\nname 第一\nsize 3 2\n[country 0]\ncontrol person\n"));
    // The campaign lists the same map twice, which allows the comparison of entry sizes at the
    // end.
    dir.Write("campaign.txt", Utf8(u8"[campaign]\ntext 0 42 戦役\ndivisor 3\nmap first.txt\nmap first.txt\n"));
    auto run = [&](const std::string& input, const std::string& output) {
        // All three paths are quoted because any of them may contain spaces. CreateProcessA takes
        // a writable command line, hence a std::string and its data().
        std::string command = "\"" + tool + "\" \"" + dir.File(input.c_str()) + "\" \"" + dir.File(output.c_str()) + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // -1 means that the tool didn't start at all, which keeps it apart from the exit codes 0
        // and 1.
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return -1;
        DWORD code = 1;
        // Waits for at most 60 seconds. A tool that hangs is ended and code keeps its initial 1,
        // so the run counts as failed instead of blocking the tests.
        if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &code);
        else
            TerminateProcess(process.hProcess, 1);
        // CreateProcessA returns two handles, and both have to be closed on either outcome.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return static_cast<int>(code);
    };
    ASSERT_EQ(run("first.txt", "first.dxm"), 0);
    ASSERT_EQ(run("campaign.txt", "war.dxc"), 0);
    // A missing input must give a failing exit code. The two runs before it have already shown
    // that the tool can be started.
    EXPECT_NE(run("missing.txt", "none.dxm"), 0);

    ASSERT_TRUE(game().LoadMapFile(dir.File("first.dxm").c_str())) << game().GetLastLoadError();
    EXPECT_STREQ(game().map.header.mapName, "第一");
    ASSERT_TRUE(game().StartCampaign(dir.File("war.dxc").c_str())) << game().GetLastLoadError();
    // Text 0 of the campaign description is read from the start of the state record, again in code
    // page 932.
    EXPECT_STREQ(reinterpret_cast<const char*>(game().campaign.state.record), "戦役");
    EXPECT_EQ(game().GetCampaignExperienceDivisor(), 3);
    // Both entries come from first.txt, so their stored sizes must agree.
    EXPECT_EQ(GetCampaignEntrySize(dir.File("war.dxc").c_str(), 1), GetCampaignEntrySize(dir.File("war.dxc").c_str(), 0));
}

} // namespace
