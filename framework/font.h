// qfCFont: one Shift-JIS font handle, deleted with the object.
#pragma once
#include "gdi_object.h"
#include <windows.h>

class qfCFont {
public:
    qfCFont() = default;
    qfCFont(const qfCFont&) = delete;
    qfCFont& operator=(const qfCFont&) = delete;

    // A fixed-pitch TrueType font of the Shift-JIS character set; null on failure.
    HFONT Create(int height, int weight, const char* faceName);
    HFONT GetHandle() const { return static_cast<HFONT>(font.handle); }

    GdiObjectHandle font;
};
