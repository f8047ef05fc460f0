// The service actions: the auto-move order (9), replenishing at a building (22), supply troops (32)
// and merging (37, 38).
#include "think_supply.h"
#include "think_orders.h"
#include "think_shared_actions.h"
#include "think_terms.h"
#include "ai_search_buildings.h"
#include "country.h"
#include "game.h"
#include "move_range.h"
#include "rule_option.h"
#include "troop_weapon.h"

namespace {

// Serves as the starting value for both the lowest fuel and the lowest reach cost, so a value of
// 10000 or more is never picked.
constexpr int NEAREST_START = 10000;

bool IsCountryTroopAlive(const TroopRecord* troop)
{
    return troop && IsTroopActive(*troop);
}

int MemberLimit(const TroopRecord& troop)
{
    // A limit of 0 means the troop has none of its own, and the general maximum applies.
    return troop.memberLimit ? troop.memberLimit : TROOP_MEMBERS;
}

} // namespace

// ---- auto-move ----

bool VRHCThinkAutoMoveAction::PlanA()
{
    const TroopRecord* troop = Troop();
    return troop && troop->autoMoveFlag == 1;
}

int VRHCThinkAutoMoveAction::Execute()
{
    if (!game.CanTroopAct(country, slot, false))
        return 0;
    // ExecuteAutoMoveOrder takes no arguments, so the command state has to be set for this country
    // and slot first and finished afterwards.
    game.ResetCommandState(country, slot);
    game.ExecuteAutoMoveOrder();
    game.FinishCommandQuiet();
    // The troop is read again because the order may have ended it. Progress is stepped only if it
    // is gone or has acted.
    const TroopRecord* troop = Troop();
    if (!troop || !troop->IsUsed() || troop->HasFlag(TF_ACTED))
        game.StepThinkProgress();
    return 0;
}

// ---- replenish ----

bool VRHCThinkReplenishAction::IsServiceWorthwhile(bool keep)
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    const CountryRecord* record = game.GetCountry(country);
    const int most = weapon ? weapon->unitSize : 0;
    // A unit size of 0 must stop here, because the strength test below divides by it.
    if (!troop || !record || most <= 0)
        return false;
    // With a unit size of 10 and a limit of at least 10, a new order needs 4 members or fewer,
    // while a kept one lasts up to 9.
    const int divisor = keep ? 1 : 2;
    const int64_t funds = record->funds;
    const int members = troop->GetMemberCount();
    // The cost of the missing members must stay strictly below the funds. If this half fails,
    // repair is still tried on its own.
    if (game.GetRuleOption(RO_REPLENISH) && members < MemberLimit(*troop) && members < most / divisor &&
        ComputeProductionCost(*weapon, *record, most - members, most) < funds)
        return true;
    const int steps = troop->GetStrengthSteps();
    // Strength counts in tenths and the threshold shrinks with the member limit: limit 6 and unit
    // size 10 give 6 * 5 / 10 = 3 steps for a new order and 6 for a kept one.
    return game.GetRuleOption(RO_REPAIR) && steps < MemberLimit(*troop) * (10 / divisor) / most &&
           ComputeProductionCost(*weapon, *record, 10 - steps, 10) < funds;
}

// Asks again on each call whether the service pays, so an order lapses when funds run short or the
// building stops serving. The order itself is not cleared here.
bool VRHCThinkReplenishAction::PlanA()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || troop->order.kind != TOK_REPLENISH || !IsServiceWorthwhile(true))
        return false;
    const BuildingRecord* building = game.GetBuilding(ReadThinkOrder(*troop).a - 1);
    return building && building->CanRefuel(country, GetWeaponDomainClass(*weapon));
}

bool VRHCThinkReplenishAction::PlanB()
{
    TroopRecord* troop = Troop();
    if (!troop || !reach.scoped || !IsServiceWorthwhile(false))
        return false;
    // The fuel left bounds the search, so a building beyond the tank's range is not considered.
    VRHCServiceBuildingSearch search(country, slot, troop->fuel, reach.scoped);
    search.storage = 1;
    search.RunFromTroop();
    if (search.GetHits().GetCount() == 0)
        return false;
    const HexSearchHit& hit = search.GetHits()[0];
    WriteThinkOrder(*troop, {TOK_REPLENISH, static_cast<uint16_t>(hit.col), static_cast<uint16_t>(hit.row),
                             static_cast<uint16_t>(hit.extra), 0, 0});
    return true;
}

int VRHCThinkReplenishAction::Execute()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !reach.scoped)
        return 0;
    const BuildingRecord* housing = troop->HasFlag(TF_HOUSED) ? game.GetBuildingAt(troop->col, troop->row) : nullptr;
    // Already housed where replenishing works: moving on would leave the service, so the troop
    // holds its place.
    if (housing && housing->CanReplenish(country, *weapon)) {
        HoldPosition(*this);
        return 0;
    }
    if (weapon->weaponType == AWT_INFANTRY)
        ClearPartnerOrders(slot);
    const BuildingRecord* building = game.GetBuilding(ReadThinkOrder(*troop).a - 1);
    if (!building)
        return 0;
    const bool housing6 = game.GetRuleOption(RO_HOUSING) != 0;
    HexPoint target{building->col, building->row};
    int purpose = AP_MOVE;
    int32_t arg1 = 0;
    int32_t arg2 = 0;
    if (!CanReachThisTurn(target.col, target.row)) {
        // When the ordered building is more than a turn away, a service building within this
        // turn's move is used as a stop. If there is none, the troop simply moves towards the
        // ordered one and the order stays as it was.
        VRHCServiceBuildingSearch nearby(country, slot, troop->GetMovePoints(), reach.scoped);
        nearby.storage = 1;
        nearby.RunFromTroop();
        HexPoint hit;
        if (nearby.GetHitPos(0, hit.col, hit.row) && CanReachThisTurn(hit.col, hit.row)) {
            target = hit;
            purpose = housing6 ? AP_ENTER_BUILDING : AP_MOVE;
            ChooseRearmAtBuilding(game, country, slot, target, purpose, arg1, arg2);
        }
    } else {
        purpose = housing6 ? AP_ENTER_BUILDING : AP_MOVE;
        // Under the housing rule a pack is chosen only if the building can take the troop in;
        // without that rule the test does not apply.
        if (!housing6 || building->CanHouseTroop(country, GetWeaponDomainClass(*weapon)))
            ChooseRearmAtBuilding(game, country, slot, target, purpose, arg1, arg2);
    }
    return MoveAndAct(target.col, target.row, purpose, arg1, arg2);
}

// ---- supply troop ----

// An own troop on its way to refuel stands by, and still wants what this troop carries.
bool VRHCThinkSupplyTroopAction::HoldsForWaitingTroop()
{
    const TroopRecord* troop = Troop();
    bool waiting = false;
    ForNeighboursAndSelf(game, troop->col, troop->row, [&](HexPoint hex, int) {
        std::vector<TroopRef> troops;
        game.GetHexTroops(hex.col, hex.row, troops);
        for (const TroopRef& ref : troops) {
            const TroopRecord* other = ref.code == country && ref.slot != slot ? game.GetTroop(ref.code, ref.slot) : nullptr;
            const WeaponRecord* weapon = other ? game.GetWeapon(other->weaponId) : nullptr;
            // Only a refuelling order counts as waiting, not an order to meet a supplier. The pack
            // must be valid before its fuel capacity is read, and a full tank ends the wait.
            if (!weapon || other->order.kind != TOK_REFUEL || other->armamentPack >= ARMAMENT_PACKS ||
                other->fuel >= weapon->packs[other->armamentPack].fuel ||
                !troop->CanSupplyTroop(country, ref.slot, hex.col, hex.row))
                continue;
            // One waiting troop is enough, and later ones cannot undo it. A troop with an empty
            // supply slot counts only when its fuel is below half.
            waiting = waiting || !other->HasEmptySupplySlot() || IsBelowHalfFuel(*other, *weapon);
        }
    });
    return waiting;
}

bool VRHCThinkSupplyTroopAction::PlanB()
{
    TroopRecord* troop = Troop();
    if (!troop || !reach.scoped || troop->GetSupplyAmmo() < 1)
        return false;
    // Holding is carried out right here, so the plan returns false and leaves no move for Execute.
    // The standing order is kept in this case.
    if (HoldsForWaitingTroop()) {
        HoldPosition(*this);
        return false;
    }
    // Cleared before the search, so that no old order remains when no troop qualifies.
    ClearThinkOrder(*troop);
    int chosen = -1;
    int lowest = NEAREST_START;
    for (int other = 0; other < game.GetTroopCount(country); ++other) {
        const TroopRecord* served = other != slot ? game.GetTroop(country, other) : nullptr;
        const WeaponRecord* weapon = IsCountryTroopAlive(served) ? game.GetWeapon(served->weaponId) : nullptr;
        // The lowest fuel wins and a tie keeps the lower slot: of 30, 12 and 12 the second is
        // chosen. A troop with an empty supply slot and at least half its fuel is passed over, as
        // is one that another supplier already serves.
        if (!weapon || served->fuel >= lowest || !troop->CanSupplyTroop(country, other, served->col, served->row) ||
            reach.scoped->GetReachCost(served->col, served->row, -1) < 0 ||
            (served->HasEmptySupplySlot() && !IsBelowHalfFuel(*served, *weapon)) || IsSupplyTargetTaken(other))
            continue;
        chosen = other;
        lowest = served->fuel;
    }
    if (chosen < 0)
        return false;
    const TroopRecord& served = *game.GetTroop(country, chosen);
    WriteThinkOrder(*troop, {TOK_SUPPLY_TROOP, served.col, served.row, static_cast<uint16_t>(chosen), 0, 0});
    return true;
}

int VRHCThinkSupplyTroopAction::Execute()
{
    const TroopRecord* troop = Troop();
    // The order holds only the slot, since the served troop is of the same country. Its present
    // hex is read below, so it is followed if it has moved.
    const TroopRecord* served = troop ? game.GetTroop(country, ReadThinkOrder(*troop).a) : nullptr;
    const WeaponRecord* weapon = IsCountryTroopAlive(served) ? game.GetWeapon(served->weaponId) : nullptr;
    if (!weapon || !reach.scoped)
        return 0;
    const HexPoint target{served->col, served->row};
    const bool wantsLittle = !IsBelowHalfFuel(*served, *weapon) && !served->NeedsAmmunition();
    // The plain move is kept for arriving this turn at a troop that really needs supply; otherwise
    // the troop moves so as to stay out of zones.
    const int purpose = !CanReachThisTurn(target.col, target.row) || wantsLittle ? AP_MOVE_OUT_OF_ZONES : AP_MOVE;
    return MoveAndAct(target.col, target.row, purpose, 0, 0);
}

// ---- merge ----

VRHCThinkMergeAction::VRHCThinkMergeAction(VRHCGame& game, int country, int slot, int stance, int rangeFactor)
    : VRHCThinkAction(game, country, slot, stance), rangeFactor(rangeFactor)
{
}

// Writes no standing order: the stand hex, partner and member count are kept in this object, and
// Execute must run on the same one.
bool VRHCThinkMergeAction::PlanB()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !reach.scoped || !game.GetRuleOption(RO_MERGE))
        return false;
    // The half is cut off: with a unit size of 5, 2 members may merge and 3 may not.
    const int count = troop->GetMemberCount();
    // Roster troops keep their identity: they never merge.
    if (count > weapon->unitSize / 2 || count >= MemberLimit(*troop) ||
        (troop->conditionFlags & (TCF_CONDITION_A | TCF_TRANSPORT_TARGET | TCF_CONDITION_B)) || troop->myUnitId != 0)
        return false;
    VRHCMergePartnerSearch search(country, slot, reach.scoped);
    search.RunAt(troop->col, troop->row, troop->GetMovePoints() * rangeFactor);
    const HexHitArray& hits = search.GetHits();
    // Hits are taken in the search's order, so the first partner with a usable hex beside it wins,
    // even if a later one is cheaper to reach.
    for (int i = 0; i < hits.GetCount(); ++i) {
        const HexSearchHit& hit = hits[i];
        HexPoint best = NO_HEX;
        int bestCost = NEAREST_START;
        for (int direction = 0; direction < HEX_DIRECTIONS; ++direction) {
            const HexPoint next = game.GetNeighbourHex(hit.col, hit.row, direction);
            const int cost = next.IsNone() ? -1 : reach.scoped->GetReachCost(next.col, next.row, -1);
            // The troop merges from a neighbouring hex, which must be reachable, free of others on
            // its layer and joined to the partner's hex by an edge that can be crossed. The
            // cheapest such hex is taken.
            if (cost < 0 || cost >= bestCost || game.IsOtherOccupantOnLayer(next.col, next.row, weapon->layer, country, slot) ||
                !game.CanCrossEdge(hit.col, hit.row, direction))
                continue;
            best = next;
            bestCost = cost;
        }
        if (!best.IsNone()) {
            stand = best;
            partner = hit.extra;
            members = hit.value;
            return true;
        }
    }
    return false;
}

int VRHCThinkMergeAction::Execute()
{
    // Without a successful PlanB the stand hex is still empty, and nothing is done.
    if (stand.IsNone())
        return 0;
    return MoveAndAct(stand.col, stand.row, AP_MERGE, partner, members);
}
