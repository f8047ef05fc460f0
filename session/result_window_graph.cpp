// VRHCGameResultDialog pages 0..7: the summary of the sides and the seven graphs with their wipe.
#include "result_window.h"
#include "booklet_drawing.h"
#include "catalogue_columns.h"
#include "country_info_drawing.h"
#include "game.h"
#include "names.h"
#include "result_graph.h"
#include "result_window_drawing.h"
#include <algorithm>
#include <cstdio>


// Draws the summary table and the graph pages. pageBitmap holds the current table or plot, and
// whoever builds a new one frees the former first. A graph page comes in two parts: background,
// axes and heading go straight to the back buffer, while the curves are plotted into pageBitmap
// and reach the back buffer through CopyPlot. WipeStep calls that with a growing width, which
// uncovers the curves from left to right. The value axis must be drawn before the curves are
// plotted, because it supplies their top value.
void VRHCGameResultDialog::DrawSummaryPage()
{
    if (pageBitmap)
        DeleteObject(pageBitmap);
    pageBitmap = LoadBookletPicture(game.program.simpleMode ? "sejinei.bmp" : "ejinei.bmp");
    if (pageBitmap) {
        HDC table = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(table, pageBitmap);
        DrawCountryInfoLabels(table, game, true);
        DrawCountryInfoColumns(table, game, nullptr, false, true);
        // A bitmap can be selected into only one DC at a time, so it leaves this one before it is
        // copied to the back buffer.
        SelectObject(table, old);
        DeleteDC(table);
    }
    if (!device)
        return;
    device->Fill(-1, RECT{0, 0, RESULT_WIDTH, RESULT_HEIGHT}, RGB(0, 0, 0));
    ResultDc back(device.get(), -1, game.GetFont(RESULT_FONT_14));
    HDC dc = back.Get();
    if (!dc)
        return;
    if (pageBitmap) {
        const SIZE size = BitmapSize(pageBitmap);
        CopyBitmap(dc, 16, game.program.simpleMode ? 36 : 16, pageBitmap, RECT{0, 0, size.cx, size.cy});
    }
    const int t = game.program.simpleMode ? 10 : 2;
    const std::string mapName = "マップ名： " + FieldText(game.map.header.mapName, sizeof game.map.header.mapName);
    DrawOneLine(dc, mapName.c_str(), RECT{10, t, 381, t + 14}, DT_LEFT);
    char turns[48];
    // A turn counter past the limit is shown as the limit: turn 31 with a limit of 30 reads 30.
    std::snprintf(turns, sizeof turns, "終了ターン数： %d", std::min<int>(game.turn.state.turn, game.map.header.turnLimit));
    DrawOneLine(dc, turns, RECT{380, t, 506, t + 14}, DT_LEFT);
}

void VRHCGameResultDialog::DrawGraphPage()
{
    const GraphPage* page = GetGraphPage(pager.Page());
    if (!page || !device)
        return;
    const std::vector<TurnStatisticsRecord> rows = game.turnStatistics.CopyRows();
    // The selection is not passed here, so the value axis keeps its scale whichever sides are
    // chosen for plotting.
    const uint32_t maximum = FindColumnMaximum(rows, page->column);
    const char* backgroundFile = outcome == RO_VICTORY ? "end1_bg1.bmp" : outcome == RO_DEFEAT ? "end2_bg1.bmp" : "end3_bg1.bmp";
    HBITMAP background = LoadBookletPicture(backgroundFile);
    const int turnScale = SelectTurnScale(game.turn.state.turn);
    int top = 0;
    {
        ResultDc back(device.get(), -1, game.GetFont(RESULT_FONT_12));
        HDC dc = back.Get();
        // Without a DC the axis cannot set top, so plotting is left out too; the background still
        // belongs to this method and must be freed.
        if (!dc) {
            if (background)
                DeleteObject(background);
            return;
        }
        if (background)
            CopyBitmap(dc, 0, 0, background, RECT{0, 0, RESULT_WIDTH, RESULT_HEIGHT});
        else {
            const RECT all{0, 0, RESULT_WIDTH, RESULT_HEIGHT};
            FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        DrawTurnAxis(dc, turnScale);
        DrawValueAxis(dc, pager.Page(), maximum, top);
        SelectObject(dc, game.GetFont(RESULT_FONT_14));
        DrawOneLine(dc, page->heading, RECT{100, 10, 240, 24}, DT_LEFT);
    }
    PlotGraph(background, page->column, top, turnScale);
    if (background)
        DeleteObject(background);
}

void VRHCGameResultDialog::DrawTurnAxis(HDC dc, int turnScale)
{
    DrawLine(dc, GRAPH_LEFT, GRAPH_AXIS_Y, GRAPH_LEFT + GRAPH_WIDTH - 1, GRAPH_AXIS_Y);
    for (const AxisTick& tick : ListTurnTicks(turnScale)) {
        DrawLine(dc, tick.position, GRAPH_AXIS_Y, tick.position, GRAPH_AXIS_Y + (tick.labelled ? 4 : 2));
        if (!tick.labelled)
            continue;
        char label[16];
        std::snprintf(label, sizeof label, "%d", tick.value);
        DrawOneLine(dc, label, RECT{tick.position - 12, 442, tick.position + 12, 454}, DT_CENTER);
    }
}

// Draws the axis with its ticks and hands back the top of the chosen scale, which the curves need
// to agree with the labels.
void VRHCGameResultDialog::DrawValueAxis(HDC dc, int page, uint32_t maximum, int& top)
{
    const ValueScale scale = SelectValueScale(maximum, page);
    top = scale.top;
    // One pixel left of the plot, so that CopyPlot, which starts at GRAPH_LEFT, does not paint
    // over it.
    DrawLine(dc, GRAPH_LEFT - 1, GRAPH_TOP, GRAPH_LEFT - 1, GRAPH_AXIS_Y);
    for (const AxisTick& tick : ListValueTicks(scale)) {
        DrawLine(dc, GRAPH_LEFT - (tick.labelled ? 5 : 3), tick.position, GRAPH_LEFT - 1, tick.position);
        if (!tick.labelled)
            continue;
        char label[16];
        std::snprintf(label, sizeof label, "%d", tick.value);
        DrawOneLine(dc, label, RECT{10, tick.position - 6, 64, tick.position + 6}, DT_RIGHT);
    }
}

void VRHCGameResultDialog::PlotGraph(HBITMAP background, int column, int top, int turnScale)
{
    if (pageBitmap)
        DeleteObject(pageBitmap);
    pageBitmap = CreateFilledBitmap(GRAPH_WIDTH, GRAPH_HEIGHT, RGB(0, 0, 0));
    if (!pageBitmap)
        return;
    // The leading :: is needed because the member function of the same name hides the free one.
    const std::vector<PlotSegment> segments =
        ::PlotGraph(game.turnStatistics.CopyRows(), column, selection, top, turnScale);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, pageBitmap);
    // The plot carries its own piece of the background, so copying it onto the page leaves the
    // picture behind the curves unbroken.
    if (background)
        CopyBitmap(dc, 0, 0, background, RECT{GRAPH_LEFT, GRAPH_TOP, GRAPH_LEFT + GRAPH_WIDTH, GRAPH_AXIS_Y});
    for (const PlotSegment& segment : segments) {
        const SideColor* colour = GetSideColor(segment.country + 1);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(colour->red, colour->green, colour->blue));
        HGDIOBJ old = SelectObject(dc, pen);
        DrawLine(dc, segment.x0, segment.y0, segment.x1, segment.y1);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
}

// Copies the plot from its left edge up to the width, not just the columns that are new. A width
// of 0 or less copies nothing, and one beyond the plot is cut to GRAPH_WIDTH.
void VRHCGameResultDialog::CopyPlot(int width)
{
    if (!device || !pageBitmap || width <= 0)
        return;
    ResultDc back(device.get(), -1, game.GetFont(RESULT_FONT_12));
    if (back.Get())
        CopyBitmap(back.Get(), GRAPH_LEFT, GRAPH_TOP, pageBitmap, RECT{0, 0, std::min(width, GRAPH_WIDTH), GRAPH_HEIGHT});
}

void VRHCGameResultDialog::WipeStep()
{
    if (!wipeRunning)
        return;
    // The clamp makes the last step land exactly on GRAPH_WIDTH even if that is no multiple of 5,
    // and reaching it ends the wipe.
    wipePosition = std::min(wipePosition + 5, GRAPH_WIDTH);
    CopyPlot(wipePosition);
    const RECT area{GRAPH_LEFT, GRAPH_TOP, GRAPH_LEFT + GRAPH_WIDTH, GRAPH_AXIS_Y};
    Refresh(&area);
    if (wipePosition >= GRAPH_WIDTH) {
        KillTimerChecked(RT_WIPE);
        wipeRunning = false;
    }
}
