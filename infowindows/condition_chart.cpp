// The condition chart's picture: the result window's axes and plot, placed on this chart's plot area.
#include "condition_chart.h"
#include "game.h"
#include "names.h"
#include "result_graph.h"
#include <cstdio>

namespace {

constexpr int PLOT_LEFT = 62;   // x of turn 0
constexpr int AXIS_Y = 406;     // y of value 0
constexpr int RULE_CAMP_INFORMATION = 32;

const char* const TAB_CAPTIONS[CONDITION_TAB_COUNT] = {"領土数", "収入", "戦力部隊数", "戦力価値",
                                                       "撃破機数", "損害機数", "被害額"};

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    const RECT box{left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &box, brush);
    DeleteObject(brush);
}

void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

void Label(HDC dc, int value, RECT box, UINT align)
{
    // Sixteen bytes hold every 32-bit value: the longest, -2147483648, takes 11 characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    DrawTextA(dc, text, -1, &box, align | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace

const char* ConditionTabCaption(int tab)
{
    return tab >= 0 && tab < CONDITION_TAB_COUNT ? TAB_CAPTIONS[tab] : "";
}

int ConditionTabColumn(int tab)
{
    // Tabs count from 0 but graph pages from 1, so tab 0 asks for page 1. A tab without a page
    // gives -1, on which DrawConditionChart stops after the backgrounds.
    const GraphPage* page = GetGraphPage(tab + 1);
    return page ? page->column : -1;
}

uint8_t ConditionAllowedMask(const VRHCGame& game, int viewer)
{
    uint8_t allowed = 0;
    if (viewer < 0 || viewer >= COUNTRY_COUNT)
        return 0;
    const bool everyone = game.GetRuleOption(RULE_CAMP_INFORMATION) != 0;
    for (int country = 0; country < COUNTRY_COUNT; ++country) {
        if (game.countryTables.countries[country].control == 0)
            continue;
        // Bit n stands for country n, so countries 0 and 3 together give 1 | 8 = 9. The window
        // combines this mask with its own toggles using the same bit order.
        if (everyone || game.IsAllied(viewer, country))
            allowed = static_cast<uint8_t>(allowed | 1 << country);
    }
    return allowed;
}

void DrawConditionChart(HDC dc, const std::vector<TurnStatisticsRecord>& rows, int tab, uint8_t visible,
                        int currentTurn, HFONT labelFont)
{
    const COLORREF menu = GetSysColor(COLOR_MENU);
    Fill(dc, 0, 0, PLOT_LEFT, CONDITION_CHART_HEIGHT, menu);
    Fill(dc, PLOT_LEFT, 400, CONDITION_CHART_WIDTH, CONDITION_CHART_HEIGHT, menu);
    // The black plot is filled last and covers rows 400 to 405 of the strip below it. FillRect
    // leaves out the bottom edge, so row 406, the axis, keeps the menu colour.
    Fill(dc, PLOT_LEFT, 0, CONDITION_CHART_WIDTH, AXIS_Y, RGB(0, 0, 0));
    const int column = ConditionTabColumn(tab);
    if (column < 0)
        return;

    HGDIOBJ oldFont = SelectObject(dc, labelFont);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // The same turn scale goes to the ticks and to PlotGraph; with different scales the lines
    // would no longer stand over their turns.
    const int turnScale = SelectTurnScale(currentTurn);
    for (const AxisTick& tick : ListTurnTicks(turnScale, PLOT_LEFT)) {
        Line(dc, tick.position, AXIS_Y, tick.position, AXIS_Y + (tick.labelled ? 4 : 2));
        if (tick.labelled)
            Label(dc, tick.value, RECT{tick.position - 12, 412, tick.position + 12, 424}, DT_CENTER);
    }
    // The maximum is taken from the whole column without regard to the visible mask, so switching
    // a country off does not rescale the chart.
    const ValueScale scale = SelectValueScale(FindColumnMaximum(rows, column), tab + 1);
    for (const AxisTick& tick : ListValueTicks(scale, AXIS_Y)) {
        if (tick.labelled) {
            // LineTo leaves out its end point, so this mark covers x 58 to 61 and stops just short
            // of the plot.
            Line(dc, 58, tick.position, 62, tick.position);
            Label(dc, tick.value, RECT{0, tick.position - 6, 60, tick.position + 6}, DT_RIGHT);
        } else {
            Line(dc, 64, tick.position, 66, tick.position);
        }
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldFont);

    // The plot's y runs 0..400 from the top of a 400-pixel area whose bottom is the turn axis.
    for (const PlotSegment& segment : PlotGraph(rows, column, visible, scale.top, turnScale)) {
        const SideColor* colour = GetSideColor(segment.country + 1);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(colour->red, colour->green, colour->blue));
        HGDIOBJ old = SelectObject(dc, pen);
        // The offset is 406 - 400 = 6, so a segment's y of 0 lands on row 6 and its y of 400 on
        // the axis at 406.
        const int top = AXIS_Y - GRAPH_HEIGHT;
        Line(dc, segment.x0 + PLOT_LEFT, segment.y0 + top, segment.x1 + PLOT_LEFT, segment.y1 + top);
        // The pen is deselected first, because GDI does not delete a pen that is still selected
        // into a DC.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}
