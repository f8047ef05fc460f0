// VRHCProductionPlanner: the counts, the placement hexes, the weapon choice and the ordering.
#include "production_planner.h"
#include "catalogue_records.h"
#include "game.h"
#include "hex_geometry.h"
#include "rule_option.h"
#include "searches.h"
#include <algorithm>
#include <cstring>
#include <windows.h>

namespace {

// Decides which troops a computer country creates in one production run. Survey gathers counts,
// placement hexes and quotas, two planners then append weapon ids to the candidate lists, and
// Order creates troops from those lists level by level. The planners see owned plus planned
// counts, while ordering raises the owned counts, so quotas and type limits hold from one new
// troop to the next. Survey adds to counters that start at zero in the object and are not cleared,
// so one object serves one run.
constexpr int THREAT_RADIUS = 8;
// Ids from 0 to 9999 are probed when the producible list is gathered.
constexpr int PRODUCIBLE_ID_LIMIT = 10000;
// Prices are compared for a troop of ten members, whatever the weapon's own unit size is.
constexpr int FULL_TROOP_MEMBERS = 10;
constexpr int SEA_MINE = 2;
constexpr int PACKS = 4;
// Type groups below this number are compared with target layers when a pack is chosen; from here
// up a troop keeps the pack it was created with.
constexpr int NO_TYPE_GROUP = 6;
constexpr int WT_BOMBER = 5;

constexpr const char* LEVEL_LINES[PLANNER_LEVELS] = {"優先順位０\n", "優先順位１\n", "優先順位２\n", "優先順位３\n"};

// Other status values, not only an empty slot, keep a troop out of the counts.
bool IsInPlay(const TroopRecord& troop)
{
    return troop.GetStatus() == 1;
}

} // namespace

// At most one of the two transfers below can run, because the case with neither domain returns
// first. Example: limit 100, shares 30/50/20, quotas 30 air and 20 sea. Without air the sea gains
// 30 * 20 / 70 = 8 and holds 28, and the ground gets 72.
CompositionQuotas ComputeCompositionQuotas(const CountryRecord& country, bool airPossible, bool seaPossible)
{
    CompositionQuotas quotas;
    int limit = country.troopLimit;
    if (!airPossible && !seaPossible) {
        quotas.ground = limit;
        return quotas;
    }
    int airRatio = country.compositionShares[0];
    int groundRatio = country.compositionShares[1];
    int seaRatio = country.compositionShares[2];
    quotas.air = country.GetCompositionQuota(BC_FIXED_WING);
    quotas.sea = country.GetCompositionQuota(BC_NAVAL);
    // A share moves in proportion to the two remaining ratios; when both are 0 it stays with the
    // ground quota, which takes whatever the others leave.
    if (!airPossible) {
        if (groundRatio + seaRatio > 0)
            quotas.sea += quotas.air * seaRatio / (groundRatio + seaRatio);
        quotas.air = 0;
    }
    if (!seaPossible) {
        if (airRatio + groundRatio > 0)
            quotas.air += quotas.sea * airRatio / (airRatio + groundRatio);
        quotas.sea = 0;
    }
    // The ground is the remainder and not a share of its own, so the three quotas add up to the
    // limit and rounding losses end up here.
    quotas.ground = limit - quotas.air - quotas.sea;
    return quotas;
}

// The result rounds down before the minimum applies: 10 slots give 6, 4 give 2. A single slot goes
// wholly to the needs planner after the first turn, which leaves the composition planner none.
int NeedsPlannerSlots(int totalSlots, int turn)
{
    if (turn <= 1)
        return 0;
    return std::max(1, totalSlots * 6 / 10);
}

// Weights must not be negative. Example: weights 0,1,1,2,0,0 with 4 slots have the sum 4. Bucket 3
// takes a slot in the second pass; in the fourth pass buckets 1, 2 and 3 take one each, giving
// 0,1,1,2,0,0. With only 3 slots the fourth pass stops after bucket 2.
void DistributeSlots(const int (&weights)[6], int slots, int (&out)[6])
{
    int sum = 0;
    for (int weight : weights)
        sum += weight;
    int accumulators[6] = {};
    std::fill(std::begin(out), std::end(out), 0);
    // Without weight every bucket would reach the sum at once, unweighted ones included.
    if (sum <= 0)
        return;
    while (slots > 0) {
        // The slot count is tested inside the pass too, so a pass that fills several buckets
        // cannot hand out more than there are.
        for (int bucket = 0; bucket < 6 && slots > 0; ++bucket) {
            accumulators[bucket] += weights[bucket];
            if (accumulators[bucket] >= sum) {
                ++out[bucket];
                // The rest is carried over instead of being cleared, which keeps long runs in
                // proportion. One subtraction is enough, since a single weight cannot exceed the
                // sum.
                accumulators[bucket] -= sum;
                --slots;
            }
        }
    }
}

VRHCProductionPlanner::VRHCProductionPlanner(VRHCGame& game, int country) : game(game), country(country)
{
}

int VRHCProductionPlanner::TroopLimit() const
{
    return game.countryTables.countries[country].troopLimit;
}

uint32_t VRHCProductionPlanner::Funds() const
{
    return game.countryTables.countries[country].funds;
}

// Three per cent of the troop limit, rounded up: a limit of 33 gives 1, 34 gives 2 and 100 gives
// 3.
int VRHCProductionPlanner::Cap3() const
{
    return (TroopLimit() + 33) * 3 / 100;
}

// The stored index may be out of range or name the country itself. Callers test this before they
// use it as an index into the troop tables.
bool VRHCProductionPlanner::HasMainEnemy() const
{
    int enemy = game.countryTables.countries[country].mainEnemy;
    return enemy >= 0 && enemy < COUNTRY_COUNT && enemy != country;
}

// A result of -1 means the type has no entry in the per-type arrays, so code that writes to them
// tests for it first.
int VRHCProductionPlanner::TypeOf(const WeaponRecord& weapon) const
{
    return weapon.weaponType < PLANNER_WEAPON_TYPES ? weapon.weaponType : -1;
}

// Planned troops count by default, so a planner that compares this with a target also sees what
// was queued earlier in the same run. The types index the arrays directly and must be below
// PLANNER_WEAPON_TYPES.
int VRHCProductionPlanner::Current(std::initializer_list<int> types, bool withPlanned) const
{
    int sum = 0;
    for (int type : types)
        sum += ownByType[type] + (withPlanned ? planned[type] : 0);
    return sum;
}

// This price ranks the choices and is what ordering tests against the funds and adds to spent. The
// running plan cost in AddCandidate uses the unit size instead.
int VRHCProductionPlanner::FullTroopPrice(const WeaponRecord& weapon) const
{
    return ComputeProductionCost(weapon, game.countryTables.countries[country], FULL_TROOP_MEMBERS, weapon.unitSize);
}

// Either flag leaves out the country itself, and hostileOnly also leaves out its allies. With both
// false the country is part of the count.
int VRHCProductionPlanner::CountCountriesInPlay(bool othersOnly, bool hostileOnly) const
{
    int count = 0;
    for (int other = 0; other < COUNTRY_COUNT; ++other) {
        const CountryRecord& record = game.countryTables.countries[other];
        if (record.control == CC_OUT_OF_PLAY || record.status != CS_ALIVE)
            continue;
        if ((othersOnly || hostileOnly) && other == country)
            continue;
        if (hostileOnly && game.IsAllied(country, other))
            continue;
        ++count;
    }
    return count;
}

// A fresh planner for each call gives the survey counters their zero start.
int RunComputerProduction(VRHCGame& game, int country)
{
    VRHCProductionPlanner planner(game, country);
    return planner.Run();
}

int VRHCProductionPlanner::Run()
{
    if (Plan())
        Order();
    return 0;
}

// Composition runs first, so its candidates are already in the planned counts when the needs
// planner looks for gaps. The member slots is set before each of them because both size their
// plans by it.
bool VRHCProductionPlanner::Plan()
{
    if (!Survey())
        return false;
    if (totalSlots - needsSlots > 0) {
        slots = totalSlots - needsSlots;
        PlanByComposition();
    }
    if (needsSlots > 0) {
        slots = needsSlots;
        PlanByNeeds();
    }
    return true;
}

// The cheap refusals come first: troop limit reached, production limit used up, no place to put a
// troop. The producible list and the building counts must be ready before the quotas, which depend
// on what can be built and where.
bool VRHCProductionPlanner::Survey()
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return false;
    const CountryRecord& record = game.countryTables.countries[country];
    // OrderLevel counts this up for each troop created, so the limit holds across all four levels.
    troopCount = game.CountActiveTroops(country);
    if (troopCount >= TroopLimit())
        return false;
    if (game.GetRuleOption(RO_PRODUCTION_LIMIT) && record.troopsProduced >= record.productionLimit)
        return false;
    CollectPlacementHexes();
    if (totalSlots <= 0)
        return false;

    HexPoint home = game.GetHomeHex(country);
    VRHCEnemyTroopNearSearch threat(country);
    threat.layerMask = 1 << AL_GROUND;
    threat.visibleOnly = 1;
    threat.includePactPartners = 1;
    threat.Run(home.col, home.row, THREAT_RADIUS);
    // A visible enemy in the ground layer near home changes three things: naval needs are not
    // planned, new troops go to the hexes nearest home, and some front troops may rise to level 1.
    threatened = threat.found;

    // One mined cell settles the question, so both loops stop there. IsUsefulWeapon reads the
    // result, which means it must be known before any weapon is chosen.
    for (int row = 0; row < game.GetMapHeight() && !seaMinePresent; ++row) {
        for (int col = 0; col < game.GetMapWidth(); ++col) {
            if (game.GetCell(col, row)->mineKind == SEA_MINE) {
                seaMinePresent = 1;
                break;
            }
        }
    }
    CollectProducible();
    CountBuildings();

    needsSlots = NeedsPlannerSlots(totalSlots, game.turn.state.turn);
    // A domain needs both a place and a product: an own airport with a producible weapon in layers
    // 0 to 2, or an own production port with one in layers 4 or 5. Otherwise its quota is handed
    // on.
    bool airPossible = ownAirports > 0 && producibleByLayer[0] + producibleByLayer[1] + producibleByLayer[2] > 0;
    bool seaPossible = ownProductionPorts > 0 && producibleByLayer[4] + producibleByLayer[5] > 0;
    quotas = ComputeCompositionQuotas(record, airPossible, seaPossible);

    CountOwnTroops();
    CountEnemyTroops();
    return true;
}

// The member spent runs on through all levels, also after the budget is cut. With an income of
// 1000 the cut budget is 500; if the first two levels already spent 700, levels 2 and 3 produce
// nothing that has a price.
void VRHCProductionPlanner::Order()
{
    // Funds are unsigned 32-bit and the budget is a signed int, so larger funds are clamped to
    // keep the budget from turning negative.
    budget = static_cast<int>(std::min<uint32_t>(Funds(), INT32_MAX));
    OutputDebugStringA(LEVEL_LINES[0]);
    OrderLevel(0, 100);
    OutputDebugStringA(LEVEL_LINES[1]);
    OrderLevel(1, 100);
    // Short of money after the first two levels: the rest may take only half the income, all told.
    if (outOfMoney)
        budget = game.GetBuildingIncome(country) / 2;
    OutputDebugStringA(LEVEL_LINES[2]);
    OrderLevel(2, 100);
    OutputDebugStringA(LEVEL_LINES[3]);
    OrderLevel(3, 100);
}

// Builds the list of hexes that ProduceCandidate later sorts and uses up, and derives the slot
// total from it. Hexes with no production layer for this country are left out.
void VRHCProductionPlanner::CollectPlacementHexes()
{
    bool housing = game.GetRuleOption(RO_HOUSING) != 0;
    HexPoint home = game.GetHomeHex(country);
    HexPoint enemyHome = game.GetHomeHex(HasMainEnemy() ? game.countryTables.countries[country].mainEnemy : -1);
    for (const BuildingRecord& building : game.map.buildings) {
        int layers = game.GetProductionLayers(building.col, building.row, country, 1);
        if (!layers)
            continue;
        int capacity = 0;
        // Building owners are stored as country index plus one, with 0 for unowned.
        bool own = building.owner == country + 1;
        // Without housing an own building takes one troop and others none. With housing an own
        // building offers all its free room, a building of a player's country none, and the rest
        // at most half their housing. With housing for 10 and a garrison of 3, an own building
        // gives 7 and an unowned one min(7, 5) = 5.
        if (!housing) {
            capacity = own ? 1 : 0;
        } else {
            const TerrainRecord* terrain = game.GetTerrain(building.terrainId);
            int housingCapacity = terrain ? terrain->housingCapacity : 0;
            // A garrison above the housing capacity would otherwise give a negative capacity and
            // lower the total.
            int free = std::max(0, housingCapacity - building.CountGarrison());
            if (own)
                capacity = free;
            else if (building.owner != 0 && game.IsPlayerCountry(building.owner - 1))
                capacity = 0;
            else
                capacity = std::min(free, housingCapacity / 2);
        }
        HexPoint hex{building.col, building.row};
        placements.push_back({building.col, building.row, HexDistance(hex, home), HexDistance(hex, enemyHome),
                              capacity, static_cast<uint16_t>(layers)});
    }
    if (!housing && game.GetRuleOption(RO_PRODUCTION_NEXT_TO_CAPITAL)) {
        std::vector<HexPoint> posts;
        game.ListCommandPosts(country, posts);
        // Command posts close together share neighbour hexes; without this list a shared hex would
        // be entered twice and count as two slots.
        std::vector<HexPoint> examined;
        for (HexPoint post : posts) {
            for (int direction = 0; direction < 6; ++direction) {
                HexPoint hex = game.GetNeighbourHex(post.col, post.row, direction);
                if (hex.IsNone() || std::find(examined.begin(), examined.end(), hex) != examined.end())
                    continue;
                examined.push_back(hex);
                // Building hexes were already judged in the loop above.
                if (game.GetBuildingAt(hex.col, hex.row))
                    continue;
                int layers = game.GetProductionLayers(hex.col, hex.row, country, 1);
                // The home distance is set to 1 and not measured, so a hex beside any command post
                // ranks as next to home.
                if (layers)
                    placements.push_back({hex.col, hex.row, 1, HexDistance(hex, enemyHome), 1,
                                          static_cast<uint16_t>(layers)});
            }
        }
    }
    int64_t total = 0;
    for (const PlacementEntry& entry : placements)
        total += entry.capacity;
    // The total is cut to the room that is left, while the entries keep their own capacity.
    // Capacities of 12 with 45 of 50 troops active give 5; if 18 of 20 allowed troops were already
    // produced, 2 remain.
    total = std::min<int64_t>(total, TroopLimit() - game.CountActiveTroops(country));
    const CountryRecord& record = game.countryTables.countries[country];
    if (game.GetRuleOption(RO_PRODUCTION_LIMIT))
        total = std::min<int64_t>(total, record.productionLimit - record.troopsProduced);
    totalSlots = static_cast<int>(total);
    slots = totalSlots;
}

void VRHCProductionPlanner::CollectProducible()
{
    const ProductionTypeRecord* type = game.GetCountryProductionType(country);
    if (!type)
        return;
    for (int id = 0; id < PRODUCIBLE_ID_LIMIT; ++id) {
        const WeaponRecord* weapon = type->HasWeapon(id) ? game.GetWeapon(id) : nullptr;
        if (!weapon || weapon->available != 1 || !(weapon->capabilityFlags & WCF_PRODUCIBLE))
            continue;
        // Later loops use GetWeapon on these ids without a null test, so only ids that resolved
        // here may enter the list.
        producibleIds.push_back(id);
        if (weapon->layer < 6)
            ++producibleByLayer[weapon->layer];
    }
}

// Counts the main enemy's troops by layer without a visibility test. These counts are what the
// needs planner answers, and troops still in production are left out.
void VRHCProductionPlanner::CountEnemyTroops()
{
    if (!HasMainEnemy())
        return;   // no enemy to answer: nothing counted
    const TroopTable& table = game.troopTables.troops[game.countryTables.countries[country].mainEnemy];
    for (int slot = 0; slot < table.count; ++slot) {
        const TroopRecord& troop = table.records[slot];
        if (!IsInPlay(troop) || (troop.flags & TF_IN_PRODUCTION))
            continue;
        const WeaponRecord* weapon = game.GetWeapon(troop.weaponId);
        if (weapon && weapon->layer < 6)
            ++enemyByLayer[weapon->layer];
    }
}

// Unlike the enemy count this keeps troops in production, so they already use up quota and type
// limits.
void VRHCProductionPlanner::CountOwnTroops()
{
    const TroopTable& table = game.troopTables.troops[country];
    for (int slot = 0; slot < table.count; ++slot) {
        const TroopRecord& troop = table.records[slot];
        const WeaponRecord* weapon = IsInPlay(troop) ? game.GetWeapon(troop.weaponId) : nullptr;
        if (!weapon)
            continue;
        if (weapon->layer < 6)
            ++ownByLayer[weapon->layer];
        if (TypeOf(*weapon) >= 0)
            ++ownByType[weapon->weaponType];
        // Both flags are needed. The count later decides how many type 10 aircraft are worth
        // having when a land route exists.
        if ((weapon->capabilityFlags & (WCF_CAPTURE | WCF_AIRBORNE)) == (WCF_CAPTURE | WCF_AIRBORNE))
            ++airborneCapturers;
        // Each comparison adds 0 or 1, so these are numbers of troops that a supplier could serve.
        needSupplyTruck += (weapon->supplyFlags & WSF_SUPPLY_VEHICLE) != 0;
        needTanker += (weapon->supplyFlags & WSF_TANKER) != 0;
        needSupplyShip += (weapon->supplyFlags & WSF_SUPPLY_SHIP) != 0;
    }
}

// An unowned building gets owner -1 here and falls on the other side together with hostile ones.
// That is why otherBuildings counts everything not held by the country or its allies.
void VRHCProductionPlanner::CountBuildings()
{
    for (const BuildingRecord& building : game.map.buildings) {
        const TerrainRecord* terrain = game.GetTerrain(building.terrainId);
        int owner = building.owner - 1;
        bool own = owner == country;
        bool ownSide = own || (owner >= 0 && game.IsAllied(country, owner));
        // An ally's airport is counted in neither airport number.
        if (terrain && terrain->kind == TK_AIRPORT) {
            if (own)
                ++ownAirports;
            else if (!ownSide)
                ++nonAlliedAirports;
        }
        if (terrain && terrain->kind == TK_PORT && own && terrain->productionMask != 0)
            ++ownProductionPorts;
        if (ownSide)
            ++ownSideBuildings;
        else
            ++otherBuildings;
        // The base counts ask only whether the country could base that class there, so a building
        // need not be its own to count.
        if (CanBaseClassAt(BC_FIXED_WING, building.col, building.row, country))
            ++fixedWingBases;
        if (CanBaseClassAt(BC_NAVAL, building.col, building.row, country))
            ++shipBases;
        if (!building.IsIntact())
            ++destroyedBuildings;
    }
}

// Of type 46 only the weapon with this exact name is tied to sea mines; others of the type stay
// useful. Types 7, 8, 16 and 22 are left out unless the search rule is on.
bool VRHCProductionPlanner::IsUsefulWeapon(const WeaponRecord& weapon) const
{
    if (weapon.weaponType == 46 && strcmp(weapon.name, "掃海艇") == 0 && !seaMinePresent)
        return false;
    switch (weapon.weaponType) {
    case 7: case 8: case 16: case 22:
        return game.GetRuleOption(RO_SEARCH) != 0;
    default:
        return true;
    }
}

// Some types are capped by the number owned, others only by the plan's cost. When the whole plan
// costs more than the funds, no type may take more than a thirtieth of the slots in this run, and
// at least one: 60 slots allow 2 of a type, 45 allow 1.
bool VRHCProductionPlanner::IsWithinTypeLimits(const WeaponRecord& weapon) const
{
    int type = TypeOf(weapon);
    if (type < 0)
        return true;
    switch (type) {
    case 6: case 7: case 8: case 16: case 22:
        if (ownByType[type] >= Cap3())
            return false;
        break;
    default:
        break;
    }
    return !(plannedCost > static_cast<int64_t>(Funds()) && produced[type] >= std::max(1, totalSlots / 30));
}

// Applies the same filter as ChooseWeapon, so true means that a choice by this type will find a
// weapon.
bool VRHCProductionPlanner::IsProducibleType(int type) const
{
    for (int id : producibleIds) {
        const WeaponRecord* weapon = game.GetWeapon(id);
        if (weapon->weaponType == type && IsUsefulWeapon(*weapon))
            return true;
    }
    return false;
}

// A layer or type of -1 matches everything. Example: funds of 100000 and 10 slots give a cap of
// 100000 / 50 = 2000. With prices 800, 1500 and 3000 the best price is 1500, and the draw is
// between the weapons at 1500 and 3000.
int VRHCProductionPlanner::ChooseWeapon(int layer, int type)
{
    std::vector<const WeaponRecord*> choices;
    for (int id : producibleIds) {
        const WeaponRecord* weapon = game.GetWeapon(id);
        if ((layer == -1 || weapon->layer == layer) && (type == -1 || weapon->weaponType == type) &&
            IsUsefulWeapon(*weapon))
            choices.push_back(weapon);
    }
    if (choices.empty())
        return -1;
    int last = static_cast<int>(choices.size()) - 1;
    // Type 37 is drawn evenly and its price plays no part.
    if (type == 37)
        return choices[static_cast<size_t>(game.GetRandom(0, last))]->id;

    // The dearest full troop the funds can pay five times over per slot; then any at least as dear.
    uint32_t slotShare = totalSlots > 0 ? static_cast<uint32_t>(totalSlots) * 5u : 1u;
    uint32_t cap = Funds() / slotShare;
    int bestPrice = -1;
    for (const WeaponRecord* weapon : choices) {
        int price = FullTroopPrice(*weapon);
        if (static_cast<uint32_t>(price) <= cap && price > bestPrice)
            bestPrice = price;
    }
    // Nothing fits under the cap, so price is ignored and every choice is open. Whether it can be
    // paid for is settled during ordering.
    if (bestPrice < 0)
        return choices[static_cast<size_t>(game.GetRandom(0, last))]->id;
    // Weapons above the cap belong here too. The list cannot be empty, since the weapon that set
    // the best price passes its own test.
    std::vector<const WeaponRecord*> dear;
    for (const WeaponRecord* weapon : choices) {
        if (FullTroopPrice(*weapon) >= bestPrice)
            dear.push_back(weapon);
    }
    return dear[static_cast<size_t>(game.GetRandom(0, static_cast<int>(dear.size()) - 1))]->id;
}

// Raising planned here is what makes later calls of Current see the candidate. An id without a
// weapon record changes nothing.
void VRHCProductionPlanner::AddCandidate(int level, int weaponId)
{
    const WeaponRecord* weapon = game.GetWeapon(weaponId);
    if (!weapon)
        return;
    candidates[level].push_back(weaponId);
    if (TypeOf(*weapon) >= 0)
        ++planned[weapon->weaponType];
    plannedCost += ComputeProductionCost(*weapon, game.countryTables.countries[country], weapon->unitSize, weapon->unitSize);
}

// When nothing matches, -1 comes back and no list changes; callers use that to try another type or
// keep the slot.
int VRHCProductionPlanner::AddChosen(int level, int type, int layer)
{
    int id = ChooseWeapon(layer, type);
    if (id != -1)
        AddCandidate(level, id);
    return id;
}

// The list is shuffled first, so when money or room runs out the planning order does not decide
// who misses out. A candidate that fails is passed over and the next one is still tried.
void VRHCProductionPlanner::OrderLevel(int level, int percent)
{
    std::vector<int>& list = candidates[level];
    int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i)
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(game.GetRandom(0, count - 1))]);
    int limit = threatened ? TroopLimit() : TroopLimit() * percent / 100;
    // A reference to the live record, so a production count raised during the loop is seen by the
    // next test.
    const CountryRecord& record = game.countryTables.countries[country];
    for (int id : list) {
        if (troopCount >= limit)
            break;
        if (game.GetRuleOption(RO_PRODUCTION_LIMIT) && record.troopsProduced >= record.productionLimit)
            break;
        // A threatened country places by distance from home, otherwise by distance from the
        // enemy's home.
        if (ProduceCandidate(id, threatened != 1))
            ++troopCount;
    }
}

// Checks quota, type limit and money in that order, then tries the hexes from nearest to farthest.
// Capacity, counters and spent change only after a troop was really created.
bool VRHCProductionPlanner::ProduceCandidate(int weaponId, bool byEnemyDistance)
{
    const WeaponRecord* weapon = game.GetWeapon(weaponId);
    if (!weapon || weapon->layer >= 6)
        return false;
    int layer = weapon->layer;
    if (layer <= AL_LOW && ownByLayer[0] + ownByLayer[1] + ownByLayer[2] >= quotas.air)
        return false;
    if (layer == AL_GROUND && ownByLayer[3] >= quotas.ground)
        return false;
    if (layer >= AL_SEA && ownByLayer[4] + ownByLayer[5] >= quotas.sea)
        return false;
    if (!IsWithinTypeLimits(*weapon))
        return false;
    // Sorted again for each candidate; the stable sort keeps hexes of equal distance in their
    // present order.
    std::stable_sort(placements.begin(), placements.end(),
                     [byEnemyDistance](const PlacementEntry& a, const PlacementEntry& b) {
                         return byEnemyDistance ? a.enemyDistance < b.enemyDistance : a.homeDistance < b.homeDistance;
                     });
    int price = FullTroopPrice(*weapon);
    // Both the country's funds and this run's budget must cover the price. The flag stays set for
    // the run, yet a cheaper candidate later in the list can still pass.
    if (static_cast<uint32_t>(price) > Funds() || static_cast<int64_t>(spent) + price > budget) {
        outOfMoney = 1;
        return false;
    }
    bool housing = game.GetRuleOption(RO_HOUSING) != 0;
    for (PlacementEntry& entry : placements) {
        if (!(entry.layerMask & (1 << layer)) || entry.capacity <= 0)
            continue;
        int inBuilding = 0;
        // With housing the troop goes inside the building. Without it the troop stands on the hex,
        // so that layer must be empty.
        if (housing)
            inBuilding = game.GetBuildingAt(entry.col, entry.row) ? 1 : 0;
        else if (game.HasOccupant(entry.col, entry.row, layer))
            continue;
        int slot = game.CreateTroop(entry.col, entry.row, country, weaponId, weapon->unitSize, inBuilding, -1);
        if (slot == -1)
            continue;
        int type = TypeOf(*weapon);
        if (type >= 0) {
            ++ownByType[type];
            ++produced[type];
        }
        ++ownByLayer[layer];
        // The pack has to be settled before the messages below, because they send the troop's
        // current pack to the other players.
        ChooseArmamentPack(*weapon, slot);
        if ((game.turn.gameRunning && game.remotePlay.mailGame) || game.IsNetworkGame()) {
            const TroopRecord* troop = game.GetTroop(country, slot);
            int pack = troop ? troop->armamentPack : 0;
            if (housing)
                game.PublishProduceInBuilding(weaponId, entry.col, entry.row, pack, slot, weapon->unitSize);
            else
                game.PublishProduceTroop(weaponId, entry.col, entry.row, pack, slot, weapon->unitSize);
            // The pause follows each message, so 20 troops in a network game take at least a
            // second.
            if (game.IsNetworkGame())
                Sleep(50);
        }
        --entry.capacity;
        spent += price;
        return true;
    }
    return false;
}

void VRHCProductionPlanner::ChooseArmamentPack(const WeaponRecord& weapon, int slot)
{
    int group = weapon.GetTypeGroup();
    if (group >= NO_TYPE_GROUP)
        return;
    std::vector<int> choices;
    // Nine bombers in ten take the pack with the longest bombing range, the first one on a tie,
    // and none if no pack has a range. The tenth draws like the other weapons. The type is tested
    // first, so other weapons use up no random number.
    if (weapon.weaponType == WT_BOMBER && game.GetRandom(0, 9) < 9) {
        int best = -1;
        int bestRange = 0;
        for (int pack = 0; pack < PACKS; ++pack) {
            int range = weapon.GetMaxBombingRange(pack);
            if (range > bestRange) {
                bestRange = range;
                best = pack;
            }
        }
        if (best >= 0)
            choices.push_back(best);
    } else {
        for (int pack = 0; pack < PACKS; ++pack) {
            // A usable pack qualifies when the layer it hits best is the weapon's type group. With
            // no match the troop keeps its pack.
            if (weapon.IsPackUsable(pack) && weapon.GetBestTargetLayer(pack) == group)
                choices.push_back(pack);
        }
    }
    if (choices.empty())
        return;
    int pack = choices[static_cast<size_t>(game.GetRandom(0, static_cast<int>(choices.size()) - 1))];
    TroopRecord* troop = game.GetTroop(country, slot);
    if (troop && pack != troop->armamentPack)
        troop->SelectArmamentPack(pack);
}
