// VRHCMapWindow: the campaign deployment's placement mode: the pool troop's possible hexes marked, a
// click places or houses it there, a right click gives up.
#include "game.h"
#include "hex_marks.h"
#include "main_window_services.h"
#include "map_window.h"
#include "place_or_store_dialog.h"
#include "rule_option.h"
#include <vector>

namespace {

constexpr uint8_t DEPLOYMENT_FLAG = 0x01;

} // namespace

// Marks those flagged hexes that CanDeployTroopAt accepts for this troop. The mode and index then
// stay set until EndPlacement; without a game the mode is not entered.
void VRHCMapWindow::BeginPlacement(int poolIndex)
{
    VRHCGame* game = GetGame();
    if (!game)
        return;
    placementMode = true;
    placementIndex = poolIndex;
    std::vector<HexPoint> hexes;
    game->ListFlaggedHexes(hexes);
    for (const HexPoint& hex : hexes)
        if (game->CanDeployTroopAt(poolIndex, hex.col, hex.row))
            game->SetHexMark(hex.col, hex.row, HM_MOVE);
    Refresh();
}

void VRHCMapWindow::OnPlacementClick(int col, int row)
{
    VRHCGame* game = GetGame();
    const MapCellRecord* cell = game ? game->GetCell(col, row) : nullptr;
    // A click outside the deployment hexes leaves the mode on, so the player can try again.
    if (!cell || !(cell->flags & DEPLOYMENT_FLAG))
        return;
    const TroopRecord* troop = game->GetCampaignPoolTroop(placementIndex);
    const WeaponRecord* weapon = troop ? game->GetWeapon(troop->weaponId) : nullptr;
    if (!weapon) {
        EndPlacement(1);
        return;
    }
    // Standing on the map needs a move cost above 0 and a free place in the weapon's layer;
    // housing is judged separately.
    const bool onMap = game->GetMoveCost(col, row, weapon->moveType) > 0 && !game->HasOccupant(col, row, weapon->layer);
    const bool housed = game->CanHousePoolTroopAt(placementIndex, col, row);
    if (onMap || housed) {
        // The player is asked only when both are possible. If only housing is, place is false and
        // the last argument below becomes true.
        const bool place = onMap && housed ? AskPlaceOrStore(this) : onMap;
        game->DeployPoolTroop(game->campaign.state.country, placementIndex, col, row, !place);
    }
    EndPlacement(1);
}

// Both ways out end here, with 0 from the right click and 1 from OnPlacementClick, even if nothing
// was deployed. The mode is cleared before the deployment window is told.
void VRHCMapWindow::EndPlacement(int result)
{
    placementMode = false;
    placementIndex = 0;
    VRHCGame* game = GetGame();
    if (!game)
        return;
    game->ClearHexMarks(HM_MOVE);
    Refresh();
    game->services.mainWindow->NotifyDeploymentWindow(result);
}
