// Supply lines: blind corridors cut back, foreign cities not entered, headquarters as junctions, the
// building and map marks, and every building connected without rule option 38.
#include "fixture_game.h"
#include "hex_geometry.h"
#include "open_field.h"
#include "rule_option.h"
#include "supply_line.h"
#include <gtest/gtest.h>

namespace {

constexpr int WIDTH = 9;
constexpr int HEIGHT = 5;
constexpr int ROW = 2;
constexpr int EW = 1 << DIR_W | 1 << DIR_E;

class SupplyLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeOpenField(fx, WIDTH, HEIGHT);
        fx.Terrain(FT_AIRPORT).kind = TK_CAPITAL;
        fx.SetRule(RO_SUPPLY_LINE, 1);
        capital = AddBuilding(FT_AIRPORT, 1, 1, ROW);
    }

    int AddBuilding(int terrain, int owner, int col, int row)
    {
        BuildingRecord building{};
        building.terrainId = static_cast<uint8_t>(terrain);
        building.owner = static_cast<uint8_t>(owner);
        building.col = col;
        building.row = row;
        fx.game.map.buildings.push_back(building);
        fx.game.GetOccupancyCell(col, row)->building = static_cast<uint16_t>(fx.game.map.buildings.size());
        return static_cast<int>(fx.game.map.buildings.size() - 1);
    }
    // A road along the row from `from` to `to`, each end open only towards the other.
    void Road(int from, int to)
    {
        for (int col = from; col <= to; ++col)
            fx.Cell(col, ROW).roadMask = static_cast<uint8_t>((col > from ? 1 << DIR_W : 0) | (col < to ? 1 << DIR_E : 0));
    }
    bool Reached(const VRHCSupplyLineMap& map, int from, int to)
    {
        for (int col = from; col <= to; ++col)
            if (!map.IsReached(col, ROW))
                return false;
        return true;
    }
    uint16_t Flags(int index) { return fx.game.map.buildings[static_cast<size_t>(index)].supplyFlags; }

    FixtureGame fx;
    int capital = 0;
};

TEST_F(SupplyLineTest, BlindCorridorIsCutBackToTheCapital)
{
    Road(1, 6);
    VRHCSupplyLineMap map(0);
    map.FloodFrom(1, ROW);
    EXPECT_TRUE(map.IsReached(1, ROW));
    for (int col = 2; col <= 6; ++col) {
        EXPECT_FALSE(map.IsReached(col, ROW)) << col;
        EXPECT_EQ(map.GetReachedConnections(col, ROW), VRHCSupplyLineMap::GetHexConnections(col, ROW)) << col;
    }
    EXPECT_EQ(map.GetLiveConnections(1, ROW), 0);   // the capital's road into the corridor is gone

    fx.game.UpdateSupplyLines(0);
    EXPECT_EQ(fx.game.GetOccupancyCell(3, ROW)->supplyLive, 0);
    EXPECT_EQ(fx.game.GetOccupancyCell(3, ROW)->supplyReached, EW);
    EXPECT_EQ(Flags(capital), BSF_OWNER_LINE | BSF_VIEWER_LINE);
}

// A road from the capital to a city at its far end: the owner decides whether the line goes through.
TEST_F(SupplyLineTest, RoadEndingAtACity)
{
    struct Case {
        int owner;   // country + 1
        int destroyed;
        bool connected;
        uint16_t flags;
    } cases[] = {
        {1, 0, true, BSF_OWNER_LINE | BSF_VIEWER_LINE},
        {3, 0, true, BSF_VIEWER_LINE},   // an ally's city: shown as on the line, its own bit left alone
        {2, 0, false, 0},                // an enemy city is not entered
        {0, 0, false, 0},                // nor an unowned one
        {1, 1, false, 0},                // nor a destroyed one, own
        {3, 1, false, 0},                // or allied
    };
    for (const Case& c : cases) {
        SetUp();
        Road(1, 6);
        int city = AddBuilding(FT_CITY, c.owner, 6, ROW);
        fx.game.map.buildings[static_cast<size_t>(city)].supplyFlags = 0;
        fx.game.map.buildings[static_cast<size_t>(city)].destroyed = static_cast<uint8_t>(c.destroyed);
        fx.game.UpdateSupplyLines(0);
        VRHCSupplyLineMap map(0);
        map.FloodFrom(1, ROW);
        EXPECT_EQ(Reached(map, 1, 6), c.connected) << c.owner << " " << c.destroyed;
        EXPECT_EQ(fx.game.GetOccupancyCell(4, ROW)->supplyLive, c.connected ? EW : 0) << c.owner << " " << c.destroyed;
        EXPECT_EQ(Flags(city), c.flags) << c.owner << " " << c.destroyed;
    }
}

TEST_F(SupplyLineTest, OnlyTheBlindBranchOfAJunctionIsCut)
{
    Road(1, 6);
    AddBuilding(FT_CITY, 1, 6, ROW);
    // A spur south-east from (3, ROW) that ends in open country two hexes on.
    fx.Cell(3, ROW).roadMask |= 1 << DIR_SE;
    HexPoint spur1 = StepHex(3, ROW, DIR_SE);
    HexPoint spur2 = StepHex(spur1.col, spur1.row, DIR_SE);
    fx.Cell(spur1.col, spur1.row).roadMask = 1 << DIR_NW | 1 << DIR_SE;
    fx.Cell(spur2.col, spur2.row).roadMask = 1 << DIR_NW;
    VRHCSupplyLineMap map(0);
    map.FloodFrom(1, ROW);
    EXPECT_TRUE(Reached(map, 1, 6));
    EXPECT_FALSE(map.IsReached(spur1.col, spur1.row));
    EXPECT_FALSE(map.IsReached(spur2.col, spur2.row));
    EXPECT_EQ(map.GetLiveConnections(3, ROW), EW);
}

TEST_F(SupplyLineTest, HeadquartersExtendTheLineButOtherTroopsDoNot)
{
    // The capital stands on a roadless hex; a road starts two hexes east of it.
    Road(3, 7);
    fx.Cell(3, ROW).roadMask |= 1 << DIR_W;
    AddBuilding(FT_CITY, 1, 7, ROW);
    for (int weapon : {FW_TANK, FW_HEADQUARTERS}) {
        fx.PlaceTroop(0, 0, weapon, 2, ROW);
        VRHCSupplyLineMap map(0);
        map.FloodFrom(1, ROW);
        bool viaHeadquarters = weapon == FW_HEADQUARTERS;
        EXPECT_EQ(map.IsReached(2, ROW), viaHeadquarters) << weapon;   // the capital reaches it, but only
        EXPECT_EQ(Reached(map, 3, 7), viaHeadquarters) << weapon;      // a headquarters passes it on
        EXPECT_FALSE(map.IsReached(1, ROW + 1));   // roadless open country is never entered
    }
}

TEST_F(SupplyLineTest, LargeCitiesStartTheirOwnLine)
{
    fx.game.catalogue.specialTerrainIndices[1] = FT_PORT;   // the large-city terrain
    fx.game.map.buildings.clear();
    fx.game.GetOccupancyCell(1, ROW)->building = 0;
    Road(2, 6);
    int large = AddBuilding(FT_PORT, 1, 2, ROW);
    int end = AddBuilding(FT_CITY, 1, 6, ROW);
    fx.game.UpdateSupplyLines(0);
    EXPECT_EQ(Flags(large) & BSF_OWNER_LINE, BSF_OWNER_LINE);
    EXPECT_EQ(Flags(end) & BSF_OWNER_LINE, BSF_OWNER_LINE);
}

TEST_F(SupplyLineTest, OtherCountriesSetOnlyTheirOwnersBit)
{
    fx.game.turn.state.currentCountry = 1;
    Road(1, 6);
    int city = AddBuilding(FT_CITY, 1, 6, ROW);
    int cutOff = AddBuilding(FT_CITY, 1, 8, 0);
    fx.game.map.buildings[static_cast<size_t>(cutOff)].supplyFlags = BSF_OWNER_LINE | BSF_VIEWER_LINE;
    fx.game.UpdateSupplyLines(0);
    EXPECT_EQ(Flags(city), BSF_OWNER_LINE);
    EXPECT_EQ(Flags(cutOff), BSF_VIEWER_LINE);
    EXPECT_EQ(fx.game.GetOccupancyCell(3, ROW)->supplyLive, 0);   // the map shows the current country's only
}

TEST_F(SupplyLineTest, RefreshConnectsEveryBuildingWithoutTheRule)
{
    int cutOff = AddBuilding(FT_CITY, 2, 8, 0);
    fx.game.GetOccupancyCell(5, 0)->supplyLive = 9;
    fx.game.refresh.supplyLinesDirty = 1;
    fx.SetRule(RO_SUPPLY_LINE, 0);
    fx.game.RefreshSupplyLines();
    EXPECT_EQ(Flags(cutOff), BSF_OWNER_LINE);
    EXPECT_EQ(Flags(capital), BSF_OWNER_LINE);
    EXPECT_EQ(fx.game.GetOccupancyCell(5, 0)->supplyLive, 0);
    EXPECT_EQ(fx.game.refresh.supplyLinesDirty, 0);

    fx.SetRule(RO_SUPPLY_LINE, 1);
    fx.game.RefreshSupplyLines();
    EXPECT_EQ(Flags(cutOff), 0);   // cut off from every command post of its owner
    EXPECT_EQ(Flags(capital), BSF_OWNER_LINE | BSF_VIEWER_LINE);
}

// A headquarters aboard a transport is a command post on a hex that is neither a building nor held
// by a headquarters. Its road runs round a ring of three hexes whose last bit points back at the
// start, which has no road towards it: cutting the blind ring must end.
TEST_F(SupplyLineTest, BlindRingOfOneSidedRoadsIsCutAndTheCutEnds)
{
    fx.game.map.buildings.clear();
    fx.game.GetOccupancyCell(1, ROW)->building = 0;
    const HexPoint start{1, 1};
    HexPoint second = StepHex(start.col, start.row, DIR_SE);
    HexPoint third = StepHex(second.col, second.row, DIR_W);
    ASSERT_EQ(StepHex(third.col, third.row, DIR_NE).col, start.col);
    fx.Cell(start.col, start.row).roadMask = 1 << DIR_SE;
    fx.Cell(second.col, second.row).roadMask = 1 << DIR_NW | 1 << DIR_W;
    fx.Cell(third.col, third.row).roadMask = 1 << DIR_E | 1 << DIR_NE;   // one-sided: no SW bit at the start
    fx.PlaceTroop(0, 0, FW_TRANSPORT, start.col, start.row);
    fx.PlaceTroop(0, 1, FW_HEADQUARTERS, start.col, start.row);
    ASSERT_TRUE(fx.Board(0, 0, 1));

    fx.game.UpdateSupplyLines(0);
    for (HexPoint hex : {start, second, third}) {
        EXPECT_EQ(fx.game.GetOccupancyCell(hex.col, hex.row)->supplyLive, 0) << hex.col << "," << hex.row;
        EXPECT_NE(fx.game.GetOccupancyCell(hex.col, hex.row)->supplyReached, 0) << hex.col << "," << hex.row;
    }
}

} // namespace
