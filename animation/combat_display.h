// How a fight is shown: the full combat animation or the simplified panel. The combat animation
// implements it; console tests use a recording fake.
#pragma once

#include "fight_record.h"

class CombatDisplay {
public:
    virtual ~CombatDisplay() = default;
    // Plays the animation of the two sides (attacker, defender) modally; returns when it ends.
    virtual void RunCombatHost(const ClashViewFightRecord* sides) = 0;
    // The simplified panel: both sides' strengths before and after, from the game's combat pair.
    virtual void RunSimpleCombatPanel() = 0;
};
