// automove.bmp: the automatic-move window's face, 296 x 100: the box for the group's first troop, the
// group's count and the places of the five buttons.
#include "catalogue.h"
#include "paint.h"

namespace {

Image AutoMoveFace() {
    Image image(296, 100, ui::kPanelDark);
    DrawPanelBackground(image, {0, 0, 296, 100});
    DrawCaption(image, "先頭部隊", {88, 2, 120, 12}, Align::Left, 11);
    DrawSunkenBox(image, {87, 15, 196, 16});          // the first troop's name in (89, 17)-(281, 29)
    image.FillRect(88, 16, 194, 14, Rgb{0, 0, 0});
    DrawCaption(image, "部隊数", {192, 38, 44, 12}, Align::Right, 11);
    DrawSunkenBox(image, {238, 37, 20, 14});          // the count in (239, 38)-(257, 50)
    DrawCaption(image, "部隊", {260, 38, 30, 12}, Align::Left, 11);
    for (const Box button : {Box{12, 12, 64, 24}, Box{12, 38, 64, 24}, Box{12, 64, 64, 24}, Box{96, 64, 88, 24},
                             Box{196, 64, 88, 24}})
        DrawSunkenBox(image, {button.x - 1, button.y - 1, button.w + 2, button.h + 2});
    return image;
}

void AddAutoMovePictures(Catalogue& catalogue) {
    catalogue.Bmp("automove.bmp", BmpDepth::Rgb24, AutoMoveFace);
}

const PictureFamily family("automatic-move window", AddAutoMovePictures);

}  // namespace
