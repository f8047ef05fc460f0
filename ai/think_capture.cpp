// Capture think actions: the nearest capture of this turn, and the pairing of carriers with the capture
// infantry they ferry.
#include "think_capture.h"
#include "ai_search_buildings.h"
#include "ai_map_analysis.h"
#include "block_visitors.h"
#include "capture_groups.h"
#include "carrier_meeting.h"
#include "think_reach.h"
#include "think_shared_actions.h"
#include "think_engine.h"
#include "think_orders.h"
#include "think_terms.h"
#include "game.h"
#include "hex_geometry.h"
#include "move_range.h"
#include "ai_search_stops.h"
#include "rule_option.h"
#include <algorithm>
#include <vector>

namespace {

// Start value of the minimum searches below. They compare with a strict less-than, so a cost or
// distance of 10000 or more is never picked.
constexpr int NO_COST = 10000;
// Also the result where there is no way to the hex. Two such results are equal, so the strict
// comparisons of riding against walking then keep walking.
constexpr int NO_MOVE_TURNS = 999;   // the turns of a troop without move points

// Takes null, so callers can hand in the result of a weapon lookup without a test of their own.
bool HasCaptureFlag(const WeaponRecord* weapon)
{
    return weapon && (weapon->capabilityFlags & WCF_CAPTURE);
}

} // namespace

// ---- nearest capture ----

bool VRHCThinkNearestCaptureAction::IsReachableThisTurn(int col, int row) const
{
    const TroopRecord* troop = Troop();
    // A cost of -1 marks a hex outside the range, so the sign is tested before the move points.
    // With 6 move points a cost of 6 passes and 7 fails.
    int cost = reach.scoped->GetReachCost(col, row, -1);
    return troop && cost >= 0 && cost <= troop->GetMovePoints();
}

// Chooses the hex that Execute later captures and keeps it in target; no think order is written
// here. An assigned building within reach wins at once, without a look at its owner or at cheaper
// buildings.
bool VRHCThinkNearestCaptureAction::PlanB()
{
    TroopRecord* troop = Troop();
    // A troop ordered to board a transport is left out, so this capture does not pull it away from
    // its carrier.
    if (!troop || !reach.scoped || !HasCaptureFlag(Weapon()) || troop->order.kind == TOK_BOARD_TRANSPORT)
        return false;
    // Cleared first because the return at the end reads a column below 0 as nothing found; a hex
    // from an earlier plan would look like a hit.
    target = {-1, -1};
    int assigned = GetAssignedBuilding(*troop);
    // Building numbers count from 1 and 0 means none, so number 1 is entry 0 of the list. Owners
    // are stored the same way, with 0 for unowned and country + 1 otherwise.
    if (assigned > 0 && assigned <= static_cast<int>(game.map.buildings.size())) {
        const BuildingRecord& building = game.map.buildings[static_cast<size_t>(assigned - 1)];
        if (IsReachableThisTurn(building.col, building.row)) {
            target = {building.col, building.row};
            return true;
        }
        // The assigned building is left to the troop's capture plan unless an enemy holds it.
        if (building.owner == 0 || !game.IsEnemy(building.owner - 1, country))
            return false;
    }
    int best = NO_COST;
    for (size_t i = 0; i < game.map.buildings.size(); ++i) {
        const BuildingRecord& building = game.map.buildings[i];
        if (!IsAcceptableMissileTarget(game, static_cast<int>(i) + 1, country, delegated != 0) ||
            !IsReachableThisTurn(building.col, building.row))
            continue;
        int cost = reach.scoped->GetReachCost(building.col, building.row, -1);
        // On equal costs the building with the lower index stays: costs 5, 3, 3 give the second
        // one.
        if (cost < best) {
            best = cost;
            target = {building.col, building.row};
        }
    }
    return target.col >= 0;
}

int VRHCThinkNearestCaptureAction::Execute()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    if (!troop || !weapon || target.col < 0)
        return 0;
    // The plan tests only the cost of the way, not whether the troop may stop there. A troop of
    // the same country on the same layer may block the hex, and it is asked to make room.
    if (!reach.scoped->CanStopAt(target.col, target.row)) {
        TroopRef occupant;
        if (game.GetOccupant(target.col, target.row, weapon->layer, occupant) && occupant.country == country &&
            occupant.slot != slot && ClearBlockingTroop(occupant.slot)) {
            // The stop marks were made while the blocker still stood there, so the range is
            // computed and marked again before the second test.
            reach.scoped->Compute();
            reach.scoped->MarkStopHexes(false);
        }
    }
    // Covers both a hex that could not be cleared and one that was closed for another reason; the
    // troop then does nothing here.
    if (!reach.scoped->CanStopAt(target.col, target.row))
        return 0;
    return MoveAndAct(target.col, target.row, AP_CAPTURE, 0, 0);
}

// ---- infantry capture ----

bool VRHCThinkInfantryCaptureAction::MayTake(int buildingPlusOne) const
{
    // Takes the building number, not the index. An unowned building passes without the alliance
    // test, which needs a real country.
    const BuildingRecord* building = game.GetBuilding(buildingPlusOne - 1);
    return building && (building->owner == 0 || !game.IsAllied(country, building->owner - 1));
}

bool VRHCThinkInfantryCaptureAction::IsReachableThisTurn(HexPoint hex) const
{
    const TroopRecord* troop = Troop();
    const int cost = reach.scoped->GetReachCost(hex.col, hex.row, -1);
    return troop && cost >= 0 && cost <= troop->GetMovePoints();
}

// Turns for the troop over the range; 999 without move points or a way there.
int VRHCThinkInfantryCaptureAction::TurnsTo(const VRHCMoveRange& range, int troopSlot, HexPoint hex) const
{
    // Move points come from the slot and costs from the range, so both must belong to the same
    // troop. The caller passes the carrier's slot with the carrier's range and its own slot with
    // its own range.
    const TroopRecord* troop = game.GetTroop(country, troopSlot);
    const int move = troop ? troop->GetMovePoints() : 0;
    const int cost = range.GetReachCost(hex.col, hex.row, -1);
    // Rounds up to whole turns: cost 7 with 3 move points gives (7 + 2) / 3 = 3. A cost of 0 gives
    // 0 turns, which PlanBlockBuilding treats as a special case.
    return move > 0 && cost >= 0 ? (cost + move - 1) / move : NO_MOVE_TURNS;
}

// The carrier the troop can ride now: its planned one, else the aircraft or ground carrier it is
// aboard; only one whose hex it may stop on and reach this turn, and that can load it. -1 for none.
int VRHCThinkInfantryCaptureAction::FindRideCarrier()
{
    const TroopRecord* troop = Troop();
    // FindPlannedCarrier returns the slot plus one and 0 for none, so -1 here means no planned
    // carrier. The carrier country and slot in the troop record are also stored plus one.
    int carrier = FindPlannedCarrier(slot) - 1;
    if (carrier < 0 && troop->HasFlag(TF_BOARDED) && troop->carrierCountry == country + 1) {
        const TroopRecord* aboard = game.GetTroop(country, troop->carrierSlot - 1);
        const WeaponRecord* weapon = aboard ? game.GetWeapon(aboard->weaponId) : nullptr;
        if (weapon && (weapon->layer == AL_LOW || weapon->layer == AL_GROUND))
            carrier = troop->carrierSlot - 1;
    }
    const TroopRecord* ride = game.GetTroop(country, carrier);
    if (!ride || !IsTroopInPlay(*ride) || !reach.scoped->CanStopAt(ride->col, ride->row) ||
        !IsReachableThisTurn({ride->col, ride->row}) || !ride->CanLoad(country, troop->weaponId))
        return -1;
    return carrier;
}

// A boarding order holds the carrier's current hex in col and row, its slot counted from 0 in a,
// and the building number counted from 1 in c. A plain capture order holds the building's hex and
// puts its number in a. Readers must check the kind before using a. Without byCarrier the carrier
// argument is ignored, so -1 is allowed.
void VRHCThinkInfantryCaptureAction::WriteOrder(HexPoint hex, int buildingPlusOne, int carrier, bool byCarrier)
{
    ThinkOrder order;
    if (byCarrier) {
        const TroopRecord* ride = game.GetTroop(country, carrier);
        order.kind = TOK_BOARD_FOR_CAPTURE;
        order.col = static_cast<uint16_t>(ride->col);
        order.row = static_cast<uint16_t>(ride->row);
        order.a = static_cast<uint16_t>(carrier);
        order.c = static_cast<uint16_t>(buildingPlusOne);
    } else {
        order.kind = TOK_CAPTURE;
        order.col = static_cast<uint16_t>(hex.col);
        order.row = static_cast<uint16_t>(hex.row);
        order.a = static_cast<uint16_t>(buildingPlusOne);
    }
    WriteThinkOrder(*Troop(), order);
}

// With a capture order: boarding the planned carrier replaces walking when the carrier gets there
// in fewer turns.
void VRHCThinkInfantryCaptureAction::RideIfQuicker()
{
    const TroopRecord* troop = Troop();
    const int carrier = FindPlannedCarrier(slot) - 1;
    const TroopRecord* ride = game.GetTroop(country, carrier);
    // The checks match those of FindRideCarrier, but only the planned carrier counts here. One
    // without move points is dropped, as it cannot bring the troop any closer this turn.
    if (!ride || !reach.scoped->CanStopAt(ride->col, ride->row) || !IsReachableThisTurn({ride->col, ride->row}) ||
        !ride->CanLoad(country, troop->weaponId) || ride->GetMovePoints() <= 0)
        return;
    // Read before WriteOrder replaces it, since the new order still needs the building number from
    // a.
    const ThinkOrder order = ReadThinkOrder(*troop);
    const HexPoint hex{order.col, order.row};
    std::unique_ptr<VRHCMoveRange> carrierRange = MakePlanRange(country, carrier);
    // Equal turns keep the walk. At a cost of 12 for both, a troop with 3 move points needs 4
    // turns and a carrier with 8 needs 2, so the troop boards.
    if (TurnsTo(*carrierRange, carrier, hex) < TurnsTo(*reach.scoped, slot, hex))
        WriteOrder(hex, order.a, carrier, true);
}

// Decides whether the order from an earlier turn still holds. A capture order may be turned into a
// boarding order on the way, so Execute must read the order again. Returning false leaves the
// choice to a new plan.
bool VRHCThinkInfantryCaptureAction::PlanA()
{
    TroopRecord* troop = Troop();
    if (!troop || troop->fuel <= 0 || !HasCaptureFlag(Weapon()))
        return false;
    const ThinkOrder order = ReadThinkOrder(*troop);
    if (order.kind == TOK_CAPTURE) {
        if (IsBuildingAssigned(order.a))
            return false;
        int turns = 0;
        int cost = 0;
        // Estimate fills turns and cost, which IsBestCapturer then compares, so it has to come
        // first in this chain.
        if (!VRHCCapturePlan(game, country, slot).Estimate(order.a - 1, turns, cost) ||
            !IsBestCapturer(order.a, turns, cost) || !MayTake(order.a))
            return false;
        RideIfQuicker();
        return true;
    }
    if (!KeepsPartnerOrder(TOK_BOARD_FOR_CAPTURE))
        return false;
    // Once aboard, only the carrier named in the order counts, and the building must still be open
    // to capture. Loading and hangar room are not tested, because the troop already has its place.
    if (troop->HasFlag(TF_BOARDED))
        return troop->carrierCountry == country + 1 && troop->carrierSlot == order.a + 1 && MayTake(order.c);
    const TroopRecord* carrier = game.GetTroop(country, order.a);
    const WeaponRecord* weapon = Weapon();
    // Still outside, the troop needs a carrier that takes its weapon type and has room for all its
    // members; otherwise the boarding order is given up.
    return carrier && IsTroopInPlay(*carrier) && carrier->CanLoad(country, troop->weaponId) &&
           carrier->HasFreeHangar(weapon->boardingClass, troop->GetMemberCount(), country);
}

bool VRHCThinkInfantryCaptureAction::PlanB()
{
    TroopRecord* troop = Troop();
    if (!troop || !reach.scoped || troop->fuel <= 0 || !HasCaptureFlag(Weapon()))
        return false;
    const int assigned = GetAssignedBuilding(*troop);
    // An assigned building ends the planning at once, with a walking order and no comparison with
    // a carrier.
    if (const BuildingRecord* building = game.GetBuilding(assigned - 1)) {
        WriteOrder({building->col, building->row}, assigned, -1, false);
        return true;
    }
    const int carrier = FindRideCarrier();
    // Stays null without a usable carrier; that null is what switches off the riding comparison
    // here and in PlanBlockBuilding.
    std::unique_ptr<VRHCMoveRange> carrierRange = carrier >= 0 ? MakePlanRange(country, carrier) : nullptr;

    // Every acceptable hit rewrites the order: the last one in score order stands.
    VRHCBuildingScoreSearch search(country, slot, -1, reach.scoped);
    // The search gets a third of the fuel in whole numbers: 50 gives 16, and 1 or 2 gives 0.
    search.Run(troop->col, troop->row, troop->fuel / 3);
    bool written = false;
    for (int i = 0; i < search.GetHits().GetCount(); ++i) {
        const HexSearchHit& hit = search.GetHits()[i];
        if (IsCaptureTargetTaken(hit.extra) || !IsAcceptableMissileTarget(game, hit.extra, country, delegated != 0))
            continue;
        const HexPoint hex{hit.col, hit.row};
        const bool byCarrier = carrierRange && TurnsTo(*carrierRange, carrier, hex) < TurnsTo(*reach.scoped, slot, hex);
        WriteOrder(hex, hit.extra, carrier, byCarrier);
        written = true;
    }
    // The wider scan by map blocks runs only when the search wrote no order at all.
    return written || PlanBlockBuilding(carrier, carrierRange.get());
}

// The blocks with buildings not on the country's side, ring by ring from the troop's block; in the
// first that has one, its cheapest building by turns, then cost.
bool VRHCThinkInfantryCaptureAction::PlanBlockBuilding(int carrier, const VRHCMoveRange* carrierRange)
{
    const TroopRecord* troop = Troop();
    if (!game.aiMapAnalysis)
        return false;
    const VRHCAiMapAnalysis& analysis = *game.aiMapAnalysis;
    const HexPoint home = VRHCAiMapAnalysis::GetBlockOf(troop->col, troop->row);
    VRHCBuildingShareRingVisitor blocks(game, analysis, 1, 14);
    blocks.Run(home.col, home.row, 0, 100);
    // Blocks are taken in the visitor's order and the first with an acceptable building ends the
    // scan, so a building in a later block is not weighed even if it takes fewer turns.
    for (const BlockVisitHit& block : blocks.hits) {
        const HexPoint at = UnpackBlockHit(block.packed);
        VRHCBuildingsByOwnerVisitor buildings(game, analysis, country);
        buildings.acceptUnowned = 1;
        buildings.acceptOther = 1;
        buildings.Run(at.col, at.row);
        struct Candidate {
            uint32_t value;
            int building;
            HexPoint hex;
            bool byCarrier;
        };
        std::vector<Candidate> candidates;
        for (const BlockVisitHit& hit : buildings.hits) {
            const HexPoint hex = UnpackBlockHit(hit.packed);
            int turns = TurnsTo(*reach.scoped, slot, hex);
            int cost = reach.scoped->GetReachCost(hex.col, hex.row, -1);
            bool byCarrier = false;
            // Turns and cost are replaced together, so the sort value never mixes the carrier's
            // turns with the troop's cost.
            if (carrierRange && TurnsTo(*carrierRange, carrier, hex) < turns) {
                turns = TurnsTo(*carrierRange, carrier, hex);
                cost = carrierRange->GetReachCost(hex.col, hex.row, -1);
                byCarrier = true;
            }
            // Turns come before cost as long as costs stay under 1000: 3 turns at cost 14 give
            // 3014. Below one turn the value is -1, which becomes the largest unsigned number,
            // sorts last and is skipped below. A building with no way to it gets 999 turns and
            // cost -1, so 998999, and stays a candidate behind the near ones.
            const int value = turns < 1 ? -1 : cost + turns * 1000;
            candidates.push_back({static_cast<uint32_t>(value), hit.extra, hex, byCarrier});
        }
        // The stable sort keeps equal values in the order in which the visitor found them.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.value < b.value; });
        for (const Candidate& candidate : candidates) {
            if (candidate.value == 0xFFFFFFFFu || IsCaptureTargetTaken(candidate.building) ||
                !IsAcceptableMissileTarget(game, candidate.building, country, delegated != 0))
                continue;
            WriteOrder(candidate.hex, candidate.building, carrier, candidate.byCarrier);
            return true;
        }
    }
    return false;
}

// Carries out the order as it stands after PlanA or PlanB. Boarding orders split into aboard and
// not yet aboard; capture orders may wait aboard a carrier first.
int VRHCThinkInfantryCaptureAction::Execute()
{
    TroopRecord* troop = Troop();
    if (!troop)
        return 0;
    const ThinkOrder order = ReadThinkOrder(*troop);
    const HexPoint hex{order.col, order.row};
    if (order.kind == TOK_BOARD_FOR_CAPTURE) {
        const TroopRecord* carrier = game.GetTroop(country, order.a);
        if (troop->HasFlag(TF_BOARDED) && troop->carrierCountry == country + 1 && troop->carrierSlot == order.a + 1) {
            const BuildingRecord* building = game.GetBuilding(order.c - 1);
            // The troop leaves when the building is within this turn's reach, or when the ferry
            // has set b to 1 on arrival at its goal. The order becomes a plain capture, so a
            // capture that takes longer goes on as a walk in later turns.
            if (building && (order.b == 1 || IsReachableThisTurn({building->col, building->row}))) {
                WriteOrder({building->col, building->row}, order.c, -1, false);
                return MoveAndAct(building->col, building->row, AP_CAPTURE, 0, 0);
            }
            HoldPosition(*this);
            return 0;
        }
        // The order keeps the carrier's hex from when it was written. If the carrier has left it,
        // the troop still goes to that hex, but without the boarding action.
        if (carrier && IsTroopInPlay(*carrier) && carrier->col == hex.col && carrier->row == hex.row &&
            carrier->CanLoad(country, troop->weaponId))
            return MoveAndAct(hex.col, hex.row, AP_BOARD, country, order.a);
        return MoveAndAct(hex.col, hex.row, AP_MOVE, 0, 0);
    }
    if (order.kind != TOK_CAPTURE)
        return 0;
    const int building = game.GetBuildingIndexAt(hex.col, hex.row);
    // A way within this turn needs no meeting plan, so the carrier's range is built only for a
    // troop aboard that cannot yet reach the building.
    if (troop->HasFlag(TF_BOARDED) && troop->carrierCountry == country + 1 && building >= 0 &&
        (!reach.scoped->CanStopAt(hex.col, hex.row) || !IsReachableThisTurn(hex))) {
        // Aboard and not yet near: stay aboard until the carrier is at its drop hex.
        const int carrier = troop->carrierSlot - 1;
        std::unique_ptr<VRHCMoveRange> carrierRange = MakePlanRange(country, carrier);
        VRHCCarrierMeetingPlan plan(game, country, carrier, slot, building, *carrierRange);
        plan.Run();
        // The troop's own position can be compared with the drop hex because a troop aboard moves
        // with its carrier.
        if (!(plan.drop == HexPoint{troop->col, troop->row})) {
            HoldPosition(*this);
            return 0;
        }
    }
    return MoveAndAct(hex.col, hex.row, AP_CAPTURE, 0, 0);
}

// ---- capture of the assigned building ----

VRHCThinkAssignedCaptureAction::VRHCThinkAssignedCaptureAction(VRHCGame& game, int country, int slot, int stance)
    : VRHCThinkAction(game, country, slot, stance)
{
}

// The type held by ownReach must be complete where the destructor is generated, which it is here.
VRHCThinkAssignedCaptureAction::~VRHCThinkAssignedCaptureAction() = default;

// Writes the building number into a, where Execute looks it up again. No reach or owner is tested
// at this point.
bool VRHCThinkAssignedCaptureAction::PlanA()
{
    TroopRecord* troop = Troop();
    const int assigned = troop ? GetAssignedBuilding(*troop) : 0;
    const BuildingRecord* building = game.GetBuilding(assigned - 1);
    if (!building)
        return false;
    ThinkOrder order;
    order.kind = TOK_CAPTURE;
    order.col = static_cast<uint16_t>(building->col);
    order.row = static_cast<uint16_t>(building->row);
    order.a = static_cast<uint16_t>(assigned);
    WriteThinkOrder(*troop, order);
    return true;
}

void VRHCThinkAssignedCaptureAction::RebuildReach()
{
    // The new set destroys the previous one, so the maps of this action must be pointed at the new
    // set right after building it. ownReach keeps them alive while the action uses them.
    ownReach = std::make_unique<ThinkReachSet>();
    ownReach->Build(country, slot);
    SetReachMaps(ownReach->Maps());
}

bool VRHCThinkAssignedCaptureAction::CarrierStandsOn(int carrier, HexPoint hex) const
{
    const TroopRecord* troop = game.GetTroop(country, carrier);
    return troop && IsTroopInPlay(*troop) && troop->col == hex.col && troop->row == hex.row;
}

// Moves the carrier; a troop aboard moves with it, so its ranges are built again from the new hex.
void VRHCThinkAssignedCaptureAction::MoveCarrier(int carrier, HexPoint to)
{
    const TroopRecord* troop = Troop();
    // A copy of the position, because the troop record may change while the carrier moves.
    const HexPoint before{troop->col, troop->row};
    ThinkReachSet carrierReach;
    carrierReach.Build(country, carrier);
    // The carrier needs an action with its own reach maps, as those of this action belong to the
    // infantry. carrierReach lives until Run has finished.
    VRHCThinkMoveAction move(game, country, carrier, stance);
    move.SetReachMaps(carrierReach.Maps());
    move.target = to;
    move.Run();
    troop = Troop();
    if (troop && !(HexPoint{troop->col, troop->row} == before))
        RebuildReach();
}

int VRHCThinkAssignedCaptureAction::Execute()
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    const BuildingRecord* building = troop ? game.GetBuilding(ReadThinkOrder(*troop).a - 1) : nullptr;
    if (!weapon || !building)
        return 0;
    // A pack number outside the table falls back to pack 0, so the lookup stays within bounds.
    const int pack = troop->armamentPack < ARMAMENT_PACKS ? troop->armamentPack : 0;
    // Turns are counted with the full move of the weapon's pack, not with the move points the
    // troop has left now.
    const int move = weapon->packs[pack].normalMove;
    const int cost = reach.scoped->GetReachCost(building->col, building->row, -1);
    const int turns = cost >= 0 && move > 0 ? (cost + move - 1) / move : NO_MOVE_TURNS;
    // One turn or less is done without the carrier; two turns only if the troop is not aboard. At
    // cost 9 with move 5, that is 2 turns, a troop on foot sets off while one aboard goes on to
    // the carrier plan.
    if (cost >= 0 && (turns <= 1 || (turns == 2 && !troop->HasFlag(TF_BOARDED))))
        return MoveAndAct(building->col, building->row, AP_CAPTURE, 0, 0);
    const int carrier = FindPlannedCarrier(slot) - 1;
    if (carrier < 0)
        return MoveAndAct(building->col, building->row, AP_CAPTURE, 0, 0);
    return RideCarrier(carrier, ReadThinkOrder(*troop).a - 1);
}

// The index counts from 0 and must name an existing building; Execute has checked it. Each carrier
// move is followed by a check of where the carrier really stands, since it may stop short.
int VRHCThinkAssignedCaptureAction::RideCarrier(int carrier, int index)
{
    const BuildingRecord& building = *game.GetBuilding(index);
    std::unique_ptr<VRHCMoveRange> carrierRange = MakePlanRange(country, carrier);
    VRHCCarrierMeetingPlan plan(game, country, carrier, slot, index, *carrierRange);
    if (!plan.Run())
        return MoveAndAct(building.col, building.row, AP_CAPTURE, 0, 0);
    // Without a meeting hex the carrier goes straight to the drop hex. If it arrives, the troop
    // sets off for the building from there; if not, the troop waits.
    if (plan.meeting.IsNone()) {
        if (!CarrierStandsOn(carrier, plan.drop))
            MoveCarrier(carrier, plan.drop);
        if (!CarrierStandsOn(carrier, plan.drop))
            return 0;
        return MoveAndAct(building.col, building.row, AP_CAPTURE, 0, 0);
    }
    if (!CarrierStandsOn(carrier, plan.meeting))
        MoveCarrier(carrier, plan.meeting);
    // The carrier is not there yet, so the troop walks to the meeting hex and boards on a later
    // turn.
    if (!CarrierStandsOn(carrier, plan.meeting))
        return MoveAndAct(plan.meeting.col, plan.meeting.row, AP_MOVE, 0, 0);
    MoveAndAct(plan.meeting.col, plan.meeting.row, AP_BOARD, country, carrier);
    const TroopRecord* troop = Troop();
    const TroopRecord* ferry = game.GetTroop(country, carrier);
    // Boarding is read from the troop's state, not from the result of the action. The carrier goes
    // on this turn only if the troop is really in it and it has not acted.
    if (troop && ferry && troop->HasFlag(TF_BOARDED) && troop->carrierSlot == carrier + 1 &&
        !ferry->HasFlag(TF_ACTED))
        MoveCarrier(carrier, plan.drop);
    return 0;
}

// ---- carriers paired with capture infantry ----

bool VRHCThinkPairCapturerAction::IsCaptureTroop(int partnerSlot)
{
    const TroopRecord* partner = game.GetTroop(country, partnerSlot);
    return partner && IsTroopInPlay(*partner) && HasCaptureFlag(game.GetWeapon(partner->weaponId));
}

bool VRHCThinkPairCapturerAction::PlanA()
{
    // The partner test comes second because a holds a troop slot only in a ferry order.
    return KeepsPartnerOrder(TOK_FERRY) && IsCaptureTroop(ReadThinkOrder(*Troop()).a);
}

bool VRHCThinkPairCapturerAction::PlanB()
{
    TroopRecord* troop = Troop();
    if (!troop || HasCaptureFlag(Weapon()))
        return false;
    int partner = -1;
    // A loaded carrier looks only at its cargo: without capture infantry aboard it gets no
    // partner, however close other infantry stands.
    if (troop->HasFlag(TF_CARRYING)) {
        int carried = troop->FindCarriedByWeaponType(country, AWT_INFANTRY) - 1;
        if (carried >= 0 && IsCaptureTroop(carried))
            partner = carried;
    } else {
        int bestDistance = NO_COST;
        for (int other = 0; other < game.GetTroopCount(country); ++other) {
            const TroopRecord* infantry = game.GetTroop(country, other);
            const WeaponRecord* weapon = infantry ? game.GetWeapon(infantry->weaponId) : nullptr;
            // Infantry that already has a planned carrier is passed over, so two carriers do not
            // chase the same troop.
            if (other == slot || !infantry || !IsTroopActive(*infantry) || !weapon ||
                weapon->weaponType != AWT_INFANTRY || !HasCaptureFlag(weapon) ||
                troop->CarriesTroop(country, other, false) || FindPlannedCarrier(other) != 0)
                continue;
            int distance = HexDistance({troop->col, troop->row}, {infantry->col, infantry->row});
            // At equal distance the lower slot wins.
            if (distance < bestDistance) {
                bestDistance = distance;
                partner = other;
            }
        }
    }
    if (partner < 0)
        return false;
    // Only the carrier gets an order here; the infantry's own order is left as it is.
    ThinkOrder order;
    order.kind = TOK_FERRY;
    order.a = static_cast<uint16_t>(partner);
    WriteThinkOrder(*troop, order);
    return true;
}

// ---- carriers that ferry capture infantry ----

int VRHCThinkFerryCapturerAction::Execute()
{
    TroopRecord* troop = Troop();
    if (!troop || !reach.scoped)
        return 0;
    int partner = ReadThinkOrder(*troop).a;
    const TroopRecord* passenger = game.GetTroop(country, partner);
    if (!passenger)
        return 0;
    const int assigned = GetAssignedBuilding(*passenger);
    // A passenger with an assigned building is served by the meeting plan; the rest of this method
    // handles passengers without one.
    if (game.GetBuilding(assigned - 1))
        return MeetForAssignedBuilding(partner, assigned - 1);

    // An empty carrier heads for the passenger itself. With cargo this is replaced by a building
    // or a drop-off hex.
    HexPoint target{passenger->col, passenger->row};
    if (troop->HasFlag(TF_CARRYING)) {
        if (!troop->CarriesTroop(country, partner, true)) {
            // Serve the capture troop already aboard instead.
            int aboard = -1;
            for (int entry = 0; entry < CARRIED_ENTRIES && aboard < 0; ++entry) {
                int cargoCountry = country;
                int cargo = troop->GetCarriedTroop(entry, cargoCountry) - 1;
                if (cargo >= 0 && cargoCountry == country && IsCaptureTroop(cargo))
                    aboard = cargo;
            }
            if (aboard >= 0) {
                partner = aboard;
                // Both orders are rewritten together, so that carrier and passenger name each
                // other's slot.
                ThinkOrder boarded{TOK_BOARD_FOR_CAPTURE};
                boarded.a = static_cast<uint16_t>(slot);
                WriteThinkOrder(*game.GetTroop(country, partner), boarded);
                ThinkOrder ferry{TOK_FERRY};
                ferry.a = static_cast<uint16_t>(partner);
                WriteThinkOrder(*troop, ferry);
            }
        }
        const TroopRecord* carried = game.GetTroop(country, partner);
        const ThinkOrder order = ReadThinkOrder(*carried);
        const BuildingRecord* building = order.kind == TOK_BOARD_FOR_CAPTURE ? game.GetBuilding(order.c - 1) : nullptr;
        // The building in the passenger's order is used only while it is unowned or held by an
        // enemy. Otherwise ChooseDropOff finds another one and writes it into that order.
        if (building && (building->owner == 0 || game.IsEnemy(country, building->owner - 1)))
            target = {building->col, building->row};
        else
            target = ChooseDropOff(partner);
        if (target.IsNone())
            return 0;
    }
    const TroopRecord* carried = game.GetTroop(country, partner);
    const WeaponRecord* weapon = Weapon();
    VRHCBasingHexSearch basing(country, partner, target.col, target.row, carried->fuel, *weapon);
    basing.Run(target.col, target.row, carried->fuel);
    HexPoint to = target;
    for (int i = 0; i < basing.GetHits().GetCount(); ++i) {
        HexPoint hit;
        basing.GetHitPos(i, hit.col, hit.row);
        // The first hit in search order where the carrier can stop is taken, not the cheapest.
        // Without one the target itself stays the goal.
        if (reach.scoped->CanStopAt(hit.col, hit.row)) {
            to = hit;
            break;
        }
    }
    // Read before the move, which may change the flag. Only a trip begun with cargo and ended
    // exactly on the chosen hex counts as delivered.
    const bool carrying = troop->HasFlag(TF_CARRYING);
    MoveAndAct(to.col, to.row, AP_MOVE, 0, 0);
    troop = Troop();
    TroopRecord* delivered = game.GetTroop(country, partner);
    if (carrying && troop && delivered && troop->col == to.col && troop->row == to.row &&
        delivered->order.kind == TOK_BOARD_FOR_CAPTURE)
        delivered->order.values[3] = 1;   // B: delivered
    return 0;
}

int VRHCThinkFerryCapturerAction::MeetForAssignedBuilding(int partner, int building)
{
    const TroopRecord* troop = Troop();
    std::unique_ptr<VRHCMoveRange> range = MakePlanRange(country, slot);
    VRHCCarrierMeetingPlan plan(game, country, slot, partner, building, *range);
    plan.Run();
    // The meeting hex comes first, and the drop hex is used only without one. A carrier already
    // standing on the meeting hex waits there.
    const HexPoint to = !plan.meeting.IsNone() ? plan.meeting : plan.drop;
    if (to.IsNone() || (!plan.meeting.IsNone() && plan.meeting == HexPoint{troop->col, troop->row}))
        return 0;
    return MoveAndAct(to.col, to.row, AP_MOVE, 0, 0);
}

// A building that does not refuel the carrier (owned, wrecked or of another service) is a drop-off
// only where the carrier keeps more than half its fuel and can still reach a building that refuels it.
bool VRHCThinkFerryCapturerAction::MayStayOutAt(HexPoint hex, const BuildingRecord& building)
{
    const TroopRecord* troop = Troop();
    const WeaponRecord* weapon = Weapon();
    const int domain = GetWeaponDomainClass(*weapon);
    if (building.owner == 0 && building.IsIntact() && building.CanRefuel(country, domain))
        return true;
    const int pack = troop->armamentPack < ARMAMENT_PACKS ? troop->armamentPack : 0;
    const int fuelLeft = troop->fuel - reach.scoped->GetReachCost(hex.col, hex.row, -1);
    // With a full load of 60 and 50 fuel, a way of 18 leaves 32, and 64 > 60 passes; a way of 20
    // leaves 30, and exactly half is refused.
    if (fuelLeft * 2 <= weapon->packs[pack].fuel)
        return false;
    VRHCMoveRange back(country, slot);
    // The way back starts at the drop hex with the fuel left after getting there, not at the
    // carrier's present hex.
    back.start = hex;
    back.budget = fuelLeft;
    back.Compute();
    for (const BuildingRecord& base : game.map.buildings)
        if (back.GetReachCost(base.col, base.row, -1) >= 0 && base.CanRefuel(country, domain))
            return true;
    return false;
}

// Tries open buildings from the nearest to the carrier outwards and stops at the first with a
// usable hex. Success also rewrites the passenger's order; without one the orders stay unchanged.
HexPoint VRHCThinkFerryCapturerAction::ChooseDropOff(int partner)
{
    const TroopRecord* troop = Troop();
    const TroopRecord* passenger = game.GetTroop(country, partner);
    std::vector<std::pair<int, int>> candidates;   // (distance, building index)
    for (size_t i = 0; i < game.map.buildings.size(); ++i) {
        const BuildingRecord& building = game.map.buildings[i];
        const bool open = building.owner == 0 || game.IsEnemy(country, building.owner - 1);
        if (open && !IsCaptureTargetTaken(static_cast<int>(i) + 1))
            candidates.emplace_back(HexDistance({troop->col, troop->row}, {building.col, building.row}),
                                    static_cast<int>(i));
    }
    // Sorting by plain hex distance first avoids computing a move range for each building, as the
    // loop ends at the first fit.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, index] : candidates) {
        const BuildingRecord& building = game.map.buildings[static_cast<size_t>(index)];
        // The passenger's range is spread from the building, so one computation gives costs for
        // the hexes around it. The search then combines it with the carrier's reach.
        VRHCMoveRange fromBuilding(country, partner);
        fromBuilding.start = {building.col, building.row};
        fromBuilding.budget = passenger->fuel;
        fromBuilding.Compute();
        VRHCMeetingHexSearch search(country, slot, country, partner, *reach.scoped, fromBuilding);
        // Without RO_STACK the search starts one ring out and leaves the building's own hex alone.
        if (!game.GetRuleOption(RO_STACK))
            search.minimumRing = 1;
        search.Run(building.col, building.row, passenger->fuel);
        if (search.best.IsNone() || !MayStayOutAt(search.best, building))
            continue;
        // The carrier's hex is not set, because a troop aboard is matched by its carrier slot. The
        // building goes in counted from 1, so index 4 is stored as 5.
        ThinkOrder boarded{TOK_BOARD_FOR_CAPTURE};
        boarded.a = static_cast<uint16_t>(slot);
        boarded.c = static_cast<uint16_t>(index + 1);
        WriteThinkOrder(*game.GetTroop(country, partner), boarded);
        return search.best;
    }
    // Execute takes this as a sign to leave the carrier where it is.
    return NO_HEX;
}
