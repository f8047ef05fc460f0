// The game's fixed vocabulary: one table of names shared by the catalogue files, windows and rules.
#pragma once
#include <cstdint>

// Ranges of the name table.
enum NameTableRange {
    NT_TERRAIN_KIND = 0,        // 28 entries
    NT_LAYER = 28,              // 6
    NT_WEAPON_TYPE = 34,        // 57
    NT_MOVE_TYPE = 91,          // 27
    NT_BOARDING_CLASS = 118,    // 8, bits 0x80 down to 0x01
    NT_ARMAMENT_TYPE = 126,     // 13
    NT_HANGAR_CLASS = 139,      // 8
    NT_AI_STANCE = 147,         // 3
    NT_RULE_KEY = 150,          // Name, Date, Time, then the 51 rule options
    NT_COMPOSITION_KEY = 204,   // 6
    NT_SIDE = 210,              // 9
    NT_COUNT = 219,
};

inline constexpr int TERRAIN_KIND_COUNT = 28;
inline constexpr int LAYER_COUNT = 6;
inline constexpr int WEAPON_TYPE_COUNT = 57;
inline constexpr int MOVE_TYPE_COUNT = 27;
inline constexpr int ARMAMENT_TYPE_COUNT = 13;
inline constexpr int RULE_OPTION_COUNT = 51;

extern const char* const nameTable[NT_COUNT];

struct SideColor {
    uint8_t red, green, blue;
};

const char* GetSideColorName(int index);          // 0..7 countries, 8 civilians
const SideColor* GetSideColor(int index);         // 0 civilians, 1..8 countries 0..7
const char* GetWeaponTypeName(int type);
const char* GetMoveTypeName(int moveType);
const char* GetMoveTypeShortName(int moveType);
const char* GetHangarClassName(int mask);
int ParseHangarClassName(const char* text);
const char* GetDifficultyStars(int level);

// Position of the first entry of [first, first + count) equal to text, or 0 when none is.
int FindNameInRange(const char* text, int first, int count);
