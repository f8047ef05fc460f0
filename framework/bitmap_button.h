// qfCBitmapButton: an owner-drawn button whose normal, pushed, disabled and focus faces are bitmaps.
#pragma once
#include "bitmap.h"
#include "control.h"

class qfCBitmapButton : public qfCControl {
public:
    qfCBitmapButton(qfCWindow* parent, int controlId, DWORD style);
    ~qfCBitmapButton() override;

    void OnDrawItem(DRAWITEMSTRUCT* item) override;
    // Loads the three faces from rectangles of one BMP; a failure is shown, and the old faces stay.
    void LoadFaces(const char* file, RECT normalRect, RECT pushedRect, RECT disabledRect);
    void LoadFocusFace(const char* file, RECT rect);

    qfCBitmap* normalFace = nullptr;
    qfCBitmap* pushedFace = nullptr;
    qfCBitmap* disabledFace = nullptr;
    qfCBitmap* focusFace = nullptr;
    COLORREF keyColor = QF_DEFAULT_KEY;
    BYTE transparent = 0;
    BYTE alwaysPushed = 0;
    BYTE ignoreDisabled = 0;
    BYTE drawCaption = 0;
    RECT faceRect{};

protected:
    // The face the skin rules choose when both the normal and the pushed face exist.
    qfCBitmap* ChooseFace(UINT state) const;
    void DrawFace(qfCDC& dc, const qfCBitmap* face, int x, int y);
};
