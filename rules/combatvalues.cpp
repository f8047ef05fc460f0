// Armament ranges and usable armaments of a troop.
#include "combatvalues.h"
#include "game.h"
#include <algorithm>

namespace {

// Works out how far a troop's armaments reach and which slots it can use for destruction. The
// queries first pair the troop with its weapon through FindArmedTroop, then walk the weapon's
// slots and filter them with Loaded plus tests on missiles, hit rate, bombing power or flags.
// Nothing is kept between calls. Loaded dereferences both pointers, so the bool test has to pass
// before it is called.
struct ArmedTroop {
    const TroopRecord* troop = nullptr;
    const WeaponRecord* weapon = nullptr;
    explicit operator bool() const { return troop && weapon; }
    bool Loaded(int armament) const { return weapon->HasArmament(armament) && troop->ammunition[armament] > 0; }
};

ArmedTroop FindArmedTroop(int code, int slot)
{
    ArmedTroop result;
    const VRHCGame* game = GetGame();
    // Each lookup depends on the one before, so a missing game or troop leaves both pointers null
    // instead of being dereferenced.
    result.troop = game ? game->GetTroop(code, slot) : nullptr;
    result.weapon = result.troop ? game->GetWeapon(result.troop->weaponId) : nullptr;
    return result;
}

bool HasFlags(int flags, int required, int forbidden)
{
    // Flags 6 with required 2 and forbidden 1 pass; forbidden 4 would refuse them. Two zero masks
    // accept any flags.
    return (flags & required) == required && (flags & forbidden) == 0;
}

} // namespace

int GetMaxArmamentRange(int code, int slot)
{
    ArmedTroop t = FindArmedTroop(code, slot);
    if (!t || !t.troop->CanFight())
        return 0;
    int range = 0;
    // Missile slots count here, unlike in the range queries below.
    for (int armament = 0; armament < WEAPON_SLOTS; ++armament)
        if (t.Loaded(armament))
            range = std::max(range, t.weapon->GetSlotRange(armament));
    return range;
}

int GetArmamentRangeAgainst(int code, int slot, int targetClass, bool& adjacent)
{
    // Cleared before the early return, so an unknown troop never leaves the caller's old value
    // standing.
    adjacent = false;
    ArmedTroop t = FindArmedTroop(code, slot);
    if (!t)
        return 0;
    int range = 0;
    for (int armament = 0; armament < WEAPON_SLOTS; ++armament) {
        if (!t.Loaded(armament) || t.weapon->IsSlotMissile(armament) || t.weapon->GetSlotHitRate(armament, targetClass) <= 0)
            continue;
        range = std::max(range, t.weapon->GetSlotRange(armament));
        // Any slot that passed the filter can set this, not just the longest one: a range 5 slot
        // without AF_DIRECT and a range 1 slot with it give 5 and true.
        if (t.weapon->GetSlotArmamentFlags(armament) & AF_DIRECT)
            adjacent = true;
    }
    return range;
}

bool CanFireAdjacentAgainst(int code, int slot, int targetClass)
{
    ArmedTroop t = FindArmedTroop(code, slot);
    if (!t)
        return false;
    for (int armament = 0; armament < WEAPON_SLOTS; ++armament)
        if (t.Loaded(armament) && t.weapon->GetSlotHitRate(armament, targetClass) > 0 &&
            (t.weapon->GetSlotArmamentFlags(armament) & AF_DIRECT))
            return true;
    return false;
}

int GetDestroyRange(int code, int slot, bool onlyFlagged)
{
    ArmedTroop t = FindArmedTroop(code, slot);
    if (!t)
        return 0;
    int range = 0;
    for (int armament = 0; armament < WEAPON_SLOTS; ++armament) {
        if (!t.Loaded(armament) || t.weapon->IsSlotMissile(armament) || t.weapon->GetSlotBombingPower(armament) <= 0 ||
            (onlyFlagged && !(t.weapon->GetSlotArmamentFlags(armament) & AF_AFTER_MOVE)))
            continue;
        range = std::max(range, t.weapon->GetSlotRange(armament));
    }
    return range;
}

void ListUsableArmaments(int code, int slot, int requiredFlags, int forbiddenFlags, std::vector<int>& out)
{
    // Emptied first, so a troop that cannot fight leaves no slots from an earlier call.
    out.clear();
    ArmedTroop t = FindArmedTroop(code, slot);
    if (!t || !t.troop->CanFight())
        return;
    for (int armament = 0; armament < WEAPON_SLOTS; ++armament)
        if (t.Loaded(armament) && !t.weapon->IsSlotMissile(armament) &&
            HasFlags(t.weapon->GetSlotArmamentFlags(armament), requiredFlags, forbiddenFlags) &&
            t.weapon->GetSlotBombingPower(armament) > 0)
            out.push_back(armament);
}

int FindFirstUsableArmament(int code, int slot, int requiredFlags, int forbiddenFlags)
{
    std::vector<int> slots;
    ListUsableArmaments(code, slot, requiredFlags, forbiddenFlags, slots);
    // The front is the lowest slot number that qualifies, not the strongest or longest reaching;
    // -1 means none.
    return slots.empty() ? -1 : slots.front();
}
