// The computer player's attack choice and its shooting actions, the home reserve and the capture
// group stage.
#include "capture_groups.h"
#include "combat_draws.h"
#include "rule_option.h"
#include "think_action_factory.h"
#include "think_field.h"
#include "think_escort.h"
#include "think_terms.h"
#include "think_fire_actions.h"
#include "think_strike_actions.h"
#include "think_orders.h"
#include "hex_geometry.h"
#include "history.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

constexpr int FW_RICH = 60;          // an infantry weapon worth a fortune
constexpr int FW_DRONE = 61;         // armed with a self-destruct charge only
constexpr int FA_CHARGE = 20;

// Countries 0..count-1 played by the computer, each allied with itself alone and without pacts.
void MakeHostileComputers(VRHCGame& game, int count)
{
    for (int country = 0; country < count; ++country) {
        game.countryTables.countries[country].allianceMask = static_cast<uint8_t>(1 << country);
        game.countryTables.countries[country].pactMask = 0;
        game.countryTables.countries[country].control = CC_COMPUTER;
    }
}

// No search, interception or friendly fire; point-target fire as asked.
void SetPlainFireRules(FixtureGame& fx, bool pointTargets)
{
    fx.SetRule(RO_SEARCH, 0);
    fx.SetRule(RO_INTERCEPTION, 0);
    fx.SetRule(RO_FRIENDLY_FIRE, 0);
    fx.SetRule(RO_INDIRECT_HEX_TARGET, pointTargets ? 1 : 0);
}

// A copy of weapon base as id, armed with the armament alone (slot 0, one attack, rounds in every pack).
void AddSingleArmamentWeapon(FixtureGame& fx, int base, int id, int armament, int rounds)
{
    WeaponRecord weapon = fx.Weapon(base);
    weapon.id = static_cast<uint16_t>(id);
    memset(weapon.slots, 0, sizeof weapon.slots);
    weapon.slots[0].armamentId = static_cast<uint16_t>(armament);
    weapon.slots[0].attackCount = 1;
    for (ArmamentPackRecord& pack : weapon.packs)
        pack.ammunition[0] = static_cast<uint8_t>(rounds);
    fx.AddWeapon(weapon);
}

// Three countries at war with each other on a 12 x 3 field; country 0's tank stands at (2, 1).
class AttackChoiceTest : public ::testing::Test {
protected:
    AttackChoiceTest() : field(12, 3)
    {
        VRHCGame& game = field.fx.game;
        MakeHostileComputers(game, 3);
        SetPlainFireRules(field.fx, false);
        for (int country = 0; country < 3; ++country)
            field.SeeEverything(country);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 12; ++col)
                game.aiMapAnalysis->AddToScope(col, row, true);
        WeaponRecord rich = field.fx.Weapon(FW_INFANTRY);
        rich.id = FW_RICH;
        rich.price = 100000;
        field.fx.AddWeapon(rich);
        field.fx.PlaceTroop(0, 0, FW_TANK, 2, 1);
    }
    // FW_DRONE: an infantry copy armed with one self-destruct charge (FA_CHARGE) only.
    void AddDrone(int firePower, int hitRate)
    {
        ArmamentRecord charge{};
        strcpy(charge.name, "自爆");
        charge.type = AT_SELF_DESTRUCT;
        charge.range = 1;
        charge.firePower = static_cast<uint8_t>(firePower);
        for (uint8_t& rate : charge.hitRate)
            rate = static_cast<uint8_t>(hitRate);
        charge.flags = AF_DIRECT | AF_ON_ATTACK | AF_AFTER_MOVE;
        field.fx.AddArmament(FA_CHARGE, charge);
        AddSingleArmamentWeapon(field.fx, FW_INFANTRY, FW_DRONE, FA_CHARGE, 1);
    }
    AttackChoice Evaluate(bool& found)
    {
        auto action = field.Action(0, 0);
        AttackChoice choice;
        found = action->EvaluateAttack(choice.targetCountry, choice.targetSlot, choice.col, choice.row,
                                       choice.armament);
        return choice;
    }

    ThinkField field;
};

} // namespace

TEST_F(AttackChoiceTest, AnEarlierHostileCountryWinsOverABetterTargetOfALaterOne)
{
    field.fx.PlaceTroop(1, 0, FW_INFANTRY, 4, 1);   // two hexes east: the cannon reaches without moving
    field.fx.PlaceTroop(2, 0, FW_RICH, 0, 1);       // two hexes west, worth a thousand times more
    bool found = false;
    AttackChoice choice = Evaluate(found);
    ASSERT_TRUE(found);
    EXPECT_EQ(choice.targetCountry, 1);
    EXPECT_EQ(choice.targetSlot, 0);

    // Without country 1's troop the better target is taken.
    field.fx.game.RemoveTroop(1, 0, false);
    choice = Evaluate(found);
    ASSERT_TRUE(found);
    EXPECT_EQ(choice.targetCountry, 2);
}

TEST_F(AttackChoiceTest, ACaptureTroopOnACapitalItMayTakeOutweighsAnEqualTarget)
{
    field.fx.PlaceTroop(1, 0, FW_INFANTRY, 4, 1);
    field.fx.PlaceTroop(1, 1, FW_INFANTRY, 0, 1);
    bool found = false;
    // Equal targets: the first keeps the choice.
    EXPECT_EQ(Evaluate(found).targetSlot, 0);
    // The second stands on an unowned capital it can capture: 100 x 200 more.
    field.fx.Terrain(FT_CAMP).kind = TK_CAPITAL;
    field.fx.AddBuilding(FT_CAMP, 0, 0, 1);
    AttackChoice choice = Evaluate(found);
    ASSERT_TRUE(found);
    EXPECT_EQ(choice.targetSlot, 1);
}

TEST_F(AttackChoiceTest, ASelfDestructTroopDecidesByWorthAndNeverTriesAnOrdinaryAttack)
{
    AddDrone(30, 90);
    field.fx.PlaceTroop(0, 0, FW_DRONE, 2, 1);
    field.fx.PlaceTroop(0, 1, FW_TANK, 8, 2);   // a second troop in play: the charge may be spent
    struct Case {
        int targetWeapon;
        int dronePrice;
        bool found;
    };
    // A cheap drone against a rich target goes off; a dear one against infantry does not, and no
    // ordinary attack is tried in its place.
    for (const Case& c : {Case{FW_RICH, 10, true}, Case{FW_INFANTRY, 100000, false}}) {
        field.fx.Weapon(FW_DRONE).price = c.dronePrice;
        field.fx.PlaceTroop(1, 0, c.targetWeapon, 3, 1);
        bool found = false;
        AttackChoice choice = Evaluate(found);
        EXPECT_EQ(found, c.found) << c.dronePrice;
        if (c.found) {
            EXPECT_EQ(choice.targetCountry, 1);
            EXPECT_EQ(choice.armament, 100);   // self-destruct with slot 0
        }
    }
}

TEST(ThinkCatalogueTest, CodesWithoutAClassCreateNothing)
{
    ThinkField field(4, 1);
    for (int code : {0, 36, 52, -1})
        EXPECT_EQ(CreateThinkAction(field.fx.game, code, 0, 0, 0), nullptr) << code;
    EXPECT_NE(dynamic_cast<VRHCThinkAttackAction*>(CreateThinkAction(field.fx.game, 11, 0, 0, 0).get()), nullptr);
    EXPECT_NE(dynamic_cast<VRHCThinkMissileAction*>(CreateThinkAction(field.fx.game, 39, 0, 0, 0).get()), nullptr);
    EXPECT_NE(dynamic_cast<VRHCThinkHomeReserveAction*>(CreateThinkAction(field.fx.game, 47, 0, 0, 0).get()),
              nullptr);
}

TEST(ThinkMissileActionTest, TheLaunchDrawComesFirstEvenWithoutMissiles)
{
    ThinkField field(6, 1);
    field.fx.PlaceTroop(0, 0, FW_TANK, 1, 0);   // no missile armament at all
    for (int draw : {0, 1, 2}) {
        ScriptPool(field.fx.game.randomPool, {draw});
        RecordingDrawLog log(field.fx.game.randomPool);
        field.reach.Build(0, 0);
        VRHCThinkMissileAction action(field.fx.game, 0, 0, 0);
        action.SetReachMaps(field.reach.Maps());
        EXPECT_FALSE(action.PlanB());
        ASSERT_EQ(log.draws.size(), 1u) << draw;
        EXPECT_EQ(log.draws[0].low, 0);
        EXPECT_EQ(log.draws[0].high, 2);
    }
}

TEST(ThinkEmplaceActionTest, AnEmplacedGunPacksUpAfterEightIdleTurnsOrWhenEmpty)
{
    struct Case {
        int setUpTurn;
        int ammunition;
        bool packsUp;
    };
    // Turn 20: set up on turn 12 is the last idle turn kept, turn 11 packs up; an empty gun packs up at once.
    for (const Case& c : {Case{12, 5, false}, Case{11, 5, true}, Case{19, 0, true}}) {
        ThinkField field(6, 1);
        field.fx.game.turn.state.turn = 20;
        TroopRecord& gun = field.fx.PlaceTroop(0, 0, FW_TRANSFORMER, 2, 0);
        for (uint8_t& rounds : gun.ammunition)
            rounds = static_cast<uint8_t>(std::min<int>(rounds, c.ammunition));
        WriteThinkOrder(gun, {TOK_EMPLACEMENT, 2, 0, 0xFFFF, static_cast<uint16_t>(c.setUpTurn), FW_TRANSFORMER});
        field.reach.Build(0, 0);
        VRHCThinkEmplaceAction action(field.fx.game, 0, 0, 0);
        action.SetReachMaps(field.reach.Maps());
        EXPECT_TRUE(action.PlanA());
        EXPECT_EQ(action.transform != 0, c.packsUp) << c.setUpTurn << " ammunition " << c.ammunition;
    }
}

TEST(CaptureGroupTest, HalfTheCaptureTroopsGetABuildingEach)
{
    struct Case {
        int troops, ranked, size;
    };
    const Case cases[] = {{2, 5, 1}, {3, 5, 2}, {1, 5, 1}, {0, 5, 0}, {9, 2, 2}, {30, 20, 12}, {25, 13, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(CaptureGroupSize(c.troops, c.ranked), c.size) << c.troops << " troops, " << c.ranked << " ranked";
}

TEST(CaptureGroupTest, EachBuildingGoesToTheQuickestFreeTroop)
{
    auto entry = [](int slot, std::initializer_list<CapturePlanEntry::Place> places) {
        CapturePlanEntry e;
        e.slot = static_cast<uint16_t>(slot);
        int i = 0;
        for (const CapturePlanEntry::Place& place : places)
            e.places[i++] = place;
        return e;
    };
    // Buildings 7 and 3, in rank order. Troop 0 is quickest to 7; troop 1 ties troop 2 on turns for 3
    // but is cheaper; troop 3's estimate is beyond the turn limit.
    std::vector<CapturePlanEntry> table = {
        entry(0, {{8, 2, 20}, {4, 1, 10}}),
        entry(1, {{8, 3, 30}, {4, 2, 15}}),
        entry(2, {{4, 2, 16}}),
        entry(3, {{8, 1001, 1}}),
    };
    std::vector<int> assigned;
    AssignCaptureBuildings(table, {7, 3}, assigned);
    EXPECT_EQ(assigned, (std::vector<int>{8, 4, 0, 0}));
    // 1000 turns still wins when nobody else can.
    table = {entry(5, {{8, 1000, 9}})};
    AssignCaptureBuildings(table, {7}, assigned);
    EXPECT_EQ(assigned, (std::vector<int>{8}));
}

TEST(HomeReserveTest, EachGroupHoldsItsTroopNearestHomeUnlessItHasOne)
{
    ThinkField field(12, 1);
    VRHCGame& game = field.fx.game;
    game.countryTables.countries[0].capitalCol = 0;
    game.countryTables.countries[0].capitalRow = 0;
    WeaponRecord artillery = field.fx.Weapon(FW_TANK);
    artillery.id = 62;
    artillery.weaponType = 24;
    field.fx.AddWeapon(artillery);
    field.fx.Weapon(FW_TANK).weaponType = 19;
    field.fx.PlaceTroop(0, 0, FW_TANK, 6, 0);
    field.fx.PlaceTroop(0, 1, FW_TANK, 3, 0);    // the nearer tank
    field.fx.PlaceTroop(0, 2, 62, 9, 0);
    TroopRecord& held = field.fx.PlaceTroop(0, 3, 62, 10, 0);
    held.flags |= TF_IN_PRODUCTION;
    WriteThinkOrder(held, {TOK_HOME_RESERVE, 0, 0, 0, 0, 0});
    VRHCHomeReservePass().Run(game, 0);
    EXPECT_EQ(game.GetTroop(0, 0)->order.kind, TOK_NONE);
    EXPECT_EQ(game.GetTroop(0, 1)->order.kind, TOK_HOME_RESERVE);
    EXPECT_EQ(game.GetTroop(0, 2)->order.kind, TOK_NONE);   // the artillery group already has its reserve
}

// Two equal unarmed boats of country 1; the first lies in a bay where every hex to attack it from is
// next to land, which a ship's protected search avoids. Found only by the relaxed search it counts a
// tenth, so the second, in open water, wins; once the bay opens the first keeps the choice.
TEST(AttackChoiceSearchTest, AnAttackHexFoundOnlyByTheRelaxedSearchCountsATenth)
{
    constexpr int FW_GUNBOAT = 63;
    constexpr int FW_BOAT = 64;
    constexpr int FA_DECK_GUN = 21;
    for (bool bay : {true, false}) {
        ThinkField field(12, 5);
        VRHCGame& game = field.fx.game;
        MakeHostileComputers(game, 2);
        field.fx.SetRule(RO_SEARCH, 0);
        field.fx.SetRule(RO_INTERCEPTION, 0);
        field.SeeEverything(0);
        // Open water on a terrain id the land classes leave out (the fixture's own sea id counts as land).
        constexpr int DEEP_SEA = 29;
        field.fx.Terrain(DEEP_SEA) = field.fx.Terrain(FT_SEA);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 12; ++col) {
                bool land = (row == 0 && col >= 6) || (bay && row == 2 && col >= 7 && col <= 9);
                field.fx.Cell(col, row).terrainId = land ? FT_FOREST : DEEP_SEA;
                game.aiMapAnalysis->AddToScope(col, row, true);
            }
        WeaponRecord boat = field.fx.Weapon(FW_TRANSPORT);
        boat.id = FW_BOAT;
        field.fx.AddWeapon(boat);
        ArmamentRecord gun = field.fx.Armament(FA_RIFLE);
        for (uint8_t& rate : gun.hitRate)
            rate = 60;
        field.fx.AddArmament(FA_DECK_GUN, gun);
        WeaponRecord gunboat = boat;
        gunboat.id = FW_GUNBOAT;
        gunboat.slots[0].armamentId = FA_DECK_GUN;
        gunboat.slots[0].attackCount = 2;
        gunboat.packs[0].ammunition[0] = 10;
        field.fx.AddWeapon(gunboat);
        field.fx.PlaceTroop(0, 0, FW_GUNBOAT, 4, 3);
        field.fx.PlaceTroop(1, 0, FW_BOAT, 8, 1);   // in the bay
        field.fx.PlaceTroop(1, 1, FW_BOAT, 2, 3);   // in open water
        auto action = field.Action(0, 0);
        AttackChoice choice;
        ASSERT_TRUE(action->EvaluateAttack(choice.targetCountry, choice.targetSlot, choice.col, choice.row,
                                           choice.armament))
            << "bay " << bay;
        EXPECT_EQ(choice.targetCountry, 1);
        EXPECT_EQ(choice.targetSlot, bay ? 1 : 0) << "bay " << bay;
    }
}

// An escort attacks first when the evaluation finds a target; without one it waits for its partner,
// which has not acted yet.
TEST_F(AttackChoiceTest, AnEscortAttacksBeforeItFollows)
{
    for (bool enemy : {true, false}) {
        SCOPED_TRACE(enemy);
        field.fx.Weapon(FW_INFANTRY).weaponType = AWT_INFANTRY;
        field.fx.PlaceTroop(0, 1, FW_INFANTRY, 0, 2);
        if (enemy)
            field.fx.PlaceTroop(1, 0, FW_INFANTRY, 4, 1);
        else if (field.fx.game.GetTroop(1, 0))
            field.fx.game.RemoveTroop(1, 0, false);
        TroopRecord& tank = *field.fx.game.GetTroop(0, 0);
        tank.flags &= static_cast<uint16_t>(~TF_ACTED);
        ThinkOrder escort{TOK_ESCORT_INFANTRY};
        escort.a = 1;
        WriteThinkOrder(tank, escort);
        field.reach.Build(0, 0);
        VRHCThinkEscortInfantryAction action(field.fx.game, 0, 0, 0);
        action.SetReachMaps(field.reach.Maps());
        action.SetRunState(&field.state);
        ASSERT_TRUE(action.PlanA());
        action.Execute();
        EXPECT_EQ(tank.HasFlag(TF_ACTED), enemy);
        EXPECT_EQ(action.done, enemy ? 0 : 1);
    }
}

// Country 1's city stands in reach of country 0's striker. Country 0 counts 1 an enemy; country 1's own
// record may hold a pact or an alliance with 0. Bombing (12) keeps a pact in a person's delegated turn
// and never strikes an ally's building; the missile (39) checks both in a delegated turn only. A spared
// building gets no order and no target.
TEST(ThinkStrikeTargetTest, BombingAndMissilesSpareAPartnersOrAnAllysBuilding)
{
    struct Case {
        const char* what;
        bool ownerPact;
        bool ownerAlliance;
        bool delegated;
        bool bombed;
        bool launched;
    } cases[] = {
        {"an enemy", false, false, false, true, true},
        {"an enemy, delegated", false, false, true, true, true},
        {"its pact", true, false, false, true, true},
        {"its pact, delegated", true, false, true, false, false},
        {"its alliance", false, true, false, false, true},
        {"its alliance, delegated", false, true, true, false, false},
    };
    for (bool missile : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (missile ? "missile, " : "bomb, ") << c.what);
            ThinkField field(12, 3);
            VRHCGame& game = field.fx.game;
            MakeHostileComputers(game, 2);
            CountryRecord& owner = game.countryTables.countries[1];
            if (c.ownerPact)
                owner.pactMask = 1;
            if (c.ownerAlliance)
                owner.allianceMask |= 1;
            if (c.delegated) {
                game.countryTables.countries[0].control = CC_PERSON;
                game.turnPlay.delegated = 1;
            }
            field.fx.SetRule(RO_BOMBING, 1);
            field.fx.SetRule(RO_INTERCEPTION, 0);
            field.fx.SetRule(RO_FRIENDLY_FIRE, 0);
            int city = static_cast<int>(game.map.buildings.size());
            field.fx.AddBuilding(FT_CITY, 2, 5, 1);
            ScriptPool(game.randomPool, {0});
            if (missile) {
                field.fx.PlaceTroop(0, 0, FW_FIGHTER, 1, 1);
                auto action = field.Make<VRHCThinkMissileAction>(0, 0);
                ASSERT_EQ(action->PlanB(), c.launched);
                if (c.launched) {
                    EXPECT_EQ(action->target, (HexPoint{5, 1}));
                }
            } else {
                TroopRecord& tank = field.fx.PlaceTroop(0, 0, FW_TANK, 1, 1);
                auto action = field.Make<VRHCThinkBombBuildingAction>(0, 0);
                ASSERT_EQ(action->PlanB(), c.bombed);
                if (c.bombed) {
                    EXPECT_EQ(ReadThinkOrder(tank).a, city + 1);
                }
            }
        }
    }
}

// A single-member target worth exactly the drone's value is not worth the charge; one more unit of
// price is.
TEST_F(AttackChoiceTest, ASelfDestructAtEqualWorthKeepsTheCharge)
{
    AddDrone(250, 100);
    field.fx.Weapon(FW_DRONE).price = 10;
    const int droneValue = field.fx.PlaceTroop(0, 0, FW_DRONE, 2, 1).GetMemberCount() * 10;
    field.fx.PlaceTroop(0, 1, FW_TANK, 8, 2);
    for (int extra : {0, 1}) {
        field.fx.Weapon(FW_RICH).price = droneValue + extra;
        TroopRecord& target = field.fx.PlaceTroop(1, 0, FW_RICH, 3, 1);
        for (int member = 1; member < 10; ++member)
            target.members[member] = 0;
        ASSERT_EQ(target.GetMemberCount(), 1);
        bool found = false;
        AttackChoice choice = Evaluate(found);
        EXPECT_EQ(found, extra == 1) << "target price " << droneValue + extra;
        if (found) {
            EXPECT_EQ(choice.armament, 100);
        }
    }
}

// The cannon fires only without moving (range 2), the rifle after a move (range 1). A target at exactly
// the cannon's range is shot from where the tank stands; one a hex farther needs the move and the rifle.
TEST_F(AttackChoiceTest, ATargetAtTheStandingRangeIsShotFromTheTroopsOwnHex)
{
    struct Case {
        int targetCol;
        bool fromOwnHex;
    };
    field.fx.Armament(FA_CANNON).flags |= AF_INDIRECT;   // the cannon reaches 2 hexes
    for (const Case& c : {Case{4, true}, Case{5, false}}) {
        field.fx.PlaceTroop(1, 0, FW_INFANTRY, c.targetCol, 1);
        bool found = false;
        AttackChoice choice = Evaluate(found);
        ASSERT_TRUE(found) << c.targetCol;
        if (c.fromOwnHex) {
            EXPECT_EQ((HexPoint{choice.col, choice.row}), (HexPoint{2, 1}));
            EXPECT_EQ(choice.armament, 0);
        } else {
            EXPECT_NE((HexPoint{choice.col, choice.row}), (HexPoint{2, 1}));
            EXPECT_EQ(HexDistance({choice.col, choice.row}, {c.targetCol, 1}), 1);
            EXPECT_EQ(choice.armament, 1);
        }
    }
}

// Country 0's infantry, weakened so that an exchange with country 1's infantry beside it costs it a
// little more than it deals. Even numbers refuse that exchange; six troops against two accept it
// (threshold -(6 / 2)).
TEST_F(AttackChoiceTest, OutnumberingTheEnemyAcceptsAnExchangeTheEvenCaseRefuses)
{
    VRHCGame& game = field.fx.game;
    game.RemoveTroop(0, 0, false);
    TroopRecord& own = field.fx.PlaceTroop(0, 0, FW_INFANTRY, 2, 1);
    field.fx.PlaceTroop(1, 0, FW_INFANTRY, 3, 1);
    // Members off until the exchange falls to between -3 and -1.
    int exchange = 0;
    for (int member = 9; member > 0; --member) {
        own.members[member] = 0;
        int armament = -1;
        AttackStatsRecord stats;
        exchange = field.Action(0, 0)->EstimateExchange(1, 0, 1, false, armament, stats);
        if (exchange < 0)
            break;
    }
    ASSERT_TRUE(exchange >= -3 && exchange <= -1) << exchange;
    struct Case {
        int own;
        int enemy;
        bool accepted;
    };
    for (const Case& c : {Case{2, 2, false}, Case{6, 2, true}}) {
        // Far troops on both sides set the counts: rows 0 and 2 at columns 9..11 stay out of reach.
        for (int slot = 1; slot < 6; ++slot)
            if (game.GetTroop(0, slot) && game.GetTroop(0, slot)->IsUsed())
                game.RemoveTroop(0, slot, false);
        for (int slot = 1; slot < c.own; ++slot)
            field.fx.PlaceTroop(0, slot, FW_INFANTRY, 6 + slot, 0);
        if (!game.GetTroop(1, 1) || !game.GetTroop(1, 1)->IsUsed())
            field.fx.PlaceTroop(1, 1, FW_INFANTRY, 11, 2);
        ASSERT_EQ(game.CountActiveTroops(0), c.own);
        ASSERT_EQ(game.CountActiveTroops(1), c.enemy);
        bool found = false;
        Evaluate(found);
        EXPECT_EQ(found, c.accepted) << c.own << " against " << c.enemy << ", exchange " << exchange;
    }
}

// A mortar (area armament, range 3) at (1, 2) on a 12 x 5 field aims its point attack at the hex of
// the target or a neighbour that hits most hostile ground troops: the hex itself counts 2 and each
// hostile neighbour 1, the first wins a tie, and a hex nearer than 2 is never chosen. The troop on the
// expected hex is of a weapon of its own, so the fight's record shows which hex won.
TEST(GroundPointAttackTest, TheHexHittingMostEnemiesAtTwoOrMoreIsStruck)
{
    constexpr int FW_MORTAR = 66;
    constexpr int FW_MARKED = 67;   // an infantry copy
    constexpr int FA_MORTAR = 22;
    const HexPoint own{1, 2};
    const HexPoint none{-1, -1};
    struct Case {
        const char* what;
        HexPoint target;
        std::vector<HexPoint> others;   // further enemy infantry
        HexPoint expected;              // none: no point attack
    };
    const Case cases[] = {
        {"a lone target", {3, 2}, {}, {3, 2}},
        {"a tie keeps the target's hex", {3, 2}, {{4, 2}}, {3, 2}},
        {"a neighbour with an enemy of its own beside it", {3, 2}, {{4, 2}, {5, 2}}, {4, 2}},
        {"the better neighbour is nearer than 2", {3, 2}, {{2, 2}}, {3, 2}},
        {"nothing within the range", {5, 2}, {}, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThinkField field(12, 5);
        VRHCGame& game = field.fx.game;
        MakeHostileComputers(game, 2);
        SetPlainFireRules(field.fx, true);
        field.SeeEverything(0);
        // Terrain id 0 is no terrain to a point attack.
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 12; ++col)
                field.fx.Cell(col, row).terrainId = FT_FOREST;
        ArmamentRecord mortar = field.fx.Armament(FA_CANNON);
        mortar.range = 3;
        mortar.flags = AF_INDIRECT | AF_MEGA | AF_ON_ATTACK;
        field.fx.AddArmament(FA_MORTAR, mortar);
        AddSingleArmamentWeapon(field.fx, FW_TANK, FW_MORTAR, FA_MORTAR, 5);
        WeaponRecord marked = field.fx.Weapon(FW_INFANTRY);
        marked.id = FW_MARKED;
        field.fx.AddWeapon(marked);
        field.fx.PlaceTroop(0, 0, FW_MORTAR, own.col, own.row);
        std::vector<HexPoint> enemies{c.target};
        enemies.insert(enemies.end(), c.others.begin(), c.others.end());
        if (c.what == cases[3].what) {
            // A second enemy beside (2, 2) but not beside the target makes (2, 2) the best hex.
            for (int direction = 0; direction < 6; ++direction) {
                HexPoint n = game.GetNeighbourHex(2, 2, direction);
                if (!n.IsNone() && n != own && HexDistance(n, c.target) > 1) {
                    enemies.push_back(n);
                    break;
                }
            }
            ASSERT_EQ(enemies.size(), 3u);
        }
        for (size_t i = 0; i < enemies.size(); ++i)
            field.fx.PlaceTroop(1, static_cast<int>(i), enemies[i] == c.expected ? FW_MARKED : FW_INFANTRY,
                                enemies[i].col, enemies[i].row);
        const int before = game.history->GetCount();
        auto action = field.Action(0, 0);
        ASSERT_EQ(action->TryGroundPointAttack(1, 0, own.col, own.row, 0), !c.expected.IsNone());
        if (c.expected.IsNone())
            continue;
        bool markedStruck = false;
        for (int index = before; index < game.history->GetCount(); ++index) {
            HistoryRecord record;
            ASSERT_TRUE(game.history->GetRecord(index, record));
            markedStruck |= record.kind == HK_COMBAT && record.weapon1 == FW_MARKED;
        }
        EXPECT_TRUE(markedStruck);
    }
}
