// Preparing a game for play and clearing it: countries that do not play, garrisons, the viewpoint of
// a resumed game, victory marks and counters, the outcome queries, and clearing while the turn
// thread waits in any of its hand-offs.
#include "hex_grids.h"
#include "scenario_fixture.h"
#include "thread.h"
#include <atomic>
#include <cstring>
#include <thread>

namespace {

// The tests load a ScenarioImage, often edited first, and then call PrepareForPlay, ClearGame or
// the outcome queries on the same game() object and check the tables left behind. Edits to the
// image pass through the loader, while writes to game() after the load set up what the loader
// would not produce. The last part gives the game a factory whose threads block in one chosen
// wait, so that ClearGame has to release and end them. A watchdog thread turns a hang there into a
// failed test.
class PrepareTest : public ScenarioTest {
protected:
    // A failed ASSERT leaves just this helper, not the test that called it, so after a failed load
    // the test still runs on and reports follow-up failures. The streamed load error is the one to
    // read first.
    void LoadScenario(ScenarioImage image)
    {
        ASSERT_TRUE(Load(image)) << game().GetLastLoadError();
    }
};

TEST_F(PrepareTest, ANewGameForgetsTheCountriesThatDoNotPlay)
{
    ScenarioImage image = MakeScenario();
    // Owner fields on hexes and buildings hold the country number plus one, with 0 for nobody.
    // Owner 2 is therefore country 1, the one taken out of play below.
    Hex(image, 7, 2).terrainId = ST_CAPITAL;
    Hex(image, 7, 2).buildingOwner = 2;
    SetPackedNibble(Hex(image, 6, 2).edgeKinds, 1, 2);
    LoadScenario(image);
    // Set after the load, so that PrepareForPlay meets a country whose troops, buildings and
    // territory already stand in the tables.
    game().countryTables.countries[1].control = CC_OUT_OF_PLAY;   // as the game conditions may decide
    game().PrepareForPlay();

    // The troop has to vanish from the record table and from the hex occupancy as well; one
    // without the other would leave the two contradicting each other.
    EXPECT_FALSE(game().GetTroop(1, 0)->IsUsed());
    EXPECT_EQ(game().GetTroopCount(1), 0);
    EXPECT_FALSE(game().HasOccupant(6, 2, AL_GROUND));
    EXPECT_TRUE(game().HasOccupant(2, 2, AL_GROUND));
    EXPECT_EQ(game().GetBuildingAt(6, 1)->owner, 0);
    // A capital without a country turns into a large city. The building record and the map cell
    // each keep a terrain id, so both are checked.
    const BuildingRecord& capital = *game().GetBuildingAt(7, 2);
    EXPECT_EQ(capital.owner, 0);
    EXPECT_EQ(capital.terrainId, ST_LARGE_CITY);
    // The unary plus passes the macro a promoted copy of the value instead of a reference to the
    // field itself.
    EXPECT_EQ(+(capital.durability), 50);
    EXPECT_EQ(+(capital.occupationPoints), 15);
    EXPECT_EQ(Cell(7, 2).terrainId, ST_LARGE_CITY);
    // The expected variant is worked out from the new terrain id, so changing terrainId alone
    // would not be enough.
    EXPECT_EQ(+(Cell(7, 2).variant), 100 + ST_LARGE_CITY);
    EXPECT_EQ(Cell(6, 2).territoryOwner, 0);
    EXPECT_EQ(GetPackedNibble(Cell(6, 2), 1), 0);
    EXPECT_EQ(Cell(1, 1).territoryOwner, 1);
    EXPECT_EQ(game().GetBuildingAt(1, 1)->owner, 1);

    // What every preparation sets up.
    EXPECT_EQ(game().turn.gameRunning, 1);
    EXPECT_EQ(+(game().countryTables.countries[0].capitalCol), 1);
    EXPECT_EQ(+(game().countryTables.countries[0].capitalRow), 1);
    // Both masks hold one bit per country, 1 << country, and just the bit of country 0 is expected
    // here.
    EXPECT_EQ(game().turn.state.headquartersMask, 1 << 0);
    EXPECT_EQ(game().turn.state.capitalMask, 1 << 0);
    // A list entry packs the slot above the low 16 bits and the country into them: slot 5 of
    // country 3 is 5 * 65536 + 3 = 327683.
    EXPECT_EQ(game().lists.destroyed[3][5], 5 << 16 | 3);
    EXPECT_EQ(game().lists.troops[0].size(), 100u);
    EXPECT_TRUE(game().hexBitGrid->Test(0, 0));
    for (const CountryCostCache& cache : game().countryTables.costCaches)
        EXPECT_EQ(cache.valid, 1);
}

TEST_F(PrepareTest, AGarrisonInAnEnemyBuildingIsErasedWithItsCargo)
{
    ScenarioImage image = MakeScenario();
    AddTroop(image, 1, 1, FW_TANK, 3, 1).flags |= TF_HOUSED | TF_CARRYING;
    // The link is stored on both sides. The carrier names its cargo by plain slot, here 2, while
    // carrierSlot holds the carrier's slot plus one, so the tank in slot 1 is written as 2.
    image.troops[1][1].SetCarriedTroop(0, 2);
    AddTroop(image, 1, 2, FW_INFANTRY, 3, 1).flags |= TF_BOARDED;
    image.troops[1][2].carrierSlot = 2;
    AddTroop(image, 0, 5, FW_INFANTRY, 3, 1).flags |= TF_HOUSED;
    LoadScenario(image);
    // The reference is used again after PrepareForPlay, so the building record has to stay where
    // it is during preparation.
    const BuildingRecord& city = *game().GetBuildingAt(3, 1);
    // Three troops stand on this hex, but the boarded infantry travels inside the tank and is not
    // counted in the garrison.
    ASSERT_EQ(city.CountGarrison(), 2);

    game().PrepareForPlay();
    EXPECT_FALSE(game().GetTroop(1, 1)->IsUsed());
    EXPECT_FALSE(game().GetTroop(1, 2)->IsUsed());
    EXPECT_TRUE(game().GetTroop(0, 5)->IsUsed());
    EXPECT_EQ(city.CountGarrison(), 1);
    // A garrison entry holds the country plus one, or 0 when empty. The sum accepts the remaining
    // troop in either place, 1 + 0 or 0 + 1, while a remaining troop of country 1 would give 2.
    EXPECT_EQ(city.garrison[0].country + city.garrison[1].country, 1);   // country 0's own troop stays
}

TEST_F(PrepareTest, AResumedGameIsSeenFromAPersonsCountry)
{
    // The rows fit a search that goes upwards from the stored viewpoint and wraps round: from 1
    // with persons 0 and 3 the answer is 3, from 6 with person 2 it is 2. A viewpoint that is
    // already a person's stays, and so does one in a game without persons.
    struct Case {
        int viewpoint;
        std::vector<int> persons;
        int expected;
    } cases[] = {{1, {0}, 0}, {1, {0, 3}, 3}, {6, {2}, 2}, {1, {}, 1}, {0, {0, 5}, 0}};
    for (const Case& c : cases) {
        LoadScenario(MakeScenario());
        // Every country is first made a living computer player, so that the persons of the row are
        // the only ones.
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            game().countryTables.countries[country].control = CC_COMPUTER;
            game().countryTables.countries[country].status = CS_ALIVE;
        }
        for (int person : c.persons)
            game().countryTables.countries[person].control = CC_PERSON;
        game().turn.state.turn = 3;
        game().turn.state.viewpointCountry = static_cast<int8_t>(c.viewpoint);
        game().PrepareForPlay();
        EXPECT_EQ(game().turn.state.viewpointCountry, c.expected) << c.viewpoint;
        EXPECT_TRUE(game().GetTroop(2, 0)->IsUsed());   // a resumed game keeps every troop
        EXPECT_TRUE(game().GetBuildingAt(3, 1)->supplyFlags & BSF_OWNER_LINE);   // supply lines refreshed
    }
}

TEST_F(PrepareTest, VictoryMarksFollowTheConditionsInPlay)
{
    // Both troops start with all three bits, and preparation keeps those whose condition is in
    // play. Country 0's troop condition keeps 0x05 on troops of both countries; country 1's
    // transport percentage keeps 0x02 on its own troop alone. The last row combines them for
    // country 1: 0x05 | 0x02 = 0x07.
    struct Case {
        int troopCondition;   // of country 0
        int transportPercent; // of country 1
        int buildingCondition;
        uint8_t country0Flags;
        uint8_t country1Flags;
        int placeTarget;
    } cases[] = {{0, 0, 0, 0x00, 0x00, 0}, {1, 0, 0, 0x05, 0x05, 0}, {0, 50, 1, 0x00, 0x02, 1}, {1, 50, 0, 0x05, 0x07, 0}};
    for (const Case& c : cases) {
        ScenarioImage image = MakeScenario();
        image.countries[0].victory[0] = static_cast<uint8_t>(c.buildingCondition);
        image.countries[0].victory[1] = static_cast<uint8_t>(c.troopCondition);
        image.countries[1].victory[2] = static_cast<uint8_t>(c.transportPercent);
        image.troops[0][1].conditionFlags = 0x07;
        image.troops[1][0].conditionFlags = 0x07;
        LoadScenario(image);
        game().PrepareForPlay();
        EXPECT_EQ(game().GetTroop(0, 1)->conditionFlags, c.country0Flags) << c.troopCondition << c.transportPercent;
        EXPECT_EQ(game().GetTroop(1, 0)->conditionFlags, c.country1Flags) << c.troopCondition << c.transportPercent;
        EXPECT_EQ(game().map.placeNames[0].targetFlag, c.placeTarget);
        // The counter is indexed by the country whose marked troops are to be destroyed, so one
        // marked troop of country 1 gives 1 at index 1.
        EXPECT_EQ(+(game().turn.state.destroyTargets[1]), c.country1Flags & 0x05 ? 1 : 0);
        EXPECT_EQ(game().CountConditionTroops(1), +(game().turn.state.destroyTargets[1]));
        // Transport is counted in members, not in troops, so the expected number comes from the
        // troop itself.
        EXPECT_EQ(+(game().turn.state.transportMembers[1]), c.country1Flags & 0x02 ? game().GetTroop(1, 0)->GetMemberCount() : 0);
    }
}

TEST_F(PrepareTest, ClearingEmptiesTheGameAndItsMapData)
{
    ScenarioImage image = MakeScenario();
    CarriedWeaponImage carried;
    carried.weapon = fixture.Weapon(FW_TANK);
    // The scenario brings this weapon along under an id of its own, and the lookup of 5002 after
    // ClearGame shows that it leaves with the scenario.
    carried.weapon.id = 5002;
    image.carried.weapons.push_back(carried);
    image.pictures[0] = {'B', 'M'};
    LoadScenario(image);
    game().PrepareForPlay();
    game().turnStatistics.Append(TurnStatisticsRecord{});
    game().remotePlay.mailHistoryReplay = 1;
    game().remotePlay.mailHistoryReplaySteps = 3;
    game().ClearGame();
    EXPECT_EQ(game().turn.gameRunning, 0);
    EXPECT_EQ(game().remotePlay.mailHistoryReplay, 0);
    EXPECT_EQ(game().remotePlay.mailHistoryReplaySteps, 0);
    EXPECT_EQ(game().turn.thread, nullptr);
    EXPECT_TRUE(game().map.buildings.empty() && game().map.camps.empty() && game().map.bridges.empty());
    EXPECT_EQ(game().GetPlaceNameCount(), 0);
    EXPECT_EQ(game().turnStatistics.GetCount(), 0);
    EXPECT_EQ(game().GetTroopCount(0), 0);
    EXPECT_FALSE(game().GetTroop(0, 0)->IsUsed());
    EXPECT_EQ(game().hexBitGrid, nullptr);
    EXPECT_EQ(game().visibilityGrid, nullptr);
    EXPECT_EQ(game().GetWeapon(5002), nullptr);
    EXPECT_FALSE(game().handOffs.IsReleased());

    // The state is filled again after ClearGame, so the checks below show what ClearMapData resets
    // by itself.
    game().turn.state.turn = 9;
    game().command.inProgress = 1;
    game().remotePlay.mailHistoryReplay = 1;
    game().remotePlay.mailHistoryReplaySteps = 2;
    game().ClearMapData();
    EXPECT_EQ(game().command.inProgress, 0);
    EXPECT_EQ(game().remotePlay.mailHistoryReplay, 0);
    EXPECT_EQ(game().remotePlay.mailHistoryReplaySteps, 0);
    EXPECT_EQ(game().turn.state.turn, 0);
    // Not everything goes back to zero: the phase restarts at 1, and the viewpoint becomes 8, the
    // number of the civilians rather than of a playing country.
    EXPECT_EQ(game().turn.state.phase, 1);
    EXPECT_EQ(game().turn.state.viewpointCountry, 8);
    EXPECT_TRUE(game().scenario.pictures[0].empty());
    EXPECT_EQ(game().randomPool.GetCell(), 0);
    EXPECT_EQ(game().GetCell(3, 3)->terrainId, 0);
}

TEST_F(PrepareTest, TheOutcomeIsThePlayersCountrys)
{
    LoadScenario(MakeScenario());
    CountryRecord* countries = game().countryTables.countries;
    // In this test an endState of 5 counts as a win, 0 as still open, and 120 or 150 as a loss.
    countries[0].endState = 5;
    EXPECT_EQ(game().GetPlayerCountry(), 0);
    EXPECT_TRUE(game().IsPlayerVictorious());
    EXPECT_FALSE(game().IsPlayerDefeated());
    EXPECT_TRUE(game().HasLiveHumanCountry());

    // Without a person's current country: a winner first, then an open one, then a loser.
    game().turn.state.currentCountry = 1;
    countries[2].control = CC_PERSON;
    countries[0].endState = 120;
    // Country 2 is still open and country 0 has lost, so 2 is the answer although 0 has the lower
    // number.
    countries[2].endState = 0;
    EXPECT_EQ(game().GetPlayerCountry(), 2);
    countries[2].endState = 150;
    EXPECT_EQ(game().GetPlayerCountry(), 0);
    EXPECT_TRUE(game().IsPlayerDefeated());
    EXPECT_FALSE(game().HasLiveHumanCountry());

    // A running mail game answers for this machine's country.
    game().turn.gameRunning = game().remotePlay.mailGame = 1;
    game().turn.state.localMailCountry = 1;
    EXPECT_EQ(game().GetPlayerCountry(), 1);
    // The mail flags are cleared because localMailCountry is still 1, the same answer the campaign
    // part expects; left set, they could hide a campaign rule that does not work.
    game().turn.gameRunning = game().remotePlay.mailGame = 0;

    // A campaign answers for its own country.
    game().campaign.state.inCampaign = 1;
    game().campaign.state.country = 1;
    countries[1].endState = 0;
    EXPECT_EQ(game().GetPlayerCountry(), 1);
    EXPECT_FALSE(game().IsPlayerVictorious());
    EXPECT_FALSE(game().IsPlayerDefeated());
    // Elimination is enough for a defeat here, as endState is still 0.
    countries[1].status = CS_ELIMINATED;
    EXPECT_TRUE(game().IsCampaignPlayerDefeated());
    EXPECT_TRUE(game().IsPlayerDefeated());

    game().scenario.text.bytes[ScenarioTextRecord::DEBRIEFING_FLAG] = 1;
    EXPECT_EQ(game().HasDebriefing(), 1);
}

// ---- the turn thread and its waits ----

enum WaitKind {
    // The kinds before WK_HANDED_OVER index the slots array in FakeTurnThread::Run, so their order
    // must match that array and new slot kinds must go before WK_HANDED_OVER.
    WK_ACTION,
    WK_PRODUCTION,
    WK_AI,
    WK_UI_SLOT,
    WK_PROGRESS,
    WK_MAP_REQUEST,
    WK_HANDED_OVER,     // an event handed over with a message, registered for its wait
    WK_WAITS_AGAIN,     // after its release it starts one more wait before it looks at the stop request
    WK_COUNT,
};

// A turn thread that blocks in one kind of wait until it is released and asked to stop.
class FakeTurnThread : public qfCThread {
public:
    FakeTurnThread(VRHCGame& game, WaitKind kind, HANDLE waiting) : game(game), kind(kind), waiting(waiting) {}

    void Run() override
    {
        qfCEvent** slots[] = {&game.turnEvents.actionPhase, &game.turnEvents.productionPhase, &game.turnEvents.aiWait,
                              &game.turnEvents.uiHandOff,   &game.turnEvents.progress,        &game.turnEvents.mapRequest};
        if (kind < WK_HANDED_OVER) {
            // The slot's event lives as long as this object, so a late release never finds it freed.
            *slots[kind] = &slotEvent;
            // Signalled only once the slot is filled, so the test does not start ClearGame before
            // there is an event to find. A set that comes before the wait begins is not lost,
            // because a Windows event stays signalled until a wait takes it.
            SetEvent(waiting);
            WaitForSingleObject(slotEvent.handle, INFINITE);
            *slots[kind] = nullptr;
            return;
        }
        for (int wait = 0; wait < (kind == WK_WAITS_AGAIN ? 2 : 1); ++wait) {
            // Built anew on each pass, so the second wait of WK_WAITS_AGAIN is registered only
            // after the first was released. A clear that releases the waits it finds just once
            // would hang on it.
            ScopedHandOff handOff(game.handOffs, 0);
            SetEvent(waiting);
            handOff.Wait();
        }
    }

    // The test's own way out when a clear does not return in time.
    void Rescue() { SetEvent(slotEvent.handle); }

private:
    VRHCGame& game;
    WaitKind kind;
    // Borrowed from the factory and closed by the test after the last round, so this class must
    // not close it.
    HANDLE waiting;
    qfCEvent slotEvent{0, FALSE};
};

class FakeTurnThreadFactory : public TurnThreadFactory {
public:
    qfCThread* CreateTurnThread(VRHCGame& game) override
    {
        ++created;
        last = new FakeTurnThread(game, kind, waiting);
        return last;
    }

    WaitKind kind = WK_ACTION;
    // An auto-reset event: the test's wait consumes one signal, which leaves it ready for the next
    // thread.
    HANDLE waiting = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // Atomic because the test's thread writes it in CreateTurnThread while the watchdog reads it.
    std::atomic<FakeTurnThread*> last{nullptr};
    int created = 0;
};

TEST_F(PrepareTest, EveryClearReturnsWhateverTheTurnThreadWaitsOn)
{
    LoadScenario(MakeScenario());
    FakeTurnThreadFactory factory;
    game().AttachTurnThreadFactory(&factory);
    HANDLE cleared = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::atomic<bool> finished{false};
    std::atomic<int> rescued{0};
    // A clear that hangs is ended from here, so that the test fails instead of hanging.
    std::thread watchdog([&] {
        while (!finished) {
            // The flag is looked at again after a timeout, since the test may have finished during
            // the wait. Each finished clear sets the event and so restarts the ten seconds.
            if (WaitForSingleObject(cleared, 10000) == WAIT_TIMEOUT && !finished) {
                ++rescued;
                if (FakeTurnThread* thread = factory.last)
                    thread->Rescue();
                // The watchdog does not ask which kind of wait hangs: Rescue covers the slot
                // events and ReleaseAll the registered hand-offs.
                game().handOffs.ReleaseAll();
            }
        }
    });

    for (int kind = 0; kind < WK_COUNT; ++kind) {
        factory.kind = static_cast<WaitKind>(kind);
        for (int round = 0; round < 5; ++round) {
            game().PrepareForPlay();
            ASSERT_NE(game().turn.thread, nullptr);
            ASSERT_EQ(WaitForSingleObject(factory.waiting, 10000), WAIT_OBJECT_0) << kind;
            game().PrepareForPlay();   // a second preparation finds the thread and starts none
            game().ClearGame();
            SetEvent(cleared);
            // WK_WAITS_AGAIN signals once for each of its two waits. The second signal would
            // otherwise let the next round go on before its thread is waiting.
            ResetEvent(factory.waiting);
            EXPECT_EQ(game().turn.thread, nullptr);
            EXPECT_EQ(game().turnEvents.actionPhase, nullptr);
            EXPECT_EQ(game().handOffs.GetCount(), 0u);
            // The clear emptied the game, so the next round needs a loaded scenario before it can
            // prepare again.
            LoadScenario(MakeScenario());
        }
    }
    // Set before the event, so that the watchdog sees it on waking and leaves its loop. The join
    // has to come before the handle it waits on is closed.
    finished = true;
    SetEvent(cleared);
    watchdog.join();
    CloseHandle(cleared);
    CloseHandle(factory.waiting);
    // The factory is a local object, so the game must let go of its pointer before the test
    // returns.
    game().AttachTurnThreadFactory(nullptr);
    EXPECT_EQ(rescued.load(), 0);
    // One thread per round, 8 kinds * 5 rounds = 40. A second preparation that started another
    // thread would raise the number.
    EXPECT_EQ(factory.created, WK_COUNT * 5);
}

} // namespace
