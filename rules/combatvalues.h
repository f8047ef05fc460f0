// The numbers of a fight: hit and defence values, the armament a troop should use and how far it reaches.
// Troops are (code, slot) of the game in play: codes 0..7 are countries, 100..107 their missiles.
#pragma once
#include <vector>

class VRHCMoveRange;

inline constexpr int BUILDING_TARGET_CODE = 250;   // a target code naming the building of a hex
inline constexpr int BUILDING_TARGET_CLASS = 3;

// The largest range among the troop's slots with an armament and ammunition; 0 when it cannot fight.
int GetMaxArmamentRange(int code, int slot);
// The largest range among the troop's loaded, non-missile armaments that hit the class;
// adjacent becomes true when one of them may fire at distance 0 or 1. 0 for an unknown troop.
int GetArmamentRangeAgainst(int code, int slot, int targetClass, bool& adjacent);
// A loaded armament (missiles included) that hits the class may fire at distance 0 or 1.
bool CanFireAdjacentAgainst(int code, int slot, int targetClass);
// The largest range among loaded non-missile armaments with bombing power; onlyFlagged keeps only
// those usable after a move.
int GetDestroyRange(int code, int slot, bool onlyFlagged);
// Loaded non-missile slots with bombing power that carry every required flag and none of the
// forbidden ones, in slot order; none while the troop is too tired to fight.
void ListUsableArmaments(int code, int slot, int requiredFlags, int forbiddenFlags, std::vector<int>& out);
int FindFirstUsableArmament(int code, int slot, int requiredFlags, int forbiddenFlags);

// The slot the attacker should fire at the target, or -1. fromCol -1: fromRow is the distance itself.
// targetCode BUILDING_TARGET_CODE: the building at the target hex (targetSlot = col + row * 256).
// targetCol -1: the target troop's own hex. bestKills (optional) receives the members the best slot
// is expected to destroy. range (optional) answers torpedo reach instead of a range built here.
int SelectBestArmament(int code, int slot, int fromCol, int fromRow, int targetCode, int targetSlot, int targetCol,
                       int targetRow, int requiredFlags, int forbiddenFlags, bool missileMode, int* bestKills,
                       const VRHCMoveRange* range);
