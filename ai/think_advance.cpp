// VRHCThinkAdvanceAction: each way forward in turn, the first that gives a hex wins.
#include "think_advance.h"
#include "think_terms.h"
#include "ai_search_buildings.h"
#include "ai_search_stops.h"
#include "game.h"
#include "move_range.h"
#include "searches.h"
#include <vector>

namespace {

// Serves both as the range's budget and as the starting best in ChooseHomeCountry, where the
// comparison is strict: a home at cost 999 can be chosen, one at 1000 cannot.
constexpr int HOME_BUDGET = 1000;

bool IsReconnaissanceType(int type)
{
    return (type >= 7 && type <= 9) || (type >= 16 && type <= 18) || type == 22;
}

bool IsCountryInPlay(const CountryRecord* record)
{
    return record && record->control != CC_OUT_OF_PLAY && record->status == CS_ALIVE;
}

} // namespace

// Sets the two results together: PlanB reports found, and Execute goes by target.
void VRHCThinkAdvanceAction::Take(HexPoint hex)
{
    target = hex;
    found = 1;
}

// The steps are joined by ||, so the first success ends the chain and later ones do not overwrite
// its target. This method checks troop, weapon and scoped range once for the helpers, which use
// them without testing again.
bool VRHCThinkAdvanceAction::PlanB()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !reach.scoped || !MayLeaveCarrier())
        return found != 0;
    // Set before the steps because it applies to whichever succeeds; HoldsMissionTarget alone
    // replaces it.
    purpose = weapon->HasSupplyArmament() ? AP_ENTER_BUILDING : AP_MOVE_OUT_OF_ZONES;
    if (HoldsMissionTarget() || FindEnemyBuilding() || StepTowardEnemyHome() || StepTowardSafeAirStop() ||
        LeaveEmptyingCarrier() || LeaveHousingBuilding())
        return true;
    return found != 0;
}

// A ground troop on a mission target with a building not yet the country's side's stays on it.
bool VRHCThinkAdvanceAction::HoldsMissionTarget()
{
    const TroopRecord* troop = Troop();
    if (Weapon()->layer != AL_GROUND)
        return false;
    // Place numbers count from 1 and 0 or less means no place, so the bounds are tested before
    // place - 1 is used as an index.
    const int place = game.GetPlaceNameAt(troop->col, troop->row);
    const BuildingRecord* building = game.GetBuildingAt(troop->col, troop->row);
    if (place <= 0 || place > PLACE_NAME_SLOTS || !game.map.placeNames || !game.map.placeNames[place - 1].targetFlag ||
        !building)
        return false;
    // Owner 0 is no country, so an unowned building also keeps the troop here.
    if (building->owner != 0 && game.IsAllied(country, building->owner - 1))
        return false;
    purpose = AP_MOVE_OUT_OF_ZONES;
    Take({troop->col, troop->row});
    return true;
}

bool VRHCThinkAdvanceAction::FindEnemyBuilding()
{
    VRHCReachableBuildingSearch search(country, slot, reach.scoped);
    search.enemyFlag = 1;
    search.RunFromTroop();
    HexPoint hit;
    if (!search.GetHitPos(0, hit.col, hit.row))
        return false;
    Take(hit);
    return true;
}

// The enemy in play whose home is cheapest to reach below the budget; else the cheapest pact partner.
int VRHCThinkAdvanceAction::ChooseHomeCountry(const VRHCMoveRange& range)
{
    // The second pass, over pact partners, runs only when no enemy home came in under the budget,
    // so a near partner does not outrank a distant enemy.
    for (int pass = 0; pass < 2; ++pass) {
        int chosen = -1;
        int best = HOME_BUDGET;
        for (int other = 0; other < COUNTRY_COUNT; ++other) {
            if (other == country || !IsCountryInPlay(game.GetCountry(other)))
                continue;
            if (pass == 0 ? !game.IsEnemy(country, other) : !game.HasNonAggressionPact(country, other))
                continue;
            const HexPoint home = game.GetHomeHex(other);
            const int cost = range.GetReachCost(home.col, home.row, -1);
            // Negative costs are unreachable homes. On equal cost the lower country index stays
            // chosen.
            if (cost >= 0 && cost < best) {
                best = cost;
                chosen = other;
            }
        }
        if (chosen >= 0)
            return chosen;
    }
    return -1;
}

bool VRHCThinkAdvanceAction::StepTowardEnemyHome()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    // First around what stands in the way, then over the terrain alone.
    for (int pass = 0; pass < 2; ++pass) {
        VRHCMoveRange range(country, slot);
        range.budget = HOME_BUDGET;
        // The first pass lets other troops shape the range, the second ignores them. The second is
        // reached only if the first finds no home at all; a home without a usable step ends the
        // method.
        range.markTroops = pass == 0 ? 1 : 0;
        range.Compute();
        const int home = ChooseHomeCountry(range);
        if (home < 0)
            continue;
        HexPoint goal = game.GetHomeHex(home);
        HexPoint hit{-1, -1};
        // Interceptors and the listed weapon types look for a better hex within one move. If that
        // search yields none, hit stays at -1 and the enemy home remains the goal.
        if (weapon->CanIntercept()) {
            VRHCHiddenFreeHexSearch hidden(range, country, slot);
            hidden.Run(troop->col, troop->row, troop->GetMovePoints());
            hidden.GetHitPos(0, hit.col, hit.row);
        } else if (IsReconnaissanceType(weapon->weaponType)) {
            VRHCSpacedHexSearch spaced(range, country, slot);
            spaced.Run(troop->col, troop->row, troop->GetMovePoints());
            spaced.GetHitPos(0, hit.col, hit.row);
        }
        if (hit.col >= 0)
            goal = hit;
        const HexPoint step = StepToward(range, slot, goal.col, goal.row, home);
        if (step.col < 0)
            return false;
        Take(step);
        return true;
    }
    return false;
}

bool VRHCThinkAdvanceAction::StepTowardSafeAirStop()
{
    VRHCSafeAirStopHexSearch search(country, slot, reach.scoped);
    search.RunFromTroop();
    HexPoint hit;
    if (!search.GetHitPos(0, hit.col, hit.row))
        return false;
    // The search gives the place to end up at, which may take several turns; StepToward turns it
    // into this turn's hex.
    const HexPoint step = StepToward(*reach.scoped, slot, hit.col, hit.row, -1);
    if (step.col < 0)
        return false;
    Take(step);
    return true;
}

// Aboard a carrier that has fuel for less than two more moves: off it while it can still be left.
bool VRHCThinkAdvanceAction::LeaveEmptyingCarrier()
{
    const TroopRecord* troop = Troop();
    if (!troop->HasFlag(TF_BOARDED) || !CanAct())
        return false;
    const TroopRecord* carrier = game.GetTroop(troop->carrierCountry - 1, troop->carrierSlot - 1);
    const WeaponRecord* carrierWeapon = carrier ? game.GetWeapon(carrier->weaponId) : nullptr;
    // The troop stays while the carrier's fuel exceeds two moves: with a move of 6, fuel 13 keeps
    // it aboard and fuel 12 lets it leave.
    if (!carrierWeapon || 2 * carrier->GetMovePoints() < carrier->fuel)
        return false;
    // From a carrier on the high layers the way out is an air drop, which needs an airborne weapon
    // and at least one drop hex. From the low layer it is the nearest free hex within the troop's
    // move; other layers are left to the next step.
    if (carrierWeapon->layer <= AL_HIGH) {
        std::vector<HexPoint> hexes;
        if (!(Weapon()->capabilityFlags & WCF_AIRBORNE) ||
            game.CollectAirDropHexes(country, slot, troop->col, troop->row, hexes) <= 0)
            return false;
        // The list is known to hold a hex here, so size - 1 is a valid upper bound for the draw.
        Take(hexes[static_cast<size_t>(game.GetRandom(0, static_cast<int>(hexes.size()) - 1))]);
        return true;
    }
    if (carrierWeapon->layer != AL_LOW)
        return false;
    VRHCNearestFreeHexSearch search(*reach.scoped, troop->GetMovePoints());
    search.Run(troop->col, troop->row, troop->GetMovePoints());
    HexPoint hit;
    if (!search.GetHitPos(0, hit.col, hit.row))
        return false;
    Take(hit);
    return true;
}

bool VRHCThinkAdvanceAction::LeaveHousingBuilding()
{
    const TroopRecord* troop = Troop();
    if (!troop->HasFlag(TF_HOUSED))
        return false;
    const HexPoint stop = PickRandomStop();
    if (stop.IsNone())
        return false;
    Take(stop);
    return true;
}

// Returns 0 without a command when no step set a target.
int VRHCThinkAdvanceAction::Execute()
{
    if (target.col < 0)
        return 0;
    return MoveAndAct(target.col, target.row, purpose, 0, 0);
}
