// Game object: the troops chosen to move together, and the two terrain-class tables of the map analysis.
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

namespace {

constexpr int TERRAIN_CLASS_IDS = 56;

bool IsClassA(int id)
{
    return id == 28 || id == 29 || id == 30 || id == 39 || id == 40;
}

bool IsClassB(int id)
{
    static constexpr int notB[] = {0, 5, 11, 12, 14, 15, 16, 23, 24, 26, 27, 29, 30, 54, 55};
    return std::find(std::begin(notB), std::end(notB), id) == std::end(notB);
}

} // namespace

bool VRHCGame::HexHasTerrainClassA(int col, int row) const
{
    int id = GetEffectiveTerrainId(col, row);
    return id >= 0 && id < TERRAIN_CLASS_IDS && IsClassA(id);
}

bool VRHCGame::HexHasTerrainClassB(int col, int row) const
{
    int id = GetEffectiveTerrainId(col, row);
    return id >= 0 && id < TERRAIN_CLASS_IDS && IsClassB(id);
}

bool VRHCGame::HasNeighbourTerrainClassB(int col, int row) const
{
    for (int direction = 0; direction < 6; ++direction) {
        HexPoint next = GetNeighbourHex(col, row, direction);
        if (IsOnMap(next.col, next.row) && HexHasTerrainClassB(next.col, next.row))
            return true;
    }
    return false;
}
