// The combat animation's data files: sprite files with their mask half, window-shape rectangle lists,
// the name tables that turn background indices and effect types into file names, and the pixel
// rework done on loading (night darkening, single-picture sheets).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A 16-bit 5-5-5 picture whose lower half of rows is its mask: a mask word is all ones where the
// picture is transparent, and the picture is zero there.
struct ClashViewSprite {
    int width = 0;
    int height = 0;                 // both halves
    std::vector<uint16_t> pixels;   // width × height words

    int PictureHeight() const { return height / 2; }
    const uint16_t* Picture() const { return pixels.data(); }
    const uint16_t* Mask() const { return pixels.data() + static_cast<size_t>(width) * height / 2; }
    uint16_t* Picture() { return pixels.data(); }
    uint16_t* Mask() { return pixels.data() + static_cast<size_t>(width) * height / 2; }
};

// Sprites larger than this on either side come from no picture of the data set and are refused, so a
// damaged header cannot ask for a huge buffer.
inline constexpr int CLASH_SPRITE_MAX_SIDE = 4096;

// Reads a sprite file's bytes ("VHCV", then the new 16-byte header when byte 4 is '1', else the old
// 8-byte one). A wrong signature, a size of 0, one above the cap or pixels beyond the end of the data
// refuse it (false).
bool ParseClashSprite(const uint8_t* data, size_t size, ClashViewSprite& out);

struct ClashViewRect {
    int32_t left, top, right, bottom;
};

// Reads a window-shape file: 16-byte rectangles. Each is clipped to the window (width × height) and
// an empty one dropped; a file above the cap is refused (false), an empty one gives no rectangle.
inline constexpr size_t CLASH_MASK_MAX_BYTES = 1 << 20;
bool ParseClashMask(const uint8_t* data, size_t size, int width, int height, std::vector<ClashViewRect>& out);

// Reads a whole file of the animation folder; false when it cannot be opened or is larger than limit.
bool ReadClashFile(const std::string& path, size_t limit, std::vector<uint8_t>& out);

// The tables naming the files ("" names none, and loading it fails).
inline constexpr int CLASH_BACKGROUNDS = 64;
inline constexpr int CLASH_WEAPON_PICTURES = 86;
inline constexpr int CLASH_EFFECT_PICTURES = 30;
inline constexpr int CLASH_LAST_EFFECT_TYPE = 83;
// Out-of-range indices (they come from data) name no file.
const char* ClashBackgroundName(int index);
const char* ClashWeaponPictureName(int effectType);
const char* ClashEffectPictureName(int index);

// The troop picture file of a picture number and letter (0 none, else 'a' or 'b').
std::string ClashTroopPictureName(int pictureNumber, char letter);

// The background index of a side's hex: by layer (0..2 air, 3 ground, 4 sea, 5 underwater) and terrain
// id; a ground terrain of id 0 or above the table is clamped into it.
int ClashBackgroundIndex(int layer, int terrainId, int effectType);

// Night: each 5-bit channel c becomes floor(2c/3).
uint16_t DarkenPixel(uint16_t pixel);
// Darkens the picture half where the mask is opaque (zero), so transparent edges stay zero.
void DarkenSprite(ClashViewSprite& sprite);

// A single-picture troop of a kind with a sheet layout is stretched into every cell of that layout
// (picture and mask alike); other kinds keep their picture. Returns whether it rebuilt.
bool RebuildSingleSheet(ClashViewSprite& sprite, int kind);
