// The generated pictures of the data set: every file a start needs exists with its size and depth,
// every cell the windows cut from it lies inside it and is drawn, skin faces differ by state, terrain
// tiles tile the map, and recoloured pictures are palette pictures that no country colour turns into
// the transparent key.
#include "picture_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A picture's required size in pixels and colour depth: 8 bits for palette pictures, 24 for
// pictures that store colours directly.
struct Expected {
    std::string file;  // under the program folder, e.g. "bmp\\unit32.bmp"
    int width, height, bits;
};

// A pixel rectangle in a picture, measured from the top left corner. With drawn false only the
// bounds are checked, for places that may rightly be one flat colour.
struct Cell {
    std::string file;
    int x, y, w, h;
    bool drawn;  // must show more than one colour (a face, an icon, a label), not just empty ground
};

// A face of a skinned button: its normal, pushed and disabled rectangles.
struct FaceSet {
    // The three states share x, w and h; normal, pushed and disabled are their y offsets. Equal
    // offsets mean that the states use the same pixels, which the state test relies on to know
    // what it may compare.
    std::string file;
    int x, w, h, normal, pushed, disabled;
};

// Edge lengths in pixels of a square map cell. Most map pictures exist once per size with the
// number in the file name, so their dimensions and cell positions are written as multiples of d.
const int kSizes[] = {16, 32, 48};
// The empty suffix is the plain picture, so a loop over this list covers the base file and its
// three variants.
const char* const kVariantSuffixes[] = {"", "n", "_d", "_dn"};
constexpr int kTerrainColumns = 32;
constexpr int kBuildingColumns = 27;

std::string Bmp(const std::string& name) { return "bmp\\" + name; }

// Builds the list from three sources: pictures per cell size, the variants of the hex mask, and
// the pictures of fixed size. A new picture must be entered here for its size and depth to be
// checked, and in NamedCells for its cells.
std::vector<Expected> ExpectedPictures()
{
    std::vector<Expected> e;
    for (int d : kSizes) {
        const std::string s = std::to_string(d);
        for (const char* v : kVariantSuffixes) {
            // For d 16 this asks for land16_base.bmp, 512 x 32: 32 tiles across and two rows.
            e.push_back({Bmp("land" + s + "_base" + v + ".bmp"), kTerrainColumns * d, 2 * d, 24});
            e.push_back({Bmp("land" + s + "_build" + v + ".bmp"), kBuildingColumns * d, 4 * d, 8});
            e.push_back({Bmp("bridge" + s + v + ".bmp"), 9 * d, 6 * d, 8});
            e.push_back({Bmp("beach" + s + v + ".bmp"), 6 * d, 2 * d, 24});
        }
        // The 16 rows are four blocks of four rows; NamedCells reads them with the same split.
        // Roads have the plain and the "n" picture only, so they stay outside the variant loop.
        e.push_back({Bmp("road_" + s + ".bmp"), 64 * d, 16 * d, 24});
        e.push_back({Bmp("road_" + s + "n.bmp"), 64 * d, 16 * d, 24});
        e.push_back({Bmp("border" + s + ".bmp"), 6 * d, 4 * d, 8});
        e.push_back({Bmp("effect_" + s + ".bmp"), 10 * d, 4 * d, 24});
        e.push_back({Bmp("hokyu" + s + ".bmp"), 64 * d, d, 24});
        e.push_back({Bmp("hokyu_build" + s + ".bmp"), 6 * d, d, 24});
        e.push_back({Bmp("Lvicon_" + s + ".bmp"), 2 * d, d, 24});
        e.push_back({Bmp("megabomb_" + s + ".bmp"), 8 * d, d, 24});
        for (int k = 1; k <= 4; ++k) e.push_back({Bmp("ecmint" + s + "_" + std::to_string(k) + ".bmp"), 28 * d, d, 8});
    }
    // The mask exists for 48 pixel cells only, so its size doesn't depend on kSizes. Its 12 rows
    // are two groups of six directions, 1536 x 576 in all.
    for (const char* v : kVariantSuffixes) e.push_back({Bmp(std::string("hex_mask") + v + ".bmp"), kTerrainColumns * 48, 12 * 48, 24});
    const Expected fixed[] = {
        {Bmp("bomb.bmp"), 384, 176, 24},          {Bmp("jirai.bmp"), 192, 48, 24},          {Bmp("tochika.bmp"), 96, 384, 24},
        {Bmp("maplayer.bmp"), 30, 9, 24},         {Bmp("seisan.bmp"), 12, 12, 24},          {Bmp("bridgemask.bmp"), 48, 48, 24},
        {Bmp("unit16.bmp"), 64, 256, 8},          {Bmp("unit16_e.bmp"), 64, 256, 8},        {Bmp("unit32.bmp"), 128, 512, 8},
        {Bmp("unit48.bmp"), 192, 768, 8},         {"munit\\unit01_1.bmp", 64 * 32, 32, 8},  {"munit\\unit01_2.bmp", 64 * 48, 48, 8},
        {Bmp("category.bmp"), 1024, 144, 24},
        {Bmp("hq1.bmp"), kTerrainColumns, 2, 24}, {Bmp("hq2.bmp"), 2 * kTerrainColumns, 4, 24},
        {Bmp("hqc1.bmp"), 9, 1, 24},              {Bmp("hqc2.bmp"), 18, 2, 24},             {Bmp("exnum.bmp"), 140, 22, 24},
        {Bmp("panel_btn.bmp"), 720, 504, 24},     {Bmp("info_btn.bmp"), 720, 344, 24},      {Bmp("stparrow.bmp"), 9, 18, 24},
        {Bmp("cmark18_14.bmp"), 162, 28, 24},     {Bmp("cmark_num18_14.bmp"), 162, 28, 24}, {Bmp("btn24x20.bmp"), 72, 40, 24},
        {Bmp("btn28x20.bmp"), 28, 40, 24},        {Bmp("btn32x20.bmp"), 96, 40, 24},        {Bmp("btn48x16.bmp"), 192, 48, 24},
        {Bmp("btn48x20.bmp"), 288, 60, 24},       {Bmp("btn68x20.bmp"), 68, 40, 24},        {Bmp("btn96x20.bmp"), 96, 40, 24},
        {Bmp("btn228x20.bmp"), 456, 40, 24},      {Bmp("btn272x20.bmp"), 272, 40, 24},      {Bmp("com_btn.bmp"), 672, 72, 24},
        {Bmp("tool_btn.bmp"), 1400, 72, 24},      {Bmp("env_btn.bmp"), 320, 48, 24},        {Bmp("btn100x26.bmp"), 600, 104, 24},
        {Bmp("edit_btn.bmp"), 692, 484, 24},      {Bmp("list_weap.bmp"), 472, 66, 24},      {Bmp("income.bmp"), 392, 168, 24},
        {Bmp("filltroop.bmp"), 496, 264, 24},     {Bmp("supplytroop.bmp"), 496, 228, 24},   {Bmp("end_btn.bmp"), 264, 96, 24},
        {Bmp("regist_bg.bmp"), 744, 544, 24},     {Bmp("regist_bg2.bmp"), 472, 572, 24},
        {Bmp("automove_sub.bmp"), 368, 48, 24},   {Bmp("btn_merge.bmp"), 216, 48, 24},      {Bmp("change_btn.bmp"), 1056, 560, 24},
        {Bmp("bg.bmp"), 64, 48, 24},              {Bmp("quicktroop.bmp"), 226, 118, 24},    {Bmp("quickland.bmp"), 226, 118, 24},
        {Bmp("quicktroopland.bmp"), 226, 150, 24}, {Bmp("panel_bg.bmp"), 216, 676, 24},     {Bmp("panel_bg_e.bmp"), 216, 640, 24},
        {Bmp("panel_under.bmp"), 216, 32, 24},    {Bmp("tool_bg.bmp"), 176, 224, 24},       {Bmp("com_bg.bmp"), 176, 216, 24},
    };
    e.insert(e.end(), std::begin(fixed), std::end(fixed));
    return e;
}

// The faces of the skinned buttons, by class, for the face indices the windows use.
std::vector<FaceSet> SkinFaces()
{
    std::vector<FaceSet> f;
    // Adds count faces that lie side by side: x turns the face index into a left edge, while the
    // size and the three y offsets n, p and d are the same for the whole row.
    auto row = [&](const char* file, int count, int w, int h, const std::function<int(int)>& x, int n, int p, int d) {
        for (int i = 0; i < count; ++i) f.push_back({Bmp(file), x(i), w, h, n, p, d});
    };
    // Gives the usual x function for evenly spaced faces. The inner lambda must copy start and
    // width, because it is called after step has returned and references to its parameters would
    // dangle.
    auto step = [](int start, int width) { return [=](int i) { return start + width * i; }; };
    // Here the normal face is the lower one, and pushed and disabled share the upper one. In the
    // next row disabled shares the normal face instead, so only the pushed face is compared.
    row("cmark18_14.bmp", 9, 18, 14, step(0, 18), 14, 0, 0);
    row("cmark_num18_14.bmp", 8, 18, 14, step(0, 18), 14, 0, 14);
    row("btn24x20.bmp", 3, 24, 20, step(0, 24), 0, 20, 20);
    // These 22 faces end at x 528, exactly where the two wider faces of the same strip start;
    // those end at 672, the width of the picture.
    row("com_btn.bmp", 22, 24, 24, step(0, 24), 0, 24, 48);
    row("btn28x20.bmp", 1, 28, 20, step(0, 28), 0, 20, 20);
    row("btn32x20.bmp", 3, 32, 20, step(0, 32), 0, 20, 20);
    row("btn48x16.bmp", 4, 48, 16, step(0, 48), 0, 16, 32);
    row("btn48x20.bmp", 6, 48, 20, step(0, 48), 0, 20, 40);
    row("com_btn.bmp", 2, 72, 24, step(528, 72), 0, 24, 48);
    row("btn68x20.bmp", 1, 68, 20, step(0, 68), 0, 20, 20);
    row("env_btn.bmp", 2, 80, 24, step(0, 80), 0, 24, 24);
    row("btn96x20.bmp", 1, 96, 20, step(0, 96), 0, 20, 20);
    row("btn100x26.bmp", 6, 100, 26, step(0, 100), 0, 26, 52);
    // The focus row at y 78 is passed in the pushed place, so the state test also demands that it
    // differs from the normal face at y 0.
    row("btn100x26.bmp", 6, 100, 26, step(0, 100), 0, 78, 52);  // the focus face
    row("env_btn.bmp", 1, 160, 24, step(160, 0), 0, 24, 0);
    row("btn228x20.bmp", 2, 228, 20, step(0, 228), 0, 20, 20);
    row("btn272x20.bmp", 1, 272, 20, step(0, 272), 0, 20, 20);
    row("panel_btn.bmp", 1, 20, 20, step(480, 20), 72, 112, 92);
    row("panel_btn.bmp", 6, 30, 20, step(192, 30), 0, 20, 0);
    // Two blocks of three rows by two columns. Face 3 has y 36 and lies at x 592 in the first
    // block and 656 in the second. All three states share one y, so these faces are checked for
    // bounds and content but not for a change of state.
    for (int i = 0; i < 6; ++i) {
        const int y = 16 + 20 * (i / 2);
        f.push_back({Bmp("panel_btn.bmp"), 560 + 32 * (i % 2), 32, 20, y, y, y});
        f.push_back({Bmp("panel_btn.bmp"), 624 + 32 * (i % 2), 32, 20, y, y, y});
    }
    row("tool_btn.bmp", 3, 40, 24, step(160, 40), 0, 24, 48);
    row("info_btn.bmp", 4, 48, 16, step(344, 48), 54, 70, 54);
    row("info_btn.bmp", 1, 56, 24, step(0, 0), 72, 96, 120);
    row("panel_btn.bmp", 3, 64, 20, step(0, 64), 0, 20, 0);
    row("info_btn.bmp", 4, 72, 24, step(56, 72), 72, 96, 96);
    row("info_btn.bmp", 3, 80, 24, step(0, 80), 0, 24, 48);
    row("panel_btn.bmp", 2, 80, 24, step(320, 80), 72, 96, 120);
    // The first two faces are at 0 and 80, then the x jumps to 280, because 160 to 279 holds the
    // three faces 40 wide listed above. Face 11 ends at 1080, where the faces 160 wide begin.
    row("tool_btn.bmp", 12, 80, 24, [](int i) { return i < 2 ? 80 * i : 120 + 80 * i; }, 0, 24, 48);
    row("tool_btn.bmp", 2, 160, 24, step(1080, 160), 0, 24, 48);
    row("change_btn.bmp", 6, 144, 40, step(0, 144), 480, 520, 520);
    // Two rows of three faces, each row 72 high because it stacks three states of 24. Face 4 is at
    // x 496 with normal 72, pushed 96 and disabled 120.
    for (int i = 0; i < 6; ++i) {
        const int b = 72 * (i / 3);
        f.push_back({Bmp("edit_btn.bmp"), 424 + 72 * (i % 3), 72, 24, b, b + 24, b + 48});
    }
    f.push_back({Bmp("edit_btn.bmp"), 568, 72, 24, 144, 168, 192});
    f.push_back({Bmp("edit_btn.bmp"), 544, 96, 24, 216, 240, 264});
    // The left edges are the running sums of the widths, and the last face ends at 408 + 64 = 472,
    // the width of the picture. A changed width moves all the edges after it.
    const int listWidths[5] = {120, 200, 40, 48, 64}, listXs[5] = {0, 120, 320, 360, 408};
    for (int i = 0; i < 5; ++i) f.push_back({Bmp("list_weap.bmp"), listXs[i], listWidths[i], 24, 0, 24, 24});
    row("edit_btn.bmp", 6, 48, 24, step(0, 48), 0, 32, 32);
    row("edit_btn.bmp", 5, 96, 32, step(0, 96), 180, 212, 244);
    // Each entry is width, x, y of the normal face. The pushed face is 20 below it and serves as
    // the disabled one too.
    const int headers[6][3] = {{118, 0, 64}, {200, 118, 64}, {118, 0, 104}, {200, 118, 104}, {44, 318, 104}, {30, 362, 104}};
    for (const auto& h : headers) f.push_back({Bmp("edit_btn.bmp"), h[1], h[0], 20, h[2], h[2] + 20, h[2] + 20});
    f.push_back({Bmp("income.bmp"), 264, 112, 32, 0, 32, 32});
    // Both dialogs place their buttons alike, to the right of x 288. In the lower picture,
    // supplytroop.bmp, the disabled face at 204 ends exactly at the bottom edge, 228.
    for (const char* file : {"filltroop.bmp", "supplytroop.bmp"}) {
        row(file, 2, 72, 24, step(288, 72), 84, 108, 132);
        row(file, 1, 96, 24, step(288, 96), 156, 180, 204);
        row(file, 2, 104, 28, step(288, 104), 0, 28, 56);
    }
    row("end_btn.bmp", 3, 88, 32, step(0, 88), 0, 32, 64);
    row("automove_sub.bmp", 3, 64, 24, step(0, 64), 0, 24, 0);
    row("automove_sub.bmp", 2, 88, 24, step(192, 88), 0, 24, 0);
    row("btn_merge.bmp", 2, 20, 20, step(0, 20), 0, 20, 0);
    row("btn_merge.bmp", 2, 88, 24, step(40, 88), 0, 24, 0);
    row("edit_btn.bmp", 6, 44, 24, step(0, 44), 340, 364, 364);
    // Each entry is x, y of the normal face, with pushed and disabled 32 and 64 below. The entry
    // 596, 388 reaches 692 and 484, the right and bottom edges of the picture.
    const int commands2[7][2] = {{0, 180}, {404, 340}, {192, 180}, {288, 180}, {308, 340}, {596, 388}, {500, 388}};
    for (const auto& c : commands2) f.push_back({Bmp("edit_btn.bmp"), c[0], 96, 32, c[1], c[1] + 32, c[1] + 64});
    // These entries are width, x, the reverse order of the table above.
    const int headers2[4][2] = {{32, 0}, {32, 32}, {200, 64}, {44, 264}};
    for (const auto& h : headers2) f.push_back({Bmp("edit_btn.bmp"), h[1], h[0], 20, 388, 408, 408});
    row("edit_btn.bmp", 8, 20, 16, step(500, 20), 340, 356, 372);
    return f;
}

// Every other cell the windows and the map name, by the Part that names it.
std::vector<Cell> NamedCells()
{
    // Collects the rectangles from the same arithmetic the drawing needs: an index times a cell
    // size plus an offset. Cells may appear more than once, which only repeats a check.
    std::vector<Cell> c;
    auto add = [&](const std::string& file, int x, int y, int w, int h, bool drawn = true) { c.push_back({file, x, y, w, h, drawn}); };
    // States that share a face add the same rectangle again. Taking the faces from SkinFaces keeps
    // the bounds test and the state test on one list.
    for (const FaceSet& f : SkinFaces()) {
        add(f.file, f.x, f.normal, f.w, f.h);
        add(f.file, f.x, f.pushed, f.w, f.h);
        add(f.file, f.x, f.disabled, f.w, f.h);
    }
    for (int d : kSizes) {
        const std::string s = std::to_string(d);
        for (const char* v : kVariantSuffixes) {
            for (int col = 0; col < kTerrainColumns; ++col)
                for (int row = 0; row < 2; ++row) add(Bmp("land" + s + "_base" + v + ".bmp"), d * col, d * row, d, d);
            for (int col = 0; col < kBuildingColumns; ++col)
                for (int row = 0; row < 4; ++row) add(Bmp("land" + s + "_build" + v + ".bmp"), d * col, d * row, d, d);
            for (int col = 0; col < 9; ++col)
                for (int row = 0; row < 6; ++row) add(Bmp("bridge" + s + v + ".bmp"), d * col, d * row, d, d);
            for (int dir = 0; dir < 6; ++dir)
                for (int row = 0; row < 2; ++row) add(Bmp("beach" + s + v + ".bmp"), d * dir, d * row, d, d);
        }
        // Each block of four rows starts at extra. Its first row holds the owner cells in columns
        // 1 to 9, and its next three rows hold patterns 1 to 63, one row per kind. Kind 2 in block
        // 12 is row 15, the last of the sheet. Column 0 is not named, so it may be empty.
        for (const char* night : {"", "n"})
            for (int extra : {0, 4, 8, 12}) {
                for (int owner = 1; owner <= 9; ++owner) add(Bmp("road_" + s + night + ".bmp"), d * owner, d * extra, d, d);
                for (int kind = 0; kind < 3; ++kind)
                    for (int pattern = 1; pattern < 64; ++pattern) add(Bmp("road_" + s + night + ".bmp"), d * pattern, d * (1 + kind + extra), d, d);
            }
        for (int dir = 0; dir < 6; ++dir)
            for (int style = 0; style < 4; ++style) add(Bmp("border" + s + ".bmp"), d * dir, d * style, d, d);
        // Column and row of each mark in the 10 x 4 sheet. The cells left out are not required to
        // show anything.
        const int marks[][2] = {{0, 0}, {1, 0}, {6, 0}, {2, 0}, {3, 0}, {1, 3}, {0, 3}, {4, 0}, {5, 0}, {8, 0}, {9, 0}, {9, 1}, {8, 2}};
        for (const auto& m : marks) add(Bmp("effect_" + s + ".bmp"), d * m[0], d * m[1], d, d);
        // The column is the mask itself, a combination of six bits. Mask 0 has no bit set and is
        // left out, so the first column may be empty.
        for (int mask = 1; mask < 64; ++mask) add(Bmp("hokyu" + s + ".bmp"), d * mask, 0, d, d);
        for (int dir = 0; dir < 6; ++dir) add(Bmp("hokyu_build" + s + ".bmp"), d * dir, 0, d, d);
        for (int i = 0; i < 2; ++i) add(Bmp("Lvicon_" + s + ".bmp"), d * i, 0, d, d);
        for (int f = 0; f < 8; ++f) add(Bmp("megabomb_" + s + ".bmp"), d * f, 0, d, d);
        for (int k = 1; k <= 4; ++k)
            for (int piece = 0; piece < 28; ++piece) add(Bmp("ecmint" + s + "_" + std::to_string(k) + ".bmp"), d * piece, 0, d, d);
        // The sheets are filled down the columns, 16 cells each: m 37 is column 2, row 5. The
        // strip is chosen by cell size, and only size 16 has a second sheet with the same layout.
        for (int m = 0; m < 64; ++m) {
            const std::string strip = d == 16 ? "unit16.bmp" : d == 32 ? "unit32.bmp" : "unit48.bmp";
            add(Bmp(strip), d * (m / 16), d * (m % 16), d, d);
            if (d == 16) add(Bmp("unit16_e.bmp"), d * (m / 16), d * (m % 16), d, d);
        }
        // One picture holds all three sizes side by side, two cells each: size 48 from 0, size 32
        // from 96 and size 16 from 160, ending at 192.
        const int mineX = d == 16 ? 160 : d == 32 ? 96 : 0;
        add(Bmp("jirai.bmp"), mineX, 0, d, d);
        add(Bmp("jirai.bmp"), mineX + d, 0, d, d);
        // The same arrangement with one column per size: 48 + 32 + 16 = 96. The eight cells of the
        // largest size fill the full height of 384.
        const int pillboxX = d == 16 ? 80 : d == 32 ? 48 : 0;
        for (int row = 0; row < 8; ++row) add(Bmp("tochika.bmp"), pillboxX, d * row, d, d);
    }
    // The framed group starts 288 lower, which is six directions of 48 pixels.
    for (int framed = 0; framed < 2; ++framed)
        for (int dir = 0; dir < 6; ++dir)
            for (int col = 0; col < kTerrainColumns; ++col) add(Bmp("hex_mask.bmp"), 48 * col, 48 * dir + 288 * framed, 48, 48);
    // Explosion strips: d 16 small (0, 64) and large (128, 64); d 32 at y 0 and 32; d 48 at y 80 and 128.
    const int strips[][3] = {{16, 0, 64}, {16, 128, 64}, {32, 0, 0}, {32, 0, 32}, {48, 0, 80}, {48, 0, 128}};
    for (const auto& st : strips)
        for (int f = 0; f < 8; ++f) add(Bmp("bomb.bmp"), st[1] + st[0] * f, st[2], st[0], st[0]);
    // The cells of 4 pixels fill the top four lines and those of 5 pixels the five lines below,
    // which gives the picture its size of 30 x 9.
    for (int j = 0; j < 6; ++j) {
        add(Bmp("maplayer.bmp"), 4 * j, 0, 4, 4);
        add(Bmp("maplayer.bmp"), 5 * j, 4, 5, 5);
    }
    add(Bmp("seisan.bmp"), 0, 0, 12, 12);
    add(Bmp("bridgemask.bmp"), 0, 0, 48, 48);
    for (int t = 0; t < 64; ++t)
        for (int r = 0; r < 9; ++r) add(Bmp("category.bmp"), 16 * t, 16 * r, 16, 16);
    // Such a small cell can be a single flat colour, so only its place inside the picture is
    // checked.
    for (int n = 0; n < kTerrainColumns; ++n) {
        add(Bmp("hq1.bmp"), n, 0, 1, 2, false);
        add(Bmp("hq2.bmp"), 2 * n, 0, 2, 4, false);
    }
    add(Bmp("hqc1.bmp"), 0, 0, 9, 1);
    add(Bmp("hqc2.bmp"), 0, 0, 18, 2);
    // The index starts at 1, so 10 is subtracted: m 1 is at x 0 and m 10 at x 90. The loop after
    // this one goes on from x 100 to the right edge.
    for (int m = 1; m <= 10; ++m) {
        add(Bmp("exnum.bmp"), 10 * m - 10, 0, 10, 10);
        add(Bmp("exnum.bmp"), 10 * m - 10, 10, 10, 12);
    }
    for (int x = 100; x < 140; x += 10) {
        add(Bmp("exnum.bmp"), x, 0, 10, 10);
        add(Bmp("exnum.bmp"), x, 10, 10, 12);
    }
    // The information panel's parts.
    const std::string panel = Bmp("panel_btn.bmp");
    add(panel, 372, 0, 48, 16);
    add(panel, 420, 0, 48, 16);
    for (int country = 0; country <= 8; ++country) add(panel, 468 + 20 * country, 0, 20, 12);
    // Ranks run from right to left: rank 0 is at x 544 and rank 5 at x 464.
    for (int rank = 0; rank <= 5; ++rank) add(panel, (34 - rank) * 16, 16, 16, 16);
    add(panel, 372, 16, 28, 15);
    add(panel, 400, 16, 28, 15);
    add(panel, 444, 32, 64, 10);
    add(panel, 444, 42, 64, 10);
    add(panel, 444, 52, 64, 10);
    add(panel, 524, 32, 18, 18);
    add(panel, 542, 32, 18, 18);
    for (int i = 0; i < 4; ++i) {
        add(panel, 192 + 40 * i, 40, 40, 16);
        add(panel, 192 + 40 * i, 56, 40, 16);
    }
    for (int i = 0; i < 8; ++i) {
        add(panel, 24 * i, 48, 24, 12);
        add(panel, 24 * i, 60, 24, 12);
    }
    // Countries 0 to 7 fill x 0 to 319. Country 8 can't follow at 320, because the faces 80 wide
    // stand there at the same height, so its column is at 500. Phase 1 is at y 72 and phase 6 at y
    // 142.
    for (int country = 0; country <= 8; ++country)
        for (int phase = 1; phase <= 6; ++phase) add(panel, country == 8 ? 500 : 40 * country, 58 + 14 * phase, 40, 14);
    add(panel, 352, 56, 76, 16);
    add(panel, 428, 56, 16, 16);
    add(panel, 540, 112, 36, 36);
    for (int n = 1; n <= 5; ++n) add(panel, 504 + 36 * n, 76, 36, 36);
    for (int layer = 0; layer < 6; ++layer) add(panel, 576 + 24 * layer, 112, 24, 13);
    // The second side begins at 284, right after the first. The last slot starts at 480 and ends
    // at 502, just inside the height of 504.
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < 5; ++slot) add(panel, 284 * side, 152 + 22 * slot + 240, 284, 22);
    // The information windows' labels and badges.
    const std::string info = Bmp("info_btn.bmp");
    for (int i = 0; i < 8; ++i) {
        add(info, 240 + 56 * i, 0, 56, 18);
        add(info, 240 + 56 * i, 18, 56, 18);
    }
    for (int rank = 0; rank <= 5; ++rank) add(info, (20 - rank) * 16, 54, 16, 16);
    // The labels 60 x 24 flow through a grid of 12 columns from y 144 on. These ten take columns 0
    // to 9 of the first row.
    for (int k = 0; k <= 9; ++k) add(info, 60 * k, 144, 60, 24);
    // Four further runs of nine labels, each split where it passes the right edge at 720. In the
    // first run r 2 is at x 660, y 144, and r 3 wraps to x 0, y 168. The second run continues at x
    // 420 in that row, directly after r 9 of the first.
    for (int r = 1; r <= 9; ++r) {
        add(info, r <= 2 ? 60 * (r + 9) : 60 * (r - 3), r <= 2 ? 144 : 168, 60, 24);
        add(info, r <= 5 ? 60 * r + 360 : 60 * (r - 6), r <= 5 ? 168 : 192, 60, 24);
        add(info, r <= 8 ? 60 * r + 180 : 60 * (r - 9), r <= 8 ? 192 : 216, 60, 24);
        add(info, r <= 6 ? 60 * r + 300 : 60 * (r - 7), r <= 6 ? 216 : 240, 60, 24);
    }
    // The grid places that the runs above leave free in the rows at 216 and 240, and three columns
    // beside the buttons at y 72 to 143.
    const int badges[][2] = {{60, 216},  {120, 216}, {180, 216}, {240, 216}, {300, 216}, {180, 240}, {240, 240}, {300, 240},
                             {360, 240}, {420, 240}, {480, 240}, {540, 240}, {600, 240}, {660, 240}, {540, 72},  {600, 72},
                             {660, 72},  {540, 96},  {600, 96},  {660, 96},  {540, 120}, {600, 120}, {660, 120}};
    for (const auto& b : badges) add(info, b[0], b[1], 60, 24);
    for (int slot = 0; slot < 5; ++slot) add(info, 0, 264 + 16 * slot, 704, 16);
    // Dialog pieces that share a strip with their buttons.
    for (int pack = 0; pack < 4; ++pack) {
        add(Bmp("change_btn.bmp"), 264 * pack, 0, 264, 192);
        add(Bmp("change_btn.bmp"), 264 * pack, 192, 264, 192);
    }
    for (int slot = 0; slot < 5; ++slot) add(Bmp("change_btn.bmp"), 0, 384 + 16 * slot, 704, 16);
    add(Bmp("list_weap.bmp"), 0, 48, 472, 18);
    // Each entry is x, y, width, height.
    const int selections[][4] = {{0, 320, 232, 20}, {0, 280, 464, 20}, {0, 300, 656, 20}, {0, 162, 362, 18}, {0, 144, 318, 18}, {0, 428, 308, 18}};
    for (const auto& s : selections) add(Bmp("edit_btn.bmp"), s[0], s[1], s[2], s[3]);
    add(Bmp("income.bmp"), 0, 0, 264, 168);
    for (int owner = 0; owner <= 8; ++owner) add(Bmp("income.bmp"), 264, 64 + 10 * owner, 128, 10);
    add(Bmp("filltroop.bmp"), 0, 0, 288, 264);
    add(Bmp("supplytroop.bmp"), 0, 0, 288, 160);
    // Windows: the popups' rows, the information panel's minimap and strips, the shaped windows.
    for (int layer = 0; layer < 6; ++layer) add(Bmp("quicktroop.bmp"), 13, 4 + 18 * layer, 16, 16, false);
    add(Bmp("quickland.bmp"), 4, 4, 202, 33);
    add(Bmp("quicktroopland.bmp"), 4, 112, 202, 33);
    add(Bmp("panel_bg.bmp"), 8, 8, 128, 128, false);
    add(Bmp("panel_bg.bmp"), 0, 196, 216, 64);
    add(Bmp("panel_bg.bmp"), 0, 265, 216, 275);
    add(Bmp("panel_bg.bmp"), 0, 546, 216, 126);
    add(Bmp("panel_bg_e.bmp"), 0, 172, 216, 68);
    add(Bmp("panel_bg_e.bmp"), 0, 249, 216, 287);
    add(Bmp("panel_bg_e.bmp"), 0, 546, 216, 90);
    add(Bmp("tool_bg.bmp"), 0, 0, 176, 224);
    add(Bmp("com_bg.bmp"), 0, 0, 176, 216);
    add(Bmp("stparrow.bmp"), 0, 0, 9, 18);
    return c;
}

// The pictures are read once for all tests.
const PictureFile& Picture(const std::string& file)
{
    // Entries are not removed, so a returned reference stays valid through all the tests. A
    // picture that could not be read is kept as well, and each test that asks for it sees its
    // Error().
    static std::map<std::string, std::unique_ptr<PictureFile>> cache;
    auto& slot = cache[file];
    if (!slot) slot = std::make_unique<PictureFile>(ProgramFolder() + file);
    return *slot;
}

// Compares two rectangles of one picture that differ only in y, and stops at the first differing
// pixel. Both must lie inside the picture, as the size is not checked here.
bool SameRectangle(const PictureFile& p, int x, int y0, int y1, int w, int h)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (!(p.At(x + i, y0 + j) == p.At(x + i, y1 + j))) return false;
    return true;
}

} // namespace

TEST(PictureTest, EveryPictureHasItsSizeAndDepth)
{
    for (const Expected& e : ExpectedPictures()) {
        const PictureFile& p = Picture(e.file);
        // An unreadable picture ends the test, because its size and depth would mean nothing. The
        // checks below go on after a failure, so one run lists every wrong value.
        ASSERT_EQ(p.Error(), "") << e.file;
        EXPECT_EQ(p.Width(), e.width) << e.file;
        EXPECT_EQ(p.Height(), e.height) << e.file;
        EXPECT_EQ(p.BitsPerPixel(), e.bits) << e.file;
    }
}

TEST(PictureTest, EveryNamedCellLiesInsideItsPictureAndIsDrawn)
{
    for (const Cell& c : NamedCells()) {
        const PictureFile& p = Picture(c.file);
        ASSERT_EQ(p.Error(), "") << c.file;
        const std::string where = c.file + " (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") " +
                                  std::to_string(c.w) + " x " + std::to_string(c.h);
        // The right and bottom edges are exclusive: a cell at x 48 that is 48 wide fits a picture
        // 96 wide. The result is kept, because pixels may be read only when the cell is inside.
        const bool inside = c.x >= 0 && c.y >= 0 && c.x + c.w <= p.Width() && c.y + c.h <= p.Height();
        EXPECT_TRUE(inside) << where;
        if (inside && c.drawn) {
            EXPECT_TRUE(ShowsMoreThanOneColour(p, c.x, c.y, c.w, c.h)) << where << " is empty";
        }
    }
}

TEST(PictureTest, SkinFacesShowTheirState)
{
    // A pushed face that looked like the normal one would give a click no feedback; a disabled face
    // stored apart from both must differ from the normal one too.
    for (const FaceSet& f : SkinFaces()) {
        const PictureFile& p = Picture(f.file);
        ASSERT_EQ(p.Error(), "") << f.file;
        const std::string where = f.file + " face at x " + std::to_string(f.x);
        // With equal offsets the face would be compared with itself and fail, so shared faces are
        // skipped.
        if (f.pushed != f.normal) {
            EXPECT_FALSE(SameRectangle(p, f.x, f.normal, f.pushed, f.w, f.h)) << where;
        }
        // When disabled shares the pushed face, the check above has already compared it. Offsets
        // 0, 20, 20 thus need one comparison, offsets 0, 24, 48 need two.
        if (f.disabled != f.normal && f.disabled != f.pushed) {
            EXPECT_FALSE(SameRectangle(p, f.x, f.normal, f.disabled, f.w, f.h)) << where;
        }
    }
}

TEST(PictureTest, TerrainTilesTileTheMap)
{
    // Every terrain tile, framed or not, covers the same hex; placed as the map places hexes (rows 3d/4
    // apart, odd rows shifted by d/2) the hexes cover every pixel exactly once.
    for (int d : kSizes) {
        const PictureFile& p = Picture(Bmp("land" + std::to_string(d) + "_base.bmp"));
        ASSERT_EQ(p.Error(), "");
        // The outline is taken from the tile in column 0, row 0, one flag per pixel, line by line.
        // A pixel belongs to the hex when it is not the key colour.
        std::vector<bool> hex(static_cast<size_t>(d * d));
        for (int b = 0; b < d; ++b)
            for (int a = 0; a < d; ++a) hex[static_cast<size_t>(b * d + a)] = !(p.At(a, b) == kKeyColour);
        // All 64 tiles must have exactly this outline, so the coverage count below, which uses the
        // one outline, holds for any mix of tiles.
        for (int col = 0; col < kTerrainColumns; ++col)
            for (int row = 0; row < 2; ++row)
                for (int b = 0; b < d; ++b)
                    for (int a = 0; a < d; ++a)
                        ASSERT_EQ(!(p.At(col * d + a, row * d + b) == kKeyColour), hex[static_cast<size_t>(b * d + a)])
                            << "d " << d << ", column " << col << ", row " << row << ", pixel " << a << ", " << b;
        // An area of 8 x 8 cells is enough to bring neighbours on all sides together, in even and
        // odd rows.
        const int w = 8 * d, h = 8 * d;
        std::vector<int> cover(static_cast<size_t>(w * h));
        // The hexes start two rows and columns before the area and run past its far edges.
        // Otherwise pixels near the border would lack the hexes that reach in from outside and
        // look like gaps.
        for (int r = -2; r < 12; ++r)
            for (int c = -2; c < 10; ++c) {
                // For d 48 the hex in row 5, column 3 lies at x 144 + 24 = 168, y 5 * 36 = 180.
                // The & 1 also gives 1 for row -1, where % 2 would give -1 and shift the row the
                // wrong way.
                const int x = d * c + (d / 2) * (r & 1), y = r * (3 * d / 4);
                for (int b = 0; b < d; ++b)
                    for (int a = 0; a < d; ++a)
                        if (hex[static_cast<size_t>(b * d + a)] && x + a >= 0 && y + b >= 0 && x + a < w && y + b < h)
                            ++cover[static_cast<size_t>((y + b) * w + x + a)];
            }
        // A count of 0 is a gap and 2 or more an overlap; either makes the number of ones smaller
        // than the number of pixels.
        EXPECT_EQ(std::count(cover.begin(), cover.end(), 1), static_cast<long>(cover.size())) << "d " << d;
    }
}

TEST(PictureTest, RecolouredPicturesKeepTheKeyApart)
{
    // The map recolours these pictures by rotating the hue of their colour tables, which works on palette
    // pictures only. A rotation keeps a colour's lightest and darkest channel, so only an entry with one
    // channel at 255 and one at 0 could become the transparent key under some country's colour.
    std::vector<std::string> files = {"munit\\unit01_1.bmp", "munit\\unit01_2.bmp", Bmp("unit16.bmp"), Bmp("unit16_e.bmp"), Bmp("unit32.bmp"), Bmp("unit48.bmp")};
    for (int d : kSizes) {
        const std::string s = std::to_string(d);
        files.push_back(Bmp("border" + s + ".bmp"));
        for (int k = 1; k <= 4; ++k) files.push_back(Bmp("ecmint" + s + "_" + std::to_string(k) + ".bmp"));
        for (const char* v : kVariantSuffixes) {
            files.push_back(Bmp("land" + s + "_build" + v + ".bmp"));
            files.push_back(Bmp("bridge" + s + v + ".bmp"));
        }
    }
    for (const std::string& file : files) {
        const PictureFile& p = Picture(file);
        ASSERT_EQ(p.Error(), "") << file;
        ASSERT_EQ(p.BitsPerPixel(), 8) << file;
        const auto& palette = p.Palette();
        // Without a key entry in the table, no pixel of the picture could be transparent.
        EXPECT_NE(std::find(palette.begin(), palette.end(), kKeyColour), palette.end()) << file << " has no key colour";
        for (const PictureColour& c : palette) {
            // The key itself has channels at both extremes and would fail the check below.
            if (c == kKeyColour) continue;
            // All table entries are checked, whether or not a pixel uses them. An entry 255, 0, 0
            // fails, while 254, 0, 0 passes, since its brightest channel stays at 254 after any
            // rotation.
            const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
            EXPECT_FALSE(hi == 255 && lo == 0) << file << " holds (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
        }
    }
}

TEST(PictureTest, KeyedPicturesHaveNoPinkFringe)
{
    // A picture drawn keyed must not blend its edges into the key: such pixels are drawn as a pink
    // fringe. A blend with magenta keeps green well below red and blue; the territory tints of the
    // purple and magenta countries (every fourth row of the overlay sheets) are meant so.
    auto blended = [](const PictureColour& p) {
        return !(p == kKeyColour) && p.r > 120 && p.b > 120 && p.g + 60 < p.r && p.g + 60 < p.b;
    };
    std::vector<std::pair<std::string, int>> files;  // file, cell size of its rows (0: the whole picture)
    for (int d : kSizes) {
        const std::string s = std::to_string(d);
        // Only the road sheets get a cell size, since they alone have the tinted rows that are to
        // be skipped.
        files.push_back({Bmp("road_" + s + ".bmp"), d});
        files.push_back({Bmp("road_" + s + "n.bmp"), d});
        files.push_back({Bmp("hokyu" + s + ".bmp"), 0});
        files.push_back({Bmp("effect_" + s + ".bmp"), 0});
        for (const char* v : kVariantSuffixes) files.push_back({Bmp("beach" + s + v + ".bmp"), 0});
    }
    // The last five pictures are not in ExpectedPictures, so this test checks that they can be
    // read and have no fringe, but not their size.
    for (const char* file : {"bomb.bmp", "jirai.bmp", "tochika.bmp", "evaluation.bmp", "emblem.bmp", "rank.bmp", "staff.bmp", "end.bmp"})
        files.push_back({Bmp(file), 0});
    for (const auto& [file, d] : files) {
        const PictureFile& p = Picture(file);
        ASSERT_EQ(p.Error(), "") << file;
        int count = 0;
        for (int y = 0; y < p.Height(); ++y) {
            if (d && (y / d) % 4 == 0) continue;
            for (int x = 0; x < p.Width(); ++x) count += blended(p.At(x, y));
        }
        // The pixels are counted instead of stopping at the first, so a failure shows how large
        // the fringe is.
        EXPECT_EQ(count, 0) << file;
    }
}
