// Vector shapes filled onto an Image: polygons with the non-zero winding rule, strokes, ellipses.
#pragma once
#include <functional>
#include <vector>

#include "image.h"

struct Pt {
    double x = 0, y = 0;
};

using Contour = std::vector<Pt>;
using Path = std::vector<Contour>;

// Coverage of each pixel by a path, 0..1, computed on a grid of samples per pixel (1 = hard edges).
class Coverage {
public:
    Coverage(int width, int height) : width(width), height(height), cover(static_cast<size_t>(width) * height, 0) {}
    void AddPath(const Path& path, int samples);
    double At(int x, int y) const { return cover[static_cast<size_t>(y) * width + x]; }
    int Width() const { return width; }
    int Height() const { return height; }

private:
    int width, height;
    std::vector<float> cover;
};

// Anti-aliased pictures use 4 x 4 samples; palette pictures use hard edges so that their colours stay few.
enum class Edge { Hard, Smooth };

void FillPath(Image& image, const Path& path, Rgb colour, Edge edge = Edge::Smooth, double alpha = 1.0);
void FillPathWith(Image& image, const Path& path, const std::function<Rgb(int, int)>& colour, Edge edge = Edge::Smooth);

Path Rectangle(double x, double y, double w, double h);
Path Ellipse(double cx, double cy, double rx, double ry, int segments = 0);
Path RoundedRect(double x, double y, double w, double h, double radius);
// A stroke of width w along the points (open unless closed), with round joins and caps.
Path Stroke(const std::vector<Pt>& points, double w, bool closed = false);
