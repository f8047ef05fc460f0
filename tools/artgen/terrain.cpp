// Terrain tiles: a ground colour with a light texture, then the symbol that names the terrain at a glance
// (trees, humps, peaks, waves, a river band, a road), drawn in unit coordinates so all sizes agree.
#include "terrain.h"

#include <cmath>

#include "paint.h"
#include "pen.h"

namespace {

// Paints square terrain tiles of any size d and answers colour queries from one table indexed by
// column number. PaintTerrain lays the textured ground over the whole tile first and then draws a
// symbol through a Pen in 0..1 coordinates, with v growing downward, so the same numbers serve all
// tile sizes. The shape helpers paint back to front, and later calls cover earlier ones. Texture
// and scattered marks come from Noise with fixed seeds rather than from a running random state.
// PaintGround runs the ground step alone, and TerrainBaseColour reads the same table.
struct TerrainInfo {
    const char* name;
    Rgb ground;
};

// Indexed directly by TerrainColumn, so the rows must stay in the enum's order. The compiler
// rejects surplus rows but cannot notice two swapped ones, which would silently exchange colours.
const TerrainInfo kInfo[kTerrainColumns] = {
    {"平地", {150, 192, 96}},      {"河川", {150, 192, 96}},     {"深い河", {150, 192, 96}},
    {"凍結河川", {214, 224, 232}}, {"雪原", {236, 242, 250}},    {"浅瀬", {104, 186, 206}},
    {"海", {44, 96, 176}},         {"深海", {24, 58, 132}},      {"荒地", {164, 146, 100}},
    {"道路", {150, 192, 96}},      {"森林", {104, 156, 70}},     {"密林", {62, 120, 56}},
    {"丘陵", {178, 170, 104}},     {"山岳", {150, 132, 98}},     {"高山", {128, 118, 104}},
    {"砂漠", {228, 204, 136}},     {"湿地", {118, 150, 100}},    {"農地", {176, 196, 96}},
    {"草原", {184, 200, 110}},     {"砂浜", {236, 220, 166}},    {"岩場", {150, 146, 136}},
    {"野戦陣地", {150, 192, 96}},  {"ツンドラ", {170, 184, 160}}, {"雪の森", {230, 238, 246}},
    {"集落", {150, 192, 96}},      {"礫砂漠", {210, 186, 130}},  {"サバンナ", {202, 194, 110}},
    {"森の丘", {150, 160, 88}},    {"火山", {120, 100, 90}},     {"氷河", {206, 228, 246}},
    {"干潟", {156, 150, 120}},     {"環礁", {96, 196, 210}},
};

// Shared by several symbols, so changing one of these recolours more than one terrain: kTrunk, for
// instance, serves the round trees, the conifers and the savanna tree.
const Rgb kTreeDark{36, 92, 40}, kTreeLight{80, 150, 64}, kTrunk{96, 70, 40};
const Rgb kWater{52, 112, 196}, kWaterLight{120, 176, 230};
const Rgb kSnow{248, 250, 255}, kRock{112, 100, 86}, kRockLight{170, 156, 130};

// Ground colour with a soft per-pixel texture; the amplitude is small so that symbols stay readable.
void Ground(Image& tile, Rgb base, double amplitude, int seed) {
    // The width is used for both axes, so the tile must be square.
    const int d = tile.Width();
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            // Integer division gives each 3 x 3 block of pixels one shared value, and the second
            // term adds per-pixel grain from another seed. The weights 0.6 and 0.4 sum to 1, so
            // the mix stays within the range of Noise itself. With noise in -1..1 and amplitude
            // 0.05, the brightness factor lies between 0.95 and 1.05. The blocks are counted in
            // pixels, so the grain does not grow with the tile.
            const double coarse = Noise(x / 3, y / 3, seed) * 0.6 + Noise(x, y, seed + 1) * 0.4;
            tile.Set(x, y, Shade(base, 1 + amplitude * coarse));
        }
}

// The centre of the crown is (u, v) and r its radius; the trunk hangs below. The trunk goes first
// because the crown must cover its upper part: with r = 0.16 it spans v + 0.064 to v + 0.176,
// while the crown ends at v + 0.16. The light patch is shifted up and left by about 0.35r and has
// radius 0.55r, so it reaches 0.9r and stays inside the dark crown.
void Tree(const Pen& pen, double u, double v, double r) {
    pen.Rect(u - r * 0.18, v + r * 0.4, r * 0.36, r * 0.7, kTrunk);
    pen.Circle(u, v, r, kTreeDark);
    pen.Circle(u - r * 0.25, v - r * 0.25, r * 0.55, kTreeLight);
}

// The triangle runs from v - r down to v + 0.8r and hides the top of the trunk, which starts at v
// + 0.7r. The snow cap ends at v - 0.15r with a half-width of 0.3r, where the tree itself is about
// 0.33r wide on either side, so a thin green edge remains around the snow.
void Conifer(const Pen& pen, double u, double v, double r, bool snowy) {
    pen.Rect(u - r * 0.12, v + r * 0.7, r * 0.24, r * 0.4, kTrunk);
    pen.Poly({{u, v - r}, {u + r * 0.7, v + r * 0.8}, {u - r * 0.7, v + r * 0.8}}, Rgb(30, 80, 52));
    if (snowy) pen.Poly({{u, v - r}, {u + r * 0.3, v - r * 0.15}, {u - r * 0.3, v - r * 0.15}}, kSnow);
}

void Hump(const Pen& pen, double u, double v, double w, double h, Rgb colour) {
    std::vector<Pt> pts;
    for (int i = 0; i <= 12; ++i) {
        const double t = i / 12.0;
        pts.push_back({u - w / 2 + w * t, v - h * std::sin(t * 3.14159265)});
    }
    pen.Poly(pts, colour);
    std::vector<Pt> rim;
    // Stops at 6 but still divides by 12, so the light rim follows the outline exactly from the
    // left foot to the summit and leaves the right side unlit.
    for (int i = 0; i <= 6; ++i) {
        const double t = i / 12.0;
        rim.push_back({u - w / 2 + w * t, v - h * std::sin(t * 3.14159265)});
    }
    pen.Line(rim, 0.03, Shade(colour, 1.3), 0.6);
}

// The base line is v, and the whole triangle is painted before its right side is darkened. The
// shaded part starts 0.08w right of centre at the foot, which slants the ridge.
void Peak(const Pen& pen, double u, double v, double w, double h, Rgb rock, double cap) {
    pen.Poly({{u, v - h}, {u + w / 2, v}, {u - w / 2, v}}, rock);
    pen.Poly({{u, v - h}, {u + w / 2, v}, {u + w * 0.08, v}}, Shade(rock, 0.75));
    // cap is the snowy fraction of the height. Scaling the half-width by the same fraction keeps
    // the snow corners on the slopes: h = 0.58, w = 0.6, cap = 0.3 at v = 0.78 puts the snow line
    // at v = 0.374 with a half-width of 0.09. Zero means no snow.
    if (cap > 0) pen.Poly({{u, v - h}, {u + w / 2 * cap, v - h * (1 - cap)}, {u - w / 2 * cap, v - h * (1 - cap)}}, kSnow);
}

// Here u is the left end, not the centre, and w is the length of one full sine period.
void Wave(const Pen& pen, double u, double v, double w, Rgb colour) {
    std::vector<Pt> pts;
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        pts.push_back({u + w * t, v + 0.04 * std::sin(t * 6.2832)});
    }
    pen.Line(pts, 0.045, colour, 1.0);
}

// A band of water running west to east: the picture of a river that is its hex's own terrain.
void RiverBand(const Pen& pen, double width, Rgb water, Rgb light) {
    std::vector<Pt> centre;
    for (int i = 0; i <= 16; ++i) {
        const double t = i / 16.0;
        // The sine is zero at t = 0 and t = 1, so the river meets both tile edges at v = 0.5 and
        // bands on adjoining tiles line up.
        centre.push_back({t, 0.5 + 0.06 * std::sin(t * 6.2832)});
    }
    // The bank is the same curve drawn 0.08 wider beneath the water, which leaves 0.04 showing on
    // either side. Drawing it after the water would hide the river.
    pen.Line(centre, width + 0.08, Rgb(120, 140, 90), 1.0);
    pen.Line(centre, width, water, 2.0);
    // Fixed points near the upper edge of the water: at u = 0.3 the centre line is at about 0.557,
    // so the glint lies 0.087 above it. That fits the half-width of 0.1 of the narrowest river
    // drawn here, but a much thinner band would leave it on the bank.
    std::vector<Pt> glint{{0.3, 0.47}, {0.42, 0.45}};
    pen.Line(glint, 0.03, light, 0.6);
}

// Scatters by index and seed, so the same arguments give the same layout. The 3 and 9 separate the
// noise for u from that for v; with one shared number the stones would line up on a diagonal.
// Noise in -1..1 becomes u in 0.2..0.8 and v in 0.25..0.8, which keeps the stones away from the
// border.
void Stones(const Pen& pen, int seed, int count, Rgb colour) {
    for (int i = 0; i < count; ++i) {
        const double u = 0.2 + 0.6 * (Noise(i, 3, seed) * 0.5 + 0.5);
        const double v = 0.25 + 0.55 * (Noise(i, 9, seed) * 0.5 + 0.5);
        pen.Oval(u, v, 0.07, 0.05, colour);
        pen.Oval(u - 0.02, v - 0.015, 0.035, 0.025, Shade(colour, 1.3));
    }
}

// Places tufts the way Stones places stones, but with noise rows 5 and 11, so that both could
// share a seed without coinciding. Each tuft is a small chevron whose tip is 0.07 above its feet.
void Tufts(const Pen& pen, int seed, int count, Rgb colour) {
    for (int i = 0; i < count; ++i) {
        const double u = 0.18 + 0.64 * (Noise(i, 5, seed) * 0.5 + 0.5);
        const double v = 0.22 + 0.6 * (Noise(i, 11, seed) * 0.5 + 0.5);
        pen.Line({{u - 0.04, v}, {u, v - 0.07}, {u + 0.04, v}}, 0.03, colour, 0.7);
    }
}

}  // namespace

// The column must lie in 0..kTerrainColumns - 1, since it indexes the table directly; the same
// holds for PaintGround and PaintTerrain.
Rgb TerrainBaseColour(int column) { return kInfo[column].ground; }
// Paved ground, pale and grey, so that a building hex stands apart from every terrain at a glance.
Rgb BuildingGround() { return Rgb(196, 190, 172); }

// The column number is the seed here, while PaintTerrain chooses a seed and amplitude per case, so
// the grain of the two generally differs even where the colour agrees.
Image PaintGround(int column, int d) {
    Image tile(d, d);
    Ground(tile, kInfo[column].ground, 0.05, column);
    return tile;
}

Image PaintTerrain(int column, int d) {
    Image tile(d, d);
    const Rgb base = kInfo[column].ground;
    // The pen draws into tile, so in each case Ground has to run before any pen call; it sets
    // every pixel and would wipe out a symbol drawn earlier.
    const Pen pen(tile, d);
    switch (column) {
        // Seed 1 with amplitude 0.05 is shared by plains, both unfrozen rivers, road, field camp
        // and settlement, and their ground colours are equal, so the land around those symbols is
        // identical pixel for pixel.
        case kPlains:
            Ground(tile, base, 0.05, 1);
            Tufts(pen, 1, 2, Shade(base, 0.8));
            break;
        case kRiver:
            Ground(tile, base, 0.05, 1);
            RiverBand(pen, 0.2, kWater, kWaterLight);
            break;
        case kDeepRiver:
            Ground(tile, base, 0.05, 1);
            RiverBand(pen, 0.34, Rgb(30, 76, 160), kWater);
            break;
        // Painted on the snowfield's colour instead of this row's own, which TerrainBaseColour and
        // PaintGround still return.
        case kFrozenRiver:
            Ground(tile, kInfo[kSnowfield].ground, 0.03, 2);
            RiverBand(pen, 0.26, Rgb(176, 210, 236), kSnow);
            pen.Line({{0.35, 0.44}, {0.45, 0.56}, {0.55, 0.47}}, 0.025, Rgb(120, 160, 200), 0.6);
            break;
        case kSnowfield:
            Ground(tile, base, 0.03, 3);
            pen.Oval(0.35, 0.6, 0.2, 0.06, Rgb(210, 222, 240));
            pen.Oval(0.68, 0.38, 0.15, 0.05, Rgb(210, 222, 240));
            break;
        case kShallows:
            Ground(tile, base, 0.04, 4);
            Wave(pen, 0.25, 0.42, 0.3, Rgb(180, 230, 240));
            Wave(pen, 0.45, 0.64, 0.3, Rgb(180, 230, 240));
            break;
        case kSea:
            Ground(tile, base, 0.04, 5);
            Wave(pen, 0.2, 0.4, 0.28, Rgb(130, 180, 236));
            Wave(pen, 0.5, 0.62, 0.28, Rgb(130, 180, 236));
            break;
        case kDeepSea:
            Ground(tile, base, 0.04, 6);
            Wave(pen, 0.3, 0.5, 0.3, Rgb(70, 110, 190));
            break;
        case kRough:
            Ground(tile, base, 0.08, 7);
            Stones(pen, 7, 4, Rgb(120, 112, 100));
            break;
        case kRoad:
            Ground(tile, kInfo[kPlains].ground, 0.05, 1);
            // The wide dark strip under the narrower light one leaves a border of 0.035 on both
            // sides. Both run from 0 to 1 at v = 0.5, so roads continue across tile edges.
            pen.Line({{0, 0.5}, {1, 0.5}}, 0.24, Rgb(96, 92, 86), 3.0);
            pen.Line({{0, 0.5}, {1, 0.5}}, 0.17, Rgb(132, 128, 118), 2.0);
            pen.Line({{0.1, 0.5}, {0.3, 0.5}}, 0.03, Rgb(230, 220, 170), 0.6);
            pen.Line({{0.55, 0.5}, {0.75, 0.5}}, 0.03, Rgb(230, 220, 170), 0.6);
            break;
        case kForest:
            Ground(tile, base, 0.06, 8);
            Tree(pen, 0.32, 0.38, 0.16);
            Tree(pen, 0.66, 0.42, 0.16);
            Tree(pen, 0.48, 0.66, 0.17);
            break;
        case kJungle:
            Ground(tile, base, 0.08, 9);
            Tree(pen, 0.26, 0.34, 0.14);
            Tree(pen, 0.52, 0.28, 0.14);
            Tree(pen, 0.76, 0.4, 0.14);
            Tree(pen, 0.38, 0.6, 0.15);
            Tree(pen, 0.66, 0.66, 0.15);
            break;
        case kHills:
            Ground(tile, base, 0.05, 10);
            // The rear hill comes first and is darker; the second has its foot lower, at 0.74, and
            // overlaps it as the nearer one.
            Hump(pen, 0.36, 0.58, 0.46, 0.28, Shade(base, 0.7));
            Hump(pen, 0.66, 0.74, 0.42, 0.24, Shade(base, 0.78));
            break;
        case kMountains:
            Ground(tile, base, 0.06, 11);
            Peak(pen, 0.42, 0.78, 0.6, 0.58, kRockLight, 0.3);
            Peak(pen, 0.7, 0.8, 0.4, 0.36, kRock, 0.0);
            break;
        case kHighMountains:
            Ground(tile, base, 0.06, 12);
            Peak(pen, 0.5, 0.84, 0.76, 0.72, Rgb(150, 140, 128), 0.45);
            break;
        case kDesert:
            Ground(tile, base, 0.04, 13);
            pen.Line({{0.15, 0.45}, {0.35, 0.36}, {0.6, 0.44}}, 0.045, Rgb(196, 166, 96), 0.8);
            pen.Line({{0.4, 0.68}, {0.6, 0.6}, {0.85, 0.68}}, 0.045, Rgb(196, 166, 96), 0.8);
            break;
        case kMarsh:
            Ground(tile, base, 0.06, 14);
            pen.Oval(0.36, 0.5, 0.16, 0.07, Rgb(80, 130, 150));
            pen.Oval(0.66, 0.66, 0.12, 0.05, Rgb(80, 130, 150));
            Tufts(pen, 14, 3, Rgb(60, 96, 50));
            break;
        case kFarmland:
            Ground(tile, base, 0.03, 15);
            // Four strips start at v = 0.2, 0.37, 0.54 and 0.71, green for even i and yellow for
            // odd. Each is 0.07 high, so 0.1 of ground shows between them.
            for (int i = 0; i < 4; ++i)
                pen.Rect(0.1, 0.2 + i * 0.17, 0.8, 0.07, i % 2 ? Rgb(214, 200, 100) : Rgb(132, 170, 70));
            break;
        case kGrassland:
            Ground(tile, base, 0.05, 16);
            Tufts(pen, 16, 4, Shade(base, 0.75));
            break;
        case kBeach:
            Ground(tile, base, 0.04, 17);
            pen.Oval(0.5, 0.6, 0.04, 0.03, Rgb(250, 245, 230));
            break;
        case kRocky:
            Ground(tile, base, 0.08, 18);
            Stones(pen, 18, 5, Rgb(100, 96, 90));
            break;
        case kFieldCamp:
            Ground(tile, kInfo[kPlains].ground, 0.05, 1);
            pen.Ring(0.5, 0.52, 0.22, 0.1, Rgb(176, 150, 100));
            pen.Ring(0.5, 0.52, 0.22, 0.03, Rgb(120, 100, 64));
            break;
        case kTundra:
            Ground(tile, base, 0.07, 19);
            pen.Oval(0.3, 0.4, 0.12, 0.06, Rgb(228, 234, 240));
            pen.Oval(0.65, 0.65, 0.14, 0.06, Rgb(228, 234, 240));
            Tufts(pen, 19, 2, Rgb(110, 130, 100));
            break;
        case kSnowForest:
            Ground(tile, base, 0.03, 20);
            Conifer(pen, 0.32, 0.4, 0.2, true);
            Conifer(pen, 0.66, 0.42, 0.2, true);
            Conifer(pen, 0.48, 0.62, 0.2, true);
            break;
        case kSettlement:
            Ground(tile, kInfo[kPlains].ground, 0.05, 1);
            pen.Rect(0.24, 0.42, 0.22, 0.2, Rgb(226, 214, 190));
            // The roof comes after the wall and overlaps it by 0.02 at the eaves, so no ground
            // shows through between them.
            pen.Poly({{0.2, 0.44}, {0.35, 0.3}, {0.5, 0.44}}, Rgb(170, 70, 50));
            pen.Rect(0.54, 0.54, 0.22, 0.18, Rgb(226, 214, 190));
            pen.Poly({{0.5, 0.56}, {0.65, 0.42}, {0.8, 0.56}}, Rgb(150, 60, 44));
            break;
        case kStonyDesert:
            Ground(tile, base, 0.05, 21);
            Stones(pen, 21, 4, Rgb(160, 132, 96));
            break;
        case kSavanna:
            Ground(tile, base, 0.05, 22);
            pen.Line({{0.5, 0.72}, {0.5, 0.45}}, 0.05, kTrunk, 1.0);
            pen.Oval(0.5, 0.42, 0.24, 0.08, Rgb(90, 130, 50));
            Tufts(pen, 22, 2, Rgb(150, 140, 70));
            break;
        case kWoodedHills:
            Ground(tile, base, 0.05, 23);
            Hump(pen, 0.45, 0.7, 0.7, 0.34, Shade(base, 0.85));
            Tree(pen, 0.36, 0.46, 0.12);
            Tree(pen, 0.6, 0.44, 0.12);
            break;
        case kVolcano:
            Ground(tile, base, 0.07, 24);
            Peak(pen, 0.5, 0.84, 0.74, 0.62, Rgb(90, 76, 70), 0.0);
            // The cone's tip is at v = 0.84 - 0.62 = 0.22, so this shape covers the top 0.08 of it
            // and turns the point into a flat glowing crater.
            pen.Poly({{0.42, 0.3}, {0.58, 0.3}, {0.54, 0.22}, {0.46, 0.22}}, Rgb(230, 80, 30));
            pen.Oval(0.56, 0.14, 0.08, 0.05, Rgb(170, 170, 170));
            break;
        case kGlacier:
            Ground(tile, base, 0.03, 25);
            pen.Line({{0.2, 0.4}, {0.4, 0.46}, {0.6, 0.4}}, 0.03, Rgb(130, 170, 210), 0.7);
            pen.Line({{0.35, 0.66}, {0.55, 0.6}, {0.8, 0.66}}, 0.03, Rgb(130, 170, 210), 0.7);
            break;
        case kTidalFlat:
            Ground(tile, base, 0.05, 26);
            pen.Line({{0.1, 0.4}, {0.4, 0.55}, {0.6, 0.45}, {0.9, 0.6}}, 0.06, Rgb(90, 130, 170), 1.0);
            break;
        case kReef:
            Ground(tile, base, 0.04, 27);
            pen.Ring(0.5, 0.52, 0.2, 0.07, Rgb(240, 170, 150));
            Wave(pen, 0.2, 0.3, 0.24, Rgb(190, 236, 240));
            break;
        // All current columns have a case. A column added without one lands here and gets the same
        // picture as PaintGround.
        default:
            Ground(tile, base, 0.05, column);
            break;
    }
    return tile;
}
