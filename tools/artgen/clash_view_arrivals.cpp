// The combat animation's pictures of shots seen as they arrive at the struck side: the air missile of
// effect type 7 (wp12, also the cruise missile's) and the gun pod of type 9 (wp04) gain a 60 × 38 cell
// under their flight rows, and ef11, the sinking weapon of the submarine's incoming sequence, gains the
// four 28 × 28 frames of the small blasts type 62 bursts above water beside its own frames.
#include <algorithm>
#include <cmath>

#include "catalogue.h"
#include "clash_view_sprites.h"
#include "paint.h"
#include "raster.h"

namespace {

const Rgb kFlame(250, 160, 50), kCore(255, 240, 160), kSmoke(150, 140, 130);

// Where the readers cut: the flight rows end at 96; the blasts stand right of the 40-wide frames.
constexpr int kArrivingRow = 96, kArrivingW = 60, kArrivingH = 38;
constexpr int kBlastColumn = 40, kBlast = 28, kBlastFrames = 4;

// A missile seen close, nose to the left, filling a 60 × 38 box at (x, y): body, fins and exhaust.
void CloseMissile(Image& image, double x, double y, Rgb body, bool pod) {
    const double cy = y + kArrivingH / 2.0, bodyH = pod ? 16 : 12, bodyEnd = x + 46;
    FillPath(image, Ellipse(bodyEnd + 5, cy, 8, bodyH * 0.45), kFlame, Edge::Hard);
    FillPath(image, Ellipse(bodyEnd + 3, cy, 4, bodyH * 0.25), kCore, Edge::Hard);
    if (pod) {
        FillPath(image, RoundedRect(x + 2, cy - bodyH / 2, bodyEnd - x - 2, bodyH, bodyH / 2), body, Edge::Hard);
        FillPath(image, Rectangle(x + 10, cy - bodyH / 2 - 3, 26, 3), Shade(body, 0.7), Edge::Hard);
        for (int i = 0; i < 3; ++i)
            FillPath(image, Ellipse(x + 7, cy - 4 + 4 * i, 1.5, 1.5), Rgb(30, 30, 30), Edge::Hard);
        return;
    }
    FillPath(image, {{{x + 1, cy}, {x + 12, cy - bodyH / 2}, {bodyEnd, cy - bodyH / 2}, {bodyEnd, cy + bodyH / 2},
                      {x + 12, cy + bodyH / 2}}},
             body, Edge::Hard);
    // The tail fins stand out above and below; the canards near the nose are small.
    FillPath(image, {{{bodyEnd - 14, cy - bodyH / 2}, {bodyEnd, y + 1}, {bodyEnd, cy - bodyH / 2}}}, Shade(body, 0.7), Edge::Hard);
    FillPath(image, {{{bodyEnd - 14, cy + bodyH / 2}, {bodyEnd, y + kArrivingH - 1}, {bodyEnd, cy + bodyH / 2}}}, Shade(body, 0.7),
             Edge::Hard);
    FillPath(image, {{{x + 16, cy - bodyH / 2}, {x + 22, cy - bodyH / 2 - 6}, {x + 24, cy - bodyH / 2}}}, Shade(body, 0.8), Edge::Hard);
    FillPath(image, {{{x + 16, cy + bodyH / 2}, {x + 22, cy + bodyH / 2 + 6}, {x + 24, cy + bodyH / 2}}}, Shade(body, 0.8), Edge::Hard);
    image.HLine(static_cast<int>(x + 12), static_cast<int>(bodyEnd - 1), static_cast<int>(cy - bodyH / 2 + 1), Shade(body, 1.3));
}

// The flight rows, then the missile seen close in the cell below them.
Image WithArriving(Rgb body, bool pod) {
    const Image rows = ClashMissileRows(body);
    Image image(rows.Width(), kArrivingRow + kArrivingH);
    for (int y = 0; y < rows.Height(); ++y)
        for (int x = 0; x < rows.Width(); ++x) image.Set(x, y, rows.Get(x, y));
    CloseMissile(image, 0, kArrivingRow, body, pod);
    return image;
}

// The sinking weapon's eight frames, and beside them a small blast that bursts, flares and leaves smoke.
Image SinkingWeaponAndBlasts() {
    const Image weapon = ClashSinkingWeapon();
    Image image(kBlastColumn + kBlast, weapon.Height());
    for (int y = 0; y < weapon.Height(); ++y)
        for (int x = 0; x < std::min(weapon.Width(), kBlastColumn); ++x) image.Set(x, y, weapon.Get(x, y));
    static const double radius[kBlastFrames] = {6, 12, 13, 10};
    for (int k = 0; k < kBlastFrames; ++k) {
        const double cx = kBlastColumn + kBlast / 2.0, cy = kBlast * k + kBlast / 2.0, r = radius[k];
        Contour star;
        for (int i = 0; i < 12; ++i) {
            const double a = i * 3.14159265358979323846 / 6, ri = i % 2 ? r : r * 0.6;
            star.push_back({cx + ri * std::cos(a), cy + ri * std::sin(a)});
        }
        FillPath(image, {star}, k < 3 ? kFlame : kSmoke, Edge::Hard);
        if (k < 3) FillPath(image, Ellipse(cx, cy, r * 0.4, r * 0.4), kCore, Edge::Hard);
    }
    return image;
}

void AddArrivingShots(Catalogue& c) {
    c.Raw("cv", "wp12.dat", [] { return ClashSprite(WithArriving(Rgb(200, 200, 210), false)); });
    c.Raw("cv", "wp04.dat", [] { return ClashSprite(WithArriving(Rgb(70, 74, 80), true)); });
    c.Raw("cv", "ef11.dat", [] { return ClashSprite(SinkingWeaponAndBlasts()); });
}

const PictureFamily family("clash_view_arrivals", AddArrivingShots);

}  // namespace
