// The statistics graphs of the game result window and the condition chart, without a window: the turn
// and value axes, and the plot that folds the rounds of the statistics rows into at most 500 pixel columns.
#pragma once
#include "turn_statistics.h"
#include <cstdint>
#include <vector>

// The graph area: 500 × 400 pixels with its origin (bottom left) at (71, 436) of the window.
inline constexpr int GRAPH_WIDTH = 500;
inline constexpr int GRAPH_HEIGHT = 400;
inline constexpr int GRAPH_LEFT = 71;
inline constexpr int GRAPH_TOP = 36;
inline constexpr int GRAPH_AXIS_Y = 436;
inline constexpr int GRAPH_PAGE_COUNT = 7;

// Pages 1..7: their heading and statistics column.
struct GraphPage {
    const char* heading;
    int column;
};
// Page 1..7; null outside.
const GraphPage* GetGraphPage(int page);

struct AxisTick {
    int position;     // x of the turn axis, y of the value axis
    int value;
    bool labelled;
};

// The first of 50, 100, 250, 500, 1000 not below the turn; 1000 above.
int SelectTurnScale(int turn);
// Tick x positions start from the graph's left edge.
std::vector<AxisTick> ListTurnTicks(int turnScale, int left = GRAPH_LEFT);

struct ValueScale {
    int top;
    int tickStep;
    int labelStep;
};
// The first row whose top is not below the maximum (unsigned), else the last; page 3 has its own
// 1000 row.
ValueScale SelectValueScale(uint32_t maximum, int page);
// Tick y positions rise from the turn axis.
std::vector<AxisTick> ListValueTicks(const ValueScale& scale, int axisY = GRAPH_AXIS_Y);

// The largest value of the column over every row and country.
uint32_t FindColumnMaximum(const std::vector<TurnStatisticsRecord>& rows, int column);

// One line of the plot, in the 500 × 400 bitmap's coordinates (y down).
struct PlotSegment {
    int country;
    int x0, y0, x1, y1;
};
// The lines of the selected countries (bit c of selection = country c). Rows that fall on one pixel
// column are averaged into one point with 64-bit sums; no segment joins two points of height 0.
std::vector<PlotSegment> PlotGraph(const std::vector<TurnStatisticsRecord>& rows, int column, uint8_t selection,
                                   int valueTop, int turnScale);
