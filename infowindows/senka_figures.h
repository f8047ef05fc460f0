// The battle results sheet's twelve figures of one country, without a window: their values, their text
// and the rectangle each is printed in on the sheet.
#pragma once
#include <windows.h>
#include <array>
#include <cstdint>
#include <string>

class VRHCGame;

inline constexpr int SENKA_FIGURE_COUNT = 12;
inline constexpr int SENKA_WIDTH = 216;
inline constexpr int SENKA_HEIGHT = 376;

// Turn limit, turn, turns left; income, spending, balance; units gained, lost, balance; all, other and
// own buildings; of the viewing country (0..7).
std::array<int64_t, SENKA_FIGURE_COUNT> ComputeSenkaFigures(const VRHCGame& game, int viewer);

// "%9d", capped at 999999999; a negative figure is eight hyphens.
std::string FormatSenkaFigure(int64_t value);

// Where figure index is printed (index 0..11).
RECT SenkaFigureRect(int index);

// Buildings without an owner or held by a country the viewer is not allied with.
int CountOtherBuildings(const VRHCGame& game, int viewer);
