// Pictures of the announcements and notices: the event strip, the four building-change announcements
// (one 224 x 168 row per building terrain, and the field structure rows), and the end-of-country notice.
#include <string>

#include "catalogue.h"
#include "paint.h"

namespace {

constexpr int kRowWidth = 224, kRowHeight = 168, kRows = 20;
// Names of the building terrains 31..51, one picture row each; rows 18 and 19 are the field structures.
const char* const kRowNames[kRows] = {"首都", "大都市", "都市", "町", "空港", "空軍基地", "ヘリポート",
                                      "港", "海軍基地", "工場", "陸軍基地", "橋", "油田", "発電所",
                                      "ミサイル基地", "兵器工場", "ダム", "トンネル", "仮設橋", "トーチカ"};

void Title(Image& image, const std::string& text, Box box, Rgb colour, double px) {
    TextStyle t;
    t.px = px;
    t.bold = true;
    t.colour = colour;
    t.halo = true;
    DrawTextBox(image, text, box, t, Align::Centre);
}

// A plain building outline in the middle of the row, so that the rows tell apart at a glance.
void BuildingSketch(Image& image, int top, int row, Rgb tint) {
    const int baseY = top + 118, width = 40 + (row % 5) * 12, height = 30 + (row % 4) * 10;
    const int x = (kRowWidth - width) / 2;
    image.FillRect(x, baseY - height, width, height, Shade(tint, 0.8));
    image.FrameRect(x, baseY - height, width, height, Shade(tint, 1.3));
    for (int w = x + 6; w + 6 < x + width; w += 12) image.FillRect(w, baseY - height + 8, 6, 8, Rgb(250, 230, 150));
    image.HLine(8, kRowWidth - 9, baseY, ui::kFrame);
}

Image Announcement(const char* title, Rgb tint) {
    Image image(kRowWidth, kRowHeight * kRows, ui::kPanelDark);
    for (int row = 0; row < kRows; ++row) {
        const int top = row * kRowHeight;
        FillGradient(image, {0, top, kRowWidth, kRowHeight}, Shade(tint, 0.45), Rgb(16, 20, 28));
        image.FrameRect(0, top, kRowWidth, kRowHeight, ui::kFrame);
        Title(image, title, {8, top + 6, kRowWidth - 16, 22}, ui::kAccent, 16);
        Title(image, kRowNames[row], {8, top + 30, kRowWidth - 16, 18}, ui::kText, 13);
        BuildingSketch(image, top, row, tint);
        DrawCaption(image, "耐久度", {12, top + 149, 70, 14});
        DrawSunkenBox(image, {88, top + 151, 128, 10}, Rgb(8, 10, 14));
    }
    return image;
}

// end_s.bmp: five 336 x 268 pictures (kinds 0..3, then one for 4..7); the name and the sentence are
// written by the program under the headline.
Image EndOfCountry() {
    const char* const headlines[5] = {"首都陥落", "全滅", "勝利", "降伏", "戦況報告"};
    const Rgb tints[5] = {{150, 40, 40}, {110, 60, 60}, {60, 110, 160}, {120, 120, 120}, {90, 90, 60}};
    Image image(336, 268 * 5, ui::kPanelDark);
    for (int k = 0; k < 5; ++k) {
        const int top = 268 * k;
        FillGradient(image, {0, top, 336, 268}, Shade(tints[k], 0.9), Rgb(12, 14, 20));
        image.FrameRect(0, top, 336, 268, ui::kFrame);
        image.FrameRect(2, top + 2, 332, 264, Shade(tints[k], 1.4));
        Title(image, headlines[k], {16, top + 60, 304, 60}, ui::kAccent, 40);
        DrawSunkenBox(image, {8, top + 212, 320, 50}, Rgb(10, 12, 18));
    }
    return image;
}

// event_s.bmp: the event notice's strip, with the icon frame at (12, 12).
Image EventStrip() {
    Image image(284, 56, ui::kPanelDark);
    FillGradient(image, {0, 0, 284, 56}, Rgb(40, 52, 74), Rgb(18, 22, 32));
    image.FrameRect(0, 0, 284, 56, ui::kFrame);
    image.FrameRect(11, 11, 34, 34, ui::kPanelLight);
    return image;
}

void AddNoticePictures(Catalogue& catalogue) {
    catalogue.Bmp("occupation.bmp", BmpDepth::Rgb24, [] { return Announcement("占領", Rgb(60, 110, 170)); });
    catalogue.Bmp("destruction.bmp", BmpDepth::Rgb24, [] { return Announcement("破壊", Rgb(170, 60, 50)); });
    catalogue.Bmp("repair.bmp", BmpDepth::Rgb24, [] { return Announcement("修理", Rgb(60, 150, 90)); });
    catalogue.Bmp("reinforcement.bmp", BmpDepth::Rgb24, [] { return Announcement("補強", Rgb(160, 130, 50)); });
    catalogue.Bmp("end_s.bmp", BmpDepth::Rgb24, EndOfCountry);
    catalogue.Bmp("event_s.bmp", BmpDepth::Rgb24, EventStrip);
}

const PictureFamily family("notices", AddNoticePictures);

}  // namespace
