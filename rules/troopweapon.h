// A troop and its weapon looked up together, for the rules that need both.
#pragma once
#include "game.h"

struct TroopAndWeapon {
    const TroopRecord* troop = nullptr;
    const WeaponRecord* weapon = nullptr;
    explicit operator bool() const { return troop && weapon; }
    // The slot holds an armament and the troop still has ammunition for it.
    bool Loaded(int armament) const { return weapon->HasArmament(armament) && troop->ammunition[armament] > 0; }
};

inline TroopAndWeapon LookupTroopAndWeapon(const VRHCGame& game, int code, int slot)
{
    TroopAndWeapon result;
    result.troop = game.GetTroop(code, slot);
    result.weapon = result.troop ? game.GetWeapon(result.troop->weaponId) : nullptr;
    return result;
}
