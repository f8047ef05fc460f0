// The main window's environment settings command: the dialog, then what its changes mean for the
// map, the panels and the music.
#include "environment_dialog.h"
#include "game.h"
#include "hex_grids.h"
#include "info_panel_window.h"
#include "main_sound.h"
#include "main_window.h"
#include "map_window.h"
#include "resource.h"
#include "tool_window_messages.h"

namespace {

// The settings the map draws by: a change among them redraws every hex.
bool MapSettingsDiffer(const EnvironmentSettings& a, const EnvironmentSettings& b)
{
    // A new setting that affects map drawing has to be added here, or changing it leaves the old
    // drawing on screen. stageNight is compared separately, because it also needs new night
    // sheets.
    return a.mapOnTroopNum != b.mapOnTroopNum || a.mapOnLabelSize != b.mapOnLabelSize ||
           a.mapOnLabel != b.mapOnLabel || a.mapOnWinLabelSize != b.mapOnWinLabelSize ||
           a.mapOnWinLabel != b.mapOnWinLabel || a.showUnitIcon != b.showUnitIcon || a.supplyLine != b.supplyLine;
}

// Without a map window the request is dropped.
void PostToMap(UINT message)
{
    if (VRHCMapWindow* map = VRHCMapWindow::Current())
        map->PostRequest(message, 0, 0);
}

} // namespace

void VRHCMainWindow::AddEnvironmentCommand()
{
    SetCommandHandler(IDM_ENVIRONMENT, [this](WindowMessageRecord&, int) {
        RunEnvironmentDialog();
        return 1;
    });
}

void VRHCMainWindow::RunEnvironmentDialog()
{
    // Has to be a copy: the dialog changes game.settings itself, and after below refers to that
    // same object.
    const EnvironmentSettings before = game.settings;
    // Cancel also puts the volumes the sliders played back to the stored ones.
    const EnvironmentDialogOutcome outcome = RunEnvironmentSettingsDialog(*this);
    const EnvironmentSettings& after = game.settings;

    // Panel placement and colours are handled before the test of accepted, so changes to them take
    // effect even when the dialog reports no acceptance.
    if (after.fixedInfoPanel != before.fixedInfoPanel || after.leftInfoPanel != before.leftInfoPanel) {
        PostToMap(UM_MAP_PANEL_SIDE);
        PostToChild(CWK_INFO_PANEL, UM_PANEL_PLACE);
    }
    const bool pictures = outcome.coloursChanged;
    if (pictures) {
        game.BuildUnitSheet();
        game.BuildBuildingSheet16();
        PostToMap(UM_MAP_RELOAD_COLOURS);
        PostToMap(UM_MAP_RELOAD_UNITS);
    }
    if (!outcome.accepted)
        return;
    const bool unitIcon = after.showUnitIcon != before.showUnitIcon;
    // A colour change has already posted this reload, so it is not sent twice.
    if (unitIcon && !pictures)
        PostToMap(UM_MAP_RELOAD_UNITS);
    if (game.turn.gameRunning) {
        if (pictures || unitIcon) {
            PostToChild(CWK_INFO_PANEL, UM_PANEL_RESHOW_UNIT);
            PostToChild(CWK_INFO_PANEL, UM_PANEL_RESHOW_HEX);
            PostToChild(CWK_INFO_PANEL, UM_PANEL_DEFENCE_LINE);
        }
        const bool night = after.stageNight != before.stageNight;
        VRHCMapWindow* map = VRHCMapWindow::Current();
        // The night sheets are updated before Refresh, so the redraw uses the new ones.
        if (night && map)
            map->UpdateNightSheets();
        if (MapSettingsDiffer(before, after) || pictures || night) {
            // Every hex is marked first, so that the refresh covers the whole map.
            if (game.hexBitGrid)
                game.hexBitGrid->SetAll();
            if (map)
                map->Refresh();
            PostToChild(CWK_TOOL, UM_TOOL_LABELS);
            if (after.supplyLine != before.supplyLine)
                PostToChild(CWK_TOOL, UM_TOOL_TOGGLE_SUPPLY_LINES);
        }
    }
    // Stands outside the running-game test, so music also starts or stops between games.
    if (after.playBgm != before.playBgm && sound) {
        if (after.playBgm)
            sound->ReplayMusic();
        else
            sound->StopMusicPlayers();
    }
}
