// regist_bg.bmp and regist_bg2.bmp: the my-unit roster dialog's backgrounds for registration (744 x 544)
// and confirmation (472 x 572): the captions beside the controls, the lists' wells and the summary panel
// whose numbers the dialog writes over its clean area.
#include "catalogue.h"
#include "paint.h"

namespace {

const char* const kColumns[] = {"部隊数", "超高空", "高空", "低空", "地上", "海上", "海中"};

// The summary: column captions above the panel, the panel itself (its clean area is restored before the
// numbers are drawn), and the value row's caption.
void DrawSummary(Image& image, int panelX, int panelY, int firstColumnX) {
    for (int k = 0; k < 7; ++k) {
        const int x = firstColumnX + 56 * k;
        DrawCaption(image, kColumns[k], {x - 26, panelY - 14, 52, 12}, Align::Centre, 11);
    }
    DrawSunkenBox(image, {panelX, panelY, 392, 46});
    DrawCaption(image, "価値", {panelX + 4, panelY + 29, 40, 12}, Align::Left, 11);
}

Image RegistrationBackground() {
    Image image(744, 544, ui::kPanelDark);
    DrawPanelBackground(image, {0, 0, 744, 544});
    DrawCaption(image, "帰還国", {12, 9, 96, 14}, Align::Left, 12);
    DrawCaption(image, "兵器タイプ", {12, 34, 78, 14}, Align::Left, 12);
    DrawSummary(image, 344, 37, 378);
    DrawCaption(image, "帰還部隊", {12, 98, 160, 14}, Align::Left, 12);
    DrawCaption(image, "マイ部隊", {372, 98, 160, 14}, Align::Left, 12);
    DrawSunkenBox(image, {12, 136, 308, 360});
    DrawSunkenBox(image, {372, 136, 308, 360});
    DrawCaption(image, "→", {330, 304, 32, 16}, Align::Centre, 14);
    return image;
}

Image ConfirmationBackground() {
    Image image(472, 572, ui::kPanelDark);
    DrawPanelBackground(image, {0, 0, 472, 572});
    DrawCaption(image, "兵器タイプ", {196, 14, 80, 14}, Align::Left, 12);
    DrawSummary(image, 68, 57, 102);
    DrawCaption(image, "マイ部隊", {12, 162, 160, 14}, Align::Left, 12);
    DrawSunkenBox(image, {12, 200, 308, 360});
    return image;
}

void AddRegistPictures(Catalogue& catalogue) {
    catalogue.Bmp("regist_bg.bmp", BmpDepth::Rgb24, RegistrationBackground);
    catalogue.Bmp("regist_bg2.bmp", BmpDepth::Rgb24, ConfirmationBackground);
}

const PictureFamily family("my-unit roster dialog", AddRegistPictures);

}  // namespace
