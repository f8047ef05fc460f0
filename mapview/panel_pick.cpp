// The information panel's troop for a clicked hex.
#include "panel_pick.h"
#include "game.h"
#include <vector>

// Collects the hex's troops, then searches them in a circle that begins behind the current troop.
// Off the map the list stays empty and the result has code -1.
TroopRef ChoosePanelTroop(const VRHCGame& game, int col, int row, TroopRef current, int viewer, int layerMask)
{
    std::vector<TroopRef> troops;
    if (game.IsOnMap(col, row))
        game.GetHexTroops(col, row, troops);
    const int count = static_cast<int>(troops.size());
    int start = 0;
    for (int i = 0; i < count; ++i)
        if (troops[i].code == current.code && troops[i].slot == current.slot)
            start = i + 1;
    for (int n = 0; n < count; ++n) {
        // With three troops and the current one at index 1, start is 2 and the order is 2, 0, 1:
        // the current troop comes last.
        const TroopRef& troop = troops[(start + n) % count];
        if (!game.IsTroopVisibleTo(viewer, troop.code, troop.slot))
            continue;
        const TroopRecord* record = game.GetTroop(troop.code, troop.slot);
        const WeaponRecord* weapon = record ? game.GetWeapon(record->weaponId) : nullptr;
        // Bit n of layerMask stands for layer n.
        if (weapon && weapon->layer < 8 && (layerMask >> weapon->layer & 1))
            return troop;
    }
    // None on a shown layer: the hex's first troop the viewer may see.
    for (const TroopRef& troop : troops)
        if (game.IsTroopVisibleTo(viewer, troop.code, troop.slot))
            return troop;
    return TroopRef{-1, -1, -1};
}
