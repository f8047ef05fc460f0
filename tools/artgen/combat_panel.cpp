// panel_fig1.bmp: the face of the attack confirmation, 600 x 400, two halves (attacker left, defender
// right) with the captions of the weapon rows and of the value block beside the places its values fill.
#include "catalogue.h"
#include "paint.h"

namespace {

void Half(Image& image, int b, const char* title) {
    DrawSunkenBox(image, {b + 6, 6, 288, 64});
    // The member box ends above the weapon captions, which stand over the figure columns (x + 236,
    // 256, 276, two digits each) clear of the weapon box and its row highlights from y 147.
    DrawSunkenBox(image, {b + 6, 70, 288, 54});
    DrawSunkenBox(image, {b + 6, 142, 288, 116});
    DrawSunkenBox(image, {b + 6, 266, 288, 96});
    TextStyle s;
    s.px = 10;
    s.colour = ui::kTextDim;
    DrawTextBox(image, title, {b + 230, 8, 60, 12}, s, Align::Right);
    DrawTextBox(image, "命中", {b + 232, 127, 20, 12}, s, Align::Centre);
    DrawTextBox(image, "威力", {b + 252, 127, 20, 12}, s, Align::Centre);
    DrawTextBox(image, "弾", {b + 272, 127, 20, 12}, s, Align::Centre);
    const int x0 = b + 8;
    DrawCaption(image, "威力", {x0, 276, 42, 12}, Align::Left, 11);
    DrawCaption(image, "回数", {b + 100, 276, 42, 12}, Align::Left, 11);
    DrawCaption(image, "夜間", {b + 170, 276, 40, 12}, Align::Left, 11);
    DrawCaption(image, "命中", {x0, 310, 42, 12}, Align::Left, 11);
    DrawCaption(image, "回避", {x0, 344, 42, 12}, Align::Left, 11);
    s.px = 9;
    const char* top[] = {"基本", "ECM", "援護", "熟練"};
    const char* bottom[] = {"基本", "地形", "包囲", "階級"};
    for (int i = 0; i < 4; ++i) {
        DrawTextBox(image, top[i], {b + 100 + 48 * i, 298, 40, 10}, s, Align::Left);
        DrawTextBox(image, bottom[i], {b + 100 + 48 * i, 332, 40, 10}, s, Align::Left);
    }
}

Image AttackPanel() {
    Image image(600, 400);
    DrawPanelBackground(image, {0, 0, 600, 400});
    Half(image, 0, "攻撃側");
    Half(image, 300, "防御側");
    image.FrameRect(0, 0, 600, 400, ui::kFrame);
    for (int y = 8; y < 362; ++y) image.Set(299, y, ui::kPanelLight);
    return image;
}

void AddCombatPanelPictures(Catalogue& catalogue) {
    catalogue.Bmp("panel_fig1.bmp", BmpDepth::Rgb24, AttackPanel);
}

const PictureFamily family("combat panel", AddCombatPanelPictures);

}  // namespace
