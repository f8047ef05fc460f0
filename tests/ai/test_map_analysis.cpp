// The map analysis on small fixture maps: block addressing, sight and building shares, the scope by
// stance, the strength moved by one move, the front ranking, land regions, and the block visitors'
// order and draws.
#include "think_field.h"
#include "block_visitors.h"
#include "combat_draws.h"
#include "move_range.h"
#include <gtest/gtest.h>

namespace {

constexpr int LAND = FT_FOREST;   // terrain class B in the fixture catalogue; plains are not

} // namespace

// A 17 x 9 map is 3 x 2 blocks; the last column and row of blocks are clipped to one hex. Building
// shares and sight densities of neighbouring blocks stay apart in their shared nibble bytes.
TEST(AiMapAnalysisTest, BlockLayersOfAClippedGrid)
{
    ThinkField field(17, 9);
    VRHCGame& game = field.fx.game;
    VRHCAiMapAnalysis& analysis = *game.aiMapAnalysis;
    field.fx.AddBuilding(FT_CITY, 1, 1, 1);    // block (0, 0): own
    field.fx.AddBuilding(FT_CITY, 2, 2, 2);    // block (0, 0): country 1, not allied
    field.fx.AddBuilding(FT_CITY, 3, 9, 1);    // block (1, 0): ally only
    field.fx.AddBuilding(FT_CITY, 2, 16, 8);   // block (2, 1): one hex, not allied
    for (int col = 0; col < 8; ++col)
        game.visibilityGrid->SetVisible(0, col, 0, 0);   // 8 of 64 hexes of block (0, 0)
    game.visibilityGrid->SetVisible(0, 16, 8, 0);       // the one hex of block (2, 1)
    analysis.Update(game, 0);

    EXPECT_EQ(analysis.GetBlocksAcross(), 3);
    EXPECT_EQ(analysis.GetBlocksDown(), 2);
    int firstCol, firstRow, lastCol, lastRow;
    analysis.GetBlockBounds(2, 1, firstCol, firstRow, lastCol, lastRow);
    EXPECT_EQ((std::vector<int>{firstCol, firstRow, lastCol, lastRow}), (std::vector<int>{16, 8, 16, 8}));
    struct Block {
        int bx, by, share, sight;
    } blocks[] = {{0, 0, 8, 1}, {1, 0, 15, 0}, {2, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {2, 1, 1, 15}};
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.bx * 10 + b.by);
        EXPECT_EQ(analysis.GetBuildingShare(b.bx, b.by), b.share);   // allied × 14 / all + 1
        EXPECT_EQ(analysis.GetSightDensity(b.bx, b.by, 0), b.sight);  // seen × 15 / hexes
    }
    EXPECT_EQ(analysis.GetBuildingShare(3, 0), 0);   // outside the grid
    analysis.SetLayerStrength(SK_OTHERS, 1, 1, 5, 300);
    EXPECT_EQ(analysis.GetLayerStrength(SK_OTHERS, 1, 1, 5), 255);
    EXPECT_EQ(analysis.GetLayerStrength(SK_OTHERS, 1, 0, 5), 0);
}

// Which hexes enter the scope of country 0: everything for offence first; own and unowned ground for
// defence first; allied and civilian ground too for balanced sides, whose target scope reaches 5 hexes
// beyond the edge of that ground; for a person's country (delegated turns) hostile ground too.
TEST(AiMapAnalysisTest, ScopeByStance)
{
    // Territory by column: 0..1 nobody, 2..3 own, 4..5 the ally (country 2), 6..7 civilians, 8..19
    // country 1, hostile.
    auto owner = [](int col) { return col < 2 ? 0 : col < 4 ? 1 : col < 6 ? 3 : col < 8 ? 9 : 2; };
    struct Case {
        const char* name;
        int stance;
        int control;
        const char* scope;    // per column: '#' in the move scope
        const char* target;   // per column: '#' in the target scope
    } cases[] = {
        {"offence", 0, CC_COMPUTER, "####################", "####################"},
        {"defence", 1, CC_COMPUTER, "####................", "####................"},
        {"balanced", 2, CC_COMPUTER, "########............", "#############......."},
        {"person", 0, CC_PERSON, "####################", "####################"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(20, 1);
        VRHCGame& game = field.fx.game;
        for (int col = 0; col < 20; ++col)
            field.fx.Cell(col, 0).territoryOwner = static_cast<uint8_t>(owner(col));
        game.ComputeTerritoryBorders();
        game.countryTables.countries[0].aiStance = static_cast<uint8_t>(c.stance);
        game.countryTables.countries[0].control = static_cast<uint8_t>(c.control);
        game.aiMapAnalysis->UpdateScope(game, 0);
        std::string scope, target;
        for (int col = 0; col < 20; ++col) {
            scope += game.aiMapAnalysis->IsHexInScope(col, 0) ? '#' : '.';
            target += game.aiMapAnalysis->IsHexInTargetScope(col, 0) ? '#' : '.';
        }
        EXPECT_EQ(scope, c.scope);
        EXPECT_EQ(target, c.target);
    }
}

// A defence-first side never plans a move through hostile ground; an offence-first side does.
TEST(AiMapAnalysisTest, DefenceFirstMovesNeverCrossHostileGround)
{
    for (int stance : {1, 0}) {
        SCOPED_TRACE(stance);
        ThinkField field(10, 1);
        VRHCGame& game = field.fx.game;
        field.fx.Cell(4, 0).territoryOwner = 2;
        field.fx.Cell(5, 0).territoryOwner = 2;
        game.countryTables.countries[0].control = CC_COMPUTER;
        game.countryTables.countries[0].aiStance = static_cast<uint8_t>(stance);
        game.aiMapAnalysis->UpdateScope(game, 0);
        field.fx.PlaceTroop(0, 0, FW_TANK, 0, 0);
        field.reach.Build(0, 0);
        EXPECT_EQ(field.reach.Maps().scoped->GetReachCost(8, 0, -1) >= 0, stance == 0);
        EXPECT_GE(field.reach.Maps().free->GetReachCost(8, 0, -1), 0);
    }
}

// A troop's strength leaves its old block and joins the new one; one that died on the way only leaves.
TEST(AiMapAnalysisTest, StrengthFollowsAMoveAndLeavesWithADeadTroop)
{
    ThinkField field(20, 1);
    VRHCGame& game = field.fx.game;
    TroopRecord& tank = field.fx.PlaceTroop(0, 0, FW_TANK, 2, 0);   // 10 steps: strength 5
    VRHCAiMapAnalysis& analysis = *game.aiMapAnalysis;
    analysis.Update(game, 0);
    const int layer = field.fx.Weapon(FW_TANK).layer;
    const int group = field.fx.Weapon(FW_TANK).GetTypeGroup();
    EXPECT_EQ(analysis.GetLayerStrength(SK_OWN, 0, 0, layer), 5);
    EXPECT_EQ(analysis.GetLayerStrength(SK_OWN_AND_ALLIED, 0, 0, layer), 5);

    tank.col = 10;
    analysis.UpdateForMove(game, 0, 0, 2, 0, 10, layer, group);
    EXPECT_EQ(analysis.GetLayerStrength(SK_OWN, 0, 0, layer), 0);
    EXPECT_EQ(analysis.GetLayerStrength(SK_OWN, 1, 0, layer), 5);

    tank.SetStatus(0);   // destroyed on its way back
    analysis.UpdateForMove(game, 0, 0, 10, 0, 10, layer, group);
    EXPECT_EQ(analysis.GetLayerStrength(SK_OWN, 1, 0, layer), 0);
    EXPECT_EQ(analysis.GetLayerStrength(SK_OWN, 0, 0, layer), 0);
    EXPECT_EQ(analysis.GetGroupStrength(SK_OWN_AND_ALLIED, 1, 0, group), group < 6 ? 0 : 0);
}

// The front of country 0 against country 1 (homes at columns 0 and 20): neutral buildings about as far
// from both homes and near ones take turns, then the enemy's nearest; with the enemy home out of reach
// nothing is ranked.
TEST(AiMapAnalysisTest, FrontRanking)
{
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall);
        ThinkField field(21, 1);
        VRHCGame& game = field.fx.game;
        game.countryTables.countries[0].capitalCol = 0;
        game.countryTables.countries[1].capitalCol = 20;
        game.countryTables.countries[0].mainEnemy = 1;
        field.fx.AddBuilding(FT_CITY, 0, 10, 0);   // 0: ratio 100
        field.fx.AddBuilding(FT_CITY, 0, 3, 0);    // 1: ratio 17, the nearest
        field.fx.AddBuilding(FT_CITY, 0, 8, 0);    // 2: ratio 66
        field.fx.AddBuilding(FT_CITY, 2, 17, 0);   // 3: the enemy's
        field.fx.AddBuilding(FT_CITY, 2, 14, 0);   // 4: the enemy's, nearer
        field.fx.AddBuilding(FT_CITY, 0, 19, 0);   // 5: beyond the span from the enemy home? g = 1 < 20: kept
        if (wall)
            field.fx.Cell(12, 0).terrainId = FT_SEA;
        VRHCAiMapAnalysis& analysis = *game.aiMapAnalysis;
        analysis.RefreshFront(game, 0);
        std::vector<int> ranked;
        analysis.GetFront().ListRanked(game, ranked, FLM_ALL);
        if (wall)
            EXPECT_TRUE(ranked.empty());
        else
            // Ratio list 0 (100), 2 (66), 5 (5), 1 (17)...: ratio, distance, ratio, distance, enemy.
            EXPECT_EQ(ranked, (std::vector<int>{0, 1, 2, 5, 4, 3}));
    }
}

// Land regions: a one-hex island gets its own region; a map without land has none and no statistics.
TEST(LandRegionMapTest, RegionsAndStatistics)
{
    ThinkField field(6, 3);
    VRHCGame& game = field.fx.game;
    // Land at columns 0..1 of every row and the single hex (4, 1).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            field.fx.Cell(col, row).terrainId = LAND;
    field.fx.Cell(4, 1).terrainId = LAND;
    field.fx.PlaceTroop(0, 0, FW_INFANTRY, 0, 0);
    field.fx.PlaceTroop(1, 0, FW_INFANTRY, 4, 1);
    VRHCLandRegionMap& regions = game.aiMapAnalysis->GetLandRegions();
    regions.Build(game, 0);
    EXPECT_EQ(regions.GetRegionCount(), 2);
    EXPECT_EQ(regions.GetRegionId(1, 2), 1);
    EXPECT_EQ(regions.GetRegionId(4, 1), 2);
    EXPECT_EQ(regions.GetRegionId(3, 1), 0);
    EXPECT_EQ(regions.GetRegionStats(1).ownTroops, 1);
    EXPECT_EQ(regions.GetRegionStats(2).nonAlliedTroops, 1);
    EXPECT_EQ(regions.GetRegionStats(3).ownTroops, 0);   // no such region

    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6; ++col)
            field.fx.Cell(col, row).terrainId = FT_PLAINS;
    regions.Build(game, 0);
    EXPECT_EQ(regions.GetRegionCount(), 0);
    EXPECT_EQ(regions.GetRegionId(0, 0), 0);
}

namespace {

// Records the blocks in the order visited.
class RecordingRingVisitor : public VRHCBlockRingVisitor {
public:
    using VRHCBlockRingVisitor::VRHCBlockRingVisitor;
    std::vector<std::pair<int, int>> visited;

protected:
    void Visit(int bx, int by) override { visited.push_back({bx, by}); }
};

class RecordingHexVisitor : public VRHCBlockHexVisitor {
public:
    using VRHCBlockHexVisitor::VRHCBlockHexVisitor;
    std::vector<int> rings;

protected:
    void Visit(int, int) override { rings.push_back(ring); }
};

} // namespace

// Rings around a block: the top row, the bottom row, then the left and right columns; only the blocks
// inside the grid. Equal rings shuffle with one draw per entry of each run longer than one.
TEST(BlockVisitorTest, RingOrderAndShuffleDraws)
{
    ThinkField field(24, 24);   // 3 x 3 blocks
    VRHCGame& game = field.fx.game;
    game.aiMapAnalysis->Update(game, 0);
    RecordingRingVisitor fromCentre(game, *game.aiMapAnalysis);
    fromCentre.Run(1, 1, 0, 5);
    EXPECT_EQ(fromCentre.visited, (std::vector<std::pair<int, int>>{
                                      {1, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 2}, {1, 2}, {2, 2}, {0, 1}, {2, 1}}));
    RecordingRingVisitor fromCorner(game, *game.aiMapAnalysis);
    fromCorner.Run(0, 0, 1, 1);
    EXPECT_EQ(fromCorner.visited, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {1, 0}}));

    // Every block has building share 0: ring 0 (one block, no draw), ring 1 (three blocks, three draws).
    VRHCBuildingShareRingVisitor shares(game, *game.aiMapAnalysis, 0, 0);
    ScriptPool(game.randomPool, {});
    EXPECT_EQ(shares.Run(0, 0, 0, 1), 4);
    EXPECT_EQ(game.randomPool.GetCell(), 3);
}

// A block clipped by the map edge counts its rings from the centre entries of the table.
TEST(BlockVisitorTest, ClippedBlockRingsComeFromTheTableCentre)
{
    ThinkField field(11, 8);   // block (1, 0) holds columns 8..10
    VRHCGame& game = field.fx.game;
    game.aiMapAnalysis->Update(game, 0);
    RecordingHexVisitor full(game, *game.aiMapAnalysis);
    full.Run(0, 0);
    EXPECT_EQ(full.rings.size(), 64u);
    EXPECT_EQ(full.rings[3 * 8 + 3], 0);
    RecordingHexVisitor clipped(game, *game.aiMapAnalysis);
    clipped.Run(1, 0);
    // Three columns: table columns 2..4 of each row.
    EXPECT_EQ(clipped.rings, (std::vector<int>{3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 0, 1, 2, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}));
}

// Terrains 35 and 37 take turns in the ranking: once a 37 is ranked, the next 37 waits for a 35.
TEST(AiMapAnalysisTest, FrontRankingAlternatesTerrainPairs)
{
    ThinkField field(21, 1);
    VRHCGame& game = field.fx.game;
    game.countryTables.countries[0].capitalCol = 0;
    game.countryTables.countries[1].capitalCol = 20;
    game.countryTables.countries[0].mainEnemy = 1;
    field.fx.Terrain(FT_FRONT_PAIR_A).income = 10;
    field.fx.Terrain(FT_FRONT_PAIR_B).income = 10;
    field.fx.AddBuilding(FT_FRONT_PAIR_B, 0, 9, 0);    // 0: ratio 81
    field.fx.AddBuilding(FT_FRONT_PAIR_B, 0, 13, 0);   // 1: ratio 53
    field.fx.AddBuilding(FT_FRONT_PAIR_A, 0, 6, 0);    // 2: ratio 42
    field.fx.AddBuilding(FT_CITY, 0, 3, 0);            // 3: ratio 17, the nearest
    game.aiMapAnalysis->RefreshFront(game, 0);
    std::vector<int> ranked;
    game.aiMapAnalysis->GetFront().ListRanked(game, ranked, FLM_ALL);
    // Ratio: 0; distance: 3; ratio: 1 waits (a 37 is ranked, no 35 yet), 2 goes; distance: 1.
    EXPECT_EQ(ranked, (std::vector<int>{0, 3, 2, 1}));
}
