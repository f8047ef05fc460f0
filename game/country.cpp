// CountryRecord operations and the production cost of a troop.
#include "country.h"
#include "catalogue_records.h"
#include <algorithm>

int CountryRecord::GetCompositionQuota(int baseClass) const
{
    int share = 0;
    if (baseClass >= BC_FIXED_WING && baseClass <= BC_HELICOPTER)
        share = compositionShares[0];
    else if (baseClass == BC_GROUND)
        share = compositionShares[1];
    else if (baseClass == BC_NAVAL || baseClass == BC_HOVERCRAFT)
        share = compositionShares[2];
    return (share * troopLimit + 99) / 100;
}

int ComputeProductionCost(const WeaponRecord& weapon, const CountryRecord& country, int members, int fullMembers)
{
    // 64-bit: unit size x rate x price overflows 32 bits for dear weapons.
    int64_t unitCost = static_cast<int64_t>(weapon.unitSize) * country.marketRate * weapon.price / 100;
    if (unitCost == 0)
        unitCost = 1;
    int64_t full = fullMembers ? fullMembers : 1;
    int64_t cost = std::min<int64_t>(members, full) * unitCost / full;
    return static_cast<int>(std::clamp<int64_t>(cost, 1, INT32_MAX));
}
