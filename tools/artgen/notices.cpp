// The event notice's strip. (The announcements and the end-of-country notice are drawn in screens.cpp,
// with the building pictures of the map.)
#include <string>

#include "catalogue.h"
#include "paint.h"

namespace {

// event_s.bmp: the event notice's strip, with the icon frame at (12, 12).
Image EventStrip() {
    Image image(284, 56, ui::kPanelDark);
    FillGradient(image, {0, 0, 284, 56}, Rgb(40, 52, 74), Rgb(18, 22, 32));
    image.FrameRect(0, 0, 284, 56, ui::kFrame);
    image.FrameRect(11, 11, 34, 34, ui::kPanelLight);
    return image;
}

void AddNoticePictures(Catalogue& catalogue) {
    catalogue.Bmp("event_s.bmp", BmpDepth::Rgb24, EventStrip);
}

const PictureFamily family("notices", AddNoticePictures);

}  // namespace
