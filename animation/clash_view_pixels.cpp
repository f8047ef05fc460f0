// The 16-bit pixel work of the combat animation, in place and without allocation.
#include "clash_view_pixels.h"
#include "clash_view_data.h"
#include <algorithm>

namespace {

// Clips a w × h copy from (sx, sy) of a source of size (sw, sh) to (x, y) of a target of size (tw, th).
bool Clip(int& sx, int& sy, int& w, int& h, int& x, int& y, int sw, int sh, int tw, int th)
{
    // A negative source start moves the target by the same amount, so the remaining pixels keep
    // their place: sx = -3 with w = 10 becomes sx 0, w 7, x + 3. The arguments are changed even
    // when the result is false.
    if (sx < 0) { w += sx; x -= sx; sx = 0; }
    if (sy < 0) { h += sy; y -= sy; sy = 0; }
    w = std::min(w, sw - sx);
    h = std::min(h, sh - sy);
    // Cutting at the target's left edge advances the source equally. The sum sx + w stays the
    // same, so the earlier limit against the source width still holds.
    if (x < 0) { w += x; sx -= x; x = 0; }
    if (y < 0) { h += y; sy -= y; y = 0; }
    w = std::min(w, tw - x);
    h = std::min(h, th - y);
    return w > 0 && h > 0;
}

} // namespace

uint16_t BlendPixel(uint16_t destination, uint16_t picture, int opacity)
{
    // The two end cases return the pixel whole, including bit 15; a blended result always has that
    // bit clear.
    if (opacity >= 16)
        return picture;
    if (opacity <= 0)
        return destination;
    int result = 0;
    for (int shift : {10, 5, 0}) {
        int p = (picture >> shift) & 31, d = (destination >> shift) & 31;
        // The weights add up to 16, so a channel cannot exceed 31 and spill into its neighbour.
        // With opacity 4, picture 31 and destination 10 it gives (124 + 120) / 16 = 15.
        result |= ((opacity * p + (16 - opacity) * d) / 16) << shift;
    }
    return static_cast<uint16_t>(result);
}

uint16_t BrightenPixel(uint16_t pixel, int grey)
{
    int result = 0;
    // Each channel is clamped before it is shifted back, since 28 + 8 = 36 would otherwise carry
    // into the next channel. A negative grey darkens, stopping at 0.
    for (int shift : {10, 5, 0})
        result |= std::clamp(((pixel >> shift) & 31) + grey, 0, 31) << shift;
    return static_cast<uint16_t>(result);
}

uint16_t WhitenPixel(uint16_t pixel, int percent)
{
    // The clamp keeps the result between c and 31: channel 10 at 50 percent becomes 10 + 21 * 50 /
    // 100 = 20.
    percent = std::clamp(percent, 0, 100);
    int result = 0;
    for (int shift : {10, 5, 0}) {
        int c = (pixel >> shift) & 31;
        result |= (c + (31 - c) * percent / 100) << shift;
    }
    return static_cast<uint16_t>(result);
}

void DrawSprite(const ClashSurface& surface, const ClashViewSprite& sprite, int sx, int sy, int w, int h,
                int x, int y, int opacity)
{
    if (opacity <= 0 || sprite.pixels.empty())
        return;
    // Mirrored: the placement flips within the surface and the picture's columns run backwards.
    int tx = surface.mirrored ? surface.width - x - w : x;
    int fullWidth = w;
    int csx = sx, csy = sy, cw = w, ch = h, cx = tx, cy = y;
    if (!surface.mirrored) {
        if (!Clip(csx, csy, cw, ch, cx, cy, sprite.width, sprite.PictureHeight(), surface.width, surface.height))
            return;
    } else {
        // Clip the source cell to the picture first, keeping its placement, then the target columns.
        int left = sx, right = sx + w;   // source columns [left, right)
        // Only the column range shrinks here; tx still refers to the uncut cell, because the
        // mirror formula counts from its original right end.
        left = std::max(left, 0);
        right = std::min(right, sprite.width);
        int top = std::max(sy, 0), bottom = std::min(sy + h, sprite.PictureHeight());
        if (left >= right || top >= bottom)
            return;
        // Source column c lands at target column tx + (sx + fullWidth - 1 - c).
        int targetLeft = tx + (sx + fullWidth - right);
        int targetRight = tx + (sx + fullWidth - left);   // exclusive
        int shiftLeft = std::max(0, -targetLeft);
        int shiftRight = std::max(0, targetRight - surface.width);
        // The ends swap because columns run backwards: what hangs over the target's left edge are
        // the highest source columns. With tx = -5 and a 60-wide cell from column 0, right drops
        // to 55, and column 54 lands at target column 0.
        right -= shiftLeft;
        left += shiftRight;
        // Rows are not mirrored, so rows cut off above the picture push the placement down by as
        // many.
        cy = y + (top - sy);
        int rows = bottom - top;
        if (cy < 0) { top -= cy; rows += cy; cy = 0; }
        rows = std::min(rows, surface.height - cy);
        if (left >= right || rows <= 0)
            return;
        const uint16_t* picture = sprite.Picture();
        const uint16_t* mask = sprite.Mask();
        for (int row = 0; row < rows; ++row) {
            uint16_t* target = surface.Row(cy + row);
            size_t source = static_cast<size_t>(top + row) * sprite.width;
            for (int c = left; c < right; ++c) {
                uint16_t& d = target[tx + (sx + fullWidth - 1 - c)];
                uint16_t m = mask[source + c], p = picture[source + c];
                // At full opacity the mask clears the destination before the picture is added, so
                // a pixel under a full mask must be 0 in the picture to leave the background
                // unchanged. When blending, any nonzero mask value keeps the destination as it is.
                d = opacity >= 16 ? static_cast<uint16_t>((d & m) + p) : m ? d : BlendPixel(d, p, opacity);
            }
        }
        return;
    }
    const uint16_t* picture = sprite.Picture();
    const uint16_t* mask = sprite.Mask();
    for (int row = 0; row < ch; ++row) {
        uint16_t* target = surface.Row(cy + row) + cx;
        size_t source = static_cast<size_t>(csy + row) * sprite.width + csx;
        for (int c = 0; c < cw; ++c) {
            uint16_t m = mask[source + c], p = picture[source + c];
            target[c] = opacity >= 16 ? static_cast<uint16_t>((target[c] & m) + p) : m ? target[c] : BlendPixel(target[c], p, opacity);
        }
    }
}

// Works on everything already in the surface, so whatever should keep its colours has to be drawn
// afterwards.
void BrightenSurface(const ClashSurface& surface, int grey)
{
    for (int y = 0; y < surface.height; ++y) {
        uint16_t* row = surface.Row(y);
        for (int x = 0; x < surface.width; ++x)
            row[x] = BrightenPixel(row[x], grey);
    }
}

void WhitenSurface(const ClashSurface& surface, int percent)
{
    for (int y = 0; y < surface.height; ++y) {
        uint16_t* row = surface.Row(y);
        for (int x = 0; x < surface.width; ++x)
            row[x] = WhitenPixel(row[x], percent);
    }
}

void CopyPicture(const ClashSurface& surface, const uint16_t* picture, int pictureWidth, int pictureHeight,
                 int sx, int sy, int w, int h, int x, int y)
{
    if (!picture || !Clip(sx, sy, w, h, x, y, pictureWidth, pictureHeight, surface.width, surface.height))
        return;
    for (int row = 0; row < h; ++row)
        std::copy_n(picture + static_cast<size_t>(sy + row) * pictureWidth + sx, w, surface.Row(y + row) + x);
}

void FillRect(const ClashSurface& surface, int x, int y, int w, int h, uint16_t colour)
{
    // Mirroring comes before clipping because it needs the full width: on a 320-wide surface, x =
    // 10 and w = 30 become x = 280.
    if (surface.mirrored)
        x = surface.width - x - w;
    int x0 = std::max(x, 0), x1 = std::min(x + w, surface.width);
    int y0 = std::max(y, 0), y1 = std::min(y + h, surface.height);
    // A rectangle wholly off one side can give x1 below x0; taking the larger as the end makes
    // that an empty fill instead of a reversed range.
    for (int row = y0; row < y1; ++row)
        std::fill(surface.Row(row) + x0, surface.Row(row) + std::max(x0, x1), colour);
}
