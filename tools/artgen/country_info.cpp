// jinei.bmp and jineis.bmp: the country information window's background (603 x 513, 603 x 471 in simple
// mode). A light caption column (x 4..104) takes the black captions, each country's column (122 wide at
// 107 + 124 i) is dark for the white figures and shows the country's colour in its first row; rows are
// 21 pixels apart, the lower block at base y 257 (236 in simple mode, which has no pact row).
#include "catalogue.h"
#include "paint.h"

namespace {

constexpr Rgb kCaptionColumn{196, 204, 218};
constexpr Rgb kCaptionRule{156, 164, 178};
constexpr Rgb kCell{30, 38, 54};
constexpr Rgb kCellRule{50, 60, 80};

Image CountryTable(bool simple) {
    const int lower = simple ? 236 : 257, rows = simple ? 11 : 12;
    const int height = simple ? 471 : 513;
    Image image(603, height, ui::kPanel);
    DrawPanelBackground(image, {0, 0, 603, height});
    for (int block = 0; block < 2; ++block) {
        const int base = block ? lower : 0;
        const int span = 21 * rows + 2;
        image.FillRect(4, base + 2, 101, span, kCaptionColumn);
        for (int r = 1; r < rows; ++r) image.HLine(4, 104, base + 2 + 21 * r, kCaptionRule);
        for (int i = 0; i < 4; ++i) {
            const int x = 107 + 124 * i, country = 4 * block + i;
            image.FillRect(x, base + 2, 122, span, kCell);
            for (int r = 1; r < rows; ++r) image.HLine(x, x + 121, base + 2 + 21 * r, kCellRule);
            image.FillRect(x + 4, base + 6, 114, 14, RotateHue(Blue(0.9), CountryAngle(country)));
            image.FrameRect(x, base + 2, 122, span, Rgb(70, 84, 108));
        }
    }
    return image;
}

void AddCountryInfoPictures(Catalogue& catalogue) {
    catalogue.Bmp("jinei.bmp", BmpDepth::Rgb24, [] { return CountryTable(false); });
    catalogue.Bmp("jineis.bmp", BmpDepth::Rgb24, [] { return CountryTable(true); });
}

const PictureFamily family("country information window", AddCountryInfoPictures);

}  // namespace
