// Unit marks and unit pictures, one per weapon type (0..56) and per faster form (57..63).
#pragma once
#include <string>

#include "image.h"

inline constexpr int kMarkCount = 64;

enum class Domain { Air, Rotary, Ground, Sea, Sub };

struct UnitKind {
    const char* name;  // the weapon type's name
    Domain domain;
    int symbol;        // one of the Symbol values of units.cpp
    const char* code;  // the letters under the symbol
};

const UnitKind& UnitKindOf(int mark);

// The mark of a weapon type in a cell of size d, in the base blue (or, for acted troops, dimmed).
// Drawn with hard edges on the key so that it can be recoloured and keyed.
void DrawUnitMark(Image& image, int x, int y, int d, int mark, bool acted);
class Pen;
// The unit picture's sketch of a mark, in the pen's unit square, hard-edged on the key.
void DrawUnitSketch(const Pen& pen, int mark);
// The mark drawn for an interface list: 16 x 16, in a fixed colour and anti-aliased ground.
void DrawCategoryIcon(Image& image, int x, int y, int mark, Rgb frame);
