// VRHCMainWindow: the weapon detail windows, opened for a weapon by any window that posts its id, at
// most two at a time and each known by a key; the troop detail window of the troop the panel shows.
#include "main_window.h"
#include "dialog_helpers.h"
#include "game.h"
#include "resource.h"
#include "troop_info_dialog.h"
#include "weapon_info_dialog.h"

void VRHCMainWindow::SetDetailWindowValue(int key, int weaponId) { weaponDetails.SetWeapon(key, weaponId); }

void VRHCMainWindow::AddDetailWindowHandlers()
{
    SetMessageHandler(UM_MAIN_OPEN_WEAPON_INFO, [this](WindowMessageRecord& message) {
        const int weaponId = static_cast<int>(message.wParam);
        if (const WeaponDetailEntry* open = weaponDetails.FindWeapon(weaponId)) {
            SetForegroundWindow(open->window);
            BringWindowToTop(open->window);
            return 1;
        }
        if (weaponDetails.IsFull()) {
            MessageBoxWithMapInputOff(game, handle, "これ以上兵器詳細ウィンドウを開くことはできません。", "注意", MB_OK);
            return 1;
        }
        // An id the catalogue does not hold opens nothing.
        if (!game.GetWeapon(weaponId))
            return 1;
        const int key = weaponDetails.FreeSlot();
        auto* window = new VRHCWeaponInfoDialog(this, game, weaponId, key,
                                                [this](int k, int id) { SetDetailWindowValue(k, id); });
        if (window->Create() && window->GetHandle())
            weaponDetails.Add(window->GetHandle(), key, weaponId);
        return 1;
    });
    SetMessageHandler(UM_MAIN_CLOSE_WEAPON_INFO, [this](WindowMessageRecord& message) {
        if (HWND window = weaponDetails.Remove(static_cast<int>(message.wParam)))
            DestroyWindow(window);
        return 1;
    });
    // F8 and the menu: the troop the information panel shows, while it is in play.
    SetCommandHandler(IDM_TROOP_INFO, [this](WindowMessageRecord&, int) {
        int country = -1, slot = -1;
        GetPanelUnit(country, slot);
        const TroopRecord* troop = country >= 0 && country < COUNTRY_COUNT ? game.GetTroop(country, slot) : nullptr;
        if (!game.turn.gameRunning || !troop || troop->GetStatus() != 1)
            return 1;
        VRHCTroopInfoDialog dialog(this, game, country, slot);
        dialog.Create();
        return 1;
    });
}
