// Windows BMP files: BITMAPFILEHEADER + BITMAPINFOHEADER, bottom-up rows padded to four bytes.
#include "bmp_file.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// Serialises an Image as an uncompressed bitmap, built whole in memory and then written in one go.
// WriteBmp collects the palette first, because its size decides the pixel offset and file size
// stored in the headers; headers, palette and pixels then follow in file order. Numbers are
// appended low byte first, and Key packs a colour into the integer that finds its palette index.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

uint32_t Key(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

}  // namespace

void WriteBmp(const std::string& path, const Image& image, BmpDepth depth) {
    const int w = image.Width(), h = image.Height();
    const int bits = depth == BmpDepth::Rgb24 ? 24 : 8;
    // Rounds a row up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, 12 bytes.
    const uint32_t stride = ((bits * w + 31) / 32) * 4;
    std::vector<Rgb> palette;
    std::map<uint32_t, uint8_t> index;
    if (depth == BmpDepth::Palette8) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgb c = image.Get(x, y);
                if (index.count(Key(c))) continue;
                // Tested before the insertion: the 256th colour still gets index 255, the 257th
                // throws, and an index never overflows its byte.
                if (palette.size() == 256) throw std::runtime_error(path + ": more than 256 colours for an 8-bit picture");
                index[Key(c)] = static_cast<uint8_t>(palette.size());
                palette.push_back(c);
            }
        palette.resize(256, Rgb(0, 0, 0));
    }
    const uint32_t tableBytes = static_cast<uint32_t>(palette.size()) * 4;
    const uint32_t imageBytes = stride * h;
    // Pixels start at byte 54 in a 24-bit file, whose palette is empty, and at 54 + 1024 = 1078 in
    // an 8-bit one.
    const uint32_t offset = 14 + 40 + tableBytes;

    std::vector<uint8_t> out;
    out.reserve(offset + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageBytes);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(w));
    Put32(out, static_cast<uint32_t>(h));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, 0);  // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, static_cast<uint32_t>(palette.size()));
    Put32(out, 0);
    for (Rgb c : palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    // The positive height in the header promises the bottom row first.
    for (int y = h - 1; y >= 0; --y) {
        const size_t rowStart = out.size();
        for (int x = 0; x < w; ++x) {
            Rgb c = image.Get(x, y);
            if (bits == 24) {
                out.push_back(c.b);
                out.push_back(c.g);
                out.push_back(c.r);
            } else {
                out.push_back(index[Key(c)]);
            }
        }
        // Pads to the stride: a row of 3 pixels has 9 bytes and gets 3 zeros.
        out.resize(rowStart + stride, 0);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Catches a failed open as well, since writing to an unopened stream sets the same error
    // state.
    if (!file) throw std::runtime_error(path + ": cannot write");
}
