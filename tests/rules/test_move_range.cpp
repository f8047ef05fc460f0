// The movement range: costs under zones of control, stacking, sight, bridges, interception areas, known
// mines and goal cuts; stop hexes and marks; golden paths; ranges beside a twin and floods on demand;
// the queue and a flood over a 256 x 256 map.
#include "ai_map_analysis.h"
#include "fixture_game.h"
#include "hex_grids.h"
#include "hex_grid_text.h"
#include "hex_marks.h"
#include "move_range.h"
#include "open_field.h"
#include "rule_option.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// The range's costs as text (see CostCharacter): the first grid, or the second.
std::string DrawCosts(const VRHCMoveRange& range, bool second = false)
{
    const VRHCGame& game = *GetGame();
    int width = game.GetMapWidth();
    std::vector<int32_t> first(static_cast<size_t>(width * game.GetMapHeight()), -1);
    range.CopyCostGrid(first.data());
    return DrawHexGrid(width, game.GetMapHeight(), [&](int col, int row) {
        int cost = second ? range.GetSecondReachCost(col, row) : first[static_cast<size_t>(col + row * width)];
        return std::string(1, CostCharacter(cost));
    });
}

constexpr int FIELD_WIDTH = 9;
constexpr int FIELD_HEIGHT = 7;

class MoveRangeTest : public ::testing::Test {
protected:
    void SetUp() override { MakeOpenField(fx, FIELD_WIDTH, FIELD_HEIGHT); }

    // The range of troop (country, slot) with troops marked, computed.
    VRHCMoveRange& Range(int country, int slot, int budget, bool markTroops = true)
    {
        range.reset(new VRHCMoveRange(country, slot));
        range->budget = budget;
        range->markTroops = markTroops ? 1 : 0;
        range->Compute();
        return *range;
    }
    int Cost(int col, int row) const { return range->GetReachCost(col, row, 1 << 30); }
    void Terrain(int col, int row, int terrainId) { fx.Cell(col, row).terrainId = static_cast<uint8_t>(terrainId); }
    // A river of sea in column 4 with one bridge at (4,3) that leads west to east.
    void PlaceRiverWithBridge()
    {
        fx.Terrain(FT_BRIDGE_BUILDING).kind = 20;
        fx.Terrain(FT_BRIDGE_BUILDING).moveCost[FM_SHIP] = 1;   // ships pass under it
        for (int row = 0; row < FIELD_HEIGHT; ++row)
            Terrain(4, row, FT_SEA);
        Terrain(4, 3, FT_BRIDGE_BUILDING);
        BuildingRecord bridge{};
        bridge.terrainId = FT_BRIDGE_BUILDING;
        bridge.col = 4;
        bridge.row = 3;
        bridge.durability = 10;
        bridge.launchDelay = 3;   // link kind 2: west to east
        fx.game.map.buildings.push_back(bridge);
        fx.game.GetOccupancyCell(4, 3)->building = 1;
    }

    FixtureGame fx;
    std::unique_ptr<VRHCMoveRange> range;
};

std::vector<HexPoint> PathTo(const VRHCMoveRange& range, int col, int row, bool* found = nullptr)
{
    std::vector<HexPoint> path{{-9, -9}};
    bool ok = range.BuildPath(col, row, path, -1);
    if (found)
        *found = ok;
    return path;
}

} // namespace

TEST_F(MoveRangeTest, BudgetZeroReachesOnlyTheStart)
{
    fx.PlaceTroop(0, 0, FW_INFANTRY, 4, 3);
    Range(0, 0, 0);
    EXPECT_EQ(DrawCosts(*range), ". . . . . . . . .\n"
                                 " . . . . . . . . .\n"
                                 ". . . . . . . . .\n"
                                 " . . . . 0 . . . .\n"
                                 ". . . . . . . . .\n"
                                 " . . . . . . . . .\n"
                                 ". . . . . . . . .\n");
    bool found = false;
    EXPECT_TRUE(PathTo(*range, 4, 3, &found).empty());
    EXPECT_TRUE(found);
    EXPECT_TRUE(PathTo(*range, 5, 3, &found).empty());
    EXPECT_FALSE(found);
    EXPECT_TRUE(PathTo(*range, -1, 3, &found).empty());
    EXPECT_FALSE(found);
}

TEST_F(MoveRangeTest, OnOpenGroundTheCostIsTheHexDistance)
{
    fx.PlaceTroop(0, 0, FW_INFANTRY, 4, 3);
    Range(0, 0, 3);
    for (int row = 0; row < FIELD_HEIGHT; ++row) {
        for (int col = 0; col < FIELD_WIDTH; ++col) {
            int distance = HexDistance({4, 3}, {col, row});
            EXPECT_EQ(Cost(col, row), distance <= 3 ? distance : -1) << col << "," << row;
        }
    }
    EXPECT_EQ(Cost(-1, 0), -1);
    EXPECT_EQ(Cost(FIELD_WIDTH, 0), -1);
}

TEST_F(MoveRangeTest, TheStartKeepsCostZeroOnImpassableTerrainAndUnderAnEnemy)
{
    Terrain(4, 3, FT_SEA);
    fx.PlaceTroop(0, 0, FW_INFANTRY, 4, 3);
    fx.PlaceTroop(1, 0, FW_HELICOPTER, 4, 3);   // low altitude, above the infantry
    fx.SetRule(RO_ZOC, 0);
    Range(0, 0, 2);
    EXPECT_EQ(Cost(4, 3), 0);
    EXPECT_EQ(Cost(6, 3), 2);
    EXPECT_TRUE(range->HasTroopOnLayer(4, 3, AL_LOW));
    EXPECT_FALSE(range->HasTroopOnLayer(4, 3, AL_GROUND));
}

// An enemy at (6,3) and the infantry at (2,3) with 6 points, under rule options 1 (ZOC), 2 (ZOC needs a
// weapon) and 17 (stacking).
TEST_F(MoveRangeTest, ZonesOfControlUnderRuleOptionsOneTwoAndSeventeen)
{
    // Only the enemy's hex is closed; (7,3) is reached round it.
    const char* OPEN = "4 3 3 3 3 4 5 6 .\n"
                       " 3 2 2 2 3 4 5 6 .\n"
                       "3 2 1 1 2 3 4 5 6\n"
                       " 2 1 0 1 2 3 . 6 .\n"
                       "3 2 1 1 2 3 4 5 6\n"
                       " 3 2 2 2 3 4 5 6 .\n"
                       "4 3 3 3 3 4 5 6 .\n";
    // The enemy's neighbours are reached, nothing through them: (7,2) costs 6, not 5, and (7,3) is out.
    const char* HELD = "4 3 3 3 3 4 5 6 .\n"
                       " 3 2 2 2 3 4 5 6 .\n"
                       "3 2 1 1 2 3 4 6 .\n"
                       " 2 1 0 1 2 3 . . .\n"
                       "3 2 1 1 2 3 4 6 .\n"
                       " 3 2 2 2 3 4 5 6 .\n"
                       "4 3 3 3 3 4 5 6 .\n";
    struct Case {
        const char* name;
        int zoc;
        int needsWeapon;
        int stack;
        int enemyWeapon;
        const char* costs;
        bool hardAtEnemy;   // the enemy's neighbour (5,3) is a hard zone, not a soft one
    } cases[] = {
        {"no zones", 0, 0, 1, FW_INFANTRY, OPEN, false},
        {"ZOC", 1, 0, 1, FW_INFANTRY, HELD, true},
        {"ZOC needing a weapon, against a supply truck: soft marks only", 1, 1, 1, FW_SUPPLY_TRUCK, OPEN, false},
        {"ZOC needing a weapon, against infantry that can attack", 1, 1, 1, FW_INFANTRY, HELD, true},
        {"ZOC without stacking", 1, 0, 0, FW_INFANTRY, HELD, true},
    };
    for (const Case& c : cases) {
        SetUp();
        fx.SetRule(RO_ZOC, c.zoc);
        fx.SetRule(RO_ZOC_NEEDS_WEAPON, c.needsWeapon);
        fx.SetRule(RO_STACK, c.stack);
        fx.PlaceTroop(0, 0, FW_INFANTRY, 2, 3);
        fx.PlaceTroop(1, 0, c.enemyWeapon, 6, 3);
        Range(0, 0, 6);
        EXPECT_EQ(DrawCosts(*range), c.costs) << c.name;
        EXPECT_TRUE(range->IsInZoneOfControl(5, 3)) << c.name;   // a soft mark at least
        EXPECT_EQ(!range->IsOutsideStopZone(5, 3), c.hardAtEnemy) << c.name;
        for (HexPoint hex : {HexPoint{3, 3}, HexPoint{8, 3}})
            EXPECT_FALSE(range->IsInZoneOfControl(hex.col, hex.row)) << c.name;
    }
}

// The whole fixture map: roads, a river overlay, mountains (one with a road), a swamp that a road does
// not help, sea, own, allied and enemy troops, an enemy missile overhead.
TEST(MoveRangeFixtureMap, TheInfantrysRangeUnderZonesOfControl)
{
    FixtureGame fx;
    fx.SetRule(RO_ZOC, 1);
    VRHCMoveRange range(FX_INFANTRY.country, FX_INFANTRY.slot);
    range.budget = 9;
    range.markTroops = 1;
    range.Compute();
    EXPECT_EQ(DrawCosts(range), "3 2 2 2 3 4 5 6 7 8 9 . . . . .\n"
                                " 2 1 1 2 3 4 5 6 7 8 9 . . . . .\n"
                                "2 1 0 1 2 3 4 5 6 8 9 . . . . .\n"
                                " 2 1 1 2 3 4 5 6 . . . . . . . .\n"
                                "3 2 2 2 3 4 5 . . . . . . . . .\n"
                                " 3 3 3 3 4 5 6 8 9 . . . . . . .\n"
                                "4 4 4 4 4 5 6 7 8 9 . . . . . .\n"
                                " 5 5 7 5 5 6 7 . 9 . . . . . . .\n"
                                "6 6 6 6 6 8 7 8 9 . . . . . . .\n"
                                " 7 7 7 7 7 8 8 9 . . . . . . . .\n"
                                "8 8 8 8 8 8 9 9 . . . . . . . .\n"
                                " 9 9 9 9 9 9 . . . . . . . . . .\n");
    EXPECT_EQ(PathTo(range, 9, 6), (std::vector<HexPoint>{{2, 3}, {3, 4}, {4, 4}, {4, 5}, {5, 5}, {6, 6}, {7, 6},
                                                          {8, 6}, {9, 6}}));
}

TEST_F(MoveRangeTest, AClosedBorderIsCrossedFromNeitherSide)
{
    SetPackedNibble(fx.Cell(4, 3), DIR_E, EDGE_CLOSED);
    fx.game.GetOccupancyCell(4, 3)->borderMask = 1 << DIR_E;
    fx.PlaceTroop(0, 0, FW_INFANTRY, 4, 3);
    fx.PlaceTroop(0, 1, FW_INFANTRY, 5, 3);
    Range(0, 0, 2);
    EXPECT_EQ(Cost(5, 3), 2);   // round by (5,2) or (5,4)
    EXPECT_EQ(Cost(3, 3), 1);
    EXPECT_EQ(PathTo(*range, 5, 3), (std::vector<HexPoint>{{5, 4}, {5, 3}}));
    Range(0, 1, 2);
    EXPECT_EQ(Cost(4, 3), 2);
    EXPECT_FALSE(range->CanCrossEdge(5, 3, DIR_W));
    EXPECT_TRUE(range->CanCrossEdge(5, 3, DIR_E));
}

TEST_F(MoveRangeTest, StackingLetsATroopEnterAHexHeldOnAnotherLayer)
{
    struct Case {
        int stack;
        int zoc;
        int costAtEnemy;
        int costBeyond;   // (7,3), east of the helicopter
    } cases[] = {
        {1, 0, 4, 5},     // the helicopter flies above: the hex is open
        {0, 0, -1, 6},    // one troop per hex: closed
        {1, 1, -1, -1},   // its own hex would be open, but every way in leads through its hard zone
    };
    for (const Case& c : cases) {
        SetUp();
        fx.SetRule(RO_STACK, c.stack);
        fx.SetRule(RO_ZOC, c.zoc);
        fx.PlaceTroop(0, 0, FW_INFANTRY, 2, 3);
        fx.PlaceTroop(1, 0, FW_HELICOPTER, 6, 3);
        Range(0, 0, 6);
        EXPECT_EQ(Cost(6, 3), c.costAtEnemy) << c.stack << c.zoc;
        EXPECT_EQ(Cost(7, 3), c.costBeyond) << c.stack << c.zoc;
        EXPECT_TRUE(range->HasTroopOnLayer(6, 3, AL_LOW));
        EXPECT_EQ(range->HasTroopOnLayer(6, 3, AL_GROUND), c.stack == 0);
    }
}

TEST_F(MoveRangeTest, AnEnemyTheCountryCannotSeeIsNotThere)
{
    fx.SetRule(RO_SEARCH, 1);
    fx.SetRule(RO_ZOC, 1);
    fx.game.visibilityGrid.reset(new VRHCVisibilityGrid(fx.game, FIELD_WIDTH, FIELD_HEIGHT));
    fx.PlaceTroop(0, 0, FW_INFANTRY, 2, 3);
    fx.PlaceTroop(1, 0, FW_INFANTRY, 6, 3);
    Range(0, 0, 6);
    EXPECT_FALSE(fx.game.IsTroopVisibleTo(0, 1, 0));
    EXPECT_EQ(Cost(6, 3), 4);
    EXPECT_EQ(Cost(8, 3), 6);
    EXPECT_FALSE(range->IsInZoneOfControl(5, 3));
    EXPECT_FALSE(range->HasTroopOnLayer(6, 3, AL_GROUND));

    fx.game.visibilityGrid->SetVisible(2, 6, 3, AL_GROUND);   // an ally's sight is the whole side's
    Range(0, 0, 6);
    EXPECT_TRUE(fx.game.IsTroopVisibleTo(0, 1, 0));
    EXPECT_EQ(Cost(6, 3), -1);
    EXPECT_EQ(Cost(8, 3), -1);
    EXPECT_TRUE(range->IsInZoneOfControl(5, 3));
}

TEST_F(MoveRangeTest, AStealthyEnemyNeedsASpotterWithinItsStealthDistance)
{
    fx.SetRule(RO_SEARCH, 1);
    fx.game.visibilityGrid.reset(new VRHCVisibilityGrid(fx.game, FIELD_WIDTH, FIELD_HEIGHT));
    fx.game.visibilityGrid->SetLayerAll(0);
    fx.Weapon(FW_TANK).stealthRank = 2;
    fx.PlaceTroop(1, 0, FW_TANK, 6, 3);
    fx.PlaceTroop(0, 0, FW_INFANTRY, 3, 3);   // three hexes away
    EXPECT_FALSE(fx.game.IsTroopVisibleTo(0, 1, 0));
    fx.PlaceTroop(0, 1, FW_INFANTRY, 4, 3);   // two hexes away, search range 2
    EXPECT_TRUE(fx.game.IsTroopVisibleTo(0, 1, 0));
    EXPECT_TRUE(fx.game.IsTroopVisibleTo(1, 1, 0));   // its own country always
}

// A river of sea in column 4 with one bridge at (4,3) that leads west to east.
class BridgeTest : public MoveRangeTest {
protected:
    void SetUp() override
    {
        MoveRangeTest::SetUp();
        PlaceRiverWithBridge();
    }
    BuildingRecord& Bridge() { return fx.game.map.buildings[0]; }
};

TEST_F(BridgeTest, GroundVehiclesNeedAnIntactBridgeThatNoEnemyHolds)
{
    struct Case {
        const char* name;
        int weapon;
        int owner;
        int destroyed;
        int costEast;   // (6,3)
    } cases[] = {
        {"tank, intact unowned bridge", FW_TANK, 0, 0, 4},
        {"tank, own bridge", FW_TANK, 1, 0, 4},
        {"tank, allied bridge", FW_TANK, 3, 0, 4},
        {"tank, destroyed bridge", FW_TANK, 0, 1, -1},
        {"tank, enemy bridge", FW_TANK, 2, 0, -1},
        {"infantry, destroyed bridge", FW_INFANTRY, 0, 1, 4},
        {"infantry, enemy bridge", FW_INFANTRY, 2, 0, 4},
    };
    for (const Case& c : cases) {
        Bridge().owner = static_cast<uint8_t>(c.owner);
        Bridge().destroyed = static_cast<uint8_t>(c.destroyed);
        fx.PlaceTroop(0, 0, c.weapon, 2, 3);
        Range(0, 0, 8);
        EXPECT_EQ(Cost(6, 3), c.costEast) << c.name;
    }
}

TEST_F(BridgeTest, EveryInfantryMoveTypeCrossesWhatStopsAVehicle)
{
    struct Obstacle {
        const char* name;
        int kind;
        int owner;
        int destroyed;
    } obstacles[] = {{"destroyed bridge", 20, 0, 1}, {"enemy bridge", 20, 2, 0}, {"destroyed dam", 25, 0, 1},
                     {"destroyed tunnel", 26, 0, 1}};
    for (const Obstacle& o : obstacles) {
        // 13 is the last move type of the vehicles, 14..16 are the infantry's.
        for (int moveType : {13, 14, 15, 16}) {
            fx.Terrain(FT_BRIDGE_BUILDING).kind = static_cast<uint8_t>(o.kind);
            Bridge().owner = static_cast<uint8_t>(o.owner);
            Bridge().destroyed = static_cast<uint8_t>(o.destroyed);
            fx.Weapon(FW_INFANTRY).moveType = static_cast<uint8_t>(moveType);
            fx.PlaceTroop(0, 0, FW_INFANTRY, 2, 3);
            Range(0, 0, 20);
            EXPECT_EQ(Cost(6, 3) >= 0, moveType != 13) << o.name << ", move type " << moveType;
        }
    }
}

TEST_F(BridgeTest, ARangeWithoutATroopCrossesABridgeOnlyAlongIt)
{
    Bridge().destroyed = 1;   // without a troop no building closes its hex
    auto ground = VRHCMoveRange::ComputeTravel(0, 2, 3, FM_CATERPILLAR, AL_GROUND, 8, false);
    EXPECT_EQ(ground->GetEdgeMask(4, 3), 9);
    EXPECT_EQ(ground->GetReachCost(6, 3, 1 << 30), 4);
    EXPECT_EQ(ground->GetReachCost(5, 2, 1 << 30), 4);   // through (5,3), not the bridge's north-east side
    auto sea = VRHCMoveRange::ComputeTravel(0, 4, 0, FM_SHIP, AL_SEA, 8, false);
    EXPECT_EQ(sea->GetEdgeMask(4, 3), 0xFF);
}

TEST_F(BridgeTest, OnABridgeAGroundTroopMovesOnlyAlongIt)
{
    fx.PlaceTroop(0, 0, FW_TANK, 2, 3);
    Range(0, 0, 8);
    EXPECT_EQ(range->GetEdgeMask(4, 3), 9);
    EXPECT_EQ(Cost(4, 3), 2);
    EXPECT_EQ(Cost(5, 3), 3);
    EXPECT_EQ(Cost(5, 2), 4);   // north-east of the bridge, but not left through its north-east side
    EXPECT_EQ(PathTo(*range, 5, 2), (std::vector<HexPoint>{{3, 3}, {4, 3}, {5, 3}, {5, 2}}));

    fx.PlaceTroop(0, 1, FW_HELICOPTER, 2, 2);
    Range(0, 1, 8);
    EXPECT_EQ(range->GetEdgeMask(4, 3), 0xFF);
}

TEST_F(BridgeTest, ShipsPassUnderABridgeUnlessAnEnemyHoldsIt)
{
    for (int destroyed : {0, 1}) {
        for (int owner : {0, 2}) {
            Bridge().owner = static_cast<uint8_t>(owner);
            Bridge().destroyed = static_cast<uint8_t>(destroyed);
            fx.PlaceTroop(0, 0, FW_TRANSPORT, 4, 0);
            Range(0, 0, 8);
            EXPECT_EQ(Cost(4, 6), owner == 2 ? -1 : 6) << owner << destroyed;
        }
    }
}

TEST_F(BridgeTest, DestroyedDamsAndTunnelsAndTemporaryBridges)
{
    for (int kind : {25, 26}) {
        fx.Terrain(FT_BRIDGE_BUILDING).kind = static_cast<uint8_t>(kind);
        Bridge().destroyed = 1;
        fx.PlaceTroop(0, 0, FW_TANK, 2, 3);
        Range(0, 0, 8);
        EXPECT_EQ(Cost(6, 3), -1) << kind;
        fx.PlaceTroop(0, 0, FW_INFANTRY, 2, 3);
        Range(0, 0, 8);
        EXPECT_EQ(Cost(6, 3), 4) << kind;
        EXPECT_EQ(range->GetEdgeMask(4, 3), 0xFF) << kind;
    }

    // A temporary bridge (terrain 53) south-west to north-east at (4,5).
    Terrain(4, 5, FT_BRIDGE);
    fx.Cell(4, 5).variant = 0;
    fx.game.map.bridges.push_back({4, 5, 10, {}});
    fx.PlaceTroop(0, 0, FW_INFANTRY, 2, 3);
    Range(0, 0, 8);
    EXPECT_EQ(range->GetEdgeMask(4, 5), 18);
}

TEST_F(MoveRangeTest, InterceptionAreasAndTheSecondGridThatAvoidsThem)
{
    fx.SetRule(RO_INTERCEPTION, 1);
    fx.SetRule(RO_ZOC, 0);
    fx.Weapon(FW_TANK).intercept[AL_GROUND] = 2;
    fx.PlaceTroop(1, 0, FW_TANK, 6, 3).ammunition[1] = 0;   // only its cannon is loaded
    fx.PlaceTroop(0, 0, FW_INFANTRY, 1, 3);
    struct Case {
        const char* name;
        int cannonFlags;
        int stealthCap;
        int innerRing;
        int outerRing;
    } cases[] = {
        {"cannon fires at adjacent hexes: rings 0..2", AF_DIRECT | AF_ON_ATTACK, 0, 0, 2},
        {"indirect cannon: ring 2 only", AF_INDIRECT, 0, 2, 2},
        {"stealth cap 1", AF_DIRECT, 1, 0, 1},
    };
    for (const Case& c : cases) {
        fx.Armament(FA_CANNON).flags = static_cast<uint16_t>(c.cannonFlags);
        range.reset(new VRHCMoveRange(0, 0));
        range->budget = 9;
        range->markTroops = 1;
        range->secondGrid = 1;
        range->stealthCap = c.stealthCap;
        range->Compute();
        for (int row = 0; row < FIELD_HEIGHT; ++row) {
            for (int col = 0; col < FIELD_WIDTH; ++col) {
                int distance = HexDistance({6, 3}, {col, row});
                bool inside = distance >= c.innerRing && distance <= c.outerRing;
                EXPECT_EQ(range->IsInInterceptionArea(col, row), inside) << c.name << " " << col << "," << row;
                if (inside) {
                    EXPECT_EQ(range->GetSecondReachCost(col, row), -1) << c.name << " " << col << "," << row;
                }
            }
        }
    }
    // The first grid walks through the area, the second goes round it; the reach cost prefers the
    // second grid where it has a cost within the limit.
    EXPECT_EQ(range->GetReachCost(5, 3, -1), 4);
    EXPECT_EQ(range->GetSecondReachCost(8, 3), 9);
    EXPECT_EQ(range->GetReachCost(8, 3, -1), 9);
    EXPECT_EQ(range->GetReachCost(8, 3, 8), 8);
}

TEST_F(MoveRangeTest, InterceptionsOfThisTurnMarkTheirHexesForTheirLayer)
{
    fx.Cell(3, 3).flags = 1 << AL_GROUND;
    fx.Cell(3, 4).fightMarks = 1 << AL_GROUND;
    fx.Cell(3, 2).flags = 1 << AL_LOW;
    fx.PlaceTroop(0, 0, FW_INFANTRY, 1, 3);
    Range(0, 0, 4);
    EXPECT_TRUE(range->IsInInterceptionArea(3, 3));
    EXPECT_TRUE(range->IsInInterceptionArea(3, 4));
    EXPECT_FALSE(range->IsInInterceptionArea(3, 2));
}

TEST_F(MoveRangeTest, KnownMinesOfTheTroopsKind)
{
    struct Mine {
        int col;
        int kind;
        int knownBy;
        bool marked;
    } mines[] = {
        {3, MINE_LAND, 1 << 0, true},
        {4, MINE_LAND, 1 << 1, false},   // known only to the enemy
        {5, MINE_SEA, 1 << 0, false},    // a sea mine does not hold up infantry
    };
    for (const Mine& mine : mines) {
        fx.Cell(mine.col, 1).mineKind = static_cast<uint8_t>(mine.kind);
        fx.Cell(mine.col, 1).mineKnownBy = static_cast<uint8_t>(mine.knownBy);
    }
    fx.PlaceTroop(0, 0, FW_INFANTRY, 4, 3);
    for (int impassable : {0, 1}) {
        range.reset(new VRHCMoveRange(0, 0));
        range->budget = 4;
        range->secondGrid = 1;
        range->minesImpassable = static_cast<uint8_t>(impassable);
        range->Compute();
        for (const Mine& mine : mines)
            EXPECT_EQ(range->HasKnownMine(mine.col, 1), mine.marked);
        std::vector<int32_t> first(FIELD_WIDTH * FIELD_HEIGHT);
        range->CopyCostGrid(first.data());
        EXPECT_EQ(first[3 + 1 * FIELD_WIDTH], impassable ? -1 : 2);
        EXPECT_EQ(range->GetSecondReachCost(3, 1), -1);
        EXPECT_EQ(range->GetSecondReachCost(4, 1), 2);
        EXPECT_EQ(range->GetSecondReachCost(5, 1), 2);
    }
}

TEST_F(MoveRangeTest, AReachedGoalCutsTheBudget)
{
    Terrain(0, 3, FT_MOUNTAIN);   // infantry pays 3
    fx.PlaceTroop(0, 0, FW_INFANTRY, 1, 3);
    range.reset(new VRHCMoveRange(0, 0));
    range->budget = 8;
    range->goal = {3, 3};
    range->secondGrid = 1;
    range->Compute();
    // The mountain was stored before the goal shrank the budget to 2; nothing beyond 2 is reached after.
    EXPECT_EQ(DrawCosts(*range), ". . . . . . . . .\n"
                                 " 2 2 2 . . . . . .\n"
                                 "2 1 1 2 . . . . .\n"
                                 " 3 0 1 2 . . . . .\n"
                                 "2 1 1 2 . . . . .\n"
                                 " 2 2 2 . . . . . .\n"
                                 ". . . . . . . . .\n");
    // The second grid is flooded with the budget the first left.
    EXPECT_EQ(range->GetSecondReachCost(0, 3), -1);
    EXPECT_EQ(range->GetSecondReachCost(3, 3), 2);
}

TEST_F(MoveRangeTest, TroopsOnTheGoalAreIgnoredUnlessAsked)
{
    fx.PlaceTroop(0, 0, FW_INFANTRY, 1, 3);
    fx.PlaceTroop(1, 0, FW_INFANTRY, 4, 3);
    for (int ignore : {1, 0}) {
        range.reset(new VRHCMoveRange(0, 0));
        range->budget = 5;
        range->markTroops = 1;
        range->goal = {4, 3};
        range->ignoreGoalTroops = static_cast<uint8_t>(ignore);
        range->Compute();
        EXPECT_EQ(Cost(4, 3), ignore ? 3 : -1);
    }
}

TEST_F(MoveRangeTest, GoldenPaths)
{
    fx.SetRule(RO_ZOC, 1);
    fx.PlaceTroop(0, 0, FW_INFANTRY, 2, 2);
    Range(0, 0, 6);
    // Even steps try W..NW, odd steps NW..W; of equal costs the first tried wins.
    EXPECT_EQ(PathTo(*range, 5, 4), (std::vector<HexPoint>{{2, 3}, {3, 3}, {4, 4}, {5, 4}}));
    EXPECT_EQ(PathTo(*range, 2, 5), (std::vector<HexPoint>{{2, 3}, {3, 4}, {2, 5}}));
    EXPECT_EQ(PathTo(*range, 6, 0), (std::vector<HexPoint>{{3, 2}, {3, 1}, {4, 1}, {5, 0}, {6, 0}}));

    // An enemy at (5,2): its neighbours are reached, and a path never passes through one.
    fx.PlaceTroop(1, 0, FW_INFANTRY, 5, 2);
    Range(0, 0, 7);
    std::vector<HexPoint> path = PathTo(*range, 7, 2);
    EXPECT_EQ(path, (std::vector<HexPoint>{{2, 3}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {6, 3}, {7, 2}}));
    EXPECT_EQ(PathTo(*range, 4, 2), (std::vector<HexPoint>{{3, 2}, {4, 2}}));
    for (size_t i = 0; i + 1 < path.size(); ++i)
        EXPECT_TRUE(range->IsOutsideStopZone(path[i].col, path[i].row));

    // Leaving a start that lies in a zone of control is allowed.
    fx.PlaceTroop(0, 1, FW_INFANTRY, 4, 1);
    Range(0, 1, 3);
    EXPECT_FALSE(range->IsOutsideStopZone(4, 1));
    EXPECT_EQ(PathTo(*range, 2, 1), (std::vector<HexPoint>{{3, 1}, {2, 1}}));
}

TEST_F(MoveRangeTest, StopHexesBesideOwnAlliedAndEnemyTroops)
{
    fx.SetRule(RO_HOUSING, 1);
    WeaponRecord carrier = fx.Weapon(FW_TANK);
    carrier.id = carrier.catalogueNumber = 20;
    carrier.hangarMask[0] = BOARD_INFANTRY;
    carrier.hangarCapacity[0] = 4;
    fx.AddWeapon(carrier);
    Terrain(6, 1, FT_CITY);
    BuildingRecord city{};
    city.terrainId = FT_CITY;
    city.owner = 3;   // country 2, the ally
    city.col = 6;
    city.row = 1;
    fx.game.map.buildings.push_back(city);
    fx.game.GetOccupancyCell(6, 1)->building = 1;

    fx.PlaceTroop(0, 0, FW_INFANTRY, 4, 3);
    fx.PlaceTroop(0, 1, FW_TANK, 5, 3);          // own, no room
    fx.PlaceTroop(0, 2, 20, 3, 3);               // own carrier with an infantry hangar
    fx.PlaceTroop(0, 3, FW_HELICOPTER, 4, 4);    // own, on another layer
    fx.PlaceTroop(2, 0, FW_INFANTRY, 4, 2);      // allied, open ground
    fx.PlaceTroop(2, 1, FW_INFANTRY, 6, 1);      // allied, in a city that houses ground troops
    Range(0, 0, 4);
    struct Case {
        HexPoint hex;
        bool stop;
        bool stopOwnAllowed;
    } cases[] = {
        {{4, 3}, true, true}, {{5, 3}, false, true}, {{3, 3}, true, true}, {{4, 4}, true, true},
        {{4, 2}, false, false}, {{6, 1}, true, false}, {{2, 3}, true, true},
    };
    for (bool ownAllowed : {false, true}) {
        Range(0, 0, 4);
        range->MarkStopHexes(ownAllowed);
        for (const Case& c : cases) {
            EXPECT_EQ(range->CanStopAt(c.hex.col, c.hex.row), ownAllowed ? c.stopOwnAllowed : c.stop)
                << c.hex.col << "," << c.hex.row << " own allowed " << ownAllowed;
        }
    }
    range->ClearStopHex(2, 3);
    EXPECT_FALSE(range->CanStopAt(2, 3));
}

TEST_F(MoveRangeTest, MarksOfTheRangeOnTheMap)
{
    fx.SetRule(RO_INTERCEPTION, 1);
    fx.SetRule(RO_ZOC, 0);
    fx.Weapon(FW_TANK).intercept[AL_GROUND] = 1;
    fx.PlaceTroop(1, 0, FW_TANK, 7, 3);
    fx.PlaceTroop(0, 0, FW_INFANTRY, 3, 3);
    fx.PlaceTroop(0, 1, FW_TANK, 2, 3);
    fx.game.SetHexMark(0, 0, HM_MOVE | HM_TARGET);   // a stale move mark and a target
    Range(0, 0, 4);
    range->MarkMoveHexes(0, 2);
    range->MarkSecondMoveHexes(3, 4);
    range->MarkInterceptionHexes();
    range->UnmarkBlockedHexes();
    auto marks = [&](int col, int row) { return fx.game.GetHexMark(col, row); };
    EXPECT_EQ(marks(0, 0), HM_TARGET);
    EXPECT_EQ(marks(3, 3), HM_MOVE);              // the start
    EXPECT_EQ(marks(4, 3), HM_MOVE);
    EXPECT_EQ(marks(2, 3), 0);                    // own tank that cannot take it
    EXPECT_EQ(marks(5, 3), HM_MOVE);
    EXPECT_EQ(marks(3, 0), HM_FAST_MOVE);
    EXPECT_EQ(marks(6, 3), HM_MOVE_INTERCEPTED);  // next to the enemy, inside its interception area
    EXPECT_EQ(marks(7, 3), 0);
    EXPECT_TRUE(fx.game.IsHexMarkedForMove(6, 3));
}

TEST_F(MoveRangeTest, ARangeWithoutATroopUsesItsLayerAsTargetClass)
{
    fx.PlaceTroop(0, 0, FW_INFANTRY, 3, 3);   // not this range's troop: it blocks as own troop only on its layer
    VRHCMoveRange sea(0, 4, 3, FM_INFANTRY, AL_GROUND);
    EXPECT_EQ(sea.slot, -1);
    EXPECT_EQ(sea.targetClass, AL_GROUND);
    EXPECT_EQ(sea.start, (HexPoint{4, 3}));
    sea.budget = 1;
    sea.markTroops = 1;
    sea.Compute();
    EXPECT_EQ(sea.GetReachCost(3, 3, -1), 1);
    EXPECT_TRUE(sea.HasTroopOnLayer(3, 3, AL_GROUND));

    fx.SetRule(RO_SEARCH, 1);
    fx.Weapon(FW_TANK).stealthRank = 2;
    fx.PlaceTroop(0, 1, FW_TANK, 1, 1);
    VRHCMoveRange tank(0, 1);
    EXPECT_EQ(tank.start, (HexPoint{1, 1}));
    EXPECT_EQ(tank.moveType, FM_CATERPILLAR);
    EXPECT_EQ(tank.layer, AL_GROUND);
    EXPECT_EQ(tank.targetClass, TC_GROUND_HARD);
    EXPECT_EQ(tank.stealthCap, 2);
}

TEST_F(MoveRangeTest, SimpleTerrainModeAndTheComputerPlayersScope)
{
    fx.PlaceTroop(0, 0, FW_SUBMARINE, 4, 3);
    Terrain(5, 3, 29);
    Terrain(6, 3, 30);
    range.reset(new VRHCMoveRange(0, 0));
    range->simpleTerrain = 1;
    range->budget = 5;
    range->Compute();
    EXPECT_EQ(Cost(5, 3), 1);
    EXPECT_EQ(Cost(6, 3), 2);
    EXPECT_EQ(Cost(3, 3), -1);

    fx.PlaceTroop(0, 1, FW_INFANTRY, 1, 1);
    range.reset(new VRHCMoveRange(0, 1));
    range->aiScope = 1;
    range->budget = 3;
    range->Compute();
    EXPECT_EQ(Cost(2, 1), -1);   // no map analysis: nothing is in scope
}

// The computer player's three ranges of a troop, each beside the one before: the fuel range (terrain
// only), the free range (troops and mines marked) and the scoped one. A cost grid is copied from the twin
// (or the second from the first) only where the range's own flood could not come out otherwise, and
// either way each range reads as the one computed alone.
TEST_F(MoveRangeTest, ARangeBesideItsTwinReadsAsTheRangeComputedAlone)
{
    struct Case {
        const char* name;
        int weapon;
        int budget;
        int scopeColumns;   // the scope: columns 0 .. scopeColumns - 1
        bool enemyAndMine;
        HexPoint fight;       // a hex where an interception took place this turn
        bool bridge;          // PlaceRiverWithBridge
        bool besideOther;     // the free range beside the fuel range of another troop
        int freeCopied;
        int scopedCopied;
    } cases[] = {
        {"the scope's edge one beyond the reach", FW_INFANTRY, 2, 5, false, NO_HEX, false, false, 2, 3},
        {"the scope's edge within the reach", FW_INFANTRY, 3, 5, false, NO_HEX, false, false, 2, 2},
        {"an enemy, its zone and area and a known mine in reach", FW_INFANTRY, 6, FIELD_WIDTH, true, NO_HEX, false, false, 0, 3},
        {"a fight one beyond the reach", FW_INFANTRY, 2, FIELD_WIDTH, false, {5, 3}, false, false, 2, 3},
        {"a fight at the reach's edge", FW_INFANTRY, 3, FIELD_WIDTH, false, {5, 3}, false, false, 0, 3},
        {"a bridge outside the scope", FW_TANK, 3, 4, false, NO_HEX, true, false, 2, 2},
        {"a bridge inside the scope", FW_TANK, 5, FIELD_WIDTH, false, NO_HEX, true, false, 2, 3},
        {"beside another troop's range", FW_INFANTRY, 3, FIELD_WIDTH, true, NO_HEX, false, true, 0, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        fx.SetRule(RO_ZOC, 1);
        fx.SetRule(RO_INTERCEPTION, 1);
        fx.game.aiMapAnalysis = std::make_unique<VRHCAiMapAnalysis>();
        for (int row = 0; row < FIELD_HEIGHT; ++row)
            for (int col = 0; col < c.scopeColumns; ++col)
                fx.game.aiMapAnalysis->AddToScope(col, row, false);
        fx.PlaceTroop(0, 0, c.weapon, 2, 3);
        fx.PlaceTroop(0, 1, FW_INFANTRY, 6, 5);
        if (c.enemyAndMine) {
            fx.Weapon(FW_TANK).intercept[AL_GROUND] = 2;
            fx.PlaceTroop(1, 0, FW_TANK, 6, 2);
            fx.Cell(4, 3).mineKind = MINE_LAND;
            fx.Cell(4, 3).mineKnownBy = 1 << 0;
            fx.Cell(3, 4).fightMarks = 1 << AL_GROUND;
        }
        if (!c.fight.IsNone())
            fx.Cell(c.fight.col, c.fight.row).fightMarks = 1 << AL_GROUND;
        if (c.bridge)
            PlaceRiverWithBridge();
        auto make = [&](int slot, bool marked, bool scope, const VRHCMoveRange* twin) {
            auto made = std::make_unique<VRHCMoveRange>(0, slot);
            made->budget = c.budget;
            made->markTroops = made->minesImpassable = made->secondGrid = marked ? 1 : 0;
            made->aiScope = scope ? 1 : 0;
            if (twin)
                made->ComputeBeside(*twin);
            else
                made->Compute();
            if (marked)
                made->MarkStopHexes(false);
            return made;
        };
        auto expectSame = [&](const VRHCMoveRange& beside, const VRHCMoveRange& alone, const char* which) {
            SCOPED_TRACE(std::string(c.name) + ": " + which);
            EXPECT_EQ(DrawCosts(beside), DrawCosts(alone));
            EXPECT_EQ(DrawCosts(beside, true), DrawCosts(alone, true));
            for (int row = 0; row < FIELD_HEIGHT; ++row) {
                for (int col = 0; col < FIELD_WIDTH; ++col) {
                    EXPECT_EQ(beside.CanStopAt(col, row), alone.CanStopAt(col, row)) << col << "," << row;
                    EXPECT_EQ(beside.IsInZoneOfControl(col, row), alone.IsInZoneOfControl(col, row)) << col << "," << row;
                    EXPECT_EQ(beside.IsOutsideStopZone(col, row), alone.IsOutsideStopZone(col, row)) << col << "," << row;
                    EXPECT_EQ(beside.IsInInterceptionArea(col, row), alone.IsInInterceptionArea(col, row)) << col << "," << row;
                    EXPECT_EQ(beside.HasKnownMine(col, row), alone.HasKnownMine(col, row)) << col << "," << row;
                    EXPECT_EQ(beside.HasTroopOnLayer(col, row, AL_GROUND), alone.HasTroopOnLayer(col, row, AL_GROUND))
                        << col << "," << row;
                    EXPECT_EQ(beside.GetEdgeMask(col, row), alone.GetEdgeMask(col, row)) << col << "," << row;
                }
            }
        };
        auto fuel = make(0, false, false, nullptr);
        auto otherFuel = make(1, false, false, nullptr);
        auto free = make(0, true, false, c.besideOther ? otherFuel.get() : fuel.get());
        auto scoped = make(0, true, true, free.get());
        EXPECT_EQ(free->gridsCopied, c.freeCopied) << c.name;
        EXPECT_EQ(scoped->gridsCopied, c.scopedCopied) << c.name;
        expectSame(*free, *make(0, true, false, nullptr), "free");
        expectSame(*scoped, *make(0, true, true, nullptr), "scoped");
    }
}

// A range that floods on demand reads as the range computed with it, whatever changed on the map after:
// its flood reads only the grids the computation prepared.
TEST_F(BridgeTest, AFloodOnDemandReadsTheMapAsItWasWhenComputed)
{
    fx.PlaceTroop(0, 0, FW_TANK, 2, 3);
    auto make = [&](bool onDemand) {
        auto made = std::make_unique<VRHCMoveRange>(0, 0);
        made->budget = 6;
        made->floodOnDemand = onDemand ? 1 : 0;
        made->Compute();
        return made;
    };
    auto before = make(false);
    auto onDemand = make(true);
    Bridge().destroyed = 1;
    Terrain(1, 3, FT_SEA);
    auto after = make(false);
    ASSERT_NE(DrawCosts(*after), DrawCosts(*before));
    EXPECT_EQ(DrawCosts(*onDemand), DrawCosts(*before));
    std::vector<HexPoint> path;
    EXPECT_TRUE(onDemand->BuildPath(6, 3, path, -1));
    EXPECT_EQ(onDemand->GetReachCost(1, 3, -1), 1);
    // Computed again, it prepares the map as it is now.
    onDemand->Compute();
    EXPECT_EQ(DrawCosts(*onDemand), DrawCosts(*after));
}

TEST(HexRingQueue, KeepsFirstInFirstOutOrderThroughGrowth)
{
    // Every hex of a 256 x 256 map, pushed with pops in between so that the buffer has wrapped when
    // it first grows.
    HexRingQueue queue;
    std::vector<HexPoint> popped;
    int next = 0;
    auto push = [&](int count) {
        for (int i = 0; i < count; ++i, ++next)
            queue.Push({next % 256, next / 256});
    };
    auto pop = [&](int count) {
        for (int i = 0; i < count && !queue.IsEmpty(); ++i) {
            popped.push_back(queue.Front());
            queue.Pop();
        }
    };
    push(10000);
    pop(9000);
    push(16383 - 1000);   // wrapped, full to the last free entry
    EXPECT_EQ(queue.GetCapacity(), HexRingQueue::INITIAL_CAPACITY);
    EXPECT_EQ(queue.GetCount(), 16383);
    push(1);
    EXPECT_GT(queue.GetCapacity(), HexRingQueue::INITIAL_CAPACITY);
    pop(5);
    push(65536 - next);
    pop(1 << 20);
    ASSERT_EQ(popped.size(), 65536u);
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(popped[static_cast<size_t>(i)], (HexPoint{i % 256, i / 256})) << i;
    EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(MoveRangeTest, AFloodOverAnOpen256By256MapCostsTheHexDistance)
{
    MakeOpenField(fx, 256, 256);
    fx.PlaceTroop(0, 0, FW_INFANTRY, 128, 100);
    Range(0, 0, 1000);
    for (int row = 0; row < 256; ++row) {
        for (int col = 0; col < 256; ++col)
            ASSERT_EQ(Cost(col, row), HexDistance({128, 100}, {col, row})) << col << "," << row;
    }
    std::vector<HexPoint> path;
    ASSERT_TRUE(range->BuildPath(0, 255, path, -1));
    EXPECT_EQ(static_cast<int>(path.size()), HexDistance({128, 100}, {0, 255}));
}
