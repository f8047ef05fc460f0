// The one-picture painters (groups, ships, submarines, emplacements) and the missile painter: their
// places, aims and motion as tables, and whole films in which their shots land, their warnings sound
// and their members are destroyed; and where a shot leaves its member and how an air missile flies.
#include "clash_view_film.h"
#include "clash_view_fire.h"
#include "film_records.h"
#include "clash_view_paint.h"
#include "clash_view_sound.h"
#include "clash_view_vessels.h"
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// Play empties the list before it paints, so after a call it holds the sounds of that film alone.
std::vector<std::pair<int, int>> heard;   // (side, slot) in the order asked for

void Hear(int side, int slot)
{
    heard.emplace_back(side, slot);
}

// Counts how often one side asked for one sound; the order in the list plays no part.
int Heard(int side, int slot)
{
    int n = 0;
    for (const auto& [s, k] : heard)
        n += s == side && k == slot;
    return n;
}

// As a vector the point can be compared in one check, and a failure prints both coordinates.
std::vector<int> Xy(ClashPoint p)
{
    return {p.x, p.y};
}

// Both sides are armed in slot 0 and have ten members. The records point into this object's units
// and Play hands them on as they are, so a fight must be built in place and not copied.
struct Fight {
    ClashViewUnitRecord units[2]{};
    ClashViewFightRecord records[2]{};

    Fight(int attackerKind, int attackerEffect, int defenderKind, int defenderEffect)
    {
        const int kinds[2] = {attackerKind, defenderKind}, effects[2] = {attackerEffect, defenderEffect};
        for (int s = 0; s < 2; ++s) {
            units[s].weaponId = static_cast<uint16_t>(100 + s);
            units[s].kind = static_cast<uint8_t>(kinds[s]);
            units[s].effects[0].effectType = static_cast<uint16_t>(effects[s]);
            records[s].country = s;
            records[s].weaponId = 100 + s;
            // The layer gives the background: sea for the vessels, air for the aircraft, else ground.
            records[s].layer = IsShipKind(kinds[s]) ? 4 : IsSubmarineKind(kinds[s]) ? 5 : IsGroupKind(kinds[s]) ? 1 : 3;
            records[s].terrainId = 2;
            records[s].weaponSlot = 0;
            records[s].membersBefore = 10;
            records[s].membersAfter = 10;
            records[s].unit = &units[s];
        }
    }
    // Plays the whole film frame by frame as the draw thread does; the sounds asked for are in heard.
    ClashViewFilm Play(uint32_t seed = 5)
    {
        ClashRandom random(seed);
        // Weapon type 0 for both sides keeps type-dependent phases such as the tank prelude out of
        // these films.
        ClashViewFilm film = PrepareClashFilm(records, [](int) { return 0; }, random);
        // This has to come before the painting, or the counts of the film before would be added to
        // this one.
        heard.clear();
        PaintWholeFilm(film, Hear);
        // The film is returned after painting, with the landing frames, hit points and member
        // frames that the tests read.
        return film;
    }
};

// A landing frame is negative until the shot lands, and frame 0 would count as a landing.
int Landed(const ClashViewSideRecord& side)
{
    int n = 0;
    for (int frame : side.landedFrame)
        n += frame >= 0;
    return n;
}

// Gives -1 if the side never has the action. A found phase times CLASH_PHASE_FRAMES is its first
// frame.
int FirstPhaseOf(const ClashViewFilm& film, int side, int action)
{
    for (int p = 0; p < CLASH_PHASES; ++p)
        if (film.script[side][p] == action)
            return p;
    return -1;
}

} // namespace

TEST(ClashVesselGeometryTest, PlacesAimsAndMotionByFamily)
{
    // Functions that return a single number are put into a point, with 0 or a second result as the
    // other coordinate, so that one table serves them all. For the wide group, 1000 - 340 = 660
    // pixels in 75 frames is 8.8 a frame; frame 151 counts as frame 1 again and gives 992.
    struct Case {
        const char* what;
        ClashPoint got;
        ClashPoint expected;
    } cases[] = {
        {"group still", {ClashGroupX(40, false), 0}, {80, 0}},
        {"group wide start", {ClashGroupX(0, true), 0}, {1000, 0}},
        {"group wide before the prelude ends", {ClashGroupX(-5, true), 0}, {1000, 0}},
        {"group wide half way", {ClashGroupX(75, true), 0}, {340, 0}},
        {"group wide wraps at 150", {ClashGroupX(151, true), 0}, {992, 0}},
        {"group flying out", {ClashGroupFlyOutX(0), ClashGroupFlyOutX(75)}, {500, -320}},
        {"group shot", ClashGroupShotOrigin(80, 75, 19, 23, 48), {78, 78}},
        {"group gun shot from its nose", ClashGroupShotOrigin(80, 75, 16, 23, 48), {80, 75}},
        {"group beam", ClashGroupShotOrigin(80, 75, 82, 23, 48), {80, 75}},
        {"group aim", ClashGroupAim(80, 75, 45, 48), {235, 133}},
        {"group intercepted aim", ClashGroupInterceptAim(80, 75, 45, 48), {235, 153}},
        {"group intercepted blast", ClashGroupInterceptBlast(80, 75, 99, 39), {209, 84}},
        {"group drift at the eighth frame", ClashGroupDrift(18, 10), {0, 0}},
        {"group drift after it", ClashGroupDrift(20, 10), {12, 2}},
        {"ship of a short film", {ClashVesselX(20, 0, 150), ClashVesselX(20, 149, 150)}, {105, 36}},
        {"ship of a long film", {ClashVesselX(24, 0, 225), ClashVesselX(24, 300, 225)}, {140, 0}},
        {"kind 22 stands", {ClashVesselX(22, 100, 150), 0}, {80, 0}},
        {"ship aim", ClashShipAim(105, 30), {177, 206}},
        {"ship tall splash", ClashShipSplash(105, 30, true), {233, 154}},
        {"ship wide splash", ClashShipSplash(105, 30, false), {105, 160}},
        {"submarine aim", ClashSubmarineAim(105, 47, 93), {125, 180}},
        {"emplacement aim", ClashEmplacementAim(30), {132, 168}},
        {"emplacement splash", ClashEmplacementSplash(30), {60, 134}},
        {"missile start", ClashMissileAt(9, -3), {480, 60}},
        {"missile after 2 frames", ClashMissileAt(0, 2), {326, 34}},
        {"missile drifting", ClashMissileDrift({100, 100}, 12, 10, 7, 5), {130, 58}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Xy(c.got), Xy(c.expected)) << c.what;

    // Both the kind and the effect decide: effect 13 makes the tall splash on kind 20 but not on
    // kind 22, and effect 19 does not make it on kind 20.
    EXPECT_TRUE(ClashShipTallSplash(20, 13) && ClashShipTallSplash(26, 77));
    EXPECT_FALSE(ClashShipTallSplash(22, 13) || ClashShipTallSplash(20, 19));
    // The submarine's own launch: the further backgrounds from the launch on.
    struct Launch {
        // The rows stand on both sides of each change: effect 74 switches at frame 40, effect 75
        // at 22 and again at 45, while effect 63 stays at background 0.
        int effect, phaseTime, shown;
    } launches[] = {{74, 39, 0}, {74, 40, 1}, {80, 74, 1}, {75, 21, 0}, {75, 22, 1}, {75, 44, 1}, {75, 45, 2}, {63, 60, 0}};
    for (const Launch& l : launches)
        EXPECT_EQ(ClashSubmarineLaunchBackground(l.effect, l.phaseTime), l.shown) << l.effect << " at " << l.phaseTime;
}

TEST(ClashVesselGeometryTest, TheIncomingWeaponComesDownSlowing)
{
    for (int effect : {72, 75}) {
        // The first step has nothing to be compared with, so the limit starts at 1000, far above
        // any real step.
        int last = ClashSubmarineIncoming(effect, 0).y, lastStep = 1000;
        EXPECT_EQ(last, -40);
        EXPECT_EQ(ClashSubmarineIncoming(effect, 0).frame, 0);
        for (int t = 1; t < CLASH_SUBMARINE_INCOMING_FRAMES; ++t) {
            const int y = ClashSubmarineIncoming(effect, t).y;
            // Slowing means that no step is longer than the one before it, while equal steps are
            // allowed.
            EXPECT_LE(y - last, lastStep) << effect << " at " << t;
            // From 270 on the step is no longer taken as the new limit.
            if (y < 270)
                lastStep = y - last;
            last = y;
        }
        EXPECT_GE(last, 250) << effect;
        EXPECT_LE(last, 270) << effect;
        // The weapon's picture runs from frame 0 at the start to frame 7 at time 29.
        EXPECT_EQ(ClashSubmarineIncoming(effect, 29).frame, 7) << effect;
    }
    // Both start at -40, so -40 + 23 = -17 here and -40 + 15 = -25 for effect 72.
    EXPECT_EQ(ClashSubmarineIncoming(75, 1).y, -17);   // 23 pixels in the first frame, 15 for the others
    EXPECT_EQ(ClashSubmarineIncoming(72, 1).y, -25);
    EXPECT_TRUE(ClashSubmarineIncomingEffect(72) && ClashSubmarineIncomingEffect(75));
    EXPECT_FALSE(ClashSubmarineIncomingEffect(74) || ClashSubmarineIncomingEffect(13));
}

TEST(ClashExplosionTest, EachSetShowsItsEightFramesThenEnds)
{
    // A result of -1 means that nothing is drawn, before the start as well as after the end. Eight
    // pictures at three frames each end at 24 and at four frames each at 32; the tall splash lasts
    // 36 frames, its first picture covering 0 to 3.
    struct Case {
        ClashExplosionSet set;
        int t, frame;
    } cases[] = {
        {CES_FIRST, -1, -1},       {CES_FIRST, 0, 0},        {CES_FIRST, 23, 7},       {CES_FIRST, 24, -1},
        {CES_WIDE, 23, 7},         {CES_WIDE, 24, -1},       {CES_LARGE_BLAST, 31, 7}, {CES_LARGE_BLAST, 32, -1},
        {CES_TALL_SPLASH, 3, 0},   {CES_TALL_SPLASH, 4, 1},  {CES_TALL_SPLASH, 20, 4}, {CES_TALL_SPLASH, 35, 7},
        {CES_TALL_SPLASH, 36, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClashExplosionFrame(c.set, c.t), c.frame) << c.set << " at " << c.t;
    struct Cell {
        ClashExplosionSet set;
        int index, width, height;
    } cells[] = {{CES_FIRST, 1, 110, 120}, {CES_SECOND, 1, 70, 70}, {CES_THIRD, 0, 200, 120},
                 {CES_TALL_SPLASH, 0, 76, 105}, {CES_WIDE, 0, 156, 88}, {CES_LARGE_BLAST, 0, 136, 110}};
    for (const Cell& c : cells) {
        // The size comes back through the two references; starting from zero makes an unset value
        // fail the comparison.
        int w = 0, h = 0;
        ClashExplosionCell(c.set, c.index, w, h);
        EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.width, c.height)) << c.set;
    }
}

TEST(ClashPaintersTest, OnePictureSidesTakeEveryCountingShotOnceAndFallWithTheLast)
{
    // The landed count is the larger of the members lost and the hits. The submarine loses ten
    // with 2 hits recorded, so ten shots land; the ship with no losses and 3 hits takes three.
    struct Case {
        const char* name;
        int defenderKind;
        int membersAfter, hits;
        int landed;
        bool destroyed;
        int shots;   // fired by the side in its firing phase
    } cases[] = {
        {"a ship hit three times", 20, 10, 3, 3, false, 1},
        {"a ship sunk by its last shot", 20, 0, 0, 10, true, 1},
        {"an emplacement hit once", 30, 10, 1, 1, false, 1},
        {"a submarine destroyed", 21, 0, 2, 10, true, 1},
        {"a group of aircraft losing four", 1, 6, 0, 4, false, 10},
        {"kind 23 hit twice", 23, 10, 2, 2, false, 1},
    };
    for (const Case& c : cases) {
        Fight fight(10, 19, c.defenderKind, 19);
        fight.records[1].membersAfter = c.membersAfter;
        fight.records[0].hits = c.hits;
        const ClashViewFilm film = fight.Play();
        const ClashViewSideRecord& defender = film.sides[1];
        EXPECT_EQ(Landed(defender), c.landed) << c.name;
        EXPECT_EQ(Heard(1, CSS_HIT), c.landed) << c.name;
        // A side drawn as one picture keeps all its hit points on member 0, so that entry alone
        // tells whether it is destroyed.
        EXPECT_EQ(defender.alive[0] <= 0, c.destroyed) << c.name;
        // The one picture's hit frame is the latest landing.
        int latest = -1;
        // Shots that did not land hold a negative frame and cannot raise the maximum.
        for (int frame : defender.landedFrame)
            latest = std::max(latest, frame);
        EXPECT_EQ(defender.memberFrame[0], latest) << c.name;
        // A vessel fires one shot, a group ten, in the phase it fires in.
        EXPECT_EQ(Heard(1, CSS_FIRE), FirstPhaseOf(film, 1, CVA_FIRE) >= 0 ? c.shots : 0) << c.name;
    }
}

TEST(ClashPaintersTest, ASubmarineHearsTheWeaponComingDownAndIsStruckAfterIt)
{
    for (int effect : {72, 75}) {
        // The shooter is a ship with one of the two weapons that come down to a submarine; the
        // submarine's own effect 76 has no launch warning.
        Fight fight(20, effect, 21, 76);
        // Losing all ten members makes all ten shots count, so the timing below is checked for
        // each shooter.
        fight.records[1].membersAfter = 0;
        const ClashViewFilm film = fight.Play();
        // The warning is the shooter's sound, once for the side (and once more for 75's own launch).
        EXPECT_EQ(Heard(0, CSS_WARNING), effect == 75 ? 2 : 1) << effect;
        EXPECT_EQ(Heard(1, CSS_WARNING), 0) << effect;
        // The phase is needed to turn the landing frames, which count from the start of the film,
        // into times within the struck phase.
        const int struck = FirstPhaseOf(film, 1, CVA_STRUCK);
        ASSERT_GE(struck, 0);
        const ClashViewSideRecord& submarine = film.sides[1];
        EXPECT_EQ(Landed(submarine), 10) << effect;
        // No shot may land before the weapon has come down and the shooter's own delay has passed.
        // That delay is randomA modulo 30, so 0 to 29 frames after the descent.
        for (int j = 0; j < CLASH_MEMBERS; ++j)
            if (submarine.landedFrame[j] >= 0)
                EXPECT_GE(submarine.landedFrame[j],
                          struck * CLASH_PHASE_FRAMES + CLASH_SUBMARINE_INCOMING_FRAMES + submarine.randomA[j] % 30)
                    << effect << " shooter " << j;
    }
}

TEST(ClashPaintersTest, ASubmarineLaunchWarnsOnceWhenItsMissileLeavesTheWater)
{
    struct Case {
        int effect;
        int warnings;
    } cases[] = {{74, 1}, {75, 1}, {80, 1}, {76, 0}};
    // The submarine is the attacker here. Effects 74, 75 and 80 warn once at the launch and 76
    // does not, yet each of them has exactly one firing sound.
    for (const Case& c : cases) {
        Fight fight(21, c.effect, 20, 19);
        fight.Play();
        EXPECT_EQ(Heard(0, CSS_WARNING), c.warnings) << c.effect;
        EXPECT_EQ(Heard(0, CSS_FIRE), 1) << c.effect;
    }
}

TEST(ClashPaintersTest, InterceptedMissilesAreDestroyedOneByOne)
{
    // The missiles are the attacking side, and the ground troops' shots are what brings them down.
    Fight fight(31, 31, 10, 19);
    // Ten less six gives four losses, and the four hits set on the other side are these same
    // shots, so no hit is left over that does not destroy.
    fight.records[0].membersAfter = 6;
    fight.records[1].hits = 4;
    const ClashViewFilm film = fight.Play();
    const ClashViewSideRecord& missiles = film.sides[0];
    int destroyed = 0;
    // A missile counts as destroyed if it took part, has no hit points left and carries the frame
    // of its hit.
    for (int i = 0; i < CLASH_MEMBERS; ++i)
        destroyed += missiles.present[i] && missiles.alive[i] <= 0 && missiles.memberFrame[i] >= 0;
    EXPECT_EQ(destroyed, 4);
    // Each of the ten missiles fires once (its firing sound), and each landing is heard.
    EXPECT_EQ(Heard(0, CSS_FIRE), 10);
    // The sound belongs to the struck side, so it is compared with the landings kept on the
    // missiles' own record.
    EXPECT_EQ(Heard(0, CSS_HIT), Landed(missiles));
}

TEST(ClashFireTest, OriginsFlightsAndTrails)
{
    // The base point is always 100, 50. Size 0 adds the offsets in full: 120, 90. Size 1 takes 85
    // percent, 17 and 34, giving 117, 84. Size 3 takes 55 percent, 11 and 22, and the correction
    // moves 111, 72 to 103, 65.
    struct Origin {
        int effect, effectX, effectY, opponentBackground, size;
        bool corrected;
        ClashPoint expected;
    } origins[] = {
        {1, 20, 40, 5, 0, false, {120, 90}},
        {1, 20, 40, 5, 1, false, {117, 84}},      // 85 percent, rounded
        {17, 20, 40, 5, 3, true, {103, 65}},      // 55 percent and the size's correction
        {23, 30 << 16 | 10, 50 << 16 | 5, 60, 0, false, {110, 55}},   // aiming at a sky: the low halves
        {23, 30 << 16 | 10, 50 << 16 | 5, 5, 0, false, {130, 100}},   // otherwise the high halves
    };
    for (const Origin& o : origins)
        EXPECT_EQ(Xy(ClashFireOrigin(o.effect, o.effectX, o.effectY, o.opponentBackground, 100, 50, o.size, o.corrected)),
                  Xy(o.expected))
            << o.effect << " size " << o.size;
    // The distance grows as a square, so the missile speeds up: 256 is 16 squared at frame 10 and
    // 1089 is 33 squared at frame 20. The wide window has a faster flight, 25 squared at frame 10,
    // and a negative time stays at the start.
    struct Flight {
        int t;
        bool wide;
        int distance;
    } flights[] = {{0, false, 0}, {1, false, 1}, {10, false, 256}, {10, true, 625}, {20, false, 1089}, {-3, false, 0}};
    for (const Flight& f : flights)
        EXPECT_EQ(ClashAirMissileDistance(f.t, f.wide), f.distance) << f.t << (f.wide ? " wide" : "");
    // The trail is at the full 16 for its first 16 frames, drops to 12 at once and then fades
    // until it is gone at frame 33.
    struct Trail {
        int t, opacity;
    } trails[] = {{-1, 0}, {0, 16}, {15, 16}, {16, 12}, {17, 11}, {32, 1}, {33, 0}, {90, 0}};
    for (const Trail& tr : trails)
        EXPECT_EQ(ClashTrailOpacity(tr.t), tr.opacity) << tr.t;
    EXPECT_TRUE(ClashHasFireRenderer(1) && ClashHasFireRenderer(19) && ClashHasFireRenderer(26));
    EXPECT_TRUE(ClashHasFireRenderer(51) && ClashHasFireRenderer(82));
    // Numbers outside the effect range, such as -1, must give false too, as must effect 0, which
    // stands for no firing weapon.
    EXPECT_FALSE(ClashHasFireRenderer(0) || ClashHasFireRenderer(20) || ClashHasFireRenderer(64) || ClashHasFireRenderer(83) ||
                 ClashHasFireRenderer(84) || ClashHasFireRenderer(-1));
}

TEST(ClashPaintersTest, ABomberGroupUnderTheBeamIsStruckWhileItFires)
{
    // Kind 8 against the interception beam: a film of one phase in which both sides fire, and the
    // group takes each landed shot with an explosion of its own.
    Fight fight(8, 12, 13, 82);
    // Only losses are set and no extra hits, so exactly 10 - 6 = 4 shots count.
    fight.records[0].membersAfter = 6;
    const ClashViewFilm film = fight.Play();
    // The film has no struck phase, so the landings counted below must happen during the firing
    // phase. The check is an assertion because the rest has no meaning with another length.
    ASSERT_EQ(film.totalFrames, CLASH_PHASE_FRAMES);
    const ClashViewSideRecord& group = film.sides[0];
    EXPECT_EQ(Landed(group), 4);
    // Ten points on member 0 less the four killing shots leave six, so each landing took exactly
    // one.
    EXPECT_EQ(group.alive[0], 6);
    EXPECT_EQ(Heard(0, CSS_HIT), 4);
}
