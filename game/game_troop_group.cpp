// Game object: the troops chosen to move together.
#include "game.h"
#include "hex_marks.h"
#include "main_window_services.h"
#include <algorithm>

// Keeps the chosen slot numbers in the order they were added, with a mode and a confirmed flag
// beside them. BeginTroopGroup starts empty in mode 1, and ClearTroopGroup also wipes the HM_GROUP
// marks that AddTroopToGroup sets. No country is stored, so the slots have a meaning only for the
// one country whose troops were added.
void VRHCGame::BeginTroopGroup()
{
    troopGroup.slots.clear();
    troopGroup.mode = 1;
    troopGroup.confirmed = 0;
}

void VRHCGame::ConfirmTroopGroup()
{
    troopGroup.confirmed = 1;
}

void VRHCGame::ClearTroopGroup()
{
    troopGroup.slots.clear();
    ClearHexMarks(HM_GROUP);
    troopGroup.mode = 0;
    troopGroup.confirmed = 0;
}

void VRHCGame::AddTroopToGroup(int country, int slot)
{
    const TroopRecord* troop = GetTroop(country, slot);
    if (!troop)
        return;
    SetHexMark(troop->col, troop->row, HM_GROUP);
    troopGroup.slots.push_back(slot);
    services.mainWindow->RefreshAutoMoveWindow();
}

bool VRHCGame::IsTroopInGroup(int, int slot) const
{
    return std::find(troopGroup.slots.begin(), troopGroup.slots.end(), slot) != troopGroup.slots.end();
}

bool VRHCGame::IsCurrentOrGroupTroop(int country, int slot) const
{
    return (country == command.actingCountry && slot == command.actingSlot) || IsTroopInGroup(country, slot);
}

int VRHCGame::GetTroopGroupCount() const
{
    return static_cast<int>(troopGroup.slots.size());
}

// With two entries, index 2 returns false and leaves the caller's slot untouched.
bool VRHCGame::GetTroopGroupEntry(int index, int& slot) const
{
    if (index < 0 || index >= GetTroopGroupCount())
        return false;
    slot = troopGroup.slots[static_cast<size_t>(index)];
    return true;
}
