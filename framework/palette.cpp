// The shared palette pointer and its release.
#include "palette.h"

GdiObjectHandle* sharedPalette = nullptr;

void DeleteSharedPalette()
{
    if (sharedPalette) {
        sharedPalette->Delete();
        delete sharedPalette;
        sharedPalette = nullptr;
    }
}
