// The production dialog's decisions: the weapon list, its orders, the refusals and the queue.
#include "production_order.h"
#include "game.h"
#include "rule_option.h"
#include "troop_ordering.h"
#include <algorithm>
#include <windows.h>

namespace {

bool IsCountryIndex(int country)
{
    return country >= 0 && country < COUNTRY_COUNT;
}

// A null weapon counts as not listed, so callers can hand in a lookup result unchecked.
bool IsListed(const WeaponRecord* weapon)
{
    return weapon && weapon->available == 1 && (weapon->capabilityFlags & WCF_PRODUCIBLE);
}

} // namespace

// Ids come out in ascending order, except that a faster transform form directly follows its base
// weapon. A country index out of range yields an empty list before any table is indexed.
std::vector<int32_t> ListProducibleWeapons(const VRHCGame& game, int col, int row, int country)
{
    std::vector<int32_t> ids;
    if (!IsCountryIndex(country))
        return ids;
    const ProductionTypeRecord& type = game.countryTables.productionTypes[country];
    const int layers = game.GetProductionLayers(col, row, country, 1);
    for (int id = 0; id < PRODUCTION_WEAPON_IDS; ++id) {
        const WeaponRecord* weapon = type.HasWeapon(id) ? game.GetWeapon(id) : nullptr;
        // The layer is bounded before it is used as a shift count. Layers of 5 (binary 101) would
        // admit weapons of layers 0 and 2 and skip those of layer 1.
        if (!IsListed(weapon) || weapon->layer >= 6 || !(layers >> weapon->layer & 1))
            continue;
        ids.push_back(id);
        if (HasFasterTransformForm(*weapon)) {
            // The form id is stored plus one, so a transformForm of 8 adds id 7.
            const WeaponRecord* form = weapon->GetTransformForm();
            if (form && (form->capabilityFlags & WCF_PRODUCIBLE))
                ids.push_back(weapon->transformForm - 1);
        }
    }
    return ids;
}

std::vector<int32_t> ListAllWeapons(const VRHCGame& game)
{
    std::vector<int32_t> ids;
    for (int id = 0; id < PRODUCTION_WEAPON_IDS; ++id)
        if (game.GetWeapon(id))
            ids.push_back(id);
    return ids;
}

void ProductionListOrder::Sort(const VRHCGame& game, std::vector<int32_t>& ids, int header, int priceMembers) const
{
    IdLess less;
    if (header == PSH_TYPE || header == PSH_NAME) {
        int key = header == PSH_TYPE ? 0 : 1;
        less = [&game, key](const int32_t* a, const int32_t* b) { return CompareProductionListEntries(game, key, a, b); };
    } else {
        // The price of a full troop, but of no more members than the list's member count.
        less = [&game, priceMembers](const int32_t* a, const int32_t* b) {
            const WeaponRecord* left = game.GetWeapon(*a);
            const WeaponRecord* right = game.GetWeapon(*b);
            if (!left || !right)
                return left != nullptr || right == nullptr;
            // Widened before multiplying so that a large price cannot overflow. With 4 price
            // members and a price of 50, a unit size of 10 sorts as 200 and a unit size of 3 as
            // 150; equal totals fall back to the lower id.
            int64_t leftPrice = static_cast<int64_t>(std::min<int>(left->unitSize, priceMembers)) * left->price;
            int64_t rightPrice = static_cast<int64_t>(std::min<int>(right->unitSize, priceMembers)) * right->price;
            return leftPrice != rightPrice ? leftPrice < rightPrice : *a < *b;
        };
    }
    SelectionSortIds(ids, less);
}

// A click on the active header only reverses the present order, so a third click restores it. Any
// other header becomes active and sorts afresh.
void ProductionListOrder::Click(const VRHCGame& game, std::vector<int32_t>& ids, int header, int priceMembers)
{
    if (header == active) {
        std::reverse(ids.begin(), ids.end());
        return;
    }
    active = header;
    Sort(game, ids, header, priceMembers);
}

// Only the price order depends on the member count. The new sort is ascending, even if a second
// click had reversed the list.
void ProductionListOrder::MembersChanged(const VRHCGame& game, std::vector<int32_t>& ids, int priceMembers)
{
    if (active == PSH_PRICE)
        Sort(game, ids, PSH_PRICE, priceMembers);
}

// Takes a snapshot of counts, funds and occupants. Later orders change these copies, not the game,
// until CommitQueue runs.
ProductionOrder::ProductionOrder(const VRHCGame& game, int col, int row, int country)
    : col(col), row(row), country(country)
{
    if (!IsCountryIndex(country))
        return;
    const CountryRecord& record = game.countryTables.countries[country];
    troopCount = game.CountActiveTroops(country);
    productionCount = record.troopsProduced;
    const uint32_t countryFunds = record.funds;   // a packed field: no reference to it
    // The unsigned funds are capped before the cast: 3,000,000,000 becomes 2,147,483,647 instead
    // of a negative number.
    funds = static_cast<int>(std::min<uint32_t>(countryFunds, INT32_MAX));
    housing = game.GetRuleOption(RO_HOUSING) != 0;
    const MapCellRecord* cell = game.GetCell(col, row);
    const TerrainRecord* terrain = cell ? game.GetTerrain(cell->terrainId) : nullptr;
    capacity = terrain ? std::min<int>(terrain->housingCapacity, GARRISON_SLOTS) : 0;
    if (housing || !game.GetRuleOption(RO_STACK)) {
        // All bits set, so every layer passes as free: the stacking check applies only with the
        // stack rule on and housing off.
        freeLayers = -1;
    } else {
        for (int layer = 0; layer < 6; ++layer)
            if (!game.HasOccupant(col, row, layer))
                freeLayers |= 1 << layer;
    }
    if (!housing)
        return;
    // Garrison countries are stored plus one, with 0 for an empty slot. Present occupants fill the
    // front of the list, and Produce appends queued orders behind them.
    if (const BuildingRecord* building = game.GetBuildingAt(col, row))
        for (const GarrisonSlot& entry : building->garrison)
            if (entry.country != 0)
                housed.push_back(MakeHousedEntry(entry.country - 1, entry.slot));
}

int ProductionOrder::CostOf(const VRHCGame& game, const WeaponRecord& weapon, int members) const
{
    return ComputeProductionCost(weapon, game.countryTables.countries[country], members, weapon.unitSize);
}

// A blocked layer outranks a high price. A price equal to the funds is still affordable, matching
// the test in Produce.
ProductionRowTone ProductionOrder::RowTone(const WeaponRecord& weapon, int price) const
{
    if (!IsLayerFree(weapon.layer))
        return PRT_NO_LAYER;
    return price > funds ? PRT_TOO_DEAR : PRT_NORMAL;
}

// The checks run in a fixed order and the first failure decides the message. Without housing
// nothing is booked here: PV_CREATE leaves the making of the troop to the caller.
ProduceOutcome ProductionOrder::Produce(const VRHCGame& game, int weaponId, int chosenMembers)
{
    ProduceOutcome outcome;
    const WeaponRecord* weapon = weaponId >= 0 ? game.GetWeapon(weaponId) : nullptr;
    if (!weapon || !IsCountryIndex(country)) {
        outcome.message = "生産する兵器を選択してください。";
        return outcome;
    }
    const CountryRecord& record = game.countryTables.countries[country];
    // Queued orders are already in both counts, so a queue cannot run past the limits.
    if (troopCount >= record.troopLimit ||
        (game.GetRuleOption(RO_PRODUCTION_LIMIT) && productionCount >= record.productionLimit)) {
        outcome.message = "これ以上部隊を生産できません。";
        return outcome;
    }
    if (!IsLayerFree(weapon->layer)) {
        outcome.verdict = PV_IGNORED;
        return outcome;
    }
    // Zero or negative choices take the default; the unit size then caps the number, so 15 chosen
    // for a unit size of 10 gives 10.
    outcome.members = std::min(chosenMembers > 0 ? chosenMembers : PRODUCTION_DEFAULT_MEMBERS,
                               static_cast<int>(weapon->unitSize));
    outcome.cost = CostOf(game, *weapon, outcome.members);
    if (outcome.cost > funds) {
        outcome.message = "兵器を購入するための軍資金が足りません。";
        return outcome;
    }
    if (!housing) {
        outcome.verdict = PV_CREATE;
        return outcome;
    }
    // Occupants and queued orders share the capacity: with room for 4, 3 occupants and 1 queued
    // order refuse the next.
    if (static_cast<int>(housed.size()) >= capacity) {
        outcome.message = "建物の最大収納数を超えるため生産できません。";
        return outcome;
    }
    // The pack choices are kept by list position; the list never outgrows the garrison slots.
    const size_t position = housed.size();
    housed.push_back(MakeQueuedEntry(weaponId, outcome.members));
    if (position < packs.size())
        packs[position] = weapon->initialPack;
    ++troopCount;
    ++productionCount;
    funds -= outcome.cost;
    outcome.verdict = PV_QUEUED;
    return outcome;
}

// Only queued entries can be removed; troops already in the building are refused.
bool ProductionOrder::CancelQueued(const VRHCGame& game, int position)
{
    if (position < 0 || position >= static_cast<int>(housed.size()) || !IsQueuedEntry(housed[position]))
        return false;
    const int32_t entry = housed[position];
    housed.erase(housed.begin() + position);
    // Packs follow their list positions, so they must close up with the list: removing position 1
    // from A, B, C leaves A, C. The stale last value does no harm, since Produce overwrites the
    // pack when it fills a position.
    for (size_t i = static_cast<size_t>(position); i + 1 < packs.size(); ++i)
        packs[i] = packs[i + 1];
    // The entry holds the capped member count that was charged, so the same cost formula gives the
    // refund.
    if (const WeaponRecord* weapon = game.GetWeapon(QueuedWeapon(entry)))
        funds += CostOf(game, *weapon, QueuedMembers(entry));
    --troopCount;
    --productionCount;
    return true;
}

// Sends only in a network game or a running mail game. The slot is looked up under the country
// whose turn it is, and the details are read from the finished troop.
void ProductionOrder::Publish(VRHCGame& game, int slot, bool inBuilding, int members)
{
    if (!((game.turn.gameRunning && game.remotePlay.mailGame) || game.IsNetworkGame()))
        return;
    const TroopRecord* troop = game.GetTroop(game.turn.state.currentCountry, slot);
    if (!troop)
        return;
    if (inBuilding)
        game.PublishProduceInBuilding(troop->weaponId, troop->col, troop->row, troop->armamentPack, slot, members);
    else
        game.PublishProduceTroop(troop->weaponId, troop->col, troop->row, troop->armamentPack, slot, members);
}

int ProductionOrder::CreateNow(VRHCGame& game, int weaponId, int members) const
{
    return game.CreateTroop(col, row, country, weaponId, members, 0, -1);
}

// The queue is not emptied, so a second call would create the troops again. Existing occupants are
// passed over.
int ProductionOrder::CommitQueue(VRHCGame& game) const
{
    int created = 0;
    for (size_t position = 0; position < housed.size(); ++position) {
        const int32_t entry = housed[position];
        if (!IsQueuedEntry(entry))
            continue;
        int slot = game.CreateTroop(col, row, country, QueuedWeapon(entry), QueuedMembers(entry), 1, -1);
        // A failed creation is left out of the count, and the remaining orders still go ahead.
        if (slot < 0)
            continue;
        // The pack must be set before Publish, which sends the troop's current armamentPack.
        if (TroopRecord* troop = game.GetTroop(country, slot); troop && position < packs.size())
            troop->SelectArmamentPack(packs[position]);
        Publish(game, slot, true, QueuedMembers(entry));
        ++created;
    }
    return created;
}
