// The formation painter's geometry (kinds 0, 4 and 6, and kind 3 with its own tables): where each of
// the ten members flies at a frame, its size and sheet cell, its bobbing, and the drift of a destroyed
// member.
#pragma once

struct ClashFormationPlace {
    int x, y;                               // the cell's top left on the side's surface
    int cellX, cellY, cellWidth, cellHeight;
    int size;                               // 0..3 (100, 85, 70 and 55 percent)
};

bool IsFormationKind(int kind);
// The bobbing offset added to y: t = f - 2 × randomB while alive, else memberFrame + randomB.
int ClashBobbing(int frame, bool alive, int memberFrame, int randomB, int randomC);
// The member's place at frame f. wide: moving from the wide start to the wide end row over 150
// frames, g = f, or f - 75 after the opponent's prelude; destroyedFrame >= 0: the frame of the last
// hit of a destroyed member, which drifts 8 right and 4 down per frame from 8 frames after it.
ClashFormationPlace ClashFormationPlaceOf(int kind, int member, int frame, bool wide, bool opponentPrelude,
                                          int bobbing, int destroyedFrame);
// Where a member's explosion is drawn, from its place.
void ClashFormationExplosionOffset(int size, int& dx, int& dy);
