// Buildings and bridges. Each building is one sketch drawn twice: the plain picture (ground, walls,
// neutral roofs) and the owner layer (roofs and a flag in blue, on the key), which the map recolours per
// country and draws over the plain picture. Palette pictures: hard edges and flat colours.
#include "buildings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "catalogue.h"
#include "hex_cell.h"
#include "paint.h"
#include "pen.h"
#include "terrain.h"
#include "variants.h"

namespace {

// Paints the building and bridge sheets in three tile sizes and each variant, and single building
// illustrations. PaintBuilding picks a sketch by column and draws it through a Scene, which
// filters and recolours each shape by its role, so the same calls give the plain picture or only
// the owner's parts. The rim or the damage comes after the sketch, the hex mask last. The sheet
// functions lay the tiles out in fixed rows, and AddBuildingPictures registers them. Building
// sketches use fractions of the tile, with v growing downwards.
constexpr int kSizes[] = {16, 32, 48};

// The role decides where a shape appears and how it is coloured: the plain layer takes all five,
// the owner layer only Roof and Flag. A shape that should show the owner's colour must therefore
// be drawn as a Roof.
enum class Role { Ground, Wall, Detail, Roof, Flag };
enum class Layer { Plain, Marks };

const Rgb kWall{214, 206, 188}, kWallDark{160, 152, 138}, kConcrete{176, 176, 170}, kAsphalt{92, 92, 96};
const Rgb kNeutralRoof{150, 86, 70}, kNeutralFlat{128, 128, 132}, kWaterColour{52, 112, 196};
const Rgb kSteel{120, 124, 132}, kDark{48, 48, 52}, kWindow{60, 70, 90};

// One building sketch drawn in either layer, intact or destroyed.
class Scene {
public:
    // Hard edges keep the colours few. Blended edges would add shades, and the sheets are written
    // as 8-bit pictures, which fail beyond 256 colours.
    Scene(Image& tile, int d, Layer layer, bool destroyed)
        : pen(tile, d, 0, 0, Edge::Hard), layer(layer), destroyed(destroyed) {}

    // Like the other shape methods, drops the shape if its role is not in this layer and otherwise
    // lets Colour replace c, so a sketch names only the neutral, intact colours.
    void Rect(Role role, double u, double v, double w, double h, Rgb c) const {
        if (Visible(role)) pen.Rect(u, v, w, h, Colour(role, c));
    }
    void Poly(Role role, const std::vector<Pt>& pts, Rgb c) const {
        if (Visible(role)) pen.Poly(pts, Colour(role, c));
    }
    void Circle(Role role, double u, double v, double r, Rgb c) const {
        if (Visible(role)) pen.Circle(u, v, r, Colour(role, c));
    }
    void Oval(Role role, double u, double v, double ru, double rv, Rgb c) const {
        if (Visible(role)) pen.Oval(u, v, ru, rv, Colour(role, c));
    }
    void Line(Role role, const std::vector<Pt>& pts, double w, Rgb c) const {
        if (Visible(role)) pen.Line(pts, w, Colour(role, c));
    }

    // A house: walls, a pitched roof of the owner's colour.
    void House(double u, double v, double w, double h) const {
        Rect(Role::Wall, u, v, w, h, kWall);
        // The roof overhangs each side by 0.03 and starts 0.01 below the top of the wall, so
        // rounding to pixels opens no gap between them.
        Poly(Role::Roof, {{u - 0.03, v + 0.01}, {u + w / 2, v - h * 0.7}, {u + w + 0.03, v + 0.01}}, kNeutralRoof);
    }
    // A block of flats or offices: walls with windows and a flat roof band of the owner's colour.
    void Tower(double u, double v, double w, double h) const {
        Rect(Role::Wall, u, v, w, h, kWall);
        Rect(Role::Wall, u + w * 0.7, v, w * 0.3, h, kWallDark);
        // One window per 0.12 of height, ending short of the foot: with v 0.28 and h 0.44 they
        // start at 0.38, 0.50 and 0.62, and 0.74 is past the limit of 0.66.
        for (double y = v + 0.1; y < v + h - 0.06; y += 0.12) Rect(Role::Detail, u + w * 0.2, y, w * 0.4, 0.04, kWindow);
        Rect(Role::Roof, u - 0.01, v - 0.06, w + 0.02, 0.07, kNeutralFlat);
    }
    void Flag(double u, double v) const {
        // Draws with the pen directly instead of through Colour, so the pole stays grey while the
        // cloth is blue. The plain picture gets no flag at all.
        if (layer != Layer::Marks) return;
        pen.Line({{u, v}, {u, v + 0.3}}, 0.035, Grey(90));
        // On a destroyed building the cloth is smaller, darker and hangs at the foot of the pole.
        if (!destroyed) pen.Poly({{u, v}, {u + 0.2, v + 0.06}, {u, v + 0.13}}, Blue(1.0));
        else pen.Poly({{u, v + 0.14}, {u + 0.12, v + 0.24}, {u, v + 0.26}}, Blue(0.55));
    }

private:
    bool Visible(Role role) const {
        if (layer == Layer::Marks) return role == Role::Roof || role == Role::Flag;
        return true;
    }
    Rgb Colour(Role role, Rgb c) const {
        if (layer == Layer::Marks) {
            // The owner's colour keeps the light and dark of the sketch.
            const int v = (c.r * 3 + c.g * 6 + c.b) / 10;
            // v is a brightness from 0 to 255 whose weights add up to 10. kNeutralRoof (150, 86,
            // 70) gives (450 + 516 + 70) / 10 = 103, so the blue is about 0.96 intact and 0.62
            // destroyed.
            return Blue(destroyed ? 0.45 + v / 600.0 : 0.7 + v / 400.0);
        }
        // Ground keeps its colour under a destroyed building, so only the structures look burnt.
        if (destroyed && role != Role::Ground) return Shade(c, 0.55);
        return c;
    }

    Pen pen;
    Layer layer;
    bool destroyed;
};

// Draws the first towers entries of the block list, so towers must not exceed 5. The capital uses
// the same skyline as the large city and adds its hall and star over it.
void City(const Scene& s, int towers, bool capital) {
    struct Block {
        double u, v, w, h;
    };
    // The order is back to front: the last two blocks stand lower on the tile and overlap those
    // before them, and a city of three towers simply lacks this front row.
    static const Block blocks[] = {{0.22, 0.4, 0.18, 0.3}, {0.44, 0.28, 0.16, 0.44}, {0.64, 0.42, 0.16, 0.28},
                                   {0.3, 0.64, 0.16, 0.18}, {0.55, 0.66, 0.18, 0.16}};
    for (int i = 0; i < towers; ++i) s.Tower(blocks[i].u, blocks[i].v, blocks[i].w, blocks[i].h);
    if (capital) {
        // The seat of government: a domed hall in front, a gold star above the skyline.
        s.Rect(Role::Wall, 0.34, 0.6, 0.32, 0.2, Rgb(236, 230, 214));
        // The dome is a Roof and so takes the owner's colour, while the star below is a Detail and
        // stays gold in the plain layer.
        s.Oval(Role::Roof, 0.5, 0.6, 0.14, 0.1, kNeutralFlat);
        s.Rect(Role::Detail, 0.34, 0.6, 0.32, 0.03, kWallDark);
        const double cx = 0.22, cy = 0.2, r = 0.11;
        std::vector<Pt> star;
        for (int k = 0; k < 10; ++k) {
            // Ten points 36 degrees apart (0.6283 rad), the first straight up, alternate between
            // radius 0.11 and 0.11 * 0.42 = 0.046, which gives a star of five points.
            const double a = -1.5708 + k * 0.6283, rr = k % 2 ? r * 0.42 : r;
            star.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
        }
        s.Poly(Role::Detail, star, Rgb(255, 210, 60));
        s.Flag(0.8, 0.12);
    } else {
        s.Flag(0.8, 0.16);
    }
}

// length and width are half extents around the point (0.5, 0.52): 0.42 and 0.08 make a strip of
// 0.84 by 0.16. The angle is in radians, and a negative one lifts the right end because v grows
// downwards.
void Runway(const Scene& s, double angle, double length, double width) {
    const double c = std::cos(angle), sn = std::sin(angle);
    auto p = [&](double along, double across) { return Pt{0.5 + along * c - across * sn, 0.52 + along * sn + across * c}; };
    s.Poly(Role::Detail, {p(-length, -width), p(length, -width), p(length, width), p(-length, width)}, kAsphalt);
    // The two centre stripes cover 45 to 80 percent of each half and leave the middle of the
    // runway bare.
    s.Line(Role::Detail, {p(-length * 0.8, 0), p(-length * 0.45, 0)}, 0.02, Grey(230));
    s.Line(Role::Detail, {p(length * 0.45, 0), p(length * 0.8, 0)}, 0.02, Grey(230));
}

void Hangar(const Scene& s, double u, double v, double w) {
    s.Rect(Role::Wall, u, v, w, 0.12, kConcrete);
    s.Poly(Role::Roof, {{u - 0.02, v + 0.01}, {u + w / 2, v - 0.08}, {u + w + 0.02, v + 0.01}}, kNeutralFlat);
}

// Fills the full width from top down to the tile's lower edge; the hex mask trims it later. Being
// Ground, the water is not darkened on a destroyed building and does not reach the owner layer.
void Water(const Scene& s, double top) {
    s.Rect(Role::Ground, 0, top, 1, 1 - top, kWaterColour);
    s.Line(Role::Ground, {{0.15, top + 0.16}, {0.3, top + 0.16}}, 0.03, Rgb(130, 180, 236));
}

// Has to follow Water, which would paint over it. The piers start at 0.48, above the waterline of
// 0.62 used with them, so they join the land.
void Pier(const Scene& s) {
    s.Rect(Role::Detail, 0.3, 0.48, 0.08, 0.36, kConcrete);
    s.Rect(Role::Detail, 0.56, 0.48, 0.08, 0.3, kConcrete);
}

// v is the top of the stack and h reaches down from it: the factory's 0.3 + 0.44 = 0.74 is also
// the foot of its hall, 0.46 + 0.28.
void Chimney(const Scene& s, double u, double v, double h) {
    s.Rect(Role::Detail, u, v, 0.07, h, Rgb(150, 80, 64));
    s.Oval(Role::Detail, u + 0.06, v - 0.06, 0.07, 0.04, Grey(200));
}

void Factory(const Scene& s, bool arms) {
    s.Rect(Role::Wall, 0.2, 0.46, 0.5, 0.28, kConcrete);
    // A sawtooth roof: three teeth of 0.167, each upright on its left side, span 0.2 to 0.701 and
    // so cover the hall's width of 0.5.
    for (int i = 0; i < 3; ++i)
        s.Poly(Role::Roof, {{0.2 + i * 0.167, 0.46}, {0.2 + i * 0.167, 0.34}, {0.2 + (i + 1) * 0.167, 0.46}}, kNeutralFlat);
    Chimney(s, 0.72, 0.3, 0.44);
    if (arms) {
        s.Circle(Role::Detail, 0.4, 0.62, 0.07, kDark);
        s.Circle(Role::Detail, 0.4, 0.62, 0.03, kConcrete);
    }
    s.Flag(0.2, 0.14);
}

void Fence(const Scene& s) {
    // This line runs along the top, right and bottom only; the next one closes the left side. The
    // fence is drawn before the buildings so that they stand in front of it.
    s.Line(Role::Detail, {{0.16, 0.3}, {0.84, 0.3}, {0.84, 0.8}, {0.16, 0.8}}, 0.025, kSteel);
    s.Line(Role::Detail, {{0.16, 0.3}, {0.16, 0.8}}, 0.025, kSteel);
}

// The owner's colour along the inside of the hex edge, behind a dark line on the edge itself: at every
// zoom a building shows whose it is and stands apart from the ground around it, whatever the colour.
// The colour is one pixel wide at 16 pixels, two at 32, three at 48.
void OwnerRim(Image& tile, bool destroyed) {
    const int d = tile.Width(), w = std::max(1, d / 16);
    const Rgb rim = Blue(destroyed ? 0.5 : 0.85), line = Grey(36);
    // True when some pixel outside the hex lies within r pixels, diagonals included. For pixels at
    // the tile's border it also asks HexContains about coordinates beyond the tile.
    auto nearEdge = [&](int a, int b, int r) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (!HexContains(d, a + dx, b + dy)) return true;
        return false;
    };
    for (int b = 0; b < d; ++b)
        for (int a = 0; a < d; ++a) {
            if (!HexContains(d, a, b)) continue;
            // The narrow test must come first, since a pixel within 1 of the edge is also within 1
            // + w. At 48 pixels w is 3: depth 1 is the dark line and depths 2 to 4 are the colour.
            if (nearEdge(a, b, 1)) tile.Set(a, b, line);
            else if (nearEdge(a, b, 1 + w)) tile.Set(a, b, rim);
        }
}

// Draws one tile in one layer. A column without a case still gets its ground in the plain layer
// and its rim in the owner layer. In the owner layer, pixels that no shape covers keep the colour
// the tile came with, which lets the layer be laid over the plain picture.
void PaintBuilding(Image& tile, int column, Layer layer, bool destroyed) {
    const int d = tile.Width();
    const Scene s(tile, d, layer, destroyed);

    if (layer == Layer::Plain) s.Rect(Role::Ground, 0, 0, 1, 1, BuildingGround());
    switch (column) {
        case kCapital:
            City(s, 5, true);
            break;
        case kLargeCity:
            City(s, 5, false);
            break;
        case kCity:
            City(s, 3, false);
            break;
        case kTown:
            s.House(0.26, 0.46, 0.18, 0.16);
            s.House(0.54, 0.56, 0.2, 0.16);
            s.House(0.34, 0.7, 0.16, 0.12);
            s.Flag(0.76, 0.22);
            break;
        case kAirport:
        case kAirfield:
            Runway(s, -0.52, 0.42, column == kAirport ? 0.08 : 0.06);
            if (column == kAirport) s.Tower(0.62, 0.6, 0.12, 0.16);
            else Hangar(s, 0.58, 0.66, 0.18);
            s.Flag(0.2, 0.18);
            break;
        case kAirBase:
            Runway(s, -0.52, 0.42, 0.07);
            Hangar(s, 0.22, 0.62, 0.2);
            Hangar(s, 0.56, 0.7, 0.2);
            s.Flag(0.74, 0.14);
            break;
        case kHeliport:
            s.Circle(Role::Detail, 0.5, 0.54, 0.26, kAsphalt);
            s.Line(Role::Detail, {{0.42, 0.42}, {0.42, 0.66}}, 0.05, Grey(235));
            s.Line(Role::Detail, {{0.58, 0.42}, {0.58, 0.66}}, 0.05, Grey(235));
            s.Line(Role::Detail, {{0.42, 0.54}, {0.58, 0.54}}, 0.05, Grey(235));
            {
                std::vector<Pt> rim;
                // 25 points in steps of 15 degrees (0.2618 rad); the last falls on the first and
                // closes the ring. The pad is a Detail, so this Roof ring is what carries the
                // owner's colour.
                for (int i = 0; i <= 24; ++i) rim.push_back({0.5 + 0.26 * std::cos(i * 0.2618), 0.54 + 0.26 * std::sin(i * 0.2618)});
                s.Line(Role::Roof, rim, 0.05, kNeutralFlat);
            }
            s.Flag(0.76, 0.16);
            break;
        case kPort:
        case kNavalBase:
        case kShipyard:
            Water(s, 0.62);
            Pier(s);
            s.House(0.2, 0.34, 0.2, 0.16);
            if (column == kNavalBase) s.Poly(Role::Detail, {{0.68, 0.72}, {0.9, 0.72}, {0.86, 0.8}, {0.72, 0.8}}, Grey(110));
            // The shipyard has a taller crane with a hanging cable in place of the small one that
            // port and naval base share.
            if (column == kShipyard) {
                s.Line(Role::Detail, {{0.62, 0.62}, {0.62, 0.24}, {0.84, 0.24}}, 0.04, Rgb(230, 180, 40));
                s.Line(Role::Detail, {{0.8, 0.24}, {0.8, 0.4}}, 0.02, kDark);
            } else {
                s.Line(Role::Detail, {{0.5, 0.56}, {0.5, 0.3}, {0.68, 0.3}}, 0.035, Rgb(230, 180, 40));
            }
            s.Flag(0.76, 0.12);
            break;
        case kFactory:
            Factory(s, false);
            break;
        case kArmsFactory:
            Factory(s, true);
            break;
        case kArmyBase:
            Fence(s);
            s.Rect(Role::Wall, 0.24, 0.5, 0.22, 0.18, Rgb(150, 150, 110));
            s.Poly(Role::Roof, {{0.22, 0.5}, {0.35, 0.4}, {0.48, 0.5}}, kNeutralFlat);
            s.Rect(Role::Wall, 0.54, 0.56, 0.22, 0.16, Rgb(150, 150, 110));
            s.Poly(Role::Roof, {{0.52, 0.56}, {0.65, 0.46}, {0.78, 0.56}}, kNeutralFlat);
            s.Flag(0.76, 0.08);
            break;
        case kBridgeGround:
            // Covers the ground painted before the switch with water. The sketch has no Roof, so
            // its owner layer holds just the flag and the rim.
            s.Rect(Role::Ground, 0, 0, 1, 1, kWaterColour);
            s.Line(Role::Ground, {{0.3, 0.3}, {0.45, 0.3}}, 0.03, Rgb(130, 180, 236));
            s.Line(Role::Ground, {{0.55, 0.72}, {0.7, 0.72}}, 0.03, Rgb(130, 180, 236));
            s.Flag(0.78, 0.2);
            break;
        case kOilField:
            s.Line(Role::Detail, {{0.3, 0.8}, {0.42, 0.3}, {0.54, 0.8}}, 0.04, kSteel);
            s.Line(Role::Detail, {{0.34, 0.6}, {0.5, 0.6}}, 0.03, kSteel);
            s.Oval(Role::Wall, 0.68, 0.66, 0.13, 0.1, Grey(200));
            // A flat band across the upper part of the tank; without it the oil field would have
            // no roof to take the owner's colour.
            s.Rect(Role::Roof, 0.55, 0.56, 0.26, 0.05, kNeutralFlat);
            s.Flag(0.76, 0.14);
            break;
        case kNuclearPlant:
            s.Poly(Role::Wall, {{0.22, 0.78}, {0.27, 0.36}, {0.43, 0.36}, {0.48, 0.78}}, Grey(215));
            s.Rect(Role::Wall, 0.55, 0.52, 0.24, 0.26, kConcrete);
            s.Oval(Role::Roof, 0.67, 0.52, 0.12, 0.07, kNeutralFlat);
            s.Oval(Role::Detail, 0.35, 0.28, 0.1, 0.05, Grey(236));
            s.Flag(0.76, 0.12);
            break;
        case kMissileBase:
            Fence(s);
            s.Circle(Role::Detail, 0.38, 0.6, 0.1, kConcrete);
            s.Circle(Role::Detail, 0.38, 0.6, 0.05, kDark);
            // The missile itself is the Roof shape, as the base has no other roof to show the
            // owner's colour.
            s.Poly(Role::Roof, {{0.62, 0.24}, {0.68, 0.36}, {0.68, 0.7}, {0.56, 0.7}, {0.56, 0.36}}, kNeutralFlat);
            s.Rect(Role::Detail, 0.52, 0.66, 0.2, 0.06, kDark);
            s.Flag(0.2, 0.1);
            break;
        case kDam:
            // Water fills the whole tile, then ground is laid back from 0.52 down. The wall comes
            // after both, because spanning 0.46 to 0.6 it hides the seam.
            Water(s, 0.0);
            s.Rect(Role::Ground, 0, 0.52, 1, 0.48, BuildingGround());
            s.Poly(Role::Wall, {{0.08, 0.46}, {0.92, 0.46}, {0.92, 0.6}, {0.08, 0.6}}, kConcrete);
            s.Rect(Role::Roof, 0.08, 0.44, 0.84, 0.04, kNeutralFlat);
            s.Flag(0.76, 0.12);
            break;
        case kTunnel:
            s.Poly(Role::Ground, {{0.1, 0.8}, {0.5, 0.16}, {0.9, 0.8}}, Rgb(140, 124, 96));
            s.Oval(Role::Detail, 0.5, 0.7, 0.16, 0.16, kDark);
            // Hides the lower part of the dark oval, which reaches from 0.54 to 0.86, so that an
            // arch standing on level ground remains. The road is drawn on this strip afterwards.
            s.Rect(Role::Ground, 0.3, 0.72, 0.4, 0.2, BuildingGround());
            s.Rect(Role::Detail, 0.42, 0.72, 0.16, 0.2, kAsphalt);
            s.Poly(Role::Roof, {{0.32, 0.58}, {0.5, 0.46}, {0.68, 0.58}, {0.66, 0.62}, {0.34, 0.62}}, kNeutralFlat);
            s.Flag(0.76, 0.12);
            break;
        case kFortress:
            s.Poly(Role::Wall, {{0.2, 0.4}, {0.8, 0.4}, {0.8, 0.78}, {0.2, 0.78}}, Grey(150));
            // Four battlements of 0.09 at steps of 0.17: the last ends at 0.71 + 0.09 = 0.8, flush
            // with the wall, and each dips 0.01 into the wall's top at 0.4.
            for (int i = 0; i < 4; ++i) s.Rect(Role::Roof, 0.2 + i * 0.17, 0.34, 0.09, 0.07, kNeutralFlat);
            s.Rect(Role::Detail, 0.44, 0.6, 0.12, 0.18, kDark);
            s.Flag(0.5, 0.06);
            break;
        case kRadarSite:
            s.Rect(Role::Wall, 0.3, 0.6, 0.24, 0.16, kConcrete);
            s.Line(Role::Detail, {{0.6, 0.76}, {0.6, 0.46}}, 0.04, kSteel);
            // The dish is a Roof so that it shows the owner's colour; the hut beside it stays
            // neutral.
            s.Poly(Role::Roof, {{0.44, 0.3}, {0.76, 0.44}, {0.72, 0.5}, {0.42, 0.38}}, kNeutralFlat);
            s.Flag(0.2, 0.2);
            break;
        case kSupplyDepot:
            for (int i = 0; i < 3; ++i) {
                s.Rect(Role::Wall, 0.2 + i * 0.2, 0.52, 0.16, 0.2, Rgb(150, 130, 90));
                // The lid reaches down to 0.53 and overlaps its crate, which starts at 0.52, so no
                // line of ground shows between them.
                s.Rect(Role::Roof, 0.2 + i * 0.2, 0.48, 0.16, 0.05, kNeutralFlat);
            }
            s.Oval(Role::Detail, 0.5, 0.36, 0.12, 0.06, Grey(190));
            s.Flag(0.78, 0.14);
            break;
        case kVillage:
            s.House(0.3, 0.52, 0.18, 0.16);
            s.House(0.56, 0.62, 0.16, 0.14);
            s.Flag(0.72, 0.26);
            break;
        case kPowerPlant:
            s.Rect(Role::Wall, 0.2, 0.52, 0.4, 0.24, kConcrete);
            s.Rect(Role::Roof, 0.2, 0.48, 0.4, 0.05, kNeutralFlat);
            // Both stacks end at 0.76, level with the foot of the hall: 0.26 + 0.5 and 0.34 +
            // 0.42.
            Chimney(s, 0.66, 0.26, 0.5);
            Chimney(s, 0.76, 0.34, 0.42);
            s.Flag(0.2, 0.14);
            break;
        case kCommandPost:
            s.Oval(Role::Wall, 0.5, 0.62, 0.28, 0.14, Grey(140));
            s.Rect(Role::Detail, 0.42, 0.6, 0.16, 0.06, kDark);
            s.Line(Role::Detail, {{0.64, 0.5}, {0.64, 0.18}}, 0.025, kSteel);
            // Drawn after the mast, so in the plain picture the roof covers the mast's foot.
            s.Oval(Role::Roof, 0.5, 0.52, 0.22, 0.06, kNeutralFlat);
            s.Flag(0.28, 0.22);
            break;
        case kRuins:
            s.Rect(Role::Wall, 0.24, 0.5, 0.12, 0.22, kWallDark);
            // The jagged top belongs to the intact sketch too; the destroyed rows only darken it
            // and add the damage below.
            s.Poly(Role::Wall, {{0.44, 0.72}, {0.44, 0.42}, {0.52, 0.5}, {0.6, 0.38}, {0.6, 0.72}}, kWallDark);
            s.Oval(Role::Detail, 0.7, 0.74, 0.1, 0.04, Grey(120));
            s.Rect(Role::Roof, 0.22, 0.46, 0.16, 0.06, kNeutralFlat);
            s.Flag(0.76, 0.2);
            break;
        default:
            break;
    }
    // After the sketch, so that no roof or flag covers the rim. The plain picture has none and
    // therefore shows no owner by itself.
    if (layer == Layer::Marks) OwnerRim(tile, destroyed);
    if (destroyed && layer == Layer::Plain) {
        // A pen of its own, because the scene would darken the flames along with the walls. Soot
        // comes first, then rubble, then fire on top. The owner layer is laid over this picture,
        // so its roofs and flag can cover parts of the damage.
        const Pen pen(tile, d, 0, 0, Edge::Hard);
        pen.Oval(0.38, 0.66, 0.14, 0.07, Rgb(40, 36, 34));
        pen.Oval(0.62, 0.56, 0.1, 0.06, Rgb(40, 36, 34));
        pen.Oval(0.5, 0.74, 0.16, 0.05, Rgb(110, 104, 96));
        pen.Circle(0.4, 0.6, 0.04, Rgb(240, 120, 40));
        pen.Circle(0.6, 0.5, 0.035, Rgb(250, 190, 60));
    }
    // Must stay last: water and ground are painted as full squares, and this call cuts the tile to
    // the hex.
    ApplyHexMask(tile, d);
}

// The four rows the map composes from: intact, its owner marks, destroyed, its owner marks.
Image BuildingSheet(int d, Variant v) {
    Image sheet(kBuildingColumns * d, 4 * d);
    for (int column = 0; column < kBuildingColumns; ++column)
        for (int row = 0; row < 4; ++row) {
            Image tile(d, d);
            // Odd rows are owner marks and rows from 2 on are destroyed, so row 3 holds the owner
            // marks of the destroyed building.
            PaintBuilding(tile, column, row % 2 ? Layer::Marks : Layer::Plain, row >= 2);
            // Applied to the finished tile of either layer, so the sketches need to know nothing
            // of variants.
            ApplyVariant(tile, v);
            sheet.Paste(tile, column * d, row * d);
        }
    return sheet;
}

// Bridge decks along the nine link directions: SW-NE, SE-NW, W-E, then the six bends.
constexpr int kLinkMasks[9] = {18, 36, 9, 34, 17, 40, 20, 10, 5};

// Turns the two set bits of a link mask into a line from edge to edge through the centre. 18 = 2 +
// 16 sets directions 1 and 4, opposite edges and so a straight deck; 34 = 2 + 32 sets 1 and 5, a
// bend. A mask needs two bits, because dirs[0] and dirs[1] are read without a check.
std::vector<Pt> DeckLine(int d, int link) {
    std::vector<int> dirs;
    for (int dir = 0; dir < 6; ++dir)
        if (kLinkMasks[link] & (1 << dir)) dirs.push_back(dir);
    const Pt c = HexCentre(d);
    return {EdgeMidpoint(d, dirs[0]), c, EdgeMidpoint(d, dirs[1])};
}

enum class Deck { Plain, Owned, Pontoon };

// Draws one deck as lines of falling width laid over each other. A pontoon takes no account of
// destroyed.
void PaintBridge(Image& tile, int link, Deck deck, bool destroyed, bool framed) {
    const int d = tile.Width();
    // With a unit of 1.0 the pen works in pixels here, not in fractions of the tile as for the
    // buildings; the deck's points and widths are pixels too.
    const Pen pen(tile, 1.0, 0, 0, Edge::Hard);
    const std::vector<Pt> line = DeckLine(d, link);
    const double w = std::max(4.0, d * 0.3);
    if (deck == Deck::Pontoon) {
        pen.Line(line, w, Rgb(96, 72, 44));
        pen.Line(line, w - 2, Rgb(164, 128, 80));
        for (const Pt& p : {line[0], line[2]}) {
            // One float halfway along each arm of the deck, so a bend gets them in the right
            // places as well.
            const Pt q{(p.x + line[1].x) / 2, (p.y + line[1].y) / 2};
            pen.Oval(q.x, q.y, std::max(1.5, w * 0.3), std::max(1.5, w * 0.3), Rgb(70, 74, 60));
        }
    } else {
        const Rgb rail = deck == Deck::Owned ? Blue(0.9) : Grey(70);
        pen.Line(line, w, rail);
        // What the narrower line leaves uncovered becomes the rails. At 48 pixels w is 14.4 and
        // the deck 4 less, a rail of 2 pixels on each side; at 16 pixels it is 1.
        pen.Line(line, w - std::max(2.0, d / 12.0), destroyed ? Grey(100) : Grey(168));
        if (d >= 32) pen.Line(line, 1, destroyed ? Grey(80) : Grey(220));
        if (destroyed) {
            // The middle span is gone: water shows through a gap with broken ends.
            const Pt c = line[1];
            // A radius of 0.75 w is more than half the deck's width, so the gap cuts through the
            // rails too.
            pen.Oval(c.x, c.y, w * 0.75, w * 0.75, Rgb(52, 112, 196));
            pen.Circle(c.x + w * 0.5, c.y - w * 0.3, std::max(1.0, w * 0.18), Grey(60));
        }
    }
    ApplyHexMask(tile, d);
    if (framed) ShadeHexFrame(tile, d);
}

Image BridgeSheet(int d, Variant v) {
    Image sheet(9 * d, 6 * d);
    for (int link = 0; link < 9; ++link)
        for (int row = 0; row < 6; ++row) {
            Image tile(d, d);
            // Rows 0 to 3 follow the order of the building sheet; rows 4 and 5 are the pontoon,
            // plain and with the shaded frame.
            if (row < 4) PaintBridge(tile, link, row % 2 ? Deck::Owned : Deck::Plain, row >= 2, false);
            else PaintBridge(tile, link, Deck::Pontoon, false, row == 5);
            ApplyVariant(tile, v);
            sheet.Paste(tile, link * d, row * d);
        }
    return sheet;
}

}  // namespace

// Lays the owner layer over the plain picture wherever it is not the key colour, leaving the
// owner's parts in the sketch's blue. No variant is applied.
Image BuildingIllustration(int column, int d, bool destroyed) {
    Image picture(d, d), marks(d, d);
    PaintBuilding(picture, column, Layer::Plain, destroyed);
    PaintBuilding(marks, column, Layer::Marks, destroyed);
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x)
            if (!(marks.Get(x, y) == kKey)) picture.Set(x, y, marks.Get(x, y));
    return picture;
}

namespace {

void AddBuildingPictures(Catalogue& catalogue) {
    for (int d : kSizes) {
        const std::string size = std::to_string(d);
        for (Variant v : kVariants) {
            // d and v are captured by value, so the painter stays valid after these loops have
            // ended. The palette format limits one whole sheet, with its columns and rows
            // together, to 256 colours.
            catalogue.Bmp("land" + size + "_build" + VariantSuffix(v) + ".bmp", BmpDepth::Palette8, [d, v] { return BuildingSheet(d, v); });
            catalogue.Bmp("bridge" + size + VariantSuffix(v) + ".bmp", BmpDepth::Palette8, [d, v] { return BridgeSheet(d, v); });
        }
    }
}

// Nothing here calls AddBuildingPictures; constructing this static object at start-up hands it
// over.
const PictureFamily family("buildings", AddBuildingPictures);

}  // namespace
