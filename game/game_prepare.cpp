// Game object: the map data cleared before a load, a loaded or new game made ready for play with
// its turn thread started, a game cleared with its turn thread stopped, and the outcome queries of
// the end screens.
#include "game.h"
#include "carried_weapons.h"
#include "troop_visit.h"
#include "hex_grids.h"
#include "history.h"
#include "thread.h"
#include <algorithm>
#include <cstring>

namespace {

// Takes a game from cleared data to play and back, and tells who won. ClearMapData empties map,
// troops and turn state; PrepareForPlay removes the countries that do not play from a new game,
// rebuilds lists and caches, and then starts the turn thread. ClearGame goes the other way: it
// ends the thread's waits, stops the thread, and only then clears the data it worked on. The
// outcome queries read each country's control, status and endState, where 1 to 99 is a win, above
// 100 a defeat, and 0 or 100 neither.
constexpr int KIND_CAPITAL = 12;
constexpr int SPECIAL_LARGE_CITY = 2;
constexpr uint8_t DESTROY_TARGET_BITS = TCF_CONDITION_A | TCF_CONDITION_B;

// The records stay allocated, so pointers to the table remain valid; a table never allocated just
// gets the count 0.
void ZeroTable(TroopTable& table)
{
    if (table.records)
        memset(table.records.get(), 0, TROOP_SLOTS * sizeof(TroopRecord));
    table.count = 0;
}

// Every country's troops, missiles and destroyed troops.
void ZeroTroopTables(VRHCGame& game)
{
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        ZeroTable(game.troopTables.troops[country]);
        ZeroTable(game.troopTables.missiles[country]);
        if (game.troopTables.lostTroops[country])
            memset(game.troopTables.lostTroops[country].get(), 0, LOST_TROOP_ENTRIES * sizeof(LostTroopRecord));
    }
}

bool IsInPlay(const CountryRecord& country)
{
    return country.control != CC_OUT_OF_PLAY;
}

bool IsAlive(const CountryRecord& country)
{
    return IsInPlay(country) && country.status == CS_ALIVE;
}

// The country of an occupant code (country + 1, or 100 + country); -1 for an empty or damaged one.
int OccupantCountry(int code)
{
    // By these rules code 3 is a troop of country 2, and code 102 a missile of the same country.
    TroopId id{UnpackOccupantCode(code), 0};
    return id.IsCountryTroop() || id.IsMissile() ? id.Country() : -1;
}

} // namespace

// Allocated arrays are zeroed and kept, and those not allocated are skipped. The lists of
// buildings, camps and bridges are not emptied here but in ClearGame.
void VRHCGame::ClearMapData()
{
    view.col = view.row = 0;
    memset(&scenario.text, 0, sizeof scenario.text);
    if (map.cells)
        memset(map.cells.get(), 0, MAP_MAX_HEXES * sizeof(MapCellRecord));
    if (map.occupancy)
        memset(map.occupancy.get(), 0, MAP_MAX_HEXES * sizeof(OccupancyCell));
    if (map.marks)
        memset(map.marks.get(), 0, MAP_MAX_HEXES * sizeof(uint16_t));
    // Swapping with an empty vector gives the picture's memory back, while clear() would keep it
    // reserved.
    for (std::vector<uint8_t>& picture : scenario.pictures)
        std::vector<uint8_t>().swap(picture);

    randomPool.Fill();

    turnStatistics.Clear();
    ZeroTroopTables(*this);
    ClearPlaceNames();

    turn.state.turn = 0;
    turn.state.phase = 1;
    turn.state.currentCountry = 0;
    // One past the last country stands for no viewpoint; PrepareForPlay looks for a person's
    // country when it meets this value in a resumed game.
    turn.state.viewpointCountry = COUNTRY_COUNT;
    turn.state.gameOver = 0;
    turn.state.surrenderMask = 0;
    // ComputeHqAndCapitalMasks only adds bits, so the masks have to start from 0 here.
    turn.state.capitalMask = turn.state.headquartersMask = 0;
    memset(turn.state.destroyTargets, 0, sizeof turn.state.destroyTargets);
    memset(turn.state.transportMembers, 0, sizeof turn.state.transportMembers);
    memset(turn.state.deliveredMembers, 0, sizeof turn.state.deliveredMembers);
    memset(turn.state.lostTransportMembers, 0, sizeof turn.state.lostTransportMembers);
    memset(turn.state.roundOrder, 0, sizeof turn.state.roundOrder);
    memset(turn.state.nextOrder, 0, sizeof turn.state.nextOrder);
    memset(turn.state.lastAllianceChange, 0, sizeof turn.state.lastAllianceChange);
    memset(turn.state.anthemFiles, 0, sizeof turn.state.anthemFiles);
    memset(turn.state.area2212, 0, sizeof turn.state.area2212);

    command.inProgress = 0;
    remotePlay.mailGame = 0;
    remotePlay.mailHistoryReplay = 0;
    remotePlay.mailHistoryReplaySteps = 0;
    ClearHistory();
}

void VRHCGame::PrepareForPlay()
{
    memset(remotePlay.allianceProposals, 0, sizeof remotePlay.allianceProposals);
    ClearRemoteActions();
    deployment.active = 0;
    campaign.nextMapIndex = -1;
    // Costs worked out for an earlier game must not be taken for this one's.
    for (CountryCostCache& cache : countryTables.costCaches)
        cache.valid = 0;
    hexBitGrid = std::make_unique<HexBitGrid>(GetMapWidth(), GetMapHeight());
    hexBitGrid->SetAll();
    selection.nextTroop = selection.nextBuilding = -1;

    if (turn.state.turn > 0) {
        // A resumed game is seen from a person's country when there is one.
        int viewpoint = turn.state.viewpointCountry;
        if (viewpoint < 0 || viewpoint >= COUNTRY_COUNT || countryTables.countries[viewpoint].control != CC_PERSON) {
            int start = viewpoint >= 0 && viewpoint < COUNTRY_COUNT ? viewpoint : 0;
            // The search goes on from the old viewpoint and wraps from the last country to 0. When
            // it finds no living person's country, the viewpoint stays as it was.
            for (int step = 1; step < COUNTRY_COUNT; ++step) {
                int candidate = (start + step) % COUNTRY_COUNT;
                if (IsAlive(countryTables.countries[candidate]) && countryTables.countries[candidate].control == CC_PERSON) {
                    turn.state.viewpointCountry = static_cast<int8_t>(candidate);
                    break;
                }
            }
        }
        RefreshSupplyLines();
    } else {
        // The snapshot is taken once, and the whole clean-up below goes by it, so map, buildings,
        // territory and targets agree on who plays.
        bool alive[COUNTRY_COUNT];
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            alive[country] = IsAlive(countryTables.countries[country]);
            if (alive[country])
                UpdateCapitalPosition(country);
            else
                ZeroTable(troopTables.troops[country]);
        }
        // The range test comes first, so the -1 of an empty or damaged code, or of an unowned
        // entry, never indexes the array.
        auto isAliveCode = [&alive](int country) { return country >= 0 && country < COUNTRY_COUNT && alive[country]; };

        // The map keeps no trace of the countries that do not play.
        for (int index = 0; map.occupancy && index < GetMapWidth() * GetMapHeight(); ++index) {
            OccupancyCell& cell = map.occupancy[index];
            for (int layer = 0; layer < ALTITUDE_LAYERS; ++layer) {
                // Code and slot are cleared together, as a slot number means nothing without its
                // country. The present and the pending occupant are judged apart, since they can
                // belong to different countries.
                if (cell.occupantCode[layer] && !isAliveCode(OccupantCountry(cell.occupantCode[layer])))
                    cell.occupantCode[layer] = cell.occupantSlot[layer] = 0;
                if (cell.pendingCode[layer] && !isAliveCode(OccupantCountry(cell.pendingCode[layer])))
                    cell.pendingCode[layer] = cell.pendingSlot[layer] = 0;
            }
        }

        const TerrainRecord* largeCity = GetTerrain(GetSpecialTerrainIndex(SPECIAL_LARGE_CITY));
        for (BuildingRecord& building : map.buildings) {
            if (building.owner == 0)
                continue;
            int owner = building.owner - 1;
            if (!isAliveCode(owner)) {
                building.owner = 0;
                const TerrainRecord* terrain = GetTerrain(building.terrainId);
                MapCellRecord* cell = GetCell(building.col, building.row);
                // A capital whose country does not play becomes an ordinary large city without an
                // owner. The terrain is held both in the building and in the map cell, so both
                // have to change, and durability and occupation points follow the new terrain.
                if (terrain && terrain->kind == KIND_CAPITAL && largeCity && cell) {
                    building.terrainId = static_cast<uint8_t>(GetSpecialTerrainIndex(SPECIAL_LARGE_CITY));
                    building.durability = largeCity->durability;
                    building.occupationPoints = largeCity->occupationPoints;
                    cell->terrainId = building.terrainId;
                    cell->variant = largeCity->picture;
                }
                for (GarrisonSlot& entry : building.garrison) {
                    // Country and slot are copied out because the entry is emptied before the
                    // troop is erased.
                    int country = entry.country - 1;
                    int slot = entry.slot;
                    entry = GarrisonSlot{};
                    // Only guests from living countries are erased here; the troops of the others
                    // went when their tables were zeroed above.
                    if (isAliveCode(country))
                        EraseTroopWithCargo(country, slot);
                }
                continue;
            }
            for (GarrisonSlot& entry : building.garrison) {
                // Emptying the entry is enough, as that country's troop table is already zero.
                if (entry.country != 0 && !isAliveCode(entry.country - 1))
                    entry = GarrisonSlot{};
            }
            for (GarrisonSlot& entry : building.garrison) {
                // A guest that is not allied with the owner cannot stay housed. It is erased with
                // its cargo, or the table would keep a troop that no garrison lists.
                if (entry.country != 0 && !IsAllied(owner, entry.country - 1)) {
                    EraseTroopWithCargo(entry.country - 1, entry.slot);
                    entry = GarrisonSlot{};
                }
            }
        }

        for (int index = 0; map.cells && index < GetMapWidth() * GetMapHeight(); ++index) {
            MapCellRecord& cell = map.cells[index];
            // Territory owners count from 1, so owner 3 is looked up as alive[2]. The edge marks
            // go together with the owner.
            if (cell.territoryOwner >= 1 && cell.territoryOwner <= COUNTRY_COUNT && !alive[cell.territoryOwner - 1]) {
                cell.territoryOwner = 0;
                memset(cell.edgeKinds, 0, sizeof cell.edgeKinds);
            }
        }

        // Target marks are kept only if at least one living country has the matching victory
        // condition; otherwise they would be counted below though nobody plays for them.
        bool buildingTargets = false;
        bool troopTargets = false;
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            buildingTargets = buildingTargets || (alive[country] && countryTables.countries[country].victory.building);
            troopTargets = troopTargets || (alive[country] && countryTables.countries[country].victory.troop);
        }
        for (int index = 0; !buildingTargets && map.placeNames && index < PLACE_NAME_SLOTS; ++index)
            map.placeNames[index].targetFlag = 0;
        // The destroy bits depend on the conditions of all living countries, the transport flag
        // only on the troop's own country.
        ForEachUsedTroop(*this, [&](int country, int, TroopRecord& troop) {
            if (!troopTargets)
                troop.conditionFlags &= static_cast<uint8_t>(~DESTROY_TARGET_BITS);
            if (alive[country] && countryTables.countries[country].victory.transportPercent == 0)
                troop.conditionFlags &= static_cast<uint8_t>(~TCF_TRANSPORT_TARGET);
        });
        // Counting comes after the clean-up, so that erased troops and removed marks are not part
        // of the starting numbers.
        CountInitialConditionTargets();
        ComputeHqAndCapitalMasks();
    }

    refresh.unchangedSinceSave = 0;
    ResetCountryCaches();
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        BuildSortedTroopList(country, -1, false);
        // Each list starts in index order, one packed pair of country and index per entry;
        // SortDestroyedUnits later rearranges these pairs.
        lists.destroyed[country].resize(LOST_TROOP_ENTRIES);
        for (int index = 0; index < LOST_TROOP_ENTRIES; ++index)
            lists.destroyed[country][static_cast<size_t>(index)] = PackWordPair(country, index);
    }
    victory.eraseStatistics = 0;
    turn.computerActing = 0;
    troopGroup.slots.clear();
    troopGroup.mode = 0;
    troopGroup.confirmed = 0;

    // A thread that already exists is kept. A new one may read the game as soon as it starts, so
    // the lists and masks above have to be finished first.
    if (!turn.thread) {
        turn.thread = turnThreadFactory->CreateTurnThread(*this);
        if (turn.thread)
            turn.thread->Start();
    }
    turn.gameRunning = 1;
}

void VRHCGame::ClearGame()
{
    selection.country = selection.slot = -1;
    // The stop request comes before the waits are released, so that a thread waking from one
    // already finds it.
    if (turn.thread)
        turn.thread->stopRequest = 1;
    // Every wait of the turn thread ends before the join: the slots' events and the registered ones.
    ReleaseTurnThreadWaits(*this);
    // With gameRunning at 0, a map request the thread still sends is answered at once by
    // PostMapRequest and cannot hold up the join.
    turn.gameRunning = remotePlay.mailGame = remotePlay.mailHistoryReplay = 0;
    remotePlay.mailHistoryReplaySteps = 0;
    turnPlay = TurnPlayBlock{};
    troopGroup.confirmed = 0;
    turn.computerActing = 0;
    // The thread may read buildings, troops and grids until it has ended, so nothing below may
    // move above this call.
    StopTurnThread();
    handOffs.Rearm();   // also when no thread ran

    map.buildings.clear();
    ClearPlaceNames();
    map.camps.clear();
    map.bridges.clear();
    turnStatistics.Clear();
    ZeroTroopTables(*this);

    hexBitGrid.reset();
    visibilityGrid.reset();
    interceptGrid.reset();
    ecmGrid.reset();
    for (CountryCostCache& cache : countryTables.costCaches)
        cache.Reset();

    ClearHistory();
    remotePlay.replayCheck.Clear();
    ClearCarriedRange(*this);
}

// Starts from zero, so it can be called again without doubling the numbers. It reads the flags as
// they stand, which is why PrepareForPlay removes unwanted marks before.
void VRHCGame::CountInitialConditionTargets()
{
    memset(turn.state.destroyTargets, 0, sizeof turn.state.destroyTargets);
    memset(turn.state.transportMembers, 0, sizeof turn.state.transportMembers);
    memset(turn.state.deliveredMembers, 0, sizeof turn.state.deliveredMembers);
    memset(turn.state.lostTransportMembers, 0, sizeof turn.state.lostTransportMembers);
    ForEachUsedTroop(*this, [this](int country, int, const TroopRecord& troop) {
        // A troop with both destroy bits still counts once.
        if (troop.conditionFlags & DESTROY_TARGET_BITS)
            ++turn.state.destroyTargets[country];
        // Transport is counted in members, not troops: two marked troops of 10 and 6 members give
        // 16.
        if (troop.conditionFlags & TCF_TRANSPORT_TARGET)
            turn.state.transportMembers[country] =
                static_cast<uint16_t>(turn.state.transportMembers[country] + troop.GetMemberCount());
    });
}

// Sets one bit per country and clears none, so both masks must be 0 before the call. Headquarters
// of countries 0 and 2 give 1 | 4 = 5.
void VRHCGame::ComputeHqAndCapitalMasks()
{
    ForEachUsedTroop(*this, [this](int country, int, const TroopRecord& troop) {
        const WeaponRecord* weapon = GetWeapon(troop.weaponId);
        if (weapon && weapon->weaponType == WT_HEADQUARTERS)
            turn.state.headquartersMask = static_cast<uint8_t>(turn.state.headquartersMask | 1 << country);
    });
    for (int row = 0; row < GetMapHeight(); ++row) {
        for (int col = 0; col < GetMapWidth(); ++col) {
            const TerrainRecord* terrain = GetEffectiveTerrain(col, row);
            const BuildingRecord* building = GetBuildingAt(col, row);
            // Only owners within the country range may set a bit: owner 3 is country 2 and sets 1
            // << 2 = 4, while an unowned capital would shift by -1.
            if (terrain && terrain->kind == KIND_CAPITAL && building && building->owner >= 1 &&
                building->owner <= COUNTRY_COUNT)
                turn.state.capitalMask = static_cast<uint8_t>(turn.state.capitalMask | 1 << (building->owner - 1));
        }
    }
}

// Counts the marked troops in the table at the time of the call, whereas destroyTargets is filled
// with the number at the start. A country without a table has none.
int VRHCGame::CountConditionTroops(int country) const
{
    if (country < 0 || country >= COUNTRY_COUNT || !troopTables.troops[country].records)
        return 0;
    int count = 0;
    for (int slot = 0; slot < std::min(troopTables.troops[country].count, TROOP_SLOTS); ++slot) {
        const TroopRecord& troop = troopTables.troops[country].records[slot];
        count += troop.IsUsed() && (troop.conditionFlags & DESTROY_TARGET_BITS) ? 1 : 0;
    }
    return count;
}

// ---- outcome ----

int VRHCGame::GetPlayerCountry() const
{
    // The choice falls through in order: the campaign's country, the local player of a running
    // mail game, the country on turn if a person plays it, and then the searches below.
    if (IsCampaignGame())
        return campaign.state.country;
    if (turn.gameRunning && remotePlay.mailGame)
        return GetLocalPlayerCountry();
    int current = turn.state.currentCountry;
    if (current < COUNTRY_COUNT && countryTables.countries[current].control == CC_PERSON)
        return current;
    // A person's country that won, else one still open or drawn, else one that lost.
    auto firstPerson = [this](auto test) {
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            if (countryTables.countries[country].control == CC_PERSON && test(countryTables.countries[country].endState))
                return country;
        }
        return -1;
    };
    // The list order is the preference: with persons' countries at 120, 0 and 40, the one at 40 is
    // taken, and without it the one at 0. Within a group the lowest country number wins.
    for (int found : {firstPerson([](int end) { return end >= 1 && end <= 99; }),
                      firstPerson([](int end) { return end == 0 || end == 100; }),
                      firstPerson([](int end) { return end > 100; })}) {
        if (found >= 0)
            return found;
    }
    // With no person in the game the first country still in play stands in, and 0 if there is
    // none, so this path gives a usable index.
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        if (IsInPlay(countryTables.countries[country]))
            return country;
    }
    return 0;
}

bool VRHCGame::IsCampaignPlayerVictorious() const
{
    int country = campaign.state.country;
    return country < COUNTRY_COUNT && IsAlive(countryTables.countries[country]) && countryTables.countries[country].endState >= 1 &&
           countryTables.countries[country].endState <= 99;
}

// This is not the plain opposite of victory: a living country at 0 or 100 is neither. A country
// number outside the table counts as defeated.
bool VRHCGame::IsCampaignPlayerDefeated() const
{
    int country = campaign.state.country;
    return country >= COUNTRY_COUNT || !IsAlive(countryTables.countries[country]) || countryTables.countries[country].endState >= 101;
}

bool VRHCGame::IsPlayerVictorious() const
{
    if (IsCampaignGame())
        return IsCampaignPlayerVictorious();
    int player = GetPlayerCountry();
    // A player outside the table reads as 0, which is not a victory.
    int end = player >= 0 && player < COUNTRY_COUNT ? countryTables.countries[player].endState : 0;
    return end >= 1 && end <= 99;
}

bool VRHCGame::IsPlayerDefeated() const
{
    // Victory is tested first, so both queries cannot be true for the same state.
    if (IsPlayerVictorious())
        return false;
    if (IsCampaignGame())
        return IsCampaignPlayerDefeated();
    int player = GetPlayerCountry();
    return player >= 0 && player < COUNTRY_COUNT && countryTables.countries[player].endState > 100;
}

bool VRHCGame::HasLiveHumanCountry() const
{
    for (const CountryRecord& country : countryTables.countries) {
        // Winners and countries at 100 still count as live here; only defeat, a status other than
        // alive or a control other than a person's rules a country out.
        if (country.control == CC_PERSON && country.status == CS_ALIVE && country.endState < 101)
            return true;
    }
    return false;
}
