// The capture stage from the front ranking to the capture: the think engine of a computer country ranks
// the buildings between its home and its main enemy's, hands the first of them to its nearest capture
// troops and sends each troop onto its building.
#include "think_engine.h"
#include "think_field.h"
#include "think_orders.h"
#include "think_terms.h"
#include <gtest/gtest.h>

// Country 1 (home at column 19) against country 0 (home at column 0): the neutral city at column 10 lies
// about halfway (ranked first), the neutral city at column 15 nearest home (second), country 0's city
// last. Three capture troops: half of them, rounded up, get a building each, the quickest for each
// building in rank order; the third, out of reach of every building this turn, keeps none. Each
// assigned troop then stands on its building.
TEST(CaptureStageTest, FrontRankingToCapture)
{
    ThinkField field(20, 3);
    VRHCGame& game = field.fx.game;
    game.countryTables.countries[1].control = CC_COMPUTER;
    game.countryTables.countries[1].mainEnemy = 0;
    game.countryTables.countries[1].capitalCol = 19;
    game.countryTables.countries[1].capitalRow = 1;
    game.countryTables.countries[0].capitalCol = 0;
    game.countryTables.countries[0].capitalRow = 1;
    field.fx.Weapon(FW_INFANTRY).weaponType = AWT_INFANTRY;
    field.fx.AddBuilding(FT_CITY, 0, 10, 1);   // 0: halfway
    field.fx.AddBuilding(FT_CITY, 0, 15, 1);   // 1: nearest the home
    field.fx.AddBuilding(FT_CITY, 1, 4, 1);    // 2: the enemy's
    field.fx.PlaceTroop(1, 0, FW_INFANTRY, 12, 0);
    field.fx.PlaceTroop(1, 1, FW_INFANTRY, 16, 2);
    field.fx.PlaceTroop(1, 2, FW_INFANTRY, 19, 0);
    field.SeeEverything(1);
    field.Analyse(1);
    game.aiMapAnalysis->RefreshFront(game, 1);
    std::vector<int> ranked;
    game.aiMapAnalysis->GetFront().ListRanked(game, ranked, FLM_ALL);
    ASSERT_EQ(ranked, (std::vector<int>{0, 1, 2}));

    volatile BYTE stop = 0;
    ThinkPacing noPauses;
    noPauses.time = 0;
    VRHCThinkEngine engine(game, 1, game.countryTables.countries[1].aiStance, &stop, noPauses);
    engine.Run();
    EXPECT_EQ(game.GetTroop(1, 0)->orderTarget, 1);
    EXPECT_EQ(game.GetTroop(1, 1)->orderTarget, 2);
    EXPECT_EQ(game.GetTroop(1, 2)->orderTarget, 0);
    EXPECT_EQ(field.At(1, 0), (HexPoint{10, 1}));
    EXPECT_EQ(field.At(1, 1), (HexPoint{15, 1}));
}
