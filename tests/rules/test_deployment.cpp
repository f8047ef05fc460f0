// The campaign troop pool and its deployment step: survivors with their cargo taken in, the full
// pool, compaction, placing by hand and automatically, recalls, and the turn thread's hand-off.
#include "fake_windows.h"
#include "fixture_game.h"
#include "hex_geometry.h"
#include "hex_grids.h"
#include "main_window_services.h"
#include "rule_option.h"
#include "thread.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <thread>
#include <vector>

namespace {

// The fixture's survivors in the order the pool takes them: the carried fighter follows its carrier,
// the headquarters stays behind.
enum PoolEntry { P_INFANTRY, P_TANK, P_FIGHTER, P_TRANSPORT, P_CARRIER, P_CARRIED_FIGHTER, P_TRUCK, P_COUNT };

// Each test starts from the fixture's map with an empty campaign pool. Pool entries and troops on
// the map are the same record type, linked by index once an entry has been placed.
class DeploymentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameServices services;
        services.mainWindow = &mainWindow;
        game.AttachServices(services);
        game.visibilityGrid.reset(new VRHCVisibilityGrid(game, FIXTURE_WIDTH, FIXTURE_HEIGHT));
        game.InitCampaignPool();
    }
    TroopRecord& Pool(int index) { return game.campaign.pool[index]; }
    // Survivors stored, the map cleared and the deployment step opened.
    void OpenDeployment()
    {
        // The order matters: the survivors are read from the map, so they have to be stored before
        // it is cleared. The headquarters remains and the deployment area is laid around it.
        game.StoreCampaignSurvivors();
        ClearOwnTroopsButHeadquarters(game);
        game.BeginCampaignDeployment();
    }
    // Links are stored one higher than the index, with 0 for none, so a stored 6 gives 5 and an
    // empty place gives -1. For a pool entry the result is a pool index, for a troop on the map
    // its slot.
    int CargoIndex(const TroopRecord& carrier, int j)
    {
        int country = 0;
        return carrier.GetCarriedTroop(j, country) - 1;
    }

    FixtureGame fx;
    VRHCGame& game = fx.game;
    FakeMainWindow mainWindow;
};

} // namespace

// ---- the pool ----

TEST_F(DeploymentTest, SurvivorsEnterAsReserveWithTheirCargoLinkedByPoolIndex)
{
    ASSERT_EQ(+game.campaign.state.country, 0);
    fx.Troop(FX_TANK).flags |= TF_ACTED | TF_FOUGHT;
    fx.Troop(FX_TANK).conditionFlags = TCF_CONDITION_A;
    fx.Troop(FX_TANK).autoMoveFlag = 1;
    fx.Troop(FX_TANK).order.kind = 7;
    game.StoreCampaignSurvivors();

    ASSERT_EQ(game.GetCampaignPoolCount(), P_COUNT);
    const int weapons[P_COUNT] = {FW_INFANTRY, FW_TANK, FW_FIGHTER, FW_TRANSPORT, FW_CARRIER, FW_FIGHTER, FW_SUPPLY_TRUCK};
    std::vector<int> numbers;
    for (int index = 0; index < P_COUNT; ++index) {
        const TroopRecord& entry = Pool(index);
        EXPECT_EQ(entry.weaponId, weapons[index]) << index;
        EXPECT_EQ(entry.GetStatus(), 1000) << index;
        // An entry in reserve has no place on the map, so both coordinates are 0.
        EXPECT_EQ(entry.col + entry.row, 0) << index;
        // Must start at 0, because a placement stores the troop's map slot in this field.
        EXPECT_EQ(entry.order.kind, 0) << index;
        numbers.push_back(entry.troopNumber);
    }
    // The numbers run on in pool order, and the carried fighter takes the number after its
    // carrier's.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Pool(P_TANK).flags & (TF_ACTED | TF_FOUGHT), 0);
    EXPECT_EQ(Pool(P_TANK).conditionFlags, 0);
    EXPECT_EQ(Pool(P_TANK).autoMoveFlag, 0);
    EXPECT_EQ(CargoIndex(Pool(P_CARRIER), 0), P_CARRIED_FIGHTER);
    EXPECT_TRUE(Pool(P_CARRIER).HasFlag(TF_CARRYING));
    // Pool links use the same offset: the carrier has index 4, so its cargo holds 5.
    EXPECT_EQ(Pool(P_CARRIED_FIGHTER).carrierSlot, P_CARRIER + 1);
    EXPECT_TRUE(Pool(P_CARRIED_FIGHTER).HasFlag(TF_BOARDED));
}

// A carrier with one fighter needs two of the 1000 places. From 998 entries both fit exactly, from
// 999 only the carrier does, and from 1000 neither.
TEST_F(DeploymentTest, AFullPoolTakesNoMoreAndDropsTheCargoThatDoesNotFit)
{
    struct Case {
        int before;        // entries already in the pool
        int expectedCount;
        bool carrierKept;
        bool cargoKept;
    } cases[] = {{997, 999, true, true}, {998, 1000, true, true}, {999, 1000, true, false}, {1000, 1000, false, false}};
    for (const Case& c : cases) {
        game.InitCampaignPool();
        for (int index = 0; index < c.before; ++index) {
            Pool(index).SetStatus(1000);
            Pool(index).weaponId = FW_INFANTRY;
            Pool(index).troopNumber = static_cast<uint16_t>(index + 1);
        }
        // The entries were written directly, so the count has to be set to match before the
        // carrier is added.
        game.campaign.poolCount = c.before;
        game.AddTroopToPool(FX_CARRIER.slot);
        EXPECT_EQ(game.GetCampaignPoolCount(), c.expectedCount) << c.before;
        // With 1000 entries already there, the index used below would lie past the end of the
        // pool.
        if (c.before >= 1000)
            continue;
        // New entries go to the end, so the carrier sits at the old count and its cargo right
        // behind it.
        const TroopRecord& carrier = Pool(c.before);
        EXPECT_EQ(carrier.weaponId, FW_CARRIER) << c.before;
        EXPECT_EQ(carrier.HasFlag(TF_CARRYING), c.cargoKept) << c.before;
        EXPECT_EQ(CargoIndex(carrier, 0), c.cargoKept ? c.before + 1 : -1) << c.before;
    }
}

// A chain of transports each carrying the next: the pool takes the levels a carrier can hold below it
// and drops the one past them.
TEST_F(DeploymentTest, CargoChainsAreTakenToTheirDepthLimit)
{
    constexpr int FIRST = 20;
    // One chain exactly as deep as allowed and one a single level deeper; both must leave the same
    // number of entries.
    for (int levels : {MAX_NESTED_CARGO, MAX_NESTED_CARGO + 1}) {
        SCOPED_TRACE(levels);
        game.InitCampaignPool();
        // Builds levels + 1 troops: the first is not boarded, the last carries nothing, and each
        // one between is both boarded and carrying.
        for (int level = 0; level <= levels; ++level) {
            TroopRecord& troop = fx.PlaceTroop(0, FIRST + level, FW_TRANSPORT, 12, 6);
            if (level > 0)
                troop.flags |= TF_BOARDED;
            if (level < levels) {
                troop.flags |= TF_CARRYING;
                troop.SetCarriedTroop(0, FIRST + level + 1);
            }
        }
        game.AddTroopToPool(FIRST);
        const int kept = std::min(levels, MAX_NESTED_CARGO);
        // Asserted, not merely expected, because the lines below index the pool by this number.
        ASSERT_EQ(game.GetCampaignPoolCount(), 1 + kept);
        for (int level = 0; level < kept; ++level)
            EXPECT_EQ(CargoIndex(Pool(level), 0), level + 1) << level;
        // The deepest entry taken carries nothing in the pool.
        EXPECT_EQ(CargoIndex(Pool(kept), 0), -1);
        // For the longer chain this means that the link to the dropped troop was cut and not left
        // pointing outside the pool.
        EXPECT_FALSE(Pool(kept).HasFlag(TF_CARRYING));
    }
}

// Compaction moves entries forward, so links held as pool indices have to be rewritten, and those
// to entries that left have to be cleared.
TEST_F(DeploymentTest, CompactionKeepsTheReserveInOrderAndRelinksOrDropsCargo)
{
    game.StoreCampaignSurvivors();
    Pool(P_INFANTRY).SetStatus(1);   // placed: leaves the pool
    Pool(P_TANK).SetStatus(1);
    game.CompactTroopPool();
    // Entries 0 and 1 leave, and the other five move up by two: the carrier goes from 4 to 2 and
    // its cargo from 5 to 3.
    ASSERT_EQ(game.GetCampaignPoolCount(), P_COUNT - 2);
    EXPECT_EQ(Pool(0).weaponId, FW_FIGHTER);
    EXPECT_EQ(Pool(2).weaponId, FW_CARRIER);
    EXPECT_EQ(CargoIndex(Pool(2), 0), 3);
    // The carrier's new index 2, stored as 3.
    EXPECT_EQ(Pool(3).carrierSlot, 3);
    EXPECT_EQ(Pool(P_COUNT - 2).weaponId, 0);   // the old tail is zeroed
    EXPECT_FALSE(Pool(P_COUNT - 1).IsUsed());

    // A placed carrier leaves its reserve cargo on its own; a placed cargo leaves its carrier empty.
    Pool(2).SetStatus(1);
    game.CompactTroopPool();
    // With the carrier gone from index 2, its former cargo moves up into that place and is no
    // longer boarded.
    EXPECT_EQ(Pool(2).weaponId, FW_FIGHTER);
    EXPECT_FALSE(Pool(2).HasFlag(TF_BOARDED));
    game.StoreCampaignSurvivors();
    // Counted from the end, where the order is carrier, carried fighter, truck, so it holds
    // whatever the pool contained before this second store.
    int carrier = game.GetCampaignPoolCount() - 3;
    ASSERT_EQ(Pool(carrier).weaponId, FW_CARRIER);
    Pool(carrier + 1).SetStatus(1);
    game.CompactTroopPool();
    // Only an entry behind the carrier leaves, so the carrier keeps its index while its cargo link
    // is cleared.
    EXPECT_EQ(Pool(carrier).weaponId, FW_CARRIER);
    EXPECT_FALSE(Pool(carrier).HasFlag(TF_CARRYING));
    EXPECT_EQ(CargoIndex(Pool(carrier), 0), -1);
}

TEST_F(DeploymentTest, BrokenOrLoopingCarrierLinksAreNeverPlaced)
{
    game.StoreCampaignSurvivors();
    // The mask that the ground, air and sea layers give together, so a refusal below is due to the
    // links and not to a closed layer.
    game.deployment.layerMask = 0x3F;
    EXPECT_TRUE(game.IsPoolTroopTypeDeployable(P_CARRIED_FIGHTER));   // by its carrier's layer
    EXPECT_FALSE(game.CanDeployPoolTroop(P_CARRIED_FIGHTER));          // boarded
    EXPECT_TRUE(game.CanDeployPoolTroop(P_CARRIER));
    Pool(P_CARRIER).flags |= TF_BOARDED;
    // The fighter at 5 names the carrier at 4, which now names the fighter. Following the links
    // has to end with a refusal instead of going round.
    Pool(P_CARRIER).carrierSlot = P_CARRIED_FIGHTER + 1;   // the two carry each other
    EXPECT_FALSE(game.IsPoolTroopTypeDeployable(P_CARRIED_FIGHTER));
    // Stored 1000 is index 999, far past the seven entries in use.
    Pool(P_CARRIER).carrierSlot = 1000;                    // beyond the pool
    EXPECT_FALSE(game.IsPoolTroopTypeDeployable(P_CARRIER));
    // The first index after the entries in use, and below it a negative one; both answer false.
    EXPECT_FALSE(game.IsPoolTroopTypeDeployable(P_COUNT));
    EXPECT_FALSE(game.IsPoolTroopTypeDeployable(-1));
}

// ---- the deployment step ----

TEST_F(DeploymentTest, OpeningTheStepSetsLayersCountsViewAndAsksTheWindow)
{
    fx.SetRule(RO_LAYERED_SEARCH, 1);
    OpenDeployment();
    EXPECT_EQ(game.deployment.active, 1);
    EXPECT_EQ(game.deployment.layerMask, DEPLOY_GROUND_LAYERS | DEPLOY_AIR_LAYERS);   // own airport, enemy port
    // The country has 100 troop slots and the headquarters keeps one, which leaves 99 to place.
    EXPECT_EQ(game.deployment.allowed, 100 - 1);   // the headquarters stays
    EXPECT_EQ(game.deployment.remaining, 100 - 1);
    EXPECT_EQ(game.GetTroopCount(0), 100);
    EXPECT_EQ(game.turn.state.viewpointCountry, 0);
    // The window is asked by a message, so the test waits for it to be handled before reading what
    // arrived.
    ASSERT_TRUE(mainWindow.WaitUntilHandled(1, 5000));
    EXPECT_EQ(mainWindow.Handled()[0].message, UM_MAIN_BEGIN_DEPLOYMENT);

    // The area: eight hexes about the headquarters, each seen on every layer.
    std::vector<HexPoint> hexes;
    game.ListFlaggedHexes(hexes);
    ASSERT_FALSE(hexes.empty());
    for (HexPoint hex : hexes) {
        // The headquarters stands at column 4, row 2, the centre from which the distances in these
        // tests are measured.
        EXPECT_LE(HexDistance(hex, {4, 2}), 8);
        for (int layer = 0; layer < ALTITUDE_LAYERS; ++layer)
            EXPECT_TRUE(game.visibilityGrid->TestBit(0, hex.col, hex.row, layer));
    }
    // The edge of the area: column 12 is eight hexes away and belongs to it, column 13 is nine and
    // does not.
    EXPECT_TRUE(std::find(hexes.begin(), hexes.end(), HexPoint{12, 2}) != hexes.end());
    EXPECT_TRUE(std::find(hexes.begin(), hexes.end(), HexPoint{13, 2}) == hexes.end());

    // An allied port opens the sea layers.
    game.GetBuilding(FB_PORT)->owner = 3;
    // The layers are worked out when the step opens, so it is opened again after the port has
    // changed hands.
    game.BeginCampaignDeployment();
    EXPECT_EQ(game.deployment.layerMask, 0x3F);
}

TEST_F(DeploymentTest, AutomaticPlacementPutsGroundFirstNearestTheCommandPost)
{
    OpenDeployment();
    // Changed after the step was opened: the placement has to go by the airport's present owner,
    // not by the mask set at the opening.
    game.GetBuilding(FB_AIRPORT)->owner = 2;   // the enemy's: no air layers 1 and 2
    game.AutoDeployPoolTroops();

    for (int index : {P_FIGHTER, P_TRANSPORT, P_CARRIER, P_CARRIED_FIGHTER})
        EXPECT_EQ(Pool(index).GetStatus(), 1000) << index;
    // The distance may stay equal or grow from one placed troop to the next in pool order, but it
    // may not shrink, as nearer hexes are filled first.
    int previous = 0;
    for (int index : {P_INFANTRY, P_TANK, P_TRUCK}) {
        const TroopRecord& entry = Pool(index);
        ASSERT_EQ(entry.GetStatus(), 1) << index;
        // Once placed, the pool entry keeps the troop's map slot in order.kind, and recall finds
        // the troop through it.
        const TroopRecord& troop = *game.GetTroop(0, entry.order.kind);
        EXPECT_EQ(troop.weaponId, entry.weaponId) << index;
        EXPECT_EQ(troop.col, entry.col) << index;
        EXPECT_TRUE(game.IsOccupantOnLayer(troop.col, troop.row, AL_GROUND, 0, entry.order.kind)) << index;
        int distance = HexDistance({troop.col, troop.row}, {4, 2});
        EXPECT_GE(distance, std::max(previous, 1)) << index;   // the headquarters holds its own hex
        previous = distance;
    }
    EXPECT_EQ(HexDistance({Pool(P_INFANTRY).col, Pool(P_INFANTRY).row}, {4, 2}), 1);
    // Three placed out of 99 leaves 96; after the second run it is 95, so that run placed just one
    // more.
    EXPECT_EQ(game.deployment.remaining, 99 - 3);

    // With the airport back, a second run places the fighter and nothing twice.
    game.GetBuilding(FB_AIRPORT)->owner = 1;
    game.AutoDeployPoolTroops();
    EXPECT_EQ(Pool(P_FIGHTER).GetStatus(), 1);
    EXPECT_EQ(Pool(P_CARRIER).GetStatus(), 1000);
    EXPECT_EQ(game.deployment.remaining, 99 - 4);
}

// One placement takes two places and one recall gives both back, except when only one place was
// left.
TEST_F(DeploymentTest, ACarrierPlacedAndRecalledTakesItsCargoBothWays)
{
    OpenDeployment();
    int remaining = game.deployment.remaining;
    game.DeployPoolTroop(0, P_CARRIER, 12, 2, false);
    ASSERT_EQ(Pool(P_CARRIER).GetStatus(), 1);
    ASSERT_EQ(Pool(P_CARRIED_FIGHTER).GetStatus(), 1);
    int carrierSlot = Pool(P_CARRIER).order.kind;
    int cargoSlot = Pool(P_CARRIED_FIGHTER).order.kind;
    const TroopRecord& carrier = *game.GetTroop(0, carrierSlot);
    const TroopRecord& cargo = *game.GetTroop(0, cargoSlot);
    // On the map the link holds the cargo's troop slot and no longer its pool index.
    EXPECT_EQ(CargoIndex(carrier, 0), cargoSlot);
    EXPECT_EQ(cargo.carrierSlot, carrierSlot + 1);
    // Countries are stored one higher as well, so country 0 appears as 1.
    EXPECT_EQ(cargo.carrierCountry, 1);
    EXPECT_EQ(cargo.col, 12);
    EXPECT_EQ(game.deployment.remaining, remaining - 2);

    // Asks for a different hex, so the refusal comes from the entry's status and not from an
    // occupied hex.
    game.DeployPoolTroop(0, P_CARRIER, 12, 3, false);   // already placed: refused
    EXPECT_EQ(game.deployment.remaining, remaining - 2);

    game.RecallAllDeployedTroops();
    EXPECT_EQ(Pool(P_CARRIER).GetStatus(), 1000);
    EXPECT_EQ(Pool(P_CARRIED_FIGHTER).GetStatus(), 1000);
    EXPECT_EQ(game.deployment.remaining, remaining);
    EXPECT_FALSE(game.GetTroop(0, carrierSlot)->IsUsed());
    EXPECT_FALSE(game.GetTroop(0, cargoSlot)->IsUsed());
    EXPECT_FALSE(game.HasOccupant(12, 2, AL_SEA));

    // No room for the cargo: the carrier goes alone, and its recall counts only itself back.
    game.deployment.remaining = 1;
    game.DeployPoolTroop(0, P_CARRIER, 12, 2, false);
    EXPECT_EQ(Pool(P_CARRIED_FIGHTER).GetStatus(), 1000);
    EXPECT_FALSE(game.GetTroop(0, Pool(P_CARRIER).order.kind)->HasFlag(TF_CARRYING));
    // Gives back one place, not two: the fighter stayed in reserve and had used none.
    game.RecallDeployedTroop(P_CARRIER);
    EXPECT_EQ(game.deployment.remaining, 1);
}

// A pool entry can keep a map slot up to 255. When the first free slot is 256, the placement has
// to be refused as a whole, with no troop, no place used and no hex occupied.
TEST_F(DeploymentTest, APlacementIsRefusedWhenItsSlotDoesNotFitThePoolEntry)
{
    // Raised before the step opens so that slot 256 exists and the second row is not refused
    // merely for want of a slot.
    game.countryTables.countries[0].troopLimit = 300;
    OpenDeployment();
    struct Case {
        int firstFree;
        bool placed;
    } cases[] = {{255, true}, {256, false}};
    for (const Case& c : cases) {
        for (int slot = 0; slot < 300; ++slot) {
            TroopRecord& troop = *game.GetTroop(0, slot);
            // The headquarters is left in place in both rows; the other slots are wiped, then
            // filled again below the one meant to be the first free slot.
            if (slot != FX_HEADQUARTERS.slot)
                troop = TroopRecord{};
            if (slot < c.firstFree && slot != FX_HEADQUARTERS.slot) {
                troop.SetStatus(1);
                troop.weaponId = FW_INFANTRY;
                // Housed troops take up slots but no hexes, so the target hex stays free for the
                // tank.
                troop.flags = TF_HOUSED;   // off the map
            }
        }
        // Returns the entry to reserve, as the row before may have left it placed.
        game.ResetPoolEntry(P_TANK);
        int remaining = game.deployment.remaining;
        game.DeployPoolTroop(0, P_TANK, 3, 4, false);
        EXPECT_EQ(Pool(P_TANK).GetStatus() == 1, c.placed) << c.firstFree;
        EXPECT_EQ(game.deployment.remaining, remaining - (c.placed ? 1 : 0)) << c.firstFree;
        EXPECT_EQ(game.HasOccupant(3, 4, AL_GROUND), c.placed) << c.firstFree;
        if (!c.placed)
            continue;
        EXPECT_EQ(Pool(P_TANK).order.kind, 255);
        game.RecallDeployedTroop(P_TANK);   // the recall reaches the troop that was placed
        EXPECT_FALSE(game.GetTroop(0, 255)->IsUsed());
        // The neighbouring slot must survive, which shows that the recall did not miss by one.
        EXPECT_TRUE(game.GetTroop(0, 254)->IsUsed());
        EXPECT_FALSE(game.HasOccupant(3, 4, AL_GROUND));
    }
}

TEST_F(DeploymentTest, PlacingIntoAnOwnBuildingHousesTheTroopWhereHousingIsOn)
{
    OpenDeployment();
    // Set after the step was opened; the rule is read at each question, as switching it off again
    // below also shows.
    fx.SetRule(RO_HOUSING, 1);
    EXPECT_TRUE(game.CanHousePoolTroopAt(P_INFANTRY, 3, 3));
    EXPECT_FALSE(game.CanHousePoolTroopAt(P_INFANTRY, 8, 2));   // the enemy's city
    game.SetOccupant(2, 2, AL_GROUND, 2, 0);   // taken: the next hex of the list receives it
    EXPECT_FALSE(game.CanDeployTroopAt(P_INFANTRY, 2, 2));
    // The hexes are tried in order: the first is taken, the second is the country's own city and
    // receives the troop, so the enemy's city is not reached.
    game.DeployPoolTroopAnywhere(0, {{2, 2}, {3, 3}, {8, 2}}, P_INFANTRY);
    const TroopRecord& troop = *game.GetTroop(0, Pool(P_INFANTRY).order.kind);
    EXPECT_TRUE(troop.HasFlag(TF_HOUSED));
    EXPECT_EQ(troop.col, 3);
    // A housed troop stands in the garrison and not on the hex, which stays free for others.
    EXPECT_FALSE(game.HasOccupant(3, 3, AL_GROUND));
    EXPECT_EQ(game.GetBuilding(FB_CITY)->CountGarrison(), 1);
    game.RecallDeployedTroop(P_INFANTRY);
    // The recall has to take the troop out of the garrison too, or the city would go on counting
    // it.
    EXPECT_EQ(game.GetBuilding(FB_CITY)->CountGarrison(), 0);

    fx.SetRule(RO_HOUSING, 0);
    EXPECT_FALSE(game.CanHousePoolTroopAt(P_INFANTRY, 3, 3));
    EXPECT_FALSE(game.CanDeployTroopAt(P_CARRIER, 4, 3));    // a ship on land
    EXPECT_TRUE(game.CanDeployTroopAt(P_CARRIER, 12, 2));
    EXPECT_FALSE(game.CanDeployTroopAt(P_INFANTRY, 4, 2));   // the headquarters' layer
}

// Only the answer 1 means go; 0 and 2 both cancel. An answer given before the wait begins must be
// kept for it.
TEST_F(DeploymentTest, TheTurnThreadWaitsForTheWindowsAnswer)
{
    struct Case {
        const char* name;
        bool answerFirst;   // the window answers before the wait begins
        int flag;
        bool expected;
    } cases[] = {{"go", false, 1, true}, {"cancel", false, 0, false}, {"early go", true, 1, true},
                 {"early other", true, 2, false}};
    for (const Case& c : cases) {
        game.BeginCampaignDeployment();
        // Starts as the opposite of what is expected, so a wait that returned nothing would fail
        // the row.
        bool result = !c.expected;
        if (c.answerFirst) {
            // Runs on the test's own thread: the wait after it has to return at once, since nobody
            // is left to answer.
            game.SignalUiWaitEvent(c.flag);
            result = game.WaitForUiHandOff();
        } else {
            std::thread turnThread([&] { result = game.WaitForUiHandOff(); });
            for (;;) {
                // The guard is released at the end of each pass, which lets the turn thread take
                // the lock and set up its wait.
                std::lock_guard<std::mutex> guard(game.command.phaseLock);
                if (game.turnEvents.uiHandOff)
                    break;
            }
            game.SignalUiWaitEvent(c.flag);
            turnThread.join();
        }
        EXPECT_EQ(result, c.expected) << c.name;
        // Whatever the answer, the step is closed and the hand-off removed, so the next row can
        // open it again.
        EXPECT_EQ(game.deployment.active, 0) << c.name;
        EXPECT_EQ(game.turnEvents.uiHandOff, nullptr) << c.name;
    }

    // Clearing the game releases a wait as cancelled.
    game.BeginCampaignDeployment();
    bool result = true;
    std::thread turnThread([&] { result = game.WaitForUiHandOff(); });
    while (game.handOffs.GetCount() == 0)
        std::this_thread::yield();
    // Called only once a wait is registered; the loop above makes sure of that. The result starts
    // as true, so the false has to come from the release.
    game.handOffs.ReleaseAll();
    turnThread.join();
    // Done after the join, when the released wait has ended, to make the hand-offs usable again.
    game.handOffs.Rearm();
    EXPECT_FALSE(result);
}

TEST_F(DeploymentTest, WithoutAWindowTheStepEndsAsCancelled)
{
    // Empty services take away the window attached in SetUp, so there is nobody to ask when the
    // step opens.
    game.AttachServices(GameServices{});
    OpenDeployment();
    EXPECT_EQ(game.deployment.active, 0);
    // Called on the test's own thread, so it has to return without an answer; a real wait would
    // block here.
    EXPECT_FALSE(game.WaitForUiHandOff());
}
