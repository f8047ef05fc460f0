// The troop passes of the start and fill phases: produced troops arriving, stale cargo entries, the
// service at buildings and from carriers, and the launch delays counting down.
#include "turn_thread.h"
#include "turn_services.h"
#include "game.h"
#include "history.h"
#include "rule_option.h"
#include "rule_terms.h"
#include "troop_weapon.h"

namespace {

// Status 1 is the one these passes work on; a null record counts as not in play, so callers can
// pass a lookup result straight in.
bool IsInPlay(const TroopRecord* troop)
{
    return troop && troop->GetStatus() == 1;
}

// Under the housing rule a troop is serviced inside a building: housed, or on board a chain of
// carriers whose last carrier is housed.
bool IsServicedInside(const VRHCGame& game, int country, int slot)
{
    const TroopRecord* troop = game.GetTroop(country, slot);
    if (!troop)
        return false;
    if (troop->HasFlag(TF_HOUSED))
        return true;
    if (!troop->HasFlag(TF_BOARDED))
        return false;
    int topCountry = country, topSlot = slot;
    if (!game.GetTopCarrier(country, slot, topCountry, topSlot))
        return false;
    const TroopRecord* top = game.GetTroop(topCountry, topSlot);
    // A top carrier that is itself still boarded is not the end of the chain, so it does not count
    // even if it carries the housed flag.
    return top && !top->HasFlag(TF_BOARDED) && top->HasFlag(TF_HOUSED);
}

// A produced troop completes: it takes its layer at its hex, or waits (flagged) while another holds it.
void CompleteProduction(VRHCGame& game, int country, int slot, TroopRecord& troop)
{
    // A troop that is not on the map claims no layer, so nothing can block it and it completes
    // directly.
    if (troop.IsOnMap()) {
        const WeaponRecord* weapon = game.GetWeapon(troop.weaponId);
        if (!weapon)
            return;
        // The production flag and the turn count stay as they are, which lets a later pass of
        // ArriveProducedTroops try again.
        if (game.HasOccupant(troop.col, troop.row, weapon->layer)) {
            troop.flags |= TF_WAITING;
            return;
        }
        game.ClearPendingOccupant(troop.col, troop.row, weapon->layer);
        game.SetOccupant(troop.col, troop.row, weapon->layer, PackOccupantCode(country), slot);
    }
    // Clearing the acted flag together with the production flags leaves the new troop free to act.
    troop.flags &= static_cast<uint16_t>(~(TF_ACTED | TF_IN_PRODUCTION | TF_WAITING));
    troop.productionTurns = 0;
    if (game.history)
        game.history->AddProductionDone(game, country, slot);
}

} // namespace

// Runs two passes: the country's own troops count down or complete, then other active countries'
// waiting troops get another try. A troop with 3 turns goes to 2, then 1, and completes on the
// third pass.
void ArriveProducedTroops(VRHCGame& game, int country)
{
    if (!game.GetRuleOption(RO_PRODUCTION_COUNT) || country < 0 || country >= COUNTRY_COUNT)
        return;
    for (int slot = 0; slot < game.GetTroopCount(country); ++slot) {
        TroopRecord* troop = game.GetTroop(country, slot);
        if (!IsInPlay(troop) || !troop->HasFlag(TF_IN_PRODUCTION))
            continue;
        // A weapon stored with 0 production turns completes at once rather than counting down from 255.
        if (troop->productionTurns <= 1)
            CompleteProduction(game, country, slot, *troop);
        else
            --troop->productionTurns;
    }
    // A blocked troop of another country may find its hex free by now, so it need not wait for its
    // own country's pass. Nothing is counted down here: only troops at 1 turn that are already
    // waiting are tried.
    for (int other = 0; other < COUNTRY_COUNT; ++other) {
        if (other == country || !IsCountryActive(game.countryTables.countries[other]))
            continue;
        for (int slot = 0; slot < game.GetTroopCount(other); ++slot) {
            TroopRecord* troop = game.GetTroop(other, slot);
            if (IsInPlay(troop) && troop->HasFlag(TF_IN_PRODUCTION) && troop->productionTurns == 1 &&
                troop->HasFlag(TF_WAITING) && troop->IsOnMap())
                CompleteProduction(game, other, slot, *troop);
        }
    }
}

// Drops entries whose troop is out of play or no longer marked as boarded, so that a slot given up
// or reused is not taken for cargo.
void ClearStaleCargo(VRHCGame& game, int country)
{
    for (int slot = 0; slot < game.GetTroopCount(country); ++slot) {
        TroopRecord* carrier = game.GetTroop(country, slot);
        if (!IsInPlay(carrier) || !carrier->HasFlag(TF_CARRYING))
            continue;
        bool kept = false;
        for (int entry = 0; entry < CARRIED_ENTRIES; ++entry) {
            int cargoCountry = country;
            // Troop numbers are one-based, so an empty entry's 0 becomes -1 and is skipped.
            int cargoSlot = carrier->GetCarriedTroop(entry, cargoCountry) - 1;
            if (cargoSlot < 0)
                continue;
            // Civilians have no table to look them up in: their entries stay.
            const TroopRecord* cargo = cargoCountry == CIVILIAN_COUNTRY ? nullptr : game.GetTroop(cargoCountry, cargoSlot);
            if (cargoCountry == CIVILIAN_COUNTRY || (IsInPlay(cargo) && cargo->HasFlag(TF_BOARDED)))
                kept = true;
            else
                carrier->ClearCarriedTroop(entry);
        }
        // Keeps the flag true to the entries: with none left, the troop no longer counts as a
        // carrier under way with cargo.
        if (!kept)
            carrier->flags &= static_cast<uint16_t>(~TF_CARRYING);
    }
}

// Covers the two places a delay is held, troops and buildings. Troops still in production do not
// count down.
void CountDownLaunchDelays(VRHCGame& game, int country)
{
    for (int slot = 0; slot < game.GetTroopCount(country); ++slot) {
        TroopRecord* troop = game.GetTroop(country, slot);
        if (!IsInPlay(troop) || troop->HasFlag(TF_IN_PRODUCTION))
            continue;
        // The reference changes the stored value itself, and the test for 0 keeps an unsigned
        // delay from wrapping round to 255.
        for (uint8_t& delay : troop->launchDelays)
            if (delay != 0)
                --delay;
    }
    // Owner is one-based, and a building that is damaged beyond intact or has no launch weapon
    // keeps its delay unchanged.
    for (BuildingRecord& building : game.map.buildings)
        if (building.owner == country + 1 && building.IsIntact() && building.GetLaunchWeaponId() > 0 &&
            building.launchDelay != 0)
            --building.launchDelay;
}

void VRHCTurnThread::RefillTroop(int country, int slot)
{
    RefillTroopAtDepth(country, slot, 0);
}

// Services the troop first and then walks its cargo, removing entries of unused troops on the way
// and clearing the carrying flag if nothing counted is left.
void VRHCTurnThread::RefillTroopAtDepth(int country, int slot, int depth)
{
    TroopAndWeapon t = LookupTroopAndWeapon(game, country, slot);
    // A headquarters leaves here, before the cargo loop, so its cargo is not visited through it
    // either.
    if (!t || !t.troop->IsUsed() || t.weapon->weaponType == WT_HEADQUARTERS)
        return;
    // Without the housing rule, standing on the building's hex is enough; with it the troop must
    // be inside, directly or through its carriers.
    if (!game.GetRuleOption(RO_HOUSING) || IsServicedInside(game, country, slot)) {
        if (const BuildingRecord* building = game.GetBuildingAt(t.troop->col, t.troop->row)) {
            // Each service needs its rule switched on, a building that offers it to this weapon
            // and something to mend. Replenishing fills empty places, while repairing raises
            // members that are damaged.
            bool replenish = game.GetRuleOption(RO_REPLENISH) && building->CanReplenish(country, *t.weapon) &&
                             t.troop->GetMissingMembers() > 0;
            bool repair = game.GetRuleOption(RO_REPAIR) &&
                          building->CanRepair(country, GetWeaponDomainClass(*t.weapon)) && t.troop->HasDamagedMembers();
            // The last argument is false because the country's funds pay here and not a carrier's
            // supply.
            if (replenish || repair)
                game.ServiceTroop(country, slot, replenish, repair, false);
        }
    }
    // Cargo of the same country is serviced where its carrier is; a loop in damaged data ends at the
    // nesting limit.
    TroopRecord* troop = game.GetTroop(country, slot);
    if (!troop || depth >= MAX_NESTED_CARGO)
        return;
    int counted = 0;
    for (int entry = 0; entry < CARRIED_ENTRIES; ++entry) {
        int cargoCountry = country;
        int cargoSlot = troop->GetCarriedTroop(entry, cargoCountry) - 1;
        if (cargoSlot < 0)
            continue;
        if (cargoCountry != country) {
            counted += cargoCountry == CIVILIAN_COUNTRY ? 1 : 0;   // civilians on board stay carried
            continue;
        }
        const TroopRecord* cargo = game.GetTroop(country, cargoSlot);
        if (cargo && cargo->IsUsed()) {
            // The nested call repeats the checks for the cargo itself, so a passenger can be
            // serviced even if its carrier needed nothing.
            RefillTroopAtDepth(country, cargoSlot, depth + 1);
            ++counted;
        } else {
            troop->ClearCarriedTroop(entry);
        }
    }
    if (troop->HasFlag(TF_CARRYING) && counted == 0)
        troop->flags &= static_cast<uint16_t>(~TF_CARRYING);
}

void VRHCTurnThread::RefillCarriedTroop(int country, int slot)
{
    const TroopRecord* troop = game.GetTroop(country, slot);
    // Only repair is available from a carrier, so the repair rule is the only one asked.
    if (game.GetRuleOption(RO_REPAIR) && troop && troop->CanDrawSupplyFromCarrier())
        game.ServiceFromCarrier(country, slot);
}
