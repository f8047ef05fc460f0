// Hex actions: what a troop may destroy, repair, reinforce, jam or bridge, from where, and the
// destroy-target searches' reach.
#include "hex_action_fixture.h"
#include <gtest/gtest.h>
#include <functional>
#include <ostream>
#include <vector>

// Builds small maps through the fixture and checks which hexes each hex action or destroy-target
// search accepts, and in what order it lists them. Most tests walk a table of cases: SetUp() runs
// again so that one case's buildings and troops do not leak into the next, the case changes the
// map, and player 0's troop 0 is then asked about (COL, ROW). Hex lists are compared in full, so
// order and repeats count as well as membership. A few tests instead keep one map and change
// rules, ammunition or flags between questions, which makes the order of their steps matter. The
// printer here lets a failed comparison show a hex as its column and row.
static void PrintTo(const HexPoint& hex, std::ostream* os)
{
    *os << "(" << hex.col << "," << hex.row << ")";
}

namespace {

using namespace hexaction_test;

// ---- destroy ----

TEST_F(HexActionTest, WhatADestroyActionAccepts)
{
    // The two rule values belong to the case because allied buildings and capitals each depend on
    // a rule of their own. The first row turns both on to show that neither ever opens the troop's
    // own city to it.
    struct Case {
        const char* name;
        std::function<void(HexActionTest&)> build;
        int attackAllies;
        int capitalDestruction;
        bool accepted;
    } cases[] = {
        {"own building", [](HexActionTest& t) { t.AddBuilding(FT_CITY, OWN, HERE); }, 1, 1, false},
        {"enemy building", [](HexActionTest& t) { t.AddBuilding(FT_CITY, ENEMY, HERE); }, 0, 0, true},
        {"unowned building", [](HexActionTest& t) { t.AddBuilding(FT_CITY, NONE, HERE); }, 0, 0, true},
        {"ally, rule 23 off", [](HexActionTest& t) { t.AddBuilding(FT_CITY, ALLY, HERE); }, 0, 0, false},
        {"ally, rule 23 on", [](HexActionTest& t) { t.AddBuilding(FT_CITY, ALLY, HERE); }, 1, 0, true},
        {"ruined building", [](HexActionTest& t) { t.AddBuilding(FT_CITY, ENEMY, HERE, 0); }, 0, 0, false},
        {"capital, rule 34 off", [](HexActionTest& t) { t.AddBuilding(T_CAPITAL, ENEMY, HERE); }, 0, 0, false},
        {"capital, rule 34 on", [](HexActionTest& t) { t.AddBuilding(T_CAPITAL, ENEMY, HERE); }, 0, 1, true},
        {"field camp", [](HexActionTest& t) { t.AddCamp(HERE, 5); }, 0, 0, true},
        {"spent field camp", [](HexActionTest& t) { t.AddCamp(HERE, 0); }, 0, 0, false},
        {"temporary bridge", [](HexActionTest& t) { t.AddTemporaryBridge(HERE, 5); }, 0, 0, true},
        {"spent bridge on a road", [](HexActionTest& t) {
             // With durability 0 the bridge no longer counts, so the acceptance has to come from
             // the road bit set next. The spent field camp row has no such fallback and is
             // refused.
             t.AddTemporaryBridge(HERE, 0);
             t.fx.Cell(COL, ROW).roadMask = 1 << DIR_E;
         }, 0, 0, true},
        {"road", [](HexActionTest& t) { t.fx.Cell(COL, ROW).roadMask = 1 << DIR_W; }, 0, 0, true},
        {"open ground", [](HexActionTest&) {}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        c.build(*this);
        // Both rules are set for every case, including those that do not depend on them, so no row
        // relies on a default.
        fx.SetRule(RO_ATTACK_ALLIES, c.attackAllies);
        fx.SetRule(RO_CAPITAL_DESTRUCTION, c.capitalDestruction);
        PlaceEngineers(WCF_ENGINEER);
        EXPECT_EQ(VRHCDestroyAction(0, 0).CanDestroyAt(COL, ROW), c.accepted) << c.name;
    }
    // Columns -1 and WIDTH are the first ones off each side of the map. Both must give a plain
    // refusal.
    EXPECT_FALSE(VRHCDestroyAction(0, 0).CanDestroyAt(-1, ROW));
    EXPECT_FALSE(VRHCDestroyAction(0, 0).CanDestroyAt(WIDTH, ROW));
}

TEST_F(HexActionTest, SpanningStructuresAreWorkedOnFromNextDoorAndOthersOnTheSpot)
{
    // Seven hexes hold something destructible: the troop's own and all six neighbours. Only the
    // bridge, dam, tunnel and temporary bridge can be reached from next door, so the city to the
    // west and the road to the north-west drop out and 7 - 2 = 5 remain.
    AddBuilding(FT_CITY, ENEMY, HERE);
    AddBuilding(FT_CITY, ENEMY, Near(DIR_W));              // ordinary: only on the spot
    AddBuilding(T_BRIDGE_BUILDING, ENEMY, Near(DIR_SW));
    AddBuilding(T_DAM, NONE, Near(DIR_SE));
    AddBuilding(T_TUNNEL, ENEMY, Near(DIR_E));
    AddTemporaryBridge(Near(DIR_NE), 5);
    fx.Cell(Near(DIR_NW).col, Near(DIR_NW).row).roadMask = 1 << DIR_SE;   // a road: only on the spot
    PlaceEngineers(WCF_ENGINEER);
    Hexes targets;
    EXPECT_EQ(VRHCDestroyAction(0, 0).ListTargets(targets, COL, ROW), 5);
    // Neighbours come first in direction order, W, SW, SE, E, NE, NW, and the troop's own hex
    // comes last.
    EXPECT_EQ(targets, (Hexes{Near(DIR_SW), Near(DIR_SE), Near(DIR_E), Near(DIR_NE), HERE}));

    // On a bridge, the bridge itself is no target.
    SetUp();
    // The same building type was a target from next door above. Here it is the only structure on
    // the map, so a count of 0 shows that the troop's own hex is left out for it.
    AddBuilding(T_BRIDGE_BUILDING, ENEMY, HERE);
    PlaceEngineers(WCF_ENGINEER);
    targets.clear();
    EXPECT_EQ(VRHCDestroyAction(0, 0).ListTargets(targets, COL, ROW), 0);
}

TEST_F(HexActionTest, EngineeringTargetsNeedBombingRuleAndACapability)
{
    // Two separate paths can add the troop's hex: the engineering one, which needs the bombing
    // rule and either capability, and one for work troops standing on a camp, which needs no
    // bombing rule. With both open the hex is listed twice, so a caller cannot take the entries to
    // be unique.
    struct Case {
        int bombing;
        int capabilities;
        bool onCamp;
        Hexes expected;
    } cases[] = {
        {1, WCF_ENGINEER, false, {HERE}},
        {1, WCF_CONSTRUCTION, false, {HERE}},
        {0, WCF_ENGINEER, false, {}},
        {1, 0, false, {}},
        {1, WCF_ENGINEER, true, {HERE}},
        {1, WCF_CONSTRUCTION, true, {HERE, HERE}},   // work troops add a camp they stand on again
        {0, WCF_CONSTRUCTION, true, {HERE}},
        {0, WCF_ENGINEER, true, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        // A case has either the camp or the city on the hex, never both, so a repeated entry can
        // only come from the camp.
        if (c.onCamp)
            AddCamp(HERE, 5);
        else
            AddBuilding(FT_CITY, ENEMY, HERE);
        fx.SetRule(RO_BOMBING, c.bombing);
        PlaceEngineers(c.capabilities);
        Hexes targets;
        VRHCDestroyAction(0, 0).ListTargets(targets, COL, ROW);
        EXPECT_EQ(targets, c.expected) << c.bombing << " " << c.capabilities << " " << c.onCamp;
    }
}

TEST_F(HexActionTest, WithoutEngineeringTargetsATroopBombsAtRange)
{
    // The tank's gun: range 2, bombing power 3, not usable after a move.
    AddBuilding(FT_CITY, ENEMY, {COL + 2, ROW});
    TroopRecord& tank = fx.PlaceTroop(0, 0, FW_TANK, COL, ROW);
    // This one object answers every question below while the armament, troop and rules change
    // around it. The answers must therefore follow the state at the time of the call, not at
    // construction.
    VRHCDestroyAction destroy(0, 0);
    EXPECT_TRUE(destroy.CanDo(COL, ROW, false));
    EXPECT_TRUE(destroy.Check(COL, ROW, false));
    // The last argument says whether the troop has moved. The gun lacks AF_AFTER_MOVE at this
    // point, so the same hex that was fine a moment ago is refused.
    EXPECT_FALSE(destroy.CanDo(COL, ROW, true));
    EXPECT_FALSE(destroy.CanDo(COL - 1, ROW, false));   // three hexes away

    // The flag stays set for the rest of the test. The refusals that follow pass false for the
    // move anyway, so each has a different cause.
    fx.Armament(FA_CANNON).flags |= AF_AFTER_MOVE;
    EXPECT_TRUE(destroy.CanDo(COL, ROW, true));

    fx.SetRule(RO_FATIGUE, 1);
    // Fatigue, ammunition and the bombing rule are spoiled one at a time. Fatigue and ammunition
    // are put back before the next step, because otherwise a leftover would explain the next
    // refusal and hide a broken check.
    tank.fatigue = MAX_FATIGUE;
    EXPECT_FALSE(destroy.CanDo(COL, ROW, false));
    tank.fatigue = 0;
    tank.ammunition[0] = 0;
    EXPECT_FALSE(destroy.CanDo(COL, ROW, false));
    tank.ammunition[0] = 8;
    fx.SetRule(RO_BOMBING, 0);
    EXPECT_FALSE(destroy.CanDo(COL, ROW, false));
}

// ---- repair and reinforce ----

TEST_F(HexActionTest, RepairTargetsByCapability)
{
    // Combat engineers mend bridges next door but an ordinary building only on the spot, so the
    // allied city to the west and the camp to the north-east are missing from their list. Work
    // troops reach those too. A troop with both capabilities gets the shorter engineer list: the
    // engineer flag narrows the choice rather than adding to it.
    struct Case {
        const char* name;
        int capabilities;
        Hexes expected;
    } cases[] = {
        {"combat engineers", WCF_ENGINEER, {Near(DIR_E), Near(DIR_NW), HERE}},
        {"work troops", WCF_CONSTRUCTION, {Near(DIR_W), Near(DIR_E), Near(DIR_NE), Near(DIR_NW), HERE}},
        {"both", WCF_ENGINEER | WCF_CONSTRUCTION, {Near(DIR_E), Near(DIR_NW), HERE}},
        {"neither", 0, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        // The map holds one structure on the troop's hex and one on each neighbour, so every hex
        // missing from an expected list is a deliberate refusal and not empty ground.
        AddBuilding(FT_CITY, OWN, HERE, FULL - 10);
        AddBuilding(FT_CITY, ALLY, Near(DIR_W), FULL - 1);
        AddBuilding(FT_CITY, OWN, Near(DIR_SW));                     // at full durability
        AddBuilding(FT_CITY, ENEMY, Near(DIR_SE), FULL - 10);        // not ours to mend
        AddBuilding(T_BRIDGE_BUILDING, NONE, Near(DIR_E), FULL - 10);
        AddCamp(Near(DIR_NE), 5);
        AddTemporaryBridge(Near(DIR_NW), 5);
        PlaceEngineers(c.capabilities);
        Hexes targets;
        VRHCRepairAction repair(0, 0);
        repair.ListTargets(targets, COL, ROW);
        EXPECT_EQ(targets, c.expected) << c.name;
        // CanDo must agree with the list: true exactly when there is at least one target.
        EXPECT_EQ(repair.CanDo(COL, ROW, false), !c.expected.empty()) << c.name;
    }

    // Standing on a damaged bridge: it is mended from next door only.
    SetUp();
    // Both capabilities are given below, so the refusal comes from where the troop stands and not
    // from what it can do.
    AddBuilding(T_BRIDGE_BUILDING, NONE, HERE, FULL - 10);
    PlaceEngineers(WCF_ENGINEER | WCF_CONSTRUCTION);
    Hexes targets;
    EXPECT_EQ(VRHCRepairAction(0, 0).ListTargets(targets, COL, ROW), 0);
    EXPECT_FALSE(VRHCRepairAction(0, 0).CanDo(COL, ROW, false));
}

TEST_F(HexActionTest, ReinforceFromFullDurabilityUpToTheMaximum)
{
    fx.SetRule(RO_REINFORCE, 1);
    // The accepted range is FULL <= durability < MAXIMUM, for own and allied buildings. The rows
    // sit on its edges: FULL and MAXIMUM - 1 are in, FULL - 1 and MAXIMUM are out.
    struct Case {
        int owner;
        int durability;
        bool target;
    } cases[] = {
        {OWN, FULL, true},      {ALLY, MAXIMUM - 1, true}, {OWN, MAXIMUM, false},
        {OWN, FULL - 1, false}, {ENEMY, FULL, false},      {NONE, FULL, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // Set after SetUp() so that the rule is on for this case whatever SetUp() leaves behind.
        fx.SetRule(RO_REINFORCE, 1);
        AddBuilding(FT_CITY, c.owner, Near(DIR_E), c.durability);
        PlaceEngineers(WCF_CONSTRUCTION);
        Hexes targets;
        VRHCReinforceAction(0, 0).ListTargets(targets, COL, ROW);
        EXPECT_EQ(targets, c.target ? Hexes{Near(DIR_E)} : Hexes{}) << c.owner << " " << c.durability;
        EXPECT_EQ(VRHCReinforceAction(0, 0).CanDo(COL, ROW, false), c.target) << c.owner << " " << c.durability;
    }
    // Below full durability it is a repair target instead.
    SetUp();
    // One point lower than the first accepted row. Repair ends where reinforcing starts, so no
    // durability is left without an action.
    AddBuilding(FT_CITY, OWN, Near(DIR_E), FULL - 1);
    PlaceEngineers(WCF_CONSTRUCTION);
    Hexes repairs;
    EXPECT_EQ(VRHCRepairAction(0, 0).ListTargets(repairs, COL, ROW), 1);
}

TEST_F(HexActionTest, ReinforceNeedsItsRuleWorkTroopsAndARound)
{
    // The first row meets all three conditions and each later row breaks just one, so a failure
    // names the condition at fault. A single round is enough here, while a bridge takes three.
    struct Case {
        int rule;
        int capabilities;
        int rounds;
        bool available;
    } cases[] = {
        {1, WCF_CONSTRUCTION, 1, true},
        {0, WCF_CONSTRUCTION, 1, false},
        {1, WCF_ENGINEER, 1, false},
        {1, WCF_CONSTRUCTION, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        fx.SetRule(RO_REINFORCE, c.rule);
        AddCamp(HERE, FULL);   // camps and temporary bridges count like buildings
        AddTemporaryBridge(Near(DIR_W), FULL + 1);
        PlaceEngineers(c.capabilities, c.rounds);
        EXPECT_EQ(VRHCReinforceAction(0, 0).CanDo(COL, ROW, false), c.available) << c.rule << c.capabilities << c.rounds;
    }
    // The camp and the temporary bridge of the last case are still on the map. That case left the
    // engineers without rounds, so they are placed again with one before the list is asked for.
    Hexes targets;
    fx.SetRule(RO_REINFORCE, 1);
    PlaceEngineers(WCF_CONSTRUCTION, 1);
    VRHCReinforceAction(0, 0).ListTargets(targets, COL, ROW);
    EXPECT_EQ(targets, (Hexes{Near(DIR_W), HERE}));
}

// ---- jam ----

TEST_F(HexActionTest, JammingNeedsTheSearchRuleAndALoadedEcm)
{
    // The ECM goes into slot 2, which is why the loop below sets ammunition[2]. This loop does not
    // call SetUp(), so the change to the weapon lasts through all the cases.
    fx.Weapon(FW_TANK).slots[2].armamentId = FA_ECM;
    struct Case {
        int searchRule;
        int ecmRounds;
        bool available;
    } cases[] = {{1, 2, true}, {0, 2, false}, {1, 0, false}};
    for (const Case& c : cases) {
        fx.SetRule(RO_SEARCH, c.searchRule);
        TroopRecord& tank = fx.PlaceTroop(0, 0, FW_TANK, COL, ROW);
        tank.ammunition[2] = static_cast<uint8_t>(c.ecmRounds);
        // The hex is off the map, yet the first case must be true: whether a troop can jam does
        // not depend on a position.
        EXPECT_EQ(VRHCJamAction(0, 0).CanDo(-1, -1, false), c.available) << c.searchRule << c.ecmRounds;
    }
}

// ---- bridge ----

TEST_F(HexActionTest, BridgeSites)
{
    // The first row is the working setup and the others change one thing in it. An enemy on the
    // river blocks the site, but an ally there or a helicopter above it does not. The troop's own
    // boat blocks it as well.
    struct Case {
        const char* name;
        std::function<void(HexActionTest&)> change;
        bool available;
    } cases[] = {
        {"a river next door", [](HexActionTest&) {}, true},
        {"two rounds", [](HexActionTest& t) { t.fx.Troop({0, 0}).ammunition[1] = 2; }, false},
        {"combat engineers", [](HexActionTest& t) { t.fx.Weapon(FW_ENGINEERS).capabilityFlags = WCF_ENGINEER; }, false},
        {"enemy on the river", [](HexActionTest& t) { t.fx.PlaceTroop(1, 0, FW_INFANTRY, COL + 1, ROW); }, false},
        {"ally on the river", [](HexActionTest& t) { t.fx.PlaceTroop(2, 0, FW_INFANTRY, COL + 1, ROW); }, true},
        {"enemy above the river", [](HexActionTest& t) { t.fx.PlaceTroop(1, 0, FW_HELICOPTER, COL + 1, ROW); }, true},
        {"a boat on the river", [](HexActionTest& t) { t.fx.PlaceTroop(0, 1, FW_TRANSPORT, COL + 1, ROW); }, false},
        {"no bridge site", [](HexActionTest& t) { t.fx.Terrain(FT_RIVER).flags &= ~TERRAIN_BRIDGE_SITE; }, false},
    };
    for (const Case& c : cases) {
        SetUp();
        fx.Cell(COL + 1, ROW).terrainId = FT_RIVER;
        // Three rounds is the least that works, since the row with two is refused.
        PlaceEngineers(WCF_CONSTRUCTION, 3);
        // Runs after the river and the engineers are in place because the changes edit exactly
        // those: ammunition, capability flags and terrain flags. Run earlier, they could be
        // overwritten.
        c.change(*this);
        EXPECT_EQ(VRHCBridgeAction(0, 0).CanDo(COL, ROW, false), c.available) << c.name;
    }
}

TEST_F(HexActionTest, BridgeSitesInDirectionOrder)
{
    // The rivers are laid in a mixed order, so the sorted result below can only come from the
    // action itself.
    for (int direction : {DIR_NE, DIR_W, DIR_SE})
        fx.Cell(Near(direction).col, Near(direction).row).terrainId = FT_RIVER;
    fx.Cell(COL, ROW).terrainId = FT_RIVER;   // its own hex is no site
    PlaceEngineers(WCF_CONSTRUCTION, 3);
    Hexes sites;
    VRHCBridgeAction bridge(0, 0);
    EXPECT_EQ(bridge.ListBridgeSites(sites, COL, ROW), 3);
    EXPECT_EQ(sites, (Hexes{Near(DIR_W), Near(DIR_SE), Near(DIR_NE)}));
    // The list walks the neighbours only, while CanBridgeHex judges whatever hex it is given. The
    // river under the engineers therefore passes here although it was not listed. The eastern
    // neighbour has no river and fails.
    EXPECT_TRUE(bridge.CanBridgeHex(COL, ROW));   // the engineers could stand on a bridge
    EXPECT_FALSE(bridge.CanBridgeHex(COL + 1, ROW));
}

TEST_F(HexActionTest, FarSideHexesLieOppositeTheBuilder)
{
    Hexes out;
    // Arguments are the builder's hex, then the site. Directions count from W = 0 to NW = 5, and
    // the far side is the builder's direction plus 2, 3 and 4. A builder to the west gives 2, 3,
    // 4, which is SE, E, NE.
    EXPECT_EQ(ListFarSideHexes(out, COL - 1, ROW, COL, ROW), 3);
    EXPECT_EQ(out, (Hexes{Near(DIR_SE), Near(DIR_E), Near(DIR_NE)}));
    out.clear();
    // From the north-west the sums are 5 + 2, 5 + 3 and 5 + 4. Taken modulo 6 they give 1, 2, 3,
    // which is SW, SE, E.
    HexPoint nw = Near(DIR_NW);
    ListFarSideHexes(out, nw.col, nw.row, COL, ROW);
    EXPECT_EQ(out, (Hexes{Near(DIR_SW), Near(DIR_SE), Near(DIR_E)}));   // the directions wrap past 5
    out.clear();
    EXPECT_EQ(ListFarSideHexes(out, COL + 2, ROW, COL, ROW), 0);   // not a neighbour
    EXPECT_EQ(ListFarSideHexes(out, COL, ROW, COL, ROW), 0);
    EXPECT_EQ(ListFarSideHexes(out, -1, -1, 0, ROW), 0);   // no from hex, a site at the west edge
    // At the east edge only the on-map ones.
    EXPECT_EQ(ListFarSideHexes(out, WIDTH - 2, ROW, WIDTH - 1, ROW), 2);
    // The builder is to the west again, so the candidates are SE, E and NE. E would be column
    // WIDTH, off the map, and is dropped without disturbing the order of the other two.
    EXPECT_EQ(out, (Hexes{{WIDTH - 1, ROW + 1}, {WIDTH - 1, ROW - 1}}));
}

TEST_F(HexActionTest, EachBridgeLinkOpensExactlyItsEntryAndExit)
{
    EXPECT_EQ(BridgeLinkTable[DIR_W][DIR_E], 2);   // from the west across to the east
    // Covers 6 entries with 3 exits each, 18 ordered pairs. Turns 2 to 4 are the same far-side
    // exits as in the test above; going straight back or out through a hex next to the entry is
    // not checked.
    for (int entry = 0; entry < HEX_DIRECTIONS; ++entry)
        for (int turn = 2; turn <= 4; ++turn) {
            int exit = (entry + turn) % HEX_DIRECTIONS;
            int link = BridgeLinkTable[entry][exit];
            // An assertion that ends the test, because link indexes LINK_MASKS on the next line
            // and must be in range first.
            ASSERT_LT(link, LINK_KINDS) << entry << exit;
            // The mask has one bit for each end. W to E gives 1 << 0 | 1 << 3 = 9, and E to W must
            // give the same mask.
            EXPECT_EQ(LINK_MASKS[link], 1 << entry | 1 << exit) << entry << exit;
        }
}

// ---- the common rule ----

TEST_F(HexActionTest, AVisibleTroopOnTheLayerBlocksEveryHexAction)
{
    // Gives each of the four actions exactly the target it needs, so on a free hex all of them are
    // available. A false answer in a later case can then only come from the occupant.
    auto build = [](HexActionTest& t) {
        t.fx.SetRule(RO_REINFORCE, 1);
        t.fx.Cell(COL, ROW).roadMask = 1 << DIR_E;                                // destroy the road
        t.AddBuilding(T_BRIDGE_BUILDING, NONE, Near(DIR_E), FULL - 1);           // repair the bridge
        t.AddBuilding(FT_CITY, OWN, Near(DIR_W), FULL);                          // reinforce the city
        t.fx.Cell(Near(DIR_SE).col, Near(DIR_SE).row).terrainId = FT_RIVER;      // bridge the river
        t.PlaceEngineers(WCF_ENGINEER | WCF_CONSTRUCTION, 3);
        t.fx.game.GetTroop(0, 0)->col = COL - 2;   // the actions are asked of the hex it moves to
        // Writing the column in the troop's record does not touch the map's entry for the hex it
        // left, so the ground layer is updated separately.
        t.fx.game.SetOccupant(COL, ROW, AL_GROUND, 0, 0);
    };
    struct Case {
        const char* name;
        std::function<void(HexActionTest&)> occupy;
        bool available;
    } cases[] = {
        {"free", [](HexActionTest&) {}, true},
        {"visible enemy", [](HexActionTest& t) { t.fx.PlaceTroop(1, 0, FW_INFANTRY, COL, ROW); }, false},
        {"own troop", [](HexActionTest& t) { t.fx.PlaceTroop(0, 1, FW_INFANTRY, COL, ROW); }, false},
        {"unseen enemy", [](HexActionTest& t) {
             // Nothing but visibility separates this case from the visible enemy: same weapon,
             // same hex, same layer. An enemy the player cannot see must not change the answer.
             t.HideEverything();
             t.fx.PlaceTroop(1, 0, FW_INFANTRY, COL, ROW);
         }, true},
        {"enemy on another layer", [](HexActionTest& t) { t.fx.PlaceTroop(1, 0, FW_HELICOPTER, COL, ROW); }, true},
    };
    for (const Case& c : cases) {
        SetUp();
        build(*this);
        // Comes after build, which writes the ground occupant of this very hex and would wipe out
        // a troop placed earlier.
        c.occupy(*this);
        EXPECT_EQ(VRHCDestroyAction(0, 0).CanDo(COL, ROW, false), c.available) << c.name;
        EXPECT_EQ(VRHCRepairAction(0, 0).CanDo(COL, ROW, false), c.available) << c.name;
        EXPECT_EQ(VRHCReinforceAction(0, 0).CanDo(COL, ROW, false), c.available) << c.name;
        EXPECT_EQ(VRHCBridgeAction(0, 0).CanDo(COL, ROW, false), c.available) << c.name;
    }
}

// ---- destroy-target searches ----

TEST_F(HexActionTest, DestroySearchReachesTheDestroyRange)
{
    // The tank's range is 2, so the city two columns east is found and the one three columns west
    // is not. With the road under the tank that makes two hits.
    AddBuilding(FT_CITY, ENEMY, {COL + 2, ROW});
    AddBuilding(FT_CITY, ENEMY, {COL - 3, ROW});
    fx.Cell(COL, ROW).roadMask = 1 << DIR_E;
    fx.PlaceTroop(0, 0, FW_TANK, COL, ROW);
    VRHCDestroyTargetSearch search(0, 0, COL, ROW, false);
    EXPECT_EQ(search.Run(), 2);
    int col = 0;
    int row = 0;
    ASSERT_TRUE(search.GetHitPos(0, col, row));
    // Hits are numbered from the centre outwards, so the road at distance 0 comes before the city
    // at distance 2.
    EXPECT_EQ((HexPoint{col, row}), HERE);
    ASSERT_TRUE(search.GetHitPos(1, col, row));
    EXPECT_EQ((HexPoint{col, row}), (HexPoint{COL + 2, ROW}));

    // No armament usable after a move: a range of 0, nothing looked at, not even the centre.
    VRHCDestroyTargetSearch afterMove(0, 0, COL, ROW, true);
    EXPECT_EQ(afterMove.Run(), 0);
}

TEST_F(HexActionTest, ArmamentDestroySearchSkipsTheNeighboursOfAnIndirectArmament)
{
    AddBuilding(FT_CITY, ENEMY, Near(DIR_W));
    AddBuilding(FT_CITY, ENEMY, Near(DIR_E));
    AddBuilding(FT_CITY, ENEMY, {COL + 2, ROW});
    fx.Cell(COL, ROW).roadMask = 1 << DIR_E;
    fx.PlaceTroop(0, 0, FW_TANK, COL, ROW);

    // The map offers targets at distances 0, 1 and 2. Direct fire reports them all, nearest first
    // and in direction order within a ring. Indirect fire drops the centre as well as the
    // neighbours, which leaves only the city two hexes away.
    struct Case {
        bool direct;
        Hexes expected;
    } cases[] = {{true, {HERE, Near(DIR_W), Near(DIR_E), {COL + 2, ROW}}}, {false, {{COL + 2, ROW}}}};
    for (const Case& c : cases) {
        // The flag is set or cleared explicitly each time, since the armament keeps its flags from
        // one case to the next.
        if (c.direct)
            fx.Armament(FA_CANNON).flags |= AF_DIRECT;
        else
            fx.Armament(FA_CANNON).flags &= ~AF_DIRECT;
        VRHCArmamentDestroySearch search(0, 0, 0, COL, ROW, false);
        search.Run();
        Hexes hits;
        int col = 0;
        int row = 0;
        // GetHitPos returns false once the index passes the last hit, and that ends the loop.
        for (int i = 0; search.GetHitPos(i, col, row); ++i)
            hits.push_back({col, row});
        EXPECT_EQ(hits, c.expected) << c.direct;

        // This search stops at its first hit, so it returns 1 however many targets are in reach.
        // The hit must be the one that heads the full list: the tank's own hex for direct fire,
        // (COL + 2, ROW) for indirect.
        VRHCFirstDestroyTargetSearch first(0, 0, 0, COL, ROW, false);
        EXPECT_EQ(first.Run(), 1) << c.direct;
        ASSERT_TRUE(first.GetHitPos(0, col, row));
        EXPECT_EQ((HexPoint{col, row}), c.expected.front()) << c.direct;
    }
}

} // namespace
