// The per-slot armament table of a weapon's pack (the attack table by target class), drawn into a
// device context; shared by the armament choice dialog and the weapon detail windows.
#pragma once
#include <windows.h>
#include <string>

class VRHCGame;
struct WeaponRecord;

// Row s (0..4) has its bottom at 522 + yOffset + 16 s. A slot with ammunition in the pack gets the
// highlight strip (highlightX, highlightY + 16 s) of the sheet; one without is written in grey.
// Rule option n counts as in force outside a game, so that the catalogue shows every figure.
bool IsRuleInForce(const VRHCGame& game, int option);

struct ArmamentRecord;
// The range column: "--" for supplies and works, the flight of the missile (its first pack's fuel) for
// cruise and ballistic missiles ("--" when the catalogue lacks the missile), else the range.
std::string FormatArmamentRange(const VRHCGame& game, const ArmamentRecord& armament);

void DrawArmamentTable(const VRHCGame& game, HDC dc, int pack, const WeaponRecord& weapon, HBITMAP highlightSheet,
                       int highlightX, int highlightY, int yOffset);
