// The ground painter's geometry (kinds 10..16): the ten members' places and sheet cells by kind, the
// sheet's second row when aiming upward, the slide of a tank prelude, the blinding shot's shift and
// the rows hidden on the two deep backgrounds.
#pragma once

struct ClashGroundPlace {
    int x, y;
    int cellX, cellY, cellWidth, cellHeight;
    int size;   // 0 or 1 (100 and 85 percent)
};

bool IsGroundKind(int kind);
// Kind 12 with a high-angle effect against a sky, kinds 13 and 15 with their anti-air effects.
bool ClashGroundAimsUp(int kind, int effectType, int opponentBackground);
// The member's place at frame f. prelude: the side's action is the prelude; blinding: the attacker
// with effect type 33.
ClashGroundPlace ClashGroundPlaceOf(int kind, int member, int frame, bool prelude, bool aimsUp, bool blinding,
                                    int background);
void ClashGroundExplosionOffset(int kind, int size, int& dx, int& dy);
