// Hex maps as text: two characters per hex, odd rows shifted right by one character as on the map.
#pragma once
#include <functional>
#include <string>

// One line per row; cell gives each hex's two characters (padded or cut to two).
std::string DrawHexGrid(int width, int height, const std::function<std::string(int col, int row)>& cell);

// A cost as one character: 0..9, then a..z for 10..35, '+' above, '.' for none (negative).
char CostCharacter(int cost);
