// The slot list dialogs' backgrounds: slot_think.bmp, the composition preset list with its twenty slot
// rows and the band of its two buttons.
#include "catalogue.h"
#include "paint.h"

namespace {

// 248 x 480: a title band, twenty 232 x 20 slot rows from (8, 36), and the buttons' band at y 448.
Image CompositionSlotList() {
    Image image(248, 480, ui::kPanel);
    DrawPanelBackground(image, {0, 0, 248, 480});
    image.FrameRect(0, 0, 248, 480, ui::kFrame);
    FillGradient(image, {2, 2, 244, 28}, ui::kPanelLight, ui::kPanelDark);
    DrawCaption(image, "構成比率", {10, 8, 120, 16}, Align::Left, 13);
    DrawCaption(image, "名前", {16, 24, 60, 12}, Align::Left, 10);
    DrawCaption(image, "日付", {104, 24, 60, 12}, Align::Left, 10);
    DrawCaption(image, "時刻", {180, 24, 50, 12}, Align::Left, 10);
    for (int i = 0; i < 20; ++i) {
        const int y = 36 + 20 * i;
        image.FillRect(8, y, 232, 20, i % 2 ? ui::kPanelDark : Rgb(30, 38, 54));
        image.HLine(8, 239, y + 19, ui::kPanel);
        image.VLine(92, y + 2, y + 17, ui::kPanel);
        image.VLine(166, y + 2, y + 17, ui::kPanel);
    }
    image.FrameRect(7, 35, 234, 402, ui::kFrame);
    return image;
}

void AddSlotListPictures(Catalogue& catalogue) {
    catalogue.Bmp("slot_think.bmp", BmpDepth::Rgb24, CompositionSlotList);
}

const PictureFamily family("slot lists", AddSlotListPictures);

}  // namespace
