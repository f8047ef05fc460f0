// Supply and service actions: the ammunition threshold, the pack chooser, refuelling orders kept and
// given, transforming first, replenishing, supply troops and merging.
#include "think_supply.h"
#include "think_field.h"
#include "auto_move.h"
#include "think_action_factory.h"
#include "think_orders.h"
#include "think_terms.h"
#include "country.h"
#include "hex_geometry.h"
#include "rule_option.h"
#include <gtest/gtest.h>

namespace {

constexpr int OWN = 1;     // owner codes: country + 1
constexpr int ENEMY = 2;

// Fills the troop's slots and the current pack's loads from two lists of five.
void Load(FixtureGame& fx, TroopRecord& troop, const int (&held)[5], const int (&full)[5])
{
    WeaponRecord& weapon = fx.Weapon(troop.weaponId);
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        weapon.packs[troop.armamentPack].ammunition[slot] = static_cast<uint8_t>(full[slot]);
        weapon.slots[slot].armamentId = full[slot] ? FA_CANNON : 0;
        troop.ammunition[slot] = static_cast<uint8_t>(held[slot]);
    }
}

// The tank gets a second pack with only an anti-air missile (best against the high layer); its first
// pack keeps the cannon (best against the ground, able to hit ships).
void GiveTankAirPack(FixtureGame& fx)
{
    WeaponRecord& tank = fx.Weapon(FW_TANK);
    fx.Armament(FA_AIR_MISSILE).hitRate[TC_VERY_HIGH] = 0;
    tank.slots[2].armamentId = FA_AIR_MISSILE;
    tank.packs[0].ammunition[2] = 0;
    tank.packs[1] = tank.packs[0];
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot)
        tank.packs[1].ammunition[slot] = slot == 2 ? 4 : 0;
}

} // namespace

// Off the sea surface only the first slot of the pack counts; on it, two empty slots or less than
// four tenths of the load (4 of 10 is enough, 3 is not; of 12, 5 is enough).
TEST(SupplyAmmunitionTest, LowByLayer)
{
    struct Case {
        int layer;
        int held[5];
        int full[5];
        bool low;
    } cases[] = {
        {AL_GROUND, {0, 5, 2}, {6, 5, 2}, true},
        {AL_GROUND, {1, 0, 0}, {6, 5, 2}, false},
        {AL_SEA, {0, 5, 2}, {6, 5, 2}, false},
        {AL_SEA, {2, 2}, {6, 4}, false},
        {AL_SEA, {2, 1}, {6, 4}, true},
        {AL_SEA, {0, 5, 0}, {6, 4, 2}, true},
        {AL_SEA, {0, 0, 5}, {6, 4, 2}, true},
        {AL_SEA, {1, 4, 0}, {6, 4, 2}, false},
        {AL_SEA, {1, 3, 0}, {6, 4, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << c.layer << " held " << c.held[0] << c.held[1] << c.held[2]);
        ThinkField field(4, 1);
        TroopRecord& troop = field.fx.PlaceTroop(0, 0, FW_TANK, 0, 0);
        WeaponRecord& weapon = field.fx.Weapon(FW_TANK);
        weapon.layer = static_cast<uint8_t>(c.layer);
        weapon.packs[1] = {};
        Load(field.fx, troop, c.held, c.full);
        EXPECT_EQ(IsAmmunitionLow(troop, weapon), c.low);
    }
}

// The chooser keeps a pack whose best layer has enemies, picks the pack for the layer where they are,
// else a pack that reaches them at all; with nothing to change to (no main enemy, or no pack reaches
// the enemy), no pack is chosen and the current one stays useful.
TEST(RearmPackChooserTest, ChoosesByTheMainEnemysLayers)
{
    struct Case {
        const char* name;
        int mainEnemy;
        int enemyWeapon;
        int currentPack;
        int building;       // 0: none given, 1: the own city, 2: the own port (does not serve ground troops)
        int chosen;
        bool useful;
    } cases[] = {
        {"enemies on the best layer", 1, FW_TANK, 0, 0, -1, true},
        {"enemies only above", 1, FW_FIGHTER, 0, 0, 1, false},
        {"enemies only above, at a city", 1, FW_FIGHTER, 0, 1, 1, false},
        {"enemies only above, at a port", 1, FW_FIGHTER, 0, 2, -1, false},
        {"air pack against fighters", 1, FW_FIGHTER, 1, 0, -1, true},
        {"ships: a pack that reaches them", 1, FW_TRANSPORT, 0, 0, 0, true},
        {"submarines: nothing reaches them", 1, FW_SUBMARINE, 0, 0, -1, true},
        {"no main enemy", CIVILIAN_COUNTRY, FW_FIGHTER, 0, 0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(6, 1);
        GiveTankAirPack(field.fx);
        field.fx.AddBuilding(FT_CITY, OWN, 0, 0);
        field.fx.AddBuilding(FT_PORT, OWN, 1, 0);
        field.fx.game.countryTables.countries[0].mainEnemy = static_cast<uint16_t>(c.mainEnemy);
        field.fx.PlaceTroop(0, 0, FW_TANK, 0, 0).SelectArmamentPack(c.currentPack);
        field.fx.PlaceTroop(1, 0, c.enemyWeapon, 5, 0);
        VRHCRearmPackChooser chooser(field.fx.game, 0, 0, c.building ? c.building : -1);
        EXPECT_EQ(chooser.Choose(), c.chosen);
        EXPECT_EQ(chooser.IsCurrentPackUseful(), c.useful);
    }
    // A single-pack weapon never rearms.
    ThinkField field(6, 1);
    field.fx.game.countryTables.countries[0].mainEnemy = 1;
    field.fx.PlaceTroop(0, 0, FW_INFANTRY, 0, 0);
    field.fx.PlaceTroop(1, 0, FW_FIGHTER, 5, 0);
    EXPECT_EQ(VRHCRearmPackChooser(field.fx.game, 0, 0, -1).Choose(), -1);
}

// A refuelling order is kept while fuel is below half the capacity (29 of 60 kept, 30 dropped) and
// the building still refuels the troop; a meeting order while the partner holds supplies.
TEST(ThinkRefuelTest, KeepsItsOrderWhileStillNeeded)
{
    struct Case {
        const char* name;
        int kind;
        int fuel;
        int buildingOwner;
        bool partnerSupplies;
        bool kept;
    } cases[] = {
        {"below half", TOK_REFUEL, 29, OWN, true, true},
        {"at half", TOK_REFUEL, 30, OWN, true, false},
        {"building lost", TOK_REFUEL, 10, ENEMY, true, false},
        {"tanker with supplies", TOK_MEET_SUPPLIER, 50, OWN, true, true},
        {"tanker run dry", TOK_MEET_SUPPLIER, 10, OWN, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(8, 1);
        field.fx.AddBuilding(FT_AIRPORT, c.buildingOwner, 6, 0);
        TroopRecord& fighter = field.fx.PlaceTroop(0, 0, FW_FIGHTER, 0, 0);
        fighter.fuel = static_cast<uint16_t>(c.fuel);
        TroopRecord& tanker = field.fx.PlaceTroop(0, 1, FW_TANKER, 3, 0);
        if (!c.partnerSupplies)
            tanker.ammunition[0] = 0;
        ThinkOrder order{static_cast<uint8_t>(c.kind), 6, 0, 0, 0, 0};
        if (c.kind == TOK_MEET_SUPPLIER)
            order = {TOK_MEET_SUPPLIER, 3, 0, 0, 1, FRS_SUPPLIER};
        WriteThinkOrder(fighter, order);
        auto action = field.Make<VRHCThinkRefuelAction>(0, 0);
        EXPECT_EQ(action->PlanA(), c.kept);
        EXPECT_EQ(ReadThinkOrder(*field.fx.game.GetTroop(0, 0)).kind, c.kept ? c.kind : TOK_NONE);
    }
}

// Without a need for ammunition a troop goes to refuel only when its fuel would not last the trip
// plus two and a half turns of move (4 a turn here), or when the building is within this turn's move
// and fuel is below a third of the capacity of 60.
TEST(ThinkRefuelTest, GoesToRefuelOnlyWhenFuelRunsShort)
{
    struct Case {
        int distance;
        int fuel;
        bool goes;
    } cases[] = {
        {3, 19, true},    // within the move, below a third
        {3, 20, false},   // within the move, a third left
        {5, 15, true},    // beyond the move: 5 + 10 is not below 15
        {5, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " fuel " << c.fuel);
        ThinkField field(8, 1);
        field.fx.Weapon(FW_FIGHTER).packs[0].normalMove = 4;
        field.fx.AddBuilding(FT_AIRPORT, OWN, c.distance, 0);
        field.fx.PlaceTroop(0, 0, FW_FIGHTER, 0, 0).fuel = static_cast<uint16_t>(c.fuel);
        auto action = field.Make<VRHCThinkRefuelAction>(0, 0);
        EXPECT_FALSE(action->PlanA());
        ASSERT_EQ(action->PlanB(), c.goes);
        if (c.goes) {
            ThinkOrder order = ReadThinkOrder(*field.fx.game.GetTroop(0, 0));
            EXPECT_EQ(order.kind, TOK_REFUEL);
            EXPECT_EQ(order.col, c.distance);
            EXPECT_EQ(order.a, 0);
        }
    }
}

// With tankers in reach (fuel-return state 3) the fighter meets the nearest one holding supplies,
// unless its fuel lasts the trip (6) with two and a half of its own turns (10) and half the tanker's
// (4) to spare: 20 meets, 21 does not.
TEST(ThinkRefuelTest, MeetsTheNearestSupplierWhenFuelRunsShort)
{
    for (int fuel : {20, 21}) {
        SCOPED_TRACE(fuel);
        ThinkField field(8, 1);
        field.fx.Weapon(FW_FIGHTER).packs[0].normalMove = 4;
        field.fx.Weapon(FW_TANKER).packs[0].normalMove = 8;
        field.fx.PlaceTroop(0, 0, FW_FIGHTER, 0, 0).fuel = static_cast<uint16_t>(fuel);
        field.fx.PlaceTroop(0, 1, FW_TANKER, 6, 0);
        field.fx.PlaceTroop(0, 2, FW_TANKER, 5, 0).ammunition[0] = 0;   // nearer, but dry
        field.state.fuelReturnState = FRS_SUPPLIER;
        auto action = field.Make<VRHCThinkRefuelAction>(0, 0);
        const bool meets = fuel == 20;
        ASSERT_EQ(action->PlanB(), meets);
        ThinkOrder order = ReadThinkOrder(*field.fx.game.GetTroop(0, 0));
        EXPECT_EQ(order.kind, meets ? TOK_MEET_SUPPLIER : TOK_NONE);
        if (meets) {
            EXPECT_EQ(order.col, 6);
            EXPECT_EQ(order.b, 1);
            EXPECT_EQ(order.c, FRS_SUPPLIER);
        }
    }
}

// A towed gun out of ammunition heads for the city, but first takes its faster form and does
// nothing else that time.
TEST(ThinkRefuelTest, TransformsFirstWhenTheFormMovesFarther)
{
    ThinkField field(8, 1);
    field.fx.AddBuilding(FT_CITY, OWN, 5, 0);
    field.fx.PlaceTroop(0, 0, FW_TRANSFORMER, 1, 0).ammunition[0] = 0;
    auto action = field.Make<VRHCThinkRefuelAction>(0, 0);
    ASSERT_TRUE(action->PlanB());
    EXPECT_EQ(ReadThinkOrder(*field.fx.game.GetTroop(0, 0)).kind, TOK_REFUEL);
    action->Execute();
    const TroopRecord& troop = *field.fx.game.GetTroop(0, 0);
    EXPECT_EQ(troop.weaponId, FW_TRANSFORMER_FORM);
    EXPECT_EQ(field.At(0, 0), (HexPoint{1, 0}));
}

// A tank out of cannon shells with an order for the own city within its move goes in and, at the
// city, rearms to the anti-air pack when only enemy fighters are about; against enemy tanks it keeps
// its pack and is only stored.
TEST(ThinkRefuelTest, RearmsAtTheBuildingToThePackTheEnemyCallsFor)
{
    struct Case {
        int enemyWeapon;
        int pack;
    } cases[] = {{FW_FIGHTER, 1}, {FW_TANK, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemyWeapon);
        ThinkField field(8, 1);
        GiveTankAirPack(field.fx);
        field.fx.SetRule(RO_HOUSING, 1);
        field.fx.game.countryTables.countries[0].funds = 100000;
        field.fx.game.countryTables.countries[0].mainEnemy = 1;
        field.fx.AddBuilding(FT_CITY, OWN, 3, 0);
        TroopRecord& tank = field.fx.PlaceTroop(0, 0, FW_TANK, 0, 0);
        tank.ammunition[0] = 0;
        WriteThinkOrder(tank, {TOK_REFUEL, 3, 0, 0, 0, 0});
        field.fx.PlaceTroop(1, 0, c.enemyWeapon, 7, 0);
        auto action = field.Make<VRHCThinkRefuelAction>(0, 0);
        action->Execute();
        const TroopRecord& after = *field.fx.game.GetTroop(0, 0);
        EXPECT_EQ(field.At(0, 0), (HexPoint{3, 0}));
        EXPECT_TRUE(after.HasFlag(TF_HOUSED));
        EXPECT_EQ(after.armamentPack, c.pack);
    }
}

// Replenishing starts below half the members (d = 2) and is kept until full (d = 1), while the country
// can pay more than the price of the missing members.
TEST(ThinkReplenishTest, StartsAtHalfStrengthKeepsUntilFull)
{
    struct Case {
        int members;
        bool keep;
        int fundsOverPrice;   // funds minus the price of the missing members
        bool worthwhile;
    } cases[] = {
        {1, false, 1, true},  {2, false, 1, false}, {3, true, 1, true},
        {4, true, 1, false},  {1, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.members << " members, keep " << c.keep << ", over " << c.fundsOverPrice);
        ThinkField field(4, 1);
        field.fx.SetRule(RO_REPLENISH, 1);
        field.fx.SetRule(RO_REPAIR, 0);
        TroopRecord& troop = field.fx.PlaceTroop(0, 0, FW_INFANTRY, 0, 0);   // 4 members at most
        for (int member = c.members; member < TROOP_MEMBERS; ++member)
            troop.members[member] = 0;
        const WeaponRecord& weapon = field.fx.Weapon(FW_INFANTRY);
        CountryRecord& country = field.fx.game.countryTables.countries[0];
        country.funds = static_cast<uint32_t>(
            ComputeProductionCost(weapon, country, weapon.unitSize - c.members, weapon.unitSize) + c.fundsOverPrice);
        auto action = field.Make<VRHCThinkReplenishAction>(0, 0);
        EXPECT_EQ(action->IsServiceWorthwhile(c.keep), c.worthwhile);
    }
}

// At half strength the infantry takes an order for the nearest city that replenishes it and goes in;
// once housed there it stays.
TEST(ThinkReplenishTest, GoesToTheNearestServingBuildingAndStays)
{
    ThinkField field(8, 1);
    field.fx.SetRule(RO_REPLENISH, 1);
    field.fx.SetRule(RO_HOUSING, 1);
    field.fx.game.countryTables.countries[0].funds = 100000;
    field.fx.AddBuilding(FT_CITY, OWN, 6, 0);
    field.fx.AddBuilding(FT_CITY, OWN, 2, 0);
    TroopRecord& troop = field.fx.PlaceTroop(0, 0, FW_INFANTRY, 0, 0);
    troop.members[1] = troop.members[2] = troop.members[3] = 0;
    auto action = field.Make<VRHCThinkReplenishAction>(0, 0);
    EXPECT_FALSE(action->PlanA());
    ASSERT_TRUE(action->PlanB());
    ThinkOrder order = ReadThinkOrder(*field.fx.game.GetTroop(0, 0));
    EXPECT_EQ(order.kind, TOK_REPLENISH);
    EXPECT_EQ(order.col, 2);
    EXPECT_EQ(order.a, 2);
    action->Execute();
    const TroopRecord& moved = *field.fx.game.GetTroop(0, 0);
    EXPECT_EQ(field.At(0, 0), (HexPoint{2, 0}));
    EXPECT_TRUE(moved.HasFlag(TF_HOUSED));

    field.fx.game.GetTroop(0, 0)->flags &= static_cast<uint16_t>(~TF_ACTED);
    auto again = field.Make<VRHCThinkReplenishAction>(0, 0);
    ASSERT_TRUE(again->PlanA());
    again->Execute();
    EXPECT_EQ(field.At(0, 0), (HexPoint{2, 0}));
    EXPECT_TRUE(field.fx.game.GetTroop(0, 0)->HasFlag(TF_ACTED));
}

// A tanker stays while a fighter on its way to refuel and short of fuel stands beside it; otherwise
// it takes the own troop lowest on fuel that no other tanker serves.
TEST(ThinkSupplyTroopTest, StaysByAWaitingTroopElseServesTheLowest)
{
    struct Case {
        const char* name;
        int waitingCol;     // -1: none
        int waitingFuel;
        bool holds;
    } cases[] = {
        {"waiting beside", 2, 20, true},
        {"waiting beside with full fuel", 2, 60, false},
        {"two hexes away", 3, 20, false},
        {"none", -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(10, 1);
        field.fx.PlaceTroop(0, 0, FW_TANKER, 1, 0);
        field.fx.PlaceTroop(0, 1, FW_FIGHTER, 6, 0).fuel = 30;
        field.fx.PlaceTroop(0, 2, FW_FIGHTER, 8, 0).fuel = 10;   // lowest, but another tanker serves it
        WriteThinkOrder(field.fx.PlaceTroop(0, 3, FW_TANKER, 9, 0), {TOK_SUPPLY_TROOP, 8, 0, 2, 0, 0});
        if (c.waitingCol >= 0) {
            TroopRecord& waiting = field.fx.PlaceTroop(0, 4, FW_FIGHTER, c.waitingCol, 0);
            waiting.fuel = static_cast<uint16_t>(c.waitingFuel);
            WriteThinkOrder(waiting, {TOK_REFUEL, 0, 0, 0, 0, 0});
        }
        auto action = field.Make<VRHCThinkSupplyTroopAction>(0, 0);
        const bool planned = action->PlanB();
        EXPECT_EQ(planned, !c.holds);
        EXPECT_EQ(field.fx.game.GetTroop(0, 0)->HasFlag(TF_ACTED), c.holds);
        ThinkOrder order = ReadThinkOrder(*field.fx.game.GetTroop(0, 0));
        if (!c.holds) {
            EXPECT_EQ(order.kind, TOK_SUPPLY_TROOP);
            // The waiting troop (slot 4) qualifies too when lower on fuel than slot 1.
            EXPECT_EQ(order.a, c.waitingCol >= 0 && c.waitingFuel < 30 ? 4 : 1);
        }
    }
}

// A weak infantry joins the acted partner giving the largest troop, from the cheapest free hex beside
// it; a partner beyond one move is found by the two-move variant only; roster troops and troops above
// half strength never merge.
TEST(ThinkMergeTest, ChoosesTheLargestPartnerWithinItsRange)
{
    struct Case {
        const char* name;
        int members;         // of the merging troop (4 at most)
        uint64_t rosterId;
        int rangeFactor;
        int partnerCol;      // the larger partner (3 members); the smaller (2 members) stands at column 2
        int expectedCol;     // the partner's column, -1: none
    } cases[] = {
        {"larger within one move", 1, 0, 1, 3, 3},
        {"larger beyond one move, factor 1", 1, 0, 1, 6, 2},
        {"larger beyond one move, factor 2", 1, 0, 2, 6, 6},
        {"half strength: the larger would overflow", 2, 0, 1, 3, 2},
        {"above half", 3, 0, 1, 3, -1},
        {"roster troop", 1, 7, 2, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThinkField field(10, 3);
        field.fx.SetRule(RO_MERGE, 1);
        TroopRecord& troop = field.fx.PlaceTroop(0, 0, FW_INFANTRY, 0, 1);
        for (int member = c.members; member < TROOP_MEMBERS; ++member)
            troop.members[member] = 0;
        troop.myUnitId = c.rosterId;
        TroopRecord& small = field.fx.PlaceTroop(0, 1, FW_INFANTRY, 2, 1);
        small.members[2] = small.members[3] = 0;
        small.MarkActed();
        TroopRecord& large = field.fx.PlaceTroop(0, 2, FW_INFANTRY, c.partnerCol, 1);
        large.members[3] = 0;
        large.MarkActed();
        auto action = field.Make<VRHCThinkMergeAction>(0, 0, 0, c.rangeFactor);
        ASSERT_EQ(action->PlanB(), c.expectedCol >= 0);
        if (c.expectedCol < 0)
            continue;
        EXPECT_EQ(action->members, c.members + (c.expectedCol == 2 ? 2 : 3));
        EXPECT_EQ(action->partner, PackTroopId({0, c.expectedCol == 2 ? 1 : 2}));
        EXPECT_EQ(HexDistance(action->stand, {c.expectedCol, 1}), 1);
    }
}

// A troop with an auto-move order runs it as the person gave it; without one the action does not
// plan.
TEST(ThinkAutoMoveTest, RunsTheTroopsOwnOrder)
{
    for (bool ordered : {true, false}) {
        SCOPED_TRACE(ordered);
        ThinkField field(12, 1);
        field.fx.game.turn.state.currentCountry = 0;
        TroopRecord& tank = field.fx.PlaceTroop(0, 0, FW_TANK, 0, 0);
        if (ordered) {
            AutoMoveOrder order;
            order.targetA = 10;
            PackAutoMoveOrder(order, tank);
        }
        auto action = field.Make<VRHCThinkAutoMoveAction>(0, 0);
        ASSERT_EQ(action->PlanA(), ordered);
        if (!ordered)
            continue;
        action->Execute();
        EXPECT_EQ(field.At(0, 0), (HexPoint{4, 0}));   // one turn of the tank's move toward column 10
        EXPECT_TRUE(field.fx.game.GetTroop(0, 0)->HasFlag(TF_ACTED));
    }
}

TEST(ThinkSupplyCatalogueTest, CodesCreateTheirClasses)
{
    ThinkField field(4, 1);
    VRHCGame& game = field.fx.game;
    EXPECT_NE(dynamic_cast<VRHCThinkRefuelAction*>(CreateThinkAction(game, 8, 0, 0, 0).get()), nullptr);
    EXPECT_NE(dynamic_cast<VRHCThinkAutoMoveAction*>(CreateThinkAction(game, 9, 0, 0, 0).get()), nullptr);
    EXPECT_NE(dynamic_cast<VRHCThinkReplenishAction*>(CreateThinkAction(game, 22, 0, 0, 0).get()), nullptr);
    EXPECT_NE(dynamic_cast<VRHCThinkSupplyTroopAction*>(CreateThinkAction(game, 32, 0, 0, 0).get()), nullptr);
    for (int code : {37, 38}) {
        auto action = CreateThinkAction(game, code, 0, 0, 0);
        auto* merge = dynamic_cast<VRHCThinkMergeAction*>(action.get());
        ASSERT_NE(merge, nullptr) << code;
        EXPECT_EQ(merge->rangeFactor, code == 37 ? 2 : 1);
    }
}
