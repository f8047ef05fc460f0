// The DirectDraw device in a window: what a blitted surface looks like on the screen, the same through
// the GDI fall-back, surface ids, blending through real surface locks, keyed cells blitted by their
// drawn boxes, and batched blits drawing what their DirectDraw calls draw.
#include "bmp_fixture.h"
#include "directdraw.h"
#include "error.h"
#include "gui_support.h"
#include "temp_dir.h"
#include "thrown_error.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

const COLORREF RED = RGB(255, 0, 0);
const COLORREF GREEN = RGB(0, 255, 0);
const COLORREF BLUE = RGB(0, 0, 255);

// A 24-bit picture of the size, its pixels 0xRRGGBB.
std::string Picture(int size, std::function<unsigned(int, int)> pixel)
{
    BmpFixture bmp;
    bmp.width = size;
    bmp.height = size;
    bmp.bits = 24;
    bmp.pixel = std::move(pixel);
    return bmp.Build();
}

// A 32 x 32 picture: left half red, right half green, with a magenta square in the middle.
std::string TestPicture()
{
    return Picture(32, [](int x, int y) {
        if (x >= 12 && x < 20 && y >= 12 && y < 20)
            return 0xFF00FFu;
        return x < 16 ? 0xFF0000u : 0x00FF00u;
    });
}

std::string FlatPicture(unsigned rgb)
{
    return Picture(16, [rgb](int, int) { return rgb; });
}

// Draws the scene: a blue backdrop, then the picture with its magenta key at (8, 8); presents it and
// reads pixels of the window. Batched: the blits and the present inside a blit batch.
std::vector<COLORREF> DrawScene(bool forceGdi, bool batched = false)
{
    TempDir dir;
    dir.Write("picture.bmp", TestPicture());
    dir.Write("blue.bmp", FlatPicture(0x0000FF));
    RecordingWindow window(64, 64);
    UpdateWindow(window.GetHandle());
    qfCDirectDraw device(&window, false, false);
    if (forceGdi)
        device.ReleaseAll();
    device.AddScreen(&window, 0, 64, 64, -1, -1);
    EXPECT_EQ(device.IsGdiMode(), forceGdi);
    device.AddImageSurface(dir.File("blue.bmp").c_str(), 1, nullptr, nullptr, 0);
    device.AddImageSurfaceWithKey(dir.File("picture.bmp").c_str(), 2, 0x02FF00FF, nullptr, nullptr, 0);
    if (batched)
        device.BeginBlitBatch();
    const RECT blue{0, 0, 16, 16};
    for (int y = 0; y < 64; y += 16)
        for (int x = 0; x < 64; x += 16) {
            POINT at{x, y};
            EXPECT_EQ(device.BltToScreen(0, &at, 1, &blue, DDBLTFAST_WAIT), DD_OK);
        }
    POINT at{8, 8};
    const RECT whole{0, 0, 32, 32};
    EXPECT_EQ(device.BltToScreen(0, &at, 2, &whole, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    device.Present(0);
    if (batched)
        device.EndBlitBatch();
    GdiFlush();
    const POINT probes[] = {{2, 2}, {10, 10}, {30, 30}, {23, 23}, {45, 20}, {60, 60}};
    std::vector<COLORREF> pixels;
    for (const POINT& p : probes)
        pixels.push_back(ScreenPixel(window.GetHandle(), p.x, p.y));
    return pixels;
}

// A 32 x 32 sheet of four 16 x 16 cells on the magenta key: a band along the bottom edge, nothing, a
// full cell with a keyed hole, two lone pixels.
std::string CellSheet()
{
    return Picture(32, [](int x, int y) {
        const bool hole = x >= 4 && x < 8 && y >= 20 && y < 24;
        if (x < 16 && y >= 13 && y < 16)
            return 0xFF0000u;
        if (x < 16 && y >= 16 && !hole)
            return 0x00FF00u;
        if ((x == 19 && y == 26) || (x == 28 && y == 20))
            return 0x0000FFu;
        return 0xFF00FFu;
    });
}

struct CellScene {
    std::vector<COLORREF> back;
    std::vector<RECT> bounds;
    int refused = 0;            // blits that threw a DirectDraw error
    bool backHeldByBatch = false;
};

// Blits whole cells, parts of cells, a span of two cells, an unkeyed cell and blits over the back
// buffer's edges over a grey back buffer, then copies a part of it through a sheet; returns the back
// buffer's pixels and the cells' boxes.
// Batched: inside a blit batch, with a present and a read of the back buffer's DC between the blits.
CellScene DrawCells(bool findBounds, bool batched = false)
{
    TempDir dir;
    dir.Write("cells.bmp", CellSheet());
    dir.Write("grey.bmp", FlatPicture(0x808080));
    RecordingWindow window(96, 96);
    qfCDirectDraw device(&window, false, false);
    device.AddScreen(&window, 0, 96, 96, -1, -1);
    EXPECT_FALSE(device.IsGdiMode());
    device.AddImageSurface(dir.File("grey.bmp").c_str(), 1, nullptr, nullptr, 0);
    device.AddImageSurfaceWithKey(dir.File("cells.bmp").c_str(), 2, 0x02FF00FF, nullptr, nullptr, 0);
    if (findBounds)
        device.FindKeyedCellBounds(2, 16, 16);
    device.AddBlankSurface(3, 32, 32);
    CellScene scene;
    if (batched)
        device.BeginBlitBatch();
    const RECT grey{0, 0, 16, 16};
    for (int y = 0; y < 96; y += 16)
        for (int x = 0; x < 96; x += 16) {
            POINT at{x, y};
            device.BltToScreen(0, &at, 1, &grey, DDBLTFAST_WAIT);
        }
    struct Blit {
        POINT at;
        RECT source;
        DWORD flags;
    };
    const DWORD keyed = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;
    const Blit blits[] = {
        {{0, 0}, {0, 0, 16, 16}, keyed},      {{20, 0}, {16, 0, 32, 16}, keyed},
        {{40, 0}, {0, 16, 16, 32}, keyed},    {{60, 0}, {16, 16, 32, 32}, keyed},
        {{0, 20}, {2, 10, 10, 16}, keyed},    // a part of the band's cell, cut to the band
        {{20, 20}, {0, 0, 16, 8}, keyed},     // a part that misses the band: nothing drawn
        {{40, 20}, {20, 18, 32, 28}, keyed},  // a part holding one of the lone pixels
        {{0, 40}, {0, 0, 32, 16}, keyed},     // two cells at once: copied as they stand
        {{40, 40}, {16, 0, 32, 16}, DDBLTFAST_WAIT},   // unkeyed: the key colour shows
        {{0, 60}, {16, 16, 32, 32}, keyed},
        {{90, 60}, {0, 16, 16, 32}, keyed},            // over the right edge: refused whole
        {{20, 85}, {0, 16, 16, 32}, DDBLTFAST_WAIT},   // over the bottom edge
        {{80, 80}, {0, 16, 16, 32}, keyed},            // in the last corner exactly
        {{-1, 80}, {0, 16, 16, 32}, keyed},            // left of the back buffer
    };
    int drawn = 0;
    for (const Blit& b : blits) {
        POINT at = b.at;
        auto error = ThrownError([&] { device.BltToScreen(0, &at, 2, &b.source, b.flags); });
        scene.refused += error != nullptr;
        if (batched && ++drawn == 3) {
            // The batch holds the back buffer locked, and lets it go for the present and its DC.
            DDSURFACEDESC2 description{};
            scene.backHeldByBatch = FAILED(device.GetScreens()[0]->Lock(nullptr, &description));
            if (!scene.backHeldByBatch)
                device.GetScreens()[0]->Unlock(nullptr);
            device.Present(0);
            HDC dc = device.GetScreenDC(0);
            EXPECT_NE(dc, nullptr);
            device.ReleaseScreenDC(0, dc);
        }
    }
    // The top-left corner copied into a sheet and back to (60, 20); copies over an edge of either refused.
    struct Copy {
        POINT at;
        RECT back;
    };
    const Copy copies[] = {{{0, 0}, {0, 0, 32, 32}}, {{0, 0}, {80, 80, 112, 112}}, {{8, 0}, {0, 0, 32, 32}}};
    for (const Copy& c : copies) {
        POINT at = c.at;
        auto error = ThrownError([&] { device.BltScreenToSurface(0, &at, 3, &c.back, DDBLTFAST_WAIT); });
        scene.refused += error != nullptr;
    }
    POINT copyAt{60, 20};
    const RECT copied{0, 0, 32, 32};
    device.BltToScreen(0, &copyAt, 3, &copied, DDBLTFAST_WAIT);
    if (batched)
        device.EndBlitBatch();
    if (const qfCDDSurface* cells = device.GetSurface(2))
        scene.bounds = cells->cellBounds;
    HDC back = device.GetScreenDC(0);
    EXPECT_NE(back, nullptr);
    for (int y = 0; back && y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            scene.back.push_back(GetPixel(back, x, y));
    if (back)
        device.ReleaseScreenDC(0, back);
    return scene;
}

// The two scenes' back buffers hold the same pixels; the first few that differ are reported.
void ExpectSameBackBuffer(const CellScene& got, const CellScene& expected)
{
    ASSERT_EQ(expected.back.size(), 96u * 96u);
    ASSERT_EQ(got.back.size(), expected.back.size());
    int differing = 0;
    for (size_t i = 0; i < expected.back.size(); ++i)
        if (got.back[i] != expected.back[i] && differing++ < 5)
            ADD_FAILURE() << "pixel (" << i % 96 << ", " << i / 96 << ") " << std::hex << got.back[i]
                          << " instead of " << expected.back[i];
    EXPECT_EQ(differing, 0);
}

} // namespace

TEST(DirectDraw, KeyedCellsBlitOnlyTheirDrawnBoxesAndDrawTheSame)
{
    const CellScene whole = DrawCells(false);
    const CellScene trimmed = DrawCells(true);
    EXPECT_TRUE(whole.bounds.empty());
    ASSERT_EQ(trimmed.bounds.size(), 4u);
    auto Same = [](const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    EXPECT_TRUE(Same(trimmed.bounds[0], RECT{0, 13, 16, 16}));
    EXPECT_TRUE(Same(trimmed.bounds[1], RECT{0, 0, 0, 0}));
    EXPECT_TRUE(Same(trimmed.bounds[2], RECT{0, 16, 16, 32}));
    EXPECT_TRUE(Same(trimmed.bounds[3], RECT{19, 20, 29, 27}));
    ExpectSameBackBuffer(trimmed, whole);
    // The scene shows what it blitted: the band, the lone pixels, the unkeyed magenta, the grey between.
    EXPECT_EQ(whole.back[14 * 96 + 5], RGB(255, 0, 0));
    EXPECT_EQ(whole.back[(20 + 4) * 96 + 3], RGB(255, 0, 0));
    EXPECT_EQ(whole.back[22 * 96 + 48], RGB(0, 0, 255));
    EXPECT_EQ(whole.back[(40 + 5) * 96 + 45], RGB(255, 0, 255));
    EXPECT_EQ(whole.back[5 * 96 + 25], RGB(128, 128, 128));
    // Only the blits and copies over the edges are refused, and the one in the corner lands.
    EXPECT_EQ(whole.refused, 5);
    EXPECT_EQ(whole.back[(20 + 14) * 96 + 60 + 5], RGB(255, 0, 0));
    EXPECT_EQ(whole.back[(80 + 2) * 96 + 90], RGB(0, 255, 0));
    EXPECT_EQ(whole.back[(60 + 5) * 96 + 93], RGB(128, 128, 128));
}

TEST(DirectDraw, BatchedBlitsDrawWhatTheirCallsDraw)
{
    for (bool findBounds : {false, true}) {
        SCOPED_TRACE(findBounds ? "drawn boxes" : "whole cells");
        const CellScene calls = DrawCells(findBounds);
        const CellScene batched = DrawCells(findBounds, true);
        EXPECT_TRUE(batched.backHeldByBatch);
        EXPECT_EQ(batched.refused, calls.refused);
        ExpectSameBackBuffer(batched, calls);
    }
    // Presented from inside a batch, the window shows the batched blits.
    const std::vector<COLORREF> expected = {BLUE, RED, GREEN, BLUE /* keyed out */, BLUE, BLUE};
    EXPECT_EQ(DrawScene(false, true), expected);
}

TEST(DirectDraw, WindowShowsTheBlittedSurfaceAndGdiDrawsTheSame)
{
    const std::vector<COLORREF> expected = {BLUE, RED, GREEN, BLUE /* keyed out */, BLUE, BLUE};
    const std::vector<COLORREF> directDraw = DrawScene(false);
    EXPECT_EQ(directDraw, expected);
    const std::vector<COLORREF> gdi = DrawScene(true);
    EXPECT_EQ(gdi, expected);
}

TEST(DirectDraw, SurfaceIds)
{
    RecordingWindow window(32, 32);
    qfCDirectDraw device(&window, false, false);
    device.AddScreen(&window, 0, 32, 32, -1, -1);
    for (int id = 0; id < 14; ++id)
        device.AddBlankSurface(id, 8, 8);
    device.RemoveSurfacesFrom(10);
    for (int id = 0; id < 14; ++id)
        EXPECT_EQ(device.FindSurfaceIndex(id) >= 0, id < 10) << id;
    EXPECT_EQ(device.RemoveSurface(12), -1);
    EXPECT_EQ(device.RemoveSurface(3), 0);
    EXPECT_EQ(device.FindSurfaceIndex(3), -1);
    POINT at{0, 0};
    RECT rect{0, 0, 8, 8};
    EXPECT_EQ(device.BltToScreen(0, &at, 42, &rect, 0), -1);
    EXPECT_EQ(device.GetSurfaceDC(42), nullptr);
}

TEST(DirectDraw, MissingPictureIsAFileError)
{
    RecordingWindow window(32, 32);
    qfCDirectDraw device(&window, false, false);
    device.AddScreen(&window, 0, 32, 32, -1, -1);
    auto error = ThrownError([&] { device.AddImageSurface("Z:\\no\\such\\picture.bmp", 1, nullptr, nullptr, 0); });
    EXPECT_TRUE(IsErrorOf<qfCFileError>(error, FE_OPEN));
    EXPECT_EQ(device.FindSurfaceIndex(1), -1);
}

TEST(DirectDraw, BlendingThroughSurfaceLocks)
{
    RecordingWindow window(32, 32);
    qfCDirectDraw device(&window, false, false);
    device.AddScreen(&window, 0, 32, 32, -1, -1);
    ASSERT_FALSE(device.IsGdiMode());
    device.AddBlankSurface(1, 16, 16);
    device.AddBlankSurface(2, 16, 16);
    for (auto [id, color] : {std::pair{1, RGB(200, 0, 0)}, std::pair{2, RGB(0, 0, 200)}}) {
        HDC dc = device.GetSurfaceDC(id);
        ASSERT_NE(dc, nullptr);
        HBRUSH brush = CreateSolidBrush(color);
        RECT all{0, 0, 16, 16};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        device.ReleaseSurfaceDC(id, dc);
    }
    const RECT source{0, 0, 16, 16};
    struct Case {
        int weight;
        bool interlaced;
        RECT target;
    };
    const Case cases[] = {{0, false, {0, 0, 16, 16}}, {16, false, {16, 0, 32, 16}}, {8, false, {0, 16, 16, 32}},
                          {5, true, {16, 16, 32, 32}}};
    for (const Case& c : cases)
        device.BlendSurfaces(-1, &c.target, 1, &source, 2, &source, c.weight, c.interlaced);
    HDC back = device.GetScreenDC(0);
    ASSERT_NE(back, nullptr);
    auto Approximately = [](COLORREF got, int r, int g, int b) {
        return std::abs(GetRValue(got) - r) <= 8 && std::abs(GetGValue(got) - g) <= 8 && std::abs(GetBValue(got) - b) <= 8;
    };
    EXPECT_TRUE(Approximately(GetPixel(back, 4, 4), 200, 0, 0));
    EXPECT_TRUE(Approximately(GetPixel(back, 20, 4), 0, 0, 200));
    EXPECT_TRUE(Approximately(GetPixel(back, 4, 20), 100, 0, 100));
    const COLORREF mixed = GetPixel(back, 20, 16 + 3);   // row 3 of the interlaced rectangle is written
    EXPECT_TRUE(Approximately(mixed, (11 * 200) / 16, 0, (5 * 200) / 16)) << std::hex << mixed;
    EXPECT_FALSE(Approximately(GetPixel(back, 20, 16 + 1), (11 * 200) / 16, 0, (5 * 200) / 16));
    device.ReleaseScreenDC(0, back);
}
