// VRHCCarrierMeetingPlan: the drop leg from the building backwards, then the meeting leg from the
// passenger's hex.
#include "carrier_meeting.h"
#include "ai_search_stops.h"
#include "game.h"
#include "move_range.h"
#include "rule_option.h"

// Works out whether a carrier can bring a passenger to a building, in how many turns and at what
// cost. MakePlanRange computes a troop's range from its current fuel, with a budget of 0 if the
// troop is missing. The caller hands the carrier's finished range to the plan, so one range can
// serve many buildings. Run searches the drop hex first, then adds a meeting hex unless the
// passenger is already aboard.
std::unique_ptr<VRHCMoveRange> MakePlanRange(int country, int slot)
{
    const VRHCGame* game = GetGame();
    const TroopRecord* troop = game ? game->GetTroop(country, slot) : nullptr;
    auto range = std::make_unique<VRHCMoveRange>(country, slot);
    range->budget = troop ? troop->fuel : 0;
    range->markTroops = 1;
    range->minesImpassable = 1;
    range->secondGrid = 1;
    range->aiScope = 1;
    range->Compute();
    range->MarkStopHexes(false);
    return range;
}

VRHCCarrierMeetingPlan::VRHCCarrierMeetingPlan(VRHCGame& game, int country, int carrierSlot, int passengerSlot,
                                               int building, const VRHCMoveRange& carrierRange)
    : game(game), country(country), carrierSlot(carrierSlot), passengerSlot(passengerSlot), building(building),
      carrierRange(carrierRange)
{
}

bool VRHCCarrierMeetingPlan::Run()
{
    const TroopRecord* passenger = game.GetTroop(country, passengerSlot);
    const WeaponRecord* weapon = passenger ? game.GetWeapon(passenger->weaponId) : nullptr;
    const BuildingRecord* target = game.GetBuilding(building);
    if (!weapon || !target || !game.GetTroop(country, carrierSlot))
        return false;

    // The drop hex: where the carrier gets soonest and from where the passenger still reaches the
    // building (a range of the passenger that starts at the building).
    VRHCMoveRange fromBuilding(country, passengerSlot);
    fromBuilding.start = {target->col, target->row};
    fromBuilding.budget = passenger->fuel;
    fromBuilding.minesImpassable = 1;
    fromBuilding.aiScope = 1;
    fromBuilding.Compute();
    VRHCMeetingHexSearch dropSearch(country, carrierSlot, country, passengerSlot, carrierRange, fromBuilding);
    // Ring 0 would be the building's own hex, so for these passengers the search starts one ring
    // out.
    if (weapon->layer == AL_GROUND || !game.GetRuleOption(RO_STACK))
        dropSearch.minimumRing = 1;
    dropSearch.Run(target->col, target->row, passenger->fuel);
    if (dropSearch.best.IsNone())
        return false;
    drop = dropSearch.best;
    turns = dropSearch.bestTurns;
    // Carrier leg plus passenger leg: 18 to the drop hex and 4 from there to the building make 22.
    cost = carrierRange.GetReachCost(drop.col, drop.row, -1) + fromBuilding.GetReachCost(drop.col, drop.row, -1);

    // The troop record keeps its carrier's country and slot plus one. A passenger aboard a
    // different carrier doesn't match and still needs a meeting hex.
    const bool aboard = passenger->HasFlag(TF_BOARDED) && passenger->carrierCountry == country + 1 &&
                        passenger->carrierSlot == carrierSlot + 1;
    if (aboard)
        return true;
    VRHCMoveRange own(country, passengerSlot);
    own.budget = passenger->fuel;
    own.markTroops = 1;
    own.minesImpassable = 1;
    own.aiScope = 1;
    own.Compute();
    own.MarkStopHexes(false);
    VRHCMeetingHexSearch2 meetingSearch(country, carrierSlot, country, passengerSlot, carrierRange, own, 0);
    meetingSearch.Run(passenger->col, passenger->row, passenger->fuel);
    if (meetingSearch.best.IsNone()) {
        // Takes back the drop leg's turns so that they can't pass for a complete plan; drop and
        // cost keep their values.
        turns = -1;
        return false;
    }
    meeting = meetingSearch.best;
    // The legs follow one another, so 2 turns to the meeting and 3 to the drop count as 5.
    turns += meetingSearch.bestTurns;
    cost += meetingSearch.bestCostB;
    return true;
}
