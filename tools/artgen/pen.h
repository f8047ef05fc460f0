// Drawing in unit coordinates: one sketch of a symbol serves every size it is drawn at.
#pragma once
#include <vector>

#include "raster.h"

class Pen {
public:
    // Unit point (u, v) lands at (ox + u * scale, oy + v * scale).
    Pen(Image& image, double scale, double ox = 0, double oy = 0, Edge edge = Edge::Smooth)
        : image(image), scale(scale), ox(ox), oy(oy), edge(edge) {}

    Pt At(double u, double v) const { return {ox + u * scale, oy + v * scale}; }
    double Px(double units) const { return units * scale; }
    // A stroke width in units, never thinner than minimum pixels.
    double Width(double units, double minimum = 1.0) const;

    void Poly(const std::vector<Pt>& unitPoints, Rgb colour) const;
    void Rect(double u, double v, double w, double h, Rgb colour) const;
    void Circle(double u, double v, double r, Rgb colour) const { Oval(u, v, r, r, colour); }
    void Oval(double u, double v, double ru, double rv, Rgb colour) const;
    void Line(const std::vector<Pt>& unitPoints, double width, Rgb colour, double minimum = 1.0, bool closed = false) const;
    void Ring(double u, double v, double r, double width, Rgb colour) const;

    Image& image;
    double scale, ox, oy;
    Edge edge;
};
