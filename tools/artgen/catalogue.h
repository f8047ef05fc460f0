// The list of pictures the generator writes: folder, file name, depth and the function that draws it.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bmp_file.h"
#include "image.h"

struct Picture {
    std::string folder;  // sub-folder of the program folder: "bmp" or "munit"
    std::string name;
    BmpDepth depth;
    std::function<Image()> draw;
};

class Catalogue {
public:
    // Two families drawing one file would silently overwrite each other; the second one is refused.
    void Add(const std::string& folder, const std::string& name, BmpDepth depth, std::function<Image()> draw) {
        for (const Picture& p : pictures)
            if (p.folder == folder && p.name == name) throw std::runtime_error("two pictures named " + folder + "/" + name);
        pictures.push_back({folder, name, depth, std::move(draw)});
    }
    void Bmp(const std::string& name, BmpDepth depth, std::function<Image()> draw) { Add("bmp", name, depth, std::move(draw)); }
    const std::vector<Picture>& All() const { return pictures; }

private:
    std::vector<Picture> pictures;
};

// Each family of pictures lives in its own source file and registers the function that adds it at
// static initialisation, so that a new file adds pictures without touching any other file:
//     static const PictureFamily family("mine", AddMyPictures);
using AddPicturesFunction = void (*)(Catalogue&);

struct PictureFamily {
    PictureFamily(const char* name, AddPicturesFunction add);
};

struct RegisteredFamily {
    const char* name;
    AddPicturesFunction add;
};

// Every registered family, in no fixed order.
const std::vector<RegisteredFamily>& PictureFamilies();
