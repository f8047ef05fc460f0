// Game object: what preparing and clearing a game need of the rules and of remote play: erasing a
// troop with its cargo, the capital position, the cost-map caches, the remote-action queue, the
// history, and who plays at this machine.
#include "game.h"
#include "history.h"
#include <algorithm>
#include <cstring>

namespace {

// Picks a capital hex for a country and keeps the cached costs in step with it, and also answers
// questions about troops, history and local players. FindCapitalHex only searches.
// UpdateCapitalPosition stores the result in the country record and marks that country's cost
// cache invalid when the hex moved, and ResetCountryCaches later resets the marked caches.
// IsPlayerCountry relies on GetLocalPlayerCountry for network and running mail games. Country
// indexes start at 0, while a building's owner field holds the index plus one.
constexpr int KIND_CAPITAL = 12;
constexpr int SCORE_TARGET_PLACE = 100000;

} // namespace

void VRHCGame::EraseTroopWithCargo(int country, int slot)
{
    TroopRecord* troop = GetTroop(country, slot);
    if (!troop)
        return;
    // The record goes first: a damaged file whose troops carry each other cannot loop.
    uint16_t cargo[CARRIED_ENTRIES];
    // The cargo list is copied out because the memset below wipes it along with the rest of the
    // record.
    memcpy(cargo, troop->carried, sizeof cargo);
    memset(troop, 0, sizeof *troop);
    for (uint16_t entry : cargo) {
        // The low 15 bits hold a slot number counted from 1, and 0 means an empty entry. Entries
        // with the top bit set are left alone: 0x0005 erases slot 4, 0x8005 erases nothing.
        int number = entry & 0x7FFF;
        if (number != 0 && !(entry & 0x8000))
            EraseTroopWithCargo(country, number - 1);
    }
}

HexPoint VRHCGame::FindCapitalHex(int country)
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return {(GetMapWidth() / 2), (GetMapHeight() / 2)};
    // The search falls through four stages: an owned building on capital terrain, a headquarters
    // troop, the best-scored building, then the map centre. The scan goes row by row, so the
    // topmost and then leftmost match wins.
    for (int row = 0; row < GetMapHeight(); ++row) {
        for (int col = 0; col < GetMapWidth(); ++col) {
            const TerrainRecord* terrain = GetEffectiveTerrain(col, row);
            const BuildingRecord* building = GetBuildingAt(col, row);
            if (terrain && terrain->kind == KIND_CAPITAL && building && building->owner == country + 1)
                return {(col), (row)};
        }
    }
    const TroopTable& table = troopTables.troops[country];
    for (int slot = 0; table.records && slot < std::min(table.count, TROOP_SLOTS); ++slot) {
        const TroopRecord& troop = table.records[slot];
        const WeaponRecord* weapon = GetWeapon(troop.weaponId);
        if (troop.GetStatus() == 1 && !troop.HasFlag(TF_IN_PRODUCTION) && weapon &&
            weapon->weaponType == WT_HEADQUARTERS)
            return {(troop.col), (troop.row)};
    }

    // The best-scored building: garrison, income, and a target place on its hex.
    struct Scored {
        size_t index;
        int64_t score;
    };
    std::vector<Scored> scored;
    for (size_t index = 0; index < map.buildings.size(); ++index) {
        const BuildingRecord& building = map.buildings[index];
        if (building.owner != country + 1)
            continue;
        const TerrainRecord* terrain = GetTerrain(building.terrainId);
        // Income weighs ten times a garrison point: garrison 3 and income 20 score 203, or 100203
        // on a target place.
        int64_t score = building.CountGarrison() + 10 * static_cast<int64_t>(terrain ? terrain->income : 0);
        // Place numbers count from 1, so the test for 0 must come before placeNames is indexed
        // with place - 1.
        int place = GetPlaceNameAt(building.col, building.row);
        if (place > 0 && place <= PLACE_NAME_SLOTS && map.placeNames[place - 1].targetFlag)
            score += SCORE_TARGET_PLACE;
        scored.push_back({index, score});
    }
    if (!scored.empty()) {
        // Selection sort: each position takes the first highest of the rest.
        for (size_t position = 0; position < scored.size(); ++position) {
            size_t best = position;
            for (size_t other = position + 1; other < scored.size(); ++other) {
                // The strict comparison keeps the earliest of equal scores, so buildings tied for
                // first place stay in map.buildings order.
                if (scored[other].score > scored[best].score)
                    best = other;
            }
            std::swap(scored[position], scored[best]);
        }
        // Counts the buildings that share the top score: 203, 203, 50 gives 2.
        size_t leading = 1;
        while (leading < scored.size() && scored[leading].score == scored[0].score)
            ++leading;
        const CountryRecord& record = countryTables.countries[country];
        // A recorded capital among the tied leaders is kept, without drawing a random number.
        // Otherwise repeated updates could move the capital between equal buildings and invalidate
        // the cost cache each time.
        for (size_t position = 0; position < leading; ++position) {
            const BuildingRecord& building = map.buildings[scored[position].index];
            if (building.col == record.capitalCol && building.row == record.capitalRow)
                return {(building.col), (building.row)};
        }
        const BuildingRecord& chosen =
            map.buildings[scored[static_cast<size_t>(GetRandom(0, static_cast<int>(leading) - 1))].index];
        return {(chosen.col), (chosen.row)};
    }
    return {(GetMapWidth() / 2), (GetMapHeight() / 2)};
}

void VRHCGame::UpdateCapitalPosition(int country)
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return;
    HexPoint capital = FindCapitalHex(country);
    CountryRecord& record = countryTables.countries[country];
    // The comparison must precede the two assignments below, since afterwards old and new position
    // would always agree.
    if (capital.col != record.capitalCol || capital.row != record.capitalRow)
        countryTables.costCaches[country].valid = 0;
    record.capitalCol = static_cast<uint16_t>(capital.col);
    record.capitalRow = static_cast<uint16_t>(capital.row);
}

void VRHCGame::ResetCountryCaches()
{
    for (CountryCostCache& cache : countryTables.costCaches) {
        // Caches still marked valid keep their contents. The flag is set after Reset, so each
        // cache leaves the loop marked valid.
        if (!cache.valid)
            cache.Reset();
        cache.valid = 1;
    }
}

void VRHCGame::ClearRemoteActions()
{
    remotePlay.queue.Clear();
}

int VRHCGame::GetHistoryCount() const
{
    // The history object may be absent, which counts as an empty history here and in the two
    // methods below.
    return history ? history->GetCount() : 0;
}

bool VRHCGame::GetHistoryRecord(int index, HistoryRecord& out) const
{
    return history && history->GetRecord(index, out);
}

void VRHCGame::ClearHistory()
{
    if (history)
        history->Clear();
}

bool VRHCGame::IsPlayerCountry(int country) const
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return false;
    // In a network game or a running mail game exactly one country counts as the player's;
    // otherwise each country under CC_PERSON control does, so there can be several.
    if (IsNetworkGame() || (turn.gameRunning && remotePlay.mailGame))
        return country == GetLocalPlayerCountry();
    return countryTables.countries[country].control == CC_PERSON;
}

int VRHCGame::GetLocalPlayerCountry() const
{
    if (IsNetworkGame()) {
        const ParticipantRecord* own = remotePlay.participants.FindOwnEntry();
        // Country 0 is also the answer when there is no own entry or its side is out of range, so
        // a result of 0 does not prove that a participant was found.
        return own && own->side < COUNTRY_COUNT ? own->side : 0;
    }
    if (turn.gameRunning && remotePlay.mailGame && turn.state.localMailCountry < COUNTRY_COUNT)
        return turn.state.localMailCountry;
    return 0;
}
