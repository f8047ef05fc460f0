// Lookups the rules share: a troop with its weapon, the troops of a hex, the enemy beside a troop, and
// the walk over a hex's neighbours and the hex itself.
#pragma once
#include "game.h"
#include "rule_option.h"
#include <vector>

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

// Every troop on the hex (its layers as GetHexTroops lists them) and in its building.
inline std::vector<TroopRef> TroopsAtHex(const VRHCGame& game, int col, int row)
{
    std::vector<TroopRef> troops;
    game.GetHexTroops(col, row, troops);
    game.GetBuildingOccupants(col, row, troops);
    return troops;
}

// A troop of a country not allied with the troop's shares its hex: on its layer when troops stack,
// on any layer otherwise.
inline bool IsEnemyBesideTroop(const VRHCGame& game, const TroopAndWeapon& t, int country)
{
    return game.GetRuleOption(RO_STACK) ? game.IsEnemyOnLayer(t.troop->col, t.troop->row, t.weapon->layer, country)
                                        : game.HasEnemyAt(t.troop->col, t.troop->row, country);
}

// The six neighbours in direction order, then the hex itself, those on the map; take receives the hex
// and its direction (HEX_DIRECTIONS for the hex itself).
template <typename Take>
void ForNeighboursAndSelf(const VRHCGame& game, int col, int row, Take take)
{
    for (int direction = 0; direction <= HEX_DIRECTIONS; ++direction) {
        HexPoint hex = direction < HEX_DIRECTIONS ? game.GetNeighbourHex(col, row, direction) : HexPoint{col, row};
        if (game.IsOnMap(hex.col, hex.row))
            take(hex, direction);
    }
}
