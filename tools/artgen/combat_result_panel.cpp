// panel_fig2.bmp: the face of the simplified combat panel, 600 x 300, the attacker's half on the left
// and the defender's on the right, with the captions of the armament rows.
#include "catalogue.h"
#include "paint.h"

namespace {

void Half(Image& image, int b, const char* title) {
    DrawSunkenBox(image, {b + 6, 6, 288, 64});
    DrawSunkenBox(image, {b + 6, 70, 288, 66});
    DrawSunkenBox(image, {b + 6, 142, 288, 116});
    TextStyle s;
    s.px = 10;
    s.colour = ui::kTextDim;
    DrawTextBox(image, title, {b + 230, 8, 60, 12}, s, Align::Right);
    DrawTextBox(image, "命中", {b + 228, 140, 24, 10}, s, Align::Right);
    DrawTextBox(image, "威力", {b + 250, 140, 22, 10}, s, Align::Right);
    DrawTextBox(image, "弾", {b + 272, 140, 18, 10}, s, Align::Right);
}

Image ResultPanel() {
    Image image(600, 300);
    DrawPanelBackground(image, {0, 0, 600, 300});
    Half(image, 0, "攻撃側");
    Half(image, 300, "防御側");
    image.FrameRect(0, 0, 600, 300, ui::kFrame);
    for (int y = 8; y < 258; ++y) image.Set(299, y, ui::kPanelLight);
    return image;
}

void AddCombatResultPanelPictures(Catalogue& catalogue) {
    catalogue.Bmp("panel_fig2.bmp", BmpDepth::Rgb24, ResultPanel);
}

const PictureFamily family("combat result panel", AddCombatResultPanelPictures);

}  // namespace
