// The computer's production planner: quotas, slot split, round robin, weapon choice and the ordering.
#include "combat_draws.h"
#include "fixture_game.h"
#include "hex_geometry.h"
#include "open_field.h"
#include "production_planner.h"
#include "rule_option.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>

// ---- pure parts ----

TEST(CompositionQuotaTest, SharesFollowWhatTheCountryCanProduce)
{
    // Composition shares, troop limit and the buildings at hand, followed by the quota expected
    // for each arm.
    struct Case {
        int air, ground, sea, limit;
        bool airPossible, seaPossible;
        int expectAir, expectGround, expectSea;
    };
    // The three quotas of each row add up to the limit. With limit 10, air 3.4 and sea 3.3 both
    // round up to 4, which leaves 2 for the ground.
    const Case cases[] = {
        {30, 50, 20, 100, true, true, 30, 50, 20},
        {30, 50, 20, 100, false, true, 0, 72, 28},    // no airport: 30 x 20 / 70 = 8 moves to sea
        {30, 50, 20, 100, true, false, 37, 63, 0},    // no port: 20 x 30 / 80 = 7 moves to air
        {30, 50, 20, 100, false, false, 0, 100, 0},   // neither: all ground
        {34, 33, 33, 10, true, true, 4, 2, 4},        // rounding up takes from the ground quota
        {100, 0, 0, 50, false, true, 0, 50, 0},       // ground + sea ratio 0: the air share stays on the ground
        {0, 0, 100, 50, true, false, 0, 50, 0},       // air + ground ratio 0: the sea share stays on the ground
    };
    for (const Case& c : cases) {
        // Zero-initialised, so only the limit and the three shares set below can influence the
        // result.
        CountryRecord country{};
        country.troopLimit = static_cast<uint16_t>(c.limit);
        country.compositionShares[0] = static_cast<uint8_t>(c.air);
        country.compositionShares[1] = static_cast<uint8_t>(c.ground);
        country.compositionShares[2] = static_cast<uint8_t>(c.sea);
        CompositionQuotas quotas = ComputeCompositionQuotas(country, c.airPossible, c.seaPossible);
        SCOPED_TRACE(testing::Message() << c.air << "/" << c.ground << "/" << c.sea << " air " << c.airPossible
                                        << " sea " << c.seaPossible);
        EXPECT_EQ(quotas.air, c.expectAir);
        EXPECT_EQ(quotas.ground, c.expectGround);
        EXPECT_EQ(quotas.sea, c.expectSea);
    }
}

TEST(CompositionQuotaTest, TheNeedsPlannerTakesSixTenthsFromTheSecondTurn)
{
    struct Case {
        int slots, turn, expect;
    };
    // Turn 1 gives nothing. Later it is slots x 6 / 10 rounded down, but at least 1 here: 10 gives
    // 6, 4 gives 2 (from 2.4), and 1 gives 1 although 0.6 would round to 0.
    const Case cases[] = {{10, 1, 0}, {1, 1, 0}, {1, 2, 1}, {10, 2, 6}, {4, 3, 2}, {2, 5, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(NeedsPlannerSlots(c.slots, c.turn), c.expect) << c.slots << " slots on turn " << c.turn;
}

TEST(CompositionQuotaTest, SlotsGoRoundTheBucketsByWeight)
{
    struct Case {
        int weights[6];
        int slots;
        int expect[6];
    };
    // Where there is any weight, the buckets together take exactly the slots on offer. A single
    // slot goes to the heaviest bucket, weight 5 in the third row. In the last row 150 points of
    // weight share 15 slots, so 10 points make a share of 1.0.
    const Case cases[] = {
        {{0, 1, 1, 2, 0, 0}, 4, {0, 1, 1, 2, 0, 0}},
        {{0, 1, 1, 2, 0, 0}, 3, {0, 1, 1, 1, 0, 0}},   // the last slot ends the pass before the ground
        {{0, 0, 0, 5, 3, 2}, 1, {0, 0, 0, 1, 0, 0}},
        {{0, 0, 0, 5, 3, 2}, 10, {0, 0, 0, 5, 3, 2}},
        {{0, 0, 0, 0, 0, 0}, 2, {0, 0, 0, 0, 0, 0}},   // no weight: no bucket takes a slot
        // Weights that round differently: a share of 5.0 takes 6 and 3.7 takes 4, while 1.5 and 2.6
        // take 1 and 2 (neither largest-remainder nor plain rounding splits them so).
        {{12, 15, 50, 37, 26, 10}, 15, {1, 1, 6, 4, 2, 1}},
    };
    for (const Case& c : cases) {
        int out[6];
        DistributeSlots(c.weights, c.slots, out);
        EXPECT_TRUE(std::equal(std::begin(out), std::end(out), std::begin(c.expect)))
            << out[0] << " " << out[1] << " " << out[2] << " " << out[3] << " " << out[4] << " " << out[5];
    }
}

// ---- the planner on a small map ----

namespace {

constexpr int WIDTH = 24;
constexpr int HEIGHT = 12;
// Both homes lie on row 5, each two columns in from its edge of the 24-column map and 19 columns
// apart.
constexpr HexPoint HOME{2, 5};
constexpr HexPoint ENEMY_HOME{21, 5};
constexpr int FIRST_ID = 100;

// Sets up two computer countries that are each other's main enemy on an open map. Country 0 is the
// one under test: AddWeapon and AddCity supply what it can build and where, a planner is then run
// on it, and OwnTroops reads back what was ordered.
class PlannerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeOpenField(fx, WIDTH, HEIGHT);
        // These rules are switched off so that they cannot change what is produced; a test that
        // needs one turns it on itself, as the reconnaissance test does with RO_SEARCH.
        for (int rule : {RO_HOUSING, RO_PRODUCTION_NEXT_TO_CAPITAL, RO_ALLIED_PRODUCTION, RO_PRODUCTION_COUNT,
                         RO_INITIAL_PRODUCTION, RO_PRODUCTION_LIMIT, RO_SEARCH, RO_SUPPLY_LINE, RO_BOMBING})
            fx.SetRule(rule, 0);
        fx.SetRule(RO_PRODUCTION_DISTANCE, 1);
        // Each building kind gets a different bit, so a city cannot stand in for a missing airport
        // or port.
        fx.Terrain(FT_CITY).productionMask = 0x08;
        fx.Terrain(FT_AIRPORT).productionMask = 0x01;
        fx.Terrain(FT_PORT).productionMask = 0x10;
        fx.game.map.header.buildingIncome = 1;
        // On turn 1 the needs planner gets no slots, so the composition planner has them all
        // unless a test moves the turn on.
        fx.game.turn.state.turn = 1;
        for (int country : {0, 1}) {
            CountryRecord& record = fx.game.countryTables.countries[country];
            record.control = CC_COMPUTER;
            // Each country is allied with itself alone: mask 1 for country 0, mask 2 for country
            // 1.
            record.allianceMask = static_cast<uint8_t>(1 << country);
            record.pactMask = 0;
            record.funds = 100000;
            record.compositionShares[0] = 0;
            // All production goes to the ground by default; a test that wants aircraft or ships in
            // its quotas sets the shares again.
            record.compositionShares[1] = 100;
            record.compositionShares[2] = 0;
        }
        fx.game.countryTables.countries[2].control = CC_OUT_OF_PLAY;
        SetHome(0, HOME);
        SetHome(1, ENEMY_HOME);
        fx.game.countryTables.countries[0].mainEnemy = 1;
        fx.game.countryTables.countries[1].mainEnemy = 0;
        *fx.game.GetCountryProductionType(0) = ProductionTypeRecord{};
    }
    void SetHome(int country, HexPoint hex)
    {
        fx.game.countryTables.countries[country].capitalCol = static_cast<uint16_t>(hex.col);
        fx.game.countryTables.countries[country].capitalRow = static_cast<uint16_t>(hex.row);
    }
    // A producible weapon of the type, one full troop (10 members) costing ten times the price.
    int AddWeapon(int type, int price, int layer = AL_GROUND, const char* name = "兵器")
    {
        // Starts from a fixture weapon of the matching arm. The layers are ordered air, ground,
        // sea, so anything below AL_GROUND copies the fighter and anything from AL_SEA up copies
        // the submarine.
        WeaponRecord weapon = fx.Weapon(layer >= AL_SEA ? FW_SUBMARINE : layer < AL_GROUND ? FW_FIGHTER : FW_TANK);
        // Ids count up from FIRST_ID and are never reused within a test, so a test can tell its
        // weapons apart by the returned id.
        weapon.id = static_cast<uint16_t>(FIRST_ID + added++);
        strcpy(weapon.name, name);
        weapon.weaponType = static_cast<uint8_t>(type);
        weapon.layer = static_cast<uint8_t>(layer);
        weapon.unitSize = 10;
        weapon.price = price;
        weapon.available = 1;
        weapon.capabilityFlags = WCF_PRODUCIBLE;
        weapon.supplyFlags = 0;
        fx.AddWeapon(weapon);
        // Only country 0 may build the weapon. SetUp emptied its production type, so the
        // candidates are just the weapons the test adds.
        fx.game.GetCountryProductionType(0)->SetWeapon(weapon.id, true);
        return weapon.id;
    }
    // Building owners are stored one higher than the country number, with 0 for a neutral
    // building.
    void AddCity(int col, int row, int owner = 0) { fx.AddBuilding(FT_CITY, owner + 1, col, row); }
    std::vector<int> AllCandidates(const VRHCProductionPlanner& planner) const
    {
        std::vector<int> all;
        for (int level = 0; level < PLANNER_LEVELS; ++level)
            all.insert(all.end(), planner.GetCandidates(level).begin(), planner.GetCandidates(level).end());
        return all;
    }
    // Collects the troops of country 0 in slot order, leaving out slots whose status is not 1.
    // That order lets a test speak of the first troop produced.
    std::vector<TroopRecord*> OwnTroops()
    {
        std::vector<TroopRecord*> out;
        for (int slot = 0; slot < fx.game.troopTables.troops[0].count; ++slot) {
            TroopRecord* troop = fx.game.GetTroop(0, slot);
            if (troop->GetStatus() == 1)
                out.push_back(troop);
        }
        return out;
    }

    FixtureGame fx;
    int added = 0;
};

} // namespace

TEST_F(PlannerTest, TheChoiceTakesTheDearestWithinTheCapOrAnyDearerOne)
{
    // Three cities give the three slots by which the price cap is divided.
    for (int col : {3, 4, 5})
        AddCity(col, 8);
    int cheap = AddWeapon(19, 100);    // full troops: 1000, 2000, 4000
    int middle = AddWeapon(19, 200);
    int dear = AddWeapon(19, 400);
    struct Case {
        uint32_t funds;   // cap = funds / (3 slots x 5)
        int draw;
        std::vector<int> draws;   // the width of each draw
        int expect;
    };
    // The first two rows show that a price equal to the cap is within it: 30000 / 15 = 2000, the
    // middle price. One unit of funds less cuts the cap to 1999, the cheap weapon becomes the
    // dearest within it, and the draw widens from two to three.
    const Case cases[] = {
        {30000, 0, {2}, middle},   // cap 2000: the middle one or the dear one
        {30000, 1, {2}, dear},
        {29999, 1, {3}, middle},   // cap 1999: the cheap one and everything dearer
        {14999, 2, {3}, dear},     // cap 999: nothing within it, so any
    };
    for (const Case& c : cases) {
        fx.game.countryTables.countries[0].funds = c.funds;
        VRHCProductionPlanner planner(fx.game, 0);
        ASSERT_TRUE(planner.Survey());
        ASSERT_EQ(planner.GetTotalSlots(), 3);
        // Scripted and logged only after Survey, so the scripted number feeds the choice itself
        // and the log holds nothing but the draws made by ChooseWeapon.
        ScriptPool(fx.game.randomPool, {c.draw});
        RecordingDrawLog log(fx.game.randomPool);
        EXPECT_EQ(planner.ChooseWeapon(-1, 19), c.expect) << c.funds;
        ASSERT_EQ(log.draws.size(), c.draws.size());
        EXPECT_EQ(log.draws[0].high - log.draws[0].low + 1, c.draws[0]);
    }
    (void)cheap;
}

TEST_F(PlannerTest, InfantryIsDrawnFromEveryCandidateWhateverItCosts)
{
    AddCity(3, 8);
    AddWeapon(37, 10);
    int dear = AddWeapon(37, 5000);
    AddWeapon(19, 100, AL_GROUND);
    VRHCProductionPlanner planner(fx.game, 0);
    ASSERT_TRUE(planner.Survey());
    // Two weapons have type 37, so draw 1 takes the second, although a full troop of it costs
    // 50000. The type 19 weapon does not take part.
    ScriptPool(fx.game.randomPool, {1});
    EXPECT_EQ(planner.ChooseWeapon(-1, 37), dear);
    // A layer as first argument narrows the choice, while -1 leaves it open. Both type 37 weapons
    // are ground weapons, so nothing remains at sea and the result is -1.
    EXPECT_EQ(planner.ChooseWeapon(AL_SEA, 37), -1);
}

TEST_F(PlannerTest, MinesweepersAndReconnaissanceAreUsefulOnlyWhenTheirWorkExists)
{
    AddCity(3, 8);
    struct Case {
        int type;
        const char* name;
        bool seaMine;
        bool searchRule;
        bool useful;
    };
    // The first and third rows share type 46 and have no sea mine, yet differ in the result: the
    // name counts as well as the type. Type 35 stays useful with the search rule off, unlike types
    // 7, 8, 16 and 22.
    const Case cases[] = {
        {46, "掃海艇", false, true, false}, {46, "掃海艇", true, false, true}, {46, "ｺﾙﾍﾞｯﾄ", false, false, true},
        {7, "早期警戒機", false, false, false}, {7, "早期警戒機", false, true, true}, {8, "偵察機", false, false, false},
        {16, "偵察ﾍﾘ", false, false, false}, {22, "偵察車", false, false, false}, {22, "偵察車", false, true, true},
        {35, "ﾚｰﾀﾞｰ車両", false, false, true},
    };
    for (const Case& c : cases) {
        // A mine lies there in both cases; only its kind changes, so a mine that is not a sea mine
        // must not make the minesweeper useful.
        fx.Cell(10, 10).mineKind = c.seaMine ? 2 : 1;
        fx.SetRule(RO_SEARCH, c.searchRule);
        // A local copy that is handed straight to the check. It never joins the production type,
        // and the result of Survey is not asserted.
        WeaponRecord weapon = fx.Weapon(FW_TANK);
        weapon.weaponType = static_cast<uint8_t>(c.type);
        strcpy(weapon.name, c.name);
        VRHCProductionPlanner planner(fx.game, 0);
        planner.Survey();
        EXPECT_EQ(planner.IsUsefulWeapon(weapon), c.useful)
            << c.type << " " << c.name << " mine " << c.seaMine << " search " << c.searchRule;
    }
}

TEST_F(PlannerTest, ScoutsAndJammersStopAtThreePercentOfTheTroopLimit)
{
    AddCity(3, 8);
    int jammer = AddWeapon(6, 100, AL_HIGH);
    // Limit 100: (100 + 33) x 3 / 100 = 3.
    for (int count : {2, 3}) {
        // The second pass places slots 0 and 1 again and adds slot 2, so the map holds two jammers
        // and then three. 399 / 100 is cut to 3: with two there is room for another, with three
        // there is none.
        for (int slot = 0; slot < count; ++slot)
            fx.PlaceTroop(0, slot, jammer, 10 + slot, 1);
        VRHCProductionPlanner planner(fx.game, 0);
        ASSERT_TRUE(planner.Survey());
        EXPECT_EQ(planner.IsWithinTypeLimits(*fx.game.GetWeapon(jammer)), count < 3) << count;
    }
}

TEST_F(PlannerTest, ACountryWithoutAirportGivesNoSlotsToTheAirBuckets)
{
    // Four cities and the port make the five slots expected below.
    for (int col : {3, 4, 5, 6})
        AddCity(col, 8);
    fx.AddBuilding(FT_PORT, 1, 7, 8);
    AddWeapon(37, 10);
    // An aircraft is on the production list, so it is the missing airport, not a lack of weapons,
    // that leaves the air buckets empty.
    AddWeapon(3, 100, AL_HIGH);
    AddWeapon(42, 100, AL_SEA);
    fx.game.countryTables.countries[0].compositionShares[0] = 50;
    fx.game.countryTables.countries[0].compositionShares[1] = 25;
    fx.game.countryTables.countries[0].compositionShares[2] = 25;
    VRHCProductionPlanner planner(fx.game, 0);
    ASSERT_TRUE(planner.Plan());
    EXPECT_EQ(planner.GetQuotas().air, 0);
    EXPECT_EQ(planner.GetQuotas().sea, 50);   // 25 + 50 x 25 / 50
    EXPECT_EQ(planner.GetBucketSlots(1) + planner.GetBucketSlots(2), 0);
    EXPECT_EQ(planner.GetTotalSlots(), 5);
    int slots = 0;
    for (int bucket = 0; bucket < 6; ++bucket)
        slots += planner.GetBucketSlots(bucket);
    EXPECT_EQ(slots, 5);   // turn 1: all to the composition planner
}

TEST_F(PlannerTest, AThreatenedCountryPlansNoShipsAndPlacesNearHome)
{
    // Two cities, one near each home; a port; warships producible; the enemy has ships.
    AddWeapon(19, 100);
    int battleship = AddWeapon(40, 100, AL_SEA);
    int cruiser = AddWeapon(42, 100, AL_SEA);
    // From turn 2 the needs planner takes part too: of the three slots here it gets 3 x 6 / 10,
    // rounded down to 1.
    fx.game.turn.state.turn = 2;
    struct Case {
        int enemyCol;
        bool threatened;
    };
    // The enemy tank 8 hexes from home threatens it; at 9 it does not.
    for (const Case& c : {Case{10, true}, Case{11, false}}) {
        // Order puts troops on the map in the first pass. The field is made anew so that the first
        // own troop found later belongs to the current pass.
        MakeOpenField(fx, WIDTH, HEIGHT);
        fx.game.map.buildings.clear();
        // This city is one hex from the own home at column 2; the next, at column 18, is three
        // from the enemy's at column 21.
        AddCity(3, 5);
        AddCity(18, 5);
        fx.AddBuilding(FT_PORT, 1, 4, 9);
        // The enemy ship is the reason to want warships. It lies far from the own home, so the
        // tank alone decides about the threat.
        fx.PlaceTroop(1, 0, cruiser, 20, 10);
        fx.PlaceTroop(1, 1, FW_TANK, c.enemyCol, 5);
        VRHCProductionPlanner planner(fx.game, 0);
        ASSERT_TRUE(planner.Plan());
        EXPECT_EQ(planner.IsThreatened(), c.threatened);
        std::vector<int> all = AllCandidates(planner);
        bool ships = std::any_of(all.begin(), all.end(), [&](int id) { return id == cruiser || id == battleship; });
        EXPECT_EQ(ships, !c.threatened) << "enemy at column " << c.enemyCol;
        planner.Order();
        std::vector<TroopRecord*> troops = OwnTroops();
        // Guards the access to the first troop below.
        ASSERT_FALSE(troops.empty());
        // The first troop produced stands nearest the own home, or nearest the enemy's.
        EXPECT_EQ(troops[0]->col, c.threatened ? 3 : 18) << "threatened " << c.threatened;
    }
}

TEST_F(PlannerTest, ShortOfMoneyTheLaterLevelsSpendHalfTheIncome)
{
    AddWeapon(37, 100);   // full troops of 1000 each
    AddWeapon(19, 100);
    struct Case {
        uint32_t funds;
        bool short_;
        int troops;
    };
    // Two cities: one infantry and one tank troop planned at level 1; the second must be paid from
    // what the first left.
    for (const Case& c : {Case{2000, false, 2}, Case{1999, true, 1}}) {
        MakeOpenField(fx, WIDTH, HEIGHT);
        AddCity(3, 8);
        AddCity(4, 8);
        // The income has to be known before planning, since half of it is the budget expected once
        // the money runs short.
        int income = fx.game.GetBuildingIncome(0);
        ASSERT_EQ(income, 200);
        fx.game.countryTables.countries[0].funds = c.funds;
        // Plan makes these draws, so they are scripted before it runs. The order matters: each
        // pair picks a kind of troop and then the weapon for it.
        ScriptPool(fx.game.randomPool, {0, 0, 1, 0});   // infantry, its choice, tank, its choice
        VRHCProductionPlanner planner(fx.game, 0);
        ASSERT_TRUE(planner.Plan());
        ASSERT_EQ(planner.GetCandidates(1).size(), 2u);
        planner.Order();
        EXPECT_EQ(planner.IsOutOfMoney(), c.short_) << c.funds;
        // With 2000 the first troop leaves 1000, just enough for the second, and the budget stays
        // at the full funds. With 1999 only 999 remain, so the budget becomes 200 / 2 = 100, which
        // buys no further troop.
        EXPECT_EQ(planner.GetBudget(), c.short_ ? income / 2 : static_cast<int>(c.funds));
        EXPECT_EQ(static_cast<int>(OwnTroops().size()), c.troops);
        EXPECT_EQ(planner.GetSpent(), 1000 * c.troops);
    }
}

TEST_F(PlannerTest, NoMainEnemyCountsNoEnemyAndMeasuresToTheMapCentre)
{
    AddCity(3, 5);
    AddWeapon(19, 100);
    fx.PlaceTroop(1, 0, FW_TANK, 20, 10);
    // 8 is no country's number and stands for having no main enemy. The tank of country 1 is on
    // the map all the same, to show that planning does not depend on it.
    fx.game.countryTables.countries[0].mainEnemy = 8;
    VRHCProductionPlanner planner(fx.game, 0);
    ASSERT_TRUE(planner.Plan());
    ASSERT_EQ(planner.GetPlacements().size(), 1u);
    // Without an enemy home to measure to, the distance runs from the city to the centre hex (12,
    // 6).
    EXPECT_EQ(planner.GetPlacements()[0].enemyDistance, HexDistance({3, 5}, {WIDTH / 2, HEIGHT / 2}));
    planner.Order();
    // The missing enemy does not stop production: the one city still gets its troop.
    EXPECT_EQ(OwnTroops().size(), 1u);
}
