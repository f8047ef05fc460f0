// VRHCPictureDialog: the base of the borderless picture dialogs (announcements, notices, the income
// and the troop service dialogs). Texts are drawn once into a working copy of the picture, which the
// window paints; the face drags the window when asked, and a dragged window stays in the work area.
#pragma once
#include "bitmap.h"
#include "dialog.h"
#include <string>

class VRHCPictureDialog : public qfCModalDialog {
public:
    VRHCPictureDialog(int templateId, qfCWindow* parent);

    int OnMessage(WindowMessageRecord& message) override;

    // True when the picture was read; a framework error while reading is discarded, the dialog then
    // paints nothing and still works.
    bool LoadPicture(const char* fileName, const RECT& region, bool keepCleanCopy);
    bool HasPicture() const { return !picture.IsEmpty(); }
    HBITMAP GetPicture() const { return picture.GetHandle(); }

protected:
    // Sizes the client area, centres it over the parent's client area (or the work area when the
    // parent is hidden or minimised) and keeps the whole window in the work area.
    void PlaceOverParent(int clientWidth, int clientHeight, bool parentMayBeHidden);
    // Text drawn onto the working picture, transparent.
    void DrawPictureText(const char* text, const RECT& box, HFONT font, COLORREF colour, UINT format);
    // Copies a piece of another picture onto the working picture.
    void CopyOntoPicture(HBITMAP source, const RECT& sourceRect, int x, int y);
    // Copies a part of a sheet (null or empty: nothing) onto the working picture; keyed leaves its
    // magenta pixels out.
    void CopySheetPart(const qfCBitmap* sheet, int x, int y, int width, int height, int sourceX, int sourceY, bool keyed);
    // Restores a rectangle of the working picture from the clean copy.
    void RestoreFromClean(const RECT& area);
    // Runs a drawing action on a memory DC holding the working picture.
    template <class Draw>
    void DrawOnPicture(Draw draw)
    {
        if (picture.IsEmpty())
            return;
        qfCMemoryDC memory(nullptr);
        HGDIOBJ previous = SelectObject(memory.GetHandle(), picture.GetHandle());
        draw(memory);
        SelectObject(memory.GetHandle(), previous);
    }
    // Invalidates a rectangle of the client area (the whole client area for null).
    void Repaint(const RECT* area);

    // What a right click or a left click does; both do nothing by default. WM_CLOSE ends with 0.
    virtual void OnRightClick() {}
    virtual void OnLeftClick() {}
    virtual void OnCloseRequest() { End(0); }

    bool dragsByFace = false;

private:
    void Paint();
    void EraseBackground(HDC dc);

    qfCBitmap picture;
    qfCBitmap clean;
};

// The parent's window handle, or null.
HWND PictureDialogParentHandle(qfCWindow* parent);
