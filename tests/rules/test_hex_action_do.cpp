// Carrying out the hex actions: what destroying, repairing, reinforcing, jamming and bridging change
// in the structures, the troops, the diplomacy and the history.
#include "fake_windows.h"
#include "hex_action_fixture.h"
#include "history.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace hexaction_test;

// The terrain ids that a destroyed capital and a cleared camp turn into. The tests set the
// durability and picture of these entries to see them copied to the map.
constexpr int T_RUINED_CAPITAL = 32;
constexpr int T_CLEARED_CAMP = 8;
// The weapon slot in which the engineers carry their charge; it is also the index of that charge's
// ammunition.
constexpr int DEMOLITION_SLOT = 1;

// Many tests call SetUp() again to get a fresh field for the next case. It also resets the rules,
// so a case has to set its rules after that call, and it must place its troops and buildings
// again.
class HexActionDoTest : public HexActionTest {
public:
    void SetUp() override
    {
        // The base has to build the field first. The history and the dirty and recheck flags are
        // then cleared, so whatever a test finds there was caused by its own action.
        HexActionTest::SetUp();
        fx.game.ClearHistory();
        fx.game.refresh.supplyLinesDirty = 0;
        fx.game.victory.recheckFlags = 0;
        GameServices services;
        services.mainWindow = &mainWindow;
        fx.game.AttachServices(services);
    }
    // Country 0's engineers whose demolition charge hits for 4 x power.
    TroopRecord& Demolishers(int power)
    {
        // The power belongs to the shared armament entry and not to the troop. With four members a
        // power of 1 hits for 4 and a power of 3 for 12; the 4 passed below is the number of
        // rounds.
        fx.Armament(FA_DEMOLITION).bombingPower = static_cast<uint8_t>(power);
        return PlaceEngineers(WCF_ENGINEER | WCF_CONSTRUCTION, 4);
    }
    void Destroy(HexPoint target, int armamentSlot = DEMOLITION_SLOT)
    {
        // The actor is country 0's troop in slot 0, which has to be placed before this is called.
        VRHCDestroyAction(0, 0).Do(PackHexLong(target), armamentSlot);
    }
    // Country 1's infantry housed in the building at the hex.
    TroopRecord& Garrison(int slot, HexPoint at)
    {
        TroopRecord& troop = fx.PlaceTroop(1, slot, FW_INFANTRY, at.col, at.row);
        // A housed troop is not on the map, so the ground layer that PlaceTroop filled is emptied
        // again. The flag on the troop and the entry in the building must agree. The building has
        // to exist already, since the result of the lookup is used unchecked.
        fx.game.SetOccupant(at.col, at.row, AL_GROUND, 0, 0);
        troop.flags |= TF_HOUSED;
        fx.game.GetBuildingAt(at.col, at.row)->AddToGarrison(1, slot);
        return troop;
    }
    // The troop of (code, slot) waits to enter the hex on the layer.
    void Waiting(int code, int slot, HexPoint at, int layer)
    {
        // The production count rule is on just while the troop is placed and entered as pending,
        // and is then set to 0 whatever it was before. The layer is emptied in between, so the
        // troop waits for the hex and does not hold it.
        fx.game.rules.options[RO_PRODUCTION_COUNT] = 1;
        fx.PlaceTroop(code, slot, layer == AL_HIGH ? FW_FIGHTER : FW_HELICOPTER, at.col, at.row);
        fx.game.SetOccupant(at.col, at.row, layer, 0, 0);
        // Occupant entries store the country + 1, so that 0 can mean an empty layer.
        fx.game.SetOccupantOrPending(at.col, at.row, layer, code + 1, slot);
        fx.game.rules.options[RO_PRODUCTION_COUNT] = 0;
    }
    // Returns the newest entry. If none can be read the expectation fails, but the test goes on
    // with the record as it stands.
    HistoryRecord LastHistory()
    {
        HistoryRecord record{};
        EXPECT_TRUE(fx.game.GetHistoryRecord(fx.game.GetHistoryCount() - 1, record));
        return record;
    }
    // Copies all five slots, so a comparison also covers the slot beyond a four-member troop.
    static std::vector<int> Members(const TroopRecord& troop)
    {
        return std::vector<int>(troop.members, troop.members + 5);
    }

    FakeMainWindow mainWindow;
};

} // namespace

// ---- destroy ----

TEST_F(HexActionDoTest, AHitBuildingLosesDurabilityAndItsGarrisonKeepsTheSameShare)
{
    HexPoint site = Near(DIR_E);
    AddBuilding(FT_CITY, ENEMY, site, 10);
    TroopRecord& housed = Garrison(0, site);
    TroopRecord& actor = Demolishers(1);
    // Stops the test if the charge does not hit for 4, since all the numbers below depend on it.
    ASSERT_EQ(actor.GetBombingValue(DEMOLITION_SLOT), 4);
    int rounds = actor.ammunition[DEMOLITION_SLOT];

    Destroy(site);
    const BuildingRecord& building = *fx.game.GetBuildingAt(site.col, site.row);
    EXPECT_EQ(static_cast<int>(building.durability), 6);
    EXPECT_TRUE(building.IsIntact());
    EXPECT_EQ(housed.GetTotalStrength(), 24) << "6/10 of 40";
    // The loss is taken from the back: of 10, 10, 10, 10 the last member goes and the third drops
    // to 4, which makes 24.
    EXPECT_EQ(Members(housed), (std::vector<int>{10, 10, 4, 0, 0}));
    EXPECT_EQ(actor.ammunition[DEMOLITION_SLOT], rounds - 1);
    HistoryRecord record = LastHistory();
    EXPECT_EQ(record.kind, HK_DESTROY);
    EXPECT_EQ(record.TargetTerrain(), FT_CITY);
    EXPECT_EQ(record.TargetOwner(), ENEMY);
    // A building that is damaged but still stands does not call for new supply lines.
    EXPECT_EQ(fx.game.refresh.supplyLinesDirty, 0);

    // A share that rounds to nothing removes the troop.
    housed.members[0] = 1;
    for (int member = 1; member < 4; ++member)
        housed.members[member] = 0;
    Destroy(site);   // 6 -> 2: 1 x 2 / 6 = 0
    EXPECT_FALSE(housed.IsUsed());
    // Reads through the reference taken after the first hit. An entry with country 0 is free, so
    // the removed troop has also left the garrison list.
    EXPECT_EQ(building.garrison[0].country, 0);
}

TEST_F(HexActionDoTest, ABuildingHitBeyondItsDurabilityFallsWithItsGarrisonAndTheEnemiesWaitingToEnter)
{
    // The hit of 12 is larger than the durability of 10, and the result stops at 0. The owner's
    // waiting helicopter is lost with the building, while the fighter of country 2, an ally of the
    // destroyer, goes on waiting.
    HexPoint site = Near(DIR_E);
    AddBuilding(FT_CITY, ENEMY, site, 10);
    TroopRecord& housed = Garrison(0, site);
    Waiting(1, 1, site, AL_LOW);    // the owner's helicopter
    Waiting(2, 1, site, AL_HIGH);   // an ally's fighter
    TroopRecord& actor = Demolishers(3);
    ASSERT_EQ(actor.GetBombingValue(DEMOLITION_SLOT), 12);

    Destroy(site);
    const BuildingRecord& building = *fx.game.GetBuildingAt(site.col, site.row);
    EXPECT_EQ(static_cast<int>(building.durability), 0);
    EXPECT_FALSE(building.IsIntact());
    EXPECT_FALSE(housed.IsUsed());
    EXPECT_EQ(building.garrison[0].country, 0);
    TroopRef waiting{};
    EXPECT_FALSE(fx.game.GetPendingOccupant(site.col, site.row, AL_LOW, waiting));
    EXPECT_FALSE(fx.game.GetTroop(1, 1)->IsUsed());
    EXPECT_TRUE(fx.game.GetPendingOccupant(site.col, site.row, AL_HIGH, waiting));
    EXPECT_TRUE(fx.game.GetTroop(2, 1)->IsUsed());
    // The fall of a building, unlike mere damage, marks the supply lines for recomputing.
    EXPECT_EQ(fx.game.refresh.supplyLinesDirty, 1);
    EXPECT_EQ(static_cast<int>(building.owner), ENEMY) << "rule 24 off";

    // Rule 24 leaves a fallen building to nobody.
    SetUp();
    fx.SetRule(RO_DESTROYED_BUILDING_OWNER, 1);
    AddBuilding(FT_CITY, ENEMY, site, 10);
    Demolishers(3);
    Destroy(site);
    EXPECT_EQ(static_cast<int>(fx.game.GetBuildingAt(site.col, site.row)->owner), NONE);
}

TEST_F(HexActionDoTest, DestroyingBreaksTheAlliancesOrPactItOffends)
{
    struct Case {
        const char* name;
        int owner;
        bool pact;
        bool missile;
        bool allianceKept;
        bool pactKept;
    } cases[] = {
        {"ally's building", ALLY, false, false, false, true},
        {"pact partner's building", ENEMY, true, false, true, false},
        {"enemy's building", ENEMY, false, false, true, true},
        {"missile under rule 16", ALLY, false, true, true, true},
    };
    for (const Case& c : cases) {
        SetUp();
        // This lets country 0 hit an ally's building in the first place.
        fx.SetRule(RO_ATTACK_ALLIES, 1);
        fx.SetRule(RO_MISSILE_PHASE, 1);
        // The alliance is entered on both sides, and each mask also holds the country's own bit: 1
        // << 0 | 1 << 2 for both members. The pact masks below are mutual too, but name the
        // partner alone.
        fx.game.countryTables.countries[0].allianceMask = 1 << 0 | 1 << 2;
        fx.game.countryTables.countries[2].allianceMask = 1 << 0 | 1 << 2;
        fx.game.countryTables.countries[0].pactMask = c.pact ? 1 << 1 : 0;
        fx.game.countryTables.countries[1].pactMask = c.pact ? 1 << 0 : 0;
        HexPoint site = Near(DIR_E);
        AddBuilding(FT_CITY, c.owner, site, 20);
        if (c.missile) {
            fx.Armament(FA_WARHEAD).bombingPower = 1;
            // Missiles are addressed by codes of their own from MISSILE_CODE_BASE, so the action
            // is created with that code and not with the country number.
            fx.PlaceTroop(MISSILE_CODE_BASE, 0, FW_MISSILE, COL, ROW);
            VRHCDestroyAction(MISSILE_CODE_BASE, 0).Do(PackHexLong(site), 0);
        } else {
            Demolishers(1);
            Destroy(site);
        }
        // Proves that the hit took place; otherwise an unbroken alliance would show nothing. With
        // a durability of 20 the building survives a hit of 4, so the damage alone is what breaks
        // the treaty.
        ASSERT_LT(fx.game.GetBuildingAt(site.col, site.row)->durability, 20) << c.name;
        EXPECT_EQ(fx.game.IsAllied(0, 2), c.allianceKept) << c.name;
        // The pactKept column matters just in the row that has a pact; the others expect none.
        EXPECT_EQ(fx.game.HasNonAggressionPact(0, 1), c.pact && c.pactKept) << c.name;
    }
}

TEST_F(HexActionDoTest, ADestroyedCapitalBecomesRuinsOfTheDestroyerOrOfNobody)
{
    // These terrain values are set once and must outlast the SetUp() in each round, which is why
    // the rows can still expect 77 and 3.
    fx.Terrain(T_RUINED_CAPITAL).durability = 5;
    fx.Terrain(T_RUINED_CAPITAL).occupationPoints = 3;
    fx.Terrain(T_RUINED_CAPITAL).picture = 77;
    struct Case {
        int capitalCapture;
        int owner;
    } cases[] = {{0, OWN}, {1, NONE}};
    for (const Case& c : cases) {
        SetUp();
        fx.SetRule(RO_CAPITAL_DESTRUCTION, 1);
        fx.SetRule(RO_CAPITAL_CAPTURE_BUILDINGS, c.capitalCapture);
        HexPoint site = Near(DIR_E);
        // The 9 differs from the ruins' 3 on purpose, so the check shows that the points are taken
        // over from the new terrain.
        AddBuilding(T_CAPITAL, ENEMY, site, 10).occupationPoints = 9;
        Demolishers(3);
        Destroy(site);
        const BuildingRecord& building = *fx.game.GetBuildingAt(site.col, site.row);
        EXPECT_EQ(static_cast<int>(building.terrainId), T_RUINED_CAPITAL);
        // The terrain is kept in the building record and in the map cell, and both have to change
        // together.
        EXPECT_EQ(static_cast<int>(fx.Cell(site.col, site.row).terrainId), T_RUINED_CAPITAL);
        EXPECT_EQ(static_cast<int>(fx.Cell(site.col, site.row).variant), 77);
        EXPECT_EQ(static_cast<int>(building.occupationPoints), 3);
        EXPECT_EQ(static_cast<int>(building.owner), c.owner) << c.capitalCapture;
        // Losing a capital can decide the game, so the victory check must be asked for again.
        EXPECT_TRUE(fx.game.victory.recheckFlags & VRF_CAPITAL);
    }
    // Without rule 34 the capital cannot be hit at all.
    SetUp();
    HexPoint site = Near(DIR_E);
    AddBuilding(T_CAPITAL, ENEMY, site, 10);
    Demolishers(3);
    Destroy(site);
    EXPECT_EQ(static_cast<int>(fx.game.GetBuildingAt(site.col, site.row)->durability), 10);
    // A refused action leaves no history entry, so the player's record shows no attack.
    EXPECT_EQ(fx.game.GetHistoryCount(), 0);
}

TEST_F(HexActionDoTest, AFallingDamKillsTheGroundTroopOnItButTheActorOnlyLosesItsMembers)
{
    HexPoint site = Near(DIR_E);
    AddBuilding(T_DAM, ENEMY, site, 10);
    TroopRecord& standing = fx.PlaceTroop(1, 0, FW_TANK, site.col, site.row);
    Demolishers(3);
    Destroy(site);
    EXPECT_FALSE(standing.IsUsed());
    EXPECT_FALSE(fx.game.HasOccupant(site.col, site.row, AL_GROUND));

    SetUp();
    // Here the engineers stand on the dam they blow up. They end with no members but keep their
    // record and their place on the map, so code running after the action can meet a troop in use
    // with a member count of 0.
    AddBuilding(T_DAM, ENEMY, HERE, 10);
    TroopRecord& actor = Demolishers(3);
    Destroy(HERE);
    EXPECT_TRUE(actor.IsUsed());
    EXPECT_EQ(actor.GetMemberCount(), 0);
    EXPECT_TRUE(fx.game.IsOccupantOnLayer(COL, ROW, AL_GROUND, 0, 0));
}

TEST_F(HexActionDoTest, ADestroyedTemporaryBridgeGivesBackTheHexItCovered)
{
    HexPoint site = Near(DIR_E);
    MapCellRecord& cell = fx.Cell(site.col, site.row);
    cell.terrainId = FT_RIVER;
    // The variant and overlay are wider than what a bridge saves. Just their low bytes come back,
    // so 0x1234 returns as 0x34 and 0x0140 as 0x40.
    cell.variant = 0x1234;
    cell.overlay = 0x0140;   // no overlay terrain, a low byte to keep
    TroopRecord& builder = PlaceEngineers(WCF_CONSTRUCTION, 4);
    VRHCBridgeAction(0, 0).Do(PackHexLong(site), PackHexLong(StepHex(site.col, site.row, DIR_E)));
    ASSERT_EQ(fx.game.map.bridges.size(), 1u);
    EXPECT_EQ(static_cast<int>(cell.terrainId), TERRAIN_ID_BRIDGE);
    EXPECT_EQ(static_cast<int>(cell.overlay), 0);
    // A bridge costs three of the four rounds. The last round is left for blowing it up.
    EXPECT_EQ(builder.GetEngineeringAmmo(), 1);
    EXPECT_EQ(LastHistory().kind, HK_BRIDGE_BUILT);
    // A road laid across the bridge must vanish with it, since the river underneath had none.
    cell.roadMask = 1 << DIR_E;

    // An enemy tank crosses; the bridge is blown under it.
    TroopRecord& crossing = fx.PlaceTroop(1, 0, FW_TANK, site.col, site.row);
    // The power is raised directly rather than through Demolishers(), which would place the
    // engineers anew. Four members at 10 hit for 40.
    fx.Armament(FA_DEMOLITION).bombingPower = 10;
    Destroy(site);
    EXPECT_TRUE(fx.game.map.bridges.empty());
    EXPECT_EQ(static_cast<int>(cell.terrainId), FT_RIVER);
    EXPECT_EQ(static_cast<int>(cell.variant), 0x34);
    EXPECT_EQ(static_cast<int>(cell.overlay), 0x40);
    EXPECT_EQ(static_cast<int>(cell.roadMask), 0);
    // With the river back under it, the tank is lost together with the bridge.
    EXPECT_FALSE(crossing.IsUsed());
    EXPECT_EQ(fx.game.refresh.supplyLinesDirty, 1);
}

TEST_F(HexActionDoTest, AFieldCampIsWornDownThenCleared)
{
    fx.Terrain(T_CLEARED_CAMP).picture = 55;
    HexPoint site = Near(DIR_E);
    AddCamp(site, 10);
    Demolishers(1);
    Destroy(site);
    // A hit of 4 against 10 leaves the camp in the list with 6. Stops the test if the entry is
    // missing, because the next line indexes it.
    ASSERT_EQ(fx.game.map.camps.size(), 1u);
    EXPECT_EQ(static_cast<int>(fx.game.map.camps[0].durability), 6);
    EXPECT_EQ(static_cast<int>(fx.Cell(site.col, site.row).terrainId), T_CAMP);

    fx.Armament(FA_DEMOLITION).bombingPower = 2;   // 8 against 6
    Destroy(site);
    EXPECT_TRUE(fx.game.map.camps.empty());
    // The list entry and the cell must change together: the camp is removed, and the hex takes the
    // cleared terrain and its picture.
    EXPECT_EQ(static_cast<int>(fx.Cell(site.col, site.row).terrainId), T_CLEARED_CAMP);
    EXPECT_EQ(static_cast<int>(fx.Cell(site.col, site.row).variant), 55);
    HistoryRecord record = LastHistory();
    EXPECT_EQ(record.kind, HK_DESTROY);
}

TEST_F(HexActionDoTest, ADestroyedRoadTakesItsMinesAndTheTroopItCarried)
{
    HexPoint site = Near(DIR_E);
    MapCellRecord& cell = fx.Cell(site.col, site.row);
    cell.roadMask = 1 << DIR_W;
    cell.overlay = FT_RIVER;
    // A move cost of 0 means the tank cannot enter the river. It stands there thanks to the road,
    // so losing the road removes it.
    fx.Terrain(FT_RIVER).moveCost[FM_CATERPILLAR] = 0;
    cell.mineKind = 1;
    cell.mineCount = 3;
    TroopRecord& tank = fx.PlaceTroop(1, 0, FW_TANK, site.col, site.row);
    TroopRecord& actor = Demolishers(1);
    int rounds = actor.ammunition[DEMOLITION_SLOT];
    Destroy(site);
    EXPECT_EQ(static_cast<int>(cell.roadMask), 0);
    EXPECT_FALSE(tank.IsUsed()) << "the river stops it now";
    // The mines go with the road, in the same single hit that uses up one round.
    EXPECT_EQ(static_cast<int>(cell.mineCount), 0);
    EXPECT_EQ(actor.ammunition[DEMOLITION_SLOT], rounds - 1);
    EXPECT_EQ(fx.game.refresh.supplyLinesDirty, 1);
}

TEST_F(HexActionDoTest, NoticesFollowTheSettingsAndTheWindow)
{
    // The notice needs both the dialog setting and a window that is shown normally. The animation
    // setting adds an explosion call before the notice and another after it, but without the
    // notice there is no animation either.
    struct Case {
        int showBuildDialog;
        bool shownNormally;
        int bombAnimation;
        std::vector<std::string> mapCalls;
    } cases[] = {
        {1, true, 1, {"AnimateExplosionAtHex(5,2,0,0)", "RunBuildingNotice(0)", "AnimateExplosionAtHex(5,2,0,1)"}},
        {1, true, 0, {"RunBuildingNotice(0)"}},
        {1, false, 1, {}},
        {0, true, 1, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        mainWindow.shownNormally = c.shownNormally;
        fx.game.settings.showBuildDialog = static_cast<uint8_t>(c.showBuildDialog);
        fx.game.settings.mapOnBombAnim = static_cast<uint8_t>(c.bombAnimation);
        fx.game.settings.playSe = 0;
        fx.game.settings.levelEffect = 0;
        HexPoint site = Near(DIR_E);
        AddBuilding(FT_CITY, ENEMY, site, 10);
        // A new window is attached for each row so that its list holds the calls of this one
        // destruction.
        FakeMainWindow fresh;
        GameServices services;
        services.mainWindow = &fresh;
        fresh.shownNormally = c.shownNormally;
        fx.game.AttachServices(services);
        Demolishers(3);
        Destroy(site);
        EXPECT_EQ(fresh.mapWindow.Calls(), c.mapCalls) << c.showBuildDialog << c.shownNormally << c.bombAnimation;
        // The window made in this round is about to go out of scope, so the game must stop
        // pointing at it first.
        fx.game.AttachServices(GameServices{});
    }
}

// ---- repair and reinforce ----

TEST_F(HexActionDoTest, RepairingToFullDurabilityRestoresADestroyedBuildingsIncome)
{
    // The engineers add 4 x 10 = 40, cut to the full 30. The infantry adds 10: from 0 that gives
    // 10, which is not enough to restore the building, and from 25 it gives 35, cut to 30.
    struct Case {
        int weaponId;
        int durability;
        int after;
        bool intact;
    } cases[] = {
        {FW_ENGINEERS, 0, FULL, true},   // 4 members x 10 reach the full 30
        {FW_INFANTRY, 0, 10, false},      // ten strength steps
        {FW_INFANTRY, 25, FULL, true},
    };
    for (const Case& c : cases) {
        SetUp();
        HexPoint site = Near(DIR_E);
        BuildingRecord& building = AddBuilding(T_BRIDGE_BUILDING, OWN, site, c.durability);
        // The destroyed mark is set apart from the durability. It goes away once the full value is
        // reached, so a building at 10 still counts as destroyed.
        building.destroyed = 1;
        fx.PlaceTroop(0, 0, c.weaponId, COL, ROW);
        VRHCRepairAction(0, 0).Do(site.col, site.row);
        const BuildingRecord& after = *fx.game.GetBuildingAt(site.col, site.row);
        EXPECT_EQ(static_cast<int>(after.durability), c.after) << c.weaponId << " " << c.durability;
        EXPECT_EQ(after.IsIntact(), c.intact) << c.weaponId << " " << c.durability;
        // Supply lines change when the building is restored and not with each partial repair,
        // although both are booked as HK_RESTORE.
        EXPECT_EQ(fx.game.refresh.supplyLinesDirty, c.intact ? 1 : 0);
        EXPECT_EQ(LastHistory().kind, HK_RESTORE);
    }
}

TEST_F(HexActionDoTest, ReinforcingStopsAtTheMaximumAndUsesARound)
{
    HexPoint site = Near(DIR_W);
    AddBuilding(FT_CITY, OWN, site, FULL);
    TroopRecord& actor = PlaceEngineers(WCF_CONSTRUCTION, 2);   // 4 members x 5 = 20 over the full 30
    VRHCReinforceAction(0, 0).Do(site.col, site.row);
    EXPECT_EQ(static_cast<int>(fx.game.GetBuildingAt(site.col, site.row)->durability), MAXIMUM);
    // The round is spent in full even though part of the gain was cut off at the maximum.
    EXPECT_EQ(actor.GetEngineeringAmmo(), 1);

    // A temporary bridge is raised the same way; open ground ends the action without a round.
    HexPoint bridge = Near(DIR_E);
    AddTemporaryBridge(bridge, FULL);
    VRHCReinforceAction(0, 0).Do(bridge.col, bridge.row);
    EXPECT_EQ(static_cast<int>(fx.game.map.bridges[0].durability), MAXIMUM);
    EXPECT_EQ(actor.GetEngineeringAmmo(), 0);
    // The engineers get one round back, so the check can tell an action that ended early from one
    // that had nothing left to spend.
    actor.ammunition[DEMOLITION_SLOT] = 1;
    int entries = fx.game.GetHistoryCount();
    VRHCReinforceAction(0, 0).Do(Near(DIR_SE).col, Near(DIR_SE).row);
    EXPECT_EQ(actor.GetEngineeringAmmo(), 1);
    EXPECT_EQ(fx.game.GetHistoryCount(), entries);
}

// One member short of the maximum: the engineers' five per member shows in full.
TEST_F(HexActionDoTest, AReinforcementBelowTheMaximumAddsFivePerMember)
{
    struct Case {
        int members;
        int after;
    } cases[] = {{1, FULL + 5}, {2, FULL + 10}, {3, MAXIMUM}};
    for (const Case& c : cases) {
        SetUp();
        HexPoint site = Near(DIR_W);
        AddBuilding(FT_CITY, OWN, site, FULL);
        TroopRecord& actor = PlaceEngineers(WCF_CONSTRUCTION, 2);
        // Emptying the slots from the back leaves exactly the number of members in the row: one
        // adds 5, two add 10, and the 15 of three is stopped at the maximum.
        for (int member = c.members; member < TROOP_MEMBERS; ++member)
            actor.members[member] = 0;
        VRHCReinforceAction(0, 0).Do(site.col, site.row);
        EXPECT_EQ(static_cast<int>(fx.game.GetBuildingAt(site.col, site.row)->durability), c.after) << c.members;
    }
}

// ---- jam ----

TEST_F(HexActionDoTest, JammingBlindsEveryEnemyButThoseUnderWaterAndMissiles)
{
    fx.SetRule(RO_SEARCH, 1);
    // The tank gets the jammer in its third slot, with a range of 2. The targets are then placed
    // at distance 2, just inside, and at distance 3, just outside.
    fx.Weapon(FW_TANK).slots[2].armamentId = FA_ECM;
    fx.Armament(FA_ECM).range = 2;
    TroopRecord& jammer = fx.PlaceTroop(0, 0, FW_TANK, COL, ROW);
    jammer.ammunition[2] = 2;
    TroopRecord& tank = fx.PlaceTroop(1, 0, FW_TANK, COL + 2, ROW);
    TroopRecord& fighter = fx.PlaceTroop(1, 1, FW_FIGHTER, COL + 1, ROW);
    TroopRecord& submarine = fx.PlaceTroop(1, 2, FW_SUBMARINE, COL - 1, ROW);
    TroopRecord& missile = fx.PlaceTroop(MISSILE_CODE_BASE + 1, 0, FW_MISSILE, COL, ROW + 1);
    TroopRecord& distant = fx.PlaceTroop(1, 3, FW_TANK, COL + 3, ROW);
    TroopRecord& ally = fx.PlaceTroop(2, 0, FW_TANK, COL - 1, ROW + 1);

    VRHCJamAction(0, 0).Do(0, 0);
    // The mask has one bit per jamming country. Country 0 is bit 0, hence 0x01 for each enemy that
    // was hit.
    EXPECT_EQ(tank.jammedByMask, 0x01);
    EXPECT_EQ(fighter.jammedByMask, 0x01);
    EXPECT_EQ(submarine.jammedByMask, 0);
    EXPECT_EQ(missile.jammedByMask, 0);
    EXPECT_EQ(distant.jammedByMask, 0) << "beyond the range";
    EXPECT_EQ(ally.jammedByMask, 0);
    // One round pays for the whole jam, however many troops it reaches.
    EXPECT_EQ(jammer.ammunition[2], 1);
    EXPECT_EQ(LastHistory().kind, HK_JAMMING);
}

// ---- bridge ----

TEST_F(HexActionDoTest, ABridgeLinksTheBuildersSideToTheFarSide)
{
    // The link is stored as the variant of the bridge hex. The last row asks for an exit that is
    // not across from the builder, and it ends up with the same link 2 as the straight line from
    // west to east.
    struct Case {
        int entry;   // direction from the site to the builder
        int exit;    // direction from the site to the far side
        int link;
    } cases[] = {
        {DIR_W, DIR_E, 2},    // from the west across to the east
        {DIR_W, DIR_SE, 8},
        {DIR_W, DIR_NE, 4},
        {DIR_SW, DIR_NE, 0},
        {DIR_W, DIR_SW, 2},   // not across: the straight exit
    };
    HexPoint site{COL, ROW + 2};
    for (const Case& c : cases) {
        SetUp();
        fx.Cell(site.col, site.row).terrainId = FT_RIVER;
        HexPoint builder = StepHex(site.col, site.row, c.entry);
        fx.Weapon(FW_ENGINEERS).capabilityFlags = WCF_CONSTRUCTION;
        // Three rounds are exactly the price of one bridge.
        fx.PlaceTroop(0, 0, FW_ENGINEERS, builder.col, builder.row).ammunition[DEMOLITION_SLOT] = 3;
        VRHCBridgeAction(0, 0).Do(PackHexLong(site), PackHexLong(StepHex(site.col, site.row, c.exit)));
        EXPECT_EQ(static_cast<int>(fx.Cell(site.col, site.row).variant), c.link) << c.entry << "->" << c.exit;
    }
    // A site that can no longer be bridged is left alone.
    SetUp();
    PlaceEngineers(WCF_CONSTRUCTION, 3);
    // After SetUp() the neighbouring hex is open ground and no river. Nothing may be built, and
    // the three rounds must remain.
    VRHCBridgeAction(0, 0).Do(PackHexLong(Near(DIR_E)), PackHexLong(StepHex(COL + 1, ROW, DIR_E)));
    EXPECT_TRUE(fx.game.map.bridges.empty());
    EXPECT_EQ(fx.game.GetTroop(0, 0)->GetEngineeringAmmo(), 3);
}
