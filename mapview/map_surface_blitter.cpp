// The renderer's blits on DirectDraw sheets. A sheet that is absent draws nothing, and a framework error
// while drawing is dropped: a damaged picture number or a lost surface never stops a render.
#include "map_surface_blitter.h"
#include "directdraw.h"
#include "error.h"
#include "game.h"
#include <algorithm>

namespace {

// The game font of a label height; regular weight.
int FontIndexForHeight(int height)
{
    // The results are indexes for VRHCGame::GetFont; a height not listed gets font 6.
    switch (height) {
    case 22: return 0;
    case 18: return 1;
    case 16: return 2;
    case 14: return 4;
    case 10: return 8;
    default: return 6;
    }
}

template <typename Call>
void IgnoringDrawErrors(Call call)
{
    // Catches framework errors only, and owns the thrown object; other exceptions pass through.
    try {
        call();
    } catch (qfCError* error) {
        delete error;
    }
}

} // namespace

SurfaceBlitter::SurfaceBlitter(qfCDirectDraw& surfaces, const VRHCGame& game) : surfaces(surfaces), game(game)
{
    surfaces.BeginBlitBatch();
}

SurfaceBlitter::~SurfaceBlitter()
{
    if (textNesting > 0) {
        // Collapses any open nesting to one level, so a single EndText releases the DC. This has
        // to happen before the blit batch is ended.
        textNesting = 1;
        EndText();
    }
    surfaces.EndBlitBatch();
}

bool SurfaceBlitter::ClipToSheet(int sheet, RECT& source) const
{
    const qfCDDSurface* surface = surfaces.GetSurface(sheet);
    if (!surface)
        return false;
    // Cutting can leave the rectangle inverted when it lies wholly outside; the final test reports
    // that as nothing to draw.
    source.left = std::max<LONG>(source.left, 0);
    source.top = std::max<LONG>(source.top, 0);
    source.right = std::min<LONG>(source.right, surface->width);
    source.bottom = std::min<LONG>(source.bottom, surface->height);
    return source.right > source.left && source.bottom > source.top;
}

void SurfaceBlitter::Blit(int sheet, int x, int y, const RECT& source, bool keyed)
{
    RECT part = source;
    if (!ClipToSheet(sheet, part))
        return;
    // Moves the target by what was cut off at the left and top, so the remaining pixels stay in
    // place: a source left of -8 drawn at x = 100 starts at 108.
    POINT at{x + part.left - source.left, y + part.top - source.top};
    const DWORD flags = (keyed ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY) | DDBLTFAST_WAIT;
    IgnoringDrawErrors([&] { surfaces.BltToScreen(0, &at, sheet, &part, flags); });
}

void SurfaceBlitter::SheetToSheet(int target, int x, int y, int sheet, const RECT& source, bool keyed)
{
    RECT part = source;
    // Only the source is cut to its sheet; for the target its existence is checked, not its size.
    if (!ClipToSheet(sheet, part) || !surfaces.GetSurface(target))
        return;
    POINT at{x + part.left - source.left, y + part.top - source.top};
    const DWORD flags = (keyed ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY) | DDBLTFAST_WAIT;
    IgnoringDrawErrors([&] { surfaces.BltSurfaceToSurface(target, &at, sheet, &part, flags); });
}

// The reverse direction, back buffer into sheet. It copies without a key, so magenta pixels are
// kept as well.
void SurfaceBlitter::CopyToSheet(int sheet, int x, int y, const RECT& back)
{
    if (!surfaces.GetSurface(sheet))
        return;
    POINT at{x, y};
    RECT part = back;
    IgnoringDrawErrors([&] { surfaces.BltScreenToSurface(0, &at, sheet, &part, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT); });
}

void SurfaceBlitter::AddScratchSheet(int sheet, int width, int height)
{
    IgnoringDrawErrors([&] {
        // Both steps share one guard: if the new surface cannot be made, the number stays empty
        // and later blits with it do nothing.
        surfaces.RemoveSurface(sheet);
        surfaces.AddBlankSurface(sheet, width, height);
    });
}

void SurfaceBlitter::RemoveSheet(int sheet)
{
    surfaces.RemoveSurface(sheet);
}

void SurfaceBlitter::BeginText()
{
    // Only the outermost call takes the DC. The count rises even if that fails, so the matching
    // EndText calls still balance.
    if (textNesting++ > 0)
        return;
    IgnoringDrawErrors([&] { textDC = surfaces.GetScreenDC(0); });
    if (!textDC)
        return;
    // The stock font is the fallback for Text when the game has no font; the previous font and
    // mode are kept for EndText.
    savedFont = SelectObject(textDC, GetStockObject(DEFAULT_GUI_FONT));
    savedMode = SetBkMode(textDC, TRANSPARENT);
}

void SurfaceBlitter::EndText()
{
    // An unmatched call is ignored, and inner calls merely count down.
    if (textNesting == 0 || --textNesting > 0)
        return;
    if (!textDC)
        return;
    SelectObject(textDC, savedFont);
    SetBkMode(textDC, savedMode);
    IgnoringDrawErrors([&] { surfaces.ReleaseScreenDC(0, textDC); });
    textDC = nullptr;
}

void SurfaceBlitter::Text(const RECT& box, const std::string& text, COLORREF colour, int fontHeight, bool centred)
{
    if (!textDC || text.empty())
        return;
    // Without a font for this height, the one selected last stays in use.
    if (HFONT font = game.GetFont(FontIndexForHeight(fontHeight)))
        SelectObject(textDC, font);
    SetTextColor(textDC, colour);
    RECT area = box;
    // DT_NOPREFIX keeps an ampersand as a character, and DT_NOCLIP lets a long label run past its
    // box.
    const UINT format = DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX | (centred ? DT_CENTER | DT_VCENTER : 0);
    DrawTextA(textDC, text.c_str(), static_cast<int>(text.size()), &area, format);
}
