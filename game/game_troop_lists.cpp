// Game object: the list of a country's lost troops and the choice of the next troop to act or
// building to look at.
#include "game.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include <cstring>

// Records the troops a country has lost and steps the selection through the current country's
// troops and buildings. AddLostTroop copies what it needs from the live troop, so it must run
// while GetTroop still finds the slot. Both Select methods search with NextAfterCursor, store the
// index found as the new cursor and then show it on the map and in the panel; when nothing
// qualifies they change nothing.
void VRHCGame::AddLostTroop(int country, int slot)
{
    const TroopRecord* troop = GetTroop(country, slot);
    if (!troop || country < 0 || country >= COUNTRY_COUNT || !troopTables.lostTroops[country])
        return;
    LostTroopRecord* entries = troopTables.lostTroops[country].get();
    int used = 0;
    // Turn 0 marks a free entry, so the list needs no stored count and fills from the front.
    while (used < LOST_TROOP_ENTRIES && entries[used].turn != 0)
        ++used;
    // A full list drops its oldest entry.
    if (used == LOST_TROOP_ENTRIES) {
        std::memmove(entries, entries + 1, sizeof(LostTroopRecord) * (LOST_TROOP_ENTRIES - 1));
        used = LOST_TROOP_ENTRIES - 1;
    }
    LostTroopRecord& entry = entries[used];
    // After a shift this entry still holds the previous newest loss; without the reset its
    // seenByMask bits would mix into the new one.
    entry = LostTroopRecord{};
    entry.turn = static_cast<uint8_t>(turn.state.turn);
    entry.troopNumber = static_cast<uint8_t>(troop->troopNumber);
    std::memcpy(entry.name, troop->name, sizeof(entry.name));
    entry.weaponId = troop->weaponId;
    entry.col = troop->col;
    entry.row = troop->row;
    // One bit for each viewer: a troop visible to countries 0 and 2 gets the mask 1 + 4 = 5.
    for (int viewer = 0; viewer < COUNTRY_COUNT; ++viewer)
        if (IsTroopVisibleTo(viewer, country, slot))
            entry.seenByMask = static_cast<uint8_t>(entry.seenByMask | 1 << viewer);
}

namespace {

// The first index after the cursor that passes the test, wrapping over count entries; -1 when none
// does. A cursor outside the list starts the search at index 0.
template <class Test>
int NextAfterCursor(int cursor, int count, Test passes)
{
    // With count 5 and cursor 3 the order is 4, 0, 1, 2, 3, so the current entry comes last and is
    // found again if it alone passes. With count 0 the loop never runs and nothing is divided by
    // zero.
    int start = cursor < 0 || cursor >= count ? count - 1 : cursor;
    for (int step = 1; step <= count; ++step) {
        int index = (start + step) % count;
        if (passes(index))
            return index;
    }
    return -1;
}

} // namespace

void VRHCGame::SelectNextTroop()
{
    int country = turn.state.currentCountry;
    int slot = NextAfterCursor(selection.nextTroop, GetTroopCount(country), [&](int index) {
        const TroopRecord* troop = GetTroop(country, index);
        return troop && troop->GetStatus() == 1 && !troop->HasFlag(TF_IN_PRODUCTION) && CanTroopAct(country, index, false);
    });
    if (slot < 0)
        return;
    selection.nextTroop = slot;
    const TroopRecord& troop = *GetTroop(country, slot);
    MainWindowServices* mainWindow = services.mainWindow;
    mainWindow->GetMapWindow()->CenterAndBlinkHex(troop.col, troop.row);
    mainWindow->ShowUnitInPanel(country, slot);
    mainWindow->ShowHexInPanel(troop.col, troop.row);
    mainWindow->UpdatePanelDefence(1);
}

void VRHCGame::SelectNextBuilding()
{
    int country = turn.state.currentCountry;
    bool producing = turn.state.phase == FASE_PRODUCT;
    int index = NextAfterCursor(selection.nextBuilding, static_cast<int>(map.buildings.size()), [&](int candidate) {
        const BuildingRecord& building = map.buildings[static_cast<size_t>(candidate)];
        // The owner field is the country plus one, so country 0 owns the buildings marked 1.
        return building.owner == country + 1 &&
               (!producing || GetProductionLayers(building.col, building.row, country, 1) != 0);
    });
    if (index < 0)
        return;
    selection.nextBuilding = index;
    const BuildingRecord& building = map.buildings[static_cast<size_t>(index)];
    MainWindowServices* mainWindow = services.mainWindow;
    mainWindow->GetMapWindow()->CenterAndBlinkHex(building.col, building.row);
    mainWindow->ShowHexInPanel(building.col, building.row);
}
