// A 3 x 5 pixel font: each glyph is five rows of three bits, most significant bit on the left.
#include "pixel_font.h"

#include <cctype>

namespace {

// Draws short labels from a built-in bitmap table, one filled square for each set bit. Text is
// handled byte by byte: each byte is looked up and takes a cell four units wide, three for the
// glyph and one for the gap. The width function relies on the same cell size, so the two must
// change together.
struct Glyph {
    char c;
    unsigned char rows[5];
};

constexpr Glyph kGlyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
    {'/', {1, 1, 2, 4, 4}}, {'+', {0, 2, 7, 2, 0}}, {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}},
    {' ', {0, 0, 0, 0, 0}},
};

const Glyph* Find(char c) {
    // A plain char may be negative, which toupper does not accept, hence the cast first.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

}  // namespace

int PixelTextWidth(const std::string& text, int scale) {
    // The last glyph has no gap: three characters at scale 2 give (12 - 1) * 2 = 22.
    return text.empty() ? 0 : static_cast<int>(text.size() * 4 - 1) * scale;
}

void DrawPixelText(Image& image, int x, int y, const std::string& text, Rgb colour, int scale) {
    for (char c : text) {
        if (const Glyph* g = Find(c))
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (g->rows[row] & (4 >> col)) image.FillRect(x + col * scale, y + row * scale, scale, scale, colour);
        // Unknown characters advance too, leaving a blank cell, so the text keeps its measured
        // width.
        x += 4 * scale;
    }
}

void DrawPixelTextOutlined(Image& image, int x, int y, const std::string& text, Rgb colour, Rgb rim, int scale) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) DrawPixelText(image, x + dx, y + dy, text, rim, scale);
    // Drawn last, to cover the eight rim copies shifted by one pixel at whatever scale.
    DrawPixelText(image, x, y, text, colour, scale);
}
