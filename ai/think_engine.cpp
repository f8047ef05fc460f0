// VRHCThinkEngine: the troop order, the script pass with its pacing, the deferred pass, the building
// missile pass and the exit check.
#include "think_engine.h"
#include "think_action.h"
#include "think_action_factory.h"
#include "think_orders.h"
#include "think_reach.h"
#include "think_script.h"
#include "think_terms.h"
#include "plan_stages.h"
#include "ai_search_engineering.h"
#include "ai_search_missiles.h"
#include "game.h"
#include "ini.h"
#include "move_range.h"

// Plays one country's computer turn. The troops are sorted once, then each script row is offered
// to the troops it selects, and each of them tries the row's action codes until one reports it
// finished. Actions share the run state, whose deferred list is worked through after the last row;
// the country's buildings fire last. Reach maps and the fuel return state are built afresh for
// each troop, as earlier moves change what it can reach. The turn ends early only by an exception,
// thrown from the exit check or as soon as an action ends the game.
std::atomic<uint8_t> thinkClickSeen{0};

namespace {

// Milliseconds slept once an action finishes its troop; that way out of the code loop skips Pace.
// A pacing time of 0 or less drops this pause too.
constexpr DWORD FINISHED_TROOP_PAUSE = 50;

bool IsCountryInPlay(const CountryRecord& record)
{
    return record.control != CC_OUT_OF_PLAY && record.status == CS_ALIVE;
}

} // namespace

ThinkPacing ThinkPacing::FromSettings()
{
    ThinkPacing pacing;
    pacing.interval = qfCIniEntry(INI_ENVIRONMENT, "SleepInterval").ReadInt(50);
    pacing.time = qfCIniEntry(INI_ENVIRONMENT, "SleepTime").ReadInt(100);
    return pacing;
}

// The list is a snapshot of slots taken before the first row, so RunRow fetches and tests every
// troop again when its turn comes.
std::vector<SortValueEntry> BuildThinkTroopOrder(VRHCGame& game, int country)
{
    std::vector<SortValueEntry> order;
    for (int slot = 0; slot < game.GetTroopCount(country); ++slot) {
        TroopRecord* troop = game.GetTroop(country, slot);
        const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
        if (!troop || !IsTroopActive(*troop) || troop->HasFlag(TF_ACTED))
            continue;
        // A deferral mark left standing would make IsScriptable turn the troop away in every row.
        troop->flags &= static_cast<uint16_t>(~TF_DEFERRED);
        int type = weapon ? weapon->weaponType : 0;
        // Within a type the stronger troop goes first: type 3 with 10 steps gives 300, with 4
        // steps 306. A missing weapon counts as type 0, where 12 steps would give -2, a huge
        // number once unsigned.
        int key = type * 100 - troop->GetStrengthSteps() + 10;
        order.push_back({static_cast<uint16_t>(slot), static_cast<uint32_t>(key)});
    }
    SortValueEntries(order, LessBySortValue);
    return order;
}

// With checkPact off, a pact partner's building is acceptable; with it on, neither that building
// nor an unowned one standing in a partner's land is. Without a pact, an owned building must
// belong to an enemy.
bool IsAcceptableMissileTarget(const VRHCGame& game, int buildingPlusOne, int country, bool checkPact)
{
    if (buildingPlusOne <= 0)
        return true;
    // A number past the end of the list is treated like an empty hex and never used as an index.
    if (buildingPlusOne > static_cast<int>(game.map.buildings.size()))
        return true;
    const BuildingRecord* building = &game.map.buildings[static_cast<size_t>(buildingPlusOne - 1)];
    if (building->owner != 0) {
        int owner = building->owner - 1;
        if (!game.HasNonAggressionPact(owner, country))
            return game.IsEnemy(owner, country);
        return !checkPact;
    }
    return !(checkPact && game.IsTerritoryOfPactPartner(country, building->col, building->row));
}

bool IsPactKeepingHit(const VRHCGame& game, int country, int col, int row)
{
    // The land test is needed for hexes without a building, which the building test accepts.
    return !game.IsTerritoryOfPactPartner(country, col, row) &&
           IsAcceptableMissileTarget(game, game.GetBuildingIndexAt(col, row) + 1, country, true);
}

VRHCThinkEngine::VRHCThinkEngine(VRHCGame& game, int country, int stance, volatile BYTE* stopRequest)
    : VRHCThinkEngine(game, country, stance, stopRequest, ThinkPacing::FromSettings())
{
}

// A country number of COUNTRY_COUNT or more gets no script rows, so nothing is deferred either,
// and Run skips its building pass.
VRHCThinkEngine::VRHCThinkEngine(VRHCGame& game, int country, int stance, volatile BYTE* stopRequest,
                                 const ThinkPacing& pacing)
    : pacing(pacing), game(game), country(country), stance(stance), stopRequest(stopRequest),
      rowCount(country < COUNTRY_COUNT ? THINK_SCRIPT_ROWS : 0)
{
}

void VRHCThinkLauncher::Run()
{
    VRHCThinkEngine engine(game, country, stance, stopRequest, pacing);
    engine.Run();
}

bool VRHCThinkEngine::IsScriptable(const TroopRecord& troop) const
{
    return IsTroopActive(troop) && !troop.HasFlag(TF_ACTED | TF_DEFERRED);
}

void VRHCThinkEngine::Run()
{
    // Cleared here as well as at the end of the deferred pass, because an exception can leave
    // records behind.
    runState.deferred.clear();
    const std::vector<SortValueEntry> order = BuildThinkTroopOrder(game, country);
    for (int row = 0; row < rowCount; ++row)
        RunRow(row, order);
    RunDeferredPass();
    if (country < COUNTRY_COUNT)
        RunBuildingPass();
}

void VRHCThinkEngine::RunRow(int row, const std::vector<SortValueEntry>& order)
{
    const ThinkScriptRow& script = ThinkScriptTable[row];
    // The group stage plans for the whole country, so it runs once and the row's codes are not
    // read.
    if (script.selector == SEL_GROUP_STAGE) {
        RunCaptureGroupStage(game, country, stance);
        return;
    }
    for (const SortValueEntry& entry : order) {
        const TroopRecord* troop = game.GetTroop(country, entry.key);
        if (troop && IsScriptable(*troop) && TroopMatchesSelector(game, *troop, script.selector))
            RunTroop(row, entry.key);
    }
}

// The first kind of return found wins: a refuelling building, then a carrier that can take the
// troop and has supply ammunition, then a supplier. Only places inside the given fuel range count.
int VRHCThinkEngine::CheckFuelReturn(int slot, const VRHCMoveRange& fuelReach)
{
    const TroopRecord* troop = game.GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    if (!weapon || weapon->layer > 2)
        return FRS_NONE;
    const int domain = GetWeaponDomainClass(*weapon);
    for (const BuildingRecord& building : game.map.buildings)
        if (fuelReach.GetReachCost(building.col, building.row, -1) >= 0 && building.CanRefuel(country, domain))
            return FRS_BUILDING;
    // A supplier is only remembered, since a carrier later in the list still takes precedence.
    bool supplier = false;
    for (int other = 0; other < game.GetTroopCount(country); ++other) {
        const TroopRecord* partner = game.GetTroop(country, other);
        if (other == slot || !partner || !IsTroopActive(*partner) ||
            fuelReach.GetReachCost(partner->col, partner->row, -1) < 0)
            continue;
        if (partner->CanCarryTroopClass(country, slot) && partner->GetSupplyAmmo() > 0)
            return FRS_CARRIER;
        supplier = supplier || partner->CanSupplyTroop(country, slot, troop->col, troop->row);
    }
    return supplier ? FRS_SUPPLIER : FRS_NONE;
}

void VRHCThinkEngine::RunTroop(int row, int slot)
{
    // Whichever of its actions runs first.
    ClearOrderOfGonePartner(game, country, slot);
    // Built once for the row: all codes tried for this troop share these maps and the fuel state
    // worked out from them.
    ThinkReachSet reach;
    reach.Build(country, slot);
    runState.fuelReturnState = CheckFuelReturn(slot, *reach.Maps().fuel);
    for (int16_t code : ThinkScriptTable[row].codes) {
        if (code == 0)
            continue;
        bool finished = false;
        // A code for which no action is created is passed over: it leaves the troop unfinished and
        // is not counted.
        if (std::unique_ptr<VRHCThinkAction> action = CreateThinkAction(game, code, country, slot, stance)) {
            action->SetReachMaps(reach.Maps());
            action->SetRunState(&runState);
            finished = action->Run();
            ++actionCount;
        }
        // Tested before the next code is tried, as CheckExit does not look at gameOver.
        if (game.turn.state.gameOver)
            throw VRHCThinkProcActionExp{TSR_GAME_OVER};
        if (finished) {
            if (pacing.time > 0)
                Sleep(FINISHED_TROOP_PAUSE);
            break;
        }
        Pace(false);
    }
    CheckExit();
}

void VRHCThinkEngine::Pace(bool)
{
    // The low bit reports a press since the last query, and asking clears it, so the click is
    // passed on through thinkClickSeen.
    if (GetAsyncKeyState(VK_LBUTTON) & 1) {
        // Adding a whole interval forces the pause now: with an interval of 50 and 7 actions
        // counted, 57 passes the limit.
        actionCount += pacing.interval;
        thinkClickSeen = 1;
    } else if (GetAsyncKeyState(VK_LBUTTON) & 0x8000) {
        actionCount += pacing.interval;
    }
    if (actionCount < pacing.interval)
        return;
    if (pacing.time > 0)
        Sleep(static_cast<DWORD>(pacing.time));
    actionCount = 0;
}

void VRHCThinkEngine::RunDeferredPass()
{
    for (size_t i = 0; i < runState.deferred.size(); ++i) {
        // The record is copied and the size read again each round, so an action may append to the
        // list without spoiling this record, and what it appends is still run.
        const DeferredActionRecord record = runState.deferred[i];
        const TroopRecord* troop = game.GetTroop(record.country, record.slot);
        // Unlike IsScriptable, this does not test TF_DEFERRED, which would shut out the very
        // troops this pass is for.
        if (!troop || !IsTroopActive(*troop) || troop->HasFlag(TF_ACTED))
            continue;
        ThinkReachSet reach;
        reach.Build(record.country, record.slot);
        runState.fuelReturnState = CheckFuelReturn(record.slot, *reach.Maps().fuel);
        VRHCThinkDeferredAction action(game, stance, record);
        action.SetReachMaps(reach.Maps());
        action.SetRunState(&runState);
        action.Run();
        CheckExit();
    }
    runState.deferred.clear();
}

void VRHCThinkEngine::RunBuildingPass()
{
    for (int index = 0; index < static_cast<int>(game.map.buildings.size()); ++index) {
        const BuildingRecord& building = game.map.buildings[static_cast<size_t>(index)];
        if (!building.IsIntact() || building.owner != country + 1)
            continue;
        LaunchBuildingMissiles(index);
        CheckExit();
    }
}

bool VRHCThinkEngine::LaunchBuildingMissiles(int index)
{
    const BuildingRecord* building = game.GetBuilding(index);
    if (!building || !building->IsIntact() || building->launchesLeft == 0 || building->GetLaunchWeaponId() < 1 ||
        building->launchDelay != 0)
        return false;
    // Both bounds can be drawn, so a ready building goes on to look for a target one time in
    // three.
    if (game.GetRandom(0, 2) != 0)
        return false;
    // The launch id is the missile weapon's id + 1, as the launch itself reads it.
    const int missile = building->GetLaunchWeaponId() - 1;
    VRHCEngineerSiteSearch buildings(country, missile, building->col, building->row, ESM_ENEMY_BUILDINGS);
    // Starting at ring 1 leaves out the launching building's own hex.
    buildings.minimumRing = 1;
    buildings.Run();
    if (FireAtRandomHit(index, buildings))
        return true;
    // Reached when no enemy building was hit upon, or when the one drawn was refused for a
    // delegated turn.
    VRHCCrowdedHexSearch crowded(country, missile, building->col, building->row);
    crowded.minimumRing = 1;
    crowded.Run();
    return FireAtRandomHit(index, crowded);
}

bool VRHCThinkEngine::FireAtRandomHit(int index, VRHCHexSearch& search)
{
    const int hits = search.GetHits().GetCount();
    if (hits <= 0)
        return false;
    HexPoint hit;
    // One hit is drawn and no other is tried if it is refused below.
    search.GetHitPos(game.GetRandom(0, hits - 1), hit.col, hit.row);
    if (game.IsPlayerCountry(country) && game.turnPlay.delegated && !IsPactKeepingHit(game, country, hit.col, hit.row))
        return false;
    game.BeginBuildingCommand(index);
    // The computer launches on the turn thread: its fight is shown by the main window and awaited, as
    // the window that owns the film cannot be driven from here.
    game.command.onTurnThread = 1;
    game.LaunchMissileFromBuilding(2, hit.col, hit.row, 1);
    game.FinishCommand();
    return true;
}

void VRHCThinkEngine::CheckExit()
{
    if (game.IsAbortRequested()) {
        // An answer of 0 lets the turn go on; any other becomes the reason it ends.
        int answer = game.WaitForAiAnswer();
        if (answer != 0)
            throw VRHCThinkProcActionExp{answer};
    }
    // The bound also protects the index into the country table below.
    if (country < COUNTRY_COUNT) {
        if (game.IsPlayerCountry(country) && !game.turnPlay.delegated)
            throw VRHCThinkProcActionExp{TSR_PLAYER_CONTROL};
        if (!IsCountryInPlay(game.countryTables.countries[country]))
            throw VRHCThinkProcActionExp{TSR_NONE};
    }
    // A null stopRequest means that nobody can ask for a stop this way.
    if (stopRequest && *stopRequest == 1)
        throw VRHCThinkProcActionExp{TSR_STOP_REQUEST};
}
