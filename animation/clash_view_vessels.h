// The geometry of the one-picture painters and of the missiles: a group of aircraft drawn as one
// picture, a ship, a submarine, an emplacement, and ten cruise missiles; where each stands, fires
// from and is struck, how it moves and where its explosions play. Also the explosion sets the
// painters draw from the side's two effect pictures.
#pragma once

struct ClashPoint {
    int x, y;
};

bool IsGroupKind(int kind);         // 1, 2, 7, 8, 9, 36, 37
bool IsShipKind(int kind);          // 20, 22..26
bool IsSubmarineKind(int kind);     // 21, 27..29
bool IsEmplacementKind(int kind);   // 30, 32
inline constexpr int CLASH_MISSILE_KIND = 31;

// The group: its picture's top left at frame g (f, or f - 75 after the opponent's prelude), and with
// its own effect type 83 flying out over the phase time of its firing.
inline constexpr int CLASH_GROUP_WIDTH = 320;
inline constexpr int CLASH_GROUP_HEIGHT = 120;
int ClashGroupX(int g, bool wide);
int ClashGroupFlyOutX(int phaseTime);
ClashPoint ClashGroupShotOrigin(int x, int y, int effectType, int randomB, int randomC);
// Where an opposing shot lands on the group, by the group's randomB and randomC of the shooter's index.
ClashPoint ClashGroupAim(int x, int y, int randomB, int randomC);
// Kind 8 intercepted: where a shooter's impact and its own explosion play.
ClashPoint ClashGroupInterceptAim(int x, int y, int randomB, int randomC);
ClashPoint ClashGroupInterceptBlast(int x, int y, int randomB, int randomC);
// A destroyed group's drift, 6 right and 1 down per frame from 8 frames after the hit h.
ClashPoint ClashGroupDrift(int frame, int hitFrame);

// Ships and submarines drift slowly toward the front; kind 22 stands still.
inline constexpr int CLASH_VESSEL_WIDTH = 360;
inline constexpr int CLASH_VESSEL_HEIGHT = 160;
int ClashVesselX(int kind, int frame, int totalFrames);
ClashPoint ClashShipAim(int x, int randomB);
// A landed shot's splash: tall against the underwater weapons (not on kind 22), else wide.
bool ClashShipTallSplash(int kind, int opponentEffectType);
ClashPoint ClashShipSplash(int x, int randomB, bool tall);
ClashPoint ClashSubmarineAim(int x, int randomB, int randomC);

// The submarine's own launch: which of its backgrounds shows at the phase time of its firing (0 its
// own, 1 and 2 the further ones); the troop is not drawn while a further one shows.
int ClashSubmarineLaunchBackground(int effectType, int phaseTime);
// Whether the opponent's effect type sends its weapon down at the submarine before its impacts.
bool ClashSubmarineIncomingEffect(int opponentEffectType);
inline constexpr int CLASH_SUBMARINE_INCOMING_FRAMES = 30;
// The incoming weapon at t: its top (from -40 toward 270, slowing every 5 frames) and its picture frame
// 0..7 by its height.
struct ClashIncomingWeapon {
    int y, frame;
};
ClashIncomingWeapon ClashSubmarineIncoming(int opponentEffectType, int t);

inline constexpr ClashPoint CLASH_EMPLACEMENT_PLACE = {60, 62};
ClashPoint ClashEmplacementAim(int randomB);
ClashPoint ClashEmplacementSplash(int randomB);

// A missile at t frames of its flight from its start (t < 0: still at the start).
inline constexpr int CLASH_MISSILE_SIZE = 18;
ClashPoint ClashMissileAt(int member, int t);
// An intercepted missile drifting from where it was at its hit h.
ClashPoint ClashMissileDrift(ClashPoint at, int frame, int hitFrame, int randomB, int randomC);

// The explosion sets: frame k of an explosion t frames old (-1 before it or once it has ended), and the
// cell size of its frames in the side's effect picture of the index.
enum ClashExplosionSet {
    CES_FIRST,
    CES_SECOND,
    CES_THIRD,
    CES_TALL_SPLASH,
    CES_WIDE,
    CES_LARGE_BLAST,
};
int ClashExplosionFrame(ClashExplosionSet set, int t);
void ClashExplosionCell(ClashExplosionSet set, int index, int& width, int& height);
