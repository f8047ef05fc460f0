// The condition chart's picture without a window: the countries whose lines may be seen and the chart
// of one statistic drawn into a 582 x 438 bitmap.
#pragma once
#include "turn_statistics.h"
#include <windows.h>
#include <cstdint>
#include <vector>

class VRHCGame;

inline constexpr int CONDITION_CHART_WIDTH = 582;
inline constexpr int CONDITION_CHART_HEIGHT = 438;
inline constexpr int CONDITION_TAB_COUNT = 7;

// The tab's caption and its statistics column; tabs run 0..6.
const char* ConditionTabCaption(int tab);
int ConditionTabColumn(int tab);

// The countries whose lines the viewer may see: every country in play with the camps' information
// public, else the viewer's allies (itself among them); none without a viewing country.
uint8_t ConditionAllowedMask(const VRHCGame& game, int viewer);

// The whole chart: background, both axes with their labels and the lines of the visible countries.
void DrawConditionChart(HDC dc, const std::vector<TurnStatisticsRecord>& rows, int tab, uint8_t visible,
                        int currentTurn, HFONT labelFont);
