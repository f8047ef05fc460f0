// bench_clash_view: the heaviest film of the combat animation composed frame by frame, as fast as it
// goes: an aircraft formation in the wide window against ten tanks with their prelude, first strike
// and an answer (375 frames), over the data set's pictures, both sides and their names per frame.
// Prints frames composed per second beside the 30 the film plays at, as a ratio, the median over
// several repetitions with the spread of the middle half.
#include "clash_view_cache.h"
#include "clash_view_film.h"
#include "clash_view_paint.h"
#include "data_path.h"
#include "paired_timing.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int REPETITIONS = 9;

struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
    int width = 0;

    explicit Surface(int w) : width(w)
    {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof info.bmiHeader, w, CLASH_HEIGHT, 1, 16, BI_RGB};
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(dc, bitmap);
        SetBkMode(dc, TRANSPARENT);
    }
    ~Surface()
    {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    ClashSurface Pixels(bool mirrored) const
    {
        ClashSurface s;
        s.width = width;
        s.height = CLASH_HEIGHT;
        s.stride = -width;
        s.pixels = static_cast<uint16_t*>(bits) + static_cast<size_t>(CLASH_HEIGHT - 1) * width;
        s.mirrored = mirrored;
        return s;
    }
};

} // namespace

int main()
{
    ClashViewUnitRecord units[2]{};
    ClashViewFightRecord records[2]{};
    const int kinds[2] = {0, 10}, pictures[2] = {2, 1}, effects[2] = {1, 19}, layers[2] = {0, 3};
    for (int s = 0; s < 2; ++s) {
        units[s] = {static_cast<uint16_t>(1 + s), static_cast<uint8_t>(kinds[s]), 1, {}, pictures[s]};
        units[s].effects[0] = {static_cast<uint16_t>(effects[s]), 10, 30};
        records[s].country = s;
        records[s].weaponType = 3;
        records[s].weaponId = 1 + s;
        records[s].layer = layers[s];
        records[s].weaponName = "試験兵器";
        records[s].troopName = "試験部隊";
        records[s].weaponSlot = 0;
        records[s].terrainId = 2;
        records[s].membersBefore = 10;
        records[s].membersAfter = 4;
        records[s].hits = 10;
        records[s].critical = 1;
        records[s].unit = &units[s];
    }
    records[0].firstStrike = 1;
    ClashRandom random(5);
    const ClashViewFilm prepared = PrepareClashFilm(records, [](int id) { return id == 2 ? 19 : 0; }, random);
    std::string folder;
    BuildDataPath(folder, "", DF_CV);
    ClashPictureCache cache(folder);
    ClashSideSlots slots[2];
    cache.LoadFight(prepared.sides, prepared.wide, false, slots);
    if (slots[0].troop < 0 || slots[1].troop < 0 || slots[0].backgrounds[0] < 0) {
        std::fprintf(stderr, "bench_clash_view: the data set's cv folder is missing (%s)\n", folder.c_str());
        return 1;
    }
    HFONT font = CreateFontA(18, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "ＭＳ ゴシック");
    Surface wide(CLASH_WIDE_WIDTH), normal(CLASH_WIDTH);
    SelectObject(wide.dc, font);
    SelectObject(normal.dc, font);
    const Surface* surfaces[2] = {prepared.wide[0] ? &wide : &normal, prepared.wide[0] ? &normal : &wide};

    std::vector<double> rates;
    for (int repetition = 0; repetition < REPETITIONS; ++repetition) {
        ClashViewFilm film = prepared;   // the painters change the film's state as it plays
        ClashPaintContext context{film, slots, cache};
        double start = BenchSeconds();
        for (int frame = 0; frame < film.totalFrames; ++frame)
            for (int side = 0; side < 2; ++side)
                ClashPaintSide(context, side, frame, surfaces[side]->Pixels(side == 0), surfaces[side]->dc);
        GdiFlush();
        rates.push_back(film.totalFrames / (BenchSeconds() - start));
    }
    double median = Quantile(rates, 0.5);
    std::printf("%-40s %d frames  %9.0f frames/s   film 30 frames/s   ratio %.1f (middle half %.1f..%.1f, %d runs)\n",
                "combat film, heaviest (wide, 2 sides)", prepared.totalFrames, median,
                median / CLASH_FRAMES_PER_SECOND, Quantile(rates, 0.25) / CLASH_FRAMES_PER_SECOND,
                Quantile(rates, 0.75) / CLASH_FRAMES_PER_SECOND, REPETITIONS);
    DeleteObject(font);
    return 0;
}
