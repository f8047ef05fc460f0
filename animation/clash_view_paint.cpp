// One side's frame: hidden picture, or background, members, shots, hits and names.
#include "clash_view_paint.h"
#include "clash_view_effects.h"
#include "clash_view_formation.h"
#include "clash_view_ground.h"
#include "clash_view_rotor.h"
#include "clash_view_sound.h"
#include <algorithm>
#include <cstring>

namespace {

// Member places of the shared painter (x, y of members 0..9, back rows higher and smaller).
const int memberPlaces[CLASH_MEMBERS][2] = {{16, 186}, {320, 186}, {176, 180}, {304, 168}, {48, 162},
                                            {184, 152}, {330, 138}, {24, 135}, {136, 127}, {280, 120}};
const int memberSizes[CLASH_MEMBERS] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1};
// The first two cells of a sheet: the troop at 100 and 85 percent.
const int cellWidths[2] = {160, 136};
const int cellHeights[2] = {80, 68};
constexpr int INCOMING_SOUNDED = 4;   // memberState bit: the shooter's incoming sound played
constexpr int FADE_FRAMES = 16;

struct Member {
    int x, y, width, height, cellX;
    int cellY = 0;
    int size = 0;
};

Member PlaceOf(const ClashViewSideRecord& side, const ClashViewSprite* troop, int index, bool wide)
{
    int shift = wide ? (CLASH_WIDE_WIDTH - CLASH_WIDTH) / 2 : 0;
    if (IsCountedKind(side.kind)) {
        int w = troop ? std::min(troop->width, 360) : 160;
        int h = troop ? std::min(troop->PictureHeight(), 160) : 80;
        return {shift + 70, 100, w, h, 0};
    }
    int size = memberSizes[index];
    int w = cellWidths[size], h = cellHeights[size];
    int cellX = size == 0 ? 0 : cellWidths[0];
    if (troop && troop->width < cellWidths[0] + cellWidths[1]) {
        // A sheet without the smaller cell: the first cell for every size.
        cellX = 0;
        w = std::min(w, troop->width);
    }
    if (troop)
        h = std::min(h, troop->PictureHeight());
    return {shift + memberPlaces[index][0], memberPlaces[index][1], w, h, cellX};
}

// A sheet without the row or cell asked for (the smaller sizes, a second row, rotor frames) shows its
// first cell, cut to the sheet.
Member ClipToSheet(Member member, const ClashViewSprite* troop)
{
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
    const int destroyed = !alive && side.memberFrame[index] >= 0 ? side.memberFrame[index] : -1;
    const ClashFormationPlace at = ClashFormationPlaceOf(side.kind, index, frame, wide, opponentPrelude, bobbing, destroyed);
    return ClipToSheet(Member{at.x, at.y, at.cellWidth, at.cellHeight, at.cellX, at.cellY, at.size}, troop);
}

// A ground member's place, its cell clipped to the sheet.
Member GroundMember(const ClashViewFilm& film, int side, const ClashViewSprite* troop, int index, int frame, int action)
{
    const ClashViewSideRecord& own = film.sides[side];
    const bool aimsUp = ClashGroundAimsUp(own.kind, own.effectType, film.sides[1 - side].backgroundIndex);
    const ClashGroundPlace at = ClashGroundPlaceOf(own.kind, index, frame, action == CVA_PRELUDE, aimsUp,
                                                   side == 0 && own.effectType == 33, own.backgroundIndex);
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

void DrawBackground(const ClashPaintContext& context, int side, int frame, const ClashSurface& surface)
{
    const ClashBitmap* background = context.cache.Background(context.slots[side].backgrounds[0]);
    if (!background) {
        FillRect(surface, 0, 0, surface.width, surface.height, 0);
        return;
    }
    int index = context.film.sides[side].backgroundIndex;
    int sx = 0;
    if ((index == 59 || index == 60) && background->width >= CLASH_WIDE_WIDTH) {
        int step = context.film.wide[side] ? 5 : 20;
        int offset = (frame * step) % CLASH_WIDE_WIDTH;
        sx = side == 0 ? offset : (CLASH_WIDE_WIDTH - offset) % CLASH_WIDE_WIDTH;
        // The picture wraps: the part from sx, then the start again.
        int first = std::min(surface.width, background->width - sx);
        CopyPicture(surface, background->pixels.data(), background->width, background->height, sx, 0, first,
                    surface.height, 0, 0);
        if (first < surface.width)
            CopyPicture(surface, background->pixels.data(), background->width, background->height, 0, 0,
                        surface.width - first, surface.height, first, 0);
        return;
    }
    CopyPicture(surface, background->pixels.data(), background->width, background->height, 0, 0, surface.width,
                surface.height, 0, 0);
}

// The 8-frame explosion of a destroyed member, stacked downward in the effect picture.
void DrawExplosion(const ClashPaintContext& context, int side, int t, int x, int y, const ClashSurface& surface)
{
    const ClashViewSprite* blast = context.cache.Image(context.slots[side].effects[0]);
    int k = t / 3;
    if (!blast || k < 0 || k >= 8)
        return;
    int h = blast->PictureHeight() / 8;
    DrawSprite(surface, *blast, 0, k * h, blast->width, h, x, y);
}

void DrawShot(const ClashPaintContext& context, int side, int t, const Member& place, const ClashSurface& surface)
{
    if (t < 0 || t >= FADE_FRAMES)
        return;
    const ClashViewSprite* weapon = context.cache.Image(context.slots[side].weapon);
    // The flash leaves the member's front (toward the opponent, on the left before mirroring).
    int x = place.x - 12 - t * 6, y = place.y + place.height / 3;
    if (weapon) {
        int w = std::min(weapon->width, 60), h = std::min(weapon->PictureHeight(), 16);
        DrawSprite(surface, *weapon, 0, 0, w, h, x, y);
    } else {
        FillRect(surface, x, y, 12, 4, Rgb555(31, 28, 8));
    }
}

// A flying impact on its way: a shell or missile from the front edge, or something falling from the top.
void DrawIncoming(const ClashImpact& impact, int travel, int aimX, int aimY, const ClashSurface& surface)
{
    if (travel <= 0)
        return;
    if (impact.rule == CIR_PASSES)
        FillRect(surface, travel - 10, aimY - 1, 10, 3, Rgb555(31, 24, 6));
    else if (impact.rule == CIR_REACHES_Y)
        FillRect(surface, aimX - 2, travel - 8, 4, 8, Rgb555(20, 20, 20));
}

void PaintScene(ClashPaintContext& context, int side, int frame, const ClashSurface& surface)
{
    ClashViewFilm& film = context.film;
    ClashViewSideRecord& own = film.sides[side];
    ClashViewSideRecord& opponent = film.sides[1 - side];
    int phase = frame / CLASH_PHASE_FRAMES;
    int phaseTime = frame - phase * CLASH_PHASE_FRAMES;
    int action = film.script[side][std::min(phase, CLASH_PHASES - 1)];
    DrawBackground(context, side, frame, surface);
    if (own.kind > CLASH_LAST_KIND)
        return;
    const ClashViewSprite* troop = context.cache.Image(context.slots[side].troop);
    bool counted = IsCountedKind(own.kind);
    int members = counted ? 1 : CLASH_MEMBERS;
    const bool formation = IsFormationKind(own.kind);
    // The blinding shot's attacker has left once its window is white.
    if (formation && side == 0 && own.effectType == 33 && frame > 74)
        members = 0;
    const bool opponentPrelude = film.script[1 - side][0] == CVA_PRELUDE;
    for (int n = 0; n < members; ++n) {
        // A formation is drawn from its back row forward.
        const int i = formation ? CLASH_MEMBERS - 1 - n : n;
        if (!own.present[i])
            continue;
        Member place = formation               ? FormationMember(own, troop, i, frame, film.wide[side], opponentPrelude)
                       : IsGroundKind(own.kind) ? GroundMember(film, side, troop, i, frame, action)
                       : own.kind == CLASH_ROTOR_KIND ? RotorMember(film, side, troop, i, frame)
                                                : PlaceOf(own, troop, i, film.wide[side]);
        // Hits: every opposing shooter aimed at this member starts after its delay; its impact lands by
        // the opponent's effect type, once, and only when the shot counts. A miss flies on past.
        if (action == CVA_STRUCK && opponent.effectType != 0) {
            const ClashImpact impact = ClashImpactOf(opponent.effectType, own.backgroundIndex);
            const int aimX = place.x + place.width / 2, aimY = place.y + place.height / 2;
            const int travel = impact.rule == CIR_REACHES_Y ? aimY : aimX;
            for (int j = 0; j < CLASH_MEMBERS; ++j) {
                if (opponent.target[j] != i)
                    continue;
                int t = phaseTime - own.randomA[j] % 30;
                if (t >= 0 && !(opponent.memberState[j] & INCOMING_SOUNDED)) {
                    opponent.memberState[j] |= INCOMING_SOUNDED;
                    if (context.sound)
                        context.sound(1 - side, CSS_INCOMING);
                }
                if (!opponent.memberFlag[j] && ClashImpactLanded(impact, t, travel, opponent.fires[j] != 0)) {
                    if (own.criticalFrame == 0)
                        own.criticalFrame = frame + 1;
                    opponent.memberFlag[j] = 1;
                    if (context.sound)
                        context.sound(side, CSS_HIT);
                    if (own.alive[i] > 0) {
                        own.alive[i] -= opponent.fires[j];
                        own.memberFrame[i] = frame;
                    }
                }
                if (!opponent.memberFlag[j])
                    DrawIncoming(impact, ClashImpactTravel(impact, t), aimX, aimY, surface);
            }
        }
        int opacity = 16;
        bool destroyed = own.alive[i] <= 0 && own.memberFrame[i] >= 0;
        if (destroyed)
            opacity = FADE_FRAMES - (frame - own.memberFrame[i]);
        if (troop && opacity > 0)
            DrawSprite(surface, *troop, place.cellX, place.cellY, place.width, place.height, place.x, place.y, opacity);
        else if (!troop && opacity > 0)
            FillRect(surface, place.x + place.width / 4, place.y + place.height / 2, place.width / 2, place.height / 3,
                     Rgb555(12, 14, 10));
        if (destroyed && (formation || IsGroundKind(own.kind) || own.kind == CLASH_ROTOR_KIND)) {
            int dx = 0, dy = 0;
            if (formation)
                ClashFormationExplosionOffset(place.size, dx, dy);
            else if (own.kind == CLASH_ROTOR_KIND)
                ClashRotorExplosionOffset(place.size, dx, dy);
            else
                ClashGroundExplosionOffset(own.kind, place.size, dx, dy);
            DrawExplosion(context, side, frame - own.memberFrame[i], place.x + dx, place.y + dy, surface);
        } else if (destroyed) {
            DrawExplosion(context, side, frame - own.memberFrame[i], place.x, place.y - place.height / 2, surface);
        }
        if (action == CVA_FIRE && own.effectType != 0 && (counted || own.alive[i] > 0))
            for (int shooter = counted ? 0 : i; shooter < (counted ? CLASH_MEMBERS : i + 1); ++shooter) {
                const int t = phaseTime - own.randomA[shooter] % 30;
                // Once per firing member and phase, at its first fire frame drawn.
                if (t >= 0 && own.fireSoundPhase[shooter] != phase + 1 && (!counted || own.present[shooter])) {
                    own.fireSoundPhase[shooter] = phase + 1;
                    if (context.sound)
                        context.sound(side, CSS_FIRE);
                }
                DrawShot(context, side, t, place, surface);
            }
    }
}

void DrawText(HDC dc, int x, int y, const char* text)
{
    TextOutA(dc, x, y, text, static_cast<int>(strnlen(text, 32)));
}

void DrawNames(ClashPaintContext& context, int side, int frame, const ClashSurface& surface, HDC dc)
{
    const ClashViewSideRecord& own = context.film.sides[side];
    int x0 = context.film.wide[side] ? 190 : 0;
    if (dc) {
        GdiFlush();
        SetTextColor(dc, RGB(16 * 8, 16 * 8, 16 * 8));
        DrawText(dc, x0 + 151, 257, own.weaponName);
        DrawText(dc, x0 + 151, 26, own.troopName);
        DrawText(dc, x0 + 152, 258, own.weaponName);
        DrawText(dc, x0 + 152, 27, own.troopName);
        bool red = ClashNamesBlinkRed(context.film.sides[1 - side].criticalFrame, frame);
        SetTextColor(dc, red ? RGB(255, 0, 0) : RGB(255, 255, 255));
        DrawText(dc, x0 + 150, 256, own.weaponName);
        DrawText(dc, x0 + 150, 25, own.troopName);
        GdiFlush();
    }
    const ClashBitmap& category = context.cache.Category();
    if (!category.Empty() && own.weaponType >= 0 && own.country >= 0)
        CopyPicture(surface, category.pixels.data(), category.width, category.height, own.weaponType * 16,
                    own.country * 16, 16, 16, x0 + 130, 26);
}

} // namespace

int ClashWhiteningPercent(int f)
{
    if (f < 19)
        return 0;
    if (f <= 74)
        return (f - 18) * 100 / 57;
    return std::max(0, 100 + (75 - f) * 100 / 57);
}

int ClashDivingGrey(int t)
{
    if (t < 39)
        return 0;
    if (t < 50)
        return std::min(31, (t - 38) * 31 / 12);
    return std::max(0, 31 - (t - 50) * 31 / 24);
}

bool ClashNamesBlinkRed(int c, int frame)
{
    if (c <= 0 || frame < c)
        return false;
    int k = (frame - c) / 2;
    return k < 16 && k % 2 == 0;
}

void ClashPaintSide(ClashPaintContext& context, int side, int frame, const ClashSurface& surface, HDC dc)
{
    if (dc)
        GdiFlush();
    int phase = std::min(frame / CLASH_PHASE_FRAMES, CLASH_PHASES - 1);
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
    if (side == 0 && own.effectType == 33)
        if (int percent = ClashWhiteningPercent(frame))
            WhitenSurface(plain, percent);
    DrawNames(context, side, frame, plain, dc);
    // The diving attack: the opponent's aircraft swoops in across the struck side, then a flash.
    if (opponent.effectType == 83 && context.film.script[side][phase] == CVA_STRUCK) {
        int t = frame - phase * CLASH_PHASE_FRAMES;
        if (const ClashViewSprite* diver = context.cache.Image(context.slots[1 - side].weapon)) {
            ClashSurface flipped = surface;
            flipped.mirrored = true;
            if (t <= 34)
                DrawSprite(flipped, *diver, 0, 0, 404, 149, t * 404 / 35 - 404, t * 270 / 35 - 149);
            else if (t < 50)
                DrawSprite(flipped, *diver, 0, 0, 404, 149, 0, 121);
        }
        if (int grey = ClashDivingGrey(t)) {
            ClashSurface scene = plain;
            scene.width = std::min(scene.width, CLASH_WIDTH);
            BrightenSurface(scene, grey);
        }
    }
}
