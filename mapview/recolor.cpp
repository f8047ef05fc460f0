// The recolouring filter and its two colour operations.
#include "recolor.h"
#include <algorithm>

namespace {

// Recolours a picture's colour table in place before the bitmap is created. HookBeforeCreate1
// hands the header to OnColorTable, whose mode picks RotateHue with p1 or GreyOut with p2 for each
// entry. Both operations leave colours with three equal channels as they are, and RotateHue works
// on a wheel of 1536 steps, six sectors of 256.
constexpr int HUE_STEPS = 1536;   // red 0, green 512, blue 1024

int ClampChannel(int value)
{
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

bool IsKeyColour(int red, int green, int blue)
{
    return red == 255 && green == 0 && blue == 255;
}

} // namespace

void RotateHue(int angle, int& red, int& green, int& blue)
{
    const int high = std::max({red, green, blue});
    const int low = std::min({red, green, blue});
    const int delta = high - low;
    if (delta <= 0)
        return;
    // A positive delta means high is positive too, so neither divisor here can be zero.
    const int saturation = delta * 255 / high;
    int hue;
    if (red == high) {
        // Between red and blue the result is negative and is moved to the wheel's end: (255, 0,
        // 128) gives -128, then 1408.
        hue = (green - blue) * 255 / delta;
        if (blue > green)
            hue += HUE_STEPS;
    } else if (green == high) {
        hue = (blue - red) * 255 / delta + 512;
    } else {
        hue = (red - green) * 255 / delta + 1024;
    }
    if (hue < 0)
        hue += HUE_STEPS;
    // For angles of 0..360 this is the one wrap of the hue; stored angles outside that range come from
    // the colours file and must still land on the wheel.
    int h = (hue + angle * HUE_STEPS / 360) % HUE_STEPS;
    if (h < 0)
        h += HUE_STEPS;

    // The fully saturated colour at h. Red turned by 120 degrees has h = 512, sector 2, which
    // gives (0, 255, 0).
    int pure[3];
    switch (h / 256) {
    case 0: pure[0] = 255; pure[1] = h; pure[2] = 0; break;
    case 1: pure[0] = 512 - h; pure[1] = 255; pure[2] = 0; break;
    case 2: pure[0] = 0; pure[1] = 255; pure[2] = h - 512; break;
    case 3: pure[0] = 0; pure[1] = 1024 - h; pure[2] = 255; break;
    case 4: pure[0] = h - 1024; pure[1] = 0; pure[2] = 255; break;
    default: pure[0] = 255; pure[1] = 0; pure[2] = HUE_STEPS - h; break;
    }
    int* channels[3] = {&red, &green, &blue};
    for (int i = 0; i < 3; ++i) {
        const double c = pure[i];
        // Lost saturation mixes the pure channel towards 255, then high scales it back to the old
        // brightness.
        const double value = (c + (255.0 - c) * (255.0 - saturation) / 255.0) * high / 255.0;
        // A pure-hue value of 256 (h = 256, 768, 1280) would overshoot.
        *channels[i] = std::min(static_cast<int>(value), 255);
    }
}

void GreyOut(int a, int& red, int& green, int& blue)
{
    const int high = std::max({red, green, blue});
    const int low = std::min({red, green, blue});
    if (high - low <= 0)
        return;
    const int f = high * 80 / 100;
    // With a = 0 the inner sum is 255 for any channel, so (200, 100, 50) becomes 160 three times.
    for (int* channel : {&red, &green, &blue})
        *channel = ClampChannel((*channel + (255 - *channel) * (255 - a) / 255) * f / 255);
}

void VRHCRecolorFilter::OnColorTable(BITMAPINFO* info) const
{
    if (!info || info->bmiHeader.biSize != sizeof(BITMAPINFOHEADER))
        return;
    if (mode != RM_ROTATE_HUE && mode != RM_GREY_OUT)
        return;
    const int count = std::min(DibColorCount(&info->bmiHeader), 256);
    // The table is taken to start right behind the header, hence the size test above.
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(info) + info->bmiHeader.biSize);
    for (int i = 0; i < count; ++i) {
        RGBQUAD& entry = table[i];
        int red = entry.rgbRed, green = entry.rgbGreen, blue = entry.rgbBlue;
        if (IsKeyColour(red, green, blue))
            continue;
        if (mode == RM_ROTATE_HUE)
            RotateHue(p1, red, green, blue);
        else
            GreyOut(p2, red, green, blue);
        entry.rgbRed = static_cast<BYTE>(red);
        entry.rgbGreen = static_cast<BYTE>(green);
        entry.rgbBlue = static_cast<BYTE>(blue);
    }
}
