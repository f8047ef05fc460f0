// Fixed frames of every painter family drawn off-screen with the data set's pictures, compared exactly
// with reviewed golden images (golden/<name>.bmp, copied beside the executable as golden_animation\):
// for each family the side's firing frame (phase 0) above its struck frame (phase 1).
#include "clash_view_cache.h"
#include "clash_view_film.h"
#include "clash_view_paint.h"
#include "gui_support.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int STRUCK_FRAME = CLASH_PHASE_FRAMES + 40;   // phase 1: both sides are struck

struct Side {
    int kind, picture, effect, layer;
};

// The 5-5-5 rows of a 16-bit BMP file, bottom row first, as the file holds them.
void WriteBmp16(const std::string& path, const std::vector<uint16_t>& rows, int width, int height)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 16;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(rows.size() * 2);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(rows.data()), static_cast<std::streamsize>(rows.size() * 2));
}

std::vector<uint16_t> GoldenRows(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof(BITMAPFILEHEADER))
        return {};
    BITMAPFILEHEADER file;
    memcpy(&file, bytes.data(), sizeof file);
    if (file.bfOffBits >= bytes.size())
        return {};
    std::vector<uint16_t> rows((bytes.size() - file.bfOffBits) / 2);
    memcpy(rows.data(), bytes.data() + file.bfOffBits, rows.size() * 2);
    return rows;
}

// Plays the film of the family's side (the defender) against the opponent from frame 0, as the draw
// thread does, and keeps the side's surface at the firing and the struck frame.
std::vector<uint16_t> FilmFrames(Side family, Side opponent, int fireFrame)
{
    ClashViewUnitRecord units[2]{};
    ClashViewFightRecord records[2]{};
    const Side sides[2] = {opponent, family};
    for (int s = 0; s < 2; ++s) {
        units[s].weaponId = static_cast<uint16_t>(1 + s);
        units[s].kind = static_cast<uint8_t>(sides[s].kind);
        units[s].singlePicture = sides[s].kind == 12 || sides[s].kind == 13 || sides[s].kind == 15 ? 0 : 1;
        units[s].pictureNumber = sides[s].picture;
        units[s].effects[0] = {static_cast<uint16_t>(sides[s].effect), 20, 40};
        records[s].country = s;
        records[s].weaponId = 1 + s;
        records[s].layer = sides[s].layer;
        records[s].terrainId = 2;
        records[s].weaponSlot = 0;
        records[s].membersBefore = 10;
        records[s].membersAfter = 7;
        records[s].hits = 5;
        records[s].unit = &units[s];
    }
    ClashRandom random(29);
    ClashViewFilm film = PrepareClashFilm(records, [](int) { return 0; }, random);
    ClashPictureCache cache(ExecutableFolder() + "cv\\");
    ClashSideSlots slots[2];
    cache.LoadFight(film.sides, film.wide, false, slots);
    ClashPaintContext context{film, slots, cache, nullptr};
    std::vector<uint16_t> surfaces[2];
    std::vector<uint16_t> frames(static_cast<size_t>(CLASH_WIDTH) * CLASH_HEIGHT * 2);
    for (int s = 0; s < 2; ++s)
        surfaces[s].resize(static_cast<size_t>(CLASH_WIDE_WIDTH) * CLASH_HEIGHT);
    for (int frame = 0; frame <= STRUCK_FRAME; ++frame)
        for (int s = 0; s < 2; ++s) {
            const int width = film.wide[s] ? CLASH_WIDE_WIDTH : CLASH_WIDTH;
            ClashSurface surface{surfaces[s].data(), width, CLASH_HEIGHT, width, s == 0};
            ClashPaintSide(context, s, frame, surface, nullptr);
            if (s != 1 || (frame != fireFrame && frame != STRUCK_FRAME))
                continue;
            // Bottom-up rows: the struck frame is the lower half of the picture, the firing frame the upper.
            const int top = frame == fireFrame ? CLASH_HEIGHT : 0;
            for (int y = 0; y < CLASH_HEIGHT; ++y)
                memcpy(&frames[static_cast<size_t>(top + CLASH_HEIGHT - 1 - y) * CLASH_WIDTH], surface.Row(y),
                       CLASH_WIDTH * 2);
        }
    return frames;
}

} // namespace

TEST(ClashGoldenFilmTest, EachPainterFamilyDrawsItsReviewedFrames)
{
    const Side ground{10, 1, 19, 3};
    // The aircraft against ground troops fly in from the right of their wide window: their firing frame
    // is taken once they are in sight.
    struct Case {
        const char* name;
        Side family, opponent;
        int fireFrame;
    } cases[] = {
        {"film_formation", {0, 2, 1, 1}, ground, 60},
        {"film_rotor", {5, 5, 1, 2}, ground, 20},
        {"film_group", {1, 6, 12, 1}, ground, 62},
        {"film_ground", {10, 1, 19, 3}, {12, 8, 19, 3}, 20},
        {"film_ground_aiming_up", {13, 9, 22, 3}, {0, 2, 1, 1}, 20},
        {"film_ship", {20, 3, 22, 4}, ground, 20},
        {"film_submarine", {21, 4, 76, 5}, {20, 3, 72, 4}, 20},
        {"film_missile", {31, 7, 31, 2}, ground, 20},
        // Launches, a salvo and a submarine's missile leaving the water; missiles, fragments and a
        // sinking charge arriving.
        {"film_launcher", {10, 1, 36, 3}, {0, 2, 7, 1}, 24},
        {"film_ship_salvo", {20, 3, 52, 4}, {20, 3, 51, 4}, 28},
        {"film_submarine_launch", {21, 4, 74, 5}, {20, 3, 64, 4}, 48},
    };
    const std::string folder = ExecutableFolder();
    for (const Case& c : cases) {
        const std::vector<uint16_t> frames = FilmFrames(c.family, c.opponent, c.fireFrame);
        const std::vector<uint16_t> golden = GoldenRows(folder + "golden_animation\\" + c.name + ".bmp");
        if (golden != frames) {
            WriteBmp16(folder + c.name + ".bmp", frames, CLASH_WIDTH, 2 * CLASH_HEIGHT);
            ADD_FAILURE() << c.name << " differs from its golden picture (" << (golden.empty() ? "missing" : "changed")
                          << "); the frames drawn are " << folder << c.name << ".bmp";
        }
    }
}
