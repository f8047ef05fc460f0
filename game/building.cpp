// BuildingRecord operations: garrison slots, durability and the launch weapon.
#include "building.h"
#include "game.h"
#include "record_owner.h"
#include <algorithm>

namespace {

// Answers which troops a building can house or serve, and keeps its garrison list. The service
// queries hand one terrain mask and an allied rule to a shared test, which reaches the game
// through the record and the terrain through its id; without either, the answer is no. Countries
// are passed 0-based but stored plus one, so that 0 can mark an empty slot or a building without
// an owner.
constexpr int RULE_ALLIED_REPLENISH = 40;
constexpr int RULE_ALLIED_REPAIR = 41;
constexpr int RULE_ALLIED_REARM = 42;

const TerrainRecord* TerrainOf(const BuildingRecord& building)
{
    const VRHCGame* game = OwnerGame(building);
    return game ? game->GetTerrain(building.terrainId) : nullptr;
}

// Tests one bit of the mask: 0x0005 serves classes 0 and 2. The range check must come first, since
// a negative shift count is undefined.
bool HasClass(uint16_t mask, int baseClass)
{
    return baseClass >= 0 && baseClass < 16 && (mask >> baseClass & 1) != 0;
}

// An owned, intact building on its owner's supply line whose terrain serves the class; the owner is the
// country, or an ally when allies are served (always, or under a rule option).
bool CanServe(const BuildingRecord& building, int country, uint16_t TerrainRecord::*mask, int baseClass,
              int alliedRule)
{
    const VRHCGame* game = OwnerGame(building);
    const TerrainRecord* terrain = TerrainOf(building);
    if (!game || !terrain || building.owner == 0 || !building.IsIntact() || !HasClass(terrain->*mask, baseClass) ||
        !(building.supplyFlags & BSF_OWNER_LINE))
        return false;
    int owner = building.owner - 1;
    if (owner == country)
        return true;
    // A negative rule serves allies without any option, as refuelling does; otherwise the option
    // must be on. The alliance is needed in both cases.
    return (alliedRule < 0 || game->GetRuleOption(alliedRule)) && game->IsAllied(owner, country);
}

// Usable garrison slots: the housing capacity of the building's terrain, at most the six slots.
int HousingCapacity(const BuildingRecord& building)
{
    const TerrainRecord* terrain = TerrainOf(building);
    return terrain ? std::min<int>(terrain->housingCapacity, GARRISON_SLOTS) : 0;
}

} // namespace

bool BuildingRecord::IsBelowDurability() const
{
    const TerrainRecord* terrain = TerrainOf(*this);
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
    // Slots beyond the terrain's capacity stay unused: with capacity 4 only garrison[0] to
    // garrison[3] are tried. Without a terrain the capacity is 0 and nothing is added.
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
    // Searches all six slots, not just the usable ones, so an entry beyond the terrain's capacity
    // can still be removed. Without a match nothing changes.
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
    // 0 and ids from 4000 up pass unchanged. A lower id is looked up, so 740 gives 4758, and one
    // outside the table gives 0.
    if (missileWeaponId == 0 || missileWeaponId >= 4000)
        return missileWeaponId;
    for (const auto& pair : oldIds) {
        if (missileWeaponId == pair[0])
            return pair[1];
    }
    return 0;
}

bool BuildingRecord::CanHouseTroop(int country, int baseClass) const
{
    const VRHCGame* game = OwnerGame(*this);
    const TerrainRecord* terrain = TerrainOf(*this);
    if (!game || !terrain || owner == 0 || destroyed != 0 || terrain->housingCapacity == 0 ||
        !game->IsAllied(owner - 1, country))
        return false;
    // Merges the four masks, so offering the class any single service is enough to house it.
    uint16_t services = terrain->refuelMask | terrain->rearmMask | terrain->replenishMask | terrain->repairMask;
    // A terrain without service masks houses ground troops only.
    if (services ? !HasClass(services, baseClass) : baseClass != BC_GROUND)
        return false;
    return HasFreeGarrisonSlot();
}

bool BuildingRecord::CanRefuel(int country, int baseClass) const
{
    return CanServe(*this, country, &TerrainRecord::refuelMask, baseClass, -1);
}

bool BuildingRecord::CanRearm(int country, int baseClass) const
{
    return CanServe(*this, country, &TerrainRecord::rearmMask, baseClass, RULE_ALLIED_REARM);
}

bool BuildingRecord::CanReplenish(int country, const WeaponRecord& weapon) const
{
    // A zero layer mask skips this test; otherwise the weapon's layer must be a set bit, so 0x05
    // admits layers 0 and 2.
    if (serviceLayerMask != 0 && (weapon.layer >= 8 || !(serviceLayerMask >> weapon.layer & 1)))
        return false;
    return CanServe(*this, country, &TerrainRecord::replenishMask, GetWeaponDomainClass(weapon), RULE_ALLIED_REPLENISH);
}

bool BuildingRecord::CanRepair(int country, int baseClass) const
{
    return CanServe(*this, country, &TerrainRecord::repairMask, baseClass, RULE_ALLIED_REPAIR);
}
