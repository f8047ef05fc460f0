// Broken alliances and pacts: former allies' troops leave each other's buildings.
#include "game.h"

namespace {

// Every garrison troop of the country in the building is removed and its entry cleared.
void RemoveGarrisonOf(VRHCGame& game, BuildingRecord& building, int country, bool keepCountry)
{
    for (GarrisonSlot& entry : building.garrison) {
        int troopCountry = entry.country - 1;
        if (entry.country == 0 || (troopCountry == country) == keepCountry)
            continue;
        game.RemoveTroop(troopCountry, entry.slot, false);
        entry = {};
    }
}

} // namespace

void VRHCGame::BreakAllAlliances(int country)
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return;
    countryTables.countries[country].allianceMask = static_cast<uint8_t>(1 << country);
    for (int other = 0; other < COUNTRY_COUNT; ++other)
        if (other != country)
            countryTables.countries[other].allianceMask = static_cast<uint8_t>(countryTables.countries[other].allianceMask & ~(1 << country));
    for (BuildingRecord& building : map.buildings) {
        if (building.owner == 0)
            continue;
        if (building.owner - 1 == country)
            RemoveGarrisonOf(*this, building, country, true);    // the others' troops leave
        else
            RemoveGarrisonOf(*this, building, country, false);   // the country's troops leave
    }
}

void VRHCGame::BreakNonAggressionPact(int a, int b)
{
    if (a < 0 || a >= COUNTRY_COUNT || b < 0 || b >= COUNTRY_COUNT)
        return;
    countryTables.countries[a].pactMask = static_cast<uint8_t>(countryTables.countries[a].pactMask & ~(1 << b));
    countryTables.countries[b].pactMask = static_cast<uint8_t>(countryTables.countries[b].pactMask & ~(1 << a));
}
