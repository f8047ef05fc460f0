// Armament ranges of a troop against a target class.
#include "combatvalues.h"
#include "game.h"
#include <algorithm>

int GetArmamentRangeAgainst(int code, int slot, int targetClass, bool& adjacent)
{
    adjacent = false;
    const VRHCGame* game = GetGame();
    const TroopRecord* troop = game ? game->GetTroop(code, slot) : nullptr;
    const WeaponRecord* weapon = troop ? game->GetWeapon(troop->weaponId) : nullptr;
    if (!weapon)
        return 0;
    int range = 0;
    for (int armament = 0; armament < WEAPON_SLOTS; ++armament) {
        if (!weapon->HasArmament(armament) || troop->ammunition[armament] == 0 || weapon->IsSlotMissile(armament) ||
            weapon->GetSlotHitRate(armament, targetClass) <= 0)
            continue;
        range = std::max(range, weapon->GetSlotRange(armament));
        if (weapon->GetSlotArmamentFlags(armament) & AF_DIRECT)
            adjacent = true;
    }
    return range;
}
