// Map overlays: hex marks, supply lines, interception and jamming outlines, mines, pillboxes, layer
// indicators, the production mark, level icons and explosions. Sprites on the key use hard edges, so no
// half-key fringe shows on the map.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "catalogue.h"
#include "hex_cell.h"
#include "paint.h"
#include "pen.h"
#include "variants.h"

namespace {

constexpr int kSizes[] = {16, 32, 48};
constexpr double kPi = 3.14159265358979323846;

// A veil over the hex: every pixel of a sparse lattice, so the map under it still reads.
void Lattice(Image& tile, int d, Rgb colour, int step) {
    for (int b = 0; b < d; ++b)
        for (int a = 0; a < d; ++a)
            if (HexContains(d, a, b) && (a + b) % step == 0 && b % 2 == 0) tile.Set(a, b, colour);
}

void HexRim(Image& tile, int d, Rgb colour, double width) {
    const Pen pen(tile, 1.0, 0, 0, Edge::Hard);
    Contour c = HexOutline(d, width / 2 + 0.5)[0];
    pen.Line(c, width, colour, 1.0, true);
}

void TargetRing(Image& tile, int d, Rgb colour, int sign) {
    const Pen pen(tile, d, 0, 0, Edge::Hard);
    pen.Ring(0.5, 0.5, 0.3, 0.07, Shade(colour, 0.5));
    pen.Ring(0.5, 0.5, 0.3, 0.04, colour);
    if (sign == 0) {  // crosshair
        for (const auto& seg : std::vector<std::vector<Pt>>{{{0.5, 0.12}, {0.5, 0.3}}, {{0.5, 0.7}, {0.5, 0.88}},
                                                            {{0.12, 0.5}, {0.3, 0.5}}, {{0.7, 0.5}, {0.88, 0.5}}})
            pen.Line(seg, 0.05, colour);
    } else if (sign == 1) {  // plus: repair, reinforce, merge
        pen.Line({{0.5, 0.36}, {0.5, 0.64}}, 0.08, colour);
        pen.Line({{0.36, 0.5}, {0.64, 0.5}}, 0.08, colour);
    } else if (sign == 2) {  // diamond
        pen.Poly({{0.5, 0.38}, {0.62, 0.5}, {0.5, 0.62}, {0.38, 0.5}}, colour);
    } else {
        pen.Circle(0.5, 0.5, 0.07, colour);
    }
}

void Smoke(const Pen& pen) {
    pen.Circle(0.42, 0.4, 0.16, Rgb(60, 58, 56));
    pen.Circle(0.6, 0.32, 0.13, Rgb(90, 88, 86));
    pen.Circle(0.5, 0.6, 0.12, Rgb(40, 38, 36));
    pen.Poly({{0.36, 0.7}, {0.44, 0.5}, {0.5, 0.62}, {0.56, 0.46}, {0.64, 0.7}}, Rgb(240, 120, 40));
    pen.Poly({{0.44, 0.7}, {0.5, 0.58}, {0.56, 0.7}}, Rgb(255, 220, 90));
}

// Sheet 14: the cells the map names by hex mark, the destroyed-building mark and the off-map tile.
Image Effects(int d) {
    Image sheet(10 * d, 4 * d);
    auto cell = [&](int c, int r, const auto& draw) {
        Image tile(d, d);
        draw(tile);
        ApplyHexMask(tile, d);
        sheet.Paste(tile, c * d, r * d);
    };
    cell(0, 0, [&](Image& t) { Lattice(t, d, Rgb(255, 255, 255), 2); });
    cell(1, 0, [&](Image& t) { Lattice(t, d, Rgb(255, 226, 110), 2); });
    cell(6, 0, [&](Image& t) {
        Lattice(t, d, Rgb(255, 110, 80), 2);
        HexRim(t, d, Rgb(255, 110, 80), 1);
    });
    cell(2, 0, [&](Image& t) { TargetRing(t, d, Rgb(255, 50, 40), 0); });
    cell(3, 0, [&](Image& t) { TargetRing(t, d, Rgb(255, 150, 40), 0); });
    cell(0, 3, [&](Image& t) { TargetRing(t, d, Rgb(250, 230, 60), 2); });
    cell(1, 3, [&](Image& t) { TargetRing(t, d, Rgb(90, 230, 90), 1); });
    cell(4, 0, [&](Image& t) {
        HexRim(t, d, Rgb(255, 255, 255), std::max(2.0, d / 10.0));
        Lattice(t, d, Rgb(255, 255, 200), 3);
    });
    cell(5, 0, [&](Image& t) { Smoke(Pen(t, d, 0, 0, Edge::Hard)); });
    cell(8, 0, [&](Image& t) {
        const Pen pen(t, d, 0, 0, Edge::Hard);
        pen.Circle(0.5, 0.5, 0.12, Rgb(20, 60, 90));
        pen.Circle(0.5, 0.5, 0.08, Rgb(120, 230, 255));
    });
    cell(9, 0, [&](Image& t) {
        const Pen pen(t, d, 0, 0, Edge::Hard);
        pen.Poly({{0.5, 0.36}, {0.64, 0.5}, {0.5, 0.64}, {0.36, 0.5}}, Rgb(20, 60, 90));
        pen.Poly({{0.5, 0.4}, {0.6, 0.5}, {0.5, 0.6}, {0.4, 0.5}}, Rgb(80, 255, 200));
    });
    cell(9, 1, [&](Image& t) {
        const Pen pen(t, d, 0, 0, Edge::Hard);
        pen.Line({{0.42, 0.78}, {0.42, 0.22}}, 0.06, Rgb(30, 40, 50));
        pen.Poly({{0.45, 0.22}, {0.76, 0.32}, {0.45, 0.44}}, Rgb(80, 255, 200));
    });
    cell(8, 2, [&](Image& t) {
        t.Fill(Rgb(28, 32, 40));
        for (int b = 0; b < d; ++b)
            for (int a = 0; a < d; ++a)
                if ((a + b) % 6 == 0) t.Set(a, b, Rgb(44, 50, 62));
    });
    return sheet;
}

// Sheet 15: the supply line through a hex, one column per six-bit mask of the directions it runs.
Image SupplyLines(int d) {
    Image sheet(64 * d, d);
    for (int mask = 1; mask < 64; ++mask) {
        Image tile(d, d);
        const Pen pen(tile, 1.0, 0, 0, Edge::Hard);
        const Pt c = HexCentre(d);
        const double w = std::max(2.0, d / 9.0);
        for (int pass = 0; pass < 2; ++pass)
            for (int dir = 0; dir < 6; ++dir)
                if (mask & (1 << dir))
                    pen.Line({c, EdgeMidpoint(d, dir)}, pass ? w : w + 2, pass ? Rgb(255, 214, 60) : Rgb(110, 70, 10));
        pen.Circle(c.x, c.y, w * 0.9, Rgb(255, 240, 160));
        ApplyHexMask(tile, d);
        sheet.Paste(tile, mask * d, 0);
    }
    return sheet;
}

// Sheet 16: a link from this hex to the supplying building in direction i, ending in an arrowhead.
Image SupplyBuildingLinks(int d) {
    Image sheet(6 * d, d);
    for (int dir = 0; dir < 6; ++dir) {
        Image tile(d, d);
        const Pen pen(tile, 1.0, 0, 0, Edge::Hard);
        const Pt c = HexCentre(d), m = EdgeMidpoint(d, dir);
        const double w = std::max(2.0, d / 10.0);
        pen.Line({c, m}, w + 2, Rgb(20, 80, 30));
        pen.Line({c, m}, w, Rgb(110, 240, 120));
        const double dx = m.x - c.x, dy = m.y - c.y, len = std::hypot(dx, dy);
        const double ux = dx / len, uy = dy / len, head = std::max(3.0, d * 0.16);
        const Pt tip{m.x - ux * 1.5, m.y - uy * 1.5};
        pen.Poly({tip, {tip.x - ux * head - uy * head * 0.6, tip.y - uy * head + ux * head * 0.6},
                  {tip.x - ux * head + uy * head * 0.6, tip.y - uy * head - ux * head * 0.6}},
                 Rgb(110, 240, 120));
        ApplyHexMask(tile, d);
        sheet.Paste(tile, dir * d, 0);
    }
    return sheet;
}

// Sheet 826: rank up (a gold chevron pair) and rank down (a red one).
Image LevelIcons(int d) {
    Image sheet(2 * d, d);
    for (int down = 0; down < 2; ++down) {
        const Pen pen(sheet, d, down * d, 0, Edge::Hard);
        const Rgb c = down ? Rgb(240, 70, 60) : Rgb(255, 210, 60), edge = down ? Rgb(90, 10, 10) : Rgb(110, 70, 0);
        for (int k = 0; k < 2; ++k) {
            const double y = 0.3 + k * 0.24;
            std::vector<Pt> chevron = down ? std::vector<Pt>{{0.24, y}, {0.5, y + 0.2}, {0.76, y}}
                                           : std::vector<Pt>{{0.24, y + 0.2}, {0.5, y}, {0.76, y + 0.2}};
            pen.Line(chevron, 0.16, edge);
            pen.Line(chevron, 0.09, c);
        }
    }
    return sheet;
}

// One frame of an explosion: a growing fireball that turns to smoke; t runs 0..1 over the strip.
void Explosion(const Pen& pen, double t, double size) {
    const double r = size * (0.18 + 0.3 * std::sqrt(t));
    if (t < 0.7) {
        pen.Circle(0.5, 0.52, r, Rgb(200, 60, 20));
        pen.Circle(0.5, 0.52, r * 0.75, Rgb(250, 140, 30));
        pen.Circle(0.48, 0.5, r * 0.45 * (1 - t), Rgb(255, 240, 150));
        for (int k = 0; k < 6; ++k) {
            const double a = k * kPi / 3 + t;
            pen.Circle(0.5 + std::cos(a) * r * 0.9, 0.52 + std::sin(a) * r * 0.9, r * 0.28, Rgb(250, 120, 30));
        }
    }
    if (t > 0.35) {
        const double s = (t - 0.35) / 0.65;
        const Rgb smoke = Mix(Rgb(80, 76, 72), Rgb(150, 148, 146), s);
        pen.Circle(0.44, 0.46 - 0.1 * s, r * 0.5 * (0.5 + s), smoke);
        pen.Circle(0.58, 0.42 - 0.12 * s, r * 0.4 * (0.5 + s), smoke);
    }
}

// Sheet 19: small and large explosions, eight frames each, for the three hex sizes:
// d 16 at y 64 (small from x 0, large from x 128), d 32 at y 0 and 32, d 48 at y 80 and 128.
Image Bombs() {
    Image sheet(384, 176);
    struct Strip {
        int d, x, y;
        double size;
    };
    const Strip strips[] = {{16, 0, 64, 0.8}, {16, 128, 64, 1.0}, {32, 0, 0, 0.8}, {32, 0, 32, 1.0}, {48, 0, 80, 0.8}, {48, 0, 128, 1.0}};
    for (const Strip& s : strips)
        for (int f = 0; f < 8; ++f) Explosion(Pen(sheet, s.d, s.x + f * s.d, s.y, Edge::Hard), f / 7.0, s.size);
    return sheet;
}

// Sheet 20: the area blast: a shock ring running out to the hex's edge, then drifting smoke.
Image AreaBlast(int d) {
    Image sheet(8 * d, d);
    for (int f = 0; f < 8; ++f) {
        Image tile(d, d);
        const Pen pen(tile, d, 0, 0, Edge::Hard);
        const double t = f / 7.0;
        Explosion(pen, t, 1.1);
        if (f < 6) pen.Ring(0.5, 0.5, 0.12 + 0.32 * t, 0.06, Rgb(255, 230, 170));
        ApplyHexMask(tile, d);
        sheet.Paste(tile, f * d, 0);
    }
    return sheet;
}

void LandMine(const Pen& pen) {
    pen.Oval(0.5, 0.56, 0.26, 0.14, Rgb(40, 44, 36));
    pen.Oval(0.5, 0.52, 0.22, 0.11, Rgb(96, 104, 76));
    pen.Circle(0.5, 0.5, 0.06, Rgb(220, 60, 40));
}

void SeaMine(const Pen& pen) {
    for (int k = 0; k < 8; ++k) {
        const double a = k * kPi / 4;
        pen.Line({{0.5, 0.5}, {0.5 + std::cos(a) * 0.3, 0.5 + std::sin(a) * 0.3}}, 0.06, Rgb(30, 30, 34));
    }
    pen.Circle(0.5, 0.5, 0.2, Rgb(30, 30, 34));
    pen.Circle(0.45, 0.45, 0.06, Rgb(120, 120, 130));
}

// Sheet 824 source: a land mine and a sea mine per size: d 48 from x 0, d 32 from x 96, d 16 from x 160.
Image Mines() {
    Image sheet(192, 48);
    const int sizes[3][2] = {{48, 0}, {32, 96}, {16, 160}};
    for (const auto& s : sizes) {
        LandMine(Pen(sheet, s[0], s[1], 0, Edge::Hard));
        SeaMine(Pen(sheet, s[0], s[1] + s[0], 0, Edge::Hard));
    }
    return sheet;
}

// Sheet 825 source: the pillbox for each size (d 48 at x 0, d 32 at x 48, d 16 at x 80), in eight rows:
// day, day framed, fogged, fogged framed, then the same four at night.
Image Pillboxes() {
    Image sheet(96, 384);
    const int sizes[3][2] = {{48, 0}, {32, 48}, {16, 80}};
    for (const auto& s : sizes) {
        const int d = s[0];
        for (int row = 0; row < 8; ++row) {
            Image tile(d, d);
            const Pen pen(tile, d, 0, 0, Edge::Hard);
            pen.Oval(0.5, 0.66, 0.34, 0.14, Rgb(170, 150, 104));
            pen.Poly({{0.24, 0.66}, {0.3, 0.4}, {0.5, 0.32}, {0.7, 0.4}, {0.76, 0.66}}, Rgb(150, 150, 144));
            pen.Poly({{0.5, 0.32}, {0.7, 0.4}, {0.76, 0.66}, {0.5, 0.66}}, Rgb(118, 118, 112));
            pen.Rect(0.36, 0.48, 0.28, 0.06, Rgb(30, 30, 30));
            ApplyHexMask(tile, d);
            if (row % 2) KeyOutHexFrame(tile, d);
            const bool fog = (row / 2) % 2 == 1, night = row >= 4;
            ApplyVariant(tile, fog ? (night ? Variant::NightFog : Variant::Fog) : (night ? Variant::Night : Variant::Day));
            sheet.Paste(tile, s[1], row * d);
        }
    }
    return sheet;
}

// Sheet 26, black key: a small square per altitude layer, 4 pixels (y 0) and 5 pixels (y 4) wide.
Image LayerIndicators() {
    Image sheet(30, 9, Rgb(0, 0, 0));
    const Rgb colours[6] = {{200, 120, 255}, {110, 200, 255}, {150, 240, 120}, {240, 190, 90}, {70, 140, 255}, {40, 210, 190}};
    for (int j = 0; j < 6; ++j) {
        sheet.FillRect(4 * j, 0, 4, 4, Shade(colours[j], 0.55));
        sheet.FillRect(4 * j + 1, 1, 2, 2, colours[j]);
        sheet.FillRect(5 * j, 4, 5, 5, Shade(colours[j], 0.55));
        sheet.FillRect(5 * j + 1, 5, 3, 3, colours[j]);
    }
    return sheet;
}

// Sheet 27: the production mark, a gear, 12 x 12.
Image ProductionMark() {
    Image sheet(12, 12);
    const Pen pen(sheet, 12, 0, 0, Edge::Hard);
    for (int k = 0; k < 8; ++k) {
        const double a = k * kPi / 4;
        pen.Line({{0.5, 0.5}, {0.5 + std::cos(a) * 0.46, 0.5 + std::sin(a) * 0.46}}, 0.16, Rgb(90, 60, 10));
    }
    pen.Circle(0.5, 0.5, 0.34, Rgb(90, 60, 10));
    pen.Circle(0.5, 0.5, 0.27, Rgb(255, 200, 60));
    pen.Circle(0.5, 0.5, 0.1, Rgb(90, 60, 10));
    return sheet;
}

// Sheet 24, red key: a checkerboard of key magenta, which lets half of what lies under a composed
// picture show through (ships under a bridge deck, troops still in production).
Image BridgeMask() {
    Image sheet(48, 48, kRedKey);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if ((x + y) % 2) sheet.Set(x, y, kKey);
    return sheet;
}

// The 28 outline pieces of an interception or jamming area, as hex edges: piece 0 fills the hex,
// 1..6 are the outer edge pairs of the six sides, 7..12 single inner edges, 13..18 corner triples,
// 19..21 edge pairs on both sides of a two-wide ring, 22..27 its corners.
std::vector<int> OutlineEdges(int piece) {
    static const int sideOfPiece[7] = {0, 1, 2, 3, 4, 5, 0};
    static const int sideEdges[6][2] = {{0, 1}, {0, 5}, {5, 4}, {4, 3}, {3, 2}, {2, 1}};
    static const int cornerEdges[6][3] = {{1, 0, 5}, {0, 5, 4}, {5, 4, 3}, {4, 3, 2}, {3, 2, 1}, {2, 1, 0}};
    static const int innerEdge[6] = {3, 2, 1, 0, 5, 4};
    if (piece >= 1 && piece <= 6) {
        const int s = sideOfPiece[piece];
        return {sideEdges[s][0], sideEdges[s][1]};
    }
    if (piece >= 7 && piece <= 12) return {innerEdge[piece - 7]};
    if (piece >= 13 && piece <= 18) {
        const int s = (piece - 12) % 6;
        return {cornerEdges[s][0], cornerEdges[s][1], cornerEdges[s][2]};
    }
    if (piece >= 19 && piece <= 21) {
        const int s = piece == 19 ? 1 : piece == 20 ? 2 : 0;
        const int o = (s + 3) % 6;
        return {sideEdges[s][0], sideEdges[s][1], sideEdges[o][0], sideEdges[o][1]};
    }
    if (piece >= 22) {
        const int s = piece == 27 ? 0 : piece - 21;
        return {cornerEdges[s][0], cornerEdges[s][1], cornerEdges[s][2], innerEdge[s]};
    }
    return {};
}

// ecmint<d>_<k>: the pieces in blue; interception areas (k 1, 2) in solid lines, jamming (k 3, 4) dashed.
Image AreaOutlines(int d, int k) {
    Image sheet(28 * d, d);
    const bool jamming = k >= 3;
    const Rgb line = Blue(k % 2 ? 1.0 : 0.8), fill = Blue(1.25);
    const double w = std::max(1.0, d / 14.0);
    for (int piece = 0; piece < 28; ++piece) {
        Image tile(d, d);
        if (piece == 0) {
            for (int b = 0; b < d; ++b)
                for (int a = 0; a < d; ++a)
                    if (HexContains(d, a, b) && (jamming ? (a + b) % 6 == 0 : (a % 4 == 0 && b % 4 == 0)))
                        tile.Set(a, b, fill);
        }
        for (int dir : OutlineEdges(piece)) {
            Pt a, b;
            InsetEdge(d, dir, w / 2 + 1, a, b);
            const Pen pen(tile, 1.0, 0, 0, Edge::Hard);
            const int dashes = jamming ? 3 : 1;
            for (int s = 0; s < dashes; ++s) {
                const double t0 = jamming ? (s + 0.1) / dashes : 0, t1 = jamming ? (s + 0.7) / dashes : 1;
                pen.Line({{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0}, {a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1}}, w, line);
            }
        }
        ApplyHexMask(tile, d);
        sheet.Paste(tile, piece * d, 0);
    }
    return sheet;
}

}  // namespace

namespace {

void AddOverlayPictures(Catalogue& catalogue) {
    for (int d : kSizes) {
        const std::string size = std::to_string(d);
        catalogue.Bmp("effect_" + size + ".bmp", BmpDepth::Rgb24, [d] { return Effects(d); });
        catalogue.Bmp("hokyu" + size + ".bmp", BmpDepth::Rgb24, [d] { return SupplyLines(d); });
        catalogue.Bmp("hokyu_build" + size + ".bmp", BmpDepth::Rgb24, [d] { return SupplyBuildingLinks(d); });
        catalogue.Bmp("Lvicon_" + size + ".bmp", BmpDepth::Rgb24, [d] { return LevelIcons(d); });
        catalogue.Bmp("megabomb_" + size + ".bmp", BmpDepth::Rgb24, [d] { return AreaBlast(d); });
        for (int k = 1; k <= 4; ++k)
            catalogue.Bmp("ecmint" + size + "_" + std::to_string(k) + ".bmp", BmpDepth::Palette8, [d, k] { return AreaOutlines(d, k); });
    }
    catalogue.Bmp("bomb.bmp", BmpDepth::Rgb24, Bombs);
    catalogue.Bmp("jirai.bmp", BmpDepth::Rgb24, Mines);
    catalogue.Bmp("tochika.bmp", BmpDepth::Rgb24, Pillboxes);
    catalogue.Bmp("maplayer.bmp", BmpDepth::Rgb24, LayerIndicators);
    catalogue.Bmp("seisan.bmp", BmpDepth::Rgb24, ProductionMark);
    catalogue.Bmp("bridgemask.bmp", BmpDepth::Rgb24, BridgeMask);
}

const PictureFamily family("overlays", AddOverlayPictures);

}  // namespace
