// Enable masks and availability checks: after a move, roads and supply, fatigue and engineering
// ammunition limits, storing headquarters, capturing one's own buildings, and the troop limit on splits.
#include "combat_values.h"
#include "command_availability.h"
#include "fixture_game.h"
#include "hex_grids.h"
#include "move_range.h"
#include "open_field.h"
#include "rule_option.h"
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The tests share a map of 9 columns and 7 rows. Row 3 is its middle row, so a hex such as (3,3)
// or (4,3) has all six neighbours on the map and no case depends on an edge.
constexpr int WIDTH = 9;
constexpr int HEIGHT = 7;
constexpr int ROW = 3;

// A command's code is its bit position in the mask, so code 3 tests the value 8. The code has to
// stay below 32, since a longer shift of an unsigned 32-bit value is undefined.
bool Has(uint32_t mask, int code)
{
    return (mask & (1u << code)) != 0;
}

// Googletest builds a new fixture object for each test, so the weapons, terrain, rules and troops
// that a test changes through fx start afresh in the next one.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override { MakeOpenField(fx, WIDTH, HEIGHT); }

    // Place the troop and set the terrain before calling this, because the range is computed here
    // once and later edits to the map do not reach it. The fixture owns the object and the game
    // only borrows the pointer. A second call destroys the earlier range, so a reference kept from
    // the first call must not be used again.
    VRHCMoveRange& Range(int country, int slot, int budget)
    {
        range.reset(new VRHCMoveRange(country, slot));
        // The budget and the troop marking are inputs of Compute, so both are set before it runs.
        range->budget = budget;
        range->markTroops = 1;
        range->Compute();
        fx.game.command.activeMoveRange = range.get();
        return *range;
    }
    // Runs before the members are destroyed. The range is declared after fx and so goes first;
    // clearing the borrowed pointer here keeps the game from holding a dead range while fx itself
    // is torn down.
    void TearDown() override { fx.game.command.activeMoveRange = nullptr; }

    FixtureGame fx;
    std::unique_ptr<VRHCMoveRange> range;
};

TEST_F(CommandTest, AfterAMoveLoadIsNeverOfferedAndEndActionAlways)
{
    // The arguments are country, slot, weapon, column and row; the later calls by country and slot
    // refer back to these numbers.
    fx.PlaceTroop(0, 0, FW_INFANTRY, 3, ROW);
    fx.PlaceTroop(0, 1, FW_TRANSPORT, 4, ROW);
    fx.PlaceTroop(1, 0, FW_INFANTRY, 5, ROW);   // blocks its hex for country 0, which sees it
    EXPECT_TRUE(fx.game.CanExecuteCommand(0, 0, 4, ROW, CMD_END_ACTION, false));
    EXPECT_FALSE(fx.game.CanExecuteCommand(0, 0, 5, ROW, CMD_END_ACTION, false));
    // The same blocked hex that the direct check has just refused. The mask for after a move still
    // carries the end of the action, so a troop that has moved is not left without a command.
    uint32_t after = fx.game.GetCommandMaskAfterMove(0, 0, 5, ROW);
    EXPECT_TRUE(Has(after, CMD_END_ACTION));
    EXPECT_EQ(after & 1u, 0u);
    // Shifting out the bits below CMD_CANCEL leaves zero only if neither that command nor one with
    // a higher code is set.
    EXPECT_EQ(after >> CMD_CANCEL, 0u);
    // Beside the transport the troop could load, but not after its move. The transport is a lorry here,
    // on the ground, so that the infantry may board it there.
    fx.Weapon(FW_TRANSPORT).layer = AL_GROUND;
    fx.Weapon(FW_TRANSPORT).moveType = FM_WHEELS;
    // Shows that the direct check allows loading on this hex even with the moved argument true.
    // The missing bit below therefore comes from the way the mask for after a move is put
    // together, not from the transport or the hex.
    ASSERT_TRUE(fx.game.CanExecuteCommand(0, 0, 4, ROW, CMD_LOAD, true));
    uint32_t beside = fx.game.GetCommandMaskAfterMove(0, 0, 4, ROW);
    EXPECT_FALSE(Has(beside, CMD_LOAD));
    EXPECT_TRUE(Has(beside, CMD_END_ACTION));
}

TEST_F(CommandTest, MergePartnersWithinTheBudget)
{
    // Infantry (unit size 4) at (3,3) and a weakened one of the same country east of it in forest
    // (a foot cost of 2).
    struct Case {
        const char* what;
        int budget;
        // Applied after the movement range has been computed, so a change affects the merge checks
        // but not the costs. An empty function means that the case keeps the plain setup.
        std::function<void(TroopRecord& troop, TroopRecord& partner)> change;
        bool listed;    // the partner is listed
        bool offered;   // the command is offered
    } cases[] = {
        {"a partner costing exactly the budget", 2, {}, true, true},
        {"a partner costing one more than the budget", 1, {}, false, false},
        {"a partner at full strength", 2, [](TroopRecord&, TroopRecord& p) { p.members[1] = 10; }, false, false},
        {"another armament pack", 2, [](TroopRecord&, TroopRecord& p) { p.armamentPack = 1; }, false, false},
        {"another weapon", 2, [](TroopRecord&, TroopRecord& p) { p.weaponId = FW_ENGINEERS; }, false, false},
        {"a partner with a transport order", 2, [](TroopRecord&, TroopRecord& p) { p.conditionFlags = 2; }, false, false},
        {"a troop with a destroy mark", 2, [](TroopRecord& t, TroopRecord&) { t.conditionFlags = 1; }, true, false},
    };
    // Places both troops again for every case, because the changes are written straight into their
    // records and would otherwise carry over. The forest is set before the range is computed, so
    // that entering (4,3) costs 2.
    auto setUp = [&](int budget) -> TroopRecord& {
        fx.SetRule(RO_MERGE, 1);
        fx.Cell(4, ROW).terrainId = FT_FOREST;
        fx.PlaceTroop(0, 0, FW_INFANTRY, 3, ROW);
        TroopRecord& partner = fx.PlaceTroop(0, 1, FW_INFANTRY, 4, ROW);
        // Losing these members is what makes the partner weak enough to merge with; the full
        // strength case puts 10 back and the partner drops out of the list.
        partner.members[1] = 0;
        Range(0, 0, budget);
        return partner;
    };
    for (const Case& c : cases) {
        TroopRecord& partner = setUp(c.budget);
        if (c.change)
            c.change(*fx.game.GetTroop(0, 0), partner);
        std::vector<HexPoint> partners;
        // The list looks at the partner and its cost, the command also at the troop itself. That
        // is why the destroy mark on the troop leaves one partner listed while the command is
        // refused.
        EXPECT_EQ(fx.game.ListMergePartners(partners, 0, 0, 3, ROW), c.listed ? 1 : 0) << c.what;
        EXPECT_EQ(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_MERGE, false), c.offered) << c.what;
        if (c.listed) {
            EXPECT_EQ(partners, (std::vector<HexPoint>{{4, ROW}})) << c.what;
        }
    }
    // Without the rule, or without a movement range in the game, nothing is offered.
    setUp(2);
    // Proves that the setup allows a merge, so that each refusal below can only come from the one
    // thing changed before it.
    ASSERT_TRUE(fx.game.CanMergeAt(0, 0, 3, ROW));
    fx.SetRule(RO_MERGE, 0);
    EXPECT_FALSE(fx.game.CanMergeAt(0, 0, 3, ROW));
    // Switched on again so that the missing range is the only reason left for the last refusal.
    fx.SetRule(RO_MERGE, 1);
    fx.game.command.activeMoveRange = nullptr;
    EXPECT_FALSE(fx.game.CanMergeAt(0, 0, 3, ROW));
}

TEST_F(CommandTest, SplitHexesWithinTheBudget)
{
    fx.SetRule(RO_DISPERSION, 1);
    fx.PlaceTroop(0, 0, FW_INFANTRY, 3, ROW);
    for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
        HexPoint n = fx.game.GetNeighbourHex(3, ROW, direction);
        // The && binds tighter than the conditional, so just the eastern neighbour becomes forest
        // and the other five become mountains. With a budget of 2 only the forest at cost 2 is
        // within reach; with 1 nothing is.
        fx.Cell(n.col, n.row).terrainId = n.col == 4 && n.row == ROW ? FT_FOREST : FT_MOUNTAIN;   // foot 2, else 3
    }
    for (int budget : {2, 1}) {
        // Computed anew for each budget, after the terrain has been set. The list and the yes or
        // no check must then agree.
        Range(0, 0, budget);
        std::vector<HexPoint> hexes;
        EXPECT_EQ(fx.game.ListSplitHexes(hexes, 0, 0, 3, ROW), budget == 2 ? 1 : 0) << budget;
        EXPECT_EQ(fx.game.CanSplitAt(0, 0, 3, ROW), budget == 2) << budget;
    }
}

TEST_F(CommandTest, TransformOnlyBeforeAMoveOnAnUnblockedHex)
{
    fx.PlaceTroop(0, 0, FW_TRANSFORMER, 3, ROW);
    fx.PlaceTroop(0, 1, FW_TANK, 5, ROW);
    EXPECT_TRUE(fx.game.CanTransform(0, 0, false));
    EXPECT_TRUE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_TRANSFORM, false));
    // The third argument says that the troop has moved. Nothing else differs from the accepted
    // call above.
    EXPECT_FALSE(fx.game.CanTransform(0, 0, true));
    EXPECT_FALSE(Has(fx.game.GetCommandMaskAfterMove(0, 0, 3, ROW), CMD_TRANSFORM));
    EXPECT_FALSE(fx.game.CanTransform(0, 1, false));   // a tank has no other form
    // An enemy the country sees on its own hex and layer blocks it.
    fx.PlaceTroop(1, 0, FW_TANK, 3, ROW);
    EXPECT_FALSE(fx.game.CanTransform(0, 0, false));
}

TEST_F(CommandTest, SupplyOnlyBeforeAMoveAndNeverInTheSupplyPhaseRule)
{
    TroopRecord& tank = fx.PlaceTroop(0, 0, FW_TANK, 3, ROW);
    fx.PlaceTroop(0, 1, FW_SUPPLY_TRUCK, 4, ROW);
    tank.ammunition[0] = 0;
    fx.SetRule(RO_HOUSING, 1);
    // The first case is the accepted one, and each of the others changes a single condition, so a
    // failure points at the condition that was missed.
    struct Case {
        bool moved;
        int supplyPhase;
        bool offered;
    } cases[] = {{false, 0, true}, {true, 0, false}, {false, 1, false}};
    for (const Case& c : cases) {
        fx.SetRule(RO_SUPPLY_PHASE, c.supplyPhase);
        // The two masks come from different functions, so the moved case tests the refusal in the
        // mask for after a move, not in the ordinary one.
        uint32_t mask = c.moved ? fx.game.GetCommandMaskAfterMove(0, 0, 3, ROW) : fx.game.GetCommandMask(0, 0, 3, ROW, false);
        EXPECT_EQ(Has(mask, CMD_SUPPLY), c.offered) << c.moved << c.supplyPhase;
    }
    tank.ammunition[0] = 8;   // nothing needed: nothing offered
    // The last case left the supply phase rule on. It has to go off here, or the refusal would
    // come from the rule and not from the full ammunition.
    fx.SetRule(RO_SUPPLY_PHASE, 0);
    EXPECT_FALSE(fx.game.CanSupplyAt(0, 0, 3, ROW));
}

TEST_F(CommandTest, EngineeringAmmunitionForRoadsAndPillboxes)
{
    fx.Weapon(FW_ENGINEERS).capabilityFlags |= WCF_CONSTRUCTION;   // 工作: the construction troops
    fx.Terrain(FT_PLAINS).flags |= TERRAIN_ROAD_SITE | TERRAIN_PILLBOX_SITE;
    TroopRecord& engineers = fx.PlaceTroop(0, 0, FW_ENGINEERS, 3, ROW);
    Range(0, 0, 20);
    // Both works draw on the engineers' second ammunition slot. The road to (5,3) is two steps
    // long and one unit is enough for it, while a pillbox needs two.
    struct Case {
        int ammunition;
        bool road;
        bool pillbox;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}};
    for (const Case& c : cases) {
        engineers.ammunition[1] = static_cast<uint8_t>(c.ammunition);
        EXPECT_EQ(Has(fx.game.GetCommandMaskAfterMove(0, 0, 5, ROW), CMD_ROAD), c.road) << c.ammunition;
        // The road belongs to the mask for after a move only; the ordinary mask leaves it out even
        // when the ammunition would do.
        EXPECT_FALSE(Has(fx.game.GetCommandMask(0, 0, 5, ROW, false), CMD_ROAD)) << c.ammunition;
        EXPECT_EQ(fx.game.CanBuildPillboxAt(0, 0, 5, ROW), c.pillbox) << c.ammunition;
    }
    // The first segment runs from the troop's own hex: one step is a road to build.
    EXPECT_TRUE(fx.game.CanBuildRoadAt(0, 0, 4, ROW));
    // The loop ended with 2 units of ammunition, so a shortage cannot be the cause of this
    // refusal.
    EXPECT_FALSE(fx.game.CanBuildRoadAt(0, 0, 3, ROW));   // no step, no segment

    // Combat engineers (工兵) alone build neither.
    fx.Weapon(FW_ENGINEERS).capabilityFlags = static_cast<uint16_t>(
        (fx.Weapon(FW_ENGINEERS).capabilityFlags & ~WCF_CONSTRUCTION) | WCF_ENGINEER);
    EXPECT_FALSE(fx.game.CanBuildRoadAt(0, 0, 5, ROW));
    EXPECT_FALSE(fx.game.CanBuildPillboxAt(0, 0, 5, ROW));
    // Given back so that the road checks below turn on the map alone.
    fx.Weapon(FW_ENGINEERS).capabilityFlags |= WCF_CONSTRUCTION;

    // A path that already runs along a road needs none.
    fx.Cell(3, ROW).roadMask = 1 << DIR_E;
    // The segment is marked from both ends, east on column 3 and west on column 4. Column 5 has no
    // road, so the next segment is still missing.
    fx.Cell(4, ROW).roadMask = 1 << DIR_W;
    EXPECT_FALSE(fx.game.CanBuildRoadAt(0, 0, 4, ROW));
    // The answer is true only for neighbouring hexes without a road between them; a pair two
    // columns apart gives false although no road reaches column 5.
    EXPECT_TRUE(fx.game.IsRoadMissingBetween({4, ROW}, {5, ROW}));
    EXPECT_FALSE(fx.game.IsRoadMissingBetween({3, ROW}, {5, ROW}));   // not neighbours
}

TEST_F(CommandTest, MineClearingNeedsFatigueAtMost45)
{
    fx.Weapon(FW_ENGINEERS).capabilityFlags |= WCF_MINE_CLEARING;
    TroopRecord& engineers = fx.PlaceTroop(0, 0, FW_ENGINEERS, 3, ROW);
    EXPECT_FALSE(fx.game.CanClearLandMines(0, 0, 3, ROW, false));   // no road, no mine ground
    // The road on the neighbouring hex gives the engineers ground to clear; their own hex stays
    // bare plains throughout.
    fx.Cell(4, ROW).roadMask = 1 << DIR_W;
    for (int fatigue : {45, 46}) {
        engineers.fatigue = static_cast<uint16_t>(fatigue);
        EXPECT_EQ(Has(fx.game.GetCommandMask(0, 0, 3, ROW, false), CMD_CLEAR_MINES), fatigue == 45) << fatigue;
    }
    // The loop left the fatigue at 46, which would refuse everything that follows.
    engineers.fatigue = 0;
    fx.Cell(4, ROW).overlay = 1;   // a river across the road: mines may still lie on the road
    EXPECT_TRUE(fx.game.CanClearLandMines(0, 0, 3, ROW, false));
    fx.Cell(4, ROW).roadMask = 0;   // mine ground takes mines only without an overlay
    fx.Cell(4, ROW).terrainId = FT_FOREST;
    fx.Terrain(FT_FOREST).extraFlags = TERRAIN_LAND_MINES;
    EXPECT_FALSE(fx.game.CanClearLandMines(0, 0, 3, ROW, false));
    fx.Cell(4, ROW).overlay = 0;
    EXPECT_TRUE(fx.game.CanClearLandMines(0, 0, 3, ROW, false));
    // The last argument asks for mines the country knows of. Without it, ground that could hold
    // mines is enough, so the same hex passes above and fails here.
    EXPECT_FALSE(fx.game.CanClearLandMines(0, 0, 3, ROW, true));   // none known
    fx.Cell(4, ROW).mineKind = MINE_LAND;
    // The kind and the knowledge are both set before the stricter check is expected to pass for
    // country 0.
    fx.Cell(4, ROW).mineKnownBy = 1;
    EXPECT_TRUE(fx.game.CanClearLandMines(0, 0, 3, ROW, true));
    EXPECT_FALSE(fx.game.CanSweepSeaMines(0, 0, 3, ROW, false));
}

TEST_F(CommandTest, StoringAndCapturing)
{
    fx.SetRule(RO_HOUSING, 1);
    fx.AddBuilding(FT_CITY, 1, 3, ROW);
    // Taken right after the city is added, while it is still the last entry in the list.
    int city = static_cast<int>(fx.game.map.buildings.size() - 1);
    fx.PlaceTroop(0, 0, FW_INFANTRY, 3, ROW);
    fx.PlaceTroop(0, 1, FW_HEADQUARTERS, 3, ROW + 1);
    EXPECT_TRUE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_STORE, false));
    EXPECT_FALSE(fx.game.CanExecuteCommand(0, 1, 3, ROW, CMD_STORE, false));   // headquarters never

    fx.Weapon(FW_INFANTRY).capabilityFlags |= WCF_CAPTURE;
    BuildingRecord& building = fx.game.map.buildings[static_cast<size_t>(city)];
    int points = fx.Terrain(FT_CITY).occupationPoints;
    // With a count of zero, the cases for points below the count and for a fully held building
    // would be the same, and the table would prove nothing.
    ASSERT_GT(points, 0);
    // The owner is stored as the country number plus one, with 0 for nobody: 1 is country 0
    // itself, 2 is country 1 and 3 is country 2. The points decide only for one's own building; an
    // enemy's or a neutral one can be captured even at the full count.
    struct Case {
        int owner;
        int durabilityRule;
        int occupation;
        bool capture;
    } cases[] = {
        {1, 0, 0, false},           // own, rule 5 off
        {1, 1, 0, true},            // own, rule 5 on, points below the count
        {1, 1, points, false},      // own, already fully held
        {2, 0, points, true},       // an enemy's
        {0, 0, points, true},       // nobody's
        {3, 0, 0, false},           // an ally's without rule 23
    };
    // The building's record is rewritten in place, so the infantry stays on the same hex and only
    // owner, points and rule vary.
    for (const Case& c : cases) {
        building.owner = static_cast<uint8_t>(c.owner);
        building.occupationPoints = static_cast<uint8_t>(c.occupation);
        fx.SetRule(RO_CAPTURE_DURABILITY, c.durabilityRule);
        EXPECT_EQ(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_CAPTURE, false), c.capture)
            << c.owner << " " << c.durabilityRule << " " << c.occupation;
    }
}

TEST_F(CommandTest, AnAirDropLimitsTheMask)
{
    fx.Weapon(FW_TRANSPORT).layer = AL_LOW;   // a transport aircraft over open ground
    fx.Weapon(FW_INFANTRY).capabilityFlags |= WCF_AIRBORNE;
    fx.Terrain(FT_PLAINS).flags |= TERRAIN_AIR_DROP;
    fx.PlaceTroop(0, 0, FW_TRANSPORT, 4, ROW);
    fx.PlaceTroop(0, 1, FW_INFANTRY, 4, ROW + 1);
    // The carrier's slot comes before the passenger's. The checks below ask about the passenger,
    // slot 1, on the carrier's hex.
    ASSERT_TRUE(fx.Board(0, 0, 1));
    fx.game.GetTroop(0, 1)->fuel = 5;
    uint32_t mask = fx.game.GetCommandMask(0, 1, 4, ROW, false);
    EXPECT_TRUE(Has(mask, CMD_AIRDROP));
    // Tests that no bit outside the air drop set is present, so a command added to the ordinary
    // mask must not leak into this situation.
    EXPECT_EQ(mask & ~AIRDROP_MASK, 0u);
    EXPECT_FALSE(fx.game.CanEndActionAt(0, 1, 4, ROW));
    std::vector<HexPoint> hexes;
    // Seven is the hex itself with its six neighbours, all of them open plains on the map.
    EXPECT_EQ(fx.game.CollectAirDropHexes(0, 1, 4, ROW, hexes), 7);

    fx.Weapon(FW_INFANTRY).capabilityFlags &= static_cast<uint16_t>(~WCF_AIRBORNE);
    EXPECT_FALSE(Has(fx.game.GetCommandMask(0, 1, 4, ROW, false), CMD_AIRDROP));
    // Restored so that the ship is refused for its layer and not for the infantry's missing
    // ability.
    fx.Weapon(FW_INFANTRY).capabilityFlags |= WCF_AIRBORNE;
    fx.Weapon(FW_TRANSPORT).layer = AL_SEA;   // a ship cannot drop anyone
    EXPECT_FALSE(fx.game.CanAirDrop(0, 1));
}

TEST_F(CommandTest, SplitIsRefusedAtTheTroopLimit)
{
    fx.SetRule(RO_DISPERSION, 1);
    fx.PlaceTroop(0, 0, FW_INFANTRY, 3, ROW);
    fx.PlaceTroop(0, 1, FW_TANK, 0, 0);
    Range(0, 0, 20);
    // Country 0 has two troops on the map, so a limit of 3 leaves room for the one a split would
    // add and a limit of 2 does not.
    fx.game.countryTables.countries[0].troopLimit = 3;
    EXPECT_TRUE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_SPLIT, false));
    fx.game.countryTables.countries[0].troopLimit = 2;
    EXPECT_FALSE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_SPLIT, false));
    // Raised again so that the last refusal rests on the dispersion rule alone.
    fx.game.countryTables.countries[0].troopLimit = 3;
    fx.SetRule(RO_DISPERSION, 0);
    EXPECT_FALSE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_SPLIT, false));
}

TEST_F(CommandTest, ABoardedTroopActsWhereItCanGetOut)
{
    fx.Weapon(FW_TRANSPORT).layer = AL_GROUND;   // a lorry: it stands on plains, so the infantry gets out
    fx.Weapon(FW_TRANSPORT).moveType = FM_WHEELS;
    fx.PlaceTroop(0, 0, FW_TRANSPORT, 4, ROW);
    fx.PlaceTroop(0, 1, FW_INFANTRY, 4, ROW + 1);
    ASSERT_TRUE(fx.Board(0, 0, 1));
    TroopRecord& infantry = *fx.game.GetTroop(0, 1);
    EXPECT_TRUE(fx.game.CanTroopAct(0, 1, false));
    infantry.flags |= TF_ACTED;
    EXPECT_FALSE(fx.game.CanTroopAct(0, 1, false));
    // With the last argument true, the acted flag no longer counts against the troop.
    EXPECT_TRUE(fx.game.CanTroopAct(0, 1, true));
    // Cleared so that the answers below depend on the carrier and the terrain only.
    infantry.flags &= static_cast<uint16_t>(~TF_ACTED);

    fx.Weapon(FW_TRANSPORT).layer = AL_SEA;   // a ship stranded on land keeps its cargo
    fx.Weapon(FW_TRANSPORT).moveType = FM_SHIP;
    EXPECT_FALSE(fx.game.CanTroopAct(0, 1, false));
    fx.Weapon(FW_TRANSPORT).moveType = FM_AIR;    // an aircraft that cannot land drops paratroops only
    fx.Weapon(FW_TRANSPORT).layer = AL_LOW;
    fx.Terrain(FT_PLAINS).flags |= TERRAIN_AIR_DROP;
    infantry.fuel = 5;
    EXPECT_FALSE(fx.game.CanTroopAct(0, 1, false));
    // The airborne ability is the only change between the refusal above and the acceptance below;
    // the drop terrain and the fuel were already in place.
    fx.Weapon(FW_INFANTRY).capabilityFlags |= WCF_AIRBORNE;
    EXPECT_TRUE(fx.game.CanTroopAct(0, 1, false));

    // A carrier plane leaves on its own wherever it can fly.
    fx.PlaceTroop(0, 2, FW_CARRIER, 6, ROW);
    fx.PlaceTroop(0, 3, FW_FIGHTER, 6, ROW + 1);
    ASSERT_TRUE(fx.Board(0, 2, 3));
    EXPECT_TRUE(fx.game.CanTroopAct(0, 3, false));
}

TEST_F(CommandTest, AHousedTroopCannotActBesideAnEnemy)
{
    fx.SetRule(RO_HOUSING, 1);
    fx.AddBuilding(FT_CITY, 1, 3, ROW);
    TroopRecord& infantry = fx.PlaceTroop(0, 0, FW_INFANTRY, 3, ROW);
    fx.game.SetOccupant(3, ROW, AL_GROUND, 0, 0);
    infantry.flags |= TF_HOUSED;
    EXPECT_TRUE(fx.game.CanTroopAct(0, 0, false));
    // The enemy stands on the city's own hex, not on a neighbouring one, and that alone turns the
    // answer round.
    fx.PlaceTroop(1, 0, FW_INFANTRY, 3, ROW);
    EXPECT_FALSE(fx.game.CanTroopAct(0, 0, false));
}

TEST_F(CommandTest, DisbandOnlyInTheActionPhaseBeforeActing)
{
    TroopRecord& infantry = fx.PlaceTroop(0, 0, FW_INFANTRY, 3, ROW);
    // The first row meets all the conditions; each other row breaks exactly one of them.
    struct Case {
        int phase;
        bool moved;
        bool acted;
        bool offered;
    } cases[] = {{FASE_ACTION, false, false, true},
                 {FASE_PRODUCT, false, false, false},
                 {FASE_ACTION, true, false, false},
                 {FASE_ACTION, false, true, false}};
    for (const Case& c : cases) {
        fx.game.turn.state.phase = static_cast<uint16_t>(c.phase);
        // The whole flag word is overwritten, so the acted flag of one case cannot remain for the
        // next.
        infantry.flags = static_cast<uint16_t>(c.acted ? TF_ACTED : 0);
        EXPECT_EQ(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_DISBAND, c.moved), c.offered)
            << c.phase << " " << c.moved << " " << c.acted;
    }
}

TEST_F(CommandTest, RearmingSourcesAndTheirHexes)
{
    fx.AddBuilding(FT_CITY, 1, 3, ROW);
    TroopRecord& tank = fx.PlaceTroop(0, 0, FW_TANK, 3, ROW);
    fx.PlaceTroop(0, 1, FW_SUPPLY_TRUCK, 4, ROW);
    tank.ammunition[0] = 1;
    std::vector<SupplySourceEntry> sources;
    ASSERT_EQ(fx.game.CollectSupplySources(sources, 0, 0, 3, ROW, {3, ROW}, false), 1);
    EXPECT_EQ(sources[0].code, BUILDING_TARGET_CODE);
    // A building has no troop slot, so its hex is packed there as column plus 256 times row: 3 + 3
    // * 256 = 771. For the truck below, code and slot are its country and its troop number.
    EXPECT_EQ(sources[0].slot, 3 + ROW * 256);
    sources.clear();
    ASSERT_EQ(fx.game.CollectSupplySources(sources, 0, 0, 3, ROW, {4, ROW}, true), 1);
    EXPECT_EQ(sources[0].code, 0);
    EXPECT_EQ(sources[0].slot, 1);
    std::vector<HexPoint> hexes;
    // One hex for the city under the tank and one for the truck beside it.
    EXPECT_EQ(fx.game.ListArmChangeSources(hexes, 0, 0, 3, ROW, false), 2);
    EXPECT_TRUE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_REARM, false));

    // With housing, a full garrison turns the building away; the truck still serves.
    fx.SetRule(RO_HOUSING, 1);
    // Every garrison entry is given an occupant, which leaves no free place in the city. The count
    // then falls from 2 to 1.
    for (GarrisonSlot& entry : fx.game.map.buildings[0].garrison)
        entry.country = 2;
    hexes.clear();
    EXPECT_EQ(fx.game.ListArmChangeSources(hexes, 0, 0, 3, ROW, false), 1);
    EXPECT_EQ(hexes[0], (HexPoint{4, ROW}));

    // A weapon with a single pack has nothing to change to.
    fx.PlaceTroop(0, 2, FW_INFANTRY, 5, ROW);
    EXPECT_FALSE(fx.game.CanExecuteCommand(0, 2, 5, ROW, CMD_REARM, false));

    // A building far down a tall map packs its hex beyond a signed word.
    MakeOpenField(fx, 4, 200);
    fx.AddBuilding(FT_CITY, 1, 2, 150);
    fx.PlaceTroop(0, 0, FW_TANK, 2, 150).ammunition[0] = 1;
    sources.clear();
    ASSERT_EQ(fx.game.CollectSupplySources(sources, 0, 0, 2, 150, {2, 150}, false), 1);
    // 2 + 150 * 256 = 38402, above the 32767 that a signed 16-bit value can hold. The slot field
    // must be wide enough or the hex would come back negative.
    EXPECT_EQ(sources[0].slot, 2 + 150 * 256);
}

TEST_F(CommandTest, ACarrierWithSuppliesRearmsItsPlanes)
{
    fx.PlaceTroop(0, 0, FW_CARRIER, 4, ROW);
    // Placed on the carrier's hex without boarding it, so sharing the hex is enough for the
    // carrier to be listed as a source.
    fx.PlaceTroop(0, 1, FW_FIGHTER, 4, ROW);
    std::vector<SupplySourceEntry> sources;
    ASSERT_EQ(fx.game.CollectSupplySources(sources, 0, 1, 4, ROW, {4, ROW}, false), 1);
    EXPECT_EQ(sources[0].code, 0);
    EXPECT_EQ(sources[0].slot, 0);
    EXPECT_EQ(sources[0].id, FW_CARRIER);
    // The carrier's first ammunition slot is the stock it gives away; once it is empty, the
    // carrier is no longer a source.
    fx.game.GetTroop(0, 0)->ammunition[0] = 0;
    sources.clear();
    EXPECT_EQ(fx.game.CollectSupplySources(sources, 0, 1, 4, ROW, {4, ROW}, false), 0);
}

TEST_F(CommandTest, ABoardedTroopTakesSupplyFromItsCarrier)
{
    fx.PlaceTroop(0, 0, FW_CARRIER, 4, ROW);
    TroopRecord& fighter = fx.PlaceTroop(0, 1, FW_FIGHTER, 4, ROW + 1);
    ASSERT_TRUE(fx.Board(0, 0, 1));
    // Makes the fighter need supply, since a troop that lacks nothing is not offered any.
    fighter.fuel = 1;
    EXPECT_TRUE(fx.game.CanSupplyAt(0, 1, 4, ROW));
    fx.game.GetTroop(0, 0)->ammunition[0] = 0;   // the carrier's supplies are gone, and no building
    EXPECT_FALSE(fx.game.CanSupplyAt(0, 1, 4, ROW));
}

TEST_F(CommandTest, AnotherCarrierOnTheHex)
{
    // A copy of the record, so the new weapon 30 becomes a lorry while the transport already
    // defined keeps its own layer and movement.
    WeaponRecord lorry = fx.Weapon(FW_TRANSPORT);
    lorry.id = lorry.catalogueNumber = 30;
    lorry.layer = AL_GROUND;
    lorry.moveType = FM_WHEELS;
    fx.AddWeapon(lorry);
    fx.PlaceTroop(0, 0, FW_TRANSPORT, 4, ROW);
    fx.PlaceTroop(0, 1, FW_INFANTRY, 4, ROW + 1);
    ASSERT_TRUE(fx.Board(0, 0, 1));
    // The carrier the infantry is sitting in does not count as another one.
    EXPECT_FALSE(fx.game.HasOtherCarrierHere(0, 1));
    fx.PlaceTroop(0, 2, 30, 4, ROW);
    std::vector<int32_t> carriers;
    fx.game.CollectCarriersAt(carriers, 0, 1, 4, ROW);
    // A carrier is packed with its country in the low 16 bits and its slot above them; the shift
    // binds before the |, so country 0 and slot 2 give 131072.
    EXPECT_NE(std::find(carriers.begin(), carriers.end(), 0 | 2 << 16), carriers.end());
    EXPECT_TRUE(fx.game.HasOtherCarrierHere(0, 1));
    fx.game.GetTroop(0, 1)->flags |= TF_ACTED;
    EXPECT_FALSE(fx.game.HasOtherCarrierHere(0, 1));
}

TEST_F(CommandTest, SelfDestructTargets)
{
    // The braces set all fields to zero, so the charge has a hit rate against soft ground targets
    // only. That is what keeps the tank out of the target list later.
    ArmamentRecord charge{};
    charge.type = AT_SELF_DESTRUCT;
    charge.range = 1;
    charge.firePower = 9;
    charge.hitRate[TC_GROUND_SOFT] = 70;
    fx.AddArmament(40, charge);
    WeaponRecord bomber = fx.Weapon(FW_INFANTRY);
    bomber.id = bomber.catalogueNumber = 31;
    bomber.slots[1].armamentId = 40;
    // The charge sits in weapon slot 1, so its ammunition is entry 1 of the pack. A single charge
    // is loaded, and the last check takes it away.
    bomber.packs[0].ammunition[1] = 1;
    fx.AddWeapon(bomber);
    TroopRecord& troop = fx.PlaceTroop(0, 0, 31, 3, ROW);
    fx.PlaceTroop(2, 0, FW_INFANTRY, 4, ROW);   // an ally beside it
    std::vector<TroopRef> targets;
    EXPECT_FALSE(fx.game.CollectAdjacentTargets(targets, 0, 0, 3, ROW, true));
    fx.SetRule(RO_ATTACK_ALLIES, 1);
    EXPECT_TRUE(fx.game.CollectAdjacentTargets(targets, 0, 0, 3, ROW, true));
    // Off again, so the ally to the east is not counted beside the enemy.
    fx.SetRule(RO_ATTACK_ALLIES, 0);
    fx.PlaceTroop(1, 0, FW_INFANTRY, 2, ROW);   // an enemy on the other side
    fx.PlaceTroop(1, 1, FW_TANK, 3, ROW - 1);   // hard armour: the charge cannot hurt it
    targets.clear();
    ASSERT_TRUE(fx.game.CollectAdjacentTargets(targets, 0, 0, 3, ROW, true));
    // Three troops stand around the bomber, but the ally falls to the rule and the tank to its
    // armour, which leaves the infantry of country 1.
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].code, 1);
    EXPECT_EQ(targets[0].slot, 0);
    EXPECT_FALSE(fx.game.CollectAdjacentTargets(targets, 0, 0, 3, ROW, false));   // nothing on its own hex
    EXPECT_TRUE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_SELF_DESTRUCT, false));
    troop.fatigue = 50;
    EXPECT_FALSE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_SELF_DESTRUCT, false));
    // Rested again, so the empty charge is the only reason for the last refusal.
    troop.fatigue = 0;
    troop.ammunition[1] = 0;
    EXPECT_FALSE(fx.game.CanExecuteCommand(0, 0, 3, ROW, CMD_SELF_DESTRUCT, false));
}

} // namespace
