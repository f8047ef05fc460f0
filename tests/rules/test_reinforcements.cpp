// Reinforcements: they arrive at their turn on the nearest free hex within reach of their planned hex,
// are shown to the viewer who may see them, and bring their cargo.
#include "fake_windows.h"
#include "fixture_game.h"
#include "hex_geometry.h"
#include "hex_grids.h"
#include "history.h"
#include "open_field.h"
#include "rule_option.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Wide enough for COL + 11, the first hex out of reach, to lie on the map.
constexpr int WIDTH = 30;
constexpr int HEIGHT = 9;
constexpr int COL = 5;
constexpr int ROW = 4;

// Builds an open field where troops of country 0 wait for their turn. The status field carries the
// state: 1 means in play, and a higher value is the turn on which the troop is due. Tests set the
// current turn, call ArriveReinforcements and then compare troop, map, history and the calls
// recorded by the fake window.
class ReinforcementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeOpenField(fx, WIDTH, HEIGHT);
        fx.game.ClearHistory();
        // With the search rule off, arrivals aren't hidden from the viewer; the visibility test
        // switches it on.
        fx.SetRule(RO_SEARCH, 0);
        GameServices services;
        services.mainWindow = &mainWindow;
        fx.game.AttachServices(services);
    }
    // A reinforcement of country 0 due at the turn, planned for (col, row), off the occupancy.
    TroopRecord& Reinforcement(int slot, int turn, int col = COL, int row = ROW, int weaponId = FW_INFANTRY)
    {
        TroopRecord& troop = fx.PlaceTroop(0, slot, weaponId, col, row);
        // PlaceTroop enters the troop on the map, but a waiting one must not hold its hex. This
        // empties that layer whoever was there, so a blocking troop has to be placed afterwards.
        fx.game.SetOccupant(col, row, fx.Weapon(weaponId).layer, 0, 0);
        troop.SetStatus(turn);
        return troop;
    }
    void Turn(int turn) { fx.game.turn.state.turn = static_cast<uint16_t>(turn); }
    int Arrivals() const
    {
        int count = 0;
        // rfind with position 0 matches just the start of the string, so calls of RunEventNotice
        // whose first argument is not 1 are left out.
        for (const std::string& call : mainWindow.Calls())
            count += call.rfind("RunEventNotice(1,", 0) == 0 ? 1 : 0;
        return count;
    }

    FixtureGame fx;
    FakeMainWindow mainWindow;
};

} // namespace

TEST_F(ReinforcementTest, AReinforcementArrivesAtItsTurnOrLater)
{
    fx.game.countryTables.countries[0].control = CC_PERSON;
    TroopRecord& troop = Reinforcement(0, 5);
    // One turn early: the troop must keep its status and leave no trace on the map, in the history
    // or in the window.
    Turn(4);
    fx.game.ArriveReinforcements(0);
    EXPECT_EQ(troop.GetStatus(), 5);
    EXPECT_FALSE(fx.game.HasOccupant(COL, ROW, AL_GROUND));
    EXPECT_EQ(fx.game.GetHistoryCount(), 0);
    EXPECT_TRUE(mainWindow.Calls().empty());

    Turn(5);
    // Read before the arrival, because the members are added to the total when the troop arrives
    // and not when it is planned.
    int membersBefore = fx.game.countryTables.countries[0].membersAdded;
    fx.game.ArriveReinforcements(0);
    EXPECT_EQ(troop.GetStatus(), 1);
    EXPECT_TRUE(fx.game.IsOccupantOnLayer(COL, ROW, AL_GROUND, 0, 0));
    EXPECT_EQ(static_cast<int64_t>(fx.game.countryTables.countries[0].membersAdded), membersBefore + troop.GetMemberCount());
    ASSERT_EQ(fx.game.GetHistoryCount(), 1);
    HistoryRecord record{};
    fx.game.GetHistoryRecord(0, record);
    EXPECT_EQ(record.kind, HK_REINFORCEMENT);
    EXPECT_EQ(Arrivals(), 1);
    std::vector<std::string> map = mainWindow.mapWindow.Calls();
    EXPECT_NE(std::find(map.begin(), map.end(), "CenterAndBlinkHex(5,4)"), map.end());

    // Already in play: nothing happens again.
    fx.game.ArriveReinforcements(0);
    EXPECT_EQ(fx.game.GetHistoryCount(), 1);

    // A later turn brings one that waited; a boarded one stays on board.
    SetUp();
    TroopRecord& late = Reinforcement(0, 2);
    TroopRecord& boarded = Reinforcement(1, 2, COL + 3);
    // A boarded troop doesn't arrive by itself, even when its turn has passed; it depends on its
    // carrier.
    boarded.flags |= TF_BOARDED;
    Turn(9);
    fx.game.ArriveReinforcements(0);
    EXPECT_EQ(late.GetStatus(), 1);
    EXPECT_EQ(boarded.GetStatus(), 2);
}

TEST_F(ReinforcementTest, ItTakesTheNearestFreeHexWithinTenHexesOrWaits)
{
    // Only one hex of the map is passable for infantry at each try; the planned hex is (COL, ROW).
    struct Case {
        // At 10 hexes the troop arrives, at 11 it waits. Everything else is impassable sea, the
        // planned hex included, so no other hex can take it.
        int col;
        bool arrives;
    } cases[] = {{COL + 10, true}, {COL + 11, false}};
    for (const Case& c : cases) {
        SetUp();
        fx.Terrain(FT_SEA).moveCost[FM_INFANTRY] = 0;
        for (int row = 0; row < HEIGHT; ++row)
            for (int col = 0; col < WIDTH; ++col)
                fx.Cell(col, row).terrainId = col == c.col && row == ROW ? FT_PLAINS : FT_SEA;
        ASSERT_EQ(HexDistance({COL, ROW}, {c.col, ROW}), c.col - COL);
        TroopRecord& troop = Reinforcement(0, 3);
        int entries = fx.game.GetHistoryCount();
        Turn(3);
        fx.game.ArriveReinforcements(0);
        EXPECT_EQ(troop.GetStatus() == 1, c.arrives) << c.col;
        if (c.arrives) {
            EXPECT_EQ(static_cast<int64_t>(troop.col), c.col);
            EXPECT_TRUE(fx.game.IsOccupantOnLayer(c.col, ROW, AL_GROUND, 0, 0));
        } else {
            // A troop that finds no room keeps its planned hex and its status, so a later turn can
            // try again.
            EXPECT_EQ(static_cast<int64_t>(troop.col), COL);
            EXPECT_EQ(fx.game.GetHistoryCount(), entries);
        }
    }

    // An occupied planned hex sends it to the first free neighbour.
    SetUp();
    TroopRecord& troop = Reinforcement(0, 2);
    // Placed after the reinforcement, whose helper would otherwise clear this troop from the hex.
    fx.PlaceTroop(1, 0, FW_INFANTRY, COL, ROW);
    Turn(2);
    fx.game.ArriveReinforcements(0);
    ASSERT_EQ(troop.GetStatus(), 1);
    EXPECT_EQ(HexDistance({COL, ROW}, {troop.col, troop.row}), 1);
    EXPECT_TRUE(fx.game.IsOccupantOnLayer(troop.col, troop.row, AL_GROUND, 0, 0));
    EXPECT_TRUE(fx.game.IsOccupantOnLayer(COL, ROW, AL_GROUND, 1, 0));
}

TEST_F(ReinforcementTest, AHousedReinforcementEntersAGarrison)
{
    fx.AddBuilding(FT_CITY, 1, COL, ROW);
    // Infantry can't stand on the city terrain, so an arrival on this hex has to go through the
    // garrison.
    fx.Terrain(FT_CITY).moveCost[FM_INFANTRY] = 0;   // only housing can take it
    fx.SetRule(RO_HOUSING, 1);
    TroopRecord& troop = Reinforcement(0, 2);
    troop.flags |= TF_HOUSED;
    Turn(2);
    fx.game.ArriveReinforcements(0);
    ASSERT_EQ(troop.GetStatus(), 1);
    EXPECT_TRUE(troop.HasFlag(TF_HOUSED));
    EXPECT_EQ(static_cast<int64_t>(fx.game.map.buildings[0].garrison[0].country), 1);
    EXPECT_EQ(static_cast<int64_t>(fx.game.map.buildings[0].garrison[0].slot), 0);
    EXPECT_FALSE(fx.game.HasOccupant(COL, ROW, AL_GROUND));
}

TEST_F(ReinforcementTest, OnlyTheViewerWhoMaySeeItIsShownTheArrival)
{
    fx.game.countryTables.countries[0].control = CC_COMPUTER;
    // Country 1 is watching while the computer plays country 0, so the arrival belongs to someone
    // else and depends on what the viewer can see.
    fx.game.turn.state.viewpointCountry = 1;
    fx.SetRule(RO_SEARCH, 1);
    fx.game.visibilityGrid.reset(new VRHCVisibilityGrid(fx.game, WIDTH, HEIGHT));
    TroopRecord& troop = Reinforcement(0, 2);
    Turn(2);
    fx.game.ArriveReinforcements(0);
    EXPECT_EQ(troop.GetStatus(), 1);
    EXPECT_EQ(Arrivals(), 0);
    EXPECT_EQ(fx.game.GetHistoryCount(), 1) << "the history records it all the same";
}

TEST_F(ReinforcementTest, ACarrierBringsItsCargo)
{
    fx.game.countryTables.countries[0].control = CC_PERSON;
    TroopRecord& carrier = Reinforcement(0, 2, 15, ROW, FW_TRANSPORT);
    // The transport moves as a ship, so the plains must be passable for ships or it would find no
    // hex to arrive on.
    fx.Terrain(FT_PLAINS).moveCost[FM_SHIP] = 1;
    TroopRecord& cargo = fx.PlaceTroop(0, 1, FW_INFANTRY, 1, 1);
    ASSERT_TRUE(fx.Board(0, 0, 1));
    // The cargo gets the same due turn as its carrier. It arrives through the carrier and takes
    // over its hex, though it was placed at (1,1).
    cargo.SetStatus(2);
    Turn(2);
    int membersBefore = fx.game.countryTables.countries[0].membersAdded;
    fx.game.ArriveReinforcements(0);
    ASSERT_EQ(carrier.GetStatus(), 1);
    EXPECT_EQ(cargo.GetStatus(), 1);
    EXPECT_EQ(static_cast<int64_t>(cargo.col), carrier.col);
    EXPECT_EQ(static_cast<int64_t>(cargo.row), carrier.row);
    EXPECT_TRUE(cargo.HasFlag(TF_BOARDED));
    // Both troops count: members of carrier and cargo are added, and each gets its own history
    // entry and notice.
    EXPECT_EQ(static_cast<int64_t>(fx.game.countryTables.countries[0].membersAdded),
              membersBefore + carrier.GetMemberCount() + cargo.GetMemberCount());
    EXPECT_EQ(fx.game.GetHistoryCount(), 2);
    EXPECT_EQ(Arrivals(), 2);
}
