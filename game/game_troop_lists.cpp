// Game object: the list of a country's lost troops and the choice of the next troop to act.
#include "game.h"
#include "mainwindow_services.h"
#include "mapwindow_services.h"
#include <cstring>

void VRHCGame::AddLostTroop(int country, int slot)
{
    const TroopRecord* troop = GetTroop(country, slot);
    if (!troop || country < 0 || country >= COUNTRY_COUNT || !lostTroops[country])
        return;
    LostTroopRecord* entries = lostTroops[country].get();
    int used = 0;
    while (used < LOST_TROOP_ENTRIES && entries[used].turn != 0)
        ++used;
    // A full list drops its oldest entry.
    if (used == LOST_TROOP_ENTRIES) {
        std::memmove(entries, entries + 1, sizeof(LostTroopRecord) * (LOST_TROOP_ENTRIES - 1));
        used = LOST_TROOP_ENTRIES - 1;
    }
    LostTroopRecord& entry = entries[used];
    entry = LostTroopRecord{};
    entry.turn = static_cast<uint8_t>(turnState.turn);
    entry.troopNumber = static_cast<uint8_t>(troop->troopNumber);
    std::memcpy(entry.name, troop->name, sizeof(entry.name));
    entry.weaponId = troop->weaponId;
    entry.col = troop->col;
    entry.row = troop->row;
    for (int viewer = 0; viewer < COUNTRY_COUNT; ++viewer)
        if (IsTroopVisibleTo(viewer, country, slot))
            entry.seenByMask = static_cast<uint8_t>(entry.seenByMask | 1 << viewer);
}

void VRHCGame::SelectNextTroop()
{
    int country = turnState.currentCountry;
    int count = GetTroopCount(country);
    if (count <= 0)
        return;
    int start = nextTroopCursor < 0 || nextTroopCursor >= count ? count - 1 : nextTroopCursor;
    for (int step = 1; step <= count; ++step) {
        int slot = (start + step) % count;
        const TroopRecord* troop = GetTroop(country, slot);
        if (!troop || troop->GetStatus() != 1 || troop->productionTurns != 0 || !CanTroopAct(country, slot, false))
            continue;
        nextTroopCursor = slot;
        MainWindowServices* mainWindow = services.mainWindow;
        mainWindow->GetMapWindow()->CenterAndBlinkHex(troop->col, troop->row);
        mainWindow->ShowUnitInPanel(country, slot);
        mainWindow->ShowHexInPanel(troop->col, troop->row);
        mainWindow->UpdatePanelDefence(1);
        return;
    }
}
