// The list of lost troops and the choice of the next troop to act.
#include "fake_windows.h"
#include "fixture_game.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Runs the troop list and selection code against a recording main window, so a test can check both
// the state that changed and the display calls it caused. The window is declared before the
// fixture and so destroyed after it, because the game holds its address once the services are
// attached.
class TroopListsTest : public testing::Test {
protected:
    TroopListsTest()
    {
        GameServices services;
        services.mainWindow = &mainWindow;
        game.AttachServices(services);
        // This turn ends up in each lost troop entry, while an unused entry reads turn 0, so a
        // non-zero turn tells the two apart.
        game.turn.state.turn = 7;
    }

    FakeMainWindow mainWindow;
    FixtureGame fixture;
    VRHCGame& game = fixture.game;
};

} // namespace

TEST_F(TroopListsTest, TheHundredAndFirstLostTroopDropsTheOldest)
{
    TroopRecord& tank = fixture.Troop(FX_TANK);
    for (int i = 0; i < LOST_TROOP_ENTRIES; ++i) {
        // Entry k receives number k + 1, which makes a shift of the list visible in the numbers
        // alone.
        tank.troopNumber = static_cast<uint16_t>(i + 1);
        game.AddLostTroop(0, FX_TANK.slot);
    }
    EXPECT_EQ(game.GetLostTroop(0, 0)->troopNumber, 1);
    EXPECT_EQ(game.GetLostTroop(0, 99)->troopNumber, 100);
    tank.troopNumber = 0x1FF;   // only the low byte is kept
    tank.col = 9;
    game.AddLostTroop(0, FX_TANK.slot);
    // The list was full with 100 entries, so the extra one moves the others down by one: index 0
    // goes from 1 to 2, number 100 from index 99 to 98, and the new loss takes index 99.
    EXPECT_EQ(game.GetLostTroop(0, 0)->troopNumber, 2);
    EXPECT_EQ(game.GetLostTroop(0, 98)->troopNumber, 100);
    const LostTroopRecord& last = *game.GetLostTroop(0, 99);
    EXPECT_EQ(last.troopNumber, 0xFF);
    EXPECT_EQ(last.turn, 7);
    EXPECT_EQ(last.col, 9);
    // The unary plus hands the macro a copy of the value, so no reference is bound to the record's
    // field.
    EXPECT_EQ(+last.weaponId, FW_TANK);
    EXPECT_EQ(std::string(last.name), "戦車");
    EXPECT_EQ(last.seenByMask, 0xFF);   // without the search rule every country sees every troop
    // Each country has its own list: 101 losses of country 0 leave the first entry of country 1
    // empty.
    EXPECT_EQ(game.GetLostTroop(1, 0)->turn, 0);
}

TEST_F(TroopListsTest, NextTroopSkipsActedTroopsAndWraps)
{
    game.turn.state.currentCountry = 0;
    int count = game.GetTroopCount(0);
    for (int slot = 0; slot < count; ++slot)
        game.GetTroop(0, slot)->flags |= TF_ACTED;
    game.SelectNextTroop();
    EXPECT_EQ(game.selection.nextTroop, -1);   // nobody may act: nothing happens
    EXPECT_TRUE(mainWindow.Calls().empty());

    fixture.Troop(FX_INFANTRY).flags &= static_cast<uint16_t>(~TF_ACTED);
    fixture.Troop(FX_HEADQUARTERS).flags &= static_cast<uint16_t>(~TF_ACTED);
    fixture.Troop(FX_TANK).flags &= static_cast<uint16_t>(~TF_ACTED);
    fixture.Troop(FX_TANK).flags |= TF_IN_PRODUCTION;   // still being produced
    fixture.Troop(FX_HEADQUARTERS).productionTurns = 3;  // a turn count without the flag: it may act
    // Two troops are eligible and three calls are made, so the third has to pass the end of the
    // list and return to the infantry. The tank is skipped although its acted flag is clear.
    struct Step {
        int cursor;
    } steps[] = {{FX_INFANTRY.slot}, {FX_HEADQUARTERS.slot}, {FX_INFANTRY.slot}};
    for (const Step& step : steps) {
        game.SelectNextTroop();
        EXPECT_EQ(game.selection.nextTroop, step.cursor);
    }
    const TroopRecord& infantry = fixture.Troop(FX_INFANTRY);
    std::vector<std::string> calls = mainWindow.Calls();
    // Without this stop a shorter list would make end() - 3 point before its beginning. Only the
    // tail is compared because the earlier selections recorded calls as well.
    ASSERT_GE(calls.size(), 3u);
    std::vector<std::string> last(calls.end() - 3, calls.end());
    EXPECT_EQ(last, (std::vector<std::string>{"ShowUnitInPanel(0,0)", "ShowHexInPanel(2,2)", "UpdatePanelDefence(1)"}));
    EXPECT_EQ(mainWindow.mapWindow.Calls().back(),
              "CenterAndBlinkHex(" + std::to_string(infantry.col) + "," + std::to_string(infantry.row) + ")");
}

TEST_F(TroopListsTest, NextBuildingIsTheCountrysOwnAndInProductionOneItCanProduceAt)
{
    fixture.Terrain(FT_CITY).productionMask = 0x08;   // ground troops; airports produce nothing here
    // In the action phase the cursor goes round all the country's buildings. In the production
    // phase country 0 gets the city twice, because the airport between is passed over.
    struct Case {
        int country;
        int phase;
        std::vector<int> cursors;   // after each call; -1: nothing happened
    } cases[] = {
        {0, FASE_ACTION, {FB_CITY, FB_AIRPORT, FB_CITY}},
        {1, FASE_ACTION, {FB_PORT, FB_ENEMY_CITY, FB_PORT}},
        {0, FASE_PRODUCT, {FB_CITY, FB_CITY}},
        {1, FASE_PRODUCT, {-1}},   // no capital or headquarters of its own within reach
        {3, FASE_ACTION, {-1}},   // owns no building
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "country " << c.country << " phase " << c.phase);
        game.turn.state.currentCountry = static_cast<uint16_t>(c.country);
        game.turn.state.phase = static_cast<uint16_t>(c.phase);
        game.selection.nextBuilding = -1;
        for (int cursor : c.cursors) {
            // The fake window gathers calls across all cases, so "nothing happened" can only be
            // seen as an unchanged count.
            size_t before = mainWindow.Calls().size();
            game.SelectNextBuilding();
            EXPECT_EQ(game.selection.nextBuilding, cursor);
            std::vector<std::string> calls = mainWindow.Calls();
            if (cursor < 0) {
                EXPECT_EQ(calls.size(), before);
                continue;
            }
            const BuildingRecord& building = *game.GetBuilding(cursor);
            std::string hex = std::to_string(building.col) + "," + std::to_string(building.row);
            EXPECT_EQ(calls.back(), "ShowHexInPanel(" + hex + ")");
            EXPECT_EQ(mainWindow.mapWindow.Calls().back(), "CenterAndBlinkHex(" + hex + ")");
        }
    }
}
