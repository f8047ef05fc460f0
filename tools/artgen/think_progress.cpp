// think.bmp: the AI progress window's sheet: three backgrounds (computer turn, replay, delegated turn),
// six frames of a turning radar with their light strips, a bar row per side, and the stop, resume and
// cancel-delegation faces, normal and pressed.
#include <cmath>

#include "catalogue.h"
#include "paint.h"

namespace {

constexpr int kWidth = 680, kHeight = 248;
constexpr int kBackW = 296, kBackH = 88;

void Background(Image& image, int x0, int y0, const char* title, Rgb accent) {
    image.FillRect(x0, y0, kBackW, kBackH, ui::kPanel);
    image.FrameRect(x0, y0, kBackW, kBackH, ui::kFrame);
    image.FrameRect(x0 + 1, y0 + 1, kBackW - 2, kBackH - 2, ui::kPanelLight);
    image.FillRect(x0 + 8, y0 + 12, 72, 68, ui::kPanelDark);
    DrawTextBox(image, title, {x0 + 90, y0 + 14, 136, 20}, {.px = 12, .colour = accent, .bold = true}, Align::Left);
    // The empty bar the percentage fills.
    image.FillRect(x0 + 80, y0 + 42, 200, 16, Rgb(16, 20, 28));
    image.FrameRect(x0 + 80, y0 + 42, 200, 16, ui::kPanelLight);
}

// Frame n of the radar: a sweep line turning by 60 degrees a frame over a dark scope.
void RadarFrame(Image& image, int n) {
    const int x0 = 200 + 80 * n, y0 = 88;
    image.FillRect(x0, y0, 72, 68, ui::kPanelDark);
    const double cx = x0 + 36, cy = y0 + 34, r = 28;
    for (int y = y0; y < y0 + 68; ++y)
        for (int x = x0; x < x0 + 72; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (std::fabs(d - r) < 0.8 || std::fabs(d - r / 2) < 0.6) image.Set(x, y, Rgb(40, 120, 70));
        }
    const double angle = n * 3.14159265358979 / 3;
    for (int t = 0; t < 28; ++t)
        image.Set(static_cast<int>(cx + t * std::cos(angle)), static_cast<int>(cy + t * std::sin(angle)), Rgb(120, 255, 150));
    // The strip beside the frame: a light that climbs with the sweep.
    image.FillRect(x0 + 72, y0, 8, 30, ui::kPanelDark);
    image.FillRect(x0 + 73, y0 + 30 - 5 * (n + 1), 6, 5 * (n + 1), Rgb(80, 200, 110));
}

// The filled bar of each side: its own colour, civilians last.
void BarRows(Image& image) {
    const Rgb colours[9] = {{60, 110, 230}, {220, 60, 60}, {60, 190, 80}, {230, 200, 60}, {170, 80, 210},
                            {60, 200, 210}, {240, 140, 50}, {200, 200, 200}, {140, 140, 140}};
    for (int side = 0; side < 9; ++side) {
        const int y = 88 + 16 * side;
        for (int row = 0; row < 16; ++row) image.HLine(0, 199, y + row, Shade(colours[side], 1.1 - 0.03 * row));
    }
}

void Faces(Image& image) {
    const struct {
        int x, y;
        const char* caption;
        Face face;
    } faces[] = {{200, 160, "停止", Face::Normal}, {248, 160, "再開", Face::Normal},
                 {200, 184, "停止", Face::Pushed}, {248, 184, "再開", Face::Pushed},
                 {200, 208, "委任解除", Face::Normal}, {248, 208, "委任解除", Face::Pushed}};
    for (const auto& f : faces) DrawTextButton(image, {f.x, f.y, 48, 24}, f.face, f.caption, {}, 11);
}

Image ThinkSheet() {
    Image image(kWidth, kHeight, ui::kPanelDark);
    Background(image, 0, 0, "思考中", ui::kAccent);
    Background(image, 296, 0, "再生中", ui::kCaption);
    Background(image, 296, 160, "委任中", Rgb(120, 230, 150));
    for (int n = 0; n < 6; ++n) RadarFrame(image, n);
    BarRows(image);
    Faces(image);
    return image;
}

void AddThinkPictures(Catalogue& catalogue) { catalogue.Bmp("think.bmp", BmpDepth::Rgb24, ThinkSheet); }

const PictureFamily family("think progress", AddThinkPictures);

}  // namespace
