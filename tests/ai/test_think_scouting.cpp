// Scouting and radar: when a watcher gives up its building, how long a radar stays set up, where a
// scout goes, the building guard answering a capture troop, and when a plane may leave its carrier.
#include "think_scouting.h"
#include "think_escort.h"
#include "hex_geometry.h"
#include "think_field.h"
#include "think_orders.h"
#include "think_terms.h"
#include <gtest/gtest.h>

namespace {

constexpr int BUILDING_HEX_COL = 6;
constexpr uint8_t RADAR_TYPE = 35;

void GiveOrder(TroopRecord& troop, uint8_t kind, int col, int row, int a, int b, int c)
{
    WriteThinkOrder(troop, {kind, static_cast<uint16_t>(col), static_cast<uint16_t>(row), static_cast<uint16_t>(a),
                            static_cast<uint16_t>(b), static_cast<uint16_t>(c)});
}

} // namespace

// A fighter (best search layer high, search value 4) watches the unowned building from (4,2). It gives
// up when another own fighter stands within 4 hexes, or 3 turns after the last sighting (given in turn
// 10), or once the building has an owner; a sighting renews the watch.
TEST(ThinkScoutTest, WatcherGivesUpWhenCrowdedOrQuiet)
{
    struct Case {
        const char* name;
        int otherFighterCol;   // -1: none
        int enemyCol;          // an enemy fighter; -1: none
        int owner;             // of the building, country + 1
        int turn;
        bool kept;
        int lastContact;       // B afterwards
    } cases[] = {
        {"quiet, last kept", -1, -1, 0, 12, true, 10},
        {"quiet, first dropped", -1, -1, 0, 13, false, 10},
        {"sighted later", -1, 8, 0, 20, true, 20},
        {"sighting out of range", -1, 9, 0, 13, false, 10},
        {"other fighter at 4", 8, -1, 0, 11, false, 10},
        {"other fighter at 5", 9, -1, 0, 11, true, 10},
        {"building taken", -1, -1, 2, 11, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(14, 5);
        field.SeeEverything(0);
        field.fx.AddBuilding(FT_CITY, c.owner, BUILDING_HEX_COL, 0);
        field.fx.game.turn.state.turn = static_cast<uint16_t>(c.turn);
        TroopRecord& scout = field.fx.PlaceTroop(0, 0, FW_FIGHTER, 4, 2);
        GiveOrder(scout, TOK_WATCH_BUILDING, 4, 2, 1, 10, 0);
        if (c.otherFighterCol >= 0)
            field.fx.PlaceTroop(0, 1, FW_FIGHTER, c.otherFighterCol, 2);
        if (c.enemyCol >= 0)
            field.fx.PlaceTroop(1, 0, FW_FIGHTER, c.enemyCol, 2);
        auto action = field.Make<VRHCThinkScoutAction>(0, 0);
        EXPECT_EQ(action->PlanA(), c.kept);
        if (c.owner == 0 && c.otherFighterCol < 0) {
            EXPECT_EQ(ReadThinkOrder(scout).b, c.lastContact);
        }
    }
}

// A watcher that has not reached its spot keeps going without starting the count; on the spot its first
// look starts it.
TEST(ThinkScoutTest, WatchStartsOnTheSpot)
{
    for (int col : {1, 4}) {
        SCOPED_TRACE(col);
        ThinkField field(14, 5);
        field.fx.AddBuilding(FT_CITY, 0, BUILDING_HEX_COL, 0);
        field.fx.game.turn.state.turn = 7;
        TroopRecord& scout = field.fx.PlaceTroop(0, 0, FW_FIGHTER, col, 2);
        GiveOrder(scout, TOK_WATCH_BUILDING, 4, 2, 1, 0, 0);
        EXPECT_TRUE(field.Make<VRHCThinkScoutAction>(0, 0)->PlanA());
        EXPECT_EQ(ReadThinkOrder(scout).b, col == 4 ? 7 : 0);
    }
}

// Nothing seen: the scout plans to watch the unowned building of a nearby block from a hex at least two
// rings from it; when another own fighter already watches it, the scout plans a scouting hex instead;
// where everything is seen it plans nothing. Running the action then moves it toward the order.
TEST(ThinkScoutTest, PlansAWatchOrAScoutingHexInPoorlySeenBlocks)
{
    struct Case {
        const char* name;
        bool seen;
        bool watchedByOther;
        uint8_t kind;   // 0: no plan
    } cases[] = {
        {"unwatched building", false, false, TOK_WATCH_BUILDING},
        {"watched building", false, true, TOK_SCOUT_HEX},
        {"all seen", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(24, 8);
        const HexPoint building{20, 4};
        field.fx.AddBuilding(FT_CITY, 0, building.col, building.row);
        if (c.seen)
            field.SeeEverything(0);
        TroopRecord& scout = field.fx.PlaceTroop(0, 0, FW_FIGHTER, 2, 4);
        if (c.watchedByOther)
            GiveOrder(field.fx.PlaceTroop(0, 1, FW_FIGHTER, 1, 0), TOK_WATCH_BUILDING, 18, 1, 1, 0, 0);
        field.Analyse(0);
        auto action = field.Make<VRHCThinkScoutAction>(0, 0);
        ASSERT_EQ(action->PlanB(), c.kind != 0);
        if (c.kind == 0)
            continue;
        const ThinkOrder order = ReadThinkOrder(scout);
        EXPECT_EQ(order.kind, c.kind);
        const HexPoint target{order.col, order.row};
        if (c.kind == TOK_WATCH_BUILDING) {
            EXPECT_EQ(order.a, 1);
            EXPECT_GE(HexDistance(target, building), 2);
            EXPECT_LE(HexDistance(target, building), 8);
        } else {
            EXPECT_GE(target.col, 8);   // in a block of its own, not the scout's
        }
        const int before = HexDistance({scout.col, scout.row}, target);
        action->Execute();
        EXPECT_LT(HexDistance({scout.col, scout.row}, target), before);
    }
}

// A set-up radar (contact turn 10) stays while it sees an aircraft on any of the three air layers in
// its search range and for 6 turns after the last contact; a sighting renews the contact turn.
TEST(ThinkRadarTest, StaysSetUpWhileItSeesAircraft)
{
    struct Case {
        const char* name;
        int enemyWeapon;   // -1: none
        int enemyCol;
        int turn;
        bool kept;
        int lastContact;
    } cases[] = {
        {"quiet, last kept", -1, 0, 16, true, 10},
        {"quiet, first dropped", -1, 0, 17, false, 10},
        {"fighter in range", FW_FIGHTER, 5, 30, true, 30},
        {"helicopter in range", FW_HELICOPTER, 5, 30, true, 30},
        {"fighter out of range", FW_FIGHTER, 6, 17, false, 10},
        {"tank in range", FW_TANK, 5, 17, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(12, 3);
        field.SeeEverything(0);
        // The set-up form sees 4 hexes on every layer.
        WeaponRecord& form = field.fx.Weapon(FW_TRANSFORMER_FORM);
        for (int layer = 0; layer < 6; ++layer)
            form.search[layer] = 4;
        field.fx.AddBuilding(FT_CITY, 1, 0, 0);
        field.fx.game.turn.state.turn = static_cast<uint16_t>(c.turn);
        TroopRecord& radar = field.fx.PlaceTroop(0, 0, FW_TRANSFORMER_FORM, 1, 1);
        GiveOrder(radar, TOK_RADAR_SITE, 1, 1, 1, 10, FW_TRANSFORMER_FORM);
        if (c.enemyWeapon >= 0)
            field.fx.PlaceTroop(1, 0, c.enemyWeapon, c.enemyCol, 1);
        EXPECT_EQ(field.Make<VRHCThinkRadarSiteAction>(0, 0)->PlanA(), c.kept);
        EXPECT_EQ(ReadThinkOrder(radar).b, c.lastContact);
    }
}

// A packed radar on its site sets up; the next plan sees it set up and starts the contact count; once
// the order lapses, it packs up again and the order is gone.
TEST(ThinkRadarTest, SetsUpOnItsSiteAndPacksUpAfterwards)
{
    ThinkField field(12, 3);
    // Radars (type 35): a packed one, whose set-up form sees farther, does not count as a radar near a site.
    WeaponRecord& packed = field.fx.Weapon(FW_TRANSFORMER);
    WeaponRecord& form = field.fx.Weapon(FW_TRANSFORMER_FORM);
    packed.weaponType = form.weaponType = RADAR_TYPE;
    packed.search[AL_HIGH] = 1;
    form.search[AL_HIGH] = 5;
    form.transformForm = FW_TRANSFORMER + 1;
    field.fx.AddBuilding(FT_CITY, 1, 0, 0);
    field.fx.game.turn.state.turn = 4;
    TroopRecord& radar = field.fx.PlaceTroop(0, 0, FW_TRANSFORMER, 2, 1);
    GiveOrder(radar, TOK_RADAR_SITE, 2, 1, 1, 0, FW_TRANSFORMER_FORM);
    field.Make<VRHCThinkRadarSiteAction>(0, 0)->Run();
    ASSERT_EQ(field.fx.game.GetTroop(0, 0)->weaponId, FW_TRANSFORMER_FORM);

    field.fx.game.GetTroop(0, 0)->flags &= static_cast<uint16_t>(~TF_ACTED);
    EXPECT_TRUE(field.Make<VRHCThinkRadarSiteAction>(0, 0)->PlanA());
    EXPECT_EQ(ReadThinkOrder(*field.fx.game.GetTroop(0, 0)).b, 4);

    field.fx.game.turn.state.turn = 11;
    auto later = field.Make<VRHCThinkRadarSiteAction>(0, 0);
    EXPECT_FALSE(later->PlanA());
    ASSERT_TRUE(later->PlanB());
    EXPECT_EQ(later->transform, 1);
    later->Execute();
    EXPECT_EQ(field.fx.game.GetTroop(0, 0)->weaponId, FW_TRANSFORMER);
    EXPECT_EQ(field.fx.game.GetTroop(0, 0)->order.kind, TOK_NONE);
}

// The guard step takes a ground troop into the own building it reaches this turn when a visible capture
// troop of a non-allied country stands within 4 hexes of it; an allied capturer or one farther away
// leaves it where it is.
TEST(BuildingGuardTest, AnswersACapturerNearAnOwnBuilding)
{
    struct Case {
        const char* name;
        int capturerCountry;
        int capturerCol;
        bool guards;
    } cases[] = {
        {"enemy at 4", 1, 9, true},
        {"enemy at 5", 1, 10, false},
        {"ally at 1", 2, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(14, 1);
        field.SeeEverything(0);
        field.fx.AddBuilding(FT_CITY, 1, 5, 0);
        field.fx.PlaceTroop(0, 0, FW_TANK, 2, 0);
        field.fx.PlaceTroop(c.capturerCountry, 0, FW_INFANTRY, c.capturerCol, 0);
        field.reach.Build(0, 0);
        VRHCBuildingGuard guard(field.fx.game, 0, 0, field.reach.Maps());
        EXPECT_EQ(guard.Run(), c.guards);
        EXPECT_EQ(field.At(0, 0) == (HexPoint{5, 0}), c.guards);
    }
}

// The infantry escort answers the threat to the building before it follows its partner.
TEST(BuildingGuardTest, InfantryEscortGuardsFirst)
{
    ThinkField field(14, 1);
    field.SeeEverything(0);
    field.fx.Weapon(FW_INFANTRY).weaponType = AWT_INFANTRY;
    field.fx.AddBuilding(FT_CITY, 1, 1, 0);
    field.fx.PlaceTroop(0, 0, FW_INFANTRY, 8, 0);
    field.fx.game.GetTroop(0, 0)->MarkActed();
    field.fx.PlaceTroop(0, 1, FW_TANK, 3, 0);
    field.fx.PlaceTroop(1, 0, FW_INFANTRY, 0, 0);
    GiveOrder(*field.fx.game.GetTroop(0, 1), TOK_ESCORT_INFANTRY, 0, 0, 0, 0, 0);
    field.Make<VRHCThinkEscortInfantryAction>(0, 1)->Execute();
    EXPECT_EQ(field.At(0, 1), (HexPoint{1, 0}));
}

// A plane aboard a carrier goes only when the carrier has lost strength and an enemy able to strike it
// is within 8 hexes; a plane not aboard, and a ground troop, always may.
TEST(ThinkActionTest, MayLeaveCarrierOnlyWhenTheCarrierIsThreatened)
{
    struct Case {
        const char* name;
        bool aboard;
        bool carrierHit;
        int enemyCol;   // an enemy tank (its gun reaches ships); -1: none
        bool mayLeave;
    } cases[] = {
        {"not aboard", false, false, -1, true},
        {"aboard, carrier intact", true, false, 9, false},
        {"aboard, hit, enemy at 8", true, true, 9, true},
        {"aboard, hit, enemy at 9", true, true, 10, false},
        {"aboard, hit, no enemy", true, true, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(14, 1);
        TroopRecord& carrier = field.fx.PlaceTroop(0, 0, FW_CARRIER, 1, 0);
        field.fx.PlaceTroop(0, 1, FW_FIGHTER, 1, 0);
        if (c.aboard) {
            ASSERT_TRUE(field.fx.Board(0, 0, 1));
        }
        if (c.enemyCol >= 0)
            field.fx.PlaceTroop(1, 0, FW_TANK, c.enemyCol, 0);
        TroopRecord& plane = *field.fx.game.GetTroop(0, 1);
        plane.carrierStrength = static_cast<uint16_t>(carrier.GetTotalStrength() + (c.carrierHit ? 1 : 0));
        EXPECT_EQ(field.Action(0, 1)->MayLeaveCarrier(), c.mayLeave);
    }
    ThinkField field(14, 1);
    field.fx.PlaceTroop(0, 0, FW_TANK, 1, 0);
    EXPECT_TRUE(field.Action(0, 0)->MayLeaveCarrier());
}
