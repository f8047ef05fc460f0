// The weapon pictures of the detail windows: unit\0101.bmp .. unit\0164.bmp, picture 101 + t for weapon
// type t, the map's sketch of that type drawn large on the key. The windows centre a picture in their
// 360 x 160 box and key it out, so the sketch keeps hard edges.
#include <cstdio>

#include "catalogue.h"
#include "pen.h"
#include "units.h"

namespace {

constexpr int kSide = 160;

Image WeaponDetailPicture(int mark) {
    Image picture(kSide, kSide);
    DrawUnitSketch(Pen(picture, kSide, 0, 0, Edge::Hard), mark);
    return picture;
}

void AddWeaponDetailPictures(Catalogue& catalogue) {
    for (int mark = 0; mark < kMarkCount; ++mark) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d.bmp", 101 + mark);
        catalogue.Add("unit", name, BmpDepth::Palette8, [mark] { return WeaponDetailPicture(mark); });
    }
}

const PictureFamily family("weapon detail pictures", AddWeaponDetailPictures);

}  // namespace
