// The axes and the plot of the result window's graph pages.
#include "result_graph.h"
#include <algorithm>
#include <iterator>

namespace {

const GraphPage graphPages[GRAPH_PAGE_COUNT] = {
    {"領土数：数", 0},       {"収入：資金", 1},       {"戦力数：部隊数", 4}, {"戦力価値：価格", 5},
    {"撃破数：機数", 2},     {"損害数：機数", 3},     {"被害額：価格", 6},
};

// Rows must stay in ascending order of top, because SelectValueScale takes the first one that
// fits. In each row tickStep * 400 / top is a whole number of pixels and labelStep is a multiple
// of tickStep, so ticks keep an even spacing and labels fall on ticks.
const ValueScale valueScales[] = {
    {50, 1, 10},           {100, 1, 10},          {200, 5, 50},          {400, 5, 50},
    {800, 10, 50},         {2000, 20, 100},       {4000, 50, 200},       {5000, 50, 200},
    {10000, 100, 500},     {20000, 200, 1000},    {50000, 500, 2000},    {100000, 1000, 5000},
    {200000, 2000, 10000}, {500000, 5000, 20000}, {1000000, 10000, 100000},
};
constexpr int TROOP_COUNT_PAGE = 3;
constexpr int OWN_ROW = 5;   // the 2000 row, 1000 on the troop-count page
constexpr ValueScale troopCountRow{1000, 10, 100};

// Reads the cell as unsigned, so the maximum that picks the scale and the heights that are plotted
// use the same value.
uint32_t ValueOf(const TurnStatisticsRecord& row, int country, int column)
{
    return static_cast<uint32_t>(row.columns[country][column]);
}

// The height is rounded down and capped at the graph's top: 150 on a scale of 200 gives 150 * 400
// / 200 = 300 pixels. The product is 64-bit, and top must not be 0.
int HeightOf(uint64_t value, int top)
{
    return static_cast<int>(std::min<uint64_t>(GRAPH_HEIGHT, value * GRAPH_HEIGHT / static_cast<uint64_t>(top)));
}

} // namespace

const GraphPage* GetGraphPage(int page)
{
    return page >= 1 && page <= GRAPH_PAGE_COUNT ? &graphPages[page - 1] : nullptr;
}

int SelectTurnScale(int turn)
{
    for (int scale : {50, 100, 250, 500})
        if (turn <= scale)
            return scale;
    return 1000;
}

std::vector<AxisTick> ListTurnTicks(int turnScale, int left)
{
    int step = 1, labelStep = 10;
    if (turnScale > 100) {
        step = turnScale == 250 ? 5 : 10;
        labelStep = 50;
    }
    std::vector<AxisTick> ticks;
    // Whole for each scale SelectTurnScale returns: 1 * 500 / 50 = 10 pixels, 5 * 500 / 250 = 10,
    // 10 * 500 / 1000 = 5.
    const int pixelStep = step * GRAPH_WIDTH / turnScale;
    // With left = 71 and a scale of 50 the first tick is at 80 and the last at 570, the last pixel
    // column of the graph.
    int x = pixelStep + left - 1;
    for (int value = step; value <= turnScale; value += step, x += pixelStep)
        ticks.push_back({x, value, value % labelStep == 0});
    return ticks;
}

ValueScale SelectValueScale(uint32_t maximum, int page)
{
    for (size_t row = 0; row < std::size(valueScales); ++row) {
        // On the troop-count page 900 gets the 1000 scale, but 1500 goes on to 4000, since the
        // 2000 row is replaced there.
        const ValueScale scale = page == TROOP_COUNT_PAGE && row == OWN_ROW ? troopCountRow : valueScales[row];
        if (static_cast<uint32_t>(scale.top) >= maximum)
            return scale;
    }
    // Larger values stay on the 1000000 scale, and HeightOf holds them at the top edge.
    return valueScales[std::size(valueScales) - 1];
}

std::vector<AxisTick> ListValueTicks(const ValueScale& scale, int axisY)
{
    std::vector<AxisTick> ticks;
    const int pixelStep = scale.tickStep * GRAPH_HEIGHT / scale.top;
    // y grows downwards, so ticks are found by subtraction: with the axis at 436 the tick for top
    // lands on 436 - 400 = 36.
    int y = axisY - pixelStep;
    for (int value = scale.tickStep; value <= scale.top; value += scale.tickStep, y -= pixelStep)
        ticks.push_back({y, value, value % scale.labelStep == 0});
    return ticks;
}

uint32_t FindColumnMaximum(const std::vector<TurnStatisticsRecord>& rows, int column)
{
    uint32_t maximum = 0;
    if (column < 0 || column >= SC_COLUMN_COUNT)
        return 0;
    for (const TurnStatisticsRecord& row : rows)
        for (int country = 0; country < 8; ++country)
            maximum = std::max(maximum, ValueOf(row, country, column));
    return maximum;
}

std::vector<PlotSegment> PlotGraph(const std::vector<TurnStatisticsRecord>& rows, int column, uint8_t selection,
                                   int valueTop, int turnScale)
{
    std::vector<PlotSegment> segments;
    if (rows.empty() || column < 0 || column >= SC_COLUMN_COUNT || valueTop <= 0 || turnScale <= 0)
        return segments;
    auto selected = [selection](int country) { return (selection >> country & 1) != 0; };
    int height[8] = {};
    uint64_t sum[8] = {};
    // The first row is the starting point at x = 0 and enters no average.
    for (int country = 0; country < 8; ++country)
        if (selected(country))
            height[country] = HeightOf(ValueOf(rows[0], country, column), valueTop);
    int lastX = 0;
    uint64_t count = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        // At a scale of 1000 rows 1, 2, 3, 4 give x = 0, 1, 1, 2: rows 1 and 2 are averaged into
        // the point at x = 1, rows 3 and 4 into the one at x = 2. At 50 each row is its own point,
        // 10 pixels apart.
        const int x = static_cast<int>(static_cast<int64_t>(i) * GRAPH_WIDTH / turnScale);
        ++count;
        for (int country = 0; country < 8; ++country) {
            if (!selected(country))
                continue;
            sum[country] += ValueOf(rows[i], country, column);
            // The sum keeps growing until a row reaches a new pixel column, and that row still
            // belongs to the average.
            if (x == lastX)
                continue;
            const int next = HeightOf(sum[country] / count, valueTop);
            if (height[country] != 0 || next != 0)
                segments.push_back({country, lastX, GRAPH_HEIGHT - height[country], x, GRAPH_HEIGHT - next});
            height[country] = next;
            sum[country] = 0;
        }
        // Done after the country loop, because all countries share lastX and count; changing them
        // inside would make the later countries skip their point.
        if (x != lastX) {
            lastX = x;
            count = 0;
        }
    }
    return segments;
}
