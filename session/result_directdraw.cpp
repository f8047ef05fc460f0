// The result window's DirectDraw device.
#include "result_directdraw.h"
#include "data_path.h"
#include "error.h"
#include <string>

// Sets up the result window's screen and picture surfaces and wraps the drawing done on them. The
// constructor adds the screen first, because Fill needs its DC to blacken it, then loads the
// pictures and reserves blank surfaces; the destructor removes those surfaces by id. CrossFade
// reads RS_PREVIOUS_SCREEN, so the old screen has to be put there beforehand, for which SaveBack
// can serve.
VRHCResultDirectDraw::VRHCResultDirectDraw(qfCWindow* window) : qfCDirectDraw(window, false, false)
{
    AddScreen(window, 0, RESULT_WIDTH, RESULT_HEIGHT, -1, -1);
    Fill(-1, RECT{0, 0, RESULT_WIDTH, RESULT_HEIGHT}, RGB(0, 0, 0));
    AddPicture("end1_bg1.bmp", RS_ENDING_BACKGROUND, 0);
    AddPicture("staff.bmp", RS_STAFF, RESULT_MAGENTA_KEY);
    AddPicture("end.bmp", RS_END_WORD, RESULT_MAGENTA_KEY);
    AddBlankSurface(RS_PREVIOUS_SCREEN, RESULT_WIDTH, RESULT_HEIGHT);
    AddBlankSurface(RS_BLEND, 320, 120);
    AddBlankSurface(RS_CLOSING_WORD, 320, 120);
    AddBlankSurface(RS_ROLL_STRIP, 592, 800);
}

VRHCResultDirectDraw::~VRHCResultDirectDraw()
{
    for (int id : {RS_ROLL_STRIP, RS_ENDING_BACKGROUND, RS_BLEND, RS_CLOSING_WORD, RS_STAFF, RS_END_WORD,
                   RS_PREVIOUS_SCREEN})
        RemoveSurface(id);
}

// A picture that cannot be loaded is not fatal: the error, thrown as a pointer, is deleted here
// and false returned, which the constructor ignores. Key 0 means no colour key, so black cannot
// serve as one.
bool VRHCResultDirectDraw::AddPicture(const char* fileName, int id, COLORREF key)
{
    std::string path;
    BuildDataPath(path, fileName, DF_BMP);
    try {
        if (key)
            AddImageSurfaceWithKey(path.c_str(), id, key, nullptr, nullptr, 0);
        else
            AddImageSurface(path.c_str(), id, nullptr, nullptr, 0);
        return true;
    } catch (qfCError* error) {
        delete error;
        return false;
    }
}

void VRHCResultDirectDraw::CrossFade(int weight)
{
    const RECT all{0, 0, RESULT_WIDTH, RESULT_HEIGHT};
    BlendSurfaces(-1, &all, RS_PREVIOUS_SCREEN, &all, RS_ENDING_BACKGROUND, &all, weight, false);
}

void VRHCResultDirectDraw::Fill(int id, const RECT& area, COLORREF colour)
{
    // The id -1 stands for the screen. The DC must go back the way it was obtained, so the same
    // test is repeated at the end.
    HDC dc = id == -1 ? GetScreenDC(0) : GetSurfaceDC(id);
    if (!dc)
        return;
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    if (id == -1)
        ReleaseScreenDC(0, dc);
    else
        ReleaseSurfaceDC(id, dc);
}

namespace {

DWORD BltFlags(bool keyed)
{
    // The wait flag makes the copy retry while the blitter is busy instead of returning an error
    // at once.
    return (keyed ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY) | DDBLTFAST_WAIT;
}

} // namespace

void VRHCResultDirectDraw::Draw(int id, POINT at, const RECT& part, bool keyed)
{
    BltToScreen(0, &at, id, &part, BltFlags(keyed));
}

void VRHCResultDirectDraw::DrawToSurface(int targetId, POINT at, int id, const RECT& part, bool keyed)
{
    BltSurfaceToSurface(targetId, &at, id, &part, BltFlags(keyed));
}

void VRHCResultDirectDraw::SaveBack(int id, POINT at, const RECT& backPart)
{
    // Copies without a colour key, so the saved part keeps every pixel, including magenta ones.
    BltScreenToSurface(0, &at, id, &backPart, BltFlags(false));
}
