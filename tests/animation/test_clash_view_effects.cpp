// When an opposing shot lands: the impact rules of the effect types at their last frame before landing
// and their first frame landed, and the painter's shot accounting over whole films; the formation
// painter's places, bobbing and drift; the ground and rotor painters' places.
#include "clash_view_effects.h"
#include "clash_view_film.h"
#include "film_records.h"
#include "clash_view_formation.h"
#include "clash_view_ground.h"
#include "clash_view_rotor.h"
#include "clash_view_paint.h"
#include "clash_view_sound.h"
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// Background index for rows that need a sky behind them: effect 83 and the two travel checks
// below.
constexpr int SKY = 60;
constexpr int GROUND_BACKGROUND = 5;

// Shared by Record, which appends, and Count, which reads. Play empties it first, so counts belong
// to the latest film played.
std::vector<std::pair<int, int>> sounds;

// Handed to PaintWholeFilm as a plain function, which has no captured state to write to; hence the
// file-level list.
void Record(int side, int slot)
{
    sounds.emplace_back(side, slot);
}

// A two-sided fight with side 0 as attacker. Each record points into this object's own units, so a
// copied Films would still point at the units of the one it was copied from.
struct Films {
    ClashViewUnitRecord units[2]{};
    ClashViewFightRecord records[2]{};

    // The defender always fires effect 19. Tests adjust records between construction and Play,
    // because the film is prepared from them only there.
    Films(int attackerKind, int attackerEffect, int defenderKind)
    {
        int kinds[2] = {attackerKind, defenderKind};
        for (int s = 0; s < 2; ++s) {
            units[s].weaponId = static_cast<uint16_t>(100 + s);
            units[s].kind = static_cast<uint8_t>(kinds[s]);
            units[s].effects[0].effectType = static_cast<uint16_t>(s == 0 ? attackerEffect : 19);
            records[s].country = s;
            records[s].weaponId = 100 + s;
            records[s].layer = 3;
            records[s].terrainId = 2;
            // Slot 0 is the only effect slot filled above, so it must be the one chosen.
            records[s].weaponSlot = 0;
            records[s].membersBefore = 10;
            // Equal to membersBefore, so nobody dies unless a test lowers it. The hits field stays
            // zero from the initializer.
            records[s].membersAfter = 10;
            records[s].unit = &units[s];
        }
    }
    // Paints the whole film; the sounds asked for are in sounds.
    ClashViewFilm Play()
    {
        // The same start value on each call keeps the targets and timings repeatable from run to
        // run.
        ClashRandom random(11);
        ClashViewFilm film = PrepareClashFilm(records, [](int) { return 0; }, random);
        // Cleared before painting, or the requests of the previous film would be added to this
        // one's counts.
        sounds.clear();
        PaintWholeFilm(film, Record);
        return film;
    }
};

// Counts exact pairs: after (1, CSS_HIT), (0, CSS_HIT), (1, CSS_HIT) the call Count(1, CSS_HIT)
// gives 2.
int Count(int side, int slot)
{
    int n = 0;
    for (const auto& [s, k] : sounds)
        n += s == side && k == slot;
    return n;
}

// Taking the array by reference keeps its length in the type, so the loop covers exactly
// CLASH_MEMBERS entries and another length does not compile.
int Sum(const int32_t (&values)[CLASH_MEMBERS])
{
    int n = 0;
    for (int v : values)
        n += v;
    return n;
}

// Same for byte fields. The total is an int, so it cannot wrap at 256 as a byte sum would.
int Sum(const uint8_t (&values)[CLASH_MEMBERS])
{
    int n = 0;
    for (int v : values)
        n += v;
    return n;
}

} // namespace

// Each row pins the landing from both sides: at lastMissed the shot must still be out, one frame
// later it must be down.
TEST(ClashImpactTest, EachEffectLandsAtItsFrame)
{
    struct Case {
        int effect, background, travel;
        int lastMissed;   // the last t before landing (-1: lands at t = 0; -2: never)
    } cases[] = {
        {1, GROUND_BACKGROUND, 312, 9},    // 31.2 pixels a frame: the front reaches x 312 at t = 10
        {3, GROUND_BACKGROUND, 313, 10},
        {8, GROUND_BACKGROUND, 182, 9},
        {11, GROUND_BACKGROUND, 130, 9},   // a bomb falls 13 a frame to the aim point's y
        {13, CLASH_UNDERWATER_BACKGROUND, 104, 9},
        {13, GROUND_BACKGROUND, 500, 9},   // not under water: the delayed landing
        {19, GROUND_BACKGROUND, 400, 9},
        {21, GROUND_BACKGROUND, 364, 9},
        {33, GROUND_BACKGROUND, 400, -1},  // lands at once
        {51, GROUND_BACKGROUND, 0, 28},
        {62, CLASH_UNDERWATER_BACKGROUND, 78, 33},   // sinks 10 frames, then its blast
        {82, GROUND_BACKGROUND, 0, 15},
        {83, SKY, 0, 29},
        {0, GROUND_BACKGROUND, 0, -2},
        {14, GROUND_BACKGROUND, 0, -2},
        {84, GROUND_BACKGROUND, 0, -2},
    };
    for (const Case& c : cases) {
        // The rule depends on the background as well as the effect. Effect 13 needs ten frames for
        // 104 pixels under water, yet on the ground it also lands at t = 10 with 500 to go, so
        // distance plays no part there.
        const ClashImpact impact = ClashImpactOf(c.effect, c.background);
        if (c.lastMissed == -2) {
            // The shot is passed as counting, so a refusal over all 200 frames comes from the
            // effect type and not from the flag.
            for (int t = 0; t < 200; ++t)
                ASSERT_FALSE(ClashImpactLanded(impact, t, c.travel, true)) << c.effect << " at " << t;
            continue;
        }
        // A type that lands at t = 0 has no earlier frame to miss at; t = -1 is checked for every
        // landing type below.
        if (c.lastMissed >= 0)
            EXPECT_FALSE(ClashImpactLanded(impact, c.lastMissed, c.travel, true)) << c.effect;
        // For effect 1 the front is at 280.8 when t = 9, short of 312, and exactly at 312 when t =
        // 10. Effect 3 has one pixel more to cover and needs t = 11.
        EXPECT_TRUE(ClashImpactLanded(impact, c.lastMissed + 1, c.travel, true)) << c.effect;
        // A shot that does not count never lands, however long it flies.
        EXPECT_FALSE(ClashImpactLanded(impact, c.lastMissed + 100, c.travel, false)) << c.effect;
        // Before its own start a shot is not down, even for effect 33, which lands at t = 0.
        EXPECT_FALSE(ClashImpactLanded(impact, -1, c.travel, true)) << c.effect;
    }
    // Ten frames at 31.2 pixels make 312. Effect 19 lands by elapsed frames, so its travel stays
    // 0.
    EXPECT_EQ(ClashImpactTravel(ClashImpactOf(1, SKY), 10), 312);
    EXPECT_EQ(ClashImpactTravel(ClashImpactOf(19, SKY), 10), 0);
}

TEST(ClashShotAccountingTest, CountingShotsLandOnceAndMissesFlyOn)
{
    // membersAfter belongs to the defender and hits to the attacker: going from 10 to 7 with 5
    // hits means three kills and two hits that destroy nobody.
    struct Case {
        const char* name;
        int defenderKind, membersAfter, hits;
        int landed;   // shots landed on the defender over the whole film
    } cases[] = {
        {"one counting shot and nine misses", 10, 10, 1, 1},
        {"three kills and two more hits", 10, 7, 5, 5},
        {"no shot counts", 10, 10, 0, 0},
        {"a one-member opponent receives every counting shot", 8, 10, 6, 6},
    };
    for (const Case& c : cases) {
        Films films(10, 19, c.defenderKind);
        films.records[1].membersAfter = c.membersAfter;
        films.records[0].hits = c.hits;
        ClashViewFilm film = films.Play();
        const ClashViewSideRecord& attacker = film.sides[0];
        // The shooter's side keeps the landed marks, while the hit sound is asked for on the
        // struck side. Both must give the same number, so five hits mean a sum of 5 and five
        // sounds on side 1.
        EXPECT_EQ(Sum(attacker.memberFlag), c.landed) << c.name;
        EXPECT_EQ(Count(1, CSS_HIT), c.landed) << c.name;
        // Every shooter with a target starts its impact once, heard on the shooter's side.
        const ClashViewSideRecord& defender = film.sides[1];
        // A target of -1 means the member aims at nobody; an index from 0 up names an opposing
        // member. Each comparison adds 1 or 0.
        int aiming[2] = {};
        for (int j = 0; j < CLASH_MEMBERS; ++j) {
            aiming[0] += attacker.target[j] >= 0;
            aiming[1] += defender.target[j] >= 0;
        }
        EXPECT_EQ(Count(0, CSS_INCOMING), aiming[0]) << c.name;
        EXPECT_EQ(Count(1, CSS_INCOMING), aiming[1]) << c.name;
        // The return fire has no fixed expectation here; its marks and its sounds on side 0 only
        // have to agree with each other.
        EXPECT_EQ(Count(0, CSS_HIT), Sum(defender.memberFlag)) << c.name;
        // A counted kind offers only member 0 to shoot at, so no shooter may hold a higher index.
        if (IsCountedKind(c.defenderKind))
            for (int j = 0; j < CLASH_MEMBERS; ++j)
                EXPECT_TRUE(attacker.target[j] == 0 || attacker.target[j] == -1) << c.name;
    }
}

TEST(ClashShotAccountingTest, AKilledMemberFadesFromTheFrameItsShotLanded)
{
    // Two hits for two losses, so each counting shot has to destroy a member.
    Films films(10, 19, 10);
    films.records[1].membersAfter = 8;
    films.records[0].hits = 2;
    ClashViewFilm film = films.Play();
    const ClashViewSideRecord& defender = film.sides[1];
    int destroyed = 0;
    for (int i = 0; i < CLASH_MEMBERS; ++i)
        if (defender.alive[i] <= 0 && defender.memberFrame[i] >= 0) {
            // Counted only when the member is dead and also has a frame recorded for it; a death
            // without a frame leaves the total short of 2.
            ++destroyed;
            // The recorded frame has to lie within the film, or the fade would start after the
            // last picture.
            EXPECT_LT(defender.memberFrame[i], film.totalFrames);
        }
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(Sum(defender.alive) >= 0, true);
}

TEST(ClashFormationTest, BobbingFollowsItsQuarters)
{
    // Rows work in pairs. Frame 48 with randomB 5 gives t = 48 - 10 = 38 and so the same 6 as
    // frame 38. With randomC 2 the sign turns to -6, and the dead member at frame 500 reads the
    // offset of its memberFrame 19, which is 4.
    struct Case {
        int frame;
        bool alive;
        int memberFrame, randomB, randomC;
        int offset;
    } cases[] = {
        {0, true, 0, 0, 1, 0},     {1, true, 0, 0, 1, 0},     {19, true, 0, 0, 1, 4},   {37, true, 0, 0, 1, 5},
        {38, true, 0, 0, 1, 6},    {75, true, 0, 0, 1, 6},    {100, true, 0, 0, 1, 3},  {113, true, 0, 0, 1, 0},
        {149, true, 0, 0, 1, 0},   {150, true, 0, 0, 1, 0},   {289, true, 0, 0, 1, 4},  {-10, true, 0, 0, 1, 0},
        {38, true, 0, 0, 2, -6},   {48, true, 0, 5, 1, 6},    // t = f - 2 × randomB
        {500, false, 19, 0, 1, 4}, // a destroyed member keeps the offset of its last hit
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClashBobbing(c.frame, c.alive, c.memberFrame, c.randomB, c.randomC), c.offset) << c.frame;
}

TEST(ClashFormationTest, MembersTheirCellsTheWideFlightAndTheDestroyedDrift)
{
    // A destroyedFrame of -1 marks a living member. The prelude delays the wide flight by 75
    // frames: frame 150 with it gives the same x 578 as frame 75 without. The wreck hit at frame
    // 10 moves by 16 and 8 pixels between frames 18 and 20.
    struct Case {
        int kind, member, frame;
        bool wide, prelude;
        int destroyedFrame;
        ClashFormationPlace expected;
    } cases[] = {
        {0, 0, 0, false, false, -1, {320, 162, 0, 0, 160, 80, 0}},
        {4, 9, 0, false, false, -1, {64, 32, 0, 80, 88, 44, 3}},
        {3, 5, 0, false, false, -1, {0, 113, 220, 68, 154, 56, 2}},
        {0, 0, 0, true, false, -1, {1316, 162, 0, 0, 160, 80, 0}},
        {0, 0, 75, true, false, -1, {578, 162, 0, 0, 160, 80, 0}},
        {0, 0, 50, true, true, -1, {1316, 162, 0, 0, 160, 80, 0}},    // waits for the prelude
        {0, 0, 150, true, true, -1, {578, 162, 0, 0, 160, 80, 0}},
        {3, 0, 75, true, false, -1, {528, 162, 0, 0, 220, 80, 0}},     // kind 3 flies to its still row
        {6, 2, 18, false, false, 10, {272, 144, 160, 0, 136, 68, 1}},  // eight frames after the hit: still
        {6, 2, 20, false, false, 10, {288, 152, 160, 0, 136, 68, 1}},
    };
    for (const Case& c : cases) {
        ClashFormationPlace at = ClashFormationPlaceOf(c.kind, c.member, c.frame, c.wide, c.prelude, 0, c.destroyedFrame);
        // Flattened into a list so that one comparison covers all seven fields and a failure
        // prints both places in full.
        const std::vector<int> got{at.x, at.y, at.cellX, at.cellY, at.cellWidth, at.cellHeight, at.size};
        const ClashFormationPlace& e = c.expected;
        EXPECT_EQ(got, (std::vector<int>{e.x, e.y, e.cellX, e.cellY, e.cellWidth, e.cellHeight, e.size}))
            << c.kind << "/" << c.member << " at " << c.frame;
    }
    EXPECT_TRUE(IsFormationKind(0) && IsFormationKind(3) && IsFormationKind(4) && IsFormationKind(6));
    EXPECT_FALSE(IsFormationKind(5) || IsFormationKind(10));
}

TEST(ClashGroundTest, MembersByKindThePreludeSlideAndTheSecondRow)
{
    // At frame 74 of the prelude 500 × 1 / 75 = 6 pixels remain, giving 22, and at 75 the member
    // stands at 16. A blinding shot has moved it 100 to the left by frame 75, and it stays there.
    // Backgrounds 28 and 29 show three quarters of the cell: 80 becomes 60, 68 becomes 51.
    struct Case {
        int kind, member, frame;
        bool prelude, aimsUp, blinding;
        int background;
        ClashGroundPlace expected;
    } cases[] = {
        {10, 0, 0, false, false, false, 5, {16, 186, 0, 0, 160, 80, 0}},
        {13, 3, 0, false, false, false, 5, {304, 168, 160, 0, 136, 68, 1}},
        {11, 9, 0, false, false, false, 5, {280, 64, 160, 0, 136, 136, 1}},
        {15, 0, 0, false, false, false, 5, {-10, 186, 0, 0, 220, 80, 0}},
        {16, 2, 0, false, false, false, 5, {320, 104, 0, 0, 220, 160, 0}},
        {10, 0, 0, true, false, false, 5, {516, 186, 0, 0, 160, 80, 0}},     // the prelude starts 500 away
        {10, 0, 74, true, false, false, 5, {22, 186, 0, 0, 160, 80, 0}},
        {10, 0, 75, true, false, false, 5, {16, 186, 0, 0, 160, 80, 0}},
        {12, 4, 0, false, true, false, 5, {48, 162, 160, 68, 136, 68, 1}},   // the sheet's second row
        {10, 0, 18, false, false, true, 5, {16, 186, 0, 0, 160, 80, 0}},
        {10, 0, 75, false, false, true, 5, {-84, 186, 0, 0, 160, 80, 0}},
        {10, 0, 76, false, false, true, 5, {-84, 186, 0, 0, 160, 80, 0}},
        {10, 0, 0, false, false, false, 28, {16, 186, 0, 0, 160, 60, 0}},    // the deep backgrounds hide rows
        {10, 3, 0, false, false, false, 29, {304, 168, 160, 0, 136, 51, 1}},
    };
    for (const Case& c : cases) {
        ClashGroundPlace at = ClashGroundPlaceOf(c.kind, c.member, c.frame, c.prelude, c.aimsUp, c.blinding, c.background);
        const ClashGroundPlace& e = c.expected;
        EXPECT_EQ((std::vector<int>{at.x, at.y, at.cellX, at.cellY, at.cellWidth, at.cellHeight, at.size}),
                  (std::vector<int>{e.x, e.y, e.cellX, e.cellY, e.cellWidth, e.cellHeight, e.size}))
            << c.kind << "/" << c.member << " at " << c.frame;
    }
    // For kind 12 the same second argument gives both answers, so the last argument, 60 or 5,
    // decides. Kinds 15 and 14 differ although the rest is equal.
    EXPECT_TRUE(ClashGroundAimsUp(12, 23, 60));
    EXPECT_FALSE(ClashGroundAimsUp(12, 23, 5));
    EXPECT_TRUE(ClashGroundAimsUp(13, 51, 5));
    EXPECT_TRUE(ClashGroundAimsUp(15, 22, 5));
    EXPECT_FALSE(ClashGroundAimsUp(14, 22, 5));
    // Tests both ends of the range and the first kind outside each.
    EXPECT_TRUE(IsGroundKind(10) && IsGroundKind(16));
    EXPECT_FALSE(IsGroundKind(9) || IsGroundKind(17));
    int dx = 0, dy = 0;
    // The offset comes back through the last two arguments.
    ClashGroundExplosionOffset(16, 1, dx, dy);
    EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(26, 30));
}

TEST(ClashRotorTest, HelicoptersHoverAndTurnTheirRotors)
{
    // The hover repeats after 120 frames: 71 and 191 both give 2. Here randomB is added to the
    // frame, so frame 0 with 71 also gives 2, and a destroyed member keeps the value of its
    // memberFrame.
    struct Case {
        int frame;
        bool alive;
        int memberFrame, randomB, randomC;
        int hover;
    } cases[] = {
        {0, true, 0, 0, 1, 0},    {59, true, 0, 0, 1, 0},   {60, true, 0, 0, 1, 0},  {71, true, 0, 0, 1, 2},
        {71, true, 0, 0, 2, -2},  {82, true, 0, 0, 1, 0},   {100, true, 0, 0, 1, -1}, {105, true, 0, 0, 1, 0},
        {106, true, 0, 0, 1, 0},  {191, true, 0, 0, 1, 2},  {0, true, 0, 71, 1, 2},  {900, false, 71, 0, 1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClashRotorHover(c.frame, c.alive, c.memberFrame, c.randomB, c.randomC), c.hover) << c.frame;
    // The sheet stacks four rotor frames per size. Frame 3 with randomA 2 gives 5, which wraps to
    // rotor frame 1 and y 80. Size 2 begins under the four frames of size 1, at 4 × 68 = 272, and
    // its rotor frame 3 adds 3 × 56 = 168.
    struct PlaceCase {
        int member, frame, randomA, hover;
        ClashRotorPlace expected;
    } places[] = {
        {0, 0, 0, 0, {320, 150, 0, 0, 160, 80, 0}},
        {0, 1, 0, 0, {320, 150, 0, 80, 160, 80, 0}},     // the next rotor frame, one cell down
        {0, 3, 2, 0, {320, 150, 0, 80, 160, 80, 0}},
        {6, 0, 3, 2, {352, 79, 160, 272 + 168, 112, 56, 2}},
        {9, 0, 0, 0, {64, 58, 0, 320, 88, 44, 3}},
    };
    for (const PlaceCase& c : places) {
        ClashRotorPlace at = ClashRotorPlaceOf(c.member, c.frame, c.randomA, c.hover);
        const ClashRotorPlace& e = c.expected;
        EXPECT_EQ((std::vector<int>{at.x, at.y, at.cellX, at.cellY, at.cellWidth, at.cellHeight, at.size}),
                  (std::vector<int>{e.x, e.y, e.cellX, e.cellY, e.cellWidth, e.cellHeight, e.size}))
            << c.member << " at " << c.frame;
    }
}
