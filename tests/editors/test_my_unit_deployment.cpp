// The my-unit deployment at a production hex over the fixture game: the lines and which of them fit,
// the orders, the price at the country's rate and the refusal without funds, placing until nothing
// fits or the troop limit is reached, the roster file written only after a placement, and the dialog.
#include "data_path.h"
#include "fixture_game.h"
#include "game.h"
#include "gui_support.h"
#include "my_unit_deploy_dialog.h"
#include "my_unit.h"
#include "my_unit_deployment.h"
#include "rule_option.h"
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int RULE_HOUSING = 6;
constexpr int CITY_COL = 3;   // country 0's city
constexpr int CITY_ROW = 3;

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class MyUnitDeploymentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OverrideProgramFolder(folder.Path());
        game.LoadMyUnits();
        game.turn.state.currentCountry = 0;
        game.GetCountry(0)->marketRate = 150;
        game.GetCountry(0)->funds = 1000000;
        game.GetCountry(0)->troopLimit = 200;
        // The city takes ground troops without a command post near, and its hex is free.
        fx.SetRule(RO_PRODUCTION_DISTANCE, 1);
        fx.SetRule(RO_PRODUCTION_NEXT_TO_CAPITAL, 0);
        game.catalogue.terrains[game.GetCell(CITY_COL, CITY_ROW)->terrainId].productionMask = 0x08;
        OccupancyCell& cell = *game.GetOccupancyCell(CITY_COL, CITY_ROW);
        for (int layer = 0; layer < 6; ++layer)
            cell.occupantCode[layer] = cell.pendingCode[layer] = 0;
    }
    void TearDown() override { OverrideProgramFolder(""); }

    // A stored entry at index with its entry number, name, members and weapon.
    void Store(int index, const char* name, int members, int weapon = FW_TANK)
    {
        MyUnitRecord& unit = *game.GetMyUnit(index);
        unit = MyUnitRecord{};
        unit.state = 1;
        unit.uniqueId = 20240101000000ULL + static_cast<uint64_t>(index);
        std::snprintf(unit.name, sizeof unit.name, "%s", name);
        unit.weaponId = static_cast<uint16_t>(weapon);
        unit.fuel = 30;
        for (int m = 0; m < members; ++m)
            unit.members[m] = 20;
        unit.memberLimit = static_cast<uint8_t>(members);
        unit.lastField = static_cast<uint16_t>(index + 1);
    }
    std::vector<int> Entries(const MyUnitDeployment& deployment) const
    {
        std::vector<int> entries;
        for (uint32_t line : deployment.Lines())
            entries.push_back(MyUnitDeployment::EntryOf(line));
        return entries;
    }
    std::string RosterFile() const { return folder.File("mytroop.dat"); }

    TempDir folder;
    FixtureGame fx;
    VRHCGame& game = fx.game;
};

} // namespace

TEST_F(MyUnitDeploymentTest, LinesFollowTheRosterAndTheHeadersOrderThem)
{
    Store(4, "丙", 3);
    Store(1, "甲", 1);
    Store(7, "乙", 2);
    Store(9, "海", 2, FW_SUBMARINE);   // cannot stand on land
    MyUnitDeployment deployment(game, CITY_COL, CITY_ROW);
    ASSERT_NE(game.GetProductionLayers(CITY_COL, CITY_ROW, 0, 1), 0);
    EXPECT_EQ(Entries(deployment), (std::vector<int>{1, 4, 7, 9}));
    EXPECT_EQ(deployment.StoredCount(), 4);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(deployment.Lines()[i] & MY_UNIT_LINE_UNFIT) << i;
    EXPECT_TRUE(deployment.Lines()[3] & MY_UNIT_LINE_UNFIT);
    EXPECT_FALSE(deployment.CanPlace(3));
    EXPECT_EQ(deployment.Place(3), MyUnitPlaceResult::NOTHING);

    deployment.OrderBy(4);   // member count
    EXPECT_EQ(Entries(deployment), (std::vector<int>{1, 7, 9, 4}));   // 1, 2, 2 (by entry number), 3
    deployment.OrderBy(4);   // the pushed header again turns the list round
    EXPECT_EQ(Entries(deployment), (std::vector<int>{4, 9, 7, 1}));
    deployment.OrderBy(4);
    EXPECT_EQ(Entries(deployment), (std::vector<int>{1, 7, 9, 4}));
    deployment.OrderBy(7);   // value: the same order as the members for one weapon, the ship apart
    EXPECT_EQ(deployment.PushedColumn(), 7);
    deployment.OrderBy(0);
    EXPECT_EQ(Entries(deployment), (std::vector<int>{1, 4, 7, 9}));
}

TEST_F(MyUnitDeploymentTest, ThePriceIsTheValueAtTheCountrysRateAndMustBeAfforded)
{
    Store(2, "戦車隊", 3);
    const int64_t value = game.GetMyUnit(2)->GetValue();
    ASSERT_GT(value, 0);
    MyUnitDeployment deployment(game, CITY_COL, CITY_ROW);
    EXPECT_EQ(deployment.PriceOf(2), value * 150 / 100);

    struct Case {
        int64_t funds;
        bool affordable;
    } cases[] = {{value * 150 / 100, true}, {value * 150 / 100 - 1, false}};
    for (const Case& c : cases) {
        game.GetCountry(0)->funds = static_cast<uint32_t>(c.funds);
        EXPECT_EQ(deployment.CanPlace(0), c.affordable) << c.funds;
    }
    EXPECT_EQ(deployment.Place(0), MyUnitPlaceResult::NO_FUNDS);
    EXPECT_EQ(+game.GetMyUnit(2)->state, 1);
    EXPECT_FALSE(deployment.HasPlaced());

    game.GetCountry(0)->funds = static_cast<uint32_t>(value * 150 / 100 + 5);
    EXPECT_EQ(deployment.Place(0), MyUnitPlaceResult::FINISHED);   // the only entry: nothing more fits
    EXPECT_EQ(+game.GetCountry(0)->funds, 5u);
    EXPECT_EQ(+game.GetMyUnit(2)->state, 0);
    EXPECT_FALSE(deployment.IsStored(0));
    EXPECT_TRUE(deployment.Lines()[0] & MY_UNIT_LINE_UNFIT);   // stays as a dashed line
}

TEST_F(MyUnitDeploymentTest, PlacingGoesOnUntilNothingFitsOrTheLimitIsReached)
{
    Store(0, "一", 1);
    Store(1, "二", 1);
    Store(2, "三", 1);
    MyUnitDeployment deployment(game, CITY_COL, CITY_ROW);
    // The first tank takes the hex's ground layer: the others no longer fit and the dialog is done.
    EXPECT_EQ(deployment.Place(0), MyUnitPlaceResult::FINISHED);
    for (uint32_t line : deployment.Lines())
        EXPECT_TRUE(line & MY_UNIT_LINE_UNFIT);

    // Into the city with housing on: one tank after another while troop slots are left.
    fx.SetRule(RULE_HOUSING, 1);
    Store(0, "一", 1);
    const int used = game.CountActiveTroops(0);
    game.GetCountry(0)->troopLimit = static_cast<uint16_t>(used + 2);
    MyUnitDeployment housed(game, CITY_COL, CITY_ROW);
    ASSERT_EQ(housed.Lines().size(), 3u);
    EXPECT_EQ(housed.Place(0), MyUnitPlaceResult::PLACED);
    EXPECT_TRUE(housed.Lines()[0] & MY_UNIT_LINE_UNFIT);
    EXPECT_FALSE(housed.Lines()[1] & MY_UNIT_LINE_UNFIT);
    EXPECT_EQ(housed.Place(1), MyUnitPlaceResult::FINISHED);   // the troop limit
    EXPECT_EQ(game.CountActiveTroops(0), used + 2);
}

TEST_F(MyUnitDeploymentTest, WithHousingAHexWithoutABuildingTakesAUnitOnlyBesideTheCapital)
{
    fx.SetRule(RULE_HOUSING, 1);
    Store(0, "一", 1);
    // A plain hex beside the city, made a capital.
    game.map.buildings[FB_CITY].terrainId = 20;
    game.catalogue.terrains[20].kind = 12;
    game.GetCell(CITY_COL, CITY_ROW)->terrainId = 20;
    HexPoint beside = NO_HEX;
    for (int direction = 0; direction < 6 && beside.IsNone(); ++direction) {
        HexPoint hex = game.GetNeighbourHex(CITY_COL, CITY_ROW, direction);
        if (!hex.IsNone() && game.GetFreeGroundLayerMask(hex.col, hex.row) && !game.GetBuildingAt(hex.col, hex.row))
            beside = hex;
    }
    ASSERT_FALSE(beside.IsNone());
    MyUnitDeployment deployment(game, beside.col, beside.row);
    ASSERT_TRUE(deployment.CanPlace(0));
    EXPECT_EQ(deployment.Place(0), MyUnitPlaceResult::FINISHED);
    EXPECT_EQ(+game.GetOccupancyCell(beside.col, beside.row)->occupantCode[3], 1);

    Store(0, "一", 1);
    game.catalogue.terrains[20].kind = 0;   // no capital any more: the plain hex refuses
    MyUnitDeployment refused(game, beside.col, beside.row);
    EXPECT_TRUE(refused.Lines()[0] & MY_UNIT_LINE_UNFIT);
    EXPECT_EQ(refused.Place(0), MyUnitPlaceResult::NOTHING);
}

TEST_F(MyUnitDeploymentTest, TheRosterFileIsWrittenOnlyAfterAPlacement)
{
    Store(0, "一", 1);
    ASSERT_TRUE(game.SaveMyUnits());
    const std::string before = ReadBytes(RosterFile());
    {
        MyUnitDeployment looked(game, CITY_COL, CITY_ROW);
        std::filesystem::remove(RosterFile());
        EXPECT_EQ(looked.Close(), 0);
        EXPECT_FALSE(std::filesystem::exists(RosterFile()));
    }
    ASSERT_TRUE(game.SaveMyUnits());
    MyUnitDeployment deployment(game, CITY_COL, CITY_ROW);
    ASSERT_EQ(deployment.Place(0), MyUnitPlaceResult::FINISHED);
    EXPECT_EQ(ReadBytes(RosterFile()), before);   // not before the dialog closes
    EXPECT_EQ(deployment.Close(), 1);
    const std::string after = ReadBytes(RosterFile());
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);
    EXPECT_FALSE(deployment.SaveFailed());
    game.LoadMyUnits();
    EXPECT_EQ(+game.GetMyUnit(0)->state, 0);

    // A roster file that cannot be replaced: the failure is reported, not taken as written.
    Store(0, "一", 1);
    game.GetOccupancyCell(CITY_COL, CITY_ROW)->occupantCode[3] = 0;   // the city's ground free again
    std::filesystem::remove(RosterFile());
    std::filesystem::create_directory(RosterFile());
    MyUnitDeployment blocked(game, CITY_COL, CITY_ROW);
    ASSERT_EQ(blocked.Place(0), MyUnitPlaceResult::FINISHED);
    EXPECT_EQ(blocked.Close(), 1);
    EXPECT_TRUE(blocked.SaveFailed());
    std::filesystem::remove(RosterFile());
}

// The dialog under Xvfb: ten lines for three units, the counters, the place button by the selection
// and the funds, the dialog ending by itself with 1 once the hex is full, and a right click closing it.
TEST_F(MyUnitDeploymentTest, TheDialogPlacesTheChosenUnitAndEndsWhenTheHexIsFull)
{
    Store(0, "一", 1);
    Store(3, "二", 2);
    Store(5, "海", 2, FW_SUBMARINE);
    game.GetCountry(0)->funds = 123456;
    const int64_t price = MyUnitDeployment(game, CITY_COL, CITY_ROW).PriceOf(3);
    bool checked = false;
    DialogDriver driver("マイ部隊配置", [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, MUD_LIST);
        EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), MY_UNIT_DEPLOY_MIN_LINES);
        EXPECT_EQ(DialogItemText(dialog, MUD_COUNT), "部隊数  3/50");
        EXPECT_EQ(DialogItemText(dialog, MUD_FUNDS), "軍資金    123456");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, MUD_PLACE)));
        auto select = [&](int line) {
            SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(MUD_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        };
        select(2);   // the submarine does not fit a city's ground layer
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, MUD_PLACE)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, MUD_DETAILS)));
        select(5);   // a dashed filler line
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, MUD_PLACE)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, MUD_DETAILS)));
        select(1);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, MUD_PLACE)));
        SaveWindowPicture(dialog, ExecutableFolder() + "my_unit_deploy.bmp");
        checked = true;
        ClickDialogButton(dialog, MUD_PLACE);
    });
    const int result = RunMyUnitDeployDialog(nullptr, game, CITY_COL, CITY_ROW);
    ASSERT_TRUE(checked);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(+game.GetMyUnit(3)->state, 0);
    EXPECT_EQ(+game.GetCountry(0)->funds, static_cast<uint32_t>(123456 - price));
    EXPECT_TRUE(std::filesystem::exists(RosterFile()));

    // Nothing placed: a right click on the list closes it with 0 and writes nothing.
    std::filesystem::remove(RosterFile());
    DialogDriver closer("マイ部隊配置", [](HWND dialog) {
        SendMessageA(dialog, WM_PARENTNOTIFY, MAKEWPARAM(WM_RBUTTONDOWN, MUD_LIST), MAKELPARAM(10, 30));
    });
    EXPECT_EQ(RunMyUnitDeployDialog(nullptr, game, CITY_COL, CITY_ROW), 0);
    EXPECT_TRUE(closer.FoundDialog());
    EXPECT_FALSE(std::filesystem::exists(RosterFile()));
}
