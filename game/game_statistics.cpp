// Game object: the statistics rows of the rounds and the home and capital hexes of the countries.
#include "game.h"
#include "rule_terms.h"

namespace {

// Builds a round's statistics row, keeps the newest row up to date as buildings and troops change,
// and finds the countries' home and capital hexes. Updates run as a callback inside ChangeLastRow,
// and its result decides whether statisticsChanged is raised for the display. Sums pass through
// AddToStatisticsColumn on their way into the 32-bit columns. Building owners are stored as
// country + 1, so they are lowered by one before they index a column.
int TerrainIncome(const VRHCGame& game, int terrainId)
{
    const TerrainRecord* terrain = game.GetTerrain(terrainId);
    return terrain ? terrain->income : 0;
}

bool IsCountryCode(int country)
{
    return country >= 0 && country < COUNTRY_COUNT;
}

// An unowned building, owner 0, becomes country -1 and is ignored. With owner 3, an income of 200
// and sign -1, country 2 loses 200.
void ChangeIncomeStatistic(VRHCGame& game, int owner, int terrainId, int sign)
{
    int country = owner - 1;
    if (!IsCountryCode(country))
        return;
    int64_t change = static_cast<int64_t>(sign) * TerrainIncome(game, terrainId);
    if (game.turnStatistics.ChangeLastRow([&](TurnStatisticsRecord& row) {
            row.columns[country][SC_INCOME] = AddToStatisticsColumn(row.columns[country][SC_INCOME], change);
        }))
        game.refresh.statisticsChanged = 1;
}

} // namespace

void VRHCGame::AppendTurnStatistics(const TurnStatisticsRecord& row)
{
    turnStatistics.Append(row);
}

bool VRHCGame::GetTurnStatistics(int index, TurnStatisticsRecord& out) const
{
    return turnStatistics.GetRow(index, out);
}

// The row is emptied first, so inactive countries keep zeros, and the loss and destruction columns
// start at 0 to be added up during the round.
void BuildRoundStatistics(const VRHCGame& game, TurnStatisticsRecord& row)
{
    row = TurnStatisticsRecord{};
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        if (!IsCountryActive(game.countryTables.countries[country]))
            continue;
        int32_t* figures = row.columns[country];
        figures[SC_BUILDINGS] = game.CountCountryBuildings(country);
        figures[SC_INCOME] = game.GetBuildingIncome(country);
        figures[SC_TROOPS] = game.CountActiveTroops(country);
        figures[SC_TROOP_VALUE] = AddToStatisticsColumn(0, game.SumTroopValue(country));
    }
}

// Moves one building between two countries; an unowned side is skipped. If an intact building
// worth 100 passes from owner 1 to owner 3 and its new terrain earns 150, country 0 loses one
// building and 100, and country 2 gains one and 150. With the same owner on both sides the
// building count evens out and only the income difference remains.
void VRHCGame::RecordBuildingOwnerChange(int newOwner, int terrainId, int oldOwner, bool intact, int oldTerrainId)
{
    int oldCountry = oldOwner - 1;
    int newCountry = newOwner - 1;
    // An oldTerrainId of -1 means the terrain stayed the same. A building that is not intact moves
    // no income, only the count.
    int lostIncome = intact ? TerrainIncome(*this, oldTerrainId == -1 ? terrainId : oldTerrainId) : 0;
    int gainedIncome = intact ? TerrainIncome(*this, terrainId) : 0;
    bool changed = turnStatistics.ChangeLastRow([&](TurnStatisticsRecord& row) {
        if (IsCountryCode(oldCountry)) {
            int32_t* figures = row.columns[oldCountry];
            figures[SC_BUILDINGS] = AddToStatisticsColumn(figures[SC_BUILDINGS], -1);
            figures[SC_INCOME] = AddToStatisticsColumn(figures[SC_INCOME], -lostIncome);
        }
        if (IsCountryCode(newCountry)) {
            int32_t* figures = row.columns[newCountry];
            figures[SC_BUILDINGS] = AddToStatisticsColumn(figures[SC_BUILDINGS], 1);
            figures[SC_INCOME] = AddToStatisticsColumn(figures[SC_INCOME], gainedIncome);
        }
    });
    if (changed)
        refresh.statisticsChanged = 1;
}

void VRHCGame::RecordBuildingIncomeLost(int owner, int terrainId)
{
    ChangeIncomeStatistic(*this, owner, terrainId, -1);
}

void VRHCGame::RecordBuildingIncomeRestored(int owner, int terrainId)
{
    ChangeIncomeStatistic(*this, owner, terrainId, 1);
}

void VRHCGame::AddTroopStatistic(int country, int members)
{
    if (!IsCountryCode(country))
        return;
    if (turnStatistics.ChangeLastRow([&](TurnStatisticsRecord& row) {
            int32_t* figures = row.columns[country];
            figures[SC_MEMBERS_DESTROYED] = AddToStatisticsColumn(figures[SC_MEMBERS_DESTROYED], members);
        }))
        refresh.statisticsChanged = 1;
}

// An unknown weapon still counts its lost members but adds no value. The division by 10 comes last
// to lose little to rounding: size 4, price 500 and 3 steps give 6000 / 10 = 600.
void VRHCGame::AddLossStatistic(int country, int weaponId, int membersLost, int stepsLost)
{
    if (!IsCountryCode(country))
        return;
    const WeaponRecord* weapon = GetWeapon(weaponId);
    // 64-bit: unit size x price x steps passes 32 bits for dear weapons.
    int64_t value = weapon ? static_cast<int64_t>(weapon->unitSize) * weapon->price * stepsLost / 10 : 0;
    if (turnStatistics.ChangeLastRow([&](TurnStatisticsRecord& row) {
            int32_t* figures = row.columns[country];
            figures[SC_MEMBERS_LOST] = AddToStatisticsColumn(figures[SC_MEMBERS_LOST], membersLost);
            figures[SC_LOSS_VALUE] = AddToStatisticsColumn(figures[SC_LOSS_VALUE], value);
        }))
        refresh.statisticsChanged = 1;
}

// The figures are gathered before ChangeLastRow, so its callback merely copies them. Countries no
// longer active are written as 0, and the other columns stay untouched.
void VRHCGame::UpdateLastStatistics()
{
    int32_t troopCounts[COUNTRY_COUNT] = {};
    int32_t troopValues[COUNTRY_COUNT] = {};
    for (int country = 0; country < COUNTRY_COUNT; ++country)
        if (IsCountryActive(countryTables.countries[country])) {
            troopCounts[country] = CountActiveTroops(country);
            troopValues[country] = AddToStatisticsColumn(0, SumTroopValue(country));
        }
    if (turnStatistics.ChangeLastRow([&](TurnStatisticsRecord& row) {
            for (int country = 0; country < COUNTRY_COUNT; ++country) {
                row.columns[country][SC_TROOPS] = troopCounts[country];
                row.columns[country][SC_TROOP_VALUE] = troopValues[country];
            }
        }))
        refresh.statisticsChanged = 1;
}

// For a code that is no country the middle of the map is returned, so the result is still usable
// as a position.
HexPoint VRHCGame::GetHomeHex(int country) const
{
    if (!IsCountryCode(country))
        return {GetMapWidth() / 2, GetMapHeight() / 2};
    // The stored words hold -1 (none) as 0xFFFF.
    const CountryRecord& record = countryTables.countries[country];
    // The signed cast turns 0xFFFF into -1; without it the hex would read as column 65535.
    return {static_cast<int16_t>(record.capitalCol), static_cast<int16_t>(record.capitalRow)};
}

// The home hex counts as the capital only while a capital building stands there and belongs to the
// country. Once it is taken, this gives {-1, -1}, although GetHomeHex still returns the stored
// place.
HexPoint VRHCGame::GetCapitalHex(int country) const
{
    if (!IsCountryCode(country))
        return {-1, -1};
    HexPoint home = GetHomeHex(country);
    const BuildingRecord* building = IsOnMap(home.col, home.row) ? GetBuildingAt(home.col, home.row) : nullptr;
    if (building && building->owner == country + 1 && building->terrainId == TERRAIN_ID_CAPITAL)
        return home;
    return {-1, -1};
}
