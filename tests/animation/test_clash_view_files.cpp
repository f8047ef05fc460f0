// The data set's combat-animation files as the program reads them: every unit of unitdata.dat loads its
// troop sheet, weapon pictures, explosions, backgrounds and sounds through the fight's own loaders;
// every file the name tables name is there, of the size its reader and renderers cut from, keyed
// exactly; and the two window shapes fit their windows.
#include "clash_view_cache.h"
#include "clash_view_data.h"
#include "clash_view_effects.h"
#include "clash_view_film.h"
#include "clash_view_formation.h"
#include "clash_view_rotor.h"
#include "clash_view_shots.h"
#include "clash_view_sound.h"
#include "clash_view_vessels.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// A rectangle in picture pixels, given by its corner and size and not by its right and bottom
// edges.
struct Cell {
    int x, y, w, h;
};

// The data lies in the cv folder beside the test program, so the result does not depend on the
// working directory.
std::string Folder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    // The + 1 keeps the backslash. With no backslash in the path, npos + 1 wraps to 0 and the
    // folder becomes the relative cv.
    return folder.substr(0, folder.find_last_of('\\') + 1) + "cv\\";
}

// The sprite as the image cache reads it, or a failure naming the file.
testing::AssertionResult ReadSprite(const std::string& name, ClashViewSprite& sprite)
{
    std::vector<uint8_t> bytes;
    // The limit passed is 64 MiB. A missing file and an unreadable sprite get separate messages,
    // so a failure tells which of the two happened.
    if (!ReadClashFile(Folder() + name, 64u << 20, bytes))
        return testing::AssertionFailure() << name << " is missing";
    if (!ParseClashSprite(bytes.data(), bytes.size(), sprite))
        return testing::AssertionFailure() << name << " is not a sprite";
    return testing::AssertionSuccess();
}

// Transparent exactly where the mask is all ones, with a picture of zeros there; some pixel opaque.
testing::AssertionResult KeyedExactly(const std::string& name, const ClashViewSprite& sprite)
{
    // One 16-bit word per pixel in both mask and picture, so one index serves both. The cast comes
    // before the multiplication so that it is done in size_t.
    const size_t words = static_cast<size_t>(sprite.width) * sprite.PictureHeight();
    size_t opaque = 0;
    for (size_t i = 0; i < words; ++i) {
        const uint16_t mask = sprite.Mask()[i], picture = sprite.Picture()[i];
        // Only all zeros (opaque) and all ones (transparent) are allowed; any other word would let
        // the background through in some bits of the pixel.
        if (mask != 0 && mask != 0xFFFF)
            return testing::AssertionFailure() << name << ": mask word " << mask << " at " << i;
        if (mask == 0xFFFF && picture != 0)
            return testing::AssertionFailure() << name << ": a transparent pixel of colour " << picture << " at " << i;
        // Three five-bit channels fill 15 bits, so the largest colour is 0x7FFF and the top bit
        // has to be clear.
        if (picture > 0x7FFF)
            return testing::AssertionFailure() << name << ": pixel " << picture << " outside 5-5-5 at " << i;
        // Counted because a wholly transparent picture would pass every check in this loop.
        opaque += mask == 0;
    }
    if (!opaque)
        return testing::AssertionFailure() << name << " shows nothing";
    return testing::AssertionSuccess();
}

// A cell may touch the right and bottom edges, since x + w is the first column outside it: a cell
// at 180 that is 60 wide fits a picture of width 240.
testing::AssertionResult Inside(const std::string& name, const ClashViewSprite& sprite, Cell c)
{
    if (c.x >= 0 && c.y >= 0 && c.x + c.w <= sprite.width && c.y + c.h <= sprite.PictureHeight())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << name << " (" << sprite.width << " x " << sprite.PictureHeight()
                                       << ") lacks the cell " << c.x << "," << c.y << " " << c.w << " x " << c.h;
}

// The last cell of eight frames stacked downward.
Cell EighthFrame(int x, int w, int h)
{
    // Frames count from 0, so the eighth starts at 7 × h. For a height of 50 it covers 350 to 400,
    // and if it fits, the seven above it fit too.
    return {x, 7 * h, w, h};
}

// The cells the fire renderers cut from the weapon picture of an effect type.
std::vector<Cell> WeaponCells(int e)
{
    // Far cells stand in for the nearer ones, which need less of the picture. An empty list means
    // that only the file and its keying are checked for the type.
    switch (e) {
    case 1: case 2: case 3: case 7: case 31: return {{180, 80, 60, 16}};   // size 3, second flicker row
    case 9: return {{180, 32, 60, 16}};
    case 6: case 8: return {{0, 0, 60, 56}};
    case 11: case 12: return {{0, 88, 60, 44}};
    case 13: return {{0, 360, 40, 16}};
    case 16: case 17: case 18: case 23: case 24: case 25: case 26: return {{0, 12, 12, 12}};
    // Two columns side by side: eight frames of 64 × 50, then eight of 54 × 42 starting at x 64.
    // The picture must therefore be at least 118 wide and 400 high.
    case 19: case 21: case 22: case 27: case 61: case 63: return {EighthFrame(0, 64, 50), EighthFrame(64, 54, 42)};
    case 32: return {{0, 40, 80, 40}};
    case 51: case 52: return {{0, 40, 80, 40}, EighthFrame(80, 58, 60)};
    case 53: case 54: case 56: case 57: case 58: case 59: return {{0, 400, 80, 80}};
    case 62: case 66: case 68: case 70: case 72: return {{0, 44, 60, 44}, EighthFrame(60, 72, 75)};
    case 67: case 69: case 71: case 73: return {{0, 44, 60, 44}, EighthFrame(60, 70, 48)};
    case 64: case 74: case 75: case 80: return {{0, 44, 60, 44}};
    case 76: case 77: case 78: case 79: return {{0, 0, 40, 16}};
    case 82: return {{0, 0, 480, 3}};
    case 83: return {{0, 0, 404, 149}};
    default: return e >= 36 && e <= 45 ? std::vector<Cell>{{0, 80, 80, 80}} : std::vector<Cell>{};
    }
}

// The cells cut from the effect table's pictures: trails, flashes, and the explosion sets' frames.
std::vector<Cell> EffectCells(int index)
{
    // The frame size is asked of ClashExplosionCell and not written here, so the check follows the
    // sizes that function reports.
    auto set = [](ClashExplosionSet s, int i) {
        int w = 0, h = 0;
        ClashExplosionCell(s, i, w, h);
        return EighthFrame(0, w, h);
    };
    // One picture can serve two explosion sets, as index 14 does, and must then hold the last
    // frame of both. Indices 7, 9 and 12 have no cells listed.
    switch (index) {
    case 0: return {{0, 0, 800, 13}};
    case 1: return {{0, 0, 14, 300}};
    case 2: case 3: case 4: case 5: case 6: return {{0, 0, 20, 32}};
    case 8: return {EighthFrame(0, 34, 29)};
    case 10: return {EighthFrame(0, 70, 48)};
    case 11: return {EighthFrame(0, 72, 75)};
    case 13: return {set(CES_FIRST, 0)};
    case 14: return {set(CES_FIRST, 1), set(CES_SECOND, 0)};
    case 15: return {set(CES_SECOND, 1)};
    case 16: case 17: return {set(CES_WIDE, 0)};
    case 18: return {set(CES_TALL_SPLASH, 0)};
    case 19: return {set(CES_LARGE_BLAST, 0)};
    case 20: return {set(CES_THIRD, 0)};
    case 21: return {set(CES_THIRD, 1)};
    case 22: case 23: return {EighthFrame(0, 138, 48)};
    case 24: return {EighthFrame(0, 100, 47)};
    case 25: return {EighthFrame(0, 40, 40)};
    case 26: return {EighthFrame(0, 28, 28)};
    case 27: return {{0, 0, 4, 4}};
    case 28: case 29: return {{0, 0, 12, 12}};
    default: return {};
    }
}

// The troop sheet's cells the painter of the kind cuts (after a single picture is stretched into it).
std::vector<Cell> TroopCells(int kind, bool aimsUp)
{
    // The kinds with sheets of their own return first; the arithmetic at the end is meant for the
    // ground kinds that remain.
    if (IsFormationKind(kind))
        return {{0, 0, 160, 80}, {160, 0, 136, 68}, {160, 68, 112, 56}, {0, 80, 88, 44}};
    // The fourth rotor frame of each size: 3 × 80 = 240, 3 × 68 = 204, 272 + 3 × 56 = 440 and 320
    // + 3 × 44 = 452, where 272 and 320 are the heights of the four frames stacked above.
    if (kind == CLASH_ROTOR_KIND)
        return {{0, 240, 160, 80}, {160, 204, 136, 68}, {160, 440, 112, 56}, {0, 452, 88, 44}};   // last rotor frames
    if (IsGroupKind(kind))
        return {{0, 0, CLASH_GROUP_WIDTH, CLASH_GROUP_HEIGHT}};
    if (IsShipKind(kind) || IsSubmarineKind(kind) || IsEmplacementKind(kind))
        return {{0, 0, CLASH_VESSEL_WIDTH, CLASH_VESSEL_HEIGHT}};
    if (kind == CLASH_MISSILE_KIND)
        return {{0, 0, CLASH_MISSILE_SIZE, CLASH_MISSILE_SIZE}};
    // Kinds from 14 up have wider cells, and kinds 11 and 16 are twice as high. Kind 16 combines
    // both: 220 × 160 for the near size and 188 × 136 for the far one.
    const bool wideCells = kind >= 14, tall = kind == 11 || kind == 16;
    const int w0 = wideCells ? 220 : 160, w1 = wideCells ? 188 : 136, h0 = tall ? 160 : 80, h1 = tall ? 136 : 68;
    // The far size starts where the near one ends, at x = w0, so a kind 10 sheet needs 160 + 136 =
    // 296 pixels of width.
    std::vector<Cell> cells{{0, 0, w0, h0}, {w0, 0, w1, h1}};
    // The raised-aim row lies one cell height down in each column, at 80 for the near size and 68
    // for the far one.
    if (aimsUp)
        cells.insert(cells.end(), {{0, h0, w0, h0}, {w0, h1, w1, h1}});
    return cells;
}

struct UnitFile {
    std::vector<ClashViewUnitRecord> records;
};

// Gives an empty list when the file is missing, too short or wrongly tagged; the caller's check on
// the number of records turns that into a failure.
UnitFile ReadUnits()
{
    std::vector<uint8_t> bytes;
    UnitFile file;
    // The length is tested before memcmp, so the 16 tag bytes, two trailing spaces included, are
    // there to be compared.
    if (!ReadClashFile(Folder() + "unitdata.dat", 1u << 20, bytes) || bytes.size() < 16 ||
        memcmp(bytes.data(), "CLASHVIEWDATA2  ", 16) != 0)
        return file;
    // Records follow the tag without gaps. The bound is checked for a whole record, so leftover
    // bytes at the end are not read as one.
    for (size_t at = 16; at + sizeof(ClashViewUnitRecord) <= bytes.size(); at += sizeof(ClashViewUnitRecord)) {
        ClashViewUnitRecord record;
        // Copied out because a record inside the byte buffer need not be aligned for its type.
        memcpy(&record, bytes.data() + at, sizeof record);
        file.records.push_back(record);
    }
    return file;
}

// The layer a unit of the kind stands on, for its background.
int LayerOf(int kind)
{
    if (IsShipKind(kind) || IsEmplacementKind(kind))
        return 4;
    if (IsSubmarineKind(kind))
        return 5;
    return IsAirKind(kind) ? 1 : 3;
}

} // namespace

TEST(ClashDataSetTest, EveryUnitLoadsItsPicturesAndSoundsOnBothSides)
{
    const UnitFile units = ReadUnits();
    // Stops the test here, since an empty list would let the loop below pass without checking a
    // unit.
    ASSERT_GT(units.records.size(), 60u) << "unitdata.dat in " << Folder();
    // The same opponent for every unit, so that a difference between cases comes from the unit
    // under test.
    const ClashViewUnitRecord opponentUnit{9999, 10, 1, {{19, 4, 28}}, 1};
    std::set<int> kinds;
    for (const ClashViewUnitRecord& unit : units.records) {
        const int kind = unit.kind;
        kinds.insert(kind);
        // Kinds 17 to 19 and 33 to 35 are gaps in the numbering as far as units go; a unit with
        // one of them would have nothing to draw it.
        EXPECT_TRUE(kind <= CLASH_LAST_KIND && !(kind >= 17 && kind <= 19) && !(kind >= 33 && kind <= 35))
            << "weapon " << unit.weaponId << " has kind " << kind << " without a painter";
        for (int slot = 0; slot < 5; ++slot) {
            // An effect type of 0 marks an unused slot.
            const int effect = unit.effects[slot].effectType;
            if (!effect)
                continue;
            EXPECT_LE(effect, 83) << unit.weaponId;
            EXPECT_STRNE(ClashWeaponPictureName(effect), "") << "weapon " << unit.weaponId << " effect " << effect;
            for (int side = 0; side < 2; ++side) {
                ClashViewUnitRecord pair[2] = {unit, opponentUnit};
                // After the swap pair[side] is the unit under test on either side, which the slot
                // choice and the checks below rely on.
                if (side)
                    std::swap(pair[0], pair[1]);
                ClashViewFightRecord records[2]{};
                for (int s = 0; s < 2; ++s) {
                    records[s].country = s;
                    records[s].weaponId = pair[s].weaponId;
                    // The layer follows the unit's kind, so that a ship or submarine is given a
                    // background it can stand on.
                    records[s].layer = LayerOf(pair[s].kind);
                    records[s].terrainId = 2;
                    // Comparing addresses is the same as s == side: the tested unit fires the slot
                    // under test, the opponent its first.
                    records[s].weaponSlot = &pair[s] == &pair[side] ? slot : 0;
                    records[s].membersBefore = 10;
                    records[s].membersAfter = 5;
                    // Points into pair, which is declared in this loop body and so outlives the
                    // film prepared from it.
                    records[s].unit = &pair[s];
                }
                // A new generator with the same start for each case, so no result depends on how
                // many cases ran before.
                ClashRandom random(3);
                const ClashViewFilm film = PrepareClashFilm(records, [](int) { return 0; }, random);
                // A new cache each time, so a picture loaded for an earlier case cannot stand in
                // for one that fails to load now.
                ClashPictureCache cache(Folder());
                ClashSideSlots slots[2];
                cache.LoadFight(film.sides, film.wide, false, slots);
                const std::string what = "weapon " + std::to_string(unit.weaponId) + " slot " + std::to_string(slot) +
                                         " on side " + std::to_string(side);
                const ClashSideSlots& own = slots[side];
                EXPECT_GE(own.backgrounds[0], 0) << what;
                // Fatal, unlike its neighbours, because the sheet's picture is dereferenced below.
                ASSERT_GE(own.troop, 0) << what << ": " << ClashTroopPictureName(unit.pictureNumber, 0);
                EXPECT_GE(own.weapon, 0) << what << ": " << ClashWeaponPictureName(effect);
                if (!(kind >= 33 && kind <= 35))
                    EXPECT_TRUE(own.effects[0] >= 0 && own.effects[1] >= 0) << what;
                const ClashViewSprite* troop = cache.Image(own.troop);
                // The ground kinds that can aim upward need the second row in their sheet.
                const bool aimsUp = kind == 12 || kind == 13 || kind == 15;
                for (const Cell& cell : TroopCells(kind, aimsUp))
                    EXPECT_TRUE(Inside(what, *troop, cell));
                // Every sound the choice names is a wave the sound loader accepts.
                const ClashSoundChoice choice = ChooseClashSounds(kind, film.sides[side].effectType,
                                                                  film.sides[1 - side].effectType,
                                                                  film.sides[1 - side].backgroundIndex);
                for (int sound : choice.sounds) {
                    // A negative entry means no sound in that place of the choice.
                    if (sound < 0)
                        continue;
                    std::vector<uint8_t> wave;
                    // The name is built with the side, so the same sound number is looked up once
                    // for each side.
                    const std::string name = ClashSoundFileName(Folder(), sound, side);
                    ASSERT_TRUE(ReadClashFile(name, 16u << 20, wave)) << what << ": " << name;
                    EXPECT_TRUE(FindClashWave(wave.data(), wave.size()).IsValid()) << name;
                }
            }
        }
    }
    // The families the data set draws its weapons as.
    for (int kind : {0, 1, 5, 10, 12, 13, 14, 15, 20, 21, 31})
        EXPECT_TRUE(kinds.count(kind)) << "no unit of kind " << kind;
}

TEST(ClashDataSetTest, EveryNamedPictureIsThereKeyedAndHoldsItsCells)
{
    std::set<std::string> seen;
    for (int e = 0; e <= 85; ++e) {
        const std::string name = ClashWeaponPictureName(e);
        // Types without a picture are passed over. The type is part of the key, so a picture
        // shared by several types is checked again with the cells of each.
        if (name.empty() || !seen.insert(name + std::to_string(e)).second)
            continue;
        ClashViewSprite sprite;
        ASSERT_TRUE(ReadSprite(name, sprite)) << "effect type " << e;
        EXPECT_TRUE(KeyedExactly(name, sprite));
        for (const Cell& cell : WeaponCells(e))
            EXPECT_TRUE(Inside(name + " for effect type " + std::to_string(e), sprite, cell));
    }
    for (int i = 0; i < 30; ++i) {
        const std::string name = ClashEffectPictureName(i);
        ClashViewSprite sprite;
        // Unlike the weapon pictures, no index may lack a name here: all 30 entries must load.
        ASSERT_TRUE(ReadSprite(name, sprite)) << "effect " << i;
        EXPECT_TRUE(KeyedExactly(name, sprite));
        for (const Cell& cell : EffectCells(i))
            EXPECT_TRUE(Inside(name + " as effect " + std::to_string(i), sprite, cell));
    }
    // Backgrounds: 500 × 300, the moving seas three frames side by side, the skies 960 wide.
    for (int index = 0; index < CLASH_BACKGROUNDS; ++index) {
        ClashBitmap bitmap;
        ASSERT_TRUE(LoadClashBitmap(Folder() + ClashBackgroundName(index), false, bitmap)) << index;
        // The moving seas are indices 53 to 57 and 63. At three frames of 500 pixels they are 1500
        // wide.
        const bool sea = (index >= 53 && index <= 57) || index == 63;
        const int width = sea ? 3 * CLASH_WIDTH : index == 59 || index == 60 ? CLASH_WIDE_WIDTH : CLASH_WIDTH;
        // Compared as a pair so that a failure shows width and height together.
        EXPECT_EQ(std::make_pair(bitmap.width, bitmap.height), std::make_pair(width, CLASH_HEIGHT)) << index;
    }
    ClashBitmap hidden, category;
    ASSERT_TRUE(LoadClashBitmap(Folder() + "frame2.dat", false, hidden));
    EXPECT_EQ(std::make_pair(hidden.width, hidden.height), std::make_pair(CLASH_WIDTH, CLASH_HEIGHT));
    ASSERT_TRUE(LoadClashBitmap(Folder() + "category.dat", true, category));
    // Both sides must be whole multiples of 16. The lower bound is needed because 0 is also a
    // multiple.
    EXPECT_TRUE(category.width >= 16 && category.width % 16 == 0 && category.height >= 16 && category.height % 16 == 0);
}

// Every cell the fire and impact renderers cut for a shooter of each effect type, from the pictures the
// fight's loader picks for it against a struck side on the ground, at sea and under water, lies inside
// its picture: a renderer cutting an arriving missile or a blast the data set does not draw fails here.
TEST(ClashDataSetTest, EveryCellTheShotRenderersCutIsInsideThePictureLoadedForIt)
{
    constexpr int backgrounds[] = {5, 54, CLASH_UNDERWATER_BACKGROUND};
    for (int e = 1; e <= 83; ++e) {
        if (!*ClashWeaponPictureName(e))
            continue;
        for (int background : backgrounds) {
            // The sides are filled in by hand and no film is prepared, so every effect type can be
            // tried, also those no unit carries.
            ClashViewSideRecord sides[2]{};
            sides[0].kind = 10;
            sides[0].backgroundIndex = background;
            sides[0].effectType = e;
            sides[1].country = 1;
            // The struck side gets a kind that belongs to the background, because its own blast
            // picture is among those cut below.
            sides[1].kind = background == CLASH_UNDERWATER_BACKGROUND ? 21 : background == 54 ? 20 : 10;
            sides[1].backgroundIndex = background;
            const bool wide[2] = {false, false};
            ClashPictureCache cache(Folder());
            ClashSideSlots slots[2];
            cache.LoadFight(sides, wide, false, slots);
            const std::string what = "effect type " + std::to_string(e) + " against background " + std::to_string(background);
            ASSERT_GE(slots[0].weapon, 0) << what;
            // One failure per renderer and source is enough to tell what is missing.
            std::set<std::string> failed;
            // Looks up the picture behind each draw and tests the cell against it. It shares the
            // failed set, so fire and impact draws report through one list.
            auto check = [&](const std::vector<ClashShotDraw>& draws, const char* renderer, int t) {
                for (const ClashShotDraw& d : draws) {
                    // Plain fills and cells of the troop sheet have no entry in the mapping below;
                    // the sheets are checked in the unit test above.
                    if (d.source == CSH_FILL || d.source == CSH_TROOP)
                        continue;
                    // The weapon picture is the shooter's, the struck blast is the first effect of
                    // the other side, and the rest index the shooter's further pictures by their
                    // distance from CSH_FURTHER0. That subtraction needs those sources to be
                    // numbered in sequence.
                    const int entry = d.source == CSH_WEAPON         ? slots[0].weapon
                                      : d.source == CSH_STRUCK_BLAST ? slots[1].effects[0]
                                                                     : slots[0].further[d.source - CSH_FURTHER0];
                    // Time and size are left out of the key, so a bad cell repeated over many
                    // frames is reported once.
                    const std::string key = std::string(renderer) + std::to_string(d.source);
                    if (failed.count(key))
                        continue;
                    const std::string at = what + ", " + renderer + " at t " + std::to_string(t) + ", source " +
                                           std::to_string(d.source);
                    const ClashViewSprite* picture = cache.Image(entry);
                    // A null picture becomes a failure with its own message here, since Inside
                    // needs a sprite to measure.
                    const testing::AssertionResult inside =
                        picture ? Inside(at, *picture, {d.sx, d.sy, d.w, d.h})
                                : testing::AssertionFailure() << at << ": a picture the type does not load";
                    EXPECT_TRUE(inside);
                    if (!inside)
                        failed.insert(key);
                }
            };
            // 121 time steps and four sizes give 484 calls to each renderer per type and
            // background, running past the landing frames into the blasts.
            for (int t = 0; t <= 120; ++t)
                for (int size = 0; size < 4; ++size) {
                    // The flag is set for size 1 alone, so both of its values are tried without
                    // another loop.
                    check(ClashFireDraws({e, t, {300, 150}, size, size == 1, background}), "fire", t);
                    check(ClashImpactDraws({e, t, {250, 160}, size, background, CLASH_WIDTH, false}), "impact", t);
                }
        }
    }
}

TEST(ClashDataSetTest, TheWindowShapesFitTheirWindows)
{
    struct Case {
        const char* name;
        int width;
    } cases[] = {{"bg_mask1.dat", CLASH_WIDTH}, {"bg_mask2.dat", CLASH_WIDE_WIDTH}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadClashFile(Folder() + c.name, CLASH_MASK_MAX_BYTES, bytes)) << c.name;
        // Checked apart from the parser's verdict, so a file cut off within a 16-byte unit is
        // reported as such.
        EXPECT_EQ(bytes.size() % 16, 0u) << c.name;
        std::vector<ClashViewRect> rects;
        ASSERT_TRUE(ParseClashMask(bytes.data(), bytes.size(), c.width, CLASH_HEIGHT, rects)) << c.name;
        ASSERT_FALSE(rects.empty()) << c.name;
        // Each starts at the far end of its range: top at the full height so that min can lower
        // it, the other two at 0 so that max can raise them.
        int right = 0, bottom = 0, top = CLASH_HEIGHT;
        for (const ClashViewRect& r : rects) {
            // Right and bottom are exclusive, so they may equal the window's size. The strict
            // comparisons rule out empty rectangles.
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= c.width && r.bottom <= CLASH_HEIGHT && r.left < r.right &&
                        r.top < r.bottom)
                << c.name;
            right = std::max<int>(right, r.right);
            bottom = std::max<int>(bottom, r.bottom);
            top = std::min<int>(top, r.top);
        }
        // The shape spans its window from edge to edge.
        EXPECT_EQ(right, c.width) << c.name;
        // Some rectangle must start in row 0 and some must end at the full height, or the window
        // would lose rows at its top or bottom.
        EXPECT_EQ(std::make_pair(top, bottom), std::make_pair(0, CLASH_HEIGHT)) << c.name;
    }
}
