// Composed pictures compared exactly with reviewed golden images: golden/<name>.bmp of the sources,
// copied beside the test executable as golden_infowindows\<name>.bmp.
#pragma once
#include <windows.h>

class GdiInterfaceGraphics;
class VRHCGame;

// Adds a failure when the 720 x 608 picture differs from its golden image, and then leaves the picture
// as <name>.bmp in the executable's folder for review.
void ExpectGoldenPicture(const char* name, HBITMAP picture);
// The same for a picture of another size.
void ExpectGoldenPicture(const char* name, HBITMAP picture, int width, int height);

// Attaches the graphics to the game with what the detail windows draw with: the 12- and 14-pixel fonts,
// category.bmp and info_btn.bmp of the built data set.
void AttachDetailGraphics(VRHCGame& game, GdiInterfaceGraphics& graphics);
