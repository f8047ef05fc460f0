// Game object: ending a command (victory and sight, marks, zones, and the refresh requests to the windows).
#include "game.h"
#include "country.h"
#include "handoff.h"
#include "hex_grids.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "move_range.h"
#include "command_availability.h"
#include "thread.h"

namespace {

// An index outside the country range counts as not out, since the actor of a command need not be a
// country. Either reason is enough: out of play, or no longer alive.
bool IsCountryOut(const VRHCGame& game, int country)
{
    if (country < 0 || country >= COUNTRY_COUNT)
        return false;
    const CountryRecord& record = game.countryTables.countries[country];
    return record.control == CC_OUT_OF_PLAY || record.status != CS_ALIVE;
}

// The common end of a command; the steps decide what is cleared, redrawn and signalled. The game
// state is brought up to date first, then the windows, then the waiting turn thread.
void FinishWith(VRHCGame& game, const FinishCommandSteps& steps, int troopListFlag)
{
    // Comes before gameOver is read below, so that the result of this check counts for the rest of
    // the ending.
    if (game.command.changeFlags != 0)
        game.CheckVictory(true);
    if (game.command.changeFlags & CHANGE_SIGHT)
        game.RebuildSightMaps();

    // A missile flight drops its own range whether or not deleteOwnRange is set.
    if (steps.missileFlight) {
        game.command.ownMoveRange.reset();
        game.ClearHexMarks(MISSILE_FLIGHT_END_MARKS);
    } else {
        game.ClearHexMarks(COMMAND_END_MARKS);
        if (steps.deleteOwnRange)
            game.command.ownMoveRange.reset();
    }
    // Cleared in each case: the own range may just have been destroyed, and a range given to
    // BeginAiCommand belongs to its caller.
    game.command.activeMoveRange = nullptr;

    game.RecomputeZones();
    if (game.refresh.supplyLinesDirty == 1)
        game.RefreshSupplyLines();
    if (steps.redrawWhole && game.hexBitGrid)
        game.hexBitGrid->SetAll();

    MainWindowServices& mainWindow = *game.services.mainWindow;
    MapWindowServices& map = *mainWindow.GetMapWindow();
    // Declared out here because the wait comes at the very end, after the panels have been
    // refreshed.
    std::unique_ptr<ScopedHandOff> drawn;
    bool gameOver = game.turn.state.gameOver != 0;
    if (!steps.quiet) {
        mainWindow.RefreshInfoPanel();
        // Without a map window no drawing would answer the event, so the refresh is then posted
        // without one and nothing waits.
        if (map.IsPresent() && steps.waitUntilDrawn) {
            // The turn thread waits until the map window has drawn the end of the command.
            drawn = std::make_unique<ScopedHandOff>(game.handOffs, 0);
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
    // changeFlags stays set here; BeginCommandState clears it for the next command.
    if (game.command.battleResultsChanged || game.command.changeFlags) {
        mainWindow.RefreshBattleResults();
        game.command.battleResultsChanged = 0;
    }
    if (!steps.quiet)
        mainWindow.RefreshConditionInfo();
    if (drawn)
        drawn->Wait();

    bool actorOut = steps.endPhaseWhenActorOut && IsCountryOut(game, game.command.actingCountry);
    if (steps.endPhase && (gameOver || actorOut))
        game.SignalActionEvent(1);
    // A replayed command leaves inProgress set and gives up the turn thread flag instead.
    if (steps.replayed)
        game.command.onTurnThread = 0;
    else
        game.command.inProgress = 0;
}

} // namespace

// A split passes 1 to the refresh of the troop lists, other commands 0.
void VRHCGame::FinishTroopCommand(int code)
{
    FinishWith(*this, {.deleteOwnRange = true, .redrawWhole = true, .endPhase = true, .endPhaseWhenActorOut = true}, code == CMD_SPLIT ? 1 : 0);
}

void VRHCGame::FinishCommand()
{
    FinishWith(*this, {.deleteOwnRange = true, .redrawWhole = true, .endPhase = true}, 0);
}

void VRHCGame::FinishCommandQuiet()
{
    FinishWith(*this, {.deleteOwnRange = true, .redrawWhole = true, .quiet = true, .endPhase = true, .endPhaseWhenActorOut = true}, 0);
}

// The own range is kept, as deleteOwnRange is not set.
void VRHCGame::FinishReplayedCommand()
{
    FinishWith(*this, {.redrawWhole = true, .waitUntilDrawn = true, .endPhase = true, .replayed = true}, 0);
}

// No endPhase here, so this ending does not signal the action event even when the game is over.
void VRHCGame::FinishAiCommand()
{
    FinishWith(*this, {.waitUntilDrawn = true, .troopListsLate = true}, 0);
}

void VRHCGame::FinishMissileFlight()
{
    FinishWith(*this, {.deleteOwnRange = true, .redrawWhole = true, .waitUntilDrawn = true, .missileFlight = true}, 0);
}
