// Game object: troops with a transport order reaching their target, and the transport condition.
#include "game.h"
#include "history.h"
#include "main_window_services.h"
#include "rule_terms.h"

namespace {

// Guards the arrays indexed by country below; a code outside 0 to COUNTRY_COUNT - 1 is refused
// before it is used as an index.
bool IsCountryCode(int code)
{
    return code >= 0 && code < COUNTRY_COUNT;
}

// Depth-first search that stops at the first cargo troop with one of the three condition flags.
// The carrier passed in is not tested itself, only what it carries, directly or nested.
bool CargoHasMarkedTroopAtDepth(const VRHCGame& game, const TroopRecord& carrier, int country, int depth)
{
    // Bounds the recursion, so entries that point back at each other cannot loop forever; beyond
    // the limit the answer is simply no marked troop.
    if (depth > CARRIER_CHAIN_LIMIT)
        return false;
    for (int index = 0; index < CARRIED_ENTRIES; ++index) {
        int entryCountry = country;   // a civilian entry answers 8
        // The troop number is one-based with 0 for an empty entry, hence the - 1 in the lookup.
        // The call may also replace entryCountry, which is why it is reset for each entry.
        int number = carrier.GetCarriedTroop(index, entryCountry);
        const TroopRecord* cargo = number ? game.GetTroop(entryCountry, number - 1) : nullptr;
        if (!cargo)
            continue;
        if ((cargo->conditionFlags & (TCF_CONDITION_A | TCF_TRANSPORT_TARGET | TCF_CONDITION_B)) ||
            CargoHasMarkedTroopAtDepth(game, *cargo, entryCountry, depth + 1))
            return true;
    }
    return false;
}

// Delivers from the innermost cargo outwards, drops the entries of delivered troops and then
// brings the carrier's carrying flag in line with what is left.
void CheckCargoDeliveryAtDepth(VRHCGame& game, int country, int slot, int depth)
{
    TroopRecord* carrier = game.GetTroop(country, slot);
    if (!carrier || depth > CARRIER_CHAIN_LIMIT)
        return;
    bool remaining = false;
    for (int index = 0; index < CARRIED_ENTRIES; ++index) {
        int entryCountry = country;   // a civilian entry answers 8
        int number = carrier->GetCarriedTroop(index, entryCountry);
        if (number == 0)
            continue;
        const TroopRecord* cargo = game.GetTroop(entryCountry, number - 1);
        // Nested cargo goes first: delivering a troop erases it together with its cargo, so a
        // passenger with its own target here must be counted before its carrier disappears.
        if (cargo && cargo->HasFlag(TF_CARRYING))
            CheckCargoDeliveryAtDepth(game, entryCountry, number - 1, depth + 1);
        // True means the cargo's record has been erased, so an entry still naming its slot has to
        // go.
        if (game.CheckTransportDelivery(entryCountry, number - 1))
            carrier->ClearCarriedTroop(index);
        else
            remaining = true;
    }
    // An entry that was not delivered keeps the flag, even when its troop could not be looked up.
    if (!remaining)
        carrier->flags &= static_cast<uint16_t>(~TF_CARRYING);
}

} // namespace

int VRHCGame::GetRequiredTransportMembers(int country) const
{
    if (!IsCountryCode(country))
        return 0;
    // Adding 99 rounds up: 7 members at 50 percent give (350 + 99) / 100 = 4 required members, not
    // 3.
    return (turn.state.transportMembers[country] * countryTables.countries[country].victory.transportPercent + 99) / 100;
}

bool VRHCGame::IsTransportConditionMet(int country) const
{
    if (!IsCountryCode(country))
        return false;
    int delivered = turn.state.deliveredMembers[country];
    // The test for 0 matters when the requirement is 0: without it the condition would count as
    // met before a single member had arrived.
    return delivered != 0 && delivered >= GetRequiredTransportMembers(country);
}

// Takes the best case: members already delivered plus those of the used troops still marked for
// transport, compared with the requirement.
bool VRHCGame::IsTransportConditionAchievable(int country) const
{
    // Civilians and codes without a record have no condition of their own to fail.
    if (!IsCountryCode(country) || countryTables.countries[country].victory.transportPercent == 0)
        return true;
    int possible = turn.state.deliveredMembers[country];
    for (int slot = 0; slot < GetTroopCount(country); ++slot) {
        const TroopRecord* troop = GetTroop(country, slot);
        if (troop && troop->IsUsed() && (troop->conditionFlags & TCF_TRANSPORT_TARGET))
            possible += troop->GetMemberCount();
    }
    return possible != 0 && possible >= GetRequiredTransportMembers(country);
}

// Returns false and changes nothing unless a marked troop stands exactly on its target. On true
// the troop has been erased with its cargo, so callers must not go on using its record.
bool VRHCGame::CheckTransportDelivery(int country, int slot)
{
    // Civilian passengers have no troop table, so they have no record to deliver.
    TroopRecord* troop = GetTroop(country, slot);
    if (!IsCountryCode(country) || !troop || !(troop->conditionFlags & TCF_TRANSPORT_TARGET) ||
        troop->col != troop->transportTarget[0] || troop->row != troop->transportTarget[1])
        return false;

    // Read now, because the record is gone by the time the function ends.
    int members = troop->GetMemberCount();
    // Must run before the total is raised: the troop is still in the table and counted there, so
    // raising the total first would count its members twice. When the condition is out of reach
    // only the notice and the history entry are skipped; the members are still added.
    if (IsTransportConditionAchievable(country)) {
        if (IsPlayerCountry(country))
            services.mainWindow->RunEventNotice(DNK_TRANSPORT_ARRIVED, country, slot);
        if (history)
            history->AddTransportDone(*this, command.actingCountry, command.actingSlot, country, slot, members,
                                      troop->transportTarget[0], troop->transportTarget[1]);
    }

    turn.state.deliveredMembers[country] = static_cast<uint16_t>(turn.state.deliveredMembers[country] + members);
    victory.recheckFlags |= VRF_DELIVERED;
    ++victory.deliveredThisMove[country];
    // The cargo is erased along with its carrier, so removed troops need a recheck as well as the
    // delivery.
    if (troop->HasFlag(TF_CARRYING))
        victory.recheckFlags |= VRF_TROOP_REMOVED;

    const WeaponRecord* weapon = GetWeapon(troop->weaponId);
    int layer = weapon ? weapon->layer : 0;
    // The layer is cleared only if this very troop holds it; a housed or boarded troop may share
    // the hex with another occupant.
    if (IsOccupantOnLayer(troop->col, troop->row, layer, country, slot))
        SetOccupant(troop->col, troop->row, layer, 0, 0);
    if (troop->HasFlag(TF_HOUSED)) {
        if (BuildingRecord* building = GetBuildingAt(troop->col, troop->row))
            building->RemoveFromGarrison(country, slot);
        troop->flags &= static_cast<uint16_t>(~TF_HOUSED);
    }
    // Carrier country and slot are stored one-based, with slot 0 for no carrier. The carrier's
    // entry is released before the troop's own link, which is needed to find it.
    if (troop->HasFlag(TF_BOARDED) && troop->carrierSlot != 0) {
        if (TroopRecord* carrier = GetTroop(troop->carrierCountry - 1, troop->carrierSlot - 1))
            carrier->UnloadTroop(country, slot);
        troop->LeaveCarrier();
    }
    // Raised for this one erase and lowered right after, so that later erases do not run under it.
    victory.eraseStatistics = 1;
    EraseTroopWithCargo(country, slot);
    victory.eraseStatistics = 0;
    return true;
}

void VRHCGame::CheckCargoDelivery(int country, int slot)
{
    CheckCargoDeliveryAtDepth(*this, country, slot, 0);
}

// Asks about the cargo only; a mark on the troop itself does not make this true.
bool VRHCGame::CargoHasMarkedTroop(int country, int slot) const
{
    const TroopRecord* troop = GetTroop(country, slot);
    return troop && CargoHasMarkedTroopAtDepth(*this, *troop, country, 0);
}
