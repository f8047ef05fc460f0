// The developer popup's direct edits of the game.
#include "developer_edits.h"
#include "game.h"
#include "rule_option.h"
#include <algorithm>
#include <vector>

namespace {

// Changes troops and buildings on one hex directly in the game's records. The two troop edits walk
// the list gathered here, which is empty off the map, so they then do nothing. Each looks its
// troop and weapon up again and skips those it cannot resolve.
std::vector<TroopRef> TroopsAt(const VRHCGame& game, int col, int row)
{
    std::vector<TroopRef> troops;
    if (game.IsOnMap(col, row))
        game.GetHexTroops(col, row, troops);
    return troops;
}

} // namespace

void DevSetMembers(VRHCGame& game, int col, int row, int n)
{
    n = std::clamp(n, 1, TROOP_MEMBERS);
    for (const TroopRef& ref : TroopsAt(game, col, row)) {
        TroopRecord* troop = game.GetTroop(ref.code, ref.slot);
        const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
        if (!weapon)
            continue;
        const int unitSize = std::min(troop->GetUnitSize(*weapon), TROOP_MEMBERS);
        if (unitSize == 1) {
            // A one-member unit has no members to remove, so n scales its strength in tenths: n 3
            // with durability 25 gives 75 / 10 = 7.
            troop->members[0] = static_cast<uint8_t>(n * weapon->memberDurability / 10);
        } else if (unitSize > 1) {
            // The first n members get full durability and the others zero.
            for (int member = 0; member < TROOP_MEMBERS; ++member)
                troop->members[member] = member < n ? weapon->memberDurability : 0;
        }
        troop->SetExperience(600, true);
    }
}

void DevSetFuel(VRHCGame& game, int col, int row, int k)
{
    k = std::clamp(k, 0, 10);
    for (const TroopRef& ref : TroopsAt(game, col, row)) {
        TroopRecord* troop = game.GetTroop(ref.code, ref.slot);
        const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
        // The pack index is checked before it selects the full fuel load; k 3 of 55 gives 165 / 10
        // = 16.
        if (weapon && troop->armamentPack < ARMAMENT_PACKS)
            troop->fuel = static_cast<uint16_t>(k * weapon->packs[troop->armamentPack].fuel / 10);
    }
}

bool DevDestroyBuilding(VRHCGame& game, int col, int row)
{
    BuildingRecord* building = game.IsOnMap(col, row) ? game.GetBuildingAt(col, row) : nullptr;
    if (!building)
        return false;
    const TerrainRecord* terrain = game.GetTerrain(building->terrainId);
    building->durability = terrain && terrain->kind == TK_CAPITAL ? 1 : 0;
    for (GarrisonSlot& entry : building->garrison) {
        // Garrison countries are stored one higher than the troop code, with 0 for an empty place:
        // 3 means code 2.
        if (entry.country == 0)
            continue;
        game.RemoveTroop(entry.country - 1, entry.slot, false);
        // Cleared only after the removal, which still needs the entry's country and slot.
        entry = GarrisonSlot{};
    }
    if (game.GetRuleOption(RO_DESTROYED_BUILDING_OWNER))
        building->owner = 0;
    return true;
}
