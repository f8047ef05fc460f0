// The owner-drawn popup menus of armament slots: a title line, then one line per slot with the armament's
// name and the acting troop's ammunition for it.
#pragma once
#include <windows.h>
#include <vector>

class VRHCGame;

inline constexpr UINT POPUP_PAIR_FIRST_ID = 40200;
inline constexpr ULONG_PTR WEAPON_MENU_TITLE_ITEM = 0x80000000u;   // item data of the title line
inline constexpr int WEAPON_MENU_ITEM_WIDTH = 238;
inline constexpr int LIST_MENU_ITEM_WIDTH = 314;
inline constexpr int MENU_ITEM_HEIGHT = 18;

namespace PopupMenu {
// Title kind 0: the shot's weapon, 1 or 2 the weapon used. Each slot's id is 40200 + its popup pair
// ({0, slot}) index in the game.
HMENU CreateWeaponMenu(VRHCGame& game, const std::vector<int>& slots, int titleKind);
} // namespace PopupMenu

// Draws one item of a weapon menu for the game's acting troop.
void DrawWeaponMenuItem(const VRHCGame& game, const DRAWITEMSTRUCT& item);
