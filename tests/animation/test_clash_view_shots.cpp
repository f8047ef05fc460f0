// The shots' motion and cells: where each fire renderer puts its projectile, trail and flash at a
// frame, and what each impact renderer shows arriving at the aim point, on a hit and on a miss.
#include "clash_view_effects.h"
#include "clash_view_pixels.h"
#include "clash_view_shots.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Impact and fire cases that need water pass UNDERWATER instead; some shots draw nothing on this
// background, such as the torpedo of effect 76.
constexpr int GROUND = 5;
constexpr int SEA = 54;
constexpr int UNDERWATER = CLASH_UNDERWATER_BACKGROUND;
// The expected positions below are written as offsets from this point, so 300 - 169 reads as 169
// pixels flown to the left.
constexpr ClashPoint ORIGIN{300, 150};
// An impact cell is often centred on this point: a 28 × 28 blast goes to 250 - 14, 160 - 14, which
// is 236, 146.
constexpr ClashPoint AIM{250, 160};

// The part of a draw that the case tables compare: source picture, rectangle in it, and place on
// screen. Opacity, flipping and colour are not in it, so the tests that care about them check them
// separately.
struct Cell {
    ClashShotSource source;
    int sx, sy, w, h, x, y;
};

// Comparing one string instead of seven numbers makes a failed case print both whole cells, for
// instance "60x56 at 300,130" after the source and its offset.
std::string Text(const Cell& c)
{
    return std::to_string(c.source) + ":" + std::to_string(c.sx) + "," + std::to_string(c.sy) + " " + std::to_string(c.w) +
           "x" + std::to_string(c.h) + " at " + std::to_string(c.x) + "," + std::to_string(c.y);
}

std::string Text(const ClashShotDraw& d)
{
    // Goes through Cell so that the expected and the actual side are formatted by the same code
    // and can differ only in their values.
    return Text(Cell{d.source, d.sx, d.sy, d.w, d.h, d.x, d.y});
}

// The last cell of the source in the list: the projectile is drawn over its trail and flash.
const ClashShotDraw* Last(const std::vector<ClashShotDraw>& draws, ClashShotSource source)
{
    // The result points into the caller's vector, so the vector must be a named variable that
    // outlives it; passing a temporary would leave the pointer dangling.
    const ClashShotDraw* found = nullptr;
    for (const ClashShotDraw& d : draws)
        if (d.source == source)
            found = &d;
    // Stays null when no draw has the source, which is why callers assert on the pointer before
    // they read through it.
    return found;
}

int CountOf(const std::vector<ClashShotDraw>& draws, ClashShotSource source)
{
    int n = 0;
    for (const ClashShotDraw& d : draws)
        n += d.source == source;
    return n;
}

// The defaults give a normal-size ground shot in the narrow view, so a case names only what it
// changes.
std::vector<ClashShotDraw> Fire(int effect, int t, int background = GROUND, bool wide = false, int size = 0)
{
    // The request takes size, wide and background in this order, while the helper's parameters run
    // background, wide, size. Keep the two orders apart when adding a field.
    return ClashFireDraws({effect, t, ORIGIN, size, wide, background});
}

std::vector<ClashShotDraw> Impact(int effect, int t, int background = GROUND, bool landed = false)
{
    // The 500 is the width of the window, which decides when a missed cruise missile has left it;
    // with landed false the shot counts as still under way.
    return ClashImpactDraws({effect, t, AIM, 0, background, 500, landed});
}

} // namespace

// Fractions of a pixel are cut, not rounded. Effect 73 climbs 20.8 a frame, so at t = 29 it has
// risen 603.2 and is expected 603 higher. The cruise missile has flown 228 at t = 11 and 249 at t
// = 12, where 20.8 a frame gives 228.8 and 249.6.
TEST(ClashFireShotTest, EachRendererPlacesItsProjectile)
{
    // The number pairs in the diagonal cases' names are horizontal and vertical speed, in units of
    // 1.3 pixels a frame. With 15 / 10 at t = 10 that is 195 left and 130 up; with 18 / 18 at t =
    // 11 it is 257.4 on both axes, cut to 257.
    struct Case {
        const char* name;
        // Several shots change phase, and the motion then counts from the change. The bomb hangs
        // up to t = 19; at 30 it is 30 lower and at 60 it is 480 lower, so four times the time
        // since frame 20 gives sixteen times the fall. Effect 78 leaves the water at t = 40 from
        // 230, 240, so at t = 50 it has risen 10 × 14.3 = 143.
        int effect, t, background;
        // Wide mode changes the speed: after five frames the gun pod has flown 5 × 32 = 160 in the
        // narrow view and 5 × 38 = 190 in the wide one. The heavy missile's 169 is 13 squared and
        // its wide 361 is 19 squared, 19 being 13 * 3 / 2 in whole numbers.
        bool wide;
        // Flashes are centred on the weapon's picture: for a 60 × 44 weapon and a 72 × 75 flash
        // that is 300 + 30 - 36 and 150 + 22 - 37. The low launch's trail is cut from the right
        // end of its picture, 800 - 208 with width 208, so its right edge stays at 380 while its
        // left edge follows the missile.
        Cell lead;   // the last cell of its source
    } cases[] = {
        {"heavy missile falls turning level", 6, 0, GROUND, false, {CSH_WEAPON, 0, 96 + 56, 60, 56, 300, 130}},
        {"heavy missile's last falling frame", 8, 15, GROUND, false, {CSH_WEAPON, 0, 96 + 56 * 4, 60, 56, 300, 137}},
        {"heavy missile flies quadratically", 6, 16 + 10, GROUND, false, {CSH_WEAPON, 0, 64, 60, 16, 300 - 169, 158}},
        {"wide: half again as fast", 8, 16 + 10, GROUND, true, {CSH_WEAPON, 0, 64, 60, 16, 300 - 361, 158}},
        {"flicker rows 2 and 3", 7, 3, GROUND, false, {CSH_WEAPON, 0, 48, 60, 16, 300 - 9, 150}},
        {"gun pod 32 a frame", 9, 5, GROUND, false, {CSH_WEAPON, 0, 32, 60, 16, 300 - 160, 150}},
        {"gun pod 38 in wide mode", 9, 5, GROUND, true, {CSH_WEAPON, 0, 32, 60, 16, 300 - 190, 150}},
        {"gun pod's muzzle flash", 9, 7, GROUND, false, {CSH_FURTHER1, 0, 2 * 29, 34, 29, 283, 144}},
        {"bomb hangs", 11, 19, GROUND, false, {CSH_WEAPON, 0, 0, 60, 44, 300, 150}},
        {"bomb drifts and falls", 12, 30, GROUND, false, {CSH_WEAPON, 0, 44, 60, 44, 310, 180}},
        {"bomb's last frame", 12, 60, GROUND, false, {CSH_WEAPON, 0, 88, 60, 44, 340, 630}},
        {"torpedo drop", 13, 4, GROUND, false, {CSH_WEAPON, 0, 360, 40, 16, 300, 190}},
        {"cruise missile's launch frames", 31, 11, GROUND, false, {CSH_WEAPON, 0, 48, 60, 16, 300 - 228, 150}},
        {"cruise missile flies on", 31, 12, GROUND, false, {CSH_WEAPON, 0, 64, 60, 16, 300 - 249, 150}},
        {"diagonal launch", 32, 10, GROUND, false, {CSH_WEAPON, 0, 0, 80, 40, 300 - 221, 150 - 130}},
        {"diagonal vertical launch 15 / 10", 36, 10, GROUND, false, {CSH_WEAPON, 0, 0, 80, 80, 300 - 195, 150 - 130}},
        {"16 / 8", 40, 10, GROUND, false, {CSH_WEAPON, 0, 0, 80, 80, 300 - 208, 150 - 104}},
        {"18 / 6", 42, 10, GROUND, false, {CSH_WEAPON, 0, 0, 80, 80, 300 - 234, 150 - 78}},
        {"18 / 18", 44, 11, GROUND, false, {CSH_WEAPON, 0, 80, 80, 80, 300 - 257, 150 - 257}},
        {"growing out of its launcher", 36, 2, GROUND, false, {CSH_WEAPON, 0, 0, 80, 24, 300 - 39, 150 - 26}},
        {"vertical launch", 37, 3, GROUND, false, {CSH_WEAPON, 0, 80, 80, 32, 300, 150 - 78}},
        {"grown to 80 high", 45, 9, GROUND, false, {CSH_WEAPON, 0, 80, 80, 80, 300, 150 - 234}},
        {"vertical launch of rows 4 and 5", 54, 10, GROUND, false, {CSH_WEAPON, 0, 320, 80, 80, 300, 150 - 260}},
        {"ship missile", 51, 10, SEA, false, {CSH_WEAPON, 0, 0, 80, 40, 300 - 221, 150 - 117}},
        {"ship missile's launch flash", 51, 23, SEA, false, {CSH_FURTHER2, 0, 7 * 60, 58, 60, 311, 140}},
        {"slanted launch", 53, 10, GROUND, false, {CSH_WEAPON, 0, 0, 80, 80, 300 - 208, 150 - 104}},
        {"steep slanted launch", 56, 10, GROUND, false, {CSH_WEAPON, 0, 0, 80, 80, 300 - 208, 150 - 208}},
        {"low launch growing in width", 57, 4, GROUND, false, {CSH_WEAPON, 0, 320, 40, 80, 300 - 83, 150 - 5}},
        {"low launch's trail", 59, 10, GROUND, false, {CSH_FURTHER0, 800 - 208, 0, 208, 13, 300 - 208 + 80, 150 - 13 + 26}},
        {"diagonal 14.3", 62, 10, GROUND, false, {CSH_WEAPON, 0, 0, 60, 44, 300 - 143, 150 - 143}},
        {"its flash", 66, 0, GROUND, false, {CSH_FURTHER1, 0, 0, 72, 75, 300 + 30 - 36, 150 + 22 - 37}},
        {"vertical 20.8", 67, 10, GROUND, false, {CSH_WEAPON, 0, 0, 60, 44, 300, 150 - 208}},
        {"its flash", 71, 3, GROUND, false, {CSH_FURTHER1, 0, 48, 70, 48, 300 + 30 - 35, 150 + 22 - 24}},
        {"72 as 62 below 30", 72, 29, GROUND, false, {CSH_WEAPON, 0, 44, 60, 44, 300 - 414, 150 - 414}},
        {"73 as 67 below 30", 73, 29, GROUND, false, {CSH_WEAPON, 0, 44, 60, 44, 300, 150 - 603}},
        {"submarine's run under water", 74, 39, UNDERWATER, false, {CSH_WEAPON, 0, 88, 40, 16, 300 - 284, 150 - 284}},
        {"the missile leaves the water", 74, 40, UNDERWATER, false, {CSH_FURTHER0, 0, 0, 60, 44, 230, 240}},
        {"and rises", 78, 50, UNDERWATER, false, {CSH_FURTHER0, 0, 0, 60, 44, 230, 240 - 143}},
        {"over its splash", 79, 43, UNDERWATER, false, {CSH_FURTHER1, 0, 47, 100, 47, 180, 195}},
        {"a level run", 79, 10, UNDERWATER, false, {CSH_WEAPON, 0, 16, 40, 16, 300 - 104, 150}},
        {"75's run", 75, 21, UNDERWATER, false, {CSH_WEAPON, 0, 88, 40, 16, 300 - 327, 150}},
        {"75 rises from 22", 75, 32, UNDERWATER, false, {CSH_FURTHER0, 0, 0, 60, 44, 230, 240 - 140}},
        {"torpedo", 76, 10, UNDERWATER, false, {CSH_WEAPON, 0, 16, 40, 16, 300 - 104, 150}},
        {"80's diagonal run, growing", 80, 5, UNDERWATER, false, {CSH_WEAPON, 0, 44, 36, 44, 300 - 32, 150 - 32}},
        {"80 rises from its own picture", 80, 41, UNDERWATER, false, {CSH_WEAPON, 0, 44, 60, 44, 230, 240 - 14}},
        {"beam from the edge", 82, 8, GROUND, false, {CSH_WEAPON, 180, 0, 300, 3, 0, 150}},
    };
    for (const Case& c : cases) {
        // Kept in a variable because lead points into it until the end of the pass.
        const auto draws = Fire(c.effect, c.t, c.background, c.wide);
        const ClashShotDraw* lead = Last(draws, c.lead.source);
        // An assertion here ends the whole test, so the cases after a missing cell are not run; a
        // wrong cell below only reports and goes on.
        ASSERT_NE(lead, nullptr) << c.name;
        EXPECT_EQ(Text(*lead), Text(c.lead)) << c.name;
    }
}

// Several cases sit just past a limit whose inner side is tested elsewhere: effects 72 and 73
// still draw at t = 29 and are gone at 30, and the beam draws at 1 and 31 but not at 0 or 32.
TEST(ClashFireShotTest, WhatIsNotDrawn)
{
    struct Case {
        const char* name;
        // The background alone can silence a shot: effect 76 at t = 10 draws its torpedo under
        // water in the test above and nothing here on the ground.
        int effect, t, background;
    } cases[] = {
        {"before its start", 51, -1, SEA},
        {"a type without a renderer", 55, 10, GROUND},
        {"the diving attack leaves by its painter", 83, 10, GROUND},
        {"72 from 30", 72, 30, GROUND},
        {"73 from 30", 73, 30, GROUND},
        {"a torpedo out of the water", 76, 10, GROUND},
        {"74's run out of the water", 74, 10, GROUND},
        {"75 after 44", 75, 45, UNDERWATER},
        {"the beam at its start", 82, 0, GROUND},
        {"the beam after 32", 82, 32, GROUND},
        {"a missile long gone", 6, 200, GROUND},
    };
    // The whole list must be empty, so a leftover trail or flash fails the case as much as a
    // leftover projectile.
    for (const Case& c : cases)
        EXPECT_TRUE(Fire(c.effect, c.t, c.background).empty()) << c.name;
}

TEST(ClashFireShotTest, TrailsSalvosAndTheBeamsPulse)
{
    // A segmented trail: one segment for each segment width flown, each a step higher than the last.
    const auto ship = Fire(51, 10, SEA);
    // At t = 10 the ship missile has flown 221 pixels, and only full 20-pixel segments count: 221
    // / 20 is 11, the last pixel giving none.
    EXPECT_EQ(CountOf(ship, CSH_FURTHER0), 221 / 20);
    std::vector<ClashShotDraw> segments;
    for (const ClashShotDraw& d : ship)
        if (d.source == CSH_FURTHER0)
            segments.push_back(d);
    // Must be fatal, since the next lines index the first two segments.
    ASSERT_GE(segments.size(), 2u);
    // The list runs from the launcher toward the missile, so the second segment lies further left.
    EXPECT_EQ(segments[0].x - segments[1].x, 20);
    // The step follows the slope of the flight, 117 up for 221 across: 20 * 117 / 221 is 2340 /
    // 221, cut to 10.
    EXPECT_EQ(segments[0].y - segments[1].y, 20 * 117 / 221);
    // A vertical trail below the missile, as long as it has risen, fading from 16 at t = 27.
    const auto rising = Fire(37, 20);
    const ClashShotDraw* vertical = Last(rising, CSH_FURTHER0);
    ASSERT_NE(vertical, nullptr);
    // At t = 20 the missile has risen 20 × 26 = 520, which is the trail's height. It starts at the
    // missile's lower edge, 150 - 520 + 80, and so ends at 230, the lower edge of the missile's
    // starting place. The 14-wide strip is centred on the 80-wide missile by 40 - 7.
    EXPECT_EQ(Text(*vertical), Text(Cell{CSH_FURTHER0, 1, 0, 14, 520, 300 + 40 - 7, 150 - 520 + 80}));
    // In the fading part the opacity is 27 - t, here 27 - 20.
    EXPECT_EQ(vertical->opacity, 7);
    struct Opacity {
        // The rows pin the limits: full 16 up to t = 15, then a drop straight to 11 at t = 16, one
        // less a frame after that, and 0 both before the start and from 27 on.
        int t, opacity;
    } opacities[] = {{-1, 0}, {0, 16}, {15, 16}, {16, 11}, {26, 1}, {27, 0}};
    for (const Opacity& o : opacities)
        EXPECT_EQ(ClashVerticalTrailOpacity(o.t), o.opacity) << o.t;
    // The salvo: one missile, then two from t = 9, three from t = 15.
    EXPECT_EQ(CountOf(Fire(52, 8, SEA), CSH_WEAPON), 1);
    // Frames 8 and 9 together fix the second launch; a count at 9 alone would also pass if it came
    // earlier.
    EXPECT_EQ(CountOf(Fire(52, 9, SEA), CSH_WEAPON), 2);
    EXPECT_EQ(CountOf(Fire(52, 15, SEA), CSH_WEAPON), 3);
    // Launch flashes outlive the launches: one is still drawn at t = 41, 26 frames after the third
    // missile appears, and it is gone a frame later.
    EXPECT_EQ(CountOf(Fire(52, 41, SEA), CSH_FURTHER2), 1);
    EXPECT_EQ(CountOf(Fire(52, 42, SEA), CSH_FURTHER2), 0);
    // The beam's opacity rises to 16 and falls back over 32 frames; smaller members lift its line.
    struct Beam {
        // Up to 16 the opacity equals t, and from there it is 32 - t, so 17 gives 15 and 31 gives
        // 1.
        int t, opacity;
    } beams[] = {{1, 1}, {15, 15}, {16, 16}, {17, 15}, {31, 1}};
    for (const Beam& b : beams) {
        const auto draws = Fire(82, b.t);
        // The beam must be the only draw, which also makes reading draws[0] valid.
        ASSERT_EQ(draws.size(), 1u) << b.t;
        EXPECT_EQ(draws[0].opacity, b.opacity) << b.t;
    }
    const auto lifted = Fire(82, 8, GROUND, false, 3);
    ASSERT_EQ(lifted.size(), 1u);
    // With size 0 the same frame puts the line at y = 150, so size 3 lifts it by 6.
    EXPECT_EQ(lifted[0].y, 150 - 6);
}

// Flying shots enter from the left edge and x grows with t, opposite to the fire tests. The first
// number of x is the front edge and the picture's width is taken off it: effect 1 moves 31.2 a
// frame, so at t = 5 its front is at 156 and its cell at 156 - 60.
TEST(ClashImpactShotTest, EachRendererBringsItsShotToTheAimPoint)
{
    struct Case {
        const char* name;
        int effect, t, background;
        // Sloped flights get y from the distance still to go, so that they meet the aim point.
        // Effect 32 at t = 5 has its front at 110, leaving 140; 140 * 130 / 221 is 82, and half
        // the 40-high picture comes off too: 160 - 82 - 20 = 58. Falling shots instead put their
        // lower edge at the distance fallen, as in 104 - 80.
        Cell lead;
        // The cells flying in toward the right are mirrored, while vertical falls, blasts, sparks
        // and the beam are drawn as they are.
        bool flipped;
    } cases[] = {
        {"air missile from the edge", 1, 5, GROUND, {CSH_WEAPON, 0, 80, 60, 16, 156 - 60, 152}, true},
        {"heavy missile 44 high", 6, 10, GROUND, {CSH_WEAPON, 0, 326, 60, 44, 182 - 60, 138}, true},
        {"heavy missile 56 high", 8, 10, GROUND, {CSH_WEAPON, 0, 320, 60, 56, 182 - 60, 132}, true},
        {"air missile 38 high", 7, 10, GROUND, {CSH_WEAPON, 0, 96, 60, 38, 182 - 60, 141}, true},
        {"gun pod 38 high", 9, 10, GROUND, {CSH_WEAPON, 0, 96, 60, 38, 182 - 60, 141}, true},
        {"bomb falls onto the aim point", 11, 10, GROUND, {CSH_WEAPON, 0, 88, 60, 44, 220, 130 - 44}, false},
        {"torpedo under water", 13, 10, UNDERWATER, {CSH_WEAPON, 0, 360, 40, 16, 104 - 40, 152}, true},
        {"a submarine's torpedo", 72, 10, UNDERWATER, {CSH_FURTHER3, 0, 360, 40, 16, 104 - 40, 152}, true},
        {"sparks on the ground", 16, 3, GROUND, {CSH_FURTHER0, 0, 16, 16, 16, 242, 152}, false},
        {"spray at sea", 18, 4, SEA, {CSH_FURTHER1, 0, 0, 16, 16, 242, 152}, false},
        {"shell", 21, 5, GROUND, {CSH_FURTHER0, 2, 2, 4, 4, 182 - 4, 158}, true},
        {"cruise missile", 31, 5, GROUND, {CSH_WEAPON, 0, 80, 60, 16, 130 - 60, 152}, true},
        {"descending line", 32, 5, GROUND, {CSH_WEAPON, 0, 40, 80, 40, 110 - 80, 160 - 140 * 130 / 221 - 20}, true},
        {"down the diagonal 18 / 18", 44, 4, GROUND, {CSH_WEAPON, 0, 0, 80, 80, 93 - 80, 160 - 157 - 40}, true},
        {"down the diagonal 15 / 10", 37, 4, GROUND, {CSH_WEAPON, 0, 0, 80, 80, 78 - 80, 160 - 172 * 130 / 195 - 40}, true},
        {"fragments' explosion", 51, 23, SEA, {CSH_FURTHER1, 0, 48, 138, 48, 250 - 69, 160 - 24}, false},
        {"falling 26 a frame", 54, 4, GROUND, {CSH_WEAPON, 0, 320, 80, 80, 210, 104 - 80}, false},
        {"slanted 20 / 10", 57, 5, GROUND, {CSH_WEAPON, 0, 400, 80, 80, 130 - 80, 160 - 120 * 130 / 260 - 40}, true},
        {"charge sinking", 62, 10, UNDERWATER, {CSH_WEAPON, 0, 0, 60, 44, 220, 78 - 44}, false},
        {"then its blast", 62, 21 + 6, UNDERWATER, {CSH_FURTHER2, 0, 2 * 110, 136, 110, 250 - 68, 160 - 55}, false},
        {"a small blast", 62, 13, SEA, {CSH_FURTHER2, 40, 28 * 2, 28, 28, 236, 146}, false},
        {"the last small blast", 62, 6 + 16 + 11, GROUND, {CSH_FURTHER2, 40, 28 * 3, 28, 28, 246, 166}, false},
        {"depth charge's blast from the struck side", 64, 31 + 3, UNDERWATER, {CSH_STRUCK_BLAST, 0, 110, 136, 110, 182, 105}, false},
        {"13 a frame", 66, 10, GROUND, {CSH_WEAPON, 0, 0, 60, 44, 130 - 60, 138}, true},
        {"on a rising line", 69, 10, GROUND, {CSH_WEAPON, 0, 0, 60, 44, 130 - 60, 160 + 60 - 22}, true},
        {"a submarine's missile from its further picture", 78, 10, GROUND, {CSH_FURTHER0, 0, 0, 60, 44, 70, 198}, true},
        {"a cruise missile troop diving in", 81, 5, GROUND, {CSH_TROOP, 0, 0, 18, 18, 120 - 18, 160 - 130 - 9}, true},
        {"the beam", 82, 20, GROUND, {CSH_WEAPON, 0, 0, 480, 3, 250 - 480, 159}, false},
    };
    for (const Case& c : cases) {
        // Landed stays false here, so these are shots still on their way or playing on after a
        // miss.
        const auto draws = Impact(c.effect, c.t, c.background);
        const ClashShotDraw* lead = Last(draws, c.lead.source);
        ASSERT_NE(lead, nullptr) << c.name;
        EXPECT_EQ(Text(*lead), Text(c.lead)) << c.name;
        EXPECT_EQ(lead->flipped, c.flipped) << c.name;
    }
    const auto beam = Impact(82, 20);
    ASSERT_EQ(beam.size(), 1u);
    // The beam fades on impact as it does when fired: 32 - 20 = 12.
    EXPECT_EQ(beam[0].opacity, 12);
    // The fragments: thirty grey 2 × 2 pieces.
    const auto fragments = Impact(52, 5, SEA);
    // Fatal, because an empty list would make the read of fragments[0] invalid.
    ASSERT_EQ(fragments.size(), 30u);
    EXPECT_EQ(fragments[0].colour, Rgb555(24, 24, 24));
}

// The pairs of frames around an end share all other arguments, so the change from drawn to empty
// can come only from t.
TEST(ClashImpactShotTest, HitsMissesAndThePlacesNothingArrives)
{
    // An air missile that misses flies past its target and vanishes once its tail has passed it;
    // a cruise missile flies on to the window's far edge.
    EXPECT_FALSE(Impact(1, 9).empty());       // front 280, tail 220
    EXPECT_TRUE(Impact(1, 10).empty());       // tail 252: just past the aim at 250
    EXPECT_FALSE(Impact(31, 21).empty());     // front 546, tail 486 still in a 500 window
    EXPECT_TRUE(Impact(31, 22).empty());      // tail 512
    // Once landed a flying shot is gone, while a blast plays on to its end.
    EXPECT_TRUE(Impact(31, 12, GROUND, true).empty());
    // The explosion has its last frame at t = 43 even though the shot has landed, so the landed
    // flag must not cut it short.
    EXPECT_FALSE(Impact(51, 43, SEA, true).empty());
    EXPECT_TRUE(Impact(51, 44, SEA, true).empty());
    // The beam too ignores landing: t = 31 is its last visible frame, at opacity 1 when fired.
    EXPECT_FALSE(Impact(82, 31, GROUND, true).empty());
    struct Case {
        const char* name;
        // Effect, time and background can each be the reason. Effect 16's sparks are drawn at t =
        // 3 and over at 10, and effect 64 gives a blast under water at t = 34 but nothing here on
        // the ground.
        int effect, t, background;
    } nothing[] = {
        {"before its start", 1, -1, GROUND},
        {"cannon", 19, 5, GROUND},
        {"the blinding shot", 33, 0, GROUND},
        {"the diving attack, drawn by the frame", 83, 10, GROUND},
        {"a torpedo above water", 76, 5, GROUND},
        {"a depth charge above water", 64, 5, GROUND},
        {"sparks under water", 17, 5, UNDERWATER},
        {"sparks from t = 10", 16, 10, GROUND},
        {"an unknown type", 84, 5, GROUND},
    };
    for (const Case& c : nothing)
        EXPECT_TRUE(Impact(c.effect, c.t, c.background).empty()) << c.name;
}
