// Supply of fuel and ammunition from the building on a troop's hex, from its carrier and from a supplier
// troop beside it; the confirmation by the person playing here; and the automatic supply of a country.
#include "game.h"
#include "hex_geometry.h"
#include "record_owner.h"
#include "main_window_services.h"
#include "rule_option.h"
#include "rule_terms.h"

namespace {

// Serves one troop by passing a single request record through several sources. The record is
// prepared from the troop, trimmed to what the source at hand can give, offered for confirmation
// and then executed. RunSupply tries the carrier, then the building, then a neighbouring supplier,
// and prepares the record again after each of the first two, because trimming for one source
// erases parts the next may give. The commands, the troop's own request methods and the automatic
// supply all end in RunSupply or RunSupplyFromSupplier.
constexpr int SUPPLY_ARMAMENT_TYPE = 6;
constexpr const char* SUPPLY_FUNDS_SHORT = "軍資金が不足しているため、補給を行うことができません。";

void DropFuel(SupplyRequestRecord& request)
{
    request.fuelOffered = request.fuelChosen = 0;
}

// Leaves the needed amount as it is; PrepareRequest clears that separately for parts it must not
// consider at all.
void DropPart(SupplyRequestRecord& request, int part)
{
    request.parts[part].offered = request.parts[part].chosen = 0;
}

bool IsFuelOrCombatChosen(const SupplyRequestRecord& request)
{
    return request.fuelChosen || request.parts[SP_COMBAT].chosen;
}

// Asked before the dialog to see whether a building has anything left to give, and again after
// execution to tell a carrier or supplier whether it must pay a round.
bool IsAnythingChosen(const SupplyRequestRecord& request)
{
    return request.fuelChosen || request.parts[SP_COMBAT].chosen || request.parts[SP_ENGINEERING].chosen ||
           request.parts[SP_SUPPLIES].chosen;
}

bool IsAnythingOffered(const SupplyRequestRecord& request)
{
    return request.fuelOffered || request.parts[SP_COMBAT].offered || request.parts[SP_ENGINEERING].offered ||
           request.parts[SP_SUPPLIES].offered;
}

// The troop's first supply slot that still holds a round gives one.
void UseSupplyRound(VRHCGame& game, TroopRecord& supplier)
{
    // With no weapon record, or no matching slot with rounds left, nothing is deducted and the
    // supply already made still stands.
    const WeaponRecord* weapon = game.GetWeapon(supplier.weaponId);
    if (!weapon)
        return;
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
        const ArmamentRecord* armament =
            weapon->HasArmament(slot) ? game.GetArmament(weapon->slots[slot].armamentId) : nullptr;
        // An empty slot is passed over, not counted below zero: with 0 and 3 rounds in two slots
        // of this type, the second drops to 2 and the loop ends.
        if (armament && armament->type == SUPPLY_ARMAMENT_TYPE && supplier.ammunition[slot] > 0) {
            --supplier.ammunition[slot];
            return;
        }
    }
}

// Shows the funds message of a supply that nothing could pay for, to the person playing the country here.
void ReportShortFunds(VRHCGame& game, int country)
{
    // All three conditions must hold, so a delegated country or a supply outside the action phase
    // ends without a message.
    if (game.IsPlayerCountry(country) && game.turn.state.phase == FASE_ACTION && !game.turnPlay.delegated)
        game.services.mainWindow->ShowCaptionedMessage(SUPPLY_FUNDS_SHORT, "注意", 0);
}

// A carrier or a supplier troop gives fuel and combat ammunition only, as confirmed; true when any part
// was supplied.
bool SupplyFuelAndCombat(VRHCGame& game, SupplyRequestRecord& request)
{
    // Both parts go before the test below; otherwise a request for engineering stock alone would
    // pass and open a dialog for something this source cannot give.
    DropPart(request, SP_ENGINEERING);
    DropPart(request, SP_SUPPLIES);
    if (!IsFuelOrCombatChosen(request))
        return false;
    game.ShowSupplyRequest(request);
    request.Execute(game);
    // Read again after the dialog, which gets the record by reference, so a supply cancelled there
    // costs the giver no round.
    return IsAnythingChosen(request);
}

void Prepare(const TroopRecord& troop, SupplyRequestRecord& request, int country, int slot)
{
    // The supply functions find the troop again through these two fields, so they must be set on
    // every request.
    request.country = country;
    request.slot = slot;
    troop.PrepareSupplyRequest(request);
}

// The troop with its prepared request when any of the parts considered is needed and one of them
// offered; null otherwise, with the funds message when nothing needed could be paid for.
TroopRecord* PrepareRequest(VRHCGame& game, int country, int slot, SupplyRequestRecord& request, bool fuelAndCombatOnly)
{
    TroopRecord* troop = game.GetTroop(country, slot);
    if (!troop || !troop->IsUsed())
        return nullptr;
    Prepare(*troop, request, country, slot);
    if (fuelAndCombatOnly) {
        DropPart(request, SP_ENGINEERING);
        DropPart(request, SP_SUPPLIES);
        // Needed is cleared as well, so that a troop lacking only these parts counts as needing
        // nothing and causes no funds message.
        request.parts[SP_ENGINEERING].needed = request.parts[SP_SUPPLIES].needed = 0;
    }
    if (request.IsEmpty())
        return nullptr;
    if (!IsAnythingOffered(request)) {
        ReportShortFunds(game, country);
        return nullptr;
    }
    return troop;
}

void RunSupply(VRHCGame& game, int country, int slot)
{
    SupplyRequestRecord request;
    TroopRecord* troop = PrepareRequest(game, country, slot, request, false);
    if (!troop)
        return;
    // The troop, or the outermost carrier of a boarded troop, stands where a building may serve it.
    const TroopRecord* placed = troop;
    if (troop->HasFlag(TF_BOARDED)) {
        if (troop->CarrierHasSupplyAmmo()) {
            game.SupplyFromCarrier(request);
            // SupplyFromCarrier has zeroed engineering and supplies in the record; preparing it
            // afresh lets the building below offer them.
            Prepare(*troop, request, country, slot);
        }
        if (request.IsEmpty())
            return;
        int topCountry = -1;
        int topSlot = -1;
        // If no top carrier is found, placed stays the troop itself; if one is named but cannot be
        // fetched, the null test below ends the supply.
        if (game.GetTopCarrier(country, slot, topCountry, topSlot))
            placed = game.GetTroop(topCountry, topSlot);
        if (!placed)
            return;
    }
    int building = game.GetBuildingIndexAt(placed->col, placed->row);
    // Under the housing rule the placed troop must be housed in the building; without that rule,
    // standing on its hex is enough.
    if (building >= 0 && (placed->HasFlag(TF_HOUSED) || !game.GetRuleOption(RO_HOUSING))) {
        game.SupplyFromBuilding(building, request);
        // The building may have dropped fuel or parts it cannot serve, so the record is rebuilt
        // for the neighbouring supplier.
        Prepare(*troop, request, country, slot);
    }
    // This step uses the troop's own position, not that of the outermost carrier. A request with
    // nothing left to give is turned away inside SupplyTroopFrom.
    if (troop->IsOnMap()) {
        int supplier = troop->FindAdjacentSupplier(country, slot, troop->col, troop->row);
        if (supplier >= 0)
            game.SupplyTroopFrom(request, supplier);
    }
}

// The supplier a command names serves the troop when it is another troop of its country in play, beside
// it (or on its hex under the stacking rule), that can supply it.
bool IsNeighbouringSupplier(const VRHCGame& game, const TroopRecord& troop, int country, int slot, int supplierCountry,
                            int supplierSlot)
{
    const TroopRecord* supplier = game.GetTroop(supplierCountry, supplierSlot);
    // The country must match because SupplyTroopFrom receives only a slot and looks it up in the
    // request's country; a foreign slot number would pick an unrelated troop. The null test must
    // stay ahead of the calls on supplier.
    if (supplierCountry != country || supplierSlot == slot || !supplier || supplier->GetStatus() != 1 ||
        !supplier->IsOnMap())
        return false;
    int distance = HexDistance(HexPoint{supplier->col, supplier->row}, HexPoint{troop.col, troop.row});
    // Distance 1 passes, distance 2 fails, and distance 0 passes only with stacking switched on.
    if (distance > 1 || (distance == 0 && !game.GetRuleOption(RO_STACK)))
        return false;
    return supplier->CanSupplyTroop(country, slot, troop.col, troop.row);
}

// supplierSlot < 0: the first supplier beside the troop.
void RunSupplyFromSupplier(VRHCGame& game, int country, int slot, int supplierCountry, int supplierSlot)
{
    SupplyRequestRecord request;
    TroopRecord* troop = PrepareRequest(game, country, slot, request, true);
    if (!troop)
        return;
    // A named supplier that fails the test gives -1 and ends the supply; no other neighbour is
    // tried in its place.
    int supplier = supplierSlot < 0 ? troop->FindAdjacentSupplier(country, slot, troop->col, troop->row)
                   : IsNeighbouringSupplier(game, *troop, country, slot, supplierCountry, supplierSlot) ? supplierSlot
                                                                                                       : -1;
    if (supplier >= 0)
        game.SupplyTroopFrom(request, supplier);
}

} // namespace

// The record only serves to find its game; the troop supplied is the one that country and slot
// name. Without an owning game nothing happens.
void TroopRecord::RequestSupply(int country, int slot)
{
    if (VRHCGame* game = OwnerGame(*this))
        RunSupply(*game, country, slot);
}

void TroopRecord::RequestSupplyFromSupplier(int country, int slot)
{
    if (VRHCGame* game = OwnerGame(*this))
        RunSupplyFromSupplier(*game, country, slot, country, -1);
}

void VRHCGame::ShowSupplyRequest(SupplyRequestRecord& request)
{
    // Returning here leaves the prepared choices untouched, so the caller executes them unasked.
    if (!IsPlayerCountry(request.country) || !settings.askSupply)
        return;
    if (turn.state.phase == FASE_ACTION && !command.onTurnThread) {
        services.mainWindow->RunSupplyConfirm(request);
        return;
    }
    // The hand-off must exist before posting, since its event travels with the message. The
    // request is the caller's local record passed by address, so this thread has to wait until the
    // window is done with it. If posting fails there is no wait, as nobody would signal the event.
    ScopedHandOff handOff(handOffs, 0);
    if (services.mainWindow->PostRequest(UM_MAIN_SUPPLY_DIALOG, reinterpret_cast<WPARAM>(&request),
                                         reinterpret_cast<LPARAM>(handOff.GetEvent())))
        handOff.Wait();
}

void VRHCGame::SupplyFromBuilding(int buildingIndex, SupplyRequestRecord& request)
{
    const TroopRecord* troop = GetTroop(request.country, request.slot);
    const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
    if (!weapon || buildingIndex < 0 || buildingIndex >= static_cast<int>(map.buildings.size()))
        return;
    const BuildingRecord& building = map.buildings[static_cast<size_t>(buildingIndex)];
    int domain = GetWeaponDomainClass(*weapon);
    if (!building.CanRefuel(request.country, domain))
        DropFuel(request);
    if (!building.CanRearm(request.country, domain))
        for (int part = 0; part < 3; ++part)
            DropPart(request, part);
    // Tested after the trimming, so no dialog opens for a building that can give nothing chosen.
    if (!IsAnythingChosen(request))
        return;
    ShowSupplyRequest(request);
    request.Execute(*this);
}

void VRHCGame::SupplyFromCarrier(SupplyRequestRecord& request)
{
    if (!SupplyFuelAndCombat(*this, request))
        return;
    const TroopRecord* troop = GetTroop(request.country, request.slot);
    // The stored carrier country and slot are one higher than the real ones: 3 and 12 mean country
    // 2, slot 11. The direct carrier pays the round, even when it is itself aboard another.
    if (TroopRecord* carrier = troop ? GetTroop(troop->carrierCountry - 1, troop->carrierSlot - 1) : nullptr)
        UseSupplyRound(*this, *carrier);
}

void VRHCGame::SupplyTroopFrom(SupplyRequestRecord& request, int supplierSlot)
{
    TroopRecord* supplier = GetTroop(request.country, supplierSlot);
    const WeaponRecord* weapon = supplier ? GetWeapon(supplier->weaponId) : nullptr;
    if (!weapon)
        return;
    if (weapon->layer <= 1)
        DropPart(request, SP_COMBAT);   // a tanker aircraft carries no ordinary ammunition
    if (!SupplyFuelAndCombat(*this, request))
        return;
    UseSupplyRound(*this, *supplier);
    // Kept before the gain overwrites it, because ShowLevelChange compares the old value with the
    // new. A supply that was not carried out has returned above and earns nothing.
    int oldExperience = supplier->experience;
    supplier->GainExperienceSmall();
    ShowLevelChange(request.country, supplierSlot, supplier->col, supplier->row, oldExperience, supplier->experience,
                    true);
}

void VRHCGame::ExecuteSupply()
{
    const TroopRecord* troop = GetTroop(command.actingCountry, command.actingSlot);
    // RunSupply itself only checks that the slot is used, so status, production and the acted flag
    // have to be checked by its callers.
    if (troop && troop->GetStatus() == 1 && !troop->HasFlag(TF_IN_PRODUCTION) && !troop->HasFlag(TF_ACTED))
        RunSupply(*this, command.actingCountry, command.actingSlot);
}

void VRHCGame::ExecuteSupplyFrom(int supplierCountry, int supplierSlot)
{
    const TroopRecord* troop = GetTroop(command.actingCountry, command.actingSlot);
    // A negative slot would make RunSupplyFromSupplier pick the first neighbour, so it is refused
    // here.
    if (troop && troop->GetStatus() == 1 && !troop->HasFlag(TF_IN_PRODUCTION) && !troop->HasFlag(TF_ACTED) &&
        supplierSlot >= 0)
        RunSupplyFromSupplier(*this, command.actingCountry, command.actingSlot, supplierCountry, supplierSlot);
}

void VRHCGame::AutoSupplyCurrentCountry()
{
    int country = turn.state.currentCountry;
    // Troops are served in slot order, so earlier slots use up the rounds of shared suppliers
    // first. The usual confirmation applies here too.
    for (int slot = 0; slot < GetTroopCount(country); ++slot) {
        const TroopRecord* troop = GetTroop(country, slot);
        if (troop && troop->GetStatus() == 1 && !troop->HasFlag(TF_IN_PRODUCTION) && !troop->HasFlag(TF_ACTED))
            RunSupply(*this, country, slot);
    }
}
