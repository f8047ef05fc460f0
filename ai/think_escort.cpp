// Escort and accompany think actions: each keeps its partner's slot in its standing order, re-checks
// the partner whenever it plans, and moves only beside it.
#include "think_escort.h"
#include "think_orders.h"
#include "think_scouting.h"
#include "think_terms.h"
#include "ai_map_analysis.h"
#include "ai_search_stops.h"
#include "game.h"
#include "hex_geometry.h"
#include "move_range.h"
#include <algorithm>

namespace {

// Serves as an exclusive bound in FindNearestPartner, so there a partner must cost less than 10000
// to reach.
constexpr int NO_COST_LIMIT = 10000;

// Gives null both for a missing troop and for one out of play, so callers need one test to drop a
// lost partner.
TroopRecord* LivePartner(VRHCGame& game, int country, int partnerSlot)
{
    TroopRecord* partner = game.GetTroop(country, partnerSlot);
    return partner && IsTroopInPlay(*partner) ? partner : nullptr;
}

// The -1 for a missing weapon matches no type in AcceptsPartnerType, so such a troop is never
// accompanied.
int TypeOf(VRHCGame& game, const TroopRecord& troop)
{
    const WeaponRecord* weapon = game.GetWeapon(troop.weaponId);
    return weapon ? weapon->weaponType : -1;
}

// The own troop, other than the acting one, that the accepted test passes and the scoped range reaches
// cheapest (strictly below the limit); -1 when none.
template <typename Accept>
int FindNearestPartner(VRHCGame& game, int country, int self, const VRHCMoveRange& range, int limit, Accept accept)
{
    int best = -1;
    int bestCost = limit;
    for (int other = 0; other < game.GetTroopCount(country); ++other) {
        TroopRecord* troop = game.GetTroop(country, other);
        if (other == self || !troop || !IsTroopActive(*troop) || !accept(other, *troop))
            continue;
        int cost = range.GetReachCost(troop->col, troop->row, -1);
        // Strict on both counts: with limit 30 and costs 30, 12 and 12 in slot order, the first is
        // refused, the second wins and the third does not displace it. A negative cost rules the
        // troop out.
        if (cost >= 0 && cost < bestCost) {
            bestCost = cost;
            best = other;
        }
    }
    return best;
}

// The slot goes into field a, which the Execute methods read as order.values[2]. Callers must turn
// away the -1 of a failed search first, since the cast would make it a large slot number.
void WritePartnerOrder(TroopRecord& troop, int kind, int partnerSlot)
{
    ThinkOrder order;
    order.kind = static_cast<uint8_t>(kind);
    order.a = static_cast<uint16_t>(partnerSlot);
    WriteThinkOrder(troop, order);
}

} // namespace

// ---- escort of capture infantry ----

bool VRHCThinkEscortInfantryAction::IsCaptureInfantry(int partnerSlot)
{
    TroopRecord* partner = LivePartner(game, country, partnerSlot);
    const WeaponRecord* weapon = partner ? game.GetWeapon(partner->weaponId) : nullptr;
    if (!weapon || weapon->weaponType != AWT_INFANTRY || !(weapon->capabilityFlags & WCF_CAPTURE))
        return false;
    // Infantry off to refuel or replenish does not count, so an escort already bound to it also
    // loses its order at the next PlanA.
    uint8_t kind = partner->order.kind;
    return kind != TOK_REFUEL && kind != TOK_REPLENISH;
}

bool VRHCThinkEscortInfantryAction::PlanA()
{
    return KeepsPartnerOrder(TOK_ESCORT_INFANTRY) && IsCaptureInfantry(ReadThinkOrder(*Troop()).a);
}

bool VRHCThinkEscortInfantryAction::PlanB()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !reach.scoped)
        return false;
    // Bounded by fuel and by three times the move points: fuel 40 with 10 points gives 30, fuel 18
    // gives 18. The partner must cost less than that.
    int limit = std::min<int>(troop->fuel, 3 * troop->GetMovePoints());
    // Only an escort of the same weapon type blocks a partner, so different types may share one.
    // Infantry carried by this very troop is left out.
    int partner = FindNearestPartner(game, country, slot, *reach.scoped, limit, [&](int other, TroopRecord&) {
        return IsCaptureInfantry(other) && !FindInfantryEscortOfType(other, weapon->weaponType) &&
               !troop->CarriesTroop(country, other, false);
    });
    if (partner < 0)
        return false;
    WritePartnerOrder(*troop, TOK_ESCORT_INFANTRY, partner);
    return true;
}

int VRHCThinkEscortInfantryAction::Execute()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon)
        return 0;
    if (AttackIfWorthIt())
        return 0;
    VRHCBuildingGuard guard(game, country, slot, reach);
    if (guard.Run())
        return 0;
    // Fetched again because the attack attempt and the building guard ran in between; the older
    // pointer is not relied on after them.
    if (!(troop = Troop()))
        return 0;
    int partnerSlot = troop->order.values[2];
    TroopRecord* partner = LivePartner(game, country, partnerSlot);
    if (!partner || partner->HasFlag(TF_IN_PRODUCTION))
        return 0;

    if (partner->HasFlag(TF_BOARDED)) {
        // The carrier is stored one-based, so 3 means index 2. This case comes before the test for
        // having acted, so a boarded partner is not waited for: the escort boards the same carrier
        // if it can load and be reached, else stays put.
        int carrierCountry = partner->carrierCountry - 1;
        int carrierSlot = partner->carrierSlot - 1;
        TroopRecord* carrier = game.GetTroop(carrierCountry, carrierSlot);
        if (carrier && carrier->CanLoadTroop(country, slot, carrierCountry, carrierSlot, carrier->col, carrier->row, true) &&
            reach.scoped->GetReachCost(carrier->col, carrier->row, -1) >= 0)
            return MoveAndAct(carrier->col, carrier->row, AP_BOARD, carrierCountry, carrierSlot);
        return 0;
    }
    if (!partner->HasFlag(TF_ACTED)) {
        done = 1;   // the escort moves after its partner
        return 0;
    }

    HexPoint target{partner->col, partner->row};
    ThinkOrder partnerOrder = ReadThinkOrder(*partner);
    // For a capturing partner the goal is the hex named in its order, not where it stands now, and
    // the strength test below is skipped.
    if (partnerOrder.kind == TOK_CAPTURE) {
        target = {partnerOrder.col, partnerOrder.row};
    } else if (game.aiMapAnalysis) {
        HexPoint block = VRHCAiMapAnalysis::GetBlockOf(partner->col, partner->row);
        // Strength is compared only within this troop's own type group, as other groups would not
        // show whether this kind of support is lacking.
        int group = weapon->GetTypeGroup();
        int own = game.aiMapAnalysis->GetGroupStrength(0, block.col, block.row, group);
        int others = game.aiMapAnalysis->GetLayerStrength(2, block.col, block.row, group);
        // Both conditions must hold: 30 against 15 keeps the troop back, 30 against 16 sends it
        // on, and 18 against 0 also sends it because 18 is under 20.
        if (own >= 20 && own >= 2 * others)
            return 0;   // the partner's block is held well enough without this troop
    }
    int move = troop->GetMovePoints();
    // Only a housed troop closer to the target than its move points looks for a free stop: with 6
    // points, distance 5 qualifies and 6 does not. If the search finds none, the target stays as
    // it was.
    if (troop->HasFlag(TF_HOUSED) && HexDistance({troop->col, troop->row}, target) < move) {
        VRHCNearestFreeStopHexSearch search(country, slot, *reach.scoped);
        search.Run(target.col, target.row, move);
        if (search.best.col >= 0)
            target = search.best;
    }
    return MoveAndAct(target.col, target.row, AP_MOVE, 0, 0);
}

// ---- escort of capital ships and carrying aircraft ----

bool VRHCThinkCloseEscortAction::PlanA()
{
    // Base for both close escorts: the virtual OrderKind and IsPartner decide which order is kept,
    // and the partner is tested again each time, so one that no longer qualifies ends the escort.
    return KeepsPartnerOrder(OrderKind()) && IsPartner(ReadThinkOrder(*Troop()).a);
}

bool VRHCThinkCloseEscortAction::PlanB()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || !reach.scoped)
        return false;
    // Unlike the infantry escort, neither fuel nor move points bound this search. A partner that
    // already has an escort of this weapon type is skipped.
    int partner = FindNearestPartner(game, country, slot, *reach.scoped, NO_COST_LIMIT, [&](int other, TroopRecord&) {
        return IsPartner(other) && !HasEscortOfType(other, weapon->weaponType);
    });
    if (partner < 0)
        return false;
    WritePartnerOrder(*troop, OrderKind(), partner);
    return true;
}

int VRHCThinkCloseEscortAction::Execute()
{
    TroopRecord* troop = Troop();
    // An attack takes the place of the escort move, so nothing further is ordered after one.
    if (!troop || AttackIfWorthIt())
        return 0;
    TroopRecord* partner = LivePartner(game, country, troop->order.values[2]);
    if (!partner || partner->HasFlag(TF_IN_PRODUCTION))
        return 0;
    if (!partner->HasFlag(TF_ACTED)) {
        done = 1;   // the escort moves after its partner
        return 0;
    }
    VRHCExtremeCostHexSearch search(*reach.scoped, true);
    search.Run(partner->col, partner->row, 3);
    // A negative best.col means the search found no hex; the partner's own hex is then the goal.
    HexPoint target = search.best.col >= 0 ? search.best : HexPoint{partner->col, partner->row};
    return MoveAndAct(target.col, target.row, AP_MOVE, 0, 0);
}

// PlanB writes this kind and PlanA demands it back, so it must differ from the other escort's
// kind, or each would keep orders meant for the other.
int VRHCThinkEscortCapitalShipAction::OrderKind() const
{
    return TOK_ESCORT_CAPITAL_SHIP;
}

int VRHCThinkEscortAirCarrierAction::OrderKind() const
{
    return TOK_ESCORT_AIR_CARRIER;
}

bool VRHCThinkEscortAirCarrierAction::IsPartner(int partnerSlot)
{
    TroopRecord* partner = LivePartner(game, country, partnerSlot);
    const WeaponRecord* weapon = partner ? game.GetWeapon(partner->weaponId) : nullptr;
    // The aircraft must be carrying at this moment, so the escort ends at the next PlanA once its
    // load is gone.
    if (!weapon || !partner->HasFlag(TF_CARRYING) || weapon->layer > 2)
        return false;
    switch (weapon->weaponType) {
    case 0: case 1: case 2: case 13: return false;   // fighters and attack helicopters carry no one worth guarding
    default: break;
    }
    // A helicopter escort keeps the pace of helicopters only.
    const WeaponRecord* own = Weapon();
    // The rule runs one way: a helicopter refuses partners of other classes, while an escort of
    // another class may still guard a helicopter.
    if (own && GetWeaponDomainClass(*own) == BC_HELICOPTER && GetWeaponDomainClass(*weapon) != BC_HELICOPTER)
        return false;
    return true;
}

// ---- accompany ----

bool VRHCThinkAccompanyAction::AcceptsPartnerType(int weaponType) const
{
    // Domain 0 and 1 use fixed types; every other value falls to the range 40 to 46, both ends
    // included.
    switch (domain) {
    case 0: return weaponType == 0 || weaponType == 1 || weaponType == 2 || weaponType == 4;
    case 1: return weaponType == 19 || weaponType == 23;
    default: return weaponType >= 40 && weaponType <= 46;
    }
}

// Asked only by PlanB: a boarded air troop cannot take up a partner, but one that already has the
// order may keep it.
bool VRHCThinkAccompanyAction::MayStart()
{
    const TroopRecord* troop = Troop();
    return domain != 0 || (troop && !troop->HasFlag(TF_BOARDED));
}

bool VRHCThinkAccompanyAction::PlanA()
{
    if (!KeepsPartnerOrder(TOK_ACCOMPANY))
        return false;
    ThinkOrder order = ReadThinkOrder(*Troop());
    TroopRecord* partner = LivePartner(game, country, order.a);
    // Inclusive here but strict in PlanB: with two followers on a partner both keep their order,
    // while a third is not taken on.
    return partner && AcceptsPartnerType(TypeOf(game, *partner)) && CountFollowers(order.a) <= GetMaxFollowers();
}

bool VRHCThinkAccompanyAction::PlanB()
{
    TroopRecord* troop = Troop();
    if (!troop || !reach.scoped || !MayStart())
        return false;
    int partner = FindNearestPartner(game, country, slot, *reach.scoped, NO_COST_LIMIT, [&](int other, TroopRecord& t) {
        return AcceptsPartnerType(TypeOf(game, t)) && CountFollowers(other) < GetMaxFollowers();
    });
    if (partner < 0)
        return false;
    WritePartnerOrder(*troop, TOK_ACCOMPANY, partner);
    return true;
}

int VRHCThinkAccompanyAction::Execute()
{
    TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon)
        return 0;
    TroopRecord* partner = LivePartner(game, country, troop->order.values[2]);
    if (!partner || partner->HasFlag(TF_IN_PRODUCTION))
        return 0;
    // The flag is the opposite of the close escort's, and the radius is 2 for ground troops and 4
    // for other layers. There is no attack attempt and no wait for the partner to act first.
    VRHCExtremeCostHexSearch search(*reach.scoped, false);
    search.Run(partner->col, partner->row, weapon->layer == AL_GROUND ? 2 : 4);
    HexPoint target = search.best.col >= 0 ? search.best : HexPoint{partner->col, partner->row};
    return MoveAndAct(target.col, target.row, AP_MOVE_OUT_OF_ZONES, 0, 0);
}
