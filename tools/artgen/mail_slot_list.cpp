// The mail slot dialog's background slot_mail.bmp: a title band with the column headings, twenty sunken
// slot rows from (8, 36), and the buttons' band at y 448.
#include "catalogue.h"
#include "paint.h"

namespace {

// Paints the dialog background from back to front, so later calls cover earlier ones, and
// registers the painter under its file name. The static object at the end enters the family in the
// shared list before the catalogue is filled.
Image MailSlotList() {
    Image image(672, 480, ui::kPanelDark);
    DrawPanelBackground(image, {0, 0, 672, 480});
    FillGradient(image, {0, 0, 672, 30}, Rgb(64, 80, 104), Rgb(30, 40, 56));
    // Comes after the title band, whose fill starts at (0, 0) and would cover the top border.
    image.FrameRect(0, 0, 672, 480, ui::kFrame);
    DrawCaption(image, "メール対戦", {10, 4, 160, 16}, Align::Left, 13);
    const struct {
        const char* caption;
        int x;
    } headings[] = {{"対戦名", 16}, {"マップ名", 100}, {"日付", 356}, {"時刻", 428},
                    {"ターン", 488}, {"担当国", 544}, {"状態", 608}};
    for (const auto& heading : headings)
        DrawCaption(image, heading.caption, {heading.x, 21, 64, 12}, Align::Left, 10);
    DrawSunkenBox(image, {7, 35, 658, 402}, Rgb(20, 26, 36));
    for (int i = 0; i < 20; ++i) {
        // The last row covers y 416..435, just inside the box, which ends at 436.
        const int y = 36 + 20 * i;
        FillGradient(image, {8, y, 656, 20}, Rgb(34, 44, 60), Rgb(24, 32, 44));
        image.FillRect(8, y + 3, 3, 14, Rgb(110, 150, 200));
        image.HLine(8, 663, y + 19, Rgb(48, 60, 78));
    }
    FillGradient(image, {2, 442, 668, 36}, Rgb(30, 40, 56), Rgb(20, 26, 36));
    return image;
}

void AddMailSlotListPictures(Catalogue& catalogue) {
    catalogue.Bmp("slot_mail.bmp", BmpDepth::Rgb24, MailSlotList);
}

const PictureFamily family("mail slot list", AddMailSlotListPictures);

}  // namespace
