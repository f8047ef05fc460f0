// The generated maps, scenario and campaign: each loads with the program's own loaders against the
// generated master data without a box or a refusal, is prepared for play, and uses only weapons that
// exist and are available and production types that exist, and its troops start at full strength.
#include "masterdata_load.h"
#include "picturefile.h"

#include "app.h"
#include "campaign_file.h"
#include "error.h"
#include "fixture_game.h"
#include "game.h"
#include "messagebox.h"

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
        EXPECT_GT(+game.mapHeader.width, 0);
        int playing = 0;
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            const CountryRecord& record = game.countries[country];
            if (record.control == 0)
                continue;
            ++playing;
            EXPECT_LT(+record.productionType, game.productionTypes.size()) << "country " << country;
            int troops = 0;
            for (int slot = 0; slot < game.GetTroopCount(country); ++slot) {
                const TroopRecord* troop = game.GetTroop(country, slot);
                if (!troop || !troop->IsUsed())
                    continue;
                ++troops;
                const WeaponRecord* weapon = game.GetWeapon(troop->weaponId);
                ASSERT_NE(weapon, nullptr) << "country " << country << " slot " << slot << " weapon " << troop->weaponId;
                EXPECT_EQ(+weapon->available, 1) << "weapon " << troop->weaponId;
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

    // Loads the map file, checks it and prepares it for play.
    void LoadAndPrepare(const char* name, int countries)
    {
        std::string path = MapPath(name);
        ASSERT_TRUE(game.LoadMapFile(path.c_str())) << path << ": " << game.GetLastLoadError();
        ExpectNoBox();
        ExpectUsableMap(name, countries);
        game.PrepareForPlay();
        ExpectNoBox();
        EXPECT_EQ(game.gameRunning, 1) << name;
    }

};

TEST_F(MapsTest, TheSmallMapHasTwoCountriesOnTwentyByTwentyHexes)
{
    LoadAndPrepare("small.dxm", 2);
    EXPECT_EQ(+game.mapHeader.width, 20);
    EXPECT_EQ(+game.mapHeader.height, 20);
}

TEST_F(MapsTest, TheMediumMapHasFourCountriesOnLandSeaAndInTheAir)
{
    LoadAndPrepare("medium.dxm", 4);
    EXPECT_EQ(+game.mapHeader.width, 64);
    EXPECT_EQ(+game.mapHeader.height, 64);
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
    const ScenarioTextRecord& texts = game.scenarioText;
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
    std::string first = game.mapHeader.mapName;

    game.nextCampaignMapIndex = 1;
    ASSERT_TRUE(game.LoadNextCampaignMap()) << game.GetLastLoadError();
    ExpectNoBox();
    EXPECT_EQ(+(game.campaignState.mapNumber), 2);
    EXPECT_EQ(game.gameRunning, 1);
    EXPECT_NE(std::string(game.mapHeader.mapName), first);
    ExpectUsableMap("campaign map 2", 2);
}

} // namespace
