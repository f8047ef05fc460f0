// Command checks the movement range needs to decide where a troop may end its move: boarding a carrier
// of its own country on the hex, and entering the building there.
#include "game.h"
#include "rule_option.h"
#include "troop_weapon.h"
#include <vector>

bool VRHCGame::CanLoadAt(int country, int slot, int col, int row) const
{
    if (!GetTroop(country, slot))
        return false;
    for (const TroopRef& ref : TroopsAtHex(*this, col, row)) {
        if (ref.code != country || ref.slot == slot)
            continue;
        const TroopRecord* carrier = GetTroop(ref.code, ref.slot);
        if (carrier && carrier->CanLoadTroopNested(country, slot, country, ref.slot, country, slot))
            return true;
    }
    return false;
}

bool VRHCGame::CanStoreAt(int country, int slot, int col, int row) const
{
    TroopAndWeapon t = LookupTroopAndWeapon(*this, country, slot);
    if (!GetRuleOption(RO_HOUSING) || !t || t.weapon->weaponType == WT_HEADQUARTERS)
        return false;
    const BuildingRecord* building = GetBuildingAt(col, row);
    if (IsEnemyBesideTroop(*this, t, country) || !building)
        return false;
    if (t.troop->HasFlag(TF_HOUSED) && t.troop->col == col && t.troop->row == row)
        return true;
    return building->CanHouseTroop(country, GetWeaponDomainClass(*t.weapon));
}
