// Buildings change hands: the capture command over one or more turns, and a country's surrender, whose
// second step gives its capital up as a neutral large city.
#include "game.h"
#include "building_fall.h"
#include "foreground.h"
#include "hex_grids.h"
#include "history.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "rule_option.h"
#include "rule_terms.h"
#include <algorithm>

namespace {

// Occupation points are the counter of a capture: a troop's member count is added to them on its
// own country's building and subtracted on another's, which changes owner once they run out, or at
// once when the rule option is off. Broken alliances, broken pacts and experience come with each
// step against another's building, before any change of owner. Surrender works through one bit per
// country: the first call sets it, a later one gives up the home building, and both recheck
// victory and refresh the windows.
constexpr int GON_SURRENDER = 3;

void AnnounceOccupation(VRHCGame& game, const BuildingRecord& building, const BuildingRecord& before, int country,
                        int formerOwner)
{
    MainWindowServices& mainWindow = *game.services.mainWindow;
    if (!game.settings.showBuildDialog || !mainWindow.IsShownNormally())
        return;
    // A formerOwner of -1 stands for no former owner, so the notice then depends on the acting
    // country alone.
    if (!game.IsPlayerCountry(country) && !(formerOwner >= 0 && game.IsPlayerCountry(formerOwner)))
        return;
    mainWindow.GetMapWindow()->RunOccupationNotice(building, before);
    if (game.command.onTurnThread)
        BringMainWindowToFront(game);
}

} // namespace

void VRHCGame::ExecuteCapture()
{
    const int country = command.actingCountry;
    TroopRecord* troop = GetTroop(country, command.actingSlot);
    int index = troop ? GetBuildingIndexAt(troop->col, troop->row) : -1;
    if (index < 0)
        return;
    BuildingRecord& building = map.buildings[static_cast<size_t>(index)];
    const TerrainRecord* terrain = GetTerrain(building.terrainId);
    if (!terrain)
        return;
    // A full copy, because history, the notice and the owner checks below need the values from
    // before the building is overwritten.
    const BuildingRecord before = building;
    const int members = troop->GetMemberCount();
    const bool slowCapture = GetRuleOption(RO_CAPTURE_DURABILITY) != 0;

    if (building.owner == country + 1) {
        // An own building is only topped up, and only under the slow rule: 45 points plus 10
        // members with a terrain maximum of 50 gives 50.
        if (!slowCapture || building.occupationPoints >= terrain->occupationPoints)
            return;
        building.occupationPoints =
            static_cast<uint8_t>(std::min<int>(building.occupationPoints + members, terrain->occupationPoints));
        if (history)
            history->AddOccupation(*this, country, command.actingSlot, building.occupationPoints, before.occupationPoints,
                                   before.owner, before.terrainId);
        AnnounceOccupation(*this, building, before, country, -1);
        return;
    }

    // With 25 points and 10 members a slow capture takes three steps: 15, then 5, then complete
    // because 10 is at least 5. Testing this first keeps the subtraction from going below zero and
    // wrapping in the byte.
    bool complete = !slowCapture || members >= building.occupationPoints;
    building.occupationPoints = complete ? 0 : static_cast<uint8_t>(building.occupationPoints - members);
    if (history)
        history->AddOccupation(*this, country, command.actingSlot, building.occupationPoints, before.occupationPoints,
                               before.owner, before.terrainId);
    AnnounceOccupation(*this, building, before, country, before.owner - 1);

    int formerOwner = before.owner - 1;
    if (before.owner != 0) {
        // Even an unfinished step breaks the relation. The building still carries its former owner
        // here, so BreakAllAlliances removes the capturing country's own troops from its garrison.
        if (IsAllied(country, formerOwner))
            BreakAllAlliances(country);
        else if (HasNonAggressionPact(country, formerOwner))
            BreakNonAggressionPact(country, formerOwner);
    } else if (IsTerritoryOfPactPartner(country, building.col, building.row)) {
        // A neutral building counts against the pact when it stands on the partner's territory;
        // territoryOwner is one higher than the country index.
        BreakNonAggressionPact(country, GetCell(building.col, building.row)->territoryOwner - 1);
    }

    int oldExperience = troop->experience;
    troop->GainExperienceByMembers();
    ShowLevelChange(country, command.actingSlot, troop->col, troop->row, oldExperience, troop->experience, true);
    if (!complete)
        return;

    refresh.supplyLinesDirty = 1;
    // Comes before a capital is turned into a large city, so the terrain passed is the one that
    // was captured. ApplySurrender records after the change and passes the old terrain separately.
    RecordBuildingOwnerChange(country + 1, building.terrainId, before.owner, building.IsIntact(), -1);
    if (before.owner == 0 && country >= 0 && country < COUNTRY_COUNT)
        ++countryTables.countries[country].neutralBuildingsTaken;
    building.owner = static_cast<uint8_t>(country + 1);
    building.occupationPoints = terrain->occupationPoints;
    // Since alliances were broken above, a former ally's waiting troops are no longer spared here;
    // the garrison goes whatever its country.
    RemoveGarrisonAndArrivals(*this, index, false, country);
    if (building.IsIntact())
        MarkBuildingSight(index);
    int place = GetPlaceNameAt(building.col, building.row);
    if (place > 0 && map.placeNames[static_cast<size_t>(place - 1)].targetFlag)
        victory.recheckFlags |= VRF_TARGET;
    if (terrain->kind == TK_CAPITAL) {
        victory.recheckFlags |= VRF_CAPITAL;
        // The points were just refilled to the capital's maximum, so this call must follow to
        // lower them to the large city's.
        TurnIntoLargeCity(*this, building);
    }
}

void VRHCGame::ApplySurrender(int country)
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return;
    MainWindowServices& mainWindow = *services.mainWindow;
    if (mainWindow.IsShownNormally())
        mainWindow.GetMapWindow()->RunGameOverNotice(country, GON_SURRENDER);

    uint8_t bit = static_cast<uint8_t>(1u << country);
    // The first surrender only sets the bit and leaves the capital in place; the building is given
    // up when the bit is already set.
    if (!(turn.state.surrenderMask & bit)) {
        turn.state.surrenderMask |= bit;
    } else {
        HexPoint home = GetHomeHex(country);
        int index = GetBuildingIndexAt(home.col, home.row);
        if (index >= 0) {
            BuildingRecord& building = map.buildings[static_cast<size_t>(index)];
            int oldTerrain = building.terrainId;
            int oldOwner = building.owner;
            TurnIntoLargeCity(*this, building);
            RecordBuildingOwnerChange(0, building.terrainId, oldOwner, building.IsIntact(), oldTerrain);
            building.owner = 0;
            // With -1 no waiting troop is spared, as the building now belongs to nobody.
            RemoveGarrisonAndArrivals(*this, index, false, -1);
        }
    }

    victory.recheckFlags |= VRF_CAPITAL;
    CheckVictory(false);
    RecomputeZones();
    if (refresh.supplyLinesDirty)
        RefreshSupplyLines();
    if (hexBitGrid)
        hexBitGrid->SetAll();
    mainWindow.RefreshInfoPanel();
    mainWindow.GetMapWindow()->PostRefresh(nullptr);
    mainWindow.ReshowUnitInPanel();
    mainWindow.ReshowHexInPanel();
    mainWindow.RefreshTroopLists(0);
    mainWindow.RefreshCountryViews();
    mainWindow.RefreshBattleResults();
}
