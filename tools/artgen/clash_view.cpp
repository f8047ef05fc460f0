// The combat animation's files in cv\: the two window shapes (rectangle lists), the backgrounds of every
// terrain, the hidden side's picture and the category icons (bitmaps named .dat), and the sprites of the
// troop families, their shots and explosions (16-bit pictures with a mask half).
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "catalogue.h"
#include "clash_view_sprites.h"
#include "paint.h"
#include "raster.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Goes through ClashPut16, so the shape files and the sprite files share one byte order.
void Put16(Bytes& b, int v) { ClashPut16(b, v); }

// Writes the low half first, which keeps the whole number little-endian: 500 is stored as F4 01 00
// 00.
void Put32(Bytes& b, int v) {
    Put16(b, v & 0xFFFF);
    Put16(b, (v >> 16) & 0xFFFF);
}

// The window shape: a rectangle with cut corners, one rectangle per row of the cut, one for the middle.
Bytes WindowShape(int width, int height) {
    // With 24 cut rows at each end the list has 24 + 1 + 24 = 49 rectangles of 16 bytes, written
    // without a header or a count. The height must exceed 48, or the middle rectangle has no rows.
    constexpr int kCut = 24;
    Bytes b;
    // Stores left, top, right, bottom. Right and bottom are exclusive, so a rectangle for row y
    // ends at y + 1 and touches the next one without overlap.
    auto row = [&](int top, int bottom, int inset) {
        Put32(b, inset);
        Put32(b, top);
        Put32(b, width - inset);
        Put32(b, bottom);
    };
    // The inset shrinks from 24 on row 0 to 1 on row 23; at width 500 the first row spans 24 to
    // 476.
    for (int y = 0; y < kCut; ++y) row(y, y + 1, kCut - y);
    row(kCut, height - kCut, 0);
    // Mirrors the top cut: at height 300 the inset is 1 on row 276 and 24 on row 299.
    for (int y = height - kCut; y < height; ++y) row(y, y + 1, y - (height - kCut) + 1);
    return b;
}

// Colours of the ground by background index: grass, forest, hills, sand, snow, towns and roads cycle.
Rgb GroundColour(int index) {
    static const Rgb kGrounds[] = {{86, 132, 64}, {52, 96, 48}, {128, 112, 76}, {190, 170, 120},
                                   {220, 226, 232}, {120, 120, 118}, {104, 92, 70}, {70, 120, 90}};
    // The index must not be negative, since the remainder would then fall before the table; 10
    // gives entry 2.
    return kGrounds[index % 8];
}

// A hard-edged scene of few colours (the backgrounds are palette pictures): sky bands, far hills, ground.
Image GroundScene(int index) {
    Image image(500, 300, Rgb(0, 0, 0));
    // The integer division makes ten flat bands of 15 rows, with mix factors 0.0 to 0.9; a smooth
    // blend would use up many more palette colours.
    for (int y = 0; y < 150; ++y) image.HLine(0, 499, y, Mix(Rgb(96, 140, 200), Rgb(190, 210, 230), (y / 15) / 10.0));
    const Rgb ground = GroundColour(index);
    std::vector<Pt> hills;
    // The skyline stays between rows 122 and 158, and index * 37 shifts the wave so that scenes
    // sharing a ground colour still differ.
    for (int x = 0; x <= 500; x += 20) hills.push_back({double(x), 150 - 18 * std::sin((x + index * 37) / 60.0) - 10});
    hills.push_back({500, 300});
    hills.push_back({0, 300});
    FillPath(image, {hills}, Shade(ground, 0.8), Edge::Hard);
    // Starts below the lowest hill line, so the hill colour fills the gap and no sky shows
    // through. Five bands of 26 rows follow, shaded 0.9 to 1.1.
    for (int y = 170; y < 300; ++y) image.HLine(0, 499, y, Shade(ground, 0.9 + ((y - 170) / 26) * 0.05));
    for (int i = 0; i < 40; ++i) {
        const int x = static_cast<int>(Noise(i, index, 3) * 500), y = 180 + static_cast<int>(Noise(i, index, 4) * 110);
        image.FillRect(x, y, 6, 2, Shade(ground, 0.7));
    }
    return image;
}

// The width is that of the whole sheet, with the frames side by side; it should divide evenly by
// the frame count, as 1500 / 3 = 500 does.
Image Sea(int width, int frames, bool dark) {
    Image image(width, 300, Rgb(0, 0, 0));
    const int frameWidth = width / frames;
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < 300; ++y) {
            const Rgb c = y < 120 ? Mix(Rgb(110, 150, 200), Rgb(200, 215, 235), (y / 12) / 10.0)
                                  : Mix(Rgb(40, 90, 140), Rgb(16, 44, 80), ((y - 120) / 18) / 10.0);
            image.HLine(f * frameWidth, (f + 1) * frameWidth - 1, y, dark ? Shade(c, 0.7) : c);
            // Wave crests lie on every 14th row from 140 on. Each frame moves their start 9 pixels
            // to the right, modulo 40: on row 140 they begin at 20, 29 and 38, which makes the
            // water appear to move.
            if (y > 130 && y % 14 == 0)
                for (int x = (f * 9 + y) % 40; x < frameWidth; x += 40) image.HLine(f * frameWidth + x, f * frameWidth + x + 14, y, Rgb(180, 200, 220));
        }
    return image;
}

Image Underwater() {
    Image image(500, 300, Rgb(0, 0, 0));
    for (int y = 0; y < 300; ++y) image.HLine(0, 499, y, Mix(Rgb(30, 80, 120), Rgb(6, 20, 40), (y / 20) / 15.0));
    // Height and top change together so that each block ends at row 300: x = 50 gives 20 extra
    // rows, hence top 260 and height 40.
    for (int x = 0; x < 500; x += 50) image.FillRect(x + 10, 280 - (x % 30), 30, 20 + (x % 30), Rgb(40, 50, 40));
    return image;
}

Image Sky(bool high) {
    Image image(960, 300, Rgb(0, 0, 0));
    for (int y = 0; y < 300; ++y)
        image.HLine(0, 959, y, Mix(high ? Rgb(50, 90, 170) : Rgb(90, 130, 190), Rgb(200, 220, 240), (y / 20) / 15.0));
    for (int i = 0; i < 9; ++i) {
        // The clouds are evenly spaced across, while the remainder scatters their heights without
        // a random source: i = 3 gives 213 % 180 = 33, so cy is 93.
        const double cx = 60 + i * 105, cy = 60 + (i * 71) % 180;
        FillPath(image, Ellipse(cx, cy, 46, 14), Rgb(240, 244, 248), Edge::Hard);
        FillPath(image, Ellipse(cx + 20, cy - 8, 26, 12), Rgb(250, 252, 252), Edge::Hard);
    }
    return image;
}

// The index is a position in kBackgroundNames, not the number in the file name: position 58 is
// bg54 and gets the underwater scene, while bg58 stands at position 6 and gets ground.
Image Background(int index) {
    if (index == 59 || index == 60) return Sky(index == 60);
    if (index == 58) return Underwater();
    if ((index >= 53 && index <= 57) || index == 63) return Sea(1500, 3, false);
    if (index == 61 || index == 62) return Sea(500, 1, index == 61);
    return GroundScene(index);
}

// The order is significant, because Background chooses the scene by position. bg36 occurs twice,
// at 48 and 52.
const char* const kBackgroundNames[64] = {
    "bg00", "bg03", "bg01", "bg02", "bg59", "bg05", "bg58", "bg04", "bg06", "bg39", "bg07", "bg08", "bg09",
    "bg10", "bg41", "bg11", "bg12", "bg15", "bg13", "bg14", "bg16", "bg17", "bg18", "bg19", "bg40", "bg20",
    "bg21", "bg22", "bg61", "bg23", "bg24", "bg25", "bg26", "bg27", "bg29", "bg30", "bg33", "bg34", "bg31",
    "bg32", "bg35", "bg44", "bg48", "bg47", "bg43", "bg42", "bg45", "bg46", "bg36", "bg38", "bg28", "bg37",
    "bg36", "bg49", "bg50", "bg51", "bg52", "bg53", "bg54", "bg55", "bg56", "bg57", "bg60", "bg62",
};

Image HiddenSide() {
    Image image(500, 300, Rgb(20, 24, 32));
    FillGradient(image, {0, 0, 500, 300}, Rgb(30, 36, 48), Rgb(12, 14, 20));
    image.FrameRect(8, 8, 484, 284, ui::kFrame);
    DrawTextBox(image, "敵情不明", {0, 110, 500, 80}, TextStyle{36, ui::kTextDim, true});
    return image;
}

// Column = weapon type, row = country: a tinted tile with a small mark.
Image CategoryIcons() {
    // Tiles are 16 pixels square, so type 5 of country 2 starts at (80, 32).
    constexpr int kColumns = 64;
    Image image(16 * kColumns, 16 * 8, Rgb(0, 0, 0));
    for (int country = 0; country < 8; ++country)
        for (int type = 0; type < kColumns; ++type) {
            const Rgb tint = RotateHue(Blue(0.8), CountryAngle(country));
            image.FillRect(type * 16, country * 16, 16, 16, tint);
            image.FrameRect(type * 16, country * 16, 16, 16, Shade(tint, 0.5));
            // The mark's right edge stays at 12 while its left edge moves in, giving widths 8, 7,
            // 6 and 5; the shapes repeat every four types.
            const int mark = type % 4;
            image.FillRect(type * 16 + 4 + mark, country * 16 + 6, 8 - mark, 4, Rgb(240, 240, 240));
        }
    return image;
}

// The troop families, one frame each (the program stretches a single picture into its sheet).
Image Tank() {
    Image image(160, 80);
    // Later shapes cover earlier ones, so the parts go from back to front: track, wheels, hull,
    // turret, gun.
    FillPath(image, RoundedRect(14, 50, 132, 22, 10), Rgb(44, 48, 40), Edge::Hard);
    for (int i = 0; i < 6; ++i) FillPath(image, Ellipse(28 + i * 21, 61, 8, 8), Rgb(90, 92, 84), Edge::Hard);
    FillPath(image, {{{20, 50}, {140, 50}, {132, 36}, {28, 36}}}, Rgb(92, 108, 70), Edge::Hard);
    FillPath(image, RoundedRect(52, 22, 56, 16, 5), Rgb(104, 120, 80), Edge::Hard);
    FillPath(image, Rectangle(4, 26, 50, 5), Rgb(70, 80, 56), Edge::Hard);
    return image;
}

Image Aircraft() {
    Image image(160, 80);
    FillPath(image, {{{6, 42}, {30, 34}, {150, 36}, {156, 44}, {150, 48}, {30, 48}}}, Rgb(150, 160, 170), Edge::Hard);
    FillPath(image, {{{70, 42}, {110, 42}, {130, 72}, {112, 72}}}, Rgb(120, 130, 140), Edge::Hard);
    FillPath(image, {{{126, 38}, {146, 38}, {154, 14}, {142, 14}}}, Rgb(120, 130, 140), Edge::Hard);
    FillPath(image, Ellipse(40, 37, 12, 5), Rgb(60, 90, 130), Edge::Hard);
    return image;
}

Image Ship() {
    Image image(360, 160);
    // The parts must meet: the deck is at row 110, where the superstructure (76 + 34) and the
    // forward blocks end or overlap, and the tower ends at 76.
    FillPath(image, {{{10, 110}, {350, 110}, {330, 140}, {40, 140}}}, Rgb(110, 116, 124), Edge::Hard);
    FillPath(image, Rectangle(130, 76, 110, 34), Rgb(140, 146, 152), Edge::Hard);
    FillPath(image, Rectangle(170, 40, 30, 36), Rgb(130, 136, 142), Edge::Hard);
    FillPath(image, Rectangle(60, 96, 40, 14), Rgb(90, 96, 100), Edge::Hard);
    FillPath(image, Rectangle(30, 100, 36, 4), Rgb(70, 74, 80), Edge::Hard);
    return image;
}

Image Submarine() {
    Image image(360, 160);
    FillPath(image, Ellipse(180, 110, 160, 22), Rgb(50, 56, 64), Edge::Hard);
    FillPath(image, RoundedRect(150, 70, 50, 30, 8), Rgb(60, 66, 74), Edge::Hard);
    return image;
}

Image Trail() {
    Image image(800, 16);
    for (int x = 0; x < 800; ++x) image.VLine(x, 5, 10, Mix(Rgb(200, 200, 200), Rgb(250, 250, 250), x / 800.0));
    return image;
}

// Only registers the files; the pictures are drawn when the stored functions are called.
void AddClashViewFiles(Catalogue& c) {
    c.Raw("cv", "bg_mask1.dat", [] { return WindowShape(500, 300); });
    c.Raw("cv", "bg_mask2.dat", [] { return WindowShape(960, 300); });
    std::set<std::string> written;
    for (int index = 0; index < 64; ++index) {
        const std::string name = std::string(kBackgroundNames[index]) + ".dat";
        // Skips the second bg36, which Catalogue::Add would refuse with an exception. The scene of
        // its first position, 48, is the one kept.
        if (!written.insert(name).second) continue;
        // The index is captured by value because the function may run after the loop has ended.
        c.Add("cv", name, BmpDepth::Palette8, [index] { return Background(index); });
    }
    c.Add("cv", "frame2.dat", BmpDepth::Rgb24, HiddenSide);
    c.Add("cv", "category.dat", BmpDepth::Rgb24, CategoryIcons);
    // Troop pictures: 1 ground, 2 aircraft, 3 ship, 4 submarine (the unit data names them).
    c.Raw("cv", "0001.dat", [] { return ClashSprite(Tank()); });
    c.Raw("cv", "0002.dat", [] { return ClashSprite(Aircraft()); });
    c.Raw("cv", "0003.dat", [] { return ClashSprite(Ship()); });
    c.Raw("cv", "0004.dat", [] { return ClashSprite(Submarine()); });
    // The air missiles' trail; the other shots and effects are drawn by clash_view_shots.cpp.
    c.Raw("cv", "ef02a.dat", [] { return ClashSprite(Trail()); });
    // Explosions of the aircraft (13, 14), the ground troops (20, 21), ships (16) and submarines (19).
    c.Raw("cv", "ef04a.dat", [] { return ClashSprite(ClashExplosion(140, 160)); });
    c.Raw("cv", "ef04b.dat", [] { return ClashSprite(ClashExplosion(110, 120)); });
    c.Raw("cv", "ef08a.dat", [] { return ClashSprite(ClashExplosion(200, 120)); });
    c.Raw("cv", "ef08b.dat", [] { return ClashSprite(ClashExplosion(152, 95)); });
    c.Raw("cv", "ef05a.dat", [] { return ClashSprite(ClashExplosion(156, 88)); });
    c.Raw("cv", "ef07.dat", [] { return ClashSprite(ClashExplosion(136, 110)); });
}

const PictureFamily family("clash_view", AddClashViewFiles);

}  // namespace

// A sprite file of the new form: the picture in 5-5-5 pixels, then its mask (all ones on the key).
std::vector<unsigned char> ClashSprite(const Image& image) {
    using Bytes = std::vector<unsigned char>;
    Bytes b = {'V', 'H', 'C', 'V', '1', 0, 0, 0, 0, 0, 0, 0};
    ClashPut16(b, image.Width());
    // The stored height counts both halves: a 160 × 80 picture is written as 160 × 160.
    ClashPut16(b, image.Height() * 2);
    for (int pass = 0; pass < 2; ++pass)
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const Rgb c = image.Get(x, y);
                // The comparison is exact, so a pixel blended with the key at a soft edge would
                // count as opaque; the sprites are therefore filled with hard edges.
                const bool key = c == kKey;
                // Keeps the top five bits of each channel, red highest: (240, 140, 40) becomes 30,
                // 17, 5, or 0x7A25. Key pixels become 0 just like black ones, so only the mask
                // tells them apart.
                if (pass == 0) ClashPut16(b, key ? 0 : (c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3);
                else ClashPut16(b, key ? 0xFFFF : 0);
            }
    return b;
}

// Eight explosion frames of cw × ch stacked downward: a fireball that grows, then smoke that fades.
Image ClashExplosion(int cw, int ch) {
    Image image(cw, ch * 8);
    for (int k = 0; k < 8; ++k) {
        // The scale runs from 0.3 to 1.0. In the last frame the smoke reaches from 0.2 to 1.0 of
        // the cell height, just touching its bottom; a larger radius or lower centre would spill
        // into the next frame.
        const double grow = 0.3 + 0.1 * k, cx = cw / 2.0, cy = k * ch + ch * 0.6;
        const Rgb smoke = Mix(Rgb(90, 84, 80), Rgb(150, 146, 140), k / 8.0);
        FillPath(image, Ellipse(cx, cy, cw * 0.45 * grow, ch * 0.4 * grow), smoke, Edge::Hard);
        // Frames 0 to 5 have fire over the smoke; the last two show smoke alone.
        if (k < 6) {
            FillPath(image, Ellipse(cx, cy, cw * 0.32 * grow, ch * 0.3 * grow), Rgb(240, 140, 40), Edge::Hard);
            FillPath(image, Ellipse(cx, cy, cw * 0.16 * grow, ch * 0.15 * grow), Rgb(255, 236, 140), Edge::Hard);
        }
    }
    return image;
}

// Low byte first; bits above the sixteenth are dropped, so sprite widths and doubled heights must
// stay below 65536.
void ClashPut16(std::vector<unsigned char>& b, int v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
