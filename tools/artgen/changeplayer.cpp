// changeplayer.bmp: the change-player dialog's face, laid out like the country table: a light caption
// column (the program writes black captions into it) and two blocks of four country columns with the
// countries' colours, a dark name cell (white names) and room for the player choice.
#include "catalogue.h"
#include "paint.h"

namespace {

constexpr Rgb kCaptionColumn{196, 204, 218};

Image ChangePlayerFace() {
    Image image(603, 169, ui::kPanel);
    DrawPanelBackground(image, {0, 0, 603, 169});
    for (int block = 0; block < 2; ++block) {
        const int top = 69 * block;
        image.FillRect(4, top + 4, 100, 62, kCaptionColumn);
        for (int column = 0; column < 4; ++column) {
            const int x = 107 + 124 * column;
            const int country = 4 * block + column;
            DrawSunkenBox(image, {x, top + 6, 122, 15}, RotateHue(Blue(0.8), CountryAngle(country)));
            DrawSunkenBox(image, {x, top + 26, 122, 16});
        }
    }
    return image;
}

void AddChangePlayerPictures(Catalogue& catalogue) {
    catalogue.Bmp("changeplayer.bmp", BmpDepth::Rgb24, ChangePlayerFace);
}

const PictureFamily family("change-player dialog", AddChangePlayerPictures);

}  // namespace
