// The film's preparation from two fight records: scripts and length, counting shots and targets, the
// wide shape and the windows' places; and the 16-bit pixel operations the painters draw with.
#include "clash_view_data.h"
#include "clash_view_film.h"
#include "clash_view_paint.h"
#include "clash_view_pixels.h"
#include "clash_view_sound.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

// Side 0 is the attacker and side 1 the defender, both in the records and in the expected scripts.
// Each record points into this object's own units, which matters when a fight is copied.
struct Fight {
    ClashViewUnitRecord units[2]{};
    ClashViewFightRecord records[2]{};
    int weaponTypes[2] = {0, 0};

    // The fight starts without losses: ten members before and after, and hits stay at zero from
    // the value initialisation. A test then changes just the fields it is about.
    Fight(int attackerKind, int attackerEffect, int defenderKind, int defenderEffect)
    {
        int kinds[2] = {attackerKind, defenderKind}, effects[2] = {attackerEffect, defenderEffect};
        for (int s = 0; s < 2; ++s) {
            units[s].weaponId = static_cast<uint16_t>(100 + s);
            units[s].kind = static_cast<uint8_t>(kinds[s]);
            units[s].effects[0].effectType = static_cast<uint16_t>(effects[s]);
            ClashViewFightRecord& r = records[s];
            r.country = s;
            r.weaponId = 100 + s;
            r.layer = 3;
            r.terrainId = 2;
            // Effect 0 means a side without a firing weapon, marked by slot -1. Any other effect
            // sits in slot 0, the one filled above.
            r.weaponSlot = effects[s] ? 0 : -1;
            r.membersBefore = 10;
            r.membersAfter = 10;
            r.unit = &units[s];
        }
    }
    // The generator is built anew from the seed on each call, so repeated calls on the same fight
    // give equal films.
    ClashViewFilm Prepare(uint32_t seed = 7) const
    {
        ClashRandom random(seed);
        // Copies of a fight point at their own unit records.
        ClashViewFightRecord own[2] = {records[0], records[1]};
        // A copied Fight still holds pointers to the units of the fight it was copied from, so
        // they are set to this object's units here. A null unit stays null, which the case of a
        // side without a unit record relies on.
        for (int s = 0; s < 2; ++s)
            if (own[s].unit)
                own[s].unit = &units[s];
        // Weapon ids are 100 and 101, so id - 100 is the side's index into weaponTypes. Other ids
        // would read outside the array.
        return PrepareClashFilm(own, [this](int id) { return weaponTypes[id - 100]; }, random);
    }
};

// A script holds one action per phase, so the frames are divided by the phase length: a film of
// two phases gives the first two entries.
std::vector<int> Script(const ClashViewFilm& film, int side, int frames)
{
    return std::vector<int>(film.script[side], film.script[side] + frames / CLASH_PHASE_FRAMES);
}

constexpr int I = CVA_IDLE, F = CVA_FIRE, S = CVA_STRUCK, H = CVA_HIDDEN, U = CVA_FOLLOWUP, P = CVA_PRELUDE;
// Kinds that behave differently in the preparation: AIR against GROUND gets the wide window, and
// SHIP is counted as one group with its hit points on member 0.
constexpr int GROUND = 10, AIR = 0, SHIP = 20;

} // namespace

TEST(ClashFilmTest, ScriptsAndLengthFollowTheFight)
{
    // The expected scripts also give the expected length, one phase per entry, so both lists of a
    // row must have the same size.
    struct Case {
        const char* name;
        Fight fight;
        std::vector<int> attacker, defender;
        bool wide[2];
    };
    // Returns the fight by value; its unit pointers may then refer to the finished local object,
    // and Prepare replaces them before they are read.
    auto hiddenDefender = [](int effect) {
        Fight f(GROUND, effect, GROUND, 19);
        f.records[1].country = HIDDEN_FIGHT_SIDE;
        return f;
    };
    Fight hiddenAttacker(GROUND, 19, GROUND, 19);
    hiddenAttacker.records[0].country = HIDDEN_FIGHT_SIDE;
    Fight strikeSurvivor(GROUND, 19, GROUND, 19);
    // The first strike is set on the striking side's record. Three defenders survive and are
    // armed, so the film has four phases: the strike, its effect, the answer and its effect.
    strikeSurvivor.records[0].firstStrike = 1;
    strikeSurvivor.records[1].membersAfter = 3;
    Fight strikeDestroyed = strikeSurvivor;
    // With nobody left to answer, the film ends after the strike and its effect, two phases
    // instead of four.
    strikeDestroyed.records[1].membersAfter = 0;
    Fight strikeUnarmed(GROUND, 19, GROUND, 0);
    strikeUnarmed.records[0].firstStrike = 1;
    // Four defenders survive but have no weapon slot, so this film also stops after two phases. It
    // separates being armed from being alive.
    strikeUnarmed.records[1].membersAfter = 4;
    // Effect 64 adds a third phase, in which the struck side shows the follow-up while the shooter
    // idles.
    Fight followUp(GROUND, 64, GROUND, 19);
    Fight tank(GROUND, 19, GROUND, 19);
    // Weapon types 19 and 23 both lead to the prelude, but only with a firing weapon: type 23 gets
    // none in unarmedTank and gets it in tankAgainstHidden.
    tank.weaponTypes[0] = 19;
    Fight unarmedTank(GROUND, 0, GROUND, 19);
    unarmedTank.weaponTypes[0] = 23;
    Fight tankWithWhitening = tank;
    // The whitening effect is on the defender, so this shows that the opponent's effect alone is
    // enough to stop the attacker's prelude.
    tankWithWhitening.units[1].effects[0].effectType = 33;
    Fight tankAgainstHidden = hiddenDefender(19);
    tankAgainstHidden.weaponTypes[0] = 23;
    Fight interception(GROUND, 82, 31, 0);

    std::vector<Case> cases = {
        {"hidden defender, attacker with an effect", hiddenDefender(19), {F, S}, {H, H}, {false, false}},
        {"hidden defender, attacker without one", hiddenDefender(0), {S}, {H}, {false, false}},
        {"hidden attacker", hiddenAttacker, {H}, {S}, {false, false}},
        {"both fire at once", Fight(GROUND, 19, GROUND, 19), {F, S}, {F, S}, {false, false}},
        {"first strike, defender survives", strikeSurvivor, {F, I, I, S}, {I, S, F, I}, {false, false}},
        {"first strike, defender destroyed", strikeDestroyed, {F, I}, {I, S}, {false, false}},
        {"first strike, defender without a weapon", strikeUnarmed, {F, I}, {I, S}, {false, false}},
        {"follow-up effect", followUp, {F, S, I}, {F, S, U}, {false, false}},
        {"tank prelude", tank, {P, F, S}, {I, F, S}, {false, false}},
        {"tank without a firing weapon gets no prelude", unarmedTank, {F, S}, {F, S}, {false, false}},
        {"whitening stops the prelude", tankWithWhitening, {F, S}, {F, S}, {false, false}},
        {"tank against a hidden side", tankAgainstHidden, {P, F, S}, {H, H, H}, {false, false}},
        {"interception of a missile", interception, {F, S}, {F, S}, {false, false}},
        {"aircraft against ground: the attacker wide", Fight(AIR, 1, GROUND, 19), {F, S}, {F, S}, {true, false}},
        {"ground against aircraft: the defender wide", Fight(GROUND, 19, AIR, 1), {F, S}, {F, S}, {false, true}},
        {"a rotor craft never gets the wide window", Fight(5, 1, GROUND, 19), {F, S}, {F, S}, {false, false}},
        {"air against air: neither wide", Fight(AIR, 1, AIR, 1), {F, S}, {F, S}, {false, false}},
    };
    // Row 12, counted from zero, is the interception: one phase in which both sides fire, so the
    // two-phase lists of the table are replaced. A row added above it moves this index.
    cases[12].attacker = {F};
    cases[12].defender = {F};
    for (const Case& c : cases) {
        ClashViewFilm film = c.fight.Prepare();
        // The length comes from the expected attacker script, and the same number of entries is
        // read for both sides.
        int frames = static_cast<int>(c.attacker.size()) * CLASH_PHASE_FRAMES;
        EXPECT_EQ(film.totalFrames, frames) << c.name;
        EXPECT_EQ(Script(film, 0, frames), c.attacker) << c.name;
        EXPECT_EQ(Script(film, 1, frames), c.defender) << c.name;
        EXPECT_EQ(film.wide[0], c.wide[0]) << c.name;
        EXPECT_EQ(film.wide[1], c.wide[1]) << c.name;
    }
}

TEST(ClashFilmTest, ThePreparationIsAFunctionOfTheRecordsAndTheSeed)
{
    Fight fight(GROUND, 19, GROUND, 19);
    // Six hits and three losses give the preparation real choices of target, so a different seed
    // has something to change.
    fight.records[0].hits = 6;
    fight.records[1].membersAfter = 7;
    ClashViewFilm a = fight.Prepare(11), b = fight.Prepare(11), c = fight.Prepare(12);
    // Compares the targets and the randomA values of both sides; one differing entry is enough to
    // make two films unequal.
    auto same = [](const ClashViewFilm& x, const ClashViewFilm& y) {
        for (int s = 0; s < 2; ++s)
            if (!std::equal(x.sides[s].target, x.sides[s].target + 10, y.sides[s].target) ||
                !std::equal(x.sides[s].randomA, x.sides[s].randomA + 10, y.sides[s].randomA))
                return false;
        return true;
    };
    EXPECT_TRUE(same(a, b));
    EXPECT_FALSE(same(a, c));
    // randomB is held to the range 0 to 99.
    for (int i = 0; i < CLASH_MEMBERS; ++i)
        EXPECT_TRUE(a.sides[0].randomB[i] >= 0 && a.sides[0].randomB[i] < 100);
}

TEST(ClashFilmTest, KillingShotsHitsAndMissesAreCountedOnTheirTargets)
{
    Fight fight(GROUND, 19, GROUND, 19);
    // The sides have different sizes, six against eight, so a mix-up of shooters and targets would
    // show in the counts below.
    fight.records[0].membersBefore = 6;
    fight.records[1].membersBefore = 8;
    fight.records[1].membersAfter = 5;   // three killed
    // Hits include the killing ones: 8 - 5 = 3 kill, and 5 - 3 = 2 hit without killing.
    fight.records[0].hits = 5;           // two more hit without killing
    ClashViewFilm film = fight.Prepare();
    const ClashViewSideRecord& a = film.sides[0];
    const ClashViewSideRecord& d = film.sides[1];
    // The five counting shots go to the first five shooters, the three killers first and then the
    // two others.
    EXPECT_EQ(std::vector<int>(a.fires, a.fires + 10), (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
    // The three killers aim at three different members.
    EXPECT_EQ(std::set<int>(a.target, a.target + 3).size(), 3u);
    // Shooters past the attacker's six members that do not fire aim at nobody.
    for (int i = 6; i < 10; ++i)
        EXPECT_EQ(a.target[i], -1);
    // Shooter 5 is the attacker's sixth member. It has no counting shot but still aims at
    // somebody, unlike the four places after it.
    EXPECT_GE(a.target[5], 0);
    // The defender's eight members are shown with one hit point each, plus one per non-killing hit.
    int points = 0;
    for (int i = 0; i < 10; ++i)
        points += d.alive[i];
    // Killing shots add nothing, because the one point of their target is what they take: 8
    // members and 2 further hits make 10.
    EXPECT_EQ(points, 8 + 2);
    // Shooters 3 and 4 are the ones that hit without killing. If they aim at two of the eight
    // members, those hold 2 points each and the sum is 4; if they share one, it holds 3 and is
    // counted twice, giving 6.
    EXPECT_EQ(d.alive[a.target[3]] + d.alive[a.target[4]] >= 3, true);
    // Members 8 and 9 are beyond the defender's eight and count as present only when a hit point
    // was placed on them.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(d.present[i], i < 8 || d.alive[i] > 0 ? 1 : 0);
}

TEST(ClashFilmTest, TargetsAndCountsAtTheirLimits)
{
    // One opponent member: all ten shooters aim at it.
    Fight single(GROUND, 19, GROUND, 19);
    single.records[1].membersBefore = 1;
    single.records[1].membersAfter = 1;
    ClashViewFilm film = single.Prepare();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(film.sides[0].target[i], 0);
    // A counted opponent is one group: every shooter aims at member 0, and its hit points sit there.
    Fight ship(GROUND, 19, SHIP, 22);
    // One of ten members is lost, so one of the ten hits kills and nine do not; these nine are the
    // extra points expected on member 0.
    ship.records[0].hits = 10;
    ship.records[1].membersAfter = 9;
    film = ship.Prepare();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(film.sides[0].target[i], 0);
    EXPECT_EQ(film.sides[1].alive[0], 10 + 9);
    EXPECT_EQ(film.sides[1].alive[1], 0);

    // Counts and hits beyond 0..10 from a damaged record are taken at the limit, never past the arrays.
    struct Case {
        int before, after, hits, fired;
    } cases[] = {
        {10, 0, 10, 10}, {10, 0, 11, 10}, {12, -3, 99, 10}, {-1, 0, -5, 0}, {10, 10, 0, 0}, {10, 10, 1, 1},
    };
    for (const Case& c : cases) {
        Fight f(GROUND, 19, GROUND, 19);
        f.records[1].membersBefore = c.before;
        f.records[1].membersAfter = c.after;
        f.records[0].hits = c.hits;
        film = f.Prepare();
        int fired = 0;
        for (int i = 0; i < 10; ++i) {
            fired += film.sides[0].fires[i];
            // A target is either -1 for nobody or a valid member index, so it can index the
            // ten-member arrays once -1 is ruled out.
            EXPECT_TRUE(film.sides[0].target[i] >= -1 && film.sides[0].target[i] < 10);
        }
        EXPECT_EQ(fired, c.fired) << c.before << "/" << c.after << "/" << c.hits;
    }
    // An effect type past the last, or a slot past the fifth, fires nothing.
    Fight beyond(GROUND, 84, GROUND, 19);
    EXPECT_EQ(beyond.Prepare().sides[0].effectType, 0);
    // The defender's effect 19 is a valid one, so the zero here comes from the slot alone; slots
    // run from 0 to 4.
    beyond.records[1].weaponSlot = 5;
    EXPECT_EQ(beyond.Prepare().sides[1].effectType, 0);
    // A side without a unit record shows a zero record.
    Fight unknown(GROUND, 19, GROUND, 19);
    // Prepare leaves a null unit null, so the preparation itself has to cope with it.
    unknown.records[1].unit = nullptr;
    film = unknown.Prepare();
    EXPECT_EQ(film.sides[1].kind, 0);
    EXPECT_EQ(film.sides[1].effectType, 0);
}

TEST(ClashFilmTest, WindowsArePlacedForTheDesktop)
{
    struct Case {
        const char* name;
        Fight fight;
        int width, height;
        // Places are x, y, width and height. Two normal windows of 500 with a gap of 16 take 1016
        // pixels, which leaves 4 at each side of a 1024 desktop. On 800 they overlap, the right
        // one starting at 800 - 500 = 300.
        ClashWindowPlace attacker, defender;
    };
    Fight ground(GROUND, 19, GROUND, 19);
    Fight hidden = ground;
    hidden.records[1].country = HIDDEN_FIGHT_SIDE;
    hidden.records[0].layer = 0;   // a sky, which would raise the attacker
    // Both sides have a sky, so neither is raised; a difference in height needs unlike
    // backgrounds.
    Fight airVsAir(AIR, 1, 5, 1);
    airVsAir.records[0].layer = airVsAir.records[1].layer = 0;
    Fight rotor(5, 1, GROUND, 19);
    // Only the attacker has a sky. Level windows stand at (768 - 300) / 2 = 234; here the attacker
    // goes up 37 to 197 and the defender down 37 to 271.
    rotor.records[0].layer = 0;
    Fight underwater(GROUND, 19, GROUND, 19);
    underwater.records[1].layer = 5;
    std::vector<Case> cases = {
        {"1024 wide, level", ground, 1024, 768, {4, 234, 500, 300}, {520, 234, 500, 300}},
        {"1016 wide, the centre split", ground, 1016, 768, {0, 234, 500, 300}, {516, 234, 500, 300}},
        {"800 wide, at the edges", ground, 800, 600, {0, 150, 500, 300}, {300, 150, 500, 300}},
        {"a hidden side stays level", hidden, 1024, 768, {4, 234, 500, 300}, {520, 234, 500, 300}},
        {"the sky above the ground", rotor, 1024, 768, {4, 197, 500, 300}, {520, 271, 500, 300}},
        {"above an underwater defender", underwater, 1024, 768, {4, 197, 500, 300}, {520, 271, 500, 300}},
        {"the attacker wide", Fight(AIR, 1, GROUND, 19), 1024, 768, {32, 42, 960, 300}, {492, 426, 500, 300}},
        {"the defender wide, 800 wide", Fight(GROUND, 19, AIR, 1), 800, 600, {-80, 300, 500, 300}, {-80, 0, 960, 300}},
        {"two skies stay level", airVsAir, 1024, 768, {4, 234, 500, 300}, {520, 234, 500, 300}},
    };
    for (const Case& c : cases) {
        // The wide flags come from the preparation and decide the layout. With a wide window the
        // two are stacked: 768 - 600 leaves 168, a quarter of it, 42, above and below and a half
        // between them. The attacker's window is the upper one if it is wide, else the lower.
        ClashViewFilm film = c.fight.Prepare();
        ClashWindowPlace places[2];
        PlaceClashWindows(film, c.width, c.height, places);
        for (int s = 0; s < 2; ++s) {
            // The places are indexed by side, the attacker first, whichever window is higher on
            // the desktop.
            const ClashWindowPlace& want = s ? c.defender : c.attacker;
            EXPECT_EQ(places[s].x, want.x) << c.name << " side " << s;
            EXPECT_EQ(places[s].y, want.y) << c.name << " side " << s;
            EXPECT_EQ(places[s].width, want.width) << c.name << " side " << s;
        }
    }
}

TEST(ClashPixelTest, ChannelOperationsGiveExactValues)
{
    const uint16_t white = Rgb555(31, 31, 31), grey = Rgb555(10, 20, 30);
    // Opacity runs from 0 to 16 and fractions are dropped: 31 * 8 / 16 = 15.5 gives 15.
    EXPECT_EQ(BlendPixel(0, white, 8), Rgb555(15, 15, 15));
    // Each channel is mixed by itself: 16 * 12 / 16 = 12, 31 * 4 / 16 = 7.75 cut to 7, and (31 *
    // 12 + 15 * 4) / 16 = 27.
    EXPECT_EQ(BlendPixel(Rgb555(16, 0, 31), Rgb555(0, 31, 15), 4), Rgb555(12, 7, 27));
    EXPECT_EQ(BlendPixel(grey, white, 16), white);
    EXPECT_EQ(BlendPixel(grey, white, 0), grey);
    // Brightening adds to each channel and stops at 31: 30 + 5 would otherwise run over into the
    // neighbouring channel.
    EXPECT_EQ(BrightenPixel(grey, 5), Rgb555(15, 25, 31));
    EXPECT_EQ(BrightenPixel(grey, 31), white);
    // Whitening moves each channel by a percentage of its distance to 31: 10 + 21 / 2 gives 20, 20
    // + 11 / 2 gives 25, and 30 stays.
    EXPECT_EQ(WhitenPixel(grey, 50), Rgb555(20, 25, 30));
    EXPECT_EQ(WhitenPixel(grey, 100), white);
    EXPECT_EQ(WhitenPixel(grey, 0), grey);
    // Darkening keeps two thirds, rounded down, so 1 becomes 0.
    EXPECT_EQ(DarkenPixel(Rgb555(30, 3, 1)), Rgb555(20, 2, 0));

    // The rows sit at the edges of each curve. The whitening rises from frame 18 to 100 percent at
    // 75 and is gone at 132; the diving grey climbs faster, from 38 to 31 at frame 50, than it
    // fades, by 74.
    struct Step {
        int time, value;
    } whitening[] = {{18, 0}, {19, 1}, {74, 98}, {75, 100}, {76, 99}, {131, 2}, {132, 0}, {200, 0}},
      diving[] = {{38, 0}, {39, 2}, {49, 28}, {50, 31}, {73, 2}, {74, 0}};
    for (const Step& step : whitening)
        EXPECT_EQ(ClashWhiteningPercent(step.time), step.value) << step.time;
    for (const Step& step : diving)
        EXPECT_EQ(ClashDivingGrey(step.time), step.value) << step.time;

    // Neither a negative start frame nor frame 0 starts the blinking.
    EXPECT_FALSE(ClashNamesBlinkRed(-1, 50));
    EXPECT_FALSE(ClashNamesBlinkRed(0, 50));
    std::vector<int> red;
    for (int f = 10; f < 50; ++f)
        if (ClashNamesBlinkRed(10, f))
            red.push_back(f - 10);
    // Counted from the start frame, two red frames alternate with two normal ones, and from the
    // thirtieth frame on the names stay normal.
    EXPECT_EQ(red, (std::vector<int>{0, 1, 4, 5, 8, 9, 12, 13, 16, 17, 20, 21, 24, 25, 28, 29}));
}

TEST(ClashPixelTest, SpritesAreMaskedClippedAndMirrored)
{
    // A 3 × 1 picture (its mask below): opaque, transparent, opaque.
    ClashViewSprite sprite;
    sprite.width = 3;
    sprite.height = 2;
    const uint16_t a = Rgb555(31, 0, 0), c = Rgb555(0, 0, 31), back = Rgb555(0, 10, 0);
    // The first row holds the colours and the second the mask, where 0 is opaque and 0xFFFF
    // transparent. The sprite's height therefore counts both rows.
    sprite.pixels = {a, 0, c, 0, 0xFFFF, 0};
    // The surface is wider than the picture, so background stays visible beside it and a misplaced
    // column shows.
    std::vector<uint16_t> pixels(5 * 2, back);
    ClashSurface surface{pixels.data(), 5, 2, 5, false};
    DrawSprite(surface, sprite, 0, 0, 3, 1, 1, 0);
    EXPECT_EQ(std::vector<uint16_t>(pixels.begin(), pixels.begin() + 5), (std::vector<uint16_t>{back, a, back, c, back}));

    // Clipped at the right edge and by a source cell reaching past the picture.
    std::fill(pixels.begin(), pixels.end(), back);
    // Source column 0 lands on column 3, the transparent one leaves column 4 alone, and the third
    // falls past the edge.
    DrawSprite(surface, sprite, 0, 0, 9, 9, 3, 1);
    EXPECT_EQ(std::vector<uint16_t>(pixels.begin() + 5, pixels.end()), (std::vector<uint16_t>{back, back, back, a, back}));
    std::fill(pixels.begin(), pixels.end(), back);
    // The cell starts one column before the picture and two before the surface, so only the
    // transparent source column 1 reaches column 0.
    DrawSprite(surface, sprite, -1, 0, 3, 1, -2, 0);   // source column -1 is not read
    EXPECT_EQ(pixels[0], back);

    // Mirrored: the place flips within the surface and the picture runs backwards.
    surface.mirrored = true;
    std::fill(pixels.begin(), pixels.end(), back);
    DrawSprite(surface, sprite, 0, 0, 3, 1, 0, 0);   // covers columns 2..4
    EXPECT_EQ(std::vector<uint16_t>(pixels.begin(), pixels.begin() + 5), (std::vector<uint16_t>{back, back, c, back, a}));
    std::fill(pixels.begin(), pixels.end(), back);
    DrawSprite(surface, sprite, 0, 0, 3, 1, -1, 0);   // one column past the right edge
    EXPECT_EQ(std::vector<uint16_t>(pixels.begin(), pixels.begin() + 5), (std::vector<uint16_t>{back, back, back, c, back}));
    std::fill(pixels.begin(), pixels.end(), back);
    DrawSprite(surface, sprite, 0, 0, 3, 1, 4, 0);   // two columns past the left edge
    EXPECT_EQ(std::vector<uint16_t>(pixels.begin(), pixels.begin() + 5), (std::vector<uint16_t>{a, back, back, back, back}));

    // Half opacity blends only the opaque pixels.
    surface.mirrored = false;
    std::fill(pixels.begin(), pixels.end(), back);
    // The last argument is the opacity out of 16, so the result must equal BlendPixel with 8.
    DrawSprite(surface, sprite, 0, 0, 3, 1, 0, 0, 8);
    EXPECT_EQ(pixels[0], BlendPixel(back, a, 8));
    EXPECT_EQ(pixels[1], back);
}

// Whole films of every kind, wide and hidden sides, whitening and the diving attack, painted over
// surfaces with guard words around them: nothing is drawn outside a surface, and the hits land.
TEST(ClashPaintTest, WholeFilmsStayInsideTheirSurfaces)
{
    ClashPictureCache cache;
    // The slots stay as constructed and no pictures are loaded for these films, so the painters
    // must also cope with an unfilled cache.
    ClashSideSlots slots[2];
    const uint16_t guard = 0x5A5A;
    int landed = 0;
    for (int kind = 0; kind <= 40; kind += 3) {
        for (int effect : {19, 33, 83}) {
            // Odd kinds meet a ground side and even ones an aircraft, which varies the wide
            // windows over the loop.
            Fight fight(kind, effect, kind % 2 ? GROUND : AIR, 19);
            fight.records[1].membersAfter = 2;
            fight.records[0].hits = 10;
            if (kind == 12)
                fight.records[1].country = HIDDEN_FIGHT_SIDE;
            ClashViewFilm film = fight.Prepare();
            ClashPaintContext context{film, slots, cache};
            std::vector<uint16_t> memory[2];
            for (int side = 0; side < 2; ++side) {
                int width = film.wide[side] ? CLASH_WIDE_WIDTH : CLASH_WIDTH;
                // Two rows more than the surface are allocated, one as guard above and one below,
                // all filled with the guard word.
                memory[side].assign(static_cast<size_t>(width) * (CLASH_HEIGHT + 2), guard);
            }
            // Frames are painted in rising order for both sides, because the painters record
            // landed shots in the film as they go.
            for (int frame = 0; frame < film.totalFrames; ++frame)
                for (int side = 0; side < 2; ++side) {
                    int width = film.wide[side] ? CLASH_WIDE_WIDTH : CLASH_WIDTH;
                    // The surface begins one row into the memory, after the upper guard row. Only
                    // side 0 is drawn mirrored.
                    ClashSurface surface{memory[side].data() + width, width, CLASH_HEIGHT, width, side == 0};
                    ClashPaintSide(context, side, frame, surface, nullptr);
                }
            for (int side = 0; side < 2; ++side) {
                int width = film.wide[side] ? CLASH_WIDE_WIDTH : CLASH_WIDTH;
                for (int x = 0; x < width; ++x) {
                    ASSERT_EQ(memory[side][x], guard) << kind << "/" << effect;
                    // Counting back from the end covers the last row, the lower guard.
                    ASSERT_EQ(memory[side][memory[side].size() - 1 - x], guard) << kind << "/" << effect;
                }
            }
            for (int j = 0; j < CLASH_MEMBERS; ++j)
                landed += film.sides[0].memberFlag[j];
        }
    }
    // The count runs over all films together, so it shows that shots land somewhere in the run and
    // not in each film.
    EXPECT_GT(landed, 0);
}

namespace {

// The callback receives only a side and a slot, so its record is kept at file level and has to be
// cleared before a film is painted.
std::vector<std::pair<int, int>> soundsPlayed;

void RecordSound(int side, int slot)
{
    soundsPlayed.emplace_back(side, slot);
}

} // namespace

// The painter asks for the firing sound once per firing member and phase and for the hit sound once per
// landed shot, however many frames the shot is drawn over; the pictures are the same with sound or without.
TEST(ClashPaintTest, SoundsComeAtTheShotsAndLeaveTheFilmUnchanged)
{
    ClashPictureCache cache;
    ClashSideSlots slots[2];
    Fight fight(GROUND, 19, GROUND, 19);
    fight.records[0].hits = 4;
    fight.records[1].membersAfter = 7;
    ClashViewFilm silent = fight.Prepare();
    // Painting changes a film, so each context gets its own, prepared from the same records and
    // seed.
    ClashViewFilm sounding = fight.Prepare();
    ClashPaintContext quiet{silent, slots, cache};
    ClashPaintContext loud{sounding, slots, cache, RecordSound};
    soundsPlayed.clear();
    // Both sides are ground troops and neither window is wide, so the normal width is enough. The
    // two sides are painted in turn over the same pixels.
    std::vector<uint16_t> a(static_cast<size_t>(CLASH_WIDTH) * CLASH_HEIGHT), b(a.size());
    int firingPhases[2] = {};
    for (int frame = 0; frame < silent.totalFrames; ++frame) {
        for (int side = 0; side < 2; ++side) {
            ClashSurface one{a.data(), CLASH_WIDTH, CLASH_HEIGHT, CLASH_WIDTH, side == 0};
            ClashSurface two{b.data(), CLASH_WIDTH, CLASH_HEIGHT, CLASH_WIDTH, side == 0};
            ClashPaintSide(quiet, side, frame, one, nullptr);
            ClashPaintSide(loud, side, frame, two, nullptr);
            // Comparing after each side matters, since the next side is painted over the same
            // surface.
            ASSERT_EQ(a, b) << "frame " << frame << " side " << side;
            // Only the first frame of a phase is looked at, so each firing phase counts once.
            if (frame % CLASH_PHASE_FRAMES == 0 && silent.script[side][frame / CLASH_PHASE_FRAMES] == CVA_FIRE)
                ++firingPhases[side];
        }
    }
    int fired[2] = {}, hits[2] = {}, landed[2] = {};
    for (const auto& [side, slot] : soundsPlayed) {
        fired[side] += slot == CSS_FIRE;
        hits[side] += slot == CSS_HIT;
    }
    for (int side = 0; side < 2; ++side)
        for (int j = 0; j < CLASH_MEMBERS; ++j)
            landed[1 - side] += sounding.sides[side].memberFlag[j];
    ASSERT_GT(firingPhases[0], 0);
    // Ten ground members fire in each of the side's firing phases while they live.
    EXPECT_GE(fired[0], CLASH_MEMBERS * firingPhases[0] - 3);
    EXPECT_LE(fired[0], CLASH_MEMBERS * firingPhases[0]);
    EXPECT_GT(hits[1], 0);
    EXPECT_EQ(hits[0], landed[0]);
    EXPECT_EQ(hits[1], landed[1]);
}
