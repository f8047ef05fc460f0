// qfCBitmapButton: face loading and drawing.
#include "bitmap_button.h"
#include "error.h"
#include <memory>

// An owner-drawn button that paints its states from up to four bitmap faces, which it owns.
// LoadFaces and LoadFocusFace cut the faces out of picture files, and OnDrawItem later picks one
// by the item state. With both a normal and a pushed face the picture alone shows the state;
// otherwise edges and a one-pixel shift stand in for the missing face. The size of the normal face
// governs how all the others are drawn.
qfCBitmapButton::qfCBitmapButton(qfCWindow* parentWindow, int controlId, DWORD controlStyle)
    : qfCControl("Button", parentWindow, controlId, controlStyle)
{
}

qfCBitmapButton::~qfCBitmapButton()
{
    delete normalFace;
    delete pushedFace;
    delete disabledFace;
    delete focusFace;
}

namespace {

// Loads one face; the caller owns it.
std::unique_ptr<qfCBitmap> LoadFace(const char* file, const RECT& rect)
{
    // If the load throws, the unique_ptr frees the half-made face on the way out.
    auto face = std::make_unique<qfCBitmap>();
    face->LoadFileRegion(file, rect, BT_NONE);
    return face;
}

// Ends the error's life: it is shown to the user and then deleted, so callers of the loaders see
// no exception.
void ShowAndDelete(qfCError* error)
{
    error->Show(nullptr, nullptr);
    delete error;
}

} // namespace

void qfCBitmapButton::LoadFaces(const char* file, RECT normalRect, RECT pushedRect, RECT disabledRect)
{
    try {
        // All three are loaded before any member changes, so a failure part way leaves the old
        // faces and faceRect as they were.
        std::unique_ptr<qfCBitmap> normal = LoadFace(file, normalRect);
        std::unique_ptr<qfCBitmap> pushed = LoadFace(file, pushedRect);
        std::unique_ptr<qfCBitmap> disabled = LoadFace(file, disabledRect);
        const SIZE size = normal->GetSize();
        faceRect = RECT{0, 0, size.cx, size.cy};
        delete normalFace;
        delete pushedFace;
        delete disabledFace;
        normalFace = normal.release();
        pushedFace = pushed.release();
        disabledFace = disabled.release();
    } catch (qfCError* error) {
        ShowAndDelete(error);
    }
}

void qfCBitmapButton::LoadFocusFace(const char* file, RECT rect)
{
    try {
        std::unique_ptr<qfCBitmap> focus = LoadFace(file, rect);
        // Replaced only after the new face has loaded; faceRect keeps the size of the normal face.
        delete focusFace;
        focusFace = focus.release();
    } catch (qfCError* error) {
        ShowAndDelete(error);
    }
}

qfCBitmap* qfCBitmapButton::ChooseFace(UINT state) const
{
    // The order sets the priority: pushed beats disabled, and disabled beats focus. A missing
    // disabled or focus face falls through to the next choice.
    if ((state & ODS_SELECTED) || alwaysPushed)
        return pushedFace;
    if (!ignoreDisabled && (state & ODS_DISABLED) && disabledFace)
        return disabledFace;
    if ((state & ODS_FOCUS) && focusFace)
        return focusFace;
    return normalFace;
}

void qfCBitmapButton::DrawFace(qfCDC& dc, const qfCBitmap* face, int faceX, int faceY)
{
    if (!face || face->IsEmpty())
        return;
    // Every face is drawn with faceRect as its source rectangle, so each should match the normal
    // face in size.
    if (transparent)
        dc.DrawBitmapTransparent(faceX, faceY, face->GetHandle(), faceRect, keyColor);
    else
        dc.DrawBitmap(faceX, faceY, face->GetHandle(), faceRect);
}

void qfCBitmapButton::OnDrawItem(DRAWITEMSTRUCT* item)
{
    qfCDC dc(item->hDC);
    const UINT state = item->itemState;
    RECT itemRect = item->rcItem;
    if (normalFace && pushedFace) {
        DrawFace(dc, ChooseFace(state), 0, 0);
    } else if ((state & ODS_SELECTED) || alwaysPushed) {
        // With no pushed face, the normal one moves by a pixel right and down and gets a sunken
        // edge to look pressed.
        DrawFace(dc, normalFace, 1, 1);
        dc.DrawSunkenEdge(itemRect);
    } else if ((state & ODS_FOCUS) && focusFace) {
        DrawFace(dc, focusFace, 0, 0);
    } else {
        DrawFace(dc, normalFace, 0, 0);
        // A disabled button goes without the raised edge.
        if (!(state & ODS_DISABLED))
            dc.DrawRaisedEdge(itemRect);
    }
    if (drawCaption) {
        char text[256] = {};
        GetWindowTextA(handle, text, sizeof text);
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(handle, WM_GETFONT, 0, 0));
        // A null font means the control uses the system font, so nothing is selected and nothing
        // needs restoring below.
        HGDIOBJ previousFont = font ? SelectObject(item->hDC, font) : nullptr;
        COLORREF previousColor = SetTextColor(item->hDC, RGB(255, 255, 255));
        int previousMode = SetBkMode(item->hDC, TRANSPARENT);
        RECT textRect = item->rcItem;
        DrawTextA(item->hDC, text, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The device context belongs to the sender of the draw message, so mode, colour and font
        // are put back.
        SetBkMode(item->hDC, previousMode);
        SetTextColor(item->hDC, previousColor);
        if (font)
            SelectObject(item->hDC, previousFont);
    }
    // Focus is marked by a frame only when no focus face is loaded. For a 40 by 20 face it is
    // given as 3, 3 to 36, 16, inside the edges.
    if ((state & ODS_FOCUS) && !focusFace)
        dc.FrameRectangle(faceRect.left + 3, faceRect.top + 3, faceRect.right - 4, faceRect.bottom - 4,
                          PALETTERGB(64, 64, 64));
}
