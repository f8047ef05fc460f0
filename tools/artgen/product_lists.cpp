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

namespace {

// The production-type editor's background edit_bg.bmp: the name and filter rows, the summary panel at
// (388, 38)..(772, 74), the two list wells from y 140 and the buttons' band at y 500.
Image ProductEditor() {
    Image image(784, 544, ui::kPanelDark);
    DrawPanelBackground(image, {0, 0, 784, 544});
    image.FrameRect(0, 0, 784, 544, ui::kFrame);
    DrawCaption(image, "生産タイプ名", {12, 16, 96, 14}, Align::Left, 12);
    DrawSunkenBox(image, {111, 14, 114, 20}, Rgb(20, 20, 16));
    DrawCaption(image, "兵器タイプ", {12, 42, 96, 14}, Align::Left, 12);
    DrawSunkenBox(image, {387, 37, 386, 38}, Rgb(30, 28, 22));
    const char* columns[] = {"合計", "超高", "高空", "低空", "地上", "海上", "海中"};
    for (int k = 0; k < 7; ++k)
        DrawCaption(image, columns[k], {392 + 56 * k, 51, 52, 10}, Align::Left, 9);
    for (int x : {8, 438}) {
        const int width = x == 8 ? 392 : 318 + 18;
        DrawSunkenBox(image, {x - 1, 139, width + 2, 362}, Rgb(24, 24, 20));
        for (int i = 0; i < 20; ++i)
            FillGradient(image, {x, 140 + 18 * i, width, 18}, Rgb(44, 42, 32), Rgb(32, 30, 24));
    }
    FillGradient(image, {2, 502, 780, 40}, Rgb(44, 40, 30), Rgb(28, 26, 20));
    return image;
}

void AddProductEditorPictures(Catalogue& catalogue) {
    catalogue.Bmp("edit_bg.bmp", BmpDepth::Rgb24, ProductEditor);
}

const PictureFamily editorFamily("production-type editor", AddProductEditorPictures);

}  // namespace
