// VRHCRecolorFilter: loads a blue palette picture in a country's colours by rotating its colour table.
#pragma once
#include "bitmap.h"

// Filter modes; the numbers are those the sheet builders pass.
enum RecolorMode {
    RM_ROTATE_HUE = 3,   // RotateHue by p1 degrees
    RM_KEEP = 4,         // colours as stored
    RM_GREY_OUT = 5,     // GreyOut keeping p2 of the saturation (0 = full grey)
};

// Rotates the hue of (red, green, blue) by angle degrees; greys, black and white keep their value.
void RotateHue(int angle, int& red, int& green, int& blue);
// A grey at 80 % of the brightest channel (a = 0); a above 0 keeps that much of the colour.
void GreyOut(int a, int& red, int& green, int& blue);

// Temporary: construct, load with the qfCBitmap loaders, blit the result into a sheet, delete.
// Pictures without a colour table (16, 24, 32 bits) load unchanged; magenta stays the key colour.
class VRHCRecolorFilter : public qfCBitmap {
public:
    VRHCRecolorFilter(int p1, int p2, int p3, int mode) : p1(p1), p2(p2), p3(p3), mode(mode) {}

    void HookBeforeCreate1(BITMAPINFO* info) override { OnColorTable(info); }
    void OnColorTable(BITMAPINFO* info) const;

    int p1;
    int p2;
    int p3;
    int mode;
};
