// merge.bmp: the merge and split dialog's background: the two troops' places side by side, their member
// rows, and the rank bar, fuel and fatigue boxes of each.
#include "catalogue.h"
#include "paint.h"

namespace {

Image MergeBackground() {
    Image image(438, 127, ui::kPanelDark);
    DrawPanelBackground(image, {0, 0, 438, 127});
    for (const int x0 : {72, 286}) {
        DrawSunkenBox(image, {x0 + 23, 8, 83, 13});                  // rank progress, ten cells from x0 + 25
        DrawSunkenBox(image, {x0 - 1, 26, 24, 14});                  // fuel
        DrawCaption(image, "燃料", {x0 + 25, 27, 30, 12}, Align::Left, 11);
        DrawSunkenBox(image, {x0 + 56, 26, 24, 14});                 // fatigue
        DrawCaption(image, "疲労", {x0 + 82, 27, 30, 12}, Align::Left, 11);
    }
    DrawSunkenBox(image, {6, 70, 164, 20});     // A's members from the left
    DrawSunkenBox(image, {268, 70, 164, 20});   // B's members ending at the right
    return image;
}

void AddMergePictures(Catalogue& catalogue) {
    catalogue.Bmp("merge.bmp", BmpDepth::Rgb24, MergeBackground);
}

const PictureFamily family("merge dialog", AddMergePictures);

}  // namespace
