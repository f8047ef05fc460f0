// Windows BMP files: the writer of the data set's pictures.
#pragma once
#include <string>

#include "image.h"

enum class BmpDepth { Rgb24, Palette8 };

// Writes a bottom-up BITMAPINFOHEADER file. An 8-bit picture gets a palette of the image's own colours;
// more than 256 distinct colours is an error. Throws std::runtime_error on any failure.
void WriteBmp(const std::string& path, const Image& image, BmpDepth depth);
