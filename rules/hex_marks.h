// The display mark word kept per hex for the map window (VRHCGame::SetHexMark and its family).
#pragma once
#include <cstdint>

enum HexMark : uint16_t {
    HM_MOVE = 0x0001,               // in the movement range
    HM_MOVE_INTERCEPTED = 0x0002,   // in the movement range, inside an interception area
    HM_TARGET = 0x0004,             // a target that may be chosen
    HM_FAST_MOVE = 0x0008,          // in the second move range, the fast-move band
    HM_SELECTED = 0x0010,           // hex of the selected troop
    HM_TROOP = 0x0020,              // the moving troop, or the end of the planned route
    HM_BLINK = 0x0040,              // set and cleared by the map window while it blinks a hex
    HM_MISSILE = 0x0080,            // missile marker in the missile phase
    HM_SHOT = 0x0100,               // shot animation hex; the game's shot data go with it
    HM_ROUTE = 0x0200,              // hex of the planned route
    HM_TARGET_2 = 0x0400,
    HM_TARGET_3 = 0x0800,
    HM_TARGET_4 = 0x1000,
    HM_GROUP = 0x2000,              // member of the selected group
    HM_AUTO_LEG_END = 0x4000,       // leg end of an auto-move route
    HM_AUTO_ROUTE = 0x8000,         // hex of an auto-move route
};

inline constexpr uint16_t HM_MOVE_MARKS = HM_MOVE | HM_MOVE_INTERCEPTED | HM_FAST_MOVE;               // 0x0B
inline constexpr uint16_t HM_TARGET_MARKS = HM_TARGET | HM_TARGET_2 | HM_TARGET_3 | HM_TARGET_4;     // 0x1C04
