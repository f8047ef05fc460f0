// change_bg.bmp: the armament choice dialog's background: four places for the pack panels, the column
// for the pack buttons and the head of the armament table of the chosen pack.
#include "catalogue.h"
#include "paint.h"

namespace {

Image ArmChangeBackground() {
    Image image(720, 560, ui::kPanelDark);
    DrawPanelBackground(image, {0, 0, 720, 560});
    for (int pack = 0; pack < 4; ++pack) DrawSunkenBox(image, {8 + 272 * (pack % 2), 8 + 200 * (pack / 2), 264, 192});
    DrawSunkenBox(image, {552, 0, 160, 400}, ui::kPanel);
    // The armament table: its head above the five rows (bottoms at 462 + 16 s).
    DrawSunkenBox(image, {8, 426, 704, 104});
    DrawArmamentTableHead(image, 430);
    return image;
}

void AddArmChangePictures(Catalogue& catalogue) {
    catalogue.Bmp("change_bg.bmp", BmpDepth::Rgb24, ArmChangeBackground);
}

const PictureFamily family("armament choice", AddArmChangePictures);

}  // namespace
