// Command checks the movement range needs to decide where a troop may end its move: boarding a carrier
// of its own country on the hex, and entering the building there.
#include "game.h"
#include "ruleoption.h"
#include <vector>

bool VRHCGame::CanLoadAt(int country, int slot, int col, int row) const
{
    if (!GetTroop(country, slot))
        return false;
    std::vector<TroopRef> candidates;
    GetHexTroops(col, row, candidates);
    GetBuildingOccupants(col, row, candidates);
    for (const TroopRef& ref : candidates) {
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
    const TroopRecord* troop = GetTroop(country, slot);
    const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
    if (!GetRuleOption(RO_HOUSING) || !weapon || weapon->weaponType == WT_HEADQUARTERS)
        return false;
    bool enemyBeside = GetRuleOption(RO_STACK) ? IsEnemyOnLayer(troop->col, troop->row, weapon->layer, country)
                                               : HasEnemyAt(troop->col, troop->row, country);
    const BuildingRecord* building = GetBuildingAt(col, row);
    if (enemyBeside || !building)
        return false;
    if (troop->HasFlag(TF_HOUSED) && troop->col == col && troop->row == row)
        return true;
    return building->CanHouseTroop(country, GetWeaponDomainClass(*weapon));
}
