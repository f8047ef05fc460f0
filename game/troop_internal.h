// Helpers shared by the troop record's source files: the game, weapon and carrier lookups. A troop's
// game is the one whose table holds it (record_owner.h).
#pragma once
#include "game.h"
#include "record_owner.h"
#include "troop.h"

namespace troop_detail {

inline bool RuleOn(const TroopRecord& troop, int option)
{
    const VRHCGame* game = OwnerGame(troop);
    return game && game->GetRuleOption(option) != 0;
}

inline const WeaponRecord* WeaponOf(const TroopRecord& troop)
{
    const VRHCGame* game = OwnerGame(troop);
    return game ? game->GetWeapon(troop.weaponId) : nullptr;
}

inline const ArmamentPackRecord* CurrentPack(const TroopRecord& troop, const WeaponRecord& weapon)
{
    return troop.armamentPack < ARMAMENT_PACKS ? &weapon.packs[troop.armamentPack] : nullptr;
}

// A troop of the same game as from.
inline TroopRecord* TroopAt(const TroopRecord& from, int code, int slot)
{
    VRHCGame* game = OwnerGame(from);
    return game ? game->GetTroop(code, slot) : nullptr;
}

// The record of carried entry i: the carrier's country, or none for a civilian (no table).
inline TroopRecord* CarriedRecord(const TroopRecord& carrier, int index, int carrierCountry, int* slotOut = nullptr)
{
    int country = carrierCountry;
    int number = carrier.GetCarriedTroop(index, country);
    if (number == 0)
        return nullptr;
    if (slotOut)
        *slotOut = number - 1;
    return TroopAt(carrier, country, number - 1);
}

// The troop that carries this one, or null.
inline TroopRecord* CarrierOf(const TroopRecord& troop, int* countryOut = nullptr, int* slotOut = nullptr)
{
    if (troop.carrierCountry == 0 || troop.carrierSlot == 0)
        return nullptr;
    if (countryOut)
        *countryOut = troop.carrierCountry - 1;
    if (slotOut)
        *slotOut = troop.carrierSlot - 1;
    return TroopAt(troop, troop.carrierCountry - 1, troop.carrierSlot - 1);
}

inline int CeilDivide(int64_t numerator, int64_t denominator)
{
    if (denominator <= 0)
        denominator = 1;
    return static_cast<int>((numerator + denominator - 1) / denominator);
}

// The weapon's full member count as a divisor: at least 1.
inline int FullMembers(const WeaponRecord& weapon)
{
    return weapon.unitSize > 0 ? weapon.unitSize : 1;
}

// A slot that is armed and still holds ammunition.
inline bool IsLoadedSlot(const TroopRecord& troop, const WeaponRecord& weapon, int slot)
{
    return weapon.HasArmament(slot) && troop.ammunition[slot] > 0;
}

} // namespace troop_detail
