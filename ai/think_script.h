// The think script: 134 rows, each a class of troops (the selector) and up to twelve action codes that
// the think engine offers, in order, to every troop of the class.
#pragma once
#include <cstdint>

class VRHCGame;
struct TroopRecord;

inline constexpr int THINK_SCRIPT_ROWS = 134;
inline constexpr int THINK_ROW_CODES = 12;

struct ThinkScriptRow {
    int16_t selector;   // ThinkSelector
    int16_t codes[THINK_ROW_CODES];   // 0 = skipped
};

// Selectors 0..56 name a weapon type; the others a class of troops.
enum ThinkSelector : int16_t {
    SEL_ANY = 57,
    SEL_CAPTURE = 58,
    SEL_ENGINEER = 59,
    SEL_WORKS = 60,
    SEL_MISSILE = 61,
    SEL_MINE_WORK = 62,
    SEL_MINE_CLEARING = 63,
    SEL_MINESWEEPING = 64,
    SEL_CARRIER = 65,
    SEL_HOME_RESERVE = 66,
    SEL_GROUP_STAGE = 67,
};

extern const ThinkScriptRow ThinkScriptTable[THINK_SCRIPT_ROWS];

// Whether the troop belongs to the selector's class (the group stage's selector takes none).
bool TroopMatchesSelector(const VRHCGame& game, const TroopRecord& troop, int selector);
