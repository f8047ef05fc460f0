// What the change-player dialog offers for each country, and what choosing writes back. Window-free,
// so the rules of the choice are tested without a dialog.
#pragma once
#include <vector>

class VRHCGame;

struct ChangePlayerChoice {
    std::vector<const char*> items;   // "USER"/"COMP", or the single "不参戦" or "滅亡"
    int selected = 0;
    bool enabled = false;             // only a country in play and alive can change hands
};

ChangePlayerChoice GetChangePlayerChoice(const VRHCGame& game, int country);
// Item 0 makes the country a person's, item 1 the computer's; a disabled or unselected choice (-1)
// changes nothing.
void ApplyChangePlayerChoice(VRHCGame& game, int country, int item);
