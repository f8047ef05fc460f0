// Game object: removing a destroyed troop with its cargo, with the loss booked once in the country's
// list of lost troops.
#include "game.h"
#include "rule_terms.h"
#include <cstring>

namespace {

// The record's transient byte: 1 once the troop's loss is booked (a save does not keep it).
constexpr size_t LOSS_BOOKED_BYTE = 0;

void RemoveTroopAtDepth(VRHCGame& game, int code, int slot, bool keep, int depth)
{
    TroopRecord* troop = game.GetTroop(code, slot);
    if (!troop || !troop->IsUsed() || depth > CARRIER_CHAIN_LIMIT)
        return;
    const WeaponRecord* weapon = game.GetWeapon(troop->weaponId);
    if (weapon && weapon->weaponType == WT_HEADQUARTERS)
        game.refresh.supplyLinesDirty = 1;
    if (code >= 0 && code < COUNTRY_COUNT) {
        if (troop->conditionFlags & (TCF_CONDITION_A | TCF_CONDITION_B))
            game.victory.recheckFlags |= VRF_TARGET;
        if (troop->conditionFlags & TCF_TRANSPORT_TARGET)
            game.turn.state.lostTransportMembers[code] =
                static_cast<uint16_t>(game.turn.state.lostTransportMembers[code] + troop->GetMemberCount());
        for (int index = 0; index < CARRIED_ENTRIES; ++index) {
            int entryCountry = code;   // a civilian entry answers 8
            int number = troop->GetCarriedTroop(index, entryCountry);
            if (number != 0 && entryCountry == code)
                RemoveTroopAtDepth(game, code, number - 1, false, depth + 1);
        }
        if (!troop->unused150[LOSS_BOOKED_BYTE])
            game.AddLostTroop(code, slot);
        game.countryTables.countries[code].membersLost += troop->GetMemberCount();
        game.victory.recheckFlags |= VRF_TROOP_REMOVED;
    }
    if (keep) {
        memset(troop->members, 0, sizeof troop->members);
        memset(troop->carried, 0, sizeof troop->carried);
        troop->unused150[LOSS_BOOKED_BYTE] = 1;
    } else {
        memset(troop, 0, sizeof *troop);
    }
}

} // namespace

void VRHCGame::RemoveTroop(int country, int slot, bool keep)
{
    RemoveTroopAtDepth(*this, country, slot, keep, 0);
}
