// Pixel operations of the combat animation on 16-bit 5-5-5 surfaces (red in bits 10..14). Every
// operation clips its source rectangle to the picture and its destination to the surface.
#pragma once
#include <cstdint>

struct ClashViewSprite;

struct ClashSurface {
    uint16_t* pixels = nullptr;   // row 0 is the top row
    int width = 0;
    int height = 0;
    int stride = 0;               // words from one row to the next (negative for a bottom-up DIB)
    bool mirrored = false;        // the attacker's side: placements and pictures are flipped left-right

    uint16_t* Row(int y) const { return pixels + static_cast<long>(y) * stride; }
};

inline constexpr uint16_t Rgb555(int r, int g, int b)
{
    return static_cast<uint16_t>((r & 31) << 10 | (g & 31) << 5 | (b & 31));
}

// (destination AND mask) + picture for the source cell (sx, sy, w, h) of the sprite, at (x, y); with
// opacity a/16 (1..15) each channel is (a × picture + (16 - a) × destination) / 16 where the mask is
// opaque. a of 16 or more is the plain sprite, a of 0 or less draws nothing.
void DrawSprite(const ClashSurface& surface, const ClashViewSprite& sprite, int sx, int sy, int w, int h,
                int x, int y, int opacity = 16);

// Each channel of a 5-5-5 pixel blended: (a × picture + (16 - a) × destination) / 16.
uint16_t BlendPixel(uint16_t destination, uint16_t picture, int opacity);
// Adds grey to every channel, saturating at 31.
uint16_t BrightenPixel(uint16_t pixel, int grey);
// Each channel c becomes c + (31 - c) × percent / 100.
uint16_t WhitenPixel(uint16_t pixel, int percent);

void BrightenSurface(const ClashSurface& surface, int grey);
void WhitenSurface(const ClashSurface& surface, int percent);
// Copies an unmasked picture (a bitmap's 16-bit pixels, top row first) from source column sx, never
// mirrored, clipped on both sides.
void CopyPicture(const ClashSurface& surface, const uint16_t* picture, int pictureWidth, int pictureHeight,
                 int sx, int sy, int w, int h, int x, int y);
// A filled rectangle, placed as sprites are (mirrored on the attacker's side).
void FillRect(const ClashSurface& surface, int x, int y, int w, int h, uint16_t colour);
