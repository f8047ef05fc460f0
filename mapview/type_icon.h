// The 16 x 16 weapon-type icons of category.bmp, in a country's colours, for the map's dialogs.
#pragma once
#include <windows.h>

class VRHCGame;

// Column: the weapon's type with its form; row: country + 1 (row 0 for civilians or no country).
void DrawTypeIcon16(const VRHCGame& game, HDC dc, int x, int y, int weaponId, int country);
