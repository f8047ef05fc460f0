// bench_maprender: the map window's renders of the largest map (256 x 256, terrain, territory, borders,
// shores and troops over the fixture catalogue, drawn from the data set's sheets) on the real DirectDraw
// sheets in a window with a 1024 x 768 client area, each with its present: a one-hex change (the hex
// repainted, its row's band presented) and a one-hex scroll (kept pixels copied, the new column
// painted) each against a full redraw (every hex dirty, the whole view presented), interleaved, and the
// full redraw against the same with whole-cell blits (the keyed sheets' drawn boxes set aside) and
// against the same with one DirectDraw call a blit (the device's blit batch left off). Prints
// the rates, the blits of each, and the median of the per-pair ratios with their spread. Needs a
// display larger than the client area (run-benchmarks.sh starts Xvfb at 1280 x 1024).
#include "data_path.h"
#include "directdraw.h"
#include "fixture_game.h"
#include "hex_grids.h"
#include "map_sheets.h"
#include "map_surface_blitter.h"
#include "map_window.h"
#include "open_field.h"
#include "paired_timing.h"
#include "window.h"
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int SIDE = 256;
constexpr int CLIENT_WIDTH = 1024;
constexpr int CLIENT_HEIGHT = 768;

class BenchParent : public qfCWindow {
public:
    BenchParent() : qfCWindow("BENCH_MAP_PARENT", nullptr, 0)
    {
        style = WS_POPUP | WS_VISIBLE;
        x = 0;
        y = 0;
        // The map window's client area is 1024 x 768 beside its two scroll bars.
        width = CLIENT_WIDTH + GetSystemMetrics(SM_CXVSCROLL);
        height = CLIENT_HEIGHT + GetSystemMetrics(SM_CYHSCROLL);
        Create();
    }
};

// Counts the blits on their way to the sheets. Made for each render, as the map window does.
class CountingBlitter : public SurfaceBlitter {
public:
    CountingBlitter(qfCDirectDraw& surfaces, const VRHCGame& game, long& blits)
        : SurfaceBlitter(surfaces, game), blits(blits)
    {
    }
    void Blit(int sheet, int x, int y, const RECT& source, bool keyed) override
    {
        ++blits;
        SurfaceBlitter::Blit(sheet, x, y, source, keyed);
    }

private:
    long& blits;
};

// The blitter as it was before the device batched its blits: it leaves the batch its base opens.
class CallPerBlitBlitter : public CountingBlitter {
public:
    CallPerBlitBlitter(qfCDirectDraw& surfaces, const VRHCGame& game, long& blits)
        : CountingBlitter(surfaces, game, blits), device(surfaces)
    {
        device.EndBlitBatch();
    }
    ~CallPerBlitBlitter() override { device.BeginBlitBatch(); }

private:
    qfCDirectDraw& device;
};

void BuildMap(FixtureGame& fx)
{
    VRHCGame& game = fx.game;
    MakeOpenField(fx, SIDE, SIDE);
    AttachCommandGrids(game, SIDE, SIDE);
    const int terrains[] = {FT_PLAINS, FT_FOREST, FT_MOUNTAIN, FT_SWAMP, FT_ROAD, FT_SEA};
    for (int row = 0; row < SIDE; ++row) {
        for (int col = 0; col < SIDE; ++col) {
            MapCellRecord& cell = *game.GetCell(col, row);
            const int pick = (col * 7 + row * 13 + (col / 5) * (row / 3)) % 6;
            cell.terrainId = static_cast<uint8_t>(terrains[pick]);
            cell.variant = static_cast<uint16_t>(pick * 3 % 20);
            cell.territoryOwner = static_cast<uint8_t>(1 + (col / 64 + row / 64) % 4);
            OccupancyCell& occupancy = *game.GetOccupancyCell(col, row);
            occupancy.coastMask = terrains[pick] == FT_SEA ? 0x09 : 0;
            occupancy.borderMask = col % 64 == 0 ? 0x01 : 0;
        }
    }
    int slot = 0;
    for (int row = 2; row < SIDE && slot < 900; row += 5)
        for (int col = 3; col < SIDE && slot < 900; col += 7)
            fx.PlaceTroop(slot % 2, slot / 2, slot % 3 ? FW_TANK : FW_INFANTRY, col, row), ++slot;
    game.view.options.switches[MVS_BORDERS] = 1;
    game.view.options.layerMasks[MVL_TROOPS] = game.view.options.layerMasks[MVL_SIGHT] = 0xFF;
    game.turn.state.viewpointCountry = 0;
}

} // namespace

int main()
{
    std::string folder(MAX_PATH, '\0');
    folder.resize(GetModuleFileNameA(nullptr, folder.data(), MAX_PATH));
    OverrideProgramFolder(folder.substr(0, folder.find_last_of('\\') + 1));
    FixtureGame fx;
    BuildMap(fx);
    VRHCGame& game = fx.game;
    game.settings.fixedInfoPanel = 0;
    BenchParent parent;
    for (int zoom : {1, 2, 0}) {
        game.view.options.zoomSize = zoom;
        VRHCMapWindow* map = new VRHCMapWindow(&parent);
        if (map->GetSheetFailureReports() != 0 || !map->GetSurfaces()->GetSurface(0)) {
            printf("the data set's pictures are missing beside the benchmark\n");
            return 1;
        }
        RECT client{};
        GetClientRect(map->GetHandle(), &client);
        if (zoom == 1)
            printf("map window renders with their presents, %d x %d map, %ld x %ld client area (DirectDraw under Wine)\n",
                   SIDE, SIDE, client.right, client.bottom);
        const int d = HexSizeForZoom(zoom);
        map->SetOrigin(100, 100);
        qfCDirectDraw& device = *map->GetSurfaces();
        long blits = 0;
        LastRender last;
        long fullBlits = 0;
        long scrollBlits = 0;
        long hexBlits = 0;
        int direction = 1;
        // The hex in the middle of the view, whose troop and terrain change.
        const ViewExtent size = map->GetViewSize();
        // A render of the view by a blitter made for it, as the map window makes them, and its present;
        // the blits it took.
        auto renderView = [&](bool callPerBlit) {
            const long before = blits;
            if (callPerBlit) {
                CallPerBlitBlitter blitter(device, game, blits);
                MapRenderer(game, blitter, map->Geometry(), false).RenderView(last);
            } else {
                CountingBlitter blitter(device, game, blits);
                MapRenderer(game, blitter, map->Geometry(), false).RenderView(last);
            }
            map->Present();
            return blits - before;
        };
        auto full = [&] {
            game.hexBitGrid->SetAll();
            fullBlits = renderView(false);
        };
        auto perCall = [&] {
            game.hexBitGrid->SetAll();
            renderView(true);
        };
        auto scroll = [&] {
            const MapViewGeometry view = map->Geometry();
            map->SetOrigin(view.c0 + direction, view.r0);
            direction = -direction;
            scrollBlits = renderView(false);
        };
        auto oneHex = [&] {
            const MapViewGeometry view = map->Geometry();
            const int col = view.c0 + size.cols / 2;
            const int row = view.r0 + size.rows / 2;
            game.hexBitGrid->Set(col, row);
            const long before = blits;
            {
                CountingBlitter blitter(device, game, blits);
                MapRenderer(game, blitter, view, false).RenderHex(col, row);
            }
            map->PresentArea(map->HexRowBand(col, row));
            hexBlits = blits - before;
        };
        // The full redraw as it was before the keyed sheets' cells were cut to their drawn boxes.
        auto wholeCells = [&] {
            std::vector<std::vector<RECT>> kept(SH_SCROLL + 1);
            for (int sheet = 0; sheet <= SH_SCROLL; ++sheet)
                if (qfCDDSurface* surface = map->GetSurfaces()->GetSurface(sheet))
                    kept[sheet].swap(surface->cellBounds);
            full();
            for (int sheet = 0; sheet <= SH_SCROLL; ++sheet)
                if (qfCDDSurface* surface = map->GetSurfaces()->GetSurface(sheet))
                    kept[sheet].swap(surface->cellBounds);
        };
        full();
        scroll();
        oneHex();
        wholeCells();
        perCall();
        char name[64];
        snprintf(name, sizeof name, "d %d: one-hex change / full redraw", d);
        const PairedTiming change = TimeInPairs(60, oneHex, full);
        ReportPairs(name, "change", "full", change);
        snprintf(name, sizeof name, "d %d: one-hex scroll / full redraw", d);
        const PairedTiming scrolled = TimeInPairs(60, scroll, full);
        ReportPairs(name, "scroll", "full", scrolled);
        snprintf(name, sizeof name, "d %d: full redraw / whole cells", d);
        const PairedTiming boxes = TimeInPairs(60, full, wholeCells);
        ReportPairs(name, "boxes", "whole", boxes);
        snprintf(name, sizeof name, "d %d: full redraw / a call a blit", d);
        const PairedTiming batched = TimeInPairs(60, full, perCall);
        ReportPairs(name, "batch", "calls", batched);
        printf("    %.0f full redraws/s (%ld blits each), %.0f one-hex changes/s (%ld blits), %.0f one-hex scrolls/s "
               "(%ld blits)\n",
               1.0 / change.baselineMedian, fullBlits, 1.0 / change.measuredMedian, hexBlits,
               1.0 / scrolled.measuredMedian, scrollBlits);
        printf("    %.0f full redraws/s by drawn boxes beside %.0f by whole cells\n", 1.0 / boxes.measuredMedian,
               1.0 / boxes.baselineMedian);
        printf("    %.0f full redraws/s batched beside %.0f by one DirectDraw call a blit\n",
               1.0 / batched.measuredMedian, 1.0 / batched.baselineMedian);
        DestroyWindow(map->GetHandle());
    }
    return 0;
}
