// Scanline rasteriser: sample rows cross the path's edges, spans of non-zero winding add coverage.
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds outlines as closed polygons and turns them into pixels. The shape functions return paths,
// the fill functions measure how much of each pixel a path covers, and that share becomes the
// blending weight. A whole path is measured before anything is painted, so its overlapping
// contours blend only once per pixel. Curves are approximated by straight edges, the only kind the
// scan conversion handles.
constexpr double kPi = 3.14159265358979323846;

struct Crossing {
    double x;
    int winding;
};

}  // namespace

void Coverage::AddPath(const Path& path, int samples) {
    const double step = 1.0 / samples;
    const double weight = 1.0 / (samples * samples);
    // An empty path leaves these bounds inverted, so the row loop below never runs.
    double minY = 1e9, maxY = -1e9;
    for (const Contour& c : path)
        for (const Pt& p : c) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(maxY)));
    std::vector<Crossing> crossings;
    std::vector<float> row(static_cast<size_t>(width));
    for (int y = y0; y <= y1; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        bool any = false;
        for (int sy = 0; sy < samples; ++sy) {
            const double fy = y + (sy + 0.5) * step;
            crossings.clear();
            for (const Contour& c : path) {
                const size_t n = c.size();
                for (size_t i = 0; i < n; ++i) {
                    const Pt& a = c[i];
                    const Pt& b = c[(i + 1) % n];
                    // A horizontal edge crosses no sample row, and would make the division for t
                    // fail.
                    if (a.y == b.y) continue;
                    const bool down = a.y < b.y;
                    const double top = down ? a.y : b.y, bottom = down ? b.y : a.y;
                    // The half-open range counts a vertex shared by two edges once when the
                    // outline passes through it.
                    if (fy < top || fy >= bottom) continue;
                    const double t = (fy - a.y) / (b.y - a.y);
                    crossings.push_back({a.x + t * (b.x - a.x), down ? 1 : -1});
                }
            }
            if (crossings.empty()) continue;
            std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
            int wind = 0;
            for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                wind += crossings[i].winding;
                // Zero winding means the gap up to the next crossing lies outside the shape.
                if (wind == 0) continue;
                const double xa = crossings[i].x, xb = crossings[i + 1].x;
                // Samples at x + (k + 0.5) * step inside [xa, xb).
                const long first = std::lround(std::ceil(xa / step - 0.5));
                const long last = std::lround(std::ceil(xb / step - 0.5)) - 1;
                for (long s = std::max(first, 0L); s <= last; ++s) {
                    const long px = s / samples;
                    if (px >= width) break;
                    row[static_cast<size_t>(px)] += static_cast<float>(weight);
                    any = true;
                }
            }
        }
        if (!any) continue;
        for (int x = 0; x < width; ++x) {
            float& c = cover[static_cast<size_t>(y) * width + x];
            // Coverage from earlier AddPath calls is kept and added to, capped at full.
            c = std::min(1.0f, c + row[static_cast<size_t>(x)]);
        }
    }
}

// Hard takes one sample at the pixel's centre, so coverage is 0 or 1; Smooth takes 16.
static int Samples(Edge edge) { return edge == Edge::Hard ? 1 : 4; }

void FillPathWith(Image& image, const Path& path, const std::function<Rgb(int, int)>& colour, Edge edge) {
    Coverage cov(image.Width(), image.Height());
    cov.AddPath(path, Samples(edge));
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const double a = cov.At(x, y);
            // The colour function is called only for covered pixels, with image coordinates.
            if (a > 0) image.Blend(x, y, colour(x, y), a);
        }
}

void FillPath(Image& image, const Path& path, Rgb colour, Edge edge, double alpha) {
    Coverage cov(image.Width(), image.Height());
    cov.AddPath(path, Samples(edge));
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const double a = cov.At(x, y) * alpha;
            if (a > 0) image.Blend(x, y, colour, a);
        }
}

Path Rectangle(double x, double y, double w, double h) {
    return Path{Contour{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}};
}

Path Ellipse(double cx, double cy, double rx, double ry, int segments) {
    // The default grows with the larger radius: 10 gives 40 segments, while 2 would give 8 and is
    // raised to 12.
    if (segments <= 0) segments = std::max(12, static_cast<int>(std::max(rx, ry) * 4));
    Contour c;
    for (int i = 0; i < segments; ++i) {
        const double a = 2 * kPi * i / segments;
        c.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return Path{c};
}

Path RoundedRect(double x, double y, double w, double h, double r) {
    Contour c;
    const int n = 6;
    // Arc centres run top right, bottom right, bottom left, top left, matching a quarter turn per
    // k from straight up. The closing edges between arcs form the sides. A radius above half the
    // shorter side would make the arcs cross.
    const double cx[4] = {x + w - r, x + w - r, x + r, x + r};
    const double cy[4] = {y + r, y + h - r, y + h - r, y + r};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= n; ++i) {
            const double a = kPi * (-0.5 + 0.5 * k) + 0.5 * kPi * i / n;
            c.push_back({cx[k] + r * std::cos(a), cy[k] + r * std::sin(a)});
        }
    return Path{c};
}

// Every piece of a stroke turns the same way, so that overlapping pieces never cancel under non-zero winding.
static void OrientPositive(Contour& c) {
    double area = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        const Pt& a = c[i];
        const Pt& b = c[(i + 1) % c.size()];
        // Sums to twice the signed area; its sign tells which way the contour turns.
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(c.begin(), c.end());
}

Path Stroke(const std::vector<Pt>& points, double w, bool closed) {
    Path out;
    const double r = w / 2;
    const size_t n = points.size();
    const size_t segments = closed ? n : n - 1;
    // With no points, n - 1 wraps to a huge value; the n > 1 test stops the loop.
    for (size_t i = 0; i < segments && n > 1; ++i) {
        const Pt a = points[i], b = points[(i + 1) % n];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::hypot(dx, dy);
        // Repeated points have no direction to take a normal from.
        if (len == 0) continue;
        const double nx = -dy / len * r, ny = dx / len * r;
        out.push_back({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
    }
    // Strokes thinner than 1.5 get no round joins or caps, so a single point then draws nothing.
    if (r >= 0.75)
        for (const Pt& p : points) {
            Path dot = Ellipse(p.x, p.y, r, r);
            out.push_back(dot[0]);
        }
    // From (0, 0) to (10, 0) with w = 2 the quad sums to -40 and is reversed, while the dots are
    // already positive. Left alone, the two would cancel where they overlap.
    for (Contour& c : out) OrientPositive(c);
    return out;
}
