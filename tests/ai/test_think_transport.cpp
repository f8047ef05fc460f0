// Transport and basing actions on small fixture maps: redeploying between allied bases, choosing a
// landing hex, boarding, the wait for more cargo, the unloading order and fetching stranded troops.
#include "think_transport.h"
#include "ai_map_analysis.h"
#include "hex_geometry.h"
#include "think_field.h"
#include "think_orders.h"
#include "think_terms.h"
#include "rule_option.h"
#include <gtest/gtest.h>

namespace {

constexpr int LAND = FT_FOREST;   // terrain class B in the fixture catalogue
constexpr int WATER = 16;         // a sea row the land regions do not count as land
constexpr int OWN = 1;            // owner codes: country + 1
constexpr int ENEMY = 2;
constexpr int ALLY = 3;

// Land (class B) at the columns below waterFrom and from waterTo on, water between; the land regions
// counted for country 0.
void MakeShores(ThinkField& field, int waterFrom, int waterTo)
{
    FixtureGame& fx = field.fx;
    fx.Terrain(WATER) = fx.Terrain(FT_SEA);
    for (int row = 0; row < fx.game.GetMapHeight(); ++row)
        for (int col = 0; col < fx.game.GetMapWidth(); ++col)
            fx.Cell(col, row).terrainId = col >= waterFrom && col < waterTo ? WATER : LAND;
}

void CountRegions(ThinkField& field)
{
    for (CountryCostCache& cache : field.fx.game.countryTables.costCaches)
        cache.Reset();
    field.fx.game.aiMapAnalysis->RebuildLandRegions(field.fx.game, 0);
}

ThinkOrder OrderOf(ThinkField& field, int slot)
{
    return ReadThinkOrder(*field.fx.game.GetTroop(0, slot));
}

} // namespace

// A helicopter at (1,1) among cities and ports: only allied bases that house and refuel it count, the
// one it stands on only towards the two needed; one of the others is drawn.
TEST(ThinkRedeployTest, NeedsTwoAlliedBasesCountingTheOneItStandsOn)
{
    struct Base {
        int terrain;
        int owner;
        int col;
    };
    struct Case {
        const char* name;
        std::vector<Base> bases;
        std::vector<int> expected;   // building index + 1 drawn from; empty: nothing planned
    } cases[] = {
        {"a single base in reach", {{FT_CITY, OWN, 5}}, {}},
        {"only the base it stands on", {{FT_CITY, OWN, 1}}, {}},
        {"the base it stands on and one more", {{FT_CITY, OWN, 1}, {FT_CITY, ALLY, 5}}, {2}},
        {"an enemy city does not count", {{FT_CITY, OWN, 5}, {FT_CITY, ENEMY, 8}}, {}},
        {"a port does not refuel it", {{FT_CITY, OWN, 5}, {FT_PORT, OWN, 8}}, {}},
        {"two bases elsewhere", {{FT_CITY, OWN, 5}, {FT_AIRPORT, ALLY, 8}}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(12, 3);
        for (const Base& base : c.bases)
            field.fx.AddBuilding(base.terrain, base.owner, base.col, 1);
        field.fx.PlaceTroop(0, 0, FW_HELICOPTER, 1, 1);
        auto action = field.Make<VRHCThinkRedeployAction>(0, 0);
        EXPECT_FALSE(action->PlanA());
        ASSERT_EQ(action->PlanB(), !c.expected.empty());
        if (c.expected.empty()) {
            EXPECT_EQ(OrderOf(field, 0).kind, TOK_NONE);
            continue;
        }
        const ThinkOrder order = OrderOf(field, 0);
        EXPECT_EQ(order.kind, TOK_REDEPLOY);
        EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), order.a), c.expected.end()) << order.a;
        EXPECT_TRUE(action->PlanA());
    }
}

// The chosen base reached this turn is entered with housing on and only moved onto with it off; once
// there the order has nothing left to do.
TEST(ThinkRedeployTest, GoesInWhereHousingIsOn)
{
    for (int housing : {1, 0}) {
        SCOPED_TRACE(housing);
        ThinkField field(12, 3);
        field.fx.SetRule(RO_HOUSING, housing);
        field.fx.AddBuilding(FT_CITY, OWN, 1, 1);
        field.fx.AddBuilding(FT_CITY, OWN, 5, 1);
        field.fx.PlaceTroop(0, 0, FW_HELICOPTER, 1, 1);
        ThinkOrder order{TOK_REDEPLOY};
        order.a = 2;
        WriteThinkOrder(*field.fx.game.GetTroop(0, 0), order);
        auto action = field.Make<VRHCThinkRedeployAction>(0, 0);
        ASSERT_TRUE(action->PlanA());
        action->Execute();
        const TroopRecord& helicopter = *field.fx.game.GetTroop(0, 0);
        EXPECT_EQ(field.At(0, 0), (HexPoint{5, 1}));
        EXPECT_EQ(helicopter.HasFlag(TF_HOUSED), housing == 1);
        EXPECT_FALSE(field.Make<VRHCThinkRedeployAction>(0, 0)->PlanA());
    }
}

// A troop housed in a building leaves it for a hex it may stop on; one standing on the map stays.
TEST(ThinkSortieTest, AHousedTroopLeavesItsBuilding)
{
    ThinkField field(12, 3);
    field.fx.SetRule(RO_HOUSING, 1);
    field.fx.AddBuilding(FT_CITY, OWN, 5, 1);
    field.fx.PlaceTroop(0, 0, FW_HELICOPTER, 1, 1);
    EXPECT_FALSE(field.Make<VRHCThinkSortieAction>(0, 0)->PlanA());
    ThinkOrder order{TOK_REDEPLOY};
    order.a = 1;
    WriteThinkOrder(*field.fx.game.GetTroop(0, 0), order);
    field.Make<VRHCThinkRedeployAction>(0, 0)->Execute();
    TroopRecord& helicopter = *field.fx.game.GetTroop(0, 0);
    ASSERT_TRUE(helicopter.HasFlag(TF_HOUSED));
    helicopter.flags &= static_cast<uint16_t>(~TF_ACTED);   // the next turn

    auto sortie = field.Make<VRHCThinkSortieAction>(0, 0);
    ASSERT_TRUE(sortie->PlanA());
    sortie->Execute();
    EXPECT_FALSE(helicopter.HasFlag(TF_HOUSED));
    EXPECT_NE(field.At(0, 0), (HexPoint{5, 1}));
}

// A transport helicopter on its own airport at (0,1), every land hex one it may land on, an enemy city
// making targets. Within its own region it never lands nearer than a sixth of the map's size, at least
// 10 hexes; a map too small for that gives no landing at home. Another region with targets may be near.
TEST(ThinkLandingPlanTest, NeverLandsNearerThanTheLimitWithinItsOwnRegion)
{
    struct Case {
        const char* name;
        int width;
        int waterFrom;       // a strait splits the map there (width: none)
        int enemyCityCol;
        bool planned;
        int nearest;         // the least distance a landing may have
    } cases[] = {
        {"own region wide enough", 30, 30, 29, true, 10},
        {"own region too small", 10, 10, 9, false, 0},
        {"own region 60 wide: a sixth", 60, 60, 59, true, 10},
        {"another region near by", 10, 4, 9, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(c.width, 3);
        MakeShores(field, c.waterFrom, c.waterFrom + 1);
        field.fx.Terrain(LAND).flags |= TERRAIN_HELICOPTER_LANDING;
        field.fx.AddBuilding(FT_AIRPORT, OWN, 0, 1);
        if (c.waterFrom < c.width)
            field.fx.AddBuilding(FT_AIRPORT, OWN, c.width - 2, 0);   // the far region's way in for aircraft
        field.fx.AddBuilding(FT_CITY, ENEMY, c.enemyCityCol, 1);
        field.fx.PlaceTroop(0, 0, FW_HELICOPTER, 0, 1).fuel = 60;
        CountRegions(field);
        for (int draw = 0; draw < 8; ++draw) {
            field.fx.game.GetRandom(0, 9);   // another pool position each time
            ClearThinkOrder(*field.fx.game.GetTroop(0, 0));
            auto action = field.Make<VRHCThinkLandingPlanAction>(0, 0);
            EXPECT_FALSE(action->PlanA());
            ASSERT_EQ(action->PlanB(), c.planned);
            if (!c.planned)
                continue;
            const ThinkOrder order = OrderOf(field, 0);
            ASSERT_EQ(order.kind, TOK_LANDING_TARGET);
            const HexPoint target = UnpackHexWord(order.a);
            EXPECT_GE(HexDistance({0, 1}, target), c.nearest) << target.col << "," << target.row;
            EXPECT_TRUE(field.Make<VRHCThinkLandingPlanAction>(0, 0)->PlanA());
        }
    }
}

// A landing order stops the transport's row until it stands on the target; a target in a region that
// no longer has targets ends it.
TEST(ThinkLandingPlanTest, StopsTheRowUntilArrived)
{
    ThinkField field(12, 3);
    MakeShores(field, 12, 12);
    field.fx.Terrain(LAND).flags |= TERRAIN_HELICOPTER_LANDING;
    field.fx.AddBuilding(FT_AIRPORT, OWN, 0, 1);
    field.fx.AddBuilding(FT_CITY, ENEMY, 11, 1);
    field.fx.PlaceTroop(0, 0, FW_HELICOPTER, 0, 1);
    ThinkOrder order{TOK_LANDING_TARGET};
    order.a = PackHexWord({9, 1});
    WriteThinkOrder(*field.fx.game.GetTroop(0, 0), order);
    CountRegions(field);
    auto away = field.Make<VRHCThinkLandingPlanAction>(0, 0);
    ASSERT_TRUE(away->PlanA());
    away->Execute();
    EXPECT_EQ(away->done, 1);

    order.a = PackHexWord({0, 1});
    WriteThinkOrder(*field.fx.game.GetTroop(0, 0), order);
    auto there = field.Make<VRHCThinkLandingPlanAction>(0, 0);
    ASSERT_TRUE(there->PlanA());
    there->Execute();
    EXPECT_EQ(there->done, 0);

    order.a = PackHexWord({9, 1});
    WriteThinkOrder(*field.fx.game.GetTroop(0, 0), order);
    field.fx.game.map.buildings[1].owner = OWN;
    CountRegions(field);
    EXPECT_FALSE(field.Make<VRHCThinkLandingPlanAction>(0, 0)->PlanA());
}

namespace {

// Two shores: land at columns 0..3 (home, the capital at (0,1)) and 7..11, water between; country 0's
// port at (3,1), an allied port at (7,1) on the far shore; its transport (slot 0) in one of them.
void MakeTwoShores(ThinkField& field, int transportCol = 3)
{
    MakeShores(field, 4, 7);
    field.fx.game.countryTables.countries[0].capitalCol = 0;
    field.fx.game.countryTables.countries[0].capitalRow = 1;
    field.fx.Weapon(FW_INFANTRY).weaponType = AWT_INFANTRY;
    field.fx.AddBuilding(FT_PORT, OWN, 3, 1);
    field.fx.AddBuilding(FT_PORT, ALLY, 7, 1);
    field.fx.PlaceTroop(0, 0, FW_TRANSPORT, transportCol, 1);
}

} // namespace

// Infantry boards the transport on its own shore, and on the far shore while nothing is to be taken
// there; where the far shore has targets it stays to fight.
TEST(ThinkBoardTransportTest, StaysInAForeignRegionWithTargets)
{
    struct Case {
        const char* name;
        int infantryCol;
        bool enemyCityFar;   // an enemy city at (10,1)
        bool boards;
    } cases[] = {
        {"home shore", 1, false, true},
        {"home shore, targets over the water", 1, true, true},
        {"far shore without targets", 8, false, true},
        {"far shore with targets", 8, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(12, 3);
        MakeTwoShores(field, c.infantryCol > 6 ? 7 : 3);
        if (c.enemyCityFar)
            field.fx.AddBuilding(FT_CITY, ENEMY, 10, 1);
        field.fx.PlaceTroop(0, 1, FW_INFANTRY, c.infantryCol, 1);
        CountRegions(field);
        auto action = field.Make<VRHCThinkBoardTransportAction>(0, 1);
        EXPECT_FALSE(action->PlanA());
        ASSERT_EQ(action->PlanB(), c.boards);
        if (!c.boards)
            continue;
        const ThinkOrder order = OrderOf(field, 1);
        EXPECT_EQ(order.kind, TOK_BOARD_TRANSPORT);
        EXPECT_EQ(order.a, 0);
        EXPECT_EQ(UnpackHexWord(order.b), field.At(0, 0));
        action->Execute();
        const TroopRecord& infantry = *field.fx.game.GetTroop(0, 1);
        EXPECT_TRUE(infantry.HasFlag(TF_BOARDED));
        EXPECT_EQ(infantry.carrierSlot, 1);
    }
}

// A troop aboard holds its place only while its transport is on the way to a landing or drop hex; at
// the hex, unloading, or aboard a transport with no such order (a ferry) its boarding order ends.
TEST(ThinkBoardTransportTest, CargoStaysAboardOnlyOnTheWayToATarget)
{
    struct Case {
        const char* name;
        uint8_t transportOrder;
        HexPoint target;
        bool holds;
    } cases[] = {
        {"landing hex ahead", TOK_LANDING_TARGET, {7, 1}, true},
        {"drop hex ahead", TOK_AIRDROP_TARGET, {7, 1}, true},
        {"on the landing hex", TOK_LANDING_TARGET, {3, 1}, false},
        {"unloading", TOK_UNLOADING, {0, 0}, false},
        {"a ferry", TOK_FERRY, {0, 0}, false},
        {"no order", TOK_NONE, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(12, 3);
        MakeTwoShores(field);
        field.fx.PlaceTroop(0, 1, FW_INFANTRY, 3, 1);
        ASSERT_TRUE(field.fx.Board(0, 0, 1));
        ThinkOrder transportOrder{c.transportOrder};
        transportOrder.a = PackHexWord(c.target);
        WriteThinkOrder(*field.fx.game.GetTroop(0, 0), transportOrder);
        WriteThinkOrder(*field.fx.game.GetTroop(0, 1), ThinkOrder{TOK_BOARD_TRANSPORT});
        CountRegions(field);
        auto action = field.Make<VRHCThinkBoardTransportAction>(0, 1);
        ASSERT_TRUE(action->PlanA());
        EXPECT_EQ(action->handled, 1);
        const TroopRecord& infantry = *field.fx.game.GetTroop(0, 1);
        EXPECT_EQ(infantry.order.kind, c.holds ? TOK_BOARD_TRANSPORT : TOK_NONE);
        EXPECT_EQ(infantry.HasFlag(TF_ACTED), c.holds);
        EXPECT_TRUE(infantry.HasFlag(TF_BOARDED));
    }
}

// A transport that is unloading takes no more boarders; nor does one whose room is promised: two other
// infantry at most, no second troop of another type.
TEST(ThinkBoardTransportTest, TransportsWithoutRoomAreNotOffered)
{
    struct Case {
        const char* name;
        int boarderWeapon;     // the weapon of the troop boarding
        int others;            // own troops of that weapon already holding order 23 for the transport
        bool unloading;
        bool boards;
    } cases[] = {
        {"infantry, one other", FW_INFANTRY, 1, false, true},
        {"infantry, two others", FW_INFANTRY, 2, false, false},
        {"tank, none", FW_TANK, 0, false, true},
        {"tank, one other", FW_TANK, 1, false, false},
        {"unloading", FW_INFANTRY, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(12, 3);
        MakeTwoShores(field);
        if (c.unloading)
            WriteThinkOrder(*field.fx.game.GetTroop(0, 0), ThinkOrder{TOK_UNLOADING});
        field.fx.PlaceTroop(0, 1, c.boarderWeapon, 1, 1);
        for (int i = 0; i < c.others; ++i) {
            ThinkOrder board{TOK_BOARD_TRANSPORT};
            board.b = PackHexWord({3, 1});
            WriteThinkOrder(field.fx.PlaceTroop(0, 2 + i, c.boarderWeapon, 0, i), board);
        }
        CountRegions(field);
        EXPECT_EQ(field.Make<VRHCThinkBoardTransportAction>(0, 1)->PlanB(), c.boards);
    }
}

// At a base with room for infantry and none aboard, a transport with a landing order waits three turns
// for more cargo, counting each turn once however often it is asked, and sails on the fourth; with
// infantry aboard it sails at once.
TEST(ThinkDeliverCargoTest, WaitsThreeTurnsForMoreCargoUnlessInfantryIsAboard)
{
    struct Case {
        int cargoWeapon;
        int sailsOnTurn;
    } cases[] = {{FW_TANK, 4}, {FW_INFANTRY, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cargoWeapon);
        ThinkField field(12, 3);
        MakeTwoShores(field);
        field.fx.AddBuilding(FT_CITY, ENEMY, 10, 1);
        field.fx.PlaceTroop(0, 1, c.cargoWeapon, 3, 1);
        ASSERT_TRUE(field.fx.Board(0, 0, 1));
        ThinkOrder landing{TOK_LANDING_TARGET};
        landing.a = PackHexWord({7, 1});
        WriteThinkOrder(*field.fx.game.GetTroop(0, 0), landing);
        CountRegions(field);
        for (int turn = 1; turn <= c.sailsOnTurn; ++turn) {
            SCOPED_TRACE(turn);
            field.fx.game.turn.state.turn = static_cast<uint16_t>(turn);
            for (int run = 0; run < 2; ++run) {
                auto action = field.Make<VRHCThinkDeliverCargoAction>(0, 0);
                EXPECT_TRUE(action->Run());
            }
            if (turn < c.sailsOnTurn) {
                EXPECT_EQ(field.At(0, 0), (HexPoint{3, 1}));
                EXPECT_EQ(OrderOf(field, 0).b, 4 - turn);
                EXPECT_EQ(OrderOf(field, 0).c, turn);
            } else {
                EXPECT_NE(field.At(0, 0), (HexPoint{3, 1}));
            }
        }
    }
}

// An own troop still on its way to board holds the transport; one aboard does not. A transport that
// reaches its landing hex takes the unloading order, and its cargo then ends its boarding order.
TEST(ThinkDeliverCargoTest, WaitsForBoardersAndUnloadsOnArrival)
{
    for (bool boarderOnTheWay : {true, false}) {
        SCOPED_TRACE(boarderOnTheWay);
        ThinkField field(12, 3);
        MakeShores(field, 4, 6);   // a strait of two hexes: the far port is reached in one turn
        field.fx.Weapon(FW_INFANTRY).weaponType = AWT_INFANTRY;
        field.fx.AddBuilding(FT_PORT, OWN, 3, 1);
        field.fx.AddBuilding(FT_PORT, ALLY, 6, 1);
        field.fx.AddBuilding(FT_CITY, ENEMY, 10, 1);
        field.fx.PlaceTroop(0, 0, FW_TRANSPORT, 3, 1);
        field.fx.PlaceTroop(0, 1, FW_INFANTRY, 3, 1);
        ASSERT_TRUE(field.fx.Board(0, 0, 1));
        ThinkOrder board{TOK_BOARD_TRANSPORT};
        WriteThinkOrder(*field.fx.game.GetTroop(0, 1), board);
        if (boarderOnTheWay)
            WriteThinkOrder(field.fx.PlaceTroop(0, 2, FW_INFANTRY, 0, 1), board);
        ThinkOrder landing{TOK_LANDING_TARGET};
        landing.a = PackHexWord({6, 1});
        WriteThinkOrder(*field.fx.game.GetTroop(0, 0), landing);
        CountRegions(field);
        auto action = field.Make<VRHCThinkDeliverCargoAction>(0, 0);
        ASSERT_TRUE(action->PlanA());
        action->Execute();
        EXPECT_EQ(action->done, 1);
        EXPECT_EQ(field.At(0, 0), (boarderOnTheWay ? HexPoint{3, 1} : HexPoint{6, 1}));
        EXPECT_EQ(OrderOf(field, 0).kind, boarderOnTheWay ? TOK_LANDING_TARGET : TOK_UNLOADING);
        auto cargo = field.Make<VRHCThinkBoardTransportAction>(0, 1);
        ASSERT_TRUE(cargo->PlanA());
        EXPECT_EQ(OrderOf(field, 1).kind, boarderOnTheWay ? TOK_BOARD_TRANSPORT : TOK_NONE);
        EXPECT_EQ(field.fx.game.GetTroop(0, 1)->HasFlag(TF_ACTED), boarderOnTheWay);   // held aboard
    }
}

// Without the unloading order the action answers yes and does nothing, so the row goes on. With it the
// transport stays put while it carries and its region has targets; otherwise the order ends.
TEST(ThinkUnloadWaitTest, OnlyTheUnloadingOrderHoldsTheTransport)
{
    struct Case {
        const char* name;
        bool unloading;
        bool enemyCity;
        bool planned;
        bool stays;            // marked acted in place
        uint8_t orderAfter;
    } cases[] = {
        {"no unloading order", false, true, true, false, TOK_NONE},
        {"unloading where there are targets", true, true, true, true, TOK_UNLOADING},
        {"unloading where nothing is left", true, false, false, false, TOK_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(12, 3);
        MakeTwoShores(field, 7);
        field.fx.PlaceTroop(0, 1, FW_INFANTRY, 7, 1);
        ASSERT_TRUE(field.fx.Board(0, 0, 1));
        if (c.enemyCity)
            field.fx.AddBuilding(FT_CITY, ENEMY, 10, 1);
        if (c.unloading)
            WriteThinkOrder(*field.fx.game.GetTroop(0, 0), ThinkOrder{TOK_UNLOADING});
        CountRegions(field);
        auto action = field.Make<VRHCThinkUnloadWaitAction>(0, 0);
        EXPECT_EQ(action->PlanA(), c.planned);
        action->Execute();
        const TroopRecord& transport = *field.fx.game.GetTroop(0, 0);
        EXPECT_EQ(transport.HasFlag(TF_ACTED), c.stays);
        EXPECT_EQ(field.At(0, 0), (HexPoint{7, 1}));
        EXPECT_EQ(transport.order.kind, c.orderAfter);
        EXPECT_EQ(action->done, 0);
    }
}

// A transport at sea fetches own troops from a shore with a usable port and nothing to take: it goes
// for the port, where it meets them; it plans nothing for a shore with targets.
TEST(ThinkFetchTroopsTest, FetchesFromARegionWithoutTargets)
{
    for (bool targets : {false, true}) {
        SCOPED_TRACE(targets);
        ThinkField field(12, 3);
        MakeShores(field, 0, 7);   // water at columns 0..6, the shore from 7
        field.fx.AddBuilding(FT_PORT, OWN, 7, 1);
        if (targets)
            field.fx.AddBuilding(FT_CITY, ENEMY, 11, 2);
        field.fx.PlaceTroop(0, 0, FW_TRANSPORT, 2, 1);
        field.fx.PlaceTroop(0, 1, FW_INFANTRY, 10, 0);
        field.fx.PlaceTroop(0, 2, FW_TANK, 9, 1);
        CountRegions(field);
        auto action = field.Make<VRHCThinkFetchTroopsAction>(0, 0, 0, 8);
        EXPECT_FALSE(action->PlanA());
        ASSERT_EQ(action->PlanB(), !targets);
        if (targets)
            continue;
        const ThinkOrder order = OrderOf(field, 0);
        EXPECT_EQ(order.kind, TOK_FETCH_TROOPS);
        // The meeting is planned with the infantry: it is on the shore and both can stop there.
        const HexPoint meeting{order.col, order.row};
        EXPECT_GT(field.fx.game.aiMapAnalysis->GetLandRegions().GetRegionId(meeting.col, meeting.row), 0);
        EXPECT_TRUE(action->PlanA());
    }
}
