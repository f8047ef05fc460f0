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
    const struct {
        int left, right;
        const char* caption;
    } heads[] = {{16, 208, "武装"},  {222, 246, "火力"}, {258, 282, "射程"}, {292, 312, "超"}, {312, 332, "高"},
                 {332, 352, "低"},   {352, 372, "硬"},   {372, 392, "軟"},   {392, 412, "海"}, {412, 432, "潜"},
                 {432, 452, "弾"},   {452, 472, "巡"},   {484, 516, "使用"}, {522, 558, "攻撃"}, {562, 588, "移後"},
                 {590, 614, "ﾒｶﾞ"}, {618, 642, "爆撃"}, {646, 670, "弾頭"}, {676, 708, "補給"}};
    for (const auto& head : heads)
        DrawCaption(image, head.caption, {head.left, 430, head.right - head.left, 12}, head.left == 16 ? Align::Left : Align::Centre, 11);
    return image;
}

void AddArmChangePictures(Catalogue& catalogue) {
    catalogue.Bmp("change_bg.bmp", BmpDepth::Rgb24, ArmChangeBackground);
}

const PictureFamily family("armament choice", AddArmChangePictures);

}  // namespace
