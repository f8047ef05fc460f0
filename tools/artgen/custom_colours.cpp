// The custom colour dialog's picture of an area colour, ecmcc.bmp: a 48 x 48 blue palette picture of an
// area ring round a radar dish on the transparent key, recoloured by the dialog with each area's hue.
#include "catalogue.h"
#include "paint.h"
#include "raster.h"

namespace {

Image AreaColourPicture() {
    Image image(48, 48);
    FillPath(image, Ellipse(24, 24, 22, 22), Blue(0.55));
    FillPath(image, Ellipse(24, 24, 18, 18), Blue(1.2));
    for (int b = 0; b < 48; ++b)
        for (int a = 0; a < 48; ++a)
            if ((a + b) % 6 == 0 && (a - 24) * (a - 24) + (b - 24) * (b - 24) < 17 * 17) image.Set(a, b, Blue(0.85));
    // The dish: a bowl on a mast.
    FillPath(image, Ellipse(24, 20, 9, 5), Blue(0.35));
    FillPath(image, Ellipse(24, 19, 7, 3), Blue(0.9));
    FillPath(image, Rectangle(22.5, 23, 3, 12), Blue(0.4));
    FillPath(image, Rectangle(17, 34, 14, 3), Blue(0.4));
    return image;
}

void AddCustomColourPictures(Catalogue& catalogue) {
    catalogue.Bmp("ecmcc.bmp", BmpDepth::Palette8, AreaColourPicture);
}

const PictureFamily family("custom colours", AddCustomColourPictures);

}  // namespace
