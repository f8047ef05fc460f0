// The arrow picture.
#include "arrow_bitmap.h"
#include "bitmap.h"
#include "data_path.h"
#include <memory>

namespace {

// Keeps one picture in a function-local static owner. Loading replaces the old bitmap only after
// the file is read, and a pointer handed out dies at the next load or free.
std::unique_ptr<qfCBitmap>& ArrowBitmap()
{
    static std::unique_ptr<qfCBitmap> bitmap;
    return bitmap;
}

} // namespace

void LoadArrowBitmap()
{
    std::string path;
    BuildDataPath(path, "stparrow.bmp", DF_BMP);
    auto bitmap = std::make_unique<qfCBitmap>();
    bitmap->LoadFromFile(path.c_str(), 0);
    ArrowBitmap() = std::move(bitmap);
}

void FreeArrowBitmap()
{
    ArrowBitmap().reset();
}

qfCBitmap* GetArrowBitmap()
{
    return ArrowBitmap().get();
}
