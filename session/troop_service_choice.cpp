// The fill preview's arithmetic and the supply choice's rules.
#include "troop_service_choice.h"
#include "game.h"
#include <algorithm>

// Computes what the two service dialogs show and allow, without drawing anything. The fill preview
// only reads the game and the request: it packs the present members, spends the repair points,
// then buys new members with the funds that repair leaves. The supply functions work on the
// request itself: PreselectSupply sets the first choice, GetSupplyButtons tells which choices can
// be paid, and ChosenSupplyCost prices the current one.
FillPreview ComputeFillPreview(const VRHCGame& game, const FillRequestRecord& request, bool repair, bool replenish)
{
    FillPreview preview;
    const TroopRecord* troop = game.GetTroop(request.country, request.slot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    if (!troop || !weapon || request.country < 0 || request.country >= COUNTRY_COUNT)
        return preview;
    const CountryRecord& country = game.countryTables.countries[request.country];
    const int full = weapon->memberDurability;
    preview.memberLimit = troop->memberLimit ? troop->memberLimit : TROOP_MEMBERS;
    // Gaps are closed, so an index in strengths is not the member's index in the troop.
    for (int i = 0; i < TROOP_MEMBERS; ++i)
        if (troop->members[i] > 0)
            preview.strengths[preview.memberCount++] = troop->members[i];

    if (repair && request.repairAmount > 0) {
        // Points go to the members in order until the pool is empty: with full 10, strengths 4, 7,
        // 9 and 8 points, the result is 10, 9, 9. A member above full gets 0 and is not lowered.
        int pool = request.repairAmount;
        for (int i = 0; i < preview.memberCount && pool > 0; ++i) {
            const int raise = std::clamp(full - preview.strengths[i], 0, pool);
            preview.strengths[i] += raise;
            pool -= raise;
        }
        // Multiplied before dividing to keep the fraction: a cost of 305 for 3 of 10 points is 91,
        // not 90.
        if (full > 0)
            preview.repairCost = static_cast<int>(static_cast<int64_t>(ComputeProductionCost(*weapon, country, 1, 10)) *
                                                  request.repairAmount / full);
    }
    if (replenish && request.replenishCount > 0) {
        preview.unitCost = ComputeProductionCost(*weapon, country, 1, troop->GetUnitSize(*weapon));
        int64_t count = request.replenishCount;
        const int64_t available = static_cast<int64_t>(country.funds) - preview.repairCost;
        // With funds 1000, repair 240 and a unit cost of 200, a request for 5 becomes 760 / 200 =
        // 3. If repair takes more than the funds, the count is 0.
        if (preview.unitCost > 0 && available < static_cast<int64_t>(preview.unitCost) * count)
            count = std::max<int64_t>(available, 0) / preview.unitCost;
        // Also keeps the loop below inside strengths.
        count = std::min<int64_t>(count, TROOP_MEMBERS - preview.memberCount);
        preview.replenishCount = static_cast<int>(count);
        for (int i = 0; i < preview.replenishCount; ++i)
            preview.strengths[preview.memberCount++] = full;
    }
    preview.totalCost = preview.repairCost + static_cast<int64_t>(preview.unitCost) * preview.replenishCount;
    preview.fundsLeft = static_cast<int64_t>(country.funds) - preview.totalCost;
    return preview;
}

bool AnyAmmunitionOffered(const SupplyRequestRecord& request)
{
    return std::any_of(std::begin(request.parts), std::end(request.parts),
                       [](const SupplyPart& part) { return part.offered == 1; });
}

bool AnyAmmunitionChosen(const SupplyRequestRecord& request)
{
    return std::any_of(std::begin(request.parts), std::end(request.parts),
                       [](const SupplyPart& part) { return part.chosen != 0; });
}

void SetAmmunitionChosen(SupplyRequestRecord& request, bool chosen)
{
    // A part whose offered is 0 stays unchosen even when all are asked for.
    for (SupplyPart& part : request.parts)
        part.chosen = chosen ? part.offered : 0;
}

void PreselectSupply(SupplyRequestRecord& request, int64_t funds)
{
    if (request.fuelOffered == 1)
        request.fuelChosen = request.fuelNeeded;
    for (SupplyPart& part : request.parts)
        if (part.offered == 1)
            part.chosen = part.needed;
    const int64_t fuelCost = request.GetFuelCost();
    const int64_t ammunitionCost = request.GetAmmunitionCost();
    if (request.fuelOffered == 1 && funds < fuelCost)
        request.fuelChosen = 0;
    // Fuel goes first: with funds 500, fuel 300 and ammunition 400, fuel stays chosen and
    // ammunition is dropped.
    if (AnyAmmunitionOffered(request) && (funds < ammunitionCost || funds < fuelCost + ammunitionCost))
        SetAmmunitionChosen(request, false);
}

SupplyButtons GetSupplyButtons(const SupplyRequestRecord& request, int64_t funds)
{
    const bool fuel = request.fuelOffered == 1;
    const bool ammunition = AnyAmmunitionOffered(request);
    const int64_t fuelCost = request.GetFuelCost();
    const int64_t ammunitionCost = request.GetAmmunitionCost();
    return {fuel && funds >= fuelCost, ammunition && funds >= ammunitionCost,
            fuel && ammunition && funds >= fuelCost + ammunitionCost};
}

int64_t ChosenSupplyCost(const SupplyRequestRecord& request)
{
    int64_t cost = 0;
    if (request.fuelChosen)
        cost += request.GetFuelCost();
    // Ammunition is priced as a whole: one chosen part adds the full ammunition cost.
    if (AnyAmmunitionChosen(request))
        cost += request.GetAmmunitionCost();
    return cost;
}
