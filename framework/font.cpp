// qfCFont creation.
#include "font.h"
#include <cstring>

// Describes the font in a LOGFONTA, deletes the font held so far and stores the new one, so a
// handle fetched earlier must no longer be used.
HFONT qfCFont::Create(int height, int weight, const char* faceName)
{
    LOGFONTA logFont{};
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    logFont.lfCharSet = SHIFTJIS_CHARSET;
    logFont.lfOutPrecision = OUT_TT_PRECIS;
    logFont.lfPitchAndFamily = FF_MODERN | FIXED_PITCH;
    if (faceName)
        strncpy(logFont.lfFaceName, faceName, LF_FACESIZE - 1);
    font.Delete();
    font.handle = CreateFontIndirectA(&logFont);
    return GetHandle();
}
