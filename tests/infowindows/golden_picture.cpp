// Golden pictures of the detail windows.
#include "golden_picture.h"
#include "game.h"
#include "gdi_interface_graphics.h"
#include "interface_graphics.h"
#include "gui_support.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A 24-bit row of this width is 720 * 3 = 2160 bytes, already a multiple of 4, so these pictures
// carry no row padding.
constexpr int WIDTH = 720;
constexpr int HEIGHT = 608;

// The 24-bit pixels of a picture, bottom-up rows padded to 4 bytes, as a BMP file holds them.
std::vector<uint8_t> PixelsOf(HBITMAP bitmap, int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height asks GetDIBits for bottom-up rows, the same order WriteBmp stores, so the
    // bytes can be compared and saved without reordering.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    // For a width of 5, the 15 colour bytes round up to 16 per row. GetDIBits writes whole padded
    // rows, so a buffer of width * 3 * height would be overrun.
    std::vector<uint8_t> pixels(static_cast<size_t>(((width * 3 + 3) & ~3) * height));
    HDC dc = CreateCompatibleDC(nullptr);
    // GetDIBits requires that the bitmap is not selected into a device context, so a caller
    // deselects its picture before the comparison.
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    return pixels;
}

void WriteBmp(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // The pixels start right after both headers, at 14 + 40 = 54; GoldenPixels uses this offset to
    // skip them.
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
}

// The pixel bytes of a golden file, empty when it is missing.
std::vector<uint8_t> GoldenPixels(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file reads as zero bytes and ends here too, before the header is looked at.
    if (bytes.size() < sizeof(BITMAPFILEHEADER))
        return {};
    const auto* file = reinterpret_cast<const BITMAPFILEHEADER*>(bytes.data());
    if (file->bfOffBits >= bytes.size())
        return {};
    return std::vector<uint8_t>(bytes.begin() + file->bfOffBits, bytes.end());
}

} // namespace

void ExpectGoldenPicture(const char* name, HBITMAP picture, int width, int height)
{
    const std::vector<uint8_t> pixels = PixelsOf(picture, width, height);
    const std::string folder = ExecutableFolder();
    const std::vector<uint8_t> golden = GoldenPixels(folder + "golden_infowindows\\" + name + ".bmp");
    // Only pixel bytes are compared, including their number; differing header fields alone do not
    // fail the test.
    if (golden != pixels) {
        // The picture goes beside the golden folder, not into it, so a failing run leaves the
        // golden file unchanged. ADD_FAILURE does not return, so the calling test still reaches
        // its cleanup.
        WriteBmp(folder + name + ".bmp", pixels, width, height);
        ADD_FAILURE() << name << " differs from its golden picture (" << (golden.empty() ? "missing" : "changed")
                      << "); the composed picture is " << folder << name << ".bmp";
    }
}

void ExpectGoldenPicture(const char* name, HBITMAP picture)
{
    ExpectGoldenPicture(name, picture, WIDTH, HEIGHT);
}

void AttachDetailGraphics(VRHCGame& game, GdiInterfaceGraphics& graphics)
{
    // Starting from the game's current services keeps the others attached while graphics is
    // replaced. The game gets a pointer, so a caller attaches its earlier services again before
    // the graphics object is destroyed.
    GameServices services = game.GetServices();
    services.graphics = &graphics;
    game.AttachServices(services);
    graphics.CreateGameFont(4, 14, 400);
    graphics.CreateGameFont(6, 12, 400);
    graphics.LoadInterfaceBitmap(IB_CATEGORY, "category.bmp");
    graphics.LoadInterfaceBitmap(IB_INFO_BUTTONS, "info_btn.bmp");
}
