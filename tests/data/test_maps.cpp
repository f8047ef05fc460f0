// The generated maps, scenario and campaign: each loads with the program's own loaders against the
// generated master data without a box or a refusal, is prepared for play, and uses only weapons that
// exist and are available and production types that exist, and its troops start named and at full
// strength.
#include "master_data_load.h"
#include "picture_file.h"

#include "app.h"
#include "campaign_file.h"
#include "error.h"
#include "fixture_game.h"
#include "game.h"
#include "message_box.h"
#include "victory_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

class MapsTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        AllocateGameBuffers(game);
        ASSERT_TRUE(LoadMasterData(game, false));
    }
    void TearDown() override
    {
        game.ClearGame();
        DataFolderTest::TearDown();
    }

    static std::string MapPath(const char* name)
    {
        std::string path;
        return VRHCGame::BuildDataPath(path, name, DF_MAP);
    }

    void ExpectNoBox()
    {
        for (const MessageBoxRecord& box : MessageBoxScript::Taken())
            ADD_FAILURE() << "box: " << box.caption << " / " << box.text;
        MessageBoxScript::ClearTaken();
    }

    // What the loaded map asks of the master data: its troops' weapons exist and are available, its
    // playing countries' production types exist; the map has at least `countries` playing countries.
    void ExpectUsableMap(const std::string& what, int countries)
    {
        SCOPED_TRACE(what);
        EXPECT_GT(+game.map.header.width, 0);
        int playing = 0;
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            const CountryRecord& record = game.countryTables.countries[country];
            if (record.control == 0)
                continue;
            ++playing;
            EXPECT_LT(+record.productionType, game.catalogue.productionTypes.size()) << "country " << country;
            int troops = 0;
            for (int slot = 0; slot < game.GetTroopCount(country); ++slot) {
                const TroopRecord* troop = game.GetTroop(country, slot);
                if (!troop || !troop->IsUsed())
                    continue;
                ++troops;
                const WeaponRecord* weapon = game.GetWeapon(troop->weaponId);
                ASSERT_NE(weapon, nullptr) << "country " << country << " slot " << slot << " weapon " << troop->weaponId;
                EXPECT_EQ(+weapon->available, 1) << "weapon " << troop->weaponId;
                // The troop list and the information panel show the name; production names a troop
                // after its weapon, and so do the maps.
                EXPECT_NE(troop->name[0], '\0') << "country " << country << " slot " << slot << " has no name";
                // Every troop starts at full strength: each member of its unit size whole.
                int unitSize = std::min(troop->GetUnitSize(*weapon), TROOP_MEMBERS);
                EXPECT_GT(unitSize, 0) << "country " << country << " slot " << slot;
                for (int member = 0; member < TROOP_MEMBERS; ++member) {
                    EXPECT_EQ(+troop->members[member], member < unitSize ? +weapon->memberDurability : 0)
                        << "country " << country << " slot " << slot << " member " << member;
                }
            }
            EXPECT_GT(troops, 0) << "country " << country;
        }
        EXPECT_GE(playing, countries);
    }

    // Every building hex names its building's column of the building sheets, which the map draws.
    void ExpectBuildingPictures(const std::string& what)
    {
        for (const BuildingRecord& building : game.map.buildings) {
            if (building.terrainId == TERRAIN_ID_BRIDGE_BUILDING)
                continue;  // drawn from its terrain's column and its link
            EXPECT_EQ(game.GetCell(building.col, building.row)->variant, game.GetTerrain(building.terrainId)->picture)
                << what << ": building at " << building.col << "," << building.row;
        }
    }

    // A check of the victory conditions right after the start decides nothing: every condition a country
    // sets has target places or condition troops to play for. The simple map's mode skips the conditions,
    // so they are checked as a normal game would.
    void ExpectUndecidedAtStart(const std::string& what)
    {
        const uint8_t simple = game.program.simpleMode;
        game.program.simpleMode = 0;
        game.victory.recheckFlags = VRF_CAPITAL | VRF_TARGET | VRF_TROOP_REMOVED | VRF_DELIVERED;
        game.CheckVictory(false);
        game.program.simpleMode = simple;
        EXPECT_EQ(+game.turn.state.gameOver, 0) << what;
        for (int country = 0; country < COUNTRY_COUNT; ++country)
            EXPECT_EQ(+game.countryTables.countries[country].endState, +ES_OPEN) << what << ": country " << country;
    }

    // Loads the map file, checks it and prepares it for play.
    void LoadAndPrepare(const char* name, int countries)
    {
        std::string path = MapPath(name);
        ASSERT_TRUE(game.LoadMapFile(path.c_str())) << path << ": " << game.GetLastLoadError();
        ExpectNoBox();
        ExpectUsableMap(name, countries);
        ExpectBuildingPictures(name);
        game.PrepareForPlay();
        ExpectNoBox();
        EXPECT_EQ(game.turn.gameRunning, 1) << name;
        ExpectUndecidedAtStart(name);
    }

};

TEST_F(MapsTest, TheSmallMapHasTwoCountriesOnTwentyByTwentyHexes)
{
    LoadAndPrepare("small.dxm", 2);
    EXPECT_EQ(+game.map.header.width, 20);
    EXPECT_EQ(+game.map.header.height, 20);
}

TEST_F(MapsTest, TheMediumMapHasFourCountriesOnLandSeaAndInTheAir)
{
    LoadAndPrepare("medium.dxm", 4);
    EXPECT_EQ(+game.map.header.width, 64);
    EXPECT_EQ(+game.map.header.height, 64);
    // Land, sea and air troops: the weapon id groups of the roster.
    std::set<int> groups;
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        for (int slot = 0; slot < game.GetTroopCount(country); ++slot) {
            const TroopRecord* troop = game.GetTroop(country, slot);
            if (troop && troop->IsUsed())
                groups.insert(troop->weaponId < 50 ? 0 : troop->weaponId < 90 ? 1 : 2);
        }
    }
    EXPECT_EQ(groups, (std::set<int>{0, 1, 2}));
}

TEST_F(MapsTest, TheScenarioCarriesItsBriefing)
{
    LoadAndPrepare("scenario.dxs", 2);
    const ScenarioTextRecord& texts = game.scenario.text;
    EXPECT_GT(strnlen(texts.Field(1), ScenarioTextRecord::FIELD_SIZES[1]), 0u);
    EXPECT_GT(strnlen(texts.Field(2), ScenarioTextRecord::FIELD_SIZES[2]), 0u);
    EXPECT_EQ(game.HasDebriefing(), 1);
}

TEST_F(MapsTest, TheCampaignPlaysBothOfItsMaps)
{
    std::string path = MapPath("campaign.dxc");
    EXPECT_GT(GetCampaignEntrySize(path.c_str(), 0), 0);
    EXPECT_GT(GetCampaignEntrySize(path.c_str(), 1), 0);
    EXPECT_EQ(GetCampaignEntrySize(path.c_str(), 2), 0);

    ASSERT_TRUE(game.StartCampaign(path.c_str())) << game.GetLastLoadError();
    ExpectNoBox();
    EXPECT_TRUE(game.IsCampaignGame());
    ExpectUsableMap("campaign map 1", 2);
    std::string first = game.map.header.mapName;

    game.campaign.nextMapIndex = 1;
    ASSERT_TRUE(game.LoadNextCampaignMap()) << game.GetLastLoadError();
    ExpectNoBox();
    EXPECT_EQ(+(game.campaign.state.mapNumber), 2);
    EXPECT_EQ(game.turn.gameRunning, 1);
    EXPECT_NE(std::string(game.map.header.mapName), first);
    ExpectUsableMap("campaign map 2", 2);
    ExpectBuildingPictures("campaign map 2");
    ExpectUndecidedAtStart("campaign map 2");
}

TEST_F(MapsTest, TheMediumMapHasRiversBridgesLaunchSitesAndMines)
{
    LoadAndPrepare("medium.dxm", 4);
    // Rivers of each kind laid over other terrain: their hexes are river hexes to the move rules.
    std::set<int> riverTerrains;
    int landMines = 0, seaMines = 0;
    for (int row = 0; row < game.GetMapHeight(); ++row)
        for (int col = 0; col < game.GetMapWidth(); ++col) {
            const MapCellRecord* cell = game.GetCell(col, row);
            if (cell->HasOverlay()) riverTerrains.insert(game.GetEffectiveTerrainId(col, row));
            landMines += cell->mineKind == MINE_LAND && cell->mineCount > 0;
            seaMines += cell->mineKind == MINE_SEA && cell->mineCount > 0 && game.GetTerrain(cell->terrainId)->kind == TK_SEA;
        }
    EXPECT_EQ(riverTerrains, (std::set<int>{14, 15, 26})) << "river, deep river and frozen river";
    EXPECT_GE(landMines, 1);
    EXPECT_GE(seaMines, 1);
    // Bridges carry the road over the river along the road's own directions; launch sites hold a
    // missile that exists.
    int bridges = 0, launchSites = 0;
    for (const BuildingRecord& building : game.map.buildings) {
        if (building.terrainId == TERRAIN_ID_BRIDGE_BUILDING) {
            ++bridges;
            EXPECT_EQ(game.GetBuildingLinkMask(building), game.GetCell(building.col, building.row)->roadMask)
                << "bridge at " << building.col << "," << building.row;
        }
        if (building.terrainId == 44) {  // the launch site
            ++launchSites;
            const WeaponRecord* missile = game.GetWeapon(building.GetLaunchWeaponId() - 1);
            ASSERT_NE(missile, nullptr) << "launch site at " << building.col << "," << building.row;
            EXPECT_EQ(+missile->available, 1);
            EXPECT_GT(+building.launchesLeft, 0);
        }
    }
    EXPECT_EQ(bridges, 2);
    EXPECT_EQ(launchSites, 4);
}

// The map for simple mode loads with simple mode's master data: its weapons are all in the simple
// list; its border is closed but for the pass, and its road crosses the river on a bridge.
class SimpleMapTest : public MapsTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        AllocateGameBuffers(game);
        ASSERT_TRUE(LoadMasterData(game, true));
    }
};

TEST_F(SimpleMapTest, TheSimpleMapPlaysInSimpleModeWithAClosedBorderAndABridge)
{
    LoadAndPrepare("simple.dxm", 2);
    // Column 10 is the west's last, 11 the east's first; rows 6..9 are the open pass.
    const int closedRows[] = {2, 3, 5, 10, 12}, openRows[] = {6, 7, 8};
    for (int row : closedRows) EXPECT_FALSE(game.CanCrossEdge(10, row, 3)) << "row " << row;
    for (int row : openRows) EXPECT_TRUE(game.CanCrossEdge(10, row, 3)) << "row " << row;
    EXPECT_TRUE(game.CanCrossEdge(8, 3, 3)) << "inside a country nothing is closed";
    const BuildingRecord* bridge = game.GetBuildingAt(6, 7);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->terrainId, TERRAIN_ID_BRIDGE_BUILDING);
    EXPECT_EQ(game.GetBuildingLinkMask(*bridge), 9) << "west to east";
    EXPECT_EQ(game.GetEffectiveTerrainId(6, 6), 14) << "the river north of the bridge";
    EXPECT_EQ(game.GetCell(12, 7)->mineKind, MINE_LAND);
    EXPECT_EQ(game.GetCell(11, 14)->mineKind, MINE_SEA);
}

} // namespace
