// The hex mark words of the game object, the marking of a planned route and the pop-up menus' pairs.
#include "hex_marks.h"
#include "game.h"
#include "hex_grids.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "move_range.h"

namespace {

// Keeps a word of mark bits for each map hex and queues a hex for redrawing when its bits change,
// provided the redraw grid exists. Marking a planned route builds on these setters and then also
// redraws the affected hexes at once through the map window. A separate list holds number pairs
// for pop-up menus, found again by the index given when they were added.
void QueueRedraw(VRHCGame& game, int col, int row)
{
    if (game.hexBitGrid)
        game.hexBitGrid->Set(col, row);
}

void RedrawOnMap(VRHCGame& game, HexPoint hex)
{
    game.GetServices().mainWindow->GetMapWindow()->RedrawHex(hex.col, hex.row);
}

// Marks are stored row by row: on a map 10 wide, (3,2) is index 23. The result -1 covers both a
// missing mark array and a hex off the map.
int HexMarkIndex(const VRHCGame& game, int col, int row)
{
    return game.map.marks && game.IsOnMap(col, row) ? col + row * game.GetMapWidth() : -1;
}

} // namespace

int VRHCGame::GetHexMark(int col, int row) const
{
    int index = HexMarkIndex(*this, col, row);
    return index >= 0 ? map.marks[static_cast<size_t>(index)] : 0;
}

// A mark that is already there returns early, so the hex is not queued for redrawing again.
void VRHCGame::SetHexMark(int col, int row, int bits)
{
    int index = HexMarkIndex(*this, col, row);
    if (index < 0 || (map.marks[static_cast<size_t>(index)] & bits))
        return;
    QueueRedraw(*this, col, row);
    map.marks[static_cast<size_t>(index)] |= static_cast<uint16_t>(bits);
}

void VRHCGame::ClearHexMark(int col, int row, int bits)
{
    int index = HexMarkIndex(*this, col, row);
    if (index < 0 || !(map.marks[static_cast<size_t>(index)] & bits))
        return;
    QueueRedraw(*this, col, row);
    map.marks[static_cast<size_t>(index)] &= static_cast<uint16_t>(~bits);
}

// Goes through ClearHexMark so that only hexes that carried one of the bits are queued.
void VRHCGame::ClearHexMarks(int bits)
{
    for (int row = 0; row < GetMapHeight(); ++row) {
        for (int col = 0; col < GetMapWidth(); ++col)
            ClearHexMark(col, row, bits);
    }
}

void VRHCGame::SetShotMark(int col, int row, int a, int b)
{
    SetHexMark(col, row, HM_SHOT);
    // There is one shotTroop pair for the whole view, so a later shot replaces it while earlier
    // marks stay.
    view.shotTroop[0] = a;
    view.shotTroop[1] = b;
}

bool VRHCGame::IsHexMarkedForMove(int col, int row) const
{
    return (GetHexMark(col, row) & HM_MOVE_MARKS) != 0;
}

bool VRHCGame::IsHexMarkedAsTarget(int col, int row) const
{
    return (GetHexMark(col, row) & HM_TARGET_MARKS) != 0;
}

void VRHCGame::MarkRouteTo(int col, int row, bool straight)
{
    const TroopRecord* troop = GetTroop(command.actingCountry, command.actingSlot);
    if (!troop)
        return;
    HexPoint troopHex{troop->col, troop->row};
    HexPoint target{col, row};
    if (target == troopHex && route.legs.empty()) {
        // Two calls, because SetHexMark adds nothing when any of the bits passed is already set.
        SetHexMark(col, row, HM_SELECTED);
        SetHexMark(col, row, HM_TROOP);
        RedrawOnMap(*this, troopHex);
        return;
    }

    std::vector<HexPoint> leg;
    if (straight)
        leg.push_back(target);
    else if (command.activeMoveRange)
        command.activeMoveRange->BuildPath(col, row, leg, -1);
    // Without a path the marks drawn so far stay as they are.
    if (leg.empty())
        return;
    // The new leg starts where the last one ended, or at the troop if there is none. HM_TROOP
    // moves from there to the target, while route.legs itself is not changed here.
    HexPoint routeEnd = route.legs.empty() ? troopHex : HexPoint{route.legs.back().col, route.legs.back().row};
    ClearHexMark(routeEnd.col, routeEnd.row, HM_TROOP);
    SetHexMark(routeEnd.col, routeEnd.row, HM_ROUTE);
    for (HexPoint hex : leg)
        SetHexMark(hex.col, hex.row, HM_ROUTE);
    SetHexMark(col, row, HM_TROOP);
    RedrawOnMap(*this, routeEnd);
    for (HexPoint hex : leg)
        RedrawOnMap(*this, hex);
}

void VRHCGame::ClearPopupPairs()
{
    view.popupPairs.clear();
}

// The index returned holds until ClearPopupPairs empties the list. Both numbers share one 32-bit
// value, so each has to fit in 16 bits.
int VRHCGame::AddPopupPair(int a, int b)
{
    view.popupPairs.push_back(PackWordPair(a, b));
    return static_cast<int>(view.popupPairs.size()) - 1;
}

// On a bad index a and b keep their old values, so check the result before using them.
bool VRHCGame::GetPopupPair(int index, int& a, int& b) const
{
    if (index < 0 || index >= static_cast<int>(view.popupPairs.size()))
        return false;
    int32_t pair = view.popupPairs[static_cast<size_t>(index)];
    a = LowWord(pair);
    b = HighWord(pair);
    return true;
}
