#include "catalogue.h"

namespace {

// A function-local list, so that families registering from other files' static initialisers find it built.
std::vector<RegisteredFamily>& Families() {
    static std::vector<RegisteredFamily> families;
    return families;
}

}  // namespace

PictureFamily::PictureFamily(const char* name, AddPicturesFunction add) { Families().push_back({name, add}); }

const std::vector<RegisteredFamily>& PictureFamilies() { return Families(); }
