// The look shared by all pictures: text, bevelled faces, panels, hue rotation and texture noise.
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Not owned: the caller of SetInterfaceFont must keep the font alive as long as text is drawn or
// measured. While it is null, Font() throws.
const TrueTypeFont* interfaceFont = nullptr;

const TrueTypeFont& Font() {
    if (!interfaceFont) throw std::logic_error("the interface font is not set");
    return *interfaceFont;
}

// Text as a coverage mask of the image's size; bold widens the strokes by drawing twice.
Coverage TextCoverage(const Image& image, const std::string& text, double x, double y, const TextStyle& style) {
    Coverage cov(image.Width(), image.Height());
    cov.AddPath(Font().TextPath(text, style.px, x, y), 4);
    // The second copy is shifted by at least 0.6 pixels, or an eighteenth of the size: 0.67 at 12
    // pixels, 1 at 18. TextWidth adds the same amount, so change both together or bold text will
    // be fitted and aligned wrongly.
    if (style.bold) cov.AddPath(Font().TextPath(text, style.px, x + std::max(0.6, style.px / 18), y), 4);
    return cov;
}

}  // namespace

void SetInterfaceFont(const TrueTypeFont* font) { interfaceFont = font; }

double TextWidth(const std::string& text, const TextStyle& style) {
    return Font().TextWidth(text, style.px) + (style.bold ? std::max(0.6, style.px / 18) : 0);
}

// Rasterises the text once at a whole-pixel position, then blends that mask up to twice: first the
// halo, then the letters. The ink curve lifts a coverage of 0.5 to about 0.65, and the clamp holds
// full coverage at 1.
void DrawText(Image& image, const std::string& text, double x, double y, const TextStyle& style) {
    const Coverage cov = TextCoverage(image, text, std::round(x), std::round(y), style);
    // Slightly heavier than linear coverage: unhinted strokes at 10 to 14 pixels otherwise look faint.
    auto ink = [](double a) { return std::min(1.0, std::pow(a, 0.75) * 1.1); };
    if (style.halo) {
        for (int py = 0; py < image.Height(); ++py)
            for (int px = 0; px < image.Width(); ++px) {
                // The strongest coverage among the pixel and its eight neighbours spreads the halo
                // one pixel outward. It also lies under the letters themselves, so this pass must
                // finish before the text colour goes on.
                double a = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (cov.Width() > px + dx && px + dx >= 0 && cov.Height() > py + dy && py + dy >= 0)
                            a = std::max(a, cov.At(px + dx, py + dy));
                if (a > 0) image.Blend(px, py, style.haloColour, ink(a) * 0.85);
            }
    }
    for (int py = 0; py < image.Height(); ++py)
        for (int px = 0; px < image.Width(); ++px) {
            const double a = cov.At(px, py);
            if (a > 0) image.Blend(px, py, style.colour, ink(a));
        }
}

void DrawTextBox(Image& image, const std::string& text, Box box, const TextStyle& style, Align align) {
    // The style is copied because fitting lowers the size, one pixel at a time, until the text
    // leaves a pixel free on each side or the size is 8 or less. Text still too wide then runs out
    // of the box, as nothing clips it.
    TextStyle s = style;
    while (TextWidth(text, s) > box.w - 2 && s.px > 8) s.px -= 1;
    const double w = TextWidth(text, s);
    double x = box.x + 1;
    if (align == Align::Centre) x = box.x + (box.w - w) / 2;
    if (align == Align::Right) x = box.x + box.w - w - 1;
    const double y = box.y + (box.h - s.px) / 2;
    DrawText(image, text, x, y, s);
}

void FillGradient(Image& image, Box box, Rgb top, Rgb bottom) {
    // Dividing by h - 1 makes the last row reach the bottom colour exactly; a box one row high
    // takes the top colour and avoids dividing by zero.
    for (int j = 0; j < box.h; ++j)
        image.FillRect(box.x, box.y + j, box.w, 1, Mix(top, bottom, box.h > 1 ? static_cast<double>(j) / (box.h - 1) : 0));
}

void DrawButtonFace(Image& image, Box b, Face face, const ButtonLook& look,
                    const std::function<void(Image&, Box, Rgb)>& content) {
    Rgb top = look.top, bottom = look.bottom, text = look.text;
    if (face == Face::Pushed) {
        // The gradient is turned over and darkened, so the face seems to sink.
        top = Shade(look.bottom, 0.9);
        bottom = Shade(look.top, 0.85);
        text = ui::kAccent;
    } else if (face == Face::Disabled) {
        auto grey = [](Rgb c) {
            // Weighted brightness, green counting most: the default top (86, 106, 140) gives 1034
            // / 10 = 103. The face keeps a fifth of its own colour.
            const int v = (c.r * 3 + c.g * 6 + c.b) / 10;
            return Mix(c, Grey(v), 0.8);
        };
        top = grey(look.top);
        bottom = grey(look.bottom);
        text = Grey(120);
    }
    image.FillRect(b.x, b.y, b.w, b.h, Rgb(12, 14, 20));
    FillGradient(image, {b.x + 1, b.y + 1, b.w - 2, b.h - 2}, top, bottom);
    // Taken from the colours chosen above, so the bevel follows the state of the face.
    const Rgb light = Shade(top, 1.35), dark = Shade(bottom, 0.6);
    if (face == Face::Pushed) {
        image.HLine(b.x + 1, b.x + b.w - 2, b.y + 1, dark);
        image.VLine(b.x + 1, b.y + 1, b.y + b.h - 2, dark);
    } else {
        image.HLine(b.x + 1, b.x + b.w - 2, b.y + 1, light);
        image.VLine(b.x + 1, b.y + 1, b.y + b.h - 2, light);
        // The dark edges come after the light ones and so own the two corners they share.
        image.HLine(b.x + 1, b.x + b.w - 2, b.y + b.h - 2, dark);
        image.VLine(b.x + b.w - 2, b.y + 1, b.y + b.h - 2, dark);
    }
    if (face == Face::Focus) image.FrameRect(b.x + 2, b.y + 2, b.w - 4, b.h - 4, ui::kAccent);
    // A pushed face moves its content one pixel right and down without resizing it: a 40 x 20
    // button at the origin passes (2, 2, 36, 16), or (3, 3, 36, 16) when pushed.
    const int shift = face == Face::Pushed ? 1 : 0;
    content(image, {b.x + 2 + shift, b.y + 2 + shift, b.w - 4, b.h - 4}, text);
}

void DrawTextButton(Image& image, Box box, Face face, const std::string& caption, const ButtonLook& look, double px) {
    DrawButtonFace(image, box, face, look, [&](Image& img, Box inner, Rgb colour) {
        TextStyle style;
        // Limits the size by height, which DrawTextBox does not do; it only shrinks for width.
        // With the default 12 pixels this matters for buttons less than 15 high.
        style.px = std::min<double>(px, inner.h + 1);
        style.colour = colour;
        DrawTextBox(img, caption, inner, style);
    });
}

void DrawFaceSet(Image& image, int x, int w, int h, int normalY, int pushedY, int disabledY,
                 const std::function<void(Image&, Box, Face)>& draw) {
    draw(image, {x, normalY, w, h}, Face::Normal);
    // An offset equal to an earlier one means that the sheet has no separate picture for this
    // state, and the face already drawn there stays.
    if (pushedY != normalY) draw(image, {x, pushedY, w, h}, Face::Pushed);
    if (disabledY != normalY && disabledY != pushedY) draw(image, {x, disabledY, w, h}, Face::Disabled);
}

void DrawSunkenBox(Image& image, Box b, Rgb fill) {
    image.FillRect(b.x, b.y, b.w, b.h, fill);
    image.HLine(b.x, b.x + b.w - 1, b.y, Shade(fill, 0.5));
    image.VLine(b.x, b.y, b.y + b.h - 1, Shade(fill, 0.5));
    image.HLine(b.x, b.x + b.w - 1, b.y + b.h - 1, Shade(ui::kPanelLight, 1.2));
    image.VLine(b.x + b.w - 1, b.y, b.y + b.h - 1, Shade(ui::kPanelLight, 1.2));
}

void DrawCaption(Image& image, const std::string& text, Box box, Align align, double px) {
    TextStyle style;
    style.px = px;
    style.colour = ui::kCaption;
    DrawTextBox(image, text, box, style, align);
}

void DrawPanelBackground(Image& image, Box b) {
    for (int j = 0; j < b.h; ++j)
        for (int i = 0; i < b.w; ++i) {
            // A faint diagonal weave keeps large panels from looking flat.
            const double n = ((b.x + i + b.y + j) % 4 == 0 ? 0.04 : 0) + Noise(b.x + i, b.y + j, 7) * 0.03;
            // The weave and noise depend on image coordinates, not on the box, so adjoining panels
            // join without a seam. Brightness stays between 0.97 and 1.07 of the panel colour.
            image.Set(b.x + i, b.y + j, Shade(ui::kPanel, 1 + n));
        }
}

void DrawArmamentTableHead(Image& image, int y) {
    const struct {
        int left, right;
        const char* caption;
    } heads[] = {{16, 208, "武装"},  {222, 246, "火力"}, {258, 282, "射程"}, {292, 312, "超"}, {312, 332, "高"},
                 {332, 352, "低"},   {352, 372, "硬"},   {372, 392, "軟"},   {392, 412, "海"}, {412, 432, "潜"},
                 {432, 452, "弾"},   {452, 472, "巡"},   {484, 516, "使用"}, {522, 558, "攻撃"}, {562, 588, "移後"},
                 {590, 614, "ﾒｶﾞ"}, {618, 642, "爆撃"}, {646, 670, "弾頭"}, {676, 708, "補給"}};
    for (const auto& head : heads)
        DrawCaption(image, head.caption, {head.left, y, head.right - head.left, 12}, head.left == 16 ? Align::Left : Align::Centre, 11);
}

Rgb RotateHue(Rgb c, int angle) {
    const int r = c.r, g = c.g, b = c.b;
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const int delta = mx - mn;
    // Greys have no hue to turn; leaving here also keeps delta and mx from being zero in the
    // divisions below.
    if (delta <= 0) return c;
    const int s = delta * 255 / mx;
    int h;
    if (r == mx) h = (g - b) * 255 / delta + (b > g ? 1536 : 0);
    else if (g == mx) h = (b - r) * 255 / delta + 512;
    else h = (r - g) * 255 / delta + 1024;
    if (h < 0) h += 1536;
    // Hue runs from 0 to 1535, 256 steps per sixth of the circle, and the single wrap below is
    // enough for angles from 0 to 360. For example (40, 84, 228) has hue 965; 130 degrees adds
    // 554, and hue 1519 gives (228, 40, 52).
    h += angle * 1536 / 360;
    if (h >= 1536) h -= 1536;
    int pr, pg, pb;
    switch (h / 256) {
        case 0: pr = 255, pg = h, pb = 0; break;
        case 1: pr = 512 - h, pg = 255, pb = 0; break;
        case 2: pr = 0, pg = 255, pb = h - 512; break;
        case 3: pr = 0, pg = 1024 - h, pb = 255; break;
        case 4: pr = h - 1024, pg = 0, pb = 255; break;
        default: pr = 255, pg = 0, pb = 1536 - h; break;
    }
    auto channel = [&](int p) {
        // Puts the old saturation back by mixing the pure hue towards white, then the old
        // brightness by scaling to mx.
        const double v = (p + (255 - p) * (255 - s) / 255) * static_cast<double>(mx) / 255;
        // The falling channel starts at 256 in cases 1, 3 and the default, so a full-brightness
        // colour would overflow without this limit.
        return std::min(255, static_cast<int>(v));
    };
    return Rgb(channel(pr), channel(pg), channel(pb));
}

int CountryAngle(int country) {
    static const int angles[8] = {0, 130, 255, 200, 60, 330, 170, 80};
    // Numbers outside 0 to 7 take the nearest entry. Each angle lies within the range RotateHue
    // can wrap.
    return angles[std::clamp(country, 0, 7)];
}

Rgb Blue(double shade) {
    const Rgb base(40, 84, 228);
    // Up to 1 the shade darkens; the part above 1 mixes towards pale blue, so 1.25 goes a quarter
    // of the way and 2 all of it.
    const Rgb c = shade <= 1 ? Shade(base, shade) : Mix(base, Rgb(210, 222, 255), shade - 1);
    return Rgb(std::max<int>(c.r, 8), std::max<int>(c.g, 8), std::max<int>(c.b, 8));
}

double Noise(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates are fine and the same
    // inputs give the same value.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 16 bits are spread over -1 to 1, both ends included.
    return (h & 0xFFFF) / 65535.0 * 2 - 1;
}
