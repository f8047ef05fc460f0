// The map window's terrain sheets: ground tiles with and without the hex frame, the join pieces of the
// 48-pixel view, shore edges, territory tints and river overlays, and the country borders.
#include <algorithm>
#include <cmath>
#include <string>

#include "catalogue.h"
#include "hex_cell.h"
#include "paint.h"
#include "pen.h"
#include "terrain.h"
#include "variants.h"

namespace {

constexpr int kSizes[] = {16, 32, 48};
constexpr int kPatternColumns = 64;  // a six-bit direction mask picks the column

double DistanceToSegment(Pt p, Pt a, Pt b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

double DistanceToEdge(int d, int direction, int a, int b) {
    Pt p, q;
    EdgeCorners(d, direction, p, q);
    return DistanceToSegment({a + 0.5, b + 0.5}, p, q);
}

Image TerrainBase(int d, Variant v) {
    Image sheet(kTerrainColumns * d, 2 * d);
    for (int column = 0; column < kTerrainColumns; ++column) {
        Image tile = PaintTerrain(column, d);
        ApplyHexMask(tile, d);
        ApplyVariant(tile, v);
        sheet.Paste(tile, column * d, 0);
        ShadeHexFrame(tile, d);
        sheet.Paste(tile, column * d, d);
    }
    return sheet;
}

// Join pieces (48 pixels): the neighbour's ground reaching a few pixels over the shared edge, solid near
// the edge and dithered further in, so that like terrains run into each other without a hard seam.
Image HexJoinMasks(Variant v) {
    const int d = 48;
    Image sheet(kTerrainColumns * d, 12 * d);
    for (int column = 0; column < kTerrainColumns; ++column) {
        Image ground = PaintGround(column, d);
        ApplyVariant(ground, v);
        for (int framed = 0; framed < 2; ++framed)
            for (int direction = 0; direction < 6; ++direction) {
                const int ox = column * d, oy = (direction + 6 * framed) * d;
                for (int b = 0; b < d; ++b)
                    for (int a = 0; a < d; ++a) {
                        if (!HexContains(d, a, b) || (framed && IsHexFramePixel(d, a, b))) continue;
                        const double dist = DistanceToEdge(d, direction, a, b);
                        const bool solid = dist < 2.5;
                        const bool dither = dist < 6.5 && ((a + b) % 2 == 0);
                        if (solid || dither) sheet.Set(ox + a, oy + b, ground.Get(a, b));
                    }
            }
    }
    return sheet;
}

// Shore edges: wet sand and a line of surf along the side of a water hex that faces land.
Image ShoreEdges(int d, Variant v) {
    Image sheet(6 * d, 2 * d);
    const Rgb sand = ApplyVariant(Rgb(222, 206, 150), v), surf = ApplyVariant(Rgb(236, 246, 252), v);
    const double sandWidth = std::max(1.5, d * 0.1), surfWidth = std::max(1.0, d * 0.05);
    for (int framed = 0; framed < 2; ++framed)
        for (int direction = 0; direction < 6; ++direction)
            for (int b = 0; b < d; ++b)
                for (int a = 0; a < d; ++a) {
                    if (!HexContains(d, a, b) || (framed && IsHexFramePixel(d, a, b))) continue;
                    const double dist = DistanceToEdge(d, direction, a, b);
                    Rgb c = kKey;
                    if (dist < sandWidth) c = sand;
                    else if (dist < sandWidth + surfWidth) c = surf;
                    if (!(c == kKey)) sheet.Set(direction * d + a, framed * d + b, c);
                }
    return sheet;
}

Rgb CountryColour(int country) { return RotateHue(Blue(1.0), CountryAngle(country)); }

// Territory: sparse diagonal dots of the owner's colour over the ground; the borders themselves are
// drawn by the border sheet, so neighbouring hexes of one owner run together.
void PaintTerritory(Image& tile, int d, int index) {
    const Rgb colour = index == 9 ? Grey(200) : CountryColour(index - 1);
    const int rowStep = d <= 16 ? 4 : 2;  // the same share of dots would crowd a 16-pixel hex
    for (int b = 0; b < d; ++b)
        for (int a = 0; a < d; ++a)
            if (HexContains(d, a, b) && b % rowStep == 0 && (a + b) % 4 == 0) tile.Set(a, b, colour);
}

struct RiverLook {
    double width;
    Rgb water, bank, glint;
};

const RiverLook kRiverLooks[3] = {
    {0.2, {52, 112, 196}, {96, 120, 80}, {130, 180, 236}},
    {0.32, {30, 76, 160}, {80, 100, 70}, {80, 140, 210}},
    {0.24, {186, 216, 240}, {150, 170, 170}, {248, 250, 255}},
};

// A river overlay: water from the hex centre to the middle of every edge in the pattern.
void PaintRiver(Image& tile, int d, int pattern, const RiverLook& look) {
    // Hard edges: the map draws the overlay keyed, and a smooth edge would blend water into the key.
    const Pen pen(tile, 1.0, 0, 0, Edge::Hard);
    const Pt c = HexCentre(d);
    const double w = std::max(2.0, look.width * d);
    for (int pass = 0; pass < 2; ++pass)
        for (int dir = 0; dir < 6; ++dir) {
            if (!(pattern & (1 << dir))) continue;
            const Pt m = EdgeMidpoint(d, dir);
            pen.Line({c, m}, pass == 0 ? w + std::max(1.0, d / 16.0) * 2 : w, pass == 0 ? look.bank : look.water);
        }
    if (d >= 32) pen.Line({{c.x - d * 0.08, c.y - d * 0.03}, {c.x + d * 0.04, c.y - d * 0.05}}, 1, look.glint);
    ApplyHexMask(tile, d);
}

// Sheet 10: row 0 territory (column = owner index 1..9), rows 1..3 river overlays by kind and pattern;
// rows 4..7 the same for the framed view, rows 8..15 their fogged forms.
Image TerritoryAndRivers(int d, bool night) {
    Image sheet(kPatternColumns * d, 16 * d);
    for (int fogged = 0; fogged < 2; ++fogged)
        for (int framed = 0; framed < 2; ++framed) {
            const int row0 = fogged * 8 + framed * 4;
            const Variant v = fogged ? (night ? Variant::NightFog : Variant::Fog) : (night ? Variant::Night : Variant::Day);
            for (int index = 1; index <= 9; ++index) {
                Image tile(d, d);
                PaintTerritory(tile, d, index);
                if (framed) KeyOutHexFrame(tile, d);
                ApplyVariant(tile, v);
                sheet.Paste(tile, index * d, row0 * d);
            }
            for (int kind = 0; kind < 3; ++kind)
                for (int pattern = 1; pattern < kPatternColumns; ++pattern) {
                    Image tile(d, d);
                    PaintRiver(tile, d, pattern, kRiverLooks[kind]);
                    if (framed) KeyOutHexFrame(tile, d);
                    ApplyVariant(tile, v);
                    sheet.Paste(tile, pattern * d, (row0 + 1 + kind) * d);
                }
        }
    return sheet;
}

// Borders in blue (recoloured per country): 6 directions across, 4 line styles down.
Image Borders(int d) {
    Image sheet(6 * d, 4 * d);
    const double inset = std::max(1.0, d / 16.0);
    const double width = std::max(2.0, d / 10.0);
    for (int style = 0; style < 4; ++style)
        for (int dir = 0; dir < 6; ++dir) {
            Image tile(d, d);
            Pt a, b, innerA, innerB;
            InsetEdge(d, dir, inset + width / 2, a, b);
            InsetEdge(d, dir, inset + width * 1.1, innerA, innerB);
            const Pen pen(tile, 1.0, 0, 0, Edge::Hard);
            const Rgb blue = Blue(0.95), light = Blue(1.35);
            if (style == 0) {
                pen.Line({a, b}, width, blue);
            } else if (style == 1 || style == 2) {
                // Dashes for one kind of border, dots for the border of a pact.
                const int pieces = style == 1 ? 4 : 6;
                for (int k = 0; k < pieces; ++k) {
                    const double t0 = (k + 0.15) / pieces, t1 = style == 1 ? (k + 0.75) / pieces : t0 + 0.3 / pieces;
                    pen.Line({{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0}, {a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1}},
                             width, blue);
                }
            } else {
                pen.Line({a, b}, width * 1.8, blue);
                pen.Line({innerA, innerB}, 1.0, light);
            }
            ApplyHexMask(tile, d);
            sheet.Paste(tile, dir * d, style * d);
        }
    return sheet;
}

}  // namespace

namespace {

void AddTerrainPictures(Catalogue& catalogue) {
    for (int d : kSizes) {
        const std::string size = std::to_string(d);
        for (Variant v : kVariants) {
            catalogue.Bmp("land" + size + "_base" + VariantSuffix(v) + ".bmp", BmpDepth::Rgb24, [d, v] { return TerrainBase(d, v); });
            catalogue.Bmp("beach" + size + VariantSuffix(v) + ".bmp", BmpDepth::Rgb24, [d, v] { return ShoreEdges(d, v); });
        }
        catalogue.Bmp("road_" + size + ".bmp", BmpDepth::Rgb24, [d] { return TerritoryAndRivers(d, false); });
        catalogue.Bmp("road_" + size + "n.bmp", BmpDepth::Rgb24, [d] { return TerritoryAndRivers(d, true); });
        catalogue.Bmp("border" + size + ".bmp", BmpDepth::Palette8, [d] { return Borders(d); });
    }
    for (Variant v : kVariants)
        catalogue.Bmp("hex_mask" + VariantSuffix(v) + ".bmp", BmpDepth::Rgb24, [v] { return HexJoinMasks(v); });
}

const PictureFamily family("terrain", AddTerrainPictures);

}  // namespace
