// The end-of-action interception pass: every troop of the country that stood still in an enemy
// interception zone is fought by the interceptors, as a walking troop would be.
#include "game.h"
#include "combat_state.h"
#include "command_availability.h"
#include "hex_grids.h"
#include "main_window_services.h"
#include "map_window_services.h"
#include "rule_option.h"

namespace {

// Makes one trip over the country's troop slots and has InterceptTroop fight those that qualify;
// StillInPlay then decides whether a troop is removed or marked as acted. Zones, hex grid and
// windows are renewed after each fight, so the next slot is judged on the new situation. The
// shared command record names the acting country and slot throughout.
bool StillInPlay(const TroopRecord& troop)
{
    return troop.GetStatus() == 1 && !troop.HasFlag(TF_IN_PRODUCTION) && troop.GetMemberCount() > 0;
}

void PostRefreshesAfterInterception(VRHCGame& game)
{
    MainWindowServices& window = *game.services.mainWindow;
    window.RefreshInfoPanel();
    window.GetMapWindow()->PostRefresh(nullptr);
    window.ReshowUnitInPanel();
    window.RefreshTroopLists(0);
    window.ReshowHexInPanel();
    window.RefreshCountryViews();
    window.RefreshBattleResults();
    window.RefreshHistory();
    if (game.refresh.statisticsChanged == 1)
        game.refresh.statisticsChanged = 0;
    window.RefreshConditionInfo();
}

} // namespace

void VRHCGame::RunInterceptionPass(int country)
{
    if (!GetRuleOption(RO_INTERCEPTION) || country < 0 || country >= COUNTRY_COUNT)
        return;
    // Cleared once for the whole pass, not for each troop.
    command.interceptorsFired.clear();
    command.actingCountry = country;
    const int count = GetTroopCount(country);
    for (int slot = 0; slot < count; ++slot) {
        TroopRecord* troop = GetTroop(country, slot);
        if (!troop || troop->GetStatus() != 1 || troop->HasFlag(TF_IN_PRODUCTION | TF_OFF_MAP | TF_ACTED))
            continue;
        command.actingSlot = slot;
        if (!IsInterceptedAt(troop->col, troop->row, country, slot))
            continue;
        command.onTurnThread = 1;
        InterceptTroop(country, slot, 0);
        command.onTurnThread = 0;
        if (!StillInPlay(*troop)) {
            const WeaponRecord* weapon = GetWeapon(troop->weaponId);
            // The hex is emptied only if this troop still holds it, and before RemoveTroop, while
            // the position can still be read from the record.
            if (weapon && IsOccupantOnLayer(troop->col, troop->row, weapon->layer, country, slot))
                SetOccupant(troop->col, troop->row, weapon->layer, 0, 0);
            RemoveTroop(country, slot, false);
        } else {
            troop->flags |= TF_ACTED;
        }
        RecomputeZones();
        if (hexBitGrid)
            hexBitGrid->SetAll();
        PostRefreshesAfterInterception(*this);
    }
    // The victory check waits until all slots are done, so it runs at most once per pass.
    if (victory.recheckFlags != 0) {
        command.code = CMD_DISBAND;
        combat.alliedLossMask = 0;
        CheckVictory(true);
    }
}
