// The shared palette of the graphics layer, owned by the application object.
#pragma once
#include "gdi_object.h"

extern GdiObjectHandle* sharedPalette;

// Deletes the palette's GDI object, then its holder, and clears the pointer.
void DeleteSharedPalette();
