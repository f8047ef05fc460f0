// The main window's side of the information panel: creating and docking it, the refresh requests of
// the map window and the turn thread, and the panel's toggles of what the map draws.
#include "game.h"
#include "info_panel_window.h"
#include "map_sheets.h"
#include "map_window.h"
#include "main_window.h"

void VRHCMainWindow::CreateInfoPanel()
{
    // The panel creates its own window and deletes itself with it.
    if (!VRHCInfoPanelWindow::Current())
        new VRHCInfoPanelWindow(this);
    if (VRHCInfoPanelWindow* panel = VRHCInfoPanelWindow::Current())
        children.Set(CWK_INFO_PANEL, panel->GetHandle());
}

void VRHCMainWindow::ResizeInfoPanel(int height)
{
    if (VRHCInfoPanelWindow* panel = VRHCInfoPanelWindow::Current())
        panel->SetHeight(height);
    children.Post(CWK_INFO_PANEL, UM_CHILD_REDRAW);
}

void VRHCMainWindow::StartInfoPanel() { children.Post(CWK_INFO_PANEL, UM_PANEL_START); }
void VRHCMainWindow::ShowInfoPanel()
{
    if (VRHCInfoPanelWindow* panel = VRHCInfoPanelWindow::Current())
        panel->ShowFloating(true);
}
void VRHCMainWindow::HideInfoPanel()
{
    if (VRHCInfoPanelWindow* panel = VRHCInfoPanelWindow::Current())
        panel->ShowFloating(false);
}
void VRHCMainWindow::RefreshInfoPanel() { children.Post(CWK_INFO_PANEL, UM_CHILD_REBUILD); }
void VRHCMainWindow::ReshowHexInPanel() { children.Post(CWK_INFO_PANEL, UM_PANEL_RESHOW_HEX); }
void VRHCMainWindow::ReshowUnitInPanel() { children.Post(CWK_INFO_PANEL, UM_PANEL_RESHOW_UNIT); }
void VRHCMainWindow::ShowHexInPanel(int col, int row)
{
    children.Post(CWK_INFO_PANEL, UM_PANEL_SHOW_HEX, static_cast<WPARAM>(col), row);
}
void VRHCMainWindow::ShowUnitInPanel(int country, int slot)
{
    children.Post(CWK_INFO_PANEL, UM_PANEL_SHOW_UNIT, static_cast<WPARAM>(country), slot);
}
void VRHCMainWindow::UpdatePanelDefence(int flag) { children.Post(CWK_INFO_PANEL, UM_PANEL_DEFENCE_LINE, static_cast<WPARAM>(flag)); }

void VRHCMainWindow::AddInfoPanelHandlers()
{
    // Each toggle flips one bit of its mask, redraws the map and sets the panel's row from the mask.
    struct Toggle {
        UINT request;
        uint8_t* mask;
        UINT sync;
    };
    const Toggle toggles[] = {
        {UM_MAIN_TOGGLE_SIGHT_LAYER, &game.view.options.layerMasks[MVL_SIGHT], UM_PANEL_SYNC_SIGHT_BUTTONS},
        {UM_MAIN_TOGGLE_UNIT_LAYER, &game.view.options.layerMasks[MVL_TROOPS], UM_PANEL_SYNC_UNIT_BUTTONS},
        {UM_MAIN_TOGGLE_ECM_AREA, &game.view.options.smallMasks[MVO_JAMMING], UM_PANEL_SYNC_ECM_BUTTONS},
        {UM_MAIN_TOGGLE_INTERCEPT_AREA, &game.view.options.smallMasks[MVO_INTERCEPTION], UM_PANEL_SYNC_INTERCEPT_BUTTONS},
    };
    for (const Toggle& toggle : toggles) {
        SetMessageHandler(toggle.request, [this, toggle](WindowMessageRecord& message) {
            ToggleViewMask(*toggle.mask, static_cast<int>(message.wParam), toggle.sync);
            message.result = 0;
            return 1;
        });
    }
}
