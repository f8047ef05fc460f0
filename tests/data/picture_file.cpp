// A small BMP reader for the picture checks: BITMAPFILEHEADER, BITMAPINFOHEADER, colour table, rows.
#include "picture_file.h"

#include <windows.h>

#include <fstream>
#include <iterator>

namespace {

// Assembles little-endian bytes without a bounds check, so the caller must know that at + 1 lies
// inside the buffer; bytes 28 00 (hex) give 40.
uint32_t Read16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) { return Read16(b, at) | (Read16(b, at + 2) << 16); }

} // namespace

PictureFile::PictureFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // The 54 bytes are the file header (14) plus the info header (40), which keeps every
    // fixed-offset read below inside the buffer.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
        error = path + " is not a BMP file";
        return;
    }
    const uint32_t headerSize = Read32(bytes, 14);
    // Read as signed because a top-down BMP stores a negative height, which the h <= 0 test then
    // rejects.
    const int32_t h = static_cast<int32_t>(Read32(bytes, 22));
    width = static_cast<int>(Read32(bytes, 18));
    height = h;
    bits = static_cast<int>(Read16(bytes, 28));
    if (headerSize != 40 || Read16(bytes, 26) != 1 || Read32(bytes, 30) != 0 || h <= 0 || width <= 0 ||
        (bits != 8 && bits != 24)) {
        error = path + ": not a bottom-up uncompressed 8- or 24-bit BITMAPINFOHEADER picture";
        return;
    }
    if (bits == 8) {
        uint32_t entries = Read32(bytes, 46);
        // Zero in the header means the full table for the bit depth, 256 colours here.
        if (entries == 0) entries = 256;
        if (entries > 256 || 54 + entries * 4 > bytes.size()) {
            error = path + ": bad colour table";
            return;
        }
        for (uint32_t i = 0; i < entries; ++i) {
            const size_t e = 54 + 4 * i;
            // Entries are stored blue, green, red, reserved, hence the reversed indices.
            palette.push_back({bytes[e + 2], bytes[e + 1], bytes[e]});
        }
    }
    pixelOffset = Read32(bytes, 10);
    // Rows are padded to whole 4-byte units: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, so 12 bytes.
    stride = ((static_cast<size_t>(bits) * width + 31) / 32) * 4;
    if (pixelOffset < 54 + 4 * palette.size() || pixelOffset + stride * height > bytes.size())
        error = path + ": the pixel rows do not fit in the file";
}

// Needs an empty Error() and x, y inside the picture, as neither is checked. Row 0 is the top one,
// stored last in the file.
PictureColour PictureFile::At(int x, int y) const
{
    const size_t row = pixelOffset + static_cast<size_t>(height - 1 - y) * stride;
    if (bits == 24) {
        const size_t p = row + 3 * static_cast<size_t>(x);
        return {bytes[p + 2], bytes[p + 1], bytes[p]};
    }
    const uint8_t index = bytes[row + x];
    // An index past a shortened colour table reads as black.
    return index < palette.size() ? palette[index] : PictureColour{};
}

std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    // Without a backslash, npos + 1 wraps to 0 and the result is empty.
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

bool ShowsMoreThanOneColour(const PictureFile& p, int x, int y, int w, int h)
{
    // Read before the loops, so x, y must lie in the picture even for an empty rectangle.
    const PictureColour first = p.At(x, y);
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (!(p.At(i, j) == first)) return true;
    return false;
}
