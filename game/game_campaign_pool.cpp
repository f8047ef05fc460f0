// Game object: the campaign troop pool: survivors and their cargo taken in, entries reset to reserve,
// the pool compacted after the deployment step, and which entries the deployment may place.
#include "game.h"
#include "catalogue_records.h"
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

int PoolCount(const VRHCGame& game)
{
    return game.campaign.pool ? std::clamp(game.campaign.poolCount, 0, TROOP_SLOTS) : 0;
}

int CampaignCountry(const VRHCGame& game)
{
    return game.campaign.state.country;
}

// The cargo entry j of a pool entry: the pool index it names, or -1 for an empty or civilian entry.
int CargoPoolIndex(const TroopRecord& entry, int j)
{
    int country = 0;
    int number = entry.GetCarriedTroop(j, country);
    return number == 0 || country == CIVILIAN_COUNTRY ? -1 : number - 1;
}

bool HasAnyCargo(const TroopRecord& troop)
{
    for (uint16_t entry : troop.carried)
        if (entry != 0)
            return true;
    return false;
}

// What every troop entering the pool loses: a fresh pool number, no production wait, no condition
// marks, no route and no placement.
void PrepareNewEntry(VRHCGame& game, int index, int poolNumber)
{
    TroopRecord& entry = game.campaign.pool[index];
    entry.troopNumber = static_cast<uint16_t>(std::max(poolNumber, 0));
    if (entry.HasFlag(TF_IN_PRODUCTION))
        entry.productionTurns = 0;
    entry.flags &= POOL_KEPT_FLAGS;
    entry.conditionFlags = 0;
    entry.transportTarget[0] = entry.transportTarget[1] = 0;
    entry.ResetRouteBlock();
    game.ResetPoolEntry(index);
}

// Copies troop (campaign country, slot) into a new entry; -1 when the pool is full.
int CopyTroopIntoPool(VRHCGame& game, const TroopRecord& troop)
{
    int index = PoolCount(game);
    if (!game.campaign.pool || index >= TROOP_SLOTS)
        return -1;
    int number = game.FindFreePoolTroopNumber();
    game.campaign.pool[index] = troop;
    game.campaign.poolCount = index + 1;
    PrepareNewEntry(game, index, number);
    return index;
}

void AddCargoAtDepth(VRHCGame& game, int poolIndex, int depth)
{
    TroopRecord* entry = game.GetPoolTroop(poolIndex);
    if (!entry)
        return;
    int country = CampaignCountry(game);
    for (int j = 0; j < CARRIED_ENTRIES; ++j) {
        int slot = CargoPoolIndex(*entry, j);
        if (slot < 0)
            continue;
        // The map's cargo links name troop slots; a link to no troop, or a chain deeper than any
        // carrier can hold (a damaged save), is dropped.
        const TroopRecord* cargo = game.GetTroop(country, slot);
        int added = cargo && cargo->IsUsed() && depth < MAX_NESTED_CARGO ? CopyTroopIntoPool(game, *cargo) : -1;
        if (added < 0) {
            entry->ClearCarriedTroop(j);
            continue;
        }
        game.campaign.pool[added].carrierSlot = static_cast<uint16_t>(poolIndex + 1);
        entry->SetCarriedTroop(j, added);
        if (game.campaign.pool[added].HasFlag(TF_CARRYING))
            AddCargoAtDepth(game, added, depth + 1);
    }
    if (!HasAnyCargo(*entry))
        entry->flags &= static_cast<uint16_t>(~TF_CARRYING);
}

} // namespace

TroopRecord* VRHCGame::GetPoolTroop(int index)
{
    return index >= 0 && index < PoolCount(*this) ? &campaign.pool[index] : nullptr;
}

void VRHCGame::AddTroopToPool(int slot)
{
    const TroopRecord* troop = GetTroop(CampaignCountry(*this), slot);
    if (!troop)
        return;
    int index = CopyTroopIntoPool(*this, *troop);
    if (index >= 0 && campaign.pool[index].HasFlag(TF_CARRYING))
        AddCargoAtDepth(*this, index, 0);
}

void VRHCGame::AddCargoToPool(int poolIndex)
{
    AddCargoAtDepth(*this, poolIndex, 0);
}

void VRHCGame::StoreCampaignSurvivors()
{
    int country = CampaignCountry(*this);
    int slots = std::clamp(GetTroopCount(country), 0, TROOP_SLOTS);
    for (int slot = 0; slot < slots; ++slot) {
        const TroopRecord* troop = GetTroop(country, slot);
        const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
        if (troop && troop->IsUsed() && !troop->HasFlag(TF_BOARDED) && !(weapon && weapon->weaponType == WT_HEADQUARTERS))
            AddTroopToPool(slot);
    }
}

void VRHCGame::ResetPoolEntry(int poolIndex)
{
    TroopRecord* entry = GetPoolTroop(poolIndex);
    if (!entry)
        return;
    entry->flags &= POOL_KEPT_FLAGS;
    entry->SetStatus(POOL_RESERVE);
    entry->col = entry->row = 0;
    entry->order.kind = 0;
}

void VRHCGame::CompactTroopPool()
{
    int count = PoolCount(*this);
    std::vector<int> newIndex(static_cast<size_t>(count), -1);
    std::vector<TroopRecord> kept;
    for (int index = 0; index < count; ++index) {
        if (campaign.pool[index].GetStatus() == POOL_RESERVE) {
            newIndex[static_cast<size_t>(index)] = static_cast<int>(kept.size());
            kept.push_back(campaign.pool[index]);
        }
    }
    auto mapped = [&](int index) { return index >= 0 && index < count ? newIndex[static_cast<size_t>(index)] : -1; };
    for (TroopRecord& entry : kept) {
        if (entry.HasFlag(TF_BOARDED)) {
            int carrier = mapped(entry.carrierSlot - 1);
            if (carrier >= 0)
                entry.carrierSlot = static_cast<uint16_t>(carrier + 1);
            else
                entry.flags &= static_cast<uint16_t>(~TF_BOARDED);
        }
        for (int j = 0; j < CARRIED_ENTRIES; ++j) {
            int cargo = CargoPoolIndex(entry, j);
            if (cargo < 0)
                continue;
            if (mapped(cargo) >= 0)
                entry.SetCarriedTroop(j, mapped(cargo));
            else
                entry.ClearCarriedTroop(j);
        }
        if (entry.HasFlag(TF_CARRYING) && !HasAnyCargo(entry))
            entry.flags &= static_cast<uint16_t>(~TF_CARRYING);
    }
    std::fill(campaign.pool.get(), campaign.pool.get() + count, TroopRecord{});
    std::copy(kept.begin(), kept.end(), campaign.pool.get());
    campaign.poolCount = static_cast<int32_t>(kept.size());
}

bool VRHCGame::IsPoolTroopTypeDeployable(int poolIndex) const
{
    int count = PoolCount(*this);
    int index = poolIndex;
    // A chain longer than the pool loops: such an entry is never placed.
    for (int steps = 0; index >= 0 && index < count && steps <= count; ++steps) {
        const TroopRecord& entry = campaign.pool[index];
        if (entry.HasFlag(TF_BOARDED)) {
            index = entry.carrierSlot - 1;
            continue;
        }
        const WeaponRecord* weapon = GetWeapon(entry.weaponId);
        int layer = weapon ? weapon->GetLayer() : -1;
        return layer >= 0 && layer < ALTITUDE_LAYERS && (deployment.layerMask & (1 << layer)) != 0;
    }
    return false;
}

bool VRHCGame::CanDeployPoolTroop(int poolIndex) const
{
    return IsPoolTroopTypeDeployable(poolIndex) && !campaign.pool[poolIndex].HasFlag(TF_BOARDED);
}
