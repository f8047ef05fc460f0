// The hex inside a d x d map cell: the tiling mask, the frame and the edge geometry.
#include "hex_cell.h"

#include <cmath>

namespace {

// Inside test for the upper band, from the map window's pixel-to-hex rule.
bool InUpperBand(int d, int a, int b) {
    const int e = d / 4;
    if (a < d / 2) return !(a == 0 || a < 2 * (e - b) - 2);
    return !(a == d - 1 || a - d / 2 > 2 * b);
}

}  // namespace

bool HexContains(int d, int a, int b) {
    const int e = d / 4, h = 3 * d / 4;
    if (a < 0 || b < 0 || a >= d || b >= d) return false;
    if (b < e) return InUpperBand(d, a, b);
    if (b < h) return true;
    // The lower band is the upper band of the two hexes of the next row, offset by half a hex.
    const int bb = b - h;
    if (a >= d / 2 && InUpperBand(d, a - d / 2, bb)) return false;
    if (a < d / 2 && InUpperBand(d, a + d / 2, bb)) return false;
    return true;
}

void ApplyHexMask(Image& tile, int d) {
    for (int b = 0; b < d; ++b)
        for (int a = 0; a < d; ++a)
            if (!HexContains(d, a, b)) tile.Set(a, b, kKey);
}

bool IsHexFramePixel(int d, int a, int b) {
    return HexContains(d, a, b) && (!HexContains(d, a - 1, b) || !HexContains(d, a, b - 1));
}

void ShadeHexFrame(Image& tile, int d) {
    for (int b = 0; b < d; ++b)
        for (int a = 0; a < d; ++a)
            if (IsHexFramePixel(d, a, b) && !(tile.Get(a, b) == kKey)) tile.Set(a, b, Shade(tile.Get(a, b), 0.5));
}

void KeyOutHexFrame(Image& tile, int d) {
    for (int b = 0; b < d; ++b)
        for (int a = 0; a < d; ++a)
            if (IsHexFramePixel(d, a, b)) tile.Set(a, b, kKey);
}

Pt HexCentre(int d) { return {d / 2.0, d / 2.0}; }

static Pt Corner(int d, int k) {
    // Clockwise from the top vertex.
    static const double cx[6] = {0.5, 1.0, 1.0, 0.5, 0.0, 0.0};
    static const double cy[6] = {0.0, 0.25, 0.75, 1.0, 0.75, 0.25};
    return {cx[k % 6] * d, cy[k % 6] * d};
}

void EdgeCorners(int d, int direction, Pt& first, Pt& second) {
    // Edge k of the clockwise walk runs from corner k to corner k + 1: NE, E, SE, SW, W, NW.
    static const int edgeOfDirection[6] = {4, 3, 2, 1, 0, 5};
    const int k = edgeOfDirection[((direction % 6) + 6) % 6];
    first = Corner(d, k);
    second = Corner(d, k + 1);
}

Pt EdgeMidpoint(int d, int direction) {
    Pt a, b;
    EdgeCorners(d, direction, a, b);
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

void InsetEdge(int d, int direction, double inset, Pt& first, Pt& second) {
    EdgeCorners(d, direction, first, second);
    const Pt c = HexCentre(d);
    for (Pt* p : {&first, &second}) {
        const double dx = c.x - p->x, dy = c.y - p->y, len = std::hypot(dx, dy);
        *p = {p->x + dx / len * inset, p->y + dy / len * inset};
    }
}

Path HexOutline(int d, double inset) {
    Contour c;
    const Pt centre = HexCentre(d);
    for (int k = 0; k < 6; ++k) {
        const Pt p = Corner(d, k);
        const double dx = p.x - centre.x, dy = p.y - centre.y;
        const double len = std::hypot(dx, dy);
        c.push_back({p.x - dx / len * inset, p.y - dy / len * inset});
    }
    return Path{c};
}
