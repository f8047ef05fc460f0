// Game object: ending a command (victory and sight, marks, zones, and the refresh requests to the windows).
#include "game.h"
#include "country.h"
#include "handoff.h"
#include "hexgrids.h"
#include "mainwindow_services.h"
#include "mapwindow_services.h"
#include "moverange.h"
#include "command_availability.h"
#include "thread.h"

namespace {

bool IsCountryOut(const VRHCGame& game, int country)
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return false;
    const CountryRecord& record = game.countries[country];
    return record.control == CC_OUT_OF_PLAY || record.status != CS_ALIVE;
}

} // namespace

void VRHCGame::FinishWith(const FinishCommandSteps& steps, int troopListFlag)
{
    if (command.changeFlags != 0)
        CheckVictory(true);
    if (command.changeFlags & CHANGE_SIGHT)
        RebuildSightMaps();

    if (steps.missileFlight) {
        command.ownMoveRange.reset();
        ClearHexMarks(MISSILE_FLIGHT_END_MARKS);
    } else {
        ClearHexMarks(COMMAND_END_MARKS);
        if (steps.deleteOwnRange)
            command.ownMoveRange.reset();
    }
    command.activeMoveRange = nullptr;

    RecomputeZones();
    if (refresh.supplyLinesDirty == 1)
        RefreshSupplyLines();
    if (steps.redrawWhole && hexBitGrid)
        hexBitGrid->SetAll();

    MainWindowServices& mainWindow = *services.mainWindow;
    MapWindowServices& map = *mainWindow.GetMapWindow();
    std::unique_ptr<ScopedHandOff> drawn;
    bool gameOver = turnState.gameOver != 0;
    if (!steps.quiet) {
        mainWindow.RefreshInfoPanel();
        if (map.IsPresent() && steps.waitUntilDrawn) {
            // The turn thread waits until the map window has drawn the end of the command.
            drawn = std::make_unique<ScopedHandOff>(handOffs, 0);
            map.PostRefresh(drawn->GetEvent());
        } else {
            map.PostRefresh(nullptr);
        }
        mainWindow.ReshowUnitInPanel();
        if (!steps.troopListsLate)
            mainWindow.RefreshTroopLists(troopListFlag);
        mainWindow.ReshowHexInPanel();
        if (!gameOver)
            mainWindow.UpdatePanelDefence(1);
        mainWindow.RefreshCountryViews();
        if (steps.troopListsLate)
            mainWindow.RefreshTroopLists(troopListFlag);
        mainWindow.RefreshHistory();
    } else {
        map.RedrawNow();
    }
    if (steps.quiet && !gameOver)
        mainWindow.UpdatePanelDefence(1);
    if (command.battleResultsChanged || command.changeFlags) {
        mainWindow.RefreshBattleResults();
        command.battleResultsChanged = 0;
    }
    if (!steps.quiet)
        mainWindow.RefreshConditionInfo();
    if (drawn)
        drawn->Wait();

    bool actorOut = steps.endPhaseWhenActorOut && IsCountryOut(*this, command.actingCountry);
    if (steps.endPhase && (gameOver || actorOut))
        SignalActionEvent(1);
    if (steps.replayed)
        command.onTurnThread = 0;
    else
        command.inProgress = 0;
}

void VRHCGame::FinishTroopCommand(int code)
{
    FinishWith({.deleteOwnRange = true, .redrawWhole = true, .endPhase = true, .endPhaseWhenActorOut = true}, code == CMD_SPLIT ? 1 : 0);
}

void VRHCGame::FinishCommand()
{
    FinishWith({.deleteOwnRange = true, .redrawWhole = true, .endPhase = true}, 0);
}

void VRHCGame::FinishCommandQuiet()
{
    FinishWith({.deleteOwnRange = true, .redrawWhole = true, .quiet = true, .endPhase = true, .endPhaseWhenActorOut = true}, 0);
}

void VRHCGame::FinishReplayedCommand()
{
    FinishWith({.redrawWhole = true, .waitUntilDrawn = true, .endPhase = true, .replayed = true}, 0);
}

void VRHCGame::FinishAiCommand()
{
    FinishWith({.waitUntilDrawn = true, .troopListsLate = true}, 0);
}

void VRHCGame::FinishMissileFlight()
{
    FinishWith({.deleteOwnRange = true, .redrawWhole = true, .waitUntilDrawn = true, .missileFlight = true}, 0);
}
