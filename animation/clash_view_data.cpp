// Readers of the combat animation's data files and the pixel rework done on loading.
#include "clash_view_data.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Builds a little-endian word byte by byte, so the data needs no alignment.
uint16_t Word(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Shifting unsigned values keeps a high top byte from overflowing int. The bytes FF FF FF FF give
// -1.
int32_t Long(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

const char* const backgroundNames[CLASH_BACKGROUNDS] = {
    "bg00.dat", "bg03.dat", "bg01.dat", "bg02.dat", "bg59.dat", "bg05.dat", "bg58.dat", "bg04.dat",
    "bg06.dat", "bg39.dat", "bg07.dat", "bg08.dat", "bg09.dat", "bg10.dat", "bg41.dat", "bg11.dat",
    "bg12.dat", "bg15.dat", "bg13.dat", "bg14.dat", "bg16.dat", "bg17.dat", "bg18.dat", "bg19.dat",
    "bg40.dat", "bg20.dat", "bg21.dat", "bg22.dat", "bg61.dat", "bg23.dat", "bg24.dat", "bg25.dat",
    "bg26.dat", "bg27.dat", "bg29.dat", "bg30.dat", "bg33.dat", "bg34.dat", "bg31.dat", "bg32.dat",
    "bg35.dat", "bg44.dat", "bg48.dat", "bg47.dat", "bg43.dat", "bg42.dat", "bg45.dat", "bg46.dat",
    "bg36.dat", "bg38.dat", "bg28.dat", "bg37.dat", "bg36.dat", "bg49.dat", "bg50.dat", "bg51.dat",
    "bg52.dat", "bg53.dat", "bg54.dat", "bg55.dat", "bg56.dat", "bg57.dat", "bg60.dat", "bg62.dat",
};

// Indexed by effect type. Several types share a file, such as 16 and 17 with wp22.dat, yet each
// takes its own cache entry because the cache compares numbers, not names.
const char* const weaponNames[CLASH_WEAPON_PICTURES] = {
    "", "wp01.dat", "wp02.dat", "wp03.dat", "", "", "wp07.dat", "wp12.dat", "wp25.dat", "wp04.dat",
    "", "wp05.dat", "wp06.dat", "wp16.dat", "", "", "wp22.dat", "wp22.dat", "wp28.dat", "wp29.dat",
    "", "wp23.dat", "wp24.dat", "wp22.dat", "wp22.dat", "wp22.dat", "wp22.dat", "wp24.dat", "", "",
    "", "wp12.dat", "wp27.dat", "", "", "", "wp08.dat", "wp08.dat", "wp09.dat", "wp09.dat",
    "wp10.dat", "wp10.dat", "wp11.dat", "wp11.dat", "wp33.dat", "wp33.dat", "", "", "", "",
    "", "wp13.dat", "wp14.dat", "wp32.dat", "wp32.dat", "", "wp30.dat", "wp30.dat", "wp31.dat", "wp31.dat",
    "", "wp24.dat", "wp26.dat", "wp24.dat", "wp40.dat", "", "wp18.dat", "wp18.dat", "wp19.dat", "wp19.dat",
    "wp20.dat", "wp20.dat", "wp21.dat", "wp21.dat", "wp37.dat", "wp38.dat", "wp15.dat", "wp17.dat", "wp17.dat", "wp17.dat",
    "wp35.dat", "", "wp36.dat", "wp39.dat", "", "",
};

// WeaponStepOf and ExplosionsOf pick pictures by position, so a name inserted in the middle would
// shift their choices. Entries 26 and 27 are wp files reached through this table.
const char* const effectNames[CLASH_EFFECT_PICTURES] = {
    "ef02a.dat", "ef02b.dat", "ef02c.dat", "ef02d.dat", "ef02g.dat", "ef02e.dat", "ef02f.dat", "ef03a.dat",
    "ef03b.dat", "ef03c.dat", "ef03d.dat", "ef03e.dat", "ef03g.dat", "ef04a.dat", "ef04b.dat", "ef04c.dat",
    "ef05a.dat", "ef05b.dat", "ef06.dat", "ef07.dat", "ef08a.dat", "ef08b.dat", "ef09a.dat", "ef09b.dat",
    "ef10b.dat", "ef11.dat", "wp16.dat", "wp34.dat", "ef12.dat", "ef13.dat",
};

// A cell's place within the picture half of a sheet; its mask lies at the same place in the mask
// half.
struct SheetCell {
    int x, y, width, height;
};

// The whole sheet is twice pictureHeight high, with the mask below the picture.
struct SheetLayout {
    int width, pictureHeight;
    std::vector<SheetCell> cells;
};

// The layouts are built on the first call and live until the program ends, so the pointer stays
// valid. Cells must lie inside width x pictureHeight, because RebuildSingleSheet writes them
// unchecked; the last rotor cell, for example, ends at 452 + 44 = 496. Kinds without a layout give
// null.
const SheetLayout* LayoutOf(int kind)
{
    static const SheetLayout formation{296, 124, {{0, 0, 160, 80}, {160, 0, 136, 68}, {160, 68, 112, 56}, {0, 80, 88, 44}}};
    static const SheetLayout group{320, 120, {{0, 0, 320, 120}}};
    static const SheetLayout rotor{296, 496, {{0, 0, 160, 80}, {0, 80, 160, 80}, {0, 160, 160, 80}, {0, 240, 160, 80},
                                              {160, 0, 136, 68}, {160, 68, 136, 68}, {160, 136, 136, 68}, {160, 204, 136, 68},
                                              {160, 272, 112, 56}, {160, 328, 112, 56}, {160, 384, 112, 56}, {160, 440, 112, 56},
                                              {0, 320, 88, 44}, {0, 364, 88, 44}, {0, 408, 88, 44}, {0, 452, 88, 44}}};
    static const SheetLayout ground{296, 80, {{0, 0, 160, 80}, {160, 0, 136, 68}}};
    static const SheetLayout tallGround{296, 160, {{0, 0, 160, 160}, {160, 0, 136, 136}}};
    static const SheetLayout wideGround{408, 80, {{0, 0, 220, 80}, {220, 0, 188, 68}}};
    static const SheetLayout tallWideGround{408, 160, {{0, 0, 220, 160}, {220, 0, 188, 136}}};
    static const SheetLayout vessel{360, 160, {{0, 0, 360, 160}}};
    static const SheetLayout missile{18, 18, {{0, 0, 18, 18}}};
    switch (kind) {
    case 0: case 6: return &formation;
    case 1: case 2: case 7: case 9: return &group;
    case 5: return &rotor;
    case 10: return &ground;
    case 11: return &tallGround;
    case 14: return &wideGround;
    case 16: return &tallWideGround;
    case 20: case 21: case 22: case 23: case 30: case 32: return &vessel;
    case 31: return &missile;
    default: return nullptr;
    }
}

} // namespace

// Two headers are accepted: 8 bytes with the size at offset 4, or 16 bytes with the size at offset
// 12 when byte 4 is '1'. The words after the header are picture rows followed by mask rows. The
// output is written only after all checks pass, so on failure it is unchanged.
bool ParseClashSprite(const uint8_t* data, size_t size, ClashViewSprite& out)
{
    if (!data || size < 8 || memcmp(data, "VHCV", 4) != 0)
        return false;
    size_t header = 8;
    int width = Word(data + 4), height = Word(data + 6);
    if (data[4] == '1') {
        if (size < 16)
            return false;
        header = 16;
        width = Word(data + 12);
        height = Word(data + 14);
    }
    // A sprite needs a picture row and a mask row.
    if (width < 1 || height < 2 || width > CLASH_SPRITE_MAX_SIDE || height > CLASH_SPRITE_MAX_SIDE)
        return false;
    size_t words = static_cast<size_t>(width) * height;
    // The size is already known to be at least the header, so the subtraction cannot wrap. A 296 x
    // 248 sprite needs 73408 words, or 146816 bytes after the header; extra bytes are ignored.
    if ((size - header) / 2 < words)
        return false;
    out.width = width;
    out.height = height;
    out.pixels.resize(words);
    for (size_t i = 0; i < words; ++i)
        out.pixels[i] = Word(data + header + 2 * i);
    return true;
}

// Each rectangle takes 16 bytes, four 32-bit values, and a shorter rest is ignored: 40 bytes hold
// two. An empty input is valid and gives an empty list. Width and height must not be negative, as
// std::clamp needs ordered bounds.
bool ParseClashMask(const uint8_t* data, size_t size, int width, int height, std::vector<ClashViewRect>& out)
{
    out.clear();
    if (size > CLASH_MASK_MAX_BYTES || (size && !data))
        return false;
    for (size_t at = 0; at + 16 <= size; at += 16) {
        ClashViewRect rect{Long(data + at), Long(data + at + 4), Long(data + at + 8), Long(data + at + 12)};
        // Clipping to the picture also empties rectangles that lie outside it. At width 100, -5 to
        // 140 becomes 0 to 100, while 120 to 140 becomes 100 to 100 and is dropped below.
        rect.left = std::clamp(rect.left, 0, width);
        rect.right = std::clamp(rect.right, 0, width);
        rect.top = std::clamp(rect.top, 0, height);
        rect.bottom = std::clamp(rect.bottom, 0, height);
        if (rect.left < rect.right && rect.top < rect.bottom)
            out.push_back(rect);
    }
    return true;
}

bool ReadClashFile(const std::string& path, size_t limit, std::vector<uint8_t>& out)
{
    out.clear();
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    // The limit is tested before the buffer is sized, so an oversized file costs no memory. A
    // nonzero high part means 4 GB or more.
    bool ok = low != INVALID_FILE_SIZE && high == 0 && low <= limit;
    if (ok) {
        out.resize(low);
        DWORD read = 0;
        // An empty file counts as read and skips ReadFile; ParseClashSprite later rejects it by
        // its size. Fewer bytes than expected is a failure.
        ok = low == 0 || (ReadFile(file, out.data(), low, &read, nullptr) && read == low);
    }
    CloseHandle(file);
    if (!ok)
        out.clear();
    return ok;
}

// The range is checked before the table is touched. The pointer leads to static text, so the
// caller must not free it; the two functions below work the same way.
const char* ClashBackgroundName(int index)
{
    return index >= 0 && index < CLASH_BACKGROUNDS ? backgroundNames[index] : "";
}

const char* ClashWeaponPictureName(int effectType)
{
    return effectType >= 0 && effectType < CLASH_WEAPON_PICTURES ? weaponNames[effectType] : "";
}

const char* ClashEffectPictureName(int index)
{
    return index >= 0 && index < CLASH_EFFECT_PICTURES ? effectNames[index] : "";
}

// Picture 57 gives 0057.dat, or 0057a.dat with the letter 'a', and 20005 gives g20005.dat. The
// letter is tested first, so a lettered name never gets the 'g'.
std::string ClashTroopPictureName(int pictureNumber, char letter)
{
    char name[32];
    if (letter)
        snprintf(name, sizeof name, "%04d%c.dat", pictureNumber, letter);
    else if (pictureNumber < 20000)
        snprintf(name, sizeof name, "%04d.dat", pictureNumber);
    else
        snprintf(name, sizeof name, "g%05d.dat", pictureNumber);
    return name;
}

// The layer decides before the terrain. Layers 0 to 2 give 60 for any terrain, and layer 5 gives
// 58 unless the effect is 63, in which case it is treated like layer 4.
int ClashBackgroundIndex(int layer, int terrainId, int effectType)
{
    if (layer >= 0 && layer <= 2)
        return 60;
    if (layer == 5 && effectType != 63)
        return 58;
    if (layer == 4 || layer == 5) {
        // Terrain ids count from 1, so id 15 is case 14 and gives background 53.
        switch (terrainId - 1) {
        case 14: return 53;
        case 15: return 62;
        case 27: return 54;
        case 28: return 63;
        case 38: return 56;
        case 39: return 57;
        default: return 55;
        }
    }
    // For the remaining layers the terrain id less one is the index itself. Clamping keeps odd ids
    // inside the table: id 0 gives 0, as id 1 does.
    return std::clamp(terrainId - 1, 0, CLASH_BACKGROUNDS - 1);
}

// Each 5-bit channel is cut to two thirds, rounded down: 31 becomes 20 and 1 becomes 0, so white
// 0x7FFF turns into 0x5294. The unused top bit is cleared.
uint16_t DarkenPixel(uint16_t pixel)
{
    int r = (pixel >> 10) & 31, g = (pixel >> 5) & 31, b = pixel & 31;
    return static_cast<uint16_t>((2 * r / 3) << 10 | (2 * g / 3) << 5 | 2 * b / 3);
}

// Only pixels whose mask word is 0 belong to the figure and are darkened; the rest of the picture
// and the mask itself stay as they are.
void DarkenSprite(ClashViewSprite& sprite)
{
    size_t words = static_cast<size_t>(sprite.width) * sprite.height / 2;
    uint16_t* picture = sprite.Picture();
    const uint16_t* mask = sprite.Mask();
    for (size_t i = 0; i < words; ++i)
        if (mask[i] == 0)
            picture[i] = DarkenPixel(picture[i]);
}

// Scales the one picture into each cell of the kind's sheet, so a single picture has the same
// cells as a full sheet. When it returns false the sprite is unchanged.
bool RebuildSingleSheet(ClashViewSprite& sprite, int kind)
{
    const SheetLayout* layout = LayoutOf(kind);
    int w = sprite.width, h = sprite.PictureHeight();
    if (!layout || w < 1 || h < 1)
        return false;
    ClashViewSprite sheet;
    sheet.width = layout->width;
    sheet.height = 2 * layout->pictureHeight;
    size_t half = static_cast<size_t>(sheet.width) * layout->pictureHeight;
    sheet.pixels.assign(2 * half, 0);
    // Parts no cell covers keep picture 0 and mask 0xFFFF, which leaves them outside the figure.
    // In the formation sheet this is the area right of the last cell, x 88 to 160 and y 80 to 124.
    std::fill(sheet.pixels.begin() + half, sheet.pixels.end(), 0xFFFF);
    const uint16_t* picture = sprite.Picture();
    const uint16_t* mask = sprite.Mask();
    for (const SheetCell& cell : layout->cells) {
        for (int i = 0; i < cell.height; ++i) {
            // Picks the nearest earlier source row without blending. With 40 rows scaled to 80,
            // row 79 reads row 39, so the result stays below h.
            size_t source = static_cast<size_t>(i * h / cell.height) * w;
            size_t target = static_cast<size_t>(cell.y + i) * sheet.width + cell.x;
            for (int j = 0; j < cell.width; ++j) {
                // The picture and the mask are read at the same position, so the outline still
                // fits the figure after scaling.
                size_t from = source + j * w / cell.width;
                sheet.pixels[target + j] = picture[from];
                sheet.pixels[half + target + j] = mask[from];
            }
        }
    }
    // The source pointers refer to the old pixels, so the sprite can be replaced only once all
    // cells are filled.
    sprite = std::move(sheet);
    return true;
}
