// The weapon stat painters: the colour thresholds, the badge cells at their limits, the rule-dependent
// cells in and out of a game, the movement costs of short catalogues, the missiles' ranges, and the
// composed pictures of fixture weapons compared with reviewed golden images.
#include "armament_table.h"
#include "data_path.h"
#include "detail_picture.h"
#include "fixture_game.h"
#include "game.h"
#include "gdi_interface_graphics.h"
#include "golden_picture.h"
#include "gui_support.h"
#include "interface_graphics.h"
#include "map_cell.h"
#include "picture_file.h"
#include "rule_option.h"
#include "weapon_info_dialog.h"
#include "weapon_stat_painters.h"
#include <gtest/gtest.h>
#include <array>
#include <cstdio>
#include <functional>

namespace {

// GoogleTest builds a new object of this class for each test, so every test starts from its own
// FixtureGame, and changes to its catalogue or rules end with that test.
class StatPainterTest : public testing::Test {
protected:
    void SetUp() override
    {
        OverrideProgramFolder(ExecutableFolder());
        // A running game makes the rule options count. Tests that need the view from outside a
        // game set this back to 0 themselves.
        game().turn.gameRunning = 1;
    }
    void TearDown() override { OverrideProgramFolder(""); }
    VRHCGame& game() { return fixture.game; }
    // The reference points into the game's catalogue, so a write through it is seen by later
    // lookups. The id must be one the fixture holds, because the pointer is dereferenced
    // unchecked. Tests that want a private variant copy the record first.
    WeaponRecord& weapon(int id) { return *game().GetWeapon(id); }
    void SetRule(int option, int value) { game().rules.options[option] = static_cast<uint8_t>(value); }
    FixtureGame fixture;
};

// The first badge found at the place decides the answer. False means either an empty place or a
// different source cell there, so this suits positive checks only.
bool HasBadge(const std::vector<BadgePlacement>& badges, int x, int y, int sourceX, int sourceY)
{
    for (const BadgePlacement& b : badges)
        if (b.x == x && b.y == y)
            return b.sourceX == sourceX && b.sourceY == sourceY;
    return false;
}

// Ignores the source cell, so a false result proves that the place is empty. The negative checks
// use this for that reason.
bool HasPlace(const std::vector<BadgePlacement>& badges, int x, int y)
{
    for (const BadgePlacement& b : badges)
        if (b.x == x && b.y == y)
            return true;
    return false;
}

} // namespace

TEST(StatColours, FractionsAndMembersAgainstTheirMaximum)
{
    // Both limits come from integer division and belong to the more severe colour. For 8 they are
    // 2 and 4: 2 is red, 3 and 4 are orange, 5 is white. For 3 the red limit is 3 div 4 = 0, so
    // only 0 is red.
    const struct {
        int current, maximum;
        COLORREF colour;
    } cases[] = {
        {2, 8, STAT_RED},    {3, 8, STAT_ORANGE}, {4, 8, STAT_ORANGE}, {5, 8, STAT_WHITE},
        {0, 8, STAT_RED},    {8, 8, STAT_WHITE},
        // A member limit of 10: 10 div 4 = 2, 10 div 2 = 5.
        {2, 10, STAT_RED},   {3, 10, STAT_ORANGE}, {5, 10, STAT_ORANGE}, {6, 10, STAT_WHITE},
        // Fuel of 100: 25 the last red, 50 the last orange.
        {25, 100, STAT_RED}, {26, 100, STAT_ORANGE}, {50, 100, STAT_ORANGE}, {51, 100, STAT_WHITE},
        // Nothing to measure against: no warning.
        {0, 0, STAT_WHITE},  {3, 3, STAT_WHITE},   {0, 3, STAT_RED},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FractionColour(c.current, c.maximum), c.colour) << c.current << " of " << c.maximum;
}

TEST(StatNames, TargetClassesAndTheirFallback)
{
    EXPECT_STREQ(GetTargetClassName(0), "超高空");
    EXPECT_STREQ(GetTargetClassName(6), "装甲軟");
    EXPECT_STREQ(GetTargetClassName(8), "巡航ミサイル");
    // A negative index gets the same text as 9, so the caller receives a printable name and not a
    // null pointer.
    EXPECT_STREQ(GetTargetClassName(9), "装甲硬");
    EXPECT_STREQ(GetTargetClassName(-1), "装甲硬");
}

TEST_F(StatPainterTest, RankedBadgesTakeTheirCellsAtEveryLimit)
{
    WeaponRecord& w = weapon(FW_INFANTRY);
    // Source cells are 60 x 24 pixels, twelve to a row, and a run of ranks wraps from x 660 to x 0
    // one row down: stealth 2 is at 660,144 and stealth 3 at 0,168. Night ability moves on one
    // cell per full ten, with everything below 20 on the first: 19 gives x 0, 20 gives 60, 100
    // gives 540.
    const struct {
        uint8_t WeaponRecord::*field;
        int x, y, rank, sourceX, sourceY;
    } cases[] = {
        {&WeaponRecord::nightAbility, 14, 354, 5, 0, 144},
        {&WeaponRecord::nightAbility, 14, 354, 10, 0, 144},
        {&WeaponRecord::nightAbility, 14, 354, 19, 0, 144},
        {&WeaponRecord::nightAbility, 14, 354, 20, 60, 144},
        {&WeaponRecord::nightAbility, 14, 354, 100, 540, 144},
        {&WeaponRecord::stealthRank, 74, 354, 1, 600, 144},
        {&WeaponRecord::stealthRank, 74, 354, 2, 660, 144},
        {&WeaponRecord::stealthRank, 74, 354, 3, 0, 168},
        {&WeaponRecord::concealmentRank, 134, 354, 5, 660, 168},
        {&WeaponRecord::concealmentRank, 134, 354, 6, 0, 192},
        {&WeaponRecord::underwaterConcealmentRank, 194, 354, 8, 660, 192},
        {&WeaponRecord::underwaterConcealmentRank, 194, 354, 9, 0, 216},
        {&WeaponRecord::ecmRank, 74, 378, 6, 660, 216},
        {&WeaponRecord::ecmRank, 74, 378, 7, 0, 240},
    };
    for (const auto& c : cases) {
        const uint8_t saved = w.*c.field;
        w.*c.field = static_cast<uint8_t>(c.rank);
        EXPECT_TRUE(HasBadge(ComputeAbilityBadges(game(), w), c.x, c.y, c.sourceX, c.sourceY))
            << "place " << c.x << "," << c.y << " rank " << c.rank;
        w.*c.field = 0;
        EXPECT_FALSE(HasPlace(ComputeAbilityBadges(game(), w), c.x, c.y)) << "rank 0 leaves the place empty";
        // w is the catalogue's own record and the next case reuses it, so the field goes back to
        // the fixture's value.
        w.*c.field = saved;
    }
}

TEST_F(StatPainterTest, FlagBadgesFollowTheirConditions)
{
    // Armour only on the ground: hard or soft.
    EXPECT_TRUE(HasBadge(ComputeAbilityBadges(game(), weapon(FW_TANK)), 254, 354, 60, 216));
    EXPECT_TRUE(HasBadge(ComputeAbilityBadges(game(), weapon(FW_INFANTRY)), 254, 354, 120, 216));
    EXPECT_FALSE(HasPlace(ComputeAbilityBadges(game(), weapon(FW_FIGHTER)), 254, 354));
    // A hangar needs a class and a count; the header still lists a hangar without one.
    EXPECT_TRUE(HasBadge(ComputeAbilityBadges(game(), weapon(FW_TRANSPORT)), 314, 354, 180, 216));
    WeaponRecord empty = weapon(FW_TRANSPORT);
    // Only the counts are cleared and the hangar class is left alone, so the missing badge is due
    // to the count.
    for (uint8_t& count : empty.hangarCapacity)
        count = 0;
    EXPECT_FALSE(HasPlace(ComputeAbilityBadges(game(), empty), 314, 354));
    // Construction shows four badges in a row beside the engineering one.
    WeaponRecord builder = weapon(FW_ENGINEERS);
    builder.capabilityFlags = WCF_CONSTRUCTION;
    const auto badges = ComputeAbilityBadges(game(), builder);
    // Only the first entry names std::array. It fixes the element type, and the bare braces after
    // it convert to the same four-int array. Places run from x 14 to 374 in steps of 60, so the
    // fourth construction badge wraps to 14 on the next row, 426.
    for (auto [x, y, sx, sy] : {std::array{254, 402, 540, 72}, {314, 402, 600, 72}, {374, 402, 660, 72},
                                {14, 426, 540, 96}, {134, 402, 600, 240}})
        EXPECT_TRUE(HasBadge(badges, x, y, sx, sy)) << x << "," << y;
    // Transformation form and supply roles.
    EXPECT_TRUE(HasBadge(ComputeAbilityBadges(game(), weapon(FW_TRANSFORMER)), 314, 378, 360, 240));
    EXPECT_TRUE(HasBadge(ComputeAbilityBadges(game(), weapon(FW_TANKER)), 194, 426, 540, 120));
    EXPECT_TRUE(HasBadge(ComputeAbilityBadges(game(), weapon(FW_SUPPLY_TRUCK)), 254, 426, 600, 120));
    EXPECT_TRUE(HasBadge(ComputeAbilityBadges(game(), weapon(FW_CARRIER)), 314, 426, 660, 120));
    // Bombing needs its rule in a game, and is shown outside one.
    SetRule(RO_BOMBING, 0);
    EXPECT_FALSE(HasPlace(ComputeAbilityBadges(game(), weapon(FW_VTOL)), 194, 402));
    // RO_BOMBING is still 0 here, so the badge's return shows that the option has no say outside a
    // game.
    game().turn.gameRunning = 0;
    EXPECT_TRUE(HasBadge(ComputeAbilityBadges(game(), weapon(FW_VTOL)), 194, 402, 660, 240));
}

TEST_F(StatPainterTest, RuleDependentCellsInAndOutOfAGame)
{
    const WeaponRecord& fighter = weapon(FW_FIGHTER);   // search 3 4 4 2 2 0
    SetRule(RO_SEARCH, 1);
    SetRule(RO_LAYERED_SEARCH, 1);
    EXPECT_EQ(FormatSearchCell(game(), fighter, 0), " 3");
    EXPECT_EQ(FormatSearchCell(game(), fighter, 5), " 0");
    // Without layered search every column repeats the best value.
    SetRule(RO_LAYERED_SEARCH, 0);
    // The best of 3 4 4 2 2 0 is 4. Columns 0, 3, 4 and 5 have lower values of their own, so they
    // are the ones that prove the replacement.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(FormatSearchCell(game(), fighter, k), " 4") << k;
    SetRule(RO_SEARCH, 0);
    EXPECT_EQ(FormatSearchCell(game(), fighter, 1), "-");
    SetRule(RO_INTERCEPTION, 0);
    EXPECT_EQ(FormatInterceptCell(game(), fighter, 1), "-");

    WeaponRecord producible = fighter;
    producible.capabilityFlags |= WCF_PRODUCIBLE;
    producible.productionTurns = 3;
    // The rows fix the order of the decisions. The production rule comes first, as a producible
    // weapon still gets "-" without it. Producibility comes next, as the second row has the count
    // rule off and still reads 不可. The count rule then chooses between the mark and the turns.
    const struct {
        int production, count;
        bool producibleFlag;
        const char* text;
    } production[] = {{0, 1, true, "-"}, {1, 0, false, "不可"}, {1, 0, true, "○"}, {1, 1, true, "3ターン"}};
    for (const auto& c : production) {
        SetRule(RO_PRODUCTION, c.production);
        SetRule(RO_PRODUCTION_COUNT, c.count);
        // The plain fighter stands for the weapon that cannot be produced, so the fixture's record
        // must not carry WCF_PRODUCIBLE.
        EXPECT_EQ(FormatProductionCell(game(), c.producibleFlag ? producible : fighter), c.text);
    }
    // Outside a game every rule counts as in force.
    game().turn.gameRunning = 0;
    // Both search options are still 0. The cell reads 3, the column's own value, and not the best
    // value 4, so layered search counts as in force too.
    EXPECT_EQ(FormatSearchCell(game(), fighter, 0), " 3");
    EXPECT_EQ(FormatInterceptCell(game(), fighter, 0), " 0");
    EXPECT_EQ(FormatProductionCell(game(), producible), "3ターン");
    EXPECT_TRUE(IsRuleInForce(game(), RO_FAST_MOVE));
}

TEST_F(StatPainterTest, MovementCostsReadImpassableWhereTheDataEnds)
{
    // Cell entries and terrain numbers are not the same: entry 5 stands for terrain 8, entry 30
    // for 52 and entry 34 for 31. The last entry is 52, and -1 marks an index beyond it.
    EXPECT_EQ(MoveCostTerrainAt(0), 1);
    EXPECT_EQ(MoveCostTerrainAt(5), 8);
    EXPECT_EQ(MoveCostTerrainAt(7), 7);
    EXPECT_EQ(MoveCostTerrainAt(29), 30);
    EXPECT_EQ(MoveCostTerrainAt(30), 52);
    EXPECT_EQ(MoveCostTerrainAt(33), 53);
    EXPECT_EQ(MoveCostTerrainAt(34), 31);
    EXPECT_EQ(MoveCostTerrainAt(52), 49);
    EXPECT_EQ(MoveCostTerrainAt(53), -1);

    WeaponRecord tank = weapon(FW_TANK);
    // Entry 0 maps to terrain 1, so the expected cost is read from that terrain instead of being
    // written in as a number.
    const int cost = game().GetTerrain(1)->moveCost[tank.moveType];
    ASSERT_GT(cost, 0);
    char expected[8];
    std::snprintf(expected, sizeof expected, "%2d", cost);
    EXPECT_EQ(FormatMoveCostCell(game(), tank, 0), expected);
    // A move type without a column, a weapon that cannot move, a terrain the catalogue lacks.
    WeaponRecord odd = tank;
    odd.moveType = TERRAIN_MOVE_TYPES - 1;
    // The last valid column gets a known cost so that it prints a figure. One index further must
    // give the dash and not read beyond moveCost.
    game().catalogue.terrains[1].moveCost[TERRAIN_MOVE_TYPES - 1] = 2;
    EXPECT_EQ(FormatMoveCostCell(game(), odd, 0), " 2");
    odd.moveType = TERRAIN_MOVE_TYPES;
    EXPECT_EQ(FormatMoveCostCell(game(), odd, 0), " -");
    WeaponRecord parked = tank;
    // The move type is unchanged and its cost is still in the catalogue, so the dash comes from
    // the first pack's zero movement alone.
    parked.packs[0].normalMove = 0;
    EXPECT_EQ(FormatMoveCostCell(game(), parked, 0), " -");
    // A catalogue of ten terrains: entry 8 (terrain 9) is the last one read.
    game().catalogue.terrains[9].moveCost[tank.moveType] = 3;
    game().catalogue.terrains.resize(10);
    EXPECT_EQ(FormatMoveCostCell(game(), tank, 8), " 3");
    EXPECT_EQ(FormatMoveCostCell(game(), tank, 9), " -") << "terrain 10 is past a catalogue of 10";
    EXPECT_EQ(FormatMoveCostCell(game(), tank, 30), " -");
}

TEST_F(StatPainterTest, MissileRangesAreTheFlightOfTheirMissile)
{
    const ArmamentRecord& cruise = *game().GetArmament(FA_CRUISE);
    EXPECT_EQ(FormatArmamentRange(game(), cruise), "20") << "the missile's first pack holds 20 fuel";
    ArmamentRecord ballistic = cruise;
    ballistic.type = AT_BALLISTIC_MISSILE;
    // This changes the catalogue's missile, not the armament copy, because the range is looked up
    // through the armament's missile weapon id. The result drops from 20 to 7, padded to two
    // characters.
    weapon(FW_MISSILE).packs[0].fuel = 7;
    EXPECT_EQ(FormatArmamentRange(game(), ballistic), " 7");
    ballistic.missileWeaponId = 4999;   // no such weapon
    EXPECT_EQ(FormatArmamentRange(game(), ballistic), "--");
    EXPECT_EQ(FormatArmamentRange(game(), *game().GetArmament(FA_SUPPLIES)), "--");
    EXPECT_EQ(FormatArmamentRange(game(), *game().GetArmament(FA_DEMOLITION)), "--");
    EXPECT_EQ(FormatArmamentRange(game(), *game().GetArmament(FA_CANNON)), " 2");
}

TEST_F(StatPainterTest, TransformTargetsAreLookedUpOnlyWhenTheCatalogueHoldsThem)
{
    // The pointers are compared, so the target must be the catalogue's own record and not a copy
    // of it.
    EXPECT_EQ(FindTransformTarget(game(), weapon(FW_TRANSFORMER)), game().GetWeapon(FW_TRANSFORMER_FORM));
    EXPECT_EQ(FindTransformTarget(game(), weapon(FW_TANK)), nullptr);
    WeaponRecord broken = weapon(FW_TRANSFORMER);
    broken.transformForm = 4000;
    EXPECT_EQ(FindTransformTarget(game(), broken), nullptr);
}

// ---- golden pictures ----

class GoldenPictureTest : public StatPainterTest {
protected:
    void SetUp() override
    {
        // The base must run first: it sets the program folder, and it also sets gameRunning to 1,
        // which would undo the 0 set below.
        StatPainterTest::SetUp();
        AttachDetailGraphics(game(), graphics);
        // Outside a game: every rule-dependent figure shows.
        game().turn.gameRunning = 0;
    }
    void TearDown() override
    {
        // graphics belongs to this class and is destroyed before the game in the base class.
        // Replacing the services here keeps the game from holding on to it.
        game().AttachServices(GameServices{});
        StatPainterTest::TearDown();
    }
    void ExpectGolden(const char* name, const std::function<void(DetailPicture&)>& compose)
    {
        DetailPicture picture;
        // A failed ASSERT leaves only this helper, so the caller's loop still goes on to the next
        // weapon. Loading the background afresh keeps one weapon's drawing out of the next
        // picture.
        ASSERT_TRUE(picture.Reload("info_heiki.bmp"));
        compose(picture);
        ExpectGoldenPicture(name, picture.GetHandle());
    }
    // Built from the game in the base class, which already exists when this member is initialised.
    GdiInterfaceGraphics graphics{game()};
};

TEST_F(GoldenPictureTest, ComposedWeaponPicturesMatchTheReviewedOnes)
{
    const struct {
        const char* name;
        // Packs count from 0, so pack 1 is the second one. View 1 selects the movement costs.
        int weaponId, pack, view;
    } cases[] = {
        {"weapon_tank_pack2", FW_TANK, 1, 0},          // a second pack: the cannon grey, no highlight
        {"weapon_fighter", FW_FIGHTER, 0, 0},          // a cruise missile: range from the missile's fuel
        {"weapon_transport_moves", FW_TRANSPORT, 0, 1}, // hangars in the header, the movement costs
        {"weapon_engineers", FW_ENGINEERS, 0, 0},      // engineering badges, a works armament
    };
    for (const auto& c : cases)
        ExpectGolden(c.name, [&](DetailPicture& picture) {
            ComposeWeaponPicture(game(), picture, weapon(c.weaponId), c.pack, c.view);
        });
}
