// Game object: countries, buildings, camps and bridges of the game in play, and the jingles.
#include "game.h"
#include <algorithm>

namespace {

bool IsCountry(int country)
{
    return country >= 0 && country < COUNTRY_COUNT;
}

// The pointer leads into the vector itself, so adding or removing records can invalidate it. The
// sign is tested before the cast, which would turn -1 into a huge index.
template <typename Record>
Record* RecordAt(std::vector<Record>& records, int index)
{
    return index >= 0 && static_cast<size_t>(index) < records.size() ? &records[static_cast<size_t>(index)] : nullptr;
}

// Removes the first record at (col, row), keeping the order of the rest.
template <typename Record>
void RemoveAt(std::vector<Record>& records, int col, int row)
{
    auto found = std::find_if(records.begin(), records.end(),
                              [col, row](const Record& record) { return record.col == col && record.row == row; });
    if (found != records.end())
        records.erase(found);
}

constexpr uint8_t TROOP_CONDITION_TRANSPORT_TARGET = 0x02;
constexpr int RULE_DAY_AND_NIGHT = 35;

} // namespace

BuildingRecord* VRHCGame::GetBuilding(int index)
{
    return RecordAt(map.buildings, index);
}

CampRecord* VRHCGame::GetCamp(int index)
{
    return RecordAt(map.camps, index);
}

BridgeRecord* VRHCGame::GetBridge(int index)
{
    return RecordAt(map.bridges, index);
}

// The records after the removed one move down by one, so camp indices and pointers taken earlier
// no longer hold. With no camp on the hex nothing happens.
void VRHCGame::RemoveCamp(int col, int row)
{
    RemoveAt(map.camps, col, row);
}

void VRHCGame::RemoveBridge(int col, int row)
{
    RemoveAt(map.bridges, col, row);
}

ProductionTypeRecord* VRHCGame::GetCountryProductionType(int country)
{
    return IsCountry(country) ? &countryTables.productionTypes[country] : nullptr;
}

// A number outside the country range is ignored without a report.
void VRHCGame::SetCountryProductionType(int country, const ProductionTypeRecord& record)
{
    if (IsCountry(country))
        countryTables.productionTypes[country] = record;
}

void VRHCGame::GetVictorySettings(VictoryConditionEntry (&out)[COUNTRY_COUNT]) const
{
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        out[country] = countryTables.countries[country].victory;
}

// Replaces the victory entry of each country and leaves the rest of its record alone.
void VRHCGame::SetVictorySettings(const VictoryConditionEntry (&settings)[COUNTRY_COUNT])
{
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        countryTables.countries[country].victory = settings[country];
}

// Adds or, with a negative amount, takes away, and returns the new funds. The sum is made in 64
// bits so that it can pass below zero before it is limited: 500 - 800 gives 0, and 900 + 300 under
// a cap of 1000 gives 1000. The return of 0 for an invalid country looks the same as empty funds.
uint32_t VRHCGame::AddFunds(int country, int64_t amount)
{
    if (!IsCountry(country))
        return 0;
    CountryRecord& record = countryTables.countries[country];
    int64_t funds = std::min<int64_t>(static_cast<int64_t>(record.funds) + amount, record.fundsCap);
    record.funds = static_cast<uint32_t>(std::clamp<int64_t>(funds, 0, UINT32_MAX));
    return record.funds;
}

// Owners are stored as country + 1, with 0 for nobody, hence the shifted comparison. Buildings
// that are not intact bring nothing, and the map header can switch income off altogether.
int VRHCGame::GetBuildingIncome(int country) const
{
    if (map.header.buildingIncome != 1)
        return 0;
    int income = 0;
    for (const BuildingRecord& building : map.buildings) {
        const TerrainRecord* terrain = GetTerrain(building.terrainId);
        if (building.owner == country + 1 && building.IsIntact() && terrain)
            income += terrain->income;
    }
    return income;
}

// Goes by owner alone, so destroyed buildings count here although they earn no income.
int VRHCGame::CountCountryBuildings(int country) const
{
    return static_cast<int>(std::count_if(map.buildings.begin(), map.buildings.end(),
                                          [country](const BuildingRecord& b) { return b.owner == country + 1; }));
}

// Members times price, summed over troops of status 1: eight members at 300 add 2400. The product
// is made in 64 bits so that large prices do not overflow.
int64_t VRHCGame::SumTroopValue(int country) const
{
    int64_t value = 0;
    for (int slot = 0; slot < GetTroopCount(country); ++slot) {
        const TroopRecord* troop = GetTroop(country, slot);
        const WeaponRecord* weapon = troop ? GetWeapon(troop->weaponId) : nullptr;
        if (weapon && troop->GetStatus() == 1)
            value += static_cast<int64_t>(troop->GetMemberCount()) * weapon->price;
    }
    return value;
}

bool VRHCGame::HasTransportTargetTroop(int country) const
{
    for (int slot = 0; slot < GetTroopCount(country); ++slot) {
        const TroopRecord* troop = GetTroop(country, slot);
        if (troop && (troop->conditionFlags & TROOP_CONDITION_TRANSPORT_TARGET))
            return true;
    }
    return false;
}

// Day and night alternate in blocks of cycle turns. With a cycle of 3, turns 1 to 3 are day and 4
// to 6 night; startAtNight adds one block, which swaps them.
bool VRHCGame::IsNightTurn() const
{
    if (!GetRuleOption(RULE_DAY_AND_NIGHT))
        return false;
    // The length is stored as two bytes: high 1 and low 44 make 300. A length of 0 becomes 1, as
    // it is a divisor below.
    int cycle = map.header.dayNightCycleHigh << 8 | map.header.dayNightCycleLow;
    if (cycle == 0)
        cycle = 1;
    // Turn 0 is treated like turn 1, so the count of elapsed turns does not go below zero.
    int elapsed = turn.state.turn ? turn.state.turn - 1 : 0;
    if (map.header.startAtNight)
        elapsed += cycle;
    return (elapsed / cycle) % 2 == 1;
}

// Codes from 1 to COUNTRY_COUNT mean the anthem of country code - 1. Outside that range 9 to 12
// pick a fixed file, so 10 gives DEFEAT.wav, and the rest get the start jingle.
void VRHCGame::GetJinglePath(int code, std::string& out) const
{
    static const char* const fixed[4] = {"VICTORY.wav", "DEFEAT.wav", "start.wav", "ENDING.wav"};
    if (code < 1 || code > COUNTRY_COUNT) {
        BuildDataPath(out, code >= 9 && code <= 12 ? fixed[code - 9] : "START.wav", DF_WAVE);
        return;
    }
    int anthem = countryTables.countries[code - 1].anthem;
    std::string file;
    // Anthems from 50 name the bgm folder's files; one past the scanned list falls back to the anthem list.
    if (anthem >= 50 && static_cast<size_t>(anthem - 50) < catalogue.bgmPaths.size())
        file = catalogue.bgmPaths[static_cast<size_t>(anthem - 50)];
    else
        GetAnthemWaveFile(anthem, file);
    // The scanned paths already begin with the bgm folder's name, so the path is built from the
    // root.
    BuildDataPath(out, file.c_str(), DF_ROOT);
}

int VRHCGame::GetSeVolume() const
{
    return settings.seVolume;
}
