// VRHCMainWindow: the requests its child windows make of the map window, relayed to the map when
// there is one.
#include "game.h"
#include "main_window.h"
#include "map_window.h"
#include "unit_command_window.h"

void VRHCMainWindow::PostMapCommand(int code)
{
    if (VRHCMapWindow* map = VRHCMapWindow::Current())
        map->PostRequest(UM_MAP_COMMAND, static_cast<WPARAM>(code), 0);
}

void VRHCMainWindow::SetMapPlacementMode(int mode)
{
    if (VRHCMapWindow* map = VRHCMapWindow::Current())
        map->PostRequest(UM_MAP_BEGIN_PLACEMENT, static_cast<WPARAM>(mode), 0);
}

void VRHCMainWindow::ShowAndCentreUnit(int country, int slot)
{
    ShowUnitInPanel(country, slot);
    if (VRHCMapWindow* map = VRHCMapWindow::Current())
        map->PostRequest(UM_MAP_BLINK_TROOP, static_cast<WPARAM>(country), slot);
}
