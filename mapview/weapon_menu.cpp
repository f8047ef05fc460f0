// The owner-drawn weapon menus of the map window.
#include "weapon_menu.h"
#include "game.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Builds a popup of weapon slots and paints its items. CreateWeaponMenu stores the slot number, or
// the title mark with the title kind, as item data, and DrawWeaponMenuItem reads it back. The
// command id is separate and leads to the game's popup pair. Painting looks up the acting troop at
// that moment, so the command's acting country and slot must stay as they are while the menu is
// open.
constexpr int MENU_FONT_14 = 4;

const char* TitleText(int titleKind)
{
    return titleKind == 0 ? "射撃する武器を選択してください。" : "使用する武器を選択してください。";
}

// The armament's name wins when the slot has an armament id with a record; otherwise the slot's
// own name is used. strnlen keeps the read inside the field when a name fills it without a
// terminator.
std::string SlotName(const VRHCGame& game, const WeaponRecord& weapon, int slot)
{
    const WeaponSlotRecord& record = weapon.slots[slot];
    if (const ArmamentRecord* armament = record.armamentId ? game.GetArmament(record.armamentId) : nullptr)
        return std::string(armament->name, strnlen(armament->name, sizeof armament->name));
    return std::string(record.name, strnlen(record.name, sizeof record.name));
}

} // namespace

HMENU PopupMenu::CreateWeaponMenu(VRHCGame& game, const std::vector<int>& slots, int titleKind)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    // With MF_OWNERDRAW the text argument carries item data. The title kind sits in the low byte
    // under the title mark, so kind 1 gives 0x80000001.
    AppendMenuA(menu, MF_OWNERDRAW | MF_DISABLED, POPUP_PAIR_FIRST_ID,
                reinterpret_cast<LPCSTR>(WEAPON_MENU_TITLE_ITEM | static_cast<ULONG_PTR>(titleKind & 0xFF)));
    for (int slot : slots) {
        // The id follows the pair index while the data keeps the slot: pair 3 for slot 1 gets id
        // 40203 and data 1.
        const int pair = game.AddPopupPair(0, slot);
        AppendMenuA(menu, MF_OWNERDRAW, POPUP_PAIR_FIRST_ID + static_cast<UINT>(pair),
                    reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(slot)));
    }
    return menu;
}

void DrawWeaponMenuItem(const VRHCGame& game, const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    const RECT& box = item.rcItem;
    const int savedMode = SetBkMode(dc, TRANSPARENT);
    // Tested before the data is read as a slot, because a title's data is no slot number.
    if (item.itemData & WEAPON_MENU_TITLE_ITEM) {
        FillRect(dc, &box, GetSysColorBrush(COLOR_MENU));
        SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
        RECT text = box;
        DrawTextA(dc, TitleText(static_cast<int>(item.itemData & 0xFF)), -1, &text,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SetBkMode(dc, savedMode);
        return;
    }
    const bool inverted = (item.itemState & ODS_SELECTED) && !(item.itemState & (ODS_DISABLED | ODS_GRAYED));
    HBRUSH background = CreateSolidBrush(inverted ? RGB(0, 0, 0) : RGB(255, 255, 255));
    FillRect(dc, &box, background);
    DeleteObject(background);
    SetTextColor(dc, inverted ? RGB(255, 255, 255) : RGB(0, 0, 0));
    HGDIOBJ savedFont = nullptr;
    if (HFONT font = game.GetFont(MENU_FONT_14))
        savedFont = SelectObject(dc, font);
    const int slot = static_cast<int>(item.itemData);
    const TroopRecord* troop = game.GetTroop(game.command.actingCountry, game.command.actingSlot);
    const WeaponRecord* weapon = troop ? game.GetWeapon(troop->weaponId) : nullptr;
    // Without a troop, a weapon or a valid slot the line keeps its background but gets no text.
    if (weapon && slot >= 0 && slot < WEAPON_SLOTS) {
        const std::string name = SlotName(game, *weapon, slot);
        RECT nameBox{box.left + 1, box.top + 2, box.left + 113, box.top + 16};
        DrawTextA(dc, name.c_str(), static_cast<int>(name.size()), &nameBox, DT_SINGLELINE | DT_NOPREFIX);
        char ammunition[16];
        snprintf(ammunition, sizeof ammunition, "%3d", troop->ammunition[slot]);
        RECT ammunitionBox{box.left + 211, box.top + 2, box.left + 232, box.top + 16};
        DrawTextA(dc, ammunition, -1, &ammunitionBox, DT_SINGLELINE | DT_NOPREFIX);
    }
    // The DC is lent for this one item, so its font and background mode are put back.
    if (savedFont)
        SelectObject(dc, savedFont);
    SetBkMode(dc, savedMode);
}
