// A fight's pictures: the 14-entry image cache of sprites, the 5-slot background cache and the
// bitmaps every fight needs (the hidden side's picture, the category icons), all emptied after a fight.
#pragma once
#include "clash_view_data.h"
#include <cstdint>
#include <string>
#include <vector>

struct ClashViewSideRecord;

// A bitmap file turned into 16-bit 5-5-5 pixels, top row first.
struct ClashBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
    bool Empty() const { return pixels.empty(); }
};

// Bitmaps above this on either side are refused.
inline constexpr int CLASH_BITMAP_MAX_SIDE = 4096;

// Loads a Windows bitmap file (darkened when night is set); false when it cannot be read.
bool LoadClashBitmap(const std::string& path, bool night, ClashBitmap& out);

enum ClashImageKind { CLASH_IMAGE_TROOP = 1, CLASH_IMAGE_WEAPON = 2, CLASH_IMAGE_EFFECT = 3 };

// The side's resource slots: indices into the caches, -1 for none.
struct ClashSideSlots {
    int troop = -1;
    int weapon = -1;
    int effects[2] = {-1, -1};        // the explosion pictures
    int further[4] = {-1, -1, -1, -1};
    int backgrounds[3] = {-1, -1, -1};   // the scene, then the further backgrounds
    ClashBitmap hidden;               // frame2.dat when the side is not shown
};

class ClashPictureCache {
public:
    static constexpr int IMAGES = 14;
    static constexpr int BACKGROUNDS = 5;

    // The folder the files are read from (ends with a backslash).
    explicit ClashPictureCache(std::string folder = "") : folder(std::move(folder)) {}
    void SetFolder(std::string path) { folder = std::move(path); }

    // A cached sprite's entry, or -1 when the file cannot be read or the cache is full.
    int RequestImage(int kind, int number, const std::string& fileName, bool darken, int unitKind, bool singlePicture);
    int RequestBackground(int index, bool night);
    const ClashViewSprite* Image(int entry) const;
    const ClashBitmap* Background(int slot) const;

    // Chooses and loads both sides' files for a fight.
    void LoadFight(const ClashViewSideRecord (&sides)[2], const bool (&wide)[2], bool night, ClashSideSlots (&slots)[2]);
    const ClashBitmap& Category() const { return category; }

    void Clear();

private:
    struct ImageEntry {
        int kind = 0;
        int number = 0;
        ClashViewSprite sprite;
    };
    struct BackgroundEntry {
        int index = -1;
        ClashBitmap bitmap;
    };

    std::string folder;
    ImageEntry images[IMAGES];
    BackgroundEntry backgrounds[BACKGROUNDS];
    ClashBitmap category;
};
