// Where and how a shot leaves its member: the effect origin on the member's picture, the air
// missile's quadratic flight and its trail's opacity, and the frames of the gun and cannon flashes.
#pragma once
#include "clash_view_vessels.h"

// 100, 85, 70 or 55 percent for sizes 0..3.
int ClashFireScale(int size);
// The origin of a shot from a member at (x, y) of the size: the effect point scaled, plus the
// renderer's correction for the size. For effect types 23 and 27 the low halves of effectX and
// effectY aim at a sky (opponent's background 60), the high halves otherwise.
ClashPoint ClashFireOrigin(int effectType, int effectX, int effectY, int opponentBackground, int x, int y, int size,
                           bool corrected);
// The distance an air missile has flown after t frames: floor(1.69 t)², or floor(2.535 t)² in wide mode.
int ClashAirMissileDistance(int t, bool wide);
// A trail's opacity in sixteenths at t (0: gone).
int ClashTrailOpacity(int t);
// Whether the effect type's shot is drawn as it leaves (the others draw nothing; their sound still plays).
bool ClashHasFireRenderer(int effectType);
