// The production dialog's decisions, the merge and split arithmetic, the quick-info popup's place and
// the developer edits, without windows.
#include "developer_edits.h"
#include "developer_switch.h"
#include "fake_windows.h"
#include "fixture_game.h"
#include "ini.h"
#include "member_transfer.h"
#include "open_field.h"
#include "production_order.h"
#include "quick_info_layout.h"
#include "rule_option.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The hex of the city that SetUp builds, inside the 12 x 7 field; most production tests order
// there.
constexpr int COL = 6;
constexpr int ROW = 3;

// Gives each test a fresh open field with one city of country index 0. Owners are stored one
// higher than the index, so the city is added with owner 1 while the calls under test pass 0.
class ProductionOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeOpenField(fx, 12, 7);
        fx.SetRule(RO_PRODUCTION_DISTANCE, 1);
        // These rules start switched off, so that a test meets only the limits it turns on itself.
        for (int rule : {RO_HOUSING, RO_PRODUCTION_NEXT_TO_CAPITAL, RO_ALLIED_PRODUCTION, RO_PRODUCTION_COUNT,
                         RO_PRODUCTION_LIMIT, RO_SEARCH})
            fx.SetRule(rule, 0);
        // The mask has one bit per layer: 0x08 lets the ground weapons through but not the
        // fighter, which appears once the mask is 0x09.
        fx.Terrain(FT_CITY).productionMask = 0x08;
        fx.Terrain(FT_CITY).housingCapacity = 3;
        fx.AddBuilding(FT_CITY, 1, COL, ROW);
        for (int id : {FW_INFANTRY, FW_TANK, FW_FIGHTER, FW_HELICOPTER, FW_TRANSFORMER, FW_TRANSFORMER_FORM}) {
            fx.Weapon(id).available = 1;
            fx.Weapon(id).capabilityFlags |= WCF_PRODUCIBLE;
        }
        // The helicopter and the transformer's second form are left out of the type on purpose.
        // The first must then be missing from the list, while the second is listed through its
        // base weapon.
        for (int id : {FW_INFANTRY, FW_TANK, FW_FIGHTER, FW_TRANSFORMER})
            game.countryTables.productionTypes[0].SetWeapon(id, true);
    }
    // Uses the program's own cost function, so expected funds follow the weapon data. Members are
    // not cut here: a caller that orders 10 tanks must ask for the cost of 4.
    int Cost(int weaponId, int members)
    {
        const WeaponRecord& weapon = fx.Weapon(weaponId);
        return ComputeProductionCost(weapon, game.countryTables.countries[0], members, weapon.unitSize);
    }

    FixtureGame fx;
    // A reference into fx, so fx has to be declared before it.
    VRHCGame& game = fx.game;
};

} // namespace

TEST_F(ProductionOrderTest, TheWeaponListTakesTheCountrysTypeAvailableProducibleWeaponsOfTheHexsLayers)
{
    // The expected lists depend on both facts: a ground layer that the city produces, and a second
    // form that is faster than the first.
    ASSERT_EQ(fx.Weapon(FW_TRANSFORMER).layer, AL_GROUND);
    ASSERT_TRUE(HasFasterTransformForm(fx.Weapon(FW_TRANSFORMER)));
    // The fighter's layer is not produced in a city; the form follows its weapon without a type bit.
    const std::vector<int32_t> full{FW_INFANTRY, FW_TANK, FW_TRANSFORMER, FW_TRANSFORMER_FORM};
    EXPECT_EQ(ListProducibleWeapons(game, COL, ROW, 0), full);

    // Each case breaks or grants a single condition against the full list above. The changes are
    // stored as functions and run only inside the loop, after the old values have been saved.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<int32_t> listed;
    } cases[] = {
        {"not of the production type", [&] { game.countryTables.productionTypes[0].SetWeapon(FW_TANK, false); },
         {FW_INFANTRY, FW_TRANSFORMER, FW_TRANSFORMER_FORM}},
        {"not available", [&] { fx.Weapon(FW_TANK).available = 0; }, {FW_INFANTRY, FW_TRANSFORMER, FW_TRANSFORMER_FORM}},
        {"available other than 1", [&] { fx.Weapon(FW_TANK).available = 2; },
         {FW_INFANTRY, FW_TRANSFORMER, FW_TRANSFORMER_FORM}},
        {"not producible", [&] { fx.Weapon(FW_INFANTRY).capabilityFlags &= ~WCF_PRODUCIBLE; },
         {FW_TANK, FW_TRANSFORMER, FW_TRANSFORMER_FORM}},
        {"form not producible", [&] { fx.Weapon(FW_TRANSFORMER_FORM).capabilityFlags &= ~WCF_PRODUCIBLE; },
         {FW_INFANTRY, FW_TANK, FW_TRANSFORMER}},
        {"form not faster", [&] { fx.Weapon(FW_TRANSFORMER_FORM).packs[0].normalMove = fx.Weapon(FW_TRANSFORMER).packs[0].normalMove; },
         {FW_INFANTRY, FW_TANK, FW_TRANSFORMER}},
        {"air layers granted", [&] { fx.Terrain(FT_CITY).productionMask = 0x09; },
         {FW_INFANTRY, FW_TANK, FW_FIGHTER, FW_TRANSFORMER, FW_TRANSFORMER_FORM}},
        {"another country's city", [&] { game.GetBuildingAt(COL, ROW)->owner = 2; }, {}},
    };
    for (const Case& c : cases) {
        // Copies of all that a case may alter, written back after the check so that no case sees
        // the change of an earlier one. A new case that touches another record needs its own copy
        // here.
        WeaponRecord tank = fx.Weapon(FW_TANK), infantry = fx.Weapon(FW_INFANTRY), form = fx.Weapon(FW_TRANSFORMER_FORM);
        const ProductionTypeRecord type = game.countryTables.productionTypes[0];
        const uint8_t mask = fx.Terrain(FT_CITY).productionMask;
        c.change();
        EXPECT_EQ(ListProducibleWeapons(game, COL, ROW, 0), c.listed) << c.what;
        fx.Weapon(FW_TANK) = tank;
        fx.Weapon(FW_INFANTRY) = infantry;
        fx.Weapon(FW_TRANSFORMER_FORM) = form;
        game.countryTables.productionTypes[0] = type;
        fx.Terrain(FT_CITY).productionMask = mask;
        game.GetBuildingAt(COL, ROW)->owner = 1;
    }
}

TEST_F(ProductionOrderTest, SortsByTypeNameAndPriceAndReverseOnASecondClick)
{
    // Prices for 10 members: infantry 4 x 100, tank 4 x 500, fighter 2 x 1000, helicopter 2 x 600.
    std::vector<int32_t> ids{FW_INFANTRY, FW_TANK, FW_FIGHTER, FW_HELICOPTER};
    ProductionListOrder order;
    order.Click(game, ids, PSH_TYPE, 10);
    EXPECT_EQ(ids, (std::vector<int32_t>{FW_FIGHTER, FW_HELICOPTER, FW_INFANTRY, FW_TANK}));
    // Tank and fighter both cost 2000. The type order had put the fighter first, so the tank's
    // place before it comes from the id, not from the previous arrangement.
    order.Click(game, ids, PSH_PRICE, 10);
    EXPECT_EQ(ids, (std::vector<int32_t>{FW_INFANTRY, FW_HELICOPTER, FW_TANK, FW_FIGHTER}))
        << "equal prices 2000 keep id order";
    // A second click on the active column gives the exact mirror of the list, the equal prices
    // included.
    order.Click(game, ids, PSH_PRICE, 10);
    EXPECT_EQ(ids, (std::vector<int32_t>{FW_FIGHTER, FW_TANK, FW_HELICOPTER, FW_INFANTRY})) << "dearest first";
    // Two members: infantry 200, tank 1000, helicopter 1200, fighter 2000, ascending again.
    order.MembersChanged(game, ids, 2);
    EXPECT_EQ(ids, (std::vector<int32_t>{FW_INFANTRY, FW_TANK, FW_HELICOPTER, FW_FIGHTER}));
    EXPECT_EQ(order.GetActive(), PSH_PRICE);

    // Names in the locale's order, not by bytes: upper and lower case interleave.
    const char* names[] = {"Delta", "alpha", "Charlie", "bravo"};
    int i = 0;
    for (int id : {FW_INFANTRY, FW_TANK, FW_FIGHTER, FW_HELICOPTER})
        strcpy(fx.Weapon(id).name, names[i++]);
    order.Click(game, ids, PSH_NAME, 2);
    EXPECT_EQ(ids, (std::vector<int32_t>{FW_TANK, FW_HELICOPTER, FW_FIGHTER, FW_INFANTRY}));
    // Another member count changes nothing outside the price order.
    order.MembersChanged(game, ids, 10);
    EXPECT_EQ(ids, (std::vector<int32_t>{FW_TANK, FW_HELICOPTER, FW_FIGHTER, FW_INFANTRY}));
}

TEST_F(ProductionOrderTest, RefusalsCountQueuedEntriesFundsAndTheBuildingsRoom)
{
    fx.SetRule(RO_HOUSING, 1);
    CountryRecord& country = game.countryTables.countries[0];
    const int active = game.CountActiveTroops(0);
    // Room for two more troops. The city could house three, so the third order below is refused by
    // this limit and not by the building.
    country.troopLimit = static_cast<uint16_t>(active + 2);
    // The order copies the troop count and funds when it is built and keeps its own running
    // figures. That is why a new order is made after each change to the country below.
    ProductionOrder order(game, COL, ROW, 0);
    ASSERT_EQ(order.troopCount, active);
    // A weapon id of -1 means nothing is chosen; it is refused with a message of its own.
    EXPECT_EQ(order.Produce(game, -1, 0).message, std::string("生産する兵器を選択してください。"));

    // The troop limit counts the queue although no troop exists yet.
    EXPECT_EQ(order.Produce(game, FW_INFANTRY, 0).verdict, PV_QUEUED);
    EXPECT_EQ(order.Produce(game, FW_INFANTRY, 2).verdict, PV_QUEUED);
    ProduceOutcome refused = order.Produce(game, FW_INFANTRY, 1);
    EXPECT_EQ(refused.verdict, PV_REFUSED);
    EXPECT_EQ(refused.message, std::string("これ以上部隊を生産できません。"));
    EXPECT_EQ(game.CountActiveTroops(0), active);
    EXPECT_EQ(static_cast<int>(country.funds), 5000) << "nothing is charged before the troops are made";
    EXPECT_EQ(order.funds, 5000 - Cost(FW_INFANTRY, 4) - Cost(FW_INFANTRY, 2));

    // The production limit counts it too, under rule option 50 only.
    country.troopLimit = 100;
    fx.SetRule(RO_PRODUCTION_LIMIT, 1);
    country.troopsProduced = 3;
    country.productionLimit = 5;
    ProductionOrder limited(game, COL, ROW, 0);
    EXPECT_EQ(limited.Produce(game, FW_INFANTRY, 1).verdict, PV_QUEUED);
    EXPECT_EQ(limited.productionCount, 4);
    EXPECT_EQ(limited.Produce(game, FW_INFANTRY, 1).verdict, PV_QUEUED);
    EXPECT_EQ(limited.Produce(game, FW_INFANTRY, 1).message, std::string("これ以上部隊を生産できません。"));
    // Off again, so that the checks of funds and room below cannot be refused by this limit.
    fx.SetRule(RO_PRODUCTION_LIMIT, 0);

    // Funds: the exact cost is accepted, one less is refused.
    country.funds = static_cast<uint32_t>(Cost(FW_TANK, 4));
    ProductionOrder exact(game, COL, ROW, 0);
    EXPECT_EQ(exact.Produce(game, FW_TANK, 10).verdict, PV_QUEUED);
    EXPECT_EQ(exact.funds, 0);
    // The order before was only queued and took nothing from the country, so its funds still equal
    // the exact cost and are now one short.
    country.funds -= 1;
    ProductionOrder poor(game, COL, ROW, 0);
    EXPECT_EQ(poor.Produce(game, FW_TANK, 10).message, std::string("兵器を購入するための軍資金が足りません。"));

    // The building's room: capacity 3 with one troop housed leaves two places.
    country.funds = 5000;
    // A housed troop is made by hand in four steps: place it, clear its ground layer on the hex,
    // set the housed flag, and enter it in the garrison. The order reads the garrison when it is
    // built, so this has to come first.
    TroopRecord& housed = fx.PlaceTroop(0, 20, FW_INFANTRY, COL, ROW);
    game.SetOccupant(COL, ROW, AL_GROUND, 0, 0);
    housed.flags |= TF_HOUSED;
    ASSERT_TRUE(game.GetBuildingAt(COL, ROW)->AddToGarrison(0, 20));
    ProductionOrder room(game, COL, ROW, 0);
    ASSERT_EQ(room.housed, (std::vector<int32_t>{MakeHousedEntry(0, 20)}));
    EXPECT_EQ(room.Produce(game, FW_INFANTRY, 0).verdict, PV_QUEUED);
    EXPECT_EQ(room.Produce(game, FW_TANK, 0).verdict, PV_QUEUED);
    // One housed and two queued troops fill the capacity of 3. Funds and troop limit still have
    // room, so the building alone causes this refusal.
    EXPECT_EQ(room.Produce(game, FW_INFANTRY, 0).message, std::string("建物の最大収納数を超えるため生産できません。"));
}

TEST_F(ProductionOrderTest, MembersAreCutToTheWeaponAndAnOccupiedLayerDoesNothing)
{
    fx.SetRule(RO_STACK, 1);
    ProductionOrder order(game, COL, ROW, 0);
    // Six layers, all free: bits 0 to 5 set.
    ASSERT_EQ(order.freeLayers, 0x3F);
    ProduceOutcome fighter = order.Produce(game, FW_FIGHTER, 3);
    // With housing off the order is not queued: the verdict tells the caller to create the troop,
    // with the cut member count and its cost.
    EXPECT_EQ(fighter.verdict, PV_CREATE);
    EXPECT_EQ(fighter.members, 2);
    EXPECT_EQ(fighter.cost, Cost(FW_FIGHTER, 2));
    EXPECT_EQ(order.Produce(game, FW_INFANTRY, 0).members, 4) << "no choice takes 10, cut to the unit size";

    // Puts a troop of another country on the ground layer. Only that bit is cleared, so the
    // fighter can still be ordered from the same hex.
    game.SetOccupant(COL, ROW, AL_GROUND, 2, 900);
    ProductionOrder taken(game, COL, ROW, 0);
    EXPECT_EQ(taken.freeLayers, 0x3F & ~(1 << AL_GROUND));
    ProduceOutcome ignored = taken.Produce(game, FW_INFANTRY, 4);
    EXPECT_EQ(ignored.verdict, PV_IGNORED);
    // An ignored order carries no message, unlike a refused one, so a caller must look at the
    // verdict before using the text.
    EXPECT_EQ(ignored.message, nullptr);
    // The price is only 1, so the tone comes from the taken layer and not from the funds. For the
    // fighter a price equal to the funds is still normal, and one more is too dear.
    EXPECT_EQ(taken.RowTone(fx.Weapon(FW_INFANTRY), 1), PRT_NO_LAYER);
    EXPECT_EQ(taken.RowTone(fx.Weapon(FW_FIGHTER), taken.funds), PRT_NORMAL);
    EXPECT_EQ(taken.RowTone(fx.Weapon(FW_FIGHTER), taken.funds + 1), PRT_TOO_DEAR);

    // Without stacking, or with housing, every layer counts as free.
    fx.SetRule(RO_STACK, 0);
    // -1 has all bits set, so a test of any layer's bit succeeds.
    EXPECT_EQ(ProductionOrder(game, COL, ROW, 0).freeLayers, -1);
    fx.SetRule(RO_STACK, 1);
    fx.SetRule(RO_HOUSING, 1);
    EXPECT_EQ(ProductionOrder(game, COL, ROW, 0).freeLayers, -1);
}

TEST_F(ProductionOrderTest, CancellingRefundsAndCommittingCreatesTheQueueInTheBuilding)
{
    fx.SetRule(RO_HOUSING, 1);
    TroopRecord& housed = fx.PlaceTroop(0, 20, FW_INFANTRY, COL, ROW);
    game.SetOccupant(COL, ROW, AL_GROUND, 0, 0);
    housed.flags |= TF_HOUSED;
    ASSERT_TRUE(game.GetBuildingAt(COL, ROW)->AddToGarrison(0, 20));
    ProductionOrder order(game, COL, ROW, 0);
    const int troops = order.troopCount;
    order.Produce(game, FW_INFANTRY, 3);
    order.Produce(game, FW_TANK, 0);
    // packs runs parallel to housed: index 0 is the troop already in the building, 1 the infantry,
    // 2 the tank.
    order.packs[2] = 1;   // the tank's second pack chosen
    EXPECT_EQ(order.funds, 5000 - Cost(FW_INFANTRY, 3) - Cost(FW_TANK, 4));

    EXPECT_FALSE(order.CancelQueued(game, 0)) << "a troop of the building stays";
    EXPECT_FALSE(order.CancelQueued(game, 3));
    // Removing the infantry moves the tank from index 2 to 1, in housed and in packs alike, and
    // gives back the infantry's cost.
    EXPECT_TRUE(order.CancelQueued(game, 1));
    EXPECT_EQ(order.housed, (std::vector<int32_t>{MakeHousedEntry(0, 20), MakeQueuedEntry(FW_TANK, 4)}));
    EXPECT_EQ(order.packs[1], 1) << "later pack choices move up";
    EXPECT_EQ(order.funds, 5000 - Cost(FW_TANK, 4));
    EXPECT_EQ(order.troopCount, troops + 1);

    // Only the tank is left to make. It joins the garrison behind the troop already there, which
    // is why entry 1 is read below.
    EXPECT_EQ(order.CommitQueue(game), 1);
    const BuildingRecord& building = *game.GetBuildingAt(COL, ROW);
    EXPECT_EQ(building.CountGarrison(), 2);
    const GarrisonSlot& entry = building.garrison[1];
    // Garrison entries store the country one higher than its index, so it is lowered before the
    // lookup.
    const TroopRecord* tank = game.GetTroop(entry.country - 1, entry.slot);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(static_cast<int>(tank->weaponId), FW_TANK);
    EXPECT_EQ(static_cast<int>(tank->armamentPack), 1);
    EXPECT_TRUE(tank->HasFlag(TF_HOUSED));
    // The country pays only now, and only for the tank; the cancelled infantry leaves no trace in
    // the funds.
    EXPECT_EQ(static_cast<int>(game.countryTables.countries[0].funds), 5000 - Cost(FW_TANK, 4));
}

// ---- merge and split ----

namespace {

// Sets up troops with exact member strengths for the transfer tests. The window is declared before
// the fixture, so it is built first and destroyed last.
class MemberTransferTest : public ::testing::Test {
protected:
    void SetUp() override { MakeOpenFieldForCommands(fx, 12, 7, mainWindow); }
    // Clears the members that placing the troop gave it, so only the listed strengths remain. The
    // reference points to the game's own record, so a later change to its fuel is seen by the next
    // transfer.
    TroopRecord& Troop(int slot, int col, std::initializer_list<int> strengths, int fuel, int experience, int fatigue)
    {
        TroopRecord& troop = fx.PlaceTroop(0, slot, FW_INFANTRY, col, ROW);
        memset(troop.members, 0, sizeof troop.members);
        int i = 0;
        for (int strength : strengths)
            troop.members[i++] = static_cast<uint8_t>(strength);
        troop.fuel = static_cast<uint16_t>(fuel);
        troop.experience = static_cast<uint16_t>(experience);
        troop.fatigue = static_cast<uint16_t>(fatigue);
        return troop;
    }
    // Leaves out empty places, so comparisons check the strengths and their order but not where
    // gaps lie.
    static std::vector<int> Members(const TroopRecord& troop)
    {
        std::vector<int> out;
        for (uint8_t member : troop.members)
            if (member)
                out.push_back(member);
        return out;
    }
    // In the order OK, to A, to B, as all the expected tuples below are written.
    static std::tuple<bool, bool, bool> Buttons(const MemberTransfer& t)
    {
        return {t.okEnabled, t.toAEnabled, t.toBEnabled};
    }

    FakeMainWindow mainWindow;
    FixtureGame fx;
    VRHCGame& game = fx.game;
};

} // namespace

TEST_F(MemberTransferTest, MergeMovesMembersOneByOneWithWeightedFuelExperienceAndFatigue)
{
    ASSERT_EQ(fx.Weapon(FW_INFANTRY).unitSize, 4);
    Troop(0, 3, {10, 9, 8, 7}, 30, 100, 20);
    Troop(1, 4, {10, 6}, 12, 400, 0);
    // The command hex is A's own hex, so no fuel goes on the way and A enters the merge with its
    // full 30.
    MergeTransfer merge(game, 0, 0, 1, {3, ROW});
    EXPECT_EQ(Buttons(merge), std::make_tuple(false, false, true)) << "a merge moves at least one member";
    EXPECT_FALSE(merge.MoveToA());

    ASSERT_TRUE(merge.MoveToB());
    EXPECT_EQ(Members(merge.b), (std::vector<int>{10, 6, 10}));
    EXPECT_EQ(Members(merge.a), (std::vector<int>{9, 8, 7}));
    // Each value is an average weighted by members, rounded down: fuel 54 / 3 = 18, experience 900
    // / 3 = 300, fatigue 20 / 3 = 6.
    EXPECT_EQ(static_cast<int>(merge.b.fuel), (30 + 12 * 2) / 3);
    EXPECT_EQ(static_cast<int>(merge.b.experience), (400 * 2 + 100) / 3);
    EXPECT_EQ(static_cast<int>(merge.b.fatigue), 20 / 3);
    EXPECT_EQ(Buttons(merge), std::make_tuple(true, true, true));

    ASSERT_TRUE(merge.MoveToB());
    EXPECT_EQ(Members(merge.b), (std::vector<int>{10, 6, 10, 9}));
    // Now two members from each side: (60 + 24) / 4 = 21. The fourth member also reaches the unit
    // size, which closes the way to B.
    EXPECT_EQ(static_cast<int>(merge.b.fuel), (30 * 2 + 12 * 2) / 4);
    EXPECT_EQ(Buttons(merge), std::make_tuple(true, true, false)) << "B is full";
    EXPECT_FALSE(merge.MoveToB());

    ASSERT_TRUE(merge.MoveToA());
    EXPECT_EQ(Buttons(merge), std::make_tuple(true, true, true));
    // Undoing both moves restores A's members in their first order, and OK is off again because
    // nothing would be merged.
    ASSERT_TRUE(merge.MoveToA());
    EXPECT_EQ(Members(merge.a), (std::vector<int>{10, 9, 8, 7}));
    EXPECT_EQ(Buttons(merge), std::make_tuple(false, false, true)) << "back at the start";
    EXPECT_FALSE(merge.MoveToA());
}

TEST_F(MemberTransferTest, MergeEdges)
{
    // A partner already full cannot take anything.
    Troop(0, 3, {10, 10}, 30, 0, 0);
    Troop(1, 4, {10, 10, 10, 10}, 30, 0, 0);
    MergeTransfer full(game, 0, 0, 1, {3, ROW});
    EXPECT_FALSE(full.MoveToB());
    EXPECT_FALSE(full.okEnabled);

    // Every member of A may go.
    Troop(2, 3, {5}, 8, 0, 0);
    Troop(3, 4, {10, 10}, 0, 0, 0);
    MergeTransfer all(game, 0, 2, 3, {3, ROW});
    ASSERT_TRUE(all.MoveToB());
    // A merge may empty A completely, while a split has to leave a member on each side.
    EXPECT_EQ(all.MembersA(), 0);
    EXPECT_EQ(all.MembersB(), 3);
    EXPECT_FALSE(all.toBEnabled);
    EXPECT_FALSE(all.MoveToB());
}

TEST_F(MemberTransferTest, MergeFuelPaysTheMoveAndNeverGoesNegative)
{
    TroopRecord& acting = Troop(0, 3, {10, 10}, 1, 0, 0);
    Troop(1, 5, {10, 10}, 6, 0, 0);
    // The acting troop's move range, as a selection makes it; the partner blocks its own hex.
    game.BeginTroopCommand(0, 0, 0);
    const int commandCost = game.GetMoveCostTo(4, ROW);
    ASSERT_GT(commandCost, 0);
    ASSERT_LT(game.GetMoveCostTo(5, ROW), 0);
    // Six units are left after the way to the command hex, so the mean with B's two members is (6
    // + 12) / 3 = 6.
    acting.fuel = static_cast<uint16_t>(commandCost + 6);
    MergeTransfer merge(game, 0, 0, 1, {4, ROW});
    EXPECT_EQ(static_cast<int>(merge.a.fuel), 6);
    ASSERT_TRUE(merge.MoveToB());
    EXPECT_EQ(static_cast<int>(merge.b.fuel), (6 + 6 * 2) / 3) << "no fuel gained from the blocked hex";
    // Less fuel than the way to the command hex: the moved member brings none.
    acting.fuel = static_cast<uint16_t>(commandCost - 1);
    MergeTransfer shortOfFuel(game, 0, 0, 1, {4, ROW});
    EXPECT_EQ(static_cast<int>(shortOfFuel.a.fuel), 0);
    ASSERT_TRUE(shortOfFuel.MoveToB());
    EXPECT_EQ(static_cast<int>(shortOfFuel.b.fuel), 6 * 2 / 3);
}

TEST_F(MemberTransferTest, SplitStartsHalfAndKeepsOneMemberEachSide)
{
    Troop(0, 3, {10, 9, 8, 7, 6}, 30, 0, 0);
    // B starts with the first members and gets the larger half of an odd count: of five, three go
    // to B and two stay.
    SplitTransfer split(game, 0, 0, {3, ROW}, {4, ROW});
    EXPECT_EQ(Members(split.b), (std::vector<int>{10, 9, 8}));
    EXPECT_EQ(Members(split.a), (std::vector<int>{7, 6}));
    EXPECT_EQ(Buttons(split), std::make_tuple(true, true, true));
    ASSERT_TRUE(split.MoveToB());
    EXPECT_EQ(Members(split.a), (std::vector<int>{6}));
    EXPECT_FALSE(split.toBEnabled);
    EXPECT_FALSE(split.MoveToB());
    // B holds 10, 9, 8, 7 at this point. Three moves back leave it one member, and the fourth is
    // refused.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(split.MoveToA());
    EXPECT_EQ(Members(split.b), (std::vector<int>{10}));
    EXPECT_EQ(Members(split.a), (std::vector<int>{9, 8, 7, 6}));
    EXPECT_FALSE(split.toAEnabled);
    EXPECT_FALSE(split.MoveToA());

    Troop(1, 6, {10, 10}, 30, 0, 0);
    // Two members split one and one, so neither side can give any and both directions are closed
    // from the start.
    SplitTransfer pair(game, 0, 1, {6, ROW}, {7, ROW});
    EXPECT_EQ(pair.MembersA(), 1);
    EXPECT_EQ(pair.MembersB(), 1);
    EXPECT_FALSE(pair.toAEnabled);
    EXPECT_FALSE(pair.toBEnabled);
    EXPECT_FALSE(pair.MoveToA());
    EXPECT_FALSE(pair.MoveToB());
}

// ---- the quick-info popup ----

TEST(QuickInfoLayout, BesideTheHexLeftOfItBelowOrAboveItOrNotAtAll)
{
    // The hex is 32 pixels wide. Left 138 gives x = 138 + 32 + 4 = 174, and 174 + 226 = 400 just
    // fits; 139 does not. On the left the popup needs 226 + 4 = 230 pixels, so a hex at 230 gives
    // x = 0.
    struct Case {
        const char* what;
        int left, top, width, height;
        QuickInfoPlace place;
    } cases[] = {
        {"right of the hex", 100, 50, 400, 300, {true, 136, 50}},
        {"right edge: last fitting", 138, 50, 400, 300, {true, 174, 50}},
        {"right edge: first too wide, no room left: below", 139, 50, 400, 300, {true, 0, 82}},
        {"left of the hex", 300, 50, 400, 300, {true, 70, 50}},
        {"left: last fitting", 230, 50, 400, 300, {true, 0, 50}},
        {"narrow: below the hex", 100, 50, 250, 300, {true, 0, 82}},
        {"bottom: last fitting beside", 100, 182, 400, 300, {true, 136, 182}},
        {"bottom: pulled up beside", 100, 183, 400, 300, {true, 136, 182}},
        {"narrow bottom: above the hex", 100, 200, 250, 300, {true, 0, 82}},
        {"narrow bottom: above just fits", 100, 118, 250, 260, {true, 0, 0}},
        {"narrow bottom: no room above", 100, 117, 250, 260, {false, 0, 0}},
        {"negative corner taken as 0", -20, -10, 400, 300, {true, 36, 0}},
    };
    for (const Case& c : cases) {
        QuickInfoPlace place = PlaceQuickInfo(c.left, c.top, 32, c.width, c.height);
        EXPECT_EQ(place.armed, c.place.armed) << c.what;
        // The position is compared only where a popup is expected and given; without one its
        // coordinates do not matter.
        if (c.place.armed && place.armed) {
            EXPECT_EQ(place.x, c.place.x) << c.what;
            EXPECT_EQ(place.y, c.place.y) << c.what;
        }
    }
    // The taller troops-and-terrain popup is pulled up by its own height.
    EXPECT_EQ(PlaceQuickInfo(100, 150, 32, 400, 300, QuickInfoHeight(3)).y, 150);
    EXPECT_EQ(PlaceQuickInfo(100, 151, 32, 400, 300, QuickInfoHeight(3)).y, 150);
    EXPECT_EQ(QuickInfoHeight(2), QUICK_INFO_HEIGHT);
}

// ---- the developer mode ----

TEST(DeveloperSwitch, OnlyTheExactUpperCaseWord)
{
    const std::string path = qfCIniEntry::GetIniPath();
    // The test works on the ini file that the program itself reads, so it is deleted here for the
    // absent case and again at the end, to leave no switch set for later tests.
    DeleteFileA(path.c_str());
    EXPECT_FALSE(IsDreamsComeSet()) << "absent";
    qfCIniEntry entry(INI_ENVIRONMENT, "DREAMS_COME");
    // Near misses: other letter case, a number, and the right word with a character added, which a
    // comparison of the beginning alone would accept.
    for (const char* value : {"true", "1", "True", "TRUE1", "", "REVU"}) {
        entry.WriteString(value);
        EXPECT_FALSE(IsDreamsComeSet()) << value;
    }
    entry.WriteString("TRUE");
    EXPECT_TRUE(IsDreamsComeSet());
    DeleteFileA(path.c_str());
}

TEST_F(ProductionOrderTest, DeveloperEditsSetStrengthFuelAndDestroyBuildings)
{
    TroopRecord& tank = fx.PlaceTroop(0, 10, FW_TANK, 2, 2);
    // Shares the hex with the tank in another layer; a single edit call reaches both troops.
    TroopRecord& fighter = fx.PlaceTroop(0, 11, FW_FIGHTER, 2, 2);
    // With one member the fighter cannot take a count of 5, so the same edit sets its strength to
    // 5 tenths instead. The tank gets five full members, although its unit size is 4.
    fx.Weapon(FW_FIGHTER).unitSize = 1;
    DevSetMembers(game, 2, 2, 5);
    const int tankFull = fx.Weapon(FW_TANK).memberDurability;
    EXPECT_EQ(std::vector<int>(tank.members, tank.members + 5), std::vector<int>(5, tankFull));
    EXPECT_EQ(static_cast<int>(tank.members[5]), 0);
    EXPECT_EQ(static_cast<int>(fighter.members[0]), 5 * fx.Weapon(FW_FIGHTER).memberDurability / 10) << "half its full strength";
    EXPECT_EQ(static_cast<int>(tank.experience), 600);

    // Fuel is given in tenths of what the troop's current armament pack holds, rounded down.
    DevSetFuel(game, 2, 2, 3);
    EXPECT_EQ(static_cast<int>(tank.fuel), 3 * fx.Weapon(FW_TANK).packs[tank.armamentPack].fuel / 10);
    DevSetFuel(game, 2, 2, 0);
    EXPECT_EQ(static_cast<int>(fighter.fuel), 0);
    DevSetFuel(game, -1, 2, 10);   // outside the map: nothing
    EXPECT_EQ(static_cast<int>(fighter.fuel), 0);

    // A capital stays at 1 and its garrison goes; rule option 24 takes its owner.
    fx.Terrain(FT_CAMP).kind = TK_CAPITAL;
    fx.Terrain(FT_CAMP).housingCapacity = 2;
    BuildingRecord& capital = fx.AddBuilding(FT_CAMP, 1, 9, 5);
    TroopRecord& guard = fx.PlaceTroop(0, 12, FW_INFANTRY, 9, 5);
    game.SetOccupant(9, 5, AL_GROUND, 0, 0);
    guard.flags |= TF_HOUSED;
    ASSERT_TRUE(capital.AddToGarrison(0, 12));
    fx.SetRule(RO_DESTROYED_BUILDING_OWNER, 1);
    EXPECT_TRUE(DevDestroyBuilding(game, 9, 5));
    // Fetched again from the map after the edit, so the checks read the game's present record.
    const BuildingRecord& after = *game.GetBuildingAt(9, 5);
    EXPECT_EQ(static_cast<int>(after.durability), 1);
    EXPECT_EQ(after.CountGarrison(), 0);
    // The guard is removed from the troop table as well, not only from the garrison list.
    EXPECT_FALSE(game.GetTroop(0, 12)->IsUsed());
    EXPECT_EQ(static_cast<int>(after.owner), 0);
    EXPECT_EQ(game.GetBuildingAt(COL, ROW)->durability, fx.Terrain(FT_CITY).durability) << "others untouched";
    // A hex without a building returns false.
    EXPECT_FALSE(DevDestroyBuilding(game, 1, 1));
}

TEST_F(ProductionOrderTest, DeveloperPlacementIsFreeButKeepsTheLimitAndTheTerrain)
{
    const uint32_t funds = game.countryTables.countries[0].funds;
    // The count before placing is also the slot that the new troop takes, and it is used below to
    // find the troop.
    const int count = game.troopTables.troops[0].count;
    ASSERT_TRUE(game.PlaceNewTroop(2, 5, 0, FW_TANK));
    const TroopRecord& placed = *game.GetTroop(0, count);
    EXPECT_EQ(static_cast<int>(placed.weaponId), FW_TANK);
    EXPECT_EQ(placed.GetMemberCount(), fx.Weapon(FW_TANK).unitSize);
    EXPECT_EQ(static_cast<int>(placed.memberLimit), fx.Weapon(FW_TANK).unitSize);
    EXPECT_EQ(static_cast<uint32_t>(game.countryTables.countries[0].funds), funds);
    TroopRef occupant{};
    ASSERT_TRUE(game.GetOccupant(2, 5, AL_GROUND, occupant));
    EXPECT_EQ(static_cast<int>(occupant.slot), count);

    // No movement entry for the move type: refused.
    fx.Cell(3, 5).terrainId = FT_MOUNTAIN;
    EXPECT_FALSE(game.PlaceNewTroop(3, 5, 0, FW_TRANSFORMER)) << "wheels on a mountain";
    // The troop limit: the last place taken, then refused.
    game.countryTables.countries[0].troopLimit = static_cast<uint16_t>(game.CountActiveTroops(0) + 1);
    EXPECT_TRUE(game.PlaceNewTroop(4, 5, 0, FW_INFANTRY));
    EXPECT_FALSE(game.PlaceNewTroop(5, 5, 0, FW_INFANTRY));
}
