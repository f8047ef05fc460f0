// The painters of a weapon's figures, and of a troop's live state, for the weapon and troop detail
// windows: each draws values only, at fixed places of a 720 x 608 picture whose background carries the
// captions. The caller prepares the device context (the game's 12-pixel font, transparent, white text)
// and a painter that changes the text colour gives white back.
#pragma once
#include "armament_table.h"
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

class VRHCGame;
struct WeaponRecord;


// The name of a target class; class 3 and any value outside the nine classes read "装甲硬".
const char* GetTargetClassName(int targetClass);

inline constexpr COLORREF STAT_WHITE = RGB(255, 255, 255);
inline constexpr COLORREF STAT_GREY = RGB(160, 160, 160);
inline constexpr COLORREF STAT_RED = RGB(255, 0, 0);
inline constexpr COLORREF STAT_ORANGE = RGB(255, 160, 64);
inline constexpr COLORREF STAT_CYAN = RGB(0, 255, 255);

// A current value against its maximum: red at a quarter or below, orange at a half or below (integer
// quarters and halves), white otherwise and whenever the maximum is not above 0.
COLORREF FractionColour(int current, int maximum);

// The live state of one troop for the pack figures: ammunition per slot and the current fuel.
struct TroopStateBlock {
    int8_t ammunition[5];
    int32_t fuel;
};

// One badge of the ability grid: where it goes and the 60 x 24 cell of info_btn.bmp it shows.
struct BadgePlacement {
    int x, y;
    int sourceX, sourceY;
};
std::vector<BadgePlacement> ComputeAbilityBadges(const VRHCGame& game, const WeaponRecord& weapon);

// The texts of the header's rule-dependent cells, and of a movement-cost cell (entry 0..52 of the
// movement view's fixed terrain order).
std::string FormatProductionCell(const VRHCGame& game, const WeaponRecord& weapon);
std::string FormatSearchCell(const VRHCGame& game, const WeaponRecord& weapon, int layer);
std::string FormatInterceptCell(const VRHCGame& game, const WeaponRecord& weapon, int layer);
int MoveCostTerrainAt(int entry);
std::string FormatMoveCostCell(const VRHCGame& game, const WeaponRecord& weapon, int entry);
inline constexpr int MOVE_COST_ENTRIES = 53;

// The catalogue record of a weapon's transformation form, or null when the field is 0 or names no
// weapon of the catalogue.
const WeaponRecord* FindTransformTarget(const VRHCGame& game, const WeaponRecord& weapon);

// country: 0..7, or -1 (none) and 8 (civilians) for the plain icon row; highlight draws the name cyan.
void DrawWeaponHeader(const VRHCGame& game, HDC dc, const WeaponRecord& weapon, int country, bool highlight);
void DrawWeaponAbilityBadges(const VRHCGame& game, HDC dc, const WeaponRecord& weapon);
void DrawWeaponMoveCosts(const VRHCGame& game, HDC dc, const WeaponRecord& weapon);
// state: the troop's, or null for the catalogue figures alone.
void DrawWeaponPackStats(const VRHCGame& game, HDC dc, int pack, const WeaponRecord& weapon, const TroopStateBlock* state);
void DrawWeaponPicture(HDC dc, const WeaponRecord& weapon);

// The row of category.bmp for a country: 0 for none and civilians, country + 1 otherwise.
int CategoryRow(int country);
// Copies a cell of a sheet (nothing when the sheet is missing).
void DrawSheetCell(HDC dc, int x, int y, HBITMAP sheet, int sourceX, int sourceY, int width, int height);
// A text of the painters: left-aligned at the box's top, or centred in it.
void DrawStatText(HDC dc, const std::string& text, RECT box, bool centred = false);
