// Game object: the map data cleared before a load, a loaded or new game made ready for play with
// its turn thread started, a game cleared with its turn thread stopped, and the outcome queries of
// the end screens.
#include "game.h"
#include "carried_weapons.h"
#include "troop_visit.h"
#include "hexgrids.h"
#include "history.h"
#include "thread.h"
#include <algorithm>
#include <cstring>

namespace {

constexpr int KIND_CAPITAL = 12;
constexpr int SPECIAL_LARGE_CITY = 2;
constexpr uint8_t DESTROY_TARGET_BITS = TCF_CONDITION_A | TCF_CONDITION_B;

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
        ZeroTable(game.troops[country]);
        ZeroTable(game.missiles[country]);
        if (game.lostTroops[country])
            memset(game.lostTroops[country].get(), 0, LOST_TROOP_ENTRIES * sizeof(LostTroopRecord));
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
    TroopId id{UnpackOccupantCode(code), 0};
    return id.IsCountryTroop() || id.IsMissile() ? id.Country() : -1;
}

} // namespace

void VRHCGame::ClearMapData()
{
    view.col = view.row = 0;
    memset(&scenarioText, 0, sizeof scenarioText);
    if (mapCells)
        memset(mapCells.get(), 0, MAP_MAX_HEXES * sizeof(MapCellRecord));
    if (occupancy)
        memset(occupancy.get(), 0, MAP_MAX_HEXES * sizeof(OccupancyCell));
    if (hexMarks)
        memset(hexMarks.get(), 0, MAP_MAX_HEXES * sizeof(uint16_t));
    for (std::vector<uint8_t>& picture : scenarioPictures)
        std::vector<uint8_t>().swap(picture);

    randomPool.Fill();

    turnStatistics.Clear();
    ZeroTroopTables(*this);
    ClearPlaceNames();

    turnState.turn = 0;
    turnState.phase = 1;
    turnState.currentCountry = 0;
    turnState.viewpointCountry = COUNTRY_COUNT;
    turnState.gameOver = 0;
    turnState.surrenderMask = 0;
    turnState.capitalMask = turnState.headquartersMask = 0;
    memset(turnState.destroyTargets, 0, sizeof turnState.destroyTargets);
    memset(turnState.transportMembers, 0, sizeof turnState.transportMembers);
    memset(turnState.deliveredMembers, 0, sizeof turnState.deliveredMembers);
    memset(turnState.lostTransportMembers, 0, sizeof turnState.lostTransportMembers);
    memset(turnState.roundOrder, 0, sizeof turnState.roundOrder);
    memset(turnState.nextOrder, 0, sizeof turnState.nextOrder);
    memset(turnState.lastAllianceChange, 0, sizeof turnState.lastAllianceChange);
    memset(turnState.anthemFiles, 0, sizeof turnState.anthemFiles);
    memset(turnState.area2212, 0, sizeof turnState.area2212);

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
    deploymentFlag = 0;
    nextCampaignMapIndex = -1;
    for (CountryCostCache& cache : costCaches)
        cache.valid = 0;
    hexBitGrid = std::make_unique<HexBitGrid>(GetMapWidth(), GetMapHeight());
    hexBitGrid->SetAll();
    selection.nextTroop = selection.nextBuilding = -1;

    if (turnState.turn > 0) {
        // A resumed game is seen from a person's country when there is one.
        int viewpoint = turnState.viewpointCountry;
        if (viewpoint < 0 || viewpoint >= COUNTRY_COUNT || countries[viewpoint].control != CC_PERSON) {
            int start = viewpoint >= 0 && viewpoint < COUNTRY_COUNT ? viewpoint : 0;
            for (int step = 1; step < COUNTRY_COUNT; ++step) {
                int candidate = (start + step) % COUNTRY_COUNT;
                if (IsAlive(countries[candidate]) && countries[candidate].control == CC_PERSON) {
                    turnState.viewpointCountry = static_cast<int8_t>(candidate);
                    break;
                }
            }
        }
        RefreshSupplyLines();
    } else {
        bool alive[COUNTRY_COUNT];
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            alive[country] = IsAlive(countries[country]);
            if (alive[country])
                UpdateCapitalPosition(country);
            else
                ZeroTable(troops[country]);
        }
        auto isAliveCode = [&alive](int country) { return country >= 0 && country < COUNTRY_COUNT && alive[country]; };

        // The map keeps no trace of the countries that do not play.
        for (int index = 0; occupancy && index < GetMapWidth() * GetMapHeight(); ++index) {
            OccupancyCell& cell = occupancy[index];
            for (int layer = 0; layer < ALTITUDE_LAYERS; ++layer) {
                if (cell.occupantCode[layer] && !isAliveCode(OccupantCountry(cell.occupantCode[layer])))
                    cell.occupantCode[layer] = cell.occupantSlot[layer] = 0;
                if (cell.pendingCode[layer] && !isAliveCode(OccupantCountry(cell.pendingCode[layer])))
                    cell.pendingCode[layer] = cell.pendingSlot[layer] = 0;
            }
        }

        const TerrainRecord* largeCity = GetTerrain(GetSpecialTerrainIndex(SPECIAL_LARGE_CITY));
        for (BuildingRecord& building : buildings) {
            if (building.owner == 0)
                continue;
            int owner = building.owner - 1;
            if (!isAliveCode(owner)) {
                building.owner = 0;
                const TerrainRecord* terrain = GetTerrain(building.terrainId);
                MapCellRecord* cell = GetCell(building.col, building.row);
                if (terrain && terrain->kind == KIND_CAPITAL && largeCity && cell) {
                    building.terrainId = static_cast<uint8_t>(GetSpecialTerrainIndex(SPECIAL_LARGE_CITY));
                    building.durability = largeCity->durability;
                    building.occupationPoints = largeCity->occupationPoints;
                    cell->terrainId = building.terrainId;
                    cell->variant = largeCity->picture;
                }
                for (GarrisonSlot& entry : building.garrison) {
                    int country = entry.country - 1;
                    int slot = entry.slot;
                    entry = GarrisonSlot{};
                    if (isAliveCode(country))
                        EraseTroopWithCargo(country, slot);
                }
                continue;
            }
            for (GarrisonSlot& entry : building.garrison) {
                if (entry.country != 0 && !isAliveCode(entry.country - 1))
                    entry = GarrisonSlot{};
            }
            for (GarrisonSlot& entry : building.garrison) {
                if (entry.country != 0 && !IsAllied(owner, entry.country - 1)) {
                    EraseTroopWithCargo(entry.country - 1, entry.slot);
                    entry = GarrisonSlot{};
                }
            }
        }

        for (int index = 0; mapCells && index < GetMapWidth() * GetMapHeight(); ++index) {
            MapCellRecord& cell = mapCells[index];
            if (cell.territoryOwner >= 1 && cell.territoryOwner <= COUNTRY_COUNT && !alive[cell.territoryOwner - 1]) {
                cell.territoryOwner = 0;
                memset(cell.edgeKinds, 0, sizeof cell.edgeKinds);
            }
        }

        bool buildingTargets = false;
        bool troopTargets = false;
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            buildingTargets = buildingTargets || (alive[country] && countries[country].victory.building);
            troopTargets = troopTargets || (alive[country] && countries[country].victory.troop);
        }
        for (int index = 0; !buildingTargets && placeNames && index < PLACE_NAME_SLOTS; ++index)
            placeNames[index].targetFlag = 0;
        ForEachUsedTroop(*this, [&](int country, int, TroopRecord& troop) {
            if (!troopTargets)
                troop.conditionFlags &= static_cast<uint8_t>(~DESTROY_TARGET_BITS);
            if (alive[country] && countries[country].victory.transportPercent == 0)
                troop.conditionFlags &= static_cast<uint8_t>(~TCF_TRANSPORT_TARGET);
        });
        CountInitialConditionTargets();
        ComputeHqAndCapitalMasks();
    }

    refresh.unchangedSinceSave = 0;
    ResetCountryCaches();
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        BuildSortedTroopList(country, -1, false);
        lists.destroyed[country].resize(LOST_TROOP_ENTRIES);
        for (int index = 0; index < LOST_TROOP_ENTRIES; ++index)
            lists.destroyed[country][static_cast<size_t>(index)] = PackWordPair(country, index);
    }
    victory.eraseStatistics = 0;
    computerActing = 0;
    troopGroup.slots.clear();
    troopGroup.mode = 0;
    troopGroup.confirmed = 0;

    if (!turnThread) {
        turnThread = turnThreadFactory->CreateTurnThread(*this);
        if (turnThread)
            turnThread->Start();
    }
    gameRunning = 1;
}

void VRHCGame::ClearGame()
{
    selection.country = selection.slot = -1;
    if (turnThread)
        turnThread->stopRequest = 1;
    // Every wait of the turn thread ends before the join: the slots' events and the registered ones.
    ReleaseTurnThreadWaits();
    gameRunning = remotePlay.mailGame = remotePlay.mailHistoryReplay = 0;
    remotePlay.mailHistoryReplaySteps = 0;
    turnPlay = TurnPlayBlock{};
    troopGroup.confirmed = 0;
    computerActing = 0;
    StopTurnThread();
    handOffs.Rearm();   // also when no thread ran

    buildings.clear();
    ClearPlaceNames();
    camps.clear();
    bridges.clear();
    turnStatistics.Clear();
    ZeroTroopTables(*this);

    hexBitGrid.reset();
    visibilityGrid.reset();
    interceptGrid.reset();
    ecmGrid.reset();
    for (CountryCostCache& cache : costCaches)
        cache.Reset();

    ClearHistory();
    remotePlay.replayCheck.Clear();
    ClearCarriedRange(*this);
}

void VRHCGame::CountInitialConditionTargets()
{
    memset(turnState.destroyTargets, 0, sizeof turnState.destroyTargets);
    memset(turnState.transportMembers, 0, sizeof turnState.transportMembers);
    memset(turnState.deliveredMembers, 0, sizeof turnState.deliveredMembers);
    memset(turnState.lostTransportMembers, 0, sizeof turnState.lostTransportMembers);
    ForEachUsedTroop(*this, [this](int country, int, const TroopRecord& troop) {
        if (troop.conditionFlags & DESTROY_TARGET_BITS)
            ++turnState.destroyTargets[country];
        if (troop.conditionFlags & TCF_TRANSPORT_TARGET)
            turnState.transportMembers[country] =
                static_cast<uint16_t>(turnState.transportMembers[country] + troop.GetMemberCount());
    });
}

void VRHCGame::ComputeHqAndCapitalMasks()
{
    ForEachUsedTroop(*this, [this](int country, int, const TroopRecord& troop) {
        const WeaponRecord* weapon = GetWeapon(troop.weaponId);
        if (weapon && weapon->weaponType == WT_HEADQUARTERS)
            turnState.headquartersMask = static_cast<uint8_t>(turnState.headquartersMask | 1 << country);
    });
    for (int row = 0; row < GetMapHeight(); ++row) {
        for (int col = 0; col < GetMapWidth(); ++col) {
            const TerrainRecord* terrain = GetEffectiveTerrain(col, row);
            const BuildingRecord* building = GetBuildingAt(col, row);
            if (terrain && terrain->kind == KIND_CAPITAL && building && building->owner >= 1 &&
                building->owner <= COUNTRY_COUNT)
                turnState.capitalMask = static_cast<uint8_t>(turnState.capitalMask | 1 << (building->owner - 1));
        }
    }
}

int VRHCGame::CountConditionTroops(int country) const
{
    if (country < 0 || country >= COUNTRY_COUNT || !troops[country].records)
        return 0;
    int count = 0;
    for (int slot = 0; slot < std::min(troops[country].count, TROOP_SLOTS); ++slot) {
        const TroopRecord& troop = troops[country].records[slot];
        count += troop.IsUsed() && (troop.conditionFlags & DESTROY_TARGET_BITS) ? 1 : 0;
    }
    return count;
}

// ---- outcome ----

int VRHCGame::GetPlayerCountry() const
{
    if (IsCampaignGame())
        return campaignState.country;
    if (gameRunning && remotePlay.mailGame)
        return GetLocalPlayerCountry();
    int current = turnState.currentCountry;
    if (current < COUNTRY_COUNT && countries[current].control == CC_PERSON)
        return current;
    // A person's country that won, else one still open or drawn, else one that lost.
    auto firstPerson = [this](auto test) {
        for (int country = 0; country < COUNTRY_COUNT; ++country) {
            if (countries[country].control == CC_PERSON && test(countries[country].endState))
                return country;
        }
        return -1;
    };
    for (int found : {firstPerson([](int end) { return end >= 1 && end <= 99; }),
                      firstPerson([](int end) { return end == 0 || end == 100; }),
                      firstPerson([](int end) { return end > 100; })}) {
        if (found >= 0)
            return found;
    }
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        if (IsInPlay(countries[country]))
            return country;
    }
    return 0;
}

bool VRHCGame::IsCampaignPlayerVictorious() const
{
    int country = campaignState.country;
    return country < COUNTRY_COUNT && IsAlive(countries[country]) && countries[country].endState >= 1 &&
           countries[country].endState <= 99;
}

bool VRHCGame::IsCampaignPlayerDefeated() const
{
    int country = campaignState.country;
    return country >= COUNTRY_COUNT || !IsAlive(countries[country]) || countries[country].endState >= 101;
}

bool VRHCGame::IsPlayerVictorious() const
{
    if (IsCampaignGame())
        return IsCampaignPlayerVictorious();
    int player = GetPlayerCountry();
    int end = player >= 0 && player < COUNTRY_COUNT ? countries[player].endState : 0;
    return end >= 1 && end <= 99;
}

bool VRHCGame::IsPlayerDefeated() const
{
    if (IsPlayerVictorious())
        return false;
    if (IsCampaignGame())
        return IsCampaignPlayerDefeated();
    int player = GetPlayerCountry();
    return player >= 0 && player < COUNTRY_COUNT && countries[player].endState > 100;
}

bool VRHCGame::HasLiveHumanCountry() const
{
    for (const CountryRecord& country : countries) {
        if (country.control == CC_PERSON && country.status == CS_ALIVE && country.endState < 101)
            return true;
    }
    return false;
}
