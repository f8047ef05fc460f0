// The level icon over a troop whose experience rank changed.
#include "game.h"
#include "handoff.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "thread.h"

void VRHCGame::ShowLevelChange(int country, int slot, int col, int row, int oldExperience, int newExperience,
                               bool wait)
{
    int viewer = turn.state.viewpointCountry;
    const TroopRecord* troop = GetTroop(country, slot);
    int oldRank = GetExperienceRank(oldExperience);
    int newRank = GetExperienceRank(newExperience);
    if (!settings.levelEffect || oldRank == newRank || viewer < 0 || viewer >= COUNTRY_COUNT || !troop ||
        troop->GetTotalStrength() == 0 || !IsTroopSpottedAt(viewer, country, slot, col, row))
        return;
    LevelChangeRecord record{country, slot, col, row, oldExperience, newExperience, newRank > oldRank ? 1 : 0};
    MapWindowServices& map = *services.mainWindow->GetMapWindow();
    if (!wait) {
        map.AnimateLevelIcon(record, nullptr);
        return;
    }
    // Registered, so that clearing the game releases the wait as well; without a map window the post fails.
    ScopedHandOff handOff(handOffs, 0);
    if (map.PostRequest(UM_MAP_LEVEL_ICON, reinterpret_cast<WPARAM>(&record),
                         reinterpret_cast<LPARAM>(handOff.GetEvent())))
        handOff.Wait();
}
