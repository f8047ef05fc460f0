// The list of pictures the generator writes: folder, file name, depth and the function that draws it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "bmpfile.h"
#include "image.h"

struct Picture {
    std::string folder;  // sub-folder of the program folder: "bmp" or "munit"
    std::string name;
    BmpDepth depth;
    std::function<Image()> draw;
};

class Catalogue {
public:
    void Add(const std::string& folder, const std::string& name, BmpDepth depth, std::function<Image()> draw) {
        pictures.push_back({folder, name, depth, std::move(draw)});
    }
    void Bmp(const std::string& name, BmpDepth depth, std::function<Image()> draw) { Add("bmp", name, depth, std::move(draw)); }
    const std::vector<Picture>& All() const { return pictures; }

private:
    std::vector<Picture> pictures;
};

// Each family of pictures adds itself.
void AddTerrainPictures(Catalogue& catalogue);
void AddBuildingPictures(Catalogue& catalogue);
void AddOverlayPictures(Catalogue& catalogue);
void AddUnitMarkPictures(Catalogue& catalogue);
void AddUnitPictures(Catalogue& catalogue);
void AddSheetPictures(Catalogue& catalogue);
void AddSkinPictures(Catalogue& catalogue);
void AddWindowPictures(Catalogue& catalogue);
