// One side's frame: hidden picture, or background, members, shots, hits and names.
#include "clash_view_paint.h"
#include "clash_view_effects.h"
#include "clash_view_fire.h"
#include "clash_view_formation.h"
#include "clash_view_ground.h"
#include "clash_view_rotor.h"
#include "clash_view_shots.h"
#include "clash_view_sound.h"
#include "clash_view_vessels.h"
#include <algorithm>
#include <cstring>

namespace {

// Paints one side of the film for one frame. ClashPaintSide picks the hidden picture or the scene,
// PaintScene hands the scene to the painter for the side's kind, and the overlays follow. The
// painters take places from the geometry functions, run Strike for incoming shots and Fire for
// outgoing ones. Painting also advances the fight: Strike lowers hit points and records hit frames
// in the film, and Fire and Strike mark sounds as played. Frames therefore have to be painted in
// rising order, as a later frame's fades and explosions count from what earlier ones recorded.
constexpr int FIRE_SOUNDED = 1;        // memberState bit: the member's firing sound played
constexpr int INCOMING_SOUNDED = 4;    // memberState bit: the shooter's incoming sound played
constexpr int LAUNCH_WARNED = 8;       // memberState bit: the member's launch warning played
constexpr int INCOMING_WARNED = 16;    // memberState bit of member 0: the incoming weapon's warning played
constexpr int FADE_FRAMES = 16;

// A member's rectangle on the surface together with the top left of its cell in the sheet. cellY
// and size default to 0, which lets PaintGroup fill in just the first five values.
struct Member {
    int x, y, width, height, cellX;
    int cellY = 0;
    int size = 0;
};

// A sheet without the row or cell asked for (the smaller sizes, a second row, rotor frames) shows its
// first cell, cut to the sheet.
Member ClipToSheet(Member member, const ClashViewSprite* troop)
{
    // A 160 pixel wide sheet asked for the cell at 160 with width 136 fails the test, as 296
    // exceeds 160, and shows 136 pixels from its left edge instead. Without a sheet the member is
    // returned unchanged, so its place can still be aimed at.
    if (troop && (troop->width < member.cellX + member.width || troop->PictureHeight() < member.cellY + member.height)) {
        member.cellX = member.cellY = 0;
        member.width = std::min(member.width, troop->width);
        member.height = std::min(member.height, troop->PictureHeight());
    }
    return member;
}

// A formation member's place, its cell clipped to the sheet.
Member FormationMember(const ClashViewSideRecord& side, const ClashViewSprite* troop, int index, int frame, bool wide,
                       bool opponentPrelude)
{
    const bool alive = side.alive[index] > 0;
    const int bobbing = ClashBobbing(frame, alive, side.memberFrame[index], side.randomB[index], side.randomC[index]);
    // The hit frame is passed on once the member is dead. A member that was hit but survived gets
    // -1 and so keeps its place in the formation instead of drifting.
    const int destroyed = !alive && side.memberFrame[index] >= 0 ? side.memberFrame[index] : -1;
    const ClashFormationPlace at = ClashFormationPlaceOf(side.kind, index, frame, wide, opponentPrelude, bobbing, destroyed);
    return ClipToSheet(Member{at.x, at.y, at.cellWidth, at.cellHeight, at.cellX, at.cellY, at.size}, troop);
}

// A ground member's place, its cell clipped to the sheet.
Member GroundMember(const ClashViewFilm& film, int side, const ClashViewSprite* troop, int index, int frame, int action)
{
    const ClashViewSideRecord& own = film.sides[side];
    // Whether the troop aims upward depends on the other side's background, since that is where
    // its target is.
    const bool aimsUp = ClashGroundAimsUp(own.kind, own.effectType, film.sides[1 - side].backgroundIndex);
    const ClashGroundPlace at = ClashGroundPlaceOf(own.kind, index, frame, action == CVA_PRELUDE, aimsUp,
                                                   side == 0 && own.effectType == 33, own.backgroundIndex);
    // The ground tables are laid out for the normal width, so half of the extra width centres them
    // on a wide surface. Formations need no such shift because they have wide tables of their own.
    const int shift = film.wide[side] ? (CLASH_WIDE_WIDTH - CLASH_WIDTH) / 2 : 0;
    return ClipToSheet(Member{shift + at.x, at.y, at.cellWidth, at.cellHeight, at.cellX, at.cellY, at.size}, troop);
}

// A helicopter's place, its rotor frame's cell clipped to the sheet.
Member RotorMember(const ClashViewFilm& film, int side, const ClashViewSprite* troop, int index, int frame)
{
    const ClashViewSideRecord& own = film.sides[side];
    const int hover = ClashRotorHover(frame, own.alive[index] > 0, own.memberFrame[index], own.randomB[index],
                                      own.randomC[index]);
    const ClashRotorPlace at = ClashRotorPlaceOf(index, frame, own.randomA[index], hover);
    const int shift = film.wide[side] ? (CLASH_WIDE_WIDTH - CLASH_WIDTH) / 2 : 0;
    return ClipToSheet(Member{shift + at.x, at.y, at.cellWidth, at.cellHeight, at.cellX, at.cellY, at.size}, troop);
}

// Copies a surface-sized part of the picture starting at column sx. With sx at a multiple of
// CLASH_WIDTH this selects one of several pictures stored side by side, as the sea does.
void CopyWhole(const ClashBitmap& picture, int sx, const ClashSurface& surface)
{
    CopyPicture(surface, picture.pixels.data(), picture.width, picture.height, sx, 0, surface.width, surface.height, 0, 0);
}

enum BackgroundMotion { BG_STILL, BG_SCROLLING, BG_SEA };

void DrawBackground(const ClashPaintContext& context, int side, int frame, const ClashSurface& surface,
                    BackgroundMotion motion, const ClashBitmap* background)
{
    if (!background) {
        FillRect(surface, 0, 0, surface.width, surface.height, 0);
        return;
    }
    const ClashViewSideRecord& own = context.film.sides[side];
    const int index = own.backgroundIndex;
    // Scrolling is asked for by the painter, but happens just for these two backgrounds and a
    // picture wide enough to fill a wide surface. Otherwise control falls through to the still
    // copy at the end.
    if (motion == BG_SCROLLING && (index == 59 || index == 60) && background->width >= CLASH_WIDE_WIDTH) {
        int step = context.film.wide[side] ? 5 : 20;
        int offset = (frame * step) % CLASH_WIDE_WIDTH;
        // The two sides read the picture in opposite directions. The outer modulo matters when
        // offset is 0: CLASH_WIDE_WIDTH - 0 would otherwise start the copy at CLASH_WIDE_WIDTH
        // instead of 0.
        int sx = side == 0 ? offset : (CLASH_WIDE_WIDTH - offset) % CLASH_WIDE_WIDTH;
        // The picture wraps: the part from sx, then the start again.
        int first = std::min(surface.width, background->width - sx);
        CopyPicture(surface, background->pixels.data(), background->width, background->height, sx, 0, first,
                    surface.height, 0, 0);
        if (first < surface.width)
            CopyPicture(surface, background->pixels.data(), background->width, background->height, 0, 0,
                        surface.width - first, surface.height, first, 0);
        return;
    }
    const bool sea = (index >= 53 && index <= 57) || index == 63;
    if (motion == BG_SEA && sea && background->width >= 3 * CLASH_WIDTH) {
        static const int frames[4] = {0, 1, 2, 1};
        // The pictures run 0, 1, 2, 1 with 12 frames for each, and the 12 * side term puts side 1
        // one step ahead for equal random values. With randomA[0] = 0, frame 30 gives 30 / 12 = 2
        // and picture 2 on side 0, but 42 / 12 = 3 and picture 1 on side 1.
        const int k = frames[(frame + own.randomA[0] % 15 + 12 * side) / 12 % 4];
        CopyWhole(*background, k * CLASH_WIDTH, surface);
        return;
    }
    CopyWhole(*background, 0, surface);
}

const ClashBitmap* SceneBackground(const ClashPaintContext& context, int side)
{
    // Entry 0 is the side's ordinary scene. PaintVessel also reaches for other entries when a
    // submarine's launch or an incoming weapon changes the scene.
    return context.cache.Background(context.slots[side].backgrounds[0]);
}

// Frame k of an explosion set t frames after its start, from the side's effect picture of the index.
void DrawExplosion(const ClashPaintContext& context, int side, ClashExplosionSet set, int index, int t, int x, int y,
                   const ClashSurface& surface)
{
    // Index 0 takes the first effect picture and other indexes the second. The blast's frames are
    // stacked downward in it, so frame k starts at row k * h, and a negative k draws nothing.
    const ClashViewSprite* blast = context.cache.Image(context.slots[side].effects[index ? 1 : 0]);
    const int k = ClashExplosionFrame(set, t);
    if (!blast || k < 0)
        return;
    int w = 0, h = 0;
    ClashExplosionCell(set, index, w, h);
    DrawSprite(surface, *blast, 0, k * h, w, h, x, y);
}

// The large blast of a destroyed submarine: ten copies around (x, y), each a little ahead of the last.
void DrawLargeBlast(const ClashPaintContext& context, int side, int t, int x, int y, const ClashSurface& surface)
{
    const ClashViewSideRecord& own = context.film.sides[side];
    // Copy i runs i + randomA[i] % 15 frames ahead: at t = 0, copy 3 with randomA 20 is already at
    // time 0 + 3 + 5 = 8. This staggering keeps the ten copies from showing the same frame
    // together.
    for (int i = 0; i < CLASH_MEMBERS; ++i)
        DrawExplosion(context, side, CES_LARGE_BLAST, 0, t + i + own.randomA[i] % 15, x + 2 * own.randomB[i] - 100,
                      y + own.randomC[i] - 50, surface);
}

// A shot's cells: the shooter's pictures, placed as sprites are, those marked flipped facing the other way.
void DrawShotCells(const ClashPaintContext& context, int shooter, const std::vector<ClashShotDraw>& draws,
                   const ClashSurface& surface)
{
    const ClashSideSlots& slots = context.slots[shooter];
    for (const ClashShotDraw& d : draws) {
        // A fill needs no picture, so it is handled before a cache entry is chosen.
        if (d.source == CSH_FILL) {
            FillRect(surface, d.x, d.y, d.w, d.h, d.colour);
            continue;
        }
        // The struck blast is the exception to using the shooter's slots: it comes from the other
        // side's first effect picture. A source not named here is taken as an index into further,
        // counted from CSH_FURTHER0.
        const int entry = d.source == CSH_WEAPON         ? slots.weapon
                          : d.source == CSH_TROOP        ? slots.troop
                          : d.source == CSH_STRUCK_BLAST ? context.slots[1 - shooter].effects[0]
                                                         : slots.further[d.source - CSH_FURTHER0];
        const ClashViewSprite* picture = context.cache.Image(entry);
        if (!picture)
            continue;
        if (d.flipped) {
            // Toggling the mirror flag would also move the cell to the opposite side, so its x is
            // reflected first. On a surface 400 wide, a 40 pixel cell meant for x = 100 is asked
            // for at 400 - 100 - 40 = 260, and the mirroring brings it back to 100. Both changes
            // have to stay together.
            ClashSurface other = surface;
            other.mirrored = !surface.mirrored;
            DrawSprite(other, *picture, d.sx, d.sy, d.w, d.h, surface.width - d.x - d.w, d.y, d.opacity);
        } else {
            DrawSprite(surface, *picture, d.sx, d.sy, d.w, d.h, d.x, d.y, d.opacity);
        }
    }
}

// The air missile: it flies off its origin faster and faster, its trail behind it.
void DrawAirMissile(const ClashPaintContext& context, int side, int t, ClashPoint origin, int size,
                    const ClashSurface& surface)
{
    const ClashViewSideRecord& own = context.film.sides[side];
    const ClashViewSprite* weapon = context.cache.Image(context.slots[side].weapon);
    const int s = std::clamp(size, 0, 3), scale = ClashFireScale(s);
    // Type 3 is dropped first: it falls 5/8 pixel a frame for eight frames, then flies.
    if (own.effectType == 3) {
        // While falling, the missile shows rows 1 to 4 of its sheet: (3 * 0 + 12) / 8 = 1 at t = 0
        // and 33 / 8 = 4 at t = 7.
        if (t <= 7) {
            if (weapon)
                DrawSprite(surface, *weapon, 60 * s, 16 * ((3 * t + 12) / 8), 60, 16, origin.x, origin.y + 5 * t / 8);
            return;
        }
        // The eight frames of falling end 5 * 8 / 8 = 5 pixels down. Adding that here and
        // restarting t at 0 joins the flight to the fall without a jump in place or distance.
        origin.y += 5;
        t -= 8;
    }
    const int d = ClashAirMissileDistance(t, context.film.wide[side]);
    // At this distance the missile and its trail are given up, which also bounds the work for
    // large t.
    if (d > 2 * CLASH_WIDE_WIDTH)
        return;
    if (const ClashViewSprite* trail = context.cache.Image(context.slots[side].further[0])) {
        // The trail grows with the distance flown, up to the 800 pixels of its picture, and is cut
        // from the picture's right end. On a normal surface at t = 10 the distance is 16 * 16 =
        // 256; a kind other than the helicopters' then gets 512 pixels, starting at column 288. At
        // t = 0 the length is 0 and no trail is drawn.
        const int length = std::min(own.kind == CLASH_ROTOR_KIND ? d : 2 * d, 800);
        if (length > 0 && trail->width >= 800)
            DrawSprite(surface, *trail, 800 - length, 0, length, 13, origin.x - d + (42 * scale + 50) / 100,
                       origin.y + (50 - scale) / 100, ClashTrailOpacity(t));
    }
    if (weapon)
        DrawSprite(surface, *weapon, 60 * s, 16 * (4 + t % 2), 60, 16, origin.x - d, origin.y);
}

// Guns and cannon: the muzzle flash at the origin, and a cannon's shell flying off.
void DrawGunFire(const ClashPaintContext& context, int side, int t, ClashPoint origin, int size,
                 const ClashSurface& surface)
{
    const int e = context.film.sides[side].effectType;
    const ClashViewSprite* weapon = context.cache.Image(context.slots[side].weapon);
    if (!weapon)
        return;
    // These effect types have a large flash in two sizes; the others in this function use the
    // small gun flash at the end.
    const bool cannon = e == 19 || e == 21 || e == 22 || e == 27 || e == 61 || e == 63;
    if (cannon) {
        // Eight flash pictures of two frames each make 16 frames. Size 0 uses the 64 x 50 column
        // at the left of the sheet and the other sizes share the 54 x 42 column beside it.
        // Subtracting half the width and height centres the flash on the origin.
        const int k = t / 2;
        const bool large = size == 0;
        const int w = large ? 64 : 54, h = large ? 50 : 42;
        if (k < 8)
            DrawSprite(surface, *weapon, large ? 0 : 64, k * h, w, h, origin.x - w / 2, origin.y - h / 2);
        // The shell moves 36.4 pixels a frame, computed in tenths to stay in whole numbers: at t =
        // 5 it is 364 * 5 / 10 = 182 pixels from the origin. It shows for 30 frames and so
        // outlasts the flash.
        if (e == 21 && t < 30)
            if (const ClashViewSprite* shell = context.cache.Image(context.slots[side].further[0]))
                DrawSprite(surface, *shell, 0, 0, 4, 4, origin.x - 364 * t / 10, origin.y);
        return;
    }
    // Gun fire: a 12 x 12 flash of two frames, every 2 frames for 16 (type 26: every 3 for 6).
    const int period = e == 26 ? 3 : 2, length = e == 26 ? 6 : 16;
    if (t < length)
        DrawSprite(surface, *weapon, 12 * std::clamp(size, 0, 3), 12 * (t / period % 2), 12, 12, origin.x - 6,
                   origin.y - 6);
}

// The shot leaving a member at (x, y) of the size, t frames after it fired.
void DrawShot(const ClashPaintContext& context, int side, int t, int x, int y, int size, const ClashSurface& surface)
{
    const ClashViewSideRecord& own = context.film.sides[side];
    const int e = own.effectType;
    // Callers subtract each shooter's delay before calling, so a negative t means the shot has not
    // left yet.
    if (t < 0)
        return;
    if (!ClashHasFireRenderer(e))
        return;
    const ClashPoint origin = ClashFireOrigin(e, own.effectX, own.effectY, context.film.sides[1 - side].backgroundIndex, x,
                                              y, size, ClashFireCorrected(e));
    // Effect types 1 to 3 and the gun and cannon types have their own painters above. The rest are
    // described as a list of cells by ClashFireDraws and drawn by the same function that draws
    // incoming shots.
    if (e >= 1 && e <= 3)
        DrawAirMissile(context, side, t, origin, size, surface);
    else if ((e >= 16 && e <= 27) || e == 61 || e == 63)
        DrawGunFire(context, side, t, origin, size, surface);
    else
        DrawShotCells(context, side,
                      ClashFireDraws({e, t, origin, size, context.film.wide[side], own.backgroundIndex}), surface);
}

void Sound(const ClashPaintContext& context, int side, int slot)
{
    // The callback is optional. Callers set their played flag before calling, so the flags advance
    // in the same way without sound.
    if (context.sound)
        context.sound(side, slot);
}

// The submarine weapons' launch warning: once per member, when the missile leaves the water.
bool LaunchWarns(int effectType, int t)
{
    // Testing with >= rather than for one exact frame means the warning still comes if that frame
    // was not painted. The repeat is prevented by the flag that Fire checks.
    return ((effectType == 74 || (effectType >= 78 && effectType <= 80)) && t >= 40) || (effectType == 75 && t >= 22);
}

// One member's shot: its firing sound once per phase at its first fire frame, the launch warning, and
// the shot itself when drawn is set.
void Fire(ClashPaintContext& context, int side, int shooter, int t, int phase, int x, int y, int size,
          const ClashSurface& surface, bool drawn = true)
{
    ClashViewSideRecord& own = context.film.sides[side];
    // This runs for each painted frame, so the phase is remembered to sound the shot once. Storing
    // phase + 1 makes phase 0 differ from a field that is still 0. The sound comes before the
    // drawing and does not depend on it, so a shot that draws nothing is still heard.
    if (t >= 0 && own.fireSoundPhase[shooter] != phase + 1) {
        own.fireSoundPhase[shooter] = phase + 1;
        own.memberState[shooter] |= FIRE_SOUNDED;
        Sound(context, side, CSS_FIRE);
    }
    // Unlike the firing sound, this flag is not tied to the phase and is not cleared here, so a
    // member that fires again in a later phase gives no second warning.
    if (LaunchWarns(own.effectType, t) && !(own.memberState[shooter] & LAUNCH_WARNED)) {
        own.memberState[shooter] |= LAUNCH_WARNED;
        Sound(context, side, CSS_WARNING);
    }
    if (drawn)
        DrawShot(context, side, t, x, y, size, surface);
}

// The opposing shots aimed at member i: each starts after its shooter's delay (and the extra delay),
// lands by the opponent's effect type once and only when it counts, and a miss flies on past. A landed
// shot lowers the member's hit points and is remembered in landedFrame.
template <typename Aim>
void Strike(ClashPaintContext& context, int side, int i, int size, int frame, int phaseTime, int extraDelay, Aim aimOf,
            const ClashSurface& surface)
{
    ClashViewSideRecord& own = context.film.sides[side];
    ClashViewSideRecord& opponent = context.film.sides[1 - side];
    // How a shot lands depends on the shooter's effect type and on the background of the side it
    // hits.
    const ClashImpact impact = ClashImpactOf(opponent.effectType, own.backgroundIndex);
    for (int j = 0; j < CLASH_MEMBERS; ++j) {
        if (opponent.target[j] != i)
            continue;
        const ClashPoint aim = aimOf(j);
        // The impact rule decides whether the shot has to cover the aim's height or its horizontal
        // distance before it counts as landed.
        const int travel = impact.rule == CIR_REACHES_Y ? aim.y : aim.x;
        // The delay spreads the shots over 30 frames. With phaseTime 40, randomA[j] = 47 and no
        // extra delay, the shot's own time is 40 - 17 = 23. Until t reaches 0 the incoming sound
        // is held back.
        const int t = phaseTime - own.randomA[j] % 30 - extraDelay;
        if (t >= 0 && !(opponent.memberState[j] & INCOMING_SOUNDED)) {
            opponent.memberState[j] |= INCOMING_SOUNDED;
            Sound(context, 1 - side, CSS_INCOMING);
        }
        // memberFlag[j] belongs to the shooter and marks its shot as used up. Without that test a
        // shot that has landed would take off hit points again in each later frame.
        if (!opponent.memberFlag[j] && ClashImpactLanded(impact, t, travel, opponent.fires[j] != 0)) {
            // The first landing is kept as frame + 1, so 0 can mean that nothing has landed: a hit
            // at frame 120 stores 121. DrawNames reads it from the opposite side to make the
            // shooter's names blink.
            if (own.criticalFrame == 0)
                own.criticalFrame = frame + 1;
            opponent.memberFlag[j] = 1;
            own.landedFrame[j] = frame;
            // Hit points and memberFrame change just while the member lives. A later shot at a
            // dead member is still recorded in landedFrame, but does not restart the member's
            // fade, drift or explosion. The subtraction can pass below 0, which is why death is
            // tested as <= 0.
            if (own.alive[i] > 0) {
                own.alive[i] -= opponent.fires[j];
                own.memberFrame[i] = frame;
            }
            Sound(context, side, CSS_HIT);
        }
        // The drawing comes after the landing test, so a shot that lands in this frame is already
        // passed as landed. The shooter's pictures are used, on the struck side's surface.
        DrawShotCells(context, 1 - side,
                      ClashImpactDraws({opponent.effectType, t, aim, size, own.backgroundIndex, surface.width,
                                        opponent.memberFlag[j] != 0}),
                      surface);
    }
}

struct Frame {
    int frame, phase, phaseTime, action;
};

Frame FrameOf(const ClashViewFilm& film, int side, int frame)
{
    const int phase = frame / CLASH_PHASE_FRAMES;
    // The script index is held at the last phase but phase itself is not. Past the end of the
    // script the last action goes on, with phaseTime starting again from 0 and a new phase number
    // for Fire.
    return {frame, phase, frame - phase * CLASH_PHASE_FRAMES, film.script[side][std::min(phase, CLASH_PHASES - 1)]};
}

// The opacity of a picture destroyed at its last hit h: fading over 16 frames.
int FadeOpacity(int alive, int hitFrame, int frame)
{
    // The value is 16 at the hit frame, 11 five frames later and 0 after 16 frames, then negative,
    // so callers draw while it is above 0. A member without a recorded hit stays fully opaque even
    // if it has no hit points.
    return alive <= 0 && hitFrame >= 0 ? FADE_FRAMES - (frame - hitFrame) : FADE_FRAMES;
}

// Formations, ground troops and helicopters: ten members, each with its own place, size and cell.
void PaintMembers(ClashPaintContext& context, int side, const Frame& at, const ClashSurface& surface)
{
    ClashViewFilm& film = context.film;
    ClashViewSideRecord& own = film.sides[side];
    const ClashViewSideRecord& opponent = film.sides[1 - side];
    const int frame = at.frame;
    const bool formation = IsFormationKind(own.kind);
    const ClashViewSprite* troop = context.cache.Image(context.slots[side].troop);
    DrawBackground(context, side, frame, surface, formation ? BG_SCROLLING : BG_STILL,
                   SceneBackground(context, side));
    // The blinding shot's attacker has left once its window is white.
    if (formation && side == 0 && own.effectType == 33 && frame > 74)
        return;
    // The first phase of the opponent's script is tested, not the current one, so the 75 frame
    // offset holds for the whole film and the members do not jump when the prelude ends.
    const bool opponentPrelude = film.script[1 - side][0] == CVA_PRELUDE;
    for (int n = 0; n < CLASH_MEMBERS; ++n) {
        // A formation is drawn from its back row forward.
        const int i = formation ? CLASH_MEMBERS - 1 - n : n;
        if (!own.present[i])
            continue;
        // The place is worked out before Strike runs, so a member killed in this frame is still
        // where it was when the shot reached it.
        const Member place = formation ? FormationMember(own, troop, i, frame, film.wide[side], opponentPrelude)
                             : IsGroundKind(own.kind) ? GroundMember(film, side, troop, i, frame, at.action)
                                                      : RotorMember(film, side, troop, i, frame);
        // Strike has to come before the opacity and the explosion, which read the hit points and
        // the hit frame it may have just changed. All shots at one member share its centre as
        // their aim.
        if (at.action == CVA_STRUCK && opponent.effectType != 0) {
            const ClashPoint centre{place.x + place.width / 2, place.y + place.height / 2};
            Strike(context, side, i, std::min(place.size, 3), frame, at.phaseTime, 0, [&](int) { return centre; }, surface);
        }
        const int opacity = FadeOpacity(own.alive[i], own.memberFrame[i], frame);
        if (troop && opacity > 0)
            DrawSprite(surface, *troop, place.cellX, place.cellY, place.width, place.height, place.x, place.y, opacity);
        // Survivors show an explosion too, since the test looks at the hit frame and not at the
        // hit points.
        if (own.memberFrame[i] >= 0) {
            int dx = 0, dy = 0;
            if (formation)
                ClashFormationExplosionOffset(place.size, dx, dy);
            else if (own.kind == CLASH_ROTOR_KIND)
                ClashRotorExplosionOffset(place.size, dx, dy);
            else
                ClashGroundExplosionOffset(own.kind, place.size, dx, dy);
            const ClashExplosionSet set = formation ? CES_FIRST : own.kind == CLASH_ROTOR_KIND ? CES_SECOND : CES_THIRD;
            // The index picks the large or small blast. Formation sizes 0 to 2 give 0 and size 3
            // gives 1; helicopter sizes 0 and 1 give 0, and 2 and 3 give 1; ground sizes are
            // already 0 or 1.
            const int index = formation ? place.size / 3 : own.kind == CLASH_ROTOR_KIND ? place.size / 2 : place.size;
            DrawExplosion(context, side, set, index, frame - own.memberFrame[i], place.x + dx, place.y + dy, surface);
        }
        // A member killed by Strike earlier in this frame no longer fires. Before its delay has
        // passed t is negative, and Fire then neither sounds nor draws.
        if (at.action == CVA_FIRE && own.effectType != 0 && own.alive[i] > 0)
            Fire(context, side, i, at.phaseTime - own.randomA[i] % 30, at.phase, place.x, place.y, place.size, surface);
    }
}

// The group of aircraft: one picture for the whole group, ten shots from around its nose.
void PaintGroup(ClashPaintContext& context, int side, const Frame& at, const ClashSurface& surface)
{
    ClashViewFilm& film = context.film;
    ClashViewSideRecord& own = film.sides[side];
    const ClashViewSideRecord& opponent = film.sides[1 - side];
    const int frame = at.frame;
    DrawBackground(context, side, frame, surface, BG_SCROLLING, SceneBackground(context, side));
    const bool fliesOut = own.effectType == 83;
    // With effect type 83 the group is seen just while it fires. In its other phases the
    // background alone is painted, and no incoming shot is handled.
    if (!own.present[0] || (fliesOut && at.action != CVA_FIRE))
        return;
    // This is read before Strike, so in the frame of the fatal hit the group has not begun to
    // drift and can still fire. The fade below reads the fresh value, which makes no visible
    // difference yet, as it starts at full opacity.
    const bool alive = own.alive[0] > 0;
    const int g = film.script[1 - side][0] == CVA_PRELUDE ? frame - 75 : frame;
    int x = fliesOut ? ClashGroupFlyOutX(at.phaseTime) : ClashGroupX(g, film.wide[side]);
    int y = 75 + ClashBobbing(frame, alive, own.memberFrame[0], own.randomB[0], own.randomC[0]);
    const bool intercepted = own.kind == 8 && opponent.effectType == 82;
    // An intercepted group is tested in each phase, whatever its action is. Otherwise it takes
    // shots just while it is struck.
    if (intercepted || (at.action == CVA_STRUCK && opponent.effectType != 0))
        Strike(context, side, 0, 0, frame, at.phaseTime, 0,
               [&](int j) {
                   // The random values scatter the ten aims over the group.
                   // ClashGroupInterceptBlast gets the same values for the same j, which ties each
                   // blast to its own shot.
                   return intercepted ? ClashGroupInterceptAim(x, y, own.randomB[j], own.randomC[j])
                                      : ClashGroupAim(x, y, own.randomB[j], own.randomC[j]);
               },
               surface);
    const ClashPoint drift = alive ? ClashPoint{0, 0} : ClashGroupDrift(frame, own.memberFrame[0]);
    const ClashViewSprite* troop = context.cache.Image(context.slots[side].troop);
    const Member picture = ClipToSheet({x + drift.x, y + drift.y, CLASH_GROUP_WIDTH, CLASH_GROUP_HEIGHT, 0}, troop);
    const int opacity = FadeOpacity(own.alive[0], own.memberFrame[0], frame);
    if (troop && opacity > 0)
        DrawSprite(surface, *troop, 0, 0, picture.width, picture.height, picture.x, picture.y, opacity);
    // An interception shows one explosion for each shot that landed, timed by landedFrame. The
    // ordinary case shows a single one, timed by the last hit the living group took.
    if (intercepted) {
        for (int j = 0; j < CLASH_MEMBERS; ++j)
            if (own.landedFrame[j] >= 0) {
                const ClashPoint blast = ClashGroupInterceptBlast(x, y, own.randomB[j], own.randomC[j]);
                DrawExplosion(context, side, CES_FIRST, 0, frame - own.landedFrame[j], blast.x + drift.x, blast.y + drift.y,
                              surface);
            }
    } else if (own.memberFrame[0] >= 0) {
        DrawExplosion(context, side, CES_FIRST, 0, frame - own.memberFrame[0], x + 105 + drift.x, y + drift.y, surface);
    }
    // Ten shooters fire from the one picture. Each j has its own origin, delay and sound flag,
    // although the group's life is kept in entry 0 alone.
    if (at.action == CVA_FIRE && own.effectType != 0 && alive)
        for (int j = 0; j < CLASH_MEMBERS; ++j) {
            const ClashPoint from = ClashGroupShotOrigin(x, y, own.effectType, own.randomB[j], own.randomC[j]);
            Fire(context, side, j, at.phaseTime - own.randomA[j] % 30, at.phase, from.x, from.y, 0, surface);
        }
}

// Ships, submarines and emplacements: one picture that fires one effect at the phase's start and
// shows a splash or blast for every shot that lands.
void PaintVessel(ClashPaintContext& context, int side, const Frame& at, const ClashSurface& surface)
{
    ClashViewFilm& film = context.film;
    ClashViewSideRecord& own = film.sides[side];
    ClashViewSideRecord& opponent = film.sides[1 - side];
    const int frame = at.frame;
    const bool ship = IsShipKind(own.kind), submarine = IsSubmarineKind(own.kind);
    const int x = ship || submarine ? ClashVesselX(own.kind, frame, film.totalFrames) : CLASH_EMPLACEMENT_PLACE.x;
    const int y = ship ? 100 : submarine ? 80 : CLASH_EMPLACEMENT_PLACE.y;

    // The background, or the scene of the submarine's own launch, or of the weapon coming down at it.
    int shown = 0;
    if (submarine && at.action == CVA_FIRE)
        shown = ClashSubmarineLaunchBackground(own.effectType, at.phaseTime);
    const bool incoming = submarine && ClashSubmarineIncomingEffect(opponent.effectType) &&
                          (at.action == CVA_STRUCK || at.action == CVA_FOLLOWUP);
    const ClashBitmap* background = context.cache.Background(context.slots[side].backgrounds[shown]);
    // For the first part of the phase the struck submarine's view shows the shooter's second
    // background, where the weapon is seen coming down.
    if (incoming && at.phaseTime < CLASH_SUBMARINE_INCOMING_FRAMES)
        background = context.cache.Background(context.slots[1 - side].backgrounds[1]);
    DrawBackground(context, side, frame, surface, ship ? BG_SEA : BG_STILL, background);
    // The 16 extra frames are for the burst, which plays eight 28 x 28 pictures of two frames each
    // once the ordinary background is back.
    if (incoming && at.phaseTime < CLASH_SUBMARINE_INCOMING_FRAMES + 16) {
        // The warning is the shooter's sound, but its flag is kept in the struck side's member 0,
        // because the scene is painted from here.
        if (!(own.memberState[0] & INCOMING_WARNED)) {
            own.memberState[0] |= INCOMING_WARNED;
            Sound(context, 1 - side, CSS_WARNING);
        }
        const ClashSideSlots& theirs = context.slots[1 - side];
        if (at.phaseTime < CLASH_SUBMARINE_INCOMING_FRAMES) {
            const ClashIncomingWeapon weapon = ClashSubmarineIncoming(opponent.effectType, at.phaseTime);
            if (const ClashViewSprite* picture = context.cache.Image(theirs.further[2])) {
                // The weapon's sheet holds eight pictures stacked downward, so the height of one
                // follows from the sheet.
                const int h = picture->PictureHeight() / 8;
                DrawSprite(surface, *picture, 0, weapon.frame * h, 40, h, 220, weapon.y);
            }
        } else if (const ClashViewSprite* burst = context.cache.Image(theirs.further[3])) {
            const int k = (at.phaseTime - CLASH_SUBMARINE_INCOMING_FRAMES) / 2;
            DrawSprite(surface, *burst, 0, k * 28, 28, 28, 229, 252);
        }
    }
    if (!own.present[0])
        return;
    // While the launch's further background shows, the troop is under it and only its shot is drawn.
    if (shown > 0) {
        if (own.alive[0] > 0)
            Fire(context, side, 0, at.phaseTime, at.phase, x, y, 0, surface);
        return;
    }
    // With an incoming scene the shots are delayed by its length. Their time reaches 0 when the
    // scene ends at the earliest, so nothing lands while the weapon is still on its way down.
    if (at.action == CVA_STRUCK && opponent.effectType != 0)
        Strike(context, side, 0, 0, frame, at.phaseTime, incoming ? CLASH_SUBMARINE_INCOMING_FRAMES : 0,
               [&](int j) {
                   return ship        ? ClashShipAim(x, own.randomB[j])
                          : submarine ? ClashSubmarineAim(x, opponent.randomB[j], opponent.randomC[j])
                                      : ClashEmplacementAim(own.randomB[j]);
               },
               surface);
    const ClashViewSprite* troop = context.cache.Image(context.slots[side].troop);
    // Effect type 63 uses the second row of the sheet. If the sheet has no such row, ClipToSheet
    // falls back to the first.
    const int cellY = submarine && own.effectType == 63 ? CLASH_VESSEL_HEIGHT : 0;
    const Member picture = ClipToSheet({x, y, CLASH_VESSEL_WIDTH, CLASH_VESSEL_HEIGHT, 0, cellY}, troop);
    const int opacity = FadeOpacity(own.alive[0], own.memberFrame[0], frame);
    if (troop && opacity > 0) {
        // Kind 23 is stored facing the other way: on the attacker's side it is placed mirrored but drawn as stored.
        if (own.kind == 23 && surface.mirrored) {
            // Reflecting x by hand puts the picture where the mirrored surface would have put it,
            // while the cleared flag leaves its pixels unreversed.
            ClashSurface plain = surface;
            plain.mirrored = false;
            DrawSprite(plain, *troop, picture.cellX, picture.cellY, picture.width, picture.height,
                       surface.width - picture.x - picture.width, picture.y, opacity);
        } else {
            DrawSprite(surface, *troop, picture.cellX, picture.cellY, picture.width, picture.height, picture.x, picture.y,
                       opacity);
        }
    }
    if (submarine) {
        // A submarine shows no blast for single hits. The large one starts at the hit that
        // destroyed it.
        if (own.alive[0] <= 0 && own.memberFrame[0] >= 0)
            DrawLargeBlast(context, side, frame - own.memberFrame[0], x + 112, 180, surface);
    } else {
        const bool tall = ship && ClashShipTallSplash(own.kind, opponent.effectType);
        for (int j = 0; j < CLASH_MEMBERS; ++j) {
            if (own.landedFrame[j] < 0)
                continue;
            // randomB[j] was also used for the shot's aim, so the splash belongs to that shot. A
            // ship's splash is computed from the current x and so moves along with the ship.
            const ClashPoint splash = ship ? ClashShipSplash(x, own.randomB[j], tall) : ClashEmplacementSplash(own.randomB[j]);
            DrawExplosion(context, side, tall ? CES_TALL_SPLASH : CES_WIDE, 0, frame - own.landedFrame[j], splash.x,
                          splash.y, surface);
        }
    }
    // The vessel fires as one shooter, member 0, with no random delay. Drawing the shot last puts
    // it over the picture and the splashes.
    if (at.action == CVA_FIRE && own.effectType != 0 && own.alive[0] > 0)
        Fire(context, side, 0, at.phaseTime, at.phase, x, y, 0, surface);
}

// Ten cruise missiles: each flies its diagonal when firing, comes in along it when struck and, when
// intercepted, drifts away fading with its explosion.
void PaintMissiles(ClashPaintContext& context, int side, const Frame& at, const ClashSurface& surface)
{
    ClashViewFilm& film = context.film;
    ClashViewSideRecord& own = film.sides[side];
    const ClashViewSideRecord& opponent = film.sides[1 - side];
    const int frame = at.frame;
    DrawBackground(context, side, frame, surface, BG_SCROLLING, SceneBackground(context, side));
    const ClashViewSprite* troop = context.cache.Image(context.slots[side].troop);
    const bool flying = at.action == CVA_FIRE || at.action == CVA_STRUCK;
    for (int i = 0; i < CLASH_MEMBERS; ++i) {
        if (!own.present[i])
            continue;
        const int delay = own.randomA[i] % 30;
        // Outside the firing and struck phases the time is fixed at -1. During them it is also
        // negative until the missile's own delay has passed.
        ClashPoint place = ClashMissileAt(i, flying ? at.phaseTime - delay : -1);
        if (at.action == CVA_STRUCK && opponent.effectType != 0) {
            const ClashPoint centre{place.x + CLASH_MISSILE_SIZE / 2, place.y + CLASH_MISSILE_SIZE / 2};
            Strike(context, side, i, 0, frame, at.phaseTime, 0, [&](int) { return centre; }, surface);
        }
        const int hit = own.memberFrame[i];
        if (own.alive[i] <= 0 && hit >= 0) {
            const int hitPhase = hit / CLASH_PHASE_FRAMES;
            // The place of the hit is computed again from the hit frame, reduced to the time
            // within the phase it fell in. The drift therefore starts from the same point even
            // after the film has moved on to another phase.
            const ClashPoint from = ClashMissileAt(i, hit - hitPhase * CLASH_PHASE_FRAMES - delay);
            place = ClashMissileDrift(from, frame, hit, own.randomB[i], own.randomC[i]);
            DrawExplosion(context, side, CES_FIRST, 0, frame - hit, place.x - 61, place.y - 71, surface);
        }
        const int opacity = FadeOpacity(own.alive[i], hit, frame);
        if (troop && opacity > 0)
            DrawSprite(surface, *troop, 0, 0, CLASH_MISSILE_SIZE, CLASH_MISSILE_SIZE, place.x, place.y, opacity);
        // The last argument is false because the missile drawn above is itself the shot. Fire is
        // called here for its sounds.
        if (at.action == CVA_FIRE && own.effectType != 0 && own.alive[i] > 0)
            Fire(context, side, i, at.phaseTime - delay, at.phase, place.x, place.y, 0, surface, false);
    }
}

void PaintScene(ClashPaintContext& context, int side, int frame, const ClashSurface& surface)
{
    const int kind = context.film.sides[side].kind;
    // The frame is split into phase, phase time and action once, so the painters agree on them.
    const Frame at = FrameOf(context.film, side, frame);
    if (IsFormationKind(kind) || IsGroundKind(kind) || kind == CLASH_ROTOR_KIND)
        PaintMembers(context, side, at, surface);
    else if (IsGroupKind(kind))
        PaintGroup(context, side, at, surface);
    else if (IsShipKind(kind) || IsSubmarineKind(kind) || IsEmplacementKind(kind))
        PaintVessel(context, side, at, surface);
    else if (kind == CLASH_MISSILE_KIND)
        PaintMissiles(context, side, at, surface);
    else
        // Kinds without a painter show their background only.
        DrawBackground(context, side, frame, surface, BG_STILL, SceneBackground(context, side));
}

void DrawText(HDC dc, int x, int y, const char* text)
{
    // The length is capped at 32, so a name that fills 32 bytes without a terminating zero is
    // still read within bounds.
    TextOutA(dc, x, y, text, static_cast<int>(strnlen(text, 32)));
}

void DrawNames(ClashPaintContext& context, int side, int frame, const ClashSurface& surface, HDC dc)
{
    const ClashViewSideRecord& own = context.film.sides[side];
    int x0 = context.film.wide[side] ? 190 : 0;
    // Without a device context the text is skipped, but the icon below is still copied, as it goes
    // directly to the surface.
    if (dc) {
        // GDI may queue its drawing. Flushing before and after the text keeps it in order with the
        // code that writes pixels directly.
        GdiFlush();
        // The grey copies one and two pixels down and to the right form a shadow. They have to be
        // drawn before the coloured text, which goes on top at 150.
        SetTextColor(dc, RGB(16 * 8, 16 * 8, 16 * 8));
        DrawText(dc, x0 + 151, 257, own.weaponName);
        DrawText(dc, x0 + 151, 26, own.troopName);
        DrawText(dc, x0 + 152, 258, own.weaponName);
        DrawText(dc, x0 + 152, 27, own.troopName);
        // The opponent's criticalFrame is set when a shot lands on the opponent, so it is the
        // names of the side that scored the hit that blink.
        bool red = ClashNamesBlinkRed(context.film.sides[1 - side].criticalFrame, frame);
        SetTextColor(dc, red ? RGB(255, 0, 0) : RGB(255, 255, 255));
        DrawText(dc, x0 + 150, 256, own.weaponName);
        DrawText(dc, x0 + 150, 25, own.troopName);
        GdiFlush();
    }
    const ClashBitmap& category = context.cache.Category();
    // The icon sheet is a grid of 16 x 16 cells, with the weapon type as column and the country as
    // row. A negative value for either means no icon.
    if (!category.Empty() && own.weaponType >= 0 && own.country >= 0)
        CopyPicture(surface, category.pixels.data(), category.width, category.height, own.weaponType * 16,
                    own.country * 16, 16, 16, x0 + 130, 26);
}

} // namespace

int ClashWhiteningPercent(int f)
{
    if (f < 19)
        return 0;
    // The rise runs from 1 at frame 19 to 5600 / 57 = 98 at frame 74. The fall starts from 100 at
    // frame 75 and reaches 0 at frame 132, where the maximum holds it.
    if (f <= 74)
        return (f - 18) * 100 / 57;
    return std::max(0, 100 + (75 - f) * 100 / 57);
}

int ClashDivingGrey(int t)
{
    if (t < 39)
        return 0;
    // The flash rises from 31 / 12 = 2 at t = 39 to 341 / 12 = 28 at t = 49, peaks at 31 at t = 50
    // and is back to 0 at t = 74.
    if (t < 50)
        return std::min(31, (t - 38) * 31 / 12);
    return std::max(0, 31 - (t - 50) * 31 / 24);
}

bool ClashNamesBlinkRed(int c, int frame)
{
    if (c <= 0 || frame < c)
        return false;
    // The names are red for two frames and white for two, over 32 frames. With c = 121, frames 121
    // and 122 are red, 123 and 124 white, and the last red pair is 149 and 150.
    int k = (frame - c) / 2;
    return k < 16 && k % 2 == 0;
}

void ClashPaintSide(ClashPaintContext& context, int side, int frame, const ClashSurface& surface, HDC dc)
{
    // Text queued by an earlier call has to reach the bitmap before its pixels are overwritten
    // here.
    if (dc)
        GdiFlush();
    int phase = std::min(frame / CLASH_PHASE_FRAMES, CLASH_PHASES - 1);
    // A hidden side returns before the scene is painted, so in these frames it takes no hits,
    // sounds no shots and shows no names.
    if (context.film.script[side][phase] == CVA_HIDDEN) {
        const ClashBitmap& hidden = context.slots[side].hidden;
        if (!hidden.Empty())
            CopyPicture(surface, hidden.pixels.data(), hidden.width, hidden.height, 0, 0, CLASH_WIDTH, CLASH_HEIGHT, 0, 0);
        else
            FillRect(surface, 0, 0, surface.width, surface.height, 0);
        return;
    }
    // Backgrounds, names and icons are placed unmirrored; the scene's members are mirrored.
    ClashSurface plain = surface;
    plain.mirrored = false;
    PaintScene(context, side, frame, surface);
    const ClashViewSideRecord& own = context.film.sides[side];
    const ClashViewSideRecord& opponent = context.film.sides[1 - side];
    // The whitening comes after the scene and before the names, so the names stay at full strength
    // on the white picture.
    if (side == 0 && own.effectType == 33)
        if (int percent = ClashWhiteningPercent(frame))
            WhitenSurface(plain, percent);
    DrawNames(context, side, frame, plain, dc);
    // The diving attack: the opponent's aircraft swoops in across the struck side, then a flash.
    if (opponent.effectType == 83 && context.film.script[side][phase] == CVA_STRUCK) {
        int t = frame - phase * CLASH_PHASE_FRAMES;
        if (const ClashViewSprite* diver = context.cache.Image(context.slots[1 - side].weapon)) {
            // The flag is set whichever side is painted, so the diver faces and moves the same way
            // on both.
            ClashSurface flipped = surface;
            flipped.mirrored = true;
            // The path starts at (-404, -149), fully outside the surface, and is at (-12, 113) at
            // t = 34. At t = 35 the formula would give (0, 121), which is where the picture then
            // rests until t = 49.
            if (t <= 34)
                DrawSprite(flipped, *diver, 0, 0, 404, 149, t * 404 / 35 - 404, t * 270 / 35 - 149);
            else if (t < 50)
                DrawSprite(flipped, *diver, 0, 0, 404, 149, 0, 121);
        }
        if (int grey = ClashDivingGrey(t)) {
            // The copy narrows the area to the normal width, so on a wide surface the flash does
            // not reach the rest. It comes last and brightens the diver and the names too.
            ClashSurface scene = plain;
            scene.width = std::min(scene.width, CLASH_WIDTH);
            BrightenSurface(scene, grey);
        }
    }
}
