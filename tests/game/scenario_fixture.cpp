// The shared fixture of the map, scenario, campaign and preparation tests (scenario_fixture.h).
#include "scenario_fixture.h"
#include <cstring>
#include <fstream>

namespace {

// Builds the surroundings of a map test and the sample image it loads. The constructor points the
// game at a temporary program folder, starts the scripted message boxes and fills in the terrain
// table. MakeScenario assembles an image in memory with AddTroop, WriteFile puts bytes where the
// game's own loader can read them, and ExpectClearedMap inspects the game after a refused load.
// Names go through CopyName, which zeroes the whole field and copies at most size - 1 bytes, so a
// text that is cut still ends with a zero; size must be at least 1.
void CopyName(char* field, size_t size, const char* text)
{
    memset(field, 0, size);
    strncpy(field, text, size - 1);
}

} // namespace

ScenarioTest::ScenarioTest()
{
    OverrideProgramFolder(dir.Path());
    for (const char* folder : {"unit", "cv", "bgm"})
        CreateDirectoryA(dir.File(folder).c_str(), nullptr);
    MessageBoxScript::Begin(IDOK);

    // The kinds of the terrain-kind table that the map load reads.
    struct Kind {
        int terrain;
        int kind;
    };
    for (Kind kind : {Kind{FT_FOREST, 0}, Kind{FT_SEA, 6}, Kind{FT_SHALLOWS, 5}, Kind{FT_ROAD, 9}, Kind{FT_RIVER, 1},
                      Kind{FT_RIVER_NARROW, 2}, Kind{FT_RIVER_WIDE, 3}, Kind{ST_PILLBOX, 7}, Kind{FT_BRIDGE_BUILDING, 20},
                      Kind{FT_BRIDGE, 10}, Kind{ST_CAPITAL, 12}, Kind{ST_LARGE_CITY, 13}})
        fixture.Terrain(kind.terrain).kind = static_cast<uint8_t>(kind.kind);
    // Each terrain gets a picture number of its own, 100 plus its id, so the capital (20) has
    // picture 120.
    for (int terrain = 0; terrain < FT_COUNT; ++terrain)
        fixture.Terrain(terrain).picture = static_cast<uint16_t>(100 + terrain);
    TerrainRecord& capital = fixture.Terrain(ST_CAPITAL);
    capital.durability = 60;
    capital.occupationPoints = 20;
    capital.income = 300;
    TerrainRecord& largeCity = fixture.Terrain(ST_LARGE_CITY);
    largeCity.durability = 50;
    largeCity.occupationPoints = 15;
    fixture.Terrain(ST_PILLBOX).durability = 12;
    fixture.Terrain(FT_BRIDGE).durability = 25;
    // The array counts from zero and the special terrain numbers from one, so number 2 lives in
    // element 1.
    game().catalogue.specialTerrainIndices[1] = ST_LARGE_CITY;
    // The trailing parentheses zero the records, so the pool starts with TROOP_SLOTS blank
    // entries.
    game().campaign.pool.reset(new TroopRecord[TROOP_SLOTS]());
}

// This body runs before the members are destroyed, so the temporary folder still exists while the
// game is turned away from it.
ScenarioTest::~ScenarioTest()
{
    MessageBoxScript::End();
    OverrideProgramFolder("");
}

// Slots skipped on the way to a higher one are filled with default records. A slot that is already
// taken is blanked first, so nothing of its former troop remains. A weapon id the catalogue does
// not know leaves the name blank but is still stored.
TroopRecord& ScenarioTest::AddTroop(ScenarioImage& image, int country, int slot, int weaponId, int col, int row)
{
    std::vector<TroopRecord>& list = image.troops[country];
    if (list.size() <= static_cast<size_t>(slot))
        list.resize(static_cast<size_t>(slot) + 1);
    TroopRecord& troop = list[static_cast<size_t>(slot)];
    troop = TroopRecord{};
    troop.SetStatus(1);
    troop.weaponId = static_cast<uint16_t>(weaponId);
    if (const WeaponRecord* weapon = game().GetWeapon(weaponId))
        CopyName(troop.name, sizeof troop.name, weapon->name);
    troop.col = static_cast<uint8_t>(col);
    troop.row = static_cast<uint8_t>(row);
    troop.members[0] = 1;
    return troop;
}

ScenarioImage ScenarioTest::MakeScenario()
{
    ScenarioImage image;
    image.header.width = SCENARIO_WIDTH;
    image.header.height = SCENARIO_HEIGHT;
    image.header.buildingIncome = 1;
    image.header.turnLimit = 30;
    CopyName(image.header.mapName, sizeof image.header.mapName, "演習場");
    CopyName(image.texts.Field(0), ScenarioTextRecord::FIELD_SIZES[0], "作戦");
    image.rules.presetNumber = 200;
    image.rules.options[17] = 1;
    // Rows follow one another, and Hex finds a cell as col + row * width, so the header width must
    // be set before this: (3,1) is element 13 of 80.
    image.hexes.assign(SCENARIO_WIDTH * SCENARIO_HEIGHT, ScenarioHexRecord{});
    for (int row = 0; row < SCENARIO_HEIGHT; ++row) {
        for (int col = 0; col < SCENARIO_WIDTH; ++col) {
            ScenarioHexRecord& hex = Hex(image, col, row);
            hex.terrainId = col >= 8 ? FT_SEA : FT_PLAINS;
            // Owners count from one, with 0 for nobody. Columns 0 to 3 belong to owner 1 and
            // columns 4 to 7 to owner 2, but only in rows 0 to 3: (6,1) gives 2, (6,5) gives 0.
            hex.territoryOwner = col <= 3 ? 1 : col <= 7 && row < 4 ? 2 : 0;
        }
    }
    struct Site {
        int terrain;
        int owner;
        int col;
        int row;
    };
    // An owner is the country index plus one, so the capital of owner 3 at (4,6) is that of
    // country 2. It stands on a hex that no country holds as territory.
    for (Site site : {Site{ST_CAPITAL, 1, 1, 1}, Site{FT_CITY, 1, 3, 1}, Site{FT_CITY, 2, 6, 1}, Site{ST_CAPITAL, 3, 4, 6}}) {
        Hex(image, site.col, site.row).terrainId = static_cast<uint8_t>(site.terrain);
        Hex(image, site.col, site.row).buildingOwner = static_cast<uint8_t>(site.owner);
    }
    Hex(image, 2, 5).terrainId = ST_PILLBOX;

    const char* names[3] = {"青軍", "赤軍", "緑軍"};
    for (int country = 0; country < 3; ++country) {
        CountrySetupRecord& setup = image.countries[country];
        CopyName(setup.name, sizeof setup.name, names[country]);
        setup.troopLimit = 100;
        setup.funds = 5000;
        setup.fundsCap = 100000;
    }
    image.countries[0].control = CC_PERSON;
    image.countries[1].control = CC_COMPUTER;
    image.countries[2].control = CC_OUT_OF_PLAY;

    PlaceNameRecord capital{};
    CopyName(capital.name, sizeof capital.name, "首都");
    capital.col = 1;
    capital.row = 1;
    capital.targetFlag = 1;
    image.placeNames.push_back(capital);

    AddTroop(image, 0, 0, FW_INFANTRY, 2, 2);
    AddTroop(image, 0, 1, FW_TANK, 3, 3);
    TroopRecord& transport = AddTroop(image, 0, 2, FW_TRANSPORT, 8, 4);
    TroopRecord& passenger = AddTroop(image, 0, 3, FW_INFANTRY, 8, 4);
    transport.SetCarriedTroop(0, 3);
    transport.flags |= TF_CARRYING;
    passenger.flags |= TF_BOARDED;
    // The carrier is named by its slot plus one: the transport in slot 2 is written as 3.
    passenger.carrierSlot = 3;
    AddTroop(image, 0, 4, FW_HEADQUARTERS, 1, 2);
    AddTroop(image, 1, 0, FW_TANK, 6, 2);
    AddTroop(image, 2, 0, FW_INFANTRY, 4, 5);
    return image;
}

std::string ScenarioTest::WriteFile(const std::vector<uint8_t>& bytes, const char* name)
{
    std::string path = dir.File(name);
    // Binary mode keeps bytes equal to a line feed from being widened on Windows. A file of the
    // same name is replaced, and the stream closes on return, so the caller can open the path at
    // once.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Clearing does not mean all zero: the phase must be 1 and the viewpoint COUNTRY_COUNT, one past
// the last country.
void ScenarioTest::ExpectClearedMap()
{
    VRHCGame& g = game();
    TurnStateRecord cleared{};
    cleared.phase = 1;
    cleared.viewpointCountry = COUNTRY_COUNT;
    EXPECT_EQ(memcmp(&g.turn.state, &cleared, sizeof cleared), 0) << "turn state left behind";
    EXPECT_EQ(g.GetMapWidth(), 0);
    EXPECT_EQ(g.GetMapHeight(), 0);
    EXPECT_TRUE(g.map.buildings.empty());
    EXPECT_TRUE(g.map.camps.empty());
    EXPECT_TRUE(g.map.bridges.empty());
    EXPECT_EQ(g.GetPlaceNameCount(), 0);
    EXPECT_TRUE(g.scenario.pictures[0].empty() && g.scenario.pictures[1].empty());
    EXPECT_FALSE(g.HasScenarioText());
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        EXPECT_EQ(g.GetTroopCount(country), 0);
        EXPECT_EQ(g.countryTables.countries[country].control, CC_OUT_OF_PLAY);
        // All slots are searched, not just those below the troop count, since a zero count alone
        // would hide records left in the table. The first find ends the check, to keep one fault
        // from flooding the log.
        for (int slot = 0; slot < TROOP_SLOTS; ++slot) {
            if (g.GetTroop(country, slot)->IsUsed()) {
                ADD_FAILURE() << "troop " << country << "," << slot << " left behind";
                return;
            }
        }
    }
    // The previous map's grids and what the map chose: rules and production types.
    EXPECT_EQ(g.hexBitGrid, nullptr);
    EXPECT_EQ(g.visibilityGrid, nullptr);
    EXPECT_EQ(g.interceptGrid, nullptr);
    EXPECT_EQ(g.ecmGrid, nullptr);
    const RuleSetRecord noRules{};
    EXPECT_EQ(memcmp(&g.rules, &noRules, sizeof noRules), 0);
    const ProductionTypeRecord noType{};
    for (const ProductionTypeRecord& type : g.countryTables.productionTypes)
        EXPECT_EQ(memcmp(&type, &noType, sizeof noType), 0);
    EXPECT_TRUE(g.catalogue.weapons[CR_CARRIED].empty());
    EXPECT_TRUE(g.catalogue.armaments[CR_CARRIED].empty());
    // Emptying the weapon vector is not enough: an index entry other than 0 would still lead an id
    // to a record that is gone.
    for (int id = WEAPON_CARRIED_FIRST; id < WEAPON_USER_FIRST; ++id) {
        if (g.catalogue.weaponIndex[static_cast<size_t>(id)] != 0) {
            ADD_FAILURE() << "carried weapon id " << id << " still indexed";
            return;
        }
    }
}
