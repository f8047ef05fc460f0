// RGB raster images: the canvas every picture of the data set is drawn on.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    constexpr Rgb() = default;
    constexpr Rgb(int red, int green, int blue)
        : r(static_cast<uint8_t>(red)), g(static_cast<uint8_t>(green)), b(static_cast<uint8_t>(blue)) {}
    constexpr bool operator==(const Rgb&) const = default;
};

// The transparent key of every keyed picture, and the colour the red-keyed bridge mask uses.
inline constexpr Rgb kKey{255, 0, 255};
inline constexpr Rgb kRedKey{255, 0, 0};

Rgb Mix(Rgb a, Rgb b, double t);                    // t = 0 gives a, 1 gives b
Rgb Shade(Rgb c, double factor);                     // factor < 1 darkens, > 1 lightens towards white
Rgb Grey(int v);

class Image {
public:
    Image() = default;
    Image(int width, int height, Rgb fill = kKey);

    int Width() const { return width; }
    int Height() const { return height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    Rgb Get(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    void Set(int x, int y, Rgb c) {
        if (Contains(x, y)) pixels[static_cast<size_t>(y) * width + x] = c;
    }
    // Blends c over the pixel with coverage a (0..1).
    void Blend(int x, int y, Rgb c, double a);

    void Fill(Rgb c);
    void FillRect(int x, int y, int w, int h, Rgb c);
    void FrameRect(int x, int y, int w, int h, Rgb c);
    void HLine(int x0, int x1, int y, Rgb c);
    void VLine(int x, int y0, int y1, Rgb c);

    // Copies the whole of src to (dx, dy).
    void Paste(const Image& src, int dx, int dy);

    // Applies f to every pixel that is not the key colour.
    template <class F> void MapColours(F f, Rgb key = kKey) {
        for (Rgb& p : pixels)
            if (!(p == key)) p = f(p);
    }

private:
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
};
