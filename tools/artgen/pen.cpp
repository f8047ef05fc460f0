// Drawing in unit coordinates, scaled to the picture's cell.
#include "pen.h"

#include <algorithm>

// The minimum is in pixels, not units, and keeps thin strokes visible in small cells: 0.05 units
// at scale 16 is only 0.8 pixels, which a minimum of 1 raises to 1.
double Pen::Width(double units, double minimum) const { return std::max(minimum, units * scale); }

void Pen::Poly(const std::vector<Pt>& unitPoints, Rgb colour) const {
    Contour c;
    for (const Pt& p : unitPoints) c.push_back(At(p.x, p.y));
    FillPath(image, Path{c}, colour, edge);
}

void Pen::Rect(double u, double v, double w, double h, Rgb colour) const {
    Poly({{u, v}, {u + w, v}, {u + w, v + h}, {u, v + h}}, colour);
}

void Pen::Oval(double u, double v, double ru, double rv, Rgb colour) const {
    const Pt c = At(u, v);
    // Radii of at least half a pixel keep a tiny oval about one pixel across.
    FillPath(image, Ellipse(c.x, c.y, std::max(0.5, ru * scale), std::max(0.5, rv * scale)), colour, edge);
}

void Pen::Line(const std::vector<Pt>& unitPoints, double width, Rgb colour, double minimum, bool closed) const {
    std::vector<Pt> pts;
    for (const Pt& p : unitPoints) pts.push_back(At(p.x, p.y));
    FillPath(image, Stroke(pts, Width(width, minimum), closed), colour, edge);
}

void Pen::Ring(double u, double v, double r, double width, Rgb colour) const {
    const Pt c = At(u, v);
    // The band is centred on r: at scale 48, r 0.3 and width 0.07 give radii 16.08 and 12.72. A
    // band wider than its radius closes the hole.
    const double outer = r * scale + Width(width) / 2, inner = std::max(0.0, r * scale - Width(width) / 2);
    Path path = Ellipse(c.x, c.y, outer, outer);
    Path hole = Ellipse(c.x, c.y, inner, inner);
    // Reversed to run against the outer contour, so the windings cancel and the middle stays
    // unpainted.
    std::reverse(hole[0].begin(), hole[0].end());
    path.push_back(hole[0]);
    FillPath(image, path, colour, edge);
}
