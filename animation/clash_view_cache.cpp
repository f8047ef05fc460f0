// The fight's picture caches and the choice of each side's files.
#include "clash_view_cache.h"
#include "clash_view_film.h"
#include <windows.h>
#include <initializer_list>

namespace {

// Sprite files of the data set are far below this; a larger file is not read into memory.
constexpr size_t SPRITE_FILE_LIMIT = 2 * CLASH_SPRITE_MAX_SIDE * CLASH_SPRITE_MAX_SIDE + 16;

// A further picture of the weapon step: from the effect table (or, for a few, the weapon table).
struct Further {
    int kind;    // CLASH_IMAGE_EFFECT or CLASH_IMAGE_WEAPON
    int index;
};

// LoadFight puts the backgrounds into slot.backgrounds[1] and [2] and the pictures into
// slot.further[0] to [3], so a step may hold at most two backgrounds and four pictures; more would
// be ignored.
struct WeaponStep {
    std::vector<int> backgrounds;
    std::vector<Further> pictures;
};

Further E(int index) { return {CLASH_IMAGE_EFFECT, index}; }
Further W(int index) { return {CLASH_IMAGE_WEAPON, index}; }

// The result only names table indices; nothing is loaded here. Effect 75, for example, gives
// backgrounds 55 and 61 and four pictures, which fills the slots exactly. An effect without a case
// gets an empty step, and LoadFight then requests just its weapon picture.
WeaponStep WeaponStepOf(int effect, int opponentBackground)
{
    switch (effect) {
    case 1: case 2: case 3: case 6: case 7: case 8: case 31: case 57: case 59: return {{}, {E(0)}};
    case 9: return {{}, {E(0), E(8)}};
    case 16: case 17: case 18: return {{}, {E(28), E(29)}};
    case 21: return {{}, {E(27)}};
    case 32: return {{}, {E(4)}};
    case 36: return {{}, {E(3)}};
    case 37: case 39: case 41: case 43: case 45: case 54: return {{}, {E(1)}};
    case 38: case 42: return {{}, {E(6)}};
    case 40: case 53: case 58: return {{}, {E(5)}};
    case 44: case 56: return {{}, {E(2)}};
    case 51: return {{}, {E(5), E(22), E(12)}};
    case 52: return {{}, {E(4), E(22), E(12)}};
    // The third picture depends on the scene behind the other side: effect picture 19 when that is
    // background 58, otherwise 25.
    case 62: return {{}, {E(2), E(11), E(opponentBackground == 58 ? 19 : 25)}};
    case 66: case 68: case 70: return {{}, {E(2), E(11)}};
    case 67: case 69: case 71: return {{}, {E(1), E(10)}};
    case 72: return {{61}, {E(2), E(11), E(25), E(26)}};
    case 73: return {{61}, {E(1), E(10), E(25), E(26)}};
    case 74: return {{55}, {W(74), E(24)}};
    case 75: return {{55, 61}, {W(75), E(24), E(25), E(26)}};
    case 78: return {{55}, {W(68), E(24)}};
    case 79: return {{55}, {W(70), E(24)}};
    case 80: return {{55}, {E(24)}};
    default: return {};
    }
}

// Tells ExplosionsOf which opponent effects give unit kinds 20 and 23 to 26 effect picture 18
// instead of 16.
bool OpponentFiresUnderwater(int effect)
{
    return effect == 13 || effect == 72 || effect == 73 || effect == 76 || effect == 77;
}

// The two explosion pictures by kind (effect table indices), -1 for none.
void ExplosionsOf(int kind, int opponentEffect, int (&out)[2])
{
    // Kinds matched by no branch below, such as 33, keep -1, and LoadFight then requests nothing
    // for them. Where both indices are equal, the two requests share one cache entry.
    out[0] = out[1] = -1;
    if (kind == 0 || kind == 2 || kind == 3 || kind == 4 || kind == 6 || kind == 31)
        out[0] = 13, out[1] = 14;
    else if (kind == 1 || kind == 7 || kind == 8 || kind == 9 || kind == 36 || kind == 37)
        out[0] = out[1] = 13;
    else if (kind == 5 || kind == 38 || kind == 39)
        out[0] = 14, out[1] = 15;
    else if (kind >= 10 && kind <= 19)
        out[0] = 20, out[1] = 21;
    else if (kind == 20 || (kind >= 23 && kind <= 26))
        out[0] = out[1] = OpponentFiresUnderwater(opponentEffect) ? 18 : 16;
    else if (kind == 22 || kind == 30 || kind == 32)
        out[0] = out[1] = 16;
    else if (kind == 21 || (kind >= 27 && kind <= 29))
        out[0] = out[1] = 19;
}

} // namespace

// The file is loaded as a DIB section, then GetDIBits converts it from its own colour depth to 16
// bits. The output is emptied first, so a failed load leaves an empty bitmap and not the previous
// one.
bool LoadClashBitmap(const std::string& path, bool night, ClashBitmap& out)
{
    out = {};
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!bitmap)
        return false;
    BITMAP info{};
    // The size is checked before the row buffer is allocated, so that buffer stays within 4096 x
    // 4096 words, or 32 MB.
    bool ok = GetObjectA(bitmap, sizeof info, &info) == sizeof info && info.bmWidth > 0 && info.bmHeight > 0 &&
              info.bmWidth <= CLASH_BITMAP_MAX_SIDE && info.bmHeight <= CLASH_BITMAP_MAX_SIDE;
    if (ok) {
        // Even widths keep 16-bit rows on DWORD boundaries; an odd one gets one padding word per row.
        int stride = (info.bmWidth + 1) & ~1;
        // GDI pads each row to a multiple of four bytes. A picture 5 pixels wide therefore needs 6
        // words per row; a buffer of 5 would be overrun.
        std::vector<uint16_t> rows(static_cast<size_t>(stride) * info.bmHeight);
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof header.bmiHeader;
        header.bmiHeader.biWidth = info.bmWidth;
        // A negative height asks GDI for the top row first; a positive one would turn the picture
        // upside down.
        header.bmiHeader.biHeight = -info.bmHeight;
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 16;
        // With 16 bits, BI_RGB means 5-5-5 pixels, the layout DarkenPixel takes apart.
        header.bmiHeader.biCompression = BI_RGB;
        HDC dc = GetDC(nullptr);
        ok = GetDIBits(dc, bitmap, 0, info.bmHeight, rows.data(), &header, DIB_RGB_COLORS) == info.bmHeight;
        ReleaseDC(nullptr, dc);
        if (ok) {
            out.width = info.bmWidth;
            out.height = info.bmHeight;
            out.pixels.resize(static_cast<size_t>(out.width) * out.height);
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x) {
                    // Reading steps by stride and writing by width, which drops the padding word.
                    // At width 5, row 2 is read from word 12 and stored from pixel 10.
                    uint16_t pixel = rows[static_cast<size_t>(y) * stride + x];
                    out.pixels[static_cast<size_t>(y) * out.width + x] = night ? DarkenPixel(pixel) : pixel;
                }
        }
    }
    DeleteObject(bitmap);
    return ok;
}

// An entry is identified by kind and number alone. A hit returns it without reading the file, so
// the darkening and sheet rebuild of the first request also hold for later ones.
int ClashPictureCache::RequestImage(int kind, int number, const std::string& fileName, bool darken, int unitKind,
                                    bool singlePicture)
{
    if (fileName.empty())
        return -1;
    int free = -1;
    for (int i = 0; i < IMAGES; ++i) {
        if (images[i].kind == kind && images[i].number == number)
            return i;
        if (images[i].kind == 0 && free < 0)
            free = i;
    }
    if (free < 0)
        return -1;
    std::vector<uint8_t> bytes;
    ClashViewSprite sprite;
    // The entry is filled only after reading and parsing succeed, so a bad file uses up no place
    // in the cache.
    if (!ReadClashFile(folder + fileName, SPRITE_FILE_LIMIT, bytes) || !ParseClashSprite(bytes.data(), bytes.size(), sprite))
        return -1;
    if (darken)
        DarkenSprite(sprite);
    // The result is not needed: a unit kind without a sheet layout keeps the sprite as it was
    // read.
    if (kind == CLASH_IMAGE_TROOP && singlePicture)
        RebuildSingleSheet(sprite, unitKind);
    images[free] = {kind, number, std::move(sprite)};
    return free;
}

// Works like RequestImage with the background index as the key, so the first request also decides
// whether the picture is darkened.
int ClashPictureCache::RequestBackground(int index, bool night)
{
    int free = -1;
    for (int i = 0; i < BACKGROUNDS; ++i) {
        if (backgrounds[i].index == index)
            return i;
        if (backgrounds[i].index < 0 && free < 0)
            free = i;
    }
    const char* name = ClashBackgroundName(index);
    if (free < 0 || !*name)
        return -1;
    ClashBitmap bitmap;
    if (!LoadClashBitmap(folder + name, night, bitmap))
        return -1;
    backgrounds[free] = {index, std::move(bitmap)};
    return free;
}

// A slot value of -1 can be passed straight in and gives null. The pointer leads into the cache,
// so its pixels last only until Clear.
const ClashViewSprite* ClashPictureCache::Image(int entry) const
{
    return entry >= 0 && entry < IMAGES && images[entry].kind ? &images[entry].sprite : nullptr;
}

// Index 0 is a real background, so a free entry is marked by a negative index and not by 0 as with
// images.
const ClashBitmap* ClashPictureCache::Background(int slot) const
{
    return slot >= 0 && slot < BACKGROUNDS && backgrounds[slot].index >= 0 ? &backgrounds[slot].bitmap : nullptr;
}

// Both sides share the caches. The weapon steps add only backgrounds 55 and 61, so a fight needs
// at most four different ones, two scenes and these two, which fits the five entries if the cache
// starts empty.
void ClashPictureCache::LoadFight(const ClashViewSideRecord (&sides)[2], const bool (&wide)[2], bool night,
                                  ClashSideSlots (&slots)[2])
{
    for (int s = 0; s < 2; ++s) {
        const ClashViewSideRecord& side = sides[s];
        const ClashViewSideRecord& opponent = sides[1 - s];
        ClashSideSlots& slot = slots[s];
        slot = ClashSideSlots{};
        if (side.country == HIDDEN_FIGHT_SIDE)
            LoadClashBitmap(folder + "frame2.dat", false, slot.hidden);
        bool rotorLike = side.kind == 5 || side.kind == 38 || side.kind == 39;
        // Background 60 becomes 59 only for these three kinds in a window that is not wide.
        int background = side.backgroundIndex == 60 && !wide[s] && rotorLike ? 59 : side.backgroundIndex;
        slot.backgrounds[0] = RequestBackground(background, night);

        const ClashViewUnitRecord* unit = side.unit;
        int picture = unit ? unit->pictureNumber : 0;
        // Kinds 5, 38 and 39 use file 'a' for the attacker and 'b' for the defender; kind 23 has
        // them the other way round.
        char letter = 0;
        if (rotorLike)
            letter = s == 0 ? 'a' : 'b';
        else if (side.kind == 23)
            letter = s == 0 ? 'b' : 'a';
        // Any nonzero singlePicture drops the letter, but only the value 1 has the sheet rebuilt
        // in the request below.
        bool single = unit && unit->singlePicture;
        if (single)
            letter = 0;
        // The letter goes into the cache number so that both files of one picture can be held
        // together. Picture 57 with 'a' is number 10058 (0057a.dat), with 'b' 20059 (0057b.dat).
        int letterNumber = letter ? letter - 'a' + 1 : 0;
        slot.troop = RequestImage(CLASH_IMAGE_TROOP, picture + 10001 * letterNumber, ClashTroopPictureName(picture, letter),
                                  night, side.kind, unit && unit->singlePicture == 1);

        if (side.effectType) {
            // The requests form a chain: the first failure clears ok, and the slots after it stay
            // -1. What was already loaded remains in its slot.
            WeaponStep step = WeaponStepOf(side.effectType, opponent.backgroundIndex);
            bool ok = true;
            for (size_t i = 0; i < step.backgrounds.size() && i < 2 && ok; ++i)
                ok = (slot.backgrounds[1 + i] = RequestBackground(step.backgrounds[i], night)) >= 0;
            // The effect type is the cache number here, so the W(75) in the step of effect 75
            // finds this same entry again.
            if (ok)
                ok = (slot.weapon = RequestImage(CLASH_IMAGE_WEAPON, side.effectType, ClashWeaponPictureName(side.effectType),
                                                 false, 0, false)) >= 0;
            for (size_t i = 0; i < step.pictures.size() && i < 4 && ok; ++i) {
                const Further& further = step.pictures[i];
                const char* name = further.kind == CLASH_IMAGE_EFFECT ? ClashEffectPictureName(further.index)
                                                                      : ClashWeaponPictureName(further.index);
                ok = (slot.further[i] = RequestImage(further.kind, further.index, name, false, 0, false)) >= 0;
            }
        }
        int explosions[2];
        // The side's own kind is paired with the opponent's effect, and this runs even when the
        // weapon chain above failed.
        ExplosionsOf(side.kind, opponent.effectType, explosions);
        for (int i = 0; i < 2; ++i)
            if (explosions[i] >= 0)
                slot.effects[i] = RequestImage(CLASH_IMAGE_EFFECT, explosions[i], ClashEffectPictureName(explosions[i]),
                                               false, 0, false);
    }
    // The result is not checked; after a failure Category() is simply empty.
    LoadClashBitmap(folder + "category.dat", night, category);
}

// Fresh entries release the pixel buffers and mark each place free. Slot indices handed out
// earlier then give null until a new fight is loaded; the folder is kept.
void ClashPictureCache::Clear()
{
    for (ImageEntry& entry : images)
        entry = ImageEntry{};
    for (BackgroundEntry& entry : backgrounds)
        entry = BackgroundEntry{};
    category = {};
}
