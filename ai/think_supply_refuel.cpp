// VRHCThinkRefuelAction: keeps a refuelling order while it is still needed, else looks for the last
// carrier, a supplier or a building in time; on the way it lands or boards where it can and rearms
// where the chooser finds a better pack.
#include "think_supply.h"
#include "think_orders.h"
#include "think_run_state.h"
#include "think_terms.h"
#include "ai_search_stops.h"
#include "game.h"
#include "move_range.h"
#include "rule_option.h"

namespace {

int MaxFuel(const TroopRecord& troop, const WeaponRecord& weapon)
{
    return troop.armamentPack < ARMAMENT_PACKS ? weapon.packs[troop.armamentPack].fuel : 0;
}

// Two and a half turns of the troop's move plus half of the helper's: what must be left after the trip.
int ReserveFor(const TroopRecord& troop, const TroopRecord& helper)
{
    // Each half is cut off separately: a troop with 7 move points and a helper with 5 give 17 + 2
    // = 19.
    return 5 * troop.GetMovePoints() / 2 + helper.GetMovePoints() / 2;
}

// The partner's hex is stored with the order, but FollowOrder steers by where the partner stands
// at that time, so a moving partner is still met.
ThinkOrder MeetOrder(const TroopRecord& partner, int country, int partnerSlot, int mode)
{
    return {TOK_MEET_SUPPLIER, partner.col, partner.row, static_cast<uint16_t>(country),
            static_cast<uint16_t>(partnerSlot), static_cast<uint16_t>(mode)};
}

// The partner of a meeting order can still take the troop on board (mode 2) or supply it (mode 3);
// either way it must hold supply ammunition.
bool PartnerServes(const VRHCGame& game, int country, int slot, const ThinkOrder& order)
{
    const TroopRecord* partner = game.GetTroop(order.a, order.b);
    if (!partner || !IsTroopActive(*partner) || partner->GetSupplyAmmo() < 1)
        return false;
    if (order.c == FRS_CARRIER)
        return partner->CanLoadTroop(country, slot, order.a, order.b, partner->col, partner->row, false);
    return partner->CanSupplyTroop(country, slot, -1, -1);
}

} // namespace

// Checks a standing order again. A refuelling order ends once fuel is back to half, the building's
// hex comes into sight or the building no longer refuels this troop; a meeting order ends when the
// partner can no longer serve.
bool VRHCThinkRefuelAction::PlanA()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon)
        return false;
    const ThinkOrder order = ReadThinkOrder(*troop);
    bool keep = false;
    if (order.kind == TOK_REFUEL) {
        const BuildingRecord* building = game.GetBuilding(order.a);
        keep = building && IsBelowHalfFuel(*troop, *weapon) &&
               !IsTroopHexInSight(game, country, slot, building->col, building->row) &&
               building->CanRefuel(country, GetWeaponDomainClass(*weapon));
    } else if (order.kind == TOK_MEET_SUPPLIER) {
        keep = PartnerServes(game, country, slot, order);
    } else {
        // An order of another kind belongs to another action, so it is left in place rather than
        // cleared.
        return false;
    }
    if (!keep)
        ClearThinkOrder(*troop);
    return keep;
}

// Covers ammunition and pack only. Fuel is weighed later, by comparing what is left with the trip
// and a reserve. The caller must have checked troop and weapon, as both are dereferenced here.
bool VRHCThinkRefuelAction::NeedsService()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (IsAmmunitionLow(*troop, *weapon))
        return true;
    // IsCurrentPackUseful does not read the building, so the 0 passed here has no effect on the
    // answer.
    return weapon->HasSeveralPacks() && !VRHCRearmPackChooser(game, country, slot, 0).IsCurrentPackUseful();
}

bool VRHCThinkRefuelAction::PlanB()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !reach.scoped)
        return false;
    // Aboard a carrier that supplies, or on the way to where the passenger's capture refuels it.
    if (troop->HasFlag(TF_BOARDED) && troop->CarrierHasSupplyAmmo())
        return false;
    if (WillRefuelAtFerryTarget())
        return false;
    // From here the sources are tried in a fixed order: the last carrier, then the kind of helper
    // named by the fuel return state, then a building.
    const bool need = NeedsService();
    const int carrierSlot = troop->GetLastCarrier();
    const TroopRecord* carrier = carrierSlot >= 0 ? game.GetTroop(country, carrierSlot) : nullptr;
    // Once the last carrier qualifies, its answer is final: if PlanLastCarrier finds the trip too
    // early, no supplier or building is looked for. These tests also guarantee the carrier pointer
    // and the non-negative cost that PlanLastCarrier relies on.
    if (carrier && IsTroopActive(*carrier) && carrier->GetSupplyAmmo() >= 1 &&
        reach.scoped->GetReachCost(carrier->col, carrier->row, -1) >= 0 &&
        carrier->CanLoadTroop(country, slot, country, carrierSlot, carrier->col, carrier->row, false))
        return PlanLastCarrier(need);
    const int state = GetFuelReturnState();
    if (state == FRS_CARRIER || state == FRS_SUPPLIER)
        return PlanSupplier(need, state);
    return PlanBuilding(need);
}

bool VRHCThinkRefuelAction::PlanLastCarrier(bool need)
{
    TroopRecord* troop = Troop();
    const int carrierSlot = troop->GetLastCarrier();
    const TroopRecord& carrier = *game.GetTroop(country, carrierSlot);
    const int cost = reach.scoped->GetReachCost(carrier.col, carrier.row, -1);
    // Without a need the trip waits while fuel exceeds cost plus reserve. With 6 move points, a
    // carrier with 4 and a cost of 10, that sum is 15 + 2 + 10 = 27: at 28 fuel the troop stays,
    // at 27 it goes.
    if (!need && ReserveFor(*troop, carrier) + cost < troop->fuel)
        return false;
    WriteThinkOrder(*troop, MeetOrder(carrier, country, carrierSlot, FRS_CARRIER));
    return true;
}

// Finds the cheapest helper to reach that can serve in the way the state asks for, then decides
// whether it is time to go. The state also becomes the mode of the order, which PartnerServes and
// FollowOrder read back.
bool VRHCThinkRefuelAction::PlanSupplier(bool need, int state)
{
    TroopRecord* troop = Troop();
    int chosen = -1;
    // Starting one above the fuel admits a helper whose cost uses up exactly the fuel left: with
    // 20 fuel, a cost of 20 passes and 21 does not.
    int best = troop->fuel + 1;
    for (int other = 0; other < game.GetTroopCount(country); ++other) {
        const TroopRecord* helper = other != slot ? game.GetTroop(country, other) : nullptr;
        if (!helper || !IsTroopActive(*helper) || helper->GetSupplyAmmo() < 1)
            continue;
        const int cost = reach.scoped->GetReachCost(helper->col, helper->row, -1);
        // The strict comparison keeps the lower slot when two helpers cost the same.
        if (cost < 0 || cost >= best)
            continue;
        const bool serves = state == FRS_CARRIER
                                ? helper->CanLoadTroop(country, slot, country, other, helper->col, helper->row, false)
                                : helper->CanSupplyTroop(country, slot, -1, -1);
        if (serves) {
            chosen = other;
            best = cost;
        }
    }
    if (chosen < 0)
        return false;
    const TroopRecord& helper = *game.GetTroop(country, chosen);
    // A need overrides the fuel reserve only when boarding a carrier. For a supplier the trip
    // still waits until fuel has run down to cost plus reserve.
    if (!(need && state == FRS_CARRIER) && ReserveFor(*troop, helper) + best < troop->fuel)
        return false;
    WriteThinkOrder(*troop, MeetOrder(helper, country, chosen, state));
    return true;
}

// With a need, the building found is ordered at once; otherwise the distance and the tank decide.
// The order holds the plain building index, unlike the replenishing order, which holds index + 1.
bool VRHCThinkRefuelAction::PlanBuilding(bool need)
{
    TroopRecord* troop = Troop();
    const int index = FindServiceBuilding(slot, *reach.scoped, need);
    const BuildingRecord* building = index >= 0 ? game.GetBuilding(index) : nullptr;
    if (!building)
        return false;
    if (!need) {
        const int cost = reach.scoped->GetReachCost(building->col, building->row, -1);
        const int move = troop->GetMovePoints();
        const bool farOrFull = cost > move || 3 * troop->fuel >= MaxFuel(*troop, *Weapon());
        // Ample fuel puts the trip off unless the building is within one move and the tank is
        // under a third. With 6 move points, a capacity of 60 and a cost of 3, 19 fuel exceeds 3 +
        // 15 but 57 < 60, so the troop goes; with 20 fuel it stays.
        if (cost + 5 * move / 2 < troop->fuel && farOrFull)
            return false;
    }
    WriteThinkOrder(*troop, {TOK_REFUEL, static_cast<uint16_t>(building->col), static_cast<uint16_t>(building->row),
                             static_cast<uint16_t>(index), 0, 0});
    return true;
}

// Kind 1 a building, kind 2 an own carrier with room, kind 0 beside a supplier.
bool VRHCThinkRefuelAction::TakeLandingPlace(HexPoint& target, int& purpose, int32_t& arg1, int32_t& arg2)
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    const int move = troop->GetMovePoints();
    VRHCLandingPlaceSearch search(country, slot, *reach.scoped, move, GetWeaponDomainClass(*weapon));
    search.rearmMode = IsAmmunitionLow(*troop, *weapon) ? 1 : 0;
    // A stop beside a supplier sets no rearm purpose below, so it is allowed only to a troop
    // without an empty supply slot whose current pack is still useful.
    search.supplierAllowed =
        !troop->HasEmptySupplySlot() && VRHCRearmPackChooser(game, country, slot, -1).IsCurrentPackUseful() ? 1 : 0;
    search.Run(troop->col, troop->row, move);
    if (search.kind < 0 || search.place.IsNone())
        return false;
    // The target is written only after a hit, so on failure Execute still has an empty one to hand
    // to FollowOrder.
    target = search.place;
    if (search.kind == VRHCLandingPlaceSearch::KIND_BUILDING) {
        if (game.GetRuleOption(RO_HOUSING) && CanReachThisTurn(target.col, target.row))
            purpose = AP_ENTER_BUILDING;
        // Must follow the housing choice: when a better pack is found, rearming replaces entering
        // as the purpose.
        ChooseRearmAtBuilding(game, country, slot, target, purpose, arg1, arg2);
    } else if (search.kind == VRHCLandingPlaceSearch::KIND_CARRIER) {
        // A carrier is no building, hence -1, which skips the building's rearm test. Rearming
        // names the carrier as one packed id in arg2, while boarding passes country and slot
        // separately.
        const int pack = VRHCRearmPackChooser(game, country, slot, -1).Choose();
        if (pack >= 0) {
            purpose = AP_REARM;
            arg1 = pack;
            arg2 = PackTroopId({country, search.carrierSlot});
        } else {
            purpose = AP_BOARD;
            arg1 = country;
            arg2 = search.carrierSlot;
        }
    }
    return true;
}

// Heads for what the order names. Boarding, entering and rearming are asked for only when the hex
// can be reached this turn; until then the purpose stays a plain move along the way. If the
// partner or building is gone, the target stays empty and Execute does nothing.
void VRHCThinkRefuelAction::FollowOrder(HexPoint& target, int& purpose, int32_t& arg1, int32_t& arg2)
{
    const ThinkOrder order = ReadThinkOrder(*Troop());
    if (order.kind == TOK_MEET_SUPPLIER) {
        const TroopRecord* partner = game.GetTroop(order.a, order.b);
        if (!partner)
            return;
        target = {partner->col, partner->row};
        if (order.c == FRS_CARRIER && reach.scoped->CanStopAt(target.col, target.row) &&
            CanReachThisTurn(target.col, target.row)) {
            purpose = AP_BOARD;
            arg1 = order.a;
            arg2 = order.b;
        }
    } else if (order.kind == TOK_REFUEL) {
        const BuildingRecord* building = game.GetBuilding(order.a);
        if (!building)
            return;
        target = {building->col, building->row};
        if (CanReachThisTurn(target.col, target.row)) {
            if (game.GetRuleOption(RO_HOUSING))
                purpose = AP_ENTER_BUILDING;
            ChooseRearmAtBuilding(game, country, slot, target, purpose, arg1, arg2);
        }
    }
}

int VRHCThinkRefuelAction::Execute()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    // The pack check also guards the indexing of both pack tables in the transform test below.
    if (!troop || !weapon || !reach.scoped || troop->armamentPack >= ARMAMENT_PACKS)
        return 0;
    // A form that moves farther gets there sooner: transform first, and nothing else this time.
    const WeaponRecord* form = weapon->GetTransformForm();
    if (form && form->packs[troop->armamentPack].normalMove > weapon->packs[troop->armamentPack].normalMove)
        return MoveAndAct(troop->col, troop->row, AP_TRANSFORM, 0, 0);

    HexPoint target = NO_HEX;
    int purpose = AP_MOVE_ALONG;
    int32_t arg1 = 0;
    int32_t arg2 = 0;
    const ThinkOrder order = ReadThinkOrder(*troop);
    bool orderDecides = false;
    if (order.kind == TOK_MEET_SUPPLIER) {
        const TroopRecord* partner = game.GetTroop(order.a, order.b);
        const int cost = partner ? reach.scoped->GetReachCost(partner->col, partner->row, -1) : -1;
        // A partner within the fuel left is approached directly. One out of reach or too far gives
        // way to a landing place on the way, with the order as the fallback.
        orderDecides = cost >= 0 && cost <= troop->fuel;
    } else {
        // With a refuelling order, low ammunition sends the troop straight to the chosen building
        // instead of to a nearer stop.
        orderDecides = IsAmmunitionLow(*troop, *weapon);
    }
    if (orderDecides || !TakeLandingPlace(target, purpose, arg1, arg2))
        FollowOrder(target, purpose, arg1, arg2);
    if (target.IsNone())
        return 0;
    // A flying troop with others aboard releases its escort orders before it leaves for service.
    if (weapon->layer >= AL_LOW && troop->HasFlag(TF_CARRYING))
        ClearEscortOrders(slot);
    return MoveAndAct(target.col, target.row, purpose, arg1, arg2);
}
