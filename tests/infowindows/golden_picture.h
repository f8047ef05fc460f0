// Composed pictures compared exactly with reviewed golden images: golden/<name>.bmp of the sources,
// copied beside the test executable as golden_infowindows\<name>.bmp.
#pragma once
#include <windows.h>

// Adds a failure when the 720 x 608 picture differs from its golden image, and then leaves the picture
// as <name>.bmp in the executable's folder for review.
void ExpectGoldenPicture(const char* name, HBITMAP picture);
