// The terrain tables: movement cost and avoidance by move type, and where carriers may load and launch;
// one 20-pixel column per terrain of the catalogue against a fixed list of rows.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

class VRHCGame;

enum LandTableKind { LTK_MOVE, LTK_AVOID, LTK_TRANSPORT };

inline constexpr int LAND_TABLE_CARRIER_ROWS = 11;
inline constexpr int LAND_TABLE_TRANSPORT_TERRAINS = 54;

// The rows shown: move types, or carrier rows 0..10; fewer in simple mode.
std::vector<int> GetLandTableRows(LandTableKind kind, bool simpleMode);
const char* GetLandTableRowLabel(LandTableKind kind, int row);
bool IsSimpleModeMoveType(int moveType);
// 1 allowed, 2 not allowed (0 "－" and 9 blank are painted too); 9 for a terrain past the built-in table.
int GetTerrainTransportValue(int terrain, int carrierRow);
// The text of terrain's cell in the row; empty for nothing.
std::string FormatLandTableValue(const VRHCGame& game, LandTableKind kind, int terrain, int row);

// One character every 12 pixels downwards from (x, y); the long-vowel mark stands as "l", 4 pixels right.
void DrawVerticalText(HDC dc, const char* text, int x, int y);
