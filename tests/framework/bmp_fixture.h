// Builds small BMP files byte by byte for the bitmap reader's tests.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Turns a description of a picture into the bytes of a BMP file or bare DIB. Build draws the rows
// first by asking the pixel function for each position, then makes the header with its colour
// table, and last the file header, whose offset and size depend on the other two. The defaults
// give a valid 4 by 4 picture of 24 bits. Sizes and counts can be overridden with values that do
// not match the data, which is how the tests obtain inconsistent headers.
struct BmpFixture {
    int width = 4;
    int height = 4;   // negative: top-down
    int bits = 24;
    std::vector<RGBQUAD> palette;   // written when not empty
    bool fileHeader = true;
    bool coreHeader = false;        // 12-byte header, 3-byte table entries
    int infoHeaderSize = 40;        // 108 and 124: the later forms, their extra fields zero
    int32_t sizeImage = -1;         // -1: the correct size
    int32_t colorsUsed = 0;
    int32_t pixelOffset = -1;       // -1: the correct offset
    // Palette index (up to 8 bits) or 0xRRGGBB colour of pixel (x, y), y counted from the top.
    std::function<unsigned(int, int)> pixel = [](int, int) { return 0u; };

    // Bytes per row, rounded up to a multiple of four as BMP requires. Five pixels of 8 bits are
    // 40 bits: (40 + 31) / 32 = 2 units, so 8 bytes.
    static int Stride(int bits, int width) { return ((bits * width + 31) / 32) * 4; }

    std::string Build() const
    {
        const int rows = height < 0 ? -height : height;
        const int stride = Stride(bits, width);
        // Zero-filled, which sets the padding at each row's end and lets the branch below 8 bits
        // OR its pixels in.
        std::string image(static_cast<size_t>(stride) * rows, '\0');
        for (int y = 0; y < rows; ++y) {
            // Bottom-up rows unless the height is negative.
            const int fileRow = height < 0 ? y : rows - 1 - y;
            unsigned char* row = reinterpret_cast<unsigned char*>(&image[static_cast<size_t>(fileRow) * stride]);
            for (int x = 0; x < width; ++x) {
                const unsigned value = pixel(x, y);
                if (bits < 8) {
                    const int perByte = 8 / bits;
                    // The leftmost pixel takes the highest bits. With 4 bits, x = 0 shifts by 4
                    // and x = 1 by 0. The value must fit in the bit count, or it spills into its
                    // neighbour.
                    const int shift = 8 - bits * (x % perByte + 1);
                    row[x / perByte] |= static_cast<unsigned char>(value << shift);
                } else if (bits == 8) {
                    row[x] = static_cast<unsigned char>(value);
                } else if (bits == 16) {
                    // 5-5-5 from the 8-bit channels.
                    const unsigned r = (value >> 19) & 31, g = (value >> 11) & 31, b = (value >> 3) & 31;
                    // Red lies in bits 10 to 14: 0xFF0000 gives r = 31 and the word 0x7C00, stored
                    // low byte first.
                    const unsigned word = r << 10 | g << 5 | b;
                    row[x * 2] = static_cast<unsigned char>(word);
                    row[x * 2 + 1] = static_cast<unsigned char>(word >> 8);
                } else {
                    // Three or four bytes per pixel in the order blue, green, red; the fourth byte
                    // of a 32-bit pixel stays 0.
                    const int unit = bits / 8;
                    row[x * unit] = static_cast<unsigned char>(value);
                    row[x * unit + 1] = static_cast<unsigned char>(value >> 8);
                    row[x * unit + 2] = static_cast<unsigned char>(value >> 16);
                }
            }
        }
        std::string header;
        if (coreHeader) {
            BITMAPCOREHEADER core{};
            core.bcSize = sizeof core;
            core.bcWidth = static_cast<WORD>(width);
            core.bcHeight = static_cast<WORD>(height);
            core.bcPlanes = 1;
            core.bcBitCount = static_cast<WORD>(bits);
            header.assign(reinterpret_cast<const char*>(&core), sizeof core);
            for (const RGBQUAD& entry : palette) {
                const char triple[3] = {static_cast<char>(entry.rgbBlue), static_cast<char>(entry.rgbGreen),
                                        static_cast<char>(entry.rgbRed)};
                header.append(triple, 3);
            }
        } else {
            BITMAPINFOHEADER info{};
            info.biSize = static_cast<DWORD>(infoHeaderSize);
            info.biWidth = width;
            info.biHeight = height;
            info.biPlanes = 1;
            info.biBitCount = static_cast<WORD>(bits);
            info.biCompression = BI_RGB;
            info.biSizeImage = sizeImage >= 0 ? static_cast<DWORD>(sizeImage) : static_cast<DWORD>(image.size());
            info.biClrUsed = static_cast<DWORD>(colorsUsed);
            header.assign(reinterpret_cast<const char*>(&info), sizeof info);
            // Only the 40 common bytes were copied; a larger size is filled up with zeros before
            // the table follows.
            header.resize(static_cast<size_t>(infoHeaderSize), '\0');
            header.append(reinterpret_cast<const char*>(palette.data()), palette.size() * sizeof(RGBQUAD));
        }
        std::string out;
        if (fileHeader) {
            BITMAPFILEHEADER file{};
            file.bfType = 0x4D42;
            // The header string already includes the colour table, so a 40-byte header with 256
            // entries puts the rows at 14 + 40 + 1024 = 1078.
            file.bfOffBits = pixelOffset >= 0 ? static_cast<DWORD>(pixelOffset)
                                              : static_cast<DWORD>(sizeof file + header.size());
            file.bfSize = static_cast<DWORD>(sizeof file + header.size() + image.size());
            out.assign(reinterpret_cast<const char*>(&file), sizeof file);
        }
        return out + header + image;
    }
};

// Converts 0xRRGGBB, the notation the pixel function uses, to a table entry, which starts with
// blue.
inline RGBQUAD Quad(unsigned rgb)
{
    return RGBQUAD{static_cast<BYTE>(rgb), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb >> 16), 0};
}

// A grey-ramp palette of n entries with entry i = (i, i, i) scaled to 0..255, and some marked colours.
inline std::vector<RGBQUAD> RampPalette(int n)
{
    std::vector<RGBQUAD> palette;
    for (int i = 0; i < n; ++i) {
        // Sixteen entries step by 17, from 0 to 255. A single entry is 0, which avoids dividing by
        // zero.
        const BYTE v = static_cast<BYTE>(n > 1 ? i * 255 / (n - 1) : 0);
        palette.push_back(RGBQUAD{v, v, v, 0});
    }
    return palette;
}
