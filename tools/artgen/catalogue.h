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

    // A file in the program's own format rather than a bitmap (the combat animation's sprites and shapes).
    struct RawFile {
        std::string folder, name;
        std::function<std::vector<unsigned char>()> bytes;
    };
    void Raw(const std::string& folder, const std::string& name, std::function<std::vector<unsigned char>()> bytes) {
        for (const RawFile& f : raw)
            if (f.folder == folder && f.name == name) throw std::runtime_error("two files named " + folder + "/" + name);
        raw.push_back({folder, name, std::move(bytes)});
    }
    const std::vector<RawFile>& AllRaw() const { return raw; }

private:
    std::vector<Picture> pictures;
    std::vector<RawFile> raw;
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
