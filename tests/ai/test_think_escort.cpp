// Escort and accompany: who pairs with whom, a third follower refused, an escort waiting for its
// partner, and an escort of infantry staying back where its side already holds the block.
#include "think_escort.h"
#include "plan_stages.h"
#include "hex_geometry.h"
#include "think_field.h"
#include "think_orders.h"
#include "think_terms.h"
#include <gtest/gtest.h>

namespace {

void GiveOrder(ThinkField& field, int slot, int kind, int a)
{
    ThinkOrder order;
    order.kind = static_cast<uint8_t>(kind);
    order.a = static_cast<uint16_t>(a);
    WriteThinkOrder(*field.fx.game.GetTroop(0, slot), order);
}

constexpr int MAIN_BATTLE_TANK = 19;

} // namespace

// Supply trucks (slots 1..) follow the main battle tank in slot 0: a new follower attaches only while
// fewer than two follow; a standing order survives while at most two hold it.
TEST(ThinkAccompanyTest, AtMostTwoFollowersPerPartner)
{
    struct Case {
        int othersFollowing;
        bool newFollowerAttaches;
        bool standingOrderKept;   // this troop already follows, beside othersFollowing others
    } cases[] = {{0, true, true}, {1, true, true}, {2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.othersFollowing);
        ThinkField field(12, 2);
        field.fx.Weapon(FW_TANK).weaponType = MAIN_BATTLE_TANK;
        field.fx.PlaceTroop(0, 0, FW_TANK, 5, 0);
        for (int i = 0; i < c.othersFollowing; ++i) {
            field.fx.PlaceTroop(0, 2 + i, FW_SUPPLY_TRUCK, 8 + i, 1);
            GiveOrder(field, 2 + i, TOK_ACCOMPANY, 0);
        }
        field.fx.PlaceTroop(0, 1, FW_SUPPLY_TRUCK, 2, 0);
        auto action = field.Make<VRHCThinkAccompanyAction>(0, 1, 0, 1);
        EXPECT_FALSE(action->PlanA());
        EXPECT_EQ(action->PlanB(), c.newFollowerAttaches);
        if (c.newFollowerAttaches)
            EXPECT_EQ(ReadThinkOrder(*field.fx.game.GetTroop(0, 1)).kind, TOK_ACCOMPANY);
        GiveOrder(field, 1, TOK_ACCOMPANY, 0);
        EXPECT_EQ(action->PlanA(), c.standingOrderKept);
    }
}

// The follower takes the cheapest reachable hex beside its partner, not the partner's own hex.
TEST(ThinkAccompanyTest, FollowerMovesBesidePartner)
{
    ThinkField field(12, 1);
    field.fx.Weapon(FW_TANK).weaponType = MAIN_BATTLE_TANK;
    field.fx.PlaceTroop(0, 0, FW_TANK, 4, 0);
    field.fx.PlaceTroop(0, 1, FW_SUPPLY_TRUCK, 0, 0);
    auto action = field.Make<VRHCThinkAccompanyAction>(0, 1, 0, 1);
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(ReadThinkOrder(*field.fx.game.GetTroop(0, 1)).a, 0);
    HexPoint at = field.At(0, 1);
    EXPECT_GT(at.col, 0);
    EXPECT_NE(at, field.At(0, 0));
}

// The infantry escort (a tank) waits while its partner has not acted, then moves toward it.
TEST(ThinkEscortTest, InfantryEscortMovesOnlyAfterItsPartner)
{
    for (bool partnerActed : {false, true}) {
        SCOPED_TRACE(partnerActed);
        ThinkField field(12, 1);
        field.fx.Weapon(FW_INFANTRY).weaponType = AWT_INFANTRY;
        field.fx.PlaceTroop(0, 0, FW_INFANTRY, 10, 0);
        field.fx.PlaceTroop(0, 1, FW_TANK, 2, 0);
        if (partnerActed)
            field.fx.game.GetTroop(0, 0)->MarkActed();
        auto action = field.Make<VRHCThinkEscortInfantryAction>(0, 1);
        EXPECT_TRUE(action->Run());
        ThinkOrder order = ReadThinkOrder(*field.fx.game.GetTroop(0, 1));
        EXPECT_EQ(order.kind, TOK_ESCORT_INFANTRY);
        EXPECT_EQ(order.a, 0);
        EXPECT_EQ(action->done, partnerActed ? 0 : 1);
        EXPECT_EQ(field.At(0, 1).col > 2, partnerActed);
    }
}

// In the partner's block, own strength of 20 or more and at least twice the others' keeps the escort back.
TEST(ThinkEscortTest, InfantryEscortStaysBackWhereTheBlockIsHeld)
{
    struct Case {
        int own;
        int others;
        bool moves;
    } cases[] = {{19, 0, true}, {20, 10, false}, {20, 11, true}, {40, 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own * 100 + c.others);
        ThinkField field(12, 1);
        field.fx.Weapon(FW_INFANTRY).weaponType = AWT_INFANTRY;
        field.fx.Weapon(FW_TANK).weaponType = MAIN_BATTLE_TANK;
        field.fx.PlaceTroop(0, 0, FW_INFANTRY, 10, 0);
        field.fx.PlaceTroop(0, 1, FW_TANK, 2, 0);
        field.fx.game.GetTroop(0, 0)->MarkActed();
        VRHCAiMapAnalysis& analysis = *field.fx.game.aiMapAnalysis;
        analysis.Update(field.fx.game, 0);
        for (int col = 0; col < 12; ++col)
            analysis.AddToScope(col, 0, false);
        int group = field.fx.Weapon(FW_TANK).GetTypeGroup();
        HexPoint block = VRHCAiMapAnalysis::GetBlockOf(10, 0);
        analysis.SetGroupStrength(SK_OWN, block.col, block.row, group, c.own);
        analysis.SetLayerStrength(SK_OTHERS, block.col, block.row, group, c.others);
        GiveOrder(field, 1, TOK_ESCORT_INFANTRY, 0);
        auto action = field.Make<VRHCThinkEscortInfantryAction>(0, 1);
        action->Run();
        EXPECT_EQ(field.At(0, 1).col > 2, c.moves);
    }
}

// A helicopter escort takes only helicopter partners; a fixed-wing escort takes either.
TEST(ThinkEscortTest, HelicopterEscortsOnlyHelicopters)
{
    constexpr int LIFT_HELICOPTER = 40;
    struct Case {
        const char* name;
        int escortWeapon;
        int partnerWeapon;
        bool pairs;
    } cases[] = {
        {"helicopter with tanker", FW_HELICOPTER, FW_TANKER, false},
        {"helicopter with helicopter", FW_HELICOPTER, LIFT_HELICOPTER, true},
        {"fighter with tanker", FW_FIGHTER, FW_TANKER, true},
        {"fighter with helicopter", FW_FIGHTER, LIFT_HELICOPTER, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(12, 1);
        WeaponRecord lift = field.fx.Weapon(FW_HELICOPTER);
        lift.id = LIFT_HELICOPTER;
        lift.weaponType = 14;
        field.fx.AddWeapon(lift);
        field.fx.PlaceTroop(0, 0, c.partnerWeapon, 5, 0);
        field.fx.game.GetTroop(0, 0)->flags |= TF_CARRYING;
        field.fx.PlaceTroop(0, 1, c.escortWeapon, 2, 0);
        auto action = field.Make<VRHCThinkEscortAirCarrierAction>(0, 1);
        EXPECT_EQ(action->PlanB(), c.pairs);
        // Not carrying, no partner at all.
        field.fx.game.GetTroop(0, 0)->flags &= static_cast<uint16_t>(~TF_CARRYING);
        EXPECT_FALSE(action->PlanB());
    }
}

// Before an escorted troop moves, its escorts that can still act go next to its stop hex (never onto
// it); an escort of another troop, or one that has acted, stays. A helicopter keeps to ring 1, a
// main battle tank may take ring 2.
TEST(EscortFollowUpTest, EscortsGoNextToTheStopHex)
{
    struct Case {
        const char* name;
        int weapon;
        int type;
        int escorted;   // the slot its order names
        bool acted;
        int farthest;   // 0: stays where it is
    } cases[] = {
        {"helicopter", FW_HELICOPTER, 13, 0, false, 1},
        {"main battle tank", FW_TANK, MAIN_BATTLE_TANK, 0, false, 2},
        {"another troop's escort", FW_TANK, MAIN_BATTLE_TANK, 2, false, 0},
        {"acted", FW_TANK, MAIN_BATTLE_TANK, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(14, 5);
        field.fx.Weapon(FW_INFANTRY).weaponType = AWT_INFANTRY;
        field.fx.Weapon(c.weapon).weaponType = static_cast<uint8_t>(c.type);
        field.fx.PlaceTroop(0, 0, FW_INFANTRY, 1, 2);
        TroopRecord& escort = field.fx.PlaceTroop(0, 1, c.weapon, 1, 4);
        field.fx.PlaceTroop(0, 2, FW_INFANTRY, 1, 0);
        GiveOrder(field, 1, c.weapon == FW_HELICOPTER ? TOK_ESCORT_AIR_CARRIER : TOK_ESCORT_INFANTRY, c.escorted);
        if (c.acted)
            escort.MarkActed();
        const HexPoint stop{4, 2};
        RunEscortFollowUp(field.fx.game, 0, 0, {6, 2}, stop);
        const HexPoint at = field.At(0, 1);
        if (c.farthest == 0) {
            EXPECT_EQ(at, (HexPoint{1, 4}));
            continue;
        }
        EXPECT_NE(at, stop);
        EXPECT_GE(HexDistance(at, stop), 1);
        EXPECT_LE(HexDistance(at, stop), c.farthest);
    }
}
