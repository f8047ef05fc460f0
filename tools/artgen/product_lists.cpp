// The production-type list's background slot_type.bmp: a title band with the column headings, the
// sunken slot list from (8, 36) whose every row is the same strip, and the buttons' band at y 448.
#include "catalogue.h"
#include "paint.h"

namespace {

Image ProductSlotList() {
    Image image(500, 480, ui::kPanelDark);
    DrawPanelBackground(image, {0, 0, 500, 480});
    FillGradient(image, {0, 0, 500, 30}, Rgb(84, 76, 56), Rgb(44, 40, 30));
    image.FrameRect(0, 0, 500, 480, ui::kFrame);
    DrawCaption(image, "生産タイプ", {10, 6, 140, 16}, Align::Left, 13);
    const struct {
        const char* caption;
        int x;
    } headings[] = {{"名称", 16}, {"兵器", 125}, {"超高", 169}, {"高空", 209}, {"低空", 249},
                    {"地上", 289}, {"海上", 329}, {"海中", 369}, {"総額", 416}};
    for (const auto& heading : headings)
        DrawCaption(image, heading.caption, {heading.x, 23, 40, 12}, Align::Left, 10);
    DrawSunkenBox(image, {7, 35, 486, 402}, Rgb(30, 28, 22));
    // The list draws every row from the one strip at (8, 36)..(476, 56); the rest shows behind it.
    for (int i = 0; i < 20; ++i) {
        const int y = 36 + 20 * i;
        FillGradient(image, {8, y, 468, 20}, Rgb(52, 48, 36), Rgb(36, 33, 26));
        image.FillRect(8, y + 3, 3, 14, Rgb(190, 160, 90));
        image.HLine(8, 475, y + 19, Rgb(70, 64, 48));
    }
    FillGradient(image, {2, 442, 496, 36}, Rgb(44, 40, 30), Rgb(28, 26, 20));
    return image;
}

void AddProductListPictures(Catalogue& catalogue) {
    catalogue.Bmp("slot_type.bmp", BmpDepth::Rgb24, ProductSlotList);
}

const PictureFamily family("production-type lists", AddProductListPictures);

}  // namespace
