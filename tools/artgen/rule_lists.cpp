// The rule preset list's background slot_rule.bmp: a title band, twenty sunken slot rows from (8, 36)
// with a rule-book tab at each row's left, and the buttons' band at y 448.
#include "catalogue.h"
#include "paint.h"

namespace {

Image RuleSlotList() {
    Image image(248, 480, ui::kPanelDark);
    DrawPanelBackground(image, {0, 0, 248, 480});
    FillGradient(image, {0, 0, 248, 30}, Rgb(70, 92, 70), Rgb(34, 48, 36));
    image.FrameRect(0, 0, 248, 480, ui::kFrame);
    DrawCaption(image, "ルール作成", {10, 6, 140, 16}, Align::Left, 13);
    const struct {
        const char* caption;
        int x;
    } headings[] = {{"ルール名", 16}, {"日付", 104}, {"時刻", 180}};
    for (const auto& heading : headings)
        DrawCaption(image, heading.caption, {heading.x, 23, 60, 12}, Align::Left, 10);
    DrawSunkenBox(image, {7, 35, 234, 402}, Rgb(22, 30, 24));
    for (int i = 0; i < 20; ++i) {
        const int y = 36 + 20 * i;
        FillGradient(image, {8, y, 232, 20}, Rgb(36, 50, 40), Rgb(26, 36, 30));
        image.FillRect(8, y + 3, 3, 14, Rgb(120, 170, 110));
        image.HLine(8, 239, y + 19, Rgb(50, 66, 54));
    }
    FillGradient(image, {2, 442, 244, 36}, Rgb(34, 48, 36), Rgb(22, 30, 24));
    return image;
}

void AddRuleListPictures(Catalogue& catalogue) {
    catalogue.Bmp("slot_rule.bmp", BmpDepth::Rgb24, RuleSlotList);
}

const PictureFamily family("rule lists", AddRuleListPictures);

}  // namespace
