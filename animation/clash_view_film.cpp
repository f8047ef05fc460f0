// The film's preparation: side states, scripts, counting shots and targets, length, window places.
#include "clash_view_film.h"
#include "clash_view_data.h"
#include <algorithm>
#include <cstring>

namespace {

const ClashViewUnitRecord zeroUnit{};

// Air kinds that keep the normal window width even against a ground opponent.
bool IsNarrowKind(int kind)
{
    return kind == 5 || kind == 8 || kind == 31 || kind == 38 || kind == 39;
}

int Members(int32_t count)
{
    return std::clamp<int32_t>(count, 0, CLASH_MEMBERS);
}

// Clearing all 33 bytes and copying at most 32 guarantees a closing zero; a longer name is cut and
// a null one becomes empty.
void CopyName(char (&to)[33], const char* from)
{
    memset(to, 0, sizeof to);
    if (from)
        strncpy(to, from, 32);
}

const ClashViewUnitRecord& UnitOf(const ClashViewFightRecord& record)
{
    return record.unit ? *record.unit : zeroUnit;
}

// Returns 0, meaning no effect, for a slot outside 0..4 or a type above the table, so later code
// can use the result as a plain "has a shot" test.
int EffectTypeOf(const ClashViewFightRecord& record)
{
    int slot = record.weaponSlot;
    if (slot < 0 || slot >= 5)
        return 0;
    int type = UnitOf(record).effects[slot].effectType;
    return type <= CLASH_LAST_EFFECT_TYPE ? type : 0;
}

// Fills one side from its own record plus three facts about the opponent. Each member takes three
// draws before the target shuffle, and side 0 is filled before side 1, so adding or reordering a
// draw changes the whole film for a given seed.
void FillSide(const ClashViewFightRecord& record, int opponentEffect, int opponentKind, int opponentMembers,
              ClashViewSideRecord& side, ClashRandom& random)
{
    memset(&side, 0, sizeof side);
    const ClashViewUnitRecord& unit = UnitOf(record);
    side.country = record.country;
    side.weaponType = record.weaponType;
    side.layer = record.layer;
    side.unit = &unit;
    side.kind = unit.kind;
    side.effectType = EffectTypeOf(record);
    // A nonzero type implies that the slot lies within 0..4, which is what allows indexing by it
    // here.
    if (side.effectType) {
        side.effectX = unit.effects[record.weaponSlot].x;
        side.effectY = unit.effects[record.weaponSlot].y;
    }
    side.backgroundIndex = ClashBackgroundIndex(record.layer, record.terrainId, side.effectType);
    CopyName(side.weaponName, record.weaponName);
    CopyName(side.troopName, record.troopName);
    for (int i = 0; i < CLASH_MEMBERS; ++i) {
        side.memberFrame[i] = -1;
        side.landedFrame[i] = -1;
        side.target[i] = -1;
        side.randomA[i] = static_cast<int32_t>(random.Next() % 100);
        side.randomB[i] = static_cast<int32_t>(random.Next() % 100);
        side.randomC[i] = static_cast<int32_t>(random.Next() % 100);
    }
    int shown = Members(record.membersBefore);
    // Against effect 64 the real strength is replaced: ten shown if anyone survives, otherwise
    // one.
    if (opponentEffect == 64)
        shown = record.membersAfter > 0 ? CLASH_MEMBERS : 1;
    // Counted kinds hold their whole strength in alive[0], the others one flag per member. Seven
    // members give alive[0] = 7 in the first case and alive[0..6] = 1 in the second.
    if (IsCountedKind(side.kind))
        side.alive[0] = shown;
    else
        for (int i = 0; i < shown; ++i)
            side.alive[i] = 1;
    // The number of distinct targets. At least 1, because it is the divisor of i % f below and
    // order[0] must be set.
    int f = std::max(side.effectType == 64 ? 5 : Members(opponentMembers), 1);
    int order[CLASH_MEMBERS];
    for (int i = 0; i < f; ++i)
        order[i] = i;
    // Swaps keep order a permutation of 0..f-1, so each target is taken once before one repeats:
    // ten shooters at three targets split 4, 3, 3.
    for (int k = f - 1; k >= 1; --k)
        std::swap(order[k], order[random.Next() % f]);
    for (int i = 0; i < CLASH_MEMBERS; ++i)
        side.target[i] = IsCountedKind(opponentKind) ? 0 : order[i % f];
    side.criticalFrame = record.critical ? 0 : -1;
}

// Marks which of a side's members have a counting shot. The first ones account for the opponent's
// losses, the next ones for hits beyond those. With the opponent going from 10 to 7 and 5 hits,
// members 0..2 fire for the kills and 3 and 4 for the rest.
void CountHits(const ClashViewFightRecord& own, const ClashViewFightRecord& opponent, ClashViewSideRecord& s,
               ClashViewSideRecord& o)
{
    int ownBefore = Members(own.membersBefore);
    int oppBefore = Members(opponent.membersBefore);
    int oppAfter = Members(opponent.membersAfter);
    // Effect 64 is staged as five shots at five targets with at most two survivors, so it yields 3
    // to 5 kills whatever the records say.
    if (s.effectType == 64) {
        ownBefore = 5;
        oppBefore = 5;
        oppAfter = std::min(oppAfter, 2);
    }
    int kills = std::clamp(oppBefore - oppAfter, 0, CLASH_MEMBERS);
    for (int i = 0; i < kills; ++i)
        s.fires[i] = 1;
    // A hit that kills nobody adds one to its target's alive count, offsetting the extra shot.
    for (int i = kills; i < own.hits && i < CLASH_MEMBERS; ++i) {
        s.fires[i] = 1;
        int target = s.target[i];
        if (target >= 0 && target < CLASH_MEMBERS)
            ++o.alive[target];
    }
    // Members beyond the side's strength lose their target, unless they were needed above to
    // account for a kill or hit.
    for (int i = ownBefore; i < CLASH_MEMBERS; ++i)
        if (!s.fires[i])
            s.target[i] = -1;
}

// Phases not listed become idle. The list must not exceed CLASH_PHASES entries, as the copy does
// not check.
void SetScript(int32_t (&script)[CLASH_PHASES], std::initializer_list<int32_t> phases)
{
    std::fill(std::begin(script), std::end(script), CVA_IDLE);
    std::copy(phases.begin(), phases.end(), script);
}

} // namespace

bool IsAirKind(int kind)
{
    return (kind >= 0 && kind <= 9) || kind == 31 || (kind >= 36 && kind <= 39);
}

bool IsCountedKind(int kind)
{
    return kind == 1 || (kind >= 7 && kind <= 9) || (kind >= 20 && kind <= 30) || kind == 32 || kind == 36 || kind == 37;
}

// Works in order: window widths, both sides, default scripts, hits, then the special cases that
// replace or shift scripts. totalFrames grows alongside and decides how much of a script is
// played. The longest case, first strike with an answer, follow-up and prelude, is 300 + 75 + 75 =
// 450 frames, exactly CLASH_PHASES phases.
ClashViewFilm PrepareClashFilm(const ClashViewFightRecord (&records)[2], const ClashWeaponTypeOf& weaponTypeOf,
                               ClashRandom& random)
{
    ClashViewFilm film{};
    int effect[2] = {EffectTypeOf(records[0]), EffectTypeOf(records[1])};
    int kind[2] = {UnitOf(records[0]).kind, UnitOf(records[1]).kind};
    bool shown = records[0].country != HIDDEN_FIGHT_SIDE && records[1].country != HIDDEN_FIGHT_SIDE;
    if (shown) {
        film.wide[0] = IsAirKind(kind[0]) && !IsAirKind(kind[1]) && !IsNarrowKind(kind[0]);
        film.wide[1] = !film.wide[0] && IsAirKind(kind[1]) && !IsAirKind(kind[0]) && !IsNarrowKind(kind[1]);
    }
    for (int s = 0; s < 2; ++s)
        FillSide(records[s], effect[1 - s], kind[1 - s], records[1 - s].membersBefore, film.sides[s], random);
    for (int s = 0; s < 2; ++s)
        SetScript(film.script[s], {CVA_FIRE, CVA_STRUCK, CVA_IDLE});
    if (effect[0] == 82 || effect[1] == 82)
        film.wide[0] = film.wide[1] = false;
    // Needs both sides filled already, since it raises alive on the opposing side and FillSide
    // clears the record it fills.
    for (int s = 0; s < 2; ++s)
        CountHits(records[s], records[1 - s], film.sides[s], film.sides[1 - s]);
    for (ClashViewSideRecord& side : film.sides)
        for (int i = 0; i < CLASH_MEMBERS; ++i)
            side.present[i] = side.alive[i] > 0 ? 1 : 0;

    film.totalFrames = 2 * CLASH_PHASE_FRAMES;
    // Effect 82 against kinds 31 and 8 ends after the opening fire phase; the return skips all
    // later script changes.
    if ((effect[0] == 82 && (kind[1] == 31 || kind[1] == 8)) || (effect[1] == 82 && (kind[0] == 31 || kind[0] == 8))) {
        film.totalFrames = CLASH_PHASE_FRAMES;
        return film;
    }
    if (records[0].country == HIDDEN_FIGHT_SIDE) {
        SetScript(film.script[0], {CVA_HIDDEN, CVA_HIDDEN, CVA_HIDDEN});
        SetScript(film.script[1], {CVA_STRUCK, CVA_IDLE, CVA_IDLE});
        film.totalFrames = CLASH_PHASE_FRAMES;
    } else if (records[1].country == HIDDEN_FIGHT_SIDE) {
        SetScript(film.script[1], {CVA_HIDDEN, CVA_HIDDEN, CVA_HIDDEN});
        if (effect[0] > 0) {
            SetScript(film.script[0], {CVA_FIRE, CVA_STRUCK, CVA_IDLE});
        } else {
            SetScript(film.script[0], {CVA_STRUCK, CVA_IDLE, CVA_IDLE});
            film.totalFrames = CLASH_PHASE_FRAMES;
        }
    } else if (records[0].firstStrike) {
        // Side 0 fires, side 1 is struck, side 1 answers, side 0 is struck. Without survivors or
        // an effect on side 1 the length stops after two phases, so the answer is never reached.
        SetScript(film.script[0], {CVA_FIRE, CVA_IDLE, CVA_IDLE, CVA_STRUCK, CVA_IDLE});
        SetScript(film.script[1], {CVA_IDLE, CVA_STRUCK, CVA_FIRE, CVA_IDLE, CVA_IDLE});
        film.totalFrames = records[1].membersAfter > 0 && effect[1] != 0 ? 4 * CLASH_PHASE_FRAMES : 2 * CLASH_PHASE_FRAMES;
        ClashViewSideRecord& defender = film.sides[1];
        // The defender answers with its survivors, so fallen members without a counting shot lose
        // their target.
        for (int i = Members(records[1].membersAfter); i < CLASH_MEMBERS; ++i)
            if (!defender.fires[i])
                defender.target[i] = -1;
    }
    for (int s = 0; s < 2; ++s) {
        if (effect[1 - s] != 64)
            continue;
        // The side facing effect 64 turns its first idle phase into the follow-up; the default
        // script gets it at phase 2. Stopping at 3 keeps p + 1 inside the array.
        for (int p = 0; p < 4; ++p) {
            if (film.script[s][p] == CVA_IDLE) {
                film.script[s][p] = CVA_FOLLOWUP;
                film.script[s][p + 1] = CVA_IDLE;
                break;
            }
        }
    }
    if (effect[0] == 64 || effect[1] == 64)
        film.totalFrames += CLASH_PHASE_FRAMES;
    if (effect[0] != 33 && effect[1] != 33) {
        bool tank[2];
        for (int s = 0; s < 2; ++s) {
            // The catalogue is asked only for a side that has an effect.
            int type = effect[s] ? weaponTypeOf(records[s].weaponId) : 0;
            tank[s] = type == 19 || type == 23;
        }
        if (tank[0] || tank[1]) {
            for (int s = 0; s < 2; ++s) {
                int32_t* script = film.script[s];
                // Shifts each script one phase later to free phase 0. Copying backward is needed
                // because the ranges overlap; the entry dropped at the end is idle in every script
                // built above.
                std::copy_backward(script, script + CLASH_PHASES - 1, script + CLASH_PHASES);
                script[0] = script[1] == CVA_HIDDEN ? CVA_HIDDEN : tank[s] ? CVA_PRELUDE : CVA_IDLE;
            }
            film.totalFrames += CLASH_PHASE_FRAMES;
        }
    }
    return film;
}

void PlaceClashWindows(const ClashViewFilm& film, int w, int h, ClashWindowPlace (&places)[2])
{
    const ClashViewSideRecord& a = film.sides[0];
    const ClashViewSideRecord& d = film.sides[1];
    if (!film.wide[0] && !film.wide[1]) {
        int y = h / 2 - CLASH_HEIGHT / 2;
        // From 1016 pixels up, the two 500-pixel windows stand around the centre with a 16-pixel
        // gap; on narrower desktops they go to the outer edges.
        places[0] = {w >= 1016 ? w / 2 - 508 : 0, y, CLASH_WIDTH, CLASH_HEIGHT};
        places[1] = {w >= 1016 ? w / 2 + 8 : w - CLASH_WIDTH, y, CLASH_WIDTH, CLASH_HEIGHT};
        if (a.country != HIDDEN_FIGHT_SIDE && d.country != HIDDEN_FIGHT_SIDE) {
            const int lift = CLASH_HEIGHT / 8;
            int b0 = a.backgroundIndex, b1 = d.backgroundIndex;
            int up = -1;   // the side raised
            // Background 60 goes above any other and 58 below any other; equal heights leave up at
            // -1. The shift is 300 / 8 = 37 pixels each way, so the windows end 74 apart.
            if (b0 == 60 && b1 != 60)
                up = 0;
            else if (b0 != 60) {
                if (b0 != 58 && b1 == 58)
                    up = 0;
                else if (b1 == 60 || (b0 == 58 && b1 != 58))
                    up = 1;
            }
            if (up >= 0) {
                places[up].y -= lift;
                places[1 - up].y += lift;
            }
        }
        return;
    }
    int x = (w - CLASH_WIDE_WIDTH) / 2;
    // On a height of 768 this gives top = 42 and bottom = 384 + 42 = 426.
    int top = (h - 600) / 4, bottom = h / 2 + (h - 600) / 4;
    if (film.wide[0]) {
        places[0] = {x, top, CLASH_WIDE_WIDTH, CLASH_HEIGHT};
        // The offset 460 aligns the right edges, as 460 + 500 = 960; when side 1 is wide, the left
        // edges align instead.
        places[1] = {x + 460, bottom, CLASH_WIDTH, CLASH_HEIGHT};
    } else {
        places[1] = {x, top, CLASH_WIDE_WIDTH, CLASH_HEIGHT};
        places[0] = {x, bottom, CLASH_WIDTH, CLASH_HEIGHT};
    }
}
