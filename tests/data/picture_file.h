// A small reader of the data set's BMP files, independent of the program's bitmap classes: the header
// fields, the colour table and the pixels of bottom-up 8- and 24-bit pictures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PictureColour {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const PictureColour&) const = default;
};

inline constexpr PictureColour kKeyColour{255, 0, 255};

class PictureFile {
public:
    // Reads the file; error() is empty when it is a BMP file this reader understands.
    explicit PictureFile(const std::string& path);

    const std::string& Error() const { return error; }
    int Width() const { return width; }
    int Height() const { return height; }
    int BitsPerPixel() const { return bits; }
    const std::vector<PictureColour>& Palette() const { return palette; }
    PictureColour At(int x, int y) const;

private:
    std::string error;
    int width = 0, height = 0, bits = 0;
    std::vector<PictureColour> palette;
    std::vector<uint8_t> bytes;
    size_t pixelOffset = 0, stride = 0;
};

// The folder of the running test program, with a trailing backslash; the pictures lie under it.
std::string ProgramFolder();

// True when the rectangle shows more than one colour: a face, an icon or a label, not just empty ground.
bool ShowsMoreThanOneColour(const PictureFile& p, int x, int y, int w, int h);
