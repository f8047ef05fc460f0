// RGB raster images: pixel access, blending, rectangles and blits.
#include "image.h"

#include <algorithm>
#include <cmath>

// Does the colour arithmetic and the drawing on a row-major pixel array. Mixed and shaded channels
// are computed as doubles, then rounded and clamped to 0..255 here, so they cannot wrap round a
// byte. Lines, frames and blits go through Set, which drops pixels outside the image, while Blend
// and FillRect do their own bounds check before they index the array.
static uint8_t Channel(double v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

Rgb Mix(Rgb a, Rgb b, double t) {
    return Rgb(Channel(a.r + (b.r - a.r) * t), Channel(a.g + (b.g - a.g) * t), Channel(a.b + (b.b - a.b) * t));
}

Rgb Shade(Rgb c, double factor) {
    if (factor <= 1) return Rgb(Channel(c.r * factor), Channel(c.g * factor), Channel(c.b * factor));
    // The excess over 1 is the share of the way to white: a channel of 200 at factor 1.2 becomes
    // 200 + 55 * 0.2 = 211.
    return Mix(c, Rgb(255, 255, 255), factor - 1);
}

Rgb Grey(int v) { return Rgb(v, v, v); }

Image::Image(int w, int h, Rgb fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

void Image::Blend(int x, int y, Rgb c, double a) {
    if (!Contains(x, y) || a <= 0) return;
    Rgb& p = pixels[static_cast<size_t>(y) * width + x];
    p = a >= 1 ? c : Mix(p, c, a);
}

void Image::Fill(Rgb c) { std::fill(pixels.begin(), pixels.end(), c); }

void Image::FillRect(int x, int y, int w, int h, Rgb c) {
    for (int j = std::max(y, 0); j < std::min(y + h, height); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, width); ++i) pixels[static_cast<size_t>(j) * width + i] = c;
}

void Image::FrameRect(int x, int y, int w, int h, Rgb c) {
    HLine(x, x + w - 1, y, c);
    HLine(x, x + w - 1, y + h - 1, c);
    VLine(x, y, y + h - 1, c);
    VLine(x + w - 1, y, y + h - 1, c);
}

void Image::HLine(int x0, int x1, int y, Rgb c) {
    for (int x = x0; x <= x1; ++x) Set(x, y, c);
}

void Image::VLine(int x, int y0, int y1, Rgb c) {
    for (int y = y0; y <= y1; ++y) Set(x, y, c);
}

// Key pixels are copied like the rest, so they replace what was there.
void Image::Paste(const Image& src, int dx, int dy) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i) Set(dx + i, dy + j, src.Get(i, j));
}
