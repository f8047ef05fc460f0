// Hex maps as text.
#include "hex_grid_text.h"

// Renders a hex map as plain text, row by row, from a caller's callback, and squeezes a cost into
// one character that can fill such a hex.
std::string DrawHexGrid(int width, int height, const std::function<std::string(int col, int row)>& cell)
{
    std::string text;
    for (int row = 0; row < height; ++row) {
        std::string line = row % 2 ? " " : "";
        for (int col = 0; col < width; ++col) {
            std::string two = cell(col, row);
            two.resize(2, ' ');
            line += two;
        }
        // Trailing blanks are dropped, so an all-blank row becomes an empty line and an expected
        // text needs no padding.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line + "\n";
    }
    return text;
}

char CostCharacter(int cost)
{
    if (cost < 0)
        return '.';
    if (cost < 10)
        return static_cast<char>('0' + cost);
    if (cost < 36)
        return static_cast<char>('a' + cost - 10);
    return '+';
}
