// The map window's one arrow picture (stparrow.bmp), loaded at start-up and freed with the game.
#pragma once

class qfCBitmap;

void LoadArrowBitmap();     // throws qfCFileError when the picture is missing
void FreeArrowBitmap();
qfCBitmap* GetArrowBitmap();   // null when not loaded
