// A 3 x 5 pixel font for the few letters and digits that must stay sharp at 10 to 16 pixels.
#pragma once
#include <string>

#include "image.h"

// Characters: A-Z, 0-9, '/', '+', '-', '.', ' '. One pixel of space between glyphs, all times scale.
int PixelTextWidth(const std::string& text, int scale = 1);
void DrawPixelText(Image& image, int x, int y, const std::string& text, Rgb colour, int scale = 1);
// The same with a one-pixel dark rim, for text over pictures.
void DrawPixelTextOutlined(Image& image, int x, int y, const std::string& text, Rgb colour, Rgb rim, int scale = 1);
