// The numbers of a fight that other rules read: so far the armament range against a target class.
#pragma once

// The largest range among the troop's (code, slot) loaded, non-missile armaments that hit the class;
// adjacent becomes true when one of them may fire at distance 0 or 1. 0 for an unknown troop.
int GetArmamentRangeAgainst(int code, int slot, int targetClass, bool& adjacent);
