// Map cells and hex occupancy: effective terrain and move costs, landing and basing tests, links
// and edges, territory, and the occupants of the altitude layers.
#include "fixture_game.h"
#include "rule_option.h"
#include <gtest/gtest.h>
#include <set>

namespace {

// Asks the map questions that movement, landing and fighting depend on, against a small map with
// known terrain, owners and troops. A test changes a cell, building or rule and then queries the
// same game, so the change holds for the queries after it. Owners and occupants are stored in
// cells as country + 1, with 0 for nobody, while the queries take and return plain country
// numbers. The stacking rule decides which layer entry is used, and the territory owner decides
// which edge marks count.
class OccupancyTest : public testing::Test {
protected:
    // A bridge building of the given owner (country + 1) and link kind at (9,9).
    BuildingRecord& BridgeBuilding(int owner, int linkKind)
    {
        BuildingRecord building{};
        building.terrainId = FT_BRIDGE_BUILDING;
        building.owner = static_cast<uint8_t>(owner);
        building.col = 9;
        building.row = 9;
        // For a bridge building this field carries the link kind, which GetBuildingLinkMask reads.
        building.launchDelay = static_cast<uint8_t>(linkKind);
        game.map.buildings.push_back(building);
        // The cell stores the list index plus one, with 0 for no building. The size after
        // push_back is that number for the new entry, so this line has to follow it.
        game.GetOccupancyCell(9, 9)->building = static_cast<uint16_t>(game.map.buildings.size());
        // The reference points into the list and is lost if a later push_back moves the entries.
        return game.map.buildings.back();
    }

    FixtureGame fixture;
    VRHCGame& game = fixture.game;
};

} // namespace

TEST_F(OccupancyTest, MoveCostsWithAndWithoutRoads)
{
    // Cost 0 means no entry. A road wins where it is cheaper or the terrain is closed, as on the
    // mountain at (4,8), where 0 becomes 1; kind 11 is the exception and keeps its own cost.
    // TERRAIN_MOVE_TYPES lies one past the last column.
    struct Case {
        const char* what;
        int col;
        int row;
        int moveType;
        int cost;
    } cases[] = {
        {"plains, wheels", 0, 0, FM_WHEELS, 2},
        {"plains with a road: the road is better", 0, 5, FM_WHEELS, 1},
        {"plains with a road on foot: equal", 0, 5, FM_INFANTRY, 1},
        {"impassable mountain with a road: the road's cost", 4, 8, FM_WHEELS, 1},
        {"mountain without a road", 5, 8, FM_WHEELS, 0},
        {"mountain with a road, tracks: the road is better", 4, 8, FM_CATERPILLAR, 1},
        {"swamp (kind 11) with a road keeps its own", 7, 7, FM_WHEELS, 0},
        {"swamp (kind 11) with a road on foot keeps its own", 7, 7, FM_INFANTRY, 3},
        {"a road gives ships nothing", 0, 5, FM_SHIP, 0},
        {"sea", 13, 0, FM_SHIP, 1},
        {"the river laid over a hex counts", 2, 7, FM_INFANTRY, 3},
        {"the river laid over a hex, wheels", 2, 7, FM_WHEELS, 0},
        {"bridge hex", 6, 9, FM_WHEELS, 1},
        {"move type without a column", 0, 0, TERRAIN_MOVE_TYPES, 0},
        {"off the map", FIXTURE_WIDTH, 0, FM_WHEELS, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game.GetMoveCost(c.col, c.row, c.moveType), c.cost) << c.what;
}

TEST_F(OccupancyTest, TheOverlayWordSelectsTheRiverTerrain)
{
    // The low six bits say whether there is a river, the bits above choose its width. 0x40 has
    // none of the low bits and stays plains; 1 | 1 << 6 = 65 is the narrow river; 0x3F has a river
    // with selector 0 and gives the plain river terrain.
    struct Case {
        uint16_t overlay;
        int terrain;
    } cases[] = {{0, FT_PLAINS},          {0x40, FT_PLAINS},      {1 | 1 << 6, FT_RIVER_NARROW},
                 {3 | 2 << 6, FT_RIVER_WIDE}, {1 | 3 << 6, FT_RIVER}, {0x3F, FT_RIVER}};
    for (const Case& c : cases) {
        fixture.Cell(0, 0).overlay = c.overlay;
        EXPECT_EQ(game.GetEffectiveTerrainId(0, 0), c.terrain) << c.overlay;
    }
    EXPECT_EQ(game.GetEffectiveTerrainId(-1, 0), -1);
    EXPECT_EQ(game.GetEffectiveTerrain(0, FIXTURE_HEIGHT), nullptr);
}

TEST_F(OccupancyTest, WithoutStackingEveryLayerIsLayerZero)
{
    fixture.SetRule(RO_STACK, 0);
    // With stacking off, the layer argument is folded to 0 for writing and reading alike: this
    // lands in entry 0, the sea entry stays empty, and asking for AL_HIGH finds it.
    game.SetOccupant(0, 0, AL_SEA, 1, 5);
    const OccupancyCell& cell = *game.GetOccupancyCell(0, 0);
    EXPECT_EQ(cell.occupantCode[0], 1);
    EXPECT_EQ(cell.occupantSlot[0], 5);
    EXPECT_EQ(cell.occupantCode[AL_SEA], 0);
    TroopRef occupant{};
    ASSERT_TRUE(game.GetOccupant(0, 0, AL_HIGH, occupant));
    EXPECT_EQ(occupant.code, 0);
    EXPECT_EQ(occupant.slot, 5);
    EXPECT_EQ(occupant.country, 0);

    // The tank and the fighter share (3,4) on layers 3 and 1; only layer 0 is seen now.
    std::vector<TroopRef> troops;
    // The tank and fighter keep their entries on layers 3 and 1 but are not looked at, so the hex
    // counts as empty.
    EXPECT_EQ(game.GetHexTroops(3, 4, troops), 0);
    game.SetOccupant(3, 4, AL_GROUND, 1, FX_TANK.slot);
    EXPECT_EQ(game.GetHexTroops(3, 4, troops), 1);
    EXPECT_TRUE(game.HasOccupant(3, 4, AL_UNDERWATER));
    EXPECT_TRUE(game.HasFriendlyOccupantOfLayer(3, 4, AL_GROUND, 2));
    EXPECT_FALSE(game.HasFriendlyOccupantOfLayer(3, 4, AL_HIGH, 0));   // the occupant is no aircraft
    EXPECT_FALSE(game.HasFriendlyOccupantOfLayer(3, 4, AL_GROUND, 1));

    fixture.SetRule(RO_STACK, 1);
    troops.clear();
    // Three, not two: the tank now stands on layer 0 from the call above and on layer 3 from the
    // fixture, with the fighter between them.
    EXPECT_EQ(game.GetHexTroops(3, 4, troops), 3);
    EXPECT_EQ(troops[1].slot, FX_FIGHTER.slot);   // layer order
    EXPECT_EQ(troops[2].slot, FX_TANK.slot);
}

TEST_F(OccupancyTest, OccupantsDecodeMissilesAndPendingTroops)
{
    TroopRef occupant{};
    ASSERT_TRUE(game.GetOccupant(6, 4, AL_HIGH, occupant));
    // For a missile the code and the country differ: the code marks it as a missile, and the
    // country names its owner.
    EXPECT_EQ(occupant.code, FX_MISSILE.country);
    EXPECT_EQ(occupant.country, 1);
    EXPECT_EQ(occupant.slot, 0);
    EXPECT_FALSE(game.GetOccupant(6, 4, ALTITUDE_LAYERS, occupant));
    EXPECT_FALSE(game.GetOccupant(6, 4, -1, occupant));
    game.SetOccupant(6, 4, 7, 1, 1);   // no such layer: nothing is written
    EXPECT_FALSE(game.GetOccupant(-1, 4, AL_HIGH, occupant));

    // Without the production rule the troop goes straight onto the layer; with it the same call
    // fills the pending entry and leaves the layer free.
    game.SetOccupantOrPending(0, 0, AL_GROUND, 3, 9);
    EXPECT_TRUE(game.HasOccupant(0, 0, AL_GROUND));
    EXPECT_FALSE(game.IsPendingLayerOccupied(0, 0, AL_GROUND));
    fixture.SetRule(RO_PRODUCTION_COUNT, 1);
    game.SetOccupantOrPending(1, 0, AL_GROUND, 3, 9);
    EXPECT_FALSE(game.HasOccupant(1, 0, AL_GROUND));
    ASSERT_TRUE(game.GetPendingOccupant(1, 0, AL_GROUND, occupant));
    EXPECT_EQ(occupant.country, 2);
    EXPECT_EQ(occupant.slot, 9);
}

TEST_F(OccupancyTest, OccupantRelations)
{
    // The results are worked out while the table is built, on the untouched fixture. Country 2 is
    // allied with country 0 and has a mere pact with country 1, so its answers tell alliance and
    // pact apart.
    struct Case {
        const char* what;
        bool result;
        bool expected;
    } cases[] = {
        {"an enemy tank for country 0", game.IsEnemyOnLayer(8, 3, AL_GROUND, 0), true},
        {"its own tank for country 1", game.IsEnemyOnLayer(8, 3, AL_GROUND, 1), false},
        {"a pact partner's tank is not allied", game.IsEnemyOnLayer(8, 3, AL_GROUND, 2), true},
        {"enemies of country 1 at (3,4)", game.HasEnemyAt(3, 4, 1), true},
        {"no enemies of the ally at (3,4)", game.HasEnemyAt(3, 4, 2), false},
        {"exactly the fighter", game.IsOccupantOnLayer(3, 4, AL_HIGH, 0, FX_FIGHTER.slot), true},
        {"another troop than the tank", game.IsOtherOccupantOnLayer(3, 4, AL_HIGH, 0, FX_TANK.slot), true},
        {"an empty layer holds no other troop", game.IsOtherOccupantOnLayer(3, 4, AL_SEA, 0, 1), false},
        {"a friend on any layer for the ally", game.HasFriendlyOccupant(3, 4, NO_LAYER_FOLD, 2), true},
        {"no friend for the enemy", game.HasFriendlyOccupant(3, 4, NO_LAYER_FOLD, 1), false},
        {"no friend under water", game.HasFriendlyOccupant(3, 4, AL_UNDERWATER, 0), false},
        {"stacking: friendly occupant of the layer", game.HasFriendlyOccupantOfLayer(3, 4, AL_HIGH, 0), true},
        {"the ally's neighbour at (3,3)", game.HasFriendlyNeighbour(3, 3, 2), true},
        {"nobody near (14,10)", game.HasFriendlyNeighbour(14, 10, 0), false},
        {"headquarters of country 0", game.HasHeadquartersAt(4, 2, 0), true},
        {"no headquarters of country 1", game.HasHeadquartersAt(4, 2, 1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;

    // Around the city (3,3): the supply truck (2,3), the tank (3,4) and the headquarters (4,2).
    EXPECT_EQ(game.CountAlliedNeighboursOnLayer(3, 3, 0, AL_GROUND), 3);
    EXPECT_EQ(game.CountAlliedNeighboursOnLayer(3, 3, 2, AL_GROUND), 3);
    EXPECT_EQ(game.CountAlliedNeighboursOnLayer(3, 3, 1, AL_GROUND), 0);
    // The fighter above the tank at (3,4) is the one neighbour on this layer.
    EXPECT_EQ(game.CountAlliedNeighboursOnLayer(3, 3, 0, AL_HIGH), 1);
}

TEST_F(OccupancyTest, BuildingOccupantsAreTheGarrison)
{
    BuildingRecord& city = game.map.buildings[FB_CITY];
    ASSERT_TRUE(city.AddToGarrison(0, FX_HEADQUARTERS.slot));
    ASSERT_TRUE(city.AddToGarrison(2, 4));
    std::vector<TroopRef> troops;
    EXPECT_EQ(game.GetBuildingOccupants(3, 3, troops), 2);
    EXPECT_EQ(troops[0].code, 0);
    EXPECT_EQ(troops[0].slot, FX_HEADQUARTERS.slot);
    EXPECT_EQ(troops[1].country, 2);
    EXPECT_EQ(game.GetBuildingOccupants(0, 0, troops), 0);

    // Stored numbers start at 1, so a number past the list's size must be rejected before it is
    // used as an index.
    game.GetOccupancyCell(0, 0)->building = 200;   // an index beyond the list counts as no building
    EXPECT_EQ(game.GetBuildingAt(0, 0), nullptr);
    EXPECT_EQ(game.GetBuildingIndexAt(0, 0), -1);
}

TEST_F(OccupancyTest, BridgeHexLinkDirections)
{
    // Two bits are set per linked variant, one for each open direction: 9 has bits 0 and 3, the
    // west-east link. The last entry, 0, belongs to a variant that gives no link.
    const int masks[] = {18, 36, 9, 34, 17, 40, 20, 10, 5, 0};
    for (int variant = 0; variant < 10; ++variant) {
        fixture.Cell(6, 9).variant = static_cast<uint16_t>(variant);
        EXPECT_EQ(game.GetLinkMask(6, 9, 0), masks[variant]) << variant;
    }
    // Link index 2: west to east only.
    fixture.Cell(6, 9).variant = 2;
    // A link is tested from the bridge and from its neighbours: going east from (5,9) enters the
    // bridge and is open, while going south-west from (7,8) reaches it through a closed side.
    struct Case {
        int col;
        int row;
        int direction;
        bool linked;
    } cases[] = {
        {6, 9, DIR_W, true},  {6, 9, DIR_E, true},  {6, 9, DIR_NE, false}, {6, 9, DIR_SW, false},
        {5, 9, DIR_E, true},  {7, 9, DIR_W, true},  {7, 8, DIR_SW, false}, {6, 10, DIR_NE, false},
        {0, 0, DIR_W, false},   // off the map
    };
    for (const Case& c : cases)
        EXPECT_EQ(game.IsLinkedAcross(c.col, c.row, c.direction, 0), c.linked)
            << c.col << "," << c.row << " towards " << c.direction;
    // A hex without a bridge restricts nothing, so its mask has the bits of all directions set.
    EXPECT_EQ(game.GetLinkMask(0, 0, 0), 0xFF);
}

TEST_F(OccupancyTest, BridgeBuildingsLinkOnlyForTheirSide)
{
    BridgeBuilding(2, 3);   // country 1's bridge, link kind 3: entry 2 (W-E)
    EXPECT_EQ(game.GetLinkMask(9, 9, 1), 9);
    EXPECT_EQ(game.GetLinkMask(9, 9, 0), 0);
    EXPECT_EQ(game.GetLinkMask(9, 9, 2), 0);   // a pact is no alliance
    EXPECT_FALSE(game.IsLinkedAcross(8, 9, DIR_E, 0));
    EXPECT_TRUE(game.IsLinkedAcross(8, 9, DIR_E, 1));

    BuildingRecord& bridge = game.map.buildings.back();
    bridge.owner = 0;
    EXPECT_EQ(game.GetLinkMask(9, 9, 0), 9);
    // With kind 0 the link is the cell's variant less the base: base + 1 gives entry 1, which is
    // 36, and base - 1 gives an index of -1, which must yield 0 and not a read before the table.
    bridge.launchDelay = 0;   // no link kind: the hex's variant against the bridge row's base
    fixture.Cell(9, 9).variant = FIXTURE_LINK_BASE + 1;
    EXPECT_EQ(game.GetBuildingLinkMask(bridge), 36);
    fixture.Cell(9, 9).variant = FIXTURE_LINK_BASE - 1;
    EXPECT_EQ(game.GetBuildingLinkMask(bridge), 0);
    // Kind n uses entry n - 1, as 3 gave entry 2 above. 12 would be entry 11, beyond the table,
    // and gives no link.
    bridge.launchDelay = 12;
    EXPECT_EQ(game.GetBuildingLinkMask(bridge), 0);
}

TEST_F(OccupancyTest, ClosedEdgesCloseOnlyTerritoryBorders)
{
    // (1,1) and (2,1) both belong to country 0; (5,1) and (6,1) lie on the border of 0 and 1.
    SetPackedNibble(fixture.Cell(1, 1), DIR_E, EDGE_CLOSED);
    // The mark is there but both hexes have one owner, so it has no effect from either side; the
    // same mark on the border further down does close the edge.
    EXPECT_TRUE(game.CanCrossEdge(1, 1, DIR_E));
    EXPECT_TRUE(game.CanCrossEdge(2, 1, DIR_W));
    SetPackedNibble(fixture.Cell(5, 1), DIR_E, EDGE_CLOSED);
    EXPECT_FALSE(game.CanCrossEdge(5, 1, DIR_E));
    EXPECT_FALSE(game.CanCrossEdge(6, 1, DIR_W));   // closed from the neighbour's side
    EXPECT_TRUE(game.CanCrossEdge(5, 1, DIR_SE));
    EXPECT_TRUE(game.CanCrossEdge(5, 1, HEX_DIRECTIONS));   // staying
    // With nothing beyond the map there is no change of owner, so this query alone does not keep a
    // mover on the map.
    SetPackedNibble(fixture.Cell(0, 0), DIR_W, EDGE_CLOSED);
    EXPECT_TRUE(game.CanCrossEdge(0, 0, DIR_W));   // no neighbour, no border
}

TEST_F(OccupancyTest, PactBordersAreCrossedOnlyWhereMarked)
{
    // Country 2 has a pact with country 1; (6,1) is country 1's, (5,1) country 0's.
    SetPackedNibble(fixture.Cell(6, 1), DIR_W, EDGE_PACT_BORDER);
    // The target hex comes before the origin in the call. Crossing needs neighbouring hexes, a
    // change of owner, a pact with the target's owner and the mark on the edge; the cases after
    // the first each break one of these.
    struct Case {
        const char* what;
        int toCol;
        int toRow;
        int fromCol;
        int fromRow;
        int country;
        bool crossing;
    } cases[] = {
        {"into the partner's land over a marked edge", 6, 1, 5, 1, 2, true},
        {"a country without a pact", 6, 1, 5, 1, 0, false},
        {"an unmarked edge", 6, 2, 5, 2, 2, false},
        {"the same owner", 7, 1, 6, 1, 2, false},
        {"not neighbours", 6, 1, 4, 1, 2, false},
        {"out of the partner's land", 5, 1, 6, 1, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game.IsPactBorderCrossing(c.toCol, c.toRow, c.fromCol, c.fromRow, c.country), c.crossing) << c.what;
}

TEST_F(OccupancyTest, TerritoryTestsAndBorders)
{
    struct Case {
        const char* what;
        bool result;
        bool expected;
    } cases[] = {
        {"own territory", game.IsTerritoryOf(0, 0, 0), true},
        {"another's territory", game.IsTerritoryOf(1, 0, 0), false},
        {"allied territory", game.IsTerritoryAllied(2, 0, 0), true},
        {"hostile territory", game.IsTerritoryHostile(1, 0, 0), true},
        {"a pact partner's land is not hostile", game.IsTerritoryHostile(2, 7, 0), false},
        {"a pact partner's land", game.IsTerritoryOfPactPartner(2, 7, 0), true},
        {"the sea belongs to nobody", game.IsTerritoryHostile(1, 13, 0), false},
        {"off the map", game.IsTerritoryOf(0, -1, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;

    // The byte 9 would be country 8, but even a query for country 8 gets no, and nobody finds the
    // hex hostile.
    fixture.Cell(0, 0).territoryOwner = 9;   // civilians' byte: counts as nobody's
    EXPECT_FALSE(game.IsTerritoryOf(8, 0, 0));
    EXPECT_FALSE(game.IsTerritoryAllied(8, 0, 0));
    EXPECT_FALSE(game.IsTerritoryHostile(0, 0, 0));
    EXPECT_FALSE(game.IsTerritoryOfPactPartner(1, 0, 0));

    EXPECT_EQ(game.GetOccupancyCell(5, 0)->borderMask, 1 << DIR_E);
    // Odd rows are shifted to the right, so this hex has (6,0) and (6,2) as well as (6,1) across
    // the border. (5,0) meets the other country to the east alone, because (5,1) to its south-east
    // has the same owner.
    EXPECT_EQ(game.GetOccupancyCell(5, 1)->borderMask, 1 << DIR_SE | 1 << DIR_E | 1 << DIR_NE);
    EXPECT_EQ(game.GetOccupancyCell(12, 0)->borderMask, 0);   // unowned hexes have no border
    fixture.Cell(12, 0).territoryOwner = 2;
    // The mask is stored, so a new owner shows up after it is computed again. Four directions are
    // set; the two upward ones lead off the map from row 0 and give no border.
    game.ComputeTerritoryBorderAt(12, 0);
    EXPECT_EQ(game.GetOccupancyCell(12, 0)->borderMask, 1 << DIR_W | 1 << DIR_SW | 1 << DIR_SE | 1 << DIR_E);
}

TEST_F(OccupancyTest, LandingTestsLookAtTerrainCampRoadAndOwner)
{
    // The last argument is the asking country, and -1 leaves the owner test out. A city without an
    // owner serves nobody who asks with a country, although its terrain would allow it.
    struct Case {
        const char* what;
        bool result;
        bool expected;
    } cases[] = {
        {"helicopters in one's own city", game.HexTerrainFlag8(3, 3, 0), true},
        {"helicopters in an ally's city", game.HexTerrainFlag8(3, 3, 2), true},
        {"helicopters in an enemy's city", game.HexTerrainFlag8(3, 3, 1), false},
        {"terrain only", game.HexTerrainFlag8(3, 3, -1), true},
        {"a city without owner", game.HexTerrainFlag8(10, 9, 0), false},
        {"helicopters on open plains", game.HexTerrainFlag8(0, 0, 0), false},
        {"helicopters on a road", game.HexTerrainFlag8(0, 5, 0), true},
        {"VTOL at a camp", game.HexTerrainFlag4(1, 9, 0), true},
        {"no helicopter pad at a camp", game.HexTerrainFlag8(1, 9, 0), false},
        {"VTOL in a city", game.HexTerrainFlag4(3, 3, 0), false},
        {"air drop on plains", game.IsAirDropHex(0, 0), true},
        {"no air drop into a city", game.IsAirDropHex(3, 3), false},
        {"off the map", game.HexTerrainFlag4(-1, 0, -1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    fixture.SetRule(RO_ANY_OWNER_BASING, 1);
    EXPECT_TRUE(game.HexTerrainFlag8(3, 3, 1));
}

TEST_F(OccupancyTest, BasingByBaseClass)
{
    struct Case {
        const char* what;
        int baseClass;
        int col;
        int row;
        int country;
        bool bases;
    } cases[] = {
        {"fixed wing at its own airport", BC_FIXED_WING, 5, 5, 0, true},
        {"fixed wing at an enemy's airport", BC_FIXED_WING, 5, 5, 1, false},
        {"fixed wing on plains", BC_FIXED_WING, 0, 0, 0, false},
        {"ships in their own port", BC_NAVAL, 11, 6, 1, true},
        {"ships in an enemy's port", BC_NAVAL, 11, 6, 0, false},
        {"ships at sea", BC_NAVAL, 13, 6, 0, false},
        {"hovercraft on shallows", BC_HOVERCRAFT, 11, 0, 0, true},
        {"hovercraft where infantry walks", BC_HOVERCRAFT, 0, 0, 0, true},
        {"hovercraft at sea", BC_HOVERCRAFT, 13, 0, 0, false},
        {"ground troops anywhere", BC_GROUND, 13, 0, 0, true},
        {"VTOL at a camp", BC_VTOL, 1, 9, 1, true},
        {"no such class", 6, 0, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanBaseClassAt(c.baseClass, c.col, c.row, c.country), c.bases) << c.what;

    fixture.SetRule(RO_ANY_OWNER_BASING, 1);
    EXPECT_TRUE(CanBaseClassAt(BC_FIXED_WING, 5, 5, 1));
    // The housing rule takes precedence: the enemy airport that was just opened to country 1 is
    // refused again.
    fixture.SetRule(RO_HOUSING, 1);
    EXPECT_FALSE(CanBaseClassAt(BC_FIXED_WING, 5, 5, 1));

    WeaponRecord& transport = fixture.Weapon(FW_TRANSPORT);
    EXPECT_FALSE(transport.CanBaseAt(11, 2, 0));
    // The landing flag opens the shallow hex to this one weapon, but deep sea at (13,2) stays
    // closed, so the flag does not replace the terrain test.
    transport.capabilityFlags |= WCF_LANDING;
    EXPECT_TRUE(transport.CanBaseAt(11, 2, 0));
    EXPECT_FALSE(transport.CanBaseAt(13, 2, 0));
}

TEST_F(OccupancyTest, CellCountersNibblesAndFlags)
{
    MapCellRecord& cell = fixture.Cell(0, 0);
    for (int direction = 0; direction < 6; ++direction)
        SetPackedNibble(cell, direction, 10 + direction);
    for (int direction = 0; direction < 6; ++direction)
        EXPECT_EQ(GetPackedNibble(cell, direction), 10 + direction);
    // Two directions share a byte, the even one in the low half: 10 is 0xA, 11 is 0xB, together
    // 0xBA. Setting the six before reading them back shows that a write spares its neighbour.
    EXPECT_EQ(cell.edgeKinds[0], 0xBA);
    // Direction 6 would need a fourth byte, so the write is dropped and the read gives 0.
    SetPackedNibble(cell, 6, 3);   // no such direction
    EXPECT_EQ(GetPackedNibble(cell, 6), 0);
    cell.territoryOwner = 3;
    // Edge marks belong to the border, so they go with the owner: edgeKinds[2] held 0xFE from
    // directions 4 and 5.
    cell.ClearTerritory();
    EXPECT_EQ(cell.territoryOwner, 0);
    EXPECT_EQ(cell.edgeKinds[2], 0);

    // Mines are taken at random, 1..count, until none are left.
    std::set<int> amounts;
    // The mines are laid anew in each round because taking them uses them up. If 1, 2 and 3 are
    // equally likely, 40 rounds miss one of them less than once in a million runs.
    for (int round = 0; round < 40; ++round) {
        cell.mineKind = MINE_LAND;
        cell.mineCount = 3;
        cell.mineKnownBy = 1;
        int amount = cell.ConsumeCounter();
        ASSERT_GE(amount, 1);
        ASSERT_LE(amount, 3);
        amounts.insert(amount);
        EXPECT_EQ(cell.mineCount, amount == 3 ? 0 : 3 - amount);
        // The kind goes back to none when the last mine is taken, so no cell is left with a kind
        // and a count of 0.
        EXPECT_EQ(cell.mineKind, amount == 3 ? MINE_NONE : MINE_LAND);
    }
    EXPECT_EQ(amounts.size(), 3u);
    cell.ClearCounters();
    EXPECT_EQ(cell.ConsumeCounter(), 0);

    fixture.Terrain(FT_PLAINS).extraFlags = 0x01;
    EXPECT_TRUE(cell.TestTerrainFlag0());
    // The river laid over the cell replaces the plains as its effective terrain, so the flag set
    // on the plains no longer applies.
    cell.overlay = 1;
    EXPECT_FALSE(cell.TestTerrainFlag0());
    EXPECT_TRUE(fixture.Cell(0, 5).TestTerrainFlag0());   // a road
    fixture.Terrain(FT_PLAINS).extraFlags = 0x02;
    EXPECT_TRUE(fixture.Cell(1, 0).TestTerrainFlag1());
    EXPECT_FALSE(fixture.Cell(0, 5).TestTerrainFlag1());
    EXPECT_FALSE(cell.TestTerrainFlag1());
}

TEST_F(OccupancyTest, CampsBridgesAndPlaceNamesByHex)
{
    game.map.bridges.push_back({6, 9, 5, {}});
    // Camps and bridges are found by list index, so 0 is a hit and -1 a miss. Place names work the
    // other way: 0 means no name.
    EXPECT_EQ(game.FindCampAt(1, 9), 0);
    EXPECT_EQ(game.FindCampAt(0, 0), -1);
    EXPECT_EQ(game.FindCampAt(-1, 9), -1);
    EXPECT_EQ(game.FindBridgeAt(6, 9), 0);
    EXPECT_EQ(game.FindBridgeAt(6, 8), -1);
    EXPECT_EQ(game.GetPlaceNameAt(3, 3), 1);
    EXPECT_EQ(game.GetPlaceNameAt(11, 6), 2);
    EXPECT_EQ(game.GetPlaceNameAt(0, 0), 0);
    EXPECT_EQ(game.GetPlaceNameAt(FIXTURE_WIDTH, 0), 0);
}
