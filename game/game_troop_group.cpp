// Game object: the troops chosen to move together.
#include "game.h"
#include "hexmarks.h"
#include "mainwindow_services.h"
#include <algorithm>

void VRHCGame::BeginTroopGroup()
{
    troopGroup.clear();
    troopGroupMode = 1;
    troopGroupConfirmed = 0;
}

void VRHCGame::ConfirmTroopGroup()
{
    troopGroupConfirmed = 1;
}

void VRHCGame::ClearTroopGroup()
{
    troopGroup.clear();
    ClearHexMarks(HM_GROUP);
    troopGroupMode = 0;
    troopGroupConfirmed = 0;
}

void VRHCGame::AddTroopToGroup(int country, int slot)
{
    const TroopRecord* troop = GetTroop(country, slot);
    if (!troop)
        return;
    SetHexMark(troop->col, troop->row, HM_GROUP);
    troopGroup.push_back(slot);
    if (services.mainWindow)
        services.mainWindow->RefreshAutoMoveWindow();
}

bool VRHCGame::IsTroopInGroup(int, int slot) const
{
    return std::find(troopGroup.begin(), troopGroup.end(), slot) != troopGroup.end();
}

bool VRHCGame::IsCurrentOrGroupTroop(int country, int slot) const
{
    return (country == actingCountry && slot == actingSlot) || IsTroopInGroup(country, slot);
}

int VRHCGame::GetTroopGroupCount() const
{
    return static_cast<int>(troopGroup.size());
}

bool VRHCGame::GetTroopGroupEntry(int index, int& slot) const
{
    if (index < 0 || index >= GetTroopGroupCount())
        return false;
    slot = troopGroup[static_cast<size_t>(index)];
    return true;
}
