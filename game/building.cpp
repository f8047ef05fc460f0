// BuildingRecord operations: garrison slots, durability and the launch weapon.
#include "building.h"
#include "game.h"
#include <algorithm>

namespace {

// Usable garrison slots: the housing capacity of the building's terrain, at most the six slots.
int HousingCapacity(const BuildingRecord& building)
{
    const VRHCGame* game = GetGame();
    const TerrainRecord* terrain = game ? game->GetTerrain(building.terrainId) : nullptr;
    return terrain ? std::min<int>(terrain->housingCapacity, GARRISON_SLOTS) : 0;
}

} // namespace

bool BuildingRecord::IsBelowDurability() const
{
    const VRHCGame* game = GetGame();
    const TerrainRecord* terrain = game ? game->GetTerrain(terrainId) : nullptr;
    return terrain && durability < terrain->durability;
}

int BuildingRecord::CountGarrison() const
{
    int count = 0;
    for (const GarrisonSlot& entry : garrison)
        count += entry.country != 0 ? 1 : 0;
    return count;
}

bool BuildingRecord::HasFreeGarrisonSlot() const
{
    int capacity = HousingCapacity(*this);
    for (int i = 0; i < capacity; ++i) {
        if (garrison[i].country == 0)
            return true;
    }
    return false;
}

bool BuildingRecord::AddToGarrison(int country, int slot)
{
    int capacity = HousingCapacity(*this);
    for (int i = 0; i < capacity; ++i) {
        if (garrison[i].country == 0) {
            garrison[i].country = static_cast<uint16_t>(country + 1);
            garrison[i].slot = static_cast<uint16_t>(slot);
            return true;
        }
    }
    return false;
}

void BuildingRecord::RemoveFromGarrison(int country, int slot)
{
    for (GarrisonSlot& entry : garrison) {
        if (entry.country == country + 1 && entry.slot == slot) {
            entry.country = 0;
            entry.slot = 0;
            return;
        }
    }
}

int BuildingRecord::GetLaunchWeaponId() const
{
    static const int oldIds[9][2] = {{738, 4754}, {739, 4757}, {740, 4758}, {741, 4759}, {742, 4761},
                                     {743, 4762}, {744, 4763}, {745, 4764}, {746, 4765}};
    if (missileWeaponId == 0 || missileWeaponId >= 4000)
        return missileWeaponId;
    for (const auto& pair : oldIds) {
        if (missileWeaponId == pair[0])
            return pair[1];
    }
    return 0;
}
