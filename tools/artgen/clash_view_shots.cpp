// The combat animation's shots and effects in cv\: every picture the weapon and effect name tables
// name, laid out in the cells the fire and impact renderers cut from them (missiles by size and
// flicker row, falling bombs, flashes and splashes of eight frames stacked downward, trails), and the
// troop pictures of the families beyond the first four (helicopters, bomber groups, cruise missiles,
// guns and launchers that aim upward on their sheet's second row).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "catalogue.h"
#include "clash_view_sprites.h"
#include "paint.h"
#include "raster.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const Rgb kWhite(240, 240, 236), kSteel(150, 156, 164), kDark(70, 74, 80), kFlame(250, 160, 50), kCore(255, 240, 160);

// A missile pointing left (toward the opponent) in the box, with fins and, when flame > 0, its exhaust.
void Missile(Image& image, double x, double y, double w, double h, Rgb body, double flame) {
    const double bodyW = w * 0.72, cy = y + h / 2;
    FillPath(image, {{{x, cy}, {x + h * 0.5, y + h * 0.3}, {x + bodyW, y + h * 0.3}, {x + bodyW, y + h * 0.7}, {x + h * 0.5, y + h * 0.7}}},
             body, Edge::Hard);
    FillPath(image, {{{x + bodyW - h * 0.6, y + h * 0.3}, {x + bodyW, y}, {x + bodyW, y + h * 0.3}}}, Shade(body, 0.7), Edge::Hard);
    FillPath(image, {{{x + bodyW - h * 0.6, y + h * 0.7}, {x + bodyW, y + h}, {x + bodyW, y + h * 0.7}}}, Shade(body, 0.7), Edge::Hard);
    if (flame > 0) {
        const double fl = (w - bodyW) * flame;
        FillPath(image, Ellipse(x + bodyW + fl / 2, cy, fl / 2, h * 0.22), kFlame, Edge::Hard);
        FillPath(image, Ellipse(x + bodyW + fl / 4, cy, fl / 4, h * 0.12), kCore, Edge::Hard);
    }
}

// Air missiles and gun pods: columns of 60 for the sizes (100, 85, 70, 55 percent), rows of 16, the
// last rows two flicker frames of the flame.
Image MissileRows(Rgb body) {
    Image image(240, 96);
    static const double scales[4] = {1.0, 0.85, 0.7, 0.55};
    for (int s = 0; s < 4; ++s)
        for (int row = 0; row < 6; ++row) {
            const double w = 60 * scales[s], h = std::max(6.0, 14 * scales[s]);
            Missile(image, 60 * s + 1, 16 * row + (16 - h) / 2, w - 2, h, body, row % 2 ? 0.6 : 1.0);
        }
    return image;
}

// Heavy missiles: the rows of the flight above, then five falling frames of 60 × 56 turning level.
Image HeavyMissile(Rgb body) {
    Image image(240, 376);
    const Image rows = MissileRows(body);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 240; ++x) image.Set(x, y, rows.Get(x, y));
    for (int k = 0; k < 5; ++k) {
        const double tilt = (4 - k) * 0.12, cx = 30, cy = 96 + 56 * k + 28;
        Path body_path = {{{cx - 26 * std::cos(tilt), cy - 26 * std::sin(tilt) - 4},
                           {cx + 26 * std::cos(tilt), cy + 26 * std::sin(tilt) - 4},
                           {cx + 26 * std::cos(tilt), cy + 26 * std::sin(tilt) + 4},
                           {cx - 26 * std::cos(tilt), cy - 26 * std::sin(tilt) + 4}}};
        FillPath(image, body_path, body, Edge::Hard);
    }
    return image;
}

// A bomb tumbling nose down over three frames of 60 × 44.
Image Bomb(Rgb body) {
    Image image(60, 132);
    for (int k = 0; k < 3; ++k) {
        const double cy = 44 * k + 22, a = 0.3 * k;
        FillPath(image, Ellipse(30, cy, 20 - 4 * a * 2, 8 + 4 * a), body, Edge::Hard);
        FillPath(image, Rectangle(48 - 8 * a, cy - 9, 6, 18), Shade(body, 0.7), Edge::Hard);
    }
    return image;
}

// Eight frames of a starburst of cw × ch that flares and dies away.
Image Flash(int cw, int ch) {
    Image image(cw, ch * 8);
    for (int k = 0; k < 8; ++k) {
        const double grow = k < 3 ? 0.5 + 0.25 * k : 1.0 - 0.12 * (k - 3), cx = cw / 2.0, cy = k * ch + ch / 2.0;
        Contour star;
        for (int i = 0; i < 16; ++i) {
            const double r = (i % 2 ? 0.45 : 0.2) * grow, a = i * kPi / 8;
            star.push_back({cx + cw * r * std::cos(a), cy + ch * r * std::sin(a)});
        }
        FillPath(image, {star}, k < 5 ? kFlame : Rgb(150, 140, 130), Edge::Hard);
        FillPath(image, Ellipse(cx, cy, cw * 0.14 * grow, ch * 0.14 * grow), k < 5 ? kCore : Rgb(120, 116, 110), Edge::Hard);
    }
    return image;
}

// Eight frames of water thrown up, cw × ch each, rising then falling back.
Image Splash(int cw, int ch) {
    Image image(cw, ch * 8);
    for (int k = 0; k < 8; ++k) {
        const double rise = k < 4 ? (k + 1) / 4.0 : (8 - k) / 4.0, base = (k + 1) * ch - 2.0;
        for (int i = 0; i < 5; ++i) {
            const double x = cw * (0.2 + 0.15 * i), h = ch * 0.9 * rise * (i % 2 ? 0.7 : 1.0);
            FillPath(image, Ellipse(x, base - h / 2, cw * 0.09, h / 2), i % 2 ? Rgb(200, 220, 235) : Rgb(235, 242, 248), Edge::Hard);
        }
    }
    return image;
}

// A cannon's flashes at two sizes side by side (64 × 50 and 54 × 42, eight frames each), and a shell.
Image CannonFlashes(bool shell) {
    Image image(118, 400);
    const Image big = Flash(64, 50), small = Flash(54, 42);
    for (int y = 0; y < big.Height(); ++y)
        for (int x = 0; x < 64; ++x) image.Set(x, y, big.Get(x, y));
    for (int y = 0; y < small.Height(); ++y)
        for (int x = 0; x < 54; ++x) image.Set(64 + x, y, small.Get(x, y));
    if (shell) image.FillRect(64, 340, 4, 4, Rgb(60, 60, 56));
    return image;
}

// A gun's muzzle flash, 12 × 12 at each size's column, two frames.
Image GunFlash() {
    Image image(48, 24);
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 2; ++k)
            FillPath(image, Ellipse(12 * s + 6, 12 * k + 6, k ? 3.5 : 5.5, k ? 5.5 : 3.5), k ? kCore : kFlame, Edge::Hard);
    return image;
}

// Launched missiles of w × h in rows, alternating the flame; rising ones point up and to the left.
Image Launched(int w, int h, int rows, Rgb body) {
    Image image(w, h * rows);
    for (int r = 0; r < rows; ++r) {
        const double cx = w / 2.0, cy = h * r + h / 2.0, len = std::min(w, h) * 0.42;
        const double dx = h >= w ? -0.6 : -1.0, dy = h >= w ? -0.8 : 0.0;
        Path body_path = {{{cx + dx * len, cy + dy * len}, {cx - dx * len + dy * 4, cy - dy * len - dx * 4},
                           {cx - dx * len - dy * 4, cy - dy * len + dx * 4}}};
        FillPath(image, body_path, body, Edge::Hard);
        FillPath(image, Ellipse(cx - dx * len * 1.2, cy - dy * len * 1.2, r % 2 ? 3 : 5, r % 2 ? 3 : 5), kFlame, Edge::Hard);
    }
    return image;
}

// A ship or launcher missile: its two flight frames in the first column, its launch flash beside them.
Image WithFlash(int w, int h, int fw, int fh, Rgb body) {
    Image image(w + fw, std::max(2 * h, 8 * fh));
    const Image missile = Launched(w, h, 2, body), flash = Flash(fw, fh);
    for (int y = 0; y < missile.Height(); ++y)
        for (int x = 0; x < w; ++x) image.Set(x, y, missile.Get(x, y));
    for (int y = 0; y < flash.Height(); ++y)
        for (int x = 0; x < fw; ++x) image.Set(w + x, y, flash.Get(x, y));
    return image;
}

// A torpedo of 40 × 16, two frames of its wake.
Image Torpedo(int frames) {
    Image image(40, 16 * frames);
    for (int k = 0; k < frames; ++k) {
        FillPath(image, RoundedRect(2, 16 * k + 5, 34, 6, 3), kDark, Edge::Hard);
        FillPath(image, Rectangle(35, 16 * k + 3 + k % 2, 3, 10 - 2 * (k % 2)), Shade(kDark, 0.8), Edge::Hard);
    }
    return image;
}

// A submarine's missile in two frames of 60 × 44, then its run under water as a torpedo at row 88.
Image SubmarineMissile() {
    Image image(60, 104);
    const Image missile = Launched(60, 44, 2, kSteel), torpedo = Torpedo(1);
    for (int y = 0; y < 88; ++y)
        for (int x = 0; x < 60; ++x) image.Set(x, y, missile.Get(x, y));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x) image.Set(x, 88 + y, torpedo.Get(x, y));
    return image;
}

// The weapon that comes down on a submarine: eight frames of 40 × 40, turning as it sinks.
Image SinkingWeapon() {
    Image image(40, 320);
    for (int k = 0; k < 8; ++k) {
        const double a = kPi / 2 * k / 7, cx = 20, cy = 40 * k + 20;
        FillPath(image, {{{cx - 16 * std::cos(a) - 4 * std::sin(a), cy - 16 * std::sin(a) + 4 * std::cos(a)},
                          {cx + 16 * std::cos(a) - 4 * std::sin(a), cy + 16 * std::sin(a) + 4 * std::cos(a)},
                          {cx + 16 * std::cos(a) + 4 * std::sin(a), cy + 16 * std::sin(a) - 4 * std::cos(a)},
                          {cx - 16 * std::cos(a) + 4 * std::sin(a), cy - 16 * std::sin(a) - 4 * std::cos(a)}}},
                 kDark, Edge::Hard);
    }
    return image;
}

// The burst under water (28 × 28, eight frames) over the torpedo of 40 × 16 at row 360.
Image BurstAndTorpedo() {
    Image image(40, 376);
    for (int k = 0; k < 8; ++k) {
        const double r = 4 + 9 * std::sin((k + 1) * kPi / 9);
        FillPath(image, Ellipse(14, 28 * k + 14, r, r), Rgb(210, 230, 240), Edge::Hard);
        FillPath(image, Ellipse(14, 28 * k + 14, r * 0.5, r * 0.5), Rgb(250, 250, 250), Edge::Hard);
    }
    const Image torpedo = Torpedo(1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x) image.Set(x, 360 + y, torpedo.Get(x, y));
    return image;
}

// Smoke left behind: a strip of puffs 800 wide (read from its right end), or one 16 wide going up.
Image SmokeStrip(int height, Rgb smoke) {
    Image image(800, height);
    for (int x = 0; x < 800; x += 10)
        FillPath(image, Ellipse(x + 5, height / 2.0, 6, height * (0.25 + 0.2 * x / 800.0)), Mix(smoke, kWhite, x / 800.0), Edge::Hard);
    return image;
}

Image VerticalSmoke() {
    Image image(16, 800);
    for (int y = 0; y < 800; y += 10) FillPath(image, Ellipse(8, y + 5, 3 + 4 * (800 - y) / 800.0, 6), Mix(kWhite, Rgb(190, 190, 186), y / 800.0), Edge::Hard);
    return image;
}

// The interception beam: two rows of a line 3 high across 480 pixels.
Image Beam() {
    Image image(480, 6);
    image.HLine(0, 479, 1, Rgb(255, 250, 200));
    image.HLine(0, 479, 0, Rgb(250, 120, 60));
    image.HLine(0, 479, 2, Rgb(250, 120, 60));
    image.HLine(0, 479, 4, Rgb(255, 255, 230));
    image.HLine(0, 479, 3, Rgb(255, 200, 120));
    image.HLine(0, 479, 5, Rgb(255, 200, 120));
    return image;
}

// The diving attack: an aircraft seen large, 404 × 149, nose down to the left.
Image Diver() {
    Image image(404, 149);
    FillPath(image, {{{10, 120}, {60, 96}, {390, 30}, {398, 44}, {90, 132}}}, Rgb(130, 138, 146), Edge::Hard);
    FillPath(image, {{{180, 80}, {300, 52}, {260, 140}, {220, 140}}}, Rgb(110, 118, 126), Edge::Hard);
    FillPath(image, {{{330, 40}, {380, 34}, {396, 4}, {370, 4}}}, Rgb(110, 118, 126), Edge::Hard);
    FillPath(image, Ellipse(96, 108, 24, 8), Rgb(60, 90, 130), Edge::Hard);
    return image;
}

// Sparks where a gun's rounds strike, two frames of 16 × 16.
Image Sparks(Rgb colour) {
    Image image(16, 32);
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 6; ++i) {
            const double a = i * kPi / 3 + k * 0.5;
            image.FillRect(8 + static_cast<int>(5 * std::cos(a)), 16 * k + 8 + static_cast<int>(5 * std::sin(a)), 2, 2, colour);
        }
    return image;
}

Image Shell() {
    Image image(8, 8);
    image.FillRect(2, 2, 4, 4, Rgb(60, 60, 56));
    return image;
}

// Troop pictures of the further families.
Image Helicopter() {
    Image image(160, 80);
    FillPath(image, Ellipse(60, 46, 34, 16), Rgb(96, 108, 80), Edge::Hard);
    FillPath(image, {{{90, 42}, {150, 38}, {152, 46}, {90, 52}}}, Rgb(86, 98, 72), Edge::Hard);
    FillPath(image, Rectangle(10, 24, 140, 3), Rgb(50, 50, 50), Edge::Hard);
    FillPath(image, Rectangle(58, 26, 4, 6), Rgb(50, 50, 50), Edge::Hard);
    FillPath(image, Rectangle(40, 64, 50, 3), Rgb(50, 50, 50), Edge::Hard);
    FillPath(image, Ellipse(40, 42, 10, 7), Rgb(60, 90, 130), Edge::Hard);
    return image;
}

// Three bombers flying together, one picture of 320 × 120.
Image BomberGroup() {
    Image image(320, 120);
    const double rows[3][2] = {{20, 30}, {120, 64}, {200, 20}};
    for (const auto& at : rows) {
        const double x = at[0], y = at[1];
        FillPath(image, {{{x, y + 18}, {x + 20, y + 12}, {x + 110, y + 12}, {x + 116, y + 20}, {x + 20, y + 24}}}, Rgb(120, 126, 132), Edge::Hard);
        FillPath(image, {{{x + 50, y + 18}, {x + 80, y + 18}, {x + 96, y + 36}, {x + 84, y + 36}}}, Rgb(100, 106, 112), Edge::Hard);
        FillPath(image, {{{x + 96, y + 14}, {x + 110, y + 14}, {x + 114, y}, {x + 106, y}}}, Rgb(100, 106, 112), Edge::Hard);
    }
    return image;
}

Image CruiseMissile() {
    Image image(18, 18);
    FillPath(image, {{{1, 16}, {13, 4}, {16, 2}, {14, 6}, {3, 17}}}, kSteel, Edge::Hard);
    FillPath(image, Ellipse(15, 3, 2, 2), kFlame, Edge::Hard);
    return image;
}

// A sheet whose second row shows the troop aiming upward: cells cw × ch and the smaller ones beside.
Image TwoRowSheet(int cw, int ch, int sw, int sh, bool longBody, Rgb colour) {
    Image image(cw + sw, 2 * ch);
    auto draw = [&](int ox, int oy, int w, int h, bool up) {
        const double s = w / static_cast<double>(cw);
        FillPath(image, RoundedRect(ox + w * 0.08, oy + h * 0.62, w * 0.84, h * 0.26, 6 * s), Rgb(44, 48, 40), Edge::Hard);
        for (int i = 0; i < (longBody ? 6 : 4); ++i)
            FillPath(image, Ellipse(ox + w * (0.16 + i * (longBody ? 0.13 : 0.22)), oy + h * 0.76, 6 * s, 6 * s), Rgb(90, 92, 84), Edge::Hard);
        FillPath(image, Rectangle(ox + w * 0.2, oy + h * 0.42, w * 0.6, h * 0.2), colour, Edge::Hard);
        const double px = ox + w * 0.45, py = oy + h * 0.42;
        if (up)
            FillPath(image, {{{px, py}, {px - w * 0.28, py - h * 0.36}, {px - w * 0.24, py - h * 0.4}, {px + 6 * s, py - 2}}}, Shade(colour, 0.8), Edge::Hard);
        else
            FillPath(image, Rectangle(ox + w * 0.04, py + 2 * s, w * 0.42, 5 * s), Shade(colour, 0.8), Edge::Hard);
    };
    draw(0, 0, cw, ch, false);
    draw(cw, 0, sw, sh, false);
    draw(0, ch, cw, ch, true);
    draw(cw, sh, sw, sh, true);
    return image;
}

Image MissileTruck() {
    Image image(220, 80);
    FillPath(image, RoundedRect(10, 46, 200, 18, 6), Rgb(80, 92, 64), Edge::Hard);
    for (int i = 0; i < 5; ++i) FillPath(image, Ellipse(30 + i * 40, 66, 9, 9), Rgb(40, 40, 40), Edge::Hard);
    FillPath(image, Rectangle(170, 26, 36, 22), Rgb(92, 104, 76), Edge::Hard);
    FillPath(image, {{{20, 44}, {150, 30}, {152, 38}, {22, 50}}}, Rgb(120, 130, 110), Edge::Hard);
    return image;
}

void Sprite(Catalogue& c, const std::string& name, Image (*draw)()) {
    c.Raw("cv", name, [draw] { return ClashSprite(draw()); });
}

void AddClashViewShots(Catalogue& c) {
    auto add = [&c](const std::string& name, std::function<Image()> draw) {
        c.Raw("cv", name + ".dat", [draw] { return ClashSprite(draw()); });
    };
    // The weapon table: air missiles, heavy missiles, gun pods and bombs (wp12 and wp04, which also
    // arrive seen close, are clash_view_arrivals.cpp's).
    add("wp01", [] { return MissileRows(kWhite); });
    add("wp02", [] { return MissileRows(Rgb(220, 224, 200)); });
    add("wp03", [] { return MissileRows(kSteel); });
    add("wp07", [] { return HeavyMissile(kSteel); });
    add("wp25", [] { return HeavyMissile(Rgb(190, 196, 200)); });
    add("wp05", [] { return Bomb(kDark); });
    add("wp06", [] { return Bomb(Rgb(90, 100, 80)); });
    // Guns and cannon.
    add("wp22", GunFlash);
    add("wp28", GunFlash);
    add("wp29", [] { return CannonFlashes(false); });
    add("wp23", [] { return CannonFlashes(true); });
    add("wp24", [] { return CannonFlashes(false); });
    // Launched missiles: diagonal and vertical launches, ship missiles with their flashes.
    add("wp27", [] { return Launched(80, 40, 2, kSteel); });
    for (const char* name : {"wp08", "wp09", "wp10", "wp11", "wp33"})
        add(name, [] { return Launched(80, 80, 2, kWhite); });
    add("wp32", [] { return Launched(80, 80, 6, kWhite); });
    add("wp30", [] { return Launched(80, 80, 6, kSteel); });
    add("wp31", [] { return Launched(80, 80, 6, Rgb(200, 200, 190)); });
    add("wp13", [] { return WithFlash(80, 40, 58, 60, kSteel); });
    add("wp14", [] { return WithFlash(80, 40, 58, 60, kWhite); });
    for (const char* name : {"wp26", "wp18", "wp20"})
        add(name, [] { return WithFlash(60, 44, 72, 75, kSteel); });
    for (const char* name : {"wp19", "wp21"})
        add(name, [] { return WithFlash(60, 44, 72, 75, kWhite); });
    add("wp40", [] { return Launched(60, 44, 2, kDark); });
    // Submarine weapons and torpedoes.
    add("wp37", SubmarineMissile);
    add("wp38", SubmarineMissile);
    add("wp35", SubmarineMissile);
    add("wp15", [] { return Torpedo(2); });
    add("wp17", [] { return Torpedo(2); });
    add("wp16", BurstAndTorpedo);
    add("wp36", Beam);
    add("wp39", Diver);
    add("wp34", Shell);
    // The effect table: trails, flashes, explosions and splashes (ef02a, ef04a/b, ef05a, ef07 and ef08a/b
    // are drawn with the troops, ef11 with the arriving shots).
    add("ef02b", VerticalSmoke);
    add("ef02c", [] { return SmokeStrip(32, Rgb(180, 180, 176)); });
    add("ef02d", [] { return SmokeStrip(32, Rgb(200, 196, 190)); });
    add("ef02e", [] { return SmokeStrip(32, Rgb(170, 170, 170)); });
    add("ef02f", [] { return SmokeStrip(32, Rgb(190, 186, 180)); });
    add("ef02g", [] { return SmokeStrip(32, Rgb(160, 160, 156)); });
    add("ef03a", [] { return Flash(58, 60); });
    add("ef03b", [] { return Flash(34, 29); });
    add("ef03c", [] { return Flash(64, 50); });
    add("ef03d", [] { return Flash(70, 48); });
    add("ef03e", [] { return Flash(72, 75); });
    add("ef03g", [] { return Flash(58, 60); });
    add("ef04c", [] { return ClashExplosion(70, 70); });
    add("ef05b", [] { return ClashExplosion(156, 88); });
    add("ef06", [] { return Splash(76, 105); });
    add("ef09a", [] { return ClashExplosion(138, 48); });
    add("ef09b", [] { return ClashExplosion(138, 48); });
    add("ef10b", [] { return Splash(100, 47); });
    add("ef12", [] { return Sparks(Rgb(255, 230, 120)); });
    add("ef13", [] { return Sparks(Rgb(200, 200, 200)); });
    // Troops: 5 helicopter, 6 bomber group, 7 cruise missile, 8 gun and 9 anti-aircraft gun (second row
    // aiming up), 10 launcher on a long chassis (second row raised), 11 missile truck.
    Sprite(c, "0005.dat", Helicopter);
    Sprite(c, "0006.dat", BomberGroup);
    Sprite(c, "0007.dat", CruiseMissile);
    Sprite(c, "0008.dat", [] { return TwoRowSheet(160, 80, 136, 68, false, Rgb(96, 110, 72)); });
    Sprite(c, "0009.dat", [] { return TwoRowSheet(160, 80, 136, 68, false, Rgb(110, 104, 80)); });
    Sprite(c, "0010.dat", [] { return TwoRowSheet(220, 80, 188, 68, true, Rgb(96, 104, 84)); });
    Sprite(c, "0011.dat", MissileTruck);
}

const PictureFamily family("clash_view_shots", AddClashViewShots);

}  // namespace

Image ClashMissileRows(Rgb body) { return MissileRows(body); }
Image ClashSinkingWeapon() { return SinkingWeapon(); }
